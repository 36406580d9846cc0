/*
 * Tests the plot axis classes against a fake plot host, checking scale limits and their events,
 * value, pixel and percent conversions, label texts, tick generation, tracking, zoom and scroll,
 * mouse and key input, drawing, layout sizes, reference look-ups and streamed properties. FakeHost
 * records each axis event as a short string and answers data ranges, name look-ups and the label
 * collision test from tables the tests fill in. AxisTest builds axes wired to that host and lays
 * them out on a 640 by 480 bitmap. A draw rectangle and a CalcTicks call must come before any
 * pixel conversion or tick query. The helpers then drain the event log, so each expectation sees
 * only the events its own calls caused.
 */
#include "plot/objects/iPlotAxis.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Regional.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menus.h"
#include "plot/core/iPlotManagers.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Formats with %g, so log entries read "100", "1e-300" or "1e+300" and the expected strings can be
// written by hand; %g output of a double stays far below the 64-byte buffer.
std::string Num(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// The plot as an axis sees it: records the axis events, answers data ranges and the
// collision test from tables, and lets a test customize label texts.
class FakeHost : public IPlotHost, public IPlotAxisHost {
public:
    // Axis events in the order they arrived; Take drains it, and the helpers clear it after setup.
    Log Calls;
    // Answered by GetAxisDataRanges when the running flag is false, as ZoomToFit and
    // expand-collapse tracking ask.
    std::vector<TiPlotAxisDataRange> Ranges;
    // Answered when the running flag is true; ZoomToFitFast reads these, so a test can tell the
    // two paths apart by their numbers.
    std::vector<TiPlotAxisDataRange> RunningRanges;
    // Rectangles accepted so far by the collision test; a test may preload one to block labels in
    // that area.
    std::vector<TRect> Collisions;
    // Name tables for the look-ups; the host does not own these axes, and tests clear the entries
    // when they are done with them.
    std::map<std::string, TiPlotXAxis*> XAxes;
    std::map<std::string, TiPlotYAxis*> YAxes;
    // The names version the host answers (none: it keeps none), and the look-ups asked of it.
    std::optional<std::uint64_t> Version;
    // Counts every by-name look-up, hit or miss, so a test can see when an axis uses its cached
    // answer instead of asking.
    int LookUps = 0;
    // Optional hook; while it is empty, label, cursor and legend texts stay exactly as the axis
    // formatted them.
    std::function<void(double, std::string&)> CustomizeLabel;
    // Read by the axis when it is constructed to pick its default tracking style, so it must be
    // set before Make.
    bool StripChart = false;

    // Identity translation keeps the expected captions and messages in English.
    std::string TranslateText(const std::string& text) override { return text; }
    TPoint PlotClientToScreen(TPoint p) override { return p; }
    // The comma operator counts the look-up before answering it, so misses are counted as well.
    TiPlotXAxis* GetXAxisByName(const std::string& name) override { return ++LookUps, Find(XAxes, name); }
    TiPlotYAxis* GetYAxisByName(const std::string& name) override { return ++LookUps, Find(YAxes, name); }
    // An empty optional tells the axis that no version is kept, so it must ask again on every
    // look-up.
    std::optional<std::uint64_t> NamesVersion(TiPlotObjectKind) override { return Version; }
    TiPlotChannelCustom* GetChannelByName(const std::string&) override { return nullptr; }
    // Of the object-level events only the click is logged; the mouse-up test expects it just
    // before the finished event.
    void DoObjectClick(TiPlotObject*) override { Calls.push_back("Click"); }
    void DoObjectMouseDown(TiPlotObject*, TMouseButton, TShiftState, int, int) override {}
    void DoObjectMouseMove(TiPlotObject*, TShiftState, int, int) override {}
    void DoObjectMouseUp(TiPlotObject*, TMouseButton, TShiftState, int, int) override {}
    void DoObjectMouseWheel(TiPlotObject*, int, TShiftState, int, int) override {}
    void DoGetMouseCursor(TiPlotObject*, TCursor&) override {}
    void DoObjectGotFocus(TiPlotObject*) override {}
    void DoObjectLostFocus(TiPlotObject*) override {}
    void DoPopUpMenuEvent(TiPlotObject*, bool&, int, int) override {}

    // Logged as "Min old>new", with both values passed through Num.
    void DoAxesMinChange(TiPlotAxis*, double o, double n) override { Calls.push_back("Min " + Num(o) + ">" + Num(n)); }
    void DoAxesSpanChange(TiPlotAxis*, double o, double n) override
    {
        Calls.push_back("Span " + Num(o) + ">" + Num(n));
    }
    // The combined event carries old min and span, then new min and span; it follows the single
    // Min and Span events.
    void DoAxesMinSpanChange(TiPlotAxis*, double om, double os, double nm, double ns) override
    {
        Calls.push_back("MinSpan " + Num(om) + "," + Num(os) + ">" + Num(nm) + "," + Num(ns));
    }
    // Fired when a drag or a key step completes, from the scale before the gesture to the scale
    // after it.
    void DoAxesMinSpanChangeFinished(TiPlotAxis*, double om, double os, double nm, double ns) override
    {
        Calls.push_back("Finished " + Num(om) + "," + Num(os) + ">" + Num(nm) + "," + Num(ns));
    }
    void DoAxesCustomizeLabel(TiPlotAxis*, double value, std::string& text) override
    {
        if (CustomizeLabel)
            CustomizeLabel(value, text);
    }
    // The prefixes show which axis kind asked for the hint, and that the axis passed its title
    // text through this hook.
    void DoXAxisCustomizeHint(TiPlotAxis*, std::string& text) override { text = "X:" + text; }
    void DoYAxisCustomizeHint(TiPlotAxis*, std::string& text) override { text = "Y:" + text; }
    // The first rectangle is always accepted. A later one is accepted only if it overlaps none of
    // those already stored. A refused rectangle is not stored, so a refusal never blocks later
    // items.
    bool AddAxesCollisionDetectionItem(const TRect& rect) override
    {
        for (const TRect& r : Collisions) {
            TRect overlap;
            if (IntersectRect(overlap, r, rect))
                return false;
        }
        Collisions.push_back(rect);
        return true;
    }
    // With master input on, the axis hands its mouse and key input here; each call is only logged.
    void MasterAxisMouseLeft(TiPlotAxis*, const TiPlotMouseData&) override { Calls.push_back("MasterLeft"); }
    void MasterAxisMouseMove(TiPlotAxis*, const TiPlotMouseData&) override { Calls.push_back("MasterMove"); }
    void MasterAxisMouseUp(TiPlotAxis*, const TiPlotMouseData&) override { Calls.push_back("MasterUp"); }
    void MasterAxisMouseWheel(TiPlotAxis*, int, TShiftState, int, int) override { Calls.push_back("MasterWheel"); }
    void MasterAxisKeyDown(TiPlotAxis*, int&, TShiftState) override { Calls.push_back("MasterKey"); }
    // Ignores which axis and which name ask, and picks one of the two tables by the running flag.
    std::vector<TiPlotAxisDataRange> GetAxisDataRanges(bool, const std::string&, bool running) override
    {
        return running ? RunningRanges : Ranges;
    }
    bool IsStripChartPlot() const override { return StripChart; }

    // Returns the log and leaves it empty, so the next expectation starts with no events.
    Log Take() { return std::exchange(Calls, {}); }

private:
    // Returns null for a name not in the table, which the axis sees as a missed look-up.
    template <typename T>
    static T* Find(const std::map<std::string, T*>& axes, const std::string& name)
    {
        const auto found = axes.find(name);
        return found == axes.end() ? nullptr : found->second;
    }
};

// Axes of one fake plot, with a bitmap to lay them out and draw them on.
class AxisTest : public ::testing::Test {
protected:
    // Declared first, so it is destroyed after the axes held by derived fixtures, which point back
    // at it.
    FakeHost host;
    // Used for text measurement during layout as well as for drawing; the drawing tests read its
    // pixels back.
    TBitmap bitmap;
    TRegionGuard region;  // English separators
    // Counted by the first notify event given to each axis made by Make; the other three events
    // are ignored.
    int changes = 0;

    // Large enough for every draw rectangle used here, the widest reaching x = 620 and y = 470.
    AxisTest() { bitmap.SetSize(640, 480); }

    // Makes an axis with no layout: its draw rectangle stays empty until SetDrawRect, and until
    // then the pixel mapping is not meaningful.
    template <typename Axis>
    std::unique_ptr<Axis> Make()
    {
        const TNotifyEvent ignore = [](TObject*) {};
        auto axis =
            std::make_unique<Axis>(&host, TNotifyEvent([this](TObject*) { ++changes; }), ignore, ignore, ignore);
        return axis;
    }
    // A horizontal axis along x = 100..500, a vertical one along y = 50..450 (bottom up).
    std::unique_ptr<TiPlotXAxis> XAxis(double min = 0, double span = 100)
    {
        auto axis = Make<TiPlotXAxis>();
        axis->SetMinSpan(min, span);
        axis->SetDrawRect({100, 400, 500, 440});
        axis->CalcTicks(bitmap.Canvas());
        host.Calls.clear();
        return axis;
    }
    // Pixel 450 is Min and pixel 50 is Max, so on 0..100 a value of 25 sits at 450 - 25 * 4 = 350.
    std::unique_ptr<TiPlotYAxis> YAxis(double min = 0, double span = 100)
    {
        auto axis = Make<TiPlotYAxis>();
        axis->SetMinSpan(min, span);
        axis->SetDrawRect({20, 50, 80, 450});
        axis->CalcTicks(bitmap.Canvas());
        host.Calls.clear();
        return axis;
    }
};

// ---------------------------------------------------------------------------------------------
// Scale limits and events

TEST_F(AxisTest, ScaleSettersClampAndFireTheirEventsOnce)
{
    // The scale is held between a span floor of 1e-300 and limits of ±1e300 on both Min and Span.
    // Each change fires its own event and then the combined one.
    auto axis = XAxis();
    axis->SetSpan(0);  // below the floor
    // A span of 0 rises to the 1e-300 floor; the log shows both the Span event and the combined
    // event.
    EXPECT_EQ(axis->Span(), 1e-300);
    EXPECT_EQ(host.Take(), (Log{"Span 100>1e-300", "MinSpan 0,100>0,1e-300"}));
    axis->SetSpan(-5);  // clamps to the value already there: nothing
    EXPECT_EQ(host.Take(), Log{});
    // 1e301 is above the limit and is stored as 1e300.
    axis->SetMin(1e301);
    EXPECT_EQ(axis->Min(), 1e300);
    EXPECT_EQ(host.Take(), (Log{"Min 0>1e+300", "MinSpan 0,1e-300>1e+300,1e-300"}));
    // Both extremes are set here only to reach a known scale for the SetMinSpan checks below.
    axis->SetMin(-1e305);
    EXPECT_EQ(axis->Min(), -1e300);
    axis->SetSpan(1e305);
    EXPECT_EQ(axis->Span(), 1e300);
    host.Calls.clear();

    // One call that changes both values fires Min, then Span, then a single combined event, in
    // that order.
    axis->SetMinSpan(10, 20);
    EXPECT_EQ(host.Take(), (Log{"Min -1e+300>10", "Span 1e+300>20", "MinSpan -1e+300,1e+300>10,20"}));
    axis->SetMinSpan(10, 30);  // only the span changes: no min event
    EXPECT_EQ(host.Take(), (Log{"Span 20>30", "MinSpan 10,20>10,30"}));
    // Setting the same scale again fires nothing.
    axis->SetMinSpan(10, 30);
    EXPECT_EQ(host.Take(), Log{});
    // SetMinSpan clears its own in-progress flag before it returns.
    EXPECT_FALSE(axis->InSetMinSpan());
    axis->SetMinSpan(std::nan(""), 5);  // refused, not stored
    EXPECT_EQ(axis->Min(), 10);
}

// A data cursor holds the axis quiet while it moves it to read a value; a SetMinSpan inside
// (tracking during the reading's layout) must not end that hold.
TEST_F(AxisTest, SetMinSpanLeavesAHeldAxisHeld)
{
    // The existing hold must survive a nested SetMinSpan, and while held even SetMin fires
    // nothing.
    auto axis = XAxis(0, 100);
    // Marks the axis as inside a scale change, which silences its events.
    axis->SetInSetMinSpan(true);
    axis->SetMinSpan(10, 50);
    EXPECT_TRUE(axis->InSetMinSpan());
    host.Calls.clear();
    // Silence here shows that the hold set above is still in force.
    axis->SetMin(20);
    EXPECT_EQ(host.Take(), Log{});
}

TEST_F(AxisTest, LogAxisNeverHoldsAMinimumThatIsNotAboveZero)
{
    // A log axis moves any minimum at or below zero up to 1. A span of zero becomes 1 as well.
    auto axis = XAxis(0, 100);
    axis->SetScaleType(ipstLog10);
    EXPECT_EQ(axis->Min(), 1.0);  // switched without events
    EXPECT_EQ(host.Take(), Log{});
    // Refused on a log axis: Min stays 1.
    axis->SetMin(0);
    EXPECT_EQ(axis->Min(), 1.0);
    // A negative minimum and a zero span both end at 1, giving the scale 1..2.
    axis->SetMinSpan(-3, 0);
    EXPECT_EQ(axis->Min(), 1.0);
    EXPECT_EQ(axis->Span(), 1.0);
    // 0.001..999.001 spans about six decades; the conversion reads a value of 0 as 1, so both land
    // on the same pixel.
    axis->SetMinSpan(0.001, 999);
    axis->CalcTicks(bitmap.Canvas());
    EXPECT_EQ(axis->PositionToPixels(0), axis->PositionToPixels(1.0));  // 0 is read as 1
}

// ---------------------------------------------------------------------------------------------
// Conversions

struct PixelCase {
    // Each case builds a fresh axis, so scale type and reversal never carry over from the case
    // before.
    const char* name;
    bool vertical;
    bool reversed;
    TiPlotScaleType type;
    double min, span;
    double value;
    int pixel;
};

TEST_F(AxisTest, ValueToPixelForEveryScaleType)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Horizontal linear: 25 on 0..100 gives 100 + 25 * 4 = 200; reversed gives 500 - 100 = 400.
    // Vertical: 450 - 100 = 350. Log 1..10000 is four decades over 400 pixels, 100 per decade, so
    // 10 lands at 200 and 100 at 300. A span of 400 gives one pixel per unit, so 2.5 maps to
    // 102.5, which rounds to the even 102. Results are held within ±32000, and NaN lands at the
    // low end.
    const PixelCase cases[] = {
        {"linear min at the left end", false, false, ipstLinear, 0, 100, 0, 100},
        {"linear max at the right end", false, false, ipstLinear, 0, 100, 100, 500},
        {"linear quarter", false, false, ipstLinear, 0, 100, 25, 200},
        {"linear below the span", false, false, ipstLinear, 0, 100, -10, 60},
        {"far beyond is clamped", false, false, ipstLinear, 0, 100, 1e12, 32000},
        {"far below is clamped", false, false, ipstLinear, 0, 100, -1e300, -32000},
        {"NaN lands off-scale", false, false, ipstLinear, 0, 100, nan, -32000},
        {"reversed: min at the right end", false, true, ipstLinear, 0, 100, 0, 500},
        {"reversed quarter", false, true, ipstLinear, 0, 100, 25, 400},
        {"vertical min at the bottom", true, false, ipstLinear, 0, 100, 0, 450},
        {"vertical quarter", true, false, ipstLinear, 0, 100, 25, 350},
        {"vertical reversed quarter", true, true, ipstLinear, 0, 100, 25, 150},
        {"half pixel rounds to even", false, false, ipstLinear, 0, 400, 2.5, 102},
        {"log decade", false, false, ipstLog10, 1, 9999, 10, 200},
        {"log two decades", false, false, ipstLog10, 1, 9999, 100, 300},
        {"log max", false, false, ipstLog10, 1, 9999, 10000, 500},
        {"log value 0 reads as 1", false, false, ipstLog10, 1, 9999, 0, 100},
        {"log reversed decade", false, true, ipstLog10, 1, 9999, 10, 400},
        {"log vertical decade", true, false, ipstLog10, 1, 9999, 10, 350},
        {"log tiny decade span is clamped", false, false, ipstLog10, 1, 1e-15, 1e300, 32000},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A base pointer lets one loop serve both orientations through the virtual conversions.
        std::unique_ptr<TiPlotAxis> axis;
        if (c.vertical)
            axis = YAxis();
        else
            axis = XAxis();
        // The scale type is set before the scale, because switching to log moves a minimum of 0 up
        // to 1. CalcTicks then rebuilds the pixel mapping from the final settings.
        axis->SetScaleType(c.type);
        axis->SetReverseScale(c.reversed);
        axis->SetMinSpan(c.min, c.span);
        axis->CalcTicks(bitmap.Canvas());
        EXPECT_EQ(axis->PositionToPixels(c.value), c.pixel);
    }
}

struct PositionCase {
    const char* name;
    bool vertical;
    bool reversed;
    TiPlotScaleType type;
    int pixel;
    double value;
};

TEST_F(AxisTest, PixelToValueForEveryScaleType)
{
    // 600 pixels is 500 past the left end; 500 / 4 = 125 units. Log vertical: 250 is 200 pixels
    // above the bottom, two decades of 100 pixels from 1, so the value is 100.
    const PositionCase cases[] = {
        {"left end is Min", false, false, ipstLinear, 100, 0},
        {"right end is Max", false, false, ipstLinear, 500, 100},
        {"beyond the right end", false, false, ipstLinear, 600, 125},
        {"reversed: left end is Max", false, true, ipstLinear, 100, 100},
        {"reversed quarter", false, true, ipstLinear, 400, 25},
        {"vertical: bottom is Min", true, false, ipstLinear, 450, 0},
        {"vertical quarter", true, false, ipstLinear, 350, 25},
        {"vertical reversed quarter", true, true, ipstLinear, 150, 25},
        {"log decade", false, false, ipstLog10, 200, 10},
        {"log reversed decade", false, true, ipstLog10, 400, 10},
        {"log vertical", true, false, ipstLog10, 250, 100},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TiPlotAxis> axis;
        if (c.vertical)
            axis = YAxis();
        else
            axis = XAxis();
        axis->SetScaleType(c.type);
        axis->SetReverseScale(c.reversed);
        // Log cases use 1..9999, four decades over the 400-pixel length; linear cases keep 0..100
        // from the helpers.
        if (c.type == ipstLog10)
            axis->SetMinSpan(1, 9999);
        axis->CalcTicks(bitmap.Canvas());
        // The tolerance is relative for large values and never below 1e-9 for small ones.
        EXPECT_NEAR(axis->PixelsToPosition(c.pixel), c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
        // And back, where the value is on the scale.
        if (c.pixel >= 50 && c.pixel <= 500) {
            EXPECT_EQ(axis->PositionToPixels(axis->PixelsToPosition(c.pixel)), c.pixel);
        }
    }
}

TEST_F(AxisTest, CollapsedRectangleMapsEverythingToItsMiddle)
{
    // A zero-length rectangle at x = 200 has no room to spread values. Every value maps to 200,
    // every pixel reads back as Min, and the length is 0.
    auto axis = Make<TiPlotXAxis>();
    axis->SetDrawRect({200, 0, 200, 40});
    axis->CalcTicks(bitmap.Canvas());
    EXPECT_EQ(axis->PositionToPixels(12345), 200);
    EXPECT_EQ(axis->PixelsToPosition(77), axis->Min());
    EXPECT_EQ(axis->GetSpanLength(), 0);
}

TEST_F(AxisTest, PercentMapsThroughTheAxisShareOfTheDataView)
{
    // fraction is a share of the whole data view; value is the position expected there.
    struct Case {
        const char* name;
        bool reversed;
        TiPlotScaleType type;
        double fraction;
        double value;
    };
    // The axis covers the first half of the data view: 0.5 of the view is its far end.
    const Case cases[] = {
        {"linear", false, ipstLinear, 0.5, 100},       {"linear quarter", false, ipstLinear, 0.25, 50},
        {"linear reversed", true, ipstLinear, 0.5, 0}, {"linear reversed quarter", true, ipstLinear, 0.25, 50},
        {"log", false, ipstLog10, 0.5, 1000},          {"log quarter", false, ipstLog10, 0.25, std::pow(10.0, 1.5)},
        {"log reversed", true, ipstLog10, 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto axis = XAxis();
        axis->SetStartPercent(0);
        axis->SetStopPercent(50);
        axis->SetScaleType(c.type);
        axis->SetReverseScale(c.reversed);
        // Log cases use 1..1000, three decades, so half the axis (a quarter of the view) is 1.5
        // decades: 10^1.5. Reversed, the axis's far end (0.5) is Min.
        axis->SetMinSpan(c.type == ipstLog10 ? 1 : 0, c.type == ipstLog10 ? 999 : 100);
        // A relative tolerance with a tiny absolute floor covers the case whose expected value is
        // 0.
        EXPECT_NEAR(axis->PercentToPosition(c.fraction), c.value, 1e-9 * c.value + 1e-12);
    }
    // A fresh axis covers the whole view, so 25 on 0..100 is a quarter of it, and three quarters
    // when reversed.
    auto axis = XAxis();
    EXPECT_DOUBLE_EQ(axis->PositionToPercent(25), 0.25);
    axis->SetReverseScale(true);
    EXPECT_DOUBLE_EQ(axis->PositionToPercent(25), 0.75);
}

// Ends count as on the scale. The test is made on pixels: -0.2 maps to 99.2, which rounds to 99
// and lies outside 100..500; 100.2 maps to 501.
TEST_F(AxisTest, PointOnScaleIncludesBothEnds)
{
    auto x = XAxis();
    EXPECT_TRUE(x->PointOnScale(0));
    EXPECT_TRUE(x->PointOnScale(100));
    EXPECT_FALSE(x->PointOnScale(-0.2));  // pixel 99
    EXPECT_FALSE(x->PointOnScale(100.2));
    EXPECT_EQ(x->GetMinPixels(), 100);
    EXPECT_EQ(x->GetMaxPixels(), 500);
    // 10 units at 4 pixels per unit is 40 pixels.
    EXPECT_EQ(x->WidthToPixels(10), 40);
    auto y = YAxis();
    EXPECT_TRUE(y->PointOnScale(100));
    EXPECT_FALSE(y->PointOnScale(100.2));
    // On a vertical axis Min sits at the bottom pixel.
    EXPECT_EQ(y->GetMinPixels(), 450);
}

// ---------------------------------------------------------------------------------------------
// Texts

struct TextCase {
    const char* name;
    TiPlotTextFormat format;
    double span;
    TiPrecisionStyle style;
    int precision;
    double value;
    const char* text;
    // Only the date-time cases read this; the others keep the default.
    const char* dateTimeFormat = "hh:nn:ss";
};

TEST_F(AxisTest, TextOfEveryFormat)
{
    const auto sig = ipsSignificantDigits;
    const auto fixed = ipsFixedDecimalPoints;
    // Value texts gain one decimal per decade the span drops: span 100 gives none, span 10 one,
    // span 1 two, span 0.5 three. Exponent mantissas keep precision - 1 decimals. Price: 0.5 is 16
    // thirty-seconds, so 101.5 reads "101.160"; 0.515625 * 32 = 16.5, and the half shows as the
    // digit 4. At 2.9976 the thirty-seconds round up to the next whole number.
    const TextCase cases[] = {
        // Value: decimals from the span's magnitude and the precision.
        {"span 100, 3 digits: no decimals", iptfValue, 100, sig, 3, 25, "25"},
        {"halves round away from zero", iptfValue, 100, sig, 3, 24.5, "25"},
        {"negative half", iptfValue, 100, sig, 3, -24.5, "-25"},
        {"negative zero never shows", iptfValue, 100, sig, 3, -0.4, "0"},
        {"negative zero, one decimal", iptfValue, 10, sig, 3, -0.01, "0.0"},
        {"span 10: one decimal", iptfValue, 10, sig, 3, 2.25, "2.3"},
        {"span 1: two decimals", iptfValue, 1, sig, 3, 0.125, "0.13"},
        {"span below 1 adds one decimal", iptfValue, 0.5, sig, 3, 0.125, "0.125"},
        {"fixed decimals", iptfValue, 100, fixed, 2, 3.14159, "3.14"},
        {"huge value", iptfValue, 1e20, sig, 3, 1.5e20, "150000000000000000000"},
        // Exponent: a sign and at least three exponent digits.
        {"exponent", iptfExponent, 100, sig, 3, 1234, "1.23E+003"},
        {"exponent, fixed style has one digit more", iptfExponent, 100, fixed, 2, 1234, "1.23E+003"},
        {"negative exponent", iptfExponent, 100, sig, 3, -0.000123456, "-1.23E-004"},
        {"exponent rounds up a decade", iptfExponent, 100, sig, 2, 9.96, "1.0E+001"},
        {"exponent of zero", iptfExponent, 100, sig, 3, 0, "0.00E+000"},
        // Prefix: engineering exponents with their letters.
        {"kilo", iptfPrefix, 100, sig, 3, 1500, "1.50K"},
        {"negative kilo", iptfPrefix, 100, sig, 3, -1500, "-1.50K"},
        {"mega", iptfPrefix, 100, sig, 3, 2.5e6, "2.50M"},
        {"yotta", iptfPrefix, 100, sig, 3, 1e24, "1.00Y"},
        {"between 0.001 and 1 keeps no prefix", iptfPrefix, 100, sig, 3, 0.005, "0.00500"},
        {"micro is byte B5", iptfPrefix, 100, sig, 3, 1.5e-7, "0.150\xB5"},
        {"Int truncates toward zero: milli", iptfPrefix, 100, sig, 3, 1.5e-6, "0.00150m"},
        {"beyond yotta is unknown", iptfPrefix, 100, sig, 3, 1e27, "Unknown"},
        {"near zero is zero", iptfPrefix, 100, fixed, 2, 1e-13, "0.00"},
        {"zero", iptfPrefix, 100, sig, 3, 0, "0.0"},
        // Too small for any prefix: the zero of the chosen precision, as any value near zero.
        {"below yocto is zero", iptfPrefix, 100, sig, 3, 1e-30, "0.00"},
        {"negative, below yocto, is zero", iptfPrefix, 100, sig, 3, -1e-30, "0.00"},
        {"below yocto, fixed decimals", iptfPrefix, 100, fixed, 1, 1e-40, "0.0"},
        {"smallest double is zero", iptfPrefix, 100, fixed, 2, 5e-324, "0.00"},
        {"below yocto on a span too small for zeros", iptfPrefix, 1e-11, sig, 3, 1e-30, "Unknown"},
        // Date-time: the format language, or a day number before it.
        {"time", iptfDateTime, 1, sig, 3, 0.5, "12:00:00"},
        {"date", iptfDateTime, 1, sig, 3, 36526.5, "1/1/2000", "m/d/yyyy"},
        {"day number then time", iptfDateTime, 1, sig, 3, 36526.5, "36526 12:00", "Jhh:nn"},
        {"lower-case j", iptfDateTime, 1, sig, 3, 36526.75, "36526 18:00", "jhh:nn"},
        // Price: whole part, 32nds and a quarter-32nd digit.
        {"half", iptfPrice32nds, 100, sig, 3, 101.5, "101.160"},
        {"16.5 32nds", iptfPrice32nds, 100, sig, 3, 101.515625, "101.164"},
        {"whole", iptfPrice32nds, 100, sig, 3, 7, "7.000"},
        {"negative prices mirror positive ones", iptfPrice32nds, 100, sig, 3, -101.5, "-101.160"},
        {"just below a whole number carries", iptfPrice32nds, 100, sig, 3, 2.9976, "3.000"},
        {"tiny negative is no negative zero", iptfPrice32nds, 100, sig, 3, -0.0001, "0.000"},
        // Thousands.
        {"thousands", iptfThousands, 100, sig, 3, 1234567, "1,234,567"},
        {"thousands with a decimal", iptfThousands, 10, sig, 3, 1234567, "1,234,567.0"},
        {"negative thousands", iptfThousands, 1, sig, 3, -1234.555, "-1,234.56"},
        {"small thousands", iptfThousands, 100, sig, 3, 12, "12"},
    };
    // One axis serves every case; only the span changes between cases, because the value decimals
    // depend on it.
    auto axis = XAxis();
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        axis->SetSpan(c.span);
        double minLength = 0;
        // The output length argument must come back untouched, since only the adjusting label text
        // writes a minimum length.
        EXPECT_EQ(axis->GetText(c.value, c.format, c.dateTimeFormat, c.style, c.precision, true, minLength), c.text);
        EXPECT_EQ(minLength, 0);  // only the adjusting label text measures
    }
}

TEST_F(AxisTest, LogAxisValueTextsFollowTheValueMagnitude)
{
    // On a log axis the decimals follow each value's own decade, not the span. With precision 3:
    // 1234 is decade 3 and gets no decimals, 5 is decade 0 and gets two, and 0.01234 truncates to
    // decade -1 and gets three.
    auto axis = XAxis();
    axis->SetScaleType(ipstLog10);
    axis->SetMinSpan(0.001, 1e6);
    int customized = 0;
    // Counts how often the host is asked to customize, to prove values without a place on the
    // scale skip the hook.
    host.CustomizeLabel = [&](double, std::string&) { ++customized; };
    EXPECT_EQ(axis->GetLabelText(1234), "1234");
    EXPECT_EQ(axis->GetLabelText(0.01234), "0.012");  // Trunc(log10) cuts toward zero
    EXPECT_EQ(axis->GetLabelText(5), "5.00");
    EXPECT_EQ(customized, 3);
    // A value that has no place on a log scale is unknown and is not customized.
    EXPECT_EQ(axis->GetLabelText(0), "Unknown");
    EXPECT_EQ(axis->GetLabelText(-3), "Unknown");
    EXPECT_EQ(customized, 3);
    // With fixed decimals the decade no longer matters: one decimal even on 1234.
    axis->SetLabelsPrecisionStyle(ipsFixedDecimalPoints);
    axis->SetLabelsPrecision(1);
    EXPECT_EQ(axis->GetLabelText(1234), "1234.0");
}

TEST_F(AxisTest, LabelTextsUseTheRegionDecimalSeparator)
{
    // The inner guard overrides the fixture's English settings for this test only.
    TFormatSettings german = TFormatSettings::English();
    german.DecimalSeparator = ',';
    german.ThousandSeparator = '.';
    TRegionGuard guard(german);
    // Span 10 gives one decimal, so 2.25 rounds to 2.3 and prints with the comma separator.
    auto axis = XAxis(0, 10);
    EXPECT_EQ(axis->GetLabelText(2.25), "2,3");
    axis->SetLabelsFormatStyle(iptfThousands);
    EXPECT_EQ(axis->GetLabelText(1234.5), "1.234,5");
    axis->SetLabelsFormatStyle(iptfExponent);
    EXPECT_EQ(axis->GetLabelText(1234), "1,23E+003");
}

TEST_F(AxisTest, CursorAndLegendTextsUseTheirOwnSetsOnOneLine)
{
    // Cursor and legend texts follow the label settings until their own use-default flag is turned
    // off.
    auto axis = XAxis(0, 100);
    axis->SetLabelsFormatStyle(iptfExponent);
    EXPECT_EQ(axis->GetCursorText(1234), "1.23E+003");  // label set by default
    EXPECT_EQ(axis->GetCursorValueText(1234), "1234");  // always the value format
    EXPECT_EQ(axis->GetLegendText(1234), "1.23E+003");
    axis->SetCursorUseDefaultFormat(false);
    // Prefix with two significant digits turns 1500 into 1.5 with the K prefix.
    axis->SetCursorFormatStyle(iptfPrefix);
    axis->SetCursorPrecision(2);
    EXPECT_EQ(axis->GetCursorText(1500), "1.5K");
    axis->SetLegendUseDefaultFormat(false);
    axis->SetLegendPrecisionStyle(ipsFixedDecimalPoints);
    axis->SetLegendPrecision(1);
    EXPECT_EQ(axis->GetLegendText(12.34), "12.3");

    // Cursor and legend texts show on one line: "\r\n" and a lone "\r" each become a single space.
    host.CustomizeLabel = [](double, std::string& text) { text = "a\r\nb\rc"; };
    EXPECT_EQ(axis->GetCursorText(1), "a b c");
    EXPECT_EQ(axis->GetLegendText(1), "a b c");
    EXPECT_EQ(axis->GetLabelText(1), "a\r\nb\rc");  // labels may break lines
}

TEST_F(AxisTest, OnlyTheAdjustingLabelTextGrowsTheMinimumLength)
{
    // Auto-adjust is on, yet plain GetLabelText never writes the minimum; only GetLabelTextAdjust
    // grows it to the text's length, six for "123456".
    auto axis = XAxis(0, 100);
    axis->SetLabelsMinLength(2);
    axis->SetLabelsMinLengthAutoAdjust(true);
    axis->GetLabelText(123456);
    EXPECT_EQ(axis->LabelsMinLength(), 2);
    axis->GetLabelTextAdjust(123456);
    EXPECT_EQ(axis->LabelsMinLength(), 6);
    axis->GetLabelTextAdjust(5);  // never shrinks
    EXPECT_EQ(axis->LabelsMinLength(), 6);
}

// ---------------------------------------------------------------------------------------------
// Ticks

struct Ticks {
    // labels run parallel to majors, one per major tick.
    std::vector<double> majors, minors;
    std::vector<std::string> labels;
};

// Any tick that is not major is counted as a minor.
Ticks TicksOf(const TiPlotAxis& axis)
{
    Ticks t;
    for (int i = 0; i < axis.GetTickListCount(); ++i) {
        const TiPlotTickObject& tick = axis.GetTick(i);
        if (tick.Style == ipttMajor) {
            t.majors.push_back(tick.Position);
            t.labels.push_back(tick.Label);
        } else {
            t.minors.push_back(tick.Position);
        }
    }
    return t;
}

class TickTest : public AxisTest {
protected:
    // A horizontal axis with room for exactly `n` labels: with the labels turned across
    // the axis, a label cell is three heights of "0" (the default separation of 2).
    std::unique_ptr<TiPlotXAxis> AxisWithRoomFor(int n, double min, double span, TiPlotTextFormat format = iptfValue)
    {
        auto axis = Make<TiPlotXAxis>();
        // Turned labels take a text height along the axis, whatever their text, so the room for n
        // labels can be set exactly.
        axis->SetLabelsRotation(ira090);
        axis->SetLabelsFormatStyle(format);
        TCanvas& canvas = bitmap.Canvas();
        // Measured with the axis's own label font, so the cell matches what the axis measures
        // during CalcTicks.
        canvas.Font().Assign(*axis->LabelsFont());
        const int cell = int(std::lround(canvas.TextHeight("0") * 3.0));
        axis->SetMinSpan(min, span);
        // The rectangle starts at x = 10 and is exactly n cells long.
        axis->SetDrawRect({10, 400, 10 + n * cell, 440});
        axis->CalcTicks(canvas);
        return axis;
    }
};

TEST_F(TickTest, LinearStepsForASpreadOfScales)
{
    struct Case {
        const char* name;
        int room;
        double min, span;
        double increment;
        double firstMajor;
        size_t majors;
    };
    // Steps come from a series of round numbers. Room 4 cannot take 20 on 0..100, which needs six
    // labels, so 50 is chosen. An off-grid 3..97 with step 10 gets majors 10..90, nine of them.
    // -0.3..0.7 in steps of 0.1 gives eleven.
    const Case cases[] = {
        {"ten labels on 0..100", 10, 0, 100, 10, 0, 11},
        {"five labels", 5, 0, 100, 20, 0, 6},
        {"four labels: 20 would need five", 4, 0, 100, 50, 0, 3},
        {"three labels: two steps of 50", 3, 0, 100, 50, 0, 3},
        {"one label", 1, 0, 100, 100, 0, 2},
        {"across zero", 10, -0.3, 1, 0.1, -0.3, 11},
        {"tiny", 10, 0, 1e-6, 1e-7, 0, 11},
        {"huge", 10, 1e12, 1e13, 1e12, 1e12, 11},
        {"negative", 10, -250, 100, 10, -250, 11},
        {"off-grid minimum", 10, 3, 94, 10, 10, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto axis = AxisWithRoomFor(c.room, c.min, c.span);
        const Ticks t = TicksOf(*axis);
        EXPECT_DOUBLE_EQ(axis->MajorIncrement(), c.increment);
        ASSERT_EQ(t.majors.size(), c.majors);
        // Tolerances scale with the increment, so the tiny and huge cases are checked alike.
        EXPECT_NEAR(t.majors.front(), c.firstMajor, 1e-9 * c.increment);
        for (size_t i = 1; i < t.majors.size(); ++i)
            EXPECT_NEAR(t.majors[i] - t.majors[i - 1], c.increment, 1e-9 * c.increment);
        // The default single minor tick halves every increment.
        EXPECT_DOUBLE_EQ(axis->MinorIncrement(), c.increment / 2);
    }
}

// The step calculators called directly, with the room for labels given rather than measured.
TEST_F(TickTest, StepCalculatorsChooseTheStepForTheRoomGiven)
{
    enum Calculator { kLinear, kPrice, kDateTime };
    struct Case {
        const char* name;
        Calculator calculator;
        double span;
        int room;
        double increment;
        int count;
        bool monthTicks;
    };
    const double second = 1.0 / 86400;
    // Price 2 with room 10 takes quarters, 8 steps. A date-time span of 90 with no room takes one
    // step of three months with month ticks on. One second in 200 ms steps is 200 / 86400000 days,
    // 5 steps. Room 0 or below is treated as room for one label.
    const Case cases[] = {
        {"ten labels on a span of 100", kLinear, 100, 10, 10, 10, false},
        {"four labels: 20 would need five", kLinear, 100, 4, 50, 2, false},
        {"three labels", kLinear, 100, 3, 50, 2, false},
        {"no room is room for one", kLinear, 100, 0, 100, 1, false},
        {"negative room is room for one", kLinear, 100, -5, 100, 1, false},
        {"price quarters", kPrice, 2, 10, 0.25, 8, false},
        {"price steps above one", kPrice, 1000, 10, 100, 10, false},
        {"price, negative room", kPrice, 1000, -1, 1000, 1, false},
        {"90 days: two weeks", kDateTime, 90, 10, 14, 6, false},
        {"three years: six months", kDateTime, 1096, 10, 6, 5, true},
        {"one second: 200 ms", kDateTime, second, 10, 200.0 / 86400000, 5, false},
        {"date-time, no room: one label of three months", kDateTime, 90, 0, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto axis = Make<TiPlotXAxis>();
        // No draw rectangle: the calculators work from the room given and the span alone.
        axis->SetMinSpan(0, c.span);
        double increment = 0;
        int count = 0;
        switch (c.calculator) {
        case kLinear: axis->CalcLinearTicks(c.room, increment, count); break;
        case kPrice: axis->CalcPrice32Ticks(c.room, increment, count); break;
        case kDateTime: axis->CalcDateTimeTicks(c.room, increment, count); break;
        }
        EXPECT_DOUBLE_EQ(increment, c.increment);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(axis->MonthTicks(), c.monthTicks);
    }

    // Decades: room for three labels from 1 to 1e6 takes every second decade, without minors.
    auto log = Make<TiPlotXAxis>();
    log->SetScaleType(ipstLog10);
    log->SetMinSpan(1, 1e6 - 1);
    log->CalcLog10Ticks(3);
    const Ticks t = TicksOf(*log);
    EXPECT_EQ(t.majors, (std::vector<double>{1, 100, 1e4, 1e6}));
    EXPECT_TRUE(t.minors.empty());
}

TEST_F(TickTest, TheZeroTickIsExactlyZeroAndReadsWithoutASign)
{
    // -0.3 + 3 * 0.1 is not exactly zero in doubles, yet the fourth tick must come out as a true
    // positive zero. Otherwise its label could read "-0.00".
    auto axis = AxisWithRoomFor(10, -0.3, 1);
    const Ticks t = TicksOf(*axis);
    ASSERT_EQ(t.labels.size(), 11u);
    EXPECT_EQ(t.majors[3], 0.0);
    EXPECT_FALSE(std::signbit(t.majors[3]));
    EXPECT_EQ(t.labels[3], "0.00");
    EXPECT_EQ(t.labels[0], "-0.30");
    EXPECT_EQ(t.labels[10], "0.70");
}

TEST_F(TickTest, MinorTicksDesiredStartAndDesiredIncrement)
{
    auto axis = AxisWithRoomFor(10, 0, 100);
    // The default single minor halves each step: 5..95, with none past the last major.
    EXPECT_EQ(TicksOf(*axis).minors, (std::vector<double>{5, 15, 25, 35, 45, 55, 65, 75, 85, 95}));

    axis->SetMinorCount(0);
    axis->CalcTicks(bitmap.Canvas());
    EXPECT_TRUE(TicksOf(*axis).minors.empty());
    EXPECT_EQ(TicksOf(*axis).majors.size(), 11u);

    // Four minors split each step of 10 into five parts of 2, so each of the ten intervals has
    // four minors.
    axis->SetMinorCount(4);
    axis->CalcTicks(bitmap.Canvas());
    const Ticks four = TicksOf(*axis);
    ASSERT_EQ(four.minors.size(), 40u);
    EXPECT_DOUBLE_EQ(four.minors[0], 2);
    EXPECT_DOUBLE_EQ(four.minors[3], 8);

    axis->SetMinorCount(1);
    // A desired start shifts the grid: 3, 13 .. 93, with 103 off the scale.
    axis->SetDesiredStart(3);
    axis->CalcTicks(bitmap.Canvas());
    EXPECT_EQ(TicksOf(*axis).majors, (std::vector<double>{3, 13, 23, 33, 43, 53, 63, 73, 83, 93}));

    axis->SetDesiredStart(0);
    // 25 fits in the room, so the four steps of 25 are used as given.
    axis->SetDesiredIncrement(25);
    axis->CalcTicks(bitmap.Canvas());
    EXPECT_EQ(TicksOf(*axis).majors, (std::vector<double>{0, 25, 50, 75, 100}));
    axis->SetDesiredIncrement(1);  // a hundred labels do not fit: chosen automatically
    axis->CalcTicks(bitmap.Canvas());
    EXPECT_EQ(axis->MajorIncrement(), 10);
}

TEST_F(TickTest, DegenerateScalesEndInOneTickInTheMiddle)
{
    // A minor count that would make an unbounded number of ticks falls back to one major tick at
    // the middle, 50, with no minors.
    auto axis = AxisWithRoomFor(10, 0, 100);
    // Far more than 5000 ticks; the largest int, plus one, once wrapped and never ended.
    for (int minorCount : {1000000000, std::numeric_limits<int>::max()}) {
        axis->SetMinorCount(minorCount);
        axis->CalcTicks(bitmap.Canvas());
        const Ticks t = TicksOf(*axis);
        EXPECT_EQ(t.majors, std::vector<double>{50});
        EXPECT_EQ(t.labels, std::vector<std::string>{"50"});
        EXPECT_TRUE(t.minors.empty());
    }
    Ticks t;

    // A span at its floor far from zero: no step can be taken.
    auto floor = AxisWithRoomFor(10, 1e9, 0);
    t = TicksOf(*floor);
    ASSERT_EQ(t.majors.size(), 1u);
    EXPECT_EQ(t.majors[0], 1e9);
    EXPECT_TRUE(floor->GetTick(0).OnScale);
}

TEST_F(TickTest, LogDecades)
{
    auto axis = Make<TiPlotXAxis>();
    axis->SetScaleType(ipstLog10);
    axis->SetLabelsRotation(ira090);
    bitmap.Canvas().Font().Assign(*axis->LabelsFont());
    const int cell = int(std::lround(bitmap.Canvas().TextHeight("0") * 3.0));
    axis->SetMinSpan(1, 1e6 - 1);
    axis->SetDrawRect({10, 400, 10 + 3 * cell, 440});
    axis->CalcTicks(bitmap.Canvas());
    Ticks t = TicksOf(*axis);
    // Six decades in room for three labels: every second decade. The label for 1 shows three
    // significant digits, "1.00".
    EXPECT_EQ(t.majors, (std::vector<double>{1, 100, 1e4, 1e6}));  // every second decade
    EXPECT_EQ(t.labels, (std::vector<std::string>{"1.00", "100", "10000", "1000000"}));
    EXPECT_TRUE(t.minors.empty());

    // 1..1000 in room for ten labels: every decade, with minor ticks at 2..9 of each.
    axis->SetMinSpan(1, 999);
    axis->SetDrawRect({10, 400, 10 + 10 * cell, 440});
    axis->CalcTicks(bitmap.Canvas());
    t = TicksOf(*axis);
    EXPECT_EQ(t.majors, (std::vector<double>{1, 10, 100, 1000}));
    EXPECT_EQ(t.minors.size(), 24u);  // 2..9 of each decade below the top
    EXPECT_EQ(t.minors.front(), 2);

    // Less than a decade: linear steps, positive positions only.
    axis->SetMinSpan(2, 6);
    axis->CalcTicks(bitmap.Canvas());
    t = TicksOf(*axis);
    EXPECT_EQ(t.majors.front(), 2);
    EXPECT_EQ(t.majors.back(), 8);
}

TEST_F(TickTest, DateTimeStepsFromMillisecondsToYears)
{
    struct Case {
        const char* name;
        double span;
        double increment;  // days; months or years for calendar steps
        bool months, years;
    };
    // Increments are days unless month or year ticks are on; then they count months or years. Ten
    // days takes a week halved to 3.5, so a second label fits. A 300-year span is held to a
    // century, and a century takes 50-year steps.
    const Case cases[] = {
        {"one second: 200 ms", 1.0 / 86400, 200.0 / 86400000, false, false},
        {"one minute: 10 s", 1.0 / 1440, 10.0 / 86400, false, false},
        {"one hour: 10 min", 1.0 / 24, 10.0 / 1440, false, false},
        {"one day: 4 h", 1, 4.0 / 24, false, false},
        {"ten days: a week, halved for a second label", 10, 3.5, false, false},
        {"90 days: 14 days", 90, 14, false, false},
        {"a year: 2 months", 365, 2, true, false},
        {"3 years: 6 months", 1096, 6, true, false},
        {"30 years: 5 years", 10958, 5, false, true},
        {"300 years: 50 years (span capped at a century)", 109575, 50, false, true},
    };
    const double min = EncodeDate(2001, 3, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto axis = AxisWithRoomFor(10, min, c.span, iptfDateTime);
        EXPECT_NEAR(axis->MajorIncrement(), c.increment, 1e-12);
        EXPECT_EQ(axis->MonthTicks(), c.months);
        EXPECT_EQ(axis->YearTicks(), c.years);
        EXPECT_FALSE(TicksOf(*axis).majors.empty());
    }
}

TEST_F(TickTest, CalendarTicksStartOnTheFirstOfAnAlignedMonth)
{
    // Six-month steps over three years start on the first of the first month after Min that is on
    // the six-month grid; no minor ticks fall between calendar steps.
    auto axis = AxisWithRoomFor(10, EncodeDate(2001, 3, 15), 1096, iptfDateTime);
    axis->SetDateTimeFormat("m/d/yyyy");
    axis->CalcTicks(bitmap.Canvas());
    Ticks t = TicksOf(*axis);
    EXPECT_EQ(t.labels,
              (std::vector<std::string>{"7/1/2001", "1/1/2002", "7/1/2002", "1/1/2003", "7/1/2003", "1/1/2004"}));
    EXPECT_TRUE(t.minors.empty());  // no minor ticks between months

    // Five-year steps start on the first year after Min that is a multiple of five.
    axis = AxisWithRoomFor(10, EncodeDate(2001, 3, 15), 10958, iptfDateTime);
    axis->SetDateTimeFormat("yyyy");
    axis->CalcTicks(bitmap.Canvas());
    EXPECT_EQ(TicksOf(*axis).labels, (std::vector<std::string>{"2005", "2010", "2015", "2020", "2025", "2030"}));

    // Dates before 1899 keep their years; the scale is only held within 100 years.
    axis = AxisWithRoomFor(10, EncodeDate(1801, 3, 15), 10958, iptfDateTime);
    axis->SetDateTimeFormat("yyyy");
    axis->CalcTicks(bitmap.Canvas());
    EXPECT_EQ(axis->Min(), EncodeDate(1801, 3, 15));
    EXPECT_EQ(TicksOf(*axis).labels.front(), "1805");
    // 200 years asked for: the span is held at a century of 365.25-day years, 36525 days, and the
    // scale still reaches the right end of its rectangle.
    axis->SetSpan(200 * 365.25);
    axis->CalcTicks(bitmap.Canvas());
    EXPECT_EQ(axis->Span(), 36525);
    EXPECT_EQ(axis->GetMaxPixels(), axis->GetScaleRect().Right);

    // Milliseconds land on whole milliseconds in their labels.
    axis = AxisWithRoomFor(10, EncodeDate(2001, 3, 15), 1.0 / 86400, iptfDateTime);
    axis->SetDateTimeFormat("ss.zzz");
    axis->CalcTicks(bitmap.Canvas());
    EXPECT_EQ(TicksOf(*axis).labels,
              (std::vector<std::string>{"00.000", "00.200", "00.400", "00.600", "00.800", "01.000"}));
}

TEST_F(TickTest, PriceStepsAreFractionsOfTwo)
{
    // 100..102 with room for ten takes quarters; a quarter is 8 thirty-seconds, hence "100.080".
    auto axis = AxisWithRoomFor(10, 100, 2, iptfPrice32nds);
    EXPECT_EQ(axis->MajorIncrement(), 0.25);
    const Ticks t = TicksOf(*axis);
    ASSERT_GE(t.labels.size(), 2u);
    EXPECT_EQ(t.labels[0], "100.000");
    EXPECT_EQ(t.labels[1], "100.080");
    // Above one, price steps take the linear series: 100 on a span of 1000.
    axis = AxisWithRoomFor(10, 0, 1000, iptfPrice32nds);
    EXPECT_EQ(axis->MajorIncrement(), 100);
}

TEST_F(TickTest, CustomTickListIsKeptAndPlaced)
{
    // A custom list keeps the ticks added by hand; CalcTicks only fills in each tick's pixel and
    // on-scale flag.
    auto axis = AxisWithRoomFor(10, 0, 100);
    axis->SetTickListCustom(true);
    axis->TickListClear();
    // TickListAdd returns the new tick's index in the list.
    EXPECT_EQ(axis->TickListAdd(30, "thirty", ipttMajor), 0);
    EXPECT_EQ(axis->TickListAdd(130, "off", ipttMinor), 1);
    changes = 0;
    // Changing a label fires exactly one change notification.
    axis->SetTickListItemLabel(0, "30!");
    EXPECT_EQ(changes, 1);
    axis->CalcTicks(bitmap.Canvas());
    ASSERT_EQ(axis->GetTickListCount(), 2);
    EXPECT_EQ(axis->GetTickListItemLabel(0), "30!");
    EXPECT_TRUE(axis->GetTick(0).OnScale);
    EXPECT_EQ(axis->GetTick(0).Pixel, axis->PositionToPixels(30));
    // 130 lies beyond 0..100, so it is kept but marked off the scale.
    EXPECT_FALSE(axis->GetTick(1).OnScale);
    // Index 2 is past the two ticks in the list and throws.
    EXPECT_THROW(axis->GetTickListItemPosition(2), Exception);

    // On a log scale a tick at 0 is refused with an exception, and the list keeps its two ticks.
    axis->SetScaleType(ipstLog10);
    try {
        axis->TickListAdd(0, "zero", ipttMajor);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Log Scale Requires Position to be Greater Than Zero");
    }
    EXPECT_EQ(axis->GetTickListCount(), 2);
}

// ---------------------------------------------------------------------------------------------
// Tracking

struct Step {
    // value is fed to NewTrackingData; min and span are the scale expected right after it.
    double value;
    double min, span;  // the scale after the value
};

struct TrackingCase {
    const char* name;
    TiPlotTrackingStyle style;
    TiPlotAlignFirstStyle first;
    double min, span;
    // Runs after the style and alignment are set, for settings a case needs beyond them.
    std::function<void(TiPlotAxis&)> setup;
    std::vector<Step> steps;
};

TEST_F(AxisTest, TrackingStylesFollowIncomingValues)
{
    const auto none = [](TiPlotAxis&) {};
    // Trace with first alignment Auto: expand min-max on 0..100 takes -20 to -20..100, then 130 to
    // -20..130. Smooth compression on 0..10 with a cap of 30 grows to 0..25, then 40 gives 10..40.
    // A span minimum of 50 on 40..60 widens about the middle to 25..75. A min margin of 10 puts 5
    // at -5..95. Align Max puts 42 at the top: -58..42.
    const TrackingCase cases[] = {
        {"first value ignored, then the span grows",
         iptsScaleMinMax,
         ipafsNone,
         0,
         100,
         none,
         {{500, 0, 100}, {600, 0, 600}}},
        {"scale min-max moves the window down",
         iptsScaleMinMax,
         ipafsAuto,
         0,
         100,
         none,
         {{50, 0, 100}, {-20, -20, 100}}},
        {"expand min-max keeps both ends",
         iptsExpandMinMax,
         ipafsAuto,
         0,
         100,
         none,
         {{50, 0, 100}, {-20, -20, 120}, {130, -20, 150}}},
        {"scale max grows up only",
         iptsScaleMax,
         ipafsAuto,
         0,
         100,
         none,
         {{50, 0, 100}, {150, 0, 150}, {-50, 0, 150}}},
        {"scale min grows down only",
         iptsScaleMin,
         ipafsAuto,
         0,
         100,
         none,
         {{50, 0, 100}, {-50, -50, 150}, {500, -50, 150}}},
        {"smooth scroll", iptsScrollSmooth, ipafsAuto, 0, 10, none, {{5, 0, 10}, {12, 2, 10}, {1, 1, 10}}},
        {"smooth scroll compresses up to the cap",
         iptsScrollSmooth,
         ipafsAuto,
         0,
         10,
         [](TiPlotAxis& a) { a.SetTrackingScrollCompressMax(30); },
         {{5, 0, 10}, {12, 0, 12}, {25, 0, 25}, {40, 10, 30}, {45, 15, 30}}},
        {"page scroll", iptsScrollPage, ipafsAuto, 0, 10, none, {{5, 0, 10}, {12, 10, 10}, {35, 20, 10}, {5, 10, 10}}},
        {"page scroll compresses, then pages by the cap",
         iptsScrollPage,
         ipafsAuto,
         0,
         10,
         [](TiPlotAxis& a) { a.SetTrackingScrollCompressMax(30); },
         {{5, 0, 10}, {12, 0, 12}, {25, 0, 25}, {40, 30, 30}}},
        {"span minimum about the middle",
         iptsScaleMinMax,
         ipafsAuto,
         40,
         20,
         [](TiPlotAxis& a) { a.SetTrackingSpanMinimum(50); },
         {{50, 40, 20}, {50, 25, 50}}},
        {"min margin moves the window down",
         iptsScaleMinMax,
         ipafsAuto,
         0,
         100,
         [](TiPlotAxis& a) { a.SetTrackingMinMargin(10); },
         {{50, 0, 100}, {5, -5, 100}}},
        {"max margin grows the span",
         iptsScaleMinMax,
         ipafsAuto,
         0,
         100,
         [](TiPlotAxis& a) { a.SetTrackingMaxMargin(10); },
         {{50, 0, 100}, {95, 0, 105}}},
        {"first value aligns Min", iptsScaleMinMax, ipafsMin, 0, 100, none, {{42, 42, 100}}},
        {"first value aligns Max", iptsScaleMinMax, ipafsMax, 0, 100, none, {{42, -58, 100}}},
        {"auto alignment only moves for a value outside", iptsScaleMinMax, ipafsAuto, 0, 100, none, {{150, 150, 100}}},
        {"tracking off",
         iptsScaleMinMax,
         ipafsMin,
         0,
         100,
         [](TiPlotAxis& a) { a.SetTrackingEnabled(false); },
         {{42, 0, 100}, {500, 0, 100}}},
    };
    // Each case gets a fresh vertical axis, and each step is checked before the next value
    // arrives.
    for (const TrackingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto axis = YAxis(c.min, c.span);
        axis->SetTrackingStyle(c.style);
        axis->SetTrackingAlignFirstStyle(c.first);
        c.setup(*axis);
        for (const Step& step : c.steps) {
            SCOPED_TRACE("value " + Num(step.value));
            // Both Min and Span are checked after every value, so a step that moves one end and
            // changes the span is caught.
            axis->NewTrackingData(step.value);
            EXPECT_DOUBLE_EQ(axis->Min(), step.min);
            EXPECT_DOUBLE_EQ(axis->Span(), step.span);
        }
    }
}

// A smooth-scrolling axis that has followed values already (0 .. 10, then 12 scrolled it to
// 2 .. 12) takes up a change of its tracking settings with the very next value.
TEST_F(AxisTest, TrackingSettingsChangedAfterValuesActOnTheNextValue)
{
    const struct {
        const char* Name;
        std::function<void(TiPlotAxis&)> Change;
        double Value, Min, Span;
    } cases[] = {
        {"nothing changed: a scroll by the span", [](TiPlotAxis&) {}, 20, 10, 10},
        {"compression on: the span grows", [](TiPlotAxis& a) { a.SetTrackingScrollCompressMax(30); }, 20, 2, 18},
        {"span minimum", [](TiPlotAxis& a) { a.SetTrackingSpanMinimum(20); }, 13, -2, 20},
        {"min margin, value inside", [](TiPlotAxis& a) { a.SetTrackingMinMargin(5); }, 5, 0, 10},
        {"max margin, value inside", [](TiPlotAxis& a) { a.SetTrackingMaxMargin(5); }, 10, 2, 13},
        {"page scroll", [](TiPlotAxis& a) { a.SetTrackingStyle(iptsScrollPage); }, 13, 12, 10},
        {"scale min-max", [](TiPlotAxis& a) { a.SetTrackingStyle(iptsScaleMinMax); }, 20, 2, 18},
        {"expand-collapse", [](TiPlotAxis& a) { a.SetTrackingStyle(iptsExpandCollapse); }, 20, 2, 10},
        {"tracking off", [](TiPlotAxis& a) { a.SetTrackingEnabled(false); }, 30, 2, 10},
        {"tracking off and on again",
         [](TiPlotAxis& a) {
             a.SetTrackingEnabled(false);
             a.SetTrackingEnabled(true);
         },
         13, 3, 10},
        {"first value again", [](TiPlotAxis& a) { a.ResetFirstAlign(); }, 50, 50, 10},
        {"log scale", [](TiPlotAxis& a) { a.SetScaleType(ipstLog10); }, 20, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto axis = YAxis(0, 10);
        axis->SetTrackingStyle(iptsScrollSmooth);
        axis->SetTrackingAlignFirstStyle(ipafsAuto);
        // 5 is the first value and falls inside 0..10; 12 then scrolls the window to 2..12.
        axis->NewTrackingData(5);
        axis->NewTrackingData(12);
        ASSERT_EQ(axis->Min(), 2);
        c.Change(*axis);
        axis->NewTrackingData(c.Value);
        EXPECT_DOUBLE_EQ(axis->Min(), c.Min);
        EXPECT_DOUBLE_EQ(axis->Span(), c.Span);
    }
}

TEST_F(AxisTest, ExpandCollapseFitsTheChannelsOfTheAxis)
{
    // Expand-collapse fits the union of the host's ranges: 5..30, so Min 5 and Span 25.
    auto axis = YAxis(0, 100);
    axis->SetTrackingStyle(iptsExpandCollapse);
    axis->SetTrackingAlignFirstStyle(ipafsAuto);
    host.Ranges = {{10, 30}, {5, 20}};
    host.RunningRanges = {{-100, 400}};
    // The first value is taken only for alignment, and 50 is inside; the second call does the fit.
    axis->NewTrackingData(50);  // first value: inside, nothing
    axis->NewTrackingData(50);
    EXPECT_EQ(axis->Min(), 5);
    EXPECT_EQ(axis->Span(), 25);

    axis->SetTrackingMinMargin(1);
    axis->SetTrackingMaxMargin(2);
    axis->SetTrackingSpanMinimum(40);
    // The fit is 40 plus both margins wide, 43, starting one below the data's minimum of 5.
    axis->ZoomToFit();
    EXPECT_EQ(axis->Min(), 4);
    EXPECT_EQ(axis->Span(), 43);
    // Running extremes -100..400 widened by the margins of 1 and 2 give -101..402, a span of 503.
    axis->ZoomToFitFast();  // running extremes, no span minimum
    EXPECT_EQ(axis->Min(), -101);
    EXPECT_EQ(axis->Span(), 503);

    // No data, or all data on one value: nothing changes.
    host.Ranges = {};
    axis->ZoomToFit();
    host.Ranges = {{7, 7}};
    axis->ZoomToFit();
    EXPECT_EQ(axis->Min(), -101);
}

TEST_F(TickTest, AdjustToIncrementSnapsOutwardOnceThereAreTicks)
{
    auto axis = Make<TiPlotYAxis>();
    axis->SetMinSpan(3, 94);
    axis->SetTrackingIncrementStyle(iptisMajor);
    // Before CalcTicks the axis has no increment, so there is nothing to snap to.
    axis->AdjustToIncrement();  // before the first paint: no increment, no change
    EXPECT_EQ(axis->Min(), 3);

    axis = nullptr;
    auto x = AxisWithRoomFor(10, 3, 94);
    ASSERT_EQ(x->MajorIncrement(), 10);
    x->SetTrackingIncrementStyle(iptisMajor);
    // 3..97 snaps outward to whole steps of 10: 0..100.
    x->AdjustToIncrement();
    EXPECT_EQ(x->Min(), 0);
    EXPECT_EQ(x->Span(), 100);
    host.Calls.clear();
    // Already on the increment: no change and no events.
    x->AdjustToIncrement();
    EXPECT_EQ(host.Take(), Log{});
    x->SetMinSpan(3, 94);
    x->SetTrackingIncrementStyle(iptisMinor);
    // The minor increment of 5 also takes 3..97 out to 0..100.
    x->AdjustToIncrement();
    EXPECT_EQ(x->Min(), 0);
    EXPECT_EQ(x->Span(), 100);

    // Calendar steps count months: no snapping to them.
    auto months = AxisWithRoomFor(10, EncodeDate(2001, 3, 15), 1096, iptfDateTime);
    months->SetTrackingIncrementStyle(iptisMajor);
    // Month ticks count months, not days, so the scale is left as it is.
    months->AdjustToIncrement();
    EXPECT_EQ(months->Min(), EncodeDate(2001, 3, 15));
}

// A value inside the scale changes nothing, except that a scale off the increment (moved by a
// user, or under a new increment) snaps to it again.
TEST_F(TickTest, TrackingAValueInsideSnapsAScaleOffTheIncrement)
{
    auto x = AxisWithRoomFor(10, 3, 94);
    x->SetTrackingStyle(iptsScaleMinMax);
    x->SetTrackingIncrementStyle(iptisMajor);
    // The first value only aligns, and 50 is inside, so 3..97 stays as it was.
    x->NewTrackingData(50);  // the first value, inside: no alignment
    EXPECT_EQ(x->Min(), 3);
    for (int i = 0; i < 2; ++i) {
        x->NewTrackingData(50);
        EXPECT_EQ(x->Min(), 0);
        EXPECT_EQ(x->Span(), 100);
    }
    // A scale moved off the grid snaps back with the next value inside it.
    x->SetMinSpan(3, 94);
    x->NewTrackingData(50);
    EXPECT_EQ(x->Min(), 0);
    EXPECT_EQ(x->Span(), 100);

    x->SetMinSpan(0, 50);
    // With the minimum increment style the scale does not snap.
    x->SetTrackingIncrementStyle(iptisMinimum);
    x->NewTrackingData(25);
    EXPECT_EQ(x->Span(), 50);
    // No CalcTicks follows, so the major step is still the 10 from the last layout; 1..49 snaps
    // out to 0..50.
    x->SetTrackingIncrementStyle(iptisMajor);  // the increment stays 10 until the next paint
    x->SetMinSpan(1, 48);
    x->NewTrackingData(25);
    EXPECT_EQ(x->Min(), 0);
    EXPECT_EQ(x->Span(), 50);
}

TEST_F(AxisTest, ResumingTrackingRestoresTheScale)
{
    auto axis = YAxis(0, 100);
    axis->SetLabelsMinLength(4);
    // Turning tracking off records Min, Span and the label minimum length as the resume values.
    axis->SetTrackingEnabled(false);
    EXPECT_EQ(axis->ResumeMin(), 0);
    axis->SetMinSpan(20, 30);
    axis->SetLabelsMinLength(9);
    // Turning tracking back on restores the recorded 0..100 and length 4, and drops the changes
    // made in between.
    axis->SetTrackingEnabled(true);
    EXPECT_EQ(axis->Min(), 0);
    EXPECT_EQ(axis->Span(), 100);
    EXPECT_EQ(axis->LabelsMinLength(), 4);

    // Without restore-on-resume, the scale set while tracking was off stays.
    axis->SetRestoreValuesOnResume(false);
    axis->SetTrackingEnabled(false);
    axis->SetMinSpan(20, 30);
    axis->SetTrackingEnabled(true);
    EXPECT_EQ(axis->Min(), 20);
}

// ---------------------------------------------------------------------------------------------
// Zoom and scroll

TEST_F(AxisTest, ZoomAndScrollByReference)
{
    auto axis = XAxis(0, 100);
    // A factor of 2 doubles the span about the middle: 50 ± 100 gives -50..150.
    axis->Zoom(2);
    EXPECT_EQ(axis->Min(), -50);
    EXPECT_EQ(axis->Span(), 200);
    try {
        axis->Zoom(0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Linear Scale Zoom Factor must be Greater than Zero");
    }
    // The failed zoom leaves the span as it was.
    EXPECT_EQ(axis->Span(), 200);

    axis->SetMinSpan(0, 100);
    // Ten times in on 0..100 gives a span of 10 about the middle, 45..55.
    axis->ZoomPercentByReference(0, 100, 100, 1);  // ten times in about the middle
    EXPECT_DOUBLE_EQ(axis->Min(), 45);
    EXPECT_DOUBLE_EQ(axis->Span(), 10);

    axis->SetMinSpan(0, 20);
    // Half of the reference span of 20 moves Min from 0 to 10.
    axis->ScrollPercentByReference(0, 20, 20, 0.5);
    EXPECT_EQ(axis->Min(), 10);
    axis->SetScrollMinMaxEnabled(true);
    // The scroll would pass ScrollMin, so Min stops there.
    axis->ScrollPercentByReference(10, 20, 30, -5);
    EXPECT_EQ(axis->Min(), 0);  // stops at ScrollMin
    // Max cannot pass ScrollMax, so Min stops at ScrollMax - Span = 100 - 20 = 80.
    axis->ScrollPercentByReference(0, 20, 20, 50);
    EXPECT_EQ(axis->Min(), 80);  // and at ScrollMax - Span

    auto log = XAxis();
    log->SetScaleType(ipstLog10);
    // On a log axis steps are in decades: 10..100 zoomed out one decade becomes 1..901. Min is
    // divided by ten and the span multiplied by ten.
    log->SetMinSpan(10, 90);
    log->Zoom(1);  // a decade out: Min / 10, Span x 10
    EXPECT_DOUBLE_EQ(log->Min(), 1);
    EXPECT_DOUBLE_EQ(log->Span(), 900);
    log->SetMinSpan(10, 90);
    log->ScrollPercentByReference(10, 100, 100, 1);  // one whole span (a decade) up
    EXPECT_DOUBLE_EQ(log->Min(), 100);
    EXPECT_DOUBLE_EQ(log->Span(), 900);
    log->SetScrollMinMaxEnabled(true);
    log->SetScrollMin(1);
    log->SetScrollMax(1000);
    // The scroll would carry Max past ScrollMax, so Max stops at 1000 and the scale stays
    // 100..1000.
    log->ScrollPercentByReference(100, 1000, 1000, 1);  // the new maximum passes ScrollMax
    EXPECT_DOUBLE_EQ(log->Min(), 100);
    EXPECT_DOUBLE_EQ(log->GetMax(), 1000);
    // Scrolling down stops at ScrollMin: 1..10.
    log->ScrollPercentByReference(100, 1000, 1000, -5);
    EXPECT_DOUBLE_EQ(log->Min(), 1);
    EXPECT_DOUBLE_EQ(log->GetMax(), 10);
}

TEST_F(AxisTest, ZoomRectTakesTheRectangleEdgesAlongTheAxis)
{
    auto x = XAxis(0, 100);
    // Only the edges along the axis count: pixels 200..300 at 4 per unit from 100 are 25..50.
    x->ZoomRect({200, 0, 300, 999});
    EXPECT_DOUBLE_EQ(x->Min(), 25);
    EXPECT_DOUBLE_EQ(x->Span(), 25);
    auto y = YAxis(0, 100);
    // Vertical pixels count up from 450: 350 is 25 and 150 is 75.
    y->ZoomRect({0, 150, 999, 350});
    EXPECT_DOUBLE_EQ(y->Min(), 25);
    EXPECT_DOUBLE_EQ(y->Span(), 50);
    auto r = XAxis(0, 100);
    r->SetReverseScale(true);
    r->CalcTicks(bitmap.Canvas());
    // Reversed, pixel 200 is 75 and 300 is 50, so the zoom gives 50..75.
    r->ZoomRect({200, 0, 300, 999});
    EXPECT_DOUBLE_EQ(r->Min(), 50);
    EXPECT_DOUBLE_EQ(r->Span(), 25);
}

// ---------------------------------------------------------------------------------------------
// Mouse, wheel and keys

TiPlotMouseData At(int x, int y, TShiftState shift = {})
{
    // Fills only position and shift state; the other fields keep their defaults.
    TiPlotMouseData d;
    d.X = x;
    d.Y = y;
    d.Shift = shift;
    return d;
}

TEST_F(AxisTest, DraggingScrollsTheScaleWithTheMouse)
{
    auto axis = XAxis(0, 100);  // 4 pixels per unit
    // The drag starts at x = 300 on the horizontal axis.
    axis->DoMouseLeft(At(300, 420));
    // Dragging turns tracking off so incoming data cannot fight the user.
    axis->DoMouseMove(At(340, 420));  // 40 px right: the scale follows, 10 units down
    EXPECT_FALSE(axis->TrackingEnabled());
    EXPECT_DOUBLE_EQ(axis->Min(), -10);
    // Each move is measured from the press: 20 pixels right of it is 5 units, so Min is -5.
    axis->DoMouseMove(At(320, 420));
    EXPECT_DOUBLE_EQ(axis->Min(), -5);
    host.Calls.clear();
    // Release reports the click, then one finished event from the scale before the drag to the
    // scale after it.
    axis->DoMouseUp(At(320, 420));
    EXPECT_EQ(host.Take(), (Log{"Click", "Finished 0,100>-5,100"}));
    axis->DoMouseMove(At(400, 420));  // released: moves do nothing
    EXPECT_DOUBLE_EQ(axis->Min(), -5);

    auto y = YAxis(0, 100);
    y->DoMouseLeft(At(50, 300));
    // Up is toward Max on a vertical axis; the scale follows the mouse, so Min falls by 10.
    y->DoMouseMove(At(50, 260));  // 40 px up
    EXPECT_DOUBLE_EQ(y->Min(), -10);
    y->SetMode(ipamZoom);
    // In zoom mode the drag zooms: this 1600-pixel move up shrinks the span from 100 to 10.
    y->DoMouseMove(At(50, 260 - 400 * 4));  // a whole length up: zoomed in by ten
    EXPECT_NEAR(y->Span(), 10, 1e-9);
    const double min = y->Min();
    // Another 40 pixels up, at the new 40 pixels per unit, is one unit of scroll.
    y->DoMouseMove(At(50, -1340 - 40, {ssCtrl}));  // Ctrl exchanges the mode: scrolls a tenth
    EXPECT_NEAR(y->Span(), 10, 1e-9);
    EXPECT_NEAR(y->Min(), min - 1, 1e-9);
}

TEST_F(AxisTest, CollapsedAxisIgnoresDrags)
{
    // With no length to measure a drag against, the drag leaves the default 0..100.
    auto axis = Make<TiPlotXAxis>();
    axis->SetDrawRect({200, 0, 200, 40});
    axis->CalcTicks(bitmap.Canvas());
    axis->DoMouseLeft(At(200, 10));
    axis->DoMouseMove(At(260, 10));
    EXPECT_EQ(axis->Min(), 0);
    EXPECT_EQ(axis->Span(), 100);
}

TEST_F(AxisTest, WheelStepsOneNotchWhateverTheDelta)
{
    auto axis = XAxis(0, 100);
    host.Calls.clear();
    // A delta of 0 is accepted but moves nothing, and tracking stays on.
    EXPECT_TRUE(axis->DoMouseWheel(0, {}, 0, 0));
    EXPECT_TRUE(axis->TrackingEnabled());
    // Any nonzero delta is one notch: a scroll by 5% of the span of 100, in the sign's direction.
    axis->DoMouseWheel(120, {}, 0, 0);
    EXPECT_FALSE(axis->TrackingEnabled());
    EXPECT_DOUBLE_EQ(axis->Min(), 5);
    axis->DoMouseWheel(360, {}, 0, 0);
    EXPECT_DOUBLE_EQ(axis->Min(), 10);
    axis->DoMouseWheel(-1, {}, 0, 0);
    EXPECT_DOUBLE_EQ(axis->Min(), 5);
    // Ctrl zooms about the middle of 10..110 minus the earlier step, that is 5..105, keeping the
    // middle at 55.
    axis->DoMouseWheel(120, {ssCtrl}, 0, 0);  // zoom: by 10^0.025 about the middle
    EXPECT_NEAR(axis->Span(), 100 / std::pow(10.0, 0.025), 1e-9);
    EXPECT_NEAR(axis->GetMid(), 55, 1e-9);
}

TEST_F(AxisTest, KeysScrollOrZoomByPagesAndPercents)
{
    struct Case {
        int key;
        TiPlotAxisMode mode;
        double min, span;
    };
    // Page Up and End scroll a whole span up, Page Down and Home a span down. The arrows step 1%
    // of the span, which is 1 unit here. In zoom mode Page Up zooms in ten times about the middle,
    // 45..55.
    const Case cases[] = {
        {VK_PRIOR, ipamScroll, 100, 100}, {VK_END, ipamScroll, 100, 100}, {VK_NEXT, ipamScroll, -100, 100},
        {VK_HOME, ipamScroll, -100, 100}, {VK_UP, ipamScroll, 1, 100},    {VK_RIGHT, ipamScroll, 1, 100},
        {VK_LEFT, ipamScroll, -1, 100},   {VK_DOWN, ipamScroll, -1, 100}, {VK_PRIOR, ipamZoom, 45, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto axis = XAxis(0, 100);
        axis->SetMode(c.mode);
        int key = c.key;
        axis->iKeyDown(key, {}, nullptr);
        EXPECT_FALSE(axis->TrackingEnabled());
        EXPECT_NEAR(axis->Min(), c.min, 1e-9);
        EXPECT_NEAR(axis->Span(), c.span, 1e-9);
        // rfind from position 0 checks that the last event is a finished event starting from the
        // original scale.
        EXPECT_EQ(host.Calls.back().rfind("Finished 0,100>", 0), 0u);
    }
    auto axis = XAxis(0, 100);
    int other = 'A';
    axis->iKeyDown(other, {}, nullptr);  // any key stops tracking, only these move
    EXPECT_FALSE(axis->TrackingEnabled());
    EXPECT_EQ(axis->Min(), 0);
    EXPECT_EQ(host.Take(), Log{});
}

TEST_F(AxisTest, MasterInputIsHandedToThePlotFirst)
{
    auto axis = XAxis(0, 100);
    // With master input, each mouse and key input is first handed to the plot, and the log shows
    // the order.
    axis->SetMasterUIInput(true);
    axis->DoMouseLeft(At(300, 420));
    axis->DoMouseMove(At(300, 420));
    axis->DoMouseUp(At(300, 420));
    axis->DoMouseWheel(120, {}, 0, 0);
    int key = 'A';
    axis->iKeyDown(key, {}, nullptr);
    // The click still comes with the release, and the wheel still scrolls after it is handed over;
    // the letter key moves nothing.
    EXPECT_EQ(host.Take(), (Log{"MasterLeft", "MasterMove", "MasterUp", "Click", "MasterWheel", "Min 0>5",
                                "MinSpan 0,100>5,100", "MasterKey"}));
}

TEST_F(AxisTest, HintPointerAndMenu)
{
    auto axis = XAxis();
    axis->SetTitle("Time");
    TiHintData hint;
    // The hint's left edge is the mouse x, and its top is the axis rectangle's top, 400.
    axis->DoMouseHint(At(300, 420), hint);
    EXPECT_EQ(hint.Text, "X:Time");
    EXPECT_EQ(hint.Left, 300);
    EXPECT_EQ(hint.Top, 400);
    // Once the title is shown the hint text stays empty.
    axis->SetTitleShow(true);
    TiHintData none;
    axis->DoMouseHint(At(300, 420), none);
    EXPECT_EQ(none.Text, "");

    // Scroll mode shows a hand. Zoom mode shows a resize pointer along the axis: horizontal for X,
    // vertical for Y.
    EXPECT_EQ(axis->GetMousePointer({}), crHandPoint);
    axis->SetMode(ipamZoom);
    EXPECT_EQ(axis->GetMousePointer({}), crSizeWE);
    auto y = YAxis();
    y->SetMode(ipamZoom);
    EXPECT_EQ(y->GetMousePointer({}), crSizeNS);

    TPopupMenu menu(nullptr);
    axis->AddMenuItems(&menu);
    ASSERT_GE(menu.Items()->Count(), 4);
    EXPECT_EQ(menu.Items()->Items(0)->Caption(), "Tracking Enabled");
    EXPECT_TRUE(menu.Items()->Items(0)->Checked());
    EXPECT_EQ(menu.Items()->Items(1)->Caption(), "Update Resume Values");
    // Updating resume values is disabled while tracking is on.
    EXPECT_FALSE(menu.Items()->Items(1)->Enabled());
    EXPECT_EQ(menu.Items()->Items(2)->Caption(), "Zoom to Fit");
    EXPECT_EQ(menu.Items()->Items(3)->Caption(), "Edit...");
    // The first item toggles tracking, here turning it off.
    menu.Items()->Items(0)->OnClick(nullptr);
    EXPECT_FALSE(axis->TrackingEnabled());
    axis->SetMinSpan(5, 5);
    // The menu is rebuilt, so the item states reflect tracking now being off.
    axis->AddMenuItems(&menu);
    EXPECT_TRUE(menu.Items()->Items(1)->Enabled());
    // Records the current scale, Min 5, as the resume value.
    menu.Items()->Items(1)->OnClick(nullptr);
    EXPECT_EQ(axis->ResumeMin(), 5);
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool IsBlack(TColor c) { return (c & 0xFFFFFF) == 0; }

// Whether any pixel of the rectangle is not black.
bool Inked(TCanvas& canvas, const TRect& r)
{
    // The rectangle is half-open: Right and Bottom are not read.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (!IsBlack(canvas.GetPixel(x, y)))
                return true;
    return false;
}

class DrawTest : public AxisTest {
protected:
    // A screenshot-sized plot: an X axis along the bottom, a Y axis on the left, each with
    // its title, around an empty data view.
    std::unique_ptr<TiPlotXAxis> x = Make<TiPlotXAxis>();
    std::unique_ptr<TiPlotYAxis> y = Make<TiPlotYAxis>();

    // Both rectangles are set and both CalcTicks calls are made before either Draw, so each axis
    // draws from its final layout.
    void DrawBoth()
    {
        TCanvas& canvas = bitmap.Canvas();
        x->SetTitle("Time (s)");
        x->SetTitleShow(true);
        x->SetDrawRect({100, 400, 620, 470});
        y->SetTitle("Absorbance");
        y->SetTitleShow(true);
        y->SetMinSpan(-0.5, 2);
        y->SetDrawRect({10, 20, 100, 400});
        x->CalcTicks(canvas);
        y->CalcTicks(canvas);
        x->Draw(canvas, clBlack);
        y->Draw(canvas, clBlack);
    }
};

TEST_F(DrawTest, HorizontalAxisAtTheScaleLineATickALabelAndTheTitle)
{
    DrawBoth();
    TCanvas& canvas = bitmap.Canvas();
    // The scale line, InnerMargin (5) below the edge facing the data view.
    EXPECT_EQ(canvas.GetPixel(300, 405), clWhite);
    EXPECT_EQ(canvas.GetPixel(620, 405), clWhite);  // Max, where its tick is
    EXPECT_TRUE(IsBlack(canvas.GetPixel(300, 404)));
    EXPECT_TRUE(IsBlack(canvas.GetPixel(621, 405)));
    // Labels every 20 fit; the major tick of 40 runs MajorLength (7) pixels out from the line.
    EXPECT_EQ(x->MajorIncrement(), 20);
    const int px = x->PositionToPixels(40);
    // 100 + 40 * 5.2 = 308.
    EXPECT_EQ(px, 308);
    // Rows 405..411 are the seven tick pixels; row 412 is past the tick.
    EXPECT_EQ(canvas.GetPixel(px, 411), clWhite);
    EXPECT_TRUE(IsBlack(canvas.GetPixel(px, 412)));
    // Two columns right of the tick stays black, so the tick is a single pixel wide.
    EXPECT_TRUE(IsBlack(canvas.GetPixel(px + 2, 408)));
    // The minor tick of 50 is MinorLength (3) long.
    const int minor = x->PositionToPixels(50);
    // A minor tick covers rows 405..407, three pixels.
    EXPECT_EQ(canvas.GetPixel(minor, 407), clWhite);
    EXPECT_TRUE(IsBlack(canvas.GetPixel(minor, 408)));
    // The label "40" sits in a cell centred on the tick, below the tick and the label margin.
    canvas.Font().Assign(*x->LabelsFont());
    const int w = canvas.TextWidth("40"), h = canvas.TextHeight("40");
    // Scale line row, plus the major length, plus a label margin of a quarter of the height of
    // "A".
    const int top = 405 + 7 + int(std::lround(canvas.TextHeight("A") * 0.25));
    EXPECT_TRUE(Inked(canvas, {px - w / 2, top, px + w / 2 + 1, top + h}));
    EXPECT_FALSE(Inked(canvas, {px - w, 412, px + w, top}));       // the margin stays clear
    // The next label, for 60, sits about 104 pixels to the right, beyond px + 80.
    EXPECT_FALSE(Inked(canvas, {px + w, top, px + 80, top + h}));  // nothing between labels
    // The title reads along the bottom, OuterMargin (5) inside the outer edge, centred.
    canvas.Font().Assign(*x->TitleFont());
    const int th = canvas.TextHeight("Time (s)");
    // The outer edge is row 470, so the title's bottom is 465; its middle is near x = 360, the
    // centre of 100..620.
    EXPECT_TRUE(Inked(canvas, {340, 465 - th, 380, 465}));
    EXPECT_FALSE(Inked(canvas, {100, 465 - th, 300, 465}));
    EXPECT_FALSE(Inked(canvas, {100, 465, 620, 470}));
}

TEST_F(DrawTest, VerticalAxisAtTheScaleLineATickALabelAndTheTitle)
{
    DrawBoth();
    TCanvas& canvas = bitmap.Canvas();
    // The edge facing the data view is column 99; the scale line is 5 pixels out.
    EXPECT_EQ(canvas.GetPixel(94, 200), clWhite);
    EXPECT_TRUE(IsBlack(canvas.GetPixel(95, 200)));
    // The major tick of 0.5 runs 7 pixels to the left.
    const int py = y->PositionToPixels(0.5);
    // 0.5 is the middle of -0.5..1.5, so it lands at the middle of rows 20..400, 210.
    EXPECT_EQ(py, 210);
    // Columns 94 down to 88 are the seven tick pixels.
    EXPECT_EQ(canvas.GetPixel(88, py), clWhite);
    EXPECT_TRUE(IsBlack(canvas.GetPixel(87, py)));
    // The label "0.50" ends left of the tick, vertically centred on it.
    canvas.Font().Assign(*y->LabelsFont());
    const int w = canvas.TextWidth("0.50"), h = canvas.TextHeight("0.50");
    // The label's right edge keeps the quarter-height margin left of the tick's end.
    const int right = 88 - int(std::lround(canvas.TextHeight("A") * 0.25));
    EXPECT_TRUE(Inked(canvas, {right - w, py - h / 2, right, py + h / 2}));
    EXPECT_FALSE(Inked(canvas, {right, py - h / 2, 88, py + h / 2}));
    // The title is turned to read upwards along the outer edge.
    canvas.Font().Assign(*y->TitleFont());
    const int th = canvas.TextHeight("Absorbance");
    // The title starts 5 pixels in from the outer edge at x = 10 and is centred near row 210.
    EXPECT_TRUE(Inked(canvas, {15, 190, 15 + th, 230}));
    EXPECT_FALSE(Inked(canvas, {15, 20, 15 + th, 120}));
    SaveTestPicture(bitmap, "iPlotAxis_axes.png");
}

TEST_F(AxisTest, ValuesNoFormatCanExpressKeepAText)
{
    const double inf = std::numeric_limits<double>::infinity();
    // A format that cannot express a value keeps a text for it. Prefix gives "Unknown" for NaN and
    // infinity; price and value give "INF" or "NAN".
    auto axis = XAxis();
    double minLength = 0;
    EXPECT_EQ(axis->GetText(std::nan(""), iptfPrefix, "", ipsSignificantDigits, 3, false, minLength), "Unknown");
    EXPECT_EQ(axis->GetText(inf, iptfPrefix, "", ipsSignificantDigits, 3, false, minLength), "Unknown");
    EXPECT_EQ(axis->GetText(inf, iptfPrice32nds, "", ipsSignificantDigits, 3, false, minLength), "INF");
    EXPECT_EQ(axis->GetText(std::nan(""), iptfValue, "", ipsSignificantDigits, 3, false, minLength), "NAN");
    axis->SetScaleType(ipstLog10);
    // A log axis does not change the value format's answer for infinity.
    EXPECT_EQ(axis->GetText(inf, iptfValue, "", ipsSignificantDigits, 3, false, minLength), "INF");
}

// ---------------------------------------------------------------------------------------------
// Layout sizes

TEST_F(AxisTest, StackedEndsKeepRoomForTheEndLabels)
{
    auto x = Make<TiPlotXAxis>();
    x->SetDrawRect({100, 400, 500, 440});
    // Stacked ends keep room for half an end label, plus half the width of "0", inside each end of
    // the rectangle.
    x->SetStartStacked(true);
    x->SetStopStacked(true);
    TCanvas& canvas = bitmap.Canvas();
    x->CalcTicks(canvas);
    canvas.Font().Assign(*x->LabelsFont());
    const int zero = canvas.TextWidth("0");
    const int length = x->GetRequiredLabelLength(canvas);
    // The label length is at least five "0" widths, or the width of the widest label, "100".
    EXPECT_EQ(length, std::max(int(std::lround(zero * 5.0)), canvas.TextWidth("100")));
    // Half the label length and half a "0" width, each rounded half to even as nearbyint does in
    // the default mode.
    const int e = int(std::nearbyint(length / 2.0)) + int(std::nearbyint(zero * 0.5));
    EXPECT_EQ(x->GetScaleRect().Left, 100 + e);
    EXPECT_EQ(x->GetScaleRect().Right, 500 - e);
    // The axis rectangle is 2 pixels inside the draw rectangle across the axis.
    EXPECT_EQ(x->GetAxisRect(), (TRect{100, 402, 500, 438}));
    EXPECT_EQ(x->GetMinPixels(), 100 + e);
    EXPECT_EQ(x->GetRequiredLengthGaurd(canvas), length / 2);

    const int height = canvas.TextHeight("0");
    const int margin = int(std::lround(canvas.TextHeight("A") * 0.25));
    // Inner margin 5, outer margin 5, major tick 7, label margin and label height.
    EXPECT_EQ(x->GetRequiredWidth(canvas), 5 + 5 + 7 + margin + height);
    x->SetTitle("Time");
    x->SetTitleShow(true);
    canvas.Font().Assign(*x->TitleFont());
    // A shown title adds 1.25 times its text height.
    const int title = int(std::lround(canvas.TextHeight("Time") * 1.25));
    EXPECT_EQ(x->GetRequiredWidth(canvas), 5 + 5 + 7 + margin + height + title);
    x->SetLabelsVisible(false);
    x->SetScaleLinesShow(false);
    // Without labels and scale lines only the margins and the title remain, and no end room is
    // needed.
    EXPECT_EQ(x->GetRequiredWidth(canvas), 5 + 5 + title);
    EXPECT_EQ(x->GetRequiredLengthGaurd(canvas), 0);

    // A Cartesian axis keeps no end room and no title room.
    auto cartesian = Make<TiPlotYAxis>();
    cartesian->SetCartesianStyle(ipcsMaster);
    cartesian->SetDrawRect({100, 50, 140, 450});
    cartesian->SetStartStacked(true);
    cartesian->CalcTicks(canvas);
    // Stacked is ignored here: the scale reaches the bottom of the rectangle.
    EXPECT_EQ(cartesian->GetScaleRect().Bottom, 450);
    EXPECT_EQ(cartesian->GetSide(), iqsRight);
}

TEST_F(AxisTest, HugeMinimumOverTinySpanMeasuresWithoutOverflow)
{
    // Measuring 1e300 with a span of 1e-300 touches the double limits; both calls must return
    // without throwing.
    auto axis = XAxis(1e300, 1e-300);
    EXPECT_NO_THROW(axis->GetRequiredLabelLength(bitmap.Canvas()));
    EXPECT_NO_THROW(axis->CalcTicks(bitmap.Canvas()));
    // -1e300..0 still yields at least one tick.
    auto negative = XAxis(-1e300, 1e300);
    EXPECT_NO_THROW(negative->CalcTicks(bitmap.Canvas()));
    EXPECT_GE(negative->GetTickListCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// Reference axes, notifications, properties

TEST_F(AxisTest, ReferenceAxesAreLookedUpOnceAndFollowRenames)
{
    auto y = YAxis();
    y->SetName("Y1");
    auto x = XAxis();
    x->SetName("X2");
    auto other = XAxis();
    host.YAxes["Y1"] = y.get();
    host.XAxes["X2"] = x.get();
    other->SetCartesianChildRefAxisName("Y1");
    other->SetAlignRefAxisName("X2");
    // The first get looks the name up; the answer is cached.
    EXPECT_EQ(other->GetCartesianRefAxis(), y.get());
    EXPECT_EQ(other->GetAlignRefAxis(), x.get());
    host.YAxes.clear();
    // Emptying the table does not matter: the cached axis is returned.
    EXPECT_EQ(other->GetCartesianRefAxis(), y.get());  // cached

    y->SetName("Renamed");
    // The rename notification updates the stored name to the axis's new one.
    other->NotificationRename(y.get());
    EXPECT_EQ(other->CartesianChildRefAxisName(), "Renamed");
    // The remove notification drops the cached pointer, but the name stays.
    other->NotificationRemove(x.get());
    host.XAxes.clear();
    EXPECT_EQ(other->GetAlignRefAxis(), nullptr);
    EXPECT_EQ(other->AlignRefAxisName(), "X2");
}

// A look-up that found nothing is kept while the host's names version stands, and asked again
// when it changes or the name is set; a host that keeps no version is asked every time.
TEST_F(AxisTest, AMissedReferenceIsAskedAgainOnlyWhenTheNamesMayHaveChanged)
{
    struct Reference {
        const char* name;
        // Member pointers let one loop test both references through their own setter and getter.
        void (TiPlotAxis::*set)(const std::string&);
        TiPlotAxis* (TiPlotAxis::*get)();
        // The Cartesian child reference of an X axis names a Y axis; the align reference names
        // another X axis.
        bool amongY;  // the axes named, for an X axis
    };
    const Reference references[] = {
        {"align", &TiPlotAxis::SetAlignRefAxisName, &TiPlotAxis::GetAlignRefAxis, false},
        {"cartesian child", &TiPlotAxis::SetCartesianChildRefAxisName, &TiPlotAxis::GetCartesianRefAxis, true},
    };
    for (const Reference& ref : references) {
        SCOPED_TRACE(ref.name);
        auto axis = XAxis();
        auto x = XAxis();
        auto y = YAxis();
        // The axis the name "T" must resolve to, chosen from the table this reference searches.
        TiPlotAxis* const target = ref.amongY ? static_cast<TiPlotAxis*>(y.get()) : x.get();
        // Calls the getter under test on the axis being checked.
        auto get = [&] { return (axis.get()->*ref.get)(); };
        host.Version.reset();
        host.LookUps = 0;
        get();
        get();
        EXPECT_EQ(host.LookUps, 2) << "without a version every look-up is asked";
        host.Version = 7;
        get();
        get();
        EXPECT_EQ(host.LookUps, 3) << "a miss is kept while the version stands";
        host.Version = 8;
        get();
        get();
        EXPECT_EQ(host.LookUps, 4) << "a new version asks once";
        (axis.get()->*ref.set)("<None>");
        get();
        EXPECT_EQ(host.LookUps, 5) << "setting the name asks again, though it is the same";
        host.XAxes["T"] = x.get();
        host.YAxes["T"] = y.get();
        (axis.get()->*ref.set)("T");
        EXPECT_EQ(get(), target);
        host.Version = 9;
        EXPECT_EQ(get(), target);
        host.Version.reset();
        EXPECT_EQ(get(), target);
        // Six asks in all: the hit was asked once, then kept across version 9 and across no
        // version.
        EXPECT_EQ(host.LookUps, 6) << "a hit is kept whatever the version";
        host.XAxes.clear();
        host.YAxes.clear();
    }
}

TEST_F(AxisTest, SelectingAnotherObjectDeselectsUnlessAxesAreMultiSelected)
{
    auto a = XAxis();
    auto b = YAxis();
    // a is selected; whether it stays selected depends on the shift state of the object that gains
    // focus.
    a->SetUserSelected(true);
    b->SetShiftState({ssShift});
    // With Shift held on b, axes are multi-selected and a stays selected.
    a->NotificationSetFocus(b.get());
    EXPECT_TRUE(a->UserSelected());
    b->SetShiftState({});
    // Without Shift, focus moving to b deselects a.
    a->NotificationSetFocus(b.get());
    EXPECT_FALSE(a->UserSelected());
}

TEST_F(AxisTest, DefaultsAfterConstruction)
{
    // The strip-chart answer is read when the axis is built, so it must be set before Make.
    host.StripChart = true;
    auto strip = Make<TiPlotXAxis>();
    EXPECT_EQ(strip->TrackingStyle(), iptsScrollSmooth);
    host.StripChart = false;
    auto x = Make<TiPlotXAxis>();
    EXPECT_EQ(x->TrackingStyle(), iptsScaleMinMax);
    EXPECT_EQ(x->TrackingAlignFirstStyle(), ipafsAuto);
    EXPECT_TRUE(x->Horizontal());
    auto y = Make<TiPlotYAxis>();
    EXPECT_EQ(y->TrackingAlignFirstStyle(), ipafsNone);
    EXPECT_FALSE(y->Horizontal());
    EXPECT_EQ(y->TitleFont()->GetName(), "Arial");
    EXPECT_EQ(y->TitleFont()->GetSize(), 10);
    EXPECT_EQ(y->TitleFont()->GetColor(), clWhite);
    EXPECT_EQ(y->LabelsFont()->GetHeight(), -11);
    EXPECT_EQ(y->LabelsFont()->GetColor(), clWhite);
    EXPECT_EQ(y->CartesianChildRefAxisName(), "<None>");
    EXPECT_EQ(y->DateTimeFormat(), "hh:nn:ss");

    // A font change is a change of the axis.
    changes = 0;
    // Changing a font property counts as one change of the axis.
    y->LabelsFont()->SetColor(clRed);
    EXPECT_EQ(changes, 1);

    // The declared default of the first-value alignment differs from both constructors.
    const TPropInfo* align = nullptr;
    // Scans the class's property table for the declared default, to compare it with the
    // constructors.
    for (const TPropInfo* p : y->ClassInfo().Properties())
        if (p->Name() == "TrackingAlignFirstStyle")
            align = p;
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(align->Default(), std::optional<std::int64_t>(ipafsMin));
}

// The defined properties of an object by name: whether a writer would write them, and a
// way to read one value into the object.
class DefinedProperties : public TFiler {
public:
    // read loads the property into the object; hasData is whether a writer would write it.
    struct Entry {
        ReadFunction read;
        bool hasData;
    };
    std::map<std::string, Entry> entries;
    // The axis calls this once for each property it defines; a repeated name would replace the
    // earlier entry.
    void DefineProperty(const std::string& name, const ReadFunction& read, const WriteFunction&, bool hasData) override
    {
        entries[name] = {read, hasData};
    }
    TComponent* Root() const override { return nullptr; }
};

// Reads one float, the value of a defined property.
class FloatReader : public TReader {
public:
    // Answers every ReadFloat with the given value; the other reads return empty values, since the
    // span keys only read a float.
    explicit FloatReader(long double value) : m_value(value) {}
    void DefineProperty(const std::string&, const ReadFunction&, const WriteFunction&, bool) override {}
    TComponent* Root() const override { return nullptr; }
    std::int64_t ReadInteger() override { return 0; }
    long double ReadFloat() override { return m_value; }
    std::string ReadString() override { return {}; }
    bool ReadBoolean() override { return false; }
    std::string ReadIdent() override { return {}; }
    std::vector<std::uint8_t> ReadBinary() override { return {}; }
    bool NextIsCollection() override { return false; }
    void ReadCollectionBegin() override {}
    bool EndOfCollection() override { return true; }
    void ReadItem(TPersistent&) override {}
    void ReadCollectionEnd() override {}

private:
    long double m_value;
};

TEST_F(AxisTest, StreamedSpanKeysAreClampedAndZeroSettingsWritten)
{
    auto axis = XAxis(0, 100);
    DefinedProperties defined;
    axis->DefineProperties(defined);
    // Settings at their defaults are not written.
    EXPECT_FALSE(defined.entries.at("LabelSeparation").hasData);
    EXPECT_FALSE(defined.entries.at("TitleMargin").hasData);
    // The span keys are read-only: they are never written, but they can still be read.
    EXPECT_FALSE(defined.entries.at("Span").hasData);  // read only
    EXPECT_FALSE(defined.entries.at("Span_2").hasData);

    host.Calls.clear();
    FloatReader zero(0);
    // A stored 0 is raised to the 1e-300 floor.
    defined.entries.at("Span_2").read(zero);  // a stored 0 would divide by zero
    EXPECT_EQ(axis->Span(), 1e-300);
    // A negative stored span is raised to the floor as well.
    FloatReader negative(-5);
    defined.entries.at("Span").read(negative);
    EXPECT_EQ(axis->Span(), 1e-300);
    FloatReader fifty(50);
    defined.entries.at("Span").read(fifty);
    EXPECT_EQ(axis->Span(), 50);
    // Streamed values fire no events.
    EXPECT_EQ(host.Take(), Log{});  // silently

    // A zero separation differs from the default, so it is now written.
    axis->SetLabelSeparation(0);
    DefinedProperties again;
    axis->DefineProperties(again);
    EXPECT_TRUE(again.entries.at("LabelSeparation").hasData);
}

TEST_F(AxisTest, AxesAreThePlotsAxisKindsAndClearingDataRealignsThem)
{
    // The registry maps the axis kinds to classes that create them.
    const TiPlotKindClass* xKind = FindPlotKindClass(TiPlotObjectKind::XAxis);
    const TiPlotKindClass* yKind = FindPlotKindClass(TiPlotObjectKind::YAxis);
    ASSERT_NE(xKind, nullptr);
    ASSERT_NE(yKind, nullptr);
    const TNotifyEvent ignore = [](TObject*) {};
    // Creating through the kind class yields an X axis.
    TiPlotObjectPtr<TiPlotObject> made = xKind->Create(&host, ignore, ignore, ignore, ignore);
    EXPECT_NE(dynamic_cast<TiPlotXAxis*>(made.get()), nullptr);
    TiPlotObjectKind kind;
    auto y = YAxis(0, 100);
    ASSERT_TRUE(GetPlotObjectKind(y.get(), kind));
    EXPECT_EQ(kind, TiPlotObjectKind::YAxis);

    y->SetTrackingAlignFirstStyle(ipafsMin);
    // 10 is the first value and aligns Min to 10.
    y->NewTrackingData(10);
    y->NewTrackingData(20);  // a later value: inside, nothing
    EXPECT_EQ(y->Min(), 10);
    // Clearing data makes the next value the first one again, so 30 aligns Min to 30.
    yKind->ClearData(*y);
    y->NewTrackingData(30);  // the first value again
    EXPECT_EQ(y->Min(), 30);
}

TEST_F(AxisTest, GridLinesAtTheTicksOfTheirKind)
{
    auto x = XAxis();
    TCanvas& canvas = bitmap.Canvas();
    // Only the major lines are drawn here, red at 40; the minor at 50 is left black.
    x->DrawGridLines(canvas, {100, 10, 500, 300}, true, false, ipglsSolid, ipglsDot, clRed, clBlue, 1, 1);
    EXPECT_EQ(canvas.GetPixel(x->PositionToPixels(40), 150), clRed);
    EXPECT_TRUE(IsBlack(canvas.GetPixel(x->PositionToPixels(50), 150)));  // a minor: not shown
    // With grid lines hidden nothing is drawn, so the red line stays and no lime appears.
    x->SetGridLinesVisible(false);
    x->DrawGridLines(canvas, {100, 10, 500, 300}, true, true, ipglsSolid, ipglsSolid, clLime, clLime, 1, 1);
    EXPECT_EQ(canvas.GetPixel(x->PositionToPixels(40), 150), clRed);
}

TEST_F(DrawTest, OtherSidesTurnedTextsAndACartesianAxis)
{
    TCanvas& canvas = bitmap.Canvas();
    // An X axis on top with labels turned across it.
    x->SetReverseSide(true);
    x->SetLabelsRotation(ira090);
    x->SetMinSpan(0, 1000);
    x->SetTitle("Wavelength");
    x->SetTitleShow(true);
    x->SetDrawRect({100, 10, 540, 90});
    // A Y axis on the right whose title reads downwards.
    y->SetReverseSide(true);
    y->SetTitle("Counts");
    y->SetTitleShow(true);
    y->SetTitleRotated(true);
    y->SetDrawRect({540, 90, 620, 380});
    y->SetUserSelected(true);
    // A Cartesian X axis through the data view: ticks straddle the line, no title.
    auto cartesian = Make<TiPlotXAxis>();
    cartesian->SetCartesianStyle(ipcsMaster);
    cartesian->SetMinSpan(-50, 100);
    cartesian->SetTitle("hidden");
    cartesian->SetTitleShow(true);
    cartesian->SetDrawRect({100, 240, 540, 280});
    for (TiPlotAxis* axis : std::initializer_list<TiPlotAxis*>{x.get(), y.get(), cartesian.get()}) {
        axis->CalcTicks(canvas);
        // DrawSetup precedes Draw for each axis.
        axis->DrawSetup(canvas);
        axis->Draw(canvas, clBlack);
    }
    SaveTestPicture(bitmap, "iPlotAxis_sides.png");

    // Top: the edge facing the data view is row 89; line 5 above it, ticks upwards.
    EXPECT_EQ(canvas.GetPixel(300, 84), clWhite);
    const int px = x->PositionToPixels(x->MajorIncrement());
    // Rows 84 down to 78 are the seven tick pixels; row 77 is past the tick.
    EXPECT_EQ(canvas.GetPixel(px, 78), clWhite);
    EXPECT_TRUE(IsBlack(canvas.GetPixel(px, 77)));
    // Turned labels stand above the ticks, as wide as a text height along the axis.
    canvas.Font().Assign(*x->LabelsFont());
    const int labelBottom = 78 - int(std::lround(canvas.TextHeight("A") * 0.25));
    // A turned label is about a text height wide along the axis and stands above the tick margin.
    EXPECT_TRUE(Inked(canvas, {px - 6, labelBottom - 20, px + 7, labelBottom}));
    EXPECT_FALSE(Inked(canvas, {px - 6, labelBottom, px + 7, 78}));

    // Right: line 5 right of column 540, ticks to the right.
    EXPECT_EQ(canvas.GetPixel(545, 200), clWhite);
    const int py = y->PositionToPixels(40);
    // Columns 545..551 are the seven tick pixels.
    EXPECT_EQ(canvas.GetPixel(551, py), clWhite);
    EXPECT_TRUE(IsBlack(canvas.GetPixel(552, py)));
    // The selected axis is framed by its focus rectangle (dotted).
    const TRect frame = y->GetAxisRect();
    // The selected axis's focus frame inks its top row.
    EXPECT_TRUE(Inked(canvas, {frame.Left, frame.Top, frame.Right, frame.Top + 1}));

    // Cartesian: the line on the edge, ticks from 5 above to 3 below it.
    EXPECT_EQ(canvas.GetPixel(200, 240), clWhite);
    const int zero = cartesian->PositionToPixels(0);
    // Ticks run from 5 above the line (row 235) to 3 below it (row 243).
    EXPECT_EQ(canvas.GetPixel(zero, 235), clWhite);
    EXPECT_EQ(canvas.GetPixel(zero, 243), clWhite);
    EXPECT_TRUE(IsBlack(canvas.GetPixel(zero, 234)));
    EXPECT_TRUE(IsBlack(canvas.GetPixel(zero, 244)));
    // The scale line came first in the collision list; ticks crossing it were refused, the
    // labels below it accepted.
    ASSERT_GE(host.Collisions.size(), 6u);
    // The scale line is offered first as a one-pixel-high rectangle.
    EXPECT_EQ(host.Collisions[0], (TRect{100, 240, 540, 241}));
    const TRect axisRect = cartesian->GetAxisRect();
    // The axis rectangle reaches the tick length and margins above the line: 9 rows.
    EXPECT_EQ(axisRect.Top, 240 - (4 + 5));
}

TEST_F(DrawTest, CartesianLabelsThatCollideAreLeftOut)
{
    auto cartesian = Make<TiPlotXAxis>();
    cartesian->SetCartesianStyle(ipcsMaster);
    cartesian->SetMinSpan(-50, 100);
    cartesian->SetDrawRect({100, 240, 540, 280});
    TCanvas& canvas = bitmap.Canvas();
    cartesian->CalcTicks(canvas);
    // Preloaded so that each label below the line overlaps it and is refused.
    host.Collisions.push_back({0, 246, 640, 300});  // something already below the line
    cartesian->Draw(canvas, clBlack);
    // The scale line is still drawn, and everything below it stays black.
    EXPECT_EQ(canvas.GetPixel(200, 240), clWhite);
    EXPECT_FALSE(Inked(canvas, {100, 247, 540, 300}));
}

}  // namespace
