#pragma once
// TiPlotDataCustomList: the base of a channel's point lists. It keeps the count, the
// capacity and the ring-buffer state, maps a logical index (0 = oldest point) to its storage
// slot, manages the one contiguous storage block of the concrete list (a large block is
// mapped from the system and grows without being copied), and holds the channel's list-wide
// drawing attributes, which the per-point attribute getters answer unless a concrete list
// stores that attribute per point.

#include "plot/objects/iPlotObjectsLayer.h"

#include "components/iTypes.h"
#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Types.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>

class TiPlotPointSummary;

// The list-wide attributes: the channel's Color, trace, marker and bar appearance. The
// channel reads and writes them directly; MarkerCharacter stays 0. One plain block, so that a
// list can tell with one comparison whether any of them changed.
struct TiPlotListWideAttributes {
    TColor TraceLineColor = 0;
    int TraceLineWidth = 0;
    TiPlotLineStyle TraceLineStyle = iplsSolid;
    bool MarkerVisible = false;
    int MarkerSize = 0;
    TiPlotMarkerStyle MarkerStyle = ipmsCircle;
    TColor MarkerPenColor = 0;
    int MarkerPenWidth = 0;
    TPenStyle MarkerPenStyle = psSolid;
    TColor MarkerBrushColor = 0;
    TBrushStyle MarkerBrushStyle = bsSolid;
    char MarkerCharacter = 0;
    bool BarVisible = true;
    double BarReference = 0;
    double BarWidth = 0;
    TColor BarPenColor = 0;
    int BarPenWidth = 0;
    TPenStyle BarPenStyle = psSolid;
    TColor BarBrushColor = 0;
    TBrushStyle BarBrushStyle = bsSolid;
};

class TiPlotDataCustomList : public TObject, public TiPlotListWideAttributes {
    PRAVIX_CLASS(TiPlotDataCustomList, TObject)
public:
    ~TiPlotDataCustomList() override;

    // Copies every list-wide attribute except MarkerCharacter (used when a channel
    // replaces its list by one of another data style).
    void CopyListWideAttributes(const TiPlotDataCustomList& Source);

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    int DataPointSize() const { return m_dataPointSize; }
    // The largest capacity: 2147483647 div DataPointSize.
    int MaximumCount() const { return m_maximumCount; }
    // Bytes held by the storage block.
    int GetMemoryUsed() const { return m_capacity * m_dataPointSize; }

    // Point values by logical index. An index outside 0 .. Count - 1 raises
    // "Index out of Bounds" wherever a stored point is read or written.
    virtual double GetX(int Index) const = 0;
    virtual double GetY(int Index) const = 0;
    virtual bool GetEmpty(int Index) const;
    virtual bool GetNull(int Index) const;
    virtual double GetHigh(int Index) const;
    virtual double GetLow(int Index) const;
    virtual double GetOpen(int Index) const;
    virtual double GetClose(int Index) const;
    virtual void SetX(int Index, double Value) = 0;
    virtual void SetY(int Index, double Value) = 0;
    // The base keeps no flags and no high/low values: these setters do nothing.
    virtual void SetEmpty(int Index, bool Value);
    virtual void SetNull(int Index, bool Value);
    virtual void SetHigh(int Index, double Value);
    virtual void SetLow(int Index, double Value);
    virtual void SetOpen(int Index, double Value);
    virtual void SetClose(int Index, double Value);

    // Per-point attributes. The base answers the list-wide value for any Index and
    // ignores the setters.
    virtual TColor GetTraceLineColor(int Index) const;
    virtual int GetTraceLineWidth(int Index) const;
    virtual TiPlotLineStyle GetTraceLineStyle(int Index) const;
    virtual bool GetMarkerVisible(int Index) const;
    virtual int GetMarkerSize(int Index) const;
    virtual TiPlotMarkerStyle GetMarkerStyle(int Index) const;
    virtual TColor GetMarkerPenColor(int Index) const;
    virtual int GetMarkerPenWidth(int Index) const;
    virtual TPenStyle GetMarkerPenStyle(int Index) const;
    virtual TColor GetMarkerBrushColor(int Index) const;
    virtual TBrushStyle GetMarkerBrushStyle(int Index) const;
    virtual char GetMarkerCharacter(int Index) const;
    virtual bool GetBarVisible(int Index) const;
    virtual double GetBarReference(int Index) const;
    virtual double GetBarWidth(int Index) const;
    virtual TColor GetBarPenColor(int Index) const;
    virtual int GetBarPenWidth(int Index) const;
    virtual TPenStyle GetBarPenStyle(int Index) const;
    virtual TColor GetBarBrushColor(int Index) const;
    virtual TBrushStyle GetBarBrushStyle(int Index) const;
    virtual void SetTraceLineColor(int Index, TColor Value);
    virtual void SetTraceLineWidth(int Index, int Value);
    virtual void SetTraceLineStyle(int Index, TiPlotLineStyle Value);
    virtual void SetMarkerVisible(int Index, bool Value);
    virtual void SetMarkerSize(int Index, int Value);
    virtual void SetMarkerStyle(int Index, TiPlotMarkerStyle Value);
    virtual void SetMarkerPenColor(int Index, TColor Value);
    virtual void SetMarkerPenWidth(int Index, int Value);
    virtual void SetMarkerPenStyle(int Index, TPenStyle Value);
    virtual void SetMarkerBrushColor(int Index, TColor Value);
    virtual void SetMarkerBrushStyle(int Index, TBrushStyle Value);
    virtual void SetMarkerCharacter(int Index, char Value);
    virtual void SetBarVisible(int Index, bool Value);
    virtual void SetBarReference(int Index, double Value);
    virtual void SetBarWidth(int Index, double Value);
    virtual void SetBarPenColor(int Index, TColor Value);
    virtual void SetBarPenWidth(int Index, int Value);
    virtual void SetBarPenStyle(int Index, TPenStyle Value);
    virtual void SetBarBrushColor(int Index, TColor Value);
    virtual void SetBarBrushStyle(int Index, TBrushStyle Value);

    // Releases the storage block; the list is then empty with capacity 0.
    virtual void FreeMemory();

    // Appends a point and returns its storage slot: the new point's index, except on a
    // full ring buffer, where the oldest point is overwritten and the slot it occupied is
    // returned. Callers that need the point's index use Count() - 1.
    virtual int Add(double X, double Y, bool Null, bool Empty) = 0;
    // Removes every point. A linear list releases its storage (capacity 0); a ring buffer keeps
    // it. A large linear block stays mapped, its pages the system's to take back, so that the
    // points added next do not fault them in again.
    virtual void Clear();
    // Resizes the storage to room for NewCapacity points. Raises "Exceed Maximum List
    // Size" for a negative size or one above MaximumCount(), changing nothing. A linear
    // list cut below Count keeps its oldest points, a ring buffer its newest; a capacity
    // of 0 ends ring-buffer mode.
    virtual void SetCapacity(int NewCapacity);
    // Removes the N oldest points; N must lie in 0 .. Count - 1.
    virtual void DeletePoints(int N);
    // Everything about one point in one call.
    virtual void GetXYEmptyNull(int Index, double& X, double& Y, bool& Empty, bool& Null) const = 0;
    // The X values that decide whether a new point's X is in order: the first two points' and
    // the newest's, in one call. The list holds at least two points.
    virtual void ReadOrderX(double& First, double& Second, double& Newest) const;
    // The X of the newest point Add stored, as the list keeps it: the newest point's X as long
    // as Changes() has not moved since that Add, NaN once it has (or before any Add). Every
    // comparison with NaN fails, so a reader that accepts only on a true comparison never
    // accepts on a stale X.
    double NewestAddedX() const { return m_newestAddedX; }
    // What a reader who kept something about the points compares to see whether it still
    // holds: moves with every change other than an add at the end (Changes) and with every
    // drop from the front (FirstPointNumber). Both only grow, so their sum moves with either.
    unsigned long long OrderEpoch() const { return m_changes + static_cast<unsigned long long>(m_dropped); }
    // GetXYEmptyNull of the Count points from logical index First on, into the arrays: what
    // drawing reads of every point, without a call per point.
    virtual void ReadXYEmptyNull(int First, int Count, double* X, double* Y, bool* Empty, bool* Null) const;
    // The X and Y alone of ReadXYEmptyNull, for a reader without use for the flags: the
    // search for the ends of a trace's pixel columns reads a block of points per column.
    virtual void ReadXY(int First, int Count, double* X, double* Y) const;
    // What the kept extremes (TiPlotPointSummary) read of a block of points in one pass,
    // without copying the points out.
    struct TBlockScan {
        // Of every point's Y, as a pass that skips NaN finds them; meant for blocks without a
        // gap.
        double Min = 1e301;
        double Max = -1e301;
        // Whether a point is Null or Empty.
        bool Gap = false;
        // Whether an X is below, or not comparable with, the X before it (PreviousX for the
        // first).
        bool Disorder = false;
        double LastX = 0;
    };
    // Consecutive points cut into blocks: the first of `firstBlockCount` points, each other of
    // `blockSize`, the last of what is left. The point summary's blocks and the lists' scans of
    // them must agree on every block's points, so all of them cut with this.
    class TBlockCut {
    public:
        TBlockCut(int firstBlockCount, int blockSize) : m_left(firstBlockCount), m_blockSize(blockSize)
        {
            PRAVIX_ASSERT(firstBlockCount > 0 && blockSize > 0, "every block takes a point at least");
        }
        // The number of blocks that `count` points (at least 1) from the start of a cut reach.
        static int Blocks(int count, int firstBlockCount, int blockSize)
        {
            return count <= firstBlockCount ? 1 : 2 + (count - firstBlockCount - 1) / blockSize;
        }
        // Hands the next `count` points to visit(block, points) in parts of one block each, in
        // order; blocks are numbered from 0 at the start of the cut, and a block that one call
        // ends in the middle of goes on in the next. Inline, in the scans of the lists: a call
        // per part would weigh as much as a tenth of its points.
        template <typename TVisit>
        [[gnu::always_inline]] void Cut(int count, TVisit&& visit)
        {
            while (count > 0) {
                const int part = std::min(m_left, count);
                visit(m_block, part);
                count -= part;
                m_left -= part;
                if (m_left == 0) {
                    ++m_block;
                    m_left = m_blockSize;
                }
            }
        }

    private:
        int m_block = 0;
        // The points the block m_block still takes.
        int m_left;
        int m_blockSize;
    };
    // The scans of points First .. First + Count - 1 (Count at least 1) cut into consecutive
    // blocks as TBlockCut (FirstBlockCount, BlockSize) cuts them; Scans holds a scan for each
    // block (TBlockCut::Blocks) at least.
    // Scans[k] comes in with the extremes block k goes on from and leaves with its scan; the X
    // before block k is PreviousX for the first and the LastX of the block before for the rest.
    // One call for many blocks: a frame rebuilds a million points' blocks at once.
    virtual void ScanBlocks(int First, int Count, int FirstBlockCount, int BlockSize, double PreviousX,
                            std::span<TBlockScan> Scans) const;
    // Asks the processor to start fetching the storage of points First .. First + Count - 1
    // (clipped to the list), so that reading them later does not wait on memory. Only a hint.
    void Prefetch(int First, int Count) const;

    // The storage slot of a logical index. Inline: every read of a point goes through it, a
    // block read of a pixel column's points twice.
    int GetActualIndex(int Index) const
    {
        if (Index < 0 || Index >= m_count)
            RaiseIndexOutOfBounds();
        PRAVIX_ASSERT(m_ringStart == 0 || (IsWrapping() && m_ringStart < m_count),
                      "only a full ring buffer keeps its oldest point past slot 0, and inside the block");
        return SlotOf(Index);
    }
    // Whether Add stores a point without growing the storage: the list has room, or is a ring.
    bool AddsWithoutGrowing() const { return m_count < m_capacity || m_ringBuffer; }
    // Enlarges the capacity by the growth rule; raises "Exceed Maximum List Size" when the
    // list already holds MaximumCount() slots.
    void Grow();
    // The capacity that Grow moves to from Capacity: +4 up to 8, +16 up to 64, then a
    // quarter more, never beyond Maximum.
    static int NextCapacity(int Capacity, int Maximum);
    // Makes the storage block of a linear list hold the capacity the growth rule reaches for
    // Points points, in one step, without changing the capacity: a list about to take many
    // points at once (a file) then grows into memory mapped once, its large pages whole, instead
    // of remapping at every step. Only a hint: where the memory cannot be had, nothing changes.
    void ReserveBlock(int Points);
    // Cuts a block larger than the capacity (ReserveBlock, Clear) down to the capacity.
    void FitBlock() { SetCapacity(m_capacity); }
    // Capacity while in ring-buffer mode, else 0.
    int GetRingBufferSize() const { return m_ringBuffer ? m_capacity : 0; }
    // Size 0 returns to a growing list (emptied when the ring had wrapped); any other size
    // makes the list a ring buffer of that many points. A wrapped ring that changes size is
    // emptied; one that shrinks below Count keeps its newest points. A negative size or one
    // above MaximumCount() raises "Exceed Maximum List Size" before anything changes.
    void SetRingBufferSize(int Size);

    // The number of the oldest point counted over every point ever added: a point keeps its
    // number while older ones are dropped from the front.
    long long FirstPointNumber() const { return m_dropped; }
    // Counts every change to the points other than adding at the end and dropping from the
    // front.
    unsigned long long Changes() const { return m_changes; }
    // Differs between any two lists of the program, so that a reader who kept something of a
    // list tells it from one made later at the same address.
    unsigned long long Serial() const { return m_serial; }
    // Whether the list keeps Y as singles (floats), which doubles hold exactly.
    virtual bool HoldsSingleY() const { return false; }
    // The extremes of the points kept for drawing (see TiPlotPointSummary), made when first
    // asked for.
    TiPlotPointSummary& Summary();

protected:
    TiPlotDataCustomList();
    // Grows a linear list that is full; an add then needs no call.
    void MakeRoom()
    {
        if (!AddsWithoutGrowing())
            Grow();
    }
    // The storage slot a new point's record goes to, in a list that has room or is a ring: the
    // next free one, or on a full ring buffer the oldest point's, which the point then
    // replaces. The caller writes the record at once. Inline, so that a list's Add stores its
    // point with no further call.
    int ClaimSlotInRoom()
    {
        PRAVIX_ASSERT(AddsWithoutGrowing(), "a full linear list grows before a slot is claimed");
        // The test AddsWithoutGrowing makes, so that after it the compiler knows the way.
        if (m_count < m_capacity)
            return m_count++;
        PRAVIX_ASSERT(m_capacity > 0, "a ring buffer always has storage: capacity 0 ends ring mode");
        const int slot = m_ringStart;
        if (++m_ringStart == m_count)
            m_ringStart = 0;
        ++m_dropped;
        return slot;
    }
    // Stores Record as the newest point of a list that has room (MakeRoom); answers its
    // storage slot, as Add does.
    template <typename T>
    int AddRecord(const T& Record)
    {
        const int slot = ClaimSlotInRoom();
        AtSlot<T>(slot) = Record;
        if constexpr (std::is_class_v<T>)
            m_newestAddedX = Record.X;
        return slot;
    }
    // For lists whose records do not hold X as a field: states the X their Add stored.
    void SetNewestAddedX(double X) { m_newestAddedX = X; }

    // Each concrete list states its bytes per point once, in its constructor.
    void SetDataPointSize(int Size);

    // The text DeletePoints raises for a count out of range.
    virtual const char* DeleteRangeMessage() const;

    // The stored point of a logical index, as the concrete list's point type.
    // The writable form counts as a change to the points.
    template <typename T>
    T& Point(int Index)
    {
        NoteChange();
        return static_cast<T*>(m_block)[GetActualIndex(Index)];
    }
    template <typename T>
    const T& Point(int Index) const
    {
        return static_cast<const T*>(m_block)[GetActualIndex(Index)];
    }
    // ReadOrderX for a list whose records hold X as a field.
    template <typename T>
    void ReadOrderXOf(double& First, double& Second, double& Newest) const
    {
        const T* block = static_cast<const T*>(m_block);
        First = block[SlotOf(0)].X;
        Second = block[SlotOf(1)].X;
        Newest = block[SlotOf(m_count - 1)].X;
    }
    template <typename T>
    T& AtSlot(int Slot)
    {
        return static_cast<T*>(m_block)[Slot];
    }
    // Calls Visit(points, count) with the stored points of logical indexes First .. First +
    // Count - 1, oldest first, in at most two runs of slots; both ends of the range are
    // checked as GetActualIndex checks an index.
    template <typename T, typename F>
    void VisitRuns(int First, int Count, F&& Visit) const
    {
        if (Count <= 0)
            return;
        GetActualIndex(First + Count - 1);
        const T* block = static_cast<const T*>(m_block);
        const int slot = GetActualIndex(First);
        // The slots up to the end of the storage, then the rest from its start: a range of a
        // ring wraps at most once, and no slot needs a test of its own.
        const int untilEnd = std::min(Count, m_count - slot);
        Visit(block + slot, untilEnd);
        if (untilEnd < Count)
            Visit(block, Count - untilEnd);
    }
    // Calls Visit with each stored point of logical indexes First .. First + Count - 1, as
    // VisitRuns reaches them.
    template <typename T, typename F>
    void VisitPoints(int First, int Count, F&& Visit) const
    {
        VisitRuns<T>(First, Count, [&](const T* points, int count) {
            for (const T *point = points, *end = points + count; point != end; ++point)
                Visit(*point);
        });
    }
    // ReadXY for a list whose records hold X and Y as fields. The fast trace reads a few
    // points this way for every pixel column: told that the values read never overlap the
    // records, the compiler copies them without checking first.
    template <typename T>
    void ReadXYOf(int First, int Count, double* X, double* Y) const
    {
        VisitRuns<T>(First, Count, [&](const T* points, int count) {
            CopyXY(points, count, X, Y);
            X += count;
            Y += count;
        });
    }
    template <typename T>
    static void CopyXY(const T* __restrict points, int count, double* __restrict x, double* __restrict y)
    {
        for (int k = 0; k < count; ++k) {
            x[k] = points[k].X;
            y[k] = points[k].Y;
        }
    }

    void NoteChange()
    {
        ++m_changes;
        // Any change may move the newest point; only the next Add knows its X again.
        m_newestAddedX = std::numeric_limits<double>::quiet_NaN();
    }
    // The storage slot of a logical index known to be in range.
    int SlotOf(int Index) const
    {
        const int slot = Index + m_ringStart;
        return slot >= m_count ? slot - m_count : slot;
    }
    bool IsWrapping() const { return m_ringBuffer && m_count == m_capacity && m_capacity > 0; }

private:
    [[noreturn]] static void RaiseExceedMaximum();
    [[noreturn]] static void RaiseIndexOutOfBounds();
    void CheckCapacity(int NewCapacity) const;
    void Unwrap();
    void ResizeBlock(int NewCapacity);

    int m_count = 0;
    int m_capacity = 0;
    int m_ringStart = 0;
    bool m_ringBuffer = false;
    int m_dataPointSize = 0;
    int m_maximumCount = 0;
    void* m_block = nullptr;
    // The bytes the block was made with: a block kept by Clear, or left by a failed shrink, is
    // larger than the capacity.
    std::size_t m_blockBytes = 0;
    long long m_dropped = 0;
    unsigned long long m_changes = 0;
    unsigned long long m_serial;
    double m_newestAddedX = std::numeric_limits<double>::quiet_NaN();
    std::unique_ptr<TiPlotPointSummary> m_summary;
};
