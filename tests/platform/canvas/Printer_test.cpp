// Printing to a PDF file when the file cannot be written: the print says so, naming the file
// and the reason, keeps the file it was to replace and leaves nothing beside it, and the next
// print of the run is whole again.

#include "platform/canvas/Printer.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include "platform/canvas/Graphics.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

bool WholePdf(const std::string& bytes)
{
    return bytes.starts_with("%PDF-") && bytes.find("%%EOF", bytes.size() < 8 ? 0 : bytes.size() - 8) != bytes.npos;
}

class PrinterFileTest : public ::testing::Test {
protected:
    TempDir dir;
    TPrinter* printer = Printer();
    std::string file = dir.Path("report.pdf");

    void SetUp() override
    {
        if (!printer->PrintsToFile())
            GTEST_SKIP() << "a real printer is installed";
        printer->SetOutputFileName(file);
        printer->SetTitle("Report");
    }
    void TearDown() override { printer->SetOutputFileName(""); }

    // Pages full of text: a document of some tens of kilobytes, more than the device holds
    // back before it writes.
    void PaintPages()
    {
        for (int page = 1; page <= 6; ++page) {
            if (page > 1)
                printer->NewPage();
            for (int row = 0; row < 60; ++row)
                printer->Canvas()->TextOut(600, 600 + row * 150,
                                           "Page " + std::to_string(page) + ", row " + std::to_string(row) +
                                               ": the quick brown fox jumps over the lazy dog");
        }
    }
    void Print()
    {
        printer->BeginDoc();
        PaintPages();
        printer->EndDoc();
    }
    std::string Printed() const { return ReadFileBytes(file); }
};

}  // namespace

// A disk that fills up part-way, and a job abandoned half-way: the earlier print stays byte
// for byte, and the printer is free for a next print, which is whole.
TEST_F(PrinterFileTest, AJobThatIsNotWrittenKeepsTheEarlierFileAndTheNextPrintIsWhole)
{
    Print();
    const std::string earlier = Printed();
    ASSERT_TRUE(WholePdf(earlier));
    ASSERT_GT(earlier.size(), 20000u);

    struct Case {
        const char* Name;
        std::function<std::string()> FailedJob;
        std::string Error;
    };
    const Case cases[] = {
        {"a full disk",
         [&] {
             const TFileSizeLimit full(earlier.size() / 2);
             return ErrorOf([&] { Print(); });
         },
         "Cannot create file \"" + file + "\". File too large"},
        {"an abort",
         [&] {
             printer->BeginDoc();
             PaintPages();
             printer->Abort();
             return std::string();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string before = Printed();
        EXPECT_EQ(c.FailedJob(), c.Error);
        EXPECT_FALSE(printer->Printing());
        EXPECT_TRUE(Printed() == before) << "the earlier print stays byte for byte";
        EXPECT_EQ(FolderContent(dir.Folder()), std::vector<std::string>{"report.pdf"}) << "no temporary is left";

        Print();
        const std::string next = Printed();
        EXPECT_TRUE(WholePdf(next));
        EXPECT_NEAR(double(next.size()), double(earlier.size()), earlier.size() / 20.0);
    }
}

// A file that cannot be made is refused before anything is painted, and the message blames
// the file, not the printer.
TEST_F(PrinterFileTest, AFileThatCannotBeMadeIsNamedWithTheReason)
{
    dir.Write("plain.txt", "text");
    struct Case {
        std::string File;
        const char* Reason;
    };
    const Case cases[] = {
        {dir.Path("missing/report.pdf"), "No such file or directory"},
        {dir.Path("plain.txt/report.pdf"), "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        printer->SetOutputFileName(c.File);
        EXPECT_EQ(ErrorOf([&] { printer->BeginDoc(); }), "Cannot create file \"" + c.File + "\". " + c.Reason);
        EXPECT_FALSE(printer->Printing());
        EXPECT_EQ(printer->Canvas(), nullptr);
        EXPECT_EQ(FolderContent(dir.Folder()), std::vector<std::string>{"plain.txt"});
    }
    printer->SetOutputFileName(file);
    Print();
    EXPECT_TRUE(WholePdf(Printed()));
}
