/*
 * Implements the 8-byte point list, whose X and Y are floats: values are narrowed to float when
 * set and widened back to double when read, and the bulk readers go through the base list's typed
 * helpers over the TPoint8 record.
 */
#include "plot/objects/iPlotDataCompactList.h"

PRAVIX_PUBLISH(TiPlotDataCompactList)

TiPlotDataCompactList::TiPlotDataCompactList() { SetDataPointSize(sizeof(TPoint8)); }

double TiPlotDataCompactList::GetX(int Index) const { return Point<TPoint8>(Index).X; }
double TiPlotDataCompactList::GetY(int Index) const { return Point<TPoint8>(Index).Y; }
void TiPlotDataCompactList::SetX(int Index, double Value) { Point<TPoint8>(Index).X = float(Value); }
void TiPlotDataCompactList::SetY(int Index, double Value) { Point<TPoint8>(Index).Y = float(Value); }

void TiPlotDataCompactList::GetXYEmptyNull(int Index, double& X, double& Y, bool& Empty, bool& Null) const
{
    const TPoint8& point = Point<TPoint8>(Index);
    X = point.X;
    Y = point.Y;
    // No status is stored, so every point reports neither empty nor null.
    Empty = false;
    Null = false;
}

void TiPlotDataCompactList::ReadXYEmptyNull(int First, int Count, double* X, double* Y, bool* Empty, bool* Null) const
{
    // Each visited point advances all four output pointers by one, so each array must hold Count
    // entries.
    VisitPoints<TPoint8>(First, Count, [&](const TPoint8& point) {
        *X++ = point.X;
        *Y++ = point.Y;
        *Empty++ = false;
        *Null++ = false;
    });
}

void TiPlotDataCompactList::ReadXY(int First, int Count, double* X, double* Y) const
{
    ReadXYOf<TPoint8>(First, Count, X, Y);
}

void TiPlotDataCompactList::ReadOrderX(double& First, double& Second, double& Newest) const
{
    ReadOrderXOf<TPoint8>(First, Second, Newest);
}
