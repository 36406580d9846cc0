// The plot's own figures: ingest through the channel's add, honest bytes per point, frames
// painted in a shown window, and the live strip chart; each next to the plain-array loop that
// does the same work without a plot (the raw limit) where one exists.

#include "bench/BenchSupport.h"

#include "platform/canvas/Bitmap.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestHooks.h"
#include "plot/control/iPlot.h"
#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotChannel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct TFormCase {
    const char* Name;
    TiPlotDataStyle Style;
    // The bytes the form's values take in plain arrays.
    int RawBytes;
};

constexpr TFormCase kForms[] = {
    {"standard", ipdsStandard, 16},
    {"compact", ipdsCompact, 8},
    {"compact_interval", ipdsCompactInterval, 4},
    {"full_feature", ipdsFullFeature, 16},
};

const TFormCase* FormNamed(const std::string& name)
{
    for (const TFormCase& form : kForms)
        if (name == form.Name)
            return &form;
    return nullptr;
}

// A strip chart with its one channel in a data style, refusing points out of X order, with
// its X axis scrolling, axis tracking and running statistics on, as a live plot runs.
struct TIngestPlot {
    explicit TIngestPlot(TiPlotDataStyle style) : Channel(Plot.GetChannel(0))
    {
        Channel->SetDataStyle(style);
        Channel->SetAllowOutOfOrderXValues(false);
    }
    TiPlot Plot{nullptr};
    TiPlotChannel* Channel;
};

// A frame's points as the standard list keeps them: X, Y and a status word, 24 bytes a point.
struct TFrameRecord {
    double X;
    double Y;
    std::uint16_t Status;
};
static_assert(sizeof(TFrameRecord) == 24);

}  // namespace

// The paint of a frame figure happens here and nowhere else, so that callgrind can count the
// instructions of exactly one frame (scripts/bench.sh: --toggle-collect).
[[gnu::noinline]] void PaintFrameOurs(TiPlot& plot) { plot.Repaint(); }

// The points of an ingest figure go in here and nowhere else, so that callgrind can count
// the instructions of exactly this loop (scripts/bench.sh: --toggle-collect).
[[gnu::noinline]] void IngestPointsOurs(TiPlotChannel* channel, const double* y, int count)
{
    for (int i = 0; i < count; ++i)
        channel->AddXY(i, y[i]);
}

namespace {

// Our ingest pass by pass. Warm: into storage already there and touched (a ring buffer keeps
// its storage when cleared); refill: into a linear list cleared after it held as many points,
// growing again by its rule.
class TOurIngest : public TTimedPasses {
public:
    TOurIngest(TiPlotDataStyle style, bool warm) : m_plot(style)
    {
        if (warm)
            m_plot.Channel->SetRingBufferSize(kIngestPoints);
        IngestPointsOurs(m_plot.Channel, m_y.data(), kIngestPoints);
    }

    double Pass() override
    {
        m_plot.Channel->Clear();
        return SecondsOf([this] { IngestPointsOurs(m_plot.Channel, m_y.data(), kIngestPoints); });
    }

private:
    const std::vector<double> m_y = SignalValues(kIngestPoints);
    TIngestPlot m_plot;
};

void IngestRaw(benchmark::State& state)
{
    const std::vector<double> y = SignalValues(kIngestPoints);
    std::vector<double> xs, ys;
    for (auto _ : state) {
        state.PauseTiming();
        // Cleared, its touched storage kept.
        xs.resize(kIngestPoints);
        ys.resize(kIngestPoints);
        xs.clear();
        ys.clear();
        state.ResumeTiming();
        for (int i = 0; i < kIngestPoints; ++i) {
            xs.push_back(i);
            ys.push_back(y[std::size_t(i)]);
        }
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
        benchmark::ClobberMemory();
    }
    state.counters["per"] = kIngestPoints;
}

// A form's records written point by point from `records` on: the values in the precision the
// form keeps, the rest of a record zero, as a point's flags and attributes are written.
void WriteRecords(unsigned char* records, std::size_t recordBytes, const double* y, int points)
{
    for (std::size_t i = 0; i < std::size_t(points); ++i) {
        unsigned char* record = records + i * recordBytes;
        if (recordBytes == sizeof(float)) {
            const float value = float(y[i]);
            std::memcpy(record, &value, sizeof value);
        } else if (recordBytes == 2 * sizeof(float)) {
            const float values[] = {float(i), float(y[i])};
            std::memcpy(record, values, sizeof values);
        } else {
            const double values[] = {double(i), y[i]};
            std::memcpy(record, values, sizeof values);
            std::memset(record + sizeof values, 0, recordBytes - sizeof values);
        }
    }
    benchmark::DoNotOptimize(records);
    benchmark::ClobberMemory();
}

std::size_t RecordBytes(TiPlotDataStyle style) { return std::size_t(TIngestPlot(style).Channel->GetDataPointSize()); }

// A form's floor: its records written point by point into memory fresh from the system, as a
// list grown from empty gets it, with no plot around it. One mapping of the final size, large
// pages advised as the list advises them: no growth steps, no copies. Answers the seconds.
double FreshRecordsSeconds(TiPlotDataStyle style, const double* y, int points)
{
    const std::size_t recordBytes = RecordBytes(style);
    const std::size_t bytes = std::size_t(points) * recordBytes;
    void* block = MAP_FAILED;
    const double seconds = SecondsOf([&] {
        block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            return;
        madvise(block, bytes, MADV_HUGEPAGE);
        WriteRecords(static_cast<unsigned char*>(block), recordBytes, y, points);
    });
    if (block == MAP_FAILED)
        return -1;
    munmap(block, bytes);
    return seconds;
}

// The floor of a refill: the form's records written again into memory they were written into
// before, as a list refilled after a clear writes into the pages it kept.
void WarmRecords(benchmark::State& state, TiPlotDataStyle style)
{
    const std::vector<double> y = SignalValues(kIngestPoints);
    const std::size_t recordBytes = RecordBytes(style);
    std::vector<unsigned char> records(std::size_t(kIngestPoints) * recordBytes);
    WriteRecords(records.data(), recordBytes, y.data(), kIngestPoints);
    for (auto _ : state)
        WriteRecords(records.data(), recordBytes, y.data(), kIngestPoints);
    state.counters["per"] = kIngestPoints;
}

// The first growth of a list in a process that never held points: this program run again in
// its fresh-growth mode (see the program's main) for every pass, so that neither plot reuses
// memory an earlier pass faulted in. `what` is a form, a form with "-floor", or "peer".
class TFreshGrowth : public TTimedPasses {
public:
    TFreshGrowth(const char* self, const std::string& what)
        : m_self(self), m_arg("--grow-fresh=" + what + ":" + std::to_string(kIngestPoints))
    {
    }

    // The seconds the fresh process reports.
    double Pass() override
    {
        char* argv[] = {const_cast<char*>(m_self), const_cast<char*>(m_arg.c_str()), nullptr};
        int out[2];
        if (pipe(out) != 0)
            return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, m_self, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        double seconds = -1;
        if (std::FILE* report = fdopen(out[0], "r")) {
            if (std::fscanf(report, "%lf", &seconds) != 1)
                seconds = -1;
            std::fclose(report);
        } else {
            close(out[0]);
        }
        int status = 0;
        if (spawned == 0)
            waitpid(child, &status, 0);
        return spawned == 0 ? seconds : -1;
    }

    // Every pass is a process that never held points.
    void Warm() override {}

private:
    const char* m_self;
    const std::string m_arg;
};

// Everything `points` points hold in memory: the list grown point by point as a program grows
// it (with the slack its growth leaves), and the kept extremes a fast frame builds. Beside it
// what the record and the growth rule alone take: the capacity the rule reaches, in records.
void BytesPerPoint(benchmark::State& state, const TFormCase& form, int points)
{
    const std::vector<double> y = SignalValues(points);
    double bytes = 0;
    double rule = 0;
    for (auto _ : state) {
        TIngestPlot plot(form.Style);
        plot.Plot.SetBounds(0, 0, kFrameWidth, kFrameHeight);
        plot.Plot.GetXAxis(0)->SetTrackingEnabled(false);
        plot.Plot.GetXAxis(0)->SetMinSpan(0, points - 1);
        TBitmap bitmap;
        bitmap.SetSize(kFrameWidth, kFrameHeight);
        plot.Plot.iPaintTo(bitmap.Canvas());
        const long long before = MemoryInUse();
        IngestPointsOurs(plot.Channel, y.data(), points);
        plot.Plot.iPaintTo(bitmap.Canvas());
        bytes = double(MemoryInUse() - before) / points;
        rule = double(plot.Channel->GetMemoryUsed()) / points;
    }
    state.counters["ours"] = bytes;
    state.counters["rule"] = rule;
    state.counters["raw"] = form.RawBytes;
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults per page its points fill while a full-feature list of a million points grows
// from empty (1 when each 4 KiB page is faulted in once; below 1 where the kernel hands out
// large pages, each fault then filling many pages), in a process that has freed a
// block of 30 MiB, as a program does that clears a large list: the C library then keeps
// blocks up to that size in its own heap, where a block that grows may be copied into fresh
// memory.
void GrowthFaults(benchmark::State& state)
{
    void* freed = std::malloc(std::size_t(30) << 20);
    benchmark::DoNotOptimize(freed);
    std::free(freed);
    const std::vector<double> y = SignalValues(kIngestPoints);
    double perPage = 0;
    for (auto _ : state) {
        TIngestPlot plot(ipdsFullFeature);
        const long before = MinorFaults();
        IngestPointsOurs(plot.Channel, y.data(), kIngestPoints);
        const double pages = double(kIngestPoints) * plot.Channel->GetDataPointSize() / sysconf(_SC_PAGESIZE);
        perPage = double(MinorFaults() - before) / pages;
    }
    state.counters["faults_per_page"] = perPage;
}

// A plot in a shown 1000 x 600 window, painted as the window system asks it to; the frame
// figures time a repaint of the whole window, as the peer's.
struct TShownPlot {
    explicit TShownPlot(int channels)
    {
        Form.SetBounds(0, 0, kFrameWidth, kFrameHeight);
        Plot->SetParent(&Form);
        Plot->SetBounds(0, 0, kFrameWidth, kFrameHeight);
        while (Plot->ChannelCount() < channels)
            Plot->AddChannel();
        Plot->OnAfterPaint = [this](TObject*) { ++Frames; };
    }
    ~TShownPlot() { Plot->SetParent(nullptr); }

    void Show()
    {
        Form.Show();
        TestHooks::PumpUntil([this] { return Frames > 0; }, 5000);
    }
    // Paints the whole window now.
    void Paint() { PaintFrameOurs(*Plot); }
    TDataArea DataArea()
    {
        const TRect rect = Plot->GetDataViewRect();
        return {rect.Left, rect.Top, rect.Right, rect.Bottom};
    }
    TiPlotChannel* Channel(int index) { return Plot->GetChannel(index); }

    TForm Form{nullptr};
    std::unique_ptr<TiPlot> Plot = std::make_unique<TiPlot>(nullptr);
    int Frames = 0;
};

// One channel showing every one of `count` points, in a ring of `count` for new points; for
// an empty frame the axes as they would show the points, and no points.
void ShowSignal(TShownPlot& shown, int count, bool fast, TFrameKind kind)
{
    TiPlotChannel* channel = shown.Channel(0);
    channel->SetFastDrawEnabled(fast);
    if (kind == TFrameKind::NewPoints)
        channel->SetRingBufferSize(count);
    const std::vector<double> y = SignalValues(count);
    if (kind != TFrameKind::Empty)
        for (int i = 0; i < count; ++i)
            channel->AddXY(i, y[std::size_t(i)]);
    const auto [low, high] = std::minmax_element(y.begin(), y.end());
    shown.Plot->GetXAxis(0)->SetMinSpan(0, count - 1);
    shown.Plot->GetYAxis(0)->SetMinSpan(*low, *high - *low);
    shown.Show();
}

// A frame figure pass by pass: each pass repaints the whole window.
class TOurFrame : public TTimedPasses {
public:
    TOurFrame(int count, bool fast, TFrameKind kind, const std::string& png) : m_kind(kind), m_png(png), m_added(count)
    {
        ShowSignal(m_shown, count, fast, kind);
    }

    double Pass() override
    {
        TiPlotChannel* channel = m_shown.Channel(0);
        if (m_kind == TFrameKind::NewPoints) {
            // The ring drops as many old points; the X axis scrolls along.
            for (int i = 0; i < kFrameNewPoints; ++i, ++m_added)
                channel->AddXY(double(m_added), m_next[std::size_t(i)]);
        } else if (m_kind == TFrameKind::FirstPaint) {
            // Writing a point's value back makes the channel rebuild what it keeps between frames.
            channel->SetDataY(0, channel->GetDataY(0));
        }
        return SecondsOf([this] { m_shown.Paint(); });
    }

    // What the window shows is the timed frame's picture.
    void Finish() override { TestHooks::GrabWindow(m_shown.Form, m_png); }

private:
    const TFrameKind m_kind;
    const std::string m_png;
    TShownPlot m_shown{1};
    const std::vector<double> m_next = SignalValues(kFrameNewPoints);
    long m_added;
};

std::vector<TFrameRecord> SignalRecords(int count)
{
    const std::vector<double> y = SignalValues(count);
    std::vector<TFrameRecord> records(std::size_t(count), TFrameRecord{});
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = {double(i), y[i], 0};
    return records;
}

}  // namespace

// The floor of a frame's points: one tight pass over the records, X ascending, finding each
// pixel column's lowest and highest Y; a column's extremes stay in registers while its points
// last. What any frame of these points must at least read. The pass happens here
// and nowhere else, so that callgrind can count it (scripts/bench.sh: --toggle-collect).
[[gnu::noinline]] void FrameFloorPass(const TFrameRecord* points, int count, double scale, double* low, double* high)
{
    for (const TFrameRecord *point = points, *end = points + count; point != end;) {
        const int column = int(point->X * scale);
        double lowest = 1e300, highest = -1e300;
        do {
            // Written so that each folds the record's Y straight from memory; the floor's points
            // hold no NaN, so the order of the comparison changes nothing.
            lowest = lowest < point->Y ? lowest : point->Y;
            highest = highest > point->Y ? highest : point->Y;
            ++point;
        } while (point != end && int(point->X * scale) == column);
        low[column] = lowest;
        high[column] = highest;
    }
}

namespace {

constexpr double FrameScale(int count) { return (kFrameWidth - 1) / double(count - 1); }

void FrameFloor(benchmark::State& state, int count)
{
    const std::vector<TFrameRecord> records = SignalRecords(count);
    std::vector<double> low(kFrameWidth), high(kFrameWidth);
    for (auto _ : state) {
        FrameFloorPass(records.data(), count, FrameScale(count), low.data(), high.data());
        benchmark::DoNotOptimize(low.data());
        benchmark::DoNotOptimize(high.data());
        benchmark::ClobberMemory();
    }
}

// Sixteen channels in 100,000-point rings that have wrapped, the X axis scrolling over the
// last ten seconds.
void SetUpLiveChart(TShownPlot& shown)
{
    for (int c = 0; c < kLiveChannels; ++c)
        shown.Channel(c)->SetRingBufferSize(kLiveRing);
    shown.Plot->GetXAxis(0)->SetMinSpan(0, kLiveSpanSeconds);
    shown.Plot->GetYAxis(0)->SetMinSpan(-1, kLiveChannels + 0.5);
    for (long n = 0; n < kLivePrefill; ++n)
        for (int c = 0; c < kLiveChannels; ++c)
            shown.Channel(c)->AddXY(LiveX(n), LiveY(c, n));
    shown.Show();
}

void Live(benchmark::State& state)
{
    for (auto _ : state) {
        TShownPlot shown(kLiveChannels);
        SetUpLiveChart(shown);
        const TLiveFigures figures = RunLiveChart(
            [&shown](long first, long end) {
                for (long n = first; n < end; ++n)
                    for (int c = 0; c < kLiveChannels; ++c)
                        shown.Channel(c)->AddXY(LiveX(n), LiveY(c, n));
            },
            [&shown] { return shown.Frames; });
        state.counters["fps"] = figures.FramesPerSecond;
        state.counters["core"] = figures.Cores;
        state.counters["cpu_ms_per_frame"] = figures.CpuMsPerFrame;
        TestHooks::GrabWindow(shown.Form, "live_ours.png");
    }
}

// One frame of the live chart apart from the event loop and its timers: a frame's worth of
// new points for every channel (10,000 a second at 60 frames a second), then the window
// repainted. The same work as a frame of the live figure, in a figure that runs compare.
void LiveFrame(benchmark::State& state)
{
    TShownPlot shown(kLiveChannels);
    SetUpLiveChart(shown);
    long added = kLivePrefill;
    for (auto _ : state) {
        for (const long end = added + kPointsPerFrameScroll; added < end; ++added)
            for (int c = 0; c < kLiveChannels; ++c)
                shown.Channel(c)->AddXY(LiveX(added), LiveY(c, added));
        shown.Paint();
    }
}

}  // namespace

TDataArea FrameDataArea(int count)
{
    static std::map<int, TDataArea> known;
    if (!known.contains(count)) {
        TShownPlot shown(1);
        ShowSignal(shown, count, count > kFramePointsSegments, TFrameKind::Static);
        known[count] = shown.DataArea();
    }
    return known[count];
}

TDataArea LiveDataArea()
{
    static const TDataArea area = [] {
        TShownPlot shown(kLiveChannels);
        SetUpLiveChart(shown);
        return shown.DataArea();
    }();
    return area;
}

bool CountIngest(const std::string& name, int points)
{
    const TFormCase* form = FormNamed(name);
    if (!form)
        return false;
    const std::vector<double> y = SignalValues(points);
    TIngestPlot plot(form->Style);
    // Warm, as the timed figure: the ring's storage touched once, outside the counted loop.
    plot.Channel->SetRingBufferSize(points);
    for (int i = 0; i < points; ++i)
        plot.Channel->AddXY(i, y[std::size_t(i)]);
    plot.Channel->Clear();
    IngestPointsOurs(plot.Channel, y.data(), points);
    return true;
}

bool CountFrame(const std::string& what)
{
    const bool floor = what == "floor";
    if (!floor && what != "first_paint")
        return false;
    TShownPlot shown(1);
    ShowSignal(shown, kFramePointsFast, true, floor ? TFrameKind::Empty : TFrameKind::FirstPaint);
    if (floor) {
        const std::vector<TFrameRecord> records = SignalRecords(kFramePointsFast);
        std::vector<double> low(kFrameWidth), high(kFrameWidth);
        FrameFloorPass(records.data(), kFramePointsFast, FrameScale(kFramePointsFast), low.data(), high.data());
    } else {
        // As the timed figure: the value written back makes the channel rebuild what it keeps.
        TiPlotChannel* channel = shown.Channel(0);
        channel->SetDataY(0, channel->GetDataY(0));
    }
    shown.Paint();
    return true;
}

double GrowFreshSeconds(const std::string& what, int points)
{
    const std::vector<double> y = SignalValues(points);
    if (what == "peer")
        return GrowFreshPeerSeconds(y.data(), points);
    const bool floor = what.ends_with("-floor");
    const TFormCase* form = FormNamed(floor ? what.substr(0, what.size() - 6) : what);
    if (!form)
        return -1;
    if (floor)
        return FreshRecordsSeconds(form->Style, y.data(), points);
    TIngestPlot plot(form->Style);
    return SecondsOf([&] { IngestPointsOurs(plot.Channel, y.data(), points); });
}

void RegisterPlotBenchmarks(const char* self)
{
    // The figures with a goal against the peer take its passes in turn with ours (TimePairs).
    for (const bool warm : {true, false})
        for (const TFormCase& form : kForms)
            RegisterPair(
                "ingest/" + std::string(form.Name) + (warm ? "/warm" : "/refill") + "/pair",
                [style = form.Style, warm] { return std::make_unique<TOurIngest>(style, warm); },
                [warm] { return PeerIngestPasses(warm); });
    benchmark::RegisterBenchmark("ingest/warm/raw", IngestRaw)->Unit(benchmark::kMillisecond);
    for (const TFormCase& form : kForms)
        benchmark::RegisterBenchmark(("ingest/" + std::string(form.Name) + "/refill/floor").c_str(),
                                     [style = form.Style](benchmark::State& s) { WarmRecords(s, style); })
            ->Unit(benchmark::kMillisecond);
    // A few passes each: every pass starts a process.
    constexpr int kFreshRuns = 3;
    auto fresh = [self](const std::string& what) { return std::make_unique<TFreshGrowth>(self, what); };
    for (const TFormCase& form : kForms) {
        const std::string name = form.Name;
        RegisterPair(
            "ingest/" + name + "/growing-fresh/pair", [fresh, name] { return fresh(name); },
            [fresh] { return fresh("peer"); })
            ->Iterations(kFreshRuns);
        RegisterPasses("ingest/" + name + "/growing-fresh/floor", [fresh, name] {
            return fresh(name + "-floor");
        })->Iterations(kFreshRuns);
    }
    for (const int points : kBytesPoints)
        for (const TFormCase& form : kForms)
            benchmark::RegisterBenchmark(("bytes/" + std::string(form.Name) + "/" + std::to_string(points)).c_str(),
                                         [&form, points](benchmark::State& s) { BytesPerPoint(s, form, points); })
                ->Iterations(1);
    benchmark::RegisterBenchmark("growth_faults/full_feature", GrowthFaults)->Iterations(1);
    const struct {
        const char* Name;
        int Count;
        bool Fast;
        TFrameKind Kind;
        // Set for the frames held against the peer's same frame, thinned as ours when Fast.
        bool Paired;
    } frames[] = {
        {"1M/static", kFramePointsFast, true, TFrameKind::Static, true},
        {"1M/new_points", kFramePointsFast, true, TFrameKind::NewPoints, true},
        {"1M/first_paint", kFramePointsFast, true, TFrameKind::FirstPaint, true},
        {"10k/segments", kFramePointsSegments, false, TFrameKind::Static, true},
        // Thinned to each pixel column's extremes, as the peer's adaptive sampling thins.
        {"10k/fast", kFramePointsSegments, true, TFrameKind::Static, false},
        // What every frame costs besides its points: the frames' axes, grid and labels.
        {"1M/empty", kFramePointsFast, true, TFrameKind::Empty, false},
        {"10k/empty", kFramePointsSegments, false, TFrameKind::Empty, false},
    };
    for (const auto& frame : frames) {
        const TPassesMaker ours = [frame] {
            return std::make_unique<TOurFrame>(frame.Count, frame.Fast, frame.Kind, FramePngName(frame.Name, "ours"));
        };
        if (frame.Paired)
            RegisterPair("frame/" + std::string(frame.Name) + "/pair", ours, [frame] {
                return PeerFramePasses(frame.Count, frame.Fast, frame.Kind, FramePngName(frame.Name, "peer"));
            });
        else
            RegisterPasses("frame/" + std::string(frame.Name) + "/ours", ours);
    }
    for (const auto& [size, count] : {std::pair{"1M", kFramePointsFast}, std::pair{"10k", kFramePointsSegments}})
        benchmark::RegisterBenchmark(("frame/" + std::string(size) + "/floor_pass").c_str(), [count](
                                                                                                 benchmark::State& s) {
            FrameFloor(s, count);
        })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("frame/live16/ours", LiveFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("live/ours", Live)->Iterations(1)->Unit(benchmark::kSecond);
}
