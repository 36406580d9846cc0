// Raster drawing of one-pixel lines and the pixel writer of pictures of plain words.

#include "platform/canvas/QtRaster_p.h"

#include "platform/canvas/QtCanvas_p.h"

#include <utility>

// One-pixel dash patterns: pixels on, off, on, off ...
const std::vector<int>& DashPattern(TPenStyle style)
{
    static const std::vector<int> solid;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashDot;
    case psDashDotDot: return dashDotDot;
    default: return solid;
    }
}

// A solid one-pixel polyline straight into the picture, segment by segment: a trace is
// thousands of short lines a frame, and most of a dense one are columns. A segment along
// a row or a column is a run, from its start up to but not including its end, as the
// traced line sets it.
void PutSolidPolyline(QImage& image, const TCanvasState& s, const std::vector<TPoint>& points, bool closed)
{
    TPixelWriter writer(image, s);
    const QRgb rgb = ToQRgb(s.Pen.Color);
    const QRect area = image.rect();
    const size_t ends = points.size() + (closed ? 1 : 0);
    for (size_t i = 0; i + 1 < ends; ++i) {
        // The closing segment's end by a test, not a remainder: a division a segment
        // waited longer than the rest of a short column took.
        const TPoint segment[2] = {points[i], points[i + 1 < points.size() ? i + 1 : 0]};
        const TPoint from = segment[0], to = segment[1];
        if (from.X != to.X && from.Y != to.Y) {
            TracePolyline(segment, 2, false, psSolid, area, [&](int x, int y, bool) { writer.Put(x, y, rgb); });
            continue;
        }
        // The run as a rectangle, in 64 bits: the ends may lie anywhere.
        const auto span = [](long long a, long long b) { return a <= b ? std::pair{a, b} : std::pair{b + 1, a + 1}; };
        if (from.Y == to.Y) {
            const auto [left, right] = span(from.X, to.X);
            writer.Fill(left, from.Y, right, from.Y + 1LL, rgb);
        } else {
            const auto [top, bottom] = span(from.Y, to.Y);
            writer.Fill(from.X, top, from.X + 1LL, bottom, rgb);
        }
    }
}
