#include "fuzz/FuzzPlot.h"

#include "fuzz/FuzzSupport.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Metafile.h"
#include "platform/core/Streams.h"
#include "plot/core/iPlotManagers.h"
#include "plot/objects/iPlotDataView.h"
#include "plot/objects/iPlotToolBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

void RegisterPlotKinds()
{
    static const std::vector<TiPlotKindRegistration> kinds = [] {
        std::vector<TiPlotKindRegistration> registrations;
        registrations.push_back(TiPlotKindRegistration::Of<TiPlotToolBar>(TiPlotObjectKind::ToolBar));
        registrations.push_back(TiPlotKindRegistration::Of<TiPlotDataView>(TiPlotObjectKind::DataView));
        return registrations;
    }();
}

const std::string& InputAsFile(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = ScratchFolder() + "/plot_input";
    WriteFileBytes(path, data, size);
    return path;
}

void ExpectPlotUnlocked(TiPlot& plot)
{
    if (plot.Updating() || !plot.GetLayoutManager()->Enabled()) {
        std::fprintf(stderr, "fuzz: a failed load left the plot locked\n");
        std::abort();
    }
}

void PaintAndPlaySnapshot(TiPlot& plot)
{
    plot.SetBounds(0, 0, 240, 160);
    TBitmap picture;
    picture.SetSize(240, 160);
    ExpectingLibraryErrors([&] { plot.PaintToMetaFile(picture.Canvas()); });
    ExpectingLibraryErrors([&] {
        const TMetafile& snapshot = plot.GetSnapShotPicture()->Metafile();
        TBitmap page;
        page.SetSize(120, 80);
        snapshot.Play(page.Canvas(), TRect{0, 0, 120, 80});
        snapshot.Play(page.Canvas(), TRect{0, 0, 5100, 6600});  // a Letter page at 600 dpi
    });
}

bool ObjectCountsWithin(std::string_view text, double budget)
{
    // The loader refuses a file whose counts pass this many objects ("... exceeds the 100000
    // objects a plot file may hold") before it makes any.
    constexpr long long kRefusedAbove = 100000;
    long long objects = 0;
    double weighted = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t equals = line.find('=');
        const std::size_t count = line.find("Count");
        if (equals == std::string_view::npos || count == std::string_view::npos || count > equals ||
            line.substr(0, equals).find('.') != std::string_view::npos)
            continue;
        long long value = 0;
        for (char c : line.substr(equals + 1)) {
            if (c >= '0' && c <= '9')
                value = std::min(value * 10 + (c - '0'), 1LL << 40);
            else if (c != ' ')
                break;
        }
        objects += value;
        weighted += double(value) * (line.substr(0, count).find("Label") != std::string_view::npos ? 1 : kObjectWeight);
    }
    return weighted <= budget || objects > kRefusedAbove;
}
