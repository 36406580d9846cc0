#include "plot/objects/iPlotDataFullList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

}  // namespace

TiPlotDataFullList::TiPlotDataFullList()
{
    SetDataPointSize(sizeof(TPoint136));
    RebuildRecordTemplate();
}

// A new point takes the list-wide attributes; its marker character starts empty.
int TiPlotDataFullList::Add(double X, double Y, bool Null, bool Empty)
{
    // Byte-wise, so that the copy below and this comparison agree on every byte, padding
    // included; a difference that is no change (0 and -0) only costs a rebuild.
    if (!SameWideBytes(m_templateSource, static_cast<const TiPlotListWideAttributes*>(this))) [[unlikely]]
        RebuildRecordTemplate();
    const int slot = ClaimSlot();
    TPoint136& point = AtSlot<TPoint136>(slot);
    // The values come from registers, the rest from the template, from the Null flag on: its
    // values and padding are zero.
    constexpr std::size_t kFromNull = offsetof(TPoint136, Null);
    std::memcpy(reinterpret_cast<unsigned char*>(&point) + kFromNull,
                reinterpret_cast<const unsigned char*>(&m_template) + kFromNull, sizeof(TPoint136) - kFromNull);
    point.X = X;
    point.Y = Y;
    point.Null = Null;
    point.Empty = Empty;
    SetNewestAddedX(X);
    return slot;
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

const char* TiPlotDataFullList::DeleteRangeMessage() const { return "Delete Size Out Of Range"; }

void TiPlotDataFullList::GetXYEmptyNull(int Index, double& X, double& Y, bool& Empty, bool& Null) const
{
    const TPoint136& point = Point<TPoint136>(Index);
    X = point.X;
    Y = point.Y;
    Empty = point.Empty;
    Null = point.Null;
}

// One getter and setter pair per record field, each through the logical index.
#define FULL_LIST_FIELD(Name, Type)                                                                    \
    Type TiPlotDataFullList::Get##Name(int Index) const { return Type(Point<TPoint136>(Index).Name); } \
    void TiPlotDataFullList::Set##Name(int Index, Type Value)                                          \
    {                                                                                                  \
        auto& field = Point<TPoint136>(Index).Name;                                                    \
        field = std::remove_reference_t<decltype(field)>(Value);                                       \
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
    ReadOrderXOf<TPoint136>(First, Second, Newest);
}
