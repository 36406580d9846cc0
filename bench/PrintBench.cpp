// Printing to a PDF file: a one-page print of a 700 x 400 plot (a 2,001-point sine, grid,
// title, legend) with its file's size, beside the same plot saved as a PDF by QCustomPlot
// through Qt's PDF writer; and a strip chart of 1,000 pages, with the time, the file's size
// and the most memory the print took beyond what the process held before it.
//
// The two PDFs differ in what they hold: ours is a page of Letter paper printed at 1,200 dpi
// with the plot scaled into its margins, the peer's a page of the plot's own size in its
// pixels. Both draw every line as a path and every text as text.

#include "bench/BenchSupport.h"

#include "platform/canvas/Printer.h"
#include "plot/control/iPlot.h"
#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotChannel.h"
#include "tests/support/PeakMemory.h"

#include <qcustomplot.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr int kPageWidth = 700, kPageHeight = 400;
constexpr int kSinePoints = 2001;
constexpr int kStripPages = 1000;
constexpr double kPageSpan = 100;  // of X axis 0

double SineX(int i, int pages) { return kPageSpan * pages * i / (kSinePoints - 1); }
double SineY(int i) { return 50 + 40 * std::sin(i / 100.0); }

// A folder of its own for the figure's file, removed with what it holds.
struct TScratchFolder {
    TScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pravix-print-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            Path = pattern;
    }
    ~TScratchFolder()
    {
        if (!Path.empty())
            std::filesystem::remove_all(Path);
    }
    std::string File(const char* name) const { return Path + "/" + name; }
    std::string Path;
};

// The plot printed: the sine over `pages` spans of X axis 0, each span a page.
void MakeSinePlot(TiPlot& plot, int pages)
{
    plot.SetBounds(0, 0, kPageWidth, kPageHeight);
    plot.DisableAllTracking();
    plot.SetTitleText("Sine");
    plot.SetPrintShowDialog(false);
    TiPlotChannel& channel = *plot.GetChannel(0);
    for (int i = 0; i < kSinePoints; ++i)
        channel.AddXY(SineX(i, pages), SineY(i));
    plot.GetXAxis(0)->SetMinSpan(0, kPageSpan * pages);
    plot.GetYAxis(0)->SetMinSpan(0, 100);
    plot.OnBeforePrint = [&plot](TObject*) { plot.GetXAxis(0)->SetSpan(kPageSpan); };
}

// Prints the plot of `pages` pages each pass; the counters give the file's size in KB and the
// print's peak memory growth.
void PrintPages(benchmark::State& state, int pages)
{
    if (!Printer()->PrintsToFile()) {
        state.SkipWithError("a printer is installed: the figure prints to a PDF file only");
        return;
    }
    const TScratchFolder folder;
    const std::string pdf = folder.File("print.pdf");
    Printer()->SetOutputFileName(pdf);
    double peakMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TiPlot plot(nullptr);
        MakeSinePlot(plot, pages);
        std::filesystem::remove(pdf);
        state.ResumeTiming();
        try {
            peakMb = double(PeakGrowthKb([&] { plot.PrintChart(); })) / 1024;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    Printer()->SetOutputFileName("");
    std::error_code missing;
    state.counters["pdf_kb"] = double(std::filesystem::file_size(pdf, missing)) / 1024;
    state.counters["peak_mb"] = peakMb;
}

// The peer's plot of the same data, title and legend, saved as a PDF of its own size.
void SavePeerPdf(benchmark::State& state)
{
    const TScratchFolder folder;
    const std::string pdf = folder.File("peer.pdf");
    QCustomPlot plot;
    plot.resize(kPageWidth, kPageHeight);
    plot.plotLayout()->insertRow(0);
    plot.plotLayout()->addElement(0, 0, new QCPTextElement(&plot, "Sine"));
    QCPGraph* graph = plot.addGraph();
    graph->setName("Channel 1");
    for (int i = 0; i < kSinePoints; ++i)
        graph->addData(SineX(i, 1), SineY(i));
    plot.xAxis->setRange(0, kPageSpan);
    plot.yAxis->setRange(0, 100);
    plot.legend->setVisible(true);
    for (auto _ : state)
        if (!plot.savePdf(QString::fromStdString(pdf), kPageWidth, kPageHeight))
            state.SkipWithError("QCustomPlot did not save its PDF");
    std::error_code missing;
    state.counters["pdf_kb"] = double(std::filesystem::file_size(pdf, missing)) / 1024;
}

const bool g_registered = [] {
    benchmark::RegisterBenchmark("print/page/ours", [](benchmark::State& s) {
        PrintPages(s, 1);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("print/page/peer", SavePeerPdf)->Unit(benchmark::kMillisecond);
    // A long print takes seconds: one pass a run.
    benchmark::RegisterBenchmark("print/strip/ours", [](benchmark::State& s) { PrintPages(s, kStripPages); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
