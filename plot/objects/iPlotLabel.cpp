/*
 * Shows a plot label as one of three things: its own picture, a picture from one of the owner's
 * image lists, or a caption in its font. The first of these that can be drawn wins. Margins are
 * stored as multiples of the font's "0" character and turned into pixels by CalcRects. Both Draw
 * and GetRequiredWidth call CalcRects first, so pixel sizes always follow the current font and
 * canvas. Every setter and the font's change event end in TriggerChange, which tells the owner to
 * lay out and repaint.
 */
#include "plot/objects/iPlotLabel.h"

#include "components/iGPFunctions.h"
#include "platform/canvas/ImageList.h"
#include "platform/core/MathSupport.h"
#include "plot/core/iPlotManagers.h"

#include <cmath>
#include <utility>

TiPlotLabel::TiPlotLabel(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                         TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename))
{
    // The label starts out horizontal; DrawCaption switches to turned text when it is not.
    SetHorizontal(true);
    m_font = std::make_unique<TFont>();
    m_font->SetName("Arial");
    m_font->SetSize(14);
    m_font->SetStyle({fsBold});
    m_font->SetColor(clWhite);
    // Any edit to the font, including one made through the object that Font returns, reaches the
    // owner as a change of the label.
    m_font->OnChange = [this] { TriggerChange(this); };
}

TiPlotLabel::~TiPlotLabel() = default;

// --- Setters ---------------------------------------------------------------------------------

void TiPlotLabel::SetMarginLeft(double value) { SetDoubleProperty(value, m_marginLeft, &TiPlotObject::TriggerChange); }
// Margins are multiples of the font's "0" character: left and right scale its width, top and
// bottom its height.
void TiPlotLabel::SetMarginRight(double value)
{
    SetDoubleProperty(value, m_marginRight, &TiPlotObject::TriggerChange);
}
void TiPlotLabel::SetMarginTop(double value) { SetDoubleProperty(value, m_marginTop, &TiPlotObject::TriggerChange); }
void TiPlotLabel::SetMarginBottom(double value)
{
    SetDoubleProperty(value, m_marginBottom, &TiPlotObject::TriggerChange);
}
void TiPlotLabel::SetCaption(const std::string& value)
{
    SetStringProperty(value, m_caption, &TiPlotObject::TriggerChange);
}
void TiPlotLabel::SetAlignment(TiAlignmentHorizontal value)
{
    SetEnumProperty(value, m_alignment, &TiPlotObject::TriggerChange);
}
void TiPlotLabel::SetFont(TFont* value)
{
    // A null font is ignored; otherwise its settings are copied into the label's own font, which
    // the label keeps owning.
    if (value)
        m_font->Assign(*value);
}
void TiPlotLabel::SetImageListIndex(int value)
{
    SetIntegerProperty(value, m_imageListIndex, &TiPlotObject::TriggerChange);
}
void TiPlotLabel::SetImageIndex(int value) { SetIntegerProperty(value, m_imageIndex, &TiPlotObject::TriggerChange); }

// --- Own picture -----------------------------------------------------------------------------

void TiPlotLabel::SetImage(const TBitmap* bitmap)
{
    // The owner is notified after every call, even when the same bitmap is set again.
    m_image.Set(bitmap);
    TriggerChange(this);
}

void TiPlotLabel::ImageClear()
{
    // Clear reports whether anything was removed, so clearing an empty picture sends no change.
    if (m_image.Clear())
        TriggerChange(this);
}

void TiPlotLabel::ImageLoadFromFile(const std::string& fileName)
{
    m_image.LoadFromFile(fileName);
    TriggerChange(this);
}

// --- Layout and drawing ------------------------------------------------------------------------

void TiPlotLabel::CalcRects(TCanvas& canvas)
{
    // Margins are measured with the label's font on the canvas. With a "0" 8 pixels wide and 16
    // high, MarginTop 0.5 gives m_top 8 and MarginLeft 1.5 gives m_left 12.
    canvas.Font().Assign(*m_font);
    const int w0 = iTextWidth(canvas, "0"), h0 = iTextHeight(canvas, "0");
    m_top = RoundClamp(h0 * m_marginTop);
    m_bottom = RoundClamp(h0 * m_marginBottom);
    m_left = RoundClamp(w0 * m_marginLeft);
    m_right = RoundClamp(w0 * m_marginRight);
    // An empty caption has no lines: a label without text needs only its margins.
    m_requiredWidth = iTextHeight(canvas, m_caption) + m_top + m_bottom;
}

int TiPlotLabel::GetRequiredWidth(TCanvas& canvas)
{
    // The layout is recomputed against this canvas before the size is reported.
    CalcRects(canvas);
    return m_requiredWidth;
}

// Returns the x at which a picture of the given width starts. For r from 0 to 100 and a width of
// 30, centre gives 35, left gives m_left, and right gives 70 - m_right.
int TiPlotLabel::PictureLeft(const TRect& r, int width) const
{
    switch (m_alignment) {
    case iahLeft: return r.Left + m_left;
    case iahRight: return r.Right - m_right - width;
    case iahCenter: break;
    }
    return (r.Left + r.Right) / 2 - width / 2;
}

bool TiPlotLabel::DrawOwnImage(TCanvas& canvas, const TRect& r)
{
    // Without a drawable picture the caption shows instead.
    if (!m_image.Drawable())
        return false;
    // The picture hangs from the top margin; only its x follows the alignment.
    m_image.Draw(canvas, PictureLeft(r, m_image.Get()->GetWidth()), r.Top + m_top);
    return true;
}

bool TiPlotLabel::DrawListImage(TCanvas& canvas, const TRect& r)
{
    // ImageListIndex picks one of the owner's lists and ImageIndex picks an image in it. A missing
    // owner or list, or an index outside 0..Count-1, falls back to the caption.
    TImageList* list = Owner() ? Owner()->GetPlotImageList(m_imageListIndex) : nullptr;
    if (!list || m_imageIndex < 0 || list->Count() <= m_imageIndex)
        return false;
    // Enabled() is passed on so the list can draw its disabled look.
    list->Draw(canvas, PictureLeft(r, list->GetWidth()), r.Top + m_top, m_imageIndex, Enabled());
    return true;
}

void TiPlotLabel::DrawCaption(TCanvas& canvas, const TRect& r, TColor backGroundColor)
{
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(*m_font);
    if (Horizontal()) {
        // The table is indexed by the alignment value, so its order must match the enum's order:
        // centre, left, right.
        static constexpr TiTextFlag kAlign[] = {itfHCenter, itfHLeft, itfHRight};
        TRect textRect = Rect(r.Left + m_left, r.Top + m_top, r.Right - m_right, r.Bottom - m_bottom);
        iDrawText(canvas, m_caption, textRect, {itfVCenter, kAlign[m_alignment]}, true, backGroundColor);
        return;
    }
    // Turned text is drawn centred in its rectangle: left and right alignment place it on a
    // single line (a rectangle of no height) at the end the alignment names.
    const int t = iTextWidth(canvas, m_caption);
    int top = 0, bottom = 0;
    switch (m_alignment) {
    case iahCenter: {
        // Example: r.Top 0, r.Bottom 200 and a text 60 wide give top 70 and bottom 130.
        const int c = (r.Top + r.Bottom) / 2;
        top = c - t / 2;
        bottom = c + t / 2;
        break;
    }
    // Text turned 90 degrees runs upward, so its left end is at the bottom. With Bottom 200, a
    // text 60 wide and m_left 5, the centre line lies at 165.
    case iahLeft: top = bottom = r.Bottom - t / 2 - m_left; break;
    case iahRight: top = bottom = r.Top + t / 2 + m_right; break;
    }
    // In turned text the top and bottom margins apply across the rectangle's width.
    iDrawRotatedText(canvas, m_caption, Rect(r.Left + m_top, top, r.Right - m_bottom, bottom), ira090, iahCenter, true,
                     backGroundColor);
}

// A hidden label draws nothing. Otherwise the own picture is tried first, then the list picture,
// then the caption.
void TiPlotLabel::Draw(TCanvas& canvas, TColor backGroundColor)
{
    if (!Visible())
        return;
    // The margins must be current before any of the three parts is placed.
    CalcRects(canvas);
    const TRect r = GetDrawRect();
    if (DrawOwnImage(canvas, r) || DrawListImage(canvas, r))
        return;
    DrawCaption(canvas, r, backGroundColor);
}

// --- Published properties -------------------------------------------------------------------

PRAVIX_PUBLISH(TiPlotLabel, Prop("MarginLeft", &TiPlotLabel::MarginLeft, &TiPlotLabel::SetMarginLeft),
               Prop("MarginRight", &TiPlotLabel::MarginRight, &TiPlotLabel::SetMarginRight),
               Prop("MarginTop", &TiPlotLabel::MarginTop, &TiPlotLabel::SetMarginTop),
               Prop("MarginBottom", &TiPlotLabel::MarginBottom, &TiPlotLabel::SetMarginBottom),
               Prop("Caption", &TiPlotLabel::Caption, &TiPlotLabel::SetCaption),
               Prop("Alignment", &TiPlotLabel::Alignment, &TiPlotLabel::SetAlignment).Default(iahCenter),
               Prop("Font", &TiPlotLabel::Font, &TiPlotLabel::SetFont).Owned(),
               Prop("ImageListIndex", &TiPlotLabel::ImageListIndex, &TiPlotLabel::SetImageListIndex).Default(-1),
               Prop("ImageIndex", &TiPlotLabel::ImageIndex, &TiPlotLabel::SetImageIndex).Default(0))

static const TiPlotKindRegistration labelKind = TiPlotKindRegistration::Of<TiPlotLabel>(TiPlotObjectKind::Label);
