#include "plot/objects/iPlotPointSummary.h"

#include "plot/objects/iPlotDataCompactList.h"
#include "plot/objects/iPlotDataNullList.h"
#include "plot/objects/iPlotTraceDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <utility>

namespace {

// The same bits, so that -0 and 0 (and NaN) count as different answers.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// The extremes read from blocks must be the very values a point-by-point pass finds, with
// NaN skipped, signed zeros in the order met, and values beyond the pass's starting extremes;
// also where whole blocks are folded on from extremes found before them.
TEST(PointSummary, YRangeIsWhatAPassOverThePointsFinds)
{
    const double specials[] = {
        std::numeric_limits<double>::quiet_NaN(), -0.0, 0.0, 1e305, -1e305, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()};
    std::mt19937 random(20261211);
    for (const bool compact : {false, true}) {
        for (const int ring : {0, 700}) {
            SCOPED_TRACE(testing::Message() << (compact ? "compact" : "standard") << ", ring " << ring);
            std::unique_ptr<TiPlotDataCustomList> list;
            if (compact)
                list = std::make_unique<TiPlotDataCompactList>();
            else
                list = std::make_unique<TiPlotDataNullList>();
            list->SetRingBufferSize(ring);
            TiPlotPointSummary summary;
            for (int round = 0; round < 4; ++round) {
                // Every other round holds nothing above zero, so that which zero a range's
                // highest value is depends on the order the zeros were met in.
                const bool zerosOnTop = round % 2 == 1;
                for (int i = 0; i < 500; ++i) {
                    const int kind = int(random() % 40);
                    double y = kind < 7 ? specials[kind] : std::uniform_real_distribution<double>(-5, 5)(random);
                    if (zerosOnTop && !(y <= 0))
                        y = random() % 2 ? -0.0 : 0.0;
                    list->Add(list->Count(), y, false, false);
                }
                summary.Update(*list);
                for (int probe = 0; probe < 300; ++probe) {
                    int first = int(random() % list->Count()), last = int(random() % list->Count());
                    if (first > last)
                        std::swap(first, last);
                    TiPlotMinMaxPoint pass;
                    for (int i = first; i <= last; ++i)
                        pass.AddData(0, list->GetY(i), 0);
                    double min, max;
                    summary.YRange(*list, first, last, min, max);
                    ASSERT_TRUE(SameBits(min, pass.MinY) && SameBits(max, pass.MaxY))
                        << first << " .. " << last << ": " << min << ", " << max << " instead of " << pass.MinY << ", "
                        << pass.MaxY;
                    // The whole blocks inside the range, folded on from what a pass over the
                    // points before them found, go on as the pass goes on over their points.
                    constexpr int B = TiPlotPointSummary::kBlockSize;
                    const long long number = list->FirstPointNumber();
                    const int wholeFirst = first + int((B - (number + first) % B) % B);
                    const int wholeEnd = last + 1 - int((number + last + 1) % B);
                    if (wholeFirst >= wholeEnd)
                        continue;
                    TiPlotMinMaxPoint head;
                    for (int i = first; i < wholeFirst; ++i)
                        head.AddData(0, list->GetY(i), 0);
                    TiPlotMinMaxPoint through;
                    through.AssignDown(head);
                    for (int i = wholeFirst; i < wholeEnd; ++i)
                        through.AddData(0, list->GetY(i), 0);
                    min = head.MinY;
                    max = head.MaxY;
                    summary.FoldWholeBlocksY(wholeFirst, wholeEnd, min, max);
                    ASSERT_TRUE(SameBits(min, through.MinY) && SameBits(max, through.MaxY))
                        << "whole blocks " << wholeFirst << " .. " << wholeEnd - 1 << ": " << min << ", " << max
                        << " instead of " << through.MinY << ", " << through.MaxY;
                }
                // A hint to fetch any range, inside the points or not, changes nothing.
                for (const auto& [from, count] : {std::pair{-50, 20},
                                                  {-5, 100},
                                                  {0, 0},
                                                  {list->Count() - 3, 50},
                                                  {list->Count() + 10, 5},
                                                  {7, list->Count() * 2}})
                    summary.Prefetch(from, count);
            }
        }
    }
}

// The kept extremes live in a ring of slots that a ring of points reuses block by block: as
// both rings wrap, read each frame in batches of any size, and as the list starts over
// shorter or longer, every whole block still folds to what a pass over its points finds.
TEST(PointSummary, BlocksFoldAsTheirRingWraps)
{
    constexpr int B = TiPlotPointSummary::kBlockSize;
    std::mt19937 random(20261212);
    for (const int ring : {5 * B, 7 * B + 5, 40 * B}) {
        SCOPED_TRACE(testing::Message() << "ring " << ring);
        TiPlotDataNullList list;
        list.SetRingBufferSize(ring);
        TiPlotPointSummary summary;
        long long added = 0;
        for (int frame = 0; frame < 300; ++frame) {
            if (frame == 150) {
                // Starting over keeps the slots for the points read again.
                list.Clear();
                added = 0;
            }
            for (const int end = int(added) + 1 + int(random() % (3 * B)); added < end; ++added)
                list.Add(double(added), std::uniform_real_distribution<double>(-5, 5)(random), false, false);
            summary.Update(list);
            const long long number = list.FirstPointNumber();
            const int wholeFirst = int((B - number % B) % B);
            const int wholeEnd = list.Count() - int((number + list.Count()) % B);
            for (int first = wholeFirst; first < wholeEnd; first += B) {
                const int end = first + B * (1 + int(random() % 4));
                if (end > wholeEnd)
                    break;
                TiPlotMinMaxPoint pass;
                for (int i = first; i < end; ++i)
                    pass.AddData(0, list.GetY(i), 0);
                double min = 1e301, max = -1e301;
                summary.FoldWholeBlocksY(first, end, min, max);
                ASSERT_TRUE(SameBits(min, pass.MinY) && SameBits(max, pass.MaxY))
                    << "frame " << frame << ", points " << first << " .. " << end - 1;
            }
        }
    }
}

// What the fast trace asks before reading extremes follows every kind of change to the list.
TEST(PointSummary, OrderAndGapsFollowTheList)
{
    TiPlotDataNullList list;
    for (int i = 0; i < 100; ++i)
        list.Add(i, i % 7, false, false);
    TiPlotPointSummary summary;
    summary.Update(list);
    EXPECT_TRUE(summary.XOrdered(0, 99));
    EXPECT_FALSE(summary.HasGaps(0, 99));

    list.SetX(50, 10);  // steps back
    summary.Update(list);
    EXPECT_FALSE(summary.XOrdered(0, 99));
    EXPECT_TRUE(summary.XOrdered(51, 99));

    list.SetNull(70, true);
    summary.Update(list);
    EXPECT_TRUE(summary.HasGaps(60, 80));
    EXPECT_FALSE(summary.HasGaps(0, 40));

    // The oldest points go: indexes move, the answers stay with the points.
    list.DeletePoints(60);
    summary.Update(list);
    EXPECT_TRUE(summary.XOrdered(0, 39));
    EXPECT_TRUE(summary.HasGaps(5, 15));

    list.Clear();
    for (int i = 0; i < 40; ++i)
        list.Add(i, i, false, false);
    summary.Update(list);
    EXPECT_TRUE(summary.XOrdered(0, 39));
    EXPECT_FALSE(summary.HasGaps(0, 39));
    double min, max;
    summary.YRange(list, 3, 30, min, max);
    EXPECT_EQ(min, 3);
    EXPECT_EQ(max, 30);
}

// A gap counts for the whole block that holds it and for no other block, also after the
// blocks before it were dropped.
TEST(PointSummary, GapsCountOnlyForTheBlocksHoldingThem)
{
    constexpr int B = TiPlotPointSummary::kBlockSize;
    TiPlotDataNullList list;
    for (int i = 0; i < 12 * B; ++i)
        list.Add(i, i, i == 10, i == 9 * B + 12);
    TiPlotPointSummary summary;
    summary.Update(list);
    struct Case {
        const char* Name;
        int First, Last;
        bool Gaps;
    };
    const Case cases[] = {
        {"the first gap's block", 0, B - 1, true},
        {"the blocks between the gaps", B, 9 * B - 1, false},
        // A point that shares its block with a gap answers as the gap.
        {"one point into the second gap's block", B, 9 * B, true},
        {"the blocks after the last gap", 10 * B, 12 * B - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(summary.HasGaps(c.First, c.Last), c.Gaps);
    }
    // The first gap's block dropped, the second gap moves with its points.
    list.DeletePoints(2 * B);
    summary.Update(list);
    EXPECT_FALSE(summary.HasGaps(0, 7 * B - 1));
    EXPECT_TRUE(summary.HasGaps(0, 7 * B));
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct TScanPoint {
    double X, Y;
    bool Null, Empty;
};

// The scan as its definition reads: every point one by one, from the extremes given.
void ScanPointByPoint(const TiPlotDataCustomList& list, int first, int count, int firstBlock, int blockSize,
                      double previousX, TiPlotDataCustomList::TBlockScan* scans)
{
    TiPlotDataCustomList::TBlockScan* scan = scans;
    for (int i = first, left = firstBlock; i < first + count; ++i) {
        double x, y;
        bool empty, null;
        list.GetXYEmptyNull(i, x, y, empty, null);
        scan->Max = y > scan->Max ? y : scan->Max;
        scan->Min = y < scan->Min ? y : scan->Min;
        scan->Gap = scan->Gap || empty || null;
        scan->Disorder = scan->Disorder || !(x >= previousX);
        scan->LastX = previousX = x;
        if (--left == 0) {
            ++scan;
            left = blockSize;
        }
    }
}

}  // namespace

// The standard list scans its blocks' records where they lie, two at a time; whatever the
// points hold (gaps, NaN and infinite values, signed zeros, X out of order or not comparable),
// wherever the blocks start and end, and across a ring's wrap, each block's scan is exactly
// what the point-by-point definition and the generic scan of other lists give.
TEST(PointSummary, FastBlockScanIsThePointByPointScan)
{
    struct Case {
        const char* Name;
        int Points;
        int Ring;
        TScanPoint (*Point)(int i);
    };
    const Case cases[] = {
        {"ascending, no gap", 70, 0,
         [](int i) {
             return TScanPoint{double(i), std::sin(i * 0.7), false, false};
         }},
        {"Null and Empty points", 70, 0,
         [](int i) {
             return TScanPoint{double(i), double(i % 9), i % 13 == 0, i % 17 == 16};
         }},
        {"NaN and infinite Y", 70, 0,
         [](int i) {
             const double ys[] = {kNaN, 1, -kInf, kInf, 2, kNaN, -3, 0};
             return TScanPoint{double(i), ys[i % 8], false, false};
         }},
        {"signed zeros as the extremes", 70, 0,
         [](int i) {
             return TScanPoint{double(i), i % 3 == 0 ? -0.0 : 0.0, false, false};
         }},
        {"X steps back", 70, 0,
         [](int i) {
             return TScanPoint{double(i % 23), 1.0 * i, false, false};
         }},
        {"X equal, NaN and infinite", 70, 0,
         [](int i) {
             const double xs[] = {-kInf, -kInf, 0, 0, kInf, kInf, kNaN, 5};
             return TScanPoint{xs[i % 8], double(-i), false, false};
         }},
        {"everything in a ring that wrapped", 120, 37,
         [](int i) {
             const double ys[] = {kNaN, -0.0, 0.0, 1e305, -1e305, kInf, -kInf, 4};
             return TScanPoint{double(i % 29), ys[i % 8], i % 31 == 5, i % 41 == 7};
         }},
    };
    const double extremes[][2] = {{1e301, -1e301}, {0.0, -0.0}, {-0.0, 0.0}, {-2, 2}};
    for (const Case& c : cases) {
        TiPlotDataNullList list;
        list.SetRingBufferSize(c.Ring);
        for (int i = 0; i < c.Points; ++i) {
            const TScanPoint p = c.Point(i);
            list.Add(p.X, p.Y, p.Null, p.Empty);
        }
        for (const int first : {0, 1, 5, 16}) {
            for (const int count : {1, 2, 15, 16, 17, 33, list.Count() - first}) {
                if (first + count > list.Count())
                    continue;
                for (const int firstBlock : {1, 3, 16}) {
                    for (const auto& [min, max] : extremes) {
                        for (const double previousX : {-kInf, 3.0, kNaN}) {
                            SCOPED_TRACE(testing::Message() << c.Name << ": points " << first << " + " << count
                                                            << ", first block " << firstBlock << ", from " << min
                                                            << " / " << max << ", X before " << previousX);
                            constexpr int kBlocks = 80;
                            TiPlotDataCustomList::TBlockScan fast[kBlocks], generic[kBlocks], plain[kBlocks];
                            for (auto* scans : {fast, generic, plain})
                                for (int k = 0; k < kBlocks; ++k)
                                    scans[k] = {.Min = min, .Max = max};
                            constexpr int B = TiPlotPointSummary::kBlockSize;
                            list.ScanBlocks(first, count, firstBlock, B, previousX, fast);
                            list.TiPlotDataCustomList::ScanBlocks(first, count, firstBlock, B, previousX, generic);
                            ScanPointByPoint(list, first, count, firstBlock, B, previousX, plain);
                            const int blocks = count <= firstBlock ? 1 : 2 + (count - firstBlock - 1) / B;
                            for (int k = 0; k < blocks; ++k) {
                                for (const auto* scans : {fast, generic}) {
                                    ASSERT_TRUE(SameBits(scans[k].Min, plain[k].Min) &&
                                                SameBits(scans[k].Max, plain[k].Max))
                                        << "block " << k << ": " << scans[k].Min << ", " << scans[k].Max
                                        << " instead of " << plain[k].Min << ", " << plain[k].Max;
                                    ASSERT_EQ(scans[k].Gap, plain[k].Gap) << "block " << k;
                                    ASSERT_EQ(scans[k].Disorder, plain[k].Disorder) << "block " << k;
                                    ASSERT_TRUE(SameBits(scans[k].LastX, plain[k].LastX)) << "block " << k;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
