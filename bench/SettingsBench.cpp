// Loading a plot's settings file: the host loads its own at start, and a file of thousands of
// channels must load in time that grows with the file, not with its square. The figure is
// taken at two sizes, beside the floor of any load of the same file: reading it, cutting it
// into lines and looking up each line's property.

#include "bench/BenchSupport.h"

#include "platform/core/Streams.h"
#include "plot/control/iPlot.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <unordered_map>

namespace {

// A settings file of a strip chart with `channels` channels, as the plot saves it.
std::string SettingsFile(int channels)
{
    const std::string path = "settings_" + std::to_string(channels) + "_" + std::to_string(getpid()) + ".rbs";
    TiPlot plot(nullptr);
    while (plot.ChannelCount() < channels)
        plot.AddChannel();
    plot.SavePropertiesToFile(path);
    return path;
}

}  // namespace

// The load of a figure happens here and nowhere else, so that callgrind can count the
// instructions of exactly this call (scripts/bench.sh: --toggle-collect).
[[gnu::noinline]] void LoadSettingsOurs(TiPlot& plot, const std::string& path) { plot.LoadPropertiesFromFile(path); }

namespace {

// Each run loads the file into a new plot, as the host does at start; making and freeing the
// plot are not part of the figure.
void LoadSettings(benchmark::State& state, int channels)
{
    const std::string path = SettingsFile(channels);
    for (auto _ : state) {
        state.PauseTiming();
        auto plot = std::make_unique<TiPlot>(nullptr);
        state.ResumeTiming();
        LoadSettingsOurs(*plot, path);
        state.PauseTiming();
        if (plot->ChannelCount() != channels)
            state.SkipWithError("the file did not load its channels");
        plot.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}

// A line's property name: the text before its "=", after the prefix's full stop, blanks cut.
std::string_view PropertyName(std::string_view line)
{
    std::string_view name = line.substr(0, line.find('='));
    name = name.substr(name.find('.') == std::string_view::npos ? 0 : name.find('.') + 1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

// The floor: the file read, cut into lines, each line cut at its "=" and its property looked
// up in a hash table of the properties the file names. Nothing is set, nothing is made.
void LoadSettingsFloor(benchmark::State& state, int channels)
{
    const std::string path = SettingsFile(channels);
    const std::string names = ReadFileBytes(path);
    std::unordered_map<std::string_view, int> properties;
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = std::min(names.find('\n', at), names.size());
        properties.emplace(PropertyName(std::string_view(names).substr(at, end - at)), int(properties.size()));
        at = end + 1;
    }
    for (auto _ : state) {
        const std::string text = ReadFileBytes(path);
        const std::string_view view(text);
        long found = 0;
        for (std::size_t at = 0; at < view.size();) {
            std::size_t end = std::min(view.find('\n', at), view.size());
            std::string_view line = view.substr(at, end - at);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            const auto property = properties.find(PropertyName(line));
            found += property == properties.end() ? 0 : property->second;
            at = end + 1;
        }
        benchmark::DoNotOptimize(found);
    }
    std::remove(path.c_str());
}

const bool g_registered = [] {
    for (int channels : {kSettingsChannelsSmall, kSettingsChannelsLarge})
        benchmark::RegisterBenchmark(("settings/" + std::to_string(channels) + "/ours").c_str(),
                                     [channels](benchmark::State& s) { LoadSettings(s, channels); })
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("settings/" + std::to_string(kSettingsChannelsLarge) + "/floor").c_str(),
                                 [](benchmark::State& s) { LoadSettingsFloor(s, kSettingsChannelsLarge); })
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

bool CountSettingsLoad(int channels)
{
    const std::string path = SettingsFile(channels);
    TiPlot plot(nullptr);
    LoadSettingsOurs(plot, path);
    std::remove(path.c_str());
    return plot.ChannelCount() == channels;
}
