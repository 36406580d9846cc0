// Placing many layout objects: a property file that only counts them ("LabelCount = 8000"
// took 49 s to load) and a program that adds them one by one (4,000 labels took 5.7 s), the
// lot then laid out and painted once, or only its levels read. Each figure is taken at two
// sizes; the table compares them, and a time that grows with the square of the count shows as
// a ratio near 4 where a linear one is near 2. The file load and the adds are also counted in
// instructions under callgrind (scripts/bench.sh), which the machine's speed cannot change.

#include "bench/BenchSupport.h"

#include "platform/canvas/Bitmap.h"
#include "platform/core/Streams.h"
#include "plot/control/iPlot.h"
#include "plot/core/iPlotLayoutManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

void Paint(TiPlot& plot)
{
    plot.SetBounds(0, 0, 640, 480);
    TBitmap bitmap;
    bitmap.SetSize(640, 480);
    plot.iPaintTo(bitmap.Canvas());
}

// A file of one line that makes `labels` labels; the caller removes it.
std::string CountedLabelsFile(int labels)
{
    const std::string path = "labels_" + std::to_string(labels) + "_" + std::to_string(getpid()) + ".txt";
    const std::string text = "File Type = Plot Config\r\nLabelCount = " + std::to_string(labels) + "\r\n";
    WriteFileBytes(path, text.data(), text.size());
    return path;
}

}  // namespace

// The work of each figure happens here and nowhere else, so that callgrind can count the
// instructions of exactly this call (scripts/bench.sh: --toggle-collect).
[[gnu::noinline]] void LoadCountedLabelsOurs(TiPlot& plot, const std::string& path)
{
    plot.LoadPropertiesFromFile(path);
    Paint(plot);
}

[[gnu::noinline]] void AddObjectsOurs(TiPlot& plot, int objects)
{
    for (int i = 0; i < objects; ++i)
        (i % 2 ? plot.AddXAxis() : plot.AddLabel());
    Paint(plot);
}

namespace {

// A new plot reads a file of one line and paints what it made.
void LoadCountedLabels(benchmark::State& state, int labels)
{
    const std::string path = CountedLabelsFile(labels);
    for (auto _ : state) {
        state.PauseTiming();
        auto plot = std::make_unique<TiPlot>(nullptr);
        state.ResumeTiming();
        LoadCountedLabelsOurs(*plot, path);
        state.PauseTiming();
        if (plot->LabelCount() != labels)
            state.SkipWithError("the file did not make its labels");
        plot.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}

// A program adds the labels and the axes itself, the layout manager on.
void AddObjects(benchmark::State& state, int objects)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto plot = std::make_unique<TiPlot>(nullptr);
        state.ResumeTiming();
        AddObjectsOurs(*plot, objects);
        state.PauseTiming();
        plot.reset();
        state.ResumeTiming();
    }
}

// A program adds labels only, each of which opens a level below all the others, then the
// levels are read: the placing alone, without the paint's drawing of thousands of captions.
// Making and freeing the plot are not part of a pass.
class TAddLabels : public TTimedPasses {
public:
    explicit TAddLabels(int labels) : m_labels(labels) {}

    double Pass() override
    {
        auto plot = std::make_unique<TiPlot>(nullptr);
        return SecondsOf([&] {
            for (int i = 0; i < m_labels; ++i)
                plot->AddLabel();
            benchmark::DoNotOptimize(plot->GetLayoutManager()->BottomCount());
        });
    }

private:
    const int m_labels;
};

const bool g_registered = [] {
    for (int labels : {8000, 16000})
        benchmark::RegisterBenchmark(("layout/label_count_file/" + std::to_string(labels) + "/ours").c_str(),
                                     [labels](benchmark::State& s) { LoadCountedLabels(s, labels); })
            ->Unit(benchmark::kMillisecond);
    for (int objects : {2000, 4000})
        benchmark::RegisterBenchmark(("layout/add_from_code/" + std::to_string(objects) + "/ours").c_str(),
                                     [objects](benchmark::State& s) { AddObjects(s, objects); })
            ->Unit(benchmark::kMillisecond);
    // Both sizes in turn, so that their ratio, the goal, is taken in the same moments.
    RegisterPair(
        "layout/add_labels/8000_4000/pair", [] { return std::make_unique<TAddLabels>(8000); },
        [] { return std::make_unique<TAddLabels>(4000); });
    return true;
}();

}  // namespace

bool CountLabelCountFile(int labels)
{
    const std::string path = CountedLabelsFile(labels);
    TiPlot plot(nullptr);
    LoadCountedLabelsOurs(plot, path);
    std::remove(path.c_str());
    return plot.LabelCount() == labels;
}

bool CountAddFromCode(int objects)
{
    TiPlot plot(nullptr);
    const int before = plot.LabelCount() + plot.XAxisCount();
    AddObjectsOurs(plot, objects);
    return plot.LabelCount() + plot.XAxisCount() == before + objects;
}
