// The editor toolkit's form, its shared routines, and its text, choice and container
// controls. The list box, the up-down and the pickers have files of their own.

#include "editors/toolkit/iEditorBasicComponents.h"

#include "editors/toolkit/iEditorBasicComponents_p.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/SystemColors.h"
#include "platform/core/Conversions.h"
#include "platform/core/StrUtils.h"
#include "platform/gui/Keys.h"

#include <cmath>

// ---------------------------------------------------------------------------------------------
// The form and the shared routines

TiCustomEditorForm::TiCustomEditorForm(TComponent* owner) : TForm(owner) { SetAutoScroll(true); }

// Does nothing here. NotifyUserChange calls it on a control's owning form whenever a user edit
// reaches the form.
void TiCustomEditorForm::UserChange() {}

// Only a control whose direct owner is a TiCustomEditorForm reaches a form. A control owned by
// anything else notifies no one.
void NotifyUserChange(TComponent* control)
{
    if (auto* form = dynamic_cast<TiCustomEditorForm*>(control->Owner()))
        form->UserChange();
}

// Each listed event is emptied and its handler saved, so changes made inside the scope call no
// handler through those events. The destructor puts the handlers back.
TiSilentScope::TiSilentScope(bool& silent, std::initializer_list<TNotifyEvent*> events) : m_flag(silent)
{
    for (TNotifyEvent* event : events)
        m_saved.emplace_back(event, std::exchange(*event, nullptr));
}

// The handlers are restored in the order they were saved. Any handler assigned to one of these
// events inside the scope is overwritten.
TiSilentScope::~TiSilentScope()
{
    for (auto& [event, handler] : m_saved)
        *event = std::move(handler);
}

// Tab is always taken over: the key is cleared and focus moves to the next control, or backwards
// with Shift held. The owner form is tried before the parent form. Return and Escape are cleared
// only when keepDialogKeys is set.
void ToolkitKeyDown(TWinControl& control, int& key, TShiftState shift, bool keepDialogKeys)
{
    if (key == VK_TAB) {
        key = 0;
        TForm* form = dynamic_cast<TForm*>(control.Owner());
        if (!form)
            form = control.ParentForm();
        if (form)
            form->SelectNext(&control, !shift.count(ssShift), true);
    } else if (keepDialogKeys && (key == VK_RETURN || key == VK_ESCAPE)) {
        key = 0;
    }
}

// This is the character-level counterpart of ToolkitKeyDown: 27 is the Escape character, and a
// cleared key goes no further.
void ToolkitKeyPress(char& key, bool keepDialogKeys)
{
    if (key == '\t' || (keepDialogKeys && (key == '\r' || key == 27)))
        key = 0;
}

namespace {

// The prefix is compared case-insensitively against the start of each component name, so a name
// shorter than the prefix matches only if it equals the prefix. Only components owned by form are
// walked. Page controls, tab sheets and labels are skipped. Value controls switch through
// SetPageEnabled, and other controls through SetEnabled.
void SwitchEditControls(TComponent* form, const std::string& prefix, bool enable)
{
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* component = form->Components(i);
        if (!SameText(std::string_view(component->Name()).substr(0, prefix.size()), prefix))
            continue;
        if (dynamic_cast<TPageControl*>(component) || dynamic_cast<TTabSheet*>(component) ||
            dynamic_cast<TLabel*>(component))
            continue;
        if (auto* value = dynamic_cast<TiEditorValueControl*>(component))
            value->SetPageEnabled(enable);
        else if (auto* control = dynamic_cast<TControl*>(component))
            control->SetEnabled(enable);
    }
}

}  // namespace

void DisableAllEditControlsStartingWith(TComponent* form, const std::string& prefix)
{
    SwitchEditControls(form, prefix, false);
}

void EnableAllEditControlsStartingWith(TComponent* form, const std::string& prefix)
{
    SwitchEditControls(form, prefix, true);
}

// The free notification is removed from the previous edit before the new edit is registered, so
// freeing the current edit clears m_edit through Notification. The companion control sits flush
// against the edit's right side, as tall as the edit, and keeps its own width.
void TiAssociatedEdit::Set(TiComponentEditorEdit* edit)
{
    if (m_edit)
        m_edit->RemoveFreeNotification(&m_control);
    m_edit = edit;
    if (!edit)
        return;
    edit->FreeNotification(&m_control);
    m_control.SetBounds(edit->Left() + edit->Width(), edit->Top(), m_control.Width(), edit->Height());
}

// Only the removal of the edit currently held matters; notifications about other components are
// ignored.
void TiAssociatedEdit::Notification(const TComponent* component, TOperation operation)
{
    if (operation == opRemove && component == m_edit)
        m_edit = nullptr;
}

// ---------------------------------------------------------------------------------------------
// TiComponentEditorEdit

TiComponentEditorEdit::TiComponentEditorEdit(TComponent* owner) : TEdit(owner) { SetHeight(21); }

// Surrounding spaces are trimmed. Any text that is not an integer, the empty text included, reads
// as 0.
int TiComponentEditorEdit::GetAsInteger() const
{
    int value = 0;
    return TryStrToInt(Trim(Text()), value) ? value : 0;
}

// "NAN" and "INF" are no numbers a user means: they read as 0 like any other text.
double TiComponentEditorEdit::GetAsFloat() const
{
    double value = 0;
    return TryStrToFloat(Trim(Text()), value) && std::isfinite(value) ? value : 0;
}

// Unlike the number getters, this has no fallback value: the trimmed text goes straight to
// StrToDateTime.
TDateTime TiComponentEditorEdit::GetAsDateTime() const { return StrToDateTime(Trim(Text())); }

// OnChange is muted while the text is set, and the text read back becomes the committed text. A
// later DoUpdate therefore sees no change, and OnUpdate does not fire for values set in code.
void TiComponentEditorEdit::SetTextSilently(const std::string& text)
{
    TiSilentScope silent(m_silent, {&OnChange});
    SetText(text);
    m_committedText = Text();
}

void TiComponentEditorEdit::SetAsInteger(int value) { SetTextSilently(IntToStr(value)); }
// What FloatToStr writes is what the user sees and what GetAsFloat parses back.
void TiComponentEditorEdit::SetAsFloat(double value) { SetTextSilently(FloatToStr(value)); }
void TiComponentEditorEdit::SetAsString(const std::string& value) { SetTextSilently(value); }
void TiComponentEditorEdit::SetAsDateTime(TDateTime value) { SetTextSilently(DateTimeToStr(value)); }

// The form hears of the change before the commit, and once more from the commit when the text
// changed.
void TiComponentEditorEdit::SetStringWithEvent(const std::string& value)
{
    SetText(value);
    NotifyUserChange(this);
    DoUpdate();
}

void TiComponentEditorEdit::SetIntegerWithEvent(int value) { SetStringWithEvent(IntToStr(value)); }
void TiComponentEditorEdit::SetDoubleWithEvent(double value) { SetStringWithEvent(FloatToStr(value)); }

// OnUpdate fires only when the text differs from the last committed text, so pressing Return and
// then leaving the edit commits once. The form is told only when m_silent is not set.
void TiComponentEditorEdit::DoUpdate()
{
    const std::string text = Text();
    if (text == m_committedText)
        return;
    m_committedText = text;
    OnUpdate(this);
    if (!m_silent)
        NotifyUserChange(this);
}

// Object values have no text form, so they reach the throw, as does any Kind outside the listed
// cases.
void TiComponentEditorEdit::SetAsValue(const TiEditorValue& value, const TiEditorTranslate&)
{
    switch (value.Kind) {
    case TiEditorValue::Text: SetAsString(value.String); return;
    case TiEditorValue::Float: SetAsFloat(value.Number); return;
    case TiEditorValue::Ordinal: SetAsInteger(int(value.Ord)); return;
    case TiEditorValue::Object: break;
    }
    throw Exception("The edit " + Name() + " shows no object");
}

// Every kind other than string or float reads as an integer, which is 0 for text that is not an
// integer.
TiEditorValue TiComponentEditorEdit::GetAsValue(TTypeKind kind, const TiEditorTranslate&) const
{
    if (kind == tkString)
        return TiEditorValue::OfText(GetAsString());
    if (kind == tkFloat)
        return TiEditorValue::OfFloat(GetAsFloat());
    return TiEditorValue::OfOrdinal(GetAsInteger());
}

// The colour follows the enabled state, so a disabled edit shows the button-face colour.
void TiComponentEditorEdit::SetEnabled(bool enabled)
{
    TEdit::SetEnabled(enabled);
    SetColor(enabled ? clWindow : clBtnFace);
}

void TiComponentEditorEdit::Enable() { SetEnabled(true); }

// The text goes before the edit is disabled: a focused edit loses the focus then, and its
// commit must find nothing typed to write.
void TiComponentEditorEdit::Disable()
{
    TiSilentScope silent(m_silent, {&OnChange});
    SetText("");
    m_committedText.clear();
    SetEnabled(false);
}

// The text and the committed text stay as they are; only the enabled state and the colour change.
void TiComponentEditorEdit::DisableNoClear()
{
    TiSilentScope silent(m_silent, {&OnChange});
    SetEnabled(false);
}

// The base handler and the Tab handling run first. keepDialogKeys is false here, so Return
// survives to this test and commits the text.
void TiComponentEditorEdit::KeyDown(int& key, TShiftState shift)
{
    TEdit::KeyDown(key, shift);
    ToolkitKeyDown(*this, key, shift, false);
    if (key == VK_RETURN)
        DoUpdate();
}

void TiComponentEditorEdit::KeyPress(char& key)
{
    // Each handled key is set to 0 before the base class sees it. Return commits the text and
    // selects it all. Escape brings back the committed text, which undoes the typing since the
    // last commit.
    switch (key) {
    case '\n': key = 0; break;
    case '\r':
        DoUpdate();
        key = 0;
        SelectAll();
        break;
    case 27:
        key = 0;
        SetText(m_committedText);
        SelectAll();
        break;
    default: ToolkitKeyPress(key, false); break;
    }
    TEdit::KeyPress(key);
}

// Leaving the edit commits what was typed, after the base class has handled the exit.
void TiComponentEditorEdit::DoExit(TWinControl* to)
{
    TEdit::DoExit(to);
    DoUpdate();
}

// ---------------------------------------------------------------------------------------------
// TiComponentEditorMemo

TiComponentEditorMemo::TiComponentEditorMemo(TComponent* owner) : TMemo(owner) {}

// Both OnClick and OnChange are muted, and the text read back becomes the committed text, as in
// the edit.
void TiComponentEditorMemo::SetAsString(const std::string& value)
{
    TiSilentScope silent(m_silent, {&OnClick, &OnChange});
    SetText(value);
    m_committedText = Text();
}

// Every value is shown as its String, whatever its Kind.
void TiComponentEditorMemo::SetAsValue(const TiEditorValue& value, const TiEditorTranslate&)
{
    SetAsString(value.String);
}

TiEditorValue TiComponentEditorMemo::GetAsValue(TTypeKind, const TiEditorTranslate&) const
{
    return TiEditorValue::OfText(GetAsString());
}

// This follows the same commit rule as the edit: only a changed text fires OnUpdate and reaches
// the form.
void TiComponentEditorMemo::DoUpdate()
{
    const std::string text = Text();
    if (text == m_committedText)
        return;
    m_committedText = text;
    OnUpdate(this);
    if (!m_silent)
        NotifyUserChange(this);
}

void TiComponentEditorMemo::Enable()
{
    SetEnabled(true);
    SetColor(clWindow);
}

void TiComponentEditorMemo::Disable()
{
    TiSilentScope silent(m_silent, {&OnClick});
    SetText("");
    m_committedText = Text();
    SetEnabled(false);
    SetColor(clBtnFace);
}

void TiComponentEditorMemo::DisableNoClear()
{
    TiSilentScope silent(m_silent, {&OnClick});
    SetEnabled(false);
    SetColor(clBtnFace);
}

void TiComponentEditorMemo::KeyDown(int& key, TShiftState shift)
{
    TMemo::KeyDown(key, shift);
    ToolkitKeyDown(*this, key, shift, false);
    // Return commits only in a memo that does not take returns as text. A memo that does take them
    // keeps Return as a line break.
    if (key == VK_RETURN && !WantReturns()) {
        DoUpdate();
        key = 0;
    }
}

void TiComponentEditorMemo::KeyPress(char& key)
{
    // With keepDialogKeys false, ToolkitKeyPress clears only Tab; Return is cleared above, and
    // only for a memo that does not take returns.
    if (key == '\r' && !WantReturns())
        key = 0;
    ToolkitKeyPress(key, false);
    TMemo::KeyPress(key);
}

void TiComponentEditorMemo::DoExit(TWinControl* to)
{
    TMemo::DoExit(to);
    DoUpdate();
}

// ---------------------------------------------------------------------------------------------
// TiComponentEditorComboBox

TiComponentEditorComboBox::TiComponentEditorComboBox(TComponent* owner) : TComboBox(owner) {}

// OnChange is muted around the assignment, and the text shown afterwards becomes the committed
// text, whatever assign did to it.
template <class Fn>
void TiComponentEditorComboBox::SetSilently(Fn&& assign)
{
    TiSilentScope silent(m_silent, {&OnChange});
    assign();
    m_committedText = Text();
}

void TiComponentEditorComboBox::SetAsInteger(int value)
{
    // The index is passed straight through; Disable uses -1 to clear the selection.
    SetSilently([&] { SetItemIndex(value); });
}

void TiComponentEditorComboBox::SetAsString(const std::string& value)
{
    SetSilently([&] { SetText(value); });
}

void TiComponentEditorComboBox::SetAsValue(const TiEditorValue& value, const TiEditorTranslate& translate)
{
    // Combo boxes whose name ends in NameComboBox show object names with translated sentinels.
    // Other combo boxes take text or an index depending on Kind.
    if (IsNameComboBox(Name()))
        ShowNameInCombo(*this, value.String, translate);
    else if (value.Kind == TiEditorValue::Text)
        SetAsString(value.String);
    else
        SetAsInteger(int(value.Ord));
}

TiEditorValue TiComponentEditorComboBox::GetAsValue(TTypeKind kind, const TiEditorTranslate& translate) const
{
    if (IsNameComboBox(Name()))
        return TiEditorValue::OfText(NameFromCombo(*this, translate));
    if (kind == tkString)
        return TiEditorValue::OfText(GetAsString());
    return TiEditorValue::OfOrdinal(GetAsInteger());
}

// A pick from the list counts as committed at once, so Escape afterwards returns to the picked
// text.
void TiComponentEditorComboBox::Select()
{
    TComboBox::Select();
    m_committedText = Text();
    if (!m_silent)
        NotifyUserChange(this);
}

void TiComponentEditorComboBox::Enable()
{
    SetEnabled(true);
    SetColor(clWindow);
}

void TiComponentEditorComboBox::Disable()
{
    // Index -1 together with an empty text leaves nothing shown. Both happen inside the silent
    // scope, so the empty text becomes the committed text without OnChange.
    SetSilently([&] {
        SetEnabled(false);
        SetColor(clBtnFace);
        SetItemIndex(-1);
        SetText("");
    });
}

void TiComponentEditorComboBox::DisableNoClear()
{
    SetSilently([&] {
        SetEnabled(false);
        SetColor(clBtnFace);
    });
}

// Escape brings the last set, picked or entered text back as the user's own change, so the
// typing it undoes is undone where OnChange took it too.
void TiComponentEditorComboBox::KeyDown(int& key, TShiftState shift)
{
    TComboBox::KeyDown(key, shift);
    ToolkitKeyDown(*this, key, shift, false);
    // Return commits the typed text and is swallowed.
    if (key == VK_RETURN) {
        m_committedText = Text();
        key = 0;
    } else if (key == VK_ESCAPE) {
        key = 0;
        if (Text() != m_committedText) {
            SetText(m_committedText);
            Change();
        }
    }
}

void TiComponentEditorComboBox::KeyPress(char& key)
{
    // With keepDialogKeys true, the Return and Escape characters are cleared here along with Tab.
    ToolkitKeyPress(key, true);
    TComboBox::KeyPress(key);
}

// ---------------------------------------------------------------------------------------------
// Name combo boxes

namespace {

// Returns the first of kNoneName and kAllName whose translation equals the text, or null when the
// text is an ordinary name.
const std::string* SentinelShownAs(const std::string& text, const TiEditorTranslate& translate)
{
    for (const std::string* sentinel : {&kNoneName, &kAllName})
        if (text == translate(*sentinel))
            return sentinel;
    return nullptr;
}

// An entry matches when it equals the name, case-insensitively, or when the entry is a translated
// sentinel and the name is that sentinel's untranslated form.
bool EntryMatches(const std::string& entry, const std::string& name, const TiEditorTranslate& translate)
{
    if (SameText(entry, name))
        return true;
    const std::string* sentinel = SentinelShownAs(entry, translate);
    return sentinel && SameText(*sentinel, name);
}

}  // namespace

bool IsNameComboBox(std::string_view controlName)
{
    constexpr std::string_view kSuffix = "NameComboBox";
    // This is a case-sensitive suffix test: "XNameComboBox" matches, while "NameComboBoxX" and
    // "namecombobox" do not.
    return controlName.size() >= kSuffix.size() && controlName.substr(controlName.size() - kSuffix.size()) == kSuffix;
}

void ShowNameInCombo(TiComponentEditorComboBox& combo, const std::string& name, const TiEditorTranslate& translate)
{
    // An empty name clears the selection.
    if (name.empty()) {
        combo.SetAsInteger(-1);
        return;
    }
    TStrings& items = *combo.Items();
    // The first matching entry wins, so when the list has duplicates the earliest one is selected.
    for (int i = 0; i < items.Count(); ++i) {
        if (EntryMatches(items.Strings(i), name, translate)) {
            combo.SetAsInteger(i);
            return;
        }
    }
    // A name of no object (an axis deleted meanwhile, a name typed into a file) stays what
    // the object stores: shown, and written back as it is.
    items.Add(name);
    combo.SetAsInteger(items.Count() - 1);
}

// A translated sentinel goes back to its stored form, so the object never receives the translated
// text.
std::string NameFromCombo(const TiComponentEditorComboBox& combo, const TiEditorTranslate& translate)
{
    const std::string text = combo.GetAsString();
    const std::string* sentinel = SentinelShownAs(text, translate);
    return sentinel ? *sentinel : text;
}

void FillNameCombo(TiComponentEditorComboBox& combo, const std::string& first, const std::vector<std::string>& names,
                   const std::string& last, const TiEditorTranslate& translate)
{
    // The current choice is read before the items are cleared and shown again afterwards. A choice
    // missing from the new list is appended by ShowNameInCombo. An empty first or last adds no
    // entry.
    const std::string kept = NameFromCombo(combo, translate);
    TStrings& items = *combo.Items();
    items.Clear();
    if (!first.empty())
        items.Add(translate(first));
    for (const std::string& name : names)
        items.Add(name);
    if (!last.empty())
        items.Add(translate(last));
    ShowNameInCombo(combo, kept, translate);
}

// ---------------------------------------------------------------------------------------------
// TiComponentEditorCheckBox

TiComponentEditorCheckBox::TiComponentEditorCheckBox(TComponent* owner) : TiCheckBox(owner) { SetTransparent(true); }

// OnClick is emptied while the box is set, so a change made in code reaches no click handler.
void TiComponentEditorCheckBox::SetAsBoolean(bool value)
{
    TiSilentScope silent(m_silent, {&OnClick});
    SetChecked(value);
}

// Nothing reaches the form while the box is read from its form description.
void TiComponentEditorCheckBox::DoChange()
{
    // The base runs first. After that, the form is told unless m_silent is set, and OnClick fires
    // either way.
    TiCheckBox::DoChange();
    if (GetLoading())
        return;
    if (!m_silent)
        NotifyUserChange(this);
    OnClick(this);
}

void TiComponentEditorCheckBox::SetAsValue(const TiEditorValue& value, const TiEditorTranslate&)
{
    // Any non-zero ordinal checks the box.
    SetAsBoolean(value.Ord != 0);
}

TiEditorValue TiComponentEditorCheckBox::GetAsValue(TTypeKind, const TiEditorTranslate&) const
{
    return TiEditorValue::OfOrdinal(GetAsBoolean());
}

void TiComponentEditorCheckBox::Enable() { SetEnabled(true); }

// The box is unchecked after it is disabled, with OnClick muted throughout.
void TiComponentEditorCheckBox::Disable()
{
    TiSilentScope silent(m_silent, {&OnClick});
    SetEnabled(false);
    SetChecked(false);
}

void TiComponentEditorCheckBox::DisableNoClear()
{
    TiSilentScope silent(m_silent, {&OnClick});
    SetEnabled(false);
}

void TiComponentEditorCheckBox::KeyDown(int& key, TShiftState shift)
{
    // Unlike the edit, the toolkit handling runs before the base class, so Tab reaches the check
    // box as 0.
    ToolkitKeyDown(*this, key, shift, false);
    TiCheckBox::KeyDown(key, shift);
}

// ---------------------------------------------------------------------------------------------
// TiComponentEditorRadioGroup

TiComponentEditorRadioGroup::TiComponentEditorRadioGroup(TComponent* owner) : TiRadioGroup(owner) {}

void TiComponentEditorRadioGroup::SetAsInteger(int value)
{
    // Both events are muted; an index of -1 clears the selection, as Disable does.
    TiSilentScope silent(m_silent, {&OnClick, &OnChange});
    SetItemIndex(value);
}

// The click of a selection comes once the selection stands; the platform's own click on the
// release would come before it, and is switched off.
void TiComponentEditorRadioGroup::DoChange()
{
    // UserChanging keeps selections made in code from clicking, and loading from a form
    // description is skipped as in the check box.
    TiRadioGroup::DoChange();
    if (UserChanging() && !GetLoading())
        Click();
}

// Every click, whether it comes from DoChange or from the platform, tells the form unless m_silent
// is set.
void TiComponentEditorRadioGroup::Click()
{
    TiRadioGroup::Click();
    if (!m_silent)
        NotifyUserChange(this);
}

void TiComponentEditorRadioGroup::SetAsValue(const TiEditorValue& value, const TiEditorTranslate&)
{
    SetAsInteger(int(value.Ord));
}

TiEditorValue TiComponentEditorRadioGroup::GetAsValue(TTypeKind, const TiEditorTranslate&) const
{
    return TiEditorValue::OfOrdinal(GetAsInteger());
}

void TiComponentEditorRadioGroup::Enable() { SetEnabled(true); }

// Disabling also clears the selection, with OnClick muted.
void TiComponentEditorRadioGroup::Disable()
{
    TiSilentScope silent(m_silent, {&OnClick});
    SetEnabled(false);
    SetItemIndex(-1);
}

void TiComponentEditorRadioGroup::DisableNoClear()
{
    TiSilentScope silent(m_silent, {&OnClick});
    SetEnabled(false);
}

void TiComponentEditorRadioGroup::KeyDown(int& key, TShiftState shift)
{
    // The toolkit handling runs before the base, so Tab reaches the group as 0.
    ToolkitKeyDown(*this, key, shift, false);
    TiRadioGroup::KeyDown(key, shift);
}

// ---------------------------------------------------------------------------------------------
// Containers, buttons, paint box

TiComponentEditorPageControl::TiComponentEditorPageControl(TComponent* owner) : TPageControl(owner) {}

void TiComponentEditorPageControl::KeyDown(int& key, TShiftState shift)
{
    TPageControl::KeyDown(key, shift);
    // The page control clears Return and Escape as well as Tab, after its base handler has seen
    // them.
    ToolkitKeyDown(*this, key, shift, true);
}

void TiComponentEditorPageControl::KeyPress(char& key)
{
    ToolkitKeyPress(key, true);
    TPageControl::KeyPress(key);
}

TiComponentEditorButton::TiComponentEditorButton(TComponent* owner) : TButton(owner) {}

void TiComponentEditorButton::KeyDown(int& key, TShiftState shift)
{
    TButton::KeyDown(key, shift);
    // Whether Return and Escape are cleared depends on KeepsDialogKeys.
    ToolkitKeyDown(*this, key, shift, KeepsDialogKeys());
}

void TiComponentEditorButton::KeyPress(char& key)
{
    ToolkitKeyPress(key, KeepsDialogKeys());
    TButton::KeyPress(key);
}

TiComponentEditorPanel::TiComponentEditorPanel(TComponent* owner) : TPanel(owner) {}

TiComponentEditorGroupBox::TiComponentEditorGroupBox(TComponent* owner) : TGroupBox(owner) {}

// SetTabStop(false) keeps the paint box out of the Tab order that ToolkitKeyDown walks with
// SelectNext.
TiPaintBox::TiPaintBox(TComponent* owner) : TCustomControl(owner) { SetTabStop(false); }

// The box is filled with Color before OnPaint, so a handler draws on a cleared box. In design mode
// a dashed outline marks the box's bounds.
void TiPaintBox::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    if (IsDesigning()) {
        // The outline's pen and clear brush stay out of what OnPaint draws.
        TCanvasStateSaver saved(canvas);
        canvas.Pen().SetStyle(psDash);
        canvas.Pen().SetColor(clBlack);
        canvas.Brush().SetStyle(bsClear);
        canvas.Rectangle(ClientRect());
    }
    OnPaint(this);
}

// ---------------------------------------------------------------------------------------------
// Published properties

PRAVIX_PUBLISH(TiCustomEditorForm, Redeclare("AutoScroll").Default(true))

PRAVIX_PUBLISH(TiComponentEditorEdit, Redeclare("Height").Default(21),
               Field("OnUpdate", &TiComponentEditorEdit::OnUpdate))

PRAVIX_PUBLISH(TiComponentEditorMemo, Field("OnUpdate", &TiComponentEditorMemo::OnUpdate))

PRAVIX_PUBLISH(TiComponentEditorComboBox)
PRAVIX_PUBLISH(TiComponentEditorCheckBox)
PRAVIX_PUBLISH(TiComponentEditorRadioGroup)

PRAVIX_PUBLISH(TiComponentEditorPageControl,
               Prop("TabIndex", &TiComponentEditorPageControl::TabIndex, &TiComponentEditorPageControl::SetTabIndex))

PRAVIX_PUBLISH(TiComponentEditorButton)
PRAVIX_PUBLISH(TiComponentEditorPanel)
PRAVIX_PUBLISH(TiComponentEditorGroupBox)

PRAVIX_PUBLISH(TiPaintBox, Prop("Align", &TControl::Align, &TControl::SetAlign).Default(alNone),
               Field("OnPaint", &TiPaintBox::OnPaint))
