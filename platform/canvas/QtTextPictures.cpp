// The font cache of the canvases on Qt and the pictures of the texts drawn in its fonts.

#include "platform/canvas/QtTextPictures_p.h"

#include "platform/canvas/QtCanvas_p.h"
#include "platform/core/StrUtils.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <list>

const CachedFont& FontFor(const TFontData& data)
{
    constexpr size_t kKept = 8;
    // Most recently used first; moving an entry to the front keeps every reference valid.
    thread_local std::list<CachedFont> kept;
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const CachedFont& f) { return f.Data == data; });
    if (found != kept.end()) {
        kept.splice(kept.begin(), kept, found);
        return kept.front();
    }
    const QFont font = MakeQFont(data);
    const QFontMetrics metrics(font);
    kept.push_front(CachedFont{data, font, metrics, metrics.ascent(), metrics.descent(), {}, {}});
    if (kept.size() > kKept)
        kept.pop_back();
    return kept.front();
}

const QFontMetrics& MetricsFor(const TFontData& data) { return FontFor(data).Metrics; }

namespace {

// Draws the text as the painter draws it on a canvas, in black with its background (opaque
// mode) red on white, with room around the cell for what glyphs put outside it, and reads
// the runs back.
TextPicture MakeTextPicture(const CachedFont& font, const QString& text, bool opaque)
{
    const QRgb untouched = qRgb(255, 255, 255), ink = qRgb(0, 0, 0), background = qRgb(255, 0, 0);
    const int width = font.Metrics.horizontalAdvance(text);
    const int height = font.Ascent + font.Descent;
    const int margin = height + 2;
    // Labels and titles make pictures of some thousand pixels. A text in a huge font (a file
    // may ask for any size) would make one of hundreds of millions, read pixel by pixel,
    // where the painter draws only what the clip lets through.
    constexpr long long kLargestPicture = 1 << 20;
    if ((width + 2LL * margin) * (height + 2LL * margin) > kLargestPicture)
        return {{}, false};
    QImage image(width + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    image.fill(untouched);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
        p.setBackground(QColor(background));
        p.translate(margin, margin);
        if (opaque)
            p.fillRect(QRect(0, 0, width, height), QColor(background));
        p.setFont(font.Font);
        p.setPen(QColor(ink));
        p.drawText(QPoint(0, font.Ascent), text);
    }
    TextPicture picture;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            const QRgb pixel = line[x] & 0xFFFFFF;
            if (pixel == (untouched & 0xFFFFFF)) {
                ++x;
                continue;
            }
            const bool edge = x == 0 || y == 0 || y == image.height() - 1;
            if ((pixel != (ink & 0xFFFFFF) && pixel != (background & 0xFFFFFF)) || edge)
                return {{}, false};
            const int start = x;
            while (x < image.width() && (line[x] & 0xFFFFFF) == pixel)
                ++x;
            if (x == image.width())
                return {{}, false};
            picture.Runs.push_back({y - margin, start - margin, x - margin, pixel == (ink & 0xFFFFFF)});
        }
    }
    return picture;
}

}  // namespace

const TextPicture& TextPictureFor(const CachedFont& font, const std::string& text, bool opaque)
{
    constexpr size_t kKeptPictures = 1024;
    auto& pictures = font.Pictures[opaque ? 1 : 0];
    if (const auto found = pictures.find(text); found != pictures.end())
        return found->second;
    if (pictures.size() >= kKeptPictures)
        pictures.clear();
    const QString utf16 = QString::fromStdU16String(Win1252ToUtf16(text));
    return pictures.emplace(text, MakeTextPicture(font, utf16, opaque)).first->second;
}
