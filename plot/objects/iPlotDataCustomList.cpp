#include "plot/objects/iPlotDataCustomList.h"

#include "platform/core/Assert.h"
#include "platform/core/Exceptions.h"
#include "plot/objects/iPlotPointSummary.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

PRAVIX_PUBLISH(TiPlotDataCustomList)

namespace {

// Blocks of this size and more are mapped from the system directly and grown by remapping
// their pages, so that growing a large list neither copies its points nor faults its memory
// in a second time. Through the C library a block below its mapping threshold (which it
// raises, up to 32 MiB, whenever the program frees a large block) that cannot grow in place
// is copied into fresh memory at every step.
constexpr std::size_t kMappedBlockBytes = std::size_t(1) << 20;

// Points are written front to back, once each: with large pages the kernel faults a growing
// list in 2 MiB at a time instead of 4 KiB, and those faults are most of what growing costs.
// Advice only: where the system keeps no large pages nothing changes.
void* WithLargePages(void* block, std::size_t bytes)
{
    if (block)
        madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

// A large page covers 2 MiB that start on a multiple of 2 MiB.
constexpr std::uintptr_t kLargePageBytes = std::uintptr_t(2) << 20;

// Fresh memory for `bytes` that starts on a large-page boundary, so that every whole 2 MiB of
// a block can be one large page, and a block moved there keeps its large pages whole; null
// when the memory cannot be had.
void* MapAlignedSpace(std::size_t bytes)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t length = (bytes + page - 1) / page * page;
    const std::uintptr_t span = length + kLargePageBytes;
    void* space = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (space == MAP_FAILED)
        return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(space);
    const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
    if (aligned > start)
        munmap(space, aligned - start);
    if (start + span > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), start + span - (aligned + length));
    return reinterpret_cast<void*>(aligned);
}

// A block that ends inside a large page can only have small pages there, one fault each when
// first written. Those of the block's part that the block has grown over (from oldBytes on)
// are made at once, in one call, which costs a fraction of their faults; once a later growth
// covers the whole large page, its small pages are gathered into one, so that the rest of it is
// written without faults. Advice only: a system that refuses it faults the pages in as written.
void PrepareEndPages(void* block, std::size_t oldBytes, std::size_t newBytes)
{
#ifndef MADV_COLLAPSE
    // Linux 6.1; older C library headers do not name it, and older kernels refuse it.
    constexpr int MADV_COLLAPSE = 25;
#endif
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t oldEnd = start + oldBytes, newEnd = start + newBytes;
    const std::uintptr_t oldPage = oldEnd & ~(kLargePageBytes - 1);
    if (oldPage >= start && oldPage != oldEnd && oldPage + kLargePageBytes <= newEnd)
        madvise(reinterpret_cast<void*>(oldPage), kLargePageBytes, MADV_COLLAPSE);
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t smallFrom = (std::max(newEnd & ~(kLargePageBytes - 1), oldEnd) + page - 1) & ~(page - 1);
    if (smallFrom < newEnd)
        madvise(reinterpret_cast<void*>(smallFrom), newEnd - smallFrom, MADV_POPULATE_WRITE);
}

void* MapBlock(std::size_t bytes)
{
    void* block = WithLargePages(MapAlignedSpace(bytes), bytes);
    if (block)
        PrepareEndPages(block, 0, bytes);
    return block;
}

// A mapped block resized, in place where the address space after it is free, else moved
// (its pages, not its bytes) to fresh aligned space; null when that cannot be had.
void* RemapBlock(void* block, std::size_t oldBytes, std::size_t newBytes)
{
    void* resized = mremap(block, oldBytes, newBytes, 0);
    if (resized == MAP_FAILED) {
        void* target = MapAlignedSpace(newBytes);
        if (!target)
            return nullptr;
        resized = mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE | MREMAP_FIXED, target);
        if (resized == MAP_FAILED) {
            munmap(target, newBytes);
            return nullptr;
        }
    }
    WithLargePages(resized, newBytes);
    if (newBytes > oldBytes)
        PrepareEndPages(resized, oldBytes, newBytes);
    return resized;
}

// A mapped block kept for a refill: its contents are no longer needed, so the system may take
// its pages back whenever it is short of memory (and hands out zeroed ones then); until it does,
// a refill writes the same pages again without faulting them in.
void LendBlock(void* block, std::size_t bytes) { madvise(block, bytes, MADV_FREE); }

void ReleaseBlock(void* block, std::size_t bytes)
{
    if (bytes >= kMappedBlockBytes)
        munmap(block, bytes);
    else
        std::free(block);
}

// The block of oldBytes resized to newBytes (above 0), its leading bytes kept; null when the
// memory cannot be had, the block then as it was.
void* ResizeBlockBytes(void* block, std::size_t oldBytes, std::size_t newBytes)
{
    const bool wasMapped = oldBytes >= kMappedBlockBytes;
    const bool mapped = newBytes >= kMappedBlockBytes;
    if (wasMapped && mapped)
        return RemapBlock(block, oldBytes, newBytes);
    if (!wasMapped && !mapped)
        return std::realloc(block, newBytes);
    void* other = mapped ? MapBlock(newBytes) : std::malloc(newBytes);
    if (!other)
        return nullptr;
    if (block)
        std::memcpy(other, block, std::min(oldBytes, newBytes));
    ReleaseBlock(block, oldBytes);
    return other;
}

}  // namespace

TiPlotDataCustomList::TiPlotDataCustomList()
{
    static std::atomic<unsigned long long> lists{0};
    m_serial = ++lists;
}

TiPlotDataCustomList::~TiPlotDataCustomList() { ReleaseBlock(m_block, m_blockBytes); }

TiPlotPointSummary& TiPlotDataCustomList::Summary()
{
    if (!m_summary)
        m_summary = std::make_unique<TiPlotPointSummary>();
    return *m_summary;
}

void TiPlotDataCustomList::CopyListWideAttributes(const TiPlotDataCustomList& Source)
{
    TraceLineColor = Source.TraceLineColor;
    TraceLineWidth = Source.TraceLineWidth;
    TraceLineStyle = Source.TraceLineStyle;
    MarkerVisible = Source.MarkerVisible;
    MarkerSize = Source.MarkerSize;
    MarkerStyle = Source.MarkerStyle;
    MarkerPenColor = Source.MarkerPenColor;
    MarkerPenWidth = Source.MarkerPenWidth;
    MarkerPenStyle = Source.MarkerPenStyle;
    MarkerBrushColor = Source.MarkerBrushColor;
    MarkerBrushStyle = Source.MarkerBrushStyle;
    BarVisible = Source.BarVisible;
    BarReference = Source.BarReference;
    BarWidth = Source.BarWidth;
    BarPenColor = Source.BarPenColor;
    BarPenWidth = Source.BarPenWidth;
    BarPenStyle = Source.BarPenStyle;
    BarBrushColor = Source.BarBrushColor;
    BarBrushStyle = Source.BarBrushStyle;
}

void TiPlotDataCustomList::SetDataPointSize(int Size)
{
    m_dataPointSize = Size;
    m_maximumCount = INT_MAX / Size;
}

// Base point values: no flags, no high/low data.
bool TiPlotDataCustomList::GetEmpty(int) const { return false; }
bool TiPlotDataCustomList::GetNull(int) const { return false; }
double TiPlotDataCustomList::GetHigh(int) const { return 0.0; }
double TiPlotDataCustomList::GetLow(int) const { return 0.0; }
double TiPlotDataCustomList::GetOpen(int) const { return 0.0; }
double TiPlotDataCustomList::GetClose(int) const { return 0.0; }
void TiPlotDataCustomList::SetEmpty(int, bool) {}
void TiPlotDataCustomList::SetNull(int, bool) {}
void TiPlotDataCustomList::SetHigh(int, double) {}
void TiPlotDataCustomList::SetLow(int, double) {}
void TiPlotDataCustomList::SetOpen(int, double) {}
void TiPlotDataCustomList::SetClose(int, double) {}

// Base per-point attributes: the list-wide values; per-point changes are not kept.
TColor TiPlotDataCustomList::GetTraceLineColor(int) const { return TraceLineColor; }
int TiPlotDataCustomList::GetTraceLineWidth(int) const { return TraceLineWidth; }
TiPlotLineStyle TiPlotDataCustomList::GetTraceLineStyle(int) const { return TraceLineStyle; }
bool TiPlotDataCustomList::GetMarkerVisible(int) const { return MarkerVisible; }
int TiPlotDataCustomList::GetMarkerSize(int) const { return MarkerSize; }
TiPlotMarkerStyle TiPlotDataCustomList::GetMarkerStyle(int) const { return MarkerStyle; }
TColor TiPlotDataCustomList::GetMarkerPenColor(int) const { return MarkerPenColor; }
int TiPlotDataCustomList::GetMarkerPenWidth(int) const { return MarkerPenWidth; }
TPenStyle TiPlotDataCustomList::GetMarkerPenStyle(int) const { return MarkerPenStyle; }
TColor TiPlotDataCustomList::GetMarkerBrushColor(int) const { return MarkerBrushColor; }
TBrushStyle TiPlotDataCustomList::GetMarkerBrushStyle(int) const { return MarkerBrushStyle; }
char TiPlotDataCustomList::GetMarkerCharacter(int) const { return MarkerCharacter; }
bool TiPlotDataCustomList::GetBarVisible(int) const { return BarVisible; }
double TiPlotDataCustomList::GetBarReference(int) const { return BarReference; }
double TiPlotDataCustomList::GetBarWidth(int) const { return BarWidth; }
TColor TiPlotDataCustomList::GetBarPenColor(int) const { return BarPenColor; }
int TiPlotDataCustomList::GetBarPenWidth(int) const { return BarPenWidth; }
TPenStyle TiPlotDataCustomList::GetBarPenStyle(int) const { return BarPenStyle; }
TColor TiPlotDataCustomList::GetBarBrushColor(int) const { return BarBrushColor; }
TBrushStyle TiPlotDataCustomList::GetBarBrushStyle(int) const { return BarBrushStyle; }
void TiPlotDataCustomList::SetTraceLineColor(int, TColor) {}
void TiPlotDataCustomList::SetTraceLineWidth(int, int) {}
void TiPlotDataCustomList::SetTraceLineStyle(int, TiPlotLineStyle) {}
void TiPlotDataCustomList::SetMarkerVisible(int, bool) {}
void TiPlotDataCustomList::SetMarkerSize(int, int) {}
void TiPlotDataCustomList::SetMarkerStyle(int, TiPlotMarkerStyle) {}
void TiPlotDataCustomList::SetMarkerPenColor(int, TColor) {}
void TiPlotDataCustomList::SetMarkerPenWidth(int, int) {}
void TiPlotDataCustomList::SetMarkerPenStyle(int, TPenStyle) {}
void TiPlotDataCustomList::SetMarkerBrushColor(int, TColor) {}
void TiPlotDataCustomList::SetMarkerBrushStyle(int, TBrushStyle) {}
void TiPlotDataCustomList::SetMarkerCharacter(int, char) {}
void TiPlotDataCustomList::SetBarVisible(int, bool) {}
void TiPlotDataCustomList::SetBarReference(int, double) {}
void TiPlotDataCustomList::SetBarWidth(int, double) {}
void TiPlotDataCustomList::SetBarPenColor(int, TColor) {}
void TiPlotDataCustomList::SetBarPenWidth(int, int) {}
void TiPlotDataCustomList::SetBarPenStyle(int, TPenStyle) {}
void TiPlotDataCustomList::SetBarBrushColor(int, TColor) {}
void TiPlotDataCustomList::SetBarBrushStyle(int, TBrushStyle) {}

void TiPlotDataCustomList::FreeMemory()
{
    NoteChange();
    ReleaseBlock(m_block, m_blockBytes);
    m_block = nullptr;
    m_blockBytes = 0;
    m_count = 0;
    m_capacity = 0;
    m_ringStart = 0;
    m_ringBuffer = false;
}

void TiPlotDataCustomList::Prefetch(int First, int Count) const
{
    const int first = std::max(First, 0), end = std::min(First + Count, m_count);
    if (first >= end)
        return;
    // The slots up to the end of the block; a range that wraps round a ring is fetched in
    // part, which a hint may be.
    const char* const block = static_cast<const char*>(m_block);
    const int slot = SlotOf(first);
    const std::size_t from = std::size_t(slot) * std::size_t(m_dataPointSize);
    const std::size_t to = std::size_t(std::min(slot + (end - first), m_count)) * std::size_t(m_dataPointSize);
    constexpr std::size_t kCacheLine = 64;
    for (std::size_t offset = from; offset < to; offset += kCacheLine)
        __builtin_prefetch(block + offset);
    __builtin_prefetch(block + to - 1);
}

void TiPlotDataCustomList::ReadXYEmptyNull(int First, int Count, double* X, double* Y, bool* Empty, bool* Null) const
{
    for (int i = 0; i < Count; ++i)
        GetXYEmptyNull(First + i, X[i], Y[i], Empty[i], Null[i]);
}

void TiPlotDataCustomList::ScanBlocks(int First, int Count, int FirstBlockCount, int BlockSize, double PreviousX,
                                      std::span<TBlockScan> Scans) const
{
    PRAVIX_ASSERT(Scans.size() >= std::size_t(TBlockCut::Blocks(Count, FirstBlockCount, BlockSize)),
                  "a scan for every block the points reach");
    constexpr int kChunk = 16;
    double xs[kChunk], ys[kChunk];
    bool empties[kChunk], nulls[kChunk];
    int from = First;
    TBlockCut(FirstBlockCount, BlockSize).Cut(Count, [&](int block, int part) {
        TBlockScan& scan = Scans[std::size_t(block)];
        for (const int end = from + part; from < end;) {
            const int count = std::min(kChunk, end - from);
            ReadXYEmptyNull(from, count, xs, ys, empties, nulls);
            for (int k = 0; k < count; ++k) {
                scan.Max = ys[k] > scan.Max ? ys[k] : scan.Max;
                scan.Min = ys[k] < scan.Min ? ys[k] : scan.Min;
                scan.Gap |= empties[k] | nulls[k];
                scan.Disorder |= !(xs[k] >= PreviousX);
                PreviousX = xs[k];
            }
            from += count;
        }
        scan.LastX = PreviousX;
    });
}

void TiPlotDataCustomList::ReadXY(int First, int Count, double* X, double* Y) const
{
    bool empty, null;
    for (int i = 0; i < Count; ++i)
        GetXYEmptyNull(First + i, X[i], Y[i], empty, null);
}

void TiPlotDataCustomList::RaiseIndexOutOfBounds() { throw Exception("Index out of Bounds"); }

void TiPlotDataCustomList::ReadOrderX(double& First, double& Second, double& Newest) const
{
    First = GetX(0);
    Second = GetX(1);
    Newest = GetX(m_count - 1);
}

// A linear list that held a mapped block keeps it, capacity 0, for the points added next: a
// channel cleared and filled again (or a file loaded again) then pays the page faults of its
// storage once, not at every fill, and a refill to the same count holds the same memory as the
// first fill. The pages a smaller refill leaves unused are the system's to take back at any
// time; the block goes when the list is freed or its capacity is set.
void TiPlotDataCustomList::Clear()
{
    NoteChange();
    m_count = 0;
    m_ringStart = 0;
    if (m_ringBuffer)
        return;
    if (m_blockBytes >= kMappedBlockBytes) {
        LendBlock(m_block, m_blockBytes);
        m_capacity = 0;
    } else {
        SetCapacity(0);
    }
}

int TiPlotDataCustomList::NextCapacity(int Capacity, int Maximum)
{
    long long next;
    if (Capacity <= 8)
        next = Capacity + 4LL;
    else if (Capacity <= 64)
        next = Capacity + 16LL;
    else
        next = Capacity + Capacity / 4LL;
    return int(std::min<long long>(next, Maximum));
}

void TiPlotDataCustomList::Grow()
{
    if (m_capacity >= m_maximumCount)
        RaiseExceedMaximum();
    const int next = NextCapacity(m_capacity, m_maximumCount);
    // A block kept by Clear already holds the room.
    if (std::size_t(next) * std::size_t(m_dataPointSize) <= m_blockBytes) {
        m_capacity = next;
        return;
    }
    SetCapacity(next);
}

void TiPlotDataCustomList::ReserveBlock(int Points)
{
    if (m_ringBuffer || Points <= m_capacity)
        return;
    int capacity = m_capacity;
    while (capacity < Points && capacity < m_maximumCount)
        capacity = NextCapacity(capacity, m_maximumCount);
    const std::size_t bytes = std::size_t(capacity) * std::size_t(m_dataPointSize);
    if (bytes <= m_blockBytes)
        return;
    if (void* block = ResizeBlockBytes(m_block, m_blockBytes, bytes)) {
        m_block = block;
        m_blockBytes = bytes;
    }
}

void TiPlotDataCustomList::RaiseExceedMaximum() { throw Exception("Exceed Maximum List Size"); }

void TiPlotDataCustomList::CheckCapacity(int NewCapacity) const
{
    if (NewCapacity < 0 || NewCapacity > m_maximumCount)
        RaiseExceedMaximum();
}

void TiPlotDataCustomList::SetCapacity(int NewCapacity)
{
    CheckCapacity(NewCapacity);
    // A block larger than the capacity (kept by Clear, or left by a failed shrink) is cut to it.
    if (NewCapacity == m_capacity && std::size_t(NewCapacity) * std::size_t(m_dataPointSize) == m_blockBytes)
        return;
    // A list cut short loses its newest points, whose numbers the next points added take.
    if (NewCapacity < m_count)
        NoteChange();
    if (NewCapacity == 0) {
        // An empty block cannot hold a ring.
        m_ringBuffer = false;
    } else if (m_ringBuffer && NewCapacity < m_count) {
        // A ring keeps its newest points.
        DeletePoints(m_count - NewCapacity);
    }
    Unwrap();
    ResizeBlock(NewCapacity);
    m_count = std::min(m_count, NewCapacity);
    PRAVIX_ASSERT(m_count <= m_capacity && m_ringStart == 0, "a resized block holds every point, oldest first");
}

void TiPlotDataCustomList::ResizeBlock(int NewCapacity)
{
    if (NewCapacity == 0) {
        ReleaseBlock(m_block, m_blockBytes);
        m_block = nullptr;
        m_blockBytes = 0;
    } else {
        const size_t bytes = size_t(NewCapacity) * size_t(m_dataPointSize);
        void* block = ResizeBlockBytes(m_block, m_blockBytes, bytes);
        if (!block) {
            // A failed shrink leaves the larger block, which still serves.
            if (bytes > m_blockBytes)
                throw EOutOfMemory("Out of memory");
        } else {
            m_block = block;
            m_blockBytes = bytes;
        }
    }
    m_capacity = NewCapacity;
}

// Moves the points of a wrapped ring so that the oldest sits in slot 0 again.
void TiPlotDataCustomList::Unwrap()
{
    if (m_ringStart == 0)
        return;
    PRAVIX_ASSERT(m_ringStart < m_count, "the oldest point of a wrapped ring lies among the stored points");
    auto* bytes = static_cast<char*>(m_block);
    const size_t size = size_t(m_dataPointSize);
    std::rotate(bytes, bytes + size_t(m_ringStart) * size, bytes + size_t(m_count) * size);
    m_ringStart = 0;
}

const char* TiPlotDataCustomList::DeleteRangeMessage() const { return "Delete size out of Range"; }

void TiPlotDataCustomList::DeletePoints(int N)
{
    if (N < 0 || N >= m_count)
        throw Exception(DeleteRangeMessage());
    Unwrap();
    if (N == 0)
        return;
    auto* bytes = static_cast<char*>(m_block);
    const size_t size = size_t(m_dataPointSize);
    std::memmove(bytes, bytes + size_t(N) * size, size_t(m_count - N) * size);
    m_count -= N;
    m_dropped += N;
}

void TiPlotDataCustomList::SetRingBufferSize(int Size)
{
    CheckCapacity(Size);
    if (Size == 0) {
        if (!m_ringBuffer)
            return;
        m_ringBuffer = false;
        if (m_ringStart != 0)
            Clear();
        return;
    }
    m_ringBuffer = true;
    if (Size == m_capacity)
        return;
    if (m_ringStart != 0)
        Clear();
    if (Size < m_count)
        DeletePoints(m_count - Size);
    SetCapacity(Size);
}
