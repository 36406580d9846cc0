// Loading a plot's settings file: the host loads its own at start, and a file of thousands of
// channels must load in time that grows with the file, not with its square. The figure is
// taken at two sizes, beside the floor of any load of the same file: reading it, cutting it
// into lines and looking up each line's property; and beside a fuller floor that also makes
// the file's channels and converts every value.

#include "bench/BenchSupport.h"

#include "platform/core/Streams.h"
#include "plot/control/iPlot.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <vector>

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

// A value of the file as the fuller floor converts it: a number, or a text kept as it is.
enum class TValueKind { Number, Text };

// The property each name of the file stands for, and the kind of its value: a value that reads
// whole as a number is a number (integers, colours, flags and enumerations are saved as
// numbers), any other a text. Found before the figure, as a loader knows its properties.
struct TPropertyKinds {
    std::string Names;
    std::unordered_map<std::string_view, TValueKind> Kinds;
};

// The line's value after its "=", blanks cut on both sides.
std::string_view PropertyValue(std::string_view line)
{
    const std::size_t equals = line.find('=');
    std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r'))
        value.remove_suffix(1);
    return value;
}

bool ReadsAsNumber(std::string_view text, double& number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Calls Visit(line) for each line of the text, without its line end.
template <typename F>
void ForEachLine(std::string_view text, F&& Visit)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Visit(line);
        at = end + 1;
    }
}

// The floor: the file read, cut into lines, each line cut at its "=" and its property looked
// up in a hash table of the properties the file names. Nothing is set, nothing is made.
void LoadSettingsFloor(benchmark::State& state, int channels)
{
    const std::string path = SettingsFile(channels);
    const std::string names = ReadFileBytes(path);
    std::unordered_map<std::string_view, int> properties;
    ForEachLine(names, [&](std::string_view line) { properties.emplace(PropertyName(line), int(properties.size())); });
    for (auto _ : state) {
        const std::string text = ReadFileBytes(path);
        long found = 0;
        ForEachLine(text, [&](std::string_view line) {
            const auto property = properties.find(PropertyName(line));
            found += property == properties.end() ? 0 : property->second;
        });
        benchmark::DoNotOptimize(found);
    }
    std::remove(path.c_str());
}

void ReadPropertyKinds(const std::string& path, TPropertyKinds& kinds)
{
    kinds.Names = ReadFileBytes(path);
    ForEachLine(kinds.Names, [&](std::string_view line) {
        double number;
        const TValueKind kind = ReadsAsNumber(PropertyValue(line), number) ? TValueKind::Number : TValueKind::Text;
        const auto [known, added] = kinds.Kinds.emplace(PropertyName(line), kind);
        // A name whose values differ in kind is read as text.
        if (!added && known->second != kind)
            known->second = TValueKind::Text;
    });
}

// What the fuller floor converted: the numbers and the texts, in the order of the lines.
struct TConvertedValues {
    std::vector<double> Numbers;
    std::vector<std::string> Texts;
};

}  // namespace

// The fuller floor of a load: the file read, cut into lines, each line's property looked up,
// the channels its count names made in the plot (the plot's layout held back, as the load holds
// it), and each value converted: a number by from_chars, a text copied into a string of its
// own, as a property keeps it. Nothing is set. It happens here and nowhere else, so that
// callgrind can count it (scripts/bench.sh: --toggle-collect).
[[gnu::noinline]] void LoadSettingsFullerFloor(TiPlot& plot, const std::string& path, const TPropertyKinds& kinds,
                                               TConvertedValues& values)
{
    const std::string text = ReadFileBytes(path);
    plot.DisableLayoutManager();
    plot.BeginUpdate();
    ForEachLine(text, [&](std::string_view line) {
        const std::string_view name = PropertyName(line), value = PropertyValue(line);
        const auto property = kinds.Kinds.find(name);
        if (property == kinds.Kinds.end())
            return;
        double number = 0;
        if (property->second == TValueKind::Text)
            values.Texts.emplace_back(value);
        else if (ReadsAsNumber(value, number))
            values.Numbers.push_back(number);
        if (name == "ChannelCount")
            for (int made = 0; made < int(number); ++made)
                plot.AddChannel();
    });
    plot.EnableLayoutManager();
    plot.EndUpdate();
}

namespace {

// Each run into a new plot, as the load's figure; making and freeing the plot are not part
// of the figure.
void LoadSettingsFullerFloorFigure(benchmark::State& state, int channels)
{
    const std::string path = SettingsFile(channels);
    TPropertyKinds kinds;
    ReadPropertyKinds(path, kinds);
    for (auto _ : state) {
        state.PauseTiming();
        auto plot = std::make_unique<TiPlot>(nullptr);
        TConvertedValues values;
        state.ResumeTiming();
        LoadSettingsFullerFloor(*plot, path, kinds, values);
        state.PauseTiming();
        if (plot->ChannelCount() < channels)
            state.SkipWithError("the fuller floor did not make the channels");
        plot.reset();
        state.ResumeTiming();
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
    benchmark::RegisterBenchmark(("settings/" + std::to_string(kSettingsChannelsLarge) + "/fuller_floor").c_str(),
                                 [](benchmark::State& s) { LoadSettingsFullerFloorFigure(s, kSettingsChannelsLarge); })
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

bool CountSettingsFullerFloor(int channels)
{
    const std::string path = SettingsFile(channels);
    TPropertyKinds kinds;
    ReadPropertyKinds(path, kinds);
    TiPlot plot(nullptr);
    TConvertedValues values;
    LoadSettingsFullerFloor(plot, path, kinds, values);
    std::remove(path.c_str());
    return plot.ChannelCount() >= channels;
}
