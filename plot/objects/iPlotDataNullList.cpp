#include "plot/objects/iPlotDataNullList.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

PRAVIX_PUBLISH(TiPlotDataNullList)

TiPlotDataNullList::TiPlotDataNullList() { SetDataPointSize(sizeof(TPoint24)); }

double TiPlotDataNullList::GetX(int Index) const { return Point<TPoint24>(Index).X; }
double TiPlotDataNullList::GetY(int Index) const { return Point<TPoint24>(Index).Y; }
void TiPlotDataNullList::SetX(int Index, double Value) { Point<TPoint24>(Index).X = Value; }
void TiPlotDataNullList::SetY(int Index, double Value) { Point<TPoint24>(Index).Y = Value; }
std::uint16_t TiPlotDataNullList::GetStatus(int Index) const { return Point<TPoint24>(Index).Status; }

void TiPlotDataNullList::SetStatusBits(int Index, std::uint16_t Mask, std::uint16_t Bits)
{
    std::uint16_t& status = Point<TPoint24>(Index).Status;
    status = std::uint16_t((status & ~Mask) | (Bits & Mask));
}

bool TiPlotDataNullList::GetNull(int Index) const { return GetStatus(Index) & NullBit; }
bool TiPlotDataNullList::GetEmpty(int Index) const { return GetStatus(Index) & EmptyBit; }
bool TiPlotDataNullList::GetMarkerVisible(int Index) const { return GetStatus(Index) & MarkerVisibleBit; }

TiPlotMarkerStyle TiPlotDataNullList::GetMarkerStyle(int Index) const
{
    return TiPlotMarkerStyle((GetStatus(Index) & MarkerStyleMask) >> MarkerStyleShift);
}

void TiPlotDataNullList::SetNull(int Index, bool Value) { SetStatusBits(Index, NullBit, Bit(Value, NullBit)); }
void TiPlotDataNullList::SetEmpty(int Index, bool Value) { SetStatusBits(Index, EmptyBit, Bit(Value, EmptyBit)); }

void TiPlotDataNullList::SetMarkerVisible(int Index, bool Value)
{
    SetStatusBits(Index, MarkerVisibleBit, Bit(Value, MarkerVisibleBit));
}

void TiPlotDataNullList::SetMarkerStyle(int Index, TiPlotMarkerStyle Value)
{
    SetStatusBits(Index, MarkerStyleMask, MarkerStyleBits(Value));
}

void TiPlotDataNullList::GetXYEmptyNull(int Index, double& X, double& Y, bool& Empty, bool& Null) const
{
    const TPoint24& point = Point<TPoint24>(Index);
    X = point.X;
    Y = point.Y;
    Empty = point.Status & EmptyBit;
    Null = point.Status & NullBit;
}

void TiPlotDataNullList::ReadXYEmptyNull(int First, int Count, double* X, double* Y, bool* Empty, bool* Null) const
{
    VisitPoints<TPoint24>(First, Count, [&](const TPoint24& point) {
        *X++ = point.X;
        *Y++ = point.Y;
        *Empty++ = point.Status & EmptyBit;
        *Null++ = point.Status & NullBit;
    });
}

void TiPlotDataNullList::ReadXY(int First, int Count, double* X, double* Y) const
{
    ReadXYOf<TPoint24>(First, Count, X, Y);
}

// Inline in the scan of blocks: a block's own call would weigh as much as a tenth of its points.
[[gnu::always_inline]] inline void TiPlotDataNullList::ScanRecords(const TPoint24* Points, int Count, double& Previous,
                                                                   TBlockScan& Scan)
{
    // A record's X and Y read as one pair: the Y lane folds the extremes with the same strict
    // comparisons as a pass over the points (NaN skipped, of equal values the first kept), the
    // X lane tests the order against the X before; the lanes not asked for are let be.
    using TPair = double __attribute__((vector_size(16)));
    using TMask = decltype(TPair{} < TPair{});
    const auto pairAt = [Points](int k) {
        TPair pair;
        std::memcpy(&pair, &Points[k], sizeof pair);
        return pair;
    };
    static_assert(offsetof(TPoint24, X) == 0 && offsetof(TPoint24, Y) == sizeof(double), "X and Y lead the record");
    TPair low = {0, Scan.Min}, high = {0, Scan.Max}, before = {Previous, 0};
    // Each comparison in order adds -1 (true) to its lane: summed, not and-ed, so that the
    // compiler keeps the comparisons in vector registers instead of selecting lane by lane.
    TMask ordered = {0, 0};
    unsigned status = 0;
    const auto fold = [&](TPair pair) {
        high = pair > high ? pair : high;
        low = pair < low ? pair : low;
        ordered += pair >= before;
        before = pair;
    };
    int k = 0;
    // Two records a step: the loop's own count and jump weigh less.
    for (; k + 1 < Count; k += 2) {
        fold(pairAt(k));
        fold(pairAt(k + 1));
        status |= Points[k].Status | Points[k + 1].Status;
    }
    if (k < Count) {
        fold(pairAt(k));
        status |= Points[k].Status;
    }
    Scan.Min = low[1];
    Scan.Max = high[1];
    Scan.Gap = Scan.Gap || (status & (EmptyBit | NullBit));
    Scan.Disorder = Scan.Disorder || ordered[0] != -Count;
    Previous = before[0];
    Scan.LastX = Previous;
}

void TiPlotDataNullList::ScanBlocks(int First, int Count, int FirstBlockCount, int BlockSize, double PreviousX,
                                    std::span<TBlockScan> Scans) const
{
    PRAVIX_ASSERT(Scans.size() >= std::size_t(TBlockCut::Blocks(Count, FirstBlockCount, BlockSize)),
                  "a scan for every block the points reach");
    // The records are read where they lie, run by run; a block that a ring's wrap cuts in two
    // is scanned on from where its first part ended.
    TBlockCut cut(FirstBlockCount, BlockSize);
    VisitRuns<TPoint24>(First, Count, [&](const TPoint24* points, int count) {
        cut.Cut(count, [&](int block, int part) {
            ScanRecords(points, part, PreviousX, Scans[std::size_t(block)]);
            points += part;
        });
    });
}

void TiPlotDataNullList::ReadOrderX(double& First, double& Second, double& Newest) const
{
    ReadOrderXOf<TPoint24>(First, Second, Newest);
}
