// The theme panel: scheme files written byte for byte and read back after a restart, schemes
// applied to the preview and accepted, malformed files, saves that meet values a scheme file
// cannot hold, deleting, the overall row, the folders of the registry, property access by path.

#include "editors/componentform/iComponentEditorThemePanel.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/canvas/SystemColors.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Regional.h"
#include "platform/gui/StdCtrls.h"
#include "plot/control/iPlot.h"
#include "tests/editors/ThemePanelBench.h"
#include "tests/editors/ThemedEditorForms.h"
#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the exact bytes one save produces for a user scheme "Mine" on row 1. The empty "Preset
// Scheme" type comes first, then "Color Scheme" holding Mine with BackGroundColor 65535, the
// number of clYellow, and Font.Color 255, that of clRed.
const std::string kMineFile =
    CrLfLines({"<SchemeTypes>", "<SchemeType>", "<Name>Preset Scheme</Name>", "</SchemeType>", "<SchemeType>",
               "<Name>Color Scheme</Name>", "<Scheme>", "<Name>Mine</Name>", "<Properties>",
               "<BackGroundColor>65535</BackGroundColor>", "<Font.Color>255</Font.Color>", "</Properties>", "</Scheme>",
               "</SchemeType>", "</SchemeTypes>"});

TEST(ThemePanel, SavedSchemeIsListedAfterRestartAppliedToThePreviewAndAccepted)
{
    TThemeFolders folders;
    TestHooks::TModalScript script;
    {
        // The first bench lives only in this block, so its panel is gone before the second bench
        // reads the file from disk, as after a restart.
        TThemeBench bench;
        bench.preview->SetBackGroundColor(clYellow);
        bench.preview->Font()->SetColor(clRed);
        bench.Add(script, 1, "Mine");
        EXPECT_TRUE(script.Messages.empty());
        EXPECT_EQ(FileBytes(folders.userFile), kMineFile);
    }

    TThemeBench restarted;
    // Row 0 lists only the pre-defined schemes. Row 1 lists Mine after its pre-defined schemes,
    // with the * that marks a user scheme.
    EXPECT_EQ(restarted.Listed(0), "Classic Night");
    EXPECT_EQ(restarted.Listed(1), "Sea Sand Mine*");
    // Nothing has been picked yet, so there is nothing to accept.
    EXPECT_FALSE(restarted.panel->AcceptPreviewButton()->Enabled());
    restarted.Pick(1, "Mine");
    EXPECT_TRUE(restarted.panel->DeleteButton(1)->Enabled());  // a user scheme
    TBitmap picture;
    TestHooks::GrabControl(*restarted.preview, picture);
    // The pixel two from the right at half height is read from a grab of the preview, so the test
    // sees the drawn colour and not only the property. The component keeps its own colour until
    // Accept.
    EXPECT_EQ(picture.Canvas().GetPixel(picture.GetWidth() - 2, picture.GetHeight() / 2), clYellow);
    EXPECT_NE(restarted.component.BackGroundColor(), clYellow);  // only the preview so far

    ASSERT_TRUE(restarted.panel->AcceptPreviewButton()->Enabled());
    // Accept copies the preview's values into the component and then disables itself until the
    // next pick.
    restarted.panel->AcceptPreviewButton()->Click();
    EXPECT_EQ(restarted.component.BackGroundColor(), clYellow);
    EXPECT_EQ(restarted.component.Font()->GetColor(), clRed);
    EXPECT_FALSE(restarted.panel->AcceptPreviewButton()->Enabled());

    // Saving again after load and accept must give the same bytes, so reading and writing keep
    // names, order, numbers and line ends.
    ASSERT_TRUE(restarted.panel->SaveToXMLFile());
    EXPECT_EQ(FileBytes(folders.userFile), kMineFile);  // the same data, the same bytes
}

// The 500 x 250 panel lays its children out from its own edges: the "-" buttons 3 pixels
// from the right, "+" touching them, the combos 3 pixels further left, the preview box from
// the top left corner to 10 pixels short of the combos, over the whole height.
TEST(ThemePanel, ChildrenSitWhereTheLayoutPutsThem)
{
    TThemeFolders folders;
    TThemeBench bench;
    TiComponentEditorThemePanel& panel = *bench.panel;
    ASSERT_EQ(panel.Width(), 500);
    ASSERT_EQ(panel.Height(), 250);
    // h is the title label height. Each row's title sits h above its combo, the first combo is at
    // h + 3, and each next combo is its predecessor's height plus h + 1 lower.
    const int h = panel.TitleLabel(0)->Height();
    int comboTop = h + 3;
    for (int row = 0; row < kThemeRowCount; ++row) {
        SCOPED_TRACE(row);
        // With the layout described above, 476 and 455 leave 21 pixels for each small button and 3
        // at the right edge. The combo at 268 ends 3 pixels before 455, so it is 184 wide.
        EXPECT_EQ(panel.DeleteButton(row)->Left(), 476);
        EXPECT_EQ(panel.AddButton(row)->Left(), 455);
        EXPECT_EQ(panel.Combo(row)->Left(), 268);
        EXPECT_EQ(panel.Combo(row)->Top(), comboTop);
        EXPECT_EQ(panel.TitleLabel(row)->Top(), comboTop - h);
        comboTop += panel.Combo(row)->Height() + h + 1;
    }
    const TRect box = panel.PreviewGroupBox()->BoundsRect();
    // The box ends at 258, which is 10 short of the combos at 268, and it covers the full 250
    // height.
    EXPECT_EQ(box, Rect(0, 0, 258, 250));
    TiComponentEditorButton& accept = *panel.AcceptPreviewButton();
    // Accept keeps 3 pixels from the right edge and 5 from the bottom: 500 - 99 - 3 = 398.
    EXPECT_EQ(accept.Left(), 500 - 99 - 3);
    EXPECT_EQ(accept.Top(), 250 - accept.Height() - 5);
}

TEST(ThemePanel, PreDefinedSchemesApplyAndCannotBeDeleted)
{
    TThemeFolders folders;
    TThemeBench bench;
    // Night is pre-defined: it sets a black background and a bold yellow font, and a pre-defined
    // pick keeps "-" disabled.
    bench.Pick(0, "Night");
    EXPECT_EQ(bench.preview->BackGroundColor(), clBlack);
    EXPECT_EQ(bench.preview->Font()->GetColor(), clYellow);
    EXPECT_EQ(bench.preview->Font()->GetStyle(), TFontStyles{fsBold});
    EXPECT_FALSE(bench.panel->DeleteButton(0)->Enabled());
}

// A user file broken in one place: the pre-defined schemes and the user schemes read before
// the fault stay; the scheme type after it is not reached.
TEST(ThemePanel, MalformedUserFiles)
{
    const std::string longCaption(300, 'x');
    // Builds a user file from fixed lines, with Second's property line and the line after its
    // Properties as parameters. between joins the lines and end follows the last one. The first
    // "Preset Scheme" type feeds row 0 with First, "Color Scheme" feeds row 1 with Second, and the
    // last type adds Third to row 0 only if reading gets that far.
    const auto file = [](const std::string& secondProperty, const std::string& afterProperties,
                         const std::string& between = "\r\n", const std::string& end = "\r\n") {
        const std::string lines[] = {"<SchemeTypes>",
                                     "<SchemeType>",
                                     "<Name>Preset Scheme</Name>",
                                     "<Scheme>",
                                     "<Name>First</Name>",
                                     "<Properties>",
                                     "<Font.Color>255</Font.Color>",
                                     "</Properties>",
                                     "</Scheme>",
                                     "</SchemeType>",
                                     "<SchemeType>",
                                     "<Name>Color Scheme</Name>",
                                     "<Scheme>",
                                     "<Name>Second</Name>",
                                     "<Properties>",
                                     secondProperty,
                                     "</Properties>",
                                     afterProperties,
                                     "</SchemeType>",
                                     "<SchemeType>",
                                     "<Name>Preset Scheme</Name>",
                                     "<Scheme>",
                                     "<Name>Third</Name>",
                                     "<Properties>",
                                     "</Properties>",
                                     "</Scheme>",
                                     "</SchemeType>",
                                     "</SchemeTypes>"};
        std::string text;
        for (const std::string& line : lines)
            text += (text.empty() ? "" : between) + line;
        return text + end;
    };
    // ok is a well-formed property line, and reading is the prefix every expected reading error
    // starts with.
    const std::string ok = "<Font.Color>65280</Font.Color>";
    const std::string reading = "Error Reading User-Defined Theme Settings - ";
    // An empty afterProperties drops Second's closing tag, and "\r\n\r\n" as between puts an empty
    // line after every line. Where a message is expected, Third is not listed while First and
    // Second stay.
    struct Case {
        const char* Name;
        std::string Text;
        std::string Message;  // empty: none
        const char* Row0;
        const char* Row1;
    } cases[] = {
        {"whole file", file(ok, "</Scheme>"), "", "Classic Night First* Third*", "Sea Sand Second*"},
        {"missing closing tag", file(ok, ""), reading + "Error Loading Scheme. XML File Malformed",
         "Classic Night First*", "Sea Sand Second*"},
        {"empty lines between lines", file(ok, "</Scheme>", "\r\n\r\n"), "", "Classic Night First* Third*",
         "Sea Sand Second*"},
        {"blanks before a line", file("  " + ok, "</Scheme>"), reading + "EOF", "Classic Night First*",
         "Sea Sand Second*"},
        {"value holding <", file("<Caption>a<b</Caption>", "</Scheme>"),
         reading + "XML Parsing Error - \"/\" not Found", "Classic Night First*", "Sea Sand Second*"},
        {"line over 255 characters", file("<Caption>" + longCaption + "</Caption>", "</Scheme>"), "",
         "Classic Night First* Third*", "Sea Sand Second*"},
        {"no final line end", file(ok, "</Scheme>", "\r\n", ""), "", "Classic Night First* Third*", "Sea Sand Second*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TThemeFolders folders;
        folders.dir.Write("user/TiCheckBoxUser.xml", c.Text);
        TestHooks::TModalScript script;
        // The bench loads the file while it is built, so any reading message is already recorded
        // here, typed as information.
        TThemeBench bench;
        if (c.Message.empty()) {
            EXPECT_TRUE(script.Messages.empty());
        } else {
            ASSERT_EQ(script.Messages.size(), 1u);
            EXPECT_EQ(script.Messages[0].Text, c.Message);
            EXPECT_EQ(script.Messages[0].Type, mtInformation);
        }
        EXPECT_EQ(bench.Listed(0), c.Row0);
        EXPECT_EQ(bench.Listed(1), c.Row1);
    }
    // The long value is read whole.
    TThemeFolders folders;
    // The 300 character Caption loads without a message and reaches the preview whole once Second
    // is picked.
    folders.dir.Write("user/TiCheckBoxUser.xml", file("<Caption>" + longCaption + "</Caption>", "</Scheme>"));
    TThemeBench bench;
    bench.Pick(1, "Second");
    EXPECT_EQ(bench.preview->Caption(), longCaption);
}

// Row titles match exactly: a scheme type differing in letter case is read past.
TEST(ThemePanel, ASchemeTypeOfNoRowIsSkipped)
{
    TThemeFolders folders;
    folders.dir.Write(
        "user/TiCheckBoxUser.xml",
        CrLfLines({"<SchemeTypes>", "<SchemeType>", "<Name>color scheme</Name>", "<Scheme>", "<Name>Lost</Name>",
                   "<Properties>", "<Font.Color>1</Font.Color>", "</Properties>", "</Scheme>", "</SchemeType>",
                   "<SchemeType>", "<Name>Color Scheme</Name>", "<Scheme>", "<Name>Kept</Name>", "<Properties>",
                   "</Properties>", "</Scheme>", "</SchemeType>", "</SchemeTypes>"}));
    TestHooks::TModalScript script;
    // The lower-case type is read past without a message, so Lost appears in no row while Kept
    // still reaches row 1.
    TThemeBench bench;
    EXPECT_TRUE(script.Messages.empty());
    EXPECT_EQ(bench.Listed(0), "Classic Night");
    EXPECT_EQ(bench.Listed(1), "Sea Sand Kept*");
}

// A save that meets a value the file cannot hold fails as a whole; the stored file stays.
TEST(ThemePanel, SaveMeetingAValueAFileCannotHoldLeavesTheFileAsItWas)
{
    // A Caption line is "<Caption>" (9 characters) plus the value plus "</Caption>" (10). A value
    // of 256 - 19 = 237 characters therefore makes a 256 character line, which is refused, and 236
    // makes a 255 character line, which is saved.
    const struct Case {
        const char* Name;
        std::string Caption;
        const char* Reason;  // none: saved
    } cases[] = {
        {"less-than sign", "a<b",
         "The value of Caption holds \"<\" or a line break, which a scheme file cannot store."},
        {"line break", "two\r\nlines",
         "The value of Caption holds \"<\" or a line break, which a scheme file cannot store."},
        {"line of 256 characters", std::string(256 - 19, 'x'), "String Exceeds 255 Characters"},
        {"line of 255 characters", std::string(255 - 19, 'x'), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TThemeFolders folders;
        folders.dir.Write("user/TiCheckBoxUser.xml", kMineFile);
        TestHooks::TModalScript script;
        TThemeBench bench;
        TStringList names;
        // Row 1 saves only Caption, so the save meets exactly the value under test.
        names.SetText("Caption");
        bench.panel->SetSchemePropertyNames(1, &names);
        bench.preview->SetCaption(c.Caption);
        // On a refused value nothing is written: the file keeps kMineFile's bytes and the row is
        // listed again from it.
        bench.Add(script, 1, "Bad");
        if (!c.Reason) {
            EXPECT_TRUE(script.Messages.empty());
            EXPECT_EQ(bench.Listed(1), "Sea Sand Mine* Bad*");
            continue;
        }
        ASSERT_EQ(script.Messages.size(), 1u);
        EXPECT_EQ(script.Messages[0].Text, std::string("Error Saving User-Defined Theme Settings - ") + c.Reason);
        EXPECT_EQ(script.Messages[0].Type, mtError);
        EXPECT_EQ(FileBytes(folders.userFile), kMineFile);
        EXPECT_EQ(bench.Listed(1), "Sea Sand Mine*");  // read back from the file
    }
}

TEST(ThemePanel, AddingAskBeforeOverwritingAUserSchemeAndRefusesAnEmptyName)
{
    TThemeFolders folders;
    folders.dir.Write("user/TiCheckBoxUser.xml", kMineFile);
    TestHooks::TModalScript script;
    TThemeBench bench;
    bench.preview->SetBackGroundColor(clLime);

    script.OnMessage = [](const TestHooks::TMessageRecord&) { return mrNo; };
    // " Mine " is trimmed to Mine, an existing user scheme, so the add asks before overwriting; No
    // keeps the file.
    bench.Add(script, 1, " Mine ");
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_EQ(script.Messages[0].Text, "Do you want to overwrite Mine?");
    EXPECT_EQ(FileBytes(folders.userFile), kMineFile);

    script.OnMessage = nullptr;  // Yes
    // With Yes the scheme is written again with the preview's lime background, 65280.
    bench.Add(script, 1, "Mine");
    EXPECT_EQ(bench.Listed(1), "Sea Sand Mine*");
    EXPECT_EQ(bench.panel->Combo(1)->Text(), "Mine");  // selected and applied again
    EXPECT_NE(FileBytes(folders.userFile).find("<BackGroundColor>65280</BackGroundColor>"), std::string::npos);

    // A name of blanks only is refused before anything is written.
    bench.Add(script, 1, "   ");
    EXPECT_EQ(script.Messages.back().Text, "No name was entered. Aborting Save.");

    // The name of a pre-defined scheme: added without a question, the pre-defined one selected.
    const std::size_t asked = script.Messages.size();
    // The message count stays the same, so no overwrite question was asked. Index 0 is the
    // pre-defined Sea, so "-" stays disabled.
    bench.Add(script, 1, "sea");
    EXPECT_EQ(script.Messages.size(), asked);
    EXPECT_EQ(bench.Listed(1), "Sea Sand Mine* sea*");
    EXPECT_EQ(bench.panel->Combo(1)->ItemIndex(), 0);
    EXPECT_FALSE(bench.panel->DeleteButton(1)->Enabled());
}

TEST(ThemePanel, DeletingAsksFirstAndLeavesNoFreedSchemeInTheCombo)
{
    TThemeFolders folders;
    folders.dir.Write("user/TiCheckBoxUser.xml", kMineFile);
    TestHooks::TModalScript script;
    TThemeBench bench;
    bench.Pick(1, "Mine");

    script.OnMessage = [](const TestHooks::TMessageRecord&) { return mrNo; };
    // Deleting asks first, and No keeps the scheme both in the row and in the file.
    bench.panel->DeleteButton(1)->Click();
    EXPECT_EQ(script.Messages.back().Text, "Are you sure you want to permanentely delete this scheme entry?");
    EXPECT_EQ(bench.Listed(1), "Sea Sand Mine*");

    script.OnMessage = nullptr;  // Yes
    bench.panel->DeleteButton(1)->Click();
    EXPECT_EQ(bench.Listed(1), "Sea Sand");
    EXPECT_FALSE(bench.panel->DeleteButton(1)->Enabled());
    // After the delete the file still holds both scheme types, now both empty.
    EXPECT_EQ(FileBytes(folders.userFile),
              CrLfLines({"<SchemeTypes>", "<SchemeType>", "<Name>Preset Scheme</Name>", "</SchemeType>", "<SchemeType>",
                         "<Name>Color Scheme</Name>", "</SchemeType>", "</SchemeTypes>"}));
    // Every item the combo still holds is a scheme of its row.
    const TStrings& items = *bench.panel->Combo(1)->Items();
    // IndexOfObject gives -1 for an object not in the row's scheme list, so every combo item must
    // point at a scheme the row still holds.
    for (int i = 0; i < items.Count(); ++i)
        EXPECT_GE(bench.panel->GetSchemeList(1)->IndexOfObject(items.GetObject(i)), 0);
}

TEST(ThemePanel, OnlyTheOverallRowClearsTheOtherSelections)
{
    TThemeFolders folders;
    TThemeBench bench;
    bench.Pick(1, "Sand");
    // A pick on row 0, the overall row, clears row 1's selection. A later pick on row 1 leaves row
    // 0's text as it is, and the preview takes Sea's background, 16776960.
    bench.Pick(0, "Classic");  // overall
    EXPECT_EQ(bench.panel->Combo(1)->ItemIndex(), -1);
    EXPECT_EQ(bench.panel->Combo(0)->Text(), "Classic");
    bench.Pick(1, "Sea");
    EXPECT_EQ(bench.panel->Combo(0)->Text(), "Classic");
    EXPECT_EQ(bench.preview->BackGroundColor(), TColor(16776960));
}

// A user folder that cannot be written: the add goes on and its reload has no new scheme; a
// delete stops before removing anything.
TEST(ThemePanel, AnUnwritableUserFileIsReported)
{
    TThemeFolders folders;
    folders.dir.Write("user/TiCheckBoxUser.xml", kMineFile);
    TestHooks::TModalScript script;
    TThemeBench bench;
    // The user folder now points at user/missing, a folder that does not exist, while the
    // pre-defined folder stays the source resources. The save fails with the saving prefix, and
    // the reload finds no user file, so even Mine is gone from the list.
    PointThemesAt(folders.dir, SourcePath("resources/themes"), folders.dir.Path("user/missing"));
    bench.Add(script, 1, "Lost");
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_EQ(script.Messages[0].Text.rfind("Error Saving User-Defined Theme Settings - ", 0), 0u);
    EXPECT_EQ(bench.Listed(1), "Sea Sand");  // the reload reads the (missing) user file

    // Pointing back and reloading brings Mine again. The folder is switched to user/missing once
    // more before the delete, and the failed save keeps Mine listed and the file unchanged.
    PointThemesAt(folders.dir, SourcePath("resources/themes"), folders.dir.Path("user"));
    bench.panel->LoadFromXMLFile();
    bench.Pick(1, "Mine");
    PointThemesAt(folders.dir, SourcePath("resources/themes"), folders.dir.Path("user/missing"));
    bench.panel->DeleteButton(1)->Click();  // Yes, then the save fails
    EXPECT_EQ(bench.Listed(1), "Sea Sand Mine*");
    EXPECT_EQ(FileBytes(folders.userFile), kMineFile);
}

// A user file that is there but that the user may not read is a reading error, not an empty
// file: adding a scheme says so and leaves every scheme of the file. Run as an ordinary user,
// for whom the file's mode counts.
TEST(ThemePanel, AUserFileTheUserMayNotReadKeepsAllItsSchemesWhenOneIsAdded)
{
    TThemeFolders folders;
    // Both folders point into the temporary folder. The user folder and the file are given to the
    // ordinary user, for whom the file's mode counts.
    PointThemesAt(folders.dir, folders.dir.Path("predefined"), folders.dir.Path("user"));
    GiveToOrdinaryUser(folders.dir.Path("user"));
    // Mode 0000 denies all access and 0200 allows only writing, so with either the owner may not
    // read the file.
    for (const mode_t mode : {0000, 0200}) {
        SCOPED_TRACE(mode);
        folders.dir.Write("user/TiCheckBoxUser.xml", kMineFile);
        GiveToOrdinaryUser(folders.userFile);
        ASSERT_EQ(::chmod(folders.userFile.c_str(), mode), 0);
        // The bench runs as the ordinary user and returns every message and row 1's list as one
        // text, which is checked outside.
        const std::string seen = RunAsOrdinaryUser([] {
            TestHooks::TModalScript script;
            TThemeBench bench;
            bench.Add(script, 1, "Added");
            std::string text;
            for (const TestHooks::TMessageRecord& message : script.Messages)
                text += message.Text + "\n";
            return text + "listed: " + bench.Listed(1);
        });
        const std::string reading = "Error Reading User-Defined Theme Settings - Cannot open file \"" +
                                    folders.userFile + "\". Permission denied\n";
        // The expected order is: the load fails to read, the save fails to create the file, the
        // reload fails to read again, and row 1 lists nothing.
        EXPECT_EQ(seen, reading + "Error Saving User-Defined Theme Settings - Cannot create file \"" +
                            folders.userFile + "\". Permission denied\n" + reading + "listed: ");
        // Mode 0644 lets the test read the file back and confirm it still holds kMineFile's bytes.
        ASSERT_EQ(::chmod(folders.userFile.c_str(), 0644), 0);
        EXPECT_EQ(FileBytes(folders.userFile), kMineFile);
    }
}

TEST(ThemePanel, AutoAcceptPreviewAcceptsEverySelection)
{
    TThemeFolders folders;
    TThemeBench bench;
    // With auto accept, a pick reaches the component without pressing Accept.
    bench.panel->SetAutoAcceptPreview(true);
    bench.Pick(1, "Sea");
    EXPECT_EQ(bench.component.BackGroundColor(), TColor(16776960));
}

// Loading, saving, adding and maintenance all need the preview's class.
TEST(ThemePanel, WithoutAPreviewNothingIsReadWrittenOrOpened)
{
    TThemeFolders folders;
    TestHooks::TModalScript script;
    TEditorTestForm form;
    // The panel gets no SetiComponentPreview call, so it has no preview class. The form is its
    // owner and its parent.
    auto* panel = new TiComponentEditorThemePanel(&form);
    panel->SetParent(&form);
    panel->LoadFromXMLFile();
    EXPECT_EQ(panel->GetSchemeList(1)->Count(), 0);
    panel->AddButton(1)->Click();
    // Neither the "+" button nor the Shift+Ctrl+Alt press opens a modal form. The save returns
    // false and the user folder stays empty.
    panel->OpenMaintenance(nullptr, mbLeft, {ssShift, ssCtrl, ssAlt}, 0, 0);
    EXPECT_TRUE(script.Shown.empty());
    EXPECT_FALSE(panel->SaveToXMLFile());
    EXPECT_TRUE(std::filesystem::is_empty(folders.dir.Path("user")));
}

TEST(ThemePanel, HiddenRowsLoseTheirUserSchemesOnSave)
{
    TThemeFolders folders;
    folders.dir.Write("user/TiCheckBoxUser.xml", kMineFile);
    TThemeBench bench;
    // Hiding row 1 hides its combo, and the next save writes no scheme of that row, so Mine leaves
    // the file.
    bench.panel->SetSchemeShow(1, false);
    EXPECT_FALSE(bench.panel->Combo(1)->Visible());
    ASSERT_TRUE(bench.panel->SaveToXMLFile());
    EXPECT_EQ(FileBytes(folders.userFile).find("Mine"), std::string::npos);
}

// Without theme folders in the registry the rows are disabled and the files are looked for by
// their bare names in the current folder.
TEST(ThemePanel, WithoutFoldersTheFilesAreThoseOfTheCurrentFolder)
{
    // The registry is read from a fresh empty folder, so no theme folders are set. The pre-defined
    // file is copied into it under its bare name, and that folder becomes the current folder.
    TempDir dir;
    ::setenv("PRAVIX_REGISTRY_DIR", dir.Folder().c_str(), 1);
    dir.Write("TiCheckBox.xml", FileBytes(SourcePath("resources/themes/TiCheckBox.xml")));
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.Folder());
    {
        // The bench lives in this block, so it is destroyed before the current folder and the
        // variable are restored. The checks are EXPECTs, which do not leave the test, so a failed
        // check does not skip the restoring lines.
        TThemeBench bench;
        EXPECT_FALSE(bench.panel->ThemesInstalled());
        EXPECT_TRUE(bench.panel->NotInstalledLabel()->Visible());
        EXPECT_TRUE(bench.panel->DisabledLabel()->Visible());
        // The rows are disabled and the preview has width 0, yet Sea and Sand are still read from
        // the file in the current folder.
        EXPECT_FALSE(bench.panel->Combo(0)->Enabled());
        EXPECT_FALSE(bench.panel->AddButton(1)->Enabled());
        EXPECT_EQ(bench.preview->Width(), 0);
        EXPECT_EQ(bench.Listed(1), "Sea Sand");
    }
    std::filesystem::current_path(previous);
    ::unsetenv("PRAVIX_REGISTRY_DIR");
}

TEST(ThemePanel, ThePreDefinedFileIsFoundThroughTheMachineFolderAndEndsLinesWithCrLf)
{
    TThemeFolders folders;
    TThemeBench bench;
    EXPECT_TRUE(bench.panel->ThemesInstalled());
    EXPECT_FALSE(bench.panel->NotInstalledLabel()->Visible());
    EXPECT_EQ(bench.Listed(0), "Classic Night");
    const std::string bytes = FileBytes(SourcePath("resources/themes/TiCheckBox.xml"));
    // The first "\n" must directly follow a "\r", and the file's last two bytes must be CR LF.
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

// --- Property access by path ----------------------------------------------------------------------

TEST(ThemePanel, PropertiesByPath)
{
    TiCheckBox box(nullptr);
    using P = TiComponentEditorThemePanel;
    // Blanks around each part of the path are ignored, so " Font . Color " sets Font.Color.
    P::SetProperty(&box, " Font . Color ", "255");
    EXPECT_EQ(P::GetProperty(&box, "Font.Color"), "255");
    P::SetProperty(&box, "Font.Color", "  ");  // a blank number is skipped
    EXPECT_EQ(box.Font()->GetColor(), clRed);
    P::SetProperty(&box, "Caption", "");  // an empty text is one blank
    EXPECT_EQ(box.Caption(), " ");
    P::SetProperty(&box, "Alignment", "7");  // no such enumeration value: refused
    EXPECT_EQ(box.Alignment(), taRightJustify);
    // A path through a property that does not exist sets nothing and reads as an empty text,
    // without an exception.
    P::SetProperty(&box, "NoSuch.Color", "1");
    EXPECT_EQ(P::GetProperty(&box, "Font.NoSuch"), "");
    // A number property given a non-numeric text raises EConvertError to the caller.
    EXPECT_THROW(P::SetProperty(&box, "Font.Color", "red"), EConvertError);
}

TEST(ThemePanel, AConversionErrorStopsTheSchemeAtThatLine)
{
    TThemeFolders folders;
    folders.dir.Write(
        "user/TiCheckBoxUser.xml",
        CrLfLines({"<SchemeTypes>", "<SchemeType>", "<Name>Color Scheme</Name>", "<Scheme>", "<Name>Broken</Name>",
                   "<Properties>", "<BackGroundColor>255</BackGroundColor>", "<Font.Color>red</Font.Color>",
                   "<Caption>never</Caption>", "</Properties>", "</Scheme>", "</SchemeType>", "</SchemeTypes>"}));
    TestHooks::TModalScript script;
    TThemeBench bench;
    // The drop down fills the combo, so index 2 is Broken, after Sea and Sand.
    bench.panel->SchemeComboDropDown(1);
    bench.panel->Combo(1)->SimulateSelect(2);
    ASSERT_EQ(script.Messages.size(), 1u);  // the application's error box
    EXPECT_EQ(script.Messages[0].Kind, TestHooks::TModalKind::ErrorBox);
    EXPECT_NE(script.Messages[0].Text.find("red"), std::string::npos) << script.Messages[0].Text;
    // Lines are applied in order. BackGroundColor 255 (clRed) is set, Font.Color "red" raises the
    // error, and Caption is never reached, so the preview keeps "Preview" and nothing can be
    // accepted.
    EXPECT_EQ(bench.preview->BackGroundColor(), clRed);
    EXPECT_EQ(bench.preview->Caption(), "Preview");
    EXPECT_FALSE(bench.panel->AcceptPreviewButton()->Enabled());
}

// The panel for a plot: its own file, named after the plot's class; floats are written with "."
// whatever the region and read with "." or ",".
TEST(ThemePanel, APlotPreviewHasItsOwnSchemeFile)
{
    TThemeFolders folders;
    TRegionGuard region;
    // A comma is the decimal separator while the scheme is saved, so the file's "." cannot come
    // from the region.
    TFormatSettings comma = TFormatSettings::English();
    comma.DecimalSeparator = ',';
    SetRegion(comma);
    TestHooks::TModalScript script;
    // Builds a 500 by 250 form whose panel saves only the three listed properties on row 1, with a
    // new plot as preview. Panel and plot are created with the form as owner.
    const auto makePanel = [](TEditorTestForm& form, TiPlot*& plot) {
        form.SetClientWidth(500);
        form.SetClientHeight(250);
        auto* panel = new TiComponentEditorThemePanel(&form);
        panel->SetParent(&form);
        TStringList names;
        names.SetText("BackGroundColor\nTitleMargin\nTitleFont.Color");
        panel->SetSchemePropertyNames(1, &names);
        plot = new TiPlot(&form);
        panel->SetiComponentPreview(plot);
        return panel;
    };
    {
        TEditorTestForm form;
        TiPlot* plot = nullptr;
        TiComponentEditorThemePanel* panel = makePanel(form, plot);
        plot->SetBackGroundColor(clNavy);
        plot->SetTitleMargin(0.75);
        plot->TitleFont()->SetColor(clYellow);
        // The add dialog's name edit is filled with "Night" and OK is returned, so the click saves
        // a scheme of that name.
        script.OnShowModal = [](TForm& f) {
            dynamic_cast<TiComponentEditorThemePanelAddDialogForm&>(f).SchemeName()->SetText("Night");
            return mrOk;
        };
        panel->AddButton(1)->Click();
    }
    const std::string bytes = FileBytes(folders.dir.Path("user/TiPlotUser.xml"));
    // Although the region's separator is a comma, 0.75 is written with ".". TitleFont.Color 65535
    // is clYellow.
    EXPECT_NE(bytes.find("<TitleMargin>0.75</TitleMargin>\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("<TitleFont.Color>65535</TitleFont.Color>\r\n"), std::string::npos) << bytes;

    std::string commaFile = bytes;
    // The stored value becomes "0,25", with a comma, and is read under a "." region and under a
    // "," region. Both must give 0.25.
    commaFile.replace(commaFile.find("0.75"), 4, "0,25");
    folders.dir.Write("user/TiPlotUser.xml", commaFile);
    for (const char separator : {'.', ','}) {
        comma.DecimalSeparator = separator;
        SetRegion(comma);
        TEditorTestForm form;
        TiPlot* plot = nullptr;
        TiComponentEditorThemePanel* panel = makePanel(form, plot);
        panel->SchemeComboDropDown(1);
        // Only the saved scheme is listed on row 1, at index 0.
        ASSERT_EQ(panel->Combo(1)->Items()->Count(), 1);
        panel->Combo(1)->SimulateSelect(0);
        EXPECT_EQ(plot->BackGroundColor(), clNavy);
        EXPECT_DOUBLE_EQ(plot->TitleMargin(), 0.25);
        EXPECT_EQ(plot->TitleFont()->GetColor(), clYellow);
    }
}

// --- In the base editor form --------------------------------------------------------------------

void ShowThemesPage(TiComponentEditorForm& form, const std::string& picture)
{
    // Shows the form, selects page 1 of its page control, pumps for 50 so the page is drawn, and
    // saves a picture of the page control.
    form.Show();
    TestHooks::PumpUntil([&] { return form.Showing(); }, 2000);
    form.FindControl<TPageControl>("PageControl")->SimulateSelect(1);
    TestHooks::PumpFor(50);
    SavePicture(*form.FindControl<TPageControl>("PageControl"), picture);
}

// A user scheme saved from the form's settings, listed by the next editor, tried on the preview,
// accepted into the form and written into the component by OK.
TEST(ThemePanelInEditorForm, CheckBoxSchemeSavedListedAppliedAcceptedAndWritten)
{
    TThemeFolders folders;
    TestHooks::TModalScript script;
    TiCheckBox box(nullptr);
    box.SetCaption("Edited");
    {
        // The first editor lives in this block, so the second one reads the scheme back from the
        // file.
        TiCheckBoxThemedEditorForm form;
        form.SetComponent(&box);
        form.SetupEditor();
        EXPECT_FALSE(form.Panel.SchemeShow(2));  // from the form description
        form.BackGroundColorPicker->SetColor(clLime);
        form.UserChange();  // the preview follows the form
        AddScheme(script, form.Panel, 1, "Lime");
        EXPECT_EQ(box.BackGroundColor(), clBtnFace);  // the component is not touched
    }
    TiCheckBoxThemedEditorForm form;
    form.SetComponent(&box);
    form.SetupEditor();
    EXPECT_EQ(ListedSchemes(form.Panel, 1), "Sea Sand Lime*");
    PickScheme(form.Panel, 1, "Lime");
    ShowThemesPage(form, "theme-panel-in-checkbox-editor");
    TBitmap picture;
    TestHooks::GrabControl(*form.PreviewInstance(), picture);
    EXPECT_EQ(picture.Canvas().GetPixel(picture.GetWidth() - 2, picture.GetHeight() / 2), clLime);
    // Picking a scheme only changes the preview, so the form is not modified until Accept.
    EXPECT_FALSE(form.Modified());

    form.Panel.AcceptPreviewButton()->Click();
    EXPECT_TRUE(form.Modified());
    // Accept carries the preview's background into the form's picker and marks the form modified.
    // The component still holds clBtnFace until OK.
    EXPECT_EQ(form.BackGroundColorPicker->Color(), clLime);
    EXPECT_EQ(box.BackGroundColor(), clBtnFace);
    form.OkClicked();
    EXPECT_EQ(box.BackGroundColor(), clLime);
    // OK writes the lime background while the caption the component already had stays "Edited".
    EXPECT_EQ(box.Caption(), "Edited");
    EXPECT_TRUE(script.Messages.empty());
}

TEST(ThemePanelInEditorForm, PlotSchemeSavedListedAppliedAcceptedAndWritten)
{
    TThemeFolders folders;
    TestHooks::TModalScript script;
    TiPlot plot(nullptr);
    {
        TiPlotThemedEditorForm form;
        form.SetComponent(&plot);
        form.SetupEditor();
        form.BackGroundColorPicker->SetColor(clNavy);
        form.TitleMarginEdit->SetAsFloat(1.5);
        form.UserChange();
        AddScheme(script, form.Panel, 1, "Deep");
    }
    // The 1.5 put into the margin edit reaches the plot's own file as "1.5".
    EXPECT_NE(FileBytes(folders.dir.Path("user/TiPlotUser.xml")).find("<TitleMargin>1.5</TitleMargin>"),
              std::string::npos);
    TiPlotThemedEditorForm form;
    form.SetComponent(&plot);
    form.SetupEditor();
    // Only Deep is listed on row 1 of the plot editor.
    EXPECT_EQ(ListedSchemes(form.Panel, 1), "Deep*");
    PickScheme(form.Panel, 1, "Deep");
    ShowThemesPage(form, "theme-panel-in-plot-editor");
    auto& preview = dynamic_cast<TiPlot&>(*form.PreviewInstance());
    EXPECT_DOUBLE_EQ(preview.TitleMargin(), 1.5);
    TBitmap picture;
    TestHooks::GrabControl(preview, picture);
    EXPECT_EQ(picture.Canvas().GetPixel(4, picture.GetHeight() / 2), clNavy);  // left of the Y axis

    form.Panel.AcceptPreviewButton()->Click();
    form.OkClicked();
    // Accept and then OK carry the navy background and the 1.5 margin into the plot.
    EXPECT_EQ(plot.BackGroundColor(), clNavy);
    EXPECT_DOUBLE_EQ(plot.TitleMargin(), 1.5);
}

}  // namespace
