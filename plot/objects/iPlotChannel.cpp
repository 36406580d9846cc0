/*
 * Implements the strip-chart channel: adds points with an X-order check and axis tracking, takes
 * values from OPC items, finds the Y of the trace at a given X for data cursors and hit tests, and
 * picks the first and last points to draw and their visible extremes. The X-order check keeps a
 * cached m_xOrder that is valid while its Epoch matches the list's OrderEpoch(). m_xIncreasing
 * comes only from UpdateXIncreasing, and every index search reads it. SetPixelRange must run
 * before AddPixelListValue. DoYLookup then reads that pixel list for the spline styles.
 */
#include "plot/objects/iPlotChannel.h"

#include "components/iOPCItem.h"
#include "components/iOPCManager.h"
#include "platform/core/Assert.h"
#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "plot/core/iPlotManagers.h"
#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotChannelCustom_p.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// AddYElapsedSeconds multiplies the difference of two Now() readings by this, so it treats that
// difference as days: a difference of 0.5 gives 43200 seconds.
constexpr double SecondsPerDay = 60.0 * 60.0 * 24.0;

}  // namespace

// The elapsed-time clock starts when the channel is built. m_opc gets three callbacks: a
// design-time check, the group update handler used for X/Y pairs, and the handler for single-item
// data.
TiPlotChannel::TiPlotChannel(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                             TNotifyEvent onRename)
    : TiPlotChannelCustom(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)),
      m_elapsedStartTime(Now()),
      m_opc([this] { return Owner()->DoIsDesigning(); },
            [this](TObject* sender, const std::string& group) { AfterGroupUpdate(sender, group); },
            [this](TObject* sender) { OPCNewData(sender); })
{
    // The bar width lives in the point list, so this goes through the list setter and raises a
    // change like any other property set.
    SetBarWidth(5.0);
}

TiPlotChannel::~TiPlotChannel() = default;

// ---------------------------------------------------------------------------------------------
// Published properties

void TiPlotChannel::SetFastDrawEnabled(bool value)
{
    // Each property setter here hands the new value, its field and TriggerChange to a base helper.
    // No setter in this block touches the point list.
    SetBooleanProperty(value, m_fastDrawEnabled, &TiPlotObject::TriggerChange);
}

void TiPlotChannel::SetDrawOutOfOrderXValues(bool value)
{
    SetBooleanProperty(value, m_drawOutOfOrderXValues, &TiPlotObject::TriggerChange);
}

void TiPlotChannel::SetInterpolationStyle(TiPlotInterpolationStyle value)
{
    SetEnumProperty(value, m_interpolationStyle, &TiPlotObject::TriggerChange);
}

void TiPlotChannel::SetFillEnabled(bool value)
{
    SetBooleanProperty(value, m_fillEnabled, &TiPlotObject::TriggerChange);
}
void TiPlotChannel::SetFillReference(double value)
{
    SetDoubleProperty(value, m_fillReference, &TiPlotObject::TriggerChange);
}

void TiPlotChannel::SetFillStyle(TBrushStyle value)
{
    SetEnumProperty(value, m_fillStyle, &TiPlotObject::TriggerChange);
}

void TiPlotChannel::SetFillColor(TColor value) { SetColorProperty(value, m_fillColor, &TiPlotObject::TriggerChange); }
void TiPlotChannel::SetFillUseChannelColor(bool value)
{
    SetBooleanProperty(value, m_fillUseChannelColor, &TiPlotObject::TriggerChange);
}

void TiPlotChannel::SetDigitalEnabled(bool value)
{
    SetBooleanProperty(value, m_digitalEnabled, &TiPlotObject::TriggerChange);
}

void TiPlotChannel::SetDigitalReferenceStyle(TiPlotDigitalReferenceStyle value)
{
    SetEnumProperty(value, m_digitalReferenceStyle, &TiPlotObject::TriggerChange);
}

void TiPlotChannel::SetDigitalReferenceLow(double value)
{
    SetDoubleProperty(value, m_digitalReferenceLow, &TiPlotObject::TriggerChange);
}

void TiPlotChannel::SetDigitalReferenceHigh(double value)
{
    SetDoubleProperty(value, m_digitalReferenceHigh, &TiPlotObject::TriggerChange);
}

void TiPlotChannel::SetHighLowStyle(TiPlotHighLowStyle value)
{
    SetEnumProperty(value, m_highLowStyle, &TiPlotObject::TriggerChange);
}

void TiPlotChannel::SetHighLowEnabled(bool value)
{
    SetBooleanProperty(value, m_highLowEnabled, &TiPlotObject::TriggerChange);
}

// These three macros define setters of the same form for colour, double and bool fields. They are
// undefined right after use so their names do not leak into the rest of the unit.
#define CHANNEL_COLOR_SETTER(Name, field) \
    void TiPlotChannel::Set##Name(TColor value) { SetColorProperty(value, field, &TiPlotObject::TriggerChange); }
#define CHANNEL_DOUBLE_SETTER(Name, field) \
    void TiPlotChannel::Set##Name(double value) { SetDoubleProperty(value, field, &TiPlotObject::TriggerChange); }
#define CHANNEL_BOOL_SETTER(Name, field) \
    void TiPlotChannel::Set##Name(bool value) { SetBooleanProperty(value, field, &TiPlotObject::TriggerChange); }

CHANNEL_COLOR_SETTER(HighLowBarColor, m_highLowBarColor)
CHANNEL_DOUBLE_SETTER(HighLowBarWidth, m_highLowBarWidth)
CHANNEL_BOOL_SETTER(HighLowOpenShow, m_highLowOpenShow)
CHANNEL_COLOR_SETTER(HighLowOpenColor, m_highLowOpenColor)
CHANNEL_DOUBLE_SETTER(HighLowOpenWidth, m_highLowOpenWidth)
CHANNEL_DOUBLE_SETTER(HighLowOpenHeight, m_highLowOpenHeight)
CHANNEL_BOOL_SETTER(HighLowCloseShow, m_highLowCloseShow)
CHANNEL_COLOR_SETTER(HighLowCloseColor, m_highLowCloseColor)
CHANNEL_DOUBLE_SETTER(HighLowCloseWidth, m_highLowCloseWidth)
CHANNEL_DOUBLE_SETTER(HighLowCloseHeight, m_highLowCloseHeight)
CHANNEL_COLOR_SETTER(HighLowShadowColor, m_highLowShadowColor)
CHANNEL_COLOR_SETTER(HighLowBullishColor, m_highLowBullishColor)
CHANNEL_COLOR_SETTER(HighLowBearishColor, m_highLowBearishColor)
CHANNEL_BOOL_SETTER(BarEnabled, m_barEnabled)
CHANNEL_BOOL_SETTER(BarPenUseChannelColor, m_barPenUseChannelColor)
CHANNEL_BOOL_SETTER(BarBrushUseChannelColor, m_barBrushUseChannelColor)

#undef CHANNEL_COLOR_SETTER
#undef CHANNEL_DOUBLE_SETTER
#undef CHANNEL_BOOL_SETTER

// The bar appearance lives in the point list, like the trace's.
#define CHANNEL_BAR_SETTER(Name, Type)        \
    void TiPlotChannel::Set##Name(Type value) \
    {                                         \
        List().Name = value;                  \
        TriggerChange(this);                  \
    }

CHANNEL_BAR_SETTER(BarReference, double)
CHANNEL_BAR_SETTER(BarWidth, double)
CHANNEL_BAR_SETTER(BarPenColor, TColor)
CHANNEL_BAR_SETTER(BarPenWidth, int)
CHANNEL_BAR_SETTER(BarPenStyle, TPenStyle)
CHANNEL_BAR_SETTER(BarBrushColor, TColor)
CHANNEL_BAR_SETTER(BarBrushStyle, TBrushStyle)

#undef CHANNEL_BAR_SETTER

std::string TiPlotChannel::OPCGroupName() const { return m_opc.Read(0).GroupName(); }
// Slot 0 of m_opc carries the group, computer, server, update rate and auto-connect settings. Slot
// 1 has only its own item name, scalar and offset. In the iopcxvsOPCItem mode slot 0's value
// becomes X and slot 1's becomes Y. In every other mode slot 0's value is Y.
void TiPlotChannel::SetOPCGroupName(const std::string& value)
{
    m_opc.Set(0, &TiOPCItem::GroupName, &TiOPCItem::SetGroupName, value);
}
std::string TiPlotChannel::OPCComputerName() const { return m_opc.Read(0).ComputerName(); }
void TiPlotChannel::SetOPCComputerName(const std::string& value)
{
    m_opc.Set(0, &TiOPCItem::ComputerName, &TiOPCItem::SetComputerName, value);
}
std::string TiPlotChannel::OPCServerName() const { return m_opc.Read(0).ServerName(); }
void TiPlotChannel::SetOPCServerName(const std::string& value)
{
    m_opc.Set(0, &TiOPCItem::ServerName, &TiOPCItem::SetServerName, value);
}
std::string TiPlotChannel::OPCItemName() const { return m_opc.Read(0).ItemName(); }
void TiPlotChannel::SetOPCItemName(const std::string& value)
{
    m_opc.Set(0, &TiOPCItem::ItemName, &TiOPCItem::SetItemName, value);
}
std::string TiPlotChannel::OPCItem2Name() const { return m_opc.Read(1).ItemName(); }
void TiPlotChannel::SetOPCItem2Name(const std::string& value)
{
    m_opc.Set(1, &TiOPCItem::ItemName, &TiOPCItem::SetItemName, value);
}
int TiPlotChannel::OPCUpdateRate() const { return m_opc.Read(0).UpdateRate(); }
void TiPlotChannel::SetOPCUpdateRate(int value)
{
    m_opc.Set(0, &TiOPCItem::UpdateRate, &TiOPCItem::SetUpdateRate, value);
}
double TiPlotChannel::OPCScalar() const { return m_opc.Read(0).Scalar(); }
void TiPlotChannel::SetOPCScalar(double value) { m_opc.Set(0, &TiOPCItem::Scalar, &TiOPCItem::SetScalar, value); }
double TiPlotChannel::OPCOffset() const { return m_opc.Read(0).Offset(); }
void TiPlotChannel::SetOPCOffset(double value) { m_opc.Set(0, &TiOPCItem::Offset, &TiOPCItem::SetOffset, value); }
double TiPlotChannel::OPCScalar2() const { return m_opc.Read(1).Scalar(); }
void TiPlotChannel::SetOPCScalar2(double value) { m_opc.Set(1, &TiOPCItem::Scalar, &TiOPCItem::SetScalar, value); }
double TiPlotChannel::OPCOffset2() const { return m_opc.Read(1).Offset(); }
void TiPlotChannel::SetOPCOffset2(double value) { m_opc.Set(1, &TiOPCItem::Offset, &TiOPCItem::SetOffset, value); }
bool TiPlotChannel::OPCAutoConnect() const { return m_opc.Read(0).AutoConnect(); }
void TiPlotChannel::SetOPCAutoConnect(bool value)
{
    m_opc.Set(0, &TiOPCItem::AutoConnect, &TiOPCItem::SetAutoConnect, value);
}

// With AllowOutOfOrderXValues left at its default of true, XInKnownOrder and CheckForValidXValue
// pass every X. The order bookkeeping below only matters once it is switched off.
PRAVIX_PUBLISH(
    TiPlotChannel,
    Prop("FastDrawEnabled", &TiPlotChannel::FastDrawEnabled, &TiPlotChannel::SetFastDrawEnabled).Default(true),
    Prop("AllowOutOfOrderXValues", &TiPlotChannel::AllowOutOfOrderXValues, &TiPlotChannel::SetAllowOutOfOrderXValues)
        .Default(true),
    Prop("DrawOutOfOrderXValues", &TiPlotChannel::DrawOutOfOrderXValues, &TiPlotChannel::SetDrawOutOfOrderXValues)
        .Default(false),
    Prop("ResetStartTimeOnFirstDataPoint", &TiPlotChannel::ResetStartTimeOnFirstDataPoint,
         &TiPlotChannel::SetResetStartTimeOnFirstDataPoint)
        .Default(false),
    Prop("InterpolationStyle", &TiPlotChannel::InterpolationStyle, &TiPlotChannel::SetInterpolationStyle)
        .Default(ipistStraightLine),
    Prop("FillEnabled", &TiPlotChannel::FillEnabled, &TiPlotChannel::SetFillEnabled).Default(false),
    Prop("FillReference", &TiPlotChannel::FillReference, &TiPlotChannel::SetFillReference),
    Prop("FillStyle", &TiPlotChannel::FillStyle, &TiPlotChannel::SetFillStyle).Default(bsSolid),
    Prop("FillColor", &TiPlotChannel::FillColor, &TiPlotChannel::SetFillColor).AsColor().Default(0),
    Prop("FillUseChannelColor", &TiPlotChannel::FillUseChannelColor, &TiPlotChannel::SetFillUseChannelColor)
        .Default(true),
    Prop("DigitalEnabled", &TiPlotChannel::DigitalEnabled, &TiPlotChannel::SetDigitalEnabled).Default(false),
    Prop("DigitalReferenceStyle", &TiPlotChannel::DigitalReferenceStyle, &TiPlotChannel::SetDigitalReferenceStyle)
        .Default(ipdrScale),
    Prop("DigitalReferenceLow", &TiPlotChannel::DigitalReferenceLow, &TiPlotChannel::SetDigitalReferenceLow),
    Prop("DigitalReferenceHigh", &TiPlotChannel::DigitalReferenceHigh, &TiPlotChannel::SetDigitalReferenceHigh),
    Prop("HighLowStyle", &TiPlotChannel::HighLowStyle, &TiPlotChannel::SetHighLowStyle).Default(iphlsOpenClose),
    Prop("HighLowEnabled", &TiPlotChannel::HighLowEnabled, &TiPlotChannel::SetHighLowEnabled).Default(false),
    Prop("HighLowBarColor", &TiPlotChannel::HighLowBarColor, &TiPlotChannel::SetHighLowBarColor)
        .AsColor()
        .Default(16711680),
    Prop("HighLowBarWidth", &TiPlotChannel::HighLowBarWidth, &TiPlotChannel::SetHighLowBarWidth),
    Prop("HighLowOpenShow", &TiPlotChannel::HighLowOpenShow, &TiPlotChannel::SetHighLowOpenShow).Default(true),
    Prop("HighLowOpenColor", &TiPlotChannel::HighLowOpenColor, &TiPlotChannel::SetHighLowOpenColor)
        .AsColor()
        .Default(32768),
    Prop("HighLowOpenWidth", &TiPlotChannel::HighLowOpenWidth, &TiPlotChannel::SetHighLowOpenWidth),
    Prop("HighLowOpenHeight", &TiPlotChannel::HighLowOpenHeight, &TiPlotChannel::SetHighLowOpenHeight),
    Prop("HighLowCloseShow", &TiPlotChannel::HighLowCloseShow, &TiPlotChannel::SetHighLowCloseShow).Default(true),
    Prop("HighLowCloseColor", &TiPlotChannel::HighLowCloseColor, &TiPlotChannel::SetHighLowCloseColor)
        .AsColor()
        .Default(255),
    Prop("HighLowCloseWidth", &TiPlotChannel::HighLowCloseWidth, &TiPlotChannel::SetHighLowCloseWidth),
    Prop("HighLowCloseHeight", &TiPlotChannel::HighLowCloseHeight, &TiPlotChannel::SetHighLowCloseHeight),
    Prop("HighLowShadowColor", &TiPlotChannel::HighLowShadowColor, &TiPlotChannel::SetHighLowShadowColor)
        .AsColor()
        .Default(8421504),
    Prop("HighLowBullishColor", &TiPlotChannel::HighLowBullishColor, &TiPlotChannel::SetHighLowBullishColor)
        .AsColor()
        .Default(16777215),
    Prop("HighLowBearishColor", &TiPlotChannel::HighLowBearishColor, &TiPlotChannel::SetHighLowBearishColor)
        .AsColor()
        .Default(8421504),
    Prop("BarEnabled", &TiPlotChannel::BarEnabled, &TiPlotChannel::SetBarEnabled).Default(false),
    Prop("BarPenUseChannelColor", &TiPlotChannel::BarPenUseChannelColor, &TiPlotChannel::SetBarPenUseChannelColor)
        .Default(true),
    Prop("BarBrushUseChannelColor", &TiPlotChannel::BarBrushUseChannelColor, &TiPlotChannel::SetBarBrushUseChannelColor)
        .Default(true),
    Prop("BarReference", &TiPlotChannel::BarReference, &TiPlotChannel::SetBarReference),
    Prop("BarWidth", &TiPlotChannel::BarWidth, &TiPlotChannel::SetBarWidth),
    Prop("BarPenColor", &TiPlotChannel::BarPenColor, &TiPlotChannel::SetBarPenColor).AsColor().Default(255),
    Prop("BarPenWidth", &TiPlotChannel::BarPenWidth, &TiPlotChannel::SetBarPenWidth).Default(0),
    Prop("BarPenStyle", &TiPlotChannel::BarPenStyle, &TiPlotChannel::SetBarPenStyle).Default(psSolid),
    Prop("BarBrushColor", &TiPlotChannel::BarBrushColor, &TiPlotChannel::SetBarBrushColor).AsColor().Default(255),
    Prop("BarBrushStyle", &TiPlotChannel::BarBrushStyle, &TiPlotChannel::SetBarBrushStyle).Default(bsSolid),
    Prop("OPCGroupName", &TiPlotChannel::OPCGroupName, &TiPlotChannel::SetOPCGroupName),
    Prop("OPCComputerName", &TiPlotChannel::OPCComputerName, &TiPlotChannel::SetOPCComputerName),
    Prop("OPCServerName", &TiPlotChannel::OPCServerName, &TiPlotChannel::SetOPCServerName),
    Prop("OPCItemName", &TiPlotChannel::OPCItemName, &TiPlotChannel::SetOPCItemName),
    Prop("OPCItem2Name", &TiPlotChannel::OPCItem2Name, &TiPlotChannel::SetOPCItem2Name),
    Prop("OPCUpdateRate", &TiPlotChannel::OPCUpdateRate, &TiPlotChannel::SetOPCUpdateRate).Default(500),
    Prop("OPCScalar", &TiPlotChannel::OPCScalar, &TiPlotChannel::SetOPCScalar),
    Prop("OPCOffset", &TiPlotChannel::OPCOffset, &TiPlotChannel::SetOPCOffset),
    Prop("OPCScalar2", &TiPlotChannel::OPCScalar2, &TiPlotChannel::SetOPCScalar2),
    Prop("OPCOffset2", &TiPlotChannel::OPCOffset2, &TiPlotChannel::SetOPCOffset2),
    Prop("OPCAutoConnect", &TiPlotChannel::OPCAutoConnect, &TiPlotChannel::SetOPCAutoConnect).Default(true),
    Prop("OPCXValueSource", &TiPlotChannel::OPCXValueSource, &TiPlotChannel::SetOPCXValueSource)
        .Default(iopcxvsOPCServerTimeStamp))

// The channel manager takes every channel by its base and makes strip-chart channels unless
// the plot names another class; clearing the plot's data empties every channel.
static TiPlotKindRegistration RegisterChannelKind()
{
    // This builds the description the channel manager uses to create, recognise and empty channels
    // of this kind.
    TiPlotKindClass kindClass;
    kindClass.Create = &CreatePlotObject<TiPlotChannel>;
    // Any TiPlotChannelCustom matches, not only TiPlotChannel. ClearData's static_cast relies on
    // this test.
    kindClass.IsKind = [](const TObject* object) {
        return dynamic_cast<const TiPlotChannelCustom*>(object) != nullptr;
    };
    kindClass.ClearData = [](TiPlotObject& channel) { static_cast<TiPlotChannelCustom&>(channel).Clear(); };
    return TiPlotKindRegistration(TiPlotObjectKind::Channel, std::move(kindClass));
}
// Built during this unit's static initialisation, so the registration exists without any explicit
// call.
static const TiPlotKindRegistration channelKind = RegisterChannelKind();

// ---------------------------------------------------------------------------------------------
// X order and adding points

void TiPlotChannel::UpdateXIncreasing() { m_xIncreasing = GetCount() < 2 || GetDataX(1) >= GetDataX(0); }

void TiPlotChannel::ResetElapsedStartTime() { m_elapsedStartTime = Now(); }

void TiPlotChannel::RestartOnFirstPoint()
{
    // The clock restarts only when the list is empty. The first point then starts the elapsed X
    // near zero, and later points do not move it.
    if (m_resetStartTimeOnFirstDataPoint && GetCount() == 0)
        ResetElapsedStartTime();
}

namespace {

// Each direction has its own text; the decreasing one ends with a full stop.
[[noreturn]] void RaiseOutOfOrder(bool increasing)
{
    if (increasing)
        throw Exception("New Data-Point X-Value is out of order");
    throw Exception("New Data-Point X-Value is out of order.");
}

}  // namespace

// Inline, as every X-ordered add passes here; only this unit's adds call it.
inline void TiPlotChannel::CheckForValidXValue(double X)
{
    // With fewer than two points no direction exists yet, so any X is accepted.
    if (m_allowOutOfOrderXValues || GetCount() < 2)
        return;
    // Refreshes the cached direction and newest X before comparing. Without this a stale NewestX
    // would judge X.
    UpdateXOrder();
    // An X equal to the newest always passes. For example, with increasing order and newest 10, X
    // of 10 is kept but 9 throws.
    if (m_xOrder.Increasing ? m_xOrder.NewestX > X : m_xOrder.NewestX < X)
        RaiseOutOfOrder(m_xOrder.Increasing);
}

// True when X passes the order check by what m_xOrder already knows; false where the check
// must read the points, or refuse X.
inline bool TiPlotChannel::XInKnownOrder(double X) const
{
    if (m_allowOutOfOrderXValues)
        return true;
    const TiPlotDataCustomList& list = List();
    const int count = list.Count();
    if (count < 2)
        return true;
    // A changed epoch means the list changed other than by adds at its end. Returning false sends
    // the add through AddXYChecked, which reads the order again.
    if (m_xOrder.Epoch != list.OrderEpoch())
        return false;
    // While the epoch stands, points were only added at the end, and the list keeps the X it
    // stored last; it is NaN where no add followed the last change, and the full check decides.
    const double newest = list.NewestAddedX();
    if (m_xOrder.Increasing)
        return newest <= X;
    return newest >= X;
}

// Keeps m_xOrder current at the lowest cost. With the same epoch only NewestX can have moved; with
// a new epoch the order is read from the points again.
inline void TiPlotChannel::UpdateXOrder()
{
    const TiPlotDataCustomList& list = List();
    const int count = list.Count();
    if (m_xOrder.Epoch == list.OrderEpoch()) {
        PRAVIX_ASSERT(m_xOrder.Count >= 2, "a kept order was read from two points or more");
        // With an unchanged count no point was added since the last read, so NewestX still holds.
        if (m_xOrder.Count != count) {
            // Points were only added since: the newest is the one Add stored last.
            m_xOrder.NewestX = list.NewestAddedX();
            m_xOrder.Count = count;
        }
        return;
    }
    ReadXOrder();
}

// ReadOrderX fills the first two X values and the newest one. The direction treats equal X as
// increasing, the same rule UpdateXIncreasing uses.
void TiPlotChannel::ReadXOrder()
{
    const TiPlotDataCustomList& list = List();
    double first, second;
    list.ReadOrderX(first, second, m_xOrder.NewestX);
    m_xOrder.Increasing = second >= first;
    m_xOrder.Epoch = list.OrderEpoch();
    m_xOrder.Count = list.Count();
}

// The common add makes no call before the point is stored (see AddXYInternal): the first
// point of a restarting clock, and an X order to read again or refuse, take AddXYChecked.
int TiPlotChannel::AddXY(double X, double Y)
{
    // The first point on a restarting clock, and any X that XInKnownOrder cannot clear, take the
    // slow path. Everything else is stored at once.
    if ((m_resetStartTimeOnFirstDataPoint && GetCount() == 0) || !XInKnownOrder(X))
        return AddXYChecked(X, Y);
    return AddXYInternal(X, Y, false, false);
}

[[gnu::noinline]] int TiPlotChannel::AddXYChecked(double X, double Y)
{
    // The clock restarts before the order check and the store. An empty list always passes the
    // check, since it has fewer than two points.
    RestartOnFirstPoint();
    CheckForValidXValue(X);
    return AddXYInternal(X, Y, false, false);
}

int TiPlotChannel::AddXNull(double X)
{
    RestartOnFirstPoint();
    CheckForValidXValue(X);
    // A Null point stores 0 as its Y placeholder. The flag, not the value, marks it as breaking
    // the trace.
    return AddXYInternal(X, 0, true, false);
}

int TiPlotChannel::AddXEmpty(double X)
{
    RestartOnFirstPoint();
    CheckForValidXValue(X);
    // An Empty point also stores 0. Its flag makes lookups and drawing step past it.
    return AddXYInternal(X, 0, false, true);
}

int TiPlotChannel::AddYNow(double Y)
{
    RestartOnFirstPoint();
    // X comes from the clock, so no order check is made.
    return AddXYInternal(Now(), Y, false, false);
}

int TiPlotChannel::AddYElapsedTime(double Y)
{
    RestartOnFirstPoint();
    // The X of this add is the time since m_elapsedStartTime, in the units Now() returns.
    return AddXYInternal(Now() - m_elapsedStartTime, Y, false, false);
}

int TiPlotChannel::AddYElapsedSeconds(double Y)
{
    RestartOnFirstPoint();
    return AddXYInternal((Now() - m_elapsedStartTime) * SecondsPerDay, Y, false, false);
}

void TiPlotChannel::AddYArray(double Interval, const TVariant& YData)
{
    // Only a one-dimensional variant array is accepted. Anything else throws before any point is
    // added.
    if (!YData.IsArray() || YData.DimCount() != 1)
        throw Exception("Y-Data array must be 1 dimensional");
    RestartOnFirstPoint();
    // The first new point repeats the newest X.
    const double base = GetCount() ? GetXLast() : 0.0;
    const int low = YData.LowBound(1);
    // Element i gets X base plus (i − low) × Interval, so arrays whose lower bound is not zero
    // still start at base. These adds make no X-order check.
    for (int i = low; i <= YData.HighBound(1); ++i)
        AddXYInternal(base + (i - low) * Interval, YData.GetElement({i}).AsDouble(), false, false);
}

// Stores the point through the list directly rather than through AddXYInternal. That is why this
// method does its own order check, axis tracking and change notice. The point's Y is stored as 0.
int TiPlotChannel::AddHighLow(double X, double High, double Low, double Open, double Close)
{
    RestartOnFirstPoint();
    CheckForValidXValue(X);
    List().Add(X, 0, false, false);
    // The new point is the newest, whichever storage slot a wrapping ring put it in.
    const int index = GetCount() - 1;
    List().SetHigh(index, High);
    List().SetLow(index, Low);
    List().SetOpen(index, Open);
    List().SetClose(index, Close);
    // The X axis is told the new X. The Y axis is told all four prices, so its scale can take in
    // the whole high-low span.
    if (XAxisTrackingEnabled())
        if (TiPlotXAxis* axis = GetXAxis())
            axis->NewTrackingData(X);
    if (YAxisTrackingEnabled())
        if (TiPlotYAxis* axis = GetYAxis())
            for (double price : {High, Low, Open, Close})
                axis->NewTrackingData(price);
    TriggerChange(this);
    return index;
}

// Each per-point setter passes Index straight to the list and then raises a change.
#define CHANNEL_POINT_SETTER(Name, Type)                     \
    void TiPlotChannel::SetData##Name(int Index, Type Value) \
    {                                                        \
        List().Set##Name(Index, Value);                      \
        TriggerChange(this);                                 \
    }

CHANNEL_POINT_SETTER(High, double)
CHANNEL_POINT_SETTER(Low, double)
CHANNEL_POINT_SETTER(Open, double)
CHANNEL_POINT_SETTER(Close, double)
CHANNEL_POINT_SETTER(BarVisible, bool)
CHANNEL_POINT_SETTER(BarReference, double)
CHANNEL_POINT_SETTER(BarWidth, double)
CHANNEL_POINT_SETTER(BarPenColor, TColor)
CHANNEL_POINT_SETTER(BarPenWidth, int)
CHANNEL_POINT_SETTER(BarPenStyle, TPenStyle)
CHANNEL_POINT_SETTER(BarBrushColor, TColor)
CHANNEL_POINT_SETTER(BarBrushStyle, TBrushStyle)

#undef CHANNEL_POINT_SETTER

// ---------------------------------------------------------------------------------------------
// OPC

void TiPlotChannel::Loaded()
{
    // Auto-connect is read from slot 0 only after the base class has finished loading, so every
    // loaded OPC setting is in place before activation.
    inherited::Loaded();
    if (m_opc.Read(0).AutoConnect())
        OPCActivate();
}

void TiPlotChannel::OPCActivate()
{
    // At design time nothing connects.
    if (Owner()->DoIsDesigning())
        return;
    // Both items are switched off first, so a repeated call starts again with both items off.
    m_opc.DeactivateBoth();
    if (m_opcXValueSource == iopcxvsOPCItem)
        m_opc.ActivatePair(this);  // X and Y come as a pair, updated together
    else
        m_opc.ActivateFirst();
}

// These controls and status reads act on item 0 only, even in pair mode.
void TiPlotChannel::OPCActivateSuspend() { Item(0).ActivateSuspend(); }
void TiPlotChannel::OPCDeactivate() { Item(0).Deactivate(); }
void TiPlotChannel::OPCUpdateSuspend() { Item(0).UpdateSuspend(); }
void TiPlotChannel::OPCUpdateResume() { Item(0).UpdateResume(); }
bool TiPlotChannel::GetOPCActive() const { return Item(0).GetActive(); }
bool TiPlotChannel::GetOPCQualityGood() const { return Item(0).GetQualityGood(); }

void TiPlotChannel::OPCNewData(TObject* sender)
{
    // Data from any sender other than item 0 is ignored. In pair mode the X/Y pair is handled by
    // AfterGroupUpdate instead.
    auto* item = dynamic_cast<TiOPCItem*>(sender);
    if (!item || item != &Item(0))
        return;
    switch (m_opcXValueSource) {
    // The two timestamp sources store the point without RestartOnFirstPoint or an order check. The
    // elapsed sources go through the Add methods, which restart the clock on the first point.
    case iopcxvsOPCServerTimeStamp: AddXYInternal(item->TimeStamp(), m_opc.Value(0), false, false); break;
    case iopcxvsSystemTimeStamp: AddXYInternal(Now(), m_opc.Value(0), false, false); break;
    case iopcxvsElapsedTime: AddYElapsedTime(m_opc.Value(0)); break;
    case iopcxvsElapsedSeconds: AddYElapsedSeconds(m_opc.Value(0)); break;
    case iopcxvsOPCItem: break;  // the pair arrives through AfterGroupUpdate
    }
}

void TiPlotChannel::AfterGroupUpdate(TObject*, const std::string&)
{
    // The pair goes through AddXY, so the X-order check applies to OPC pairs as it does to user
    // adds.
    if (m_opcXValueSource == iopcxvsOPCItem)
        AddXY(m_opc.Value(0), m_opc.Value(1));
}

// ---------------------------------------------------------------------------------------------
// Lookups. The points run in X order, increasing or decreasing; Key() turns both into an
// increasing order so that one search serves.

namespace {

// Negating turns a decreasing run into an increasing one: X of 5, 3, 1 becomes keys −5, −3, −1,
// which one ascending search can handle.
double Key(double x, bool increasing) { return increasing ? x : -x; }

}  // namespace

// Binary search over increasing X that returns the last index it visited. That is an exact match
// when one is met, otherwise a neighbour on either side of Value. For X of 0, 10, 20, Value 12
// returns 2 and Value 5 returns 0. It returns −1 only on an empty list.
int TiPlotChannel::CalcXIndexIncreasing(double Value) const
{
    int lo = 0;
    int hi = GetCount() - 1;
    int result = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        result = mid;
        const double x = GetDataX(mid);
        if (x == Value)
            break;
        if (x > Value)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return result;
}

// Mirror of CalcXIndexIncreasing for decreasing X. A larger X moves the search toward higher
// indices.
int TiPlotChannel::CalcXIndexDecreasing(double Value) const
{
    int lo = 0;
    int hi = GetCount() - 1;
    int result = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        result = mid;
        const double x = GetDataX(mid);
        if (x == Value)
            break;
        if (x > Value)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return result;
}

// A lower-bound search in key order. It relies on m_xIncreasing as UpdateXIncreasing last set it.
// It returns −1 without an X axis, on an empty list, or when Value lies outside the first and last
// X.
int TiPlotChannel::CalcIndex(double Value)
{
    const int count = GetCount();
    if (!GetXAxis() || count == 0)
        return -1;
    const double key = Key(Value, m_xIncreasing);
    if (key < Key(GetDataX(0), m_xIncreasing) || key > Key(GetDataX(count - 1), m_xIncreasing))
        return -1;
    // The first point at or past Value; among equal X values the oldest.
    int lo = 0;
    int hi = count - 1;
    // For X of 0, 10, 10, 20: Value 10 gives 1, the older of the equal points, and Value 15 gives
    // 3.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (Key(GetDataX(mid), m_xIncreasing) < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

namespace {

// The last index whose key is below `key`, or at it when `orAt`; -1 when none.
template <typename KeyOf>
int LastBefore(int count, double key, bool orAt, KeyOf keyOf)
{
    // For keys 1, 3, 3, 5 and key 3: without orAt the result is 0, and with orAt it is 2.
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const double k = keyOf(mid);
        if (k < key || (orAt && k == key))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

}  // namespace

void TiPlotChannel::CalcStartXIndex()
{
    // Reset first, so every early return leaves the start at −1, which GetVisibleMaxY and
    // GetVisibleMinY treat as nothing to draw.
    SetDrawStartIndex(-1);
    TiPlotXAxis* axis = GetXAxis();
    const int count = GetCount();
    if (!axis || count == 0)
        return;
    int i;
    // For unordered X, the first point on the scale is found by a linear scan and the start steps
    // back one before it. When no point is on the scale, i stays at count − 1 and the start falls
    // to count − 2, which is clamped to 0 for a single point.
    if (m_drawOutOfOrderXValues) {
        i = count - 1;
        for (int j = 0; j < count; ++j)
            if (axis->PointOnScale(GetDataX(j))) {
                i = j;
                break;
            }
        if (i != -1)
            --i;
    } else if (m_xIncreasing) {
        // Where the search for the axis start stops, one back when that point lies past it, so
        // that the trace enters from outside the plot area. Among points that share the X of
        // the start, the search stops at whichever it meets first.
        i = CalcXIndexIncreasing(axis->Min());
        // The search may land just past the axis minimum. Stepping back lets the trace enter from
        // outside the plot. Landing on index 0 past the minimum gives −1, which the clamp raises
        // to 0.
        if (GetDataX(i) > axis->Min())
            --i;
    } else {
        // The first point at the start of the axis, else the last one before it.
        const double start = Key(axis->GetMax(), false);
        auto keyOf = [this](int k) { return Key(GetDataX(k), false); };
        const int before = LastBefore(count, start, false, keyOf);
        i = before + 1 < count && keyOf(before + 1) == start ? before + 1 : before;
    }
    // The clamp keeps any result a valid index, even when every point lies beyond the axis.
    SetDrawStartIndex(std::clamp(i, 0, count - 1));
}

void TiPlotChannel::CalcStopXIndex()
{
    // Reset first for the same early-return rule as the start index.
    SetDrawStopIndex(-1);
    TiPlotXAxis* axis = GetXAxis();
    const int count = GetCount();
    if (!axis || count == 0)
        return;
    int i;
    // For unordered X, the stop is one past the last point on the scale. With none on the scale i
    // stays −1 and the clamp makes it 0.
    if (m_drawOutOfOrderXValues) {
        i = -1;
        for (int j = count - 1; j >= 0; --j)
            if (axis->PointOnScale(GetDataX(j))) {
                i = j;
                break;
            }
        if (i != -1)
            ++i;
    } else {
        // The last point at the end of the axis, else the first one past it.
        const double stop = Key(m_xIncreasing ? axis->GetMax() : axis->Min(), m_xIncreasing);
        auto keyOf = [this](int k) { return Key(GetDataX(k), m_xIncreasing); };
        const int atOrBefore = LastBefore(count, stop, true, keyOf);
        i = atOrBefore >= 0 && keyOf(atOrBefore) == stop ? atOrBefore : atOrBefore + 1;
    }
    SetDrawStopIndex(std::clamp(i, 0, count - 1));
}

namespace {

// The first point from `from` on in steps of `step` that is not Empty and, with `validOnly`,
// not Null either; -1 when there is none.
int PointFrom(const TiPlotChannel& channel, int from, int step, bool validOnly)
{
    // The bounds test on every step lets callers pass from −1 or count, which then yields −1 with
    // no read.
    for (int i = from; i >= 0 && i < channel.GetCount(); i += step)
        if (validOnly ? channel.GetDataValid(i) : !channel.GetDataEmpty(i))
            return i;
    return -1;
}

}  // namespace

// The trace's neighbours of X: `after` the first non-Empty point at or past X in the X
// order, `before` the non-Empty point preceding it. Empty points carry no value and the
// trace runs past them; Null points stay, for they break it.
bool TiPlotChannel::FindSegment(double X, int& before, int& after)
{
    const int i = CalcIndex(X);
    if (i < 0)
        return false;
    after = PointFrom(*this, i, 1, false);
    before = PointFrom(*this, i - 1, -1, false);
    // X at or before the first non-Empty point has no point before it and fails. GetYInterpolated
    // therefore handles an exact match on point 0 itself.
    return after >= 0 && before >= 0;
}

bool TiPlotChannel::GetYInterpolated(double X, double& Y)
{
    Y = 0;
    const int count = GetCount();
    if (count == 0)
        return false;
    // An exact hit on the first point is answered here, because FindSegment finds no point before
    // it.
    if (GetDataValid(0) && GetDataX(0) == X) {
        Y = GetDataY(0);
        return true;
    }
    if (GetDataValid(count - 1) && GetDataX(count - 1) == X) {
        Y = GetDataY(count - 1);
        return true;
    }
    int a, b;
    if (!FindSegment(X, a, b))
        return false;
    // In digital mode the value is held from the point before X, with no slope between points.
    if (m_digitalEnabled) {
        // The level the digital trace holds from the point before X.
        if (GetDataNull(a))
            return false;
        Y = GetDataY(a);
        return true;
    }
    if (GetDataX(b) == X && !GetDataNull(b)) {
        Y = GetDataY(b);
        return true;
    }
    // A Null neighbour breaks the trace, so no value lies between them.
    if (GetDataNull(a) || GetDataNull(b))
        return false;
    // Follows the drawn line pixel by pixel.
    TiPlotXAxis* axis = GetXAxis();
    const int pb = axis->PositionToPixels(GetDataX(b));
    const int dP = axis->PositionToPixels(GetDataX(a)) - pb;
    const int dX = axis->PositionToPixels(X) - pb;
    const double dY = GetDataY(a) - GetDataY(b);
    // Pixels a = 100 and b = 120 with X at 110 give pb 120, dP −20 and dX −10. With Y(a) 4 and
    // Y(b) 8, Y = 8 + (−4)(−10)/(−20) = 6. dY × dX is formed first, as a double, so no integer
    // division occurs.
    Y = dP == 0 || dX == 0 ? GetDataY(b) : GetDataY(b) + dY * dX / dP;
    return true;
}

// A step trace holds each value from its point to the next one in the X order.
TiPlotDataPointStatus TiPlotChannel::StepLookup(double X, double& Y, bool holdsBeyondData)
{
    // Inside the data, the value comes from the non-Empty point before the first point at or past
    // X. At a point's own X the earlier level is therefore returned.
    const int i = CalcIndex(X);
    if (i >= 0) {
        const int before = PointFrom(*this, i - 1, -1, false);
        if (before < 0)
            return ipdpsEmpty;
        if (GetDataNull(before))
            return ipdpsNull;
        Y = GetDataY(before);
        return ipdpsValid;
    }
    // Outside the data, only the newest non-Empty point can hold a value, and only when
    // holdsBeyondData is set (the Differential style).
    const int newest = PointFrom(*this, GetCount() - 1, -1, false);
    if (!holdsBeyondData || newest < 0)
        return ipdpsEmpty;
    // X must lie strictly past the newest point in the X order. An X before the first point also
    // fails here and reports Empty.
    if (Key(GetDataX(newest), m_xIncreasing) >= Key(X, m_xIncreasing))
        return ipdpsEmpty;
    if (GetDataNull(newest))
        return ipdpsNull;
    Y = GetDataY(newest);
    return ipdpsValid;
}

TiPlotDataPointStatus TiPlotChannel::DoYLookup(double X, double& Y)
{
    Y = 0;
    const int count = GetCount();
    if (count == 0)
        return ipdpsEmpty;
    // Exact hits on the end points answer at once, whatever the interpolation style.
    if (X == GetXFirst() && GetDataValid(0)) {
        Y = GetDataY(0);
        return ipdpsValid;
    }
    if (X == GetXLast() && GetDataValid(count - 1)) {
        Y = GetDataY(count - 1);
        return ipdpsValid;
    }
    // Digital mode always takes the straight-line branch, where GetYInterpolated applies the
    // digital hold.
    const TiPlotInterpolationStyle style = m_digitalEnabled ? ipistStraightLine : m_interpolationStyle;
    switch (style) {
    case ipistStraightLine: {
        if (GetYInterpolated(X, Y))
            return ipdpsValid;
        // Between two points the trace is broken by a Null one, not missing.
        int a, b;
        return FindSegment(X, a, b) && (GetDataNull(a) || GetDataNull(b)) ? ipdpsNull : ipdpsEmpty;
    }
    case ipistCubicSpline:
    case ipistPolynomial:
    case ipistRational: {
        TiPlotXAxis* axis = GetXAxis();
        // A pixel range of 0 to 0 is taken to mean no pixel list has been filled.
        if (!axis || (m_pixelStart == 0 && m_pixelStop == 0))
            return ipdpsEmpty;
        const int p = axis->PositionToPixels(X);
        // Rejects pixels outside the range and any slot the list does not have.
        if (p < m_pixelStart || p > m_pixelStop || size_t(p - m_pixelStart) >= m_pixelList.size())
            return ipdpsEmpty;
        if (Key(X, m_xIncreasing) < Key(GetXFirst(), m_xIncreasing) ||
            Key(X, m_xIncreasing) > Key(GetXLast(), m_xIncreasing))
            return ipdpsEmpty;
        // An entry not filled since the last SetPixelRange is reported as Null.
        const TiPlotPixelPoint& entry = m_pixelList[size_t(p - m_pixelStart)];
        Y = entry.Value;
        return entry.Empty ? ipdpsNull : ipdpsValid;
    }
    case ipistDifferential: return StepLookup(X, Y, true);
    case ipistDifferentialTerminated: return StepLookup(X, Y, false);
    }
    // Reached only for a style value outside the enum.
    return ipdpsEmpty;
}

// ---------------------------------------------------------------------------------------------
// Data cursor

void TiPlotChannel::DataCursorUpate(TObject* cursor)
{
    auto* target = dynamic_cast<IPlotDataCursorTarget*>(cursor);
    // A cursor that is not a data-cursor target gets nothing.
    if (!target)
        return;
    TiPlotDataPointStatus status = ipdpsEmpty;
    double x = 0;
    double y = 0;
    // Each pointer position is divided by 100 before PercentToPosition is called; a position of 50
    // becomes 0.5.
    const double p1 = target->CursorPointer1Position() / 100;
    const double p2 = target->CursorPointer2Position() / 100;
    TiPlotXAxis* xAxis = GetXAxis();
    TiPlotYAxis* yAxis = GetYAxis();
    // Without an X axis the scaler is 0. The cases that use it are then skipped anyway.
    const double scaler = xAxis ? xAxis->CursorScaler() : 0;
    const TiPlotDataCursorStyle style = target->CursorStyle();
    switch (style) {
    case ipcsValueXY:
    case ipcsValueX:
    case ipcsValueY:
        if (xAxis) {
            x = xAxis->PercentToPosition(p1);
            status = DoYLookup(x, y);
        }
        break;
    case ipcsDeltaX:
        if (xAxis) {
            x = scaler * std::fabs(xAxis->PercentToPosition(p1) - xAxis->PercentToPosition(p2));
            status = ipdpsValid;
        }
        break;
    case ipcsDeltaY:
        if (yAxis) {
            y = std::fabs(yAxis->PercentToPosition(p1) - yAxis->PercentToPosition(p2));
            status = ipdpsValid;
        }
        break;
    case ipcsInverseDeltaX:
        if (xAxis) {
            const double d = std::fabs(xAxis->PercentToPosition(p1) - xAxis->PercentToPosition(p2));
            // A zero span or zero scaler gives infinity. For example, a span of 0.5 with a scaler
            // of 2 gives 1.
            x = d == 0 || scaler == 0 ? std::numeric_limits<double>::infinity() : 1 / (d * scaler);
            status = ipdpsValid;
        }
        break;
    }
    // The status stays Empty when the axis a style needs is missing. The cursor is still updated
    // with zero values.
    target->SetCursorData(x, y, status);
    target->SetCursorDisplayText(GetDataCursorDisplayText(style, x, y, status));
}

std::string TiPlotChannel::GetDataCursorDisplayText(TiPlotDataCursorStyle Style, double X, double Y,
                                                    TiPlotDataPointStatus Status)
{
    // The cache is cleared and then holds the values this text was made from.
    m_cursorCache = {};
    m_cursorCache.X = X;
    m_cursorCache.Y = Y;
    m_cursorCache.Status = Status;
    TiPlotXAxis* xAxis = GetXAxis();
    if (!xAxis)
        return GetTranslation("No X-Axis");
    auto yText = [&]() -> std::string {
        if (!GetYAxis())
            return "No Y-Axis";
        if (Status == ipdpsNull)
            return GetTranslation("Null");
        if (Status == ipdpsEmpty)
            return GetTranslation("Empty");
        if (m_digitalEnabled)
            return GetTranslation(Y == 0 ? "Low" : "High");
        return GetYValueText(Y);
    };
    switch (Style) {
    case ipcsValueXY: return GetXValueText(X) + ", " + yText();
    case ipcsValueX:
    case ipcsDeltaX: return GetXValueText(X);
    case ipcsValueY: return yText();
    // A delta has no Null or Empty state, so only the value text is shown.
    case ipcsDeltaY: return GetYAxis() ? GetYValueText(Y) : "No Y-Axis";
    // The threshold catches the infinity made for a zero span in DataCursorUpate.
    case ipcsInverseDeltaX: return X >= 1e301 ? GetTranslation("Infinite") : xAxis->GetCursorValueText(X);
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Visible extremes

double TiPlotChannel::GetVisibleMaxX()
{
    // The sentinel is lower than any real X, so taking the maximum over channels ignores this one.
    if (!GetXAxis() || !GetYAxis() || !Visible())
        return -1e300;
    // The direction is refreshed first, because it decides which end holds the largest X.
    UpdateXIncreasing();
    // validOnly skips both Null and Empty points, so only drawn values count.
    const int i = m_xIncreasing ? PointFrom(*this, GetCount() - 1, -1, true) : PointFrom(*this, 0, 1, true);
    return i < 0 ? -1e300 : GetDataXDrawMax(i);
}

double TiPlotChannel::GetVisibleMinX()
{
    // The sentinel is higher than any real X, so taking the minimum over channels ignores this
    // one.
    if (!GetXAxis() || !GetYAxis() || !Visible())
        return 1e300;
    UpdateXIncreasing();
    const int i = m_xIncreasing ? PointFrom(*this, 0, 1, true) : PointFrom(*this, GetCount() - 1, -1, true);
    return i < 0 ? 1e300 : GetDataXDrawMin(i);
}

double TiPlotChannel::GetVisibleMaxY()
{
    // The draw range is recomputed from the current axis. It includes the point just outside each
    // end of the axis, so an off-scale neighbour can raise the result.
    CalcStartXIndex();
    CalcStopXIndex();
    double result = -1e300;
    if (!GetXAxis() || !GetYAxis() || !Visible() || DrawStartIndex() < 0 || DrawStopIndex() < 0)
        return result;
    for (int i = DrawStartIndex(); i <= DrawStopIndex(); ++i)
        if (GetDataValid(i))
            result = std::max(result, GetDataYDrawMax(i));
    return result;
}

double TiPlotChannel::GetVisibleMinY()
{
    // The same draw range as GetVisibleMaxY, so the lowest value can also come from the neighbour
    // just outside the axis.
    CalcStartXIndex();
    CalcStopXIndex();
    double result = 1e300;
    if (!GetXAxis() || !GetYAxis() || !Visible() || DrawStartIndex() < 0 || DrawStopIndex() < 0)
        return result;
    for (int i = DrawStartIndex(); i <= DrawStopIndex(); ++i)
        if (GetDataValid(i))
            result = std::min(result, GetDataYDrawMin(i));
    return result;
}

// ---------------------------------------------------------------------------------------------
// Pixel columns, bars and the trace hit test

void TiPlotChannel::SetPixelRange(int start, int stop)
{
    // The ends may come in either order.
    m_pixelStart = std::min(start, stop);
    m_pixelStop = std::max(start, stop);
    const size_t needed = size_t(m_pixelStop - m_pixelStart + 1);
    // The list only grows. Every entry, including any beyond the new range, is marked Empty, so
    // values left from an earlier draw are never read as filled.
    if (m_pixelList.size() < needed)
        m_pixelList.resize(needed);
    for (TiPlotPixelPoint& entry : m_pixelList)
        entry.Empty = true;
}

void TiPlotChannel::AddPixelListValue(int XPixel, double Value)
{
    // Pixels outside the last SetPixelRange throw rather than write past the range.
    if (XPixel < m_pixelStart || XPixel > m_pixelStop)
        throw Exception("Pixel List XPixel out of Range");
    TiPlotPixelPoint& entry = m_pixelList[size_t(XPixel - m_pixelStart)];
    entry.Empty = false;
    entry.Value = Value;
}

TRect TiPlotChannel::GetBarRect(int Index)
{
    const double x = GetDataX(Index);
    // The bar is centred on X and its width is in X-axis units. For example, X 10 and width 5 span
    // 7.5 to 12.5, running from the bar reference to Y.
    const double halfWidth = GetDataBarWidth(Index) / 2;
    return GetPixelRect(x - halfWidth, GetDataBarReference(Index), x + halfWidth, GetDataY(Index));
}

bool TiPlotChannel::iMouseHitTest(const TiPlotMouseData& mouseData)
{
    // The base result stands; only a right press can add a hit.
    bool result = inherited::iMouseHitTest(mouseData);
    TiPlotXAxis* xAxis = GetXAxis();
    TiPlotYAxis* yAxis = GetYAxis();
    if (!xAxis || !yAxis || mouseData.Button != mbRight)
        return result;
    // A right press within 10 pixels of the trace selects the channel.
    double y;
    // The trace's Y at the mouse column decides the hit. Where GetYInterpolated finds no value,
    // for example beyond the data or next to a Null, the channel is not selected.
    if (GetYInterpolated(xAxis->PixelsToPosition(mouseData.XAxisPixels), y)) {
        const int py = yAxis->PositionToPixels(y);
        const TRect square = Rect(mouseData.XAxisPixels - 10, mouseData.YAxisPixels - 10, mouseData.XAxisPixels + 10,
                                  mouseData.YAxisPixels + 10);
        // The test point shares the mouse's X, so only vertical distance counts. PtInRect treats
        // the bottom edge as outside, so py must lie from 10 above the mouse to 9 below it.
        if (PtInRect(square, {mouseData.XAxisPixels, py}))
            result = true;
    }
    return result;
}
