#include "platform/canvas/Printer.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Printer_p.h"
#include "platform/canvas/QtBridge_p.h"
#include "platform/canvas/QtCanvas_p.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileReplacement.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <exception>
#include <memory>
#include <string>

namespace {

const char* const kPdfPrinterName = "PDF";

struct PaperCodeEntry {
    QPageSize::PageSizeId id;
    int code;
};

constexpr PaperCodeEntry kPaperCodes[] = {
    {QPageSize::Letter, 1},    {QPageSize::Tabloid, 3}, {QPageSize::Ledger, 4}, {QPageSize::Legal, 5},
    {QPageSize::Executive, 7}, {QPageSize::A3, 8},      {QPageSize::A4, 9},     {QPageSize::A5, 11},
    {QPageSize::B4, 12},       {QPageSize::B5, 13},     {QPageSize::Folio, 14}, {QPageSize::Quarto, 15},
    {QPageSize::Comm10E, 20},  {QPageSize::DLE, 27},    {QPageSize::C5E, 28},
};

// The colour a grey print gives a colour: its lightness, as Qt's printer reckons it.
TColor Grey(TColor color)
{
    const QRgb rgb = ToQRgb(color);
    const int grey = qGray(rgb);
    return RGB(grey, grey, grey);
}

// A picture in grey. The pixels of its transparent colour take a colour no grey pixel has,
// which stays the transparent one.
std::shared_ptr<const TBitmap> GreyPicture(const TBitmap& picture, bool transparent, TColor& key)
{
    const QImage& source = BitmapAccess::Image(picture);
    QImage grey = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = ToQRgb(key) & 0xFFFFFF, greyKey = qRgb(255, 0, 255);
    for (int y = 0; y < grey.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = transparent && (line[x] & 0xFFFFFF) == keyRgb ? greyKey : qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    if (transparent)
        key = FromQRgb(greyKey);
    auto result = std::make_shared<TBitmap>();
    BitmapAccess::Image(*result) = grey.convertToFormat(source.format());
    return result;
}

// A print in grey on a device that would print in colour: every colour of every record, and
// every picture, in its grey. A printer does this itself; a PDF written here does not.
class TGreyDevice final : public TCanvasDevice {
public:
    explicit TGreyDevice(std::unique_ptr<TCanvasDevice> device) : m_device(std::move(device)) {}

    void Draw(const TCanvasRecord& record) override
    {
        TCanvasRecord grey = record;
        TCanvasState& s = grey.State;
        for (TColor* color : {&s.Pen.Color, &s.Brush.Color, &s.Font.Color, &s.BkColor})
            *color = Grey(*color);
        if (grey.Image)
            grey.Image = GreyPicture(*grey.Image, grey.Transparent, grey.Color);
        else
            grey.Color = Grey(grey.Color);
        m_device->Draw(grey);
    }
    TColor GetPixel(int x, int y) override { return m_device->GetPixel(x, y); }
    TTextSize TextExtent(const TFontData& font, const std::u16string& text) override
    {
        return m_device->TextExtent(font, text);
    }
    int AverageCharWidth(const TFontData& font) override { return m_device->AverageCharWidth(font); }
    bool IsVisible(int x, int y) override { return m_device->IsVisible(x, y); }

private:
    std::unique_ptr<TCanvasDevice> m_device;
};

// The PDF of a print to a file goes a block at a time into the file's replacement: beside
// the file, taking its name only when the whole document is on the disk, so a long print
// needs no more memory than a short one. The PDF writer is not told of a failed write (it
// would go on regardless): the first failure is kept, the rest of the document dropped, and
// the failure raised when the document ends. The temporary is gone by then, and the earlier
// file whole.
class TReplacementDevice final : public QIODevice {
public:
    TReplacementDevice(const std::string& path, const std::string& shownName) : m_file(path, shownName, rpPrint)
    {
        m_block.reserve(kBlockSize);
        open(QIODevice::WriteOnly);
    }

    bool isSequential() const override { return true; }
    // An abandoned print sends nothing more, also to a pipe or a device.
    void Drop() { m_dropped = true; }
    // The document is whole: the last block goes out and the file takes its place.
    void Finish()
    {
        WriteBlock();
        if (m_failure)
            std::rethrow_exception(m_failure);
        m_file.Commit();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!m_dropped && !m_failure) {
            m_block.append(data, std::size_t(size));
            if (m_block.size() >= kBlockSize)
                WriteBlock();
        }
        return size;
    }

private:
    static constexpr std::size_t kBlockSize = 1 << 20;

    void WriteBlock()
    {
        if (m_failure || m_block.empty())
            return;
        // Called from within the PDF writer, which no exception may cross.
        try {
            m_file.Write(m_block);
        } catch (...) {
            m_failure = std::current_exception();
        }
        m_block.clear();
    }

    TFileReplacement m_file;  // made first: a file that cannot be made is refused before any page
    std::string m_block;
    std::exception_ptr m_failure;
    bool m_dropped = false;
};

// A print to a file is painted on a PDF device of its own; each job starts on a fresh one, as
// Qt's printer, once a write of it has failed, writes nothing more.
struct TPdfFileJob {
    explicit TPdfFileJob(const std::string& path) : file(path, FromQString(PathToQString(path))) {}

    TReplacementDevice file;
    QPdfWriter pdf{&file};
};

}  // namespace

struct TPrinter::Private {
    // Holds the user's settings (the print dialog edits it) and prints on installed printers.
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<TPdfFileJob> fileJob;
    QPainter painter;
    std::unique_ptr<TCanvas> canvas;
    int index = 0;
    std::string title;
    std::string outputFileName;
    bool printing = false;
    bool aborted = false;
    int page = 0;

    QStringList Installed() const { return QPrinterInfo::availablePrinterNames(); }

    void ApplySelection()
    {
        const QStringList installed = Installed();
        if (installed.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            return;
        }
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(installed.value(index));
    }

    // A print to a file gets its PDF device here, with the printer's paper, margins,
    // resolution and title, so that its pages measure what the printer's values say. Its
    // grey, when the print dialog chose it, comes from the canvas (MakeCanvas).
    void PrepareFileJob()
    {
        if (printer.outputFormat() != QPrinter::PdfFormat)
            return;
        const std::string path = outputFileName.empty() ? UnusedFileName() : outputFileName;
        // The print dialog shows the file of the last print, as it shows the other settings.
        printer.setOutputFileName(PathToQString(path));
        fileJob = std::make_unique<TPdfFileJob>(path);
        fileJob->pdf.setPageLayout(printer.pageLayout());
        fileJob->pdf.setResolution(printer.resolution());
        fileJob->pdf.setTitle(printer.docName());
        fileJob->pdf.setCreator(printer.creator());
    }

    // Qt's printer prints in grey itself; a PDF written here is grey when each record is.
    std::unique_ptr<TCanvas> MakeCanvas()
    {
        std::unique_ptr<TCanvasDevice> device = CreatePainterDevice(painter, TPainterTarget::Printer);
        if (fileJob && printer.colorMode() == QPrinter::GrayScale)
            device = std::make_unique<TGreyDevice>(std::move(device));
        return std::make_unique<TCanvas>(std::move(device));
    }

    QPagedPaintDevice& Device()
    {
        if (fileJob)
            return fileJob->pdf;
        return printer;
    }

    // Ends the painting; the job is closed whatever follows.
    bool EndPainting()
    {
        canvas.reset();
        const bool ended = painter.end();
        printing = false;
        page = 0;
        return ended;
    }

    // Without a file chosen, a print goes to the current folder under the document's name,
    // numbered when that name is taken, so that no print replaces another one.
    std::string UnusedFileName() const
    {
        const std::string base = title.empty() ? "Untitled" : title;
        std::string name = base + ".pdf";
        for (int n = 2; QFileInfo::exists(PathToQString(name)); ++n)
            name = base + " (" + std::to_string(n) + ").pdf";
        return name;
    }

    QRect PaintRect() const { return printer.pageLayout().paintRectPixels(printer.resolution()); }
    QRect FullRect() const { return printer.pageLayout().fullRectPixels(printer.resolution()); }
};

TPrinter::TPrinter() : d(std::make_unique<Private>())
{
    d->printer.setPageSize(QPageSize(QPageSize::Letter));
    const QStringList installed = d->Installed();
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    d->index = std::max(0, int(installed.indexOf(defaultName)));
    d->ApplySelection();
}

TPrinter::~TPrinter()
{
    if (d->printing)
        Abort();
}

std::vector<std::string> TPrinter::Printers() const
{
    std::vector<std::string> names;
    for (const QString& name : d->Installed())
        names.push_back(FromQString(name));
    if (names.empty())
        names.push_back(kPdfPrinterName);
    return names;
}

int TPrinter::PrinterIndex() const { return d->index; }

void TPrinter::SetPrinterIndex(int index)
{
    const int count = int(Printers().size());
    if (index == -1)
        index = std::max(0, int(d->Installed().indexOf(QPrinterInfo::defaultPrinterName())));
    if (index < 0 || index >= count)
        throw Exception("Printer index out of range");
    d->index = index;
    d->ApplySelection();
}

bool TPrinter::SelectPrinter(const std::string& name)
{
    const std::vector<std::string> names = Printers();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            SetPrinterIndex(int(i));
            return true;
        }
    }
    return false;
}

bool TPrinter::PrintsToFile() const { return d->printer.outputFormat() == QPrinter::PdfFormat; }

std::string TPrinter::OutputFileName() const { return d->outputFileName; }

void TPrinter::SetOutputFileName(const std::string& fileName) { d->outputFileName = fileName; }

TPrinterOrientation TPrinter::Orientation() const
{
    return d->printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation)
{
    d->printer.setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

std::string TPrinter::Title() const { return d->title; }

// The print dialog proposes the document's name for a file when the printer has one.
void TPrinter::SetTitle(const std::string& title)
{
    d->title = title;
    d->printer.setDocName(ToQString(title));
}

bool TPrinter::Printing() const { return d->printing; }

bool TPrinter::Aborted() const { return d->aborted; }

int TPrinter::PageNumber() const { return d->page; }

void TPrinter::BeginDoc()
{
    if (d->printing)
        throw Exception("Printing in progress");
    d->PrepareFileJob();
    if (!d->painter.begin(&d->Device())) {
        d->fileJob.reset();
        throw Exception("Printer selected is not valid");
    }
    d->canvas = d->MakeCanvas();
    d->printing = true;
    d->aborted = false;
    d->page = 1;
}

void TPrinter::NewPage()
{
    if (!d->printing)
        throw Exception("Printer is not currently printing");
    d->Device().newPage();
    ++d->page;
}

void TPrinter::EndDoc()
{
    if (!d->printing)
        return;
    // The job is taken here so that the printer is free for the next one whatever happens.
    const std::unique_ptr<TPdfFileJob> fileJob = std::move(d->fileJob);
    if (!d->EndPainting()) {
        if (fileJob)
            throw Exception("The printed document could not be finished; nothing was written");
        throw Exception("The print could not be sent to the printer \"" + FromQString(d->printer.printerName()) + "\"");
    }
    if (fileJob)
        fileJob->file.Finish();
}

void TPrinter::Abort()
{
    if (!d->printing)
        return;
    if (d->fileJob)
        d->fileJob->file.Drop();
    else
        d->printer.abort();
    d->EndPainting();
    d->fileJob.reset();
    d->aborted = true;
}

TCanvas* TPrinter::Canvas() const { return d->canvas.get(); }

int TPrinter::PageWidth() const { return d->PaintRect().width(); }

int TPrinter::PageHeight() const { return d->PaintRect().height(); }

int TPrinter::DpiX() const { return d->printer.resolution(); }

int TPrinter::DpiY() const { return d->printer.resolution(); }

int TPrinter::OffsetX() const { return d->PaintRect().left() - d->FullRect().left(); }

int TPrinter::OffsetY() const { return d->PaintRect().top() - d->FullRect().top(); }

double TPrinter::PaperWidthInches() const { return d->printer.pageLayout().fullRect(QPageLayout::Inch).width(); }

double TPrinter::PaperHeightInches() const { return d->printer.pageLayout().fullRect(QPageLayout::Inch).height(); }

int TPrinter::PaperCode() const
{
    const QPageSize::PageSizeId id = d->printer.pageLayout().pageSize().id();
    for (const PaperCodeEntry& e : kPaperCodes) {
        if (e.id == id)
            return e.code;
    }
    return 0;
}

TPrinter* Printer()
{
    static TPrinter printer;
    return &printer;
}

QPrinter* PrinterDevice() { return &Printer()->d->printer; }

QPainter* PrinterPainter()
{
    TPrinter::Private& p = *Printer()->d;
    return p.printing ? &p.painter : nullptr;
}

void PrinterSelectedByDialog()
{
    TPrinter::Private& p = *Printer()->d;
    const qsizetype index = p.Installed().indexOf(p.printer.printerName());
    if (index >= 0)
        p.index = int(index);
    // The file the user chose for printing to a file; none when a printer was chosen.
    p.outputFileName = PathFromQString(p.printer.outputFileName());
}

bool PrintsInGrey() { return PrinterDevice()->colorMode() == QPrinter::GrayScale; }

void SetPrintsInGrey(bool grey) { PrinterDevice()->setColorMode(grey ? QPrinter::GrayScale : QPrinter::Color); }
