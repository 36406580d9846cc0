#include "plot/objects/iPlotDataFullList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>
#endif

PRAVIX_PUBLISH(TiPlotDataFullList)

// The record fields that a new point takes from the list-wide attribute of the same name.
#define FULL_LIST_WIDE_FIELDS(F)                                                                                       \
    F(TraceLineColor), F(TraceLineWidth), F(TraceLineStyle), F(MarkerVisible), F(MarkerSize), F(MarkerStyle),          \
        F(MarkerPenColor), F(MarkerPenWidth), F(MarkerPenStyle), F(MarkerBrushColor), F(MarkerBrushStyle),             \
        F(BarVisible), F(BarReference), F(BarWidth), F(BarPenColor), F(BarPenWidth), F(BarPenStyle), F(BarBrushColor), \
        F(BarBrushStyle)

namespace {

#define FULL_LIST_WIDE_END(Name) offsetof(TiPlotListWideAttributes, Name) + sizeof(TiPlotListWideAttributes::Name)

// The bytes of the list-wide attributes up to the last one a record takes. The struct's tail
// padding stays out: as a base of the list it may hold the list's own members (the count sits
// there), and a comparison that took them in would see a change at every add.
constexpr std::size_t kWideBytes = std::max({FULL_LIST_WIDE_FIELDS(FULL_LIST_WIDE_END)});

#undef FULL_LIST_WIDE_END

// Whether the first kWideBytes of two blocks are equal, in words and without a call: every add
// asks, and a call to memcmp cost as much as the rest of the add.
bool SameWideBytes(const void* first, const void* second)
{
    const auto* a = static_cast<const unsigned char*>(first);
    const auto* b = static_cast<const unsigned char*>(second);
    std::uint64_t difference = 0;
    std::size_t i = 0;
    for (; i + 8 <= kWideBytes; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        difference |= x ^ y;
    }
    if (i + 4 <= kWideBytes) {
        std::uint32_t x, y;
        std::memcpy(&x, a + i, 4);
        std::memcpy(&y, b + i, 4);
        difference |= x ^ y;
        i += 4;
    }
    for (; i < kWideBytes; ++i)
        difference |= std::uint64_t(a[i] ^ b[i]);
    return difference == 0;
}

// Storage of this size and more is far larger than a processor's caches: a new record goes
// past them (see Add).
constexpr int kStreamedBytes = 64 << 20;
// A record written past the caches makes whoever reads or writes it soon after wait on memory,
// some hundred nanoseconds for each of the newest points. Once a caller touched a point, that
// many adds go through the caches again: a caller that reads each new point back keeps every
// add there, a paint once a frame costs little. Telling the newest points from the others
// would cost every access more than it saves.
constexpr int kCachedAddsAfterAccess = 256;

}  // namespace

TiPlotDataFullList::TiPlotDataFullList()
{
    SetDataPointSize(sizeof(TPoint136));
    RebuildRecordTemplate();
}

// A new point takes the list-wide attributes; its marker character starts empty.
int TiPlotDataFullList::AddInRoom(double X, double Y, bool Null, bool Empty)
{
    // Byte-wise, so that the copy below and this comparison agree on every byte, padding
    // included; a difference that is no change (0 and -0) only costs a rebuild.
    if (!SameWideBytes(m_templateSource, static_cast<const TiPlotListWideAttributes*>(this))) [[unlikely]]
        RebuildRecordTemplate();
    // Into storage far larger than the caches a record is written past them: through the
    // caches the processor first reads each line it writes, which doubles the memory traffic,
    // and the record would only push other data out. This thread's reads see it at once; the
    // lists are only used from the thread that paints them. Not into storage written for the
    // first time: the system has just cleared its pages through the caches, where a record is
    // written faster.
    const int slot = ClaimSlotInRoom();
    auto* record = reinterpret_cast<unsigned char*>(&AtSlot<TPoint136>(slot));
    if (Capacity() < kStreamedBytes / int(sizeof(TPoint136))) {
        CopyRecord(record, X, Y, Null, Empty);
    } else if (slot >= m_writtenSlots) {
        // Slots are first written in order: every one below this one was.
        m_writtenSlots = slot + 1;
        CopyRecord(record, X, Y, Null, Empty);
    } else if (m_cachedAdds > 0) {
        --m_cachedAdds;
        CopyRecord(record, X, Y, Null, Empty);
    } else {
        StreamRecord(record, X, Y, Null, Empty);
    }
    SetNewestAddedX(X);
    return slot;
}

inline void TiPlotDataFullList::CopyRecord(unsigned char* target, double x, double y, bool null, bool empty) const
{
    // The values come from registers, the rest from the template, from the Null flag on: its
    // values and padding are zero.
    constexpr std::size_t kFromNull = offsetof(TPoint136, Null);
    std::memcpy(target + kFromNull, reinterpret_cast<const unsigned char*>(&m_template) + kFromNull,
                sizeof(TPoint136) - kFromNull);
    auto& point = *reinterpret_cast<TPoint136*>(target);
    point.X = x;
    point.Y = y;
    point.Null = null;
    point.Empty = empty;
}

// The same bytes as CopyRecord, in stores that bypass the caches. Records lie 136 bytes apart
// in a block aligned to 16, so a record starts either on 16 bytes or 8 past: its middle goes in
// aligned 16-byte stores, an 8-byte store takes the end left over.
inline void TiPlotDataFullList::StreamRecord(unsigned char* target, double x, double y, bool null, bool empty) const
{
#if defined(__x86_64__) && defined(__SSE2__)
    const auto* source = reinterpret_cast<const unsigned char*>(&m_template);
    const auto templateBytes = [source](std::size_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + offset));
    };
    const auto templateWord = [source](std::size_t offset) {
        long long word;
        std::memcpy(&word, source + offset, sizeof word);
        return word;
    };
    const auto put = [target](std::size_t offset, __m128i bytes) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + offset), bytes);
    };
    const auto putWord = [target](std::size_t offset, long long word) {
        _mm_stream_si64(reinterpret_cast<long long*>(target + offset), word);
    };
    static_assert(offsetof(TPoint136, Y) == 8 && offsetof(TPoint136, Null) == 16 && offsetof(TPoint136, Empty) == 17 &&
                      offsetof(TPoint136, High) == 24,
                  "the values lead the record: X, Y, the two flags in a word of their own");
    // Bytes 16 to 23: the flags, then padding.
    const __m128i flags = _mm_cvtsi32_si128(int(null) | int(empty) << 8);
    const auto address = reinterpret_cast<std::uintptr_t>(target);
    if (address % 16 == 0) {
        put(0, _mm_castpd_si128(_mm_set_pd(y, x)));
        put(16, _mm_unpacklo_epi64(flags, _mm_srli_si128(templateBytes(16), 8)));
        for (std::size_t offset = 32; offset < 128; offset += 16)
            put(offset, templateBytes(offset));
        putWord(128, templateWord(128));
        return;
    }
    if (address % 16 == 8) {
        long long xBits;
        std::memcpy(&xBits, &x, sizeof xBits);
        putWord(0, xBits);
        put(8, _mm_unpacklo_epi64(_mm_castpd_si128(_mm_set_sd(y)), flags));
        for (std::size_t offset = 24; offset < 136; offset += 16)
            put(offset, templateBytes(offset));
        return;
    }
#endif
    // A processor without these stores, or a block the system aligned otherwise.
    CopyRecord(target, x, y, null, empty);
}

void TiPlotDataFullList::RebuildRecordTemplate()
{
    std::memcpy(m_templateSource, static_cast<const TiPlotListWideAttributes*>(this), kWideBytes);
    TPoint136& point = m_template;
    // Zeroed as a block, so that the padding a new record copies is zero as well.
    std::memset(&point, 0, sizeof point);
#define FULL_LIST_TAKE(Name) point.Name = decltype(point.Name)(Name)
    FULL_LIST_WIDE_FIELDS(FULL_LIST_TAKE);
#undef FULL_LIST_TAKE
}

#undef FULL_LIST_WIDE_FIELDS

const TiPlotDataFullList::TPoint136& TiPlotDataFullList::PointAt(int index) const
{
    m_cachedAdds = kCachedAddsAfterAccess;
    return Point<TPoint136>(index);
}

TiPlotDataFullList::TPoint136& TiPlotDataFullList::PointAt(int index)
{
    m_cachedAdds = kCachedAddsAfterAccess;
    return Point<TPoint136>(index);
}

void TiPlotDataFullList::SetCapacity(int NewCapacity)
{
    inherited::SetCapacity(NewCapacity);
    // Storage beyond the old capacity is new; a block cut short keeps its leading slots.
    m_writtenSlots = std::min(m_writtenSlots, Capacity());
}

void TiPlotDataFullList::FreeMemory()
{
    inherited::FreeMemory();
    m_writtenSlots = 0;
}

const char* TiPlotDataFullList::DeleteRangeMessage() const { return "Delete Size Out Of Range"; }

void TiPlotDataFullList::GetXYEmptyNull(int Index, double& X, double& Y, bool& Empty, bool& Null) const
{
    const TPoint136& point = PointAt(Index);
    X = point.X;
    Y = point.Y;
    Empty = point.Empty;
    Null = point.Null;
}

// One getter and setter pair per record field, each through the logical index.
#define FULL_LIST_FIELD(Name, Type)                                                           \
    Type TiPlotDataFullList::Get##Name(int Index) const { return Type(PointAt(Index).Name); } \
    void TiPlotDataFullList::Set##Name(int Index, Type Value)                                 \
    {                                                                                         \
        auto& field = PointAt(Index).Name;                                                    \
        field = std::remove_reference_t<decltype(field)>(Value);                              \
    }

FULL_LIST_FIELD(X, double)
FULL_LIST_FIELD(Y, double)
FULL_LIST_FIELD(Null, bool)
FULL_LIST_FIELD(Empty, bool)
FULL_LIST_FIELD(High, double)
FULL_LIST_FIELD(Low, double)
FULL_LIST_FIELD(Open, double)
FULL_LIST_FIELD(Close, double)
FULL_LIST_FIELD(TraceLineColor, TColor)
FULL_LIST_FIELD(TraceLineWidth, int)
FULL_LIST_FIELD(TraceLineStyle, TiPlotLineStyle)
FULL_LIST_FIELD(MarkerVisible, bool)
FULL_LIST_FIELD(MarkerSize, int)
FULL_LIST_FIELD(MarkerStyle, TiPlotMarkerStyle)
FULL_LIST_FIELD(MarkerPenColor, TColor)
FULL_LIST_FIELD(MarkerPenWidth, int)
FULL_LIST_FIELD(MarkerPenStyle, TPenStyle)
FULL_LIST_FIELD(MarkerBrushColor, TColor)
FULL_LIST_FIELD(MarkerBrushStyle, TBrushStyle)
FULL_LIST_FIELD(MarkerCharacter, char)
FULL_LIST_FIELD(BarVisible, bool)
FULL_LIST_FIELD(BarReference, double)
FULL_LIST_FIELD(BarWidth, double)
FULL_LIST_FIELD(BarPenColor, TColor)
FULL_LIST_FIELD(BarPenWidth, int)
FULL_LIST_FIELD(BarPenStyle, TPenStyle)
FULL_LIST_FIELD(BarBrushColor, TColor)
FULL_LIST_FIELD(BarBrushStyle, TBrushStyle)

#undef FULL_LIST_FIELD

void TiPlotDataFullList::ReadOrderX(double& First, double& Second, double& Newest) const
{
    // Reads points, as PointAt does.
    m_cachedAdds = kCachedAddsAfterAccess;
    ReadOrderXOf<TPoint136>(First, Second, Newest);
}
