/*
 * Places one annotation on a plot: text, a text box, lines, an image, a rectangle, an ellipse or a
 * polygon. Each coordinate is read either as a percent of the data view or as a value on a
 * channel's axis, depending on its anchor. Draw turns the coordinates into pixels, draws by style
 * and records m_drawn, m_hitRect, m_drawnRect and the corner handles. Hit testing, cursors and
 * dragging read those records, so they always reflect the most recent Draw. A drag runs
 * DoMouseLeft (snapshot), then DoMouseMove (move or resize from that snapshot), then DoMouseUp
 * (click and finished notices).
 */
#include "plot/objects/iPlotAnnotation.h"

#include "components/iGPFunctions.h"
#include "components/iGPGeometry.h"
#include "components/iMath.h"
#include "platform/canvas/ImageList.h"
#include "platform/canvas/SystemColors.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MathSupport.h"
#include "plot/core/iPlotManagers.h"
#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotChannelCustom.h"
#include "plot/objects/iPlotDataView.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Indexes into m_handles; the order matches the corners built in UpdateSizingRects.
enum Handle { TopLeft, TopRight, BottomLeft, BottomRight };

// Half the side of a corner handle, and half the width of the band in which a line across the
// data view can be grabbed.
constexpr int kHandleHalf = 3;
constexpr int kLineBandHalf = 5;

}  // namespace

TiPlotAnnotation::TiPlotAnnotation(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                   TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename))
{
    m_font = std::make_unique<TFont>();
    m_font->SetName("Arial");
    m_font->SetColor(clWhite);
    // Editing the owned font in place raises the annotation's own change event through this
    // handler.
    m_font->OnChange = [this] { TriggerChange(this); };
}

TiPlotAnnotation::~TiPlotAnnotation() = default;

// --- Setters ---------------------------------------------------------------------------------

void TiPlotAnnotation::SetCoordinate(double value, double& field)
{
    // Setting an equal value does nothing, with no change event and no owner callback. Because the
    // comparison is exact, a NaN never compares equal and so always notifies.
    if (value == field)
        return;
    field = value;
    TriggerChange(this);
    // The annotation's own change fires first, and the owner's coordinate callback only runs when
    // an owner exists.
    if (Owner())
        Owner()->DoAnnotationCoordinatesChange(this);
}

void TiPlotAnnotation::SetX(double value) { SetCoordinate(value, m_x); }
void TiPlotAnnotation::SetY(double value) { SetCoordinate(value, m_y); }
void TiPlotAnnotation::SetX2(double value) { SetCoordinate(value, m_x2); }
void TiPlotAnnotation::SetY2(double value) { SetCoordinate(value, m_y2); }
void TiPlotAnnotation::SetWidth(double value) { SetCoordinate(value, m_width); }
void TiPlotAnnotation::SetHeight(double value) { SetCoordinate(value, m_height); }

void TiPlotAnnotation::SetStyle(TiPlotAnnotationStyle value)
{
    SetEnumProperty(value, m_style, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetReference(TiPlotReferenceType value)
{
    SetEnumProperty(value, m_reference, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetReferencePositionX(TiPlotReferenceIndividual value)
{
    // m_references slots: 0 is position X, 1 position Y, 2 size X, 3 size Y. The
    // GetAnchorReference* getters read the same slots.
    SetEnumProperty(value, m_references[0], &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetReferencePositionY(TiPlotReferenceIndividual value)
{
    SetEnumProperty(value, m_references[1], &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetReferenceSizeX(TiPlotReferenceIndividual value)
{
    SetEnumProperty(value, m_references[2], &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetReferenceSizeY(TiPlotReferenceIndividual value)
{
    SetEnumProperty(value, m_references[3], &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetPenColor(TColor value) { SetColorProperty(value, m_penColor, &TiPlotObject::TriggerChange); }
void TiPlotAnnotation::SetPenStyle(TPenStyle value)
{
    SetEnumProperty(value, m_penStyle, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetPenWidth(int value) { SetIntegerProperty(value, m_penWidth, &TiPlotObject::TriggerChange); }
void TiPlotAnnotation::SetBrushColor(TColor value)
{
    SetColorProperty(value, m_brushColor, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetBrushStyle(TBrushStyle value)
{
    SetEnumProperty(value, m_brushStyle, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetText(const std::string& value)
{
    SetStringProperty(value, m_text, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetTextRotation(TiRotationAngle value)
{
    SetEnumProperty(value, m_textRotation, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetTextHorzAlignment(TiAlignmentHorizontal value)
{
    SetEnumProperty(value, m_textHorzAlignment, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetTextVertAlignment(TiAlignmentVertical value)
{
    SetEnumProperty(value, m_textVertAlignment, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetTextLineAlignment(TiAlignmentHorizontal value)
{
    SetEnumProperty(value, m_textLineAlignment, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetTextHorzMargin(double value)
{
    SetDoubleProperty(value, m_textHorzMargin, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetTextVertMargin(double value)
{
    SetDoubleProperty(value, m_textVertMargin, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetFont(TFont* value)
{
    // The font is copied into the owned one, not adopted, and a null font is ignored. No change is
    // triggered here directly; any notice comes from the owned font's OnChange.
    if (value)
        m_font->Assign(*value);
}
void TiPlotAnnotation::SetOuterMargin(int value)
{
    SetIntegerProperty(value, m_outerMargin, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetImageListIndex(int value)
{
    SetIntegerProperty(value, m_imageListIndex, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetImageIndex(int value)
{
    SetIntegerProperty(value, m_imageIndex, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetChannelName(const std::string& value)
{
    if (value == m_channelName)
        return;
    m_channelName = value;
    // Dropping the cached pointer makes GetChannel look the channel up again by the new name the
    // next time it is needed.
    m_channel = nullptr;
    TriggerChange(this);
}
void TiPlotAnnotation::SetClipToAxes(bool value)
{
    SetBooleanProperty(value, m_clipToAxes, &TiPlotObject::TriggerChange);
}
void TiPlotAnnotation::SetShowFocusRect(bool value)
{
    SetBooleanProperty(value, m_showFocusRect, &TiPlotObject::TriggerChange);
}

// --- Own image and polygon points ------------------------------------------------------------

void TiPlotAnnotation::SetImage(const TBitmap* bitmap)
{
    m_image.Set(bitmap);
    // This always notifies, whereas ImageClear only notifies when Clear reports that something was
    // removed.
    TriggerChange(this);
}

void TiPlotAnnotation::ImageClear()
{
    if (m_image.Clear())
        TriggerChange(this);
}

void TiPlotAnnotation::ImageLoadFromFile(const std::string& fileName)
{
    m_image.LoadFromFile(fileName);
    TriggerChange(this);
}

// Points are in the position units of the X and Y position anchors, as DrawPolygon converts them.
// Adding or clearing points raises no change event.
void TiPlotAnnotation::PolyPointAdd(double x, double y)
{
    auto point = std::make_unique<TiPlotAnnotationPoint>();
    point->X = x;
    point->Y = y;
    m_polyPoints.push_back(std::move(point));
}

void TiPlotAnnotation::PolyPointsClear() { m_polyPoints.clear(); }

TiPlotAnnotationPoint* TiPlotAnnotation::GetPolyPoint(int index) const
{
    // Throws EListError on an out-of-range index. The returned pointer stays owned by m_polyPoints
    // and is only valid until the points are cleared.
    if (index < 0 || index >= GetPolyPointsCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_polyPoints[size_t(index)].get();
}

// --- Frames and conversions --------------------------------------------------------------------

TiPlotChannelCustom* TiPlotAnnotation::GetChannel()
{
    // The lookup is lazy and cached. If it yields null, every later call asks the owner again.
    if (!m_channel && Owner())
        m_channel = Owner()->GetChannelByName(m_channelName);
    return m_channel;
}

TiPlotReferenceAnchor TiPlotAnnotation::Anchor(TiPlotReferenceIndividual individual, bool xKind) const
{
    // An explicit per-coordinate choice wins. ipriAuto falls through to the shared reference,
    // where the mixed kinds split by axis: with iprtXChannelYDataView, X is in channel units and Y
    // is in data-view percent.
    switch (individual) {
    case ipriDataView: return ipraDataView;
    case ipriChannel: return ipraChannel;
    case ipriAuto: break;
    }
    switch (m_reference) {
    case iprtDataView: return ipraDataView;
    case iprtChannel: return ipraChannel;
    case iprtXChannelYDataView: return xKind ? ipraChannel : ipraDataView;
    case iprtXDataViewYChannel: return xKind ? ipraDataView : ipraChannel;
    }
    // Reached only for a reference value outside the listed enumerators.
    return ipraDataView;
}

TiPlotReferenceAnchor TiPlotAnnotation::GetAnchorReferencePositionX() const { return Anchor(m_references[0], true); }
TiPlotReferenceAnchor TiPlotAnnotation::GetAnchorReferencePositionY() const { return Anchor(m_references[1], false); }
TiPlotReferenceAnchor TiPlotAnnotation::GetAnchorReferenceSizeX() const { return Anchor(m_references[2], true); }
TiPlotReferenceAnchor TiPlotAnnotation::GetAnchorReferenceSizeY() const { return Anchor(m_references[3], false); }

bool TiPlotAnnotation::IsMoveable() const
{
    // A polygon keeps its points where they were put: dragging it would have to move them all.
    return m_userCanMove && m_style != ipasPolygon;
}

bool TiPlotAnnotation::IsSizeable() const
{
    // Only these five box-like styles can ever be resized, and only while m_userCanSize is set.
    switch (m_style) {
    case ipasRectangle:
    case ipasTextRectangle:
    case ipasEllipse:
    case ipasEllipse2:
    case ipasRectangle2: return m_userCanSize;
    default: return false;
    }
}

TiPlotAxis* TiPlotAnnotation::ChannelAxis(bool xAxis)
{
    TiPlotChannelCustom* channel = GetChannel();
    // Returns null unless the channel has both axes, even when only one of them is asked for.
    if (!channel || !channel->GetXAxis() || !channel->GetYAxis())
        return nullptr;
    return xAxis ? static_cast<TiPlotAxis*>(channel->GetXAxis()) : static_cast<TiPlotAxis*>(channel->GetYAxis());
}

// Percent of the data view along the X axes (across its width, or up its height while the axes
// are reversed) or along the Y axes.
int TiPlotAnnotation::PercentToPixels(bool alongX, double percent) const
{
    if (!m_dataView)
        return 0;
    // alongX differing from the reversed flag picks screen X. So X coordinates map to screen X
    // normally and to screen Y when the axes are reversed, and Y coordinates the opposite way.
    return alongX != XYAxesReversed() ? m_dataView->PositionPercentToPixelsX(percent)
                                      : m_dataView->PositionPercentToPixelsY(percent);
}

double TiPlotAnnotation::PixelsToPercent(bool alongX, int pixels) const
{
    if (!m_dataView)
        return 0.0;
    return alongX != XYAxesReversed() ? m_dataView->PixelsXToPositionPercent(pixels)
                                      : m_dataView->PixelsYToPositionPercent(pixels);
}

int TiPlotAnnotation::ToPixels(TiPlotReferenceAnchor anchor, bool alongX, double value, bool size)
{
    // A size is a length, so it is taken as the pixel distance between the value and zero, made
    // non-negative. If 0% maps to pixel 50 and 25% to pixel 150, a size of 25 gives 100.
    if (anchor == ipraDataView)
        return size ? std::abs(PercentToPixels(alongX, value) - PercentToPixels(alongX, 0))
                    : PercentToPixels(alongX, value);
    TiPlotAxis* axis = ChannelAxis(alongX);
    if (!axis)
        return 0;
    // On an axis a size is measured from the axis minimum, so it does not depend on where the
    // visible range starts. With no axis every conversion gives 0.
    return size ? std::abs(axis->PositionToPixels(axis->Min() + value) - axis->PositionToPixels(axis->Min()))
                : axis->PositionToPixels(value);
}

double TiPlotAnnotation::FromPixels(TiPlotReferenceAnchor anchor, bool alongX, int pixels)
{
    // There is no separate size form. PixelsToSize* return positions, and ConvertPixelRectangle
    // takes the difference of two of them to get a length.
    if (anchor == ipraDataView)
        return PixelsToPercent(alongX, pixels);
    TiPlotAxis* axis = ChannelAxis(alongX);
    return axis ? axis->PixelsToPosition(pixels) : 0.0;
}

int TiPlotAnnotation::PositionXToPixels(double value)
{
    return ToPixels(GetAnchorReferencePositionX(), true, value, false);
}
int TiPlotAnnotation::PositionYToPixels(double value)
{
    return ToPixels(GetAnchorReferencePositionY(), false, value, false);
}
double TiPlotAnnotation::PixelsXToPosition(int pixels)
{
    return FromPixels(GetAnchorReferencePositionX(), true, pixels);
}
double TiPlotAnnotation::PixelsYToPosition(int pixels)
{
    return FromPixels(GetAnchorReferencePositionY(), false, pixels);
}
int TiPlotAnnotation::SizeXToPixels(double value) { return ToPixels(GetAnchorReferenceSizeX(), true, value, true); }
int TiPlotAnnotation::SizeYToPixels(double value) { return ToPixels(GetAnchorReferenceSizeY(), false, value, true); }
double TiPlotAnnotation::PixelsToSizeX(int pixels) { return FromPixels(GetAnchorReferenceSizeX(), true, pixels); }
double TiPlotAnnotation::PixelsToSizeY(int pixels) { return FromPixels(GetAnchorReferenceSizeY(), false, pixels); }

TRect TiPlotAnnotation::DataViewRect() const { return m_dataView ? m_dataView->GetDrawRect() : TRect{}; }

// These are the pixel ends of the data view along each axis kind. Screen Y grows downward, so YMin
// is the bottom edge when not reversed. Without a data view all four are 0.
int TiPlotAnnotation::GetXMin() const { return XYAxesReversed() ? DataViewRect().Bottom : DataViewRect().Left; }
int TiPlotAnnotation::GetXMax() const { return XYAxesReversed() ? DataViewRect().Top : DataViewRect().Right; }
int TiPlotAnnotation::GetYMin() const { return XYAxesReversed() ? DataViewRect().Left : DataViewRect().Bottom; }
int TiPlotAnnotation::GetYMax() const { return XYAxesReversed() ? DataViewRect().Right : DataViewRect().Top; }

// --- Notifications -------------------------------------------------------------------------------

void TiPlotAnnotation::SetPaintDataView(TiPlotObject* dataView)
{
    // Any object that is not a data view gives null, so FramesAvailable then fails and nothing is
    // drawn.
    m_dataView = dynamic_cast<TiPlotDataView*>(dataView);
}

void TiPlotAnnotation::NotificationRemove(TObject* sender)
{
    // Only the cached pointers are dropped. m_channelName stays, so GetChannel can find a channel
    // of that name later.
    if (sender == m_dataView)
        m_dataView = nullptr;
    if (sender == m_channel)
        m_channel = nullptr;
}

void TiPlotAnnotation::NotificationRename(TObject* sender)
{
    // Keeps the stored name in step, so a later lookup after the cache is dropped still finds the
    // renamed channel.
    if (sender && sender == m_channel)
        m_channelName = m_channel->Name();
}

void TiPlotAnnotation::NotificationSetFocus(TObject* sender)
{
    // Selection is exclusive: focus moving to another selected object deselects this one.
    auto* other = dynamic_cast<TiPlotObject*>(sender);
    if (other && other != this && other->UserSelected())
        SetUserSelected(false);
}

// --- Drawing -------------------------------------------------------------------------------------

bool TiPlotAnnotation::FramesAvailable()
{
    const std::array<TiPlotReferenceAnchor, 4> anchors{GetAnchorReferencePositionX(), GetAnchorReferencePositionY(),
                                                       GetAnchorReferenceSizeX(), GetAnchorReferenceSizeY()};
    // Every style tests its visibility against the data view, so even an annotation that lives
    // entirely on a channel's axes needs one.
    if (!m_dataView)
        return false;
    // ChannelAxis(true) is null unless both channel axes exist, so this single call checks every
    // channel-anchored coordinate's needs.
    for (TiPlotReferenceAnchor anchor : anchors)
        if (anchor == ipraChannel && !ChannelAxis(true))
            return false;
    return true;
}

void TiPlotAnnotation::ClipCanvas(TCanvas& canvas)
{
    // Clipping applies when ClipToAxes is set, or for a pure channel reference when the owner asks
    // for clipped annotations. It only narrows the canvas's current clip.
    const bool wanted = m_clipToAxes || (m_reference == iprtChannel && Owner()->ClipAnnotationsToAxes());
    if (!wanted)
        return;
    // Without the channel's axes there is nothing to clip to but the data view.
    TiPlotAxis* xAxis = ChannelAxis(true);
    TiPlotAxis* yAxis = ChannelAxis(false);
    if (!xAxis || !yAxis) {
        canvas.IntersectClipRect(DataViewRect());
        return;
    }
    // The clip spans the pixel ranges of both channel axes, ordered through iXYReverseRect like
    // every other screen rectangle here.
    canvas.IntersectClipRect(iXYReverseRect(XYAxesReversed(), xAxis->GetMinPixels(), yAxis->GetMinPixels(),
                                            xAxis->GetMaxPixels(), yAxis->GetMaxPixels()));
}

bool TiPlotAnnotation::MeetsDataView(const TRect& r) const
{
    TRect dummy;
    // Only whether the two overlap matters; the intersection itself is discarded.
    return IntersectRect(dummy, r, DataViewRect());
}

void TiPlotAnnotation::UsePen(TCanvas& canvas) const
{
    canvas.Pen().SetColor(m_penColor);
    canvas.Pen().SetWidth(m_penWidth);
    canvas.Pen().SetStyle(m_penStyle);
}

void TiPlotAnnotation::UseBrush(TCanvas& canvas) const
{
    canvas.Brush().SetColor(m_brushColor);
    canvas.Brush().SetStyle(m_brushStyle);
}

void TiPlotAnnotation::UpdateSizingRects(const TRect& r)
{
    const TPoint corners[4] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Left, r.Bottom}, {r.Right, r.Bottom}};
    for (int i = 0; i < 4; ++i) {
        const TRect square{corners[i].X - kHandleHalf, corners[i].Y - kHandleHalf, corners[i].X + kHandleHalf,
                           corners[i].Y + kHandleHalf};
        // Each handle square is cut down to the data view, so hit tests and cursors react only
        // inside it.
        IntersectRect(m_handles[size_t(i)], square, DataViewRect());
    }
}

void TiPlotAnnotation::DrawHandles(TCanvas& canvas, const TRect& r)
{
    // The handle rectangles are refreshed even when they are not painted, so hit testing and
    // sizing still find them on an unselected box or with ShowFocusRect off.
    UpdateSizingRects(r);
    if (!UserSelected() || !m_showFocusRect)
        return;
    canvas.Brush().SetStyle(bsSolid);
    if (m_penStyle == psSolid)
        canvas.Brush().SetColor(m_penColor);
    canvas.Pen().SetStyle(psSolid);
    for (const TRect& handle : m_handles)
        canvas.InvertRect(handle);
}

void TiPlotAnnotation::SetShapeDrawn(const TRect& box)
{
    m_drawn = true;
    m_drawnRect = box;
    IntersectRect(m_hitRect, box, DataViewRect());
}

void TiPlotAnnotation::DrawText(TCanvas& canvas, int px, int py)
{
    canvas.Font().Assign(*m_font);
    // The box's margin counts in pixels: beyond the pixel range it is as good as at its end.
    const int outerMargin = std::clamp(m_outerMargin, -32000, 32000);
    // The clamp keeps 2 * outerMargin within int range: at most 64000.
    const int margin = m_style == ipasTextBox ? 2 * outerMargin : 0;
    int w = iTextWidth(canvas, m_text) + margin;
    int h = iTextHeight(canvas, m_text) + margin;
    // Margins count in multiples of the size of "A". With TextHorzMargin 0.5 and an "A" 8 pixels
    // wide, hm is 4 after RoundClamp.
    const int hm = RoundClamp(iTextWidth(canvas, "A") * m_textHorzMargin);
    const int vm = RoundClamp(iTextHeight(canvas, "A") * m_textVertMargin);
    // The point arrives in axis order; swapping puts it in screen order when the axes are
    // reversed.
    if (XYAxesReversed())
        std::swap(px, py);
    // A quarter-turn rotation swaps the text's on-screen width and height.
    if (m_textRotation == ira090 || m_textRotation == ira270)
        std::swap(w, h);
    // The box is first centred on the point: w 40 and h 20 at (100,50) give (80,40)-(120,60).
    TRect r{px - w / 2, py - h / 2, 0, 0};
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
    // The alignment names the side of the text that sits at the point. With iahLeft, hm 4 and w
    // 40, dx is 24, so the box runs from 104 to 144 and its left edge is 4 pixels right of the
    // point. iavTop does the same downward.
    const int dx = m_textHorzAlignment == iahLeft ? hm + w / 2 : m_textHorzAlignment == iahRight ? -(hm + w / 2) : 0;
    const int dy = m_textVertAlignment == iavTop ? vm + h / 2 : m_textVertAlignment == iavBottom ? -(vm + h / 2) : 0;
    OffsetRect(r, dx, dy);
    // A box that misses the data view leaves m_drawn false, as Draw set it, so the text cannot be
    // hit.
    if (!MeetsDataView(r))
        return;
    TRect textRect = r;
    if (m_style == ipasTextBox) {
        UsePen(canvas);
        UseBrush(canvas);
        canvas.Rectangle(r);
        // The text is laid out inside the frame, inset by the outer margin; a negative margin
        // widens it instead.
        InflateRect(textRect, -outerMargin, -outerMargin);
    }
    canvas.Brush().SetStyle(bsClear);
    iDrawRotatedText(canvas, m_text, textRect, m_textRotation, m_textLineAlignment, true, clBtnFace);
    m_drawn = true;
    // The hit area is the whole box, not cut to the data view as SetShapeDrawn does for shapes.
    m_hitRect = r;
}

void TiPlotAnnotation::DrawTextRectangle(TCanvas& canvas, const TRect& box)
{
    canvas.Font().Assign(*m_font);
    if (!MeetsDataView(box))
        return;
    UsePen(canvas);
    UseBrush(canvas);
    canvas.Rectangle(box);
    // The handles go under the text.
    DrawHandles(canvas, box);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(*m_font);
    int w = iTextWidth(canvas, m_text);
    int h = iTextHeight(canvas, m_text);
    // The horizontal margin here is measured with "0", while DrawText uses "A".
    const int hm = RoundClamp(iTextWidth(canvas, "0") * m_textHorzMargin);
    const int vm = RoundClamp(iTextHeight(canvas, "A") * m_textVertMargin);
    if (m_textRotation == ira090 || m_textRotation == ira270)
        std::swap(w, h);
    // For centre alignment r keeps the box's full extent in that direction.
    TRect r = box;
    if (m_textHorzAlignment == iahLeft) {
        r.Left = box.Left + hm;
        r.Right = r.Left + w;
    } else if (m_textHorzAlignment == iahRight) {
        r.Right = box.Right - hm;
        r.Left = r.Right - w;
    }
    if (m_textVertAlignment == iavTop) {
        r.Top = box.Top + vm;
        r.Bottom = r.Top + h;
    } else if (m_textVertAlignment == iavBottom) {
        r.Bottom = box.Bottom - vm;
        r.Top = r.Bottom - h;
    }
    iDrawRotatedText(canvas, m_text, r, m_textRotation, m_textLineAlignment, true, clBtnFace);
    // The hit area is clipped to the data view, while m_drawnRect keeps the whole box so a resize
    // starts from its true edges.
    SetShapeDrawn(box);
}

void TiPlotAnnotation::DrawShape(TCanvas& canvas, const TRect& box)
{
    if (!MeetsDataView(box))
        return;
    UsePen(canvas);
    UseBrush(canvas);
    if (m_style == ipasEllipse || m_style == ipasEllipse2)
        canvas.Ellipse(box);
    else
        canvas.Rectangle(box);
    SetShapeDrawn(box);
    // Unlike the text rectangle, the handles here are painted over the shape.
    DrawHandles(canvas, box);
}

void TiPlotAnnotation::DrawLine(TCanvas& canvas, TPoint p1, TPoint p2, TColor backGroundColor)
{
    // A line that never crosses the data view is skipped and stays unhittable.
    if (!LineIntersectsRect(p1, p2, DataViewRect()))
        return;
    UsePen(canvas);
    canvas.Brush().SetColor(backGroundColor);
    canvas.Polyline({p1, p2});
    // A free line has no hit area; the lines across the data view get their band.
    const bool reversed = XYAxesReversed();
    if (m_style == ipasLineX) {
        const int px = reversed ? p1.Y : p1.X;
        m_drawn = true;
        // The band is 10 pixels wide around the line's position and spans the data view's full
        // extent: a line at pixel 200 is hit from 195 to 205.
        m_hitRect = iXYReverseRect(reversed, px - kLineBandHalf, GetYMax(), px + kLineBandHalf, GetYMin());
    } else if (m_style == ipasLineY) {
        const int py = reversed ? p1.X : p1.Y;
        m_drawn = true;
        m_hitRect = iXYReverseRect(reversed, GetXMax(), py - kLineBandHalf, GetXMin(), py + kLineBandHalf);
    }
}

void TiPlotAnnotation::DrawImage(TCanvas& canvas, int px, int py)
{
    // Turns the axis-ordered point into screen order. The image is centred on it.
    TPoint p = iXYReversePoint(XYAxesReversed(), px, py);
    // The annotation's own bitmap takes precedence over the owner's image lists.
    if (m_image.Drawable()) {
        const int w = m_image.Get()->GetWidth(), h = m_image.Get()->GetHeight();
        p = {p.X - w / 2, p.Y - h / 2};
        const TRect r{p.X, p.Y, p.X + w, p.Y + h};
        if (!MeetsDataView(r))
            return;
        m_image.Draw(canvas, p.X, p.Y);
        m_drawn = true;
        m_hitRect = r;
        return;
    }
    TImageList* list =
        Owner() ? Owner()->GetPlotImageList(m_imageListIndex == 0 || m_imageListIndex == 1 ? m_imageListIndex : 2)
                : nullptr;
    // A missing list or an image index outside the list draws nothing.
    if (!list || m_imageIndex < 0 || m_imageIndex >= list->Count())
        return;
    const int w = list->GetWidth(), h = list->GetHeight();
    p = {p.X - w / 2, p.Y - h / 2};
    const TRect r{p.X, p.Y, p.X + w, p.Y + h};
    if (!MeetsDataView(r))
        return;
    list->Draw(canvas, p.X, p.Y, m_imageIndex, Enabled());
    m_drawn = true;
    m_hitRect = r;
}

void TiPlotAnnotation::DrawPolygon(TCanvas& canvas)
{
    // Fewer than two points draw nothing.
    if (m_polyPoints.size() < 2)
        return;
    std::vector<TPoint> points;
    for (const auto& point : m_polyPoints)
        points.push_back(iXYReversePoint(XYAxesReversed(), PositionXToPixels(point->X), PositionYToPixels(point->Y)));
    // The bounding box of the polygon, filled by winding, serves for visibility, the hit area and
    // the handles.
    const TRect box = TRegion::FromPolygon(points, pfmWinding).GetRgnBox();
    if (!MeetsDataView(box))
        return;
    UsePen(canvas);
    UseBrush(canvas);
    canvas.Polygon(points);
    SetShapeDrawn(box);
    DrawHandles(canvas, box);
}

void TiPlotAnnotation::Draw(TCanvas& canvas, TColor backGroundColor)
{
    // Cleared before any early return, so an annotation that is skipped cannot be hit until a
    // later draw succeeds.
    m_drawn = false;
    if (!Visible() || !FramesAvailable())
        return;
    const int px = PositionXToPixels(m_x), py = PositionYToPixels(m_y);
    const int px2 = PositionXToPixels(m_x2), py2 = PositionYToPixels(m_y2);
    // Half sizes are converted directly. A Width of 20 percent gives halfW as the pixel length of
    // 10 percent.
    const int halfW = SizeXToPixels(m_width / 2), halfH = SizeYToPixels(m_height / 2);
    const bool reversed = XYAxesReversed();
    // centred serves the X/Y plus Width/Height styles, and corners serves the X/Y to X2/Y2 styles.
    const TRect centred = iXYReverseRect(reversed, px - halfW, py - halfH, px + halfW, py + halfH);
    const TRect corners = iXYReverseRect(reversed, px, py, px2, py2);
    ClipCanvas(canvas);
    // Text and image styles leave the canvas background colour as it is.
    if (m_style != ipasText && m_style != ipasImage)
        canvas.SetBkColor(backGroundColor);
    switch (m_style) {
    case ipasText:
    case ipasTextBox: DrawText(canvas, px, py); break;
    case ipasLine:
        DrawLine(canvas, iXYReversePoint(reversed, px, py), iXYReversePoint(reversed, px2, py2), backGroundColor);
        break;
    case ipasLineX:
        DrawLine(canvas, iXYReversePoint(reversed, px, GetYMax()), iXYReversePoint(reversed, px, GetYMin()),
                 backGroundColor);
        break;
    case ipasLineY:
        DrawLine(canvas, iXYReversePoint(reversed, GetXMax(), py), iXYReversePoint(reversed, GetXMin(), py),
                 backGroundColor);
        break;
    case ipasImage: DrawImage(canvas, px, py); break;
    case ipasTextRectangle: DrawTextRectangle(canvas, centred); break;
    // Which of these box styles use the centred box and which use corners must stay in step with
    // IsTwoCornerStyle, which ConvertPixelRectangle uses to write a resize back.
    case ipasRectangle:
    case ipasEllipse2: DrawShape(canvas, centred); break;
    case ipasEllipse:
    case ipasRectangle2: DrawShape(canvas, corners); break;
    case ipasPolygon: DrawPolygon(canvas); break;
    }
}

// --- Mouse ----------------------------------------------------------------------------------------

bool TiPlotAnnotation::iMouseHitTest(const TiPlotMouseData& mouseData)
{
    // With SelectModeOnlyInteraction set, nothing is hit unless an owner reports that select mode
    // is active.
    if (m_selectModeOnlyInteraction && !(Owner() && Owner()->GetSelectModeActive()))
        return false;
    if (!m_drawn)
        return false;
    const TPoint p{mouseData.X, mouseData.Y};
    // The hit area and the handles come from the last draw; handles count even when they are not
    // painted.
    if (PtInRect(m_hitRect, p))
        return true;
    for (const TRect& handle : m_handles)
        if (PtInRect(handle, p))
            return true;
    return false;
}

TCursor TiPlotAnnotation::GetMousePointer(TPoint p)
{
    TCursor cursor = crHandPoint;
    // Sizing cursors appear only over handles of a sizeable, selected annotation. The owner is
    // handed the chosen cursor before it is returned.
    if (IsSizeable() && UserSelected()) {
        if (PtInRect(m_handles[TopLeft], p) || PtInRect(m_handles[BottomRight], p))
            cursor = crSizeNWSE;
        else if (PtInRect(m_handles[TopRight], p) || PtInRect(m_handles[BottomLeft], p))
            cursor = crSizeNESW;
    }
    if (Owner())
        Owner()->DoGetMouseCursor(this, cursor);
    return cursor;
}

void TiPlotAnnotation::DoMouseLeft(const TiPlotMouseData& mouseData)
{
    if (!m_drawn)
        return;
    const TPoint p{mouseData.X, mouseData.Y};
    m_selectStyle = ipassNone;
    if (IsSizeable()) {
        // Handles are tried in a fixed order, so on a box small enough for handles to overlap, the
        // first match wins.
        if (PtInRect(m_handles[TopLeft], p))
            m_selectStyle = ipassSizeTopLeft;
        else if (PtInRect(m_handles[BottomRight], p))
            m_selectStyle = ipassSizeBottomRight;
        else if (PtInRect(m_handles[TopRight], p))
            m_selectStyle = ipassSizeTopRight;
        else if (PtInRect(m_handles[BottomLeft], p))
            m_selectStyle = ipassSizeBottomLeft;
    }
    // Pressing anywhere off a handle moves the annotation, if it is moveable. Otherwise
    // m_selectStyle stays ipassNone and moves do nothing.
    if (IsMoveable() && m_selectStyle == ipassNone)
        m_selectStyle = ipassMove;
    m_pressed = true;
    // Snapshot of the press state. Every move recomputes from it instead of from the last step, so
    // errors do not add up over the drag.
    m_pressRect = m_drawnRect;
    m_coordinatesChanged = false;
    m_pressX = m_x;
    m_pressY = m_y;
    m_pressX2 = m_x2;
    m_pressY2 = m_y2;
    m_pressPoint = p;
    // The screen pixel of the X/Y anchor at press time.
    m_pressAnchor = iXYReversePoint(XYAxesReversed(), PositionXToPixels(m_x), PositionYToPixels(m_y));
}

void TiPlotAnnotation::DoMouseMove(const TiPlotMouseData& mouseData)
{
    if (!UserSelected() || !m_pressed)
        return;
    // The offset from the grab point to the anchor keeps the anchor at the same distance from the
    // cursor. Anchor (100,50) pressed at (110,55) gives dx -10 and dy -5; with the mouse at
    // (130,60) that becomes (120,55).
    const int dx = m_pressAnchor.X - m_pressPoint.X, dy = m_pressAnchor.Y - m_pressPoint.Y;
    const bool reversed = XYAxesReversed();
    const int alongX = reversed ? mouseData.Y + dy : mouseData.X + dx;
    const int alongY = reversed ? mouseData.X + dx : mouseData.Y + dy;
    // The raw mouse travel since the press, used to move the edges of the pressed box.
    const int mx = mouseData.X - m_pressPoint.X, my = mouseData.Y - m_pressPoint.Y;
    TRect r = m_pressRect;
    switch (m_selectStyle) {
    case ipassNone: break;
    case ipassMove: {
        const double newX = PixelsXToPosition(alongX), newY = PixelsYToPosition(alongY);
        SetX(newX);
        SetY(newY);
        if (IsTwoCornerStyle()) {
            // The second corner moves by the same position delta, measured from the snapshot:
            // pressed X 10 and X2 30, then a new X of 15, give X2 35.
            SetX2(m_pressX2 - m_pressX + newX);
            SetY2(m_pressY2 - m_pressY + newY);
        }
        m_coordinatesChanged = true;
        TriggerChange(this);
        // The setters above have already notified. The owner then also hears a user move followed
        // by another coordinates change.
        if (Owner()) {
            Owner()->DoAnnotationMoveUser(this);
            Owner()->DoAnnotationCoordinatesChange(this);
        }
        break;
    }
    case ipassSizeTopLeft:
    case ipassSizeTopRight:
    case ipassSizeBottomLeft:
    case ipassSizeBottomRight:
        (m_selectStyle == ipassSizeTopLeft || m_selectStyle == ipassSizeTopRight ? r.Top : r.Bottom) += my;
        (m_selectStyle == ipassSizeTopLeft || m_selectStyle == ipassSizeBottomLeft ? r.Left : r.Right) += mx;
        // Dragging past the opposite edge gives an inverted box. Centred styles still get positive
        // sizes through abs, while two-corner styles simply swap corner roles.
        ConvertPixelRectangle(r);
        if (Owner())
            Owner()->DoAnnotationResizeUser(this);
        break;
    }
    TriggerChange(this);
}

void TiPlotAnnotation::ConvertPixelRectangle(const TRect& r)
{
    // Along the X axes run the horizontal screen edges normally, the vertical ones when reversed.
    const bool reversed = XYAxesReversed();
    // Along the X axes run the vertical screen edges normally and the horizontal ones when the
    // axes are reversed.
    const int x1 = reversed ? r.Top : r.Left, x2 = reversed ? r.Bottom : r.Right;
    const int y1 = reversed ? r.Left : r.Top, y2 = reversed ? r.Right : r.Bottom;
    // The fields are written directly rather than through the setters, then notified once below.
    if (IsTwoCornerStyle()) {
        m_x = PixelsXToPosition(x1);
        m_y = PixelsYToPosition(y1);
        m_x2 = PixelsXToPosition(x2);
        m_y2 = PixelsYToPosition(y2);
    } else {
        // The centre is the mean of the two edges and the size their distance. With edges at 20%
        // and 60%, X becomes 40 and Width becomes 40.
        m_x = (PixelsXToPosition(x1) + PixelsXToPosition(x2)) / 2;
        m_y = (PixelsYToPosition(y1) + PixelsYToPosition(y2)) / 2;
        m_width = std::abs(PixelsToSizeX(x2) - PixelsToSizeX(x1));
        m_height = std::abs(PixelsToSizeY(y2) - PixelsToSizeY(y1));
    }
    m_coordinatesChanged = true;
    TriggerChange(this);
    if (Owner())
        Owner()->DoAnnotationCoordinatesChange(this);
}

void TiPlotAnnotation::DoMouseUp(const TiPlotMouseData& mouseData)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    // A click is reported only if the release is still over the hit area recorded at the last
    // draw.
    if (iMouseHitTest(mouseData) && Owner())
        Owner()->DoObjectClick(this);
    // The finished notice fires only when the drag actually changed coordinates.
    if (m_coordinatesChanged && Owner())
        Owner()->DoAnnotationCoordinatesChangeFinished(this);
    m_selectStyle = ipassNone;
}

// --- Published properties ---------------------------------------------------------------------

PRAVIX_PUBLISH(
    TiPlotAnnotation, Prop("Style", &TiPlotAnnotation::Style, &TiPlotAnnotation::SetStyle).Default(ipasText),
    Prop("Reference", &TiPlotAnnotation::Reference, &TiPlotAnnotation::SetReference).Default(iprtDataView),
    Prop("ReferencePositionX", &TiPlotAnnotation::ReferencePositionX, &TiPlotAnnotation::SetReferencePositionX)
        .Default(ipriAuto),
    Prop("ReferencePositionY", &TiPlotAnnotation::ReferencePositionY, &TiPlotAnnotation::SetReferencePositionY)
        .Default(ipriAuto),
    Prop("ReferenceSizeX", &TiPlotAnnotation::ReferenceSizeX, &TiPlotAnnotation::SetReferenceSizeX).Default(ipriAuto),
    Prop("ReferenceSizeY", &TiPlotAnnotation::ReferenceSizeY, &TiPlotAnnotation::SetReferenceSizeY).Default(ipriAuto),
    Prop("X", &TiPlotAnnotation::X, &TiPlotAnnotation::SetX), Prop("Y", &TiPlotAnnotation::Y, &TiPlotAnnotation::SetY),
    Prop("X2", &TiPlotAnnotation::X2, &TiPlotAnnotation::SetX2),
    Prop("Y2", &TiPlotAnnotation::Y2, &TiPlotAnnotation::SetY2),
    Prop("Width", &TiPlotAnnotation::Width, &TiPlotAnnotation::SetWidth),
    Prop("Height", &TiPlotAnnotation::Height, &TiPlotAnnotation::SetHeight),
    Prop("PenColor", &TiPlotAnnotation::PenColor, &TiPlotAnnotation::SetPenColor).AsColor().Default(TColor(0xFFFFFF)),
    Prop("PenStyle", &TiPlotAnnotation::PenStyle, &TiPlotAnnotation::SetPenStyle).Default(psSolid),
    Prop("PenWidth", &TiPlotAnnotation::PenWidth, &TiPlotAnnotation::SetPenWidth).Default(1),
    Prop("BrushColor", &TiPlotAnnotation::BrushColor, &TiPlotAnnotation::SetBrushColor)
        .AsColor()
        .Default(TColor(0xFFFFFF)),
    Prop("BrushStyle", &TiPlotAnnotation::BrushStyle, &TiPlotAnnotation::SetBrushStyle).Default(bsSolid),
    Prop("Text", &TiPlotAnnotation::Text, &TiPlotAnnotation::SetText),
    Prop("TextRotation", &TiPlotAnnotation::TextRotation, &TiPlotAnnotation::SetTextRotation).Default(ira000),
    Prop("TextHorzAlignment", &TiPlotAnnotation::TextHorzAlignment, &TiPlotAnnotation::SetTextHorzAlignment)
        .Default(iahCenter),
    Prop("TextVertAlignment", &TiPlotAnnotation::TextVertAlignment, &TiPlotAnnotation::SetTextVertAlignment)
        .Default(iavCenter),
    Prop("TextLineAlignment", &TiPlotAnnotation::TextLineAlignment, &TiPlotAnnotation::SetTextLineAlignment)
        .Default(iahCenter),
    Prop("TextHorzMargin", &TiPlotAnnotation::TextHorzMargin, &TiPlotAnnotation::SetTextHorzMargin),
    Prop("TextVertMargin", &TiPlotAnnotation::TextVertMargin, &TiPlotAnnotation::SetTextVertMargin),
    Prop("Font", &TiPlotAnnotation::Font, &TiPlotAnnotation::SetFont).Owned(),
    Prop("OuterMargin", &TiPlotAnnotation::OuterMargin, &TiPlotAnnotation::SetOuterMargin).Default(0),
    Prop("ImageListIndex", &TiPlotAnnotation::ImageListIndex, &TiPlotAnnotation::SetImageListIndex).Default(0),
    Prop("ImageIndex", &TiPlotAnnotation::ImageIndex, &TiPlotAnnotation::SetImageIndex).Default(0),
    Prop("ChannelName", &TiPlotAnnotation::ChannelName, &TiPlotAnnotation::SetChannelName),
    Prop("UserCanMove", &TiPlotAnnotation::UserCanMove, &TiPlotAnnotation::SetUserCanMove).Default(false),
    Prop("UserCanSize", &TiPlotAnnotation::UserCanSize, &TiPlotAnnotation::SetUserCanSize).Default(false),
    Prop("SelectModeOnlyInteraction", &TiPlotAnnotation::SelectModeOnlyInteraction,
         &TiPlotAnnotation::SetSelectModeOnlyInteraction)
        .Default(true),
    Prop("ClipToAxes", &TiPlotAnnotation::ClipToAxes, &TiPlotAnnotation::SetClipToAxes).Default(false),
    Prop("ShowFocusRect", &TiPlotAnnotation::ShowFocusRect, &TiPlotAnnotation::SetShowFocusRect).Default(true))

PRAVIX_PUBLISH(TiPlotAnnotationPoint)

static const TiPlotKindRegistration annotationKind =
    TiPlotKindRegistration::Of<TiPlotAnnotation>(TiPlotObjectKind::Annotation);
