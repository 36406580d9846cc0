// The layout viewer driven as a user drives it: real mouse events through the platform's
// input simulation, each drag followed by the plot's layout (levels, spans) as the layout
// manager keeps it, and the schematic checked at its pixels.

#include "editors/ploteditor/iPlotLayoutViewer.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/gui/TestHooks.h"
#include "plot/control/iPlot.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds a strip-chart plot with one extra label and one extra X axis, connects a layout viewer to
// the plot's managers, and checks the viewer through simulated mouse input. Each check compares
// the stacks as a one-line text, the count of OnChange calls, or sampled pixel colours.
// TViewerBench owns the plot and the viewer together. Target callbacks compute their points only
// after a case's setup has run, so they use the block and slot rectangles of the current layout.
// Every table case builds a fresh bench, so no layout change carries over from one case into the
// next.
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kSilver = RGB(192, 192, 192);
constexpr TColor kYellow = RGB(255, 255, 0);
constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kBlack = RGB(0, 0, 0);

// "%g" drops trailing zeros, so 50 prints as "50" and 11.25 as "11.25", which is the form the
// expected layout strings use.
std::string Percent(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// An object whose kind lookup fails counts as not being a data view.
bool IsDataViewObject(const TObject* object)
{
    TiPlotObjectKind kind;
    return GetPlotObjectKind(object, kind) && kind == TiPlotObjectKind::DataView;
}

// A strip chart with one more label and one more X axis, and a viewer of the size the
// editor's Layout page gives it. Its stacks start as
//
//     horizontal: X-Axis 2 | Label 1 | X-Axis 1 | (data view) | Title | Toolbar 1
//     vertical:   Y-Axis 1 | (data view) | Legend 1
class TViewerBench {
public:
    TiPlot plot{nullptr};
    TiPlotLayoutViewer viewer{nullptr};
    // Declared after plot, so member initialisation creates the plot before its layout manager is
    // read.
    TiPlotLayoutManager& layout = *plot.GetLayoutManager();
    TBitmap screen;
    // Counts OnChange calls since construction; cases compare it with the number of changes they
    // expect the viewer to report.
    int changes = 0;

    explicit TViewerBench(int width = 560, int height = 300)
    {
        // The plot's own size is fixed at 600x400, whatever size the viewer is given.
        plot.SetBounds(0, 0, 600, 400);
        // The added label and X axis become "Label 1" and "X-Axis 2", which give the starting
        // stacks described above.
        plot.AddLabel();
        plot.AddXAxis();
        viewer.SetBounds(0, 0, width, height);
        viewer.SetMasterManager(&plot.MasterManager());
        viewer.SetLayoutManager(&layout);
        viewer.SetTranslationManager(plot.GetTranslationManager());
        // Besides counting, each report checks that the viewer itself is the sender.
        viewer.OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, &viewer);
            ++changes;
        };
        // Grabs a first picture so that screen holds an image before any case reads pixels.
        Paint();
    }

    void Paint() { TestHooks::GrabControl(viewer, screen); }
    TColor Pixel(int x, int y) { return screen.Canvas().GetPixel(x, y); }

    TiPlotLayoutObject* Object(const std::string& name)
    {
        // A missing name records a test failure tagged with that name, and the method returns
        // null.
        auto* object = dynamic_cast<TiPlotLayoutObject*>(layout.GetObjectByName(name));
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    // Sets a span as the viewer does, without clamping.
    void Span(const std::string& name, double start, double stop) { Object(name)->SetStartStopPercent(start, stop); }
    // Moves an object onto the level of another through the layout manager.
    void JoinLevel(const std::string& name, const std::string& other)
    {
        // The other object's ZOrder is read after the removal, so it names that level as numbered
        // once this object has left its own level.
        layout.RemoveZOrder(Object(name));
        layout.InsertZOrder(Object(name), Object(other)->ZOrder(), iidMerge);
    }

    // One stack from its outer bottom (left) level up: " | " between levels, ", " between the
    // objects of one level in manager order, "DV" for the data view's place, "-" for an empty
    // level, and a span other than 0..100 after the name.
    std::string Stack(bool horizontal)
    {
        std::vector<TiPlotLayoutObject*> objects;
        int top = -1;
        for (int i = 0; i < layout.GetCount(); ++i) {
            TiPlotLayoutObject* object = layout.GetItem(i);
            // Skips the data view object itself but keeps its layout placeholder, which the loop
            // below prints as "DV".
            if (IsDataViewObject(object) || object->GetIsHorz() != horizontal)
                continue;
            objects.push_back(object);
            // top is the highest level of this orientation; it stays -1 when no object qualifies,
            // and the stack is then empty.
            top = std::max(top, object->ZOrder());
        }
        std::string stack;
        // Walks every level from 0 to top, so a level with no object still gets a place, printed
        // as "-".
        for (int z = 0; z <= top; ++z) {
            std::string level;
            for (const TiPlotLayoutObject* object : objects) {
                if (object->ZOrder() != z)
                    continue;
                std::string entry = dynamic_cast<const TiPlotDataViewLayout*>(object) ? "DV" : object->Name();
                // Only a span other than 0..100 is printed; Start 20 and Stop 60 turn "Label 1"
                // into "Label 1 20-60".
                if (object->StartPercent() != 0 || object->StopPercent() != 100)
                    entry += " " + Percent(object->StartPercent()) + "-" + Percent(object->StopPercent());
                level += (level.empty() ? "" : ", ") + entry;
            }
            // Level 0 gets no leading separator, so three levels print as "a | b | c".
            stack += (z ? " | " : "") + (level.empty() ? "-" : level);
        }
        return stack;
    }
    std::string Layout() { return "H: " + Stack(true) + " / V: " + Stack(false); }

    // A hover to the start, a press, a move halfway and on to the end, the release. True when a
    // drop frame showed just before the release.
    bool Drag(TPoint from, TPoint to)
    {
        // The hover comes before the press, so the viewer has seen the pointer at the start point
        // before the button goes down.
        TestHooks::SendMouseMove(viewer, from.X, from.Y);
        TestHooks::SendMouseDown(viewer, mbLeft, from.X, from.Y);
        Paint();
        // Integer halving: a drag from (10, 20) to (15, 20) passes through (12, 20).
        TestHooks::SendMouseMove(viewer, (from.X + to.X) / 2, (from.Y + to.Y) / 2, {ssLeft});
        Paint();
        TestHooks::SendMouseMove(viewer, to.X, to.Y, {ssLeft});
        Paint();
        // Read before the release, because the release ends the drag; either a slot or an object
        // to drop on counts as a shown frame.
        const bool framed = viewer.DropSlot() || viewer.DropObject();
        TestHooks::SendMouseUp(viewer, mbLeft, to.X, to.Y);
        // Repaints after the release so that screen and the block rectangles show the layout the
        // drop left.
        Paint();
        return framed;
    }
};

TPoint Within(const TRect& r, double fx, double fy)
{
    // Fractions are truncated toward the rectangle's origin: Left 10, width 100 and fx 0.005 give
    // x 10.
    return {r.Left + int(fx * r.Width()), r.Top + int(fy * r.Height())};
}

using Target = std::function<TPoint(TViewerBench&)>;

// A point of an object's block, at fractions of its width and height.
Target OnBlock(std::string name, double fx = 0.5, double fy = 0.5)
{
    // The name and fractions are captured by value, and the object is looked up on every call, so
    // the point follows the block wherever the layout has moved it.
    return [=](TViewerBench& bench) { return Within(bench.Object(name)->GetLayoutRect(), fx, fy); };
}
// A point of the drop slot of a level (the data view's slot at the placeholder's level).
Target OnSlot(bool horizontal, int level, double fx, double fy)
{
    return [=](TViewerBench& bench) {
        // Returns the first slot that matches both orientation and level; if none matches, the
        // failure is recorded and the origin point is used.
        for (const auto& slot : bench.viewer.Slots())
            if (slot->Horizontal == horizontal && slot->Level == level)
                return Within(slot->Rect, fx, fy);
        ADD_FAILURE() << "no slot at level " << level;
        return TPoint{};
    };
}
// A point moved from another by fractions of the data view's width and height.
Target Moved(Target from, double fx, double fy)
{
    return [=](TViewerBench& bench) {
        const TPoint p = from(bench);
        const TRect dv = bench.viewer.DataViewRect();
        // The offset scales with the data view, not with the block: a data view 400 pixels wide
        // and fx 0.25 move the point 100 pixels.
        return TPoint{p.X + int(fx * dv.Width()), p.Y + int(fy * dv.Height())};
    };
}

// The Layout() text of a fresh bench; horizontal levels count 0..5 from X-Axis 2 to Toolbar 1,
// with the placeholder at 3 and the title at 4, while vertical levels count 0..2 from Y-Axis 1 to
// Legend 1.
const char* const kStart = "H: X-Axis 2 | Label 1 | X-Axis 1 | DV | Title | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1";

// ---------------------------------------------------------------------------------------------
// Drags and the layout they leave

TEST(LayoutViewer, DragsMoveMergeExchangeFlipAndSizeThroughTheLayoutManager)
{
    struct Drag {
        Target from;
        Target to;
    };
    struct Case {
        const char* why;
        std::function<void(TViewerBench&)> setup;
        std::vector<Drag> drags;
        bool framed;  // before the last release
        const char* layout;
        // Expected OnChange count across all of the case's drags.
        int changes;
    };
    auto nothing = [](TViewerBench&) {};
    // Slot numbers follow kStart, so OnSlot(true, 4, ...) is the title's level and OnSlot(false,
    // 2, ...) is the legend's. In the last case, moving by -0.115 of the data view's height is
    // 11.5 percent, and the start lands on 11.25, which is 9 steps of 1.25.
    const Case cases[] = {
        {"a press on the data view starts no drag",
         nothing,
         {{[](TViewerBench& b) { return Within(b.viewer.DataViewRect(), 0.5, 0.5); }, OnSlot(true, 4, 0.5, 0.5)}},
         false,
         kStart,
         0},
        {"a press on the toolbar starts no drag",
         nothing,
         {{OnBlock("Toolbar 1"), OnSlot(true, 1, 0.5, 0.5)}},
         false,
         kStart,
         0},
        {"an X axis over a vertical band shows no drop frame and stays",
         nothing,
         {{OnBlock("X-Axis 1"), OnSlot(false, 2, 0.5, 0.5)}},
         false,
         kStart,
         0},
        {"a label in the middle third of the title's level shares it, half each",
         nothing,
         {{OnBlock("Label 1"), OnSlot(true, 4, 0.5, 0.5)}},
         true,
         "H: X-Axis 2 | X-Axis 1 | DV | Title 0-50, Label 1 50-100 | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1",
         1},
        {"a label in the upper third of the title's level opens a level above it, with no OnChange",
         nothing,
         {{OnBlock("Label 1"), OnSlot(true, 4, 0.5, 0.1)}},
         true,
         "H: X-Axis 2 | X-Axis 1 | DV | Title | Label 1 | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1",
         0},
        {"a label in the lower third opens a level below it; its span becomes 0..100",
         [](TViewerBench& b) { b.Span("Label 1", 20, 60); },
         {{OnBlock("Label 1"), OnSlot(true, 4, 0.5, 0.9)}},
         true,
         "H: X-Axis 2 | X-Axis 1 | DV | Label 1 | Title | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1",
         0},
        {"an axis on another axis's level, off its block, shares the level",
         nothing,
         {{OnBlock("X-Axis 2"), OnSlot(true, 2, 0.01, 0.5)}},
         true,
         "H: Label 1 | X-Axis 1 0-50, X-Axis 2 50-100 | DV | Title | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1",
         1},
        {"an axis dropped on another axis of its level exchanges the spans",
         [](TViewerBench& b) {
             // The spans are set before the join so the two axes share the level without
             // overlapping: X-Axis 2 covers 0..40 and X-Axis 1 covers 40..100. The repaint lets
             // OnBlock find them at their shared places.
             b.Span("X-Axis 1", 40, 100);
             b.Span("X-Axis 2", 0, 40);
             b.JoinLevel("X-Axis 2", "X-Axis 1");
             b.Paint();
         },
         {{OnBlock("X-Axis 2"), OnBlock("X-Axis 1")}},
         true,
         "H: Label 1 | X-Axis 1 0-40, X-Axis 2 40-100 | DV | Title | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1",
         1},
        {"an axis and a label never share: the upper half of the title's level puts the axis above",
         nothing,
         {{OnBlock("X-Axis 1"), OnSlot(true, 4, 0.5, 0.3)}},
         true,
         "H: X-Axis 2 | Label 1 | DV | Title | X-Axis 1 | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1",
         0},
        {"the data view's lower edge puts an axis just below it",
         nothing,
         {{OnBlock("X-Axis 2"), OnSlot(true, 3, 0.5, 0.97)}},
         true,
         "H: Label 1 | X-Axis 1 | X-Axis 2 | DV | Title | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1",
         0},
        {"the data view's upper edge puts an axis just above it",
         nothing,
         {{OnBlock("X-Axis 2"), OnSlot(true, 3, 0.5, 0.03)}},
         true,
         "H: Label 1 | X-Axis 1 | DV | X-Axis 2 | Title | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1",
         0},
        {"the middle of the data view is no drop place",
         nothing,
         {{OnBlock("X-Axis 2"), OnSlot(true, 3, 0.5, 0.5)}},
         false,
         kStart,
         0},
        {"the upper half of the outermost top level takes no drop",
         nothing,
         {{OnBlock("Label 1"), OnSlot(true, 5, 0.5, 0.3)}},
         false,
         kStart,
         0},
        {"its lower half puts a label below the toolbar",
         nothing,
         {{OnBlock("Label 1"), OnSlot(true, 5, 0.5, 0.8)}},
         true,
         "H: X-Axis 2 | X-Axis 1 | DV | Title | Label 1 | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1",
         0},
        {"a label outermost on top: the middle third of its level takes no drop",
         [](TViewerBench& b) {
             // Moves the title above the toolbar, so the levels become Toolbar 1 at 4 and Title at
             // 5, and the title is the outermost top level that the drag aims at.
             b.layout.RemoveZOrder(b.Object("Title"));
             b.layout.InsertZOrder(b.Object("Title"), b.Object("Toolbar 1")->ZOrder(), iidAbove);
             b.Paint();
         },
         {{OnBlock("Label 1"), OnSlot(true, 5, 0.5, 0.6)}},
         false,
         "H: X-Axis 2 | Label 1 | X-Axis 1 | DV | Toolbar 1 | Title / V: Y-Axis 1 | DV | Legend 1",
         0},
        {"a label outermost on top: its lowest third puts the label below it",
         [](TViewerBench& b) {
             b.layout.RemoveZOrder(b.Object("Title"));
             b.layout.InsertZOrder(b.Object("Title"), b.Object("Toolbar 1")->ZOrder(), iidAbove);
             b.Paint();
         },
         {{OnBlock("Label 1"), OnSlot(true, 5, 0.5, 0.9)}},
         true,
         "H: X-Axis 2 | X-Axis 1 | DV | Toolbar 1 | Label 1 | Title / V: Y-Axis 1 | DV | Legend 1",
         0},
        {"the title in the middle of the legend's level turns vertical and opens a level there",
         nothing,
         {{OnBlock("Title"), OnSlot(false, 2, 0.5, 0.5)}},
         true,
         "H: X-Axis 2 | Label 1 | X-Axis 1 | DV | Toolbar 1 / V: Y-Axis 1 | DV | Title | Legend 1",
         1},
        {"the legend low on the title's level turns horizontal below the title",
         nothing,
         {{OnBlock("Legend 1"), OnSlot(true, 4, 0.5, 0.9)}},
         true,
         "H: X-Axis 2 | Label 1 | X-Axis 1 | DV | Legend 1 | Title | Toolbar 1 / V: Y-Axis 1 | DV",
         1},
        {"a shaky click on a block alone on its level keeps its span, after a drag that went below",
         [](TViewerBench& b) { b.Span("Label 1", 20, 60); },
         {{OnBlock("X-Axis 2"), OnSlot(true, 3, 0.5, 0.97)}, {OnBlock("Label 1"), Moved(OnBlock("Label 1"), 0.01, 0)}},
         false,
         "H: Label 1 20-60 | X-Axis 1 | X-Axis 2 | DV | Title | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1",
         0},
        {"the stop end of an axis dragged by a quarter of the data view adds 25 percent",
         [](TViewerBench& b) {
             // The drag moves the stop end by a quarter of the data view's width, so the span of
             // 0..50 should become 0..75; the repaint places the block at its half length before
             // its end is grabbed.
             b.Span("X-Axis 1", 0, 50);
             b.Paint();
         },
         {{OnBlock("X-Axis 1", 0.99, 0.5), Moved(OnBlock("X-Axis 1", 0.99, 0.5), 0.25, 0)}},
         false,
         "H: X-Axis 2 | Label 1 | X-Axis 1 0-75 | DV | Title | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1",
         1},
        {"the start end of a vertical axis moves up in steps of 1.25 percent: 11.5 gives 11.25",
         nothing,
         {{OnBlock("Y-Axis 1", 0.5, 0.99), Moved(OnBlock("Y-Axis 1", 0.5, 0.99), 0, -0.115)}},
         false,
         "H: X-Axis 2 | Label 1 | X-Axis 1 | DV | Title | Toolbar 1 / V: Y-Axis 1 11.25-100 | DV | Legend 1",
         1},
    };
    // framed keeps only the last drag's result, which matches the field's note that it describes
    // the state before the last release.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TViewerBench bench;
        c.setup(bench);
        bool framed = false;
        for (const Drag& drag : c.drags)
            framed = bench.Drag(drag.from(bench), drag.to(bench));
        EXPECT_EQ(framed, c.framed);
        EXPECT_EQ(bench.Layout(), c.layout);
        EXPECT_EQ(bench.changes, c.changes);
        // Whatever the drags did, the viewer must end each case with no edit mode and no dragged
        // object.
        EXPECT_EQ(bench.viewer.EditMode(), ilemNone);
        EXPECT_EQ(bench.viewer.DragObject(), nullptr);
    }
}

TEST(LayoutViewer, MoveZLeavesAPairAloneOnItsLevelAndOtherwiseOpensALevel)
{
    struct Case {
        const char* why;
        bool labelOnLevel;
        const char* layout;
        int changes;
    };
    const Case cases[] = {
        {"the two axes alone on their level: nothing", false,
         "H: Label 1 | X-Axis 1 30-60, X-Axis 2 0-30 | DV | Title | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1", 0},
        {"a label shares the level too: the dragged axis opens a level below it", true,
         "H: X-Axis 2 0-30 | X-Axis 1 30-60, Label 1 60-100 | DV | Title | Toolbar 1 / V: Y-Axis 1 | DV | Legend 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TViewerBench bench;
        // The axes share one level with disjoint spans, X-Axis 2 on 0..30 and X-Axis 1 on 30..60;
        // the label, when it is added, takes the rest, 60..100.
        bench.Span("X-Axis 1", 30, 60);
        bench.Span("X-Axis 2", 0, 30);
        bench.JoinLevel("X-Axis 2", "X-Axis 1");
        if (c.labelOnLevel) {
            bench.Span("Label 1", 60, 100);
            bench.JoinLevel("Label 1", "X-Axis 1");
        }
        bench.Paint();
        // Pressed on one axis and held low over the other: the drop object, below.
        const TPoint from = OnBlock("X-Axis 2")(bench);
        const TPoint over = OnBlock("X-Axis 1", 0.5, 0.9)(bench);
        TestHooks::SendMouseDown(bench.viewer, mbLeft, from.X, from.Y);
        TestHooks::SendMouseMove(bench.viewer, over.X, over.Y, {ssLeft});
        ASSERT_EQ(bench.viewer.DropObject(), bench.Object("X-Axis 1"));
        ASSERT_EQ(bench.viewer.InsertDirection(), iidBelow);
        // MoveZ is called directly while the button is still held, so its effect is checked apart
        // from the release. With the label present, X-Axis 2 keeps its 0..30 span on a new level
        // 0.
        bench.viewer.MoveZ();
        EXPECT_EQ(bench.Layout(), c.layout);
        EXPECT_EQ(bench.changes, c.changes);
        // Released over the frame, where nothing is dropped.
        TestHooks::SendMouseMove(bench.viewer, 1, 1, {ssLeft});
        TestHooks::SendMouseUp(bench.viewer, mbLeft, 1, 1);
        EXPECT_EQ(bench.Layout(), c.layout);
    }
}

// ---------------------------------------------------------------------------------------------
// Hovering

TEST(LayoutViewer, TheEndsOfSizableBlocksShowASizingCursorAndTheBlockUnderThePointIsFound)
{
    // One bench serves every case, because hovering alone is expected to change no layout.
    TViewerBench bench;
    struct Case {
        const char* why;
        Target at;
        TCursor cursor;
        const char* block;  // GetMouseOverBlock, "-" for none
    };
    const Case cases[] = {
        {"left end of a horizontal axis", OnBlock("X-Axis 1", 0.005, 0.5), crSizeWE, "X-Axis 1"},
        {"right end of a label", OnBlock("Label 1", 0.995, 0.5), crSizeWE, "Label 1"},
        {"top end of a vertical axis", OnBlock("Y-Axis 1", 0.5, 0.01), crSizeNS, "Y-Axis 1"},
        {"bottom end of the legend", OnBlock("Legend 1", 0.5, 0.99), crSizeNS, "Legend 1"},
        {"the middle of an axis", OnBlock("X-Axis 1"), crDefault, "X-Axis 1"},
        {"a toolbar is never sized", OnBlock("Toolbar 1", 0.005, 0.5), crDefault, "Toolbar 1"},
        {"the data view is found, not its placeholder",
         [](TViewerBench& b) { return Within(b.viewer.DataViewRect(), 0.5, 0.5); }, crDefault, "Data View 1"},
        {"the frame holds no block",
         [](TViewerBench&) {
             // A point inside the 5-pixel frame, outside any block.
             return TPoint{2, 2};
         },
         crDefault, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const TPoint p = c.at(bench);
        TestHooks::SendMouseMove(bench.viewer, p.X, p.Y);
        EXPECT_EQ(bench.viewer.Cursor(), c.cursor);
        // Queried at the same point as the hover, so the cursor and the block found can be
        // compared case by case.
        const TiPlotLayoutObject* over = bench.viewer.GetMouseOverBlock(p.X, p.Y);
        EXPECT_EQ(over ? over->Name() : "-", c.block);
    }
}

// ---------------------------------------------------------------------------------------------
// Sizes the schematic does not fit

TEST(LayoutViewer, AViewerNarrowerThanItsBandsIgnoresSizingAndStillPaints)
{
    // A temporary bench provides the block size that the widths below are computed from.
    const int blockSize = TViewerBench().viewer.BlockSize();
    // Above 10, both widths stay positive and larger than the frame: with a block size of 20 they
    // are 50 and 46.
    ASSERT_GT(blockSize, 10);
    struct Case {
        const char* why;
        int width;  // one block on the left, one on the right, 5 pixels of frame on each side
    };
    const Case cases[] = {
        {"no pixel left for the data view", 10 + 2 * blockSize},
        {"the data view's edges crossed", 10 + 2 * blockSize - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TViewerBench bench(c.width, 240);
        // Precondition: the data view has zero or negative width.
        ASSERT_LE(bench.viewer.DataViewRect().Width(), 0);
        bench.Span("Label 1", 20, 60);
        bench.Paint();
        // A label runs along the whole schematic, so its ends can still be grabbed.
        const TPoint end = OnBlock("Label 1", 0.02, 0.5)(bench);
        TestHooks::SendMouseMove(bench.viewer, end.X, end.Y);
        ASSERT_EQ(bench.viewer.Cursor(), crSizeWE);
        // The drag pulls the start end 10 pixels right, yet the span must stay at 20..60.
        bench.Drag(end, {end.X + 10, end.Y});
        EXPECT_EQ(bench.Object("Label 1")->StartPercent(), 20);
        EXPECT_EQ(bench.Object("Label 1")->StopPercent(), 60);
        EXPECT_EQ(bench.changes, 1);  // the release of a sizing drag reports, whatever it did
    }
    // Sizes down to zero: for size 9 the drag runs from (4, 4) to (3, 2), and for size 0 both
    // points are (0, 0). The layout must still be the starting one.
    for (int size : {0, 1, 9, 12, 40}) {
        SCOPED_TRACE(size);
        TViewerBench bench(size, size);
        TestHooks::SendMouseMove(bench.viewer, size / 2, size / 2);
        bench.Drag({size / 2, size / 2}, {size / 3, size / 4});
        EXPECT_EQ(bench.Layout(), kStart);
    }
}

// ---------------------------------------------------------------------------------------------
// Pixels

TEST(LayoutViewer, WithoutALayoutManagerOnlyTheFrameShowsAndTheMouseFindsNothing)
{
    // A viewer with no layout, master or translation manager attached.
    TiPlotLayoutViewer viewer(nullptr);
    viewer.SetBounds(0, 0, 200, 100);
    TBitmap screen;
    TestHooks::GrabControl(viewer, screen);
    // The frame is 5 pixels wide in blue: on a 200x100 viewer, columns 0..4 and 195..199 are blue
    // and columns 5 and 194 are white.
    EXPECT_EQ(screen.Canvas().GetPixel(4, 50), kBlue);
    EXPECT_EQ(screen.Canvas().GetPixel(195, 95), kBlue);
    EXPECT_EQ(screen.Canvas().GetPixel(5, 5), kWhite);
    EXPECT_EQ(screen.Canvas().GetPixel(194, 94), kWhite);
    EXPECT_EQ(screen.Canvas().GetPixel(100, 50), kWhite);
    // A press in the middle starts no edit mode, since there is no block to find.
    TestHooks::SendMouseDown(viewer, mbLeft, 100, 50);
    EXPECT_EQ(viewer.EditMode(), ilemNone);
    TestHooks::SendMouseUp(viewer, mbLeft, 100, 50);
}

TEST(LayoutViewer, BlocksFrameAndDragFeedbackAtTheirPixels)
{
    TViewerBench bench;
    TiPlot& plot = bench.plot;
    // The added Y axis, table and label become "Y-Axis 2", the table and "Label 2"; Label 1 is
    // hidden so it can be checked for hatching.
    plot.AddYAxis();
    plot.AddTable();
    plot.AddLabel();
    bench.Object("Label 1")->SetVisible(false);
    bench.Span("Label 2", 0, 40);
    bench.Span("Y-Axis 2", 0, 50);
    plot.AddTranslation("Title", "Plot Title");
    bench.Paint();
    // Keeps the picture for inspection by eye next to the checks below.
    SaveTestPicture(bench.screen, "layout-viewer.png");

    TiPlotLayoutViewer& viewer = bench.viewer;
    const TRect area = viewer.AreaRect();
    const TRect dv = viewer.DataViewRect();
    // The frame, and the white of a corner no block reaches.
    EXPECT_EQ(bench.Pixel(0, 0), kBlue);
    EXPECT_EQ(bench.Pixel(4, 120), kBlue);
    EXPECT_EQ(bench.Pixel(viewer.Width() - 1, viewer.Height() - 1), kBlue);
    // Just below the data view, at the area's left edge, no block is drawn.
    EXPECT_EQ(bench.Pixel(area.Left + 1, dv.Bottom + 1), kWhite);
    // Blocks are silver without an outline; the last pixel line of each stays white, so that
    // neighbours keep apart.
    const TRect title = bench.Object("Title")->GetLayoutRect();
    // Right and Bottom lie outside the rectangle, so Right - 1 and Bottom - 1 are the block's last
    // column and row, which must stay white.
    EXPECT_EQ(bench.Pixel(title.Left, title.Top), kSilver);
    EXPECT_EQ(bench.Pixel(title.Right - 2, title.Bottom - 2), kSilver);
    EXPECT_EQ(bench.Pixel(title.Right - 1, title.Top + 2), kWhite);
    EXPECT_EQ(bench.Pixel(title.Left + 2, title.Bottom - 1), kWhite);
    // The placeholder's block fills the data view; the text in it is black.
    EXPECT_EQ(bench.Pixel(dv.Left + 2, dv.Top + 2), kSilver);
    // The row through the middle of the data view must hold at least one black pixel of the
    // placeholder's text.
    int black = 0;
    for (int x = dv.Left; x < dv.Right; ++x)
        black += bench.Pixel(x, (dv.Top + dv.Bottom) / 2) == kBlack;
    EXPECT_GT(black, 0);
    // A half-length vertical axis covers the lower half of its band only.
    const TRect y2 = bench.Object("Y-Axis 2")->GetLayoutRect();
    EXPECT_EQ(y2.Bottom, dv.Bottom);
    // Vertical spans count up from the bottom: with a data view 200 pixels high, a span of 0..50
    // puts the axis top near Bottom - 100, within one pixel.
    EXPECT_NEAR(y2.Top, dv.Bottom - dv.Height() / 2, 1);
    EXPECT_EQ(bench.Pixel(y2.Left + 2, y2.Top + 2), kSilver);
    EXPECT_EQ(bench.Pixel(y2.Left + 2, y2.Top - 3), kWhite);
    // A hidden object is cross-hatched over the white.
    const TRect hidden = bench.Object("Label 1")->GetLayoutRect();
    // Samples 16 pixels of one row, 3 pixels below the block's top; a hatch shows both colours,
    // with white the majority.
    int silver = 0;
    int white = 0;
    for (int x = hidden.Left; x < hidden.Left + 16; ++x) {
        silver += bench.Pixel(x, hidden.Top + 3) == kSilver;
        white += bench.Pixel(x, hidden.Top + 3) == kWhite;
    }
    EXPECT_GT(silver, 1);
    EXPECT_GT(white, 8);

    // While dragged a block turns yellow, and the level it would open below the title is
    // framed half a block lower than the title's band.
    const TPoint from = OnBlock("Label 2", 0.2, 0.5)(bench);
    const TPoint to = OnBlock("Title", 0.05, 0.9)(bench);
    TestHooks::SendMouseDown(viewer, mbLeft, from.X, from.Y);
    TestHooks::SendMouseMove(viewer, to.X, to.Y, {ssLeft});
    bench.Paint();
    SaveTestPicture(bench.screen, "layout-viewer-drag.png");
    ASSERT_NE(viewer.DropSlot(), nullptr);
    EXPECT_EQ(viewer.InsertDirection(), iidBelow);
    const TRect label2 = bench.Object("Label 2")->GetLayoutRect();
    EXPECT_EQ(bench.Pixel(label2.Left + 2, label2.Top + 2), kYellow);
    // With a block size of 20, the drop frame is expected to run from title.Top + 10 to
    // title.Bottom + 10.
    const int frameTop = title.Top + viewer.BlockSize() / 2;
    const int frameBottom = title.Bottom + viewer.BlockSize() / 2;
    // Allows one pixel above or below the expected line.
    auto blackNear = [&](int x, int y) {
        return bench.Pixel(x, y - 1) == kBlack || bench.Pixel(x, y) == kBlack || bench.Pixel(x, y + 1) == kBlack;
    };
    EXPECT_TRUE(blackNear(area.Left + 4, frameTop));
    EXPECT_TRUE(blackNear(area.Left + 4, frameBottom - 1));
    EXPECT_FALSE(blackNear(area.Left + 4, title.Top));
    TestHooks::SendMouseUp(viewer, mbLeft, to.X, to.Y);
    bench.Paint();
    const TRect dropped = bench.Object("Label 2")->GetLayoutRect();
    // The new level below the title is the one nearest the data view, so its bottom meets the data
    // view's top.
    EXPECT_EQ(dropped.Bottom, viewer.DataViewRect().Top);  // below the title: next to the data view
    EXPECT_EQ(bench.Pixel(dropped.Left + 2, dropped.Top + 2), kSilver);
}

}  // namespace
