// pravix_bench: the benchmark program. Run it through scripts/bench.sh, which builds it in
// release mode and prints the table of figures and goals.
//
// With --start-window=<file> it is instead the host program up to its first painted main
// window: it writes the clock at that moment to <file> and ends at once.
//
// With --count-ingest=<form>:<points> it adds that many points once through the named form
// (or the peer) and ends: scripts/bench.sh runs it under callgrind to count the instructions
// per point.
//
// With --grow-fresh=<what>:<points> it grows one list of that many points from empty, a
// fresh process for each run of the growing-fresh figures, and writes the seconds it took.
//
// With --count-settings=<channels> it loads a settings file of that many channels once, with
// --count-form=<components> it reads and frees a form description of that many components
// once, and ends: scripts/bench.sh counts their instructions under callgrind. So do
// --count-label-count-file=<labels> (a file that makes that many labels, loaded and painted)
// and --count-add-from-code=<objects> (that many labels and X axes added from code, painted).
//
// With --count-settings-floor=<channels> it makes the settings load's fuller floor once, for
// callgrind alike.
//
// With --count-frame=<first_paint|floor> it paints one frame of a million points, or that
// frame's floor, once and ends: scripts/bench.sh counts the instructions under callgrind.
//
// With --count-data-file=<figure> it saves or loads a data file of a million points once,
// the plot's way or its floor's ("save/ours", "save/floor", "load/ours", "load/floor"), and
// ends: scripts/bench.sh counts its instructions under callgrind.

#include "bench/BenchSupport.h"

#include "app/forms/HostPort.h"
#include "app/forms/QX5Main.h"
#include "app/forms/password.h"
#include "app/forms/warning.h"
#include "platform/canvas/Bitmap.h"
#include "platform/gui/Application.h"
#include "platform/gui/TestHooks.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::string_view kStartWindowOption = "--start-window=";
constexpr std::string_view kCountIngestOption = "--count-ingest=";
constexpr std::string_view kCountSettingsOption = "--count-settings=";
constexpr std::string_view kGrowFreshOption = "--grow-fresh=";
constexpr std::string_view kCountFormOption = "--count-form=";
constexpr std::string_view kCountLabelCountFileOption = "--count-label-count-file=";
constexpr std::string_view kCountAddFromCodeOption = "--count-add-from-code=";
constexpr std::string_view kCountFrameOption = "--count-frame=";
constexpr std::string_view kCountSettingsFloorOption = "--count-settings-floor=";
constexpr std::string_view kCountDataFileOption = "--count-data-file=";

// One run of a counted figure of `size`, outside the benchmark library: 0 when it did its
// work, 2 when it did not or the size is not a positive number.
int CountRun(int argc, char** argv, std::string_view size, bool (*run)(int))
{
    Application->Initialize(argc, argv);
    const int count = std::atoi(std::string(size).c_str());
    return count > 0 && run(count) ? 0 : 2;
}

// The host program's own start, then its main window shown and painted whole.
int StartWindow(int argc, char** argv, const std::string& reportPath)
{
    Application->Initialize(argc, argv);
    Application->SetTitle("ZUV Host");
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(SelectHPForm);
    Application->CreateForm(PasswordForm);
    Form1->Show();
    TestHooks::PumpUntil([] { return Form1->Showing(); }, 5000);
    TBitmap window;
    TestHooks::GrabControl(*Form1, window);
    const double painted = StartWindowClock();
    if (std::FILE* report = std::fopen(reportPath.c_str(), "w")) {
        std::fprintf(report, "%.9f\n", painted);
        std::fclose(report);
    }
    // The figure ends at the paint; tearing the windows down is not part of it.
    std::fflush(nullptr);
    _exit(0);
}

std::string OwnPath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

// "<name>:<points>" cut in two; points 0 when missing.
std::pair<std::string, int> NameAndPoints(std::string_view text)
{
    const std::size_t colon = text.find(':');
    const int points = colon == std::string_view::npos ? 0 : std::atoi(std::string(text.substr(colon + 1)).c_str());
    return {std::string(text.substr(0, colon)), points};
}

int GrowFreshRun(int argc, char** argv, std::string_view whatAndPoints)
{
    Application->Initialize(argc, argv);
    const auto [what, points] = NameAndPoints(whatAndPoints);
    const double seconds = points > 0 ? GrowFreshSeconds(what, points) : -1;
    if (seconds < 0) {
        std::fprintf(stderr, "--grow-fresh=<what>:<points>, what a form, a form with -floor, or peer\n");
        return 2;
    }
    std::printf("%.9f\n", seconds);
    std::fflush(stdout);
    _exit(0);
}

int CountFrameRun(int argc, char** argv, std::string_view what)
{
    Application->Initialize(argc, argv);
    if (!CountFrame(std::string(what))) {
        std::fprintf(stderr, "--count-frame=<what>, what first_paint or floor\n");
        return 2;
    }
    return 0;
}

int CountDataFileRun(int argc, char** argv, std::string_view figure)
{
    Application->Initialize(argc, argv);
    if (CountDataFile(std::string(figure)))
        return 0;
    std::fprintf(stderr, "--count-data-file=<figure>, figure one of save/ours, save/floor, load/ours, load/floor\n");
    return 2;
}

int CountIngestRun(int argc, char** argv, std::string_view formAndPoints)
{
    Application->Initialize(argc, argv);
    const auto [name, points] = NameAndPoints(formAndPoints);
    const bool known = points > 0 && (name == "peer" ? CountIngestPeer(points) : CountIngest(name, points));
    if (!known) {
        std::fprintf(stderr, "--count-ingest=<form>:<points>, form one of standard, compact, compact_interval, "
                             "full_feature, peer\n");
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The figures are taken offscreen, whatever display the shell has.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(kStartWindowOption))
            return StartWindow(argc, argv, std::string(arg.substr(kStartWindowOption.size())));
        if (arg.starts_with(kCountIngestOption))
            return CountIngestRun(argc, argv, arg.substr(kCountIngestOption.size()));
        if (arg.starts_with(kGrowFreshOption))
            return GrowFreshRun(argc, argv, arg.substr(kGrowFreshOption.size()));
        if (arg.starts_with(kCountSettingsOption))
            return CountRun(argc, argv, arg.substr(kCountSettingsOption.size()), CountSettingsLoad);
        if (arg.starts_with(kCountFormOption))
            return CountRun(argc, argv, arg.substr(kCountFormOption.size()), CountFormReadAndFree);
        if (arg.starts_with(kCountLabelCountFileOption))
            return CountRun(argc, argv, arg.substr(kCountLabelCountFileOption.size()), CountLabelCountFile);
        if (arg.starts_with(kCountAddFromCodeOption))
            return CountRun(argc, argv, arg.substr(kCountAddFromCodeOption.size()), CountAddFromCode);
        if (arg.starts_with(kCountSettingsFloorOption))
            return CountRun(argc, argv, arg.substr(kCountSettingsFloorOption.size()), CountSettingsFullerFloor);
        if (arg.starts_with(kCountFrameOption))
            return CountFrameRun(argc, argv, arg.substr(kCountFrameOption.size()));
        if (arg.starts_with(kCountDataFileOption))
            return CountDataFileRun(argc, argv, arg.substr(kCountDataFileOption.size()));
    }
    Application->Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    static const std::string self = OwnPath();
    RegisterPlotBenchmarks(self.c_str());
    RegisterPeerBenchmarks();
    RegisterHostBenchmarks(self.c_str());
    RegisterEditorBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
