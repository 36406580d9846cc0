/*
 * Implements the float-Y interval list's out-of-line members: each X is computed from the stored
 * first X and interval rather than read from storage, and Clear, DeletePoints and SetX keep those
 * two values in step with the stored points.
 */
#include "plot/objects/iPlotDataCompactIntervalList.h"

#include "platform/core/Exceptions.h"

PRAVIX_PUBLISH(TiPlotDataCompactIntervalList)

TiPlotDataCompactIntervalList::TiPlotDataCompactIntervalList() { SetDataPointSize(sizeof(float)); }

void TiPlotDataCompactIntervalList::Clear()
{
    inherited::Clear();
    // Forgetting the interval makes the next two points added measure it again.
    m_interval = UnmeasuredInterval;
}

void TiPlotDataCompactIntervalList::DeletePoints(int N)
{
    inherited::DeletePoints(N);
    // The remaining points shift down by N, so FirstX moves by N intervals; e.g. FirstX 10,
    // Interval 2, deleting 3 gives FirstX 16, which old point 3 already had.
    m_firstX += N * m_interval;
}

double TiPlotDataCompactIntervalList::GetX(int Index) const { return XAt(Index); }

void TiPlotDataCompactIntervalList::ReadOrderX(double& First, double& Second, double& Newest) const
{
    First = XAt(0);
    Second = XAt(1);
    Newest = XAt(Count() - 1);
}

double TiPlotDataCompactIntervalList::GetY(int Index) const { return Point<float>(Index); }
void TiPlotDataCompactIntervalList::SetY(int Index, double Value) { Point<float>(Index) = float(Value); }

void TiPlotDataCompactIntervalList::SetX(int Index, double Value)
{
    if (Count() == 0 || Index != 0)
        throw Exception("Data Style does not support setting individual X-Value with the exception of the first "
                        "X-Value");
    NoteChange();
    m_firstX = Value;
}

void TiPlotDataCompactIntervalList::GetXYEmptyNull(int Index, double& X, double& Y, bool& Empty, bool& Null) const
{
    Y = GetY(Index);
    X = GetX(Index);
    // No status is stored, so every point reports neither empty nor null.
    Empty = false;
    Null = false;
}
