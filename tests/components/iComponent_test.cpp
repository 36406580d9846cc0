/*
 * Tests TiComponent through TTestComponent, a subclass that counts its paints, locks and timer
 * ticks and logs its input hooks. The tests cover the starting state and published properties, how
 * repaint requests are coalesced and limited to the frame rate, off-screen painting and the error
 * display, image export, geometry, input hooks, and saving and loading property files. TPaintProbe
 * copies the pixels of each off-screen paint while that canvas still exists. TFakeTime moves the
 * monotonic clock with the fake timers, so frame timing can be checked to the millisecond without
 * waiting.
 */
#include "components/iComponent.h"

#include "platform/canvas/ImageCodecs.h"
#include "platform/canvas/SystemColors.h"
#include "platform/core/Clock.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestHooks.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// A persistent sub-object with a string and an integer field. It is published as the owned
// property Part, so nested paths such as Part.Count appear in property files and in
// PropertyVarType.
class TTestPart : public TPersistent {
    PRAVIX_CLASS(TTestPart, TPersistent)
public:
    std::string Name = "part";
    int Count = 0;
};

// A component that draws its background and a small square in PointerColor.
class TTestComponent : public TiComponent {
    PRAVIX_CLASS(TTestComponent, TiComponent)
public:
    // The 40 x 30 bounds give the pixel probes a known size. The timer callback only counts ticks.
    explicit TTestComponent(TComponent* owner = nullptr) : TiComponent(owner)
    {
        SetBounds(0, 0, 40, 30);
        m_timer.OnInternalTimer = [this] { ++Ticks; };
    }

    // The overridable timer calls go straight to the member timer.
    bool GetTimerRunning() override { return m_timer.GetTimerRunning(); }
    void TimerStart(int first, int interval) override { m_timer.TimerStart(first, interval); }
    void TimerStop() override { m_timer.TimerStop(); }
    // Locks counts every call and LockDepth counts the current nesting. The tests expect LockDepth
    // back at 0 after paints, failed paints and exports, so every Lock must be matched by an
    // Unlock even when an exception is thrown.
    void Lock() override
    {
        ++Locks;
        ++LockDepth;
    }
    void Unlock() override { --LockDepth; }

    // With FailWith set, the clip is narrowed to 2 x 2 and the origin is moved before the throw.
    // The error message later covers many rows of a 60 x 80 control, which shows the canvas state
    // was reset before the message was drawn. DrawNothing leaves the off-screen bitmap as it
    // starts. Otherwise the 4..8 square is filled in the pointer colour, so probes read it at (5,
    // 5).
    void iPaintTo(TCanvas& canvas) override
    {
        ++Paints;
        if (!FailWith.empty()) {
            canvas.IntersectClipRect(TRect(0, 0, 2, 2));
            canvas.SetOrigin(TPoint(30, 30));
            throw Exception(FailWith);
        }
        if (DrawNothing)
            return;
        DrawBackGround(canvas, BackGroundColor());
        canvas.Brush().SetColor(m_pointerColor);
        canvas.FillRect(TRect(4, 4, 8, 8));
    }
    // The button is logged as an int. The focus tests expect "iMouseUp(0,0,0)" when focus is lost.
    void iMouseUp(TMouseButton button, TShiftState, int x, int y) override
    {
        Log += "iMouseUp(" + std::to_string(int(button)) + "," + std::to_string(x) + "," + std::to_string(y) + ")";
    }
    // Logs whether the user-input flag is set while the hook runs. ThrowInHook checks that mouse
    // exceptions reach the caller.
    void iMouseDown(TMouseButton, TShiftState, int, int) override
    {
        Log += InsideUserInput() ? "iMouseDown+" : "iMouseDown-";
        if (ThrowInHook)
            throw Exception("hook");
    }
    void iKeyDown(int& key, TShiftState) override
    {
        Log += InsideUserInput() ? "iKeyDown+" : "iKeyDown-";
        // Clearing the key shows the hook can consume it: the test reads key == 0 afterwards.
        key = 0;
    }

    TColor PointerColor() const { return m_pointerColor; }
    // With irtInvalidate, a changed colour requests a repaint without marking the background;
    // setting the current value requests nothing.
    void SetPointerColor(TColor value) { SetColorProperty(value, m_pointerColor, irtInvalidate); }
    double Span() const { return m_span; }
    // With irtBackGround, a changed value requests a repaint and also marks the background as
    // changed.
    void SetSpan(double value) { SetDoubleProperty(value, m_span, irtBackGround); }
    std::string Title() const { return m_title; }
    // With irtNone, the value is stored but no repaint is requested.
    void SetTitle(const std::string& value) { SetStringProperty(value, m_title, irtNone); }
    TTestPart* Part() const { return m_part.get(); }
    void SetPart(TTestPart*) {}

    using TiComponent::BackGroundPending;
    using TiComponent::ChangeAbsorbed;
    using TiComponent::InvalidatePending;
    using TiComponent::KeyDown;
    using TiComponent::MouseDown;

    // Counters and switches the tests read and set directly.
    int Locks = 0;
    int LockDepth = 0;
    int Paints = 0;
    int Ticks = 0;
    bool ThrowInHook = false;
    bool DrawNothing = false;
    std::string FailWith;
    std::string Log;

private:
    TComponentTimer m_timer;
    // clRed is the starting colour, so the first setter step, SetPointerColor(clRed), is not a
    // change.
    TColor m_pointerColor = clRed;
    // 100 is the value the malformed-file tests expect when a load fails before Span is applied.
    double m_span = 100;
    std::string m_title;
    // The part is created with the component, so Part() is never null and a save always writes
    // Part.Name.
    std::unique_ptr<TTestPart> m_part = std::make_unique<TTestPart>();
};

}  // namespace

// The Default values decide what a property file leaves out. A BackGroundColor equal to clBtnFace
// is not saved, and a raised BorderStyle is saved because it differs from ibsNone. Part.Name has
// no default, so it is always written.
PRAVIX_PUBLISH(TTestPart, Field("Name", &TTestPart::Name), Field("Count", &TTestPart::Count).Default(0))

PRAVIX_PUBLISH(
    TTestComponent, Prop("PointerColor", &TTestComponent::PointerColor, &TTestComponent::SetPointerColor),
    Prop("Span", &TTestComponent::Span, &TTestComponent::SetSpan),
    Prop("Title", &TTestComponent::Title, &TTestComponent::SetTitle),
    Prop("BorderStyle", &TiComponent::BorderStyle, &TiComponent::SetBorderStyle).Default(ibsNone),
    Prop("BackGroundColor", &TiComponent::BackGroundColor, &TiComponent::SetBackGroundColor).Default(clBtnFace),
    Prop("Part", &TTestComponent::Part, &TTestComponent::SetPart).Owned(),
    Prop("ErrorFont", &TiComponent::ErrorFont, &TiComponent::SetErrorFont).Owned())

namespace {

// The colours of an off-screen paint, read while the off-screen canvas still exists.
struct TPaintProbe {
    // Rows first: Pixels[y][x].
    std::vector<std::vector<TColor>> Pixels;
    // The handler captures this probe and the component by reference, so both must outlive every
    // paint. Each paint reassigns Pixels, so a later paint fully replaces the earlier capture.
    void Attach(TiComponent& c)
    {
        c.OnOffScreenPaint = [this, &c](TObject*, TCanvas* canvas) {
            Pixels.assign(c.Height(), std::vector<TColor>(c.Width()));
            for (int y = 0; y < c.Height(); ++y)
                for (int x = 0; x < c.Width(); ++x)
                    Pixels[y][x] = canvas->GetPixel(x, y);
        };
    }
    // at() throws std::out_of_range for a position outside the capture, or when nothing has been
    // painted yet.
    TColor At(int x, int y) const { return Pixels.at(y).at(x); }
    // Rows holding at least one pixel of the colour.
    std::vector<int> RowsWith(TColor color) const
    {
        // The break moves on after the first match, so each row appears once, in ascending order.
        // The result is empty if nothing was captured.
        std::vector<int> rows;
        for (int y = 0; y < int(Pixels.size()); ++y)
            for (TColor p : Pixels[y])
                if (p == color) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
};

// Fake timers with the monotonic clock moving along with them.
struct TFakeTime {
    TClockOverride Clock{0, 1000.0};
    TestHooks::TFakeTimers Timers;
    TFakeTime()
    {
        // Maps the total milliseconds the fake timers have advanced onto the monotonic clock in
        // seconds. After 20 ms in all, the clock reads 1000.02.
        Timers.OnAdvance = [this](long long ms) { Clock.SetMonotonic(1000.0 + ms / 1000.0); };
    }
};

}  // namespace

// Checks the documented defaults and the exact order of TiComponent's published properties.
TEST(iComponent, StartsWithTheSpecifiedState)
{
    TTestComponent c;
    EXPECT_EQ(c.UpdateFrameRate(), 60);
    EXPECT_FALSE(c.AutoFrameRate());
    EXPECT_FALSE(c.OptionSaveAllProperties());
    EXPECT_FALSE(c.Updating());
    EXPECT_EQ(c.BackGroundColor(), clBtnFace);
    // The background starts out marked as changed, so the first paint builds it.
    EXPECT_TRUE(c.BackGroundChanged());
    EXPECT_EQ(c.BorderStyle(), ibsNone);
    EXPECT_EQ(c.OffsetX(), 0);
    EXPECT_FALSE(c.ShowDisabledState());
    EXPECT_TRUE(c.CachedDrawing());
    EXPECT_FALSE(c.ErrorActive());
    EXPECT_EQ(c.ErrorText(), "Error");
    EXPECT_EQ(c.ErrorBackGroundColor(), clBlack);
    EXPECT_EQ(c.ErrorFont()->GetColor(), clRed);
    EXPECT_EQ(c.ErrorFont()->GetStyle(), TFontStyles{fsBold});
    EXPECT_EQ(c.BackGroundPicture(), nullptr);
    EXPECT_EQ(c.OffScreenBitmap(), nullptr);
    EXPECT_FALSE(c.GetLoading());

    std::vector<std::string> names;
    // Uses the base class's info, so TTestComponent's own published properties are not in the
    // list. EXPECT_EQ on vectors also checks the order.
    for (const TPropInfo* p : TiComponent::StaticClassInfo().Properties())
        names.push_back(p->Name());
    const std::vector<std::string> expected = {"Name",          "Tag",
                                               "Left",          "Top",
                                               "Width",         "Height",
                                               "Cursor",        "Hint",
                                               "HelpContext",   "UpdateFrameRate",
                                               "AutoFrameRate", "OptionSaveAllProperties",
                                               "Visible",       "Enabled",
                                               "ShowHint",      "PopupMenu",
                                               "Anchors",       "Constraints",
                                               "OnClick",       "OnDblClick",
                                               "OnDragDrop",    "OnDragOver",
                                               "OnStartDrag",   "OnEndDrag",
                                               "OnMouseDown",   "OnMouseMove",
                                               "OnMouseUp",     "OnKeyDown",
                                               "OnKeyPress",    "OnKeyUp",
                                               "OnEnter",       "OnExit"};
    EXPECT_EQ(names, expected);
}

TEST(iComponent, UpdatesCoalesceAnyNumberOfRequestsIntoOne)
{
    TTestComponent c;
    const int start = c.RepaintRequestCount();
    c.BeginUpdate();
    c.BeginUpdate();  // not counted: the first EndUpdate ends the update
    // 200 requests of four kinds while updating produce no repaint request at all.
    for (int i = 0; i < 50; ++i) {
        c.SetPointerColor(TColor(i));
        c.SetSpan(i);
        c.InvalidateChange();
        c.BackGroundChange();
    }
    EXPECT_EQ(c.RepaintRequestCount(), start);
    c.EndUpdate();
    EXPECT_FALSE(c.Updating());
    // EndUpdate issues exactly one request and clears both pending flags.
    EXPECT_EQ(c.RepaintRequestCount(), start + 1);
    EXPECT_FALSE(c.InvalidatePending());
    EXPECT_FALSE(c.BackGroundPending());
    c.EndUpdate();  // nothing pending any more
    EXPECT_EQ(c.RepaintRequestCount(), start + 1);

    c.BeginUpdate();
    c.InvalidateNow();  // at once, whatever the update
    EXPECT_EQ(c.RepaintRequestCount(), start + 2);
    c.EndUpdate();
    EXPECT_EQ(c.RepaintRequestCount(), start + 2);
}

// Each step states whether it should request a repaint and whether it should mark the background.
TEST(iComponent, SettersRequestTheirKindOfRepaintOnlyForChanges)
{
    TTestComponent c;
    int count = c.RepaintRequestCount();
    struct Step {
        std::function<void()> change;
        bool requests;
        bool background;
    };
    const Step steps[] = {
        {[&] { c.SetPointerColor(clRed); }, false, false},  // the current value
        {[&] { c.SetPointerColor(clBlue); }, true, false},
        {[&] { c.SetSpan(100); }, false, false},
        {[&] { c.SetSpan(-0.5); }, true, true},
        {[&] { c.SetTitle("t"); }, false, false},  // irtNone
        {[&] { c.SetErrorText("Error"); }, false, false},
        {[&] { c.SetErrorText("error"); }, true, true},  // strings compare case-sensitively
        {[&] { c.SetBorderStyle(ibsRaised); }, true, true},
        {[&] { c.SetBorderStyle(ibsRaised); }, false, false},
        {[&] { c.ErrorFont()->SetColor(clYellow); }, true, false},
        {[&] { c.SetEnabled(false); }, true, true},
        {[&] { c.RepaintAll(); }, true, true},
        {[&] { c.SetOptionSaveAllProperties(true); }, false, false},
    };
    for (const Step& s : steps) {
        // Resetting before each step makes BackGroundChanged reflect that step alone.
        c.ResetBackGroundChange();
        s.change();
        const int now = c.RepaintRequestCount();
        // &s - steps prints the index of the step that failed.
        EXPECT_EQ(now - count, s.requests ? 1 : 0) << &s - steps;
        EXPECT_EQ(c.BackGroundChanged(), s.background) << &s - steps;
        count = now;
    }
    // irtNone still stores the value, even though no repaint was requested.
    EXPECT_EQ(c.Title(), "t");
}

TEST(iComponent, FrameRateBoundsABurstAndTheLastStateIsAlwaysIssued)
{
    TFakeTime time;
    TTestComponent c;
    c.SetAutoFrameRate(true);
    // SetAutoFrameRate right after construction leaves a request pending. 20 ms is longer than one
    // frame at 60 per second (about 16.7 ms), so the timer issues it before the count is taken.
    time.Timers.Advance(20);
    const int start = c.RepaintRequestCount();

    // One change per millisecond for a second, at 60 repaints per second.
    for (int i = 0; i < 1000; ++i) {
        c.SetPointerColor(TColor(i + 1));
        time.Timers.Advance(1);
    }
    const int issued = c.RepaintRequestCount() - start;
    // One second at 60 frames allows about 60 repaints plus the first. The lower bound allows for
    // timer rounding.
    EXPECT_LE(issued, 61);
    EXPECT_GE(issued, 50);

    // The last change lands just after a repaint: it waits, then the timer issues it.
    time.Timers.Advance(50);
    const int settled = c.RepaintRequestCount();
    // After 50 ms without requests the first change passes at once, and the second, in the same
    // frame, waits.
    c.SetPointerColor(clGreen);
    c.SetPointerColor(clNavy);
    EXPECT_TRUE(c.InvalidatePending());
    EXPECT_EQ(c.RepaintRequestCount(), settled + 1);  // the first passed, the second waits
    // 20 ms is more than a frame, so the held repaint has been issued by then.
    time.Timers.Advance(20);
    EXPECT_FALSE(c.InvalidatePending());
    EXPECT_EQ(c.RepaintRequestCount(), settled + 2);
    time.Timers.Advance(100);
    EXPECT_EQ(c.RepaintRequestCount(), settled + 2);  // nothing more once issued
}

// A live plot asks for a repaint with every batch of points. Whatever the cadence of the
// batches, the frames follow each other at the frame rate: the timer's rounding and the
// time it takes to fire do not stretch every frame.
TEST(iComponent, SteadyRequestsRepaintAtTheFullFrameRate)
{
    // Each case gives a request interval and the range of repaints allowed in one second.
    const struct {
        const char* What;
        int EveryMs;
        int Low;
        int High;
    } cases[] = {
        {"a request every millisecond", 1, 59, 61},
        {"every 4 ms, as a fed live chart", 4, 59, 61},
        {"every 10 ms", 10, 59, 61},
        {"every 25 ms: slower than the frame rate, each repaints", 25, 40, 40},
    };
    for (const auto& c : cases) {
        // A new clock, timers and component for each case, so no pending state carries over.
        TFakeTime time;
        TTestComponent component;
        component.SetAutoFrameRate(true);
        // Lets the request left pending by SetAutoFrameRate be issued before counting.
        time.Timers.Advance(50);
        const int start = component.RepaintRequestCount();
        for (int ms = 0; ms < 1000; ms += c.EveryMs) {
            component.SetPointerColor(TColor(ms + 1));
            time.Timers.Advance(c.EveryMs);
        }
        const int issued = component.RepaintRequestCount() - start;
        EXPECT_GE(issued, c.Low) << c.What;
        EXPECT_LE(issued, c.High) << c.What;
    }
}

// The program may be stopped for a while as a live plot runs (the system gives it no
// processor): the clock runs on, and the frame timer then fires late. The repaint it issues
// counts for the frame it falls in, so the frames after it keep their times: each stop costs
// the frames it covers and no part of one more. A request that waited on nothing (after a
// pause) starts the frames again from its own time, as before.
TEST(iComponent, FramesKeepTheirTimesWhenTheHeldRepaintComesLate)
{
    TClockOverride clock{0, 1000.0};
    TestHooks::TFakeTimers timers;
    double stopped = 0;  // seconds the clock ran on while the program was stopped
    // stopped is added to the clock but not to the fake timers. The clock jumps ahead while the
    // timers lag behind, so the next timer fires late by clock time.
    timers.OnAdvance = [&](long long ms) { clock.SetMonotonic(1000.0 + stopped + ms / 1000.0); };
    TTestComponent c;
    c.SetAutoFrameRate(true);
    timers.Advance(50);
    // Requests every 4 ms, as a fed live chart makes them; now and then the program stops,
    // each stop ending at another moment of a frame. Repaints are seen to the millisecond.
    const struct {
        int AtMs;
        double Seconds;
    } stops[] = {{124, 0.030}, {380, 0.0605}, {620, 0.1015}, {876, 0.0252}, {1124, 0.0483}};
    std::vector<double> repaints;  // clock times
    int count = c.RepaintRequestCount();
    // Gives each new request the current clock time. Several requests in one step share a time.
    auto note = [&] {
        for (; count < c.RepaintRequestCount(); ++count)
            repaints.push_back(MonotonicSeconds());
    };
    int next = 0;
    for (int ms = 0; ms < 1500; ++ms) {
        // The stop counts from the start of its millisecond, before that millisecond's request.
        if (next < int(std::size(stops)) && ms == stops[next].AtMs)
            stopped += stops[next++].Seconds;
        if (ms % 4 == 0)
            c.SetPointerColor(TColor(ms + 1));
        // Noting before and after Advance times both the repaints the setter issues and those the
        // timer issues.
        note();
        timers.Advance(1);
        note();
    }
    ASSERT_EQ(next, int(std::size(stops)));
    ASSERT_GT(repaints.size(), 80u);
    // Every repaint but the late one that ends a stop comes within a few milliseconds of the
    // start of a frame of the first repaint's grid (the timer's whole milliseconds and the
    // 4 ms between requests).
    const double period = 1.0 / 60;
    const double first = repaints.front();
    int late = 0;
    for (std::size_t i = 1; i < repaints.size(); ++i) {
        const double since = repaints[i] - first;
        // into is how far the repaint falls into its frame on the grid that starts at the first
        // repaint. For example, since = 0.0334 gives floor(2.004) = 2 and into of about 0.00007 s.
        // The 1e-9 stops a repaint exactly on a frame boundary from dropping to the previous frame
        // through rounding.
        const double into = since - std::floor(since / period + 1e-9) * period;
        // A gap of more than two frames marks the late repaint that ends a stop. These are counted
        // instead of being checked against the grid.
        if (repaints[i] - repaints[i - 1] > 2 * period)
            ++late;
        else
            EXPECT_LT(into, 0.006) << "a repaint " << into * 1000 << " ms into its frame, at " << since * 1000;
    }
    EXPECT_EQ(late, int(std::size(stops)));
}

// Frames missed during a pause are not made up: the first request after it repaints, and a
// second one within the frame that repaint began still waits.
TEST(iComponent, NoCatchUpFramesAfterAPause)
{
    TFakeTime time;
    TTestComponent c;
    c.SetAutoFrameRate(true);
    time.Timers.Advance(50);
    c.SetPointerColor(clRed);
    // 150 ms idle passes about nine frames with no request.
    time.Timers.Advance(150);
    const int count = c.RepaintRequestCount();
    c.SetPointerColor(clGreen);
    EXPECT_EQ(c.RepaintRequestCount(), count + 1);
    time.Timers.Advance(5);
    c.SetPointerColor(clBlue);
    // A request 5 ms after the first is held instead of issued as a missed frame.
    EXPECT_EQ(c.RepaintRequestCount(), count + 1);
    EXPECT_TRUE(c.InvalidatePending());
}

// Sub-objects skip their change notification while ChangeAbsorbed holds: it may hold only
// while a further InvalidateChange would change nothing, and must end with each repaint.
TEST(iComponent, ChangeAbsorbedHoldsOnlyWhileARepaintWaits)
{
    TFakeTime time;
    TTestComponent c;
    c.SetAutoFrameRate(true);
    time.Timers.Advance(50);
    // Each step is followed by the ChangeAbsorbed value it must leave.
    struct TStep {
        const char* What;
        std::function<void()> Run;
        bool Absorbed;
    } steps[] = {
        {"settled", [] {}, false},
        {"a change after the interval repaints at once", [&] { c.InvalidateChange(); }, false},
        {"a change within the interval waits for the timer", [&] { c.InvalidateChange(); }, true},
        {"the timer issues the repaint", [&] { time.Timers.Advance(20); }, false},
        {"a change while updating waits",
         [&] {
             c.BeginUpdate();
             c.InvalidateChange();
         },
         true},
        {"EndUpdate after the interval issues it",
         [&] {
             // The interval ends while updating; the repaint comes only with EndUpdate.
             time.Timers.Advance(20);
             c.EndUpdate();
         },
         false},
        {"waiting again", [&] { c.InvalidateChange(); }, true},
        {"turning the frame-rate limit off", [&] { c.SetAutoFrameRate(false); }, false},
        {"without the limit every change repaints", [&] { c.InvalidateChange(); }, false},
    };
    for (const TStep& step : steps) {
        step.Run();
        EXPECT_EQ(c.ChangeAbsorbed(), step.Absorbed) << step.What;
        // While the change is absorbed, one more InvalidateChange must add no request and must
        // leave the repaint pending.
        if (c.ChangeAbsorbed()) {
            const int count = c.RepaintRequestCount();
            c.InvalidateChange();
            EXPECT_EQ(c.RepaintRequestCount(), count) << step.What;
            EXPECT_TRUE(c.InvalidatePending()) << step.What;
        }
    }
}

TEST(iComponent, FrameRateEdgeCases)
{
    TFakeTime time;
    TTestComponent c;
    c.SetAutoFrameRate(true);  // asks for a background repaint, refused: just constructed
    EXPECT_TRUE(c.BackGroundPending());

    // A refused request is carried out by EndUpdate once the interval is over.
    c.BeginUpdate();
    // Only the clock moves here, half a second on; the fake timers do not fire. The interval is
    // over by the time EndUpdate runs.
    time.Clock.SetMonotonic(1000.5);
    c.InvalidateChange();
    int count = c.RepaintRequestCount();
    c.EndUpdate();
    EXPECT_EQ(c.RepaintRequestCount(), count + 1);

    // Two requests 5 ms apart: the second stays pending until a later one passes.
    time.Clock.SetMonotonic(1001.0);
    count = c.RepaintRequestCount();
    c.InvalidateChange();
    time.Clock.SetMonotonic(1001.005);
    // 5 ms after the last repaint is inside the frame, so this request is held.
    c.InvalidateChange();
    EXPECT_EQ(c.RepaintRequestCount(), count + 1);
    EXPECT_TRUE(c.InvalidatePending());
    // 20 ms after the last repaint is more than a frame, so the BackGroundChange passes and takes
    // the held invalidate with it: one request, and nothing left pending.
    time.Clock.SetMonotonic(1001.02);
    c.BackGroundChange();
    EXPECT_EQ(c.RepaintRequestCount(), count + 2);
    EXPECT_FALSE(c.InvalidatePending());

    // Rate 0 (and negative rates): every request repaints at once.
    for (int rate : {0, -5}) {
        // The clock does not move between the two requests, so both being issued shows the limit
        // is off.
        c.SetUpdateFrameRate(rate);
        count = c.RepaintRequestCount();
        c.InvalidateChange();
        c.InvalidateChange();
        EXPECT_EQ(c.RepaintRequestCount(), count + 2) << rate;
    }

    // Switching the limit off inside an update ends the update and issues what waits.
    c.SetUpdateFrameRate(60);
    c.BeginUpdate();
    c.InvalidateChange();
    count = c.RepaintRequestCount();
    c.SetAutoFrameRate(false);
    EXPECT_FALSE(c.Updating());
    EXPECT_EQ(c.RepaintRequestCount(), count + 1);
    c.InvalidateChange();
    EXPECT_EQ(c.RepaintRequestCount(), count + 2);
}

TEST(iComponent, PaintsThroughABlackOffScreenBitmap)
{
    TTestComponent c;
    // A lowered border, so the corners show its shadow and highlight colours.
    c.SetBorderStyle(ibsLowered);
    TPaintProbe probe;
    probe.Attach(c);
    c.PaintToDC();
    EXPECT_EQ(c.Paints, 1);
    // One paint with balanced locks. The off-screen bitmap is freed after the paint, and the
    // background flag is cleared.
    EXPECT_EQ(c.LockDepth, 0);
    EXPECT_EQ(c.OffScreenBitmap(), nullptr);
    EXPECT_FALSE(c.BackGroundChanged());
    // System colours are read back as RGB, so they go through ColorToRGB. Plain colours such as
    // clRed compare directly.
    EXPECT_EQ(probe.At(0, 0), ColorToRGB(clBtnShadow));  // the sunken edge
    EXPECT_EQ(probe.At(39, 29), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(probe.At(20, 20), ColorToRGB(clBtnFace));
    EXPECT_EQ(probe.At(5, 5), clRed);

    // A picture is stretched over the whole control, without a border.
    TBitmap picture;
    picture.SetSize(2, 2);
    picture.Canvas().Brush().SetColor(clYellow);
    picture.Canvas().FillRect(TRect(0, 0, 2, 2));
    const int count = c.RepaintRequestCount();
    c.SetBackGroundPicture(&picture);
    // GE, because setting a picture may request more than one repaint.
    EXPECT_GE(c.RepaintRequestCount(), count + 1);
    c.PaintToDC();
    EXPECT_EQ(probe.At(0, 0), clYellow);
    EXPECT_EQ(probe.At(39, 29), clYellow);
    // The margin follows BorderStyle even while the picture covers the border area.
    EXPECT_EQ(c.GetBorderMargin(), 2);

    c.SetBackGroundPicture(nullptr);
    // Clearing the picture leaves an empty picture object, not a null one.
    EXPECT_EQ(c.BackGroundPicture()->GetWidth(), 0);

    // Off-screen bitmaps start black: a component that draws nothing shows black.
    c.DrawNothing = true;
    c.PaintToDC();
    EXPECT_EQ(probe.At(0, 0), clBlack);
    EXPECT_EQ(probe.At(20, 20), clBlack);
}

TEST(iComponent, AFailingPaintShowsItsMessageAndTheProgramGoesOn)
{
    TTestComponent c;
    // A taller control, so the long message has room to wrap.
    c.SetBounds(0, 0, 60, 80);
    c.FailWith = "Scale is broken beyond any repair";
    TPaintProbe probe;
    probe.Attach(c);
    // The exception from iPaintTo is caught inside the paint.
    EXPECT_NO_THROW(c.PaintToDC());
    EXPECT_EQ(c.LockDepth, 0);
    // Both corners are black.
    EXPECT_EQ(probe.At(0, 0), clBlack);
    EXPECT_EQ(probe.At(59, 79), clBlack);
    // The message is drawn in white.
    const std::vector<int> white = probe.RowsWith(clWhite);
    ASSERT_FALSE(white.empty());
    TBitmap scratch;
    // More than one default text line between the first and last white rows shows that the message
    // wrapped.
    const int lineHeight = scratch.Canvas().TextHeight("Scale");
    EXPECT_GT(white.back() - white.front(), lineHeight);  // wrapped onto several lines

    // The next successful paint replaces it.
    c.FailWith.clear();
    c.PaintToDC();
    EXPECT_TRUE(probe.RowsWith(clWhite).empty());
    EXPECT_EQ(probe.At(5, 5), clRed);

    // Also through the platform's own paint of a shown control: no error box.
    TestHooks::TModalScript script;
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 200);
    c.SetParent(&form);
    form.Show();
    c.FailWith = "again";
    const int paints = c.Paints;
    c.Repaint();
    // Waits (bounded at 2000) for the platform's own paint to call iPaintTo. PumpFor then gives an
    // error box time to appear if one would.
    TestHooks::PumpUntil([&] { return c.Paints > paints; }, 2000);
    EXPECT_GT(c.Paints, paints);
    TestHooks::PumpFor(20);
    EXPECT_TRUE(script.Shown.empty());
    // form is declared after c and is destroyed first, so c is detached before that.
    c.SetParent(nullptr);
}

// A control of the largest size would want one picture of 4 GB for each paint or export. The
// picture is refused before any memory is asked for: an export raises the reason, a paint on
// the screen shows it.
TEST(iComponent, AControlTooLargeForOnePictureSaysSoInsteadOfAskingForIt)
{
    TempDir dir;
    TTestComponent c;
    // kMaxControlExtent is 32767, as the message below says. 32767 x 32767 is far above the
    // 67108864-pixel limit.
    c.SetBounds(0, 0, kMaxControlExtent, kMaxControlExtent);
    ASSERT_EQ(c.Width(), kMaxControlExtent);
    const std::string file = dir.Path("huge.bmp");
    try {
        c.SaveImageToBitmap(file);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Picture too large: 32767 x 32767 pixels.\nThe limit is 67108864 pixels.");
    }
    // The export fails before the file is created.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(c.LockDepth, 0);

    TestHooks::TModalScript script;
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 120);
    c.SetParent(&form);
    form.Show();
    TBitmap shot;
    TestHooks::GrabControl(form, shot);
    // The refusal comes before any paint, so iPaintTo never runs.
    EXPECT_EQ(c.Paints, 0);
    EXPECT_EQ(shot.Canvas().GetPixel(299, 119), clBlack);
    int white = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x)
            white += shot.Canvas().GetPixel(x, y) == clWhite;
    // Over 50 white pixels are taken as the drawn message.
    EXPECT_GT(white, 50);  // the message
    EXPECT_TRUE(script.Shown.empty());
    SaveTestPicture(shot, "component_too_large.png");
    c.SetParent(nullptr);
}

TEST(iComponent, ErrorDisplayReplacesTheContent)
{
    TTestComponent c;
    c.SetBounds(0, 0, 80, 30);
    TPaintProbe probe;
    probe.Attach(c);
    c.SetErrorBackGroundColor(clNavy);
    c.SetErrorActive(true);
    c.PaintToDC();
    // With the error display active, the component's own paint is not called at all.
    EXPECT_EQ(c.Paints, 0);
    EXPECT_EQ(probe.At(0, 0), clNavy);
    const std::vector<int> red = probe.RowsWith(clRed);
    ASSERT_FALSE(red.empty());
    // The default error font is red. In a 30-pixel-high control, red rows above and below row 15
    // show the text is centred vertically.
    EXPECT_LT(red.front(), 15);  // centred vertically
    EXPECT_GT(red.back(), 15);

    TFont font;
    font.SetColor(clLime);
    c.SetErrorFont(&font);
    EXPECT_EQ(c.ErrorFont()->GetColor(), clLime);
    c.PaintToDC();
    // After the new font is set, no red is left and lime text appears.
    EXPECT_TRUE(probe.RowsWith(clRed).empty());
    EXPECT_FALSE(probe.RowsWith(clLime).empty());
}

TEST(iComponent, MetafilePaintingAndBitmapExportRestoreTheirState)
{
    TempDir dir;
    TTestComponent c;
    c.SetPointerColor(clBlue);
    const std::string file = dir.Path("image.bmp");
    c.SaveImageToBitmap(file);
    TBitmap read;
    read.LoadFromFile(file);
    // The exported bitmap has the control's size and content.
    EXPECT_EQ(read.GetWidth(), 40);
    EXPECT_EQ(read.GetHeight(), 30);
    EXPECT_EQ(read.Canvas().GetPixel(5, 5), clBlue);
    EXPECT_EQ(c.LockDepth, 0);

    c.FailWith = "no paper";
    // Unlike PaintToDC, an export passes the paint's exception on, and the locks still end
    // balanced.
    EXPECT_THROW(c.SaveImageToBitmap(dir.Path("failed.bmp")), Exception);
    EXPECT_EQ(c.LockDepth, 0);

    TBitmap target;
    target.SetSize(40, 30);
    EXPECT_THROW(c.PaintToMetaFile(target.Canvas()), Exception);
    EXPECT_EQ(c.LockDepth, 0);
    // CachedDrawing is still true after the failed metafile paint.
    EXPECT_TRUE(c.CachedDrawing());
}

TEST(iComponent, CachedDrawingAndTheBackGroundBitmap)
{
    TTestComponent c;
    TBitmap& background = c.GetBackGroundBitmap();
    EXPECT_EQ(background.GetWidth(), 40);
    // Repeated calls return the same bitmap.
    EXPECT_EQ(&c.GetBackGroundBitmap(), &background);
    const int count = c.RepaintRequestCount();
    c.SetCachedDrawing(false);
    EXPECT_EQ(c.RepaintRequestCount(), count + 1);
    c.SetBounds(0, 0, 50, 20);
    // After a resize the bitmap is made again at the new width.
    EXPECT_EQ(c.GetBackGroundBitmap().GetWidth(), 50);  // made again at the new size
}

TEST(iComponent, Geometry)
{
    TTestComponent c;
    c.SetBounds(0, 0, 41, 31);
    TBitmap scratch;
    // 41 x 31 gives (20, 15): the halves are dropped.
    EXPECT_EQ(c.GetCenterPoint(scratch.Canvas()), TPoint(20, 15));
    c.SetOffsetX(3);
    c.SetOffsetY(-4);
    // The offsets are added: 20 + 3 = 23 and 15 - 4 = 11.
    EXPECT_EQ(c.GetCenterPoint(scratch.Canvas()), TPoint(23, 11));
    const TPointDouble centre = c.GetCenterPointDouble(scratch.Canvas());
    // The double centre reads 20.0 and 15.0 even with the offsets set.
    EXPECT_EQ(centre.X, 20.0);
    EXPECT_EQ(centre.Y, 15.0);
    // 90 degrees points up the screen: y falls by the radius.
    EXPECT_EQ(c.GetXYRadPoint(10, TDegrees(90), TPoint(50, 50)), TPoint(50, 40));
    // 10 x cos 45 is about 7.07, giving 57 and 42.93, which rounds to 43.
    EXPECT_EQ(c.GetXYRadPoint(10, TDegrees(45), TPoint(50, 50)), TPoint(57, 43));
    EXPECT_EQ(c.GetXYRadPoint(2.5, TDegrees(0), TPoint(0, 0)), TPoint(2, 0));  // halves to even
    // -3.5 rounds to the even -4.
    EXPECT_EQ(c.GetXYRadPoint(3.5, TDegrees(180), TPoint(0, 0)), TPoint(-4, 0));
}

TEST(iComponent, InputHooksAndTheUserInputFlag)
{
    TTestComponent c;
    // Logs whether the user-input flag is set while the user handler runs.
    c.OnKeyDown = [&](TObject*, int&, TShiftState) { c.Log += c.InsideUserInput() ? "OnKeyDown+" : "OnKeyDown-"; };
    int key = 65;
    c.KeyDown(key, {});
    // For keys, the user handler runs before iKeyDown, and the flag is set for both.
    EXPECT_EQ(c.Log, "OnKeyDown+iKeyDown+");
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(c.InsideUserInput());

    c.Log.clear();
    c.OnKeyDown = [](TObject*, int&, TShiftState) { throw Exception("user handler"); };
    key = 65;
    EXPECT_NO_THROW(c.KeyDown(key, {}));  // key exceptions are swallowed
    // The throwing handler also stops iKeyDown from running: nothing is logged.
    EXPECT_EQ(c.Log, "");
    EXPECT_FALSE(c.InsideUserInput());

    c.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { c.Log += "OnMouseDown"; };
    c.MouseDown(mbLeft, {}, 1, 2);
    // For mice the order is the reverse of keys: the hook runs before the user handler.
    EXPECT_EQ(c.Log, "iMouseDown+OnMouseDown");  // the hook first
    c.ThrowInHook = true;
    EXPECT_THROW(c.MouseDown(mbLeft, {}, 1, 2), Exception);  // mouse exceptions pass
    // The flag is cleared even when the exception passes on.
    EXPECT_FALSE(c.InsideUserInput());

    c.Log.clear();
    c.iDoSetFocus();
    EXPECT_TRUE(c.IsFocused());
    const int count = c.RepaintRequestCount();
    c.iDoKillFocus();
    EXPECT_FALSE(c.IsFocused());
    // Losing focus sends a mouse-up with button 0 at (0, 0) and requests one repaint.
    EXPECT_EQ(c.Log, "iMouseUp(0,0,0)");
    EXPECT_EQ(c.RepaintRequestCount(), count + 1);
    // The default wheel hook returns false.
    EXPECT_FALSE(c.iMouseWheel(120, {}, TPoint(1, 1)));
}

TEST(iComponent, DesigningLoadingAndPropertyTypes)
{
    TTestComponent c;
    EXPECT_FALSE(c.GetIsDesigning());
    c.OnGetDesigning = [](TObject*, bool& designing) { designing = true; };
    bool designing = false;
    // DoIsDesigning reports what the OnGetDesigning handler sets.
    c.DoIsDesigning(nullptr, designing);
    EXPECT_TRUE(designing);
    c.SetLoading(true);
    EXPECT_TRUE(c.GetLoading());
    c.SetLoading(false);
    // GetLoading is also true when csLoading is set in the component state.
    c.SetComponentState(csLoading, true);
    EXPECT_TRUE(c.GetLoading());
    c.SetComponentState(csLoading, false);

    struct Case {
        std::string path;
        TTypeKind kind;
    };
    const Case cases[] = {
        {"ErrorFont.Name", tkString},
        {"ErrorFont.Style", tkSet},
        {"Part.Name", tkString},
        {"part.COUNT", tkInteger},
        {"Span", tkFloat},
        {"AutoFrameRate", tkEnumeration},
        {"Anchors", tkSet},
        {"Constraints.MinWidth", tkInteger},
        {"Part", tkUnknown},
        {"Nothing", tkUnknown},
        {"OnClick", tkMethod},
    };
    for (const Case& k : cases) {
        // Starting from tkClass proves that every case writes the kind, tkUnknown included.
        TTypeKind kind = tkClass;
        c.PropertyVarType(k.path, kind);
        EXPECT_EQ(kind, k.kind) << k.path;
    }
}

TEST(iComponent, PropertyFilesSkipPositionUnlessAskedAndReadBackInOneRepaint)
{
    TempDir dir;
    TTestComponent c;
    c.SetName("Gauge1");
    c.SetBounds(5, 6, 70, 40);
    c.SetPointerColor(clBtnFace);
    c.SetSpan(2.5);
    // CR LF in a string is saved as #13#10 and read back as CR LF.
    c.SetTitle("two\r\nlines");
    c.SetBorderStyle(ibsRaised);
    c.Part()->Count = 3;
    const std::string file = dir.Path("gauge.txt");
    // Name and the position and size properties are left out unless OptionSaveAllProperties is
    // set, and so are values equal to their Default. The first line names the class. The owned
    // sub-objects Part and ErrorFont are saved field by field.
    c.SavePropertiesToFile(file);
    EXPECT_EQ(ReadFileBytes(file), "File Type = TTestComponent\r\n"
                                   "PointerColor = -2147483633\r\n"
                                   "Span = 2.5\r\n"
                                   "Title = two#13#10lines\r\n"
                                   "BorderStyle = 1\r\n"
                                   "Part.Name = part\r\n"
                                   "Part.Count = 3\r\n"
                                   "ErrorFont.Color = 255\r\n"
                                   "ErrorFont.Height = -11\r\n"
                                   "ErrorFont.Name = Arial\r\n"
                                   "ErrorFont.Style = 1\r\n");

    TTestComponent copy;
    const int count = copy.RepaintRequestCount();
    copy.LoadPropertiesFromFile(file);
    // The whole load comes out as a single repaint request.
    EXPECT_EQ(copy.RepaintRequestCount(), count + 1);
    EXPECT_EQ(copy.PointerColor(), clBtnFace);
    EXPECT_EQ(copy.Span(), 2.5);
    EXPECT_EQ(copy.Title(), "two\r\nlines");
    EXPECT_EQ(copy.BorderStyle(), ibsRaised);
    EXPECT_EQ(copy.Part()->Count, 3);
    // The file has no Width, so the copy keeps its own 40.
    EXPECT_EQ(copy.Width(), 40);

    c.SetOptionSaveAllProperties(true);
    c.SavePropertiesToFile(file);
    TStringList lines;
    lines.LoadFromFile(file);
    for (const char* line :
         {"Left = 5", "Top = 6", "Width = 70", "Height = 40", "Hint = ", "OptionSaveAllProperties = 1"})
        EXPECT_NE(lines.IndexOf(line), -1) << line;
    for (int i = 0; i < lines.Count(); ++i)
        EXPECT_NE(lines[i].rfind("Name =", 0), 0u) << lines[i];
    copy.LoadPropertiesFromFile(file);
    EXPECT_EQ(copy.Left(), 5);
    EXPECT_EQ(copy.Width(), 70);
}

TEST(iComponent, MalformedPropertyFilesGiveClearErrorsAndLeaveTheComponentWorking)
{
    TempDir dir;
    struct Case {
        std::string content;
        std::string message;  // the start of it
        double span;          // after the failed load
    };
    // Each case gives the start of the expected error message and the Span the component must
    // keep.
    const Case cases[] = {
        {"File Type = TTestComponent\r\nSpan = 1.5\r\nPointerColor = red\r\nSpan = 7\r\n",
         "Error Loading Properties - 'red' is not a valid integer value", 1.5},
        {"Span = 1e999\r\n", "Error Loading Properties - '1e999' is not a valid floating point value", 100},
        {"", "Error Loading Properties - Cannot open file", 100},  // no file at all
    };
    for (const Case& k : cases) {
        TTestComponent c;
        const std::string file = dir.Path("bad.txt");
        // The file is removed first, so the empty-content case has no file at all.
        std::filesystem::remove(file);
        if (!k.content.empty())
            std::ofstream(file, std::ios::binary) << k.content;
        try {
            c.LoadPropertiesFromFile(file);
            ADD_FAILURE() << k.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().rfind(k.message, 0), 0u) << e.Message();
        }
        // A failed load still ends the update, and the next change repaints at once.
        EXPECT_FALSE(c.Updating());
        EXPECT_EQ(c.Span(), k.span);
        const int count = c.RepaintRequestCount();
        c.SetPointerColor(clLime);
        EXPECT_EQ(c.RepaintRequestCount(), count + 1);
    }

    TTestComponent c;
    // The explicit length keeps the embedded NUL byte. Lines that are not usable name = value
    // pairs are passed over without an exception.
    std::ofstream(dir.Path("noise.txt"), std::ios::binary) << std::string("\x00\xff=\x01\r\n==\r\nSpan\r\n", 14);
    EXPECT_NO_THROW(c.LoadPropertiesFromFile(dir.Path("noise.txt")));
    try {
        // Saving into a directory that does not exist fails with a Cannot create file message.
        c.SavePropertiesToFile(dir.Path("missing/gauge.txt"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().rfind("Error Saving Properties - Cannot create file", 0), 0u) << e.Message();
    }
}
