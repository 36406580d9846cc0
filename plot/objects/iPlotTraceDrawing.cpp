// Trace drawing of the channels: the primitives both channel classes share (clipped segment,
// value-space polygon, markers) and every trace style of the strip-chart channel.

#include "plot/objects/iPlotTraceDrawing.h"

#include "components/iGPFunctions.h"
#include "components/iMath.h"
#include "platform/core/Assert.h"
#include "platform/core/Exceptions.h"
#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotChannel.h"
#include "plot/objects/iPlotFastColumns.h"
#include "plot/objects/iPlotTracePath.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

PRAVIX_PUBLISH(TiPlotMinMaxPoint)
PRAVIX_PUBLISH(TiMinMaxPoint)

// ---------------------------------------------------------------------------------------------
// Accumulators

void TiPlotMinMaxPoint::Clear()
{
    // Resets the accumulator to empty. The extremes start far outside the data, so the first
    // AddData normally replaces both. The after-run extremes start the same way, so MinYAfterRun >
    // MaxYAfterRun means no point has left the first point's pixel. The before-run extremes are
    // not reset here; the next pixel-aware AddData takes them from these fresh extremes.
    Empty = true;
    MaxY = -1e301;
    MinY = 1e301;
    LeadingRunEnded = false;
    MaxYAfterRun = -1e301;
    MinYAfterRun = 1e301;
}

// The first point of a column fixes its XPixel, X and FirstY. Every point widens MinY/MaxY and
// moves LastX/LastY. For example, Y values 3, 1, 5 give FirstY 3, MinY 1, MaxY 5 and LastY 5.
void TiPlotMinMaxPoint::AddData(double X, double Y, int XPixel)
{
    if (Empty) {
        Empty = false;
        this->XPixel = XPixel;
        this->X = X;
        FirstY = Y;
    }
    if (Y > MaxY)
        MaxY = Y;
    if (Y < MinY)
        MinY = Y;
    LastX = X;
    LastY = Y;
}

// Besides the plain extremes, tracks runs of points that share a Y pixel. The before-run extremes
// cover the points ahead of the column's final run. The after-run extremes cover the points after
// its leading run. For example, pixels 10, 12, 12 leave the before-run range holding only the
// first point. Pixels 10, 10, 12 leave the after-run range holding only the third point.
void TiPlotMinMaxPoint::AddData(double X, double Y, int XPixel, int YPixel)
{
    // The snapshot is taken before this point is added, so it excludes the run this point starts.
    // On the first point it copies the empty extremes, which leaves an inverted range.
    if (Empty || YPixel != LastYPixel) {
        MaxYBeforeRun = MaxY;
        MinYBeforeRun = MinY;
    }
    if (Empty) {
        FirstYPixel = YPixel;
    } else if (LeadingRunEnded || YPixel != FirstYPixel) {
        LeadingRunEnded = true;
        MaxYAfterRun = std::max(MaxYAfterRun, Y);
        MinYAfterRun = std::min(MinYAfterRun, Y);
    }
    AddData(X, Y, XPixel);
    LastYPixel = YPixel;
}

// Copies every field of the accumulator, the run tracking included, so the copy goes on
// accumulating exactly as the source would.
void TiPlotMinMaxPoint::AssignDown(const TiPlotMinMaxPoint& Source)
{
    Empty = Source.Empty;
    XPixel = Source.XPixel;
    X = Source.X;
    MaxY = Source.MaxY;
    MinY = Source.MinY;
    FirstY = Source.FirstY;
    LastY = Source.LastY;
    LastX = Source.LastX;
    LastYPixel = Source.LastYPixel;
    MaxYBeforeRun = Source.MaxYBeforeRun;
    MinYBeforeRun = Source.MinYBeforeRun;
    FirstYPixel = Source.FirstYPixel;
    LeadingRunEnded = Source.LeadingRunEnded;
    MaxYAfterRun = Source.MaxYAfterRun;
    MinYAfterRun = Source.MinYAfterRun;
}

// The extremes start far outside the data so the first non-null value normally replaces both.
// FirstValue marks that First and XPixel have not been set yet.
void TiMinMaxPoint::Clear()
{
    Empty = true;
    FirstValue = true;
    Max = -1e301;
    Min = 1e301;
}

// A Null value still marks the bucket non-empty but adds nothing to it. First and XPixel come from
// the first non-null value, so a bucket holding only Nulls is not Empty yet has no values.
void TiMinMaxPoint::AddData(double Value, bool Null, int XPixel)
{
    Empty = false;
    if (Null)
        return;
    if (FirstValue) {
        FirstValue = false;
        First = Value;
        this->XPixel = XPixel;
    }
    if (Value > Max)
        Max = Value;
    if (Value < Min)
        Min = Value;
    Last = Value;
}

// Throws if Source is not a TiMinMaxPoint; otherwise copies all of its state.
void TiMinMaxPoint::AssignDown(const TPersistent& Source)
{
    const auto* source = dynamic_cast<const TiMinMaxPoint*>(&Source);
    if (!source)
        throw Exception("Assign class must be TiMinMaxPoint");
    Empty = source->Empty;
    FirstValue = source->FirstValue;
    XPixel = source->XPixel;
    Max = source->Max;
    Min = source->Min;
    First = source->First;
    Last = source->Last;
}

namespace {

// A rectangle from two corners in either order, each empty extent grown to one pixel, with
// the coordinates exchanged while the axes are reversed.
TRect PixelBox(int x1, int y1, int x2, int y2, bool reverse)
{
    // Orders the corners, then widens a zero-width or zero-height box by one pixel. For example,
    // (5,10)-(5,3) gives Left 5, Top 3, Right 6, Bottom 10. When reversed, the same box becomes
    // Left 3, Top 5, Right 10, Bottom 6.
    TRect r = Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    if (r.Right == r.Left)
        ++r.Right;
    if (r.Bottom == r.Top)
        ++r.Bottom;
    return reverse ? Rect(r.Top, r.Left, r.Bottom, r.Right) : r;
}

// A two-point polyline, so the line is drawn with the canvas's current pen.
void Line(TCanvas& canvas, TPoint a, TPoint b) { canvas.Polyline({a, b}); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Primitives of every channel

bool TiPlotChannelCustom::AxesValid() { return GetXAxis() && GetYAxis(); }

// Both pixels are 0 when either axis is missing. The pair is not exchanged for reversed axes;
// callers such as GetMarkerPoint do that.
void TiPlotChannelCustom::GetPointPixels(double X, double Y, int& PX, int& PY)
{
    PX = 0;
    PY = 0;
    if (!AxesValid())
        return;
    PX = GetXAxis()->PositionToPixels(X);
    PY = GetYAxis()->PositionToPixels(Y);
}

// Linear interpolation of Y at X along the line through the two points. For example, (0,0)-(10,20)
// at X 5 gives 10. A vertical line has no such Y and gives 0.
double TiPlotChannelCustom::GetNewY(double X1, double Y1, double X2, double Y2, double X)
{
    if (X1 == X2)
        return 0;
    return Y1 + (Y2 - Y1) * (X - X1) / (X2 - X1);
}

double TiPlotChannelCustom::GetNewX(double X1, double Y1, double X2, double Y2, double Y)
{
    // A horizontal line has no single answer; its start serves.
    if (X1 == X2 || Y1 == Y2)
        return X1;
    // For example, (0,0)-(10,20) at Y 5 gives X 2.5.
    return X1 + (X2 - X1) * (Y - Y1) / (Y2 - Y1);
}

// Moves the end (X,Y) along its line from (X0,Y0) onto the edge of the view it lies beyond. Does
// nothing without both axes.
void TiPlotChannelCustom::GetViewIntersectPoint(double X0, double Y0, double& X, double& Y)
{
    if (!AxesValid())
        return;
    TiPlotXAxis& xAxis = *GetXAxis();
    TiPlotYAxis& yAxis = *GetYAxis();
    // A vertical line can only leave through the top or the bottom. Y becomes the Y maximum if it
    // lies above it, and the minimum otherwise.
    if (X == X0) {
        Y = Y > yAxis.GetMax() ? yAxis.GetMax() : yAxis.Min();
        return;
    }
    // An X at the maximum itself also counts as beyond it. For example, from (0,0) to (20,10) with
    // X maximum 10, the end becomes (10,5).
    if (X < xAxis.Min() || X >= xAxis.GetMax()) {
        const double edge = X >= xAxis.GetMax() ? xAxis.GetMax() : xAxis.Min();
        Y = GetNewY(X0, Y0, X, Y, edge);
        X = edge;
        return;
    }
    // Inside the X range, the line leaves through the top or the bottom. A horizontal line keeps
    // its X and only has its Y set to the edge.
    const double edge = Y >= yAxis.GetMax() ? yAxis.GetMax() : yAxis.Min();
    if (Y != Y0)
        X = GetNewX(X0, Y0, X, Y, edge);
    Y = edge;
}

// Runs draw with the device context saved and, when ClipToAxes is on, clipped to the axes' pixel
// box. Nothing is drawn until DrawSetup has marked the channel ready and both axes exist.
void TiPlotChannelCustom::DrawWithinAxes(TCanvas& canvas, const std::function<void(bool reverse)>& draw)
{
    if (!ReadyToDraw() || !AxesValid())
        return;
    const bool reverse = XYAxesReversed();
    // RestoreDC follows the catch, so a draw that throws a std::exception still has the clip
    // region and canvas state put back.
    const int saved = canvas.SaveDC();
    try {
        if (ClipToAxes()) {
            const TRect box = PixelBox(GetXAxis()->GetMinPixels(), GetYAxis()->GetMinPixels(),
                                       GetXAxis()->GetMaxPixels(), GetYAxis()->GetMaxPixels(), reverse);
            // The axes' end lines belong to the area, as they do to the data view's clip.
            canvas.IntersectClipRect(Rect(box.Left, box.Top, box.Right + 1, box.Bottom + 1));
        }
        draw(reverse);
    } catch (const std::exception&) {
        // Only this channel goes undrawn.
    }
    canvas.RestoreDC(saved);
}

// Percent units place Y as a percentage of the data view through the owner. While reversed, that
// percentage runs along the horizontal pixel direction. The returned point has its coordinates
// exchanged while reversed.
TPoint TiPlotChannelCustom::ValueToPixels(bool reverse, double X, double Y, TiPlotUnitReferenceStyle RefStyle)
{
    const int px = GetXAxis()->PositionToPixels(X);
    int py;
    if (RefStyle == ipurPercent)
        py = reverse ? Owner()->PositionPercentToPixelsX(Y) : Owner()->PositionPercentToPixelsY(Y);
    else
        py = GetYAxis()->PositionToPixels(Y);
    return reverse ? TPoint{py, px} : TPoint{px, py};
}

// The style index is clamped into the table, so a value above 4 draws as dash-dot-dot and one
// below 0 draws as solid.
void TiPlotChannelCustom::SetTracePen(TCanvas& canvas, TColor color, TiPlotLineStyle style, int width)
{
    static constexpr TPenStyle kPenStyles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    canvas.Pen().SetColor(color);
    canvas.Pen().SetStyle(kPenStyles[std::clamp(int(style), 0, 4)]);
    // Width 1 is the thin cosmetic pen, the only one that draws dashes.
    canvas.Pen().SetWidth(width == 1 ? 0 : width);
}

// Nothing is drawn when LinePixels finds no visible part.
void TiPlotChannelCustom::DrawLine(TCanvas& canvas, bool reverse, double X1, double Y1, double X2, double Y2,
                                   TiPlotUnitReferenceStyle RefStyle)
{
    TPoint from, to;
    if (LinePixels(reverse, X1, Y1, X2, Y2, RefStyle, from, to))
        Line(canvas, from, to);
}

// Orders the ends by X and rejects a line wholly outside the X range. When clipping in scale
// units, it also rejects one wholly outside the Y range. The line is then cut to the X range, and
// with Y clipping to the Y range too. From is always the end with the smaller X; DrawPointSet
// relies on that.
bool TiPlotChannelCustom::LinePixels(bool reverse, double X1, double Y1, double X2, double Y2,
                                     TiPlotUnitReferenceStyle RefStyle, TPoint& From, TPoint& To)
{
    if (!AxesValid())
        return false;
    const TiPlotXAxis& xAxis = *GetXAxis();
    const TiPlotYAxis& yAxis = *GetYAxis();
    double ax = X1, ay = Y1, bx = X2, by = Y2;
    // After the swap ax <= bx, so X clipping only ever moves a to xMin and b to xMax.
    if (X2 < X1) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const double xMin = xAxis.Min(), xMax = xAxis.GetMax();
    const double yMin = yAxis.Min(), yMax = yAxis.GetMax();
    auto inX = [&](double x) { return xMin <= x && x <= xMax; };
    auto inY = [&](double y) { return yMin <= y && y <= yMax; };
    const bool clipY = RefStyle == ipurScale && ClipToAxes();
    // A line that starts left of the range and ends right of it is visible even with both ends
    // outside.
    const bool visibleX = (ax < xMin && bx > xMax) || inX(ax) || inX(bx);
    // Since the ends were ordered by X, Y may fall or rise, so crossing the Y range is checked in
    // both directions.
    const bool visibleY = !clipY || (ay < yMin && by > yMax) || (ay > yMax && by < yMin) || inY(ay) || inY(by);
    if (!visibleX || !visibleY)
        return false;

    // For example, (-5,0)-(5,10) with X minimum 0 becomes (0,5)-(5,10).
    if (ax < xMin) {
        ay = GetNewY(ax, ay, bx, by, xMin);
        ax = xMin;
    }
    if (bx > xMax) {
        by = GetNewY(ax, ay, bx, by, xMax);
        bx = xMax;
    }
    if (clipY) {
        // An end above the maximum moves to the maximum, one below the minimum moves to the
        // minimum, and one inside is kept.
        auto clipEnd = [&](double& x, double& y) {
            const double edge = y > yMax ? yMax : yMin;
            if (y > yMax || y < yMin) {
                x = GetNewX(ax, ay, bx, by, edge);
                y = edge;
            }
        };
        // The second cut uses the already moved first end. That end lies on the same line, so the
        // result is unchanged.
        clipEnd(ax, ay);
        clipEnd(bx, by);
        // Each end's pixels once: the scale checks and the line's ends are the same pixels.
        const int pax = xAxis.PositionToPixels(ax), pay = yAxis.PositionToPixels(ay);
        const int pbx = xAxis.PositionToPixels(bx), pby = yAxis.PositionToPixels(by);
        // Even after cutting, an end whose pixel falls off an axis's scale rejects the whole line.
        if (!xAxis.PixelOnScale(pax) || !xAxis.PixelOnScale(pbx) || !yAxis.PixelOnScale(pay) ||
            !yAxis.PixelOnScale(pby))
            return false;
        From = reverse ? TPoint{pay, pax} : TPoint{pax, pay};
        To = reverse ? TPoint{pby, pbx} : TPoint{pbx, pby};
        return true;
    }
    // Without Y clipping, the ends may lie beyond the Y range. They are placed through
    // ValueToPixels, which also handles percent units.
    From = ValueToPixels(reverse, ax, ay, RefStyle);
    To = ValueToPixels(reverse, bx, by, RefStyle);
    return true;
}

// The corners are placed in the given order with no value-space clipping, so anything beyond the
// axes is left to the canvas clip that DrawWithinAxes sets.
void TiPlotChannelCustom::DrawQuadPolygon(TCanvas& canvas, bool reverse, const TPointDouble& P1, const TPointDouble& P2,
                                          const TPointDouble& P3, const TPointDouble& P4,
                                          TiPlotUnitReferenceStyle RefStyle)
{
    if (!AxesValid())
        return;
    canvas.Polygon({ValueToPixels(reverse, P1.X, P1.Y, RefStyle), ValueToPixels(reverse, P2.X, P2.Y, RefStyle),
                    ValueToPixels(reverse, P3.X, P3.Y, RefStyle), ValueToPixels(reverse, P4.X, P4.Y, RefStyle)});
}

// Uses the channel's current reversal rather than a draw argument. The point is (0,0) when an axis
// is missing.
TPoint TiPlotChannelCustom::GetMarkerPoint(int Index)
{
    int px, py;
    GetPointPixels(GetDataX(Index), GetDataY(Index), px, py);
    return XYAxesReversed() ? TPoint{py, px} : TPoint{px, py};
}

// Walks the indices upward whatever their order. An empty point is skipped without breaking the
// trace, and a null point breaks it. Each segment takes the pen of its later point. A single point
// in view gives no segment, so the walk is skipped when start equals stop.
void TiPlotChannelCustom::DrawConnectPoints(TCanvas& canvas, bool reverse, TColor backGroundColor)
{
    if (!TraceVisible())
        return;
    SetTracePen(canvas, Color(), TraceLineStyle(), TraceLineWidth());
    canvas.Brush().SetStyle(bsClear);
    const int start = DrawStartIndex(), stop = DrawStopIndex();
    if (start == stop || start < 0 || stop < 0)
        return;
    bool havePrevious = false;
    double previousX = 0, previousY = 0;
    for (int i = std::min(start, stop); i <= std::max(start, stop); ++i) {
        double x, y;
        bool empty, null;
        GetXYEmptyNull(i, x, y, empty, null);
        if (empty)
            continue;
        if (null) {
            havePrevious = false;
            continue;
        }
        if (havePrevious) {
            // The pen is set per segment because the line colour, style and width can differ for
            // each point.
            SetTracePen(canvas, GetDataTraceLineColor(i), GetDataTraceLineStyle(i), GetDataTraceLineWidth(i));
            canvas.SetBkColor(backGroundColor);
            DrawLine(canvas, reverse, previousX, previousY, x, y, ipurScale);
        }
        previousX = x;
        previousY = y;
        havePrevious = true;
    }
}

// Markers are drawn for points whose GetDataMarkerShowing is true, each at its own pixel.
void TiPlotChannelCustom::DrawMarkers(TCanvas& canvas, bool, TColor backGroundColor)
{
    if (!MarkersVisible())
        return;
    canvas.Font().Assign(*MarkersFont());
    const int start = DrawStartIndex(), stop = DrawStopIndex();
    if (start < 0 || stop < 0)
        return;
    // Too many points in view: markers would only hide the trace.
    if (MarkersTurnOffLimit() > 0 && std::abs(stop - start) > MarkersTurnOffLimit())
        return;
    for (int i = std::min(start, stop); i <= std::max(start, stop); ++i)
        if (GetDataMarkerShowing(i))
            DrawMarker(canvas, i, GetMarkerPoint(i), backGroundColor);
}

// Index -1 draws a marker not tied to a point. It uses the channel-wide style, its size is capped
// at 6, and it has no character. Per-point settings apply only to a real index when individual
// markers are allowed. S acts as a half-size: most shapes span 2S pixels across the point.
void TiPlotChannelCustom::DrawMarker(TCanvas& canvas, int Index, const TPoint& P, TColor backGroundColor)
{
    if (!MarkersVisible())
        return;
    const bool individual = Index >= 0 && MarkersAllowIndividual();
    const TiPlotMarkerStyle style = individual ? GetDataMarkerStyle(Index) : MarkersStyle();
    // A size beyond the pixel range draws as one at its end.
    int S = std::clamp(individual ? GetDataMarkerSize(Index) : MarkersSize(), -32000, 32000);
    // For example, a channel-wide size of 10 draws at 6 here.
    if (Index == -1)
        S = std::min(S, 6);
    // The channel colour takes precedence over both the per-point and the channel-wide marker
    // colours.
    const TColor penColor = MarkersPenUseChannelColor() ? Color()
                            : individual                ? GetDataMarkerPenColor(Index)
                                                        : MarkersPenColor();
    const TColor brushColor = MarkersBrushUseChannelColor() ? Color()
                              : individual                  ? GetDataMarkerBrushColor(Index)
                                                            : MarkersBrushColor();
    canvas.Pen().SetWidth(individual ? GetDataMarkerPenWidth(Index) : MarkersPenWidth());
    canvas.Pen().SetStyle(individual ? GetDataMarkerPenStyle(Index) : MarkersPenStyle());
    canvas.Pen().SetColor(penColor);
    canvas.Brush().SetColor(brushColor);
    canvas.Brush().SetStyle(individual ? GetDataMarkerBrushStyle(Index) : MarkersBrushStyle());

    const int x = P.X, y = P.Y;
    switch (style) {
    case ipmsCircle: canvas.Ellipse(x - S, y - S, x + S, y + S); break;
    case ipmsSquare: canvas.Rectangle(x - S, y - S, x + S, y + S); break;
    case ipmsDiamond: canvas.Polygon({{x + S, y}, {x, y + S}, {x - S, y}, {x, y - S}}); break;
    case ipmsCross:
        Line(canvas, {x + S, y + S}, {x - S, y - S});
        Line(canvas, {x + S, y - S}, {x - S, y + S});
        break;
    case ipmsPlus:
        Line(canvas, {x, y + S}, {x, y - S});
        Line(canvas, {x + S, y}, {x - S, y});
        break;
    // The apex of a triangle is the point itself.
    case ipmsTriangleUp: canvas.Polygon({{x - S, y + S}, {x, y}, {x + S, y + S}}); break;
    case ipmsTriangleDown: canvas.Polygon({{x - S, y - S}, {x, y}, {x + S, y - S}}); break;
    case ipmsTriangleLeft: canvas.Polygon({{x + S, y - S}, {x, y}, {x + S, y + S}}); break;
    case ipmsTriangleRight: canvas.Polygon({{x - S, y - S}, {x, y}, {x - S, y + S}}); break;
    case ipmsVerticalLine: Line(canvas, {x, y - S}, {x, y + S}); break;
    case ipmsHorizontalLine: Line(canvas, {x - S, y}, {x + S, y}); break;
    // The character is centred on the point in a zero-size cell with no clip, so the text is not
    // confined to a box. A null character draws nothing.
    case ipmsCharacter: {
        const char character = Index < 0 ? '\0' : GetDataMarkerCharacter(Index);
        if (character == '\0')
            break;
        canvas.Brush().SetStyle(bsClear);
        canvas.SetBkColor(backGroundColor);
        TRect cell = Rect(x, y, x, y);
        iDrawText(canvas, std::string(1, character), cell, {itfHCenter, itfVCenter, itfSingleLine, itfNoClip}, true,
                  backGroundColor);
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// The strip-chart channel

void TiPlotChannel::DrawSetup(TCanvas&)
{
    // Readiness is cleared first, so every early return leaves the channel undrawn until the next
    // setup succeeds.
    SetReadyToDraw(false);
    TiPlotXAxis* xAxis = GetXAxis();
    TiPlotYAxis* yAxis = GetYAxis();
    if (!xAxis || !yAxis || !Visible() || GetCount() == 0)
        return;
    UpdateXIncreasing();
    // When out-of-order X values are not drawn, data lying wholly before or after the X range is
    // skipped. For example, an increasing channel whose last X is 5 is skipped when the axis
    // minimum is 10.
    if (!m_drawOutOfOrderXValues) {
        const bool before = m_xIncreasing ? GetXLast() < xAxis->Min() : GetXFirst() < xAxis->Min();
        const bool after = m_xIncreasing ? GetXFirst() > xAxis->GetMax() : GetXLast() > xAxis->GetMax();
        if (before || after)
            return;
    }
    CalcStartXIndex();
    CalcStopXIndex();
    const bool differential =
        m_interpolationStyle == ipistDifferential || m_interpolationStyle == ipistDifferentialTerminated;
    // The differential styles go on even with no index in view, because DrawDifferential can still
    // hold the last valid value across the view.
    if (!differential && (DrawStartIndex() == -1 || DrawStopIndex() == -1))
        return;
    // Percentage levels are percentages of the data view, like the lines drawn at them.
    auto levelPixel = [&](double level) {
        if (m_digitalReferenceStyle == ipdrScale)
            return yAxis->PositionToPixels(level);
        return XYAxesReversed() ? Owner()->PositionPercentToPixelsX(level) : Owner()->PositionPercentToPixelsY(level);
    };
    // The digital levels' pixels are computed here once, for the digital markers.
    m_digitalHighPixel = levelPixel(m_digitalReferenceHigh);
    m_digitalLowPixel = levelPixel(m_digitalReferenceLow);
    SetPixelRange(xAxis->GetMinPixels(), xAxis->GetMaxPixels());
    SetReadyToDraw(true);
}

void TiPlotChannel::Draw(TCanvas& canvas, TColor backGroundColor)
{
    // The parts are drawn in this order, so each one paints over those before it: fill, bars,
    // trace, markers and high-low bars last.
    DrawWithinAxes(canvas, [&](bool reverse) {
        DrawFill(canvas, reverse, backGroundColor);
        DrawBar(canvas, reverse, backGroundColor);
        DrawConnectPoints(canvas, reverse, backGroundColor);
        DrawMarkers(canvas, reverse, backGroundColor);
        if (m_highLowStyle == iphlsOpenClose)
            DrawHighLow(canvas, reverse, backGroundColor);
        else
            DrawHighLowCandleStick(canvas, reverse, backGroundColor);
    });
}

void TiPlotChannel::DrawConnectPoints(TCanvas& canvas, bool reverse, TColor backGroundColor)
{
    if (!TraceVisible())
        return;
    SetTracePen(canvas, Color(), TraceLineStyle(), TraceLineWidth());
    canvas.Brush().SetStyle(bsClear);
    canvas.SetBkColor(backGroundColor);
    // The digital trace replaces every interpolation style, and only straight lines have the fast
    // path.
    if (m_digitalEnabled) {
        DrawDigital(canvas, reverse, backGroundColor);
        return;
    }
    switch (m_interpolationStyle) {
    case ipistStraightLine:
        if (m_fastDrawEnabled)
            DrawFast(canvas, reverse, backGroundColor);
        else
            TiPlotChannelCustom::DrawConnectPoints(canvas, reverse, backGroundColor);
        break;
    case ipistCubicSpline: DrawCubicSpline(canvas, reverse, backGroundColor); break;
    case ipistPolynomial: DrawPolynomial(canvas, reverse, backGroundColor); break;
    case ipistRational: DrawRational(canvas, reverse, backGroundColor); break;
    case ipistDifferential:
    case ipistDifferentialTerminated: DrawDifferential(canvas, reverse, backGroundColor); break;
    }
}

namespace {

// The pixels LinePixels gives the fast trace's lines where it clips nothing: without
// ClipToAxes, between points within the X range. A column's points all lie on its pixel
// column (they were gathered by it), so their X need not be placed again.
class TUnclippedColumns {
public:
    // The unclipped shortcut is on only without ClipToAxes. With clipping, every join goes through
    // LinePixels.
    TUnclippedColumns(TiPlotChannel& channel, bool reverse)
        : m_yAxis(*channel.GetYAxis()),
          m_on(!channel.ClipToAxes()),
          m_reverse(reverse),
          m_xMin(channel.GetXAxis()->Min()),
          m_xMax(channel.GetXAxis()->GetMax())
    {
    }

    // Whether a line's end at X is placed as it is.
    bool Holds(double x) const { return m_on && m_xMin <= x && x <= m_xMax; }
    // Flattened, as TiPlotReachedY::Pixel: DrawPointSet places a column's ends through them in
    // so many branches that the compiler called PositionToPixels there, and the call cost more
    // than the placing.
    [[gnu::flatten]] int YPixel(double y) const { return m_yAxis.PositionToPixels(y); }
    // Exchanges the coordinates while the axes are reversed, as ValueToPixels does.
    TPoint Point(int xPixel, int yPixel) const { return m_reverse ? TPoint{yPixel, xPixel} : TPoint{xPixel, yPixel}; }

private:
    const TiPlotYAxis& m_yAxis;
    const bool m_on;
    const bool m_reverse;
    const double m_xMin;
    const double m_xMax;
};

}  // namespace

// Reduce runs over the indices in ascending order. Each callback hands three consecutive column
// accumulators to DrawPointSet, which draws the first two columns and the joins leaving them. The
// summary is read only for increasing X. Flush must come after the last callback.
void TiPlotChannel::DrawFast(TCanvas& canvas, bool reverse, TColor)
{
    const int start = DrawStartIndex(), stop = DrawStopIndex();
    if (start == stop || start < 0 || stop < 0)
        return;
    TiPlotTracePath path(canvas);
    TiPlotFastColumns columns(List(), *GetXAxis(), *GetYAxis(), ClipToAxes());
    columns.Reduce(std::min(start, stop), std::max(start, stop), m_fastDrawReadsSummary && m_xIncreasing,
                   [&](const TiPlotMinMaxPoint& A, const TiPlotMinMaxPoint& B, const TiPlotMinMaxPoint& C) {
                       DrawPointSet(path, reverse, A, B, C);
                   });
    path.Flush();
}

void TiPlotChannel::DrawPointSet(TiPlotTracePath& path, bool reverse, const TiPlotMinMaxPoint& A,
                                 const TiPlotMinMaxPoint& B, const TiPlotMinMaxPoint& C)
{
    // Joins run from the X of a column's last point, so that a join clipped at the axis edge
    // meets the edge where the segment between the two points does.
    struct TJoin {
        bool Shows = false;
        TPoint From, To;
    };
    const TUnclippedColumns unclipped(*this, reverse);
    // A column's Y pixels, each placed once where nothing is clipped: its first and last
    // values are mostly its extremes.
    struct TPlaced {
        // The column whose pixels are cached; Known turns true the first time its extremes are
        // placed.
        const TiPlotMinMaxPoint& P;
        bool Known = false;
        int Min = 0;
        int Max = 0;
    };
    TPlaced placedA{A}, placedB{B}, placedC{C};
    // Places a column's extreme pixels the first time they are needed. A column with one Y value
    // reuses the same pixel for both.
    auto extremes = [&](TPlaced& placed) -> const TPlaced& {
        if (!placed.Known) {
            placed.Known = true;
            placed.Min = unclipped.YPixel(placed.P.MinY);
            placed.Max = placed.P.MaxY == placed.P.MinY ? placed.Min : unclipped.YPixel(placed.P.MaxY);
        }
        return placed;
    };
    // A Y equal to an extreme reuses the cached pixel. Any other Y is placed afresh.
    auto yPixel = [&](TPlaced& placed, double y) {
        const TPlaced& known = extremes(placed);
        return y == known.P.MinY ? known.Min : y == known.P.MaxY ? known.Max : unclipped.YPixel(y);
    };
    // A join needs points in both columns. It runs from the last point of the first column to the
    // first point of the second.
    auto join = [&](TPlaced& from, TPlaced& to) {
        TJoin j;
        if (from.P.Empty || to.P.Empty)
            return j;
        // Within the X range and unclipped, the ends sit on the columns' own pixel columns, so no
        // X needs placing.
        if (unclipped.Holds(from.P.LastX) && unclipped.Holds(to.P.X)) {
            // As LinePixels places it, from its smaller X.
            j.Shows = true;
            j.From = unclipped.Point(from.P.XPixel, yPixel(from, from.P.LastY));
            j.To = unclipped.Point(to.P.XPixel, yPixel(to, to.P.FirstY));
            // Swapped so the join starts at its smaller X, as LinePixels would order it.
            // leavingSetsEnd compares against From.
            if (to.P.X < from.P.LastX)
                std::swap(j.From, j.To);
            return j;
        }
        j.Shows = LinePixels(reverse, from.P.LastX, from.P.LastY, to.P.X, to.P.FirstY, ipurScale, j.From, j.To);
        return j;
    };
    // C holds a point whenever the trace goes on; without one, the last column holding points
    // ends the stretch. Segments are drawn from their smaller X, so on a decreasing channel
    // the pixel they leave out is at each column's first point instead of its last.
    const bool stretchEnds = C.Empty;
    const TiPlotReachedY reachedY(*GetYAxis(), ClipToAxes());
    // Whether the join leaving an increasing channel's column sets the pixel its lines leave
    // out: it does unless it is clipped so that it starts elsewhere or has no length.
    auto leavingSetsEnd = [&](TPlaced& placed, const TJoin& leaving) {
        const TiPlotMinMaxPoint& P = placed.P;
        const int endPixel = unclipped.Holds(P.X) ? yPixel(placed, P.LastY) : reachedY.Pixel(P.LastY);
        return leaving.Shows && leaving.From != leaving.To && leaving.From == unclipped.Point(P.XPixel, endPixel);
    };
    // A column with no points or a single Y value draws no lines of its own; its joins cover it.
    // Increasing channels key on the last point and its before-run range. Decreasing channels key
    // on the first point and its after-run range.
    auto column = [&](TPlaced& placed, bool lastColumn, const TJoin& leaving) {
        const TiPlotMinMaxPoint& P = placed.P;
        if (P.Empty || P.MinY == P.MaxY)
            return;
        const std::optional<TPoint> exit = leaving.Shows ? std::optional<TPoint>(leaving.From) : std::nullopt;
        // When the leaving join starts on the end's pixel, that pixel is drawn anyway. The column
        // can then be one full span from MinY to MaxY.
        if (m_xIncreasing && !lastColumn && leavingSetsEnd(placed, leaving)) {
            if (unclipped.Holds(P.X)) {
                // As DrawColumn draws it.
                const TPlaced& known = extremes(placed);
                path.Span(unclipped.Point(P.XPixel, known.Min), unclipped.Point(P.XPixel, known.Max), exit);
            } else {
                DrawColumn(path, reverse, P, false, P.LastY, P.LastYPixel, P.MinYBeforeRun, P.MaxYBeforeRun, exit);
            }
        } else if (m_xIncreasing) {
            DrawColumn(path, reverse, P, true, P.LastY, P.LastYPixel, P.MinYBeforeRun, P.MaxYBeforeRun, exit);
        } else {
            // The join entering the column, which starts on that pixel where it is not clipped,
            // was drawn with the columns before: the column's lines alone decide it.
            DrawColumn(path, reverse, P, true, P.FirstY, P.FirstYPixel, P.MinYAfterRun, P.MaxYAfterRun, exit);
        }
    };
    // Each column, then the join that leaves it: the path runs on through both.
    const TJoin joinAB = join(placedA, placedB), joinBC = join(placedB, placedC);
    // Each column is drawn before the join that leaves it, so the path continues from the column
    // into that join.
    column(placedA, stretchEnds && B.Empty, joinAB);
    if (joinAB.Shows)
        path.Segment(joinAB.From, joinAB.To);
    column(placedB, stretchEnds, joinBC);
    if (joinBC.Shows)
        path.Segment(joinBC.From, joinBC.To);
}

// endUnjoined asks DrawColumn to leave out the end's pixel unless other points reached it.
// otherMinY and otherMaxY give the range of the column's points outside the end's run. exit is
// where the leaving join starts, passed on to the path's span.
void TiPlotChannel::DrawColumn(TiPlotTracePath& path, bool reverse, const TiPlotMinMaxPoint& P, bool endUnjoined,
                               double endY, int endPixel, double otherMinY, double otherMaxY,
                               std::optional<TPoint> exit)
{
    // The segments between a column's points cover its range, both ends included. Where no
    // join starts on the end point's pixel, they leave it out unless another point reached or
    // passed it (the points of the run on that pixel only join it with lines of no length).
    TPoint from, to;
    if (endUnjoined) {
        // An inverted range means every point of the column lies on the end's pixel. Its lines
        // then have no length, and nothing is drawn.
        if (otherMinY > otherMaxY)
            return;
        const TiPlotReachedY reachedY(*GetYAxis(), ClipToAxes());
        const int other1 = reachedY.Pixel(otherMinY);
        const int other2 = reachedY.Pixel(otherMaxY);
        // The end pixel lies outside the range the other points reached. Only the line from the
        // far extreme to the end point is drawn, which leaves out the end's pixel. far is the
        // extreme whose pixel is not the end's.
        if (endPixel < std::min(other1, other2) || endPixel > std::max(other1, other2)) {
            const double far = reachedY.Pixel(P.MaxY) == endPixel ? P.MinY : P.MaxY;
            if (LinePixels(reverse, P.X, far, P.X, endY, ipurScale, from, to))
                path.Segment(from, to);
            return;
        }
    }
    // A vertical line is clipped alike either way, so its pixels both ways are one span.
    if (LinePixels(reverse, P.X, P.MinY, P.X, P.MaxY, ipurScale, from, to))
        path.Span(from, to, exit);
}

// Fills between the trace and m_fillReference, one quadrilateral for each pair of consecutive
// points. Only straight-line, non-digital traces are filled. The clear pen leaves neighbouring
// quads without outlines. A null point breaks the fill, and empty points are skipped.
void TiPlotChannel::DrawFill(TCanvas& canvas, bool reverse, TColor backGroundColor)
{
    if (!FillShows() || m_interpolationStyle != ipistStraightLine || m_digitalEnabled)
        return;
    const int start = DrawStartIndex(), stop = DrawStopIndex();
    if (start < 0 || stop < 0)
        return;
    canvas.Brush().SetColor(FillBrushColor());
    canvas.Brush().SetStyle(m_fillStyle);
    canvas.Pen().SetColor(FillBrushColor());
    canvas.Pen().SetWidth(0);
    canvas.Pen().SetStyle(psClear);
    canvas.SetBkColor(backGroundColor);
    bool havePrevious = false;
    double previousX = 0, previousY = 0;
    for (int i = std::min(start, stop); i <= std::max(start, stop); ++i) {
        double x, y;
        bool empty, null;
        GetXYEmptyNull(i, x, y, empty, null);
        if (empty)
            continue;
        if (null) {
            havePrevious = false;
            continue;
        }
        if (havePrevious)
            DrawQuadPolygon(canvas, reverse, {x, m_fillReference}, {x, y}, {previousX, previousY},
                            {previousX, m_fillReference});
        previousX = x;
        previousY = y;
        havePrevious = true;
    }
}

// Each valid point with a visible bar gets a rectangle in its own pen and brush. A rectangle of no
// width is widened to one pixel so it still shows.
void TiPlotChannel::DrawBar(TCanvas& canvas, bool, TColor backGroundColor)
{
    if (!m_barEnabled)
        return;
    const int start = DrawStartIndex(), stop = DrawStopIndex();
    if (start < 0 || stop < 0)
        return;
    for (int i = std::min(start, stop); i <= std::max(start, stop); ++i) {
        if (!GetDataValid(i) || !GetDataBarVisible(i))
            continue;
        canvas.Brush().SetColor(m_barBrushUseChannelColor ? Color() : GetDataBarBrushColor(i));
        canvas.Pen().SetColor(m_barPenUseChannelColor ? Color() : GetDataBarPenColor(i));
        canvas.Pen().SetWidth(GetDataBarPenWidth(i));
        canvas.Pen().SetStyle(GetDataBarPenStyle(i));
        canvas.Brush().SetStyle(GetDataBarBrushStyle(i));
        canvas.SetBkColor(backGroundColor);
        TRect r = GetBarRect(i);
        if (r.Right == r.Left)
            ++r.Right;
        canvas.Rectangle(r);
    }
}

// Splits the points into runs of one state, where any non-zero Y is high. A change of state ends
// the run at the new point's X and draws the edge there. A null ends the run at its last point.
// For example, Y 0, 0, 1 at X 1, 2, 3 draws low from 1 to 3 and an edge at 3. The final one-point
// high run draws nothing, since it has no later X.
void TiPlotChannel::DrawDigital(TCanvas& canvas, bool reverse, TColor)
{
    const int start = DrawStartIndex(), stop = DrawStopIndex();
    if (start == stop || start < 0 || stop < 0)
        return;
    TDigitalSequenceData S;
    for (int i = std::min(start, stop); i <= std::max(start, stop); ++i) {
        double x, y;
        bool empty, null;
        GetXYEmptyNull(i, x, y, empty, null);
        if (empty)
            continue;
        if (null) {
            DrawDigitalSequence(canvas, reverse, S);
            continue;
        }
        const bool high = y != 0;
        if (!S.Started) {
            S.Started = true;
            S.StartX = x;
            S.HighState = high;
        } else if (high != S.HighState) {
            S.HasNext = true;
            S.NextX = x;
            DrawDigitalSequence(canvas, reverse, S);
            S.Started = true;
            S.StartX = x;
            S.HighState = high;
        } else {
            S.HasLast = true;
            S.LastX = x;
        }
    }
    DrawDigitalSequence(canvas, reverse, S);
}

// Draws the run held in S and then clears S, so the caller can start the next run. The levels are
// in scale units or in percent of the view, as the digital reference style says.
void TiPlotChannel::DrawDigitalSequence(TCanvas& canvas, bool reverse, TDigitalSequenceData& S)
{
    canvas.Brush().SetColor(FillBrushColor());
    canvas.Brush().SetStyle(m_fillStyle);
    const TiPlotUnitReferenceStyle ref = m_digitalReferenceStyle == ipdrScale ? ipurScale : ipurPercent;
    const double level = S.HighState ? m_digitalReferenceHigh : m_digitalReferenceLow;
    const double otherLevel = S.HighState ? m_digitalReferenceLow : m_digitalReferenceHigh;
    auto run = [&](double endX) {
        // With a clear fill style the run is outlined in the fill colour.
        if (m_fillEnabled) {
            canvas.Pen().SetColor(FillBrushColor());
            DrawQuadPolygon(canvas, reverse, {S.StartX, m_fillReference}, {S.StartX, level}, {endX, level},
                            {endX, m_fillReference}, ref);
            canvas.Pen().SetColor(Color());
        }
        DrawLine(canvas, reverse, S.StartX, level, endX, level, ref);
    };
    // A run that ended at a change of state goes on to the next X and adds the edge to the other
    // level. A run without a later point ends at its last point. A run of one point draws nothing.
    if (S.HasNext) {
        run(S.NextX);
        DrawLine(canvas, reverse, S.NextX, level, S.NextX, otherLevel, ref);
    } else if (S.Started && S.HasLast) {
        run(S.LastX);
    }
    S.Clear();
}

// Draws a step trace. Each value holds level until the next point's X, and then a vertical line
// rises or falls to the new value. For example, (1,2) then (3,5) gives a line at 2 from 1 to 3,
// then one from 2 to 5 at X 3. A null point ends the hold at its X and breaks the trace.
void TiPlotChannel::DrawDifferential(TCanvas& canvas, bool reverse, TColor)
{
    if (GetCount() == 0)
        return;
    canvas.Brush().SetColor(FillBrushColor());
    canvas.Brush().SetStyle(m_fillStyle);
    bool pending = false;
    double px = 0, py = 0;
    auto hold = [&](double toX) {
        if (FillShows()) {
            canvas.Pen().SetColor(FillBrushColor());
            DrawQuadPolygon(canvas, reverse, {px, m_fillReference}, {px, py}, {toX, py}, {toX, m_fillReference});
            canvas.Pen().SetColor(Color());
        }
        DrawLine(canvas, reverse, px, py, toX, py, ipurScale);
    };
    const int start = DrawStartIndex(), stop = DrawStopIndex();
    // With no index in view, only the last valid point is taken, so that ipistDifferential can
    // still hold it across the view.
    if (start == -1 || stop == -1) {
        for (int i = GetCount() - 1; i >= 0 && !pending; --i)
            if (GetDataValid(i)) {
                pending = true;
                px = GetDataX(i);
                py = GetDataY(i);
            }
    } else {
        for (int i = std::min(start, stop); i <= std::max(start, stop); ++i) {
            double x, y;
            bool empty, null;
            GetXYEmptyNull(i, x, y, empty, null);
            if (empty)
                continue;
            if (null) {
                if (pending)
                    hold(x);
                pending = false;
                continue;
            }
            if (pending) {
                hold(x);
                DrawLine(canvas, reverse, x, py, x, y, ipurScale);
            }
            pending = true;
            px = x;
            py = y;
        }
    }
    // Only the unterminated style extends the last value. It goes to the X maximum for increasing
    // data and the X minimum for decreasing data.
    if (m_interpolationStyle == ipistDifferential && pending) {
        canvas.Pen().SetColor(Color());
        // The last value holds to the edge the data runs toward.
        hold(m_xIncreasing ? GetXAxis()->GetMax() : GetXAxis()->Min());
    }
}

// Samples valueAt once per X pixel over the part of [x0, xN] within the axis range, and joins the
// samples with lines. With fill shown, a vertical line in the fill colour runs from
// m_fillReference to each sample. Every sample is also recorded through AddPixelListValue.
template <typename ValueAt>
void TiPlotChannel::DrawCurve(TCanvas& canvas, bool reverse, double x0, double xN, ValueAt valueAt)
{
    const TiPlotXAxis& xAxis = *GetXAxis();
    // Only the part of the curve over the axis range is drawn, whatever the order of its X.
    if (x0 > xN)
        std::swap(x0, xN);
    x0 = std::max(x0, xAxis.Min());
    xN = std::min(xN, xAxis.GetMax());
    if (x0 > xN)
        return;
    // The pixels are ordered again because an axis may map larger values to smaller pixels.
    int p0 = xAxis.PositionToPixels(x0), pN = xAxis.PositionToPixels(xN);
    if (p0 > pN)
        std::swap(p0, pN);
    double previousX = 0, previousY = 0;
    for (int p = p0; p <= pN; ++p) {
        const double x = xAxis.PixelsToPosition(p);
        const double y = valueAt(x);
        if (FillShows()) {
            canvas.Pen().SetColor(FillBrushColor());
            DrawLine(canvas, reverse, x, m_fillReference, x, y, ipurScale);
            canvas.Pen().SetColor(Color());
        }
        // The first sample starts from itself, so its line has no length.
        if (p == p0) {
            previousX = x;
            previousY = y;
        }
        DrawLine(canvas, reverse, previousX, previousY, x, y, ipurScale);
        AddPixelListValue(xAxis.PositionToPixels(x), y);
        previousX = x;
        previousY = y;
    }
}

void TiPlotChannel::DrawCubicSpline(TCanvas& canvas, bool reverse, TColor)
{
    const int count = GetCount();
    if (count < 2)
        return;
    // The arrays are one-based, with slot 0 unused. count + 1 slots hold all points in the worst
    // case.
    TDoubleArray X(size_t(count) + 1), Y(size_t(count) + 1), Y2(size_t(count) + 1);
    int N = 0;
    for (int i = 0; i < count; ++i) {
        double x, y;
        bool empty, null;
        GetXYEmptyNull(i, x, y, empty, null);
        if (empty)
            continue;
        // A null point ends the current spline, and the next points start a new one. Empty points
        // are skipped.
        if (null) {
            DrawCubicSplineSet(canvas, reverse, X, Y, Y2, N);
            N = 0;
            continue;
        }
        ++N;
        X[size_t(N)] = x;
        Y[size_t(N)] = y;
    }
    if (N > 0)
        DrawCubicSplineSet(canvas, reverse, X, Y, Y2, N);
}

// Builds a spline over knots 1 to N and draws it. Y2 is filled by Spline and read by
// SplineInterpolation at each sampled X. Fewer than two knots draw nothing.
void TiPlotChannel::DrawCubicSplineSet(TCanvas& canvas, bool reverse, const TDoubleArray& X, const TDoubleArray& Y,
                                       TDoubleArray& Y2, int N)
{
    if (N <= 1)
        return;
    // The spline wants its knots ascending; a decreasing channel is walked the other way.
    TDoubleArray xs(X.begin(), X.begin() + N + 1), ys(Y.begin(), Y.begin() + N + 1);
    if (xs[size_t(N)] < xs[1]) {
        std::reverse(xs.begin() + 1, xs.end());
        std::reverse(ys.begin() + 1, ys.end());
    }
    Spline(xs, ys, N, 1e30, 1e30, Y2);
    DrawCurve(canvas, reverse, xs[1], xs[size_t(N)], [&](double x) {
        double y;
        SplineInterpolation(xs, ys, Y2, N, x, y);
        return y;
    });
}

// Fits a single polynomial or rational interpolant through every point, one-based as the routines
// take them. The curve is drawn between the X of the first and the last point.
void TiPlotChannel::DrawInterpolatedCurve(TCanvas& canvas, bool reverse, bool rational)
{
    const int count = GetCount();
    if (count < 2)
        return;
    // Every point held takes part, Null and Empty ones with their stored values.
    TDoubleArray X(size_t(count) + 1), Y(size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        X[size_t(i) + 1] = GetDataX(i);
        Y[size_t(i) + 1] = GetDataY(i);
    }
    DrawCurve(canvas, reverse, GetDataX(0), GetDataX(count - 1), [&](double x) {
        double y, dy;
        if (rational)
            RationalInterpolation(X, Y, count, x, y, dy);
        else
            PolynomialInterpolation(X, Y, count, x, y, dy);
        return y;
    });
}

void TiPlotChannel::DrawPolynomial(TCanvas& canvas, bool reverse, TColor)
{
    DrawInterpolatedCurve(canvas, reverse, false);
}

void TiPlotChannel::DrawRational(TCanvas& canvas, bool reverse, TColor)
{
    DrawInterpolatedCurve(canvas, reverse, true);
}

// Digital markers sit on the level pixels computed in DrawSetup. A zero Y takes the low level and
// any other Y the high one, matching DrawDigital. Points off either scale get no marker.
void TiPlotChannel::DrawMarkers(TCanvas& canvas, bool reverse, TColor backGroundColor)
{
    const int start = DrawStartIndex(), stop = DrawStopIndex();
    if (start < 0 || stop < 0 || !MarkersVisible())
        return;
    if (!m_digitalEnabled) {
        TiPlotChannelCustom::DrawMarkers(canvas, reverse, backGroundColor);
        return;
    }
    const TiPlotXAxis& xAxis = *GetXAxis();
    const TiPlotYAxis& yAxis = *GetYAxis();
    for (int i = std::min(start, stop); i <= std::max(start, stop); ++i) {
        if (!GetDataValid(i) || !GetDataMarkerShow(i))
            continue;
        const double x = GetDataX(i), y = GetDataY(i);
        if (!xAxis.ValueOnScale(x) || !yAxis.ValueOnScale(y))
            continue;
        const int px = xAxis.PositionToPixels(x);
        const int py = y == 0 ? m_digitalLowPixel : m_digitalHighPixel;
        DrawMarker(canvas, i, reverse ? TPoint{py, px} : TPoint{px, py}, backGroundColor);
    }
}

// For each valid point, a bar spans low to high, centred on the point's X pixel. An open tick is
// drawn on the left of the centre and a close tick on the right. The bar is drawn last, over the
// ticks.
void TiPlotChannel::DrawHighLow(TCanvas& canvas, bool reverse, TColor backGroundColor)
{
    if (!m_highLowEnabled)
        return;
    const int start = DrawStartIndex(), stop = DrawStopIndex();
    if (start < 0 || stop < 0)
        return;
    const TiPlotXAxis& xAxis = *GetXAxis();
    const TiPlotYAxis& yAxis = *GetYAxis();
    canvas.Pen().SetWidth(0);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetStyle(bsSolid);
    canvas.SetBkColor(backGroundColor);
    auto box = [&](const TRect& r, TColor color) {
        canvas.Pen().SetColor(color);
        canvas.Brush().SetColor(color);
        canvas.Rectangle(r);
    };
    for (int i = std::min(start, stop); i <= std::max(start, stop); ++i) {
        if (!GetDataValid(i))
            continue;
        const int W = xAxis.WidthToPixels(m_highLowBarWidth);
        const int c = xAxis.PositionToPixels(GetDataX(i));
        // The width is split so it stays exact for odd widths. For example, W 5 at centre 100
        // gives left 98 and right 103.
        int right = c + W - W / 2;
        const int left = c - W / 2;
        // A bar narrower than a pixel still shows, one pixel wide.
        if (left == right)
            right = left + 1;
        const int yL = yAxis.PositionToPixels(GetDataLow(i));
        int yH = yAxis.PositionToPixels(GetDataHigh(i));
        // A zero-height bar is made one pixel tall, as the zero-width case is.
        if (yH == yL)
            yH = yL + 1;
        const int mid = (left + right) / 2;
        if (m_highLowOpenShow) {
            const int OW = xAxis.WidthToPixels(m_highLowOpenWidth);
            const int OH = yAxis.WidthToPixels(m_highLowOpenHeight);
            const int o = yAxis.PositionToPixels(GetDataOpen(i));
            // The open tick ends at mid and is OW pixels wide. It is OH pixels tall around the
            // open value's pixel. For example, OW 4 and mid 100 span 97 to 100.
            box(PixelBox(mid - OW + 1, o + OH - OH / 2 - 1, mid, o - OH / 2, reverse), m_highLowOpenColor);
        }
        if (m_highLowCloseShow) {
            const int CW = xAxis.WidthToPixels(m_highLowCloseWidth);
            const int CH = yAxis.WidthToPixels(m_highLowCloseHeight);
            const int o = yAxis.PositionToPixels(GetDataClose(i));
            box(PixelBox(mid, o + CH - CH / 2 - 1, mid + CW - 1, o - CH / 2, reverse), m_highLowCloseColor);
        }
        box(PixelBox(left, yL, right, yH, reverse), m_highLowBarColor);
    }
}

// For each valid point, draws a shadow line from the high to the low pixel. The body then runs
// from open to close, filled in the bullish colour when open <= close and in the bearish colour
// otherwise. The pen keeps the shadow colour for the body's outline.
void TiPlotChannel::DrawHighLowCandleStick(TCanvas& canvas, bool reverse, TColor backGroundColor)
{
    if (!m_highLowEnabled)
        return;
    const int start = DrawStartIndex(), stop = DrawStopIndex();
    if (start < 0 || stop < 0)
        return;
    const TiPlotXAxis& xAxis = *GetXAxis();
    const TiPlotYAxis& yAxis = *GetYAxis();
    canvas.Pen().SetWidth(0);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetStyle(bsSolid);
    canvas.SetBkColor(backGroundColor);
    for (int i = std::min(start, stop); i <= std::max(start, stop); ++i) {
        if (!GetDataValid(i))
            continue;
        const int px = xAxis.PositionToPixels(GetDataX(i));
        const int high = yAxis.PositionToPixels(GetDataHigh(i));
        const int low = yAxis.PositionToPixels(GetDataLow(i));
        canvas.Pen().SetColor(m_highLowShadowColor);
        if (reverse)
            Line(canvas, {high, px}, {low, px});
        else
            Line(canvas, {px, high}, {px, low});
        // The body runs from px - half to px + half + 1. For example, a width of 5 pixels gives
        // half 2 and the span 98 to 103 at px 100.
        const int half = xAxis.WidthToPixels(m_highLowBarWidth) / 2;
        const double open = GetDataOpen(i), close = GetDataClose(i);
        canvas.Brush().SetColor(open <= close ? m_highLowBullishColor : m_highLowBearishColor);
        canvas.Rectangle(
            PixelBox(px - half, yAxis.PositionToPixels(open), px + half + 1, yAxis.PositionToPixels(close), reverse));
    }
}
