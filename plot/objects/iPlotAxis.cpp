/*
 * Holds one plot axis: its scale (Min and Span), how values map to pixels, how ticks and labels
 * are laid out, drawing, mouse, wheel and key input, and the published properties that describe
 * it. Every setter stores a checked value and calls TriggerChange only when the value differs.
 * Changes to Min and Span also reach the IPlotAxisHost, which AxisHost finds once and keeps,
 * together with its scale events. Painting needs an order: CalcScaleRect (called by CalcTicks)
 * fixes the scale rectangle and pixel ends before any conversion or Draw uses them. The X and Y
 * subclasses differ only in orientation and defaults, and both are registered as plot object kinds
 * at static initialisation.
 */
#include "plot/objects/iPlotAxis.h"

#include "components/iGPFunctions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/MathSupport.h"
#include "platform/core/Scoped.h"
#include "platform/core/StrUtils.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menus.h"
#include "plot/core/iPlotManagers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------------------------
// Construction

TiPlotAxis::TiPlotAxis(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                       TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)),
      m_titleFont(std::make_unique<TFont>()),
      m_labelsFont(std::make_unique<TFont>())
{
    // Only the title font gets a face, size and bold style here; both fonts start white so that
    // they show on the plot's default dark background.
    m_titleFont->SetName("Arial");
    m_titleFont->SetSize(10);
    m_titleFont->SetStyle({fsBold});
    m_titleFont->SetColor(clWhite);
    m_labelsFont->SetColor(clWhite);
    // The fonts are the axis's own; a change of either is a change of the axis.
    m_titleFont->OnChange = [this] { TriggerChange(this); };
    // Both hooks capture `this`, so the destructor clears them before the fonts are destroyed
    // along with the axis.
    m_labelsFont->OnChange = [this] { TriggerChange(this); };
}

// The fonts are members that outlive this body; with the hooks cleared, a font change during
// teardown cannot call TriggerChange on an axis that is already going away.
TiPlotAxis::~TiPlotAxis()
{
    // Setting a hook to nullptr leaves the font itself untouched; only the call back into the axis
    // is dropped.
    m_titleFont->OnChange = nullptr;
    m_labelsFont->OnChange = nullptr;
}

// Owner() is already usable here, because the base constructor has stored the host before this
// body runs.
TiPlotXAxis::TiPlotXAxis(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                         TNotifyEvent onRename)
    : TiPlotAxis(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename))
{
    SetHorizontal(true);
    // A strip chart scrolls smoothly with new data, while any other plot widens Min and Max to fit
    // the data.
    SetTrackingStyle(Owner()->IsStripChartPlot() ? iptsScrollSmooth : iptsScaleMinMax);
    SetTrackingAlignFirstStyle(ipafsAuto);
}

// A Y axis keeps the tracking defaults that its members are given, and changes only its
// orientation.
TiPlotYAxis::TiPlotYAxis(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                         TNotifyEvent onRename)
    : TiPlotAxis(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename))
{
    // Horizontal decides which rectangle edges Min and Max map to in CalcScaleRect and how every
    // pixel conversion reads the scale rectangle.
    SetHorizontal(false);
}

// The owner never changes, and tracking asks with every point added: the cast is made once
// it finds the host.
IPlotAxisHost* TiPlotAxis::AxisHost() const
{
    // A failed cast leaves m_axisHost null, so the cast is tried again on the next call instead of
    // the miss being remembered.
    if (!m_axisHost) {
        // m_axisHost and m_scaleEvents are filled from a const method, so they are members that a
        // const call may change.
        m_axisHost = dynamic_cast<IPlotAxisHost*>(Owner());
        if (m_axisHost)
            m_scaleEvents = m_axisHost->ScaleEvents(IsXAxis());
    }
    // Callers test for null: an owner that is not an IPlotAxisHost simply gets no scale events.
    return m_axisHost;
}

// ---------------------------------------------------------------------------------------------
// Scale setters

void TiPlotAxis::SetSpan(double value)
{
    // A NaN request is ignored and the old span stays; NaN would fail every later comparison and
    // poison the pixel scale.
    if (std::isnan(value))
        return;
    // Span never falls below kMinSpan, so UpdatePixelsPerUnit does not divide by zero for any
    // stored span.
    value = std::clamp(value, kMinSpan, kMaxSpan);
    // Comparing after the clamp means that a request beyond the limits is a no-op when the span
    // already sits at that limit.
    if (value == m_span)
        return;
    // The old value is kept so that the host events can report the span before and after.
    const double oldSpan = m_span;
    m_span = value;
    // Listeners hear of the change before the host does, so a redraw sees the new span.
    TriggerChange(this);
    // Set while StoreMinSpan is storing both values: the host then gets one combined report
    // instead of one per value.
    if (m_inSetMinSpan)
        return;
    // Two reports go out: the span alone, then the pair with Min unchanged on both sides.
    if (IPlotAxisHost* host = AxisHost()) {
        host->DoAxesSpanChange(this, oldSpan, m_span);
        host->DoAxesMinSpanChange(this, m_min, oldSpan, m_min, m_span);
    }
}

// Same order as SetSpan: reject NaN, clamp, store, announce, then report to the host unless a
// combined store is in progress.
void TiPlotAxis::SetMin(double value)
{
    if (std::isnan(value))
        return;
    // Min may be any value in −kMaxMin..kMaxMin; unlike Span it has no lower floor except on a log
    // scale.
    value = std::clamp(value, -kMaxMin, kMaxMin);
    // A log scale cannot show zero or negatives: for example SetMin(-3) on a log axis stores 1.0.
    if (IsLog() && value <= 0)
        value = 1.0;
    if (value == m_min)
        return;
    // oldMin feeds both the Min event and the combined Min-and-Span event below.
    const double oldMin = m_min;
    m_min = value;
    TriggerChange(this);
    // A listener that calls SetMin while StoreMinSpan is at work changes Min without its own host
    // event; the combined events follow when the store finishes.
    if (m_inSetMinSpan)
        return;
    if (IPlotAxisHost* host = AxisHost()) {
        host->DoAxesMinChange(this, oldMin, m_min);
        host->DoAxesMinSpanChange(this, oldMin, m_span, m_min, m_span);
    }
}

// The raw request is compared first, because tracking calls this with every point and most calls
// repeat the current scale.
void TiPlotAxis::SetMinSpan(double min, double span)
{
    // Min and Span always lie within their limits, so a request equal to them changes nothing:
    // tracking makes this request with every point.
    if (min == m_min && span == m_span)
        return;
    // Checked after the fast path: a NaN never equals the stored values, so it reaches this test
    // and is dropped without any change.
    if (std::isnan(min) || std::isnan(span))
        return;
    // On a log scale both values go through PositiveOrOne before clamping, as SetMin does for Min.
    if (IsLog()) {
        min = PositiveOrOne(min);
        span = PositiveOrOne(span);
    }
    // Clamped first, so that a request beyond the limits compares equal to a scale already there.
    min = std::clamp(min, -kMaxMin, kMaxMin);
    // Example: a span request of 0 becomes kMinSpan; if the span is already kMinSpan and Min
    // matches, the second test returns without a change.
    span = std::clamp(span, kMinSpan, kMaxSpan);
    // Second equality test, on the checked values; only a real change reaches StoreMinSpan.
    if (min == m_min && span == m_span)
        return;
    // Both values are stored together, so the host sees one consistent before-and-after pair
    // instead of two partial changes.
    StoreMinSpan(min, span);
}

// Callers must pass values that are already checked: nothing here clamps, rejects NaN or applies
// the log rule.
void TiPlotAxis::StoreMinSpan(double min, double span)
{
    // Taken before either field changes, so the reports carry the scale as it was before this
    // call.
    const double oldMin = m_min;
    const double oldSpan = m_span;
    // Stored as SetMin and SetSpan would store these checked values, each change announced.
    {
        // The flag stays set only within this block; TScopedFlag clears it again on leaving the
        // block, even when a listener throws.
        TScopedFlag inSetMinSpan(m_inSetMinSpan);
        // Each field triggers its own change only when it differs, matching what SetMin and
        // SetSpan would do.
        if (min != m_min) {
            m_min = min;
            TriggerChange(this);
        }
        if (span != m_span) {
            m_span = span;
            TriggerChange(this);
        }
    }
    // Tracking scrolls with every point: without a handler the events are skipped at once.
    IPlotAxisHost* host = AxisHost();
    // AxisHost() is called before m_scaleEvents is read, because the first call to AxisHost is
    // what fills m_scaleEvents.
    if (host && m_scaleEvents.AnyAssigned())
        host->DoAxesScaleChange(this, oldMin, oldSpan);
}

// Breaks one combined store into the same reports that separate SetMin and SetSpan calls would
// give the host's handlers.
void IPlotAxisHost::DoAxesScaleChange(TiPlotAxis* axis, double oldMin, double oldSpan)
{
    // Example: Min goes from 0 to 10 with the span kept: only the Min event fires, then the
    // combined one.
    if (axis->Min() != oldMin)
        DoAxesMinChange(axis, oldMin, axis->Min());
    if (axis->Span() != oldSpan)
        DoAxesSpanChange(axis, oldSpan, axis->Span());
    // The combined event always fires, even when only one value moved, so a handler of the pair
    // never misses a change.
    DoAxesMinSpanChange(axis, oldMin, oldSpan, axis->Min(), axis->Span());
}

// A desired increment of 0 lets CalcTicks pick the step itself; any other value is tried first
// there.
void TiPlotAxis::SetDesiredIncrement(double value)
{
    if (std::isnan(value))
        return;
    // Clamped into 0..kMaxSpan: an increment larger than any span could never give a tick, and a
    // negative one is taken as 0.
    if (value > kMaxSpan)
        value = kMaxSpan;
    if (value < 0)
        value = 0;
    // SetDoubleProperty stores and announces only when the value differs, as the plain setters do.
    SetDoubleProperty(value, m_desiredIncrement, &TiPlotObject::TriggerChange);
}

// Switching the scale type may also change Min, so a single TriggerChange covers both.
void TiPlotAxis::SetScaleType(TiPlotScaleType value)
{
    if (value == m_scaleType)
        return;
    m_scaleType = value;
    // Entering a log scale with Min at or below zero moves Min to 1.0 directly, without the Min
    // host events that SetMin would send.
    if (IsLog() && m_min <= 0)
        m_min = 1.0;
    TriggerChange(this);
}

// Tracking is switched off by every drag, wheel turn and key press, so the user's view is not
// moved by incoming data.
void TiPlotAxis::SetTrackingEnabled(bool value)
{
    if (value == m_trackingEnabled)
        return;
    m_trackingEnabled = value;
    // The tracking shortcut is settled before the values are restored below, so SetMinSpan already
    // works with the new setting.
    RefreshTrackingShortcut();
    // With RestoreValuesOnResume off, pausing and resuming tracking leaves the scale where the
    // user put it.
    if (m_restoreValuesOnResume) {
        // Pausing takes a snapshot of the scale and the label length; resuming puts them back.
        if (!value) {
            UpdateResumeValues();
        } else {
            // Goes through SetMinSpan, so the restored scale is checked and reported to the host
            // like any other change.
            SetMinSpan(m_resumeMin, m_resumeSpan);
            SetLabelsMinLength(m_resumeLabelsMinLength);
        }
    }
    // Announced last, after any restore, so listeners see the final state.
    TriggerChange(this);
}

// Also run from the popup menu, so the user can make the current view the one that resuming
// tracking returns to.
void TiPlotAxis::UpdateResumeValues()
{
    m_resumeMin = m_min;
    m_resumeSpan = m_span;
    m_resumeLabelsMinLength = m_labelsMinLength;
}

// ---------------------------------------------------------------------------------------------
// Plain published setters: store and announce when the value differs.

#define PLAIN_SETTER(Type, Name, field, Kind) \
    void TiPlotAxis::Set##Name(Type value) { Set##Kind##Property(value, field, &TiPlotObject::TriggerChange); }

// Each line expands to a Set<Name> that hands the value, the field and TriggerChange to the base
// class's Set<Kind>Property helper.
PLAIN_SETTER(double, DesiredStart, m_desiredStart, Double)
PLAIN_SETTER(bool, ReverseScale, m_reverseScale, Boolean)
PLAIN_SETTER(int, InnerMargin, m_innerMargin, Integer)
PLAIN_SETTER(int, OuterMargin, m_outerMargin, Integer)
PLAIN_SETTER(const std::string&, Title, m_title, String)
PLAIN_SETTER(bool, TitleShow, m_titleShow, Boolean)
PLAIN_SETTER(bool, TitleRotated, m_titleRotated, Boolean)
PLAIN_SETTER(double, TitleMargin, m_titleMargin, Double)
PLAIN_SETTER(int, MajorLength, m_majorLength, Integer)
PLAIN_SETTER(int, MinorLength, m_minorLength, Integer)
PLAIN_SETTER(int, MinorCount, m_minorCount, Integer)
PLAIN_SETTER(bool, LabelsVisible, m_labelsVisible, Boolean)
PLAIN_SETTER(double, LabelsMargin, m_labelsMargin, Double)
PLAIN_SETTER(double, LabelSeparation, m_labelSeparation, Double)
PLAIN_SETTER(int, LabelsPrecision, m_labelsPrecision, Integer)
PLAIN_SETTER(const std::string&, DateTimeFormat, m_dateTimeFormat, String)
PLAIN_SETTER(double, LabelsMinLength, m_labelsMinLength, Double)
PLAIN_SETTER(bool, LabelsMinLengthAutoAdjust, m_labelsMinLengthAutoAdjust, Boolean)
PLAIN_SETTER(bool, ScaleLineShow, m_scaleLineShow, Boolean)
PLAIN_SETTER(bool, ScaleLinesShow, m_scaleLinesShow, Boolean)
PLAIN_SETTER(TColor, ScaleLinesColor, m_scaleLinesColor, Color)
PLAIN_SETTER(double, StackingEndsMargin, m_stackingEndsMargin, Double)
PLAIN_SETTER(bool, CursorUseDefaultFormat, m_cursor.UseDefaultFormat, Boolean)
PLAIN_SETTER(const std::string&, CursorDateTimeFormat, m_cursor.DateTimeFormat, String)
PLAIN_SETTER(int, CursorPrecision, m_cursor.Precision, Integer)
PLAIN_SETTER(double, CursorMinLength, m_cursor.MinLength, Double)
PLAIN_SETTER(bool, CursorMinLengthAutoAdjust, m_cursor.MinLengthAutoAdjust, Boolean)
PLAIN_SETTER(bool, LegendUseDefaultFormat, m_legend.UseDefaultFormat, Boolean)
PLAIN_SETTER(const std::string&, LegendDateTimeFormat, m_legend.DateTimeFormat, String)
PLAIN_SETTER(int, LegendPrecision, m_legend.Precision, Integer)
PLAIN_SETTER(double, LegendMinLength, m_legend.MinLength, Double)
PLAIN_SETTER(bool, LegendMinLengthAutoAdjust, m_legend.MinLengthAutoAdjust, Boolean)
PLAIN_SETTER(double, CursorScaler, m_cursorScaler, Double)
PLAIN_SETTER(bool, ScrollMinMaxEnabled, m_scrollMinMaxEnabled, Boolean)
PLAIN_SETTER(double, ScrollMin, m_scrollMin, Double)
PLAIN_SETTER(double, ScrollMax, m_scrollMax, Double)
PLAIN_SETTER(bool, RestoreValuesOnResume, m_restoreValuesOnResume, Boolean)
PLAIN_SETTER(bool, MasterUIInput, m_masterUIInput, Boolean)
PLAIN_SETTER(double, CartesianChildRefValue, m_cartesianChildRefValue, Double)
PLAIN_SETTER(bool, GridLinesVisible, m_gridLinesVisible, Boolean)

#undef PLAIN_SETTER

// Enumerations: the same rule.
template <typename E>
static bool StoreEnum(E value, E& field)
{
    // Returns whether the field changed, so that the macro below triggers a change only for a real
    // change.
    if (value == field)
        return false;
    field = value;
    return true;
}

// Enumerations go through StoreEnum instead of a typed property helper; the rule is the same:
// store, then announce only on a difference.
#define ENUM_SETTER(Type, Name, field)     \
    void TiPlotAxis::Set##Name(Type value) \
    {                                      \
        if (StoreEnum(value, field))       \
            TriggerChange(this);           \
    }

// Nested fields such as m_cursor.FormatStyle are set in place; the cursor and legend settings live
// inside those structs.
ENUM_SETTER(TiRotationAngle, LabelsRotation, m_labelsRotation)
ENUM_SETTER(TiPrecisionStyle, LabelsPrecisionStyle, m_labelsPrecisionStyle)
ENUM_SETTER(TiPlotTextFormat, LabelsFormatStyle, m_labelsFormatStyle)
ENUM_SETTER(TiPlotAlignFirstStyle, TrackingAlignFirstStyle, m_trackingAlignFirstStyle)
ENUM_SETTER(TiPlotTextFormat, CursorFormatStyle, m_cursor.FormatStyle)
ENUM_SETTER(TiPrecisionStyle, CursorPrecisionStyle, m_cursor.PrecisionStyle)
ENUM_SETTER(TiPlotTextFormat, LegendFormatStyle, m_legend.FormatStyle)
ENUM_SETTER(TiPrecisionStyle, LegendPrecisionStyle, m_legend.PrecisionStyle)
ENUM_SETTER(TiPlotCartesianStyle, CartesianStyle, m_cartesianStyle)

#undef ENUM_SETTER

// The tracking settings that NewTrackingData's shortcut reads. The shortcut is settled before
// the change is announced, so that a point added by a listener is tracked by the new settings.
void TiPlotAxis::TrackingSettingChange(TObject*)
{
    // Without this refresh the shortcut would keep the previous tracking settings until something
    // else rebuilt it.
    RefreshTrackingShortcut();
    TriggerChange(this);
}

// Like PLAIN_SETTER, but the notification is TrackingSettingChange, cast to TNotification because
// it is a member of the subclass and not of TiPlotObject.
#define TRACKING_SETTER(Type, Name, field, Kind)                                                           \
    void TiPlotAxis::Set##Name(Type value)                                                                 \
    {                                                                                                      \
        Set##Kind##Property(value, field, static_cast<TNotification>(&TiPlotAxis::TrackingSettingChange)); \
    }

// Each of these tracking values changes how new data moves the scale, so each rebuilds the
// tracking shortcut before announcing the change.
TRACKING_SETTER(double, TrackingScrollCompressMax, m_trackingScrollCompressMax, Double)
TRACKING_SETTER(double, TrackingSpanMinimum, m_trackingSpanMinimum, Double)
TRACKING_SETTER(double, TrackingMaxMargin, m_trackingMaxMargin, Double)
TRACKING_SETTER(double, TrackingMinMargin, m_trackingMinMargin, Double)
TRACKING_SETTER(TiPlotTrackingStyle, TrackingStyle, m_trackingStyle, Enum)
TRACKING_SETTER(TiPlotTrackingIncrementStyle, TrackingIncrementStyle, m_trackingIncrementStyle, Enum)

#undef TRACKING_SETTER

void TiPlotAxis::SetTitleFont(TFont* value)
{
    // The font is copied into the axis's own font, whose hook then announces the change; a null
    // value leaves the font as it was.
    if (value)
        m_titleFont->Assign(*value);
}

// Same as the title font: Assign copies the settings and the labels font's hook announces the
// change.
void TiPlotAxis::SetLabelsFont(TFont* value)
{
    if (value)
        m_labelsFont->Assign(*value);
}

// The name is stored as given and the kept reference is cleared, so the next lookup searches by
// the new name.
void TiPlotAxis::SetCartesianChildRefAxisName(const std::string& value)
{
    m_cartesianChildRefAxisName = value;
    // Resetting the whole kept entry also forgets any recorded miss, so the new name is looked up
    // at once.
    m_cartesianRefAxis = {};
    TriggerChange(this);
}

// Like the Cartesian reference: a new name clears the kept axis and any recorded miss.
void TiPlotAxis::SetAlignRefAxisName(const std::string& value)
{
    m_alignRefAxisName = value;
    m_alignRefAxis = {};
    TriggerChange(this);
}

// Custom tick lists make CalcTicks keep the present ticks and recompute only their pixels.
void TiPlotAxis::SetTickListCustom(bool value)
{
    SetBooleanProperty(value, m_tickListCustom, &TiPlotObject::TriggerChange);
}

// Ctrl swaps the mode while it is held: scroll becomes zoom and zoom becomes scroll.
TiPlotAxisMode TiPlotAxis::GetActualMode() const
{
    // Without Ctrl the stored mode stands unchanged.
    if (!ShiftState().count(ssCtrl))
        return m_mode;
    // With Ctrl held, every mode other than ipamScroll gives ipamScroll.
    return m_mode == ipamScroll ? ipamZoom : ipamScroll;
}

// ---------------------------------------------------------------------------------------------
// Scale rectangle and conversions

bool TiPlotAxis::LabelsRunAlong() const
{
    // A label turned by 90 or 270 degrees runs at right angles to its unturned direction.
    const bool turned = m_labelsRotation == ira090 || m_labelsRotation == ira270;
    // Horizontal axis: unturned labels run along it. Vertical axis: only turned labels run along
    // it.
    return GetIsHorz() ? !turned : turned;
}

// The text of Min stands for every label's height, since all labels share one font.
int TiPlotAxis::LabelHeightOfMin(TCanvas& canvas) { return canvas.TextHeight(GetLabelText(m_min)); }

// The room kept at a stacked end of the axis so that the end label does not run into the
// neighbouring axis.
int TiPlotAxis::EndMargin(TCanvas& canvas)
{
    // A Cartesian axis is never stacked against a neighbour, so it keeps no end room.
    if (IsCartesian())
        return 0;
    // Horizontal: half the label's length along the axis, because labels are centred on their
    // ticks, plus StackingEndsMargin widths of "0".
    if (GetIsHorz()) {
        int labelLength = 0;
        if (m_labelsVisible)
            labelLength = LabelsRunAlong() ? GetRequiredLabelLength(canvas) : LabelHeightOfMin(canvas);
        // Example: a label 40 px long and "0" 8 px wide with StackingEndsMargin 0.5 gives 20 + 4 =
        // 24 px.
        return RoundClamp(std::nearbyint(labelLength / 2.0) +
                          std::nearbyint(canvas.TextWidth("0") * m_stackingEndsMargin));
    }
    // Vertical: the label's extent along the axis and the extra margin are added first and halved
    // together.
    int extent = 0;
    if (m_labelsVisible)
        extent = LabelsRunAlong() ? GetRequiredLabelLength(canvas) : LabelHeightOfMin(canvas);
    // The sum is taken in long long, so two large int extents cannot wrap before halving.
    return int((static_cast<long long>(extent) + RoundClamp(canvas.TextHeight("0") * m_stackingEndsMargin)) / 2);
}

// Must run before any pixel conversion or drawing, since it fixes m_side, the scale and axis
// rectangles, both pixel ends and the pixels per unit.
void TiPlotAxis::CalcScaleRect(TCanvas& canvas)
{
    const bool horizontal = GetIsHorz();
    // A Cartesian axis sits on the bottom or right; others take the far side only when ReverseSide
    // asks for it.
    if (IsCartesian())
        m_side = horizontal ? iqsBottom : iqsRight;
    else if (horizontal)
        m_side = ReverseSide() ? iqsTop : iqsBottom;
    else
        m_side = ReverseSide() ? iqsRight : iqsLeft;

    // EndMargin measures text, so the canvas gets the labels font first.
    canvas.Font().Assign(*m_labelsFont);
    // e is computed once and used both to inset the scale and to grow the axis rectangle.
    const int e = EndMargin(canvas);
    const TRect draw = GetDrawRect();
    // Both rectangles start as the full draw rectangle; only stacked ends are inset below.
    m_scaleRect = draw;
    m_axisRect = draw;
    // On a horizontal axis Min is at the left pixel and Max at the right.
    if (horizontal) {
        if (StartStacked())
            m_scaleRect.Left += e;
        if (StopStacked())
            m_scaleRect.Right -= e;
        // The axis rectangle reaches e past each end of the scale and 2 px in from top and bottom;
        // mouse hit tests and the selection frame use it.
        m_axisRect = {m_scaleRect.Left - e, draw.Top + 2, m_scaleRect.Right + e, draw.Bottom - 2};
        // These ends are what UpdatePixelsPerUnit and the position conversions work from.
        m_minPixel = m_scaleRect.Left;
        m_maxPixel = m_scaleRect.Right;
    } else {
        if (StartStacked())
            m_scaleRect.Bottom -= e;
        if (StopStacked())
            m_scaleRect.Top += e;
        m_axisRect = {draw.Left + 2, m_scaleRect.Top - e, draw.Right - 2, m_scaleRect.Bottom + e};
        m_minPixel = m_scaleRect.Bottom;
        m_maxPixel = m_scaleRect.Top;
    }
    // A reversed scale only swaps the ends; every conversion that uses the pixel ends follows from
    // this.
    if (m_reverseScale)
        std::swap(m_minPixel, m_maxPixel);
    // Recomputed here because both the pixel ends and possibly the span changed since the last
    // layout.
    UpdatePixelsPerUnit();
}

// Example: a vertical scale from 500 (bottom) to 100 (top) over a span of 200 gives (500 − 100) /
// 200 = 2 px per unit.
void TiPlotAxis::UpdatePixelsPerUnit()
{
    m_pixelsPerUnit = (m_minPixel - m_maxPixel) / m_span;
    // The negated comparison also catches NaN and infinity, which would otherwise ruin every pixel
    // result; such a scale gets 0.
    if (!(std::fabs(m_pixelsPerUnit) <= 1e300))
        m_pixelsPerUnit = 0;
}

// A position on a log scale is placed by its share of the decades from Min to Max.
int TiPlotAxis::FlatOrLogPositionToPixels(double value) const
{
    // With no pixel length or a collapsed span, every value maps to the middle pixel.
    if (m_minPixel == m_maxPixel || m_span <= kMinSpan)
        return (m_minPixel + m_maxPixel) / 2;
    // Min and span go through PositiveOrOne, so the logarithms below are taken of positive
    // numbers.
    const double m = PositiveOrOne(m_min);
    const double s = PositiveOrOne(m_span);
    // Example: Min 1 and span 999 give log10(1000) − log10(1) = 3 decades.
    const double decades = std::log10(m + s) - std::log10(m);
    // Zero decades would divide by zero below, so that case returns 0 instead.
    if (decades == 0)
        return 0;
    // Continuing the example with 300 px between the ends: a value of 10 is one decade in, offset
    // 1 × 300 / 3 = 100.
    const double offset = (SafeLog10(value) - std::log10(m)) * (m_minPixel - m_maxPixel) / decades;
    return PixelFrom(m_minPixel, offset);
}

// Fills pixels[0..count−1]; the caller supplies both arrays with at least count elements.
void TiPlotAxis::PositionsToPixels(const double* values, int count, int* pixels) const
{
    // The linear fast path is wrong for a log or collapsed scale, so those go value by value
    // through PositionToPixels.
    if (m_minPixel == m_maxPixel || m_span <= kMinSpan || IsLog()) {
        for (int i = 0; i < count; ++i)
            pixels[i] = PositionToPixels(values[i]);
        return;
    }
    // Linear case: the cached pixels per unit turns each value's distance from Min into an offset
    // from the Min pixel.
    for (int i = 0; i < count; ++i)
        pixels[i] = PixelFrom(m_minPixel, (values[i] - m_min) * m_pixelsPerUnit);
}

// Reads the scale rectangle, not the pixel ends, and applies ReverseScale itself.
double TiPlotAxis::PixelsToPosition(int pixel) const
{
    double fraction = 0;
    if (GetIsHorz()) {
        const int l = m_scaleRect.Left, r = m_scaleRect.Right;
        // A zero-length scale has no fraction to measure, so every pixel reads as Min.
        if (r == l)
            return m_min;
        // Example: Left 100, Right 500, pixel 200 gives fraction 0.25; with Min 10 and Span 40 the
        // result is 20.
        fraction = m_reverseScale ? double(r - pixel) / (r - l) : double(pixel - l) / (r - l);
    } else {
        const int t = m_scaleRect.Top, b = m_scaleRect.Bottom;
        if (b == t)
            return m_min;
        // Vertical pixels grow downward, so the fraction is measured up from the bottom unless the
        // scale is reversed.
        fraction = m_reverseScale ? double(pixel - t) / (b - t) : double(b - pixel) / (b - t);
    }
    // Linear: the fraction of the span above Min.
    if (!IsLog())
        return fraction * m_span + m_min;
    // Log: the fraction is taken across the decades; Min 1, Max 1000 and fraction 0.5 give 10^1.5,
    // about 31.6.
    const double logMin = SafeLog10(m_min);
    return std::pow(10.0, logMin + fraction * (SafeLog10(GetMax()) - logMin));
}

// Linear only: the result is a fraction of the span, 0 at Min and 1 at Max, or the other way round
// when reversed.
double TiPlotAxis::PositionToPercent(double value) const
{
    // Example: Min 0, Span 50, value 10 gives 0.2, or 0.8 on a reversed scale.
    return m_reverseScale ? (GetMax() - value) / m_span : (value - m_min) / m_span;
}

// `fraction` is a fraction of the data view; the axis covers StartPercent..StopPercent of it.
double TiPlotAxis::PercentToPosition(double fraction) const
{
    // StartPercent and StopPercent are percentages of the data view, so the fraction is scaled by
    // 100 before comparing.
    const double length = StopPercent() - StartPercent();
    // Also rejects NaN; a zero or negative length has no positions, so the result is 0.
    if (!(length > 0))
        return 0;
    // Example: the axis covers 0..50 percent and the fraction is 0.25: f = (25 − 0) / 50 = 0.5,
    // halfway along the axis.
    const double f = (fraction * 100 - StartPercent()) / length;
    if (!IsLog())
        return m_reverseScale ? GetMax() - f * m_span : f * m_span + m_min;
    // On a log scale f is a share of the decades, flipped when the scale is reversed.
    const double logMin = SafeLog10(m_min);
    const double decades = SafeLog10(GetMax()) - logMin;
    return std::pow(10.0, logMin + (m_reverseScale ? 1 - f : f) * decades);
}

// The inverse of PercentToPosition: a value goes to its fraction of the whole data view.
double TiPlotAxis::PositionToDataViewFraction(double value) const
{
    // No check on the length here; a zero length puts every value at StartPercent.
    const double length = StopPercent() - StartPercent();
    double f;
    if (!IsLog()) {
        f = m_reverseScale ? (GetMax() - value) / m_span : (value - m_min) / m_span;
    } else {
        const double logMin = SafeLog10(m_min);
        const double decades = SafeLog10(GetMax()) - logMin;
        // If Max is not above Min in decades, every value maps to the log scale's start.
        const double g = decades > 0 ? (SafeLog10(value) - logMin) / decades : 0;
        f = m_reverseScale ? 1 - g : g;
    }
    // Example: the halfway value on an axis covering 0..50 percent gives (0.5 × 50 + 0) / 100 =
    // 0.25.
    return (f * length + StartPercent()) / 100;
}

// Measured from Min, so on a log scale the same width gives different pixel lengths at different
// places.
int TiPlotAxis::WidthToPixels(double width) const
{
    // The absolute value hides the direction, since vertical and reversed axes count pixels
    // downward.
    return std::abs(PositionToPixels(m_min + width) - PositionToPixels(m_min));
}

// A value counts as on the scale when its pixel falls inside the scale rectangle, ends included.
bool TiPlotAxis::PointOnScale(double value) const { return PixelOnScale(PositionToPixels(value)); }

// Only the coordinate along the axis is tested; the other coordinate is not looked at.
bool TiPlotAxis::PixelOnScale(int pixel) const
{
    if (GetIsHorz())
        return pixel >= m_scaleRect.Left && pixel <= m_scaleRect.Right;
    return pixel >= m_scaleRect.Top && pixel <= m_scaleRect.Bottom;
}

// The pixel length used to fit labels and to turn drags into fractions of the span.
int TiPlotAxis::GetSpanLength() const
{
    return GetIsHorz() ? m_scaleRect.Right - m_scaleRect.Left : m_scaleRect.Bottom - m_scaleRect.Top;
}

// ---------------------------------------------------------------------------------------------
// Published properties

PRAVIX_PUBLISH(
    TiPlotAxis, Prop("Min", &TiPlotAxis::Min, &TiPlotAxis::SetMin),
    Prop("Span", &TiPlotAxis::Span, &TiPlotAxis::SetSpan),
    Prop("DesiredStart", &TiPlotAxis::DesiredStart, &TiPlotAxis::SetDesiredStart),
    Prop("DesiredIncrement", &TiPlotAxis::DesiredIncrement, &TiPlotAxis::SetDesiredIncrement),
    Prop("ReverseScale", &TiPlotAxis::ReverseScale, &TiPlotAxis::SetReverseScale).Default(false),
    Prop("InnerMargin", &TiPlotAxis::InnerMargin, &TiPlotAxis::SetInnerMargin).Default(5),
    Prop("OuterMargin", &TiPlotAxis::OuterMargin, &TiPlotAxis::SetOuterMargin).Default(5),
    Prop("Title", &TiPlotAxis::Title, &TiPlotAxis::SetTitle),
    Prop("TitleShow", &TiPlotAxis::TitleShow, &TiPlotAxis::SetTitleShow).Default(false),
    Prop("TitleRotated", &TiPlotAxis::TitleRotated, &TiPlotAxis::SetTitleRotated).Default(false),
    Prop("TitleMargin", &TiPlotAxis::TitleMargin, &TiPlotAxis::SetTitleMargin),
    Prop("TitleFont", &TiPlotAxis::TitleFont, &TiPlotAxis::SetTitleFont).Owned(),
    Prop("MajorLength", &TiPlotAxis::MajorLength, &TiPlotAxis::SetMajorLength).Default(7),
    Prop("MinorLength", &TiPlotAxis::MinorLength, &TiPlotAxis::SetMinorLength).Default(3),
    Prop("MinorCount", &TiPlotAxis::MinorCount, &TiPlotAxis::SetMinorCount).Default(1),
    Prop("LabelsVisible", &TiPlotAxis::LabelsVisible, &TiPlotAxis::SetLabelsVisible).Default(true),
    Prop("LabelsMargin", &TiPlotAxis::LabelsMargin, &TiPlotAxis::SetLabelsMargin),
    Prop("LabelsFont", &TiPlotAxis::LabelsFont, &TiPlotAxis::SetLabelsFont).Owned(),
    Prop("LabelSeparation", &TiPlotAxis::LabelSeparation, &TiPlotAxis::SetLabelSeparation),
    Prop("LabelsRotation", &TiPlotAxis::LabelsRotation, &TiPlotAxis::SetLabelsRotation).Default(ira000),
    Prop("LabelsPrecision", &TiPlotAxis::LabelsPrecision, &TiPlotAxis::SetLabelsPrecision).Default(3),
    Prop("LabelsPrecisionStyle", &TiPlotAxis::LabelsPrecisionStyle, &TiPlotAxis::SetLabelsPrecisionStyle)
        .Default(ipsSignificantDigits),
    Prop("LabelsFormatStyle", &TiPlotAxis::LabelsFormatStyle, &TiPlotAxis::SetLabelsFormatStyle).Default(iptfValue),
    Prop("DateTimeFormat", &TiPlotAxis::DateTimeFormat, &TiPlotAxis::SetDateTimeFormat),
    Prop("LabelsMinLength", &TiPlotAxis::LabelsMinLength, &TiPlotAxis::SetLabelsMinLength),
    Prop("LabelsMinLengthAutoAdjust", &TiPlotAxis::LabelsMinLengthAutoAdjust, &TiPlotAxis::SetLabelsMinLengthAutoAdjust)
        .Default(false),
    Prop("ScaleLineShow", &TiPlotAxis::ScaleLineShow, &TiPlotAxis::SetScaleLineShow).Default(true),
    Prop("ScaleLinesShow", &TiPlotAxis::ScaleLinesShow, &TiPlotAxis::SetScaleLinesShow).Default(true),
    Prop("ScaleLinesColor", &TiPlotAxis::ScaleLinesColor, &TiPlotAxis::SetScaleLinesColor).Default(TColor(0xFFFFFF)),
    Prop("StackingEndsMargin", &TiPlotAxis::StackingEndsMargin, &TiPlotAxis::SetStackingEndsMargin),
    Prop("ForceStacking", &TiPlotAxis::ForceStacking, &TiPlotAxis::SetForceStacking),
    Prop("ScaleType", &TiPlotAxis::ScaleType, &TiPlotAxis::SetScaleType).Default(ipstLinear),
    Prop("TrackingEnabled", &TiPlotAxis::TrackingEnabled, &TiPlotAxis::SetTrackingEnabled).Default(true),
    Prop("TrackingStyle", &TiPlotAxis::TrackingStyle, &TiPlotAxis::SetTrackingStyle),
    Prop("TrackingIncrementStyle", &TiPlotAxis::TrackingIncrementStyle, &TiPlotAxis::SetTrackingIncrementStyle)
        .Default(iptisMinimum),
    Prop("TrackingAlignFirstStyle", &TiPlotAxis::TrackingAlignFirstStyle, &TiPlotAxis::SetTrackingAlignFirstStyle)
        .Default(ipafsMin),
    Prop("TrackingScrollCompressMax", &TiPlotAxis::TrackingScrollCompressMax,
         &TiPlotAxis::SetTrackingScrollCompressMax),
    Prop("TrackingSpanMinimum", &TiPlotAxis::TrackingSpanMinimum, &TiPlotAxis::SetTrackingSpanMinimum),
    Prop("TrackingMaxMargin", &TiPlotAxis::TrackingMaxMargin, &TiPlotAxis::SetTrackingMaxMargin),
    Prop("TrackingMinMargin", &TiPlotAxis::TrackingMinMargin, &TiPlotAxis::SetTrackingMinMargin),
    Prop("CursorUseDefaultFormat", &TiPlotAxis::CursorUseDefaultFormat, &TiPlotAxis::SetCursorUseDefaultFormat)
        .Default(true),
    Prop("CursorFormatStyle", &TiPlotAxis::CursorFormatStyle, &TiPlotAxis::SetCursorFormatStyle).Default(iptfValue),
    Prop("CursorDateTimeFormat", &TiPlotAxis::CursorDateTimeFormat, &TiPlotAxis::SetCursorDateTimeFormat),
    Prop("CursorPrecisionStyle", &TiPlotAxis::CursorPrecisionStyle, &TiPlotAxis::SetCursorPrecisionStyle)
        .Default(ipsSignificantDigits),
    Prop("CursorPrecision", &TiPlotAxis::CursorPrecision, &TiPlotAxis::SetCursorPrecision).Default(3),
    Prop("CursorMinLength", &TiPlotAxis::CursorMinLength, &TiPlotAxis::SetCursorMinLength),
    Prop("CursorMinLengthAutoAdjust", &TiPlotAxis::CursorMinLengthAutoAdjust, &TiPlotAxis::SetCursorMinLengthAutoAdjust)
        .Default(false),
    Prop("LegendUseDefaultFormat", &TiPlotAxis::LegendUseDefaultFormat, &TiPlotAxis::SetLegendUseDefaultFormat)
        .Default(true),
    Prop("LegendFormatStyle", &TiPlotAxis::LegendFormatStyle, &TiPlotAxis::SetLegendFormatStyle).Default(iptfValue),
    Prop("LegendDateTimeFormat", &TiPlotAxis::LegendDateTimeFormat, &TiPlotAxis::SetLegendDateTimeFormat),
    Prop("LegendPrecisionStyle", &TiPlotAxis::LegendPrecisionStyle, &TiPlotAxis::SetLegendPrecisionStyle)
        .Default(ipsSignificantDigits),
    Prop("LegendPrecision", &TiPlotAxis::LegendPrecision, &TiPlotAxis::SetLegendPrecision).Default(3),
    Prop("LegendMinLength", &TiPlotAxis::LegendMinLength, &TiPlotAxis::SetLegendMinLength),
    Prop("LegendMinLengthAutoAdjust", &TiPlotAxis::LegendMinLengthAutoAdjust, &TiPlotAxis::SetLegendMinLengthAutoAdjust)
        .Default(false),
    Prop("CursorScaler", &TiPlotAxis::CursorScaler, &TiPlotAxis::SetCursorScaler),
    Prop("ScrollMinMaxEnabled", &TiPlotAxis::ScrollMinMaxEnabled, &TiPlotAxis::SetScrollMinMaxEnabled).Default(false),
    Prop("ScrollMin", &TiPlotAxis::ScrollMin, &TiPlotAxis::SetScrollMin),
    Prop("ScrollMax", &TiPlotAxis::ScrollMax, &TiPlotAxis::SetScrollMax),
    Prop("RestoreValuesOnResume", &TiPlotAxis::RestoreValuesOnResume, &TiPlotAxis::SetRestoreValuesOnResume)
        .Default(true),
    Prop("MasterUIInput", &TiPlotAxis::MasterUIInput, &TiPlotAxis::SetMasterUIInput).Default(false),
    Prop("CartesianStyle", &TiPlotAxis::CartesianStyle, &TiPlotAxis::SetCartesianStyle).Default(ipcsNone),
    Prop("CartesianChildRefAxisName", &TiPlotAxis::CartesianChildRefAxisName,
         &TiPlotAxis::SetCartesianChildRefAxisName),
    Prop("CartesianChildRefValue", &TiPlotAxis::CartesianChildRefValue, &TiPlotAxis::SetCartesianChildRefValue),
    Prop("AlignRefAxisName", &TiPlotAxis::AlignRefAxisName, &TiPlotAxis::SetAlignRefAxisName),
    Prop("GridLinesVisible", &TiPlotAxis::GridLinesVisible, &TiPlotAxis::SetGridLinesVisible).Default(true))

PRAVIX_PUBLISH(TiPlotXAxis)
PRAVIX_PUBLISH(TiPlotYAxis)

// The axes as the plot's X-axis and Y-axis kinds: clearing the plot's data makes each axis
// align to its first value again.
namespace {

// Makes one registration per axis class; the anonymous namespace objects below run it at static
// initialisation.
template <class Axis>
TiPlotKindRegistration RegisterAxisKind(TiPlotObjectKind kind)
{
    // The kind class bundles create, type test and clear-data hooks for the plot's object
    // registry.
    TiPlotKindClass kindClass;
    kindClass.Create = &CreatePlotObject<Axis>;
    // dynamic_cast accepts subclasses as well, so any class derived from Axis counts as this kind.
    kindClass.IsKind = [](const TObject* object) { return dynamic_cast<const Axis*>(object) != nullptr; };
    // The cast is unchecked, so the registry must call ClearData only on objects that IsKind
    // accepted.
    kindClass.ClearData = [](TiPlotObject& object) { static_cast<TiPlotAxis&>(object).ResetFirstAlign(); };
    return TiPlotKindRegistration(kind, std::move(kindClass));
}

// The registrations are kept alive as namespace-scope objects; they are never read by name.
const TiPlotKindRegistration xAxisKind = RegisterAxisKind<TiPlotXAxis>(TiPlotObjectKind::XAxis);
const TiPlotKindRegistration yAxisKind = RegisterAxisKind<TiPlotYAxis>(TiPlotObjectKind::YAxis);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Required sizes

int TiPlotAxis::GetRequiredLabelLength(TCanvas& canvas)
{
    // The font is set first, since every measurement below depends on it.
    canvas.Font().Assign(*m_labelsFont);
    // LabelsMinLength is counted in widths of "0": 5 with a 7 px "0" gives at least 35 px.
    int length = RoundClamp(canvas.TextWidth("0") * m_labelsMinLength);
    // The widest label of a whole multiple of the span near Min stands for the labels to come.
    const double sample = WholeMultiple(m_min, m_span, m_min) + m_span;
    // A non-finite sample, for example from a huge span, falls back to the label of Min.
    length = std::max(length, canvas.TextWidth(GetLabelTextAdjust(std::isfinite(sample) ? sample : m_min)));
    // Present tick labels count too, so a custom or longer label still fits.
    for (const auto& tick : m_ticks)
        length = std::max(length, canvas.TextWidth(tick->Label));
    return length;
}

// Only a minimum length is measured: LabelsMinLength when the legend uses the default format,
// otherwise the legend's own.
int TiPlotAxis::GetRequiredLegendLength(TCanvas& canvas, TFont& font)
{
    canvas.Font().Assign(font);
    // The caller's font is assigned to the canvas and stays there after the call.
    const double minLength = m_legend.UseDefaultFormat ? m_labelsMinLength : m_legend.MinLength;
    return RoundClamp(canvas.TextWidth("0") * minLength);
}

int TiPlotAxis::GetRequiredCursorLength(TCanvas& canvas, TFont& font)
{
    canvas.Font().Assign(font);
    const double minLength = m_cursor.UseDefaultFormat ? m_labelsMinLength : m_cursor.MinLength;
    return RoundClamp(canvas.TextWidth("0") * minLength);
}

// Room across the axis: margins, tick length, label extent and title, added in that order from the
// data view out.
int TiPlotAxis::GetRequiredWidth(TCanvas& canvas)
{
    // The longer of the major and minor ticks; none when scale lines are hidden.
    const int ticks = m_scaleLinesShow ? std::max({0, RoundClamp(m_majorLength), RoundClamp(m_minorLength)}) : 0;
    int labels = 0;
    if (m_labelsVisible) {
        canvas.Font().Assign(*m_labelsFont);
        // The labels margin is counted in heights of "A".
        const int margin = RoundClamp(canvas.TextHeight("A") * m_labelsMargin);
        // Across the axis a label takes its height when it runs along, else its length.
        const int extent = LabelsRunAlong() ? LabelHeightOfMin(canvas) : GetRequiredLabelLength(canvas);
        labels = margin + extent;
    }
    int title = 0;
    // A Cartesian axis never draws its title, so it keeps no room for one.
    if (m_titleShow && !IsCartesian()) {
        canvas.Font().Assign(*m_titleFont);
        const int height = canvas.TextHeight(m_title);
        // A rotated title lies across the axis's direction, so its text width is what it needs.
        const int extent = m_titleRotated ? canvas.TextWidth(m_title) : height;
        title = RoundClamp(height * m_titleMargin + extent);
    }
    // Example: inner 5, outer 5, ticks 7, labels 20 and no title give 37 px.
    return RoundClamp(m_innerMargin) + RoundClamp(m_outerMargin) + ticks + labels + title;
}

// Half a label at each end of the scale may stick out past it; this is that overhang.
int TiPlotAxis::GetRequiredLengthGaurd(TCanvas& canvas)
{
    if (!m_labelsVisible)
        return 0;
    // Labels running along the axis reach half their length past the end tick.
    if (LabelsRunAlong())
        return GetRequiredLabelLength(canvas) / 2;
    canvas.Font().Assign(*m_labelsFont);
    // Otherwise half a line of text; "XYZ" is only something to measure.
    return canvas.TextHeight("XYZ") / 2;
}

// ---------------------------------------------------------------------------------------------
// Ticks: as many as the labels leave room for (the rest is in iPlotAxisTicks.cpp)

void TiPlotAxis::CalcTicks(TCanvas& canvas)
{
    // Cleared first; only the date and time tick path below can set them again.
    m_monthTicks = false;
    m_yearTicks = false;
    // The scale rectangle is refreshed before any pixel is worked out, so ticks follow the current
    // layout.
    CalcScaleRect(canvas);
    // Custom ticks keep their values; only their pixel places are recalculated.
    if (m_tickListCustom) {
        CalcTickPixels();
        return;
    }
    // The old ticks are removed before new ones are placed.
    ClearTicks();
    canvas.Font().Assign(*m_labelsFont);

    // How many labels fit along the axis. A separation beyond the pixel range, or no number,
    // stops at an end of the range instead of failing the paint.
    double cell =
        LabelsRunAlong()
            ? double(RoundClamp(GetRequiredLabelLength(canvas) + canvas.TextWidth("0") * (m_labelSeparation + 1)))
            : double(RoundClamp(canvas.TextHeight("0") * (m_labelSeparation + 1)));
    // A cell below 1 px would ask for more labels than there are pixels.
    if (cell < 1)
        cell = 1;
    // Example: a 400 px axis with 50 px cells gives n = 8 labels.
    const int spanLength = GetSpanLength();
    // At least one label, even on an axis shorter than one cell.
    int n = std::max(1, int(spanLength / cell));

    // At least a full decade on a log scale: ticks go on powers of ten, and the linear increments
    // are zeroed.
    if (IsLog() && SafeLog10(GetMax()) - SafeLog10(m_min) >= 1) {
        m_majorIncrement = 0;
        m_minorIncrement = 0;
        CalcLog10Ticks(n);
        CalcTickPixels();
        return;
    }

    // increment and count are filled in by the chosen branch below.
    double increment = 0;
    int count = 0;
    // Placed before the increment choices, which divide by the span.
    if (m_span <= kMinSpan) {
        // A collapsed span has room for no step: one tick in the middle.
        m_majorIncrement = m_span;
        m_minorIncrement = 0;
        ReplaceTicksWithMiddle();
        CalcTickPixels();
        return;
    }
    // The desired increment is used when labels fit (n ≥ span / increment) or, with labels hidden,
    // when ticks plus minors still get a pixel each.
    if (m_desiredIncrement != 0 &&
        ((!m_labelsVisible && m_span / m_desiredIncrement < double(spanLength) / (m_minorCount + 1.0)) ||
         n >= m_span / m_desiredIncrement)) {
        // Example: span 100, increment 10, n 8: ten labels do not fit, so this branch is skipped
        // unless the labels are hidden.
        increment = m_desiredIncrement;
        // Rounded half to even and capped at kMaxTicks + 1, so a tiny increment cannot ask for a
        // huge number of ticks.
        n = count = int(std::min<long long>(RoundHalfEven(m_span / increment), kMaxTicks + 1));
        n = std::max(n, 1);
    } else if (m_labelsFormatStyle == iptfDateTime) {
        CalcDateTimeTicks(n, increment, count);
    } else if (m_labelsFormatStyle == iptfPrice32nds) {
        CalcPrice32Ticks(n, increment, count);
    } else {
        CalcLinearTicks(n, increment, count);
    }
    // When one tick would do but two labels fit, the step is halved to give two.
    if (count < 2 && n >= 2) {
        increment /= 2;
        count = 2;
    }
    // More ticks than fit are cut to n, each spanning an equal share of the span.
    if (n < count) {
        count = n;
        increment = m_span / count;
    }
    // Ticks are placed from the increment and then given pixels by the scale rectangle computed
    // above.
    PlaceTicks(increment);
    CalcTickPixels();
}

// ---------------------------------------------------------------------------------------------
// Drawing

// The pixel row or column of the draw rectangle that faces the data view.
int TiPlotAxis::InnerEdge() const
{
    // The draw rectangle's Right and Bottom lie one pixel past the last drawn row or column, hence
    // the −1 on the top and left sides.
    const TRect r = GetDrawRect();
    // Every side value returns here; the final return covers a value outside the four sides.
    switch (m_side) {
    case iqsBottom: return r.Top;
    case iqsTop: return r.Bottom - 1;
    case iqsLeft: return r.Right - 1;
    case iqsRight: return r.Left;
    }
    return r.Top;
}

// +1 when moving away from the data view increases the coordinate across the axis.
int TiPlotAxis::Outward() const { return m_side == iqsBottom || m_side == iqsRight ? 1 : -1; }

// A rectangle from `along1` to `along2` along the axis and from `from` to `to` across it,
// in either order.
TRect TiPlotAxis::AcrossRect(int along1, int along2, int from, int to) const
{
    // The ends are sorted so that callers may pass them in either order, as from and to can run
    // either way.
    const int a1 = std::min(along1, along2), a2 = std::max(along1, along2);
    const int c1 = std::min(from, to), c2 = std::max(from, to);
    return GetIsHorz() ? TRect{a1, c1, a2, c2} : TRect{c1, a1, c2, a2};
}

// Cartesian axes register their edge line with the host's collision detection before drawing.
void TiPlotAxis::DrawSetup(TCanvas& canvas)
{
    TiPlotLayoutObject::DrawSetup(canvas);
    // Only Cartesian axes take part in collision detection.
    if (!IsCartesian())
        return;
    if (IPlotAxisHost* host = AxisHost()) {
        const int edge = InnerEdge();
        // A one-pixel line along the edge facing the data view, the full length of the scale.
        host->AddAxesCollisionDetectionItem(GetIsHorz() ? TRect{m_scaleRect.Left, edge, m_scaleRect.Right, edge + 1}
                                                        : TRect{edge, m_scaleRect.Top, edge + 1, m_scaleRect.Bottom});
    }
}

// The scale line: where the ticks start, InnerMargin pixels out from the data view (on the
// edge itself for a Cartesian axis, whose ticks straddle it).
static int ScaleLineOffset(bool cartesian, int innerMargin) { return cartesian ? 0 : innerMargin; }

// Drawn with a solid one-pixel pen in the scale lines colour.
void TiPlotAxis::DrawScaleLine(TCanvas& canvas)
{
    const int across = InnerEdge() + Outward() * ScaleLineOffset(IsCartesian(), RoundClamp(m_innerMargin));
    canvas.Pen().SetColor(m_scaleLinesColor);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    // Both ends included: the ticks of Min and Max lie on them.
    if (GetIsHorz()) {
        canvas.MoveTo(m_scaleRect.Left, across);
        // LineTo leaves out its end point, so one pixel is added to reach the Max end.
        canvas.LineTo(m_scaleRect.Right + 1, across);
    } else {
        canvas.MoveTo(across, m_scaleRect.Top);
        canvas.LineTo(across, m_scaleRect.Bottom + 1);
    }
}

// A major tick uses MajorLength and every other style uses MinorLength.
void TiPlotAxis::DrawTick(TCanvas& canvas, const TiPlotTickObject& tick)
{
    // Lengths are rounded and clamped to int by RoundClamp.
    const int length = tick.Style == ipttMajor ? RoundClamp(m_majorLength) : RoundClamp(m_minorLength);
    const int edge = InnerEdge();
    const int out = Outward();
    int from, to;
    // Cartesian ticks straddle the edge: length 7 reaches 5 px inward and 4 px out.
    if (IsCartesian()) {
        // The extra 1 inward offsets the LineTo end-point rule, so both halves show.
        from = edge - out * ((length + 1) / 2 + 1);
        to = edge + out * ((length + 1) / 2);
    } else {
        // Other axes start their ticks at the scale line: InnerMargin 5 and length 7 give 5 to 12
        // px out.
        from = edge + out * RoundClamp(m_innerMargin);
        to = edge + out * (RoundClamp(m_innerMargin) + length);
    }
    canvas.Pen().SetColor(m_scaleLinesColor);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    // Horizontal axes get vertical ticks at the tick's pixel, and vertical axes horizontal ones.
    if (GetIsHorz()) {
        canvas.MoveTo(tick.Pixel, from);
        canvas.LineTo(tick.Pixel, to);
    } else {
        canvas.MoveTo(from, tick.Pixel);
        canvas.LineTo(to, tick.Pixel);
    }
    // Each Cartesian tick is registered, so later labels avoid it.
    if (IsCartesian())
        if (IPlotAxisHost* host = AxisHost())
            host->AddAxesCollisionDetectionItem(AcrossRect(tick.Pixel, tick.Pixel + 1, from, to));
}

// Labels are centred on their tick and placed past the ticks at the labels margin.
void TiPlotAxis::DrawTickLabel(TCanvas& canvas, const TiPlotTickObject& tick)
{
    canvas.Font().Assign(*m_labelsFont);
    const int width = canvas.TextWidth(tick.Label);
    const int height = canvas.TextHeight(tick.Label);
    const bool along = LabelsRunAlong();
    // A label's size along and across the axis depends on whether it runs along the axis.
    const int alongSize = along ? width : height;
    const int acrossSize = along ? height : width;
    const int margin = RoundClamp(canvas.TextHeight("A") * m_labelsMargin);
    // Cartesian labels clear half a major tick; others clear the inner margin and, when drawn, the
    // full major tick.
    const int distance = IsCartesian()
                             ? (RoundClamp(m_majorLength) + 1) / 2 + margin
                             : RoundClamp(m_innerMargin) + (m_scaleLinesShow ? RoundClamp(m_majorLength) : 0) + margin;
    const int out = Outward();
    // The cell starts `distance` pixels out from the edge facing the data view.
    const int start = out > 0 ? InnerEdge() + distance : InnerEdge() + 1 - distance;
    // out is +1 or −1, so end lies acrossSize pixels further from the data view.
    const int end = start + out * acrossSize;
    // Half the label's extent lies before the tick pixel and half after.
    const int alongStart = tick.Pixel - alongSize / 2;
    const TRect cell = AcrossRect(alongStart, alongStart + alongSize, start, end);
    // A Cartesian label that overlaps something already registered is skipped instead of drawn
    // over it.
    if (IsCartesian()) {
        IPlotAxisHost* host = AxisHost();
        // Only a rejected registration skips the label; with no host it is drawn as usual.
        if (host && !host->AddAxesCollisionDetectionItem(cell))
            return;
    }
    // A clear brush lets the plot background show behind the text.
    canvas.Brush().SetStyle(bsClear);
    iDrawRotatedText(canvas, tick.Label, cell, m_labelsRotation, iahCenter, true, canvas.Brush().GetColor());
}

// A title that is only blanks counts as empty and is not drawn.
void TiPlotAxis::DrawTitle(TCanvas& canvas)
{
    // Cartesian axes never show a title; GetRequiredWidth keeps no room for one either.
    if (IsCartesian() || !m_titleShow || Trim(m_title).empty())
        return;
    canvas.Font().Assign(*m_titleFont);
    TiRotationAngle angle;
    // An unrotated vertical title is turned by 90 degrees; rotation gives 090 on a horizontal axis
    // and 270 on a vertical one.
    if (GetIsHorz())
        angle = m_titleRotated ? ira090 : ira000;
    else
        angle = m_titleRotated ? ira270 : ira090;
    const bool turned = angle != ira000;
    // The title's extent across the axis is its height when the text runs along the axis, else its
    // width.
    const int across = GetIsHorz() == !turned ? canvas.TextHeight(m_title) : canvas.TextWidth(m_title);
    const TRect draw = GetDrawRect();
    // The outer edge is the far side from the data view.
    const int outerEdge =
        Outward() > 0 ? (GetIsHorz() ? draw.Bottom : draw.Right) : (GetIsHorz() ? draw.Top : draw.Left);
    // The title is laid against the outer edge, OuterMargin pixels in from it.
    const int near = outerEdge - Outward() * RoundClamp(m_outerMargin);
    // It then extends inward by its extent across the axis, back toward the data view.
    const int far = near - Outward() * across;
    // Along the axis the title is centred on the scale, not on the whole draw rectangle.
    const TRect cell = GetIsHorz() ? AcrossRect(m_scaleRect.Left, m_scaleRect.Right, near, far)
                                   : AcrossRect(m_scaleRect.Top, m_scaleRect.Bottom, near, far);
    canvas.Brush().SetStyle(bsClear);
    iDrawRotatedText(canvas, m_title, cell, angle, iahCenter, true, canvas.Brush().GetColor());
}

// Drawing order: labels, scale line, ticks, then title or Cartesian rectangle, and last the
// selection frame.
void TiPlotAxis::Draw(TCanvas& canvas, TColor backGroundColor)
{
    if (!Visible())
        return;
    // Tick pixels are refreshed in case the scale changed since CalcTicks.
    CalcTickPixels();
    // Only major ticks on the scale get labels.
    if (m_labelsVisible) {
        for (const auto& tick : m_ticks)
            if (tick->OnScale && tick->Style == ipttMajor)
                DrawTickLabel(canvas, *tick);
    }
    // ScaleLinesShow hides both the line and the ticks, while ScaleLineShow hides the line alone.
    if (m_scaleLinesShow) {
        if (m_scaleLineShow)
            DrawScaleLine(canvas);
        for (const auto& tick : m_ticks)
            if (tick->OnScale)
                DrawTick(canvas, *tick);
    }
    // A Cartesian axis rectangle is set here, after the ticks, starting (MajorLength + 1) / 2 + 5
    // px toward the data view.
    if (IsCartesian()) {
        const int start = InnerEdge() - Outward() * ((RoundClamp(m_majorLength) + 1) / 2 + 5);
        // It then reaches out by the required width, so mouse hits cover the labels too.
        const int end = start + Outward() * GetRequiredWidth(canvas);
        m_axisRect = GetIsHorz() ? AcrossRect(m_scaleRect.Left, m_scaleRect.Right, start, end)
                                 : AcrossRect(m_scaleRect.Top, m_scaleRect.Bottom, start, end);
    } else {
        DrawTitle(canvas);
    }
    // The selection frame uses m_axisRect, as set by CalcScaleRect or by the Cartesian branch
    // above.
    if (UserSelected()) {
        // The dotted frame shows white over the plot's background.
        canvas.Brush().SetColor(backGroundColor);
        canvas.Font().SetColor(clWhite);
        iDrawFocusRect2(canvas, m_axisRect);
    }
}

// Grid lines are drawn only at on-scale ticks, across the whole rect the caller passes.
void TiPlotAxis::DrawGridLines(TCanvas& canvas, const TRect& rect, bool showMajors, bool showMinors,
                               TiPlotGridLineStyle majorStyle, TiPlotGridLineStyle minorStyle, TColor majorColor,
                               TColor minorColor, int majorWidth, int minorWidth)
{
    // GridLinesVisible turns off all grid lines of this axis, whatever the show flags say.
    if (!m_gridLinesVisible)
        return;
    // Any style other than dash or dot gives a solid line.
    const auto penStyle = [](TiPlotGridLineStyle style) {
        return style == ipglsDash ? psDash : style == ipglsDot ? psDot : psSolid;
    };
    // Major and minor ticks each use their own style, colour and width.
    for (const auto& tick : m_ticks) {
        if (!tick->OnScale)
            continue;
        const bool major = tick->Style == ipttMajor;
        // A major tick is skipped when majors are hidden, a minor one when minors are hidden.
        if (major ? !showMajors : !showMinors)
            continue;
        canvas.Pen().SetStyle(penStyle(major ? majorStyle : minorStyle));
        canvas.Pen().SetColor(major ? majorColor : minorColor);
        canvas.Pen().SetWidth(major ? majorWidth : minorWidth);
        if (GetIsHorz()) {
            canvas.MoveTo(tick->Pixel, rect.Top);
            canvas.LineTo(tick->Pixel, rect.Bottom);
        } else {
            canvas.MoveTo(rect.Left, tick->Pixel);
            canvas.LineTo(rect.Right, tick->Pixel);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Reference axes and notifications

TiPlotAxis* TiPlotAxis::KeptAxis(TKeptAxis& kept, TiPlotObjectKind kind, const std::string& name)
{
    // A kept axis is returned without a lookup; without an owner there is nothing to search.
    if (kept.Axis || !Owner())
        return kept.Axis;
    // A miss stands while no axis of the kind came, went or was renamed since.
    const std::optional<std::uint64_t> version = Owner()->NamesVersion(kind);
    // A recorded miss is reused only when the owner reports a version and it matches; without a
    // version every call searches again.
    if (version && kept.MissedAt == version)
        return nullptr;
    // The kind passed in chooses the list the name is looked up in.
    if (kind == TiPlotObjectKind::XAxis)
        kept.Axis = Owner()->GetXAxisByName(name);
    else
        kept.Axis = Owner()->GetYAxisByName(name);
    // A hit clears the miss, and a miss records the current version.
    kept.MissedAt = kept.Axis ? std::nullopt : version;
    return kept.Axis;
}

// A Cartesian reference lies across this axis: an X axis refers to a Y axis and a Y axis to an X
// axis.
TiPlotAxis* TiPlotAxis::GetCartesianRefAxis()
{
    // The kind is the opposite of this axis's own.
    const auto kind = IsXAxis() ? TiPlotObjectKind::YAxis : TiPlotObjectKind::XAxis;
    return KeptAxis(m_cartesianRefAxis, kind, m_cartesianChildRefAxisName);
}

// Alignment is with an axis of the same kind.
TiPlotAxis* TiPlotAxis::GetAlignRefAxis()
{
    // X axes align with X axes, Y axes with Y axes.
    const auto kind = IsXAxis() ? TiPlotObjectKind::XAxis : TiPlotObjectKind::YAxis;
    return KeptAxis(m_alignRefAxis, kind, m_alignRefAxisName);
}

// A removed reference axis drops its kept entry, so no pointer to it is held on.
void TiPlotAxis::NotificationRemove(TObject* sender)
{
    TiPlotLayoutObject::NotificationRemove(sender);
    // Clearing the entry also forgets any miss, so the next call searches again.
    if (sender == m_cartesianRefAxis.Axis)
        m_cartesianRefAxis = {};
    if (sender == m_alignRefAxis.Axis)
        m_alignRefAxis = {};
}

// The stored name follows a rename of the kept axis, so the reference holds and is saved under the
// new name.
void TiPlotAxis::NotificationRename(TObject* sender)
{
    TiPlotLayoutObject::NotificationRename(sender);
    // The null test matters because the sender is never null while a cleared entry is.
    if (m_cartesianRefAxis.Axis && sender == m_cartesianRefAxis.Axis)
        m_cartesianChildRefAxisName = m_cartesianRefAxis.Axis->Name();
    if (m_alignRefAxis.Axis && sender == m_alignRefAxis.Axis)
        m_alignRefAxisName = m_alignRefAxis.Axis->Name();
}

// When another object takes focus, this axis gives up its selection unless the user is adding axes
// to a selection.
void TiPlotAxis::NotificationSetFocus(TObject* sender)
{
    TiPlotLayoutObject::NotificationSetFocus(sender);
    // Senders other than plot objects are ignored, as is this axis itself.
    auto* other = dynamic_cast<TiPlotObject*>(sender);
    if (!other || other == this)
        return;
    // The shift state is the other object's, from when it took focus.
    const TShiftState shift = other->ShiftState();
    // Shift or Ctrl on another axis keeps this selection, giving multiple selection; any other
    // object clears it.
    const bool multiSelect = dynamic_cast<TiPlotAxis*>(other) && (shift.count(ssShift) || shift.count(ssCtrl));
    if (!multiSelect)
        SetUserSelected(false);
}

// Extra entries beyond the published properties, read and written through the filer.
void TiPlotAxis::DefineProperties(TFiler& filer)
{
    // The base class's entries come first.
    TiPlotLayoutObject::DefineProperties(filer);
    // A zero is not the published default's business: the constructor values are not 0.
    filer.DefineProperty(
        "LabelSeparation", [this](TReader& r) { m_labelSeparation = double(r.ReadFloat()); },
        [this](TWriter& w) { w.WriteFloat(m_labelSeparation); }, m_labelSeparation == 0.0);
    filer.DefineProperty(
        "TitleMargin", [this](TReader& r) { m_titleMargin = double(r.ReadFloat()); },
        [this](TWriter& w) { w.WriteFloat(m_titleMargin); }, m_titleMargin == 0.0);
    // Older descriptions stored the span under these keys; a stored 0 or negative span is
    // clamped like any other, silently.
    const auto readSpan = [this](TReader& r) {
        // A stored NaN is dropped and the span keeps its value.
        const double value = double(r.ReadFloat());
        if (!std::isnan(value))
            m_span = std::clamp(value, kMinSpan, kMaxSpan);
    };
    // Both keys are read-only (no writer, never stored) and go to the same reader, so old and new
    // descriptions load alike.
    filer.DefineProperty("Span_2", readSpan, nullptr, false);
    filer.DefineProperty("Span", readSpan, nullptr, false);
}

// ---------------------------------------------------------------------------------------------
// Mouse, wheel and keys

bool TiPlotAxis::iMouseHitTest(const TiPlotMouseData& mouseData)
{
    // The hit area is the axis rectangle, which includes the end room and, on Cartesian axes, the
    // labels.
    return PtInRect(m_axisRect, TPoint{mouseData.X, mouseData.Y});
}

// Pressing the mouse starts a drag and records the scale it started from.
void TiPlotAxis::DoMouseLeft(const TiPlotMouseData& mouseData)
{
    // A master axis passes the press on through the host before acting itself.
    if (m_masterUIInput)
        if (IPlotAxisHost* host = AxisHost())
            host->MasterAxisMouseLeft(this, mouseData);
    // DoMouseMove acts only while this flag is set.
    m_mouseDown = true;
    m_lastMouse = {mouseData.X, mouseData.Y};
    // FinishUserChange later compares the final scale with these reference values.
    m_refMin = m_min;
    m_refSpan = m_span;
}

// Scrolls or zooms by `fraction` of the span, the way a drag and the wheel do.
void TiPlotAxis::DragBy(double fraction, bool zoom)
{
    // Zoom is a quarter of the drag's fraction on a linear scale and twice it on a log scale;
    // scrolling moves by the opposite of the fraction.
    if (zoom)
        ZoomPercentByReference(m_min, m_span, GetMax(), IsLog() ? 2 * fraction : fraction / 4);
    else
        ScrollPercentByReference(m_min, IsLog() ? GetMax() : m_span, GetMax(), -fraction);
}

// Each move adds a small step to the scale, measured from the previous pointer position.
void TiPlotAxis::DoMouseMove(const TiPlotMouseData& mouseData)
{
    // Ignored without a press, and ignored during a double click.
    if (!m_mouseDown || mouseData.DoubleClick)
        return;
    if (m_masterUIInput)
        if (IPlotAxisHost* host = AxisHost())
            host->MasterAxisMouseMove(this, mouseData);
    // TriggerInvalidateNow is called before the scale changes.
    TriggerInvalidateNow(this);
    // Dragging stops tracking, so new data does not fight the user.
    SetTrackingEnabled(false);
    const int length = GetSpanLength();
    // Right and up are positive; a collapsed axis has no length to move along.
    const int moved = GetIsHorz() ? mouseData.X - m_lastMouse.X : m_lastMouse.Y - mouseData.Y;
    // A zero length would divide by zero.
    if (length != 0) {
        // Example: 40 px moved on a 400 px axis gives 0.1, or −0.1 on a reversed scale.
        double fraction = double(moved) / length;
        if (m_reverseScale)
            fraction = -fraction;
        const bool ctrl = mouseData.Shift.count(ssCtrl) > 0;
        // Ctrl held during the drag flips between zoom and scroll.
        const bool zoom = (m_mode == ipamZoom) != ctrl;
        DragBy(fraction, zoom);
    }
    // The next move is measured from here, so each step is small.
    m_lastMouse = {mouseData.X, mouseData.Y};
}

// Reports only a real change, with the scale from before and after.
void TiPlotAxis::FinishUserChange(double refMin, double refSpan)
{
    // A click with no drag changes nothing and sends nothing.
    if (m_min == refMin && m_span == refSpan)
        return;
    if (IPlotAxisHost* host = AxisHost())
        host->DoAxesMinSpanChangeFinished(this, refMin, refSpan, m_min, m_span);
}

// Ends the drag, treats the release as a click when it falls on the axis, and reports the change.
void TiPlotAxis::DoMouseUp(const TiPlotMouseData& mouseData)
{
    // A release without a press on this axis is ignored.
    if (!m_mouseDown)
        return;
    // Cleared before the host calls, so moves during them are ignored.
    m_mouseDown = false;
    if (m_masterUIInput)
        if (IPlotAxisHost* host = AxisHost())
            host->MasterAxisMouseUp(this, mouseData);
    // A click is reported only when the pointer is released on the axis.
    if (PtInRect(m_axisRect, TPoint{mouseData.X, mouseData.Y}) && Owner())
        Owner()->DoObjectClick(this);
    // The reference is from the press, so the whole drag is reported once.
    FinishUserChange(m_refMin, m_refSpan);
}

// Returns true even for a zero delta, so the wheel counts as handled.
bool TiPlotAxis::DoMouseWheel(int wheelDelta, TShiftState shift, int x, int y)
{
    // A zero delta gives no direction, so nothing moves.
    if (wheelDelta == 0)
        return true;
    // Turning the wheel stops tracking, as a drag does.
    SetTrackingEnabled(false);
    if (m_masterUIInput)
        if (IPlotAxisHost* host = AxisHost())
            host->MasterAxisMouseWheel(this, wheelDelta, shift, x, y);
    // One notch whatever the delta's size.
    const double step = wheelDelta > 0 ? 1 : -1;
    // Ctrl flips the mode, as during a drag.
    const bool zoom = (m_mode == ipamZoom) != (shift.count(ssCtrl) > 0);
    // A zoom is 2.5 percent on a linear scale and 5 percent on a log scale; a scroll is 5 percent
    // either way.
    if (zoom)
        ZoomPercentByReference(m_min, m_span, GetMax(), (IsLog() ? 0.05 : 0.025) * step);
    else
        ScrollPercentByReference(m_min, IsLog() ? GetMax() : m_span, GetMax(), 0.05 * step);
    return true;
}

// Keys scroll or zoom by set fractions; other keys only reach the base class and the master.
void TiPlotAxis::iKeyDown(int& key, TShiftState shift, TPopupMenu* popupMenu)
{
    TiPlotLayoutObject::iKeyDown(key, shift, popupMenu);
    if (m_masterUIInput)
        if (IPlotAxisHost* host = AxisHost())
            host->MasterAxisKeyDown(this, key, shift);
    // Tracking stops before the key is looked at, even for keys that move nothing.
    SetTrackingEnabled(false);
    // The scale before the key is kept for FinishUserChange.
    const double refMin = m_min, refSpan = m_span;
    double fraction = 0;
    // Page Up and End move by the full span; Page Down and Home by minus the span; arrows by one
    // percent.
    switch (key) {
    case VK_PRIOR:
    case VK_END: fraction = 1.0; break;
    case VK_NEXT:
    case VK_HOME: fraction = -1.0; break;
    case VK_UP:
    case VK_RIGHT: fraction = 0.01; break;
    case VK_LEFT:
    case VK_DOWN: fraction = -0.01; break;
    default: break;
    }
    // Any other key stops here, after tracking has been turned off.
    if (fraction == 0)
        return;
    TriggerInvalidateNow(this);
    // The stored mode is used as it is; Ctrl does not flip it here.
    if (m_mode == ipamScroll)
        ScrollPercentByReference(m_min, m_span, GetMax(), fraction);
    else
        ZoomPercentByReference(m_min, m_span, GetMax(), fraction);
    // Each key press reports its own change.
    FinishUserChange(refMin, refSpan);
}

// The title appears as a hint only when it is not drawn on the plot.
void TiPlotAxis::DoMouseHint(const TiPlotMouseData& mouseData, TiHintData& hintData)
{
    // A shown title needs no hint.
    if (m_titleShow)
        return;
    hintData.Text = m_title;
    hintData.Left = mouseData.X;
    // The hint sits at the pointer, 20 px above it.
    hintData.Top = mouseData.Y - 20;
    if (IPlotAxisHost* host = AxisHost()) {
        if (IsXAxis())
            host->DoXAxisCustomizeHint(this, hintData.Text);
        else
            host->DoYAxisCustomizeHint(this, hintData.Text);
    }
}

// The position is not used; the cursor depends only on the mode and the axis direction.
TCursor TiPlotAxis::GetMousePointer(TPoint)
{
    // Scroll mode shows a hand, and zoom mode a resize cursor along the axis.
    TCursor cursor = m_mode == ipamScroll ? crHandPoint : GetIsHorz() ? crSizeWE : crSizeNS;
    // The owner gets the chosen cursor and may change it.
    if (Owner())
        Owner()->DoGetMouseCursor(this, cursor);
    return cursor;
}

// Adds three items at the top of the menu, above the base class's and the edit items.
void TiPlotAxis::AddMenuItems(TPopupMenu* popupMenu)
{
    TiPlotLayoutObject::AddMenuItems(popupMenu);
    AddEditMenuItems(popupMenu);
    // Captions are translated with GetTranslation, and each item calls its action when clicked.
    const auto insert = [&](int index, const std::string& caption, std::function<void()> action) {
        auto* item = new TMenuItem(popupMenu);
        item->SetCaption(GetTranslation(caption));
        item->OnClick = [action = std::move(action)](TObject*) { action(); };
        popupMenu->Items()->Insert(index, item);
        return item;
    };
    // Toggles tracking, so a resume may restore the values.
    insert(0, "Tracking Enabled", [this] { SetTrackingEnabled(!m_trackingEnabled); })->SetChecked(m_trackingEnabled);
    // Enabled only while tracking is off and the current scale differs from the saved resume
    // values.
    insert(1, "Update Resume Values", [this] {
        UpdateResumeValues();
    })->SetEnabled(!m_trackingEnabled && (m_resumeMin != m_min || m_resumeSpan != m_span));
    // Always enabled; ZoomToFit sets the scale to fit.
    insert(2, "Zoom to Fit", [this] { ZoomToFit(); });
}
