/*
 * Tests the platform's dialogs and device services. In most tests a TestHooks::TModalScript stands
 * in for the user: its handlers answer message boxes and file, colour, font and print dialogs, and
 * it records each request and each kind of window shown, in order. Other tests open the real
 * window-system dialogs and use a timer as the user, through ExecuteWithUser or CloseActiveModal.
 * The remaining tests cover filter and extension helpers, injected keyboard state, the screen
 * cursor guard, clipboard formats and printing to PDF without an installed printer.
 */
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Printer.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Application.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Cursors.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Keys.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/Timers.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using TestHooks::TModalKind;

TEST(Dialogs, MessageBoxesAreRecordedAndAnsweredByScript)
{
    TestHooks::TModalScript script;
    // Answers mrNo whenever mbNo is among the buttons and mrOk otherwise, so the confirmation
    // returns mrNo and the other two calls return mrOk.
    script.OnMessage = [](const TestHooks::TMessageRecord& m) { return m.Buttons.count(mbNo) ? mrNo : mrOk; };
    EXPECT_EQ(MessageBox("Missing or Invalid device file 'a.dev'", "Device File Error"), mrOk);
    EXPECT_EQ(MessageDlg("Delete?", mtConfirmation, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(MessageDlg("Careful", mtWarning, {mbOK}), mrOk);
    // All three calls are recorded in call order. MessageBox keeps the caption it was given, while
    // MessageDlg takes its caption from the dialog type, e.g. Confirm for mtConfirmation.
    ASSERT_EQ(script.Messages.size(), 3u);
    EXPECT_EQ(script.Messages[0].Kind, TModalKind::MessageBox);
    EXPECT_EQ(script.Messages[0].Caption, "Device File Error");
    EXPECT_EQ(script.Messages[1].Caption, "Confirm");
    EXPECT_EQ(script.Messages[2].Caption, "Warning");
    EXPECT_EQ(script.Messages[2].Type, mtWarning);
}

TEST(Dialogs, CaptionsOfMessageDialogTypes)
{
    EXPECT_EQ(MessageDlgCaption(mtConfirmation), "Confirm");
    EXPECT_EQ(MessageDlgCaption(mtWarning), "Warning");
    EXPECT_EQ(MessageDlgCaption(mtError), "Error");
    EXPECT_EQ(MessageDlgCaption(mtInformation), "Information");
}

TEST(Dialogs, BeepsAreCounted)
{
    // Resetting first makes the count reflect only the two beeps below.
    TestHooks::ResetBeepCount();
    Beep();
    Beep();
    EXPECT_EQ(TestHooks::BeepCount(), 2);
}

TEST(Dialogs, FilterStringsBecomeQtFilters)
{
    // Each description|pattern pair becomes the description followed by its patterns in
    // parentheses, with pairs joined by ;;. The patterns are added even when the description
    // already shows them.
    EXPECT_EQ(FilterToQtFilter("Device File (*.dev)|*.dev|All files (*.*)|*.*"),
              "Device File (*.dev) (*.dev);;All files (*.*) (*.*)");
    // Patterns separated by semicolons become one parenthesised list separated by spaces.
    EXPECT_EQ(FilterToQtFilter("Pictures|*.bmp;*.png"), "Pictures (*.bmp *.png)");
    EXPECT_EQ(FilterToQtFilter(""), "");
}

TEST(Dialogs, DefaultExtensionIsAppendedOnlyWithoutOne)
{
    struct Case {
        const char* name;
        const char* ext;
        const char* result;
    };
    // The default extension is added only when the name has none, after a leading * or . is
    // stripped, e.g. *.raw gives run1.raw. A dot in a folder name does not count as an extension,
    // and an empty default leaves the name unchanged.
    const Case cases[] = {
        {"/tmp/run1", "*.raw", "/tmp/run1.raw"},   {"/tmp/run1", "raw", "/tmp/run1.raw"},
        {"/tmp/run1", ".dev", "/tmp/run1.dev"},    {"/tmp/run1.txt", "raw", "/tmp/run1.txt"},
        {"/tmp.d/run1", "eng", "/tmp.d/run1.eng"}, {"/tmp/run1", "", "/tmp/run1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendDefaultExt(c.name, c.ext), c.result) << c.name << " " << c.ext;
}

TEST(Dialogs, SaveDialogSeesItsSettingsAndGetsDefaultExtension)
{
    TestHooks::TModalScript script;
    // Stands in for the user: it picks a name without an extension and the second filter entry,
    // and confirms.
    script.OnFileDialog = [](TFileDialogRequest& r) {
        r.FileName = "/tmp/record";
        r.FilterIndex = 2;
        return true;
    };
    TSaveDialog dialog;
    dialog.Title = "Record Raw Data";
    dialog.DefaultExt = "*.raw";
    dialog.Filter = "Raw Files (*.raw)|*.raw|All Files (*.*)|*.*";
    dialog.OverwritePrompt = true;
    ASSERT_TRUE(dialog.Execute());
    // Execute completes the answered name with DefaultExt minus its *., giving /tmp/record.raw.
    // FilterIndex comes back 1-based, exactly as the script set it.
    EXPECT_EQ(dialog.FileName, "/tmp/record.raw");
    EXPECT_EQ(dialog.FilterIndex, 2);
    // The recorded request carries the dialog's settings, so the test can check what the user
    // would have been shown.
    ASSERT_EQ(script.FileDialogs.size(), 1u);
    EXPECT_TRUE(script.FileDialogs[0].Save);
    EXPECT_TRUE(script.FileDialogs[0].OverwritePrompt);
    EXPECT_EQ(script.FileDialogs[0].Title, "Record Raw Data");
    EXPECT_EQ(script.Shown, (std::vector<TModalKind>{TModalKind::SaveDialog}));
}

TEST(Dialogs, CancelledDialogsChangeNothing)
{
    TestHooks::TModalScript script;  // no handlers: everything is cancelled
    TOpenDialog open;
    open.FileName = "keep.dev";
    // With no handler each Execute returns false and leaves FileName and Color as they were. The
    // script still records each window kind in order.
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "keep.dev");
    TColorDialog colour;
    colour.Color = clRed;
    EXPECT_FALSE(colour.Execute());
    EXPECT_EQ(colour.Color, clRed);
    TPrintDialog print;
    EXPECT_FALSE(print.Execute());
    EXPECT_EQ(script.Shown,
              (std::vector<TModalKind>{TModalKind::OpenDialog, TModalKind::ColorDialog, TModalKind::PrintDialog}));
}

TEST(Dialogs, OpenDialogMultiSelectReturnsEveryFile)
{
    TestHooks::TModalScript script;
    script.OnFileDialog = [](TFileDialogRequest& r) {
        EXPECT_TRUE(r.AllowMultiSelect);
        r.Files = {"/a.txt", "/b.txt"};
        r.FileName = "/a.txt";
        return true;
    };
    TOpenDialog open;
    open.AllowMultiSelect = true;
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.Files, (std::vector<std::string>{"/a.txt", "/b.txt"}));
}

TEST(Dialogs, ColourDialogShowsSystemColoursResolvedAndSixteenWhiteCustomColours)
{
    TestHooks::TModalScript script;
    // Answers with clTeal. The request itself is checked below: clBtnFace reaches the dialog
    // already turned into RGB(0xF0, 0xF0, 0xF0), and every custom colour slot is clWhite.
    script.OnColorDialog = [](TColorRequest& r) {
        r.Color = clTeal;
        return true;
    };
    TColorDialog dialog;
    dialog.Color = clBtnFace;
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Color, clTeal);
    ASSERT_EQ(script.ColorDialogs.size(), 1u);
    EXPECT_EQ(script.ColorDialogs[0].Color, RGB(0xF0, 0xF0, 0xF0));
    for (TColor c : script.ColorDialogs[0].CustomColors)
        EXPECT_EQ(c, clWhite);
}

TEST(Dialogs, FontDialogSeesTheFontAndAnswersAChangedOne)
{
    TestHooks::TModalScript script;
    // Answers with italic and blue. The size of 10 set below reaches the request as Height -13,
    // which is checked after Execute.
    script.OnFontDialog = [](TFontData& f) {
        f.Style = {fsItalic};
        f.Color = clBlue;
        return true;
    };
    TFontDialog dialog;
    dialog.Font()->SetSize(10);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font()->GetStyle(), (TFontStyles{fsItalic}));
    EXPECT_EQ(dialog.Font()->GetColor(), clBlue);
    ASSERT_EQ(script.FontDialogs.size(), 1u);
    EXPECT_EQ(script.FontDialogs[0].Height, -13);
    // With the handler removed the dialog counts as cancelled, and the font keeps the blue from
    // the previous answer.
    script.OnFontDialog = nullptr;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Font()->GetColor(), clBlue);
}

TEST(Dialogs, RealDialogsRunTheirOwnLoopAndCancelChangesNothing)
{
    // No script is installed, so real dialogs open. The timer's handler closes whatever modal
    // window is active, which cancels each dialog and lets Execute return.
    TTimer closer;
    closer.SetInterval(50);
    closer.OnTimer = [](TObject*) { TestHooks::CloseActiveModal(); };
    TFontDialog font;
    font.Font()->SetColor(clRed);
    // Each real dialog runs its own event loop, in which the timer fires. Cancelling leaves the
    // font colour and the file name as set before.
    EXPECT_FALSE(font.Execute());
    EXPECT_EQ(font.Font()->GetColor(), clRed);
    TSaveDialog save;
    save.FileName = "keep.raw";
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName, "keep.raw");
}

namespace {

// Runs a real dialog while a timer plays the user, once the dialog waits for them.
bool ExecuteWithUser(const std::function<bool()>& execute, const std::function<bool()>& user)
{
    // acted turns true once user() succeeds. Until then every tick tries again, since the dialog
    // may not be waiting yet when the first tick fires.
    bool acted = false;
    TTimer timer;
    timer.SetInterval(50);
    timer.OnTimer = [&](TObject*) {
        if (!acted)
            acted = user();
    };
    // Blocks inside the dialog's own loop; the timer's ticks, and with them the user callback, run
    // during this call.
    const bool confirmed = execute();
    // A false here means user() never succeeded while the dialog was open, and is reported now
    // rather than as a puzzling result later.
    EXPECT_TRUE(acted) << "the dialog was never shown";
    return confirmed;
}

}  // namespace

// The window system's own dialog, as a user meets it: each entry reads as its description
// (Qt would repeat the patterns after it), and a name typed without an extension gets that of
// the entry chosen, or the default extension when the entry names none.
TEST(Dialogs, TheRealSaveDialogListsDescriptionsAndCompletesTheNameFromTheChosenEntry)
{
    const char* const images = "Bitmap (*.bmp)|*.bmp|JPEG File (*.jpg)|*.jpg;*.jpeg|All Files (*.*)|*.*";
    struct Case {
        const char* Filter;
        const char* DefaultExt;
        const char* Typed;
        int FilterIndex;
        const char* Saved;
    };
    // Traced: typing plot with entry 2 (*.jpg;*.jpeg) saves plot.jpg, from the first pattern.
    // Entry 3 is *.*, which names no extension, so DefaultExt gives plot.bmp, or plain plot when
    // DefaultExt is empty. A typed .txt or .jpeg is kept. log* names no extension, so DefaultExt
    // .dat applies.
    const Case cases[] = {
        {images, "bmp", "plot", 2, "plot.jpg"},
        {images, "bmp", "plot", 1, "plot.bmp"},
        {images, "bmp", "plot", 3, "plot.bmp"},  // "*.*" names no extension
        {images, "", "plot", 3, "plot"},
        {images, "bmp", "plot.txt", 2, "plot.txt"},
        {images, "bmp", "plot.jpeg", 2, "plot.jpeg"},
        {"Raw Files|*.raw|Pictures|*.png", "*.raw", "run1", 2, "run1.png"},
        {"Logs|log*", ".dat", "run1", 1, "run1.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + " with entry " + std::to_string(c.FilterIndex));
        // Each case gets a fresh folder, used as InitialDir, and all expected paths are built
        // inside it.
        TempDir dir;
        TSaveDialog dialog;
        dialog.Filter = c.Filter;
        dialog.DefaultExt = c.DefaultExt;
        dialog.InitialDir = dir.Folder();
        std::vector<std::string> entries;
        ASSERT_TRUE(ExecuteWithUser([&] { return dialog.Execute(); },
                                    [&] {
                                        // Reads the entries as the open dialog lists them, then
                                        // accepts the typed path with the case's entry selected.
                                        entries = TestHooks::ActiveFileDialogFilters();
                                        return TestHooks::AcceptActiveFileDialog(dir.Path(c.Typed), c.FilterIndex);
                                    }));
        EXPECT_EQ(dialog.FileName, dir.Path(c.Saved));
        EXPECT_EQ(dialog.FilterIndex, c.FilterIndex);
        // Compares pointers, so only the cases built from the images string check the listed
        // entries.
        if (c.Filter == images) {
            EXPECT_EQ(entries, (std::vector<std::string>{"Bitmap (*.bmp)", "JPEG File (*.jpg)", "All Files (*.*)"}));
        }

        // A scripted answer is completed the same way.
        TestHooks::TModalScript script;
        // The script is created after the real run and lives until the end of the loop body, so
        // only the second Execute is answered by it. That answer must be completed to the same
        // saved name.
        script.OnFileDialog = [&](TFileDialogRequest& r) {
            r.FileName = dir.Path(c.Typed);
            r.FilterIndex = c.FilterIndex;
            return true;
        };
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName, dir.Path(c.Saved));
    }
    // An entry without parentheses of its own reads as given too.
    TSaveDialog plain;
    plain.Filter = "Raw Files|*.raw|Pictures|*.png";
    std::vector<std::string> entries;
    // The user callback closes the dialog without accepting it, so Execute returns false once the
    // entries have been read.
    EXPECT_FALSE(ExecuteWithUser([&] { return plain.Execute(); },
                                 [&] {
                                     entries = TestHooks::ActiveFileDialogFilters();
                                     return TestHooks::CloseActiveModal();
                                 }));
    EXPECT_EQ(entries, (std::vector<std::string>{"Raw Files", "Pictures"}));
}

// The PDF goes to the file chosen in the print dialog; without a choice, to the current folder
// under the document's name, numbered so that a second print keeps the first.
TEST(Printer, PrintsToTheFileChosenInThePrintDialog)
{
    TPrinter* printer = Printer();
    // The test relies on the print-to-file mode used when no printer is installed; with a real
    // printer it is skipped.
    if (!printer->PrintsToFile())
        GTEST_SKIP() << "a real printer is installed";
    TempDir dir;
    // The working folder is moved into the temporary folder so that prints without a chosen file
    // land there. It is restored at the end of the test.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.Folder());
    const auto printPage = [&](const std::string& text) {
        printer->BeginDoc();
        printer->Canvas()->TextOut(100, 100, text);
        printer->EndDoc();
    };
    printer->SetTitle("Plot");
    const std::string chosen = dir.Path("chosen/report.pdf");
    std::filesystem::create_directories(dir.Path("chosen"));
    // Accepting the print dialog with a file path makes that path the printer's output file.
    ASSERT_TRUE(ExecuteWithUser([] { return TPrintDialog().Execute(); },
                                [&] { return TestHooks::AcceptActivePrintDialog(chosen); }));
    EXPECT_EQ(printer->OutputFileName(), chosen);
    printPage("chosen");
    EXPECT_GT(std::filesystem::file_size(chosen), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("Plot.pdf"))) << "the document's name is no destination";

    // With the output name cleared, each print falls back to the document title in the working
    // folder: the first print writes Plot.pdf and the second writes Plot (2).pdf.
    printer->SetOutputFileName("");
    printPage("first");
    printPage("second");
    EXPECT_TRUE(std::filesystem::exists(dir.Path("Plot.pdf")));
    EXPECT_TRUE(std::filesystem::exists(dir.Path("Plot (2).pdf"))) << "the second print keeps the first";
    std::filesystem::current_path(saved);
}

TEST(Keyboard, InjectedModifierState)
{
    // The injected state overrides the real keyboard until it is cleared with nullopt, after which
    // Shift no longer reads as down.
    TestHooks::SetKeyboardState(TShiftState{ssShift, ssAlt});
    EXPECT_TRUE(GetShiftDown());
    EXPECT_FALSE(GetCtrlDown());
    EXPECT_TRUE(GetAltDown());
    TestHooks::SetKeyboardState(std::nullopt);
    EXPECT_FALSE(GetShiftDown());
}

TEST(Cursors, GuardRestoresTheScreenCursor)
{
    {
        // The guards nest: each one restores the cursor that was current when it was created,
        // ending at crDefault.
        TScreenCursorGuard busy(crHourGlass);
        EXPECT_EQ(ScreenCursor(), crHourGlass);
        {
            TScreenCursorGuard cross(crCross);
            EXPECT_EQ(ScreenCursor(), crCross);
        }
        EXPECT_EQ(ScreenCursor(), crHourGlass);
    }
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST(Clipboard, TextImageAndNamedFormatsRoundTrip)
{
    // Text is read back exactly as set, byte for byte.
    Clipboard()->SetText("Caf\xE9");
    EXPECT_EQ(Clipboard()->AsText(), "Caf\xE9");

    const TClipboard::Bytes emf = {1, 0, 0, 0, 0x6C, 0, 0, 0};
    const TClipboard::Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    // Setting named formats replaces the clipboard's content: the earlier text is gone and only
    // the two given formats are present.
    Clipboard()->SetFormats({{"image/emf", emf}, {"image/jpeg", jpeg}});
    EXPECT_EQ(Clipboard()->GetFormat("image/emf"), emf);
    EXPECT_EQ(Clipboard()->GetFormat("image/jpeg"), jpeg);
    EXPECT_FALSE(Clipboard()->HasFormat("image/png"));
    EXPECT_FALSE(Clipboard()->HasText());

    TBitmap bitmap;
    bitmap.SetSize(4, 3);
    bitmap.Canvas().SetPixel(1, 2, clRed);
    // A bitmap is offered as image/png and read back with its size and pixel colours.
    Clipboard()->SetBitmap(bitmap);
    EXPECT_TRUE(Clipboard()->HasFormat("image/png"));
    TBitmap back;
    ASSERT_TRUE(Clipboard()->GetBitmap(back));
    EXPECT_EQ(back.GetWidth(), 4);
    EXPECT_EQ(back.Canvas().GetPixel(1, 2), clRed);
}

TEST(Printer, PrintsToPdfWithoutAnInstalledPrinter)
{
    TPrinter* printer = Printer();
    // Printers() must list at least one entry, even when printing goes to a file.
    ASSERT_FALSE(printer->Printers().empty());
    if (!printer->PrintsToFile())
        GTEST_SKIP() << "a real printer is installed";
    const TempDir dir;
    const std::string file = dir.Path("printer_test.pdf");
    printer->SetOutputFileName(file);
    printer->SetTitle("Plot");
    // Landscape swaps the paper's sides: width 11 inches and height 8.5. The page width in pixels
    // then exceeds its height.
    printer->SetOrientation(poLandscape);
    EXPECT_EQ(printer->PaperCode(), 1);  // Letter
    EXPECT_DOUBLE_EQ(printer->PaperWidthInches(), 11.0);
    EXPECT_DOUBLE_EQ(printer->PaperHeightInches(), 8.5);
    EXPECT_GT(printer->DpiX(), 300);
    EXPECT_GT(printer->PageWidth(), printer->PageHeight());
    EXPECT_GE(printer->OffsetX(), 0);

    // NewPage outside a document and a second BeginDoc inside one both throw. A canvas exists only
    // between BeginDoc and EndDoc.
    EXPECT_THROW(printer->NewPage(), Exception);
    printer->BeginDoc();
    EXPECT_TRUE(printer->Printing());
    EXPECT_THROW(printer->BeginDoc(), Exception);
    ASSERT_NE(printer->Canvas(), nullptr);
    printer->Canvas()->TextOut(100, 100, "Page one");
    // Starting a new page raises PageNumber to 2.
    printer->NewPage();
    EXPECT_EQ(printer->PageNumber(), 2);
    printer->EndDoc();
    EXPECT_FALSE(printer->Printing());
    EXPECT_EQ(printer->Canvas(), nullptr);
    // The first five bytes of the written file must be the %PDF- signature.
    std::ifstream in(file, std::ios::binary);
    const std::string head(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(head.substr(0, 5), "%PDF-");
    // Switches back to portrait, so later code using the same printer does not start in landscape.
    printer->SetOrientation(poPortrait);
}
