/*
 * Keeps an axis scale following incoming values (tracking) and moves it on zoom, scroll and
 * rectangle requests, always through SetMinSpan or StoreMinSpan except in ScrollMinTo's direct
 * write. TrackValue applies the tracking style, then the span minimum and the two margins, and
 * many styles finish with AdjustToIncrement to put both ends on the tick increment.
 * RefreshTrackingShortcut precomputes which points can skip TrackValue, and TrackWithCalls reads
 * that choice on every point. The shortcut and the snap cache (m_snappedScale) are shared state
 * that must be refreshed when the tracking settings change.
 */
#include "plot/objects/iPlotAxisTracking.h"

#include "plot/objects/iPlotAxis.h"

#include "platform/core/MathSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Tracking

void TiPlotAxis::RefreshTrackingShortcut()
{
    m_trackingShortcut = TTrackingShortcut::None;
    // A span minimum or a margin can move the scale even for a value inside it, so any of them
    // turns the shortcut off.
    if (!m_trackingEnabled || !m_firstValueSeen || m_trackingSpanMinimum != 0 || m_trackingMinMargin != 0 ||
        m_trackingMaxMargin != 0)
        return;
    switch (m_trackingStyle) {
    case iptsScaleMax:
    case iptsScaleMin:
    // For these styles a value inside the scale leaves Min and Span as they are.
    case iptsScrollPage: m_trackingShortcut = TTrackingShortcut::Hold; break;
    case iptsScrollSmooth:
        // Without compression, a value above Max only moves Min to value minus Span, which
        // ScrollMinTo does alone.
        m_trackingShortcut = m_trackingScrollCompressMax == 0 ? TTrackingShortcut::Scroll : TTrackingShortcut::Hold;
        break;
    case iptsScaleMinMax:
    case iptsExpandMinMax:
        // Without an increment to snap to, the snap changes nothing.
        m_trackingShortcut =
            m_trackingIncrementStyle == iptisMinimum ? TTrackingShortcut::Hold : TTrackingShortcut::Snap;
        break;
    case iptsExpandCollapse:
    // Zooming to fit depends on all data, not on the value, so every point takes the full path.
    case iptsExpandCollapseFast: break;
    }
}

void TiPlotAxis::TrackWithCalls(double value)
{
    if (m_trackingShortcut != TTrackingShortcut::None) {
        const double max = m_min + m_span;
        // A value inside the scale changes nothing under Hold; under Snap only the snap to the
        // increment can still move the ends.
        if (value >= m_min && value <= max) {
            if (m_trackingShortcut == TTrackingShortcut::Snap)
                AdjustToIncrement();
            return;
        }
        if (value > max && m_trackingShortcut == TTrackingShortcut::Scroll) {
            ScrollMinTo(value - m_span);
            return;
        }
    }
    TrackValue(value);
}

void TiPlotAxis::ScrollMinTo(double min)
{
    // The span stays, so of SetMinSpan's checks only Min's remain; a value above the scale
    // is never NaN.
    if (IsLog())
        min = PositiveOrOne(min);
    min = std::clamp(min, -kMaxMin, kMaxMin);
    if (min == m_min)
        return;
    // Min is written directly only when the change is absorbed and no scale event may fire, and
    // the event-assignment count is recorded in m_minWritesAloneAt; otherwise StoreMinSpan handles
    // it.
    if (ChangeAbsorbed() && !ScaleEventsMayFire()) {
        m_min = min;
        m_minWritesAloneAt = EventAssignments::Count();
    } else {
        StoreMinSpan(min, m_span);
    }
}

void TiPlotAxis::TrackValue(double value)
{
    if (!m_trackingEnabled || std::isnan(value))
        return;
    const double m = m_min, s = m_span, x = GetMax();
    if (!m_firstValueSeen) {
        m_firstValueSeen = true;
        // The shortcut needs m_firstValueSeen, so it is refreshed only after the flag is set.
        RefreshTrackingShortcut();
        double newMin = m;
        switch (m_trackingAlignFirstStyle) {
        case ipafsMin: newMin = value; break;
        // With value 100 and Span 10 the scale becomes 90 to 100, so the value sits at Max.
        case ipafsMax: newMin = value - s; break;
        case ipafsAuto:
            if (value < m || value > x)
                newMin = value;
            break;
        // The first value is still counted as seen, so later values track normally.
        case ipafsNone: return;
        }
        SetMinSpan(newMin, s);
        return;
    }

    double newMin = m, newSpan = s;
    // The span the scroll styles move with: grows to show everything, up to the cap.
    const auto compressedSpan = [&] {
        double span = s;
        // With a cap of 50, Min 0 and Span 10, value 30 gives span 30 and value 80 gives 50.
        if (m_trackingScrollCompressMax != 0) {
            if (value - m > s)
                span = value - m;
            if (span > m_trackingScrollCompressMax)
                span = m_trackingScrollCompressMax;
        }
        return span;
    };
    switch (m_trackingStyle) {
    case iptsScaleMinMax:
        if (value > m + s)
            newSpan = value - m;
        if (value < m)
            newMin = value;
        SetMinSpan(newMin, newSpan);
        AdjustToIncrement();
        break;
    case iptsScaleMax:
        if (value > x) {
            SetMinSpan(m, value - x + s);
            AdjustToIncrement();
        }
        break;
    case iptsScaleMin:
        if (value < m) {
            SetMinSpan(value, x - value);
            AdjustToIncrement();
        }
        break;
    case iptsScrollSmooth:
        if (value > m + s) {
            newSpan = compressedSpan();
            newMin = value - newSpan;
        } else if (value < m) {
            newMin = value;
        }
        SetMinSpan(newMin, newSpan);
        break;
    case iptsScrollPage:
        if (value > m + s) {
            newSpan = compressedSpan();
            // While the compression grows the span, Min stays; once capped, a page on.
            const bool capped =
                m_trackingScrollCompressMax != 0 && newSpan == m_trackingScrollCompressMax && value - m > newSpan;
            // With Min 0, cap 50 and value 80, the span reaches 50 and Min moves to 50; with value
            // 30 the span grows to 30 and Min stays 0.
            if (m_trackingScrollCompressMax == 0 || capped)
                newMin = m + newSpan;
        } else if (value < m) {
            // A value below Min moves the scale back one page; the value need not land inside it.
            newMin = m - s;
        }
        SetMinSpan(newMin, newSpan);
        break;
    case iptsExpandCollapse:
        ZoomToFit();
        AdjustToIncrement();
        break;
    case iptsExpandCollapseFast:
        ZoomToFitFast();
        AdjustToIncrement();
        break;
    case iptsExpandMinMax:
        if (value > x)
            newSpan = value - x + s;
        if (value < m) {
            newMin = value;
            newSpan = m - value + s;
        }
        SetMinSpan(newMin, newSpan);
        AdjustToIncrement();
        break;
    }

    // The span minimum is kept around the current middle.
    if (m_trackingSpanMinimum != 0 && m_span < m_trackingSpanMinimum)
        SetMinSpan(GetMid() - m_trackingSpanMinimum / 2, m_trackingSpanMinimum);
    if (m_trackingMinMargin != 0) {
        const double t = m_min + m_trackingMinMargin;
        // With a margin of 5, Min 0 and value 2, Min becomes -3, so the value sits 5 above Min.
        if (t > value)
            SetMinSpan(m_min - (t - value), m_span);
    }
    if (m_trackingMaxMargin != 0) {
        const double t = GetMax() - m_trackingMaxMargin;
        if (t < value)
            SetMinSpan(m_min, m_span + value - t);
    }
}

void TiPlotAxis::AdjustToIncrement()
{
    // Log scales and calendar ticks have no even step to snap to.
    if (m_trackingIncrementStyle == iptisMinimum || IsLog() || m_monthTicks || m_yearTicks)
        return;
    // Before the first paint there is no increment yet.
    const double increment = m_trackingIncrementStyle == iptisMajor ? m_majorIncrement : m_minorIncrement;
    if (!(increment > 0) || !std::isfinite(increment))
        return;
    // A scale found on the increment stays on it until Min, Span or the increment change;
    // tracking asks with every point, and each check costs two divisions.
    if (m_min == m_snappedScale.Min && m_span == m_snappedScale.Span && increment == m_snappedScale.Increment)
        return;
    const double lo = m_min, hi = GetMax();
    const auto snapped = [increment](double v) {
        const double q = v / increment;
        // Truncation goes toward zero, so the checks below move each end outward. With increment
        // 10 and a scale from -3 to 27, the scale becomes -10 to 30.
        return q == std::trunc(q) ? v : std::trunc(q) * increment;
    };
    double newHi = snapped(hi), newLo = snapped(lo);
    if (newHi < hi)
        newHi += increment;
    if (newLo > lo)
        newLo -= increment;
    if (newLo == lo && newHi == hi) {
        // Only a scale already on the increment is cached; after SetMinSpan the next call checks
        // the new ends.
        m_snappedScale = {m_min, m_span, increment};
        return;
    }
    SetMinSpan(newLo, newHi - newLo);
}

// ---------------------------------------------------------------------------------------------
// Zoom and scroll

void TiPlotAxis::Zoom(double factor)
{
    if (IsLog()) {
        // On a log scale the factor is a count of decades: factor 1 divides Min by 10 and
        // multiplies Span by 10.
        const double scale = std::pow(10.0, factor);
        SetMinSpan(m_min / scale, m_span * scale);
        return;
    }
    if (!(factor > 0))
        throw Exception("Linear Scale Zoom Factor must be Greater than Zero");
    const double span = m_span * factor;
    // The middle stays: Min 0, Span 10 and factor 2 give Min -5, Span 20.
    SetMinSpan((m_min + GetMax()) / 2 - span / 2, span);
}

void TiPlotAxis::ZoomPercentByReference(double refMin, double refSpan, double refMax, double amount)
{
    (void)refMax;
    const double scale = std::pow(10.0, amount);
    if (IsLog()) {
        SetMinSpan(refMin * scale, refSpan / scale);
        return;
    }
    const double span = refSpan / scale;
    // The new span comes from the reference, but the middle is the current one.
    SetMinSpan((m_min + GetMax()) / 2 - span / 2, span);
}

void TiPlotAxis::ScrollPercentByReference(double refMin, double refSpan, double refMax, double fraction)
{
    if (!IsLog()) {
        // The fraction is of the reference span, so repeated calls during one drag do not add up.
        double newMin = refMin + fraction * refSpan;
        if (m_scrollMinMaxEnabled) {
            if (newMin <= m_scrollMin)
                newMin = m_scrollMin;
            else if (newMin + m_span >= m_scrollMax)
                newMin = m_scrollMax - m_span;
        }
        SetMinSpan(newMin, m_span);
        return;
    }
    const double decades = SafeLog10(refMax) - SafeLog10(refMin);
    // The scale moves by a fraction of its decades and keeps its decade count: reference 1 to 100
    // with fraction 0.5 gives 10 to 1000.
    const double k = std::pow(10.0, fraction * decades);
    double newMin = refMin * k, newMax = refMax * k;
    if (m_scrollMinMaxEnabled) {
        if (newMin <= m_scrollMin) {
            newMin = m_scrollMin;
            // At a limit the other end is rebuilt from the decade count so the width in decades
            // stays.
            newMax = m_scrollMin * std::pow(10.0, decades);
        } else if (newMax >= m_scrollMax) {
            newMin = m_scrollMax / std::pow(10.0, decades);
            newMax = m_scrollMax;
        }
    }
    SetMinSpan(newMin, newMax - newMin);
}

void TiPlotAxis::ZoomRect(const TRect& rect)
{
    int first, second;
    if (GetIsHorz()) {
        first = rect.Left;
        second = rect.Right;
    } else {
        // A vertical axis takes the rectangle's bottom edge as the first pixel and its top edge as
        // the second.
        first = rect.Bottom;
        second = rect.Top;
    }
    if (m_reverseScale)
        std::swap(first, second);
    const double a = PixelsToPosition(first);
    SetMinSpan(a, PixelsToPosition(second) - a);
}

static bool FitRange(const std::vector<TiPlotAxisDataRange>& ranges, double& min, double& max)
{
    // The sentinels stay when there are no ranges, and the check below then returns false; a
    // single value (max equal to min) also fails, as it gives no span.
    min = 1e300;
    max = -1e300;
    for (const TiPlotAxisDataRange& range : ranges) {
        min = std::min(min, range.Min);
        max = std::max(max, range.Max);
    }
    return max > -1e299 && min < 1e299 && max != min;
}

void TiPlotAxis::ZoomToFit()
{
    IPlotAxisHost* host = AxisHost();
    double min, max;
    if (!host || !FitRange(host->GetAxisDataRanges(IsXAxis(), Name(), false), min, max))
        return;
    double span = max - min;
    if (m_trackingSpanMinimum != 0 && m_trackingSpanMinimum > span)
        span = m_trackingSpanMinimum;
    // Both margins widen the span, so the data ends sit one margin inside each end of the scale.
    SetMinSpan(min - m_trackingMinMargin, span + m_trackingMaxMargin + m_trackingMinMargin);
}

void TiPlotAxis::ZoomToFitFast()
{
    IPlotAxisHost* host = AxisHost();
    double min, max;
    if (!host || !FitRange(host->GetAxisDataRanges(IsXAxis(), Name(), true), min, max))
        return;
    // This path asks the host for its fast data ranges and skips the span minimum.
    SetMinSpan(min - m_trackingMinMargin, max - min + m_trackingMaxMargin + m_trackingMinMargin);
}
