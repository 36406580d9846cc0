// The plot's data files: a million points saved as text and loaded again, each beside its
// floor in the same run. Saving's floor writes the same numbers with std::to_chars between
// the same separators; loading's floor reads the file and parses every number with
// std::from_chars into fresh arrays, as a reader without a plot would.

#include "bench/BenchSupport.h"

#include "platform/core/Streams.h"
#include "plot/control/iPlot.h"
#include "plot/objects/iPlotChannel.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFilePoints = 1000000;

std::string DataFilePath(const char* figure)
{
    return std::string("data_") + figure + "_" + std::to_string(getpid()) + ".txt";
}

// A plot of one channel holding the points of the ingest figures: X the point's number, Y
// the signal.
std::unique_ptr<TiPlot> SignalPlot()
{
    auto plot = std::make_unique<TiPlot>(nullptr);
    const std::vector<double> y = SignalValues(kFilePoints);
    TiPlotChannel* channel = plot->GetChannel(0);
    for (int i = 0; i < kFilePoints; ++i)
        channel->AddXY(i, y[std::size_t(i)]);
    return plot;
}

void SaveData(benchmark::State& state)
{
    const std::unique_ptr<TiPlot> plot = SignalPlot();
    const std::string path = DataFilePath("save");
    for (auto _ : state)
        plot->SaveDataToFile(path);
    std::remove(path.c_str());
    state.counters["per"] = kFilePoints;
}

void SaveDataFloor(benchmark::State& state)
{
    const std::vector<double> y = SignalValues(kFilePoints);
    const std::string path = DataFilePath("save_floor");
    for (auto _ : state) {
        std::string text = "Channel 1(X)\tChannel 1(Y)\r\n";
        char number[32];
        for (int i = 0; i < kFilePoints; ++i) {
            text.append(number, std::to_chars(number, number + sizeof number, double(i)).ptr);
            text += '\t';
            text.append(number, std::to_chars(number, number + sizeof number, y[std::size_t(i)]).ptr);
            text += "\r\n";
        }
        WriteFileBytes(path, text.data(), text.size());
    }
    std::remove(path.c_str());
    state.counters["per"] = kFilePoints;
}

// Each run loads the file into a new plot of one channel; making and freeing the plot are
// not part of the figure.
void LoadData(benchmark::State& state)
{
    const std::string path = DataFilePath("load");
    SignalPlot()->SaveDataToFile(path);
    for (auto _ : state) {
        state.PauseTiming();
        auto plot = std::make_unique<TiPlot>(nullptr);
        state.ResumeTiming();
        plot->LoadDataFromFile(path);
        state.PauseTiming();
        if (plot->GetChannel(0)->GetCount() != kFilePoints)
            state.SkipWithError("the file did not load its points");
        plot.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    state.counters["per"] = kFilePoints;
}

void LoadDataFloor(benchmark::State& state)
{
    const std::string path = DataFilePath("load_floor");
    SignalPlot()->SaveDataToFile(path);
    for (auto _ : state) {
        const std::string text = ReadFileBytes(path);
        std::vector<double> xs, ys;
        const char* at = text.data() + text.find('\n') + 1;
        const char* end = text.data() + text.size();
        while (at < end) {
            double x = 0, y = 0;
            at = std::from_chars(at, end, x).ptr + 1;
            at = std::from_chars(at, end, y).ptr + 2;
            xs.push_back(x);
            ys.push_back(y);
        }
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
        if (xs.size() != std::size_t(kFilePoints))
            state.SkipWithError("the floor did not read every point");
    }
    std::remove(path.c_str());
    state.counters["per"] = kFilePoints;
}

const bool g_registered = [] {
    benchmark::RegisterBenchmark("data_file/save/ours", SaveData)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("data_file/save/floor", SaveDataFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("data_file/load/ours", LoadData)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("data_file/load/floor", LoadDataFloor)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
