// Pixel conformance of the canvas: the drawing rules every component relies on.

#include "tests/platform/canvas/PixelTestUtil.h"

#include "platform/canvas/Graphics.h"
#include "platform/canvas/SystemColors.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace {

// Pixel strips are read back as strings through this legend, so each expected string spells white
// as '.', black as '#', red as 'r', blue as 'b' and lime as 'g'.
const std::vector<Legend> kMarks = {{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}, {clLime, 'g'}};

}  // namespace

// MoveTo(2, 1) then LineTo(8, 1) sets x = 2..7, six pixels, and leaves the pen at the end point,
// which itself is not drawn.
TEST(CanvasLines, SegmentsLeaveOutTheirFinalPoint)
{
    auto b = WhiteBitmap(20, 12);
    TCanvas& c = b->Canvas();
    c.MoveTo(2, 1);
    c.LineTo(8, 1);
    EXPECT_EQ(Row(*b, 1, 0, 10, kMarks), "..######..");
    EXPECT_EQ(c.GetPenPos(), Point(8, 1));

    // Each segment starts where the last one stopped, so an inner vertex is drawn by the following
    // segment: row 3 gets x = 2..5 from the first segment plus (6, 3) from the second, five
    // pixels, and column 6 gets y = 3..6 plus (6, 7) as the start of the third segment.
    c.Polyline({{2, 3}, {6, 3}, {6, 7}, {2, 7}});
    EXPECT_EQ(Row(*b, 3, 0, 8, kMarks), "..#####.");  // the corner vertex is drawn once
    EXPECT_EQ(Column(*b, 6, 3, 8, kMarks), "#####");
    EXPECT_EQ(Row(*b, 7, 0, 8, kMarks), "...####.");  // the last point (2, 7) is left out

    // The diagonal sets (10, 2), (11, 3), (12, 4) and (13, 5), and the end point (14, 6) stays
    // white.
    c.MoveTo(10, 2);
    c.LineTo(14, 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.GetPixel(10 + i, 2 + i), clBlack) << i;
    EXPECT_EQ(c.GetPixel(14, 6), clWhite);
}

TEST(CanvasLines, FarOffLinesDrawOnlyWhatCrossesTheBitmap)
{
    struct Case {
        int fromX;
        TPenStyle style;
        const char* why;
    };
    // Each case starts the line far to the left and ends it at x = 34 on the same row; its drawn
    // row must match a line started at x = 0 with the same pen.
    const Case cases[] = {
        {INT_MIN, psSolid, "a start at INT_MIN once overflowed the step count"},
        {-1000000000, psSolid, "a billion pixels to the left were traced one by one"},
        // 6000000 pixels before the bitmap: a whole number of dot cycles, so the pattern
        // at the left edge is the one a line starting there has.
        {-6000000, psDot, "the dash phase counts the pixels left out"},
    };
    // The near bitmap draws the same line from the left edge; any difference in the row shows that
    // the far start changed the pixels or the dash phase.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        auto b = WhiteBitmap(40, 4);
        TCanvas& c = b->Canvas();
        c.Pen().SetStyle(k.style);
        c.Brush().SetStyle(bsClear);
        c.MoveTo(k.fromX, 1);
        c.LineTo(34, 1);
        auto near = WhiteBitmap(40, 4);
        near->Canvas().Pen().SetStyle(k.style);
        near->Canvas().Brush().SetStyle(bsClear);
        near->Canvas().MoveTo(0, 1);
        near->Canvas().LineTo(34, 1);
        EXPECT_EQ(Row(*b, 1, 0, 40, kMarks), Row(*near, 1, 0, 40, kMarks));
    }
    // Both ends far off, across the whole int range: the row is drawn edge to edge.
    auto b = WhiteBitmap(40, 4);
    // From INT_MIN to INT_MAX on row 2: the line covers every column of the 40-pixel row, and the
    // end point lies far outside, so leaving it out removes nothing visible.
    b->Canvas().MoveTo(INT_MIN, 2);
    b->Canvas().LineTo(INT_MAX, 2);
    EXPECT_EQ(Row(*b, 2, 0, 40, kMarks), std::string(40, '#'));
}

// Lines along a row or a column are written in runs; a line broken at an inner point on
// it goes the general way, and both must set the same pixels, clipped or not.
TEST(CanvasLines, RowAndColumnLinesSetTheSamePixelsAsTracedLines)
{
    struct Case {
        TPoint From, To;
    };
    // The cases cover both directions on a row and on a column, ends far beyond the 20 x 20
    // bitmap, lines wholly below it, int extremes at one end, and a zero-length line {4, 7} to {4,
    // 7}.
    const Case cases[] = {
        {{3, 2}, {3, 15}},      {{3, 15}, {3, 2}},       {{1, 4}, {18, 4}},    {{18, 4}, {1, 4}},
        {{5, -30}, {5, 40}},    {{-50, 9}, {60, 9}},     {{0, 0}, {0, 19}},    {{19, 19}, {-1, 19}},
        {{7, INT_MIN}, {7, 8}}, {{INT_MAX, 6}, {-9, 6}}, {{12, 25}, {12, 40}}, {{4, 7}, {4, 7}},
    };
    // This triangle, with legs of 16 along the top and left edges, gives a clip that is neither a
    // rectangle nor the whole bitmap.
    const TRegion triangle = TRegion::FromPolygon({{0, 0}, {16, 0}, {0, 16}}, pfmAlternate);
    // The clip cases are 0 for none, 1 for the rectangle {2, 3, 15, 17}, and 2 for the triangle
    // region; both canvases get the same pen and clip.
    for (int clip = 0; clip < 3; ++clip) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "clip " << clip << " from " << k.From.X << "," << k.From.Y << " to "
                                            << k.To.X << "," << k.To.Y);
            auto straight = WhiteBitmap(20, 20);
            auto traced = WhiteBitmap(20, 20);
            for (TCanvas* c : {&straight->Canvas(), &traced->Canvas()}) {
                c->Pen().SetColor(clRed);
                if (clip == 1)
                    c->IntersectClipRect({2, 3, 15, 17});
                if (clip == 2)
                    c->SelectClipRgn(&triangle);
            }
            straight->Canvas().Polyline({k.From, k.To});
            // An inner point of the line, so that both parts run the same way.
            const long long midX = (static_cast<long long>(k.From.X) + k.To.X) / 2;
            const long long midY = (static_cast<long long>(k.From.Y) + k.To.Y) / 2;
            const TPoint middle{int(midX), int(midY)};
            // For the zero-length case the middle equals the start, and a three-point polyline
            // would repeat that point, so the two-point form is drawn on both canvases.
            if (middle == k.From)
                traced->Canvas().Polyline({k.From, k.To});
            else
                traced->Canvas().Polyline({k.From, middle, k.To});
            // Every row of the 20 x 20 bitmap is compared, so a pixel set by only one of the two
            // ways shows up with its row number.
            for (int y = 0; y < 20; ++y)
                EXPECT_EQ(Row(*straight, y, 0, 20, kMarks), Row(*traced, y, 0, 20, kMarks)) << "row " << y;
        }
    }
}

// The one-pixel patterns here are 18 on and 6 off for dash, 3 on and 3 off for dot, 9-6-3-6 for
// dash-dot, and 9-3-3-3-3-3 for dash-dot-dot.
TEST(CanvasLines, OnePixelDashPatternsRestartAtEveryCall)
{
    struct Case {
        TPenStyle style;
        const char* pattern;
    };
    const Case cases[] = {
        {psSolid, "##################################"},      {psDash, "##################......##########"},
        {psDot, "###...###...###...###...###...###."},        {psDashDot, "#########......###......#########."},
        {psDashDotDot, "#########...###...###...#########."}, {psInsideFrame, "##################################"},
        {psClear, ".................................."},
    };
    for (const Case& k : cases) {
        auto b = WhiteBitmap(40, 4);
        TCanvas& c = b->Canvas();
        c.Pen().SetStyle(k.style);
        c.Brush().SetStyle(bsClear);  // transparent background: gaps keep the white
        c.MoveTo(0, 1);
        c.LineTo(34, 1);
        EXPECT_EQ(Row(*b, 1, 0, 34, kMarks), k.pattern) << k.style;
        // The first segment ends at x = 5, where a dot pattern carried on would be in a gap;
        // starting the second LineTo there must give the pattern's first three pixels again, "###"
        // for dot.
        c.MoveTo(0, 2);
        c.LineTo(5, 2);
        c.LineTo(34, 2);
        EXPECT_EQ(Row(*b, 2, 5, 8, kMarks), std::string(k.pattern).substr(0, 3)) << "restart " << k.style;
    }
}

// Setting the brush colour to red also sets the background colour to red in opaque mode, so the
// three-pixel dot gaps on row 1 come out red.
TEST(CanvasLines, DashGapsTakeTheBackgroundOnlyInOpaqueMode)
{
    auto b = WhiteBitmap(30, 4);
    TCanvas& c = b->Canvas();
    c.Pen().SetStyle(psDot);
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clRed);  // background colour follows the brush, mode opaque
    EXPECT_EQ(c.GetBkColor(), clRed);
    EXPECT_EQ(c.GetBkMode(), bkOpaque);
    c.MoveTo(0, 1);
    c.LineTo(12, 1);
    EXPECT_EQ(Row(*b, 1, 0, 12, kMarks), "###rrr###rrr");
    // A clear brush turns the background mode to transparent, so the gaps on row 2 keep the white
    // underneath.
    c.Brush().SetStyle(bsClear);
    EXPECT_EQ(c.GetBkMode(), bkTransparent);
    c.MoveTo(0, 2);
    c.LineTo(12, 2);
    EXPECT_EQ(Row(*b, 2, 0, 12, kMarks), "###...###...");
}

// A width-3 pen ignores the dash style and covers rows 4 to 6 around the line on row 5; rows 3 and
// 7 stay white.
TEST(CanvasLines, WidePensAreSolidAndCentred)
{
    auto b = WhiteBitmap(40, 12);
    TCanvas& c = b->Canvas();
    c.Pen().SetWidth(3);
    c.Pen().SetStyle(psDash);
    c.MoveTo(5, 5);
    c.LineTo(35, 5);
    EXPECT_EQ(Row(*b, 5, 5, 35, kMarks), std::string(30, '#'));  // no dash gaps
    EXPECT_EQ(c.GetPixel(20, 4), clBlack);
    EXPECT_EQ(c.GetPixel(20, 6), clBlack);
    EXPECT_EQ(c.GetPixel(20, 3), clWhite);
    EXPECT_EQ(c.GetPixel(20, 7), clWhite);
}

// Rectangle(2, 2, 8, 7) outlines x = 2..7 and y = 2..6, so the right and bottom values are outside
// the box; the brush fills the pixels within the outline.
TEST(CanvasShapes, RectangleOutlinesItsEdgesAndFillsInside)
{
    auto b = WhiteBitmap(12, 12);
    TCanvas& c = b->Canvas();
    c.Brush().SetColor(clRed);
    c.Rectangle(2, 2, 8, 7);
    EXPECT_EQ(Row(*b, 2, 0, 10, kMarks), "..######..");
    EXPECT_EQ(Row(*b, 4, 0, 10, kMarks), "..#rrrr#..");
    EXPECT_EQ(Row(*b, 6, 0, 10, kMarks), "..######..");
    EXPECT_EQ(Column(*b, 4, 0, 9, kMarks), "..#rrr#..");

    c.Pen().SetStyle(psClear);
    c.Brush().SetColor(clBlue);
    // The fill covers x = 2..6 and y = 8..9, one pixel less on each of those sides than an
    // outlined rectangle would reach.
    c.Rectangle(2, 8, 8, 11);  // no outline: the fill stops one short of right and bottom
    EXPECT_EQ(Row(*b, 8, 0, 10, kMarks), "..bbbbb...");
    EXPECT_EQ(Row(*b, 9, 0, 10, kMarks), "..bbbbb...");
    EXPECT_EQ(Row(*b, 10, 0, 10, kMarks), "..........");
}

// FillRect fills x = 1..4 and y = 1..2 from {1, 1, 5, 3}, right and bottom excluded, and FrameRect
// draws a one-pixel border of {6, 0, 10, 4} in the brush colour over x = 6..9 and y = 0..3.
TEST(CanvasShapes, FillRectCoversTheRectangleAndIgnoresThePen)
{
    auto b = WhiteBitmap(10, 6);
    TCanvas& c = b->Canvas();
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clLime);
    c.FillRect({1, 1, 5, 3});
    EXPECT_EQ(Row(*b, 1, 0, 7, kMarks), ".gggg..");
    EXPECT_EQ(Row(*b, 2, 0, 7, kMarks), ".gggg..");
    EXPECT_EQ(Row(*b, 3, 0, 7, kMarks), ".......");
    c.Brush().SetColor(clBlue);
    c.FrameRect({6, 0, 10, 4});
    EXPECT_EQ(Row(*b, 0, 6, 10, kMarks), "bbbb");
    EXPECT_EQ(Row(*b, 1, 6, 10, kMarks), "b..b");
    EXPECT_EQ(Row(*b, 3, 6, 10, kMarks), "bbbb");
}

// With a 5-pixel pen, the solid style centres the outline on the box edge so ink spills left of x
// = 5, while the inside-frame style keeps both shapes' ink within the box.
TEST(CanvasShapes, InsideFramePenKeepsAWideOutlineInsideTheBox)
{
    for (TPenStyle style : {psSolid, psInsideFrame}) {
        auto b = WhiteBitmap(30, 30);
        TCanvas& c = b->Canvas();
        c.Brush().SetStyle(bsClear);
        c.Pen().SetWidth(5);
        c.Pen().SetStyle(style);
        c.Rectangle(5, 5, 25, 25);
        c.Ellipse(5, 5, 25, 25);
        const TRect ink = InkBox(*b, clWhite);
        if (style == psInsideFrame)
            EXPECT_EQ(ink, Rect(5, 5, 25, 25));
        else
            EXPECT_LT(ink.Left, 5);
    }
}

// The ellipse's ink reaches all four sides of its bounding box, with right and bottom excluded as
// for rectangles, while the corner pixel (4, 3) stays white.
TEST(CanvasShapes, EllipseStaysInItsBoundingRectangle)
{
    auto b = WhiteBitmap(30, 20);
    TCanvas& c = b->Canvas();
    c.Brush().SetColor(clRed);
    c.Ellipse(4, 3, 24, 15);
    EXPECT_EQ(InkBox(*b, clWhite), Rect(4, 3, 24, 15));
    EXPECT_EQ(c.GetPixel(14, 9), clRed);
    EXPECT_EQ(c.GetPixel(4, 3), clWhite);  // corners stay outside
}

// Under the alternate rule a point covered an even number of times is left unfilled, which is why
// the star's centre at (20, 20) stays white while a point tip (20, 6) is red.
TEST(CanvasShapes, PolygonFillsWithTheAlternateRule)
{
    auto b = WhiteBitmap(40, 40);
    TCanvas& c = b->Canvas();
    c.Pen().SetStyle(psClear);
    c.Brush().SetColor(clRed);
    // A five-pointed star drawn in one stroke: its centre is covered twice and stays empty.
    c.Polygon({{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}});
    EXPECT_EQ(c.GetPixel(20, 20), clWhite);
    EXPECT_EQ(c.GetPixel(20, 6), clRed);

    auto s = WhiteBitmap(12, 12);
    s->Canvas().Pen().SetStyle(psClear);
    s->Canvas().Brush().SetColor(clBlue);
    // With no pen the square polygon fills x = 2..7 and y = 2..5; with a pen and a clear brush the
    // closed outline also sets the vertex (8, 6), so its ink reaches 9 and 7.
    s->Canvas().Polygon({{2, 2}, {8, 2}, {8, 6}, {2, 6}});
    EXPECT_EQ(InkBox(*s, clWhite), Rect(2, 2, 8, 6));

    auto o = WhiteBitmap(12, 12);
    o->Canvas().Brush().SetStyle(bsClear);
    o->Canvas().Polygon({{2, 2}, {8, 2}, {8, 6}, {2, 6}});
    EXPECT_EQ(InkBox(*o, clWhite), Rect(2, 2, 9, 7));  // closed outline: every vertex drawn
}

// Each case names one hatch pixel and one gap pixel in the first 8 x 8 cell; the fill starts at
// (3, 3), yet the same pattern is found 8 and 16 pixels further on, so the hatch is tied to the
// device origin, not to the rectangle.
TEST(CanvasBrushes, HatchesAreAlignedToTheDeviceOriginWithBackgroundGaps)
{
    struct Case {
        TBrushStyle style;
        TPoint ink;
        TPoint gap;
    };
    const Case cases[] = {
        {bsHorizontal, {3, 7}, {3, 6}}, {bsVertical, {7, 3}, {6, 3}}, {bsFDiagonal, {5, 5}, {5, 4}},
        {bsBDiagonal, {2, 5}, {2, 4}},  {bsCross, {7, 7}, {3, 3}},    {bsDiagCross, {3, 4}, {2, 4}},
    };
    for (const Case& k : cases) {
        auto b = WhiteBitmap(24, 24);
        TCanvas& c = b->Canvas();
        c.Brush().SetStyle(k.style);
        c.Brush().SetColor(clBlue);
        c.SetBkColor(clRed);
        c.FillRect({3, 3, 24, 24});  // starts off the 8-pixel grid
        EXPECT_EQ(c.GetPixel(k.ink.X + 8, k.ink.Y + 8), clBlue) << k.style;
        EXPECT_EQ(c.GetPixel(k.gap.X + 8, k.gap.Y + 8), clRed) << k.style << " gap";
        EXPECT_EQ(c.GetPixel(k.ink.X + 16, k.ink.Y + 8), clBlue) << k.style;
        // In transparent mode a second fill in lime draws only the hatch lines, so the gap pixel
        // keeps the red background from the first fill.
        c.SetBkMode(bkTransparent);
        c.Brush().SetColor(clLime);
        c.SetBkMode(bkTransparent);  // the brush colour re-opens the mode; set it again
        c.FillRect({0, 0, 24, 24});
        EXPECT_EQ(c.GetPixel(k.gap.X + 8, k.gap.Y + 8), clRed) << k.style;  // gaps untouched
    }
}

// A system colour is written as its resolved RGB value, so clBtnFace reads back as
// GetSysColor(15); a read outside the bitmap gives black.
TEST(CanvasPixels, ReadAndWrite)
{
    auto b = WhiteBitmap(4, 4);
    b->Canvas().SetPixel(1, 2, clRed);
    EXPECT_EQ(b->Canvas().GetPixel(1, 2), clRed);
    b->Canvas().SetPixel(1, 1, clBtnFace);
    EXPECT_EQ(b->Canvas().GetPixel(1, 1), GetSysColor(15));
    EXPECT_EQ(b->Canvas().GetPixel(10, 10), clBlack);  // outside the picture
}

// The two clip rectangles intersect to {5, 2, 10, 8}, and PtVisible treats that right edge as
// outside, so x = 10 is not visible.
TEST(CanvasClip, IntersectClipRectAndRegionsLimitDrawing)
{
    auto b = WhiteBitmap(20, 10);
    TCanvas& c = b->Canvas();
    c.IntersectClipRect({2, 2, 10, 8});
    c.IntersectClipRect({5, 0, 20, 20});
    EXPECT_EQ(c.GetClipBox(), Rect(5, 2, 10, 8));
    c.Brush().SetColor(clRed);
    c.FillRect({0, 0, 20, 10});
    EXPECT_EQ(InkBox(*b, clWhite), Rect(5, 2, 10, 8));
    EXPECT_TRUE(c.PtVisible(5, 2));
    EXPECT_FALSE(c.PtVisible(10, 2));

    // A null region removes the clip; under the triangle the point (1, 1) turns blue, while (7, 7)
    // lies beyond the hypotenuse and keeps the red of the earlier fill.
    c.SelectClipRgn(nullptr);
    EXPECT_FALSE(c.IsClipped());
    const TRegion triangle = TRegion::FromPolygon({{0, 0}, {8, 0}, {0, 8}}, pfmAlternate);
    c.SelectClipRgn(&triangle);
    c.Brush().SetColor(clBlue);
    c.FillRect({0, 0, 20, 10});
    EXPECT_EQ(c.GetPixel(1, 1), clBlue);
    EXPECT_EQ(c.GetPixel(7, 7), clRed);
}

// With the origin at (10, 5), logical coordinates are shifted by it: the clip box is reported as
// {0, 0, 4, 4}, but the red pixels land on device x = 10..13 and y = 5..8.
TEST(CanvasClip, OriginMovesDrawingAndClipRectangles)
{
    auto b = WhiteBitmap(30, 30);
    TCanvas& c = b->Canvas();
    c.SetOrigin({10, 5});
    c.IntersectClipRect({0, 0, 4, 4});
    c.Brush().SetColor(clRed);
    c.FillRect({-10, -10, 30, 30});
    EXPECT_EQ(c.GetClipBox(), Rect(0, 0, 4, 4));
    EXPECT_EQ(c.GetPixel(0, 0), clRed);  // pixels are read through the origin too
    c.SetOrigin({0, 0});
    EXPECT_EQ(InkBox(*b, clWhite), Rect(10, 5, 14, 9));
}

// A degenerate polygon whose points lie on one line gives an empty box, a square polygon equals
// the rectangle region with the same corners, and a rectangle of zero width is empty.
TEST(Regions, BoxesAndPointTests)
{
    const TRegion r = TRegion::FromPolygon({{2, 2}, {10, 2}, {10, 6}}, pfmWinding);
    EXPECT_EQ(r.GetRgnBox().Left, 2);
    EXPECT_TRUE(r.PtInRegion(9, 3));
    EXPECT_FALSE(r.PtInRegion(3, 5));
    EXPECT_EQ(TRegion::FromPolygon({{1, 1}, {5, 5}, {9, 9}}, pfmAlternate).GetRgnBox(), TRect{});
    EXPECT_EQ(TRegion::FromRect({1, 2, 3, 4}).GetRgnBox(), Rect(1, 2, 3, 4));
    EXPECT_EQ(TRegion::FromPolygon({{2, 2}, {8, 2}, {8, 6}, {2, 6}}, pfmAlternate), TRegion::FromRect({2, 2, 8, 6}));
    EXPECT_TRUE(TRegion::FromRect({3, 3, 3, 9}).IsEmpty());
}

TEST(CanvasState, SaveAndRestoreBringBackTheWholeState)
{
    auto b = WhiteBitmap(10, 10);
    TCanvas& c = b->Canvas();
    c.Pen().SetColor(clRed);
    c.Brush().SetColor(clBlue);
    c.Font().SetHeight(-20);
    // SaveDC returns a level; restoring to it also drops the later save, so one restore brings
    // back the pen, the brush, a background mode that is opaque again, the font height, the origin
    // and the clip together.
    const int level = c.SaveDC();
    c.Pen().SetColor(clLime);
    c.Brush().SetStyle(bsClear);
    c.Font().SetHeight(-8);
    c.SetOrigin({3, 3});
    c.IntersectClipRect({0, 0, 2, 2});
    c.SaveDC();
    c.RestoreDC(level);
    EXPECT_EQ(c.Pen().GetColor(), clRed);
    EXPECT_EQ(c.Brush().GetStyle(), bsSolid);
    EXPECT_EQ(c.GetBkMode(), bkOpaque);
    EXPECT_EQ(c.Font().GetHeight(), -20);
    EXPECT_EQ(c.GetOrigin(), Point(0, 0));
    EXPECT_FALSE(c.IsClipped());
    c.RestoreDC(-1);  // nothing left to restore
    EXPECT_EQ(c.Pen().GetColor(), clRed);
}

TEST(CanvasState, SaverBringsTheStateBackWhenAnExceptionLeavesTheScope)
{
    auto b = WhiteBitmap(10, 10);
    TCanvas& c = b->Canvas();
    c.Pen().SetColor(clRed);
    try {
        // The saver's destructor restores the canvas while the exception unwinds the scope, so the
        // pen, origin and clip return to their earlier state before the catch block runs.
        TCanvasStateSaver saved(c);
        c.Pen().SetColor(clLime);
        c.SetOrigin({3, 3});
        c.IntersectClipRect({0, 0, 2, 2});
        throw std::runtime_error("paint failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(c.Pen().GetColor(), clRed);
    EXPECT_EQ(c.GetOrigin(), Point(0, 0));
    EXPECT_FALSE(c.IsClipped());
}

TEST(CanvasEdges, RaisedAndSunkenBevelsUseTheFixedColours)
{
    struct Case {
        unsigned edge;
        TColor outerTL, outerBR, innerTL, innerBR;
    };
    // DrawEdge takes its colours from the system palette, so the expected pixels are compared
    // after ColorToRGB turns each constant into its RGB value.
    const Case cases[] = {
        {EDGE_SUNKEN, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight},
        {EDGE_RAISED, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow},
    };
    for (const Case& k : cases) {
        auto b = WhiteBitmap(20, 20);
        b->Canvas().Brush().SetColor(clRed);
        b->Canvas().FillRect({0, 0, 20, 20});
        TCanvas& c = b->Canvas();
        // For {2, 3, 12, 10} the outer ring uses row 3 and column 2 for top-left, and row 9 and
        // column 11 for bottom-right; the inner ring is one pixel in, with its bottom-right on
        // column 10 and row 8, and x = 12 and y = 10 stay outside.
        c.DrawEdge({2, 3, 12, 10}, k.edge);
        auto at = [&](int x, int y) { return c.GetPixel(x, y); };
        const TColor oTL = ColorToRGB(k.outerTL), oBR = ColorToRGB(k.outerBR);
        const TColor iTL = ColorToRGB(k.innerTL), iBR = ColorToRGB(k.innerBR);
        EXPECT_EQ(at(2, 3), oTL);
        EXPECT_EQ(at(10, 3), oTL);  // row T up to R - 2
        EXPECT_EQ(at(11, 3), oBR);  // column R - 1 from T
        EXPECT_EQ(at(2, 8), oTL);   // column L up to B - 2
        EXPECT_EQ(at(2, 9), oBR);   // row B - 1 from L
        EXPECT_EQ(at(11, 9), oBR);
        EXPECT_EQ(at(3, 4), iTL);
        EXPECT_EQ(at(9, 4), iTL);
        EXPECT_EQ(at(10, 4), iBR);
        EXPECT_EQ(at(3, 8), iBR);
        EXPECT_EQ(at(6, 6), clRed);  // interior untouched
        EXPECT_EQ(at(12, 3), clRed);
        EXPECT_EQ(at(2, 10), clRed);
    }
}

TEST(CanvasXor, FocusRectangleInvertsAlternatePixelsAndASecondCallRestores)
{
    auto b = WhiteBitmap(16, 16);
    TCanvas& c = b->Canvas();
    c.Brush().SetColor(clRed);
    c.FillRect({4, 4, 12, 12});
    c.Font().SetColor(clWhite);
    c.Brush().SetColor(clBlack);
    // The focus rectangle inverts only border pixels whose x + y is even: (2, 2) turns from white
    // to black, (11, 5) from red to aqua, and (3, 2) and (11, 4) keep their colours.
    c.DrawFocusRect({2, 2, 12, 10});
    EXPECT_EQ(c.GetPixel(2, 2), clBlack);  // (x + y) even: white inverted
    EXPECT_EQ(c.GetPixel(3, 2), clWhite);
    EXPECT_EQ(c.GetPixel(11, 5), clAqua);  // red inverted
    EXPECT_EQ(c.GetPixel(11, 4), clRed);
    EXPECT_EQ(c.GetPixel(6, 6), clRed);  // inside untouched
    // Inverting the same pixels a second time gives back the first colours.
    c.DrawFocusRect({2, 2, 12, 10});
    EXPECT_EQ(c.GetPixel(2, 2), clWhite);
    EXPECT_EQ(c.GetPixel(11, 5), clRed);

    // InvertRect flips x = 0..2 of row 0 from white to black and leaves x = 3 white.
    c.InvertRect({0, 0, 3, 1});
    EXPECT_EQ(Row(*b, 0, 0, 4, kMarks), "###.");
}

TEST(CanvasBitmaps, TransparentDrawLeavesTheKeyColourOut)
{
    TBitmap sprite;
    sprite.SetSize(3, 2);
    sprite.Canvas().Brush().SetColor(clTeal);
    sprite.Canvas().FillRect({0, 0, 3, 2});
    sprite.Canvas().SetPixel(1, 0, clRed);
    auto b = WhiteBitmap(8, 8);
    // The key colour comes from the bottom-left pixel (0, 1), which is teal, so drawing at (2, 2)
    // copies only the red pixel, to x = 3 on row 2.
    sprite.SetTransparent(true);  // key: the bottom-left pixel, teal
    EXPECT_EQ(sprite.GetTransparentColor(), clTeal);
    b->Canvas().Draw(2, 2, sprite);
    EXPECT_EQ(Row(*b, 2, 1, 6, kMarks), "..r..");
    sprite.SetTransparent(false);
    b->Canvas().Draw(2, 4, sprite);
    EXPECT_EQ(b->Canvas().GetPixel(2, 4), clTeal);
    // With transparency off, the 3 x 2 sprite is stretched to 6 x 2, each source column doubled,
    // so row 6 reads teal, teal, red, red, teal, teal and x = 6 stays white.
    b->Canvas().StretchDraw({0, 6, 6, 8}, sprite);
    EXPECT_EQ(Row(*b, 6, 0, 7, {{clTeal, 't'}, {clRed, 'r'}, {clWhite, '.'}}), "ttrrtt.");
}
