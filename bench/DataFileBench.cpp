// The plot's data files: a million points saved as text and loaded again, each beside its
// floor, the same work done plainly, in the same run.
//
// Saving's floor writes the same bytes the same way: the numbers formatted by std::to_chars
// at the file's 15 significant digits, gathered into blocks of the size the plot writes, each
// block written to a new file, then one sync and the rename over the old file. Its bytes are
// checked against the plot's before it is timed.
//
// Loading's floor reads the file into a buffer of the file's size and parses every number
// with std::from_chars into two arrays reserved for the rows, as a reader without a plot would.
//
// The work of each is done in one function, which callgrind counts alone (scripts/bench.sh:
// --toggle-collect); the page faults of a load are counted beside its time.

#include "bench/BenchSupport.h"

#include "platform/core/Streams.h"
#include "plot/control/iPlot.h"
#include "plot/objects/iPlotChannel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFilePoints = 1000000;
// What the plot gathers before each write of a data file.
constexpr std::size_t kSaveBlockBytes = std::size_t(1) << 20;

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

long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// A number as the data file writes it: std::to_chars's general form at 15 significant
// digits, which differs from the file's only where it turns to an exponent: "E" and the
// exponent's digits alone ("1E15", "1E-6" for "1e+15", "1e-06"), and fixed digits still at
// the fifth place after the point ("0.0000123" for "1.23e-05").
char* FloorNumber(char* out, char* end, double value)
{
    char* stop = std::to_chars(out, end, value, std::chars_format::general, 15).ptr;
    char* e = std::find(out, stop, 'e');
    if (e == stop)
        return stop;
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), stop, exponent);
    if (exponent != -5) {
        *e = 'E';
        return std::to_chars(e + 1, end, exponent).ptr;
    }
    char* digits = out + (*out == '-');
    const std::string mantissa(digits, e);
    char* at = std::copy_n("0.0000", 6, digits);
    for (const char c : mantissa)
        if (c != '.')
            *at++ = c;
    return at;
}

bool WriteAll(int fd, const std::string& bytes)
{
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            return false;
        written += std::size_t(n);
    }
    return true;
}

std::string FileBytes(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[65536];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.append(chunk, n);
        std::fclose(file);
    }
    return bytes;
}

}  // namespace

// The work of each figure happens in these functions and nowhere else, so that callgrind can
// count the instructions of exactly that work.
[[gnu::noinline]] void SaveDataFileOurs(TiPlot& plot, const std::string& path) { plot.SaveDataToFile(path); }

[[gnu::noinline]] bool SaveDataFileFloor(const std::vector<double>& y, const std::string& path)
{
    const std::string temporary = path + ".floor";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool written = true;
    std::string text = "Channel 1(X)\tChannel 1(Y)\r\n";
    text.reserve(2 * kSaveBlockBytes);
    char number[32];
    for (std::size_t i = 0; i < y.size(); ++i) {
        text.append(number, FloorNumber(number, number + sizeof number, double(i)));
        text += '\t';
        text.append(number, FloorNumber(number, number + sizeof number, y[i]));
        text += "\r\n";
        if (text.size() >= kSaveBlockBytes) {
            written = written && WriteAll(fd, text);
            text.clear();
        }
    }
    written = WriteAll(fd, text) && written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    return written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

[[gnu::noinline]] void LoadDataFileOurs(TiPlot& plot, const std::string& path) { plot.LoadDataFromFile(path); }

[[gnu::noinline]] std::pair<std::vector<double>, std::vector<double>> LoadDataFileFloor(const std::string& path)
{
    std::pair<std::vector<double>, std::vector<double>> points;
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return points;
    struct stat info {};
    fstat(fd, &info);
    std::string text(std::size_t(info.st_size), '\0');
    for (std::size_t read = 0; read < text.size();) {
        const ssize_t n = ::read(fd, text.data() + read, text.size() - read);
        if (n <= 0) {
            text.resize(read);
            break;
        }
        read += std::size_t(n);
    }
    close(fd);
    // The rows counted by memchr's wide steps, as a reader of megabytes does.
    std::size_t rows = 0;
    for (const char* at = text.data();
         (at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(text.data() + text.size() - at)))) != nullptr;
         ++at)
        ++rows;
    auto& [xs, ys] = points;
    xs.reserve(rows);
    ys.reserve(rows);
    const char* at = text.data() + std::min(text.find('\n'), text.size()) + 1;
    const char* end = text.data() + text.size();
    while (at < end) {
        double x = 0, y = 0;
        at = std::from_chars(at, end, x).ptr + 1;
        at = std::from_chars(at, end, y).ptr + 2;
        xs.push_back(x);
        ys.push_back(y);
    }
    return points;
}

namespace {

void SaveData(benchmark::State& state)
{
    const std::unique_ptr<TiPlot> plot = SignalPlot();
    const std::string path = DataFilePath("save");
    for (auto _ : state)
        SaveDataFileOurs(*plot, path);
    std::remove(path.c_str());
    state.counters["per"] = kFilePoints;
}

void SaveDataFloor(benchmark::State& state)
{
    const std::vector<double> y = SignalValues(kFilePoints);
    const std::string path = DataFilePath("save_floor");
    const std::string ours = DataFilePath("save_ours");
    SignalPlot()->SaveDataToFile(ours);
    if (!SaveDataFileFloor(y, path) || FileBytes(path) != FileBytes(ours))
        state.SkipWithError("the floor does not write the bytes the plot writes");
    std::remove(ours.c_str());
    for (auto _ : state)
        if (!SaveDataFileFloor(y, path))
            state.SkipWithError("the floor could not write its file");
    std::remove(path.c_str());
    state.counters["per"] = kFilePoints;
}

// The page faults per run of a load, counted around the load alone.
void CountFaults(benchmark::State& state, long faults)
{
    state.counters["faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
    state.counters["per"] = kFilePoints;
}

// Each run loads the file into a new plot of one channel; making and freeing the plot are
// not part of the figure.
void LoadData(benchmark::State& state)
{
    const std::string path = DataFilePath("load");
    SignalPlot()->SaveDataToFile(path);
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plot = std::make_unique<TiPlot>(nullptr);
        state.ResumeTiming();
        const long before = PageFaults();
        LoadDataFileOurs(*plot, path);
        faults += PageFaults() - before;
        state.PauseTiming();
        if (plot->GetChannel(0)->GetCount() != kFilePoints)
            state.SkipWithError("the file did not load its points");
        plot.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    CountFaults(state, faults);
}

// Freeing the arrays is not part of the figure, as freeing the plot is not part of ours.
void LoadDataFloor(benchmark::State& state)
{
    const std::string path = DataFilePath("load_floor");
    SignalPlot()->SaveDataToFile(path);
    long faults = 0;
    for (auto _ : state) {
        const long before = PageFaults();
        auto points = LoadDataFileFloor(path);
        faults += PageFaults() - before;
        state.PauseTiming();
        if (points.first.size() != std::size_t(kFilePoints))
            state.SkipWithError("the floor did not read every point");
        points = {};
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    CountFaults(state, faults);
}

const bool g_registered = [] {
    benchmark::RegisterBenchmark("data_file/save/ours", SaveData)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("data_file/save/floor", SaveDataFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("data_file/load/ours", LoadData)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("data_file/load/floor", LoadDataFloor)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

bool CountDataFile(const std::string& figure)
{
    const std::string path = DataFilePath("count");
    std::unique_ptr<TiPlot> plot = SignalPlot();
    plot->SaveDataToFile(path);
    bool done = true;
    if (figure == "save/ours") {
        SaveDataFileOurs(*plot, path);
    } else if (figure == "save/floor") {
        done = SaveDataFileFloor(SignalValues(kFilePoints), path);
    } else if (figure == "load/ours") {
        TiPlot loaded(nullptr);
        LoadDataFileOurs(loaded, path);
        done = loaded.GetChannel(0)->GetCount() == kFilePoints;
    } else {
        done = figure == "load/floor" && LoadDataFileFloor(path).first.size() == std::size_t(kFilePoints);
    }
    std::remove(path.c_str());
    return done;
}
