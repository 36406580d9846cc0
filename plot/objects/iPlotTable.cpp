/*
 * A table drawn on the plot. Columns are owned objects, and each row is one comma-text string that
 * a shared scratch list splits into cells on every read or write. CalcRects does the layout. It
 * measures the title and data fonts by the width and height of "0" and sizes margins, columns and
 * rows in those units. It also limits the shown rows to RowsMax and to the draw rect, and places
 * two auto-repeat scroll buttons when rows are hidden and the table is enabled. Draw calls
 * CalcRects first, so the scroll position set by the button clicks is clamped into range before
 * any row is drawn.
 */
#include "plot/objects/iPlotTable.h"

#include "components/iGPFunctions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MathSupport.h"
#include "plot/core/iPlotManagers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Pixels between the inner rect's right edge and the buttons. This gap is also added to the
// required width. The buttons are 17 pixels high as well, from centre - 8 to centre + 9.
constexpr int kButtonGap = 5;
constexpr int kButtonWidth = 17;

// Left and right map to their own flags; centre falls through to itfHCenter, as does any other
// value.
TiTextFlag AlignmentFlag(TiAlignmentHorizontal alignment)
{
    switch (alignment) {
    case iahLeft: return itfHLeft;
    case iahRight: return itfHRight;
    case iahCenter: break;
    }
    return itfHCenter;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TiPlotTableButton

void TiPlotTableButton::Draw(TCanvas& canvas, TColor)
{
    // Only the face and a sunken or raised edge are drawn here. The table's DrawButton paints the
    // arrow over it.
    if (!Visible())
        return;
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(GetDrawRect());
    iDrawEdge(canvas, GetDrawRect(), Down() ? idesSunken : idesRaised);
}

// ---------------------------------------------------------------------------------------------
// TiPlotTable

TiPlotTable::TiPlotTable(IPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                         TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename))
{
    m_dataFont = std::make_unique<TFont>();
    m_dataFont->SetColor(clWhite);
    m_dataFont->SetStyle({fsBold});
    m_columnTitlesFont = std::make_unique<TFont>();
    m_columnTitlesFont->SetColor(0xFFFF00);
    m_columnTitlesFont->SetStyle({fsBold});
    // Either font's OnChange reports a change of the table. So an edit made through the DataFont
    // or ColumnTitlesFont property reaches the table.
    for (TFont* font : {m_dataFont.get(), m_columnTitlesFont.get()})
        font->OnChange = [this] { TriggerChange(this); };
    // Each button gets no-op handlers for its own change, insert, remove and rename events. It
    // repeats while held, has the table as owner object and starts hidden until PlaceButtons shows
    // it. A click calls the given member on this table.
    auto makeButton = [&](const char* name, void (TiPlotTable::*click)(TObject*)) {
        auto button = std::make_unique<TiPlotTableButton>(
            owner, [](TObject*) {}, [](TObject*) {}, [](TObject*) {}, [](TObject*) {});
        button->SetName(name);
        button->SetAutoRepeat(true);
        button->SetOwnerObject(this);
        button->OnClick = [this, click](TObject* sender) { (this->*click)(sender); };
        button->OnInvalidate = [this](TObject* sender) { ButtonInvalidate(sender); };
        button->SetVisible(false);
        return button;
    };
    m_upButton = makeButton("PlotTableUpButton", &TiPlotTable::UpButtonClick);
    m_downButton = makeButton("PlotTableDownButton", &TiPlotTable::DownButtonClick);
}

// The unique_ptr members free the fonts, buttons and columns.
TiPlotTable::~TiPlotTable() = default;

// --- Setters ---------------------------------------------------------------------------------

void TiPlotTable::SetMarginLeft(double value) { SetDoubleProperty(value, m_marginLeft, &TiPlotObject::TriggerChange); }
void TiPlotTable::SetMarginRight(double value)
{
    SetDoubleProperty(value, m_marginRight, &TiPlotObject::TriggerChange);
}
void TiPlotTable::SetMarginTop(double value) { SetDoubleProperty(value, m_marginTop, &TiPlotObject::TriggerChange); }
void TiPlotTable::SetMarginBottom(double value)
{
    SetDoubleProperty(value, m_marginBottom, &TiPlotObject::TriggerChange);
}
void TiPlotTable::SetGridBackGroundColor(TColor value)
{
    SetColorProperty(value, m_gridBackGroundColor, &TiPlotObject::TriggerChange);
}
void TiPlotTable::SetGridBackGroundTransparent(bool value)
{
    SetBooleanProperty(value, m_gridBackGroundTransparent, &TiPlotObject::TriggerChange);
}
void TiPlotTable::SetGridLinesColor(TColor value)
{
    SetColorProperty(value, m_gridLinesColor, &TiPlotObject::TriggerChange);
}
void TiPlotTable::SetGridLinesShow(bool value)
{
    SetBooleanProperty(value, m_gridLinesShow, &TiPlotObject::TriggerChange);
}
// Copies the given font's attributes into the table's own font, which stays the same object; a
// null argument changes nothing.
void TiPlotTable::SetDataFont(TFont* value)
{
    if (value)
        m_dataFont->Assign(*value);
}
void TiPlotTable::SetColumnSpacing(double value)
{
    SetDoubleProperty(value, m_columnSpacing, &TiPlotObject::TriggerChange);
}
void TiPlotTable::SetRowSpacing(double value) { SetDoubleProperty(value, m_rowSpacing, &TiPlotObject::TriggerChange); }
// CalcRects reads 0 as no limit, and a negative value as no rows shown.
void TiPlotTable::SetRowsMax(int value) { SetIntegerProperty(value, m_rowsMax, &TiPlotObject::TriggerChange); }
void TiPlotTable::SetColumnTitlesVisible(bool value)
{
    SetBooleanProperty(value, m_columnTitlesVisible, &TiPlotObject::TriggerChange);
}
void TiPlotTable::SetColumnTitlesFont(TFont* value)
{
    if (value)
        m_columnTitlesFont->Assign(*value);
}

// --- Columns, rows and cells -------------------------------------------------------------------

int TiPlotTable::AddColumn(const std::string& title)
{
    // The colours are copied from the fonts as they are now, so a later change of a font's colour
    // leaves existing columns as they were. The index of the new column, the last one, is
    // returned.
    auto column = std::make_unique<TiPlotTableColumn>();
    column->Title = title;
    column->TitleFontColor = m_columnTitlesFont->GetColor();
    column->DataFontColor = m_dataFont->GetColor();
    m_columns.push_back(std::move(column));
    return int(m_columns.size()) - 1;
}

void TiPlotTable::DeleteColumn(int index)
{
    // An index outside 0 .. count - 1 raises the list index error.
    if (index < 0 || index >= GetColumnCount())
        RaiseListIndexError(index);
    m_columns.erase(m_columns.begin() + index);
}

void TiPlotTable::RemoveAllColumns()
{
    // Deletes from the front until none are left, each deletion going through the range check.
    while (GetColumnCount() > 0)
        DeleteColumn(0);
}

TiPlotTableColumn* TiPlotTable::GetColumn(int index) const
{
    if (index < 0 || index >= GetColumnCount())
        RaiseListIndexError(index);
    return m_columns[size_t(index)].get();
}

void TiPlotTable::AddRow()
{
    // A new row holds an empty string, so each of its cells reads as empty after SplitRow pads it.
    m_rows.Add("");
    TriggerChange(this);
}

void TiPlotTable::DeleteRow(int index)
{
    m_rows.Delete(index);
    TriggerChange(this);
}

void TiPlotTable::RemoveAllRows()
{
    // With no rows, Draw returns at once and CalcRects reports a size of zero.
    m_rows.Clear();
    TriggerChange(this);
}

void TiPlotTable::SplitRow(int row)
{
    // Pads the parsed cells with empty strings up to the column count, so any column index below
    // it reads. For example, a row holding the cells a and b in a 4-column table splits into a, b,
    // "", "".
    m_scratch.SetCommaText(m_rows.Get(row));
    while (m_scratch.Count() < GetColumnCount())
        m_scratch.Add("");
}

std::string TiPlotTable::GetData(int col, int row)
{
    // Each call parses the row again. MeasureColumn and DrawCells call this once per cell.
    SplitRow(row);
    return m_scratch.Get(col);
}

void TiPlotTable::SetData(int col, int row, const std::string& text)
{
    // The whole padded row is written back, so with 4 columns, setting cell 3 of the row a, b to x
    // stores a, b, "", x.
    SplitRow(row);
    m_scratch.Put(col, text);
    m_rows.Put(row, m_scratch.CommaText());
    TriggerChange(this);
}

// --- Scrolling ---------------------------------------------------------------------------------

void TiPlotTable::UpButtonClick(TObject*)
{
    // Only moves the first shown row. The next CalcRects decides which rows are shown and the
    // buttons' enabled states.
    if (m_firstShownRow > 0)
        --m_firstShownRow;
}

void TiPlotTable::DownButtonClick(TObject*)
{
    // The next layout pulls the view back when it passes the last row.
    if (m_firstShownRow < GetRowCount() - 1)
        ++m_firstShownRow;
}

// The table paints its buttons, so a button's invalidate request repaints the table at once.
void TiPlotTable::ButtonInvalidate(TObject*) { TriggerInvalidateNow(this); }

// --- Layout --------------------------------------------------------------------------------------

int TiPlotTable::MeasureColumn(TCanvas& canvas, int col, int wT, int wD)
{
    TiPlotTableColumn& column = *m_columns[size_t(col)];
    // A fixed column's Width counts data-font "0" widths: Width 8 with wD 7 gives 56 pixels.
    if (!column.AutoSize) {
        column.PixelWidth = RoundClamp(column.Width * wD);
        return column.PixelWidth;
    }
    canvas.Font().Assign(*m_columnTitlesFont);
    // An auto-sized column takes the widest of its title and every cell, each with spacing and one
    // character added. For example, a 40-pixel title with wT 8 and ColumnSpacing 0.5 gives 40 + 4
    // + 8 = 52.
    int width = canvas.TextWidth(column.Title) + RoundClamp(wT * m_columnSpacing) + wT;
    canvas.Font().Assign(*m_dataFont);
    const int spacing = RoundClamp(wD * m_columnSpacing);
    for (int row = 0; row < GetRowCount(); ++row)
        width = std::max(width, canvas.TextWidth(GetData(col, row)) + spacing + wD);
    column.PixelWidth = width;
    // Width is stored back in data characters by integer division: 52 / 7 = 7. Turning AutoSize
    // off afterwards then gives 49 pixels.
    column.Width = wD > 0 ? width / wD : 0;
    return width;
}

void TiPlotTable::PlaceButtons(int shownRows)
{
    // The up button is centred on the first shown row and the down button on the last. With the
    // title bottom at 100, rows 20 high and 5 shown, the centres are at 110 and 190.
    const int x = m_innerRect.Right + kButtonGap;
    const int c1 = m_titleRect.Bottom + m_rowHeight / 2;
    const int c2 = m_titleRect.Bottom + shownRows * m_rowHeight - m_rowHeight / 2;
    m_upButton->SetDrawRect(Rect(x, c1 - 8, x + kButtonWidth, c1 + 9));
    m_downButton->SetDrawRect(Rect(x, c2 - 8, x + kButtonWidth, c2 + 9));
    m_upButton->SetVisible(true);
    m_downButton->SetVisible(true);
    m_requiredWidth += kButtonWidth + kButtonGap;
}

void TiPlotTable::CalcRects(TCanvas& canvas)
{
    const int rowCount = GetRowCount();
    // An empty table asks for no room and hides its buttons; its rects keep their last values.
    if (rowCount == 0 || m_columns.empty()) {
        m_requiredWidth = m_requiredHeight = 0;
        m_upButton->SetVisible(false);
        m_downButton->SetVisible(false);
        return;
    }
    const TRect r = GetDrawRect();
    canvas.Font().Assign(*m_columnTitlesFont);
    const int wT = canvas.TextWidth("0"), hT = canvas.TextHeight("0");
    // Top and bottom margins count title-text heights, and left and right margins count title "0"
    // widths. For example, hT 16 with MarginTop 0.5 gives 8 pixels.
    const int top = RoundClamp(hT * m_marginTop), bottom = RoundClamp(hT * m_marginBottom);
    const int left = RoundClamp(wT * m_marginLeft), right = RoundClamp(wT * m_marginRight);
    m_innerRect = Rect(r.Left + left, r.Top + top, r.Right - right, r.Bottom - bottom);
    m_titleRect =
        Rect(m_innerRect.Left, m_innerRect.Top, m_innerRect.Right, m_innerRect.Top + (m_columnTitlesVisible ? hT : 0));

    canvas.Font().Assign(*m_dataFont);
    const int wD = canvas.TextWidth("0"), hD = canvas.TextHeight("0");
    // At least one pixel: a row spacing of -1 or less, or a font of no height, must not
    // leave the rows without height (the fitting below divides by it).
    m_rowHeight = std::max(1, hD + RoundClamp(hD * m_rowSpacing));
    m_wT = wT;
    m_wD = wD;

    // RowsMax 5 with 12 rows shows 5 rows. A RowsMax of 0, or one not below the row count, shows
    // every row.
    int shown = m_rowsMax != 0 && m_rowsMax < rowCount ? m_rowsMax : rowCount;
    // A negative RowsMax would give a negative count here, so it is clamped to 0.
    shown = std::max(shown, 0);
    m_innerRect.Bottom = m_titleRect.Bottom + shown * m_rowHeight;
    // The required height is taken before fitting to the draw rect, so it asks for every shown row
    // even when the rect is shorter.
    m_requiredHeight = top + bottom + m_titleRect.Height() + shown * m_rowHeight;

    m_requiredWidth = left + right;
    int columnsWidth = 0;
    // Hidden columns are not measured and keep their last PixelWidth.
    for (int col = 0; col < GetColumnCount(); ++col)
        if (m_columns[size_t(col)]->Visible)
            columnsWidth += MeasureColumn(canvas, col, wT, wD);
    m_requiredWidth += columnsWidth;
    m_innerRect.Right = m_innerRect.Left + columnsWidth;

    // Rows running past the bottom margin are cut to the whole rows that fit, never fewer than 0.
    // For example, with r.Bottom 300, bottom 8, title bottom 200 and rows 20 high: (292 - 200) /
    // 20 = 4 rows.
    if (r.Bottom - bottom < m_innerRect.Bottom) {
        shown = std::max(0, (r.Bottom - bottom - m_titleRect.Bottom) / m_rowHeight);
        m_innerRect.Bottom = m_titleRect.Bottom + shown * m_rowHeight;
    }

    if (rowCount > shown) {
        // A disabled table cannot be scrolled: it shows no buttons and needs no room for them.
        const bool scrollable = Enabled();
        // Both buttons are hidden first, so a table that became disabled drops buttons left
        // visible by an earlier layout.
        m_upButton->SetVisible(false);
        m_downButton->SetVisible(false);
        if (scrollable)
            PlaceButtons(shown);
        // The window keeps its first row and spans the shown count. If it runs past the end, it
        // slides back: with 10 rows, 4 shown and first 8, last becomes 11, so last is set to 9 and
        // first to 6.
        m_lastShownRow = m_firstShownRow + shown - 1;
        if (m_lastShownRow > rowCount - 1) {
            m_lastShownRow = rowCount - 1;
            m_firstShownRow = m_lastShownRow - (shown - 1);
        }
        // Sliding back can go below row 0 when fewer rows exist than are shown; the window is then
        // reset to start at the top.
        if (m_firstShownRow < 0) {
            m_firstShownRow = 0;
            m_lastShownRow = shown - 1;
        }
    } else {
        m_upButton->SetVisible(false);
        m_downButton->SetVisible(false);
        // Every row fits, so the view returns to the top.
        m_firstShownRow = 0;
        m_lastShownRow = shown - 1;
    }
    // These states pick the arrow colour in DrawButton. The up button is disabled at the top and
    // the down button at the last row.
    m_upButton->SetEnabled(m_firstShownRow != 0);
    m_downButton->SetEnabled(m_lastShownRow != rowCount - 1);
}

int TiPlotTable::GetRequiredWidth(TCanvas& canvas)
{
    CalcRects(canvas);
    // Runs the full layout. When Horizontal() holds, it returns the required height instead of the
    // width.
    return Horizontal() ? m_requiredHeight : m_requiredWidth;
}

// --- Drawing -------------------------------------------------------------------------------------

void TiPlotTable::DrawGrid(TCanvas& canvas)
{
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(m_gridLinesColor);
    auto line = [&](int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    // One vertical line at the left of each visible column and a final one after the last visible
    // column.
    int x = m_innerRect.Left;
    for (const auto& column : m_columns) {
        if (!column->Visible)
            continue;
        line(x, m_innerRect.Top, x, m_innerRect.Bottom);
        x += column->PixelWidth;
    }
    line(x, m_innerRect.Top, x, m_innerRect.Bottom);
    // Horizontal lines run one pixel past Right to reach the column of the last vertical line.
    line(m_innerRect.Left, m_innerRect.Top, m_innerRect.Right + 1, m_innerRect.Top);
    // From the title's bottom to the inner bottom in steps of the row height: one line under the
    // titles and one under each shown row.
    for (int y = m_titleRect.Bottom; y <= m_innerRect.Bottom; y += m_rowHeight)
        line(m_innerRect.Left, y, m_innerRect.Right + 1, y);
}

void TiPlotTable::DrawCells(TCanvas& canvas, int row, int top, int bottom, const TFont& font, TColor backGroundColor)
{
    // A negative row draws the titles, with the title alignment, margin, colour and character
    // width.
    const bool titles = row < 0;
    canvas.Font().Assign(font);
    canvas.Brush().SetStyle(bsClear);
    const int w0 = titles ? m_wT : m_wD;
    int x = m_innerRect.Left;
    for (int col = 0; col < GetColumnCount(); ++col) {
        const TiPlotTableColumn& column = *m_columns[size_t(col)];
        if (!column.Visible)
            continue;
        const TiAlignmentHorizontal alignment = titles ? column.TitleAlignment : column.DataAlignment;
        // The margin counts "0" widths of the font in use. It shrinks only the aligned side, so a
        // centred cell keeps its full width.
        const int margin = RoundClamp((titles ? column.TitleMargin : column.DataMargin) * w0);
        TRect cell = Rect(x, top, x + column.PixelWidth, bottom);
        if (alignment == iahLeft)
            cell.Left += margin;
        else if (alignment == iahRight)
            cell.Right -= margin;
        canvas.Font().SetColor(titles ? column.TitleFontColor : column.DataFontColor);
        iDrawText(canvas, titles ? column.Title : GetData(col, row), cell,
                  {AlignmentFlag(alignment), itfVCenter, itfSingleLine}, true, backGroundColor);
        x += column.PixelWidth;
    }
}

void TiPlotTable::DrawButton(TCanvas& canvas, TiPlotTableButton& button, bool up)
{
    if (!button.Visible())
        return;
    button.Draw(canvas, m_gridBackGroundColor);
    // The arrow is drawn grey on a disabled button.
    const TColor color = button.Enabled() ? clBlack : 0x808080;
    canvas.Pen().SetColor(color);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(bsSolid);
    const TRect r = button.GetDrawRect();
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    // A triangle 8 pixels wide and 4 high, centred on the button, with its apex up for the up
    // button and down for the other.
    if (up)
        canvas.Polygon({{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 2}});
    else
        canvas.Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
}

void TiPlotTable::Draw(TCanvas& canvas, TColor backGroundColor)
{
    if (!Visible() || GetRowCount() == 0 || m_columns.empty())
        return;
    // The layout is recomputed on every draw, which also clamps a scroll position set by the
    // buttons.
    CalcRects(canvas);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Pen().SetStyle(psSolid);
    if (!m_gridBackGroundTransparent) {
        canvas.Brush().SetColor(m_gridBackGroundColor);
        canvas.FillRect(m_innerRect);
    }
    if (m_gridLinesShow)
        DrawGrid(canvas);
    if (m_columnTitlesVisible)
        DrawCells(canvas, -1, m_titleRect.Top, m_titleRect.Bottom, *m_columnTitlesFont, backGroundColor);
    int y = m_titleRect.Bottom;
    // Only rows m_firstShownRow .. m_lastShownRow are drawn, one row height apart below the
    // titles.
    for (int row = m_firstShownRow; row <= m_lastShownRow; ++row, y += m_rowHeight)
        DrawCells(canvas, row, y, y + m_rowHeight, *m_dataFont, backGroundColor);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(*m_dataFont);
    // The buttons are drawn after the grid and cells, so they appear over them.
    DrawButton(canvas, *m_upButton, true);
    DrawButton(canvas, *m_downButton, false);
    if (UserSelected()) {
        canvas.Brush().SetStyle(bsClear);
        TRect focus = GetDrawRect();
        // In a horizontal layout the focus rect is pulled in 2 pixels at the top and bottom.
        if (Horizontal())
            focus = Rect(focus.Left, focus.Top + 2, focus.Right, focus.Bottom - 2);
        iDrawFocusRect2(canvas, focus);
    }
}

// --- Input and notifications -----------------------------------------------------------------

void TiPlotTable::NotificationSetFocus(TObject* sender)
{
    TiPlotLayoutObject::NotificationSetFocus(sender);
    // Focus moving to any other object clears the table's user selection.
    if (sender != this)
        SetUserSelected(false);
}

TiPlotObject* TiPlotTable::GetMouseObject(int x, int y)
{
    const TPoint p{x, y};
    // A visible button takes the point before the table does, so presses on it reach the button
    // and its auto repeat.
    if (m_upButton->Visible() && PtInRect(m_upButton->GetDrawRect(), p))
        return m_upButton.get();
    if (m_downButton->Visible() && PtInRect(m_downButton->GetDrawRect(), p))
        return m_downButton.get();
    return TiPlotLayoutObject::GetMouseObject(x, y);
}

void TiPlotTable::DoMouseUp(const TiPlotMouseData& mouseData)
{
    TiPlotLayoutObject::DoMouseUp(mouseData);
    // The owner is told of a click only when the mouse was down on the table and is released
    // inside its draw rect.
    if (MouseIsDown() && PtInRect(GetDrawRect(), {mouseData.X, mouseData.Y}) && Owner())
        Owner()->DoObjectClick(this);
}

void TiPlotTable::AddMenuItems(TPopupMenu* popupMenu)
{
    // The menu gets the base layout items, then the edit items.
    TiPlotLayoutObject::AddMenuItems(popupMenu);
    AddEditMenuItems(popupMenu);
}

// --- Published properties -------------------------------------------------------------------

PRAVIX_PUBLISH(TiPlotTableButton)
PRAVIX_PUBLISH(
    TiPlotTable, Prop("MarginLeft", &TiPlotTable::MarginLeft, &TiPlotTable::SetMarginLeft),
    Prop("MarginRight", &TiPlotTable::MarginRight, &TiPlotTable::SetMarginRight),
    Prop("MarginTop", &TiPlotTable::MarginTop, &TiPlotTable::SetMarginTop),
    Prop("MarginBottom", &TiPlotTable::MarginBottom, &TiPlotTable::SetMarginBottom),
    Prop("GridBackGroundColor", &TiPlotTable::GridBackGroundColor, &TiPlotTable::SetGridBackGroundColor)
        .AsColor()
        .Default(0x808080),
    Prop("GridBackGroundTransparent", &TiPlotTable::GridBackGroundTransparent,
         &TiPlotTable::SetGridBackGroundTransparent)
        .Default(false),
    Prop("GridLinesColor", &TiPlotTable::GridLinesColor, &TiPlotTable::SetGridLinesColor).AsColor(),
    Prop("GridLinesShow", &TiPlotTable::GridLinesShow, &TiPlotTable::SetGridLinesShow),
    Prop("DataFont", &TiPlotTable::DataFont, &TiPlotTable::SetDataFont).Owned(),
    Prop("ColumnSpacing", &TiPlotTable::ColumnSpacing, &TiPlotTable::SetColumnSpacing),
    Prop("RowSpacing", &TiPlotTable::RowSpacing, &TiPlotTable::SetRowSpacing),
    Prop("RowsMax", &TiPlotTable::RowsMax, &TiPlotTable::SetRowsMax),
    // Declared False but made True: a table written with False leaves the value out and reads
    // back with its titles shown, as the plot files written so far expect.
    Prop("ColumnTitlesVisible", &TiPlotTable::ColumnTitlesVisible, &TiPlotTable::SetColumnTitlesVisible).Default(false),
    Prop("ColumnTitlesFont", &TiPlotTable::ColumnTitlesFont, &TiPlotTable::SetColumnTitlesFont).Owned())

static const TiPlotKindRegistration tableKind = TiPlotKindRegistration::Of<TiPlotTable>(TiPlotObjectKind::Table);
