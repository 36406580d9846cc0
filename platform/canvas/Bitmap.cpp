/*
 * Holds a picture as a 32-bit RGB QImage behind a private struct, with a canvas made on first use
 * that draws on that image, and a transparency flag and colour. Every change to size, pixels or
 * transparency ends in Changed, which calls OnChange; the canvas reports its drawing through the
 * same hook. Loading takes only BMP bytes and first checks that the file holds the rows its header
 * declares; saving writes a 24-bit BMP through WriteBMP. BitmapAccess lets the codecs reach the
 * image directly.
 */
#include "platform/canvas/Bitmap.h"

#include "platform/canvas/ImageCodecs.h"
#include "platform/canvas/QtCanvas_p.h"
#include "platform/canvas/SystemColors.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Resources.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Streams.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace {

// Each missing name is reported once per process, compared without case; the mutex guards the
// shared set when several threads load at once.
void ReportMissingResourceOnce(const std::string& name)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> guard(lock);
    if (reported.insert(UpperCase(name)).second)
        std::fprintf(stderr, "Bitmap resource \"%s\" not found\n", name.c_str());
}

}  // namespace

struct TBitmap::Private {
    QImage Image;
    std::unique_ptr<TCanvas> Canvas;
    bool Transparent = false;
    TColor TransparentColor = clDefault;
};

QImage& BitmapAccess::Image(TBitmap& bitmap) { return bitmap.d->Image; }
const QImage& BitmapAccess::Image(const TBitmap& bitmap) { return bitmap.d->Image; }

TBitmap::TBitmap() : d(std::make_unique<Private>()) {}
TBitmap::~TBitmap() = default;

int TBitmap::GetWidth() const { return d->Image.width(); }
int TBitmap::GetHeight() const { return d->Image.height(); }
void TBitmap::SetWidth(int value) { SetSize(value, GetHeight()); }
void TBitmap::SetHeight(int value) { SetSize(GetWidth(), value); }
bool TBitmap::Empty() const { return d->Image.isNull(); }

void TBitmap::SetSize(int width, int height)
{
    // Negative sizes clamp to 0. An unchanged size returns without calling Changed.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == GetWidth() && height == GetHeight())
        return;
    // 1LL keeps the product in 64 bits: 100000 x 100000 = 10^10 would overflow an int.
    if (1LL * width * height > kMaxBitmapPixels)
        throw Exception("Picture too large: " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels.\nThe limit is " + std::to_string(kMaxBitmapPixels) + " pixels.");
    QImage image;
    // A zero side leaves a null image, so Empty is true. Otherwise the old picture is copied to
    // the top-left corner and any new area is black.
    if (width > 0 && height > 0) {
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(0);
        if (!d->Image.isNull()) {
            QPainter p(&image);
            p.drawImage(0, 0, d->Image);
        }
    }
    d->Image = image;
    Changed();
}

TCanvas& TBitmap::Canvas()
{
    if (!d->Canvas) {
        // Drawing on the canvas fires Changed through OnChange, the same as the other changes.
        d->Canvas = std::make_unique<TCanvas>(CreateImageDevice(d->Image));
        d->Canvas->OnChange = [this] { Changed(); };
    }
    return *d->Canvas;
}

void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this)
        return;
    d->Image = source.d->Image;
    d->Transparent = source.d->Transparent;
    d->TransparentColor = source.d->TransparentColor;
    Changed();
}

bool TBitmap::GetTransparent() const { return d->Transparent; }

void TBitmap::SetTransparent(bool value)
{
    if (value == d->Transparent)
        return;
    d->Transparent = value;
    Changed();
}

TColor TBitmap::GetTransparentColor() const
{
    // With no colour set, the bottom-left pixel is the transparent colour. An empty picture gives
    // black.
    if (d->TransparentColor != clDefault)
        return d->TransparentColor;
    if (Empty())
        return clBlack;
    return FromQRgb(d->Image.pixel(0, GetHeight() - 1));
}

void TBitmap::SetTransparentColor(TColor value)
{
    if (value == d->TransparentColor)
        return;
    d->TransparentColor = value;
    Changed();
}

void TBitmap::LoadFromFile(const std::string& fileName)
{
    const std::string bytes = ReadFileBytes(fileName);
    LoadFromBytes(TBytes(bytes.begin(), bytes.end()));
}

namespace {

std::uint32_t LittleEndian32(const std::vector<std::uint8_t>& b, size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// The sizes of a BMP's two kinds of header: the small OS/2 one, and the one of Windows and its
// later, longer forms.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

// A BMP must hold its whole header, and an uncompressed one all the rows its header declares:
// a file of a few bytes that claims a million columns would otherwise be made up pixel by
// pixel for seconds.
bool HoldsItsRows(const std::vector<std::uint8_t>& b)
{
    // 18 bytes hold the 14-byte file header plus the 4-byte header-size field read next.
    if (b.size() < 18)
        return false;
    const std::uint32_t header = LittleEndian32(b, 14);
    const bool core = header == kCoreHeaderSize;
    // A header size below 40, other than 12, is refused. So is a header longer than the bytes
    // after the file header.
    if ((!core && header < kInfoHeaderSize) || b.size() - 14 < header)
        return false;
    // Only compression 0 (plain rows) and 3 (bit fields) have rows of a fixed size to check.
    const std::uint32_t compression = core ? 0 : LittleEndian32(b, 30);
    if (compression != 0 && compression != 3)
        return true;  // run-length data has no fixed size
    const auto word = [&b](std::size_t at) { return std::int64_t(b[at] | b[at + 1] << 8); };
    // Core headers hold 16-bit sizes, info headers signed 32-bit ones. A negative height means
    // top-down rows, hence the abs below.
    const std::int64_t width = core ? word(18) : std::int32_t(LittleEndian32(b, 18));
    const std::int64_t height = core ? word(20) : std::int32_t(LittleEndian32(b, 22));
    const std::int64_t bits = core ? word(24) : word(28);
    // Rows pad to 4 bytes. For example, width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes.
    const std::int64_t stride = (std::abs(width) * bits + 31) / 32 * 4;
    // Pixel data starts at the offset stored at byte 10. If that offset points past the end, the
    // value is negative and the file is refused.
    const std::int64_t available = std::int64_t(b.size()) - std::int64_t(LittleEndian32(b, 10));
    // Dividing instead of multiplying avoids overflow. With a stride of 32 and 100 bytes
    // available, at most 3 rows fit. A stride of 0 needs no bytes.
    return available >= 0 && (stride == 0 || std::abs(height) <= available / stride);
}

}  // namespace

void TBitmap::LoadFromBytes(const std::vector<std::uint8_t>& bytes)
{
    QImage image;
    // Qt is asked for BMP only, and only data starting with "BM" reaches it. Every other failure
    // throws the same message.
    const bool isBmp = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    if (!isBmp || !HoldsItsRows(bytes) || !image.loadFromData(bytes.data(), int(bytes.size()), "BMP") || image.isNull())
        throw Exception("Bitmap image is not valid");
    // Converted so every loaded picture has the RGB32 format that SetSize makes and RgbRows reads.
    d->Image = image.convertToFormat(QImage::Format_RGB32);
    Changed();
}

void TBitmap::LoadFromResourceName(const std::string& name)
{
    std::string bytes;
    // A missing resource leaves an empty picture instead of throwing.
    if (!ReadResource(name, bytes)) {
        ReportMissingResourceOnce(name);
        SetSize(0, 0);
        return;
    }
    LoadFromBytes(TBytes(bytes.begin(), bytes.end()));
}

void TBitmap::SaveToFile(const std::string& fileName) const
{
    const TBytes bytes = WriteBMP(*this);
    WriteFileBytes(fileName, bytes.data(), bytes.size());
}

void TBitmap::Changed()
{
    if (OnChange)
        OnChange();
}
