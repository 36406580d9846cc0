#include "plot/objects/iPlotPointSummary.h"

#include "platform/core/Assert.h"
#include "plot/objects/iPlotDataCustomList.h"

#include <algorithm>
#include <span>

namespace {

// Block numbers of point numbers, never negative.
long long BlockNumber(long long pointNumber) { return pointNumber / TiPlotPointSummary::kBlockSize; }

// The same comparisons as the column accumulator's, so that NaN is skipped and of equal
// extremes the first one seen stays.
void Fold(double y, double& min, double& max)
{
    if (y > max)
        max = y;
    if (y < min)
        min = y;
}

}  // namespace

void TiPlotPointSummary::Update(const TiPlotDataCustomList& List)
{
    const long long first = List.FirstPointNumber();
    const long long end = first + List.Count();
    if (List.Changes() != m_changes || first > m_endNumber || end < m_endNumber) {
        m_changes = List.Changes();
        Restart(List, first);
    }
    const long long dropped = std::min<long long>(BlockNumber(first) - m_firstBlock, (long long)BlockCount());
    if (dropped > 0) {
        if (m_singles)
            m_singleBlocks.DropFront(std::size_t(dropped));
        else
            m_blocks.DropFront(std::size_t(dropped));
        m_firstBlock += dropped;
    }
    while (!m_gapBlocks.empty() && m_gapBlocks.front() < m_firstBlock)
        m_gapBlocks.pop_front();
    Extend(List, first, end);
    m_firstNumber = first;
    PRAVIX_ASSERT(m_endNumber == end, "the kept extremes cover every point of the list");
}

void TiPlotPointSummary::Restart(const TiPlotDataCustomList& list, long long firstNumber)
{
    m_singles = list.HoldsSingleY();
    // The blocks of the list's precision keep their slots for the points read again.
    if (m_singles) {
        m_blocks = {};
        m_singleBlocks.Clear();
    } else {
        m_singleBlocks = {};
        m_blocks.Clear();
    }
    m_firstBlock = BlockNumber(firstNumber);
    m_endNumber = firstNumber;
    m_lastDisorder = -1;
    m_lastGap = -1;
    m_gapBlocks.clear();
}

void TiPlotPointSummary::Extend(const TiPlotDataCustomList& list, long long firstNumber, long long endNumber)
{
    if (m_singles)
        ExtendBlocks(m_singleBlocks, list, firstNumber, endNumber);
    else
        ExtendBlocks(m_blocks, list, firstNumber, endNumber);
}

template <typename Value>
void TiPlotPointSummary::ExtendBlocks(TBlocks<Value>& blocks, const TiPlotDataCustomList& list, long long firstNumber,
                                      long long endNumber)
{
    using TBlockCut = TiPlotDataCustomList::TBlockCut;
    if (m_endNumber >= endNumber)
        return;
    bool havePrevious = m_endNumber > firstNumber;
    double previousX = havePrevious ? list.GetX(int(m_endNumber - 1 - firstNumber)) : 0;
    // Every block the new points reach, made at once.
    blocks.GrowTo(std::size_t(BlockNumber(endNumber - 1) - m_firstBlock + 1));
    // The blocks' points are scanned a run of blocks at a time, in one pass that copies
    // nothing; only a block that holds a gap or an X out of order, rare in most lists, is read
    // again point by point.
    constexpr int kRunBlocks = 64;
    TiPlotDataCustomList::TBlockScan scans[kRunBlocks];
    auto index = std::size_t(BlockNumber(m_endNumber) - m_firstBlock);
    while (m_endNumber < endNumber) {
        // The points the block of m_endNumber still takes.
        const int firstBlockCount = int(kBlockSize - m_endNumber % kBlockSize);
        const long long runEnd = std::min(endNumber, m_endNumber + firstBlockCount + (kRunBlocks - 1) * kBlockSize);
        const int first = int(m_endNumber - firstNumber), count = int(runEnd - m_endNumber);
        const int runBlocks = TBlockCut::Blocks(count, firstBlockCount, kBlockSize);
        PRAVIX_ASSERT(runBlocks <= kRunBlocks, "a run ends where its blocks' scans do");
        const auto run = std::span(scans).first(std::size_t(runBlocks));
        // The first block may go on from points read before; the others start afresh.
        run[0] = {.Min = blocks[index].Min, .Max = blocks[index].Max};
        for (TiPlotDataCustomList::TBlockScan& scan : run.subspan(1))
            scan = {.Min = TBlock<Value>::kNone, .Max = -TBlock<Value>::kNone};
        // No point before the first: nothing for its X to be out of order with.
        list.ScanBlocks(first, count, firstBlockCount, kBlockSize,
                        havePrevious ? previousX : -std::numeric_limits<double>::infinity(), run);
        int blockFirst = first;
        TBlockCut(firstBlockCount, kBlockSize).Cut(count, [&](int k, int blockCount) {
            const TiPlotDataCustomList::TBlockScan& scan = run[std::size_t(k)];
            TBlock<Value>& block = blocks[index + std::size_t(k)];
            if (scan.Gap || scan.Disorder) {
                double min = block.Min, max = block.Max;
                ScanBlockPoints(list, blockFirst, firstNumber + blockFirst, blockCount, havePrevious, previousX, min,
                                max);
                block = {Value(min), Value(max)};
            } else {
                // A list of singles gives singles: the narrowing is exact.
                block = {Value(scan.Min), Value(scan.Max)};
                previousX = scan.LastX;
                havePrevious = true;
            }
            blockFirst += blockCount;
        });
        index += run.size();
        m_endNumber = runEnd;
    }
}

void TiPlotPointSummary::ScanBlockPoints(const TiPlotDataCustomList& list, int first, long long number, int count,
                                         bool& havePrevious, double& previousX, double& min, double& max)
{
    double xs[kBlockSize], ys[kBlockSize];
    bool empties[kBlockSize], nulls[kBlockSize];
    list.ReadXYEmptyNull(first, count, xs, ys, empties, nulls);
    for (int k = 0; k < count; ++k) {
        if (empties[k] || nulls[k])
            NoteGap(number + k);
        else
            Fold(ys[k], min, max);
        if (havePrevious && !(xs[k] >= previousX))
            m_lastDisorder = number + k;
        previousX = xs[k];
        havePrevious = true;
    }
}

bool TiPlotPointSummary::XOrdered(int First, int Last) const
{
    // A decrease at a point breaks the order between it and the point before it.
    return Last <= First || m_lastDisorder <= m_firstNumber + First;
}

bool TiPlotPointSummary::HasGaps(int First, int Last) const
{
    const long long first = BlockNumber(m_firstNumber + First);
    // Most lists hold no gap at all, or none lately.
    if (m_lastGap < first * kBlockSize)
        return false;
    const auto gap = std::lower_bound(m_gapBlocks.begin(), m_gapBlocks.end(), first);
    return gap != m_gapBlocks.end() && *gap <= BlockNumber(m_firstNumber + Last);
}

void TiPlotPointSummary::NoteGap(long long number)
{
    m_lastGap = number;
    const long long block = BlockNumber(number);
    if (m_gapBlocks.empty() || m_gapBlocks.back() != block)
        m_gapBlocks.push_back(block);
}

void TiPlotPointSummary::YRange(const TiPlotDataCustomList& List, int First, int Last, double& Min, double& Max) const
{
    PRAVIX_ASSERT(First >= 0 && m_firstNumber + Last < m_endNumber,
                  "extremes are read only for points the summary was brought up to");
    Min = 1e301;
    Max = -1e301;
    // Blocks wholly inside the range are read whole; the points of the blocks at its ends
    // one by one.
    const long long firstWhole = BlockNumber(m_firstNumber + First + kBlockSize - 1);
    const long long endWhole = BlockNumber(m_firstNumber + Last + 1);
    if (firstWhole >= endWhole) {
        ScanY(List, First, Last, Min, Max);
        return;
    }
    const int wholeFirst = int(firstWhole * kBlockSize - m_firstNumber);
    const int wholeEnd = int(endWhole * kBlockSize - m_firstNumber);
    ScanY(List, First, wholeFirst - 1, Min, Max);
    if (m_singles)
        FoldBlocks(m_singleBlocks, firstWhole, endWhole, Min, Max);
    else
        FoldBlocks(m_blocks, firstWhole, endWhole, Min, Max);
    ScanY(List, wholeEnd, Last, Min, Max);
}

void TiPlotPointSummary::Prefetch(int First, int Count) const
{
    const long long first = std::max<long long>(m_firstNumber + std::max(First, 0), m_firstBlock * kBlockSize);
    const long long end = std::min(m_firstNumber + First + static_cast<long long>(Count), m_endNumber);
    if (first >= end)
        return;
    if (m_singles)
        PrefetchBlocks(m_singleBlocks, BlockNumber(first), BlockNumber(end - 1));
    else
        PrefetchBlocks(m_blocks, BlockNumber(first), BlockNumber(end - 1));
}

template <typename Value>
void TiPlotPointSummary::PrefetchBlocks(const TBlocks<Value>& blocks, long long first, long long last) const
{
    // The blocks of a pixel column take a few cache lines: their ends, and a line between
    // where they reach that far.
    const auto from = std::size_t(first - m_firstBlock), to = std::size_t(last - m_firstBlock);
    constexpr std::size_t kPerLine = 64 / sizeof(TBlock<Value>);
    __builtin_prefetch(&blocks[from]);
    if (to - from >= kPerLine)
        __builtin_prefetch(&blocks[from + kPerLine]);
    __builtin_prefetch(&blocks[to]);
}

void TiPlotPointSummary::FoldWholeBlocksY(int First, int End, double& Min, double& Max) const
{
    PRAVIX_ASSERT(First >= 0 && First < End && m_firstNumber + End <= m_endNumber &&
                      (m_firstNumber + First) % kBlockSize == 0 && (m_firstNumber + End) % kBlockSize == 0,
                  "whole blocks are folded only for points the summary was brought up to");
    const long long first = BlockNumber(m_firstNumber + First), end = BlockNumber(m_firstNumber + End);
    if (m_singles)
        FoldBlocks(m_singleBlocks, first, end, Min, Max);
    else
        FoldBlocks(m_blocks, first, end, Min, Max);
}

template <typename Value>
void TiPlotPointSummary::FoldBlocks(const TBlocks<Value>& blocks, long long first, long long end, double& min,
                                    double& max) const
{
    // Folded in locals: the compiler cannot keep the callers' values in registers.
    double low = min, high = max;
    blocks.ForRuns(std::size_t(first - m_firstBlock), std::size_t(end - first),
                   [&](const TBlock<Value>* block, std::size_t count) {
                       for (const TBlock<Value>* stop = block + count; block != stop; ++block) {
                           const double blockMax = block->Max, blockMin = block->Min;
                           high = blockMax > high ? blockMax : high;
                           low = blockMin < low ? blockMin : low;
                       }
                   });
    min = low;
    max = high;
}

template <typename Value>
void TiPlotPointSummary::TBlocks<Value>::DropFront(std::size_t count)
{
    PRAVIX_ASSERT(count <= m_count, "only blocks that are kept are dropped");
    m_count -= count;
    m_head = m_count == 0 ? 0 : Slot(count);
}

template <typename Value>
void TiPlotPointSummary::TBlocks<Value>::GrowTo(std::size_t count)
{
    PRAVIX_ASSERT(count >= m_count, "the blocks grow only");
    // Exactly as many slots for the first points, so that a list read whole once keeps no
    // slack, nor the slots of far more points it held before; a margin on later growth, so
    // that a ring whose points straddle one more block now and then moves its blocks once.
    if (count > m_slots.size() || (m_count == 0 && count < m_slots.size() / 2)) {
        const std::size_t slots = m_count == 0 ? count : std::max(count, m_slots.size() + m_slots.size() / 8);
        std::vector<TBlock<Value>> grown;
        grown.reserve(slots);
        if (m_count > 0)
            ForRuns(0, m_count, [&](const TBlock<Value>* run, std::size_t length) {
                grown.insert(grown.end(), run, run + length);
            });
        grown.resize(slots);
        m_slots = std::move(grown);
        m_head = 0;
    } else {
        for (std::size_t index = m_count; index < count; ++index)
            m_slots[Slot(index)] = TBlock<Value>{};
    }
    m_count = count;
}

template <typename Value>
void TiPlotPointSummary::TBlocks<Value>::Clear()
{
    m_head = 0;
    m_count = 0;
}

void TiPlotPointSummary::ScanY(const TiPlotDataCustomList& list, int first, int last, double& min, double& max) const
{
    double xs[kBlockSize], ys[kBlockSize];
    bool empties[kBlockSize], nulls[kBlockSize];
    for (int from = first; from <= last; from += kBlockSize) {
        const int count = std::min(kBlockSize, last - from + 1);
        list.ReadXYEmptyNull(from, count, xs, ys, empties, nulls);
        for (int k = 0; k < count; ++k)
            Fold(ys[k], min, max);
    }
}
