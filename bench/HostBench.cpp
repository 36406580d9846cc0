// The host's figures: data lines per second through its GUI-free core with the main
// window's plot attached (wall and CPU time both), and the time from the program's start to
// its first painted main window.

#include "bench/BenchSupport.h"

#include "app/core/DeviceFile.h"
#include "app/core/HeadlessHost.h"
#include "app/core/HostCore.h"
#include "app/core/InputPath.h"
#include "app/core/Recording.h"
#include "app/core/SerialLink.h"
#include "app/forms/HostPlotControl.h"
#include "app/forms/QX5Main.h"
#include "platform/core/SerialPort.h"
#include "plot/control/iPlot.h"
#include "tools/simulator/MeterSimulator.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kHostLines = 20000;

std::string DevicePath(const std::string& device)
{
    return std::string(PRAVIX_SOURCE_DIR) + "/resources/devices/" + device;
}

std::string DataLines(const std::string& device, int count)
{
    TSimulatorConfig config;
    config.DevicePath = DevicePath(device);
    TMeterSimulator meter(config);
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += meter.NextDataLine();
    return lines;
}

std::string TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pravix-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The core with a device file loaded, its port open and the engineering record running; the
// lines arrive from memory, a thousand bytes at a time as the port delivers them. The points
// go into the plot of the host's main window (built from its form description, not shown):
// the plot's own cost per line is part of the figure. The record files are synced to the
// disk once per batch: the per-step sync is the disk's speed, not the core's.
void HostCoreLines(benchmark::State& state, const std::string& device)
{
    const std::string lines = DataLines(device, kHostLines);
    const std::string folder = TempFolder();
    TForm1 window(nullptr, std::make_unique<THeadlessPort>());
    THostPlotControl plot(*window.FindControl<TiPlot>("iPlot1"));
    THeadlessUi ui;
    THeadlessPort port;
    THeadlessDialogs dialogs;
    THostCore core(ui, plot, port, dialogs);
    THostContext& ctx = core.Context();
    SetMainWindowStartValues(ui);
    core.Timer55msTimer();
    ui.SetItemIndex("CBHostPort", 1);
    CBHostPortChange(ctx);
    dialogs.Answers = {DevicePath(device), folder + "/run.eng"};
    LoadDeviceFileClick(ctx);
    BTRecordEngrClick(ctx);
    core.Timer55msTimer();
    for (auto _ : state) {
        for (std::size_t at = 0; at < lines.size(); at += kMaxBytesPerTick)
            AssembleLines(ctx, std::string_view(lines).substr(at, kMaxBytesPerTick));
        FlushRecordFiles(ctx);
    }
    BTStopRecordClick(ctx);
    std::filesystem::remove_all(folder);
    // Lines per second follow from the times per batch: wall and process CPU both.
    state.counters["lines"] = kHostLines;
}

// Every numeric field of every line read into an array, and nothing else.
void HostCoreRaw(benchmark::State& state, const std::string& device)
{
    const std::string lines = DataLines(device, kHostLines);
    double fields[64];
    for (auto _ : state) {
        const char* at = lines.data();
        const char* end = at + lines.size();
        int field = 0;
        while (at < end) {
            double value = 0;
            const auto result = std::from_chars(at, end, value);
            fields[field & 63] = value;
            at = result.ptr;
            while (at < end && *at != '\t' && *at != '\n')
                ++at;
            field = at < end && *at == '\n' ? 0 : field + 1;
            ++at;
        }
        benchmark::DoNotOptimize(fields);
    }
    state.counters["lines"] = kHostLines;
}

double MonotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs this program again in its start-window mode (see the program's main) in a fresh
// folder and takes the time from the start until the child reports its painted window.
void StartToPaintedWindow(benchmark::State& state, const char* self)
{
    const std::string folder = TempFolder();
    const std::string report = folder + "/painted";
    double seconds = 0;
    for (auto _ : state) {
        std::filesystem::remove(report);
        const std::string arg = "--start-window=" + report;
        char* argv[] = {const_cast<char*>(self), const_cast<char*>(arg.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        const double start = MonotonicNow();
        pid_t child = 0;
        if (posix_spawn(&child, self, &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("the program could not start itself");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(child, &status, 0);
        double painted = 0;
        if (std::FILE* file = std::fopen(report.c_str(), "r")) {
            if (std::fscanf(file, "%lf", &painted) != 1)
                painted = 0;
            std::fclose(file);
        }
        if (painted == 0) {
            state.SkipWithError("the window reported no paint");
            break;
        }
        seconds = painted - start;
    }
    std::filesystem::remove_all(folder);
    state.counters["ms"] = seconds * 1000;
}

}  // namespace

void RegisterHostBenchmarks(const char* self)
{
    for (const char* device : {"fluorometer.dev", "backscatter.dev", "par.dev"}) {
        const std::string name = std::string(device).substr(0, std::string(device).find('.'));
        benchmark::RegisterBenchmark(("host/" + name + "/ours").c_str(),
                                     [device](benchmark::State& s) { HostCoreLines(s, device); })
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("host/" + name + "/raw").c_str(),
                                     [device](benchmark::State& s) { HostCoreRaw(s, device); })
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("start/ours", [self](benchmark::State& s) { StartToPaintedWindow(s, self); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

double StartWindowClock() { return MonotonicNow(); }
