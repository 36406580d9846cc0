#pragma once
// TiPlotFastColumns: the column engine of the fast trace. It reduces the points of a window
// of a point list, in index order, to one TiPlotMinMaxPoint per pixel column of the X axis,
// and hands the columns on three at a time as the trace draws them: A and B wait to be drawn,
// C holds the first point past them. A Null point ends a stretch of trace, and so does the
// window's end: the columns left are handed on once more with C empty. Empty points are
// skipped. Points beyond either end of the X range gather apart from the edge column they
// round into.
//
// Where the points are in X order the engine can read a column's extremes from the ones the
// list keeps for blocks of points instead of passing over every point; both ways hand on the
// same columns.
//
//     TiPlotFastColumns columns(list, xAxis, yAxis, clipToAxes);
//     columns.Reduce(first, last, true,
//                    [&](const TiPlotMinMaxPoint& A, const TiPlotMinMaxPoint& B, const TiPlotMinMaxPoint& C) {
//                        // draw A and B, and the joins from A to B and from B to C
//                    });
//
// TiPlotReachedY places the Y the fast trace's lines reach; TiPlotPointWindow holds the
// points read around the end of a pixel column.

#include "plot/objects/iPlotObjectsLayer.h"

#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotPointSummary.h"
#include "plot/objects/iPlotTraceDrawing.h"

#include <functional>
#include <limits>

class TiPlotDataCustomList;
class TiPlotColumnSets;

// The Y the fast trace's lines reach. Clipped to the axes, a line's end beyond the Y range
// is moved to the range's edge: the points of a column beyond it count as lying on the edge's
// pixel, and a line leaving the range there stops short of that pixel as a line stops short
// of its end. Only a line coming back from beyond it, or passing it, sets the edge pixel.
class TiPlotReachedY {
public:
    TiPlotReachedY(const TiPlotAxis& yAxis, bool clip)
        : m_yAxis(yAxis), m_clip(clip), m_min(yAxis.Min()), m_max(yAxis.GetMax())
    {
    }

    // Whether a line's end at Y is clipped to the edge of the range, as the channel's
    // LinePixels clips it.
    bool Beyond(double y) const { return m_clip && (y > m_max || y < m_min); }
    // Inline and flattened: the trace's column drawing places a column's ends through it in
    // so many branches that the compiler called PositionToPixels there, and the call cost
    // more than the placing.
    [[gnu::flatten]] int Pixel(double y) const
    {
        return m_yAxis.PositionToPixels(Beyond(y) ? (y > m_max ? m_max : m_min) : y);
    }
    void Pixels(const double* ys, int count, int* pixels) const;

private:
    const TiPlotAxis& m_yAxis;
    const bool m_clip;
    const double m_min;
    const double m_max;
};

// Points of a fast trace read in one call around the end of a pixel column: the column's
// last points and the next column's first, which the column's extremes and the next column
// read again.
struct TiPlotPointWindow {
    // A block of kept extremes and the point after it.
    static constexpr int kSize = TiPlotPointSummary::kBlockSize + 1;
    // What ColumnOf answers for a point whose column was not worked out.
    static constexpr int kColumnUnknown = std::numeric_limits<int>::min() + 1;

    bool Holds(int First, int Last) const { return From <= First && Last < From + Count; }
    // Folds the Y of points First .. Last, none of them Null or Empty, into Min and Max as a
    // pass over the points does (NaN skipped).
    void FoldY(int First, int Last, double& Min, double& Max) const
    {
        // In locals: the compiler cannot tell the caller's values from the points.
        double low = Min, high = Max;
        for (int i = First - From; i <= Last - From; ++i) {
            const double y = Y[i];
            high = y > high ? y : high;
            low = y < low ? y : low;
        }
        Min = low;
        Max = high;
    }

    // List indexes From .. From + Count - 1.
    int From = 0;
    int Count = 0;
    double X[kSize];
    double Y[kSize];
    // The fast trace's pixel column of each point whose bit in ColumnKnown is set: the
    // search for a column's end worked them out, and the next column starts with one.
    int Column[kSize];
    unsigned ColumnKnown = 0;
    static_assert(kSize <= 32, "a bit for each point of the window");

    // The pixel column of list index `index` where it is known, else kColumnUnknown.
    int ColumnOf(int index) const
    {
        const int k = index - From;
        return k >= 0 && k < Count && (ColumnKnown >> k & 1u) ? Column[k] : kColumnUnknown;
    }
};

class TiPlotFastColumns {
public:
    using TDrawSet =
        std::function<void(const TiPlotMinMaxPoint& A, const TiPlotMinMaxPoint& B, const TiPlotMinMaxPoint& C)>;

    // Points placed by the two axes; with `clipY` their Y pixels as TiPlotReachedY reaches
    // them. The list and the axes must outlive the engine and stay as they are meanwhile.
    TiPlotFastColumns(TiPlotDataCustomList& list, const TiPlotAxis& xAxis, const TiPlotAxis& yAxis, bool clipY);

    // Points First .. Last (First <= Last) reduced to their columns, handed to `drawSet`.
    // `fromKeptExtremes`: the points run in increasing X, so that each column is one run of
    // points, and its extremes may be read from those the list keeps (the engine checks the
    // order and passes over the points where it does not hold).
    void Reduce(int First, int Last, bool fromKeptExtremes, const TDrawSet& drawSet);

    // The pixel column of a point at X placed on pixel xPixel: points beyond either end of the
    // X range gather apart from the edge column they round into.
    int ColumnOf(double x, int xPixel) const
    {
        return x < m_xMin ? std::numeric_limits<int>::min() : x > m_xMax ? std::numeric_limits<int>::max() : xPixel;
    }

private:
    // Points First .. Last into the columns one by one.
    void AddPoints(TiPlotColumnSets& sets, int First, int Last);
    // The same, a whole pixel column at a time from the kept extremes; the columns that need
    // their points one by one are added so.
    void AddColumns(TiPlotColumnSets& sets, int First, int Last);
    // The last point from First on (at most Last) in the same pixel column as point First,
    // searched from the guess that the column holds widthHint points. Points it reads in one
    // call on the way are left in `window`.
    int ColumnEnd(int First, int Last, int column, int widthHint, TiPlotPointWindow& window);
    // The same from the points around `probe` alone; false when the column ends elsewhere.
    bool ColumnEndNear(int First, int Last, int column, int probe, int& end, TiPlotPointWindow& window);
    int ColumnAt(double x) const;

    TiPlotDataCustomList& m_list;
    const TiPlotAxis& m_xAxis;
    const double m_xMin;
    const double m_xMax;
    const TiPlotReachedY m_reachedY;
};
