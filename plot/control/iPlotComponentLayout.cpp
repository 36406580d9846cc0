/*
 * Lays out and paints the plot control. CalcLayout first stacks each side's visible objects in
 * bands that run outward from the data view. Each z-order level takes the depth of its widest
 * object, and the end guards widen the neighbouring sides. It then sets every object's span along
 * its side from its start and stop percents, places Cartesian and aligned axes inside the data
 * view, and finally shrinks the data view to the axes' scales. CalcSettledLayout runs a second
 * pass only when the first moved something. iPaintTo builds the frame in order: ticks, settled
 * layout, ticks again, backgrounds, layered objects clipped to the data view, outside objects,
 * cursors, legends and tables, then the hint.
 */
#include "plot/control/iPlotComponent.h"

#include "components/iGPFunctions.h"
#include "platform/canvas/Bitmap.h"
#include "platform/core/MathSupport.h"
#include "plot/core/iPlotPaintRoles.h"
#include "plot/objects/iPlotChannel.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The paint role of an object, or nullptr for an object without it.
template <class T>
T* Role(TiPlotObject* object)
{
    return dynamic_cast<T*>(object);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout

namespace {

// Cartesian axes are drawn inside the data view, so every side pass below skips them when
// stacking, guarding and sizing.
bool IsCartesianAxis(const TiPlotLayoutObject* object)
{
    auto* axis = dynamic_cast<const TiPlotAxis*>(object);
    return axis && axis->CartesianStyle() != ipcsNone;
}

bool IsToolBar(const TObject* object)
{
    TiPlotObjectKind kind;
    return GetPlotObjectKind(object, kind) && kind == TiPlotObjectKind::ToolBar;
}

// False also when GetPlotObjectKind cannot give the object a kind.
bool IsKindOf(const TObject* object, TiPlotObjectKind wanted)
{
    TiPlotObjectKind kind;
    return GetPlotObjectKind(object, kind) && kind == wanted;
}

void UpdateVisibleList(const TiPlotLayoutList& source, TiPlotLayoutList& dest)
{
    // The list is cleared first so repeated layouts never add to it, and hidden objects take no
    // band.
    dest.Clear();
    // Appended in source order: the source is sorted already.
    for (const auto& [key, object] : source.Entries())
        if (object->Visible())
            dest.Append(key, object);
}

void UpdateStacking(const TiPlotLayoutList& list)
{
    // Flags are reset first so nothing left from an earlier layout survives.
    for (const auto& entry : list.Entries()) {
        entry.second->SetStartStacked(false);
        entry.second->SetStopStacked(false);
    }
    // A non-Cartesian object on the same z-order as the one before it stacks with it: the earlier
    // one is stop-stacked and the later one start-stacked. For levels 0, 0, 1 the first two stack
    // and the third opens a new level. A ForceStacking object is stacked at both ends and does not
    // change lastLevel.
    TiPlotLayoutObject* previous = nullptr;
    int lastLevel = -1;
    for (const auto& entry : list.Entries()) {
        TiPlotLayoutObject* object = entry.second;
        if (IsCartesianAxis(object))
            continue;
        if (object->ForceStacking()) {
            object->SetStartStacked(true);
            object->SetStopStacked(true);
        } else if (object->ZOrder() == lastLevel) {
            if (previous)
                previous->SetStopStacked(true);
            object->SetStartStacked(true);
        } else {
            lastLevel = object->ZOrder();
        }
        previous = object;
    }
}

// Returns the largest length guard among objects that are not stacked at the chosen end; start
// picks StartStacked, otherwise StopStacked. An empty list gives 0.
int GetMaxGaurd(TCanvas& canvas, const TiPlotLayoutList& list, bool start)
{
    int guard = 0;
    for (const auto& entry : list.Entries()) {
        TiPlotLayoutObject* object = entry.second;
        if (IsCartesianAxis(object) || (start ? object->StartStacked() : object->StopStacked()))
            continue;
        guard = std::max(guard, object->GetRequiredLengthGaurd(canvas));
    }
    return guard;
}

// The greatest depth asked for at each level of a side (GetZOrderMaxWidth of every level),
// non-Cartesian objects only, 0 for a level without one. Taken in one pass: a side may hold
// thousands of levels, and a pass over the side for each of them was a paint of minutes.
std::map<int, int> GetZOrderMaxWidths(TCanvas& canvas, const TiPlotLayoutList& list)
{
    std::map<int, int> widths;
    for (const auto& [key, object] : list.Entries()) {
        // Every level in the list gets an entry, even one holding only Cartesian axes (width 0),
        // so the at() lookups in GetTotalRequiredWidth and PlaceBands find each level.
        int& width = widths.try_emplace(object->ZOrder(), 0).first->second;
        if (!IsCartesianAxis(object))
            width = std::max(width, object->GetRequiredWidth(canvas));
    }
    return widths;
}

// Widths and edges are pixels: sums are taken in floating point and clamped, for a depth may
// be as large as an int holds.
int GetTotalRequiredWidth(const TiPlotLayoutList& list, const std::map<int, int>& widths)
{
    double total = 0;
    bool first = true;
    int lastLevel = 0;
    // A level's width is added when its z-order differs from the previous entry's. Levels 0, 0, 1
    // with widths 20 and 30 give 50.
    for (const auto& entry : list.Entries()) {
        if (first || entry.second->ZOrder() != lastLevel)
            total += widths.at(entry.second->ZOrder());
        first = false;
        lastLevel = entry.second->ZOrder();
    }
    return RoundClamp(total);
}

// Walks one side outward from the data view; each level gets one band.
template <class Place>
void PlaceBands(const TiPlotLayoutList& list, const std::map<int, int>& widths, bool fromLast, int edge, int direction,
                Place place)
{
    // On each new level the edge moves by the previous level's width in the given direction, then
    // width becomes this level's. Left side, dv.Left 100, level widths 30 then 20: the first band
    // is 70..100, the second 50..70.
    int width = 0;
    bool first = true;
    int lastLevel = 0;
    const int n = list.Count();
    for (int step = 0; step < n; ++step) {
        // fromLast picks which end of the list lies next to the data view. Left and bottom walk
        // from the last entry; top and right walk from the first.
        TiPlotLayoutObject* object = list.Object(fromLast ? n - 1 - step : step);
        if (first || object->ZOrder() != lastLevel) {
            edge = RoundClamp(edge + double(direction) * width);
            width = RoundClamp(widths.at(object->ZOrder()));
        }
        first = false;
        lastLevel = object->ZOrder();
        place(*object, edge, width);
    }
}

// What one pass of the layout reads of an object's place and writes back: its rectangle, how
// it stacks at its ends and, for an axis, its scale.
struct TLayoutPlace {
    TRect DrawRect;
    bool StartStacked = false;
    bool StopStacked = false;
    TRect ScaleRect;
    // Compares all four fields; ScaleRect is an empty TRect for objects that are not axes.
    bool operator==(const TLayoutPlace&) const = default;
};

// Snapshot in layout-manager order, so two snapshots compare entry by entry and a change in count
// also makes them differ.
std::vector<TLayoutPlace> LayoutPlaces(const TiPlotLayoutManager& layout)
{
    std::vector<TLayoutPlace> places;
    places.reserve(std::size_t(layout.GetCount()));
    for (int i = 0; i < layout.GetCount(); ++i) {
        const TiPlotLayoutObject* object = layout.GetItem(i);
        const auto* axis = dynamic_cast<const TiPlotAxis*>(object);
        places.push_back({object->GetDrawRect(), object->StartStacked(), object->StopStacked(),
                          axis ? axis->GetScaleRect() : TRect{}});
    }
    return places;
}

}  // namespace

void TiPlotComponent::CalcLayout(TCanvas& canvas)
{
    // Order matters. Stacking must be known before the guards, which skip stacked ends. Band
    // depths fix the data view, and the data view fixes the spans and the axes placed inside it.
    TiPlotLayoutManager* layout = GetLayoutManager();
    auto& top = m_visibleSides[std::size_t(TiPlotLayoutSide::Top)];
    auto& bottom = m_visibleSides[std::size_t(TiPlotLayoutSide::Bottom)];
    auto& left = m_visibleSides[std::size_t(TiPlotLayoutSide::Left)];
    auto& right = m_visibleSides[std::size_t(TiPlotLayoutSide::Right)];
    UpdateVisibleList(layout->SideList(TiPlotLayoutSide::Top), top);
    UpdateVisibleList(layout->SideList(TiPlotLayoutSide::Bottom), bottom);
    UpdateVisibleList(layout->SideList(TiPlotLayoutSide::Left), left);
    UpdateVisibleList(layout->SideList(TiPlotLayoutSide::Right), right);

    const int W = Width(), H = Height();
    // Any border style other than ibsNone takes 2 pixels on each edge.
    const int B = BorderStyle() != ibsNone ? 2 : 0;
    for (const TiPlotLayoutList* list : {&top, &bottom, &left, &right})
        UpdateStacking(*list);

    const int topStart = GetMaxGaurd(canvas, top, true), topStop = GetMaxGaurd(canvas, top, false);
    const int bottomStart = GetMaxGaurd(canvas, bottom, true), bottomStop = GetMaxGaurd(canvas, bottom, false);
    const int leftStart = GetMaxGaurd(canvas, left, true), leftStop = GetMaxGaurd(canvas, left, false);
    const int rightStart = GetMaxGaurd(canvas, right, true), rightStop = GetMaxGaurd(canvas, right, false);

    const std::map<int, int> topWidths = GetZOrderMaxWidths(canvas, top);
    const std::map<int, int> bottomWidths = GetZOrderMaxWidths(canvas, bottom);
    const std::map<int, int> leftWidths = GetZOrderMaxWidths(canvas, left);
    const std::map<int, int> rightWidths = GetZOrderMaxWidths(canvas, right);
    int leftW = GetTotalRequiredWidth(left, leftWidths);
    int rightW = GetTotalRequiredWidth(right, rightWidths);
    int topW = GetTotalRequiredWidth(top, topWidths);
    int bottomW = GetTotalRequiredWidth(bottom, bottomWidths);

    // Start guards of top and bottom widen the left side and stop guards widen the right. Left and
    // right start guards widen the bottom and stop guards widen the top, matching the vertical
    // spans, which run up from dv.Bottom. A top axis needing a 15-pixel start guard over a
    // 10-pixel left side makes leftW 15.
    const int HT = std::max({0, topStart, bottomStart});
    const int HS = std::max({0, topStop, bottomStop});
    const int VT = std::max({0, leftStart, rightStart});
    const int VS = std::max({0, leftStop, rightStop});
    leftW = std::max(leftW, HT);
    rightW = std::max(rightW, HS);
    topW = std::max(topW, VS);
    bottomW = std::max(bottomW, VT);

    // The outer margins may be any int.
    const double topInset =
        double(topW) + B + m_outerMarginTop + (top.Count() == 1 && IsToolBar(top.Object(0)) ? VS : 0);
    const double bottomInset = double(bottomW) + B + m_outerMarginBottom;
    const double leftInset = double(leftW) + B + m_outerMarginLeft;
    const double rightInset = double(rightW) + B + m_outerMarginRight;
    // Right and bottom are inclusive. With W 500 and right inset 40, dv.Right is 459.
    TRect dv{RoundClamp(leftInset), RoundClamp(topInset), RoundClamp(W - rightInset - 1),
             RoundClamp(H - bottomInset - 1)};

    PlaceBands(left, leftWidths, true, dv.Left, -1, [](TiPlotLayoutObject& o, int edge, int width) {
        o.SetLeft(edge - width);
        o.SetRight(edge);
    });
    PlaceBands(right, rightWidths, false, dv.Right, +1, [](TiPlotLayoutObject& o, int edge, int width) {
        o.SetLeft(edge);
        o.SetRight(edge + width);
    });
    // A toolbar on top ignores its band and sits at the border, as tall as its required width.
    PlaceBands(top, topWidths, false, dv.Top, -1, [&canvas, B](TiPlotLayoutObject& o, int edge, int width) {
        o.SetTop(edge - width);
        o.SetBottom(edge);
        if (IsToolBar(&o)) {
            o.SetTop(B);
            o.SetBottom(RoundClamp(double(B) + o.GetRequiredWidth(canvas)));
        }
    });
    PlaceBands(bottom, bottomWidths, true, dv.Bottom, +1, [](TiPlotLayoutObject& o, int edge, int width) {
        o.SetTop(edge);
        o.SetBottom(edge + width);
    });

    // Without a data view the sides are still placed, and no rectangle is stored.
    TiPlotLayoutObject* dataView = DataViewCount() > 0 ? GetLayoutObject(TiPlotObjectKind::DataView, 0) : nullptr;
    if (dataView)
        dataView->SetDrawRect(dv);
    const int dvw = dv.Right - dv.Left, dvh = dv.Bottom - dv.Top;

    // Spans along the sides, for every object visible or not.
    std::vector<TiPlotLayoutObject*> objects;
    for (int i = 0; i < layout->GetCount(); ++i)
        objects.push_back(layout->GetItem(i));
    for (TiPlotLayoutObject* object : objects) {
        // The data view is matched both by its layout type and by its kind, and gets no span.
        if (dynamic_cast<TiPlotDataViewLayout*>(object) || IsKindOf(object, TiPlotObjectKind::DataView))
            continue;
        // Percents run 0..100. A toolbar spans the control inside the borders with an inclusive
        // right edge, a label spans the room between the outer margins, and any other horizontal
        // object spans the data view width.
        const double start = object->StartPercent() / 100, stop = object->StopPercent() / 100;
        const bool toolBar = IsToolBar(object);
        if (object->GetIsHorz()) {
            if (toolBar) {
                object->SetLeft(RoundClamp(start * (W - 2 * B)) + B);
                object->SetRight(RoundClamp(stop * (W - 2 * B)) + B - 1);
            } else if (IsKindOf(object, TiPlotObjectKind::Label)) {
                const double length = double(W) - B - m_outerMarginLeft - m_outerMarginRight;
                object->SetLeft(RoundClamp(RoundClamp(start * length) + double(B) + m_outerMarginLeft));
                object->SetRight(RoundClamp(RoundClamp(stop * length) + double(B) + m_outerMarginLeft));
            } else {
                object->SetLeft(RoundClamp(dvw * start) + dv.Left);
                object->SetRight(RoundClamp(dvw * stop) + dv.Left);
            }
        } else if (!toolBar) {
            // Vertical spans are measured up from dv.Bottom. With dv.Top 20, dv.Bottom 220, start
            // 0 and stop 50, the object runs 120..220. Vertical toolbars keep their top and
            // bottom.
            object->SetTop(dv.Bottom - RoundClamp(dvh * stop));
            object->SetBottom(dv.Bottom - RoundClamp(dvh * start));
        }
    }

    std::vector<TiPlotAxis*> axes;
    for (TiPlotLayoutObject* object : objects)
        if (auto* axis = dynamic_cast<TiPlotAxis*>(object))
            axes.push_back(axis);
    for (TiPlotAxis* axis : axes) {
        // A master Cartesian axis becomes a line through the middle of the data view; with dv.Left
        // 100 and dv.Right 400, a vertical one sits at x 250.
        if (axis->CartesianStyle() != ipcsMaster)
            continue;
        if (axis->GetIsVert())
            axis->SetDrawRect(TRect{(dv.Left + dv.Right) / 2, dv.Top, (dv.Left + dv.Right) / 2, dv.Bottom});
        else
            axis->SetDrawRect(TRect{dv.Left, (dv.Top + dv.Bottom) / 2, dv.Right, (dv.Top + dv.Bottom) / 2});
    }
    for (TiPlotAxis* axis : axes) {
        if (axis->CartesianStyle() != ipcsChild)
            continue;
        TiPlotAxis* ref = axis->GetCartesianRefAxis();
        // A child without a reference axis gets an empty rectangle at the origin.
        if (!ref) {
            axis->SetDrawRect(TRect{0, 0, 0, 0});
            continue;
        }
        // The child's reference value is converted to a pixel on the reference axis, and the child
        // is drawn as a line at that pixel.
        const int pixel = ref->PositionToPixels(axis->CartesianChildRefValue());
        if (axis->GetIsHorz())
            axis->SetDrawRect(TRect{dv.Left, pixel, dv.Right, pixel});
        else
            axis->SetDrawRect(TRect{pixel, dv.Top, pixel, dv.Bottom});
    }
    for (TiPlotAxis* axis : axes) {
        // An aligned axis copies its reference's extent along its length and its stacking, then
        // recomputes its scale rectangle.
        TiPlotAxis* ref = axis->GetAlignRefAxis();
        if (!ref)
            continue;
        if (axis->GetIsVert()) {
            axis->SetTop(ref->GetDrawRect().Top);
            axis->SetBottom(ref->GetDrawRect().Bottom);
        } else {
            axis->SetLeft(ref->GetDrawRect().Left);
            axis->SetRight(ref->GetDrawRect().Right);
        }
        axis->SetStartStacked(ref->StartStacked());
        axis->SetStopStacked(ref->StopStacked());
        axis->CalcScaleRect(canvas);
    }

    // The data view shrinks to the axes' scales.
    TRect shrunk{W, H, 0, 0};
    const bool reverse = XYAxesReverse();
    for (int i = 0; i < YAxisCount(); ++i) {
        TiPlotAxis* axis = GetYAxis(i);
        axis->CalcScaleRect(canvas);
        const TRect scale = axis->GetScaleRect();
        if (reverse) {
            shrunk.Left = std::min(shrunk.Left, scale.Left);
            shrunk.Right = std::max(shrunk.Right, scale.Right);
        } else {
            shrunk.Top = std::min(shrunk.Top, scale.Top);
            shrunk.Bottom = std::max(shrunk.Bottom, scale.Bottom);
        }
    }
    for (int i = 0; i < XAxisCount(); ++i) {
        TiPlotAxis* axis = GetXAxis(i);
        axis->CalcScaleRect(canvas);
        const TRect scale = axis->GetScaleRect();
        if (reverse) {
            shrunk.Top = std::min(shrunk.Top, scale.Top);
            shrunk.Bottom = std::max(shrunk.Bottom, scale.Bottom);
        } else {
            shrunk.Left = std::min(shrunk.Left, scale.Left);
            shrunk.Right = std::max(shrunk.Right, scale.Right);
        }
    }
    // This replaces the rectangle set above; the spans were taken from the unshrunk one.
    if (dataView)
        dataView->SetDrawRect(shrunk);
}

bool TiPlotComponent::AddAxesCollisionDetectionItem(const TRect& rect)
{
    // The first rectangle is always recorded. A later one is refused if it overlaps any recorded
    // rectangle, or if it reaches outside the data view, which its union with the data view shows.
    // True means it was recorded.
    if (!m_axesCollisions.empty()) {
        const TRect dv = GetDataViewRect();
        for (const TRect& recorded : m_axesCollisions) {
            TRect overlap;
            if (IntersectRect(overlap, recorded, rect))
                return false;
            TRect both;
            UnionRect(both, rect, dv);
            if (both != dv)
                return false;
        }
    }
    m_axesCollisions.push_back(rect);
    return true;
}

void TiPlotComponent::CalcSettledLayout(TCanvas& canvas)
{
    // The sizes the layout asks for depend on the places it gave (a legend wraps to its room,
    // an axis' labels to its length), so a second pass lays out again on the first one's
    // places. When the first moved nothing, as on every frame of a plot whose sizes hold,
    // the second would read what the first read and place everything where it is.
    const std::vector<TLayoutPlace> before = LayoutPlaces(*GetLayoutManager());
    // The first pass always runs; the second runs only when some place, stacking flag or scale
    // changed.
    CalcLayout(canvas);
    if (LayoutPlaces(*GetLayoutManager()) != before)
        CalcLayout(canvas);
}

void TiPlotComponent::ReCalcLayout()
{
    // The layout is computed as part of painting, so painting into a throwaway bitmap of the
    // control's size lays the plot out.
    TBitmap bitmap;
    bitmap.SetSize(Width(), Height());
    iPaintTo(bitmap.Canvas());
}

// ---------------------------------------------------------------------------------------------
// Painting

void TiPlotComponent::FillLayerList()
{
    // Gathered in order and sorted once: a plot may have thousands of channels.
    std::vector<TiPlotKeyedList<TiPlotObject>::Entry> entries;
    // The letter appended to the layer string sorts objects of equal layer string by kind: fill
    // limits, data view, other limits, Cartesian Y axes, Cartesian X axes, ready channels, then
    // annotations.
    auto addKind = [this, &entries](TiPlotObjectKind kind, char letter, auto take) {
        for (int i = 0; i < Count(kind); ++i) {
            TiPlotObject* object = GetObject(kind, i);
            if (take(object))
                entries.emplace_back(object->GetLayerString() + letter, object);
        }
    };
    auto fillLimit = [](TiPlotObject* o) {
        auto* limit = Role<IPlotLimitPaint>(o);
        return limit && limit->GetIsFillType();
    };
    // Used only for the Y and X axis kinds. Non-Cartesian axes are left out here and drawn by
    // DrawOutSideObjects.
    auto cartesian = [](TiPlotObject* o) { return static_cast<TiPlotAxis*>(o)->CartesianStyle() != ipcsNone; };
    addKind(TiPlotObjectKind::Limit, 'A', fillLimit);
    // Data view 0 is present here, since iPaintTo returns early without one.
    TiPlotObject* dataView = GetLayoutObject(TiPlotObjectKind::DataView, 0);
    entries.emplace_back(dataView->GetLayerString() + 'B', dataView);
    addKind(TiPlotObjectKind::Limit, 'C', [&](TiPlotObject* o) { return !fillLimit(o); });
    addKind(TiPlotObjectKind::YAxis, 'D', cartesian);
    addKind(TiPlotObjectKind::XAxis, 'E', cartesian);
    addKind(TiPlotObjectKind::Channel, 'F', [](TiPlotObject* o) { return o->ReadyToDraw(); });
    addKind(TiPlotObjectKind::Annotation, 'G', [](TiPlotObject*) { return true; });
    m_layerList.Assign(std::move(entries));
}

void TiPlotComponent::iPaintTo(TCanvas& canvas)
{
    // Nothing is drawn without the objects a frame is built around; the bitmap stays as it
    // was made (black).
    if (ToolBarCount() == 0 || LegendCount() == 0 || DataViewCount() == 0)
        return;
    TiPlotLayoutObject* dv0 = GetLayoutObject(TiPlotObjectKind::DataView, 0);
    auto* dataViewPaint = dynamic_cast<TiPlotDataView*>(dv0);
    // Layered objects draw against the data view's own color, or the plot's when the data view is
    // transparent or not a TiPlotDataView.
    const TColor dataViewBackColor =
        !dataViewPaint || dataViewPaint->BackgroundTransparent() ? BackGroundColor() : dataViewPaint->BackgroundColor();
    // Collisions and layers are rebuilt on every paint.
    ClearAxesCollisionList();
    m_layerList.Clear();

    auto* legend0 = dynamic_cast<TiPlotLegend*>(GetLayoutObject(TiPlotObjectKind::Legend, 0));
    // Legend cursor values are turned off, then back on if any data cursor shows all channels.
    if (legend0)
        legend0->SetCursorValues(false);
    for (int i = 0; i < DataCursorCount(); ++i) {
        if (auto* cursor = Role<IPlotDataCursorPaint>(GetObject(TiPlotObjectKind::DataCursor, i))) {
            cursor->DoUpdate();
            if (cursor->ShowsAllChannelsInLegend() && legend0)
                legend0->SetCursorValues(true);
        }
    }
    auto calcTicks = [this, &canvas] {
        for (int i = 0; i < XAxisCount(); ++i)
            GetXAxis(i)->CalcTicks(canvas);
        for (int i = 0; i < YAxisCount(); ++i)
            GetYAxis(i)->CalcTicks(canvas);
    };
    // Ticks are computed before the layout and again after it, on the places it settled.
    calcTicks();
    CalcSettledLayout(canvas);
    calcTicks();
    for (TiPlotObjectKind kind : {TiPlotObjectKind::Channel, TiPlotObjectKind::XAxis, TiPlotObjectKind::YAxis})
        for (int i = 0; i < Count(kind); ++i)
            GetObject(kind, i)->DrawSetup(canvas);
    for (int i = 0; i < AnnotationCount(); ++i) {
        if (auto* annotation = Role<IPlotAnnotationPaint>(GetObject(TiPlotObjectKind::Annotation, i)))
            annotation->SetPaintDataView(dv0);
        GetObject(TiPlotObjectKind::Annotation, i)->SetXYAxesReversed(XYAxesReverse());
    }
    for (int i = 0; i < DataCursorCount(); ++i)
        if (auto* cursor = Role<IPlotDataCursorPaint>(GetObject(TiPlotObjectKind::DataCursor, i)))
            cursor->SetPaintDataView(dv0);

    const TRect whole{0, 0, Width(), Height()};
    if (m_gradientEnabled) {
        // The clip is cleared, limited to the control for the gradient, then cleared again so the
        // later drawing starts unclipped.
        canvas.SelectClipRgn(nullptr);
        canvas.IntersectClipRect(whole);
        DrawGradientDirection(canvas, whole, m_gradientDirection, m_gradientStartColor, m_gradientStopColor);
        canvas.SelectClipRgn(nullptr);
    } else {
        DrawBackGround(canvas, BackGroundColor());
    }
    if (dataViewPaint)
        dataViewPaint->DrawBackground(canvas);

    FillLayerList();
    const TRect dv = dv0->GetDrawRect();
    for (const auto& entry : m_layerList.Entries()) {
        // Each layered object is clipped to the data view, with 1 added because its right and
        // bottom are inclusive. The clip is removed after each one.
        canvas.IntersectClipRect(TRect{dv.Left, dv.Top, dv.Right + 1, dv.Bottom + 1});
        entry.second->Draw(canvas, dataViewBackColor);
        canvas.SelectClipRgn(nullptr);
    }
    if (dataViewPaint)
        dataViewPaint->DrawForeground(canvas);
    // Outside objects come after the data view foreground, so they cover anything drawn past it.
    DrawOutSideObjects(canvas);
    for (int i = 0; i < DataCursorCount(); ++i)
        GetObject(TiPlotObjectKind::DataCursor, i)->Draw(canvas, dataViewBackColor);
    {
        // Nothing beyond the control is seen, and the clip tells the legends so: a line
        // sample set millions of pixels tall draws only the rows that show.
        const int saved = canvas.SaveDC();
        canvas.IntersectClipRect(whole);
        for (int i = 0; i < LegendCount(); ++i)
            GetLayoutObject(TiPlotObjectKind::Legend, i)->Draw(canvas, BackGroundColor());
        for (int i = 0; i < TableCount(); ++i)
            GetLayoutObject(TiPlotObjectKind::Table, i)->Draw(canvas, BackGroundColor());
        // Restores the clip saved before the legends and tables.
        canvas.RestoreDC(saved);
    }
    DrawHint(canvas);
    OnAfterPaint(this);
}

void TiPlotComponent::ShowHint(const std::string& text, int left, int top)
{
    // Only stores the hint and invalidates; DrawHint paints it on the next paint.
    m_hintText = text;
    m_hintLeft = left;
    m_hintTop = top;
    m_hintShowing = true;
    InvalidateChange();
}

void TiPlotComponent::DrawHint(TCanvas& canvas)
{
    // Records whether this paint drew the hint.
    m_hintPainted = m_hintShowing;
    if (!m_hintShowing)
        return;
    canvas.Font().Assign(*m_hintsFont);
    canvas.Brush().SetColor(clInfoBk);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Font().SetColor(clInfoText);
    // The box pads the text by 2 pixels on each side.
    const TRect box{m_hintLeft, m_hintTop, m_hintLeft + canvas.TextWidth(m_hintText) + 4,
                    m_hintTop + canvas.TextHeight(m_hintText) + 4};
    canvas.TextRect(box, m_hintLeft + 2, m_hintTop + 2, m_hintText);
}

void TiPlotComponent::DrawOutSideObjects(TCanvas& canvas)
{
    canvas.Brush().SetColor(BackGroundColor());
    canvas.Brush().SetStyle(bsSolid);
    // The border is drawn first, then non-Cartesian axes, labels and toolbars, so each later one
    // covers the earlier.
    DrawBorder(canvas);
    for (int i = 0; i < XAxisCount(); ++i)
        if (GetXAxis(i)->CartesianStyle() == ipcsNone)
            GetXAxis(i)->Draw(canvas, BackGroundColor());
    for (int i = 0; i < YAxisCount(); ++i)
        if (GetYAxis(i)->CartesianStyle() == ipcsNone)
            GetYAxis(i)->Draw(canvas, BackGroundColor());
    for (int i = 0; i < LabelCount(); ++i)
        GetLayoutObject(TiPlotObjectKind::Label, i)->Draw(canvas, BackGroundColor());
    for (int i = 0; i < ToolBarCount(); ++i)
        GetToolBarObject(i)->Draw(canvas, BackGroundColor());
}
