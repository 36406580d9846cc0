// The theme maintenance form: opened by Shift+Ctrl+Alt and a click on the preview box, schemes
// reordered by dragging (OK writes the order, Cancel discards it), "Clean All Schemes", and the
// row clean's questions. Pictures of the panel and of the form go to theme_gallery/ of the build's pictures.

#include "editors/componentform/iComponentEditorThemePanelMaintenance.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "tests/editors/ThemePanelBench.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

namespace {

// Builds a user file with an empty "Preset Scheme" type and three "Color Scheme" schemes A, B and
// C, each with BackGroundColor 255 and a Missing.Prop line. Every line ends with CR LF because
// later saves are compared byte for byte with this text. The lambda runs once, at start-up.
const std::string kThreeUserSchemes = [] {
    std::string text = "<SchemeTypes>\r\n<SchemeType>\r\n<Name>Preset Scheme</Name>\r\n</SchemeType>\r\n"
                       "<SchemeType>\r\n<Name>Color Scheme</Name>\r\n";
    for (const char* name : {"A", "B", "C"})
        text += std::string("<Scheme>\r\n<Name>") + name +
                "</Name>\r\n<Properties>\r\n<BackGroundColor>255</BackGroundColor>\r\n"
                "<Missing.Prop>3</Missing.Prop>\r\n</Properties>\r\n</Scheme>\r\n";
    return text + "</SchemeType>\r\n</SchemeTypes>\r\n";
}();

// Press on one entry, move in steps, release on another, as the mouse does.
void Drag(TiComponentEditorListBox& list, int fromRow, int toRow)
{
    // The press lands 30 pixels into the from row at its vertical middle. Four moves with the left
    // button held each step a quarter of the distance between the rows' tops, and the release is
    // at the middle of the target row. For rows 16 high at tops 0 and 48: press at 8, moves to 20,
    // 32, 44 and 56, release at 56.
    const TRect from = list.ItemRect(fromRow);
    const TRect to = list.ItemRect(toRow);
    const int x = from.Left + 30;
    TestHooks::SendMouseDown(list, mbLeft, x, (from.Top + from.Bottom) / 2);
    for (int step = 1; step <= 4; ++step)
        TestHooks::SendMouseMove(list, x, (from.Top + from.Bottom) / 2 + ((to.Top - from.Top) * step) / 4, {ssLeft});
    TestHooks::SendMouseUp(list, mbLeft, x, (to.Top + to.Bottom) / 2);
}

void OpenMaintenance(TThemeBench& bench)
{
    bench.form.Show();
    TestHooks::PumpUntil([&] { return bench.form.Showing(); }, 2000);
    // The maintenance form opens from a left press with Shift, Ctrl and Alt held on the preview
    // group box. It comes up modal, so TModalScript's OnShowModal receives it.
    TestHooks::SendMouseDown(*bench.panel->PreviewGroupBox(), mbLeft, 20, 8, {ssShift, ssCtrl, ssAlt});
}

TiComponentEditorThemePanelMaintenanceForm& Shown(TForm& form)
{
    // The modal form arrives as a TForm, and the reference cast throws std::bad_cast if it is some
    // other form. It is shown and pumped so its controls can take simulated clicks.
    auto& maintenance = dynamic_cast<TiComponentEditorThemePanelMaintenanceForm&>(form);
    maintenance.Show();
    TestHooks::PumpUntil([&] { return maintenance.Showing(); }, 2000);
    return maintenance;
}

TEST(ThemeMaintenance, OpensOnlyWithShiftCtrlAndAlt)
{
    TThemeFolders folders;
    TestHooks::TModalScript script;
    TThemeBench bench;
    bench.form.Show();
    TestHooks::PumpUntil([&] { return bench.form.Showing(); }, 2000);
    // Shift and Ctrl without Alt open nothing, while the right button with all three keys opens
    // the form once, so the keys decide and the button does not.
    TestHooks::SendMouseDown(*bench.panel->PreviewGroupBox(), mbLeft, 20, 8, {ssShift, ssCtrl});
    TestHooks::SendMouseUp(*bench.panel->PreviewGroupBox(), mbLeft, 20, 8, {ssShift, ssCtrl});
    EXPECT_TRUE(script.ModalForms.empty());
    TestHooks::SendMouseDown(*bench.panel->PreviewGroupBox(), mbRight, 20, 8, {ssShift, ssCtrl, ssAlt});
    ASSERT_EQ(script.ModalForms.size(), 1u);
}

TEST(ThemeMaintenance, DraggingReordersOkWritesTheOrderCancelDiscardsIt)
{
    // Rows 0 and 1 of the list are the pre-defined Sea and Sand, and rows 2 to 4 are the user
    // schemes A, B and C. Listed is row 1's combo after the reload, with * marking user schemes.
    // FileOrder is the first letter of each scheme name in the saved file: moving row 4 to row 2
    // gives CAB, and moving a pre-defined scheme leaves ABC.
    const struct Case {
        const char* Name;
        int From;
        int To;
        bool VisitOtherCategory;
        TModalResult Close;
        const char* Listed;
        const char* FileOrder;
    } cases[] = {
        {"user scheme up, OK", 4, 2, false, mrOk, "Sea Sand C* A* B*", "CAB"},
        {"user scheme up, other category, OK", 4, 2, true, mrOk, "Sea Sand C* A* B*", "CAB"},
        {"user scheme down, OK", 2, 4, false, mrOk, "Sea Sand B* C* A*", "BCA"},
        {"pre-defined scheme to the end, OK", 0, 4, false, mrOk, "Sea Sand A* B* C*", "ABC"},
        {"user scheme up, Cancel", 4, 2, false, mrCancel, "Sea Sand A* B* C*", "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TThemeFolders folders;
        folders.dir.Write("user/TiCheckBoxUser.xml", kThreeUserSchemes);
        TestHooks::TModalScript script;
        TThemeBench bench;
        script.OnShowModal = [&](TForm& form) {
            auto& maintenance = Shown(form);
            // Page 1 is the ordering page. Its list first shows the first category, and clicking
            // index 1 in the theme list switches to the category with five schemes.
            maintenance.PageControl()->SimulateSelect(1);
            TiComponentEditorListBox& schemes = *maintenance.ReorderListBox();
            EXPECT_EQ(schemes.Count(), 2);  // the first category: "Classic", "Night"
            maintenance.ThemeListBox()->SimulateClick(1);
            EXPECT_EQ(schemes.Count(), 5);
            Drag(schemes, c.From, c.To);
            // Leaving the category and coming back must keep the dragged order, which this case
            // checks against the plain "user scheme up" case.
            if (c.VisitOtherCategory) {
                maintenance.ThemeListBox()->SimulateClick(0);
                maintenance.ThemeListBox()->SimulateClick(1);
            }
            // iComponentEditorButton1 closes with OK and iComponentEditorButton2 with Cancel. The
            // chosen result is also what the script returns for the modal run.
            maintenance.FindControl<TButton>(c.Close == mrOk ? "iComponentEditorButton1" : "iComponentEditorButton2")
                ->Click();
            return c.Close;
        };
        OpenMaintenance(bench);
        ASSERT_EQ(script.ModalForms.size(), 1u);
        EXPECT_EQ(bench.Listed(1), c.Listed);
        const std::string bytes = FileBytes(folders.userFile);
        std::string order;
        // Each scheme starts with the 16 characters "<Scheme>", CR LF and "<Name>" (8 + 2 + 6), so
        // the byte at at + 16 is the first letter of its name. Searching again from at + 1 finds
        // the next scheme.
        for (std::size_t at = bytes.find("<Scheme>\r\n<Name>"); at != std::string::npos;
             at = bytes.find("<Scheme>\r\n<Name>", at + 1))
            order += bytes[at + 16];
        EXPECT_EQ(order, c.FileOrder);
        // An unchanged order must leave the file byte-identical, Missing.Prop lines included, even
        // after OK.
        if (std::string(c.FileOrder) == "ABC") {
            EXPECT_EQ(bytes, kThreeUserSchemes);
        }
    }
}

TEST(ThemeMaintenance, PreDefinedEntriesShowLocked)
{
    TThemeFolders folders;
    folders.dir.Write("user/TiCheckBoxUser.xml", kThreeUserSchemes);
    TThemeBench bench;
    // The form is built without being shown. SetThemePanel gives it the schemes directly, and
    // clicking theme list index 1 fills the reorder data for the second row.
    TiComponentEditorThemePanelMaintenanceForm form(&bench.form);
    form.SetThemePanel(bench.panel);
    form.ThemeListBox()->SimulateClick(1);
    bool box = false;
    TColor color = clNone;
    std::string text;
    // Pre-defined entries report a locked text in red, and user entries report their name in blue.
    // Index 0 is Sea and index 2 is A.
    form.ReorderListBoxGetData(0, box, color, text);
    EXPECT_EQ(text, "Pravix Scheme Type Locked");
    EXPECT_EQ(color, clRed);
    form.ReorderListBoxGetData(2, box, color, text);
    EXPECT_EQ(text, "A");
    EXPECT_EQ(color, clBlue);
    EXPECT_EQ(form.ThemeListBox()->Count(), 5);  // SchemeCount rows, hidden ones too
}

// Every scheme of every row becomes a user scheme holding exactly the row's properties, with
// the values the preview took from it; the reload lists each pre-defined scheme twice.
TEST(ThemeMaintenance, CleanAllSchemes)
{
    TThemeFolders folders;
    folders.dir.Write("user/TiCheckBoxUser.xml", kThreeUserSchemes);
    TestHooks::TModalScript script;
    TThemeBench bench;
    // answer is read at each question, so the same script says No on the first opening and Yes on
    // the second. leftOpen records the form's ModalResult right after the clean.
    TModalResult answer = mrNo;
    TModalResult leftOpen = mrCancel;
    script.OnMessage = [&](const TestHooks::TMessageRecord&) { return answer; };
    script.OnShowModal = [&](TForm& form) {
        auto& maintenance = Shown(form);
        maintenance.FindControl<TButton>("CleanAllSchemesButton")->Click();
        leftOpen = maintenance.ModalResult();
        return mrCancel;
    };
    OpenMaintenance(bench);
    EXPECT_EQ(script.Messages.back().Text,
              "Are you sure you want to clean all schemes of missing/erroneous properties?");
    EXPECT_EQ(script.Messages.back().Type, mtWarning);
    // On No the form keeps ModalResult mrNone and stays open, and the file keeps its bytes.
    EXPECT_EQ(leftOpen, mrNone);
    EXPECT_EQ(FileBytes(folders.userFile), kThreeUserSchemes);

    answer = mrYes;
    OpenMaintenance(bench);
    // On Yes the clean closes the form with mrCancel. The reload then lists each pre-defined
    // scheme a second time as a user copy marked with *.
    EXPECT_EQ(leftOpen, mrCancel);
    EXPECT_EQ(bench.Listed(0), "Classic Night Classic* Night*");
    EXPECT_EQ(bench.Listed(1), "Sea Sand Sea* Sand* A* B* C*");
    // The row's list keeps its schemes in listed order, each with its property list as object.
    // Index 2 is therefore the user copy "Sea*" and index 4 is "A*".
    const TStringList& row = *bench.panel->GetSchemeList(1);
    EXPECT_EQ(static_cast<TStringList*>(row.GetObject(2))->Text(),
              "BackGroundColor = 16776960\r\nFont.Color = 8388608\r\n");
    // A's stale line is gone; its colour stays, and the text colour is what the preview held.
    EXPECT_EQ(static_cast<TStringList*>(row.GetObject(4))->Text(), "BackGroundColor = 255\r\nFont.Color = 19328\r\n");
}

TEST(ThemeMaintenance, CleaningARowAsksAndNeedsTheAcceptHandler)
{
    TThemeFolders folders;
    folders.dir.Write("user/TiCheckBoxUser.xml", kThreeUserSchemes);
    TestHooks::TModalScript script;
    TThemeBench bench;
    TiComponentEditorThemePanel& panel = *bench.panel;
    script.OnMessage = [](const TestHooks::TMessageRecord&) { return mrNo; };
    // On No only the question is asked, and nothing is cleaned.
    panel.CleanScheme(*panel.GetSchemeList(1), *panel.SchemePropertyNames(1), false);
    EXPECT_EQ(script.Messages.back().Text,
              "Are you sure you want to clean this scheme of missing/erroneous properties?");

    script.OnMessage = nullptr;  // Yes
    panel.OnAcceptChanges = nullptr;
    // With a Yes but no OnAcceptChanges handler, the clean stops with an error, and neither the
    // listed schemes nor the file change.
    panel.CleanScheme(*panel.GetSchemeList(1), *panel.SchemePropertyNames(1), false);
    EXPECT_EQ(script.Messages.back().Text, "OnAcceptChanges event not assigned.  Scheme clean aborted.");
    EXPECT_EQ(script.Messages.back().Type, mtError);
    EXPECT_EQ(bench.Listed(1), "Sea Sand A* B* C*");
    EXPECT_EQ(FileBytes(folders.userFile), kThreeUserSchemes);
}

// Pictures for a person to look at: the panel with a user scheme applied, and the form's pages.
TEST(ThemeMaintenance, Pictures)
{
    TThemeFolders folders;
    folders.dir.Write("user/TiCheckBoxUser.xml", kThreeUserSchemes);
    TestHooks::TModalScript script;
    TThemeBench bench;
    bench.form.Show();
    TestHooks::PumpUntil([&] { return bench.form.Showing(); }, 2000);
    // Night is picked on the overall row and then B on row 1, so the picture shows the preview
    // after both, with B applied last.
    bench.Pick(0, "Night");
    bench.Pick(1, "B");
    SavePicture(*bench.panel, "theme-panel");

    script.OnShowModal = [&](TForm& form) {
        auto& maintenance = Shown(form);
        SavePicture(maintenance, "theme-maintenance-general");
        maintenance.PageControl()->SimulateSelect(1);
        maintenance.ThemeListBox()->SimulateClick(1);
        // Index 3 of the reorder list is selected and events are pumped for 50 before the picture,
        // so the selection is drawn.
        maintenance.ReorderListBox()->SetItemIndex(3);
        TestHooks::PumpFor(50);
        SavePicture(maintenance, "theme-maintenance-ordering");
        return mrCancel;
    };
    OpenMaintenance(bench);
    // Only the last picture is checked on disk, under theme_gallery of the test picture path.
    EXPECT_TRUE(std::filesystem::exists(TestPicturePath("theme_gallery/theme-maintenance-ordering.png")));
}

}  // namespace
