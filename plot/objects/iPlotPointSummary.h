#pragma once
// TiPlotPointSummary: the lowest and highest Y of each block of consecutive points of a point
// list, kept between frames so that a frame of a million points reads a pixel column's
// extremes from a few blocks instead of from every point. Blocks are aligned to a point's
// number counted over every point the list ever held, so a ring dropping its oldest points
// keeps the blocks of the points it still holds. A block takes two values of the list's own
// precision: 16 bytes, or 8 for a list of singles, whose points take 8 or 4. Blocks holding a
// Null or Empty point, rare in most lists, are listed apart.
//
//     TiPlotPointSummary& summary = list.Summary();
//     summary.Update(list);                       // extends over points added since
//     if (summary.XOrdered(a, b) && !summary.HasGaps(a, b))
//         summary.YRange(list, a, b, low, high);  // as a pass over points a .. b finds them

#include "plot/objects/iPlotObjectsLayer.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <limits>
#include <type_traits>
#include <vector>

class TiPlotDataCustomList;

class TiPlotPointSummary {
public:
    // Larger blocks cost less memory and make a frame read more points one by one at each
    // pixel column's ends, where a live chart of many channels spends its time.
    static constexpr int kBlockSize = 16;

    // Brings the summary up to the list's points: extends it over the points added since the
    // last call and starts over after any other change to the points.
    void Update(const TiPlotDataCustomList& List);
    // Whether the X values of points First .. Last (indexes of the list as last updated)
    // never decrease. Conservative: a decrease after Last also answers false.
    bool XOrdered(int First, int Last) const;
    // Whether any point of First .. Last, or another point of the blocks holding them, is
    // Null or Empty.
    bool HasGaps(int First, int Last) const;
    // The lowest and highest Y of points First .. Last, none of them Null or Empty, as a pass
    // that starts from Min = 1e301 and Max = -1e301 and skips NaN finds them.
    void YRange(const TiPlotDataCustomList& List, int First, int Last, double& Min, double& Max) const;
    // Asks the processor to start fetching the kept extremes of the blocks holding points
    // First .. First + Count - 1 (clipped to the points kept), so that folding them later
    // does not wait on memory. Only a hint.
    void Prefetch(int First, int Count) const;
    // Folds the kept extremes of the whole blocks First .. End - 1 (both on block boundaries,
    // First below End, none of the points Null or Empty) into Min and Max, as a pass over
    // those points would go on from them.
    void FoldWholeBlocksY(int First, int End, double& Min, double& Max) const;

private:
    // A block's extremes start where a pass starts. Singles never reach 1e301, so for them an
    // infinite start, which a single holds, compares as 1e301 does.
    template <typename Value>
    struct TBlock {
        static constexpr Value kNone = std::is_same_v<Value, float> ? std::numeric_limits<float>::infinity() : 1e301;
        Value Min = kNone;
        Value Max = -kNone;
    };
    // The blocks from m_firstBlock on, in a ring of slots that a list dropping its oldest
    // points reuses: a frame folds thousands of runs of blocks, and a run of slots that lie
    // side by side folds in a plain loop where a deque's steps test for its chunks' ends.
    template <typename Value>
    class TBlocks {
    public:
        std::size_t Count() const { return m_count; }
        // Blocks index .. index + count - 1 (count above 0) lie in at most two runs of slots:
        // visit(pointer, length) sees each, in order.
        template <typename TVisit>
        void ForRuns(std::size_t index, std::size_t count, TVisit&& visit) const
        {
            const std::size_t slot = Slot(index);
            const std::size_t first = std::min(count, m_slots.size() - slot);
            visit(m_slots.data() + slot, first);
            if (first < count)
                visit(m_slots.data(), count - first);
        }
        TBlock<Value>& operator[](std::size_t index) { return m_slots[Slot(index)]; }
        const TBlock<Value>& operator[](std::size_t index) const { return m_slots[Slot(index)]; }
        void DropFront(std::size_t count);
        // Appends blocks that start where a pass starts, up to `count` blocks in all.
        void GrowTo(std::size_t count);
        void Clear();

    private:
        std::size_t Slot(std::size_t index) const
        {
            const std::size_t slot = m_head + index;
            return slot < m_slots.size() ? slot : slot - m_slots.size();
        }

        std::vector<TBlock<Value>> m_slots;
        std::size_t m_head = 0;
        std::size_t m_count = 0;
    };

    void Restart(const TiPlotDataCustomList& list, long long firstNumber);
    void Extend(const TiPlotDataCustomList& list, long long firstNumber, long long endNumber);
    // Extend for the blocks of the list's precision; the blocks run from m_firstBlock on.
    template <typename Value>
    void ExtendBlocks(TBlocks<Value>& blocks, const TiPlotDataCustomList& list, long long firstNumber,
                      long long endNumber);
    template <typename Value>
    void PrefetchBlocks(const TBlocks<Value>& blocks, long long first, long long last) const;
    template <typename Value>
    void FoldBlocks(const TBlocks<Value>& blocks, long long first, long long end, double& min, double& max) const;
    std::size_t BlockCount() const { return m_singles ? m_singleBlocks.Count() : m_blocks.Count(); }
    // The points of a block from list index `first` on, the first of them numbered `number`,
    // read one by one: their gaps and X out of order noted, their Y folded into min and max.
    void ScanBlockPoints(const TiPlotDataCustomList& list, int first, long long number, int count, bool& havePrevious,
                         double& previousX, double& min, double& max);
    // Records a Null or Empty point; points are noted in the order of their numbers.
    void NoteGap(long long number);
    // Extremes of the points of one block's part First .. Last, read from the list.
    void ScanY(const TiPlotDataCustomList& list, int first, int last, double& min, double& max) const;

    // One of the two holds the blocks, as the list's values are doubles or singles.
    bool m_singles = false;
    TBlocks<double> m_blocks;
    TBlocks<float> m_singleBlocks;
    long long m_firstBlock = 0;
    // The number of the list's point 0 and one past its last point, as last updated.
    long long m_firstNumber = 0;
    long long m_endNumber = 0;
    // The latest point whose X is below (or not comparable with) the X before it.
    long long m_lastDisorder = -1;
    // The latest Null or Empty point, and the numbers of the blocks that hold one, ascending.
    long long m_lastGap = -1;
    std::deque<long long> m_gapBlocks;
    unsigned long long m_changes = ~0ULL;
};
