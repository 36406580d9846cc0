// Writes the seed pictures of the binary formats (BMP, JPEG, image list, metafile) from the
// program's own toolbar bitmaps and drawing, as the program writes them:
//     fuzz_make_seeds <fuzz/corpus>
// The seeds are kept in the repository; run this again when a writer changes.

#include "fuzz/FuzzSupport.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/canvas/ImageList.h"
#include "platform/canvas/Metafile.h"
#include "platform/core/Resources.h"

#include <cstdio>
#include <fstream>

namespace {

// Corpus folder from the command line. Every Write path is relative to it, so main sets it before
// any writer runs.
std::string g_corpus;

void Write(const std::string& name, const void* bytes, std::size_t size)
{
    // The subfolder (bmp, jpeg, ...) must already exist: the stream does not create folders, and a
    // failed open writes nothing without an error.
    std::ofstream(g_corpus + "/" + name, std::ios::binary)
        .write(static_cast<const char*>(bytes), std::streamsize(size));
}
void Write(const std::string& name, const TBytes& bytes) { Write(name, bytes.data(), bytes.size()); }

// The resource's presence is not checked: a missing or non-BMP resource leaves empty or foreign
// bytes, and LoadFromBytes throws on those.
void ToolbarBitmap(const char* name, TBitmap& bitmap)
{
    std::string bytes;
    ReadResource(name, bytes);
    bitmap.LoadFromBytes({bytes.begin(), bytes.end()});
}

void WriteBitmaps()
{
    // These three are written byte for byte as stored. The printer picture below is re-encoded by
    // the program's own BMP and JPEG writers.
    for (const char* name : {"ZOOM", "SMALLSAVE", "TESTPATTERN"}) {
        std::string bytes;
        ReadResource(name, bytes);
        Write("bmp/" + std::string(name) + ".bmp", bytes.data(), bytes.size());
    }
    TBitmap picture;
    ToolbarBitmap("PRINTER", picture);
    Write("bmp/printer-24bit.bmp", WriteBMP(picture));
    // Quality 75 baseline and quality 30 progressive with the fast DCT, so both JPEG decoding
    // paths get a seed.
    Write("jpeg/printer-baseline.jpg", EncodeJPEG(picture, 75, false, false));
    Write("jpeg/printer-progressive.jpg", EncodeJPEG(picture, 30, true, true));
}

void WriteImageList()
{
    TBitmap strip;
    ToolbarBitmap("SMALLZOOMIN", strip);
    // Each image is half the strip's width, so the one strip fills the two images the file name
    // names.
    TImageList list(strip.GetWidth() / 2, strip.GetHeight());
    list.Add(strip, clFuchsia);
    Write("image_list/two-images.iil", list.SaveToBytes());
}

void WriteMetafile()
{
    TMetafile metafile;
    metafile.SetWidth(200);
    metafile.SetHeight(100);
    {
        TMetafileCanvas canvas(metafile, "Pravix", "seed");
        canvas.Pen().SetColor(clRed);
        canvas.MoveTo(0, 0);
        canvas.LineTo(199, 99);
        canvas.Polyline({{0, 99}, {50, 10}, {120, 80}});
        canvas.Brush().SetColor(clYellow);
        canvas.Ellipse(10, 10, 60, 40);
        // Clipping, text turned by 900 tenths of a degree and a stretched bitmap give the metafile
        // reader more record kinds than lines and shapes.
        canvas.IntersectClipRect(TRect{5, 5, 190, 95});
        canvas.Font().SetEscapement(900);
        canvas.TextOut(100, 50, "Turbidity");
        TBitmap icon;
        ToolbarBitmap("SAVE", icon);
        canvas.StretchDraw(TRect{150, 10, 190, 50}, icon);
    }
    Write("metafile/drawing.emf", metafile.SaveToBytes());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder>\n");
        // A wrong argument count exits with 2 and writes nothing.
        return 2;
    }
    g_corpus = argv[1];
    StartPlatform();
    WriteBitmaps();
    WriteImageList();
    WriteMetafile();
    return 0;
}
