#include "plot/objects/iPlotFastColumns.h"

#include "tests/plot/ChannelTestSupport.h"

#include "plot/objects/iPlotDataCompactList.h"
#include "plot/objects/iPlotDataNullList.h"

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kBeforeX = std::numeric_limits<int>::min();
constexpr int kAfterX = std::numeric_limits<int>::max();

// What the engine hands on of one column, and where a stretch of trace ends (Break).
struct Column {
    bool Break = false;
    int XPixel = 0;
    double X = 0, MinY = 0, MaxY = 0, FirstY = 0, LastY = 0, LastX = 0;

    bool operator==(const Column&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Column& c)
{
    if (c.Break)
        return out << "break";
    return out << "{pixel " << c.XPixel << ", X " << c.X << " .. " << c.LastX << ", Y " << c.MinY << " .. " << c.MaxY
               << ", first " << c.FirstY << ", last " << c.LastY << "}";
}

Column Of(const TiPlotMinMaxPoint& p) { return {false, p.XPixel, p.X, p.MinY, p.MaxY, p.FirstY, p.LastY, p.LastX}; }

}  // namespace

// The engine between a point list and two axes, with no channel: X 0 .. 100 over pixels
// 100 .. 500 and Y 0 .. 100 over 450 .. 50, the axes of the channel tests.
class FastColumnsTest : public testing::Test {
protected:
    FastColumnsTest()
    {
        m_bitmap.SetSize(640, 480);
        m_xAxis.SetTrackingEnabled(false);
        m_xAxis.SetDrawRect({100, 400, 500, 440});
        m_xAxis.CalcTicks(m_bitmap.Canvas());
        m_yAxis.SetTrackingEnabled(false);
        m_yAxis.SetDrawRect({20, 50, 80, 450});
        m_yAxis.CalcTicks(m_bitmap.Canvas());
    }

    // The columns of points First .. Last in the order handed on, each once, with the ends of
    // stretches.
    std::vector<Column> Reduce(TiPlotDataCustomList& list, int first, int last, bool fromKeptExtremes,
                               bool clipY = false)
    {
        std::vector<Column> columns;
        TiPlotFastColumns engine(list, m_xAxis, m_yAxis, clipY);
        // C waits to be handed on again as A; where it is empty the stretch ends.
        engine.Reduce(first, last, fromKeptExtremes,
                      [&](const TiPlotMinMaxPoint& A, const TiPlotMinMaxPoint& B, const TiPlotMinMaxPoint& C) {
                          for (const TiPlotMinMaxPoint* p : {&A, &B})
                              if (!p->Empty)
                                  columns.push_back(Of(*p));
                          if (C.Empty)
                              columns.push_back({true});
                      });
        return columns;
    }
    int PX(double x) const { return m_xAxis.PositionToPixels(x); }

    TBitmap m_bitmap;
    ChannelHost m_host;
    static void Ignore(TObject*) {}
    TiPlotXAxis m_xAxis{&m_host, Ignore, Ignore, Ignore, Ignore};
    TiPlotYAxis m_yAxis{&m_host, Ignore, Ignore, Ignore, Ignore};
};

TEST_F(FastColumnsTest, PointsGatherIntoTheirPixelColumns)
{
    TiPlotDataNullList list;
    list.Add(-5, 7, false, false);  // beyond the X range: a column of its own
    list.Add(-1, 9, false, false);
    list.Add(0, 40, false, false);    // pixel 100
    list.Add(0.1, 20, false, false);  // 100.4: pixel 100
    list.Add(0.12, 0, false, true);   // Empty: skipped
    list.Add(0.2, 30, false, false);  // 100.8: pixel 101
    list.Add(0.3, 0, true, false);    // Null: the stretch ends
    list.Add(50, 60, false, false);
    list.Add(100, 70, false, false);    // the edge's pixel
    list.Add(100.1, 80, false, false);  // beyond it: apart from the edge column
    const std::vector<Column> expected = {
        {false, kBeforeX, -5, 7, 9, 7, 9, -1},          {false, 100, 0, 20, 40, 40, 20, 0.1},
        {false, 101, 0.2, 30, 30, 30, 30, 0.2},         {true},
        {false, 300, 50, 60, 60, 60, 60, 50},           {false, 500, 100, 70, 70, 70, 70, 100},
        {false, kAfterX, 100.1, 80, 80, 80, 80, 100.1}, {true},
    };
    EXPECT_EQ(Reduce(list, 0, list.Count() - 1, false), expected);
    EXPECT_EQ(Reduce(list, 0, list.Count() - 1, true), expected);
    // A window of the list: its first point starts the first column.
    const std::vector<Column> window = {
        {false, 100, 0.1, 20, 20, 20, 20, 0.1}, {false, 101, 0.2, 30, 30, 30, 30, 0.2}, {true}};
    EXPECT_EQ(Reduce(list, 3, 5, false), window);
}

// Random points in X order, many to a column: each column holds exactly the run of points
// that PositionToPixels puts on its pixel, with their extremes, first and last values, read
// point by point or from the kept extremes alike; a Null point ends a stretch.
TEST_F(FastColumnsTest, ColumnsHoldTheirPointsExtremesReadEitherWay)
{
    std::mt19937 random(20261212);
    for (const bool compact : {false, true}) {
        for (const int count : {1, 2, 31, 1000, 40000}) {
            for (const int gapPercent : {0, 1}) {
                SCOPED_TRACE(testing::Message() << (compact ? "compact" : "standard") << ", " << count
                                                << " points, gaps " << gapPercent << "%");
                std::unique_ptr<TiPlotDataCustomList> list;
                if (compact)
                    list = std::make_unique<TiPlotDataCompactList>();
                else
                    list = std::make_unique<TiPlotDataNullList>();
                // X from beyond the left end to beyond the right end, now and then repeated.
                std::vector<Column> expected;
                Column* open = nullptr;
                double x = -20, y = 50;
                for (int i = 0; i < count; ++i) {
                    if (random() % 4 != 0)
                        x += 140.0 / count;
                    y = std::clamp(y + std::uniform_real_distribution<double>(-3, 3)(random), -20.0, 120.0);
                    const int kind = int(random() % 100);
                    const bool null = gapPercent > 0 && kind < gapPercent;
                    const bool empty = gapPercent > 0 && !null && kind < 2 * gapPercent;
                    list->Add(x, y, null, empty);
                    // What the list holds: the compact list keeps singles and no flags.
                    const double heldX = list->GetX(i), heldY = list->GetY(i);
                    if (empty && !compact)
                        continue;
                    if (null && !compact) {
                        expected.push_back({true});
                        open = nullptr;
                        continue;
                    }
                    const int pixel = heldX < m_xAxis.Min() ? kBeforeX : heldX > m_xAxis.GetMax() ? kAfterX : PX(heldX);
                    if (!open || open->XPixel != pixel) {
                        expected.push_back({false, pixel, heldX, heldY, heldY, heldY, heldY, heldX});
                        open = &expected.back();
                    }
                    open->MinY = std::min(open->MinY, heldY);
                    open->MaxY = std::max(open->MaxY, heldY);
                    open->LastY = heldY;
                    open->LastX = heldX;
                }
                expected.push_back({true});
                // Null points in a row, or one at the start, end no column: one break stands
                // for them.
                auto breaksMerged = [](const std::vector<Column>& columns) {
                    std::vector<Column> merged{{true}};
                    for (const Column& c : columns)
                        if (!c.Break || !merged.back().Break)
                            merged.push_back(c);
                    return merged;
                };
                // Clipped to the Y range or not, the columns hold the same points.
                for (const bool clipY : {false, true})
                    for (const bool fromKeptExtremes : {false, true})
                        EXPECT_EQ(breaksMerged(Reduce(*list, 0, count - 1, fromKeptExtremes, clipY)),
                                  breaksMerged(expected))
                            << (clipY ? "clipped, " : "")
                            << (fromKeptExtremes ? "from kept extremes" : "point by point");
            }
        }
    }
}
