#pragma once
// The path every added point takes, inline for the units that add points (the channel
// classes' own): a point costs tens of instructions, so a call and the reloads around it
// would be a large part of it.
//
// The common add (a valid point, a list with room, tracking that holds or scrolls Min, a
// change the waiting repaint takes) jumps to the add of its list's form, which for a lean
// list makes no call; each step that would need one hands the rest of the add to FinishAdd,
// as its last act. A function whose calls are all last acts saves no registers and keeps the
// point's values where they arrived.

#include "plot/objects/iPlotObjectsLayer.h"

#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotChannelCustom.h"
#include "plot/objects/iPlotDataCompactIntervalList.h"
#include "plot/objects/iPlotDataCompactList.h"
#include "plot/objects/iPlotDataCustomList.h"
#include "plot/objects/iPlotDataFullList.h"
#include "plot/objects/iPlotDataNullList.h"

#include <cstring>

inline int TiPlotChannelCustom::AddXYInternal(double X, double Y, bool Null, bool Empty)
{
    // Null and Empty points are few: they take the path that serves every case.
    if (Null || Empty)
        return AddXYThroughList(X, Y, Null, Empty);
    return m_addPoint(*this, X, Y);
}

// The adds m_addPoint chooses from, one for each data style.
template <typename TList>
int TiPlotChannelCustom::AddPointTo(TiPlotChannelCustom& channel, double X, double Y)
{
    return channel.AddXYTo(channel.ListAs<TList>(), X, Y);
}

template <typename TList>
TList& TiPlotChannelCustom::ListAs()
{
    PRAVIX_ASSERT(dynamic_cast<TList*>(m_list.get()), "SetDataStyle replaces the list and the data style together");
    return static_cast<TList&>(*m_list);
}

// An add of a valid point to a list of a final class, called as what it is: a lean list
// stores the point inline with no call; the full-feature list's record takes one direct call,
// and the tracking and notifying after it stay inline as for the others.
template <typename TList>
[[gnu::always_inline]] inline int TiPlotChannelCustom::AddXYTo(TList& list, double X, double Y)
{
    if (!list.AddsWithoutGrowing() || MarkersVisible() || m_loggingActive)
        return AddXYThroughList(X, Y, false, false);
    list.AddInRoom(X, Y, false, false);
    // Once a ring wraps the list answers the storage slot; callers want the point's index.
    const int index = list.Count() - 1;
    CountInRunningStatistics(X, Y);
    // Nothing below assigns an event: one reading serves every check.
    const EventAssignments::TCount now = EventAssignments::Count();
    if (m_xAxisTrackingEnabled && !(m_xAxis && m_xAxis->TrackWithoutCall(X, now)))
        return FinishAdd(TAddStep::TrackX, X, Y, false, false, index);
    if (m_yAxisTrackingEnabled && !(m_yAxis && m_yAxis->TrackWithoutCall(Y, now)))
        return FinishAdd(TAddStep::TrackY, X, Y, false, false, index);
    if (!ChangeAbsorbedAsOf(now))
        return FinishAdd(TAddStep::Notify, X, Y, false, false, index);
    return index;
}

inline void TiPlotChannelCustom::CountInRunningStatistics(double X, double Y)
{
    // X and Y compared with their extremes at once, strictly: a NaN or an equal value keeps
    // the extreme there.
    using TPair = double __attribute__((vector_size(16)));
    const TPair point = {X, Y};
    TPair max, min;
    std::memcpy(&max, &m_runningMax, sizeof max);
    std::memcpy(&min, &m_runningMin, sizeof min);
    max = point > max ? point : max;
    min = point < min ? point : min;
    std::memcpy(&m_runningMax, &max, sizeof max);
    std::memcpy(&m_runningMin, &min, sizeof min);
    TPair pending;
    std::memcpy(&pending, &m_runningPending, sizeof pending);
    pending += point;
    if (unsigned(++m_runningCount) % kRunningFoldPoints == 0) {
        m_runningXSum += pending[0];
        m_runningYSum += pending[1];
        pending = TPair{0, 0};
    }
    std::memcpy(&m_runningPending, &pending, sizeof pending);
    // The means are divided out when read: two divisions per point cost more than the
    // rest of the statistics.
    m_runningMeansFromSums = kMeanXFromSums | kMeanYFromSums;
}
