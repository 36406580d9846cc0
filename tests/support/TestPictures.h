#pragma once
// Pictures that tests save for a person to look at. Every one goes under one folder of the build,
// <build>/pictures, whatever folder the test program runs in, so none is left in the source tree.
//
//     SaveTestPicture(bitmap, "iPlotLegend_plot.png");          // <build>/pictures/iPlotLegend_plot.png
//     GrabWindow(form, TestPicturePath("editor_gallery/x.png"));  // subfolders are made as needed

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/core/Streams.h"

#include <filesystem>
#include <string>

inline std::string TestPicturePath(const std::string& name)
{
    const std::filesystem::path path = std::filesystem::path(PRAVIX_TEST_PICTURES) / name;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

inline void SaveTestPicture(const TBitmap& bitmap, const std::string& name)
{
    const TBytes png = EncodePNG(bitmap, 9);
    WriteFileBytes(TestPicturePath(name), png.data(), png.size());
}
