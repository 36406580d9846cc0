#pragma once
// The path every added point takes, inline for the units that add points (the channel
// classes' own): a point costs tens of instructions, so a call and the reloads around it
// would be a large part of it.
//
// The common add (a lean list with room, tracking that holds or scrolls Min, a change the
// waiting repaint takes) makes no call at all; each step that would need one hands the rest
// of the add to FinishAdd, as its last act. A function whose calls are all last acts saves
// no registers and keeps the point's values where they arrived.

#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotChannelCustom.h"
#include "plot/objects/iPlotDataCompactIntervalList.h"
#include "plot/objects/iPlotDataCompactList.h"
#include "plot/objects/iPlotDataCustomList.h"
#include "plot/objects/iPlotDataNullList.h"

[[gnu::always_inline]] inline int TiPlotChannelCustom::AddXYInternal(double X, double Y, bool Null, bool Empty)
{
    switch (m_dataStyle) {
    case ipdsStandard: return AddXYTo(ListAs<TiPlotDataNullList>(), X, Y, Null, Empty);
    case ipdsCompact: return AddXYTo(ListAs<TiPlotDataCompactList>(), X, Y, Null, Empty);
    case ipdsCompactInterval: return AddXYTo(ListAs<TiPlotDataCompactIntervalList>(), X, Y, Null, Empty);
    case ipdsFullFeature: return AddXYThroughList(X, Y, Null, Empty);
    }
    PRAVIX_ASSERT(false, "every data style has its case");
    return AddXYThroughList(X, Y, Null, Empty);
}

template <typename TList>
TList& TiPlotChannelCustom::ListAs()
{
    PRAVIX_ASSERT(dynamic_cast<TList*>(m_list.get()), "SetDataStyle replaces the list and the data style together");
    return static_cast<TList&>(*m_list);
}

// An add to a lean list, which is final and adds inline: called as what it is, it stores the
// point with no call.
template <typename TList>
[[gnu::always_inline]] inline int TiPlotChannelCustom::AddXYTo(TList& list, double X, double Y, bool Null, bool Empty)
{
    if (!list.AddsWithoutGrowing() || MarkersVisible() || m_loggingActive)
        return AddXYThroughList(X, Y, Null, Empty);
    list.AddInRoom(X, Y, Null, Empty);
    // Once a ring wraps the list answers the storage slot; callers want the point's index.
    const int index = list.Count() - 1;
    const bool valid = !Null && !Empty;
    if (valid)
        CountInRunningStatistics(X, Y);
    // Nothing below assigns an event: one reading serves every check.
    const EventAssignments::TCount now = EventAssignments::Count();
    if (m_xAxisTrackingEnabled && !(m_xAxis && m_xAxis->TrackWithoutCall(X, now)))
        return FinishAdd(TAddStep::TrackX, X, Y, Null, Empty, index);
    if (m_yAxisTrackingEnabled && valid && !(m_yAxis && m_yAxis->TrackWithoutCall(Y, now)))
        return FinishAdd(TAddStep::TrackY, X, Y, Null, Empty, index);
    if (!ChangeAbsorbedAsOf(now))
        return FinishAdd(TAddStep::Notify, X, Y, Null, Empty, index);
    return index;
}

inline void TiPlotChannelCustom::CountInRunningStatistics(double X, double Y)
{
    if (X > m_runningXMax)
        m_runningXMax = X;
    if (X < m_runningXMin)
        m_runningXMin = X;
    if (Y > m_runningYMax)
        m_runningYMax = Y;
    if (Y < m_runningYMin)
        m_runningYMin = Y;
    ++m_runningCount;
    m_runningXSum += X;
    m_runningYSum += Y;
    // The means are divided out when read: two divisions per point cost more than the
    // rest of the statistics.
    m_runningMeansFromSums = {true, true};
}
