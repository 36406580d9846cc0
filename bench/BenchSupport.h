#pragma once
// What the benchmarks share: the sizes of the figures, the signal every plot is fed, the
// data rectangle both plots draw in, the live-chart driver, and the PNG a person looks at to
// see that both plots drew the same thing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBitmap;

namespace benchmark {
class State;
namespace internal {
class Benchmark;
}
}  // namespace benchmark

constexpr int kIngestPoints = 1000000;
// The point counts of the bytes-per-point figures: either side of 1M, where the growth slack
// of both plots differs.
constexpr int kBytesPoints[] = {900000, 1000000, 1100000};
constexpr int kFramePointsFast = 1000000;
constexpr int kFramePointsSegments = 10000;
constexpr int kFrameWidth = 1000;
constexpr int kFrameHeight = 600;
// Points added between two frames of the "new points every frame" figure.
constexpr int kFrameNewPoints = 1000;
// What a frame figure times: the shown points unchanged, a thousand new points scrolled in, the
// points' kept extremes rebuilt, or the axes of the points without the points.
enum class TFrameKind { Static, NewPoints, FirstPaint, Empty };

// The live chart: 16 channels, each fed 10,000 points a second into a ring of 100,000, so
// the X axis shows the last ten seconds.
constexpr int kLiveChannels = 16;
constexpr int kLivePointsPerSecond = 10000;
constexpr int kLiveRing = 100000;
constexpr double kLiveSpanSeconds = double(kLiveRing) / kLivePointsPerSecond;
// Points per channel added before the figure starts: the rings have wrapped.
constexpr long kLivePrefill = kLiveRing + kLiveRing / 5;
constexpr double kLiveSeconds = 10;
// The frame rate both plots are limited to.
constexpr int kLiveFrameRate = 60;
// A channel's Y values, a slow wave around the channel's number (the live chart's axis
// shows -1 .. 15.5).
double LiveY(int channel, long point);
double LiveX(long point);

// The two settings files loaded: a file of twice the channels must take about twice the work.
constexpr int kSettingsChannelsSmall = 4000;
constexpr int kSettingsChannelsLarge = 8000;

// The points between two X scrolls of the peer's ingest (its setRange once per frame): ten
// thousand points a second at 60 frames a second.
constexpr int kPointsPerFrameScroll = kLivePointsPerSecond / kLiveFrameRate;

// A slow wave with a fast ripple and noise, so every pixel column holds a real spread.
std::vector<double> SignalValues(int count);

void SaveBitmapPNG(const TBitmap& bitmap, const std::string& path);
// The PNG of a frame figure's timed frame, "frame_1M_static_ours.png" for frame "1M/static" and
// side "ours".
std::string FramePngName(const std::string& frame, const std::string& side);

// The rectangle a plot draws its data in, in the plot's pixels; Right and Bottom exclusive.
// The peer's axis rectangle is set to the one ours lays out, so both draw the same area.
struct TDataArea {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};
// Ours, laid out as the frame figures show one channel of `count` points and as the live
// chart shows sixteen.
TDataArea FrameDataArea(int count);
TDataArea LiveDataArea();

// What a live chart cost over the measured seconds: frames painted per second, cores used
// (process CPU time over wall time) and CPU milliseconds per frame.
struct TLiveFigures {
    double FramesPerSecond = 0;
    double Cores = 0;
    double CpuMsPerFrame = 0;
};
// Runs the event loop for kLiveSeconds as a live chart runs in a program: a precise timer
// every few milliseconds calls Feed(first, end) with the points that came due by the clock
// (point numbers from kLivePrefill on); the plot paints as it does in a program. Frames()
// answers the frames painted so far.
TLiveFigures RunLiveChart(const std::function<void(long, long)>& feed, const std::function<int()>& frames);
// Runs the event loop for the given milliseconds (windows get shown and painted).
void RunEventLoop(int milliseconds);

// The seconds `work` takes on the wall clock.
double SecondsOf(const std::function<void()>& work);

// One side of a figure that is timed pass by pass. Pass readies its work untimed, does it and
// answers the seconds of the timed part (negative when the work failed). Warm runs untimed
// right before each timed pass of a pair: one pass more, so that the timed pass meets the caches
// and memory that its own side left, as in a figure timed alone, not those of the other side's
// pass in between (a side with nothing to warm, such as a fresh process, does nothing there).
// Finish runs once after the last pass (a frame saves the picture of its timed frame there).
class TTimedPasses {
public:
    virtual ~TTimedPasses() = default;
    virtual double Pass() = 0;
    virtual void Warm() { Pass(); }
    virtual void Finish() {}
};

// A figure of one side's passes; the figure is registered with manual time.
void TimePasses(benchmark::State& state, TTimedPasses& passes);
// A figure of two sides' passes taken in turn, ours then the other's, each timed on its own
// (registered with manual time). A stretch in which the machine is slow, busy with others'
// work or giving back memory it took, slows both passes of a pair alike and leaves their ratio,
// where two figures timed apart each meet other stretches. Reports the median pass of each
// side ("ours_ms", "other_ms") and the median of the pairs' ratios, ours over the other's
// ("ratio"): a goal between the two is judged on that ratio.
void TimePairs(benchmark::State& state, TTimedPasses& ours, TTimedPasses& other);
// Registers a figure of one side's passes, or of two sides' passes in turn, in milliseconds;
// the sides are made afresh for each run of the figure.
using TPassesMaker = std::function<std::unique_ptr<TTimedPasses>()>;
benchmark::internal::Benchmark* RegisterPasses(const std::string& name, const TPassesMaker& make);
benchmark::internal::Benchmark* RegisterPair(const std::string& name, const TPassesMaker& makeOurs,
                                             const TPassesMaker& makeOther);

// The bytes the process has in use: the heap's chunks in use and every mapped block (touched
// or not, so growth slack counts), for counting bytes per point whatever allocates them.
long long MemoryInUse();

// Each benchmark file registers its figures; the program's main calls them once the
// application object exists.
// `self` is this program, which some figures run again as a fresh process.
void RegisterPlotBenchmarks(const char* self);
void RegisterPeerBenchmarks();
void RegisterHostBenchmarks(const char* self);
void RegisterEditorBenchmarks();
// The clock both processes of the start-window figure read.
double StartWindowClock();

// One ingest run outside the benchmark library, for counting its instructions under
// callgrind: `points` points into a warm ring through the named form ("standard", "compact",
// "compact_interval", "full_feature") or through the peer ("peer"). The points are added by
// IngestPointsOurs / IngestPointsPeer alone, the functions callgrind is told to count.
// Answers false for an unknown name.
bool CountIngest(const std::string& name, int points);
bool CountIngestPeer(int points);
// One frame of a million points painted outside the benchmark library, for counting its
// instructions under callgrind: "first_paint" paints the frame after a point's value was
// written back (PaintFrameOurs), "floor" paints the same frame without its points
// (PaintFrameOurs) and makes one tight pass over the points' records (FrameFloorPass).
// Answers false for another name.
bool CountFrame(const std::string& what);
// The seconds of one first growth of `points` points in this process, which has held none
// before: through a form ("standard" ...), that form's floor ("standard-floor" ...: its
// records written into fresh memory) or the peer ("peer"). Negative for an unknown name.
double GrowFreshSeconds(const std::string& what, int points);
double GrowFreshPeerSeconds(const double* y, int points);

// The peer's sides of the figures paired with ours: a million points added into a graph whose
// room is kept (`warm`) or given back to the C library before each pass; a frame of `count`
// points in a shown window whose data rectangle is ours, thinned when `sampled`, whose picture
// is saved as `png` after the last pass.
std::unique_ptr<TTimedPasses> PeerIngestPasses(bool warm);
std::unique_ptr<TTimedPasses> PeerFramePasses(int count, bool sampled, TFrameKind kind, const std::string& png);
// One load of a settings file of `channels` channels outside the benchmark library, for
// counting its instructions under callgrind: the load is LoadSettingsOurs alone. Answers
// false when the file did not load its channels.
bool CountSettingsLoad(int channels);
// The same for the load's fuller floor (LoadSettingsFullerFloor alone): the file read, cut,
// looked up, its channels made and its values converted. Answers false when the channels
// were not made.
bool CountSettingsFullerFloor(int channels);
// One read and freeing of a form description of `components` components, for counting its
// instructions under callgrind: the work is ReadAndFreeFormOurs alone. Answers false when the
// form did not make its components.
bool CountFormReadAndFree(int components);
// One load of a file that makes `labels` labels, painted, and `objects` labels and X axes added
// from code, painted, each in a new plot, for counting their instructions under callgrind: the
// work is LoadCountedLabelsOurs / AddObjectsOurs alone. Answers false when the plot did not
// make its objects.
bool CountLabelCountFile(int labels);
bool CountAddFromCode(int objects);
// One save or load of a data file of a million points outside the benchmark library, for
// counting its instructions under callgrind: `figure` is "save/ours", "save/floor",
// "load/ours" or "load/floor", and the work is that of SaveDataFileOurs, SaveDataFileFloor,
// LoadDataFileOurs or LoadDataFileFloor alone. Answers false for an unknown figure or when
// the work was not done.
bool CountDataFile(const std::string& figure);
