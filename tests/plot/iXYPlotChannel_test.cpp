// The XY channel: Null and Empty points, drawing in the order of the points with clipping,
// visible extremes, data cursor values and texts, a Lissajous figure in an XY plot, and the
// OPC pair source, also while the plot paints.

#include "plot/objects/iXYPlotChannel.h"

#include "tests/plot/ChannelTestSupport.h"

#include "components/iOPCItem.h"
#include "components/iOPCManager.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/gui/Application.h"
#include "plot/control/iXYPlot.h"
#include "plot/objects/iPlotDataCursor.h"
#include "plot/objects/iPlotDataView.h"
#include "tests/opc/OPCTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <thread>

namespace {

// The only colour the channel draws in over the black background, so any pixel of this colour is
// ink from the trace.
constexpr TColor kTrace = 0x00FFFF;  // yellow
// The server name under which the OPC tests register their items and preset their values.
const char* const kSimulation = "Pravix.Simulation.1";

// The trace colour on the pixel or one of its eight neighbours: a slanted line may pass a
// pixel beside the exact one.
bool InkNear(TBitmap& bitmap, int x, int y)
{
    // Scans the 3 by 3 block centred on (x, y).
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (bitmap.Canvas().GetPixel(x + dx, y + dy) == kTrace)
                return true;
    return false;
}

// Some pixel of the rectangle shows the trace colour.
bool InkIn(TBitmap& bitmap, const TRect& r)
{
    // The rectangle is half-open: Right and Bottom are excluded.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (bitmap.Canvas().GetPixel(x, y) == kTrace)
                return true;
    return false;
}

// A cursor as the channel sees it.
class FakeCursor : public TObject, public IPlotDataCursorTarget {
public:
    // X and Y start at -1 with a Null status, so a field the channel never sets stays visible.
    TiPlotDataCursorStyle Style = ipcsValueXY;
    double Pointer1 = 0;
    double Pointer2 = 0;
    double X = -1;
    double Y = -1;
    TiPlotDataPointStatus Status = ipdpsNull;
    std::string Text;

    TiPlotDataCursorStyle CursorStyle() const override { return Style; }
    double CursorPointer1Position() const override { return Pointer1; }
    double CursorPointer2Position() const override { return Pointer2; }
    // Records what the channel reports, so a test can read back both the values and the status.
    void SetCursorData(double x, double y, TiPlotDataPointStatus status) override
    {
        X = x;
        Y = y;
        Status = status;
    }
    void SetCursorDisplayText(const std::string& text) override { Text = text; }
};

}  // namespace

// The channel on the host of the strip-chart tests: X 0 .. 100 over pixels 100 .. 500, Y
// 0 .. 100 over pixels 450 .. 50.
class XYChannelTest : public ChannelTest {
protected:
    XYChannelTest()
    {
        // Changes reported by the channel are counted under "XY" in Notifications; the other three
        // handlers are ignored.
        XY = std::make_unique<TiXYPlotChannel>(&Host, Count("XY"), Ignore(), Ignore(), Ignore());
        XY->SetXAxisName("X");
        XY->SetYAxisName("Y");
        XY->SetColor(kTrace);
    }

    // Draws the channel alone on a black bitmap.
    TBitmap& Draw()
    {
        // Each Draw clears the bitmap to black first, so a check sees only the latest drawing;
        // DrawSetup runs before Draw.
        m_picture.SetSize(640, 480);
        m_picture.Canvas().Brush().SetColor(clBlack);
        m_picture.Canvas().FillRect(Rect(0, 0, 640, 480));
        XY->DrawSetup(m_picture.Canvas());
        XY->Draw(m_picture.Canvas(), clBlack);
        return m_picture;
    }

    // The helpers use 4 pixels per unit, with X from pixel 100 and Y upward from pixel 450. For
    // example PX(25) = 200 and PY(25) = 350.
    static int PX(double x) { return int(std::lround(100 + 4 * x)); }
    static int PY(double y) { return int(std::lround(450 - 4 * y)); }

    std::unique_ptr<TiXYPlotChannel> XY;
    TBitmap m_picture;
};

// ---------------------------------------------------------------------------------------------
// Null and Empty points

TEST_F(XYChannelTest, NullBreaksTheTraceAndCountsInNoStatistic)
{
    XY->AddXY(10, 10);
    XY->AddXY(20, 20);
    // The count is taken after the two points, so only the change made by AddNull is compared.
    const int changes = Notifications["XY"];
    // AddNull returns the index of the new point: 2 after two points.
    EXPECT_EQ(XY->AddNull(), 2);
    EXPECT_EQ(Notifications["XY"], changes + 1);
    EXPECT_TRUE(XY->GetDataNull(2));
    // The mean of 10 and 20 is 15 and the count stays 2, because the Null point adds nothing.
    // After (30, 30) the mean is (10 + 20 + 30) / 3 = 20.
    EXPECT_DOUBLE_EQ(XY->RunningYMean(), 15);
    EXPECT_EQ(XY->RunningCount(), 2);
    XY->AddXY(30, 30);
    EXPECT_DOUBLE_EQ(XY->RunningYMean(), 20);

    TBitmap& bitmap = Draw();
    // (15, 15) lies on the segment from 10 to 20, and (25, 25) would lie on the segment from 20 to
    // 30, which the Null point breaks.
    EXPECT_TRUE(InkNear(bitmap, PX(15), PY(15))) << "the trace before the Null point";
    EXPECT_FALSE(InkNear(bitmap, PX(25), PY(25))) << "no segment across the Null point";
    // Its placeholder (0, 0) is no data: the extremes ignore it.
    EXPECT_EQ(XY->GetVisibleMinX(), 10);
    EXPECT_EQ(XY->GetVisibleMinY(), 10);
    EXPECT_EQ(XY->GetVisibleMaxX(), 30);
}

TEST_F(XYChannelTest, TheTraceRunsPastAnEmptyPoint)
{
    XY->AddXY(10, 10);
    XY->AddXY(20, 20);
    EXPECT_EQ(XY->AddEmpty(), 2);
    XY->AddXY(30, 30);
    // The count is 3, so the Empty point is left out of the statistics, yet the segment from 20 to
    // 30 is still drawn across it.
    EXPECT_EQ(XY->RunningCount(), 3);
    TBitmap& bitmap = Draw();
    EXPECT_TRUE(InkNear(bitmap, PX(25), PY(25)));
    // PX(0), PY(0) is pixel (100, 450), where the placeholder would sit.
    EXPECT_FALSE(InkNear(bitmap, PX(0), PY(0))) << "nothing drawn at the placeholder";
    EXPECT_EQ(XY->GetVisibleMinX(), 10);
}

// ---------------------------------------------------------------------------------------------
// Drawing

// Points in falling X: each joins the one added before it, not its neighbour in X, and every
// segment is cut at the axes.
TEST_F(XYChannelTest, PointsAreJoinedInTheOrderAddedAndClippedToTheAxes)
{
    // With ClipToAxes, segments are cut at both axis ranges, 0 to 100.
    XY->SetClipToAxes(true);
    XY->AddXY(140, 60);  // right of the X axis
    XY->AddXY(20, 30);
    XY->AddXY(60, 90);
    XY->AddXY(30, 150);  // above the Y axis
    TBitmap& bitmap = Draw();
    SaveTestPicture(bitmap, "iXYPlotChannel_order.png");

    // The segment from (140, 60) to (20, 30) has slope 0.25, so at X 60 it is at Y 30 + 0.25 * 40
    // = 40, and at X 100 it is at Y 50.
    EXPECT_TRUE(InkNear(bitmap, PX(60), PY(40))) << "(140, 60) to (20, 30)";
    EXPECT_TRUE(InkNear(bitmap, PX(100), PY(50))) << "... entering at the right end of the X axis";
    // The slope is 1.5, so at X 40 the Y is 30 + 1.5 * 20 = 60.
    EXPECT_TRUE(InkNear(bitmap, PX(40), PY(60))) << "(20, 30) to (60, 90)";
    // The slope is -2, so Y reaches 100 at X 60 - 10 / 2 = 55.
    EXPECT_TRUE(InkNear(bitmap, PX(55), PY(100))) << "(60, 90) to (30, 150), leaving at the top";
    // A segment from (60, 90) to (140, 60) would pass X 80 at Y 90 - 7.5 = 82.5.
    EXPECT_FALSE(InkNear(bitmap, PX(80), PY(82.5))) << "(60, 90) and (140, 60) are neighbours in X only";
    // The slack of two pixels past PX(100) = 500 here, and of one pixel above PY(100) = 50 below,
    // leaves room for the pen at the cut.
    EXPECT_FALSE(InkIn(bitmap, Rect(PX(100) + 2, 0, 640, 480))) << "right of the X axis";
    EXPECT_FALSE(InkIn(bitmap, Rect(0, 0, 640, PY(100) - 1))) << "above the Y axis";

    // Without ClipToAxes only X is cut.
    XY->SetClipToAxes(false);
    // Without Y clipping, the segment toward (30, 150) is drawn above pixel 50.
    EXPECT_TRUE(InkIn(Draw(), Rect(0, 0, 640, PY(100) - 1)));
}

TEST_F(XYChannelTest, NothingIsDrawnWithoutBothAxesOrPoints)
{
    // Without points nothing is drawn and the channel is not ready.
    EXPECT_FALSE(InkIn(Draw(), Rect(0, 0, 640, 480)));
    EXPECT_FALSE(XY->ReadyToDraw());
    XY->AddXY(10, 10);
    XY->AddXY(90, 90);
    XY->SetClipToAxes(true);
    Draw();
    EXPECT_TRUE(XY->ReadyToDraw());
    // No axis carries the name "none", so the channel has no Y axis.
    XY->SetYAxisName("none");
    EXPECT_FALSE(InkIn(Draw(), Rect(0, 0, 640, 480)));
    EXPECT_FALSE(XY->ReadyToDraw());
    // Without a Y axis the extremes keep their empty values, -1e300 for a maximum and 1e300 for a
    // minimum.
    EXPECT_EQ(XY->GetVisibleMaxX(), -1e300);
    EXPECT_EQ(XY->GetVisibleMinY(), 1e300);
}

// ---------------------------------------------------------------------------------------------
// Data cursor

TEST_F(XYChannelTest, CursorValuesFollowTheStyleAndThePointers)
{
    // The scaler of 2 enters only the inverse delta. For pointers 20 and 45 that gives 1 / (2 *
    // 25) = 0.02, while the delta X from 70 to 20 stays 50.
    m_xAxis->SetCursorScaler(2);
    struct Case {
        TiPlotDataCursorStyle Style;
        double P1, P2;
        double X, Y;
    };
    // Pointer 1 reads X, pointer 2 reads Y; deltas take both pointers on one axis.
    const Case cases[] = {
        {ipcsValueXY, 20, 70, 20, 70}, {ipcsValueX, 20, 70, 20, 0},
        {ipcsValueY, 20, 70, 0, 70},   {ipcsDeltaX, 70, 20, 50, 0},  // unscaled
        {ipcsDeltaY, 20, 70, 0, 50},   {ipcsInverseDeltaX, 20, 45, 0.02, 0},
    };
    for (const Case& c : cases) {
        // Names the style of a failing case in the test output.
        SCOPED_TRACE(c.Style);
        FakeCursor cursor;
        cursor.Style = c.Style;
        cursor.Pointer1 = c.P1;
        cursor.Pointer2 = c.P2;
        XY->DataCursorUpate(&cursor);
        EXPECT_DOUBLE_EQ(cursor.X, c.X);
        EXPECT_DOUBLE_EQ(cursor.Y, c.Y);
        EXPECT_EQ(cursor.Status, ipdpsValid);
    }
    FakeCursor cursor;
    cursor.Pointer1 = 20;
    cursor.Pointer2 = 70;
    XY->DataCursorUpate(&cursor);
    // The ValueXY text joins the two axes' own cursor texts with ", ".
    EXPECT_EQ(cursor.Text, m_xAxis->GetCursorValueText(20) + ", " + m_yAxis->GetCursorValueText(70));
}

TEST_F(XYChannelTest, InverseDeltaWithoutADistanceOrScalerIsInfinite)
{
    // The channel translates "Infinite" through the host.
    Host.Translations["Infinite"] = "Unendlich";
    // Two ways to an infinite result: scaler 0 with a distance of 10, and scaler 1 with both
    // pointers at 30.
    for (double scaler : {0.0, 1.0}) {
        m_xAxis->SetCursorScaler(scaler);
        FakeCursor cursor;
        cursor.Style = ipcsInverseDeltaX;
        cursor.Pointer1 = 30;
        cursor.Pointer2 = scaler == 0 ? 40 : 30;
        XY->DataCursorUpate(&cursor);
        EXPECT_TRUE(std::isinf(cursor.X)) << scaler;
        EXPECT_EQ(cursor.Text, "Unendlich");
    }
    // A finite inverse delta is shown as the X axis's cursor text for that value.
    EXPECT_EQ(XY->GetDataCursorDisplayText(ipcsInverseDeltaX, 0.5, 0, ipdpsValid), m_xAxis->GetCursorValueText(0.5));
}

TEST_F(XYChannelTest, CursorTextsWithoutAxesOrData)
{
    Host.Translations = {{"No X-Axis", "Keine X-Achse"}, {"No Y-Axis", "Keine Y-Achse"}, {"Null", "Nichts"}};
    // A Null status shows the translated "Null" alone.
    EXPECT_EQ(XY->GetDataCursorDisplayText(ipcsValueY, 0, 0, ipdpsNull), "Nichts");
    // An Empty status keeps the X text and adds "Empty" in place of a Y value.
    EXPECT_EQ(XY->GetDataCursorDisplayText(ipcsValueXY, 5, 0, ipdpsEmpty), m_xAxis->GetCursorValueText(5) + ", Empty");
    XY->SetYAxisName("none");
    // The Y text is not translated here.
    EXPECT_EQ(XY->GetDataCursorDisplayText(ipcsValueXY, 5, 1, ipdpsValid),
              m_xAxis->GetCursorValueText(5) + ", No Y-Axis");
    // DeltaY reads only the Y axis, so its text is just the missing-axis message.
    EXPECT_EQ(XY->GetDataCursorDisplayText(ipcsDeltaY, 5, 1, ipdpsValid), "No Y-Axis");
    XY->SetXAxisName("none");
    FakeCursor cursor;
    cursor.Pointer1 = 20;
    // Without an X axis the cursor still gets X 0 with a Valid status, and its text is the
    // translated missing-axis message.
    XY->DataCursorUpate(&cursor);
    EXPECT_EQ(cursor.X, 0);
    EXPECT_EQ(cursor.Status, ipdpsValid);
    EXPECT_EQ(cursor.Text, "Keine X-Achse");
}

// ---------------------------------------------------------------------------------------------
// Property file

// Each OPC property reaches its own item and comes back from a property file.
TEST_F(XYChannelTest, OPCPropertiesGoToTheirItemsAndThroughAPropertyFile)
{
    // The first item takes ItemName, Scalar and Offset, the second takes Item2Name, Scalar2 and
    // Offset2, and the shared settings are checked on the first item.
    XY->SetOPCComputerName("Lab");
    XY->SetOPCServerName("Pravix.Simulation.1");
    XY->SetOPCItemName("Ship.Engine.Speed");
    XY->SetOPCItem2Name("Ship.Engine.Temperature");
    XY->SetOPCUpdateRate(250);
    XY->SetOPCScalar(2);
    XY->SetOPCOffset(3);
    XY->SetOPCScalar2(4);
    XY->SetOPCOffset2(5);
    XY->SetOPCAutoConnect(false);
    TempDir dir;
    XY->SavePropertiesToFile(dir.Path("xy.txt"));
    // Only the fresh channel is checked, so every value must have passed through the file.
    auto loaded = std::make_unique<TiXYPlotChannel>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
    loaded->LoadPropertiesFromFile(dir.Path("xy.txt"));

    const TiOPCItem& x = *loaded->OPCItemManager().GetItem(0);
    const TiOPCItem& y = *loaded->OPCItemManager().GetItem(1);
    EXPECT_EQ(x.ComputerName(), "Lab");
    EXPECT_EQ(x.ServerName(), "Pravix.Simulation.1");
    EXPECT_EQ(x.ItemName(), "Ship.Engine.Speed");
    EXPECT_EQ(y.ItemName(), "Ship.Engine.Temperature");
    EXPECT_EQ(x.UpdateRate(), 250);
    EXPECT_EQ(x.Scalar(), 2);
    EXPECT_EQ(x.Offset(), 3);
    EXPECT_EQ(y.Scalar(), 4);
    EXPECT_EQ(y.Offset(), 5);
    EXPECT_FALSE(x.AutoConnect());
    // Both items feed the channel's "Data" property.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(loaded->OPCItemManager().GetItem(i)->PropertyName(), "Data");
}

// ---------------------------------------------------------------------------------------------
// In an XY plot

class XYPlotTest : public testing::Test {
protected:
    XYPlotTest()
    {
        // The plot and the bitmap have the same size, so the painted plot fills the bitmap.
        m_plot.SetBounds(0, 0, 600, 400);
        m_bitmap.SetSize(600, 400);
        // The plot comes with one channel; the cast gives null unless it is an XY channel, which
        // the first test checks.
        Channel = dynamic_cast<TiXYPlotChannel*>(m_plot.GetChannel(0));
        Channel->SetColor(kTrace);
        for (TiPlotAxis* axis : {static_cast<TiPlotAxis*>(XAxis()), static_cast<TiPlotAxis*>(YAxis())}) {
            axis->SetTrackingEnabled(false);
            // With tracking off the axes keep this range as data arrives, and the range is wider
            // than the curve's -1 to 1, so the curve ends inside the view.
            axis->SetMinSpan(-1.25, 2.5);
        }
    }
    void Paint() { m_plot.iPaintTo(m_bitmap.Canvas()); }
    TiPlotXAxis* XAxis() { return m_plot.GetXAxis(0); }
    TiPlotYAxis* YAxis() { return m_plot.GetYAxis(0); }
    TiPlotDataView& View() { return *dynamic_cast<TiPlotDataView*>(m_plot.GetDataView(0)); }

    TiXYPlot m_plot{nullptr};
    TBitmap m_bitmap;
    TiXYPlotChannel* Channel = nullptr;
};

TEST_F(XYPlotTest, TheXYPlotMakesXYChannels)
{
    ASSERT_NE(Channel, nullptr);
    // AddChannel returns the index of the new channel, and the cast checks that it too is an XY
    // channel.
    EXPECT_NE(dynamic_cast<TiXYPlotChannel*>(m_plot.GetChannel(m_plot.AddChannel())), nullptr);
}

// x = sin 3t, y = sin 2t: a closed curve that touches each edge of [-1, 1]^2.
TEST_F(XYPlotTest, ALissajousFigureReachesItsExtremePixels)
{
    // 721 samples: i = 720 gives t = 2 pi, which repeats the first point and closes the curve.
    constexpr int kPoints = 720;
    for (int i = 0; i <= kPoints; ++i) {
        const double t = 2 * std::numbers::pi * i / kPoints;
        Channel->AddXY(std::sin(3 * t), std::sin(2 * t));
    }
    Paint();
    SaveTestPicture(m_bitmap, "iXYPlotChannel_lissajous.png");

    const TRect view = View().GetDrawRect();
    auto column = [&](int x) { return Rect(x, view.Top, x + 1, view.Bottom); };
    auto row = [&](int y) { return Rect(view.Left, y, view.Right, y + 1); };
    // Ink must reach the pixel of each extreme and stop within two pixels beyond it.
    const int right = XAxis()->PositionToPixels(1), left = XAxis()->PositionToPixels(-1);
    const int top = YAxis()->PositionToPixels(1), bottom = YAxis()->PositionToPixels(-1);
    EXPECT_TRUE(InkIn(m_bitmap, column(right)));
    EXPECT_FALSE(InkIn(m_bitmap, column(right + 2)));
    EXPECT_TRUE(InkIn(m_bitmap, column(left)));
    EXPECT_FALSE(InkIn(m_bitmap, column(left - 2)));
    EXPECT_TRUE(InkIn(m_bitmap, row(top)));
    EXPECT_FALSE(InkIn(m_bitmap, row(top - 2)));
    EXPECT_TRUE(InkIn(m_bitmap, row(bottom)));
    EXPECT_FALSE(InkIn(m_bitmap, row(bottom + 2)));
    // Where x reaches 1 (t = pi/6), y is sin(pi/3).
    EXPECT_TRUE(InkNear(m_bitmap, right, YAxis()->PositionToPixels(std::sin(std::numbers::pi / 3))));

    // The extremes fall on samples: 3t = pi/2 at i = 60 and 2t = pi/2 at i = 90, so only rounding
    // separates them from 1.
    EXPECT_NEAR(Channel->GetVisibleMaxX(), 1, 1e-9);
    EXPECT_NEAR(Channel->GetVisibleMinX(), -1, 1e-9);
    EXPECT_NEAR(Channel->GetVisibleMaxY(), 1, 1e-9);
    EXPECT_NEAR(Channel->GetVisibleMinY(), -1, 1e-9);
}

// An X axis on the right half of its side: the pointer's percent of the data view is read
// through the pixels the axis covers.
TEST_F(XYPlotTest, CursorValuesOnAPartLengthAxisGoThroughTheDataViewPixels)
{
    // The X axis covers only the right half of its side.
    XAxis()->SetStartStopPercent(50, 100);
    Paint();
    auto& cursor = *dynamic_cast<TiPlotDataCursor*>(m_plot.GetDataCursor(0));
    ASSERT_EQ(cursor.DataView(), &View());
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        // Reversing swaps the axes, so X is then read along the view's vertical pixels.
        m_plot.SetXYAxesReverse(reversed);
        Paint();
        cursor.SetPointer1Position(75);
        cursor.SetPointer2Position(40);
        Channel->DataCursorUpate(&cursor);
        // The pointer at 75 percent of the view maps to a view pixel, and X is read back from that
        // pixel. On an axis covering 50 to 100 percent, that pixel sits at the axis's middle, not
        // at its 75 percent.
        const int pixel = reversed ? View().PositionPercentToPixelsY(75) : View().PositionPercentToPixelsX(75);
        EXPECT_EQ(cursor.DataX(), XAxis()->PixelsToPosition(pixel));
        EXPECT_GT(std::fabs(cursor.DataX() - XAxis()->PercentToPosition(0.75)), 0.1)
            << "not the axis's own percent mapping";
        // The Y axis spans the whole side, so its own percent mapping gives the same result.
        EXPECT_DOUBLE_EQ(cursor.DataY(), YAxis()->PercentToPosition(0.40)) << "a whole-length Y axis";
    }
}

// ---------------------------------------------------------------------------------------------
// OPC pair source

class XYChannelOPC : public XYChannelTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(OPCDLLNotLoaded());
        // Resets the library's test state and pauses its worker, so updates arrive only through
        // DeliverNow.
        TEST_EXPORT(iOPC2Test_Reset)();
        TEST_EXPORT(iOPC2Test_SetWorkerPaused)(1);
        XY->SetOPCServerName(kSimulation);
        XY->SetOPCItemName("Sensors.Setpoint");
        XY->SetOPCItem2Name("Ship.Engine.Temperature");
    }
    void TearDown() override
    {
        // The channel is destroyed first; then callbacks still queued are run before the library
        // is reset.
        XY.reset();
        m_queue.RunPending();
        TEST_EXPORT(iOPC2Test_Reset)();
    }
    void SetValue(const char* item, double value)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_R8;
        v.u.dblVal = value;
        ASSERT_TRUE(TEST_EXPORT(iOPC2Test_SetItemValue)("Local", kSimulation, item, &v, 0xC0, 0));
    }

    TCallbackQueue m_queue;
};

TEST_F(XYChannelOPC, AGroupUpdateAddsItsPairWhereCallbacksAreApplied)
{
    // Values are preset before activation, and both items join the single group that activation
    // makes.
    SetValue("Sensors.Setpoint", 4.5);
    SetValue("Ship.Engine.Temperature", -1);
    XY->OPCActivate();
    EXPECT_TRUE(XY->GetOPCActive());
    ASSERT_EQ(XY->OPCManager().GetGroupCount(), 1);
    EXPECT_EQ(XY->OPCItemManager().GetItem(0)->GroupName(), XY->OPCManager().GetGroup(0)->Name());
    EXPECT_EQ(XY->OPCItemManager().GetItem(1)->GroupName(), XY->OPCManager().GetGroup(0)->Name());

    // DeliverNow makes the library send one update.
    TEST_EXPORT(iOPC2Test_DeliverNow)();
    EXPECT_EQ(XY->GetCount(), 0) << "the library's callback only queues the update";
    m_queue.RunPending();
    ASSERT_EQ(XY->GetCount(), 1);
    // X comes from the first item and Y from the second.
    EXPECT_EQ(XY->GetDataX(0), 4.5);
    EXPECT_EQ(XY->GetDataY(0), -1);

    // Suspended, the group delivers nothing.
    XY->OPCUpdateSuspend();
    TEST_EXPORT(iOPC2Test_DeliverNow)();
    m_queue.RunPending();
    EXPECT_EQ(XY->GetCount(), 1);
    XY->OPCUpdateResume();
    XY->OPCDeactivate();
    EXPECT_FALSE(XY->GetOPCActive());
}

TEST_F(XYChannelOPC, ActivationNeedsAServerAndNoDesigning)
{
    // Suspend and resume need the group that activation makes.
    EXPECT_THROW(XY->OPCUpdateSuspend(), Exception);
    EXPECT_THROW(XY->OPCUpdateResume(), Exception);

    // A channel loaded with the default settings names no server: it registers nothing and
    // raises nothing.
    auto plain = std::make_unique<TiXYPlotChannel>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
    // Auto-connect is on by default, yet Loaded activates nothing without a server name.
    ASSERT_TRUE(plain->OPCAutoConnect());
    plain->Loaded();
    EXPECT_FALSE(plain->GetOPCActive());
    EXPECT_EQ(plain->OPCManager().GetGroupCount(), 0);

    // Nor does a channel whose server was taken away after it had a group.
    XY->OPCActivate();
    XY->SetOPCServerName("");
    // Activating again after the server was cleared removes the earlier group.
    XY->OPCActivate();
    EXPECT_FALSE(XY->GetOPCActive());
    EXPECT_EQ(XY->OPCManager().GetGroupCount(), 0);

    XY->SetOPCServerName(kSimulation);
    // While the host is designing, activation does nothing; Loaded after design ends activates,
    // since auto-connect is on.
    Host.Designing = true;
    XY->OPCActivate();
    EXPECT_FALSE(XY->GetOPCActive());
    Host.Designing = false;
    XY->Loaded();
    EXPECT_TRUE(XY->GetOPCActive());
}

// The library updates the pair on its own thread while the plot paints: points are added
// only when the GUI thread handles its events, never in between.
TEST_F(XYPlotTest, FedByTheOPCLibraryWhilePainting)
{
    ASSERT_FALSE(OPCDLLNotLoaded());
    TEST_EXPORT(iOPC2Test_Reset)();
    Channel->SetOPCServerName(kSimulation);
    Channel->SetOPCItemName("Ship.Position.Depth");
    Channel->SetOPCItem2Name("Ship.Engine.Temperature");
    // Sets a short update rate and runs the worker on its own thread, so updates keep arriving
    // during the loop.
    Channel->SetOPCUpdateRate(5);
    Channel->OPCActivate();
    ASSERT_TRUE(Channel->GetOPCActive());
    TEST_EXPORT(iOPC2Test_SetWorkerPaused)(0);

    // The loop stops at 50 points or after 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool steadyBetweenEvents = true;
    while (Channel->GetCount() < 50 && std::chrono::steady_clock::now() < deadline) {
        Application->ProcessMessages();
        // The count is taken right after events are handled; painting and sleeping handle none, so
        // the count must not change before the next ProcessMessages.
        const int count = Channel->GetCount();
        Paint();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        steadyBetweenEvents = steadyBetweenEvents && Channel->GetCount() == count;
    }
    // The worker is paused before deactivation, and a last ProcessMessages handles updates still
    // queued.
    TEST_EXPORT(iOPC2Test_SetWorkerPaused)(1);
    Channel->OPCDeactivate();
    Application->ProcessMessages();
    // Both axes fit the collected points before the final paint.
    XAxis()->ZoomToFit();
    YAxis()->ZoomToFit();
    Paint();
    SaveTestPicture(m_bitmap, "iXYPlotChannel_opc.png");

    EXPECT_GE(Channel->GetCount(), 50);
    EXPECT_TRUE(steadyBetweenEvents);
    EXPECT_TRUE(InkIn(m_bitmap, View().GetDrawRect()));
    TEST_EXPORT(iOPC2Test_Reset)();
}
