/*
 * Helpers shared by the plot fuzz targets: registering the plot's object kinds, writing the input
 * to a scratch file, checking that a failed load left the plot unlocked, and painting the plot and
 * replaying its snapshot.
 */
#include "fuzz/FuzzPlot.h"

#include "fuzz/FuzzSupport.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Metafile.h"
#include "platform/core/Streams.h"
#include "plot/core/iPlotManagers.h"
#include "plot/objects/iPlotDataView.h"
#include "plot/objects/iPlotToolBar.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

void RegisterPlotKinds()
{
    // The registrations live in a function-local static, built on the first call and kept until
    // exit; later calls do nothing.
    static const std::vector<TiPlotKindRegistration> kinds = [] {
        std::vector<TiPlotKindRegistration> registrations;
        registrations.push_back(TiPlotKindRegistration::Of<TiPlotToolBar>(TiPlotObjectKind::ToolBar));
        registrations.push_back(TiPlotKindRegistration::Of<TiPlotDataView>(TiPlotObjectKind::DataView));
        return registrations;
    }();
}

const std::string& InputAsFile(const std::uint8_t* data, std::size_t size)
{
    // Every input uses the same path, so each call overwrites the previous file.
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
    // Each stage is guarded on its own, so a library error while painting still lets the snapshot
    // be played.
    ExpectingLibraryErrors([&] { plot.PaintToMetaFile(picture.Canvas()); });
    ExpectingLibraryErrors([&] {
        const TMetafile& snapshot = plot.GetSnapShotPicture()->Metafile();
        TBitmap page;
        page.SetSize(120, 80);
        snapshot.Play(page.Canvas(), TRect{0, 0, 120, 80});
        // The large rectangle plays the snapshot at a scale far beyond the size it was taken at.
        snapshot.Play(page.Canvas(), TRect{0, 0, 5100, 6600});  // a Letter page at 600 dpi
    });
}
