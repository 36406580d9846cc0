// The base editor form with a concrete editor for TiCheckBox, driven by clicks and keys: OK
// writes, Cancel leaves the component as it was, Apply writes and stays, Apply is enabled only
// after a change; and the theme panel's preview follows the form.

#include "editors/componentform/iComponentEditorForm.h"

#include "components/iClasses.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Keys.h"
#include "platform/gui/TestHooks.h"
#include "tests/editors/CheckBoxEditorForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Saves the object's properties into a string list and returns them as one text. Two snapshots
// taken before and after an action are equal only if none of the saved values changed.
std::string PropertyText(TObject& object)
{
    TStringList lines;
    SaveObjectToStringList(&object, "", lines);
    return lines.Text();
}

// An edited check box and its editor, shown, filled from the check box.
struct TEditorFixture {
    // The check box gets its caption and state before SetComponent and SetupEditor, so the editor
    // fills its controls with "Pump" and unchecked. The form is then shown and events are pumped
    // until it shows, with a limit of 2000, so clicks and keys reach real controls.
    TEditorFixture()
    {
        checkBox->SetCaption("Pump");
        checkBox->SetChecked(false);
        form->SetComponent(checkBox.get());
        form->SetupEditor();
        form->Show();
        TestHooks::PumpUntil([this] { return form->Showing(); }, 2000);
    }

    // Types a caption and commits it with Enter, as the user does.
    void TypeCaption(const std::string& text)
    {
        // Typing waits until the edit really holds the focus. SelectAll makes the typed text
        // replace "Pump" instead of joining it, and Enter is the key that commits the value to the
        // form.
        TiComponentEditorEdit& edit = *form->CaptionEdit;
        edit.SetFocus();
        TestHooks::PumpUntil([&] { return edit.Focused(); }, 2000);
        edit.SelectAll();
        edit.SimulateTyping(text);
        TestHooks::SendKey(edit, VK_RETURN);
    }

    // Clicks at 10,10, which is inside every button of the panel, since its buttons are 70 by 25.
    void Click(TButton* button) { TestHooks::SendClick(*button, 10, 10); }
    bool ApplyEnabled() const { return form->ButtonPanel()->ApplyButton()->Enabled(); }

    // Members are built in the order they are declared, so the check box exists before the form.
    // They are destroyed in reverse order, so the form goes before the component it edits.
    std::unique_ptr<TiCheckBox> checkBox = std::make_unique<TiCheckBox>(nullptr);
    std::unique_ptr<TiCheckBoxEditorForm> form = std::make_unique<TiCheckBoxEditorForm>();
};

// Filling the controls from the component is not a user change, so Modified stays false and Apply
// stays disabled.
TEST(ComponentEditorForm, FillsItsControlsFromTheComponentAndStartsUnmodified)
{
    TEditorFixture f;
    EXPECT_EQ(f.form->CaptionEdit->GetAsString(), "Pump");
    EXPECT_FALSE(f.form->CheckedCheckBox->GetAsBoolean());
    EXPECT_FALSE(f.form->Modified());
    EXPECT_FALSE(f.ApplyEnabled());
    EXPECT_EQ(f.form->BorderStyle(), bsDialog);
    EXPECT_EQ(f.form->Position(), poScreenCenter);
    EXPECT_FALSE(f.form->AutoScroll());
}

TEST(ComponentEditorForm, ApplyIsEnabledByTheFirstChangeAndWritesAndStays)
{
    TEditorFixture f;
    f.TypeCaption("Valve");
    EXPECT_TRUE(f.form->Modified());
    EXPECT_TRUE(f.ApplyEnabled());
    EXPECT_EQ(f.checkBox->Caption(), "Pump") << "nothing is written before Apply";

    // Apply writes "Valve", clears Modified and disables itself again. ModalResult stays mrNone,
    // so the form remains open and shows the component's new value.
    f.Click(f.form->ButtonPanel()->ApplyButton());
    EXPECT_EQ(f.checkBox->Caption(), "Valve");
    EXPECT_TRUE(f.form->Applied());
    EXPECT_FALSE(f.form->Modified());
    EXPECT_FALSE(f.ApplyEnabled());
    EXPECT_EQ(f.form->ModalResult(), mrNone) << "Apply keeps the form open";
    EXPECT_EQ(f.form->CaptionEdit->GetAsString(), "Valve") << "the form re-reads the component";
}

TEST(ComponentEditorForm, OkWritesTheChangesAndClosesWithOk)
{
    TEditorFixture f;
    // The click on the editor's check box toggles it from unchecked to checked, a second change
    // that OK must write.
    TestHooks::SendClick(*f.form->CheckedCheckBox, 5, 8);
    f.TypeCaption("Valve");
    f.Click(f.form->ButtonPanel()->OkButton());
    EXPECT_EQ(f.form->ModalResult(), mrOk);
    EXPECT_TRUE(f.checkBox->Checked());
    EXPECT_EQ(f.checkBox->Caption(), "Valve");
    EXPECT_TRUE(f.form->Applied());
}

TEST(ComponentEditorForm, OkWithoutAChangeWritesNothing)
{
    TEditorFixture f;
    f.Click(f.form->ButtonPanel()->OkButton());
    EXPECT_EQ(f.form->ModalResult(), mrOk);
    // CopiesToComponent counts the form's writes into the component. OK with nothing modified must
    // leave it at 0 and Applied false.
    EXPECT_EQ(f.form->CopiesToComponent, 0);
    EXPECT_FALSE(f.form->Applied());
}

TEST(ComponentEditorForm, CancelLeavesTheComponentExactlyAsItWas)
{
    TEditorFixture f;
    // The snapshot is taken before any change, so the comparison after Cancel catches any property
    // the editor might have written, not only the caption and checked state.
    const std::string before = PropertyText(*f.checkBox);
    TestHooks::SendClick(*f.form->CheckedCheckBox, 5, 8);
    f.TypeCaption("Valve");
    f.Click(f.form->ButtonPanel()->CancelButton());
    EXPECT_EQ(f.form->ModalResult(), mrCancel);
    EXPECT_EQ(PropertyText(*f.checkBox), before);
    EXPECT_EQ(f.form->CopiesToComponent, 0);
}

TEST(ComponentEditorForm, SwitchesItsControlsByNamePrefix)
{
    TEditorFixture f;
    // The prefix match ignores letter case: "caption" disables CaptionEdit here and "Caption"
    // enables it again below. The check box, whose name does not start that way, stays enabled.
    f.form->DisableAllEditControlsStartingWith("caption");
    EXPECT_FALSE(f.form->CaptionEdit->Enabled());
    EXPECT_EQ(f.form->CaptionEdit->GetAsString(), "") << "a disabled edit shows nothing";
    EXPECT_TRUE(f.form->FindControl<TLabel>("CaptionLabel")->Enabled()) << "labels are never switched";
    EXPECT_TRUE(f.form->CheckedCheckBox->Enabled());
    f.form->EnableAllEditControlsStartingWith("Caption");
    EXPECT_TRUE(f.form->CaptionEdit->Enabled());
    EXPECT_FALSE(f.form->Modified()) << "switching is no user change";
}

TEST(ComponentEditorForm, ButtonPanelRightAlignsItsButtons)
{
    TiComponentEditorButtonPanel panel(nullptr);
    // The panel is 37 high and docked at the bottom, and its buttons are right-aligned from the
    // given width. With 400, Apply sits at 320, and each button to its left is 80 lower (its width
    // of 70 plus a gap of 10), so Cancel is at 240 and OK at 160.
    EXPECT_EQ(panel.Height(), 37);
    EXPECT_EQ(panel.Align(), alBottom);
    panel.SetBounds(0, 0, 400, 37);
    EXPECT_EQ(panel.ApplyButton()->Left(), 320);
    EXPECT_EQ(panel.CancelButton()->Left(), 240);
    EXPECT_EQ(panel.OkButton()->Left(), 160);
    for (TButton* button : {panel.OkButton(), panel.CancelButton(), panel.ApplyButton()}) {
        EXPECT_EQ(button->Top(), 8);
        EXPECT_EQ(button->Width(), 70);
        EXPECT_EQ(button->Height(), 25);
    }
    EXPECT_EQ(panel.OkButton()->Caption(), "&OK");
    EXPECT_EQ(panel.CancelButton()->Caption(), "&Cancel");
    EXPECT_EQ(panel.ApplyButton()->Caption(), "&Apply");
}

TEST(ComponentEditorForm, WithoutAThemePanelThereIsNoPreview)
{
    TEditorFixture f;
    // The default TiCheckBoxEditorForm has no theme panel, so no preview is made and the page
    // control stays on its first page.
    EXPECT_EQ(f.form->ThemePanel(), nullptr);
    EXPECT_EQ(f.form->PreviewInstance(), nullptr);
    EXPECT_EQ(f.form->FindControl<TPageControl>("PageControl")->ActivePageIndex(), 0);
}

// A theme panel as the form sees it: it keeps the preview it is given and can accept it.
class TFakeThemePanel : public TCustomControl, public TiComponentEditorThemePanelLink {
    PRAVIX_CLASS(TFakeThemePanel, TCustomControl)
public:
    explicit TFakeThemePanel(TComponent* owner) : TCustomControl(owner) {}
    // Each override only records what the form hands over: the preview it gives, how often it
    // resets the panel, and the accept handler, which the test later fires itself.
    void SetiComponentPreview(TWinControl* preview) override { Preview = preview; }
    void ResetThemePanel() override { ++Resets; }
    void SetOnAcceptChanges(TNotifyEvent handler) override { AcceptChanges = std::move(handler); }

    TWinControl* Preview = nullptr;
    int Resets = 0;
    TNotifyEvent AcceptChanges;
};

// The control named iComponentEditorThemePanel is the fake panel, and the test expects
// ThemePanel() to return it. The edits keep the names the check box editor uses.
constexpr const char* kThemedDescription = R"(
TiComponentEditorForm ThemedEditorForm {
  Width = 300 Height = 200
  TFakeThemePanel iComponentEditorThemePanel { Left = 0 Top = 0 Width = 150 Height = 100 }
  TiComponentEditorEdit CaptionEdit { Left = 160 Top = 10 Width = 100 }
  TiComponentEditorCheckBox CheckedCheckBox { Left = 160 Top = 40 Width = 100 Height = 17 }
  TiComponentEditorButtonPanel ButtonPanel { }
}
)";

class TThemedCheckBoxEditor : public TiCheckBoxEditorForm {
public:
    // Passes the description above to the check box editor's constructor, so this form is built
    // with the fake theme panel.
    TThemedCheckBoxEditor() : TiCheckBoxEditorForm(nullptr, kThemedDescription) {}
};

TEST(ComponentEditorForm, ThePreviewFollowsTheFormAndAnAcceptedSchemeIsAChange)
{
    TiCheckBox checkBox(nullptr);
    checkBox.SetCaption("Pump");
    // Auto size is switched off so the 90 by 20 bounds stay fixed and the test can see the preview
    // take the component's size.
    checkBox.iSetAutoSize(false);
    checkBox.SetBounds(0, 0, 90, 20);
    TThemedCheckBoxEditor form;
    auto* panel = dynamic_cast<TFakeThemePanel*>(form.ThemePanel());
    ASSERT_NE(panel, nullptr);
    form.SetComponent(&checkBox);
    form.SetupEditor();

    auto* preview = dynamic_cast<TiCheckBox*>(form.PreviewInstance());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(panel->Preview, preview);
    // One SetupEditor resets the panel once and makes a preview in designing state, with the
    // component's size and caption.
    EXPECT_EQ(panel->Resets, 1);
    EXPECT_TRUE(preview->IsDesigning());
    EXPECT_EQ(preview->Width(), 90);
    EXPECT_EQ(preview->Height(), 20);
    EXPECT_EQ(preview->Caption(), "Pump");

    form.CaptionEdit->SetStringWithEvent("Valve");
    EXPECT_EQ(preview->Caption(), "Valve") << "the preview follows every change";
    EXPECT_EQ(checkBox.Caption(), "Pump");

    // Modified is cleared first so the later check proves that accepting alone marks the form
    // changed. The handler carries the preview's "Scheme" into the caption edit.
    form.SetModified(false);
    preview->SetCaption("Scheme");
    panel->AcceptChanges(panel);
    EXPECT_EQ(form.CaptionEdit->GetAsString(), "Scheme");
    EXPECT_TRUE(form.Modified());

    // A second SetupEditor reuses the same preview and resets the panel again, so Resets goes from
    // 1 to 2.
    form.SetupEditor();
    EXPECT_EQ(form.PreviewInstance(), preview) << "one preview for the form's life";
    EXPECT_EQ(panel->Resets, 2);
}

}  // namespace

// kThemedDescription names TFakeThemePanel by its class name, and the test expects the form built
// from it to hold one.
PRAVIX_PUBLISH(TFakeThemePanel)
