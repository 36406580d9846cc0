#include "plot/core/iPlotLayoutManager.h"

#include "tests/plot/PlotBoxKinds.h"

#include "platform/canvas/Bitmap.h"
#include "plot/control/iPlot.h"
#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotDataView.h"
#include "plot/objects/iPlotLabel.h"
#include "plot/objects/iPlotLegend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class LayoutTest : public ::testing::Test {
protected:
    TBoxKinds m_kinds;
};

// ---------------------------------------------------------------------------------------------
// Levels

TEST_F(LayoutTest, ANewAxisTakesTheOutermostLevelAndPushesTheStackOutward)
{
    TiPlot plot(nullptr);
    TiPlotLayoutManager& layout = *plot.GetLayoutManager();
    TiPlotXAxis* old = plot.GetXAxis(0);
    // Horizontal stack of a new plot: X axis, data view, title, toolbar.
    EXPECT_EQ(old->ZOrder(), 0);
    EXPECT_EQ(plot.DataViewZHorz(), 1);
    EXPECT_EQ(plot.GetLayoutObject(TiPlotObjectKind::Label, 0)->ZOrder(), 2);
    EXPECT_EQ(plot.GetToolBarObject(0)->ZOrder(), 3);

    TiPlotXAxis* added = plot.GetXAxis(plot.AddXAxis());
    EXPECT_EQ(added->ZOrder(), 0);
    EXPECT_EQ(old->ZOrder(), 1);
    EXPECT_EQ(plot.DataViewZHorz(), 2);
    EXPECT_EQ(plot.GetLayoutObject(TiPlotObjectKind::Label, 0)->ZOrder(), 3);
    EXPECT_EQ(plot.GetToolBarObject(0)->ZOrder(), 4);
    // Bottom list: outermost level first.
    const TiPlotLayoutList& bottom = layout.SideList(TiPlotLayoutSide::Bottom);
    ASSERT_EQ(bottom.Count(), 2);
    EXPECT_EQ(bottom.Object(0), added);
    EXPECT_EQ(layout.BottomCount(), 2);
    EXPECT_EQ(layout.TopCount(), 2);

    // Laid out, the new axis lies below the old one.
    plot.SetBounds(0, 0, 600, 400);
    plot.ReCalcLayout();
    EXPECT_GE(added->GetDrawRect().Top, old->GetDrawRect().Bottom);

    // Removing the only object of a level closes the gap.
    plot.DeleteXAxis(1);
    EXPECT_EQ(old->ZOrder(), 0);
    EXPECT_EQ(plot.DataViewZHorz(), 1);
    EXPECT_EQ(plot.GetToolBarObject(0)->ZOrder(), 3);
}

TEST_F(LayoutTest, MergingAndOpeningLevels)
{
    TiPlot plot(nullptr);
    TiPlotLayoutManager& layout = *plot.GetLayoutManager();
    TiPlotXAxis* first = plot.GetXAxis(0);
    first->SetStopPercent(50);
    TiPlotXAxis* second = plot.GetXAxis(plot.AddXAxis());  // overlaps: opens level 0
    ASSERT_EQ(first->ZOrder(), 1);

    // A span that meets nothing at level 0 joins it; nothing moves.
    second->SetStartPercent(60);
    first->SetZOrder(0);
    layout.InsertZOrder(second, 0, iidMerge);
    EXPECT_EQ(second->ZOrder(), 0);
    EXPECT_EQ(first->ZOrder(), 0);
    EXPECT_EQ(plot.DataViewZHorz(), 2);  // left where it was

    // Two objects share level 0: removing one moves nothing.
    layout.RemoveZOrder(second);
    EXPECT_EQ(plot.DataViewZHorz(), 2);

    // Above level 2: the object opens level 3 and only what was above level 2 moves.
    const int toolBarBefore = plot.GetToolBarObject(0)->ZOrder();
    const int labelBefore = plot.GetLayoutObject(TiPlotObjectKind::Label, 0)->ZOrder();
    layout.InsertZOrder(second, 2, iidAbove);
    EXPECT_EQ(second->ZOrder(), 3);
    EXPECT_EQ(plot.DataViewZHorz(), 2);
    EXPECT_EQ(plot.GetLayoutObject(TiPlotObjectKind::Label, 0)->ZOrder(), labelBefore + (labelBefore > 2 ? 1 : 0));
    EXPECT_EQ(plot.GetToolBarObject(0)->ZOrder(), toolBarBefore + 1);
}

TEST_F(LayoutTest, SwitchedOffObjectsKeepTheirLevelsAndSideListsWait)
{
    TiPlot plot(nullptr);
    TiPlotLayoutManager& layout = *plot.GetLayoutManager();
    plot.DisableLayoutManager();
    TiPlotXAxis* added = plot.GetXAxis(plot.AddXAxis());
    added->SetZOrder(7);
    EXPECT_EQ(plot.GetXAxis(0)->ZOrder(), 0);
    EXPECT_EQ(layout.SideList(TiPlotLayoutSide::Top).Count(), 2);  // not rebuilt yet
    plot.EnableLayoutManager();
    EXPECT_EQ(layout.SideList(TiPlotLayoutSide::Top).Count(), 3);
    EXPECT_EQ(added->ZOrder(), 7);
}

TEST_F(LayoutTest, ExchangingXAndYTurnsTheAxes)
{
    TiPlot plot(nullptr);
    plot.SetXYAxesReverse(true);
    EXPECT_FALSE(plot.GetXAxis(0)->Horizontal());
    EXPECT_TRUE(plot.GetYAxis(0)->Horizontal());
    const TiPlotLayoutManager& layout = *plot.GetLayoutManager();
    EXPECT_EQ(layout.SideList(TiPlotLayoutSide::Left).Object(0), plot.GetXAxis(0));
    plot.SetXYAxesReverse(false);
    EXPECT_TRUE(plot.GetXAxis(0)->Horizontal());
}

// A damaged settings file put the legend on the Y axis's level, on its side: both were given
// the one band and the legend was drawn over the axis's labels. A file sets levels as they stand,
// unchecked; when the layout comes on again, objects that collide on a level are parted.
TEST(LayoutLevels, ObjectsOfOneSideNeverOverlapAfterADamagedSettingsFile)
{
    TBoxKinds kinds{true};
    TiPlot plot(nullptr);
    plot.SetBounds(0, 0, 600, 400);
    if (plot.LegendCount() == 0)
        plot.AddLegend();
    const int axisLevel = plot.GetYAxis(0)->ZOrder();
    const std::string file = ::testing::TempDir() + "damaged_layout_" + std::to_string(::getpid()) + ".txt";
    plot.SavePropertiesToFile(file);
    std::string text;
    {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Legend0.ZOrder", 0) == 0)
                line = "Legend0.ZOrder = " + std::to_string(axisLevel) + "\r";
            else if (line.rfind("Legend0.Horizontal", 0) == 0)
                line = "Legend0.Horizontal = 0\r";
            text += line + "\n";
        }
    }
    std::ofstream(file, std::ios::binary) << text;
    plot.LoadPropertiesFromFile(file);
    std::remove(file.c_str());
    plot.ReCalcLayout();

    TiPlotLayoutObject* legend = plot.GetLegend(0);
    TiPlotYAxis* axis = plot.GetYAxis(0);
    ASSERT_FALSE(legend->Horizontal());
    EXPECT_NE(legend->ZOrder(), axis->ZOrder());
    const TiPlotLayoutManager& layout = *plot.GetLayoutManager();
    for (TiPlotLayoutSide side :
         {TiPlotLayoutSide::Left, TiPlotLayoutSide::Right, TiPlotLayoutSide::Top, TiPlotLayoutSide::Bottom}) {
        const TiPlotLayoutList& list = layout.SideList(side);
        for (int i = 0; i < list.Count(); ++i)
            for (int j = i + 1; j < list.Count(); ++j) {
                const TRect a = list.Object(i)->GetDrawRect(), b = list.Object(j)->GetDrawRect();
                EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
                    << list.Object(i)->Name() << " and " << list.Object(j)->Name() << " overlap";
            }
    }
    EXPECT_LE(legend->GetDrawRect().Right, axis->GetDrawRect().Left);  // outside the axis, left of it
}

// A file may put hundreds of objects on one level (the fuzzer found 255 labels so). Parting them
// moves every level beyond again and again; each move used to rebuild the sides, which took
// minutes. Every label ends on a level of its own.
TEST(LayoutLevels, HundredsOfObjectsOnOneLevelArePartedEachOntoItsOwn)
{
    TiPlot plot(nullptr);
    plot.SetBounds(0, 0, 600, 400);
    plot.DisableLayoutManager();
    const int level = plot.GetLabel(0)->ZOrder();
    constexpr int kLabels = 300;
    for (int i = 1; i < kLabels; ++i)
        plot.GetLabel(plot.AddLabel())->SetZOrder(level);
    plot.EnableLayoutManager();

    std::vector<int> levels;
    for (int i = 0; i < plot.LabelCount(); ++i)
        levels.push_back(plot.GetLabel(i)->ZOrder());
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(std::adjacent_find(levels.begin(), levels.end()), levels.end()) << "two labels share a level";
    const TiPlotLayoutManager& layout = *plot.GetLayoutManager();
    int listed = 0;
    for (TiPlotLayoutSide side :
         {TiPlotLayoutSide::Left, TiPlotLayoutSide::Right, TiPlotLayoutSide::Top, TiPlotLayoutSide::Bottom})
        listed += layout.SideList(side).Count();
    EXPECT_GE(listed, kLabels) << "the sides were rebuilt after the parting";
}

// Parting colliding levels used to move one object at a time, each move a pass over all the
// others; the parting now counts the levels opened in one pass. The one-at-a-time rule, on
// plain records in manager order, is the reference for a few mixed sets: both orientations,
// levels with gaps and below 0, spans that touch, nest, match or hold a NaN, the data view's
// placeholders among them.
struct TLevelRecord {
    bool horizontal;
    int zOrder;
    double start, stop;
    bool placeholder;
};

void PartOneAtATime(std::vector<TLevelRecord>& records)
{
    const auto collide = [](const TLevelRecord& a, const TLevelRecord& b) {
        return (a.start < b.stop && a.stop > b.start) || (a.start == b.start && a.stop == b.stop);
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        TLevelRecord& object = records[i];
        if (object.placeholder)
            continue;
        bool collides = false;
        for (std::size_t j = 0; j < i; ++j)
            collides = collides || (!records[j].placeholder && records[j].horizontal == object.horizontal &&
                                    records[j].zOrder == object.zOrder && collide(records[j], object));
        if (!collides)
            continue;
        for (std::size_t j = 0; j < records.size(); ++j)
            if (j != i && records[j].horizontal == object.horizontal && records[j].zOrder >= object.zOrder)
                ++records[j].zOrder;
    }
}

TEST(LayoutLevels, PartingInOnePassPlacesAsMovingOneObjectAtATimeDid)
{
    using K = TiPlotObjectKind;
    const K kinds[] = {K::Label, K::Legend, K::Table, K::XAxis, K::YAxis};
    const std::pair<double, double> spans[] = {{0, 100}, {0, 50},  {50, 100}, {25, 75},          {10, 20},
                                               {20, 30}, {0, 100}, {99, 100}, {std::nan(""), 40}};
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        TiPlot plot(nullptr);
        plot.DisableLayoutManager();
        plot.SetDataViewZHorz(pick(4));
        plot.SetDataViewZVert(pick(4));
        for (int i = 0; i < 80; ++i) {
            const K kind = kinds[pick(5)];
            auto* object = static_cast<TiPlotLayoutObject*>(
                plot.MasterManager().ManagerOf(kind)->GetObject(plot.MasterManager().AddObject(kind)));
            object->SetHorizontal(pick(2) == 0);
            object->SetZOrder(pick(6) - 1);
            const auto [start, stop] = spans[pick(9)];
            object->SetStartStopPercent(start, stop);
        }
        const TiPlotLayoutManager& layout = *plot.GetLayoutManager();
        std::vector<TiPlotLayoutObject*> objects;
        std::vector<TLevelRecord> expected;
        for (int i = 0; i < layout.GetCount(); ++i) {
            TiPlotObjectKind kind;
            TiPlotLayoutObject* object = layout.GetItem(i);
            if (GetPlotObjectKind(object, kind) && kind == K::DataView)
                continue;
            objects.push_back(object);
            expected.push_back({object->GetIsHorz(), object->ZOrder(), object->StartPercent(), object->StopPercent(),
                                object == layout.DataViewHorz() || object == layout.DataViewVert()});
        }
        PartOneAtATime(expected);
        plot.EnableLayoutManager();
        for (std::size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(objects[i]->ZOrder(), expected[i].zOrder) << objects[i]->Name();
    }
}

// A program that adds thousands of objects one by one used to move every level above each
// new one at once; the manager now places new objects together when a level or a side is next
// read. The rule for one object at a time, on plain records in manager order, is the reference
// for a few mixes of adds (labels, axes, legends, tables, data views), removals, level changes
// and new spans, read only at the end or after every step.
struct TPlacedRecord {
    TiPlotLayoutObject* object;
    bool horizontal;
    double start, stop;
    int zOrder;
    bool dataView;
};

// The others of a record: of its orientation, no data view.
template <class Each>
void ForOthers(std::vector<TPlacedRecord>& records, const TPlacedRecord& record, Each each)
{
    for (TPlacedRecord& other : records)
        if (&other != &record && other.horizontal == record.horizontal && !other.dataView)
            each(other);
}

void PlaceAtLevelZero(std::vector<TPlacedRecord>& records, TPlacedRecord& placed)
{
    bool conflict = false;
    ForOthers(records, placed, [&](const TPlacedRecord& other) {
        conflict = conflict || (other.zOrder == 0 && ((other.start < placed.stop && other.stop > placed.start) ||
                                                      (other.start == placed.start && other.stop == placed.stop)));
    });
    if (conflict)
        ForOthers(records, placed, [](TPlacedRecord& other) { other.zOrder += other.zOrder >= 0 ? 1 : 0; });
    placed.zOrder = 0;
}

void RemoveFromLevels(std::vector<TPlacedRecord>& records, std::size_t index)
{
    const TPlacedRecord gone = records[index];
    records.erase(records.begin() + std::ptrdiff_t(index));
    bool shared = false;
    ForOthers(records, gone, [&](const TPlacedRecord& other) { shared = shared || other.zOrder == gone.zOrder; });
    for (TPlacedRecord& other : records)
        if (!shared && other.horizontal == gone.horizontal && other.zOrder > gone.zOrder)
            --other.zOrder;
}

TEST(LayoutLevels, ObjectsAddedOneByOneArePlacedAsIfEachWerePlacedAtOnce)
{
    using K = TiPlotObjectKind;
    const K kinds[] = {K::Label, K::Label, K::Label, K::Legend, K::Table, K::XAxis, K::YAxis, K::DataView};
    const std::pair<double, double> spans[] = {{0, 100}, {0, 50}, {50, 100}, {25, 75}, {10, 20}};
    for (unsigned seed : {1u, 2u, 3u, 4u})
        for (bool readEveryStep : {false, true}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (readEveryStep ? ", read after every step" : ""));
            std::mt19937 random(seed);
            const auto pick = [&random](std::size_t n) { return std::size_t(random() % n); };
            TiPlot plot(nullptr);
            TiPlotLayoutManager& layout = *plot.GetLayoutManager();
            const auto isPlaceholder = [&](const TiPlotLayoutObject* object) {
                return object == layout.DataViewHorz() || object == layout.DataViewVert();
            };
            const auto record = [](TiPlotLayoutObject* object, int zOrder) {
                TiPlotObjectKind kind;
                return TPlacedRecord{object,
                                     object->GetIsHorz(),
                                     object->StartPercent(),
                                     object->StopPercent(),
                                     zOrder,
                                     GetPlotObjectKind(object, kind) && kind == TiPlotObjectKind::DataView};
            };
            std::vector<TPlacedRecord> records;
            for (int i = 0; i < layout.GetCount(); ++i)
                records.push_back(record(layout.GetItem(i), layout.GetItem(i)->ZOrder()));
            const auto add = [&](K kind) {
                plot.MasterManager().AddObject(kind);
                // No level is read here: the new object waits.
                records.push_back(record(layout.GetItem(layout.GetCount() - 1), 0));
                PlaceAtLevelZero(records, records.back());
            };
            for (int step = 0; step < 60; ++step) {
                TPlacedRecord& some = records[pick(records.size())];
                switch (pick(8)) {
                case 0:
                    for (int i = 0; i < 30; ++i)
                        add(K::Label);
                    break;
                case 1:
                    if (!isPlaceholder(some.object)) {
                        const auto [start, stop] = spans[pick(5)];
                        some.object->SetStartStopPercent(start, stop);
                        some.start = start;
                        some.stop = stop;
                    }
                    break;
                case 2:
                    if (!isPlaceholder(some.object) && some.object != plot.GetDataView(0)) {
                        ReleasePlotObject(some.object);
                        RemoveFromLevels(records, std::size_t(&some - records.data()));
                    }
                    break;
                case 3:
                    some.zOrder = int(pick(5)) - 1;
                    some.object->SetZOrder(some.zOrder);
                    break;
                default: add(kinds[pick(8)]); break;
                }
                if (readEveryStep)
                    layout.SettleLevels();
            }
            ASSERT_EQ(std::size_t(layout.GetCount()), records.size());
            for (std::size_t i = 0; i < records.size(); ++i) {
                ASSERT_EQ(layout.GetItem(int(i)), records[i].object);
                EXPECT_EQ(records[i].object->ZOrder(), records[i].zOrder) << records[i].object->Name();
            }
            // The sides hold every object but the data views and placeholders, under its level now.
            std::size_t sided = 0;
            for (TiPlotLayoutSide side :
                 {TiPlotLayoutSide::Left, TiPlotLayoutSide::Right, TiPlotLayoutSide::Top, TiPlotLayoutSide::Bottom}) {
                const TiPlotLayoutList& list = layout.SideList(side);
                for (int i = 0; i < list.Count(); ++i)
                    EXPECT_EQ(list.Key(i).substr(0, 3), list.Object(i)->GetZOrderString()) << list.Object(i)->Name();
                sided += std::size_t(list.Count());
            }
            EXPECT_EQ(sided, std::size_t(std::count_if(records.begin(), records.end(), [&](const TPlacedRecord& r) {
                          return !r.dataView && !isPlaceholder(r.object);
                      })));
        }
}

TEST(LayoutLevels, UniqueCountReadsTheLeadingLevelOfEachKey)
{
    struct Case {
        std::vector<std::string> keys;
        int count;
    };
    const Case cases[] = {
        {{}, 0},
        {{"000000", "000050", "001000"}, 2},
        {{"002000", "002050", "003000", "010000"}, 3},
        // A negative level gives a key without a number: it starts a level of its own.
        {{"-01000", "000000", "001000"}, 3},
    };
    for (const Case& c : cases) {
        TiPlotLayoutList list;
        for (const std::string& key : c.keys)
            list.Append(key, nullptr);
        EXPECT_EQ(TiPlotLayoutManager::GetUniqueCount(list), c.count) << testing::PrintToString(c.keys);
    }
}

// ---------------------------------------------------------------------------------------------
// The layout pass: 600 x 400, lowered border (2 pixels), outer margins of 5

struct Placed {
    TiPlotObjectKind kind;
    bool horizontal;
    int zOrder;
    double start, stop;
    int depth, guard;
    bool visible;
    TRect expected;
};

struct LayoutCase {
    const char* name;
    std::vector<Placed> objects;
};

void RunLayoutCase(const LayoutCase& c)
{
    SCOPED_TRACE(c.name);
    TiPlotComponent plot(nullptr);
    plot.SetBounds(0, 0, 600, 400);
    plot.DisableLayoutManager();
    std::vector<TTestBox*> boxes;
    for (const Placed& p : c.objects) {
        auto* box = dynamic_cast<TTestBox*>(
            plot.MasterManager().ManagerOf(p.kind)->GetObject(plot.MasterManager().AddObject(p.kind)));
        ASSERT_NE(box, nullptr);
        box->SetHorizontal(p.horizontal);
        box->SetZOrder(p.zOrder);
        box->SetStartStopPercent(p.start, p.stop);
        box->Depth = p.depth;
        box->Guard = p.guard;
        box->SetVisible(p.visible);
        boxes.push_back(box);
    }
    plot.EnableLayoutManager();
    TBitmap bitmap;
    bitmap.SetSize(600, 400);
    plot.CalcLayout(bitmap.Canvas());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TRect r = boxes[i]->GetDrawRect();
        const TRect e = c.objects[i].expected;
        EXPECT_EQ(r, e) << "object " << i << ": got (" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom
                        << ") expected (" << e.Left << ", " << e.Top << ", " << e.Right << ", " << e.Bottom << ")";
    }
}

TEST_F(LayoutTest, RectanglesOfObjectSets)
{
    using K = TiPlotObjectKind;
    const LayoutCase cases[] = {
        // Insets: depth + border + margin. Data view (47, 27, 542, 362).
        {"one object per side",
         {{K::Legend, true, 0, 0, 100, 30, 0, true, {47, 362, 542, 392}},
          {K::Legend, false, 0, 0, 100, 40, 0, true, {7, 27, 47, 362}},
          // A label spans the control less the border and the margins, not the data view.
          {K::Label, true, 2, 0, 100, 20, 0, true, {7, 7, 595, 27}},
          {K::Table, false, 2, 0, 100, 50, 0, true, {542, 27, 592, 362}}}},
        // Two legends share level 0 (0..50, 50..100): one band as deep as the deeper, no guard
        // at the shared end; the guards of the free ends widen the left and right insets.
        // Data view (17, 7, 582, 327); 565 * 0.5 rounds half to even.
        {"stacked percentages and two levels",
         {{K::Legend, true, 0, 0, 50, 30, 10, true, {17, 352, 299, 392}},
          {K::Legend, true, 0, 50, 100, 40, 10, true, {299, 352, 582, 392}},
          {K::Legend, true, 1, 0, 100, 25, 0, true, {17, 327, 582, 352}}}},
        // A hidden object claims no band; it is still spanned along its side.
        {"hidden objects",
         {{K::Legend, false, 0, 0, 100, 40, 0, true, {7, 7, 47, 392}},
          {K::Legend, false, 1, 0, 100, 100, 0, false, {0, 7, 0, 392}}}},
        // A toolbar alone on top sits on the border and the top inset takes the vertical
        // objects' end guard; a zero-depth legend gets a zero-width band.
        {"zero sizes and a toolbar on top",
         {{K::ToolBar, true, 3, 0, 100, 36, 0, true, {2, 2, 597, 38}},
          {K::Legend, false, 0, 0, 100, 0, 8, true, {7, 51, 7, 384}}}},
        // Half a side: Top = Bottom - Round(DVH / 2). Data view (47, 7, 592, 392).
        {"a vertical half span", {{K::Legend, false, 0, 0, 50, 40, 0, true, {7, 200, 47, 392}}}},
    };
    for (const LayoutCase& c : cases)
        RunLayoutCase(c);
}

}  // namespace
