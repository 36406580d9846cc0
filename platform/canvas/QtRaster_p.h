#pragma once
// Platform-internal: one-pixel lines traced pixel by pixel or made into paths, and the writer
// that sets pixels straight into a picture of plain 32-bit words. A canvas on a picture draws
// its thin lines, solid fills, text runs and same-size images through them instead of through
// a painter; a canvas on a printer draws its thin lines as the paths.
//
//     TPixelWriter writer(image, state);  // the picture's pixels within the state's clip
//     TracePolyline(points.data(), points.size(), false, psDash, image.rect(),
//                   [&](int x, int y, bool on) { if (on) writer.Put(x, y, rgb); });
//     PutSolidPolyline(image, state, points, false);  // the same for a solid pen, faster

#include "platform/canvas/VisualLayer.h"

#include "platform/canvas/CanvasRecord.h"

#include <QImage>
#include <QPainterPath>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// One-pixel dash patterns: pixels on, off, on, off ... Empty for a solid pen.
const std::vector<int>& DashPattern(TPenStyle style);

// Whether DashPattern(style) has dashes, asked of every line without finding the pattern.
inline bool IsDashed(TPenStyle style)
{
    return style == psDash || style == psDot || style == psDashDot || style == psDashDotDot;
}

// The part of the segment from a to b inside `area` as parameters 0 <= t0 <= t1 <= 1 of the
// segment (Liang-Barsky); false when the segment misses the area.
inline bool ClipSegment(TPoint a, TPoint b, const QRect& area, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    // Each edge as p * t <= q: left, right, top, bottom.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.X) - area.left(), double(area.right()) - a.X, double(a.Y) - area.top(),
                         double(area.bottom()) - a.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

inline TPoint PointAt(TPoint a, TPoint b, double t)
{
    return {int(std::lround(a.X + t * (double(b.X) - a.X))), int(std::lround(a.Y + t * (double(b.Y) - a.Y)))};
}

// Whether the pixel at `position` along a line is on in the dash pattern.
inline bool DashOn(const std::vector<int>& pattern, int cycle, std::int64_t position)
{
    int p = int(position % cycle);
    size_t i = 0;
    while (p >= pattern[i]) {
        p -= pattern[i];
        ++i;
    }
    return i % 2 == 0;
}

// The sum of a dash pattern: the pixels after which it repeats (0 for a solid pen).
inline int DashCycle(const std::vector<int>& pattern)
{
    int cycle = 0;
    for (int n : pattern)
        cycle += n;
    return cycle;
}

// Calls visit(a, b, position) for the segments of a one-pixel polyline, each from a up to but
// not including b, `position` being its first pixel's place along the whole polyline (where
// the dash pattern stands there): every segment leaves out its end point, so inner vertices
// are drawn once and the final point not at all; a closed outline returns to its start.
// Only the pixels inside `area` matter, so each segment is first cut to it (with a margin,
// so that rounding the cut ends cannot move a visible pixel): far-off points would
// otherwise overflow the steps or trace a billion pixels nobody sees. A cut segment keeps the
// position the whole segment would have given it; segments that leave nothing are skipped.
template <typename Visit>
void ForEachSegment(const TPoint* points, size_t count, bool closed, QRect area, Visit&& visit)
{
    if (count == 0)
        return;
    const size_t ends = count + (closed ? 1 : 0);
    area.adjust(-2, -2, 2, 2);
    std::int64_t position = 0;
    for (size_t i = 0; i + 1 < ends; ++i) {
        const TPoint from = points[i], to = points[(i + 1) % count];
        const std::int64_t steps =
            std::max(std::abs(std::int64_t(to.X) - from.X), std::abs(std::int64_t(to.Y) - from.Y));
        const std::int64_t segmentEnd = position + steps;
        double t0, t1;
        if (steps != 0 && ClipSegment(from, to, area, t0, t1)) {
            const TPoint a = t0 > 0 ? PointAt(from, to, t0) : from;
            const TPoint b = t1 < 1 ? PointAt(from, to, t1) : to;
            if (a.X != b.X || a.Y != b.Y)
                visit(a, b, position + std::int64_t(std::llround(t0 * double(steps))));
        }
        position = segmentEnd;
    }
}

// Calls plot(x, y, on) for the pixels of a one-pixel polyline (the segments ForEachSegment
// gives), `on` telling a dash from a gap. The dash pattern starts afresh with every call.
template <typename Plot>
void TracePolyline(const TPoint* points, size_t count, bool closed, TPenStyle style, QRect area, Plot&& plot)
{
    const std::vector<int>& pattern = DashPattern(style);
    const int cycle = DashCycle(pattern);
    ForEachSegment(points, count, closed, area, [&](TPoint a, TPoint b, std::int64_t position) {
        int x = a.X, y = a.Y;
        const int dx = std::abs(b.X - x), dy = std::abs(b.Y - y);
        const int sx = x < b.X ? 1 : -1, sy = y < b.Y ? 1 : -1;
        int err = dx - dy;
        for (int step = std::max(dx, dy); step > 0; --step) {
            plot(x, y, cycle == 0 || DashOn(pattern, cycle, position));
            ++position;
            const int e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        }
    });
}

// A one-pixel polyline as paths, for a device that has no pixels of its own to trace (a
// printer, a PDF file): the same pixels as TracePolyline's, the dashes only, drawn with a pen
// of no width and flat ends. Each path runs half a pixel back from the pixel centres, so that
// a line from A to B covers A's pixel and leaves out B's as the traced line does.
// A renderer measures a pen's dashes along the line, or, on pixels, along the longer axis as
// the trace counts them: the two agree only on rows and columns. So runs along rows and
// columns keep the pen's dashes, each with the offset its first pixel has, and on slanted
// segments each dash is a piece of the solid path.
struct TThinLinePaths {
    struct TDashedRun {
        QPainterPath Path;
        qreal Offset;  // the place of the run's first pixel in the dash pattern
    };
    QPainterPath Solid;
    std::vector<TDashedRun> Dashed;
};
TThinLinePaths ThinLinePaths(const TPoint* points, size_t count, bool closed, TPenStyle style, const QRect& area);

// Whether the image keeps an opaque colour as the plain 32-bit word, so that drawing can
// write the words itself.
inline bool HoldsPlainWords(const QImage& image)
{
    const QImage::Format format = image.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// Sets pixels straight into an image of plain words, the pixels outside the image or the
// clip left alone: lines and points set a great many pixels, and QImage::setPixel checks and
// converts each of them; small pictures are drawn many times a paint, and a painter costs
// more to set up than they take to copy.
class TPixelWriter {
public:
    TPixelWriter(QImage& image, const TCanvasState& s)
        : m_bits(image.bits()), m_stride(image.bytesPerLine()), m_box{0, 0, image.width(), image.height()}
    {
        if (!s.Clipped)
            return;
        const std::vector<TRect>& rects = s.Clip.Rects();
        // A clip of one rectangle is its box; only a clip of several needs a look per pixel.
        if (rects.size() == 1)
            Limit(rects.front());
        else
            Limit(s.Clip.GetRgnBox());
        if (rects.size() > 1)
            m_region = &s.Clip;
    }

    // Leaves out the pixels outside r as well (an empty box leaves out every pixel).
    void Limit(const TRect& r)
    {
        m_box = {std::max(m_box.Left, r.Left), std::max(m_box.Top, r.Top), std::min(m_box.Right, r.Right),
                 std::min(m_box.Bottom, r.Bottom)};
    }

    void Put(int x, int y, QRgb rgb)
    {
        if (x >= m_box.Left && x < m_box.Right && y >= m_box.Top && y < m_box.Bottom &&
            (!m_region || m_region->PtInRegion(x, y)))
            Row(y)[x] = rgb;
    }

    // The pixels of a rectangle, in 64 bits: its edges may lie anywhere.
    void Fill(long long left, long long top, long long right, long long bottom, QRgb rgb)
    {
        ForEachPart(left, top, right, bottom, [&](int x0, int y0, int x1, int y1) {
            // A trace of many points is mostly short columns: one word a row. The word and the
            // stride in locals: through the captured ones the compiler read both again after
            // every store, which might have changed them.
            if (x1 - x0 == 1) {
                const QRgb word = rgb;
                const qsizetype stride = m_stride;
                uchar* at = reinterpret_cast<uchar*>(Row(y0) + x0);
                for (int y = y0; y < y1; ++y, at += stride)
                    *reinterpret_cast<QRgb*>(at) = word;
                return;
            }
            for (int y = y0; y < y1; ++y)
                std::fill(Row(y) + x0, Row(y) + x1, rgb);
        });
    }

    // An image of plain words with its top-left at (x, y), the pixels of `key` left out when
    // `keyed`.
    void Copy(const QImage& source, int x, int y, bool keyed, QRgb key)
    {
        const long long left = x, top = y;
        ForEachPart(left, top, left + source.width(), top + source.height(), [&](int x0, int y0, int x1, int y1) {
            for (int row = y0; row < y1; ++row) {
                const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(int(row - top))) + (x0 - left);
                QRgb* to = Row(row) + x0;
                for (int n = x1 - x0; n > 0; --n, ++from, ++to)
                    if (!keyed || (*from & 0xFFFFFF) != key)
                        *to = *from;
            }
        });
    }

private:
    uchar* m_bits;
    qsizetype m_stride;
    TRect m_box;
    const TRegion* m_region = nullptr;

    QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(m_bits + y * m_stride); }

    // Calls part(x0, y0, x1, y1) for each non-empty part of the rectangle that can be drawn.
    template <typename Part>
    void ForEachPart(long long left, long long top, long long right, long long bottom, Part&& part)
    {
        auto within = [&](const TRect& bounds) {
            const int x0 = int(std::max<long long>({left, bounds.Left, m_box.Left}));
            const int x1 = int(std::min<long long>({right, bounds.Right, m_box.Right}));
            const int y0 = int(std::max<long long>({top, bounds.Top, m_box.Top}));
            const int y1 = int(std::min<long long>({bottom, bounds.Bottom, m_box.Bottom}));
            if (x0 < x1 && y0 < y1)
                part(x0, y0, x1, y1);
        };
        if (!m_region)
            return within(m_box);
        for (const TRect& r : m_region->Rects())
            within(r);
    }
};

// A solid one-pixel polyline straight into a picture of plain words, within the state's clip:
// the pixels TracePolyline gives it.
void PutSolidPolyline(QImage& image, const TCanvasState& s, const std::vector<TPoint>& points, bool closed);
