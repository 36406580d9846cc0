// The plot control's input dispatch driven as a user drives it: real mouse, wheel and key
// events through the platform's input simulation, with the objects' calls and the plot's
// events recorded in one log.

#include "plot/control/iPlotComponent.h"

#include "tests/plot/PlotBoxKinds.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/canvas/SystemColors.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/TestHooks.h"
#include "plot/control/iPlot.h"
#include "plot/objects/iPlotChannel.h"
#include "plot/objects/iPlotDataView.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
// Shared by every probe and by the event handlers, so one vector holds the objects' calls and the
// plot's events in the order they happened; the fixture clears it when it is built and when it is
// destroyed, so no test sees another's lines.
Log g_log;

// A plot object with a hit rectangle of the test's choosing that records every input call it
// gets. Registered as data cursor, limit and annotation: kinds whose own classes come later
// reach the dispatch through the object base alone.
class TProbe : public TiPlotManagerObject {
    PRAVIX_CLASS(TProbe, TiPlotManagerObject)
public:
    // Passes the four notify events through unchanged, so a probe is created by its manager
    // exactly as a built-in object of its kind would be.
    TProbe(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove, TNotifyEvent onRename)
        : TiPlotManagerObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename))
    {
    }
    // Set by the fixture after the first paint. A probe that is never given one, like D, is not
    // expected to be hit: the tests never expect a Click event for D.
    TRect HitRect;
    // Copied into the hint by DoMouseHint; the tests expect a hint to show only once they have set
    // it.
    std::string HintText;
    // Returned by GetMousePointer at every point; the hover test sets crCross and expects the
    // plot's cursor to follow while the mouse is over C.
    TCursor Pointer = crDefault;
    // Stays selected when another object is selected (as axes do with Shift and Ctrl).
    bool StaysSelected = false;
    // Every release handed to the object, whether or not it was pressed.
    int Releases = 0;
    // Makes DoMouseHint throw, so a test can check that the plot goes on after a hover handler
    // fails.
    bool HintFails = false;

    // Hits depend on the rectangle alone, so visibility, enabled state and list order are left to
    // the plot's dispatch, which is what the tests check.
    bool iMouseHitTest(const TiPlotMouseData& d) override { return PtInRect(HitRect, TPoint{d.X, d.Y}); }
    void DoMouseLeft(const TiPlotMouseData&) override { Record("left"); }
    void DoMouseRight(const TiPlotMouseData&) override { Record("right"); }
    void DoMouseMove(const TiPlotMouseData&) override { Record("drag"); }
    // Counts every release but acts only on one for a press this object received. A click is
    // reported only if the release point still lies inside HitRect, so a release that has moved
    // off the probe logs "up" without a Click.
    void DoMouseUp(const TiPlotMouseData& d) override
    {
        // Counted before the pressed check, so a test can see releases that the object then
        // ignores.
        ++Releases;
        if (!MouseIsDown())
            return;
        Record("up");
        if (iMouseHitTest(d))
            Owner()->DoObjectClick(this);
    }
    // Places the box 10 pixels right of and 20 below the mouse. The hint box test expects the plot
    // to draw it at exactly that offset.
    void DoMouseHint(const TiPlotMouseData& d, TiHintData& hint) override
    {
        if (HintFails)
            throw Exception("hint failed");
        hint.Text = HintText;
        hint.Left = d.X + 10;
        hint.Top = d.Y + 20;
    }
    // Logs the delta and the position exactly as received. The wheel test sends a notch at 5,7 and
    // expects "C wheel -120 at 5,7", so the position is passed through in client pixels.
    bool DoMouseWheel(int delta, TShiftState, int x, int y) override
    {
        Record("wheel " + std::to_string(delta) + " at " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    void DoMouseNotOver() override { Record("not over"); }
    void AddMenuItems(TPopupMenu* menu) override
    {
        TiPlotManagerObject::AddMenuItems(menu);
        AddEditMenuItems(menu);
    }
    TCursor GetMousePointer(TPoint) override { return Pointer; }
    // Logs the key before the base class handles it, because the base class takes the key by
    // reference and may change it.
    void iKeyDown(int& key, TShiftState shift, TPopupMenu* menu) override
    {
        Record("key " + std::to_string(key));
        TiPlotManagerObject::iKeyDown(key, shift, menu);
    }
    // Runs when any object takes the focus. A probe stays selected only if it took the focus
    // itself or has StaysSelected set, so a plain selection of another object leaves C, D and L
    // unselected.
    void NotificationSetFocus(TObject* sender) override
    {
        if (sender != this && !StaysSelected)
            SetUserSelected(false);
    }
    // Prefixes the object's name, giving lines such as "C left" or "L up" that sit alongside the
    // plot's event lines.
    void Record(const std::string& what) { g_log.push_back(Name() + " " + what); }
};
// One subclass per kind, so that each registration can create its own class and the logs can tell
// a cursor from a limit from an annotation.
class TProbeCursor : public TProbe {
    PRAVIX_CLASS(TProbeCursor, TProbe)
public:
    using TProbe::TProbe;
};
class TProbeLimit : public TProbe {
    PRAVIX_CLASS(TProbeLimit, TProbe)
public:
    using TProbe::TProbe;
};
class TProbeAnnotation : public TProbe {
    PRAVIX_CLASS(TProbeAnnotation, TProbe)
public:
    using TProbe::TProbe;
};

}  // namespace

PRAVIX_PUBLISH(TProbe)
PRAVIX_PUBLISH(TProbeCursor)
PRAVIX_PUBLISH(TProbeLimit)
PRAVIX_PUBLISH(TProbeAnnotation)

namespace {

// Returns the kind's name as used in the event lines; the tests expect "Cursor" for data cursors
// and "Limit" for limits.
std::string Kind(TiPlotObjectKind kind) { return PlotObjectKindName(kind); }

// Integer midpoint, rounded toward zero; for 0..600 by 0..400 it gives 300,200.
TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// A 600 x 400 strip chart with its toolbar, legend, axes, channel and data view, two probe
// data cursors C and D in the middle of the data view and a probe limit L overlapping C's
// right half:
//
//     C: centre +-40 x +-20     L: centre.x .. +80, +-20     (C lies before L in the list)
class TInputPlot {
public:
    // Declared first, so it exists before the plot and is destroyed after it. Any popup or message
    // box the plot opens is recorded here, and the tests read those records back.
    TestHooks::TModalScript modal;  // context menus pick nothing
    TBoxKinds m_kinds{true};
    // These registrations are declared before the plot, and members are constructed in declaration
    // order, so the registrations are in place before the plot and its managers exist. The plot's
    // AddDataCursor, AddLimit and AddAnnotation then create probes.
    TiPlotKindRegistration m_cursorKind = TiPlotKindRegistration::Of<TProbeCursor>(TiPlotObjectKind::DataCursor);
    TiPlotKindRegistration m_limitKind = TiPlotKindRegistration::Of<TProbeLimit>(TiPlotObjectKind::Limit);
    TiPlotKindRegistration m_annotationKind =
        TiPlotKindRegistration::Of<TProbeAnnotation>(TiPlotObjectKind::Annotation);
    // Has no parent; the tests call its input hooks and grab its image directly.
    TiPlot plot{nullptr};
    TBitmap screen;
    // Owned by the plot's managers. Once a test deletes these objects the pointers are not used
    // again.
    TProbe* C = nullptr;
    TProbe* D = nullptr;
    TProbe* L = nullptr;
    TPoint centre;

    // Builds the layout described above and starts logging only at the end, so the log holds
    // nothing from setup.
    TInputPlot()
    {
        g_log.clear();
        plot.SetBounds(0, 0, 600, 400);
        // The logs expect C at data cursor index 1 and D at index 2, so one data cursor already
        // comes before them in the list.
        C = Probe(TiPlotObjectKind::DataCursor, plot.AddDataCursor(), "C");
        D = Probe(TiPlotObjectKind::DataCursor, plot.AddDataCursor(), "D");
        L = Probe(TiPlotObjectKind::Limit, plot.AddLimit(), "L");
        // The grab comes before the data view's draw rect is read, and every hit position in the
        // tests is derived from that rect.
        Paint();
        centre = Centre(plot.GetDataView(0)->GetDrawRect());
        // C spans centre.X-40..centre.X+40 and L spans centre.X..centre.X+80, both over
        // centre.Y±20. Their overlap is therefore centre.X..centre.X+40, and the point centre.X+20
        // lies in both.
        C->HitRect = {centre.X - 40, centre.Y - 20, centre.X + 40, centre.Y + 20};
        L->HitRect = {centre.X, centre.Y - 20, centre.X + 80, centre.Y + 20};
        RecordEvents();
    }
    // Empties the shared log so that its contents do not leak into the next fixture.
    ~TInputPlot() { g_log.clear(); }

    TProbe* Probe(TiPlotObjectKind kind, int index, const std::string& name)
    {
        // The cast succeeds only because the registrations above make the manager create probe
        // classes for this kind.
        auto* probe = dynamic_cast<TProbe*>(plot.MasterManager().ManagerOf(kind)->GetObject(index));
        probe->SetName(name);
        return probe;
    }
    void Paint() { TestHooks::GrabControl(plot, screen); }

    // Every event of the eight kinds that the tests look at, as "<Event> <Kind> <index>".
    void RecordEvents()
    {
        // Installs handlers for every kind, not only the probe kinds, so that events from axes,
        // channels, views and the legend also show up in the log.
        for (int k = 0; k < kPlotObjectKindCount; ++k) {
            const auto kind = TiPlotObjectKind(k);
            const std::string tail = " " + Kind(kind) + " ";
            auto& events = plot.Events(kind);
            // The outer lambda fixes the event name; the inner one is the handler. Both copy the "
            // <Kind> " tail, so each handler keeps its text after the loop ends. For example, a
            // click on C gives "Click Cursor 1".
            auto record = [tail](const char* name) {
                return [tail, name](TObject*, int index) { g_log.push_back(name + tail + std::to_string(index)); };
            };
            events.OnClick = record("Click");
            events.OnDblClick = record("DblClick");
            events.OnGotFocus = record("GotFocus");
            events.OnLostFocus = record("LostFocus");
            events.OnMouseDown = [tail](TObject*, int i, TMouseButton, TShiftState, int, int) {
                g_log.push_back("MouseDown" + tail + std::to_string(i));
            };
            events.OnMouseUp = [tail](TObject*, int i, TMouseButton, TShiftState, int, int) {
                g_log.push_back("MouseUp" + tail + std::to_string(i));
            };
            events.OnMouseWheel = [tail](TObject*, int i, int delta, TShiftState, int, int) {
                g_log.push_back("MouseWheel" + tail + std::to_string(i) + " " + std::to_string(delta));
            };
        }
    }
    // Returns everything logged since the last call and leaves the log empty, so each check sees
    // only the input that followed.
    Log Take() { return std::exchange(g_log, {}); }

    // Lists the names of selected objects in the plot's object order, joined with commas, for
    // example "X-Axis 1,Y-Axis 1"; it is empty when nothing is selected.
    std::string Selected()
    {
        std::string names;
        for (TiPlotObject* object : plot.GetAllObjects())
            if (object->UserSelected())
                names += (names.empty() ? "" : ",") + object->Name();
        return names;
    }
    // Writes "-" for no object, so a null result can be compared as a string.
    static std::string NameOf(const TiPlotObject* object) { return object ? object->Name() : "-"; }

    // Sends a press and a release at the same point with the same shift and button, with no move
    // in between.
    void Click(TPoint p, TShiftState shift = {}, TMouseButton button = mbLeft)
    {
        TestHooks::SendMouseDown(plot, button, p.X, p.Y, shift);
        TestHooks::SendMouseUp(plot, button, p.X, p.Y, shift);
    }
    // Five pixels inside the axis's top edge, under the data view's centre.
    TPoint XAxisPoint() { return {centre.X, plot.GetXAxis(0)->GetDrawRect().Top + 5}; }
    // Five pixels inside the y axis's right edge, level with the data view's centre.
    TPoint YAxisPoint() { return {plot.GetYAxis(0)->GetDrawRect().Right - 5, centre.Y}; }
    // OnC lies only in C, at centre.X-20. OnL lies only in L, at centre.X+60. OnView lies in
    // neither, 60 pixels below the centre, which is outside both rectangles' ±20 band.
    TPoint OnC() const { return {centre.X - 20, centre.Y}; }
    TPoint OnL() const { return {centre.X + 60, centre.Y}; }
    TPoint OnView() const { return {centre.X - 100, centre.Y + 60}; }
};

// Each test gets a fresh plot, because gtest creates a new fixture object for every test.
class InputTest : public ::testing::Test, public TInputPlot {};

// ---------------------------------------------------------------------------------------------
// Hit order and selection

TEST_F(InputTest, PressesFindTheirObjectAndKeepTheSelection)
{
    // Each target picks a point that is hit in exactly one way; only Overlap lies in two probes.
    enum Target { Empty, ViewAlone, Overlap, LimitAlone, XAxis, YAxis, CursorAlone };
    auto at = [&](Target t) -> TPoint {
        switch (t) {
        // A corner pixel of the 600 x 400 control, where no object is hit.
        case Empty: return {2, 398};
        case ViewAlone: return {centre.X - 100, centre.Y + 60};
        case Overlap: return {centre.X + 20, centre.Y};
        case LimitAlone: return {centre.X + 60, centre.Y};
        case XAxis: return XAxisPoint();
        case YAxis: return YAxisPoint();
        case CursorAlone: return {centre.X - 20, centre.Y};
        }
        return {};
    };
    struct Step {
        const char* why;
        Target target;
        TShiftState shift;
        TMouseButton button;
        const char* pressed;   // the mouse-down object while the button is held
        const char* selected;  // after the release
    };
    const Step steps[] = {
        {"a data view is found where nothing else is", ViewAlone, {}, mbLeft, "Data View 1", "Data View 1"},
        {"C and L overlap: C comes first in the list", Overlap, {}, mbLeft, "C", "C"},
        {"L alone", LimitAlone, {}, mbLeft, "L", "L"},
        {"now L is selected and wins the overlap", Overlap, {}, mbLeft, "L", "L"},
        {"empty space deselects everything", Empty, {}, mbLeft, "-", ""},
        {"Shift selects an axis", XAxis, {ssShift}, mbLeft, "X-Axis 1", "X-Axis 1"},
        {"Shift on a second axis keeps the first", YAxis, {ssShift}, mbLeft, "Y-Axis 1", "X-Axis 1,Y-Axis 1"},
        {"Ctrl toggles an axis off", YAxis, {ssCtrl}, mbLeft, "Y-Axis 1", "X-Axis 1"},
        {"Ctrl toggles it on again", YAxis, {ssCtrl}, mbLeft, "Y-Axis 1", "X-Axis 1,Y-Axis 1"},
        {"a plain press selects one object", CursorAlone, {}, mbLeft, "C", "C"},
        {"Ctrl never deselects an object that is no axis", CursorAlone, {ssCtrl}, mbLeft, "C", "C"},
        {"a right press clears, then selects the hit object", LimitAlone, {}, mbRight, "L", "L"},
    };
    // The steps run in order on one plot, so each step starts from the selection the previous step
    // left. For example, the second Overlap press finds L already selected and expects L to win.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        const TPoint p = at(step.target);
        TestHooks::SendMouseDown(plot, step.button, p.X, p.Y, step.shift);
        // Checked while the button is still down, because the mouse-down object is expected to be
        // cleared by the release.
        EXPECT_EQ(NameOf(plot.MouseDownObject()), step.pressed);
        TestHooks::SendMouseUp(plot, step.button, p.X, p.Y, step.shift);
        EXPECT_EQ(plot.MouseDownObject(), nullptr);
        EXPECT_EQ(Selected(), step.selected);
        // Repaints between steps, so each step runs against a freshly painted plot.
        Paint();
    }
}

TEST_F(InputTest, HiddenAndDisabledObjectsAreNotHitAndOnlyShiftOrCtrlSelectsAnUnfocusableOne)
{
    const TPoint overlap{centre.X + 20, centre.Y};
    // Hiding C leaves L alone at the overlap point; disabling L leaves C alone there.
    C->SetVisible(false);
    Click(overlap);
    EXPECT_EQ(Selected(), "L");
    C->SetVisible(true);
    L->SetEnabled(false);
    Click(overlap);
    EXPECT_EQ(Selected(), "C");
    L->SetEnabled(true);
    L->SetCanFocus(false);
    // With focus turned off, a plain press still goes to L but leaves C selected; only Shift, or
    // Ctrl after C is selected again, selects L.
    Click(OnL());
    EXPECT_EQ(Selected(), "C");
    EXPECT_EQ(Take().back(), "MouseUp Limit 0");  // pressed all the same
    Click(OnL(), {ssShift});
    EXPECT_EQ(Selected(), "L");
    Click(OnC());
    Click(OnL(), {ssCtrl});
    EXPECT_EQ(Selected(), "L");
}

// ---------------------------------------------------------------------------------------------
// Delivery and the order of events

TEST_F(InputTest, PressesGoToTheSelectionUnlessTheObjectTakesThemAlone)
{
    // D keeps its selection when C is selected, so the first step has two selected cursors.
    D->StaysSelected = true;
    D->SetUserSelected(true);
    // Drops the focus events caused by selecting D.
    Take();
    const TPoint cAlone{centre.X - 20, centre.Y};
    const TPoint lAlone{centre.X + 60, centre.Y};
    struct Step {
        const char* why;
        TPoint at;
        TMouseButton button;
        Log expected;
    };
    // The expected logs give the order: the focus event comes first, then the hit object's press
    // and its MouseDown, then each other selected object's press. On release the hit object comes
    // first, then the rest.
    const Step steps[] = {
        {"a click on C: selected, then C and the selected D get the press; only C clicks",
         cAlone,
         mbLeft,
         {"GotFocus Cursor 1", "C left", "MouseDown Cursor 1", "D left", "C up", "Click Cursor 1", "MouseUp Cursor 1",
          "D up", "MouseUp Cursor 2"}},
        {"a limit takes its press alone; D ignores a release it was never pressed for",
         lAlone,
         mbLeft,
         {"LostFocus Cursor 1", "L left", "MouseDown Limit 0", "L up", "Click Limit 0", "MouseUp Limit 0"}},
        {"a right press goes to the hit object alone, after every selection was cleared",
         cAlone,
         mbRight,
         {"LostFocus Cursor 2", "GotFocus Cursor 1", "C right", "MouseDown Cursor 1", "C up", "Click Cursor 1",
          "MouseUp Cursor 1"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        // Every step clicks with no shift keys; only the button and the point change.
        Click(step.at, {}, step.button);
        EXPECT_EQ(Take(), step.expected);
    }
}

TEST_F(InputTest, ADoubleClickFiresTheClickThenTheDoubleClick)
{
    const TPoint cAlone{centre.X - 20, centre.Y};
    // Every log line holding "Click" is kept. That matches both "Click" and "DblClick" and leaves
    // out the press and release lines, so only the order of the two click events is compared.
    TestHooks::SendDoubleClick(plot, cAlone.X, cAlone.Y);
    Log clicks;
    for (const std::string& line : Take())
        if (line.find("Click") != std::string::npos)
            clicks.push_back(line);
    EXPECT_EQ(clicks, (Log{"Click Cursor 1", "DblClick Cursor 1"}));
    // The flag lives to the end of the release that followed it: the next click is single.
    Click(cAlone);
    const Log next = Take();
    EXPECT_NE(std::find(next.begin(), next.end(), "Click Cursor 1"), next.end());
    EXPECT_EQ(std::find(next.begin(), next.end(), "DblClick Cursor 1"), next.end());
}

TEST_F(InputTest, WheelAndKeysActOnTheSelectionWhereverTheMouseIs)
{
    const TPoint cAlone{centre.X - 20, centre.Y};
    // Positive delta over C while nothing is selected. The expected empty log shows that the hit
    // test plays no part for the wheel.
    TestHooks::SendWheel(plot, 120, cAlone.X, cAlone.Y);
    EXPECT_EQ(Take(), Log{});  // C lies under the mouse but is not selected
    Click(cAlone);
    Take();
    // Sent far from C, yet delivered to C with those same coordinates.
    TestHooks::SendWheel(plot, -120, 5, 7);  // far from C; the position in client pixels
    EXPECT_EQ(Take(), (Log{"C wheel -120 at 5,7", "MouseWheel Cursor 1 -120"}));
    // The arrows are the plot's own keys: they reach the selection instead of moving the focus.
    TestHooks::SendKey(plot, 37);
    TestHooks::SendKey(plot, 40);
    TestHooks::SendKey(plot, 65);
    // Each key reaches only the selected C, and in the order sent.
    EXPECT_EQ(Take(), (Log{"C key 37", "C key 40", "C key 65"}));
}

TEST_F(InputTest, TheWheelActsOnADataViewOnlyOnceItIsSelected)
{
    auto* view = dynamic_cast<TiPlotDataView*>(plot.GetDataView(0));
    ASSERT_NE(view, nullptr);
    // Lets the data view act on the axes, so that a wheel on it can change the x axis's minimum.
    view->SetAxesControlEnabled(true);
    TiPlotXAxis* x = plot.GetXAxis(0);
    const double min = x->Min();
    TestHooks::SendWheel(plot, 120, OnView().X, OnView().Y);
    // Exact comparisons: before the view is selected the minimum must not change at all.
    EXPECT_EQ(x->Min(), min);
    Click(OnView());
    TestHooks::SendWheel(plot, 120, OnView().X, OnView().Y);
    EXPECT_NE(x->Min(), min);
}

TEST_F(InputTest, ContextMenusOpenAtTheReleaseUnlessTheApplicationCancelsThem)
{
    bool cancel = false;
    int asked = 0;
    // The index 1 check confirms that every menu request in this test is for C.
    plot.Events(TiPlotObjectKind::DataCursor).OnPopupMenu = [&](TObject*, int index, bool& c, int, int) {
        EXPECT_EQ(index, 1);
        ++asked;
        c = cancel;
    };
    struct Step {
        const char* why;
        bool cancel;
        std::function<void()> input;
        int asked;  // OnPopupMenuDataCursor
        int shown;
    };
    const Step steps[] = {
        {"a right click on C shows C's menu", false, [&] { Click(OnC(), {}, mbRight); }, 1, 1},
        {"the application cancels it", true, [&] { Click(OnC(), {}, mbRight); }, 1, 0},
        {"a left click asks nothing", false, [&] { Click(OnC()); }, 0, 0},
        {"the menu key asks for the selected C, which has no place to show it", false,
         [&] { TestHooks::SendKey(plot, 93); }, 1, 0},
    };
    // Each step resets the counters and the recorded popups, so the counts belong to that step's
    // input alone.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        cancel = step.cancel;
        modal.Popups.clear();
        asked = 0;
        step.input();
        EXPECT_EQ(asked, step.asked);
        EXPECT_EQ(int(modal.Popups.size()), step.shown);
    }
}

// A context menu, like every modal window, takes the mouse from the plot before it shows: the
// plot hears of the lost capture and lets go of the hovered object; a showing hint goes too.
TEST_F(InputTest, AModalWindowTakesTheMouseFromThePlotBeforeItShows)
{
    // The move makes C the hovered object, and the right press then captures the mouse.
    TestHooks::SendMouseMove(plot, OnC().X, OnC().Y);
    TestHooks::SendMouseDown(plot, mbRight, OnC().X, OnC().Y);
    ASSERT_TRUE(plot.GetCapture());
    bool heldWhileShown = true;
    std::string overWhileShown;
    // Runs while the menu is showing, so it records the capture and the hovered object at that
    // moment.
    modal.OnPopup = [&](const TestHooks::TMenuSnapshot&) -> TMenuItem* {
        heldWhileShown = plot.GetCapture();
        overWhileShown = NameOf(plot.MouseOverObject());
        return nullptr;
    };
    Take();
    TestHooks::SendMouseUp(plot, mbRight, OnC().X, OnC().Y);
    EXPECT_EQ(modal.Popups.size(), 1u);
    EXPECT_FALSE(heldWhileShown);
    EXPECT_EQ(overWhileShown, "-");
    // "C not over" comes before "C up", so the hovered C is let go before it gets its release.
    EXPECT_EQ(Take(), (Log{"C not over", "C up", "Click Cursor 1", "MouseUp Cursor 1"}));

    // Fake timers let the test show the hint at once by advancing 500 ms.
    TestHooks::TFakeTimers timers;
    C->HintText = "C hint";
    TestHooks::SendMouseMove(plot, OnC().X + 1, OnC().Y);
    timers.Advance(500);
    ASSERT_TRUE(plot.HintShowing());
    ASSERT_TRUE(plot.GetCapture());
    // A message box is another modal window. It is expected to end the hint, the capture and the
    // hover, as the context menu did.
    MessageDlg("Comm Error", mtWarning, {mbOK});
    EXPECT_FALSE(plot.HintShowing());
    EXPECT_FALSE(plot.GetCapture());
    EXPECT_EQ(plot.MouseOverObject(), nullptr);
}

// A selected channel has a place to show its menu (the data view), as the layout objects
// have: both menu keys open it.
TEST_F(InputTest, TheMenuKeysOpenASelectedChannelsMenu)
{
    // Only the channel is selected, so both key presses act on it.
    plot.GetChannel(0)->SetUserSelected(true);
    const struct {
        int key;
        TShiftState shift;
    } keys[] = {{121, {ssShift}}, {93, {}}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        modal.Popups.clear();
        TestHooks::SendKey(plot, k.key, k.shift);
        ASSERT_EQ(modal.Popups.size(), 1u);
        ASSERT_EQ(modal.Popups[0].Items.size(), 1u);
        EXPECT_EQ(modal.Popups[0].Items[0].Caption, "Edit...");
    }
}

TEST_F(InputTest, AMasterAxisHandsItsInputToTheOtherAxesOfItsDirectionOnce)
{
    // The new axis is laid out by painting before either axis is used.
    plot.AddXAxis();
    Paint();
    TiPlotXAxis* master = plot.GetXAxis(0);
    TiPlotXAxis* other = plot.GetXAxis(1);
    TiPlotYAxis* y = plot.GetYAxis(0);
    // Both are masters: the axis reached by forwarding forwards nothing back.
    master->SetMasterUIInput(true);
    other->SetMasterUIInput(true);
    const TPoint on = XAxisPoint();
    Click(on);
    ASSERT_EQ(Selected(), "X-Axis 1");
    struct Step {
        const char* why;
        std::function<void()> input;
        // Measured in axis units. A difference of 5 from a 5 % step means the test's numbers hold
        // for an axis whose span is 100.
        double otherMoved;  // other's minimum change; 0 for "moved at all"
    };
    const Step steps[] = {
        {"a wheel notch scrolls each by 5 % of its span, once", [&] { TestHooks::SendWheel(plot, 120, on.X, on.Y); },
         5},
        {"an arrow key by 1 %", [&] { TestHooks::SendKey(plot, 39); }, 1},
        {"a drag along the master",
         [&] {
             TestHooks::SendMouseDown(plot, mbLeft, on.X, on.Y);
             TestHooks::SendMouseMove(plot, on.X - 40, on.Y, {ssLeft});
             TestHooks::SendMouseUp(plot, mbLeft, on.X - 40, on.Y);
         },
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        // Taken before each step, so every step checks only its own change.
        const double masterMin = master->Min(), otherMin = other->Min(), yMin = y->Min();
        step.input();
        EXPECT_NE(master->Min(), masterMin);
        if (step.otherMoved != 0)
            EXPECT_NEAR(other->Min() - otherMin, step.otherMoved, 1e-9);
        else
            EXPECT_NE(other->Min(), otherMin);
        // Forwarding stays within one direction, so the y axis must never move.
        EXPECT_EQ(y->Min(), yMin);
    }
    // Expects the guard to be cleared once all the input has been handled.
    EXPECT_FALSE(plot.GetMasterAxisInputGuard());
}

TEST_F(InputTest, MovesAreIgnoredWhileAxesAreShiftSelected)
{
    TiPlotXAxis* x = plot.GetXAxis(0);
    const TPoint on = XAxisPoint();
    const double min = x->Min();
    // With Shift held, the press selects the axis; the drag that follows is expected to leave its
    // minimum unchanged.
    TestHooks::SendMouseDown(plot, mbLeft, on.X, on.Y, {ssShift});
    TestHooks::SendMouseMove(plot, on.X - 40, on.Y, {ssLeft, ssShift});
    EXPECT_EQ(x->Min(), min);
    TestHooks::SendMouseUp(plot, mbLeft, on.X - 40, on.Y, {ssShift});
    // Released, the same drag moves the axis.
    TestHooks::SendMouseDown(plot, mbLeft, on.X, on.Y);
    TestHooks::SendMouseMove(plot, on.X - 40, on.Y, {ssLeft});
    TestHooks::SendMouseUp(plot, mbLeft, on.X - 40, on.Y);
    EXPECT_NE(x->Min(), min);
}

// ---------------------------------------------------------------------------------------------
// Hover, pointer, capture and hints

TEST_F(InputTest, HoverSetsThePointerAndTheHintFollowsItsTimers)
{
    // The timers are faked for the whole test. The steps bound the show pause between 400 and 500
    // ms: the hint is still not showing 400 ms after a move, and it shows after a further 100 ms.
    TestHooks::TFakeTimers timers;
    C->HintText = "C hint";
    C->Pointer = crCross;
    const TPoint onC{centre.X - 20, centre.Y};
    const TPoint onView{centre.X - 100, centre.Y + 60};
    struct Step {
        const char* why;
        TPoint at;
        int waitMs;
        const char* over;
        bool showing;
    };
    // A point of -1,-1 means no move, only the wait. After the hint shows at 600 ms, resting a
    // further 2500 ms ends it.
    const Step steps[] = {
        {"onto C: the hint is armed", onC, 400, "C", false},
        {"a move restarts the pause", {onC.X + 1, onC.Y}, 400, "C", false},
        {"resting the whole pause shows it", {-1, -1}, 100, "C", true},
        {"a move hides it", {onC.X + 2, onC.Y}, 0, "C", false},
        {"it does not come back over the same object", {onC.X + 10, onC.Y}, 1000, "C", false},
        {"the data view has no hint: leaving C for it forgets C", onView, 0, "Data View 1", false},
        {"back on C it is armed again and shows", onC, 600, "C", true},
        {"the hide pause ends it, and with it the capture and the hover", {-1, -1}, 2500, "-", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        // Negative X marks a step that only waits.
        if (step.at.X >= 0)
            TestHooks::SendMouseMove(plot, step.at.X, step.at.Y);
        timers.Advance(step.waitMs);
        EXPECT_EQ(NameOf(plot.MouseOverObject()), step.over);
        EXPECT_EQ(plot.HintShowing(), step.showing);
    }
    // Expects the text to remain readable after the hint has closed.
    EXPECT_EQ(plot.HintText(), "C hint");
    EXPECT_FALSE(plot.GetCapture());
    // Over C the pointer is C's; leaving C sends it one "not over" and the default pointer.
    TestHooks::SendMouseMove(plot, onC.X, onC.Y);
    EXPECT_EQ(plot.Cursor(), crCross);
    Take();
    TestHooks::SendMouseMove(plot, onView.X, onView.Y);
    EXPECT_EQ(Take(), Log{"C not over"});
    EXPECT_EQ(plot.Cursor(), crDefault);
}

// Checks the placement DoMouseHint chose against the painted pixels.
TEST_F(InputTest, TheHintBoxIsPaintedWhereTheObjectPlacedIt)
{
    TestHooks::TFakeTimers timers;
    C->HintText = "Cursor C: 12.5";
    const TPoint onC{centre.X - 20, centre.Y};
    TestHooks::SendMouseMove(plot, onC.X, onC.Y);
    timers.Advance(500);
    ASSERT_TRUE(plot.HintShowing());
    EXPECT_TRUE(plot.GetCapture());  // so that leaving the control ends the hint
    Paint();
    // Saves the grab with the hint box drawn.
    SaveTestPicture(screen, "iPlotComponentInput_hint.png");
    const TPoint box = plot.HintPosition();
    EXPECT_EQ(box.X, onC.X + 10);
    EXPECT_EQ(box.Y, onC.Y + 20);
    // One pixel inside the box's corner is expected to be in the system's info background colour
    // while the hint shows, and not once it is gone.
    EXPECT_EQ(screen.Canvas().GetPixel(box.X + 1, box.Y + 1), ColorToRGB(clInfoBk));
    // The hint is gone with the capture: another window took the mouse.
    plot.ReleaseCapture();
    EXPECT_FALSE(plot.HintShowing());
    EXPECT_EQ(plot.MouseOverObject(), nullptr);
    Paint();
    EXPECT_NE(screen.Canvas().GetPixel(box.X + 1, box.Y + 1), ColorToRGB(clInfoBk));
}

TEST_F(InputTest, AToolBarHintStaysWhileTheMouseMovesAlongTheToolBar)
{
    TestHooks::TFakeTimers timers;
    // The toolbar's own buttons give the hints here; no probe is involved.
    TiPlotToolBar* bar = plot.GetToolBar(0);
    const TPoint zoomIn = Centre(bar->GetButton(iptbbtZoomIn)->GetDrawRect());
    const TPoint zoomOut = Centre(bar->GetButton(iptbbtZoomOut)->GetDrawRect());
    TestHooks::SendMouseMove(plot, zoomIn.X, zoomIn.Y);
    timers.Advance(500);
    ASSERT_TRUE(plot.HintShowing());
    const std::string firstText = plot.HintText();
    const TPoint box = plot.HintPosition();
    struct Step {
        const char* why;
        TPoint at;
        int waitMs;
        bool showing;
    };
    // The hint must outlast 2000 ms after each move along the bar and be gone 2500 ms after the
    // last move, so moving along the bar restarts its hide pause.
    const Step steps[] = {
        {"onto the next button: still up", zoomOut, 2000, true},
        {"back again: still up", zoomIn, 2000, true},
        {"resting the hide pause ends it", {-1, -1}, 500, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        if (step.at.X >= 0) {
            TestHooks::SendMouseMove(plot, step.at.X, step.at.Y);
            EXPECT_EQ(plot.HintPosition(), box);  // the box stays where it showed
        }
        // Only the step on the zoom-out button checks the text, which must differ from the zoom-in
        // text while the box stays put.
        if (step.at == zoomOut) {
            EXPECT_NE(plot.HintText(), firstText);  // its text follows the button
        }
        timers.Advance(step.waitMs);
        EXPECT_EQ(plot.HintShowing(), step.showing);
    }
}

TEST_F(InputTest, AFailingHoverHandlerIsSwallowedAndTheInputGoesOn)
{
    // Every hint request from C now throws.
    C->HintFails = true;
    TestHooks::SendMouseMove(plot, OnC().X, OnC().Y);
    // The exception must not reach the user as a message box; the hover and the next click still
    // work.
    EXPECT_TRUE(modal.Messages.empty());  // no error box
    EXPECT_EQ(NameOf(plot.MouseOverObject()), "C");
    Click(OnC());
    EXPECT_EQ(Selected(), "C");
}

TEST_F(InputTest, WithHintsOffNoTimerStarts)
{
    TestHooks::TFakeTimers timers;
    // Hints are turned off before the hover, so the move must not start a timer at all.
    plot.SetHintsShow(false);
    C->HintText = "C hint";
    TestHooks::SendMouseMove(plot, centre.X - 20, centre.Y);
    EXPECT_FALSE(plot.GetTimerRunning());
    timers.Advance(5000);
    EXPECT_FALSE(plot.HintShowing());
}

TEST_F(InputTest, DragsGoToThePressedObjectAndHoverSendsNoReleases)
{
    const TPoint cAlone{centre.X - 20, centre.Y};
    const TPoint lAlone{centre.X + 60, centre.Y};
    // Clicking C first means C is selected while L is dragged.
    Click(cAlone);  // C selected
    Take();
    // A limit is dragged alone; the selected C hears nothing of it.
    TestHooks::SendMouseDown(plot, mbLeft, lAlone.X, lAlone.Y);
    TestHooks::SendMouseMove(plot, lAlone.X + 5, lAlone.Y, {ssLeft});
    TestHooks::SendMouseUp(plot, mbLeft, lAlone.X + 5, lAlone.Y);
    Log log = Take();
    // A single move while L is pressed is expected to log exactly one drag, and only to L.
    EXPECT_EQ(std::count(log.begin(), log.end(), "L drag"), 1);
    // Hovering over a selected object hands it no release.
    const int releases = L->Releases;
    // Moves without a button; L is selected by now, yet its release count must not rise.
    for (int i = 0; i < 3; ++i)
        TestHooks::SendMouseMove(plot, lAlone.X + i, lAlone.Y);
    EXPECT_EQ(L->Releases, releases);
    // A release that never arrived: the next move without a button delivers it, once.
    TestHooks::SendMouseDown(plot, mbLeft, lAlone.X, lAlone.Y);
    Take();
    // Neither move carries ssLeft, so the plot treats the button as already up. Of the two moves,
    // only the first should deliver the release.
    TestHooks::SendMouseMove(plot, lAlone.X, lAlone.Y);
    TestHooks::SendMouseMove(plot, lAlone.X + 1, lAlone.Y);
    EXPECT_EQ(Take(), (Log{"L up", "Click Limit 0", "MouseUp Limit 0"}));
    EXPECT_EQ(plot.MouseDownObject(), nullptr);
    Click(cAlone);
    // A right press captures the mouse; moving out of the control without a button lets it go.
    TestHooks::SendMouseDown(plot, mbRight, cAlone.X, cAlone.Y);
    EXPECT_TRUE(plot.GetCapture());
    TestHooks::SendMouseUp(plot, mbRight, cAlone.X, cAlone.Y);
    TestHooks::SendMouseMove(plot, cAlone.X, cAlone.Y);
    EXPECT_EQ(NameOf(plot.MouseOverObject()), "C");
    Take();
    // The point 700,500 lies outside the 600 x 400 control, so with no button down the capture
    // ends and C hears "not over".
    TestHooks::SendMouseMove(plot, 700, 500);
    EXPECT_FALSE(plot.GetCapture());
    EXPECT_EQ(plot.MouseOverObject(), nullptr);
    EXPECT_EQ(Take(), Log{"C not over"});
}

TEST_F(InputTest, ASelectedChannelHearsNoReleaseWhileTheMouseOnlyHovers)
{
    int ups = 0;
    // Counts the plot's data point release events to show how many releases the channel passes on.
    plot.OnMouseUpDataPoint = [&](TObject*, int, int, TMouseButton, TShiftState, int, int) { ++ups; };
    // The channel's entry in the legend lies over the legend: the channel takes the click.
    const TPoint entry = Centre(plot.GetChannel(0)->LegendRect());
    Click(entry);
    ASSERT_EQ(Selected(), "Channel 1");
    // The log names the channel index 0, while Selected() gives its name, "Channel 1".
    EXPECT_EQ(Take(), (Log{"GotFocus Channel 0", "MouseDown Channel 0", "Click Channel 0", "MouseUp Channel 0"}));
    // Pressed and selected, the channel is released as both; its point is released once.
    EXPECT_EQ(ups, 1);
    Click(entry);
    EXPECT_EQ(ups, 2);
    const int afterClick = ups;
    // Five hover moves over the data view must not add a data point release.
    for (int i = 0; i < 5; ++i)
        TestHooks::SendMouseMove(plot, OnView().X + i, OnView().Y);
    EXPECT_EQ(ups, afterClick);
}

// ---------------------------------------------------------------------------------------------
// Events by kind

TEST_F(InputTest, EachKindFiresItsOwnEventsAndOthersNone)
{
    // Adds a table and an annotation so that every kind in the rows has an object. The last object
    // of each manager is used, at index count-1.
    plot.AddTable();
    plot.AddAnnotation();
    struct Row {
        TiPlotObjectKind kind;
        bool objectEvents;  // click, mouse, wheel and popup events
        bool focusEvents;
        bool cursorEvent;
    };
    const Row rows[] = {
        {TiPlotObjectKind::Channel, true, true, true},
        {TiPlotObjectKind::XAxis, true, true, true},
        {TiPlotObjectKind::YAxis, true, true, true},
        {TiPlotObjectKind::DataCursor, true, true, true},
        {TiPlotObjectKind::DataView, true, true, true},
        {TiPlotObjectKind::Legend, true, true, true},
        {TiPlotObjectKind::Limit, true, false, true},
        {TiPlotObjectKind::Annotation, true, true, true},
        // Tables publish a mouse-pointer event only; toolbars and labels none.
        {TiPlotObjectKind::Table, false, false, true},
        {TiPlotObjectKind::ToolBar, false, false, false},
        {TiPlotObjectKind::Label, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Kind(row.kind));
        TiPlotObjectOwnedManager* manager = plot.MasterManager().ManagerOf(row.kind);
        TiPlotObject* object = manager->GetObject(manager->GetCount() - 1);
        const std::string index = std::to_string(manager->GetCount() - 1);
        int cursorEvents = 0;
        // Sets a cursor and counts the calls, so kinds with no mouse-pointer event keep a count of
        // 0.
        plot.Events(row.kind).OnGetMouseCursor = [&](TObject*, int, TCursor& cursor) {
            ++cursorEvents;
            cursor = crHandPoint;
        };
        // The popup handler sets the flag through its reference argument. The flag turns true only
        // for kinds that fire the popup event, which is why it is compared with objectEvents.
        bool cancel = false;
        plot.Events(row.kind).OnPopupMenu = [&](TObject*, int, bool& c, int, int) { c = true; };
        // Drops any lines the two additions logged, so the comparison covers only the five calls
        // below.
        Take();
        // The plot's event hooks are called directly, with no mouse input involved, so only the
        // kind decides which events fire.
        plot.DoObjectClick(object);
        plot.DoObjectMouseWheel(object, 120, {}, 1, 2);
        plot.DoPopUpMenuEvent(object, cancel, 0, 0);
        plot.DoObjectGotFocus(object);
        TCursor cursor = crDefault;
        plot.DoGetMouseCursor(object, cursor);
        Log expected;
        if (row.objectEvents)
            expected = {"Click " + Kind(row.kind) + " " + index, "MouseWheel " + Kind(row.kind) + " " + index + " 120"};
        if (row.focusEvents)
            expected.push_back("GotFocus " + Kind(row.kind) + " " + index);
        EXPECT_EQ(Take(), expected);
        EXPECT_EQ(cancel, row.objectEvents);
        EXPECT_EQ(cursorEvents, row.cursorEvent ? 1 : 0);
    }
}

TEST_F(InputTest, NoObjectEventReachesTheApplicationWhileAFormIsRead)
{
    int clicks = 0;
    int limitMoves = 0;
    plot.Events(TiPlotObjectKind::DataCursor).OnClick = [&](TObject*, int) { ++clicks; };
    plot.OnLimitLine1PositionChange = [&](TObject*, int, double, double) { ++limitMoves; };
    // While loading is on, neither the object's click nor the limit's move may reach the
    // application.
    plot.SetLoading(true);
    plot.DoObjectClick(C);
    plot.DoLimitLine1PositionChange(L, 1, 2);
    EXPECT_EQ(clicks + limitMoves, 0);
    plot.SetLoading(false);
    // After loading ends, each handler fires once, for a total of 2.
    plot.DoObjectClick(C);
    plot.DoLimitLine1PositionChange(L, 1, 2);
    EXPECT_EQ(clicks + limitMoves, 2);
}

// ---------------------------------------------------------------------------------------------
// Objects that leave the plot in the middle of input

TEST(PlotInput, ObjectsRemovedDuringInputLeaveNoStaleReference)
{
    // The timers are shared by every case and outlive each case's plot.
    TestHooks::TFakeTimers timers;
    struct Case {
        const char* why;
        std::function<void(TInputPlot&)> run;
    };
    const Case cases[] = {
        {"a click handler deletes its own object",
         [](TInputPlot& t) {
             // Removes C from inside its own Click event, while the release is still being
             // handled.
             t.plot.Events(TiPlotObjectKind::DataCursor).OnClick = [&](TObject*, int index) {
                 t.plot.DeleteDataCursor(index);
             };
             t.Click(t.OnC());
         }},
        {"a press handler deletes a selected object before that one gets the press",
         [](TInputPlot& t) {
             // D is selected alongside C, so it would get the press after C.
             t.D->StaysSelected = true;
             t.D->SetUserSelected(true);
             t.plot.Events(TiPlotObjectKind::DataCursor).OnMouseDown = [&](TObject*, int, TMouseButton, TShiftState,
                                                                           int, int) {
                 // The count check limits the deletion to the first call.
                 if (t.plot.DataCursorCount() > 2)
                     t.plot.DeleteDataCursor(2);  // D, after C in the list
             };
             t.Click(t.OnC());
             EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "D left"), 0);
         }},
        {"the pressed object is removed before the release",
         [](TInputPlot& t) {
             TestHooks::SendMouseDown(t.plot, mbLeft, t.OnL().X, t.OnL().Y);
             // The pressed limit is removed while the button is still down. The move and release
             // that follow must find no pressed object.
             t.plot.DeleteLimit(0);
             EXPECT_EQ(t.plot.MouseDownObject(), nullptr);
             TestHooks::SendMouseMove(t.plot, t.OnL().X + 3, t.OnL().Y, {ssLeft});
             TestHooks::SendMouseUp(t.plot, mbLeft, t.OnL().X + 3, t.OnL().Y);
         }},
        {"the hovered object is removed while its hint shows",
         [&timers](TInputPlot& t) {
             t.C->HintText = "C";
             TestHooks::SendMouseMove(t.plot, t.OnC().X, t.OnC().Y);
             timers.Advance(500);
             ASSERT_TRUE(t.plot.HintShowing());
             // Deleting every data cursor takes the hovered, hinted C with it. The wait then runs
             // past the hide pause, and a move over C's old place follows.
             t.plot.RemoveAllDataCursors();
             EXPECT_EQ(t.plot.MouseOverObject(), nullptr);
             EXPECT_EQ(t.plot.HintObject(), nullptr);
             EXPECT_FALSE(t.plot.HintShowing());
             timers.Advance(3000);
             TestHooks::SendMouseMove(t.plot, t.OnC().X + 1, t.OnC().Y);
         }},
        {"a toolbar is deleted by its own button's click, the button hovered and hinted",
         [&timers](TInputPlot& t) {
             const TPoint button = Centre(t.plot.GetToolBar(0)->GetButton(iptbbtZoomIn)->GetDrawRect());
             TestHooks::SendMouseMove(t.plot, button.X, button.Y);
             timers.Advance(500);
             EXPECT_TRUE(t.plot.HintShowing());
             // The toolbar deletes itself from inside its own button's click, while that button is
             // both hovered and hinted.
             t.plot.OnToolBarButtonClick = [&](TObject*, int index, TiPlotToolBarButtonType) {
                 t.plot.DeleteToolBar(index);
             };
             t.Click(button);
             EXPECT_EQ(t.plot.ToolBarCount(), 0);
             EXPECT_EQ(t.plot.MouseOverObject(), nullptr);
             EXPECT_EQ(t.plot.HintObject(), nullptr);
             TestHooks::SendMouseMove(t.plot, button.X + 1, button.Y);
             timers.Advance(3000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case builds its own fixture, so it starts from a freshly built plot with C, D and
        // L.
        TInputPlot t;
        const int before = t.plot.GetPlotObjectManager()->GetCount();
        c.run(t);
        // Each case must remove at least one object from the plot.
        EXPECT_LT(t.plot.GetPlotObjectManager()->GetCount(), before);
        // The plot goes on taking input.
        TestHooks::SendMouseMove(t.plot, 3, 3);
        t.Click({3, 3});
        t.Paint();
    }
}

}  // namespace
