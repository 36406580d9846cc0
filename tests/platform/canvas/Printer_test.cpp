// Printing to a PDF file: when the file cannot be written the print says so, naming the file
// and the reason, keeps the file it was to replace and leaves nothing beside it, and the next
// print of the run is whole again. A pipe or a device is printed into and stays; a print in
// grey is grey; a long print goes to the disk as it is painted, not held in memory.

#include "platform/canvas/Printer.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/FifoReader.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NullDevice.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TempDir.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Printer_p.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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
    void TearDown() override
    {
        printer->SetOutputFileName("");
        SetPrintsInGrey(false);
    }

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
        {dir.Path("folder"), "Is a directory"},
    };
    std::filesystem::create_directory(dir.Path("folder"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        printer->SetOutputFileName(c.File);
        EXPECT_EQ(ErrorOf([&] { printer->BeginDoc(); }), "Cannot create file \"" + c.File + "\". " + c.Reason);
        EXPECT_FALSE(printer->Printing());
        EXPECT_EQ(printer->Canvas(), nullptr);
        EXPECT_EQ(FolderContent(dir.Folder()), (std::vector<std::string>{"folder", "plain.txt"}));
        EXPECT_TRUE(FolderContent(dir.Path("folder")).empty());
    }
    printer->SetOutputFileName(file);
    Print();
    EXPECT_TRUE(WholePdf(Printed()));
}

// With no file chosen, a print goes to the working folder under the document's name. A folder
// this user may not add files to is named in full, in a print's words.
TEST_F(PrinterFileTest, AFolderThatTakesNoFileIsNamedInFull)
{
    const std::string folder = dir.Path("locked");
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    printer->SetOutputFileName("");
    const std::string message = RunAsOrdinaryUser([&] {
        if (::chdir(folder.c_str()) != 0)
            return std::string("no such folder");
        return ErrorOf([&] { printer->BeginDoc(); });
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(message, "Cannot create file \"Report.pdf\". The folder \"" + folder +
                           "\" does not let this user add files (Permission denied); a print writes the new file "
                           "there first");
    EXPECT_TRUE(FolderContent(folder).empty());
}

// A pipe that a program reads gets the whole document while it is printed, and a device is
// written into: neither is replaced by a file.
TEST_F(PrinterFileTest, APipeOrADeviceIsPrintedIntoAndStaysWhatItWas)
{
    const std::string pipe = dir.Path("pipe"), device = dir.Path("null");
    {
        SCOPED_TRACE("a pipe with a reader");
        TFifoReader reader(pipe);
        ASSERT_TRUE(reader.Reading());
        printer->SetOutputFileName(pipe);
        Print();
        const std::string read = reader.Stop();
        EXPECT_TRUE(WholePdf(read)) << read.size() << " bytes";
        EXPECT_GT(read.size(), 20000u);
        struct stat info {};
        EXPECT_TRUE(::stat(pipe.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
    }
    if (MakeNullDevice(device)) {
        SCOPED_TRACE("a device");
        printer->SetOutputFileName(device);
        Print();
        struct stat info {};
        EXPECT_TRUE(::stat(device.c_str(), &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == kNullDevice);
    }
    ::unlink(device.c_str());
    EXPECT_EQ(FolderContent(dir.Folder()), std::vector<std::string>{"pipe"});
}

namespace {

struct TPixels {
    int Width = 0, Height = 0;
    std::string Rgb;  // three bytes a pixel, row by row
};

// The first page of the PDF as pdftoppm renders it (a binary PPM).
TPixels RenderedPage(const std::string& pdf, const std::string& prefix)
{
    RunTool("pdftoppm -r 40 -f 1 -l 1 -singlefile '" + pdf + "' '" + prefix + "'");
    std::ifstream in(prefix + ".ppm", std::ios::binary);
    TPixels page;
    std::string magic;
    int depth = 0;
    in >> magic >> page.Width >> page.Height >> depth;
    in.get();
    page.Rgb.resize(std::size_t(page.Width) * page.Height * 3);
    in.read(page.Rgb.data(), std::streamsize(page.Rgb.size()));
    std::filesystem::remove(prefix + ".ppm");
    return magic == "P6" && depth == 255 && in ? page : TPixels{};
}

int ColouredPixels(const TPixels& page)
{
    int coloured = 0;
    for (std::size_t i = 0; i + 2 < page.Rgb.size(); i += 3) {
        const auto [lo, hi] =
            std::minmax({std::uint8_t(page.Rgb[i]), std::uint8_t(page.Rgb[i + 1]), std::uint8_t(page.Rgb[i + 2])});
        coloured += hi - lo > 2;
    }
    return coloured;
}

// Makes the picture of a size from the colour of each pixel, through a 24-bit BMP in `bytes`
// (kept by the caller, so that a picture made again and again takes no new memory).
void LoadPicture(TBitmap& picture, std::vector<std::uint8_t>& bytes, int width, int height,
                 const std::function<TColor(int x, int y)>& colourAt)
{
    const int row = (width * 3 + 3) / 4 * 4;
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = std::uint8_t(value >> (8 * i));
    };
    bytes.assign(54 + std::size_t(row) * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, std::uint32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    bytes[26] = 1;   // planes
    bytes[28] = 24;  // bits a pixel
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TColor colour = colourAt(x, y);
            std::uint8_t* pixel = &bytes[54 + std::size_t(height - 1 - y) * row + std::size_t(x) * 3];
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
        }
    picture.LoadFromBytes(bytes);
}

// Every kind of colour a page holds: a fill, a hatch on a coloured background, thin and wide
// lines, text, and a picture with a transparent colour.
void PaintColours(TCanvas& canvas)
{
    canvas.Brush().SetColor(clRed);
    canvas.FillRect({300, 300, 2300, 1300});
    canvas.Brush().SetStyle(bsDiagCross);
    canvas.Brush().SetColor(clBlue);
    canvas.SetBkColor(clYellow);
    canvas.SetBkMode(bkOpaque);
    canvas.FillRect({300, 1400, 2300, 2400});
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(clLime);
    canvas.Pen().SetWidth(40);
    canvas.Polyline({{300, 2600}, {5000, 3200}});
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(clFuchsia);
    canvas.Rectangle(2500, 300, 4500, 2400);
    canvas.Font().SetColor(clGreen);
    canvas.Font().SetHeight(-200);
    canvas.TextOut(300, 3400, "Green text on a grey page");
    TBitmap picture;
    std::vector<std::uint8_t> bytes;
    LoadPicture(picture, bytes, 64, 64, [](int x, int y) { return x < 8 ? clWhite : RGB(4 * x, 255 - 4 * y, 128); });
    picture.SetTransparent(true);
    canvas.StretchDraw({2500, 2600, 4500, 4600}, picture);
}

}  // namespace

// The print dialog's grey holds for a print to a file as it does for a printer.
TEST_F(PrinterFileTest, AGreyPrintIsGreyToTheLastPixel)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        SetPrintsInGrey(grey);
        printer->BeginDoc();
        PaintColours(*printer->Canvas());
        printer->EndDoc();
        const TPixels page = RenderedPage(file, dir.Path("page"));
        ASSERT_GT(page.Width, 0);
        if (!grey)
            EXPECT_GT(ColouredPixels(page), 1000) << "the page shows its colours";
        else
            EXPECT_EQ(ColouredPixels(page), 0);
    }
}

// Page after page of pictures that do not compress: the document grows to tens of megabytes,
// and goes to the disk as it is painted. Holding it until the end would take its whole size.
TEST_F(PrinterFileTest, ALongPrintGoesToTheDiskAsItIsPainted)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    // A new picture for each page, as the PDF writes a picture it has written once only once;
    // all made before the print, so that only the print's own memory counts.
    constexpr int kPages = 50;
    std::vector<TBitmap> noise(kPages);
    std::vector<std::uint8_t> bytes;
    std::uint32_t state = 1;
    for (TBitmap& picture : noise)
        LoadPicture(picture, bytes, 800, 800,
                    [&](int, int) { return TColor((state = state * 1664525u + 1013904223u) >> 8); });
    const long long growth = PeakGrowthKb([&] {
        printer->BeginDoc();
        for (int page = 0; page < kPages; ++page) {
            if (page > 0)
                printer->NewPage();
            printer->Canvas()->StretchDraw({600, 600, 3000, 3000}, noise[page]);
        }
        printer->EndDoc();
    });
    if (growth < 0)
        GTEST_SKIP() << "this system does not tell the process's peak memory";
    const long long fileKb = (long long)std::filesystem::file_size(file) / 1024;
    ASSERT_GT(fileKb, 30 * 1024) << "a document of tens of megabytes";
    EXPECT_LT(growth, fileKb / 4) << "peak growth " << growth << " KB for a file of " << fileKb << " KB";
}
