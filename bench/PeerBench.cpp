// The peer: QCustomPlot, the plot library a scientist would otherwise pick, fed the same data
// and measured the same way as the plot's own figures: a shown 1000 x 600 window whose axis
// rectangle is the data rectangle ours lays out, antialiasing off as ours draws, the timed
// frame's picture saved as the PNG. The benchmark program is test tooling: with the event
// loop of the live figures it is the one place outside platform/ that includes Qt headers.

#include "bench/BenchSupport.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <qcustomplot.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// QCustomPlot in a shown window of the frame size, its axis rectangle fixed to `area`, with
// `graphs` graphs.
struct TPeerPlot {
    TPeerPlot(const TDataArea& area, int graphs)
    {
        Plot.setGeometry(0, 0, kFrameWidth, kFrameHeight);
        Plot.setNotAntialiasedElements(QCP::aeAll);
        Plot.axisRect()->setAutoMargins(QCP::msNone);
        Plot.axisRect()->setMargins(
            QMargins(area.Left, area.Top, kFrameWidth - area.Right, kFrameHeight - area.Bottom));
        for (int g = 0; g < graphs; ++g)
            Plot.addGraph();
        QObject::connect(&Plot, &QCustomPlot::afterReplot, [this] { ++Frames; });
    }

    void Show()
    {
        Plot.show();
        RunEventLoop(50);
    }
    void Paint() { Plot.replot(QCustomPlot::rpImmediateRefresh); }
    // What the window shows now: the last frame painted.
    void SaveShown(const char* png) { Plot.screen()->grabWindow(Plot.winId()).save(png); }
    QCPGraph* Graph(int index) { return Plot.graph(index); }

    QCustomPlot Plot;
    int Frames = 0;
};

}  // namespace

// The points of the peer's ingest figure: addData per point and, once a frame's worth of
// points, the X axis moved to the newest point (setRange), as a live program scrolls it. The
// one function callgrind counts for the peer (scripts/bench.sh: --toggle-collect).
[[gnu::noinline]] void IngestPointsPeer(QCPGraph* graph, QCPAxis* xAxis, const double* y, int count)
{
    constexpr double kSpan = 100;
    for (int i = 0; i < count; ++i) {
        graph->addData(i, y[i]);
        if (i % kPointsPerFrameScroll == 0)
            xAxis->setRange(i - kSpan, i);
    }
}

namespace {

// The peer's ingest pass by pass. Before each pass the graph is emptied: its room kept for a
// warm pass; for a refill given back to the C library, whose heap keeps the block, faulted in,
// for the growth that follows.
class TPeerIngest : public TTimedPasses {
public:
    explicit TPeerIngest(bool warm) : m_warm(warm), m_graph(m_plot.addGraph())
    {
        IngestPointsPeer(m_graph, m_plot.xAxis, m_y.data(), kIngestPoints);
    }

    double Pass() override
    {
        m_graph->data()->clear();
        if (!m_warm)
            m_graph->data()->squeeze(true, true);
        return SecondsOf([this] { IngestPointsPeer(m_graph, m_plot.xAxis, m_y.data(), kIngestPoints); });
    }

private:
    const std::vector<double> m_y = SignalValues(kIngestPoints);
    const bool m_warm;
    QCustomPlot m_plot;
    QCPGraph* m_graph;
};

// The memory the peer's points take, grown point by point as ours are.
void PeerBytes(benchmark::State& state, int points)
{
    const std::vector<double> y = SignalValues(points);
    double bytes = 0;
    for (auto _ : state) {
        QCustomPlot plot;
        QCPGraph* graph = plot.addGraph();
        const long long before = MemoryInUse();
        for (int i = 0; i < points; ++i)
            graph->addData(i, y[std::size_t(i)]);
        bytes = double(MemoryInUse() - before) / points;
    }
    state.counters["peer"] = bytes;
}

// As ours: one graph of `count` points shown whole; thinned to a few points per pixel column
// (adaptive sampling) when `sampled`, else every segment drawn. An empty frame shows the axes
// of the points and no points. Each pass repaints the window.
class TPeerFrame : public TTimedPasses {
public:
    TPeerFrame(int count, bool sampled, TFrameKind kind, const std::string& png)
        : m_count(count), m_kind(kind), m_png(png), m_peer(FrameDataArea(count), 1)
    {
        const std::vector<double> y = SignalValues(count);
        for (int i = 0; i < count; ++i) {
            m_keys[i] = i;
            m_values[i] = y[std::size_t(i)];
        }
        m_graph->setAdaptiveSampling(sampled);
        if (kind != TFrameKind::Empty)
            m_graph->setData(m_keys, m_values, true);
        const auto [low, high] = std::minmax_element(y.begin(), y.end());
        m_peer.Plot.xAxis->setRange(0, count - 1);
        m_peer.Plot.yAxis->setRange(*low, *high);
        m_peer.Show();
    }

    double Pass() override
    {
        if (m_kind == TFrameKind::NewPoints) {
            // As a ring of `count` points: the oldest go, and the X axis scrolls along.
            for (int i = 0; i < kFrameNewPoints; ++i, ++m_added)
                m_graph->addData(double(m_added), m_next[std::size_t(i)]);
            m_graph->data()->removeBefore(double(m_added - m_count));
            m_peer.Plot.xAxis->setRange(double(m_added - m_count), double(m_added - 1));
        } else if (m_kind == TFrameKind::FirstPaint) {
            m_graph->setData(m_keys, m_values, true);
        }
        return SecondsOf([this] { m_peer.Paint(); });
    }

    void Finish() override { m_peer.SaveShown(m_png.c_str()); }

private:
    const int m_count;
    const TFrameKind m_kind;
    const std::string m_png;
    TPeerPlot m_peer;
    QCPGraph* m_graph = m_peer.Graph(0);
    QVector<double> m_keys = QVector<double>(m_count);
    QVector<double> m_values = QVector<double>(m_count);
    const std::vector<double> m_next = SignalValues(kFrameNewPoints);
    long m_added = m_count;
};

// The live chart as the peer's own examples run one: the points added as they arrive, and
// once a frame the points beyond the ring removed, the X axis moved to the newest point and
// the plot replotted.
struct TPeerLiveChart {
    TPeerLiveChart() : Peer(LiveDataArea(), kLiveChannels)
    {
        Peer.Plot.yAxis->setRange(-1, kLiveChannels - 0.5);
        Add(0, kLivePrefill);
        Scroll();
        Peer.Show();
    }
    void Add(long first, long end)
    {
        for (long n = first; n < end; ++n)
            for (int c = 0; c < kLiveChannels; ++c)
                Peer.Graph(c)->addData(LiveX(n), LiveY(c, n));
        Newest = end - 1;
    }
    void Scroll()
    {
        for (int c = 0; c < kLiveChannels; ++c)
            Peer.Graph(c)->data()->removeBefore(LiveX(Newest - kLiveRing + 1));
        Peer.Plot.xAxis->setRange(LiveX(Newest) - kLiveSpanSeconds, LiveX(Newest));
    }

    TPeerPlot Peer;
    long Newest = 0;
};

// Frames on a fixed schedule of 1/60 s, each timer set to the next slot.
void PeerLive(benchmark::State& state)
{
    for (auto _ : state) {
        TPeerLiveChart chart;
        QTimer frameTimer;
        frameTimer.setTimerType(Qt::PreciseTimer);
        frameTimer.setSingleShot(true);
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        auto secondsSinceStart = [&start] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) * 1e-9;
        };
        long slot = 0;
        auto armNext = [&] {
            const double now = secondsSinceStart();
            slot = std::max(slot + 1, long(std::ceil(now * kLiveFrameRate)));
            frameTimer.start(int(std::ceil((double(slot) / kLiveFrameRate - now) * 1000)));
        };
        QObject::connect(&frameTimer, &QTimer::timeout, [&] {
            chart.Scroll();
            chart.Peer.Plot.replot();
            armNext();
        });
        armNext();
        const TLiveFigures figures = RunLiveChart([&chart](long first, long end) { chart.Add(first, end); },
                                                  [&chart] { return chart.Peer.Frames; });
        frameTimer.stop();
        state.counters["fps"] = figures.FramesPerSecond;
        state.counters["core"] = figures.Cores;
        state.counters["cpu_ms_per_frame"] = figures.CpuMsPerFrame;
        chart.Peer.SaveShown("live_peer.png");
    }
}

// One frame of the live chart apart from the event loop, as ours.
void PeerLiveFrame(benchmark::State& state)
{
    TPeerLiveChart chart;
    long added = kLivePrefill;
    for (auto _ : state) {
        chart.Add(added, added + kPointsPerFrameScroll);
        added += kPointsPerFrameScroll;
        chart.Scroll();
        chart.Peer.Paint();
    }
}

}  // namespace

std::unique_ptr<TTimedPasses> PeerIngestPasses(bool warm) { return std::make_unique<TPeerIngest>(warm); }

std::unique_ptr<TTimedPasses> PeerFramePasses(int count, bool sampled, TFrameKind kind, const std::string& png)
{
    return std::make_unique<TPeerFrame>(count, sampled, kind, png);
}

double GrowFreshPeerSeconds(const double* y, int points)
{
    QCustomPlot plot;
    QCPGraph* graph = plot.addGraph();
    return SecondsOf([&] { IngestPointsPeer(graph, plot.xAxis, y, points); });
}

bool CountIngestPeer(int points)
{
    const std::vector<double> y = SignalValues(points);
    QCustomPlot plot;
    QCPGraph* graph = plot.addGraph();
    // Warm, as the timed figure: the room made once, outside the counted loop.
    for (int i = 0; i < points; ++i)
        graph->addData(i, y[std::size_t(i)]);
    graph->data()->clear();
    IngestPointsPeer(graph, plot.xAxis, y.data(), points);
    return true;
}

void RegisterPeerBenchmarks()
{
    // Its ingest and the frames that carry goals are paired with ours (bench/PlotBench.cpp).
    for (const int points : kBytesPoints)
        benchmark::RegisterBenchmark(("bytes/peer/" + std::to_string(points)).c_str(), [points](benchmark::State& s) {
            PeerBytes(s, points);
        })->Iterations(1);
    const struct {
        const char* Name;
        int Count;
        bool Sampled;
        TFrameKind Kind;
    } frames[] = {
        // The peer's own thinning on: beside ours drawing every segment, and beside ours thinning.
        {"10k/sampled", kFramePointsSegments, true, TFrameKind::Static},
        {"10k/empty", kFramePointsSegments, false, TFrameKind::Empty},
    };
    for (const auto& frame : frames)
        RegisterPasses("frame/" + std::string(frame.Name) + "/peer", [frame] {
            return PeerFramePasses(frame.Count, frame.Sampled, frame.Kind, FramePngName(frame.Name, "peer"));
        });
    benchmark::RegisterBenchmark("frame/live16/peer", PeerLiveFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("live/peer", PeerLive)->Iterations(1)->Unit(benchmark::kSecond);
}
