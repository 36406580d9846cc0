// The fast trace's column engine: points gathered into pixel columns, a column at a time from
// the extremes the list keeps where the points are in X order.

#include "plot/objects/iPlotFastColumns.h"

#include "platform/core/Assert.h"
#include "plot/objects/iPlotDataCustomList.h"

#include <algorithm>
#include <utility>

void TiPlotReachedY::Pixels(const double* ys, int count, int* pixels) const
{
    if (!m_clip) {
        m_yAxis.PositionsToPixels(ys, count, pixels);
        return;
    }
    for (int i = 0; i < count; ++i)
        pixels[i] = Pixel(ys[i]);
}

// The columns three at a time, as the trace draws them: A and B wait to be drawn, C takes
// the first point past them.
class TiPlotColumnSets {
public:
    explicit TiPlotColumnSets(const TiPlotFastColumns::TDrawSet& drawSet) : m_drawSet(drawSet) {}

    void AddPoint(double x, double y, int xPixel, int yPixel)
    {
        TiPlotMinMaxPoint& column = ColumnOf(xPixel);
        column.AddData(x, y, xPixel, yPixel);
        Advance(column);
    }
    // The empty record a column's points go into all at once, read by ColumnDone after; no
    // point of its pixel column came before. The column is gathered where it is kept, not
    // copied there.
    TiPlotMinMaxPoint& NewColumn(int xPixel)
    {
        TiPlotMinMaxPoint& column = ColumnOf(xPixel);
        PRAVIX_ASSERT(column.Empty, "a column gathered at once starts empty");
        // As a record just made: only the points added one by one set these.
        column.LastYPixel = 0;
        column.MaxYBeforeRun = -1e301;
        column.MinYBeforeRun = 1e301;
        column.FirstYPixel = 0;
        return column;
    }
    void ColumnDone(const TiPlotMinMaxPoint& column) { Advance(column); }
    // At a Null point and after the last point.
    void EndStretch()
    {
        m_drawSet(*m_a, *m_b, *m_c);
        m_a->Clear();
        m_b->Clear();
        m_c->Clear();
    }

private:
    TiPlotMinMaxPoint& ColumnOf(int xPixel)
    {
        if (m_a->Empty || xPixel == m_a->XPixel)
            return *m_a;
        if (m_b->Empty || xPixel == m_b->XPixel)
            return *m_b;
        return *m_c;
    }
    void Advance(const TiPlotMinMaxPoint& column)
    {
        if (&column != m_c)
            return;
        m_drawSet(*m_a, *m_b, *m_c);
        // C becomes A: the records change places instead of being copied.
        std::swap(m_a, m_c);
        m_b->Clear();
        m_c->Clear();
    }

    const TiPlotFastColumns::TDrawSet& m_drawSet;
    TiPlotMinMaxPoint m_columns[3];
    TiPlotMinMaxPoint* m_a = &m_columns[0];
    TiPlotMinMaxPoint* m_b = &m_columns[1];
    TiPlotMinMaxPoint* m_c = &m_columns[2];
};

TiPlotFastColumns::TiPlotFastColumns(TiPlotDataCustomList& list, const TiPlotAxis& xAxis, const TiPlotAxis& yAxis,
                                     bool clipY)
    : m_list(list), m_xAxis(xAxis), m_xMin(xAxis.Min()), m_xMax(xAxis.GetMax()), m_reachedY(yAxis, clipY)
{
}

void TiPlotFastColumns::Reduce(int First, int Last, bool fromKeptExtremes, const TDrawSet& drawSet)
{
    TiPlotColumnSets sets(drawSet);
    if (fromKeptExtremes)
        AddColumns(sets, First, Last);
    else
        AddPoints(sets, First, Last);
    sets.EndStretch();
}

int TiPlotFastColumns::ColumnAt(double x) const { return ColumnOf(x, m_xAxis.PositionToPixels(x)); }

void TiPlotFastColumns::AddPoints(TiPlotColumnSets& sets, int First, int Last)
{
    // The points are read and placed a block at a time: a million of them may pass through
    // here for a frame.
    constexpr int kBlock = 512;
    double xs[kBlock], ys[kBlock];
    bool empties[kBlock], nulls[kBlock];
    int xPixels[kBlock], yPixels[kBlock];
    for (int first = First; first <= Last; first += kBlock) {
        const int count = std::min(kBlock, Last - first + 1);
        m_list.ReadXYEmptyNull(first, count, xs, ys, empties, nulls);
        m_xAxis.PositionsToPixels(xs, count, xPixels);
        m_reachedY.Pixels(ys, count, yPixels);
        for (int k = 0; k < count; ++k) {
            if (empties[k])
                continue;
            if (nulls[k])
                sets.EndStretch();
            else
                sets.AddPoint(xs[k], ys[k], ColumnOf(xs[k], xPixels[k]), yPixels[k]);
        }
    }
}

void TiPlotFastColumns::AddColumns(TiPlotColumnSets& sets, int First, int Last)
{
    TiPlotPointSummary& summary = m_list.Summary();
    summary.Update(m_list);
    if (!summary.XOrdered(First, Last)) {
        AddPoints(sets, First, Last);
        return;
    }
    constexpr int kBlock = TiPlotPointSummary::kBlockSize;
    const long long firstNumber = m_list.FirstPointNumber();
    // The points read around the ends of this column and of the one before: the ends of the
    // kept-extremes blocks a column starts and ends in are read from them.
    TiPlotPointWindow windows[2];
    TiPlotPointWindow* before = &windows[0];
    TiPlotPointWindow* around = &windows[1];
    auto held = [&](int index) -> const TiPlotPointWindow* {
        for (const TiPlotPointWindow* window : {around, before})
            if (window->Holds(index, index))
                return window;
        return nullptr;
    };
    // A point's X and Y, from a window where one holds it: a single look for both.
    auto pointAt = [&](int index) {
        const TiPlotPointWindow* window = held(index);
        return window ? std::pair{window->X[index - window->From], window->Y[index - window->From]}
                      : std::pair{m_list.GetX(index), m_list.GetY(index)};
    };
    auto foldY = [&](int first, int last, double& min, double& max) {
        if (first > last)
            return;
        for (const TiPlotPointWindow* window : {before, around})
            if (window->Holds(first, last)) {
                window->FoldY(first, last, min, max);
                return;
            }
        if ((firstNumber + first) % kBlock == 0 && (firstNumber + last + 1) % kBlock == 0) {
            summary.FoldWholeBlocksY(first, last + 1, min, max);
            return;
        }
        double low, high;
        summary.YRange(m_list, first, last, low, high);
        if (high > max)
            max = high;
        if (low < min)
            min = low;
    };
    int width = 1;
    // The column of point `first` where the search for the end of the column before worked
    // it out.
    int known = TiPlotPointWindow::kColumnUnknown;
    for (int first = First; first <= Last;) {
        const auto [x, y] = pointAt(first);
        const int column = known != TiPlotPointWindow::kColumnUnknown ? known : ColumnAt(x);
        std::swap(before, around);
        const int last = ColumnEnd(first, Last, column, width, *around);
        width = last - first + 1;
        known = around->ColumnOf(last + 1);
        // The next columns likely end as far on each: the block where the column three ahead
        // will look for its end, and the point after it, is fetched while these are drawn,
        // which outlasts the wait for memory. That block alone: fetching the blocks on
        // either side as well, most of them never read, kept the processor's memory reads
        // so busy that the reads a column waits on queued behind them.
        const int ahead = last + 3 * width;
        m_list.Prefetch(ahead - int((firstNumber + ahead) % kBlock), kBlock + 1);
        // And the kept extremes that column reads between its ends.
        summary.Prefetch(ahead - width, width);
        // Only where no join starts on a column's last point (at the last point, before a Null
        // point, or where the join to the next point is clipped) do the runs of equal Y pixel
        // at its end show, and only a column gathered point by point knows them; the columns
        // that meet a gap are gathered so too.
        const auto [lastX, lastY] = pointAt(last);
        bool pointByPoint = last == Last || summary.HasGaps(first, last + 1) || m_reachedY.Beyond(lastY);
        if (!pointByPoint) {
            const auto [nextX, nextY] = pointAt(last + 1);
            pointByPoint = m_reachedY.Beyond(nextY) || nextX > m_xMax;
        }
        if (pointByPoint) {
            AddPoints(sets, first, last);
        } else {
            TiPlotMinMaxPoint& reduced = sets.NewColumn(column);
            reduced.AddData(x, y, column);
            // The whole blocks between the column's ends from their kept extremes, the parts
            // of blocks at its ends from the points read around them.
            const int wholeFirst = first + int((kBlock - (firstNumber + first) % kBlock) % kBlock);
            const int wholeEnd = last + 1 - int((firstNumber + last + 1) % kBlock);
            if (wholeFirst > last) {
                foldY(first, last, reduced.MinY, reduced.MaxY);
            } else {
                foldY(first, wholeFirst - 1, reduced.MinY, reduced.MaxY);
                foldY(wholeFirst, wholeEnd - 1, reduced.MinY, reduced.MaxY);
                foldY(wholeEnd, last, reduced.MinY, reduced.MaxY);
            }
            reduced.LastX = lastX;
            reduced.LastY = lastY;
            sets.ColumnDone(reduced);
        }
        first = last + 1;
    }
}

bool TiPlotFastColumns::ColumnEndNear(int First, int Last, int column, int probe, int& end, TiPlotPointWindow& window)
{
    // Most columns end in the block of kept extremes that holds the probe, or in the one
    // beside it. Its points are read in one call, so that their memory arrives at once
    // instead of probe after probe (a frame of many long channels waits mostly on that); the
    // column's extremes and the next column read the block's ends from the window after.
    constexpr int kBlock = TiPlotPointSummary::kBlockSize;
    auto inColumn = [&](int k) {
        window.Column[k] = ColumnAt(window.X[k]);
        window.ColumnKnown |= 1u << k;
        return window.Column[k] == column;
    };
    int blockStart = probe - int((m_list.FirstPointNumber() + probe) % kBlock);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The block and the point after it, to see the column end at the block's last point.
        const int from = std::max(First, blockStart), to = std::min(Last, blockStart + kBlock);
        window.From = from;
        window.Count = to - from + 1;
        m_list.ReadXY(from, window.Count, window.X, window.Y);
        const int count = window.Count;
        window.ColumnKnown = 0;
        // The points of the column come first. `inside` is the latest of them known (-1:
        // none yet), `outside` the first point known past them (count: none yet). The
        // column mostly ends at the probe or a point beside it: the columns of evenly
        // spaced points hold a whole number of them one more or one fewer now and then.
        int inside = -1, outside = count;
        const int guess = std::clamp(probe - from, 0, count - 1);
        (inColumn(guess) ? inside : outside) = guess;
        if (inside == guess) {
            for (int k = guess + 1; k < count && k <= guess + 2 && outside == count; ++k)
                (inColumn(k) ? inside : outside) = k;
        } else if (guess > 0) {
            (inColumn(guess - 1) ? inside : outside) = guess - 1;
        }
        if (inside < 0) {
            if (!inColumn(0)) {
                blockStart -= kBlock;
                continue;
            }
            inside = 0;
        }
        if (outside == count && to < Last) {
            if (inColumn(count - 1)) {
                blockStart += kBlock;
                continue;
            }
            outside = count - 1;
        }
        while (outside - inside > 1) {
            const int middle = inside + (outside - inside) / 2;
            (inColumn(middle) ? inside : outside) = middle;
        }
        end = from + inside;
        return true;
    }
    return false;
}

int TiPlotFastColumns::ColumnEnd(int First, int Last, int column, int widthHint, TiPlotPointWindow& window)
{
    // Points in X order fill each pixel column in one run, mostly as long as the run before:
    // a probe where that length ends, then steps doubling away from it, bracket the run's
    // end; a binary search finds it.
    const int probe = First + std::clamp(widthHint - 1, 0, Last - First);
    int end;
    if (ColumnEndNear(First, Last, column, probe, end, window))
        return end;
    auto inColumn = [&](int i) { return ColumnAt(m_list.GetX(i)) == column; };
    int inside = First, outside = Last + 1, step = 1;
    if (inColumn(probe)) {
        inside = probe;
        while (step <= Last - inside && inColumn(inside + step)) {
            inside += step;
            step *= 2;
        }
        outside = int(std::min<long long>(Last + 1LL, inside + (long long)step));
    } else {
        outside = probe;
        while (step < outside - First && !inColumn(outside - step)) {
            outside -= step;
            step *= 2;
        }
        inside = std::max(First, outside - step);
    }
    while (outside - inside > 1) {
        const int middle = inside + (outside - inside) / 2;
        if (inColumn(middle))
            inside = middle;
        else
            outside = middle;
    }
    return inside;
}
