#pragma once
// Pictures that tests leave in their build folder for a person to look at.

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageCodecs.h"

#include <fstream>
#include <string>

inline void SavePNG(const TBitmap& picture, const std::string& path)
{
    const TBytes png = EncodePNG(picture, 6);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}
