// Raster drawing of one-pixel lines, the same lines as paths, and the pixel writer of pictures
// of plain words.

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

namespace {

QPointF Centre(TPoint p) { return {p.X + 0.5, p.Y + 0.5}; }

// One pixel's step along the segment from a to b.
QPointF Step(TPoint a, TPoint b)
{
    const double steps = std::max(std::abs(double(b.X) - a.X), std::abs(double(b.Y) - a.Y));
    return {(double(b.X) - a.X) / steps, (double(b.Y) - a.Y) / steps};
}

// Segments that follow on from each other, as one line through their pixel centres.
struct TChain {
    QPolygonF Points;
    TPoint End;
    QPointF LastStep;
    std::int64_t Position = 0;  // of the first pixel

    bool Continues(TPoint a) const { return !Points.isEmpty() && a.X == End.X && a.Y == End.Y; }
};

// The dashes of the slanted segment from a (its first pixel at `position`), each as a piece of
// `path` from the start of its first pixel to the start of the pixel after its last.
void AddDashes(QPainterPath& path, TPoint a, TPoint b, std::int64_t position, const std::vector<int>& pattern,
               int cycle)
{
    const QPointF step = Step(a, b);
    const std::int64_t steps = std::max(std::abs(std::int64_t(b.X) - a.X), std::abs(std::int64_t(b.Y) - a.Y));
    const auto at = [&](std::int64_t i) { return Centre(a) + (double(i) - 0.5) * step; };
    std::int64_t dashStart = -1;
    for (std::int64_t i = 0; i <= steps; ++i) {
        const bool on = i < steps && DashOn(pattern, cycle, position + i);
        if (on && dashStart < 0)
            dashStart = i;
        if (!on && dashStart >= 0) {
            path.moveTo(at(dashStart));
            path.lineTo(at(i));
            dashStart = -1;
        }
    }
}

}  // namespace

TThinLinePaths ThinLinePaths(const TPoint* points, size_t count, bool closed, TPenStyle style, const QRect& area)
{
    TThinLinePaths paths;
    const std::vector<int>& pattern = DashPattern(style);
    const int cycle = DashCycle(pattern);
    TChain chain;
    const auto finish = [&] {
        if (chain.Points.isEmpty())
            return;
        chain.Points.back() -= chain.LastStep / 2;
        if (cycle == 0) {
            paths.Solid.addPolygon(chain.Points);
        } else {
            QPainterPath run;
            run.addPolygon(chain.Points);
            paths.Dashed.push_back({run, qreal(chain.Position % cycle)});
        }
        chain.Points.clear();
    };
    ForEachSegment(points, count, closed, area, [&](TPoint a, TPoint b, std::int64_t position) {
        if (cycle != 0 && a.X != b.X && a.Y != b.Y) {
            finish();
            return AddDashes(paths.Solid, a, b, position, pattern, cycle);
        }
        const QPointF step = Step(a, b);
        if (!chain.Continues(a)) {
            finish();
            chain.Position = position;
            chain.Points << Centre(a) - step / 2;
        }
        chain.Points << Centre(b);
        chain.End = b;
        chain.LastStep = step;
    });
    finish();
    return paths;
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
