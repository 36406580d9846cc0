/*
 * Lays out and draws a legend with one entry per owner channel that is visible in the legend, as a
 * grid of blocks. Each block is a row of columns: line sample, marker, name, axis titles and
 * values. CalcRects rebuilds the item list from the owner and measures the columns. It then picks
 * how many rows and columns of blocks fit and asks PlaceItems to position items from
 * m_itemViewStartIndex on. Draw and GetRequiredWidth both call CalcRects first. Draw stores each
 * channel's name cell in the channel, and GetMouseObject hit-tests those cells. Two scroll buttons
 * move the start index when not all items fit.
 */
#include "plot/objects/iPlotLegend.h"

#include "components/iGPFunctions.h"
#include "platform/core/MathSupport.h"
#include "platform/core/StrUtils.h"
#include "plot/core/iPlotManagers.h"
#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotChannelCustom.h"

#include <algorithm>
#include <cmath>

namespace {

// b must be positive. The sum is formed in long long so that a + b - 1 cannot overflow. Example:
// CeilDiv(7, 3) = 9 / 3 = 3.
int CeilDiv(int a, int b) { return int((a + (long long)b - 1) / b); }  // b may be the largest int

// Side in pixels of each square scroll button.
constexpr int kButtonSize = 17;
// Width kept free on the right of a horizontal legend's items for the buttons; it is also added to
// the required width when the buttons show.
constexpr int kButtonRoom = 25;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TiPlotLegendButton

void TiPlotLegendButton::Draw(TCanvas& canvas, TColor)
{
    // Paints only the face and a raised or sunken edge that follows Down(); the arrow is drawn
    // over it by TiPlotLegend::DrawScrollButton.
    if (!Visible())
        return;
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(GetDrawRect());
    iDrawEdge(canvas, GetDrawRect(), Down() ? idesSunken : idesRaised);
}

// ---------------------------------------------------------------------------------------------
// TiPlotLegend

TiPlotLegend::TiPlotLegend(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                           TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename))
{
    // Only the line column is switched on here, matching its published default of true.
    m_show[colLine] = true;
    // The entries follow the column order. The title loops start at colName, so the entries before
    // "Title" are never drawn.
    m_caption = {"", "", "Title", "X-Axis", "Y-Axis", "X", "Y", "Y-Max", "Y-Min", "Y-Mean"};
    m_font = std::make_unique<TFont>();
    m_font->SetColor(clWhite);
    m_selectedItemFont = std::make_unique<TFont>();
    m_selectedItemFont->SetColor(clBlack);
    m_columnTitlesFont = std::make_unique<TFont>();
    m_columnTitlesFont->SetColor(0xFFFF00);
    m_columnTitlesFont->SetStyle({fsBold});
    // All three fonts report through FontChanged, so editing any of them updates the legend.
    for (TFont* font : {m_font.get(), m_selectedItemFont.get(), m_columnTitlesFont.get()})
        font->OnChange = [this] { FontChanged(); };
    // The buttons get empty notify events of their own. Their clicks and invalidations go to the
    // legend instead, through the handlers set below. They stay hidden until CalcRects finds more
    // items than fit.
    auto makeButton = [&](void (TiPlotLegend::*click)(TObject*)) {
        auto button = std::make_unique<TiPlotLegendButton>(
            owner, [](TObject*) {}, [](TObject*) {}, [](TObject*) {}, [](TObject*) {});
        button->SetAutoRepeat(true);
        button->SetOwnerObject(this);
        button->OnClick = [this, click](TObject* sender) { (this->*click)(sender); };
        // Pressing or releasing a button repaints at once, not at the next change of layout.
        button->OnInvalidate = [this](TObject* sender) { ButtonInvalidate(sender); };
        button->SetVisible(false);
        return button;
    };
    m_upButton = makeButton(&TiPlotLegend::UpButtonClick);
    m_downButton = makeButton(&TiPlotLegend::DownButtonClick);
}

TiPlotLegend::~TiPlotLegend() = default;

// --- Setters ---------------------------------------------------------------------------------

void TiPlotLegend::SetMarginLeft(double value) { SetDoubleProperty(value, m_marginLeft, &TiPlotObject::TriggerChange); }
void TiPlotLegend::SetMarginRight(double value)
{
    SetDoubleProperty(value, m_marginRight, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetMarginTop(double value) { SetDoubleProperty(value, m_marginTop, &TiPlotObject::TriggerChange); }
void TiPlotLegend::SetMarginBottom(double value)
{
    SetDoubleProperty(value, m_marginBottom, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetBackGroundColor(TColor value)
{
    SetColorProperty(value, m_backGroundColor, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetBackGroundTransparent(bool value)
{
    SetBooleanProperty(value, m_backGroundTransparent, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetSelectedItemBackGroundColor(TColor value)
{
    SetColorProperty(value, m_selectedItemBackGroundColor, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetSelectedItemFont(TFont* value)
{
    if (value)
        m_selectedItemFont->Assign(*value);
}
void TiPlotLegend::SetFont(TFont* value)
{
    if (value)
        m_font->Assign(*value);
}
void TiPlotLegend::SetColumnTitlesFont(TFont* value)
{
    if (value)
        m_columnTitlesFont->Assign(*value);
}
void TiPlotLegend::SetShow(TColumn column, bool value)
{
    SetBooleanProperty(value, m_show[column], &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetCaption(TColumn column, const std::string& value)
{
    SetStringProperty(value, m_caption[column], &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetColumnSpacing(double value)
{
    SetDoubleProperty(value, m_columnSpacing, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetWrapColDesiredCount(int value)
{
    // The count is kept at least 1, so a stored 0 becomes 1 and a column count taken from it is
    // never 0 when CalcRects uses it as a divisor.
    SetIntegerProperty(std::max(value, 1), m_wrapColDesiredCount, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetWrapColAutoCountEnabled(bool value)
{
    SetBooleanProperty(value, m_wrapColAutoCountEnabled, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetWrapColAutoCountMax(int value)
{
    // Not clamped here; CalcRects treats anything below 1 as 1.
    SetIntegerProperty(value, m_wrapColAutoCountMax, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetWrapColSpacingMin(double value)
{
    SetDoubleProperty(value, m_wrapColSpacingMin, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetWrapColSpacingAuto(bool value)
{
    SetBooleanProperty(value, m_wrapColSpacingAuto, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetWrapRowDesiredCount(int value)
{
    // Kept at least 1, like the column count, because it may become the row count R that CalcRects
    // divides by.
    SetIntegerProperty(std::max(value, 1), m_wrapRowDesiredCount, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetWrapRowAutoCountEnabled(bool value)
{
    SetBooleanProperty(value, m_wrapRowAutoCountEnabled, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetWrapRowAutoCountMax(int value)
{
    SetIntegerProperty(value, m_wrapRowAutoCountMax, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetWrapRowSpacingMin(double value)
{
    SetDoubleProperty(value, m_wrapRowSpacingMin, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetWrapRowSpacingAuto(bool value)
{
    SetBooleanProperty(value, m_wrapRowSpacingAuto, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetColumnTitlesVisible(bool value)
{
    SetBooleanProperty(value, m_columnTitlesVisible, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetChannelNameMaxWidth(double value)
{
    SetDoubleProperty(value, m_channelNameMaxWidth, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetChannelNameColorStyle(TiPlotLegendChannelNameColorStyle value)
{
    // The change is announced only when the style really differs.
    if (value == m_channelNameColorStyle)
        return;
    m_channelNameColorStyle = value;
    TriggerChange(this);
}
void TiPlotLegend::SetLineColumnWidth(int value)
{
    SetIntegerProperty(value, m_lineColumnWidth, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetLineColumnHeight(int value)
{
    SetIntegerProperty(value, m_lineColumnHeight, &TiPlotObject::TriggerChange);
}
void TiPlotLegend::SetItemViewStartIndex(int value)
{
    // Any value is stored; CalcRects clamps it to the items that exist at the next layout.
    SetIntegerProperty(value, m_itemViewStartIndex, &TiPlotObject::TriggerChange);
}

void TiPlotLegend::UpButtonClick(TObject*)
{
    // Scrolls back one item and stops at the first.
    if (m_itemViewStartIndex > 0)
        SetItemViewStartIndex(m_itemViewStartIndex - 1);
}

void TiPlotLegend::DownButtonClick(TObject*)
{
    // Scrolls forward one item but never past the last item of the previous layout, so at least
    // one item stays in view.
    if (m_itemViewStartIndex < int(m_items.size()) - 1)
        SetItemViewStartIndex(m_itemViewStartIndex + 1);
}

void TiPlotLegend::ButtonInvalidate(TObject*) { TriggerInvalidateNow(this); }

// --- Cell texts ------------------------------------------------------------------------------

std::string TiPlotLegend::DisplayName(TiPlotChannelCustom* channel) const
{
    // A title of only spaces counts as empty and falls back to the channel's name; a non-empty
    // title is shown untrimmed.
    const std::string title = Trim(channel->TitleText());
    return title.empty() ? channel->Name() : channel->TitleText();
}

namespace {

// Same rule as DisplayName: a blank title shows the axis's name instead.
std::string AxisName(TiPlotAxis* axis) { return Trim(axis->Title()).empty() ? axis->Name() : axis->Title(); }

}  // namespace

std::string TiPlotLegend::GetXAxisNameText(TiPlotChannelCustom* channel)
{
    TiPlotAxis* axis = channel->GetXAxis();
    // A channel without an X axis shows the translated "None".
    return axis ? AxisName(axis) : GetTranslation("None");
}

std::string TiPlotLegend::GetYAxisNameText(TiPlotChannelCustom* channel)
{
    TiPlotAxis* axis = channel->GetYAxis();
    return axis ? AxisName(axis) : GetTranslation("None");
}

namespace {

// "Empty" without points, "N/A" without the axis, else the axis's legend text of the value.
template <typename Value>
std::string ValueText(TiPlotLegend& legend, TiPlotChannelCustom* channel, TiPlotAxis* axis, Value value)
{
    // The value is passed as a callable and read only after both checks pass, so last or running
    // values are never asked of an empty channel.
    if (channel->GetCount() == 0)
        return legend.GetTranslation("Empty");
    if (!axis)
        return legend.GetTranslation("N/A");
    return axis->GetLegendText(value());
}

}  // namespace

std::string TiPlotLegend::GetXAxisValueText(TiPlotChannelCustom* channel)
{
    return ValueText(*this, channel, channel->GetXAxis(), [&] { return channel->GetXLast(); });
}

std::string TiPlotLegend::GetYAxisValueText(TiPlotChannelCustom* channel)
{
    return ValueText(*this, channel, channel->GetYAxis(), [&] { return channel->GetYLast(); });
}

std::string TiPlotLegend::GetYAxisMaxText(TiPlotChannelCustom* channel)
{
    return ValueText(*this, channel, channel->GetYAxis(), [&] { return channel->RunningYMax(); });
}

std::string TiPlotLegend::GetYAxisMinText(TiPlotChannelCustom* channel)
{
    return ValueText(*this, channel, channel->GetYAxis(), [&] { return channel->RunningYMin(); });
}

std::string TiPlotLegend::GetYAxisMeanText(TiPlotChannelCustom* channel)
{
    return ValueText(*this, channel, channel->GetYAxis(), [&] { return channel->RunningYMean(); });
}

// Line, marker and name give empty text here: the name is drawn separately by Draw and the other
// two as graphics.
std::string TiPlotLegend::CellText(TColumn column, TiPlotChannelCustom* channel)
{
    switch (column) {
    case colXAxisTitle: return GetXAxisNameText(channel);
    case colYAxisTitle: return GetYAxisNameText(channel);
    // With cursor values on, the X and Y columns show the data cursor's texts instead of the
    // channel's last point.
    case colXValue: return m_cursorValues ? channel->DataCursorXText() : GetXAxisValueText(channel);
    case colYValue: return m_cursorValues ? channel->DataCursorYText() : GetYAxisValueText(channel);
    case colYMax: return GetYAxisMaxText(channel);
    case colYMin: return GetYAxisMinText(channel);
    case colYMean: return GetYAxisMeanText(channel);
    default: return {};
    }
}

// --- Layout ----------------------------------------------------------------------------------

bool TiPlotLegend::Shown(TColumn column) const
{
    // The name column is always shown. The two value columns are forced on while cursor values are
    // shown, whatever their own flags say.
    if (column == colName)
        return true;
    if ((column == colXValue || column == colYValue) && m_cursorValues)
        return true;
    return m_show[column];
}

// Widens m_width[colName], which CalcRects has zeroed, and sets each item's height. With no
// maximum width, names are one line and the column takes the widest name in either font, so
// selecting an item cannot overflow it. With a maximum, the width is that many "0"s (10 at 7
// pixels gives 70) and each height is whatever the name needs when wrapped to it. The row height
// is the tallest item.
void TiPlotLegend::CalcColumnChannelName(TCanvas& canvas)
{
    canvas.Font().Assign(*m_font);
    int& width = m_width[colName];
    if (m_channelNameMaxWidth == 0) {
        const int height = canvas.TextHeight("0");
        for (TiPlotLegendItem& item : m_items) {
            item.Height = height;
            const std::string name = DisplayName(item.Channel);
            // The font is set again on every pass because the previous pass ended on the
            // selected-item font.
            canvas.Font().Assign(*m_font);
            width = std::max(width, canvas.TextWidth(name));
            canvas.Font().Assign(*m_selectedItemFont);
            width = std::max(width, canvas.TextWidth(name));
        }
    } else {
        width = RoundClamp(canvas.TextWidth("0") * m_channelNameMaxWidth);
        for (TiPlotLegendItem& item : m_items) {
            const std::string name = DisplayName(item.Channel);
            canvas.Font().Assign(*m_font);
            item.Height = iTextHeightFixedWidth(canvas, name, width);
            canvas.Font().Assign(*m_selectedItemFont);
            item.Height = std::max(item.Height, iTextHeightFixedWidth(canvas, name, width));
        }
    }
    canvas.Font().Assign(*m_font);
    for (const TiPlotLegendItem& item : m_items)
        m_rowHeight = std::max(m_rowHeight, item.Height);
}

void TiPlotLegend::CalcColumnTitles(TCanvas& canvas)
{
    if (!m_columnTitlesVisible)
        return;
    canvas.Font().Assign(*m_columnTitlesFont);
    // Titles take one line of "0" height, and a quarter of that is left below them: a height of 16
    // gives a gap of 4.
    m_captionRect.Bottom = m_captionRect.Top + canvas.TextHeight("0");
    m_captionGap = canvas.TextHeight("0") / 4;
    for (int c = colName; c < colCount; ++c)
        if (Shown(TColumn(c)))
            m_width[c] = std::max(m_width[c], canvas.TextWidth(GetTranslation(m_caption[c])));
}

// Returns the width one cell needs. Value columns are at least as wide as the axis's legend or
// cursor length. In cursor mode the text is estimated at one "0" per character: 8 characters with
// a "0" 7 pixels wide give 56.
int TiPlotLegend::CellWidth(TCanvas& canvas, TColumn column, TiPlotChannelCustom* channel, int zeroWidth)
{
    if (column != colXValue && column != colYValue)
        return canvas.TextWidth(CellText(column, channel));
    // A value column is at least as wide as its axis asks; a missing axis has no length of
    // its own (the cell shows "N/A").
    TiPlotAxis* axis = column == colXValue ? static_cast<TiPlotAxis*>(channel->GetXAxis())
                                           : static_cast<TiPlotAxis*>(channel->GetYAxis());
    int width = 0;
    if (!m_cursorValues) {
        if (axis)
            width = axis->GetRequiredLegendLength(canvas, *m_font);
        width = std::max(width, canvas.TextWidth(CellText(column, channel)));
    } else {
        if (axis)
            width = axis->GetRequiredCursorLength(canvas, *m_font);
        width = std::max(width, RoundClamp(double(CellText(column, channel).size()) * zeroWidth));
    }
    // The legend's font is set again so later measurements use it, whatever the axis calls left on
    // the canvas.
    canvas.Font().Assign(*m_font);
    return width;
}

void TiPlotLegend::CalcCellWidths(TCanvas& canvas)
{
    canvas.Font().Assign(*m_font);
    // The name, line and marker columns are sized elsewhere, so this loop starts at the X-axis
    // title column.
    const int w0 = canvas.TextWidth("0");
    // Only the columns shown are measured: the layout runs several times a frame, and a value
    // column's text is formatted anew for every channel each time.
    for (int c = colXAxisTitle; c < colCount; ++c) {
        const TColumn column = TColumn(c);
        if (!Shown(column))
            continue;
        for (const TiPlotLegendItem& item : m_items)
            m_width[column] = std::max(m_width[column], CellWidth(canvas, column, item.Channel, w0));
    }
}

void TiPlotLegend::CalcRects(TCanvas& canvas)
{
    // Fully recomputes the layout from the draw rectangle, the fonts and the owner's channels.
    // Everything is reset first because the measuring steps only widen values with std::max.
    const TRect draw = GetDrawRect();
    canvas.Font().Assign(*m_font);
    // Cleared because PlaceItems appends one x per column of blocks.
    m_columnX.clear();
    const int w0 = canvas.TextWidth("0");
    const int h0 = canvas.TextHeight("0");
    m_h0 = h0;
    // Margins in "0" units: with a "0" 8 wide and 16 high, MarginLeft 1 gives 8 pixels and
    // MarginTop 0.5 gives 8.
    m_innerRect = Rect(draw.Left + RoundClamp(w0 * m_marginLeft), draw.Top + RoundClamp(h0 * m_marginTop),
                       draw.Right - RoundClamp(w0 * m_marginRight), draw.Bottom - RoundClamp(h0 * m_marginBottom));
    m_columnGap = RoundClamp(w0 * m_columnSpacing);
    m_rowGap = RoundClamp(h0 * m_wrapRowSpacingMin);
    m_itemColumnGap = RoundClamp(h0 * m_wrapColSpacingMin);  // heights of "0", as stored
    m_rowHeight = 0;
    m_captionRect = Rect(m_innerRect.Left, m_innerRect.Top, m_innerRect.Right, m_innerRect.Top);
    m_captionGap = 0;
    m_width.fill(0);
    m_offset.fill(0);

    // The items are rebuilt on every layout. Null channels and channels hidden from the legend are
    // skipped.
    m_items.clear();
    if (Owner())
        for (int i = 0; i < Owner()->ChannelCount(); ++i) {
            TiPlotChannelCustom* channel = Owner()->GetChannel(i);
            if (channel && channel->VisibleInLegend())
                m_items.push_back({channel});
        }
    const int n = int(m_items.size());
    // With no channels the layout stops here and Draw paints nothing.
    if (n == 0)
        return;
    // Example: a start index of 9 with 4 items becomes 3; a negative one becomes 0.
    m_itemViewStartIndex = std::clamp(m_itemViewStartIndex, 0, n - 1);

    CalcColumnChannelName(canvas);
    CalcColumnTitles(canvas);
    // Example: a LineColumnWidth of 13 gives sample columns 16 wide; line and marker share this
    // width.
    const int sampleWidth = RoundClamp(m_lineColumnWidth + 3.0);  // any int may be set
    if (m_show[colLine])
        m_width[colLine] = std::max(m_width[colLine], sampleWidth);
    if (m_show[colMarker])
        m_width[colMarker] = std::max(m_width[colMarker], sampleWidth);
    CalcCellWidths(canvas);

    // Gives each shown column its x inside a block. Widths 16 and 60 with a gap of 4 give offsets
    // 0 and 20 and a block width of 80, since the last gap is taken off.
    int x = 0;
    for (int c = 0; c < colCount; ++c) {
        if (!Shown(TColumn(c)))
            continue;
        m_offset[c] = x;
        x += m_width[c] + m_columnGap;
    }
    m_blockWidth = x - m_columnGap;

    // Items start below the column titles; when titles are off the caption rectangle has no height
    // and the gap is 0.
    m_itemsRect = Rect(m_innerRect.Left, m_captionRect.Bottom + m_captionGap, m_innerRect.Right, m_innerRect.Bottom);
    const bool horizontal = Horizontal();
    const int availableWidth = m_itemsRect.Width() - (horizontal ? kButtonRoom : 0);
    const int availableHeight = m_itemsRect.Height();
    // Gaps and sizes can all be 0 (an empty font, zero spacings): no divisor below 1.
    const int columnsFit =
        std::max(1, (availableWidth + m_itemColumnGap) / std::max(1, m_blockWidth + m_itemColumnGap));
    const int rowsFit = std::max(1, (availableHeight + m_rowGap) / std::max(1, m_rowHeight + m_rowGap));
    const int colAutoMax = std::max(1, m_wrapColAutoCountMax);
    const int rowLimit = m_wrapRowAutoCountEnabled ? std::max(1, m_wrapRowAutoCountMax) : m_wrapRowDesiredCount;
    // C starts at the automatic maximum or the desired count; R follows from the branch below.
    int C = m_wrapColAutoCountEnabled ? colAutoMax : m_wrapColDesiredCount;
    int R;
    // Horizontal legends are bound by width. Example: n = 10 items, C capped to 3 that fit,
    // automatic rows give CeilDiv(10, 3) = 4, capped by the row limit. If fewer than 3 rows cannot
    // hold everything, 3 rows are used. Automatic columns then shrink so that no column stays
    // empty.
    if (horizontal) {
        C = std::min(C, columnsFit);
        R = m_wrapRowAutoCountEnabled ? CeilDiv(n, C) : rowLimit;
        R = std::min(R, rowLimit);
        if (R < 3 && (long long)R * C < n)
            R = 3;
        if (m_wrapColAutoCountEnabled && CeilDiv(n, R) < C)
            C = CeilDiv(n, R);
    } else {
        // Vertical legends are bound by height: automatic columns are as many as needed for
        // rowsFit rows each. For n = 10 and rowsFit 4 that is 3, capped by the maximum.
        if (m_wrapColAutoCountEnabled)
            C = std::min(CeilDiv(n, rowsFit), colAutoMax);
        R = std::min({rowsFit, n, rowLimit});
        if (R < 3 && (long long)R * C < n)
            R = 3;
    }
    m_columnCount = C;
    m_rowCount = R;
    // PlaceItems sets each item's row, column and position, fills m_columnX and sets
    // m_lastShownIndex.
    PlaceItems(R, C);

    // The margins in pixels are recovered as the difference between the draw rectangle and the
    // inner rectangle.
    const int marginsX = (draw.Right - draw.Left) - m_innerRect.Width();
    const int marginsY = (draw.Bottom - draw.Top) - m_innerRect.Height();
    // The counts may be as large as an int holds: the sizes are pixels, summed in floating point.
    m_requiredWidth = RoundClamp(double(C) * m_blockWidth + (double(C) - 1) * m_itemColumnGap + marginsX);
    // Margins, the title line and its gap, then R rows separated by R - 1 gaps.
    m_requiredHeight = RoundClamp(double(marginsY) + m_captionRect.Height() + m_captionGap +
                                  double(R) * (double(m_rowHeight) + m_rowGap) - m_rowGap);

    // The buttons appear only when not every item fits and the legend is enabled. Otherwise the
    // start goes back to 0 so the whole list shows from the top.
    if ((long long)R * C < n && Enabled()) {
        m_upButton->SetVisible(true);
        m_downButton->SetVisible(true);
        m_upButton->SetDrawRect(
            Rect(m_itemsRect.Right - kButtonSize, m_itemsRect.Top, m_itemsRect.Right, m_itemsRect.Top + kButtonSize));
        m_downButton->SetDrawRect(Rect(m_itemsRect.Right - kButtonSize, m_itemsRect.Bottom - kButtonSize,
                                       m_itemsRect.Right, m_itemsRect.Bottom));
        m_requiredWidth += kButtonRoom;
    } else {
        m_upButton->SetVisible(false);
        m_downButton->SetVisible(false);
        m_itemViewStartIndex = 0;
    }

    // Spreads the spare width evenly between the columns of blocks. Items width 400, C = 3 and
    // block 80 give (400 - 25 - 240) / 2 = 67 pixels between blocks. Items with column 0 are left
    // where they are.
    if (m_wrapColSpacingAuto && horizontal && C > 1) {
        const int extra = int(std::trunc(double(m_itemsRect.Width() - kButtonRoom - C * m_blockWidth) / (C - 1)));
        for (TiPlotLegendItem& item : m_items)
            if (item.Column > 0)
                item.X = m_innerRect.Left + (item.Column - 1) * (m_blockWidth + extra);
        for (size_t c = 0; c < m_columnX.size(); ++c)
            m_columnX[c] = m_innerRect.Left + int(c) * (m_blockWidth + extra);
    }
    // Spreads the spare height evenly between rows, counting rows as the items in the first
    // column. Height 200, row height 16 and 5 rows give (200 - 80) / 4 = 30.
    if (m_wrapRowSpacingAuto && !horizontal) {
        const int rows = int(std::count_if(m_items.begin(), m_items.end(),
                                           [](const TiPlotLegendItem& item) { return item.Column == 1; }));
        if (rows > 1) {
            m_rowGap = int(std::trunc(double(m_itemsRect.Height() - m_rowHeight * rows) / (rows - 1)));
            const int captionRoom = m_columnTitlesVisible ? m_captionRect.Height() + m_captionGap : 0;
            for (TiPlotLegendItem& item : m_items)
                if (item.Row > 0)
                    item.Y = m_innerRect.Top + (item.Row - 1) * (m_rowHeight + m_rowGap) + captionRoom;
        }
    }
    // Up works unless the first item is in view, and down works unless the last one is.
    m_upButton->SetEnabled(m_itemViewStartIndex != 0);
    m_downButton->SetEnabled(m_lastShownIndex != n - 1);
}

// Fills columns top to bottom, starting at m_itemViewStartIndex. Example: rows 3, columns 2, start
// 0, n = 10. Items 0–2 go in column 1 and 3–5 in column 2. Item 5 would open a third column, so
// m_lastShownIndex becomes 5 and the loop stops.
void TiPlotLegend::PlaceItems(int rows, int columns)
{
    const int n = int(m_items.size());
    m_lastShownIndex = n - 1;
    m_columnX.push_back(m_innerRect.Left);
    int row = 1, column = 1;
    for (int i = m_itemViewStartIndex; i < n; ++i) {
        TiPlotLegendItem& item = m_items[size_t(i)];
        item.Row = row;
        item.Column = column;
        item.X = m_columnX.back();
        item.Y = m_itemsRect.Top + (row - 1) * (m_rowHeight + m_rowGap);
        // After the last item no new column is opened, so m_columnX holds exactly one x per column
        // in use; the column titles are drawn once per entry.
        if (++row <= rows || i == n - 1)
            continue;
        row = 1;
        if (++column > columns) {
            m_lastShownIndex = i;
            break;
        }
        m_columnX.push_back(m_innerRect.Left + (column - 1) * (m_blockWidth + m_itemColumnGap));
    }
}

int TiPlotLegend::GetRequiredWidth(TCanvas& canvas)
{
    CalcRects(canvas);
    // A horizontal legend reports its height, since that is its size across the side it sits on.
    return Horizontal() ? m_requiredHeight : m_requiredWidth;
}

// --- Drawing ---------------------------------------------------------------------------------

void TiPlotLegend::DrawLine(TCanvas& canvas, int X, int Y, TColor color, TiPlotLineStyle style)
{
    // Hand-made patterns for the usual 13-pixel sample: [from, to) pairs.
    static const std::vector<std::pair<int, int>> kPatterns[] = {
        {{0, 13}}, {{0, 5}, {8, 13}}, {{0, 2}, {4, 6}, {8, 10}}, {{0, 5}, {7, 9}}, {{0, 5}, {7, 9}, {11, 13}},
    };
    static constexpr TPenStyle kPenStyles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    // Line styles beyond the five known ones are clamped to the nearest end of the tables.
    const int s = std::clamp(int(style), 0, 4);
    canvas.Pen().SetColor(color);
    canvas.Pen().SetWidth(1);
    // H + 1 rows centred on Y, but only those that can be seen: a height of millions (the
    // editor takes any number) would draw millions of lines per sample. Off a clip, rows
    // beyond the pixel range no device shows are left out.
    const long long H = m_lineColumnHeight;
    const TRect visible = canvas.IsClipped() ? canvas.GetClipBox() : TRect{0, -32000, 0, 32001};
    // Example: Y = 100 and a height of 3 give rows 99 to 102, limited further to the visible
    // range.
    const long long first = std::max<long long>(Y - H / 2, visible.Top);
    const long long last = std::min<long long>(Y - H / 2 + H, visible.Bottom - 1LL);
    for (long long row = first; row <= last; ++row) {
        const int y = int(row);
        // At the default width of 13 the dashes come from the hand-made tables. {0,5},{8,13}, for
        // example, is a dash of 5, a gap of 3 and a dash of 5, all drawn with a solid pen.
        if (m_lineColumnWidth == 13) {
            canvas.Pen().SetStyle(psSolid);
            for (const auto& [from, to] : kPatterns[s])
                canvas.Polyline({{X + from, y}, {X + to, y}});
        } else {
            canvas.Pen().SetStyle(kPenStyles[s]);
            canvas.Polyline({{X, y}, {RoundClamp(double(X) + m_lineColumnWidth), y}});
        }
    }
}

// Draws the titles once above each column of blocks. The name title is left-aligned, axis titles
// centred and value titles right-aligned.
void TiPlotLegend::DrawColumnTitles(TCanvas& canvas)
{
    if (!m_columnTitlesVisible)
        return;
    canvas.Font().Assign(*m_columnTitlesFont);
    canvas.Brush().SetStyle(bsClear);
    for (int x : m_columnX)
        for (int c = colName; c < colCount; ++c) {
            if (!Shown(TColumn(c)))
                continue;
            const TiTextFlag align = c == colName                                 ? itfHLeft
                                     : (c == colXAxisTitle || c == colYAxisTitle) ? itfHCenter
                                                                                  : itfHRight;
            TRect cell = Rect(x + m_offset[c], m_captionRect.Top, x + m_offset[c] + m_width[c], m_captionRect.Bottom);
            iDrawText(canvas, GetTranslation(m_caption[c]), cell, {align, itfVCenter, itfSingleLine, itfNoClip}, true,
                      m_backGroundColor);
        }
}

void TiPlotLegend::DrawScrollButton(TCanvas& canvas, TiPlotLegendButton& button, bool up)
{
    if (!button.Visible())
        return;
    button.Draw(canvas, m_backGroundColor);
    // A disabled button gets a grey arrow.
    const TColor color = button.Enabled() ? clBlack : 0x808080;
    canvas.Pen().SetColor(color);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(bsSolid);
    const TRect r = button.GetDrawRect();
    // The arrow is a filled triangle 8 pixels wide and 4 high, centred in the button, pointing up
    // or down.
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    if (up)
        canvas.Polygon({{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 2}});
    else
        canvas.Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
}

// Lays out again against this canvas, then paints the background, titles, the items in view and
// the buttons.
void TiPlotLegend::Draw(TCanvas& canvas, TColor backGroundColor)
{
    if (!Visible())
        return;
    CalcRects(canvas);
    if (m_items.empty())
        return;
    canvas.Brush().SetStyle(bsSolid);
    canvas.Pen().SetStyle(psSolid);
    if (!m_backGroundTransparent) {
        canvas.Brush().SetColor(m_backGroundColor);
        canvas.FillRect(GetDrawRect());
    }
    DrawColumnTitles(canvas);
    canvas.Font().Assign(*m_font);
    canvas.Brush().SetStyle(bsClear);
    // Every channel's name cell is emptied first, so channels scrolled out of view cannot be hit
    // by GetMouseObject.
    for (const TiPlotLegendItem& item : m_items)
        item.Channel->SetLegendRect({});
    // Only the items PlaceItems placed, from the start index to the last shown, are drawn.
    for (int i = m_itemViewStartIndex; i <= m_lastShownIndex; ++i) {
        const TiPlotLegendItem& item = m_items[size_t(i)];
        TiPlotChannelCustom* channel = item.Channel;
        const int x = item.X, y = item.Y;
        TRect nameCell = Rect(x + m_offset[colName], y, x + m_offset[colName] + m_width[colName] + 1, y + item.Height);
        // The name cell, one pixel wider than the column, becomes the channel's hit area for the
        // mouse.
        channel->SetLegendRect(nameCell);
        if (m_show[colLine])
            DrawLine(canvas, x + m_offset[colLine], y + m_h0 / 2, channel->Color(), channel->TraceLineStyle());
        if (m_show[colMarker])
            channel->DrawMarker(canvas, -1, {x + m_offset[colMarker] + m_width[colMarker] / 2, y + m_h0 / 2},
                                backGroundColor);
        // A selected channel gets its name cell filled and drawn in the selected-item font; the
        // other cells keep the normal font.
        if (channel->UserSelected()) {
            canvas.Brush().SetStyle(bsSolid);
            canvas.Brush().SetColor(m_selectedItemBackGroundColor);
            canvas.FillRect(nameCell);
            canvas.Font().Assign(*m_selectedItemFont);
        } else {
            canvas.Font().Assign(*m_font);
        }
        canvas.Brush().SetStyle(bsClear);
        // Except for iplcncsFont, the name's colour is taken from the channel or one of its axes.
        // A channel without that axis keeps the font's colour.
        switch (m_channelNameColorStyle) {
        case iplcncsFont: break;
        case iplcncsChannelColor: canvas.Font().SetColor(channel->Color()); break;
        case iplcncsXAxisFontColor:
            if (TiPlotXAxis* axis = channel->GetXAxis())
                canvas.Font().SetColor(axis->LabelsFont()->GetColor());
            break;
        case iplcncsYAxisFontColor:
            if (TiPlotYAxis* axis = channel->GetYAxis())
                canvas.Font().SetColor(axis->LabelsFont()->GetColor());
            break;
        }
        iDrawText(canvas, DisplayName(channel), nameCell, {itfHLeft, itfVTop, itfWordBreak, itfWordEllipsis}, true,
                  backGroundColor);
        // The normal font is set again because the name may have used the selected font or another
        // colour.
        canvas.Font().Assign(*m_font);
        canvas.Brush().SetStyle(bsClear);
        for (int c = colXAxisTitle; c < colCount; ++c) {
            if (!Shown(TColumn(c)))
                continue;
            // Cells other than the name are one "0" high, so a wrapped name does not stretch them.
            TRect cell = Rect(x + m_offset[c], y, x + m_offset[c] + m_width[c], y + m_h0);
            const TiTextFlag align = c <= colYAxisTitle ? itfHLeft : itfHRight;
            iDrawText(canvas, CellText(TColumn(c), channel), cell, {align, itfVCenter}, true, backGroundColor);
        }
    }
    DrawScrollButton(canvas, *m_upButton, true);
    DrawScrollButton(canvas, *m_downButton, false);
    // The focus frame is inset by 2 pixels on the legend's short sides.
    if (UserSelected()) {
        canvas.Brush().SetStyle(bsClear);
        TRect focus = GetDrawRect();
        if (Horizontal())
            focus = Rect(focus.Left, focus.Top + 2, focus.Right, focus.Bottom - 2);
        else
            focus = Rect(focus.Left + 2, focus.Top, focus.Right - 2, focus.Bottom);
        iDrawFocusRect2(canvas, focus);
    }
}

// --- Input and notifications ----------------------------------------------------------------

void TiPlotLegend::NotificationRemove(TObject* sender)
{
    // Lets the base handle the removal first, then drops the channel from the items.
    TiPlotLayoutObject::NotificationRemove(sender);
    // A channel leaving the plot must not be reached through the last layout.
    std::erase_if(m_items, [sender](const TiPlotLegendItem& item) { return item.Channel == sender; });
    // Keeps the last shown index inside the shorter list: 5 items left with an index of 7 give 4.
    m_lastShownIndex = std::min(m_lastShownIndex, int(m_items.size()) - 1);
}

void TiPlotLegend::NotificationSetFocus(TObject* sender)
{
    TiPlotLayoutObject::NotificationSetFocus(sender);
    // The legend drops its selection when another object takes the focus.
    if (sender != this)
        SetUserSelected(false);
}

TiPlotObject* TiPlotLegend::GetMouseObject(int x, int y)
{
    // The scroll buttons are tested first, then the channel name cells from the last Draw, then
    // the legend itself.
    const TPoint p{x, y};
    if (m_upButton->Visible() && PtInRect(m_upButton->GetDrawRect(), p))
        return m_upButton.get();
    if (m_downButton->Visible() && PtInRect(m_downButton->GetDrawRect(), p))
        return m_downButton.get();
    for (const TiPlotLegendItem& item : m_items)
        if (item.Channel->VisibleInLegend() && PtInRect(item.Channel->LegendRect(), p))
            return item.Channel;
    return TiPlotLayoutObject::GetMouseObject(x, y);
}

TCursor TiPlotLegend::GetMousePointer(TPoint p)
{
    TCursor cursor = TiPlotLayoutObject::GetMousePointer(p);
    // The owner may change the cursor the base chose.
    if (Owner())
        Owner()->DoGetMouseCursor(this, cursor);
    return cursor;
}

void TiPlotLegend::DoMouseUp(const TiPlotMouseData& mouseData)
{
    TiPlotLayoutObject::DoMouseUp(mouseData);
    // A click is reported only when the mouse went down on the legend and came up inside its
    // rectangle.
    if (MouseIsDown() && PtInRect(GetDrawRect(), {mouseData.X, mouseData.Y}) && Owner())
        Owner()->DoObjectClick(this);
}

void TiPlotLegend::AddMenuItems(TPopupMenu* popupMenu)
{
    // The base items come first, then the edit entries.
    TiPlotLayoutObject::AddMenuItems(popupMenu);
    AddEditMenuItems(popupMenu);
}

// --- Published properties -------------------------------------------------------------------

PRAVIX_PUBLISH(TiPlotLegendButton)
PRAVIX_PUBLISH(
    TiPlotLegend, Prop("MarginLeft", &TiPlotLegend::MarginLeft, &TiPlotLegend::SetMarginLeft),
    Prop("MarginRight", &TiPlotLegend::MarginRight, &TiPlotLegend::SetMarginRight),
    Prop("MarginTop", &TiPlotLegend::MarginTop, &TiPlotLegend::SetMarginTop),
    Prop("MarginBottom", &TiPlotLegend::MarginBottom, &TiPlotLegend::SetMarginBottom),
    Prop("BackGroundColor", &TiPlotLegend::BackGroundColor, &TiPlotLegend::SetBackGroundColor)
        .AsColor()
        .Default(0x808080),
    Prop("BackGroundTransparent", &TiPlotLegend::BackGroundTransparent, &TiPlotLegend::SetBackGroundTransparent)
        .Default(true),
    Prop("SelectedItemBackGroundColor", &TiPlotLegend::SelectedItemBackGroundColor,
         &TiPlotLegend::SetSelectedItemBackGroundColor)
        .AsColor()
        .Default(0x00FFFF),
    Prop("SelectedItemFont", &TiPlotLegend::SelectedItemFont, &TiPlotLegend::SetSelectedItemFont).Owned(),
    Prop("Font", &TiPlotLegend::Font, &TiPlotLegend::SetFont).Owned(),
    Prop("ShowColumnLine", &TiPlotLegend::ShowColumnLine, &TiPlotLegend::SetShowColumnLine).Default(true),
    Prop("ShowColumnMarker", &TiPlotLegend::ShowColumnMarker, &TiPlotLegend::SetShowColumnMarker).Default(false),
    Prop("ShowColumnXAxisTitle", &TiPlotLegend::ShowColumnXAxisTitle, &TiPlotLegend::SetShowColumnXAxisTitle)
        .Default(false),
    Prop("ShowColumnYAxisTitle", &TiPlotLegend::ShowColumnYAxisTitle, &TiPlotLegend::SetShowColumnYAxisTitle)
        .Default(false),
    Prop("ShowColumnXValue", &TiPlotLegend::ShowColumnXValue, &TiPlotLegend::SetShowColumnXValue).Default(false),
    Prop("ShowColumnYValue", &TiPlotLegend::ShowColumnYValue, &TiPlotLegend::SetShowColumnYValue).Default(false),
    Prop("ShowColumnYMax", &TiPlotLegend::ShowColumnYMax, &TiPlotLegend::SetShowColumnYMax).Default(false),
    Prop("ShowColumnYMin", &TiPlotLegend::ShowColumnYMin, &TiPlotLegend::SetShowColumnYMin).Default(false),
    Prop("ShowColumnYMean", &TiPlotLegend::ShowColumnYMean, &TiPlotLegend::SetShowColumnYMean).Default(false),
    Prop("CaptionColumnTitle", &TiPlotLegend::CaptionColumnTitle, &TiPlotLegend::SetCaptionColumnTitle),
    Prop("CaptionColumnXAxisTitle", &TiPlotLegend::CaptionColumnXAxisTitle, &TiPlotLegend::SetCaptionColumnXAxisTitle),
    Prop("CaptionColumnYAxisTitle", &TiPlotLegend::CaptionColumnYAxisTitle, &TiPlotLegend::SetCaptionColumnYAxisTitle),
    Prop("CaptionColumnXValue", &TiPlotLegend::CaptionColumnXValue, &TiPlotLegend::SetCaptionColumnXValue),
    Prop("CaptionColumnYValue", &TiPlotLegend::CaptionColumnYValue, &TiPlotLegend::SetCaptionColumnYValue),
    Prop("CaptionColumnYMax", &TiPlotLegend::CaptionColumnYMax, &TiPlotLegend::SetCaptionColumnYMax),
    Prop("CaptionColumnYMin", &TiPlotLegend::CaptionColumnYMin, &TiPlotLegend::SetCaptionColumnYMin),
    Prop("CaptionColumnYMean", &TiPlotLegend::CaptionColumnYMean, &TiPlotLegend::SetCaptionColumnYMean),
    Prop("ColumnSpacing", &TiPlotLegend::ColumnSpacing, &TiPlotLegend::SetColumnSpacing),
    Prop("RowSpacing", &TiPlotLegend::RowSpacing, &TiPlotLegend::SetRowSpacing),
    Prop("WrapColDesiredCount", &TiPlotLegend::WrapColDesiredCount, &TiPlotLegend::SetWrapColDesiredCount),
    Prop("WrapColAutoCountEnabled", &TiPlotLegend::WrapColAutoCountEnabled, &TiPlotLegend::SetWrapColAutoCountEnabled),
    Prop("WrapColAutoCountMax", &TiPlotLegend::WrapColAutoCountMax, &TiPlotLegend::SetWrapColAutoCountMax),
    Prop("WrapColSpacingMin", &TiPlotLegend::WrapColSpacingMin, &TiPlotLegend::SetWrapColSpacingMin),
    Prop("WrapColSpacingAuto", &TiPlotLegend::WrapColSpacingAuto, &TiPlotLegend::SetWrapColSpacingAuto),
    Prop("WrapRowDesiredCount", &TiPlotLegend::WrapRowDesiredCount, &TiPlotLegend::SetWrapRowDesiredCount),
    Prop("WrapRowAutoCountEnabled", &TiPlotLegend::WrapRowAutoCountEnabled, &TiPlotLegend::SetWrapRowAutoCountEnabled),
    Prop("WrapRowAutoCountMax", &TiPlotLegend::WrapRowAutoCountMax, &TiPlotLegend::SetWrapRowAutoCountMax),
    Prop("WrapRowSpacingMin", &TiPlotLegend::WrapRowSpacingMin, &TiPlotLegend::SetWrapRowSpacingMin),
    Prop("WrapRowSpacingAuto", &TiPlotLegend::WrapRowSpacingAuto, &TiPlotLegend::SetWrapRowSpacingAuto),
    Prop("ColumnTitlesVisible", &TiPlotLegend::ColumnTitlesVisible, &TiPlotLegend::SetColumnTitlesVisible)
        .Default(false),
    Prop("ColumnTitlesFont", &TiPlotLegend::ColumnTitlesFont, &TiPlotLegend::SetColumnTitlesFont).Owned(),
    Prop("ChannelNameMaxWidth", &TiPlotLegend::ChannelNameMaxWidth, &TiPlotLegend::SetChannelNameMaxWidth),
    Prop("ChannelNameColorStyle", &TiPlotLegend::ChannelNameColorStyle, &TiPlotLegend::SetChannelNameColorStyle)
        .Default(iplcncsFont),
    // Declared 13 but made 3: a legend of 13 is written without it and reads back as 3, as
    // the plot files written so far expect.
    Prop("LineColumnWidth", &TiPlotLegend::LineColumnWidth, &TiPlotLegend::SetLineColumnWidth).Default(13),
    Prop("LineColumnHeight", &TiPlotLegend::LineColumnHeight, &TiPlotLegend::SetLineColumnHeight).Default(13))

// The legend as the plot's legend kind.
static const TiPlotKindRegistration legendKind = TiPlotKindRegistration::Of<TiPlotLegend>(TiPlotObjectKind::Legend);
