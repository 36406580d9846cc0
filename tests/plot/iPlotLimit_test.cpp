/*
 * Tests a limit object (lines, bands and polygon bands placed on named X and Y axes), first on its
 * own in a fixture and then inside a full plot, along with the growable list that holds band
 * elements. In the fixture both axes span 0..100 with tracking off and their ticks calculated
 * before the limit is made, so positions map to fixed pixels. The limit's first event counts
 * repaint requests in Changes, and the host logs line-position changes and cursor requests. Tests
 * set a style and positions, Paint, then count kRed pixels. Mouse tests press, move, repaint and
 * release in that order through Drag. The plot tests hold tool bar and data view kind
 * registrations in locals for as long as the plot exists.
 */
#include "plot/objects/iPlotLimit.h"

#include "tests/plot/ChannelTestSupport.h"

#include "platform/canvas/ImageCodecs.h"
#include "platform/canvas/SystemColors.h"
#include "platform/gui/TestHooks.h"
#include "plot/control/iPlot.h"
#include "plot/core/iPlotManagers.h"
#include "plot/objects/iPlotDataView.h"
#include "plot/objects/iPlotToolBar.h"
#include "tests/support/TestPictures.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr TColor kBack = clBlack;
// The colour the pixel counts treat as the limit's drawing.
constexpr TColor kRed = 0x0000FF;

// The channel host that also records the limits' line-position events and answers for the
// plot's select mode.
class LimitHost : public ChannelHost {
public:
    // Logs old and new positions as "Line1 old>new", so a test can check both the values and how
    // many events fired.
    void DoLimitLine1PositionChange(TiPlotObject*, double oldValue, double newValue) override
    {
        Events.push_back("Line1 " + Text(oldValue) + ">" + Text(newValue));
    }
    void DoLimitLine2PositionChange(TiPlotObject*, double oldValue, double newValue) override
    {
        Events.push_back("Line2 " + Text(oldValue) + ">" + Text(newValue));
    }
    // Logs only that the limit asked for a cursor; the cursor itself is left unchanged.
    void DoGetMouseCursor(TiPlotObject*, TCursor&) override { Events.push_back("Cursor"); }

    // Formats with %g: 70 gives "70" and -1e9 gives "-1e+09", as in the line-event log.
    static std::string Text(double value)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return buffer;
    }
};

// Passed for each constructor event argument that a test does not observe.
TNotifyEvent Ignore()
{
    return [](TObject*) {};
}

}  // namespace

// A limit on an X axis "X" (0 .. 100 over pixels 100 .. 500) and a Y axis "Y" (0 .. 100 over
// pixels 450 .. 50), painted on a black 640 x 480 bitmap.
class LimitTest : public testing::Test {
protected:
    LimitTest()
    {
        m_bitmap.SetSize(640, 480);
        m_xAxis = std::make_unique<TiPlotXAxis>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
        m_yAxis = std::make_unique<TiPlotYAxis>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
        m_xAxis->SetName("X");
        m_yAxis->SetName("Y");
        // The casts give the initializer list one common element type, so both axes share the same
        // setup.
        for (TiPlotAxis* axis : {static_cast<TiPlotAxis*>(m_xAxis.get()), static_cast<TiPlotAxis*>(m_yAxis.get())}) {
            axis->SetMinSpan(0, 100);
            axis->SetTrackingEnabled(false);
        }
        // The X axis runs over pixels 100..500 and the Y axis over 450..50, both at 4 pixels per
        // unit: X(v) = 100 + 4v and Y(v) = 450 - 4v, so X(40) = 260 and Y(40) = 290.
        m_xAxis->SetDrawRect({100, 400, 500, 440});
        m_yAxis->SetDrawRect({20, 50, 80, 450});
        // Ticks must be calculated before PositionToPixels gives these mappings.
        m_xAxis->CalcTicks(Canvas());
        m_yAxis->CalcTicks(Canvas());
        Host.XAxis = m_xAxis.get();
        Host.YAxis = m_yAxis.get();
        Limit = std::make_unique<TiPlotLimit>(
            &Host, [this](TObject*) { ++Changes; }, Ignore(), Ignore(), Ignore());
        Limit->SetXAxisName("X");
        Limit->SetYAxisName("Y");
        // Naming an axis counts as a change (see the axes test), so the counter is reset after
        // both names are set.
        Changes = 0;
    }

    TCanvas& Canvas() { return m_bitmap.Canvas(); }
    // These helpers use the axes' own mapping, so the expected pixels follow any change made to an
    // axis in a test.
    int X(double v) const { return m_xAxis->PositionToPixels(v); }
    int Y(double v) const { return m_yAxis->PositionToPixels(v); }
    TColor At(int x, int y) { return Canvas().GetPixel(x, y); }
    void Paint()
    {
        Canvas().Brush().SetStyle(bsSolid);
        Canvas().Brush().SetColor(kBack);
        Canvas().FillRect(Rect(0, 0, 640, 480));
        Limit->Draw(Canvas(), kBack);
    }
    // Counts matching pixels in the half-open area [Left, Right) x [Top, Bottom).
    int CountIn(const TRect& r, TColor color)
    {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                n += At(x, y) == color;
        return n;
    }
    // A left-button press, one move, the repaint that the move asks for, and the release,
    // through the object's mouse protocol.
    void Drag(TPoint from, TPoint to, TPoint release)
    {
        TiHintData hint;
        Limit->iMouseDown(mbLeft, {}, from.X, from.Y, from.X, from.Y, nullptr);
        Limit->iMouseMove(hint, {}, to.X, to.Y, to.X, to.Y, false);
        // The repaint sits between the move and the release, so the release meets the lines where
        // the move left them.
        Paint();
        Limit->iMouseUp(mbLeft, {}, release.X, release.Y, release.X, release.Y, false, nullptr);
    }

    TRegionGuard m_region;
    TBitmap m_bitmap;
    LimitHost Host;
    std::unique_ptr<TiPlotXAxis> m_xAxis;
    std::unique_ptr<TiPlotYAxis> m_yAxis;
    // Declared after the axes, so it is destroyed before them.
    std::unique_ptr<TiPlotLimit> Limit;
    int Changes = 0;
};

// ---------------------------------------------------------------------------------------------
// The band-element list

TEST(LimitDataListTest, GrowsBy4Then16ThenAQuarter)
{
    // Band-element triples stored by index.
    TiLimitDataList list;
    std::vector<int> capacities;
    for (int i = 0; i < 100; ++i) {
        // Add returns the index of the new element, which is also the count before the add.
        EXPECT_EQ(list.Add(i, i + 1, i + 2), i);
        // Records each new capacity once, in the order the list reaches it.
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // 8 still grows by 4 and 60 by 16; from 76 on by a quarter (integer division).
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
    EXPECT_EQ(list.Count(), 100);
    // Element 99 was added as (99, 100, 101).
    EXPECT_EQ(list.GetItem3(99), 101);
}

TEST(LimitDataListTest, CapacityAndIndexErrorsChangeNothing)
{
    TiLimitDataList list;
    for (int i = 0; i < 6; ++i)
        list.Add(i, 10 * i, -i);
    const struct {
        int capacity;
        const char* why;
    } refused[] = {
        {TiLimitDataList::kMaxListSize + 1, "one above the largest list"},
        {-1, "a negative size would resize the block negatively"},
        {-2147483647 - 1, "the most negative size"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.why);
        // Each refused capacity must raise this message and leave the count, the capacity and the
        // stored items as they were.
        ExpectMessage([&] { list.SetCapacity(row.capacity); }, "Exceed Maximum List Size");
        EXPECT_EQ(list.Count(), 6);
        // Six adds grew the capacity from 4 to 8.
        EXPECT_EQ(list.Capacity(), 8);
        EXPECT_EQ(list.GetItem2(5), 50);
    }
    // Index 6 equals the count and index 8 equals the capacity; both are refused, so indices are
    // bounded by the count, not the capacity.
    for (int index : {-1, 6, 8})
        ExpectMessage([&] { list.GetItem(index); }, "Index out of Bounds");
    ExpectMessage([&] { list.SetItem1(6, 1); }, "Index out of Bounds");

    list.SetItem2(2, 99);
    EXPECT_EQ(list.GetItem2(2), 99);
    // Setting one value of an element leaves its other values alone.
    EXPECT_EQ(list.GetItem1(2), 2);
    // A smaller capacity keeps the leading elements and cuts the count.
    list.SetCapacity(3);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetItem2(2), 99);
    ExpectMessage([&] { list.GetItem(3); }, "Index out of Bounds");
    // Clear drops the storage as well as the items, so the capacity goes to 0 too.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
}

// ---------------------------------------------------------------------------------------------
// Properties, events, axes

TEST_F(LimitTest, LinePositionChangesFireTheLineEventsOnce)
{
    // Setting the same position again fires nothing. The log shows that both lines start at 50.
    Limit->SetLine1Position(70);
    Limit->SetLine1Position(70);
    Limit->SetLine2Position(-1e9);  // no clamping
    Limit->SetLine2Position(-1e9);
    EXPECT_EQ(Host.Events, (Log{"Line1 50>70", "Line2 50>-1e+09"}));
    // One change per real move; the repeated values count nothing.
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(Limit->Line2Position(), -1e9);
}

TEST_F(LimitTest, AxesAreFoundByNameDroppedOnRemovalAndFollowedOnRename)
{
    EXPECT_EQ(Limit->GetXAxis(), m_xAxis.get());
    EXPECT_EQ(Limit->GetYAxis(), m_yAxis.get());
    // Changing either name repaints and drops the cached axis.
    Limit->SetYAxisName("Other");
    // Each later name change adds one: "Other" brings it to 1, "y" to 2 and "Gone" to 3.
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Limit->GetYAxis(), nullptr);
    Limit->SetYAxisName("y");  // names compare without letter case
    EXPECT_EQ(Limit->GetYAxis(), m_yAxis.get());
    Limit->SetXAxisName("Gone");
    EXPECT_EQ(Changes, 3);

    Limit->SetXAxisName("X");
    ASSERT_EQ(Limit->GetXAxis(), m_xAxis.get());
    m_xAxis->SetName("Time");
    // The rename notification makes the limit take the axis's new name, so it keeps following the
    // same axis.
    Limit->NotificationRename(m_xAxis.get());
    EXPECT_EQ(Limit->XAxisName(), "Time");
    Changes = 0;
    // Removal, the lookup that follows and the paint must report no change, which is why the
    // counter is zeroed here.
    Limit->NotificationRemove(m_xAxis.get());
    // The host must stop listing the axis as well, or a lookup by name could still find it.
    Host.XAxis = nullptr;
    EXPECT_EQ(Limit->GetXAxis(), nullptr);
    Paint();  // without its X axis nothing is drawn
    EXPECT_EQ(CountIn(Rect(0, 0, 640, 480), kRed), 0);
    EXPECT_EQ(Changes, 0);
}

TEST_F(LimitTest, BandElementsRefuseALowerAboveTheUpperValue)
{
    // Since (1, 5, 5) is taken and (1, 4, 5) is refused, the second value is the upper limit and
    // the third the lower; equal values are allowed.
    Limit->AddBandElement(1, 5, 5);
    ExpectMessage([&] { Limit->AddBandElement(1, 4, 5); },
                  "the Upper Limit must be greater than or equal to the Lower Limit");
    EXPECT_EQ(Limit->BandElements().Count(), 1);
    // The refused add reports no change.
    EXPECT_EQ(Changes, 1);
    Limit->ClearAllElements();
    EXPECT_EQ(Limit->BandElements().Count(), 0);
    EXPECT_EQ(Changes, 2);
}

TEST_F(LimitTest, FillTypeAndPositionAxisFollowTheStyle)
{
    const struct {
        TiPlotLimitStyle style;
        TBrushStyle fill;
        bool fillType;
        TiPlotLimitLinePositionAxis axis;
    } rows[] = {
        {iplsLineX, bsSolid, false, iplpaXAxis},    {iplsLineY, bsCross, false, iplpaYAxis},
        {iplsBandX, bsSolid, true, iplpaXAxis},     {iplsBandY, bsClear, false, iplpaYAxis},
        {iplsBandY, bsDiagCross, true, iplpaYAxis}, {iplsPolyBandX, bsClear, true, iplpaXAxis},
        {iplsPolyBandY, bsSolid, true, iplpaYAxis},
    };
    // Band styles count as fill types only when their fill is not clear; polygon bands count in
    // every row. The position axis follows the style's X or Y letter.
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.style));
        Limit->SetStyle(row.style);
        Limit->SetFillStyle(row.fill);
        EXPECT_EQ(Limit->GetIsFillType(), row.fillType);
        EXPECT_EQ(Limit->GetLinePositionAxis(), row.axis);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST_F(LimitTest, LinesAreDrawnOnlyWithinTheirAxisRange)
{
    const struct {
        TiPlotLimitStyle style;
        double position;
        bool drawn;
    } rows[] = {
        {iplsLineY, 25, true}, {iplsLineY, 100, true}, {iplsLineY, 150, false},
        {iplsLineX, 0, true},  {iplsLineX, 60, true},  {iplsLineX, -0.5, false},
    };
    for (const auto& row : rows) {
        // Each row paints fresh and checks both the line flag and the pixels.
        SCOPED_TRACE(std::to_string(row.style) + " at " + std::to_string(row.position));
        Limit->SetStyle(row.style);
        Limit->SetLine1Position(row.position);
        Paint();
        EXPECT_EQ(Limit->LineDrawn(0), row.drawn);
        EXPECT_FALSE(Limit->LineDrawn(1));
        if (row.style == iplsLineY) {
            const int y = Y(row.position);
            // The 398 columns from 101 to 498 lie between the axis ends. For example, position 25
            // is row Y(25) = 350.
            EXPECT_EQ(CountIn(Rect(101, y, 499, y + 1), kRed), row.drawn ? 398 : 0);
        } else {
            const int x = X(row.position);
            EXPECT_EQ(CountIn(Rect(x, 51, x + 1, 449), kRed), row.drawn ? 398 : 0);
        }
        // A line outside 0..100 leaves no red anywhere, not even at a clamped place.
        EXPECT_EQ(CountIn(Rect(0, 0, 640, 480), kRed) > 0, row.drawn);
    }
}

TEST_F(LimitTest, BandsFillOrOutlineByFillStyle)
{
    Limit->SetStyle(iplsBandY);
    Limit->SetLine1Position(20);
    Limit->SetLine2Position(60);
    // With 4 pixels per unit, top = Y(60) = 210 and bottom = Y(20) = 370.
    const int top = Y(60), bottom = Y(20);
    // Inset by 3 pixels from each edge line, so only the fill is counted: 300 x 154 = 46200
    // pixels.
    const TRect inside = Rect(150, top + 3, 450, bottom - 3);
    const int area = inside.Width() * inside.Height();

    Limit->SetFillStyle(bsSolid);
    Paint();
    EXPECT_EQ(CountIn(inside, kRed), area);
    EXPECT_TRUE(Limit->LineDrawn(0) && Limit->LineDrawn(1));
    // Two rows above the band's upper line, nothing is drawn.
    EXPECT_EQ(At(300, top - 2), kBack);

    // Clear: the two lines, nothing between them.
    Limit->SetFillStyle(bsClear);
    Paint();
    EXPECT_EQ(CountIn(inside, kRed), 0);
    EXPECT_EQ(At(300, top), kRed);
    EXPECT_EQ(At(300, bottom), kRed);

    // Hatched: filled without an outline (the canvas fills a hatch's gaps with the brush's
    // colour in opaque mode), then both lines whole.
    Limit->SetFillStyle(bsHorizontal);
    Paint();
    EXPECT_EQ(CountIn(inside, kRed), area);
    EXPECT_EQ(CountIn(Rect(101, top, 499, top + 1), kRed), 398);
    EXPECT_EQ(CountIn(Rect(101, bottom, 499, bottom + 1), kRed), 398);
}

TEST_F(LimitTest, PolygonBandsFollowTheirElements)
{
    // Positions up the Y axis, limit values on the X axis.
    Limit->SetStyle(iplsPolyBandX);
    Limit->AddBandElement(10, 40, 20);
    // At least two elements are needed before a polygon band draws anything.
    Paint();  // a single element draws nothing
    EXPECT_EQ(CountIn(Rect(0, 0, 640, 480), kRed), 0);

    Limit->AddBandElement(50, 80, 60);
    Paint();
    // Two pixels inside each element's row, between its lower and upper X values.
    EXPECT_EQ(At((X(20) + X(40)) / 2, Y(10) - 2), kRed);  // near the first element's middle
    EXPECT_EQ(At((X(60) + X(80)) / 2, Y(50) + 2), kRed);
    // At position 50 the band runs from X(60) to X(80), so X(30) lies outside it.
    EXPECT_EQ(At(X(30), Y(50) + 2), kBack);  // left of the band at its top
    EXPECT_FALSE(Limit->LineDrawn(0) || Limit->LineDrawn(1));

    // Clear: only the two edge lines A-C and B-D.
    Limit->SetFillStyle(bsClear);
    Paint();
    // Position 30 is halfway between the elements at 10 and 50, so the edges pass 40 (from 20 to
    // 60) and 60 (from 40 to 80).
    const int midY = Y(30);
    // Under a clear fill, the middle between the two edges stays empty.
    EXPECT_EQ(At((X(40) + X(60)) / 2, midY), kBack);
    EXPECT_GT(CountIn(Rect(X(35), midY, X(45), midY + 1), kRed), 0);  // B-D passes x(40) half-way
    EXPECT_GT(CountIn(Rect(X(55), midY, X(65), midY + 1), kRed), 0);  // A-C passes x(60)

    // Along the X axis the roles exchange: positions on X, limit values on Y.
    Limit->SetStyle(iplsPolyBandY);
    Limit->SetFillStyle(bsSolid);
    Paint();
    // Now the elements stand at X(10) and X(50), and their limit values span rows on the Y axis.
    EXPECT_EQ(At(X(10) + 2, (Y(20) + Y(40)) / 2), kRed);
    EXPECT_EQ(At(X(50) - 2, (Y(60) + Y(80)) / 2), kRed);
    // At X(10) the band covers Y values 20 to 40 only, so the rows for 60 to 80 stay empty.
    EXPECT_EQ(At(X(10) + 2, (Y(60) + Y(80)) / 2), kBack);
}

TEST_F(LimitTest, ReversedAxesExchangeThePixelsAndClipToAxesKeepsInside)
{
    // X shown vertically: an X line is horizontal.
    m_xAxis->SetHorizontal(false);
    m_xAxis->SetDrawRect({20, 50, 80, 450});
    m_yAxis->SetHorizontal(true);
    m_yAxis->SetDrawRect({100, 400, 500, 440});
    m_xAxis->CalcTicks(Canvas());
    m_yAxis->CalcTicks(Canvas());
    Limit->SetXYAxesReversed(true);
    Limit->SetStyle(iplsLineX);
    Limit->SetLine1Position(50);
    Paint();
    // With the axes swapped, X positions map to rows from 450 to 50.
    const int row = m_xAxis->PositionToPixels(50);
    EXPECT_EQ(CountIn(Rect(101, row, 499, row + 1), kRed), 398);
    // The line's hit area reaches 4 pixels from it but not 6.
    EXPECT_TRUE(PtInRect(Limit->LineHitRect(0), {300, row + 4}));
    EXPECT_FALSE(PtInRect(Limit->LineHitRect(0), {300, row + 6}));

    // A band reaching beyond the axes is cut at them when clipped.
    Limit->SetStyle(iplsBandX);
    Limit->SetLine1Position(40);
    Limit->SetLine2Position(300);
    Paint();
    // A band from 40 to 300 reaches past the axis end at row 50, so row 30 is filled when not
    // clipped.
    EXPECT_EQ(At(300, 30), kRed);
    Limit->SetClipToAxes(true);
    Paint();
    // Clipping to the axes cuts the band at row 50 while keeping the part inside.
    EXPECT_EQ(At(300, 30), kBack);
    EXPECT_EQ(At(300, 100), kRed);

    // Lines at both ends of an axis stay inside the clipped area.
    Limit->SetStyle(iplsLineY);
    for (double position : {0.0, 100.0}) {
        Limit->SetLine1Position(position);
        Paint();
        const int column = m_yAxis->PositionToPixels(position);
        // At 0 and at 100 the line lies on the axis's first or last column and is still drawn over
        // the full 398 rows.
        EXPECT_EQ(CountIn(Rect(column, 51, column + 1, 449), kRed), 398) << position;
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse

TEST_F(LimitTest, DragSequences)
{
    // Each row: the limit, the plot's select mode, a press, a move and a release; what the
    // plot heard and where the lines ended up (line 1 starts at 40, y 290 or x 260; line 2
    // at 80, y 130 or x 420).
    const struct {
        const char* why;
        TiPlotLimitStyle style;
        bool userCanMove;
        bool selectOnly;
        bool selectMode;
        TPoint from, to, release;
        Log events;
        double line1, line2;
    } rows[] = {
        {"a Y line dragged up from 40 to 60 fires while moving and clicks at the release",
         iplsLineY,
         true,
         true,
         true,
         {300, 290},
         {300, 210},
         {300, 210},
         {"Line1 40>60", "ObjectClick"},
         60,
         80},
        {"outside select mode the line is not taken",
         iplsLineY,
         true,
         true,
         false,
         {300, 290},
         {300, 210},
         {300, 210},
         {},
         40,
         80},
        {"unless the limit reacts in every mode",
         iplsLineY,
         true,
         false,
         false,
         {300, 292},
         {300, 250},
         {300, 250},
         {"Line1 40>50", "ObjectClick"},
         50,
         80},
        {"a fixed limit does not move", iplsLineY, false, false, true, {300, 290}, {300, 210}, {300, 210}, {}, 40, 80},
        {"6 pixels off the line misses it",
         iplsLineY,
         true,
         true,
         true,
         {300, 296},
         {300, 210},
         {300, 210},
         {},
         40,
         80},
        {"a band's second line is taken where the first is not",
         iplsBandX,
         true,
         true,
         true,
         {420, 300},
         {460, 300},
         {460, 300},
         {"Line2 80>90", "ObjectClick"},
         40,
         90},
        {"released away from the line: moved, but no click",
         iplsBandX,
         true,
         true,
         true,
         {260, 300},
         {200, 300},
         {320, 300},
         {"Line1 40>25"},
         25,
         80},
    };
    // Each row starts from the same positions and a fresh paint, so the hit areas match before the
    // drag.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        Limit->SetStyle(row.style);
        Limit->SetUserCanMove(row.userCanMove);
        Limit->SetSelectModeOnlyInteraction(row.selectOnly);
        Host.SelectMode = row.selectMode;
        Limit->SetLine1Position(40);
        Limit->SetLine2Position(80);
        Paint();
        // The log is cleared after the setup, because setting the positions logs events of its
        // own.
        Host.Events.clear();
        Drag(row.from, row.to, row.release);
        EXPECT_EQ(Host.Events, row.events);
        EXPECT_EQ(Limit->Line1Position(), row.line1);
        EXPECT_EQ(Limit->Line2Position(), row.line2);
        // Whatever the outcome, the release leaves no line grabbed.
        EXPECT_FALSE(Limit->LineGrabbed(0) || Limit->LineGrabbed(1));
    }
}

TEST_F(LimitTest, ALineOutsideItsRangeCannotBeGrabbed)
{
    Limit->SetUserCanMove(true);
    Limit->SetSelectModeOnlyInteraction(false);
    // Position 150 lies beyond the axis's 0..100.
    Limit->SetLine1Position(150);
    Paint();
    TiPlotMouseData data;
    data.X = 300;
    data.Y = 50;  // y(100), where the line would be were it clamped
    // The hit test fails at the pixel where a clamped line would lie.
    EXPECT_FALSE(Limit->iMouseHitTest(data));
    Drag({300, 50}, {300, 250}, {300, 250});
    EXPECT_EQ(Limit->Line1Position(), 150);
}

TEST_F(LimitTest, MousePointerShowsWhatADragWouldDo)
{
    const struct {
        TiPlotLimitStyle style;
        bool userCanMove;
        bool reversed;
        TCursor cursor;
        bool asked;
    } rows[] = {
        {iplsLineY, false, false, crDefault, false}, {iplsLineY, true, false, crHandPoint, true},
        {iplsBandX, true, false, crSizeWE, true},    {iplsBandY, true, false, crSizeNS, true},
        {iplsBandY, true, true, crSizeWE, true},     {iplsBandX, true, true, crSizeNS, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.style) + (row.reversed ? " reversed" : ""));
        Limit->SetStyle(row.style);
        Limit->SetUserCanMove(row.userCanMove);
        Limit->SetXYAxesReversed(row.reversed);
        Paint();
        Host.Events.clear();
        // The fixed limit gives the default pointer and never asks the host. X bands give the
        // west-east pointer and Y bands the north-south one, and reversing the axes swaps the two.
        EXPECT_EQ(Limit->GetMousePointer({300, 200}), row.cursor);
        EXPECT_EQ(Host.Events, row.asked ? Log{"Cursor"} : Log{});
    }
}

TEST_F(LimitTest, DragOnAnAxisWithoutLengthLeavesTheLine)
{
    Limit->SetUserCanMove(true);
    Limit->SetSelectModeOnlyInteraction(false);
    Limit->SetLine1Position(40);
    Paint();
    TiHintData hint;
    Limit->iMouseDown(mbLeft, {}, 300, Y(40), 0, 0, nullptr);
    ASSERT_TRUE(Limit->LineGrabbed(0));
    // Top equals bottom, so the axis has no length in pixels.
    m_yAxis->SetDrawRect({20, 250, 80, 250});  // the data view squeezed to nothing
    m_yAxis->CalcTicks(Canvas());
    Limit->iMouseMove(hint, {}, 300, 100, 0, 0, false);
    // A move over an axis with no length leaves the position unchanged.
    EXPECT_EQ(Limit->Line1Position(), 40);
    Limit->iMouseUp(mbLeft, {}, 300, 100, 0, 0, false, nullptr);
    // The release still lets go of the line.
    EXPECT_FALSE(Limit->LineGrabbed(0));
}

// ---------------------------------------------------------------------------------------------
// In a plot

TEST(LimitInPlotTest, FillLimitsLieUnderTheGridLinesOver)
{
    // Declared before the plot, so these registrations outlive it.
    const TiPlotKindRegistration toolBars = TiPlotKindRegistration::Of<TiPlotToolBar>(TiPlotObjectKind::ToolBar);
    const TiPlotKindRegistration dataViews = TiPlotKindRegistration::Of<TiPlotDataView>(TiPlotObjectKind::DataView);
    TiPlot plot(nullptr);
    plot.SetBounds(0, 0, 600, 400);
    // Points from 0 to 100 in steps of 5.
    for (int i = 0; i <= 100; i += 5)
        plot.GetChannel(0)->AddXY(i, 50 + 40 * std::sin(i / 10.0));
    // AddLimit returns an index, and GetLimit gives the object at that index.
    auto* band = dynamic_cast<TiPlotLimit*>(plot.GetLimit(plot.AddLimit()));
    auto* line = dynamic_cast<TiPlotLimit*>(plot.GetLimit(plot.AddLimit()));
    auto* poly = dynamic_cast<TiPlotLimit*>(plot.GetLimit(plot.AddLimit()));
    ASSERT_TRUE(band && line && poly);
    // A new limit takes the name of the plot's first X axis.
    EXPECT_EQ(band->XAxisName(), plot.GetXAxis(0)->Name());
    band->SetStyle(iplsBandY);
    band->SetLine1Position(60);
    band->SetLine2Position(80);
    band->SetColor(0x004000);
    line->SetStyle(iplsLineY);
    line->SetLine1Position(25);
    line->SetColor(clYellow);
    line->SetLineWidth(2);
    poly->SetStyle(iplsPolyBandY);
    poly->SetColor(0x800000);
    poly->SetFillStyle(bsDiagCross);
    for (double x : {0.0, 20.0, 40.0, 60.0, 80.0, 100.0})
        poly->AddBandElement(x, 35 + x / 10, 5 + x / 10);
    std::vector<Log> events;
    plot.OnLimitLine1PositionChange = [&](TObject*, int index, double oldValue, double newValue) {
        events.push_back({std::to_string(index), LimitHost::Text(oldValue), LimitHost::Text(newValue)});
    };
    // Logs 25 > 20 for limit index 1. The move to 21 while loading logs nothing, and the move back
    // to 20 afterwards logs 21 > 20.
    line->SetLine1Position(20);
    plot.SetLoading(true);
    line->SetLine1Position(21);
    plot.SetLoading(false);
    line->SetLine1Position(20);
    EXPECT_EQ(events, (std::vector<Log>{{"1", "25", "20"}, {"1", "21", "20"}}));

    TBitmap bitmap;
    bitmap.SetSize(600, 400);
    plot.iPaintTo(bitmap.Canvas());
    SaveTestPicture(bitmap, "iPlotLimit_plot.png");

    auto* view = dynamic_cast<TiPlotDataView*>(plot.GetDataView(0));
    ASSERT_NE(view, nullptr);
    const TRect dv = view->GetDrawRect();
    TiPlotYAxis* yAxis = plot.GetYAxis(0);
    TiPlotXAxis* xAxis = plot.GetXAxis(0);
    // Inside the band, the grid line at the middle X tick is drawn over the fill.
    const int bandY = (yAxis->PositionToPixels(60) + yAxis->PositionToPixels(80)) / 2;
    const int gridX = xAxis->PositionToPixels(40);  // a major tick
    int fill = 0, grid = 0;
    for (int x = dv.Left + 2; x < dv.Right - 2; ++x) {
        const TColor c = bitmap.Canvas().GetPixel(x, bandY);
        fill += c == 0x004000;
        grid += c == view->GridLineColor();
    }
    // The fill must cover more than half of the row inside the data view.
    EXPECT_GT(fill, (dv.Right - dv.Left) / 2);
    EXPECT_GT(grid, 0);
    // At the X tick for 40, the pixel is the grid colour, not the band's fill.
    EXPECT_EQ(bitmap.Canvas().GetPixel(gridX, bandY), view->GridLineColor());
    // The yellow line lies over the grid: where it crosses a grid line, the line shows.
    EXPECT_EQ(bitmap.Canvas().GetPixel(xAxis->PositionToPixels(80), yAxis->PositionToPixels(20)), clYellow);
}

TEST(LimitInPlotTest, DragsThroughTheMouse)
{
    const TiPlotKindRegistration toolBars = TiPlotKindRegistration::Of<TiPlotToolBar>(TiPlotObjectKind::ToolBar);
    const TiPlotKindRegistration dataViews = TiPlotKindRegistration::Of<TiPlotDataView>(TiPlotObjectKind::DataView);
    // Held for the whole test, so any context menu picks nothing.
    TestHooks::TModalScript modal;  // context menus pick nothing
    TiPlot plot(nullptr);
    plot.SetBounds(0, 0, 600, 400);
    auto* limit = dynamic_cast<TiPlotLimit*>(plot.GetLimit(plot.AddLimit()));
    ASSERT_NE(limit, nullptr);
    limit->SetUserCanMove(true);
    TBitmap screen;
    // Each paint grabs the whole control into a bitmap.
    auto paint = [&] { TestHooks::GrabControl(plot, screen); };
    paint();
    TiPlotYAxis* yAxis = plot.GetYAxis(0);
    // Presses are made at the data view's middle column.
    const int x = (plot.GetDataViewRect().Left + plot.GetDataViewRect().Right) / 2;
    Log log;
    // Positions to the nearest unit: a pixel spans about a third of one here.
    plot.OnLimitLine1PositionChange = [&](TObject*, int index, double oldValue, double newValue) {
        log.push_back("Line1 " + std::to_string(index) + " " + std::to_string(std::lround(oldValue)) + ">" +
                      std::to_string(std::lround(newValue)));
    };
    // Limit clicks are logged with the limit's index.
    plot.Events(TiPlotObjectKind::Limit).OnClick = [&](TObject*, int index) {
        log.push_back("Click " + std::to_string(index));
    };

    // Each row: the plot's select mode, a press at a value, a move to another, the release
    // there after the repaint the move asked for; what the host heard.
    const struct {
        const char* why;
        bool selectMode;
        double press, to;
        Log events;
        double position;
    } rows[] = {
        {"outside select mode the line lets the press through", false, 40, 60, {}, 40},
        {"in select mode it follows the mouse and clicks at the release",
         true,
         40,
         60,
         {"Line1 0 40>60", "Click 0"},
         60},
        {"a press beside the line takes nothing", true, 75, 90, {}, 40},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        limit->SetLine1Position(40);
        plot.SetSelectModeActive(row.selectMode);
        paint();
        log.clear();
        // Values are turned into pixels through the plot's own Y axis.
        const int from = yAxis->PositionToPixels(row.press), to = yAxis->PositionToPixels(row.to);
        TestHooks::SendMouseDown(plot, mbLeft, x, from);
        // The left button is reported as held during the move, as in a real drag.
        TestHooks::SendMouseMove(plot, x, to, {ssLeft});  // the button held
        paint();
        TestHooks::SendMouseUp(plot, mbLeft, x, to);
        EXPECT_EQ(log, row.events);
        // The allowed error shrinks as the axis span grows, which allows for a pixel's rounding.
        EXPECT_NEAR(limit->Line1Position(), row.position, 100.0 / yAxis->GetSpanLength());
        // No line is left grabbed after any row.
        EXPECT_FALSE(limit->LineGrabbed(0));
    }
}
