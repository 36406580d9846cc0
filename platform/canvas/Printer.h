#pragma once
// The printer object: a high-resolution Qt printer; where no printer is installed the
// output goes to a PDF file. Pages are drawn through the printer's canvas (see Graphics).

#include "platform/canvas/VisualLayer.h"
#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPrinter;
class TCanvas;

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Installed printers; a single "PDF" entry when there is none.
    std::vector<std::string> Printers() const;
    int PrinterIndex() const;
    void SetPrinterIndex(int index);              // -1 selects the default printer
    bool SelectPrinter(const std::string& name);  // false when there is no such printer
    bool PrintsToFile() const;
    // The PDF file written when printing to file: the one chosen in the print dialog or set
    // here. Without one, Title + ".pdf" in the current folder, or "Title (2).pdf" and on when
    // that file exists: a print never replaces an earlier one it was not told to replace.
    std::string OutputFileName() const;
    void SetOutputFileName(const std::string& fileName);

    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation orientation);
    std::string Title() const;
    void SetTitle(const std::string& title);

    bool Printing() const;
    bool Aborted() const;
    int PageNumber() const;  // 1-based while printing
    // Raises when already printing, when the device cannot start, or when the file printed to
    // cannot be made ("Cannot create file "<name>". <the system's reason>").
    void BeginDoc();
    void NewPage();  // raises when not printing
    // Finishes the job; nothing when no job is open. A print to a file replaces the file only
    // once the whole document is written, as a save does; when it cannot, the earlier file
    // stays and EndDoc raises, naming the file and the reason. The printer is free for the
    // next job either way.
    void EndDoc();
    // Ends the job and prints nothing: a file printed to keeps what it held.
    void Abort();
    // The canvas of the page being printed (printer pixels); nullptr when not printing.
    TCanvas* Canvas() const;

    // Device values in printer pixels: printable page size, resolution and the offset of the
    // printable area from the paper's corner.
    int PageWidth() const;
    int PageHeight() const;
    int DpiX() const;
    int DpiY() const;
    int OffsetX() const;
    int OffsetY() const;
    // Paper in inches as oriented now, and its paper code (1 Letter, 5 Legal, 9 A4 ...).
    double PaperWidthInches() const;
    double PaperHeightInches() const;
    int PaperCode() const;

private:
    friend QPrinter* PrinterDevice();
    friend QPainter* PrinterPainter();
    friend void PrinterSelectedByDialog();
    struct Private;
    std::unique_ptr<Private> d;
};

TPrinter* Printer();
