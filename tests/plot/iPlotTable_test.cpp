/*
 * Tests a plot table object: cell texts kept per row as comma text with quoting, new columns
 * copying the fonts' colours, layout measured in widths and heights of "0", scroll buttons paging
 * through rows, grid, titles and cells checked pixel by pixel, clicks, placement inside a full
 * plot, and the order of published properties. The fixture puts a vertical table over a black 500
 * x 300 bitmap, counts the table's change notifications and measures "0" in both fonts, the units
 * most expectations are written in. Each Paint clears the whole bitmap first, so pixel counts see
 * only the latest draw.
 */
#include "plot/objects/iPlotTable.h"

#include "tests/plot/ChannelTestSupport.h"

#include "platform/canvas/ImageCodecs.h"
#include "platform/core/Reflection.h"
#include "platform/gui/TestHooks.h"
#include "plot/control/iPlot.h"
#include "plot/core/iPlotManagers.h"
#include "plot/objects/iPlotDataView.h"
#include "plot/objects/iPlotLabel.h"
#include "plot/objects/iPlotLimit.h"
#include "plot/objects/iPlotToolBar.h"
#include "tests/support/TestPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The colour the bitmap is cleared to and that the table is told it sits on; the empty-table test
// expects every pixel to keep it.
constexpr TColor kBack = clBlack;
// The grid background expected between the grid lines.
constexpr TColor kGrey = 0x808080;
// The title colour a new column is expected to copy.
constexpr TColor kTitleColor = 0xFFFF00;

}  // namespace

// A vertical table in (300, 20) .. (480, 280) of a black 500 x 300 bitmap.
class TableTest : public testing::Test {
protected:
    TableTest()
    {
        m_bitmap.SetSize(500, 300);
        // Only the first callback is counted: adding a row fires it, adding a column does not.
        Table = std::make_unique<TiPlotTable>(
            &Host, [this](TObject*) { ++Changes; }, [](TObject*) {}, [](TObject*) {}, [](TObject*) {});
        Table->SetDrawRect(kRect);
        // Title metrics are measured before data metrics, so the canvas is left holding the data
        // font; wT and hT are the table's margins, wD and hD size its columns and rows.
        Canvas().Font().Assign(*Table->ColumnTitlesFont());
        wT = Canvas().TextWidth("0");
        hT = Canvas().TextHeight("0");
        Canvas().Font().Assign(*Table->DataFont());
        wD = Canvas().TextWidth("0");
        hD = Canvas().TextHeight("0");
    }

    TCanvas& Canvas() { return m_bitmap.Canvas(); }
    // The whole bitmap is refilled before drawing so pixels from an earlier layout never enter a
    // count.
    void Paint()
    {
        Canvas().Brush().SetStyle(bsSolid);
        Canvas().Brush().SetColor(kBack);
        Canvas().FillRect(Rect(0, 0, 500, 300));
        Table->Draw(Canvas(), kBack);
    }
    // Counts exact matches in a half-open rectangle: Right and Bottom are left out, so Rect(0, 0,
    // 500, 300) covers exactly 150000 pixels.
    int CountIn(const TRect& r, TColor color)
    {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                n += Canvas().GetPixel(x, y) == color;
        return n;
    }
    // Three columns and `rows` rows of "r<row>c<col>".
    void Fill(int rows)
    {
        // Columns come first; a row must exist before SetData can reach it, since cells past the
        // last row raise an index error. Row 1, column 2 then reads "r1c2".
        for (const char* title : {"A", "B", "C"})
            Table->AddColumn(title);
        for (int row = 0; row < rows; ++row) {
            Table->AddRow();
            for (int col = 0; col < 3; ++col)
                Table->SetData(col, row, "r" + std::to_string(row) + "c" + std::to_string(col));
        }
    }
    // A left click on `object` through its mouse protocol.
    static void Click(TiPlotObject& object, TPoint at, TPoint release)
    {
        // The same point goes in as both coordinate pairs; the release point may differ from the
        // press, which is how a click released off the object is tested.
        object.iMouseDown(mbLeft, {}, at.X, at.Y, at.X, at.Y, nullptr);
        object.iMouseUp(mbLeft, {}, release.X, release.Y, release.X, release.Y, false, nullptr);
    }

    // 180 pixels wide and 260 high, inside the 500 x 300 bitmap.
    static constexpr TRect kRect{300, 20, 480, 280};
    TBitmap m_bitmap;
    ChannelHost Host;
    std::unique_ptr<TiPlotTable> Table;
    int Changes = 0;
    // Widths and heights of "0" in the title font (T) and the data font (D).
    int wT = 0, hT = 0, wD = 0, hD = 0;
};

// ---------------------------------------------------------------------------------------------
// Cells

TEST_F(TableTest, CellsTravelAsCommaText)
{
    for (const char* title : {"A", "B", "C"})
        Table->AddColumn(title);
    EXPECT_EQ(Changes, 0);  // columns do not repaint
    Table->AddRow();
    EXPECT_EQ(Changes, 1);
    Table->SetData(0, 0, "a");
    Table->SetData(1, 0, "b");
    // A row keeps one field per column, so the unset third cell still leaves a trailing comma.
    EXPECT_EQ(Table->GetRowText(0), "a,b,");
    // Each row: a cell text, how the row stores it, and why.
    const struct {
        int col;
        const char* text;
        const char* stored;
    } rows[] = {
        {2, "x", "a,b,x"},                                  // cell 2 of a row of two cells
        {2, "1,5", "a,b,\"1,5\""},                          // a comma is quoted
        {1, "say \"hi\"", "a,\"say \"\"hi\"\"\",\"1,5\""},  // quotes doubled inside quotes
        {1, "two words", "a,\"two words\",\"1,5\""},        // a blank splits unquoted text
        {0, "", ",\"two words\",\"1,5\""},                  // an empty first cell
        {2, "tab\there", ",\"two words\",\"tab\there\""},   // characters below blank
    };
    // The steps build on one another: each stored text keeps the cells set in earlier steps, such
    // as the quoted "1,5" staying in cell 2 while cell 1 changes.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        Table->SetData(row.col, 0, row.text);
        EXPECT_EQ(Table->GetRowText(0), row.stored);
        // Reading a cell undoes the quoting and doubling, giving back exactly the text that was
        // set.
        EXPECT_EQ(Table->GetData(row.col, 0), row.text);
    }
    EXPECT_EQ(Table->GetData(1, 0), "two words");
    // Column and row indexes are both checked, and the message names the index that was out of
    // range.
    ExpectMessage([&] { Table->GetData(5, 0); }, "List index out of bounds (5)");
    ExpectMessage([&] { Table->GetData(0, 1); }, "List index out of bounds (1)");
    ExpectMessage([&] { Table->SetData(-1, 0, "x"); }, "List index out of bounds (-1)");
    ExpectMessage([&] { Table->GetColumn(3); }, "List index out of bounds (3)");
    ExpectMessage([&] { Table->DeleteColumn(-1); }, "List index out of bounds (-1)");

    // Deleting column 0 shifts the others down, so "B" becomes column 0.
    Table->DeleteColumn(0);
    EXPECT_EQ(Table->GetColumn(0)->Title, "B");
    Table->RemoveAllColumns();
    EXPECT_EQ(Table->GetColumnCount(), 0);
    Table->RemoveAllRows();
    EXPECT_EQ(Table->GetRowCount(), 0);
}

TEST_F(TableTest, ANewColumnTakesTheFontsColoursOfItsMoment)
{
    Table->DataFont()->SetColor(clLime);
    const int index = Table->AddColumn("Sample");
    const TiPlotTableColumn& column = *Table->GetColumn(index);
    EXPECT_EQ(column.Title, "Sample");
    EXPECT_EQ(column.DataFontColor, clLime);
    EXPECT_EQ(column.TitleFontColor, kTitleColor);
    // Width counts widths of "0", not pixels.
    EXPECT_EQ(column.Width, 10.0);
    EXPECT_TRUE(column.AutoSize && column.Visible);
    Table->DataFont()->SetColor(clRed);
    EXPECT_EQ(Table->GetColumn(index)->DataFontColor, clLime);
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(TableTest, WithoutRowsOrColumnsNothingIsDrawnOrRequired)
{
    // A column without rows, and then a row without columns, in either orientation: no width is
    // asked for and all 150000 pixels stay background.
    Table->AddColumn("Only a column");
    EXPECT_EQ(Table->GetRequiredWidth(Canvas()), 0);
    Paint();
    EXPECT_EQ(CountIn(Rect(0, 0, 500, 300), kBack), 500 * 300);
    Table->RemoveAllColumns();
    Table->AddRow();
    EXPECT_EQ(Table->GetRequiredWidth(Canvas()), 0);
    Table->SetHorizontal(true);
    EXPECT_EQ(Table->GetRequiredWidth(Canvas()), 0);
    Paint();
    EXPECT_EQ(CountIn(Rect(0, 0, 500, 300), kBack), 500 * 300);
}

TEST_F(TableTest, ColumnsAreMeasuredOrSetInWidthsOfZero)
{
    Fill(2);
    const std::string wide = "a rather long cell text";
    Table->SetData(1, 1, wide);
    // A fixed column keeps its width of 4.5 zeros, turned into pixels by rounding.
    Table->GetColumn(2)->AutoSize = false;
    Table->GetColumn(2)->Width = 4.5;
    const int required = Table->GetRequiredWidth(Canvas());
    Canvas().Font().Assign(*Table->DataFont());
    // The test takes the column spacing as two widths of "0", rounded; with wD = 7 the spacing is
    // 14, and a column is its widest text plus 14 plus 7.
    const int spacing = int(std::nearbyint(wD * 2.0));
    const int cell0 = Canvas().TextWidth("r0c0") + spacing + wD;
    EXPECT_EQ(Table->GetColumn(0)->PixelWidth, cell0);
    // Widened to the widest text plus the spacing and one width of "0".
    const int wideWidth = Canvas().TextWidth(wide) + spacing + wD;
    EXPECT_EQ(Table->GetColumn(1)->PixelWidth, wideWidth);
    // The stored width is the pixel width divided by wD in integer arithmetic, so the fraction is
    // dropped: 163 / 7 gives 23.
    EXPECT_EQ(Table->GetColumn(1)->Width, wideWidth / wD);
    EXPECT_EQ(Table->GetColumn(2)->PixelWidth, int(std::nearbyint(4.5 * wD)));
    // One title "0" width of margin on each side, plus every visible column's pixel width.
    EXPECT_EQ(required, 2 * wT + cell0 + wideWidth + Table->GetColumn(2)->PixelWidth);
    // A hidden column takes no room.
    Table->GetColumn(1)->Visible = false;
    EXPECT_EQ(Table->GetRequiredWidth(Canvas()), required - wideWidth);
    // Laid along the top or bottom, the table asks for its height.
    Table->SetHorizontal(true);
    // A row is the data text height plus half of it, rounded to nearest with ties to even: hD = 14
    // gives 14 + 7 = 21.
    const int rowHeight = hD + int(std::nearbyint(hD * 0.5));
    // Laid flat, the measure is the height: two title-height margins, a title row of hT and two
    // data rows.
    EXPECT_EQ(Table->GetRequiredWidth(Canvas()), 2 * hT + hT + 2 * rowHeight);
}

TEST_F(TableTest, ScrollButtonsPageThroughRowsThatDoNotFit)
{
    Fill(10);
    const int allFit = Table->GetRequiredWidth(Canvas());
    EXPECT_FALSE(Table->UpButton()->Visible());
    // Capping the rows at 3 of 10 brings in both buttons and costs 22 pixels.
    Table->SetRowsMax(3);
    EXPECT_EQ(Table->GetRequiredWidth(Canvas()), allFit + 22);
    EXPECT_TRUE(Table->UpButton()->Visible() && Table->DownButton()->Visible());

    // Each row: a button clicked (through its mouse protocol), then the rows shown and the
    // buttons' states after the next layout.
    const struct {
        const char* click;
        int first, last;
        bool upEnabled, downEnabled;
    } rows[] = {
        {"", 0, 2, false, true},    {"down", 1, 3, true, true},  {"up", 0, 2, false, true},
        {"up", 0, 2, false, true},  {"down", 1, 3, true, true},  {"down", 2, 4, true, true},
        {"down", 3, 5, true, true}, {"down", 4, 6, true, true},  {"down", 5, 7, true, true},
        {"down", 6, 8, true, true}, {"down", 7, 9, true, false}, {"down", 7, 9, true, false},
        {"up", 6, 8, true, true},
    };
    // Each step starts from the rows the step before left; clicking a disabled button (up at the
    // top, down at the bottom) leaves them unchanged.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.click) + " to " + std::to_string(row.first));
        if (*row.click) {
            TiPlotTableButton& button = row.click[0] == 'u' ? *Table->UpButton() : *Table->DownButton();
            const TRect r = button.GetDrawRect();
            const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
            // The hit test must give the button itself, so the click goes to the object the table
            // would route it to.
            ASSERT_EQ(Table->GetMouseObject(centre.X, centre.Y), &button);
            Click(button, centre, centre);
        }
        // Shown rows and button states are read only after a paint, because the new layout is made
        // while drawing.
        Paint();
        EXPECT_EQ(Table->FirstShownRow(), row.first);
        EXPECT_EQ(Table->LastShownRow(), row.last);
        EXPECT_EQ(Table->UpButton()->Enabled(), row.upEnabled);
        EXPECT_EQ(Table->DownButton()->Enabled(), row.downEnabled);
    }
    // The shown rows' texts are drawn, the others not: three data rows below the titles.
    const TRect inner = Table->InnerRect();
    // The inner rectangle holds exactly the titles and the three shown rows.
    EXPECT_EQ(inner.Height(), Table->TitleRect().Height() + 3 * Table->RowHeight());

    // A disabled table cannot scroll: no buttons, no room for them.
    Table->SetEnabled(false);
    EXPECT_EQ(Table->GetRequiredWidth(Canvas()), allFit);
    EXPECT_FALSE(Table->UpButton()->Visible() || Table->DownButton()->Visible());
    // Ten pixels right of the inner rectangle, where the buttons stood, the table answers for
    // itself.
    EXPECT_EQ(Table->GetMouseObject(inner.Right + 10, inner.Top + 10), Table.get());
}

TEST_F(TableTest, RowsAreCutToTheRoomAndNeverLoseTheirHeight)
{
    Fill(10);
    // Only 80 pixels high.
    Table->SetDrawRect(Rect(300, 20, 480, 100));  // room for a few rows only
    Paint();
    const TRect inner = Table->InnerRect();
    const int bottomMargin = hT;
    // Only whole rows fit between the titles' bottom and a bottom margin of hT: a title bottom of
    // 50 with 21-pixel rows gives (100 - 14 - 50) / 21 = 1.
    const int fit = (100 - bottomMargin - Table->TitleRect().Bottom) / Table->RowHeight();
    EXPECT_EQ(Table->LastShownRow() - Table->FirstShownRow() + 1, fit);
    EXPECT_LE(inner.Bottom, 100 - bottomMargin);
    EXPECT_TRUE(Table->DownButton()->Visible());

    // A row spacing of -1 or less would leave rows of no height: they keep one pixel.
    const struct {
        double spacing;
        int height;
    } rows[] = {{-1.0, 1}, {-3.0, 1}, {0.0, hD}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spacing);
        Table->SetRowSpacing(row.spacing);
        Paint();
        EXPECT_EQ(Table->RowHeight(), row.height);
    }
    // A rectangle too small for even the titles shows no rows.
    Table->SetRowSpacing(0.5);
    // Ten pixels high: the last shown row falling one before the first marks an empty range.
    Table->SetDrawRect(Rect(300, 20, 480, 30));
    Paint();
    EXPECT_EQ(Table->LastShownRow(), Table->FirstShownRow() - 1);
}

// ---------------------------------------------------------------------------------------------
// Drawing and clicks

TEST_F(TableTest, BackgroundGridTitlesAndCellsArePainted)
{
    Fill(3);
    Paint();
    const TRect inner = Table->InnerRect();
    const TRect title = Table->TitleRect();
    const int rh = Table->RowHeight();
    // The inner rectangle is inset from the draw rectangle by one title "0" width and one title
    // "0" height.
    EXPECT_EQ(inner.Left, 300 + wT);
    EXPECT_EQ(inner.Top, 20 + hT);
    // The grid: lines at the column edges and the row boundaries, white.
    int x = inner.Left;
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(Canvas().GetPixel(x, inner.Top + rh / 2), clWhite) << col;
        x += Table->GetColumn(col)->PixelWidth;
    }
    EXPECT_EQ(x, inner.Right);
    EXPECT_EQ(Canvas().GetPixel(inner.Right, inner.Top + rh / 2), clWhite);
    // Horizontal lines at the top, under the titles, below the first row and at the bottom.
    for (int y : {inner.Top, title.Bottom, title.Bottom + rh, inner.Bottom})
        EXPECT_EQ(Canvas().GetPixel(inner.Left + 2, y), clWhite) << y;
    // Grey between the lines, titles in their colour, cells in white.
    EXPECT_EQ(Canvas().GetPixel(inner.Left + 1, title.Bottom + rh / 2), kGrey);
    const TRect firstTitle =
        Rect(inner.Left + 1, title.Top + 1, inner.Left + Table->GetColumn(0)->PixelWidth, title.Bottom);
    // More than five matching pixels shows the text is there without fixing how it is rasterised.
    EXPECT_GT(CountIn(firstTitle, kTitleColor), 5);
    const TRect firstCell =
        Rect(inner.Left + 1, title.Bottom + 1, inner.Left + Table->GetColumn(0)->PixelWidth, title.Bottom + rh);
    EXPECT_GT(CountIn(firstCell, clWhite), 5);
    // Outside the inner rectangle: the plot's background.
    EXPECT_EQ(Canvas().GetPixel(kRect.Left + 1, kRect.Top + 1), kBack);

    // Transparent, without grid or titles: only the cell texts.
    Table->SetGridBackGroundTransparent(true);
    Table->SetGridLinesShow(false);
    Table->SetColumnTitlesVisible(false);
    Paint();
    // With these three off, no grey and no title colour remain anywhere, the title rectangle
    // collapses to zero height, and the cell texts are still drawn in white.
    EXPECT_EQ(CountIn(Rect(0, 0, 500, 300), kGrey), 0);
    EXPECT_EQ(CountIn(Rect(0, 0, 500, 300), kTitleColor), 0);
    EXPECT_EQ(Table->TitleRect().Height(), 0);
    EXPECT_GT(CountIn(Table->InnerRect(), clWhite), 20);
}

TEST_F(TableTest, AClickEndsOnTheTable)
{
    Fill(2);
    Paint();
    Table->SetName("Table1");
    const struct {
        TPoint press, release;
        Log events;
    } rows[] = {
        {{350, 50}, {360, 60}, {"ObjectClick"}},
        {{350, 50}, {490, 60}, {}},  // released beside the table
        {{300, 20}, {479, 279}, {"ObjectClick"}},
    };
    for (const auto& row : rows) {
        Host.Events.clear();
        Click(*Table, row.press, row.release);
        EXPECT_EQ(Host.Events, row.events);
    }
    // A release without a press on the table is no click.
    Host.Events.clear();
    // A release whose press never happened on the table records nothing.
    Table->iMouseUp(mbLeft, {}, 350, 50, 350, 50, false, nullptr);
    EXPECT_EQ(Host.Events, Log{});
}

// ---------------------------------------------------------------------------------------------
// In a plot

TEST(TableInPlotTest, TablesLabelsAndLimitsTakeTheirPlaces)
{
    // The toolbar and data-view kinds stay registered while these locals live, for the whole test.
    const TiPlotKindRegistration toolBars = TiPlotKindRegistration::Of<TiPlotToolBar>(TiPlotObjectKind::ToolBar);
    const TiPlotKindRegistration dataViews = TiPlotKindRegistration::Of<TiPlotDataView>(TiPlotObjectKind::DataView);
    TiPlot plot(nullptr);
    plot.SetBounds(0, 0, 700, 420);
    plot.SetTitleText("Turbidity, river station");
    // 21 points, X 0 to 100 in steps of 5.
    for (int i = 0; i <= 100; i += 5)
        plot.GetChannel(0)->AddXY(i, 50 + 30 * std::sin(i / 12.0));

    // AddTable returns an index; the cast checks the object at it is a table.
    auto* table = dynamic_cast<TiPlotTable*>(plot.GetTable(plot.AddTable()));
    ASSERT_NE(table, nullptr);
    // Five rows under a cap of four, so the down button shows and row 3 is the last shown.
    table->SetRowsMax(4);
    table->AddColumn("Sample");
    table->AddColumn("NTU");
    // The comma in "Upstream, left" and the quotes in "Weir \"B\"" pass through the quoted row
    // storage.
    for (const auto& [sample, value] : std::vector<std::pair<std::string, std::string>>{
             {"Upstream, left", "4.2"}, {"Bridge", "5.0"}, {"Weir \"B\"", "7.9"}, {"Outlet", "3.1"}, {"Lake", "1.2"}}) {
        table->AddRow();
        table->SetData(0, table->GetRowCount() - 1, sample);
        table->SetData(1, table->GetRowCount() - 1, value);
    }
    auto* note = dynamic_cast<TiPlotLabel*>(plot.GetLabel(plot.AddLabel()));
    ASSERT_NE(note, nullptr);
    note->SetCaption("Limits: 20 NTU action level");
    note->SetAlignment(iahLeft);
    note->Font()->SetSize(9);
    note->Font()->SetColor(clYellow);
    note->SetZOrder(1);
    auto* limit = dynamic_cast<TiPlotLimit*>(plot.GetLimit(plot.AddLimit()));
    // A band from 70 to 90, then a single line at 20.
    limit->SetStyle(iplsBandY);
    limit->SetLine1Position(70);
    limit->SetLine2Position(90);
    limit->SetColor(0x000060);
    auto* line = dynamic_cast<TiPlotLimit*>(plot.GetLimit(plot.AddLimit()));
    line->SetLine1Position(20);
    line->SetColor(clYellow);

    TBitmap bitmap;
    bitmap.SetSize(700, 420);
    plot.iPaintTo(bitmap.Canvas());
    // Writes the rendered plot out as a picture.
    SaveTestPicture(bitmap, "iPlotTable_plot.png");

    const TRect view = plot.GetDataView(0)->GetDrawRect();
    const TRect tableRect = table->GetDrawRect();
    const TRect noteRect = note->GetDrawRect();
    // A new table stands left of the data view with its scroll buttons; a new label below it.
    EXPECT_LE(tableRect.Right, view.Left);
    EXPECT_TRUE(table->DownButton()->Visible());
    EXPECT_EQ(table->LastShownRow(), 3);
    EXPECT_GE(noteRect.Top, view.Bottom);
    // At least the width the table asked for.
    EXPECT_GT(tableRect.Width(), table->RequiredWidth() - 1);
    int grey = 0, yellow = 0;
    // Grey is counted over the full height of the table's columns, whatever its vertical place.
    for (int y = 0; y < 420; ++y)
        for (int x = tableRect.Left; x < tableRect.Right; ++x)
            grey += bitmap.Canvas().GetPixel(x, y) == kGrey;
    for (int y = noteRect.Top; y < noteRect.Bottom; ++y)
        for (int x = noteRect.Left; x < noteRect.Right; ++x)
            yellow += bitmap.Canvas().GetPixel(x, y) == clYellow;
    EXPECT_GT(grey, 500);
    EXPECT_GT(yellow, 20);
}

// ---------------------------------------------------------------------------------------------
// Published properties, as plot files write them

namespace {

// The names of the object's own published properties (its base's left out), in order.
std::vector<std::string> OwnProperties(TObject& object, TObject& base)
{
    // Takes only paths without a dot, leaving out the members nested inside a property.
    auto topLevel = [](TObject& instance) {
        std::vector<std::string> names;
        WalkProperties(instance, [&](const TPropertyRef& p) {
            if (p.Path.find('.') == std::string::npos)
                names.push_back(p.Path);
            return true;
        });
        return names;
    };
    std::vector<std::string> names = topLevel(object);
    const std::vector<std::string> inherited = topLevel(base);
    // The base's properties must open the list in the same order before they are cut off.
    EXPECT_TRUE(std::equal(inherited.begin(), inherited.end(), names.begin()));
    names.erase(names.begin(), names.begin() + std::ptrdiff_t(inherited.size()));
    return names;
}

}  // namespace

TEST(PlotObjectProperties, LimitsLabelsAndTablesPublishInFileOrder)
{
    ChannelHost host;
    auto ignore = [](TObject*) {};
    // A plain object is the base for a limit, a layout object for a label and a table.
    TiPlotObject plain(&host, ignore, ignore, ignore, ignore);
    TiPlotLayoutObject layout(&host, ignore, ignore, ignore, ignore);
    TiPlotLimit limit(&host, ignore, ignore, ignore, ignore);
    TiPlotLabel label(&host, ignore, ignore, ignore, ignore);
    TiPlotTable table(&host, ignore, ignore, ignore, ignore);
    EXPECT_EQ(OwnProperties(limit, plain),
              (std::vector<std::string>{"Color", "LineStyle", "LineWidth", "FillStyle", "XAxisName", "YAxisName",
                                        "Style", "Line1Position", "Line2Position", "UserCanMove",
                                        "SelectModeOnlyInteraction", "ClipToAxes"}));
    EXPECT_EQ(OwnProperties(label, layout),
              (std::vector<std::string>{"MarginLeft", "MarginRight", "MarginTop", "MarginBottom", "Caption",
                                        "Alignment", "Font", "ImageListIndex", "ImageIndex"}));
    EXPECT_EQ(OwnProperties(table, layout),
              (std::vector<std::string>{"MarginLeft", "MarginRight", "MarginTop", "MarginBottom", "GridBackGroundColor",
                                        "GridBackGroundTransparent", "GridLinesColor", "GridLinesShow", "DataFont",
                                        "ColumnSpacing", "RowSpacing", "RowsMax", "ColumnTitlesVisible",
                                        "ColumnTitlesFont"}));
    // A limit declares no defaults: every value is written, even the constructor's.
    WalkProperties(limit, [&](const TPropertyRef& p) {
        // Checked on values the constructor set: none counts as default.
        if (p.Path == "Style" || p.Path == "UserCanMove" || p.Path == "LineWidth") {
            EXPECT_FALSE(p.Info->IsDefaultValue(limit)) << p.Path;
        }
        return true;
    });
    // Titles shown (as made) are written; hidden titles equal the declared default and are
    // left out, so such a table reads back with its titles shown.
    const TPropertyRef titles = FindProperty(table, "ColumnTitlesVisible");
    ASSERT_TRUE(titles);
    EXPECT_FALSE(titles.Info->IsDefaultValue(table));
    table.SetColumnTitlesVisible(false);
    EXPECT_TRUE(titles.Info->IsDefaultValue(table));
}

TEST(TableInPlotTest, ScrollButtonsAnswerTheMouse)
{
    const TiPlotKindRegistration toolBars = TiPlotKindRegistration::Of<TiPlotToolBar>(TiPlotObjectKind::ToolBar);
    const TiPlotKindRegistration dataViews = TiPlotKindRegistration::Of<TiPlotDataView>(TiPlotObjectKind::DataView);
    TestHooks::TModalScript modal;  // context menus pick nothing
    TiPlot plot(nullptr);
    plot.SetBounds(0, 0, 600, 400);
    auto* table = dynamic_cast<TiPlotTable*>(plot.GetTable(plot.AddTable()));
    ASSERT_NE(table, nullptr);
    table->AddColumn("Row");
    // Six rows under a cap of two.
    for (int row = 0; row < 6; ++row) {
        table->AddRow();
        table->SetData(0, row, std::to_string(row));
    }
    table->SetRowsMax(2);
    TBitmap screen;
    auto paint = [&] { TestHooks::GrabControl(plot, screen); };
    // The first paint lays the table out, so the buttons have rectangles before any click.
    paint();
    ASSERT_TRUE(table->DownButton()->Visible());
    auto centre = [](const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; };

    // Each row: a click (press and release at one point), then the rows shown after the
    // repaint.
    const struct {
        const char* on;
        int first, last;
    } rows[] = {
        {"down", 1, 2}, {"down", 2, 3}, {"up", 1, 2},   {"table", 1, 2}, {"down", 2, 3},
        {"down", 3, 4}, {"down", 4, 5}, {"down", 4, 5}, {"up", 3, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.on) + " to " + std::to_string(row.first));
        const std::string on = row.on;
        const TPoint p = on == "down" ? centre(table->DownButton()->GetDrawRect())
                         : on == "up" ? centre(table->UpButton()->GetDrawRect())
                                      : centre(table->InnerRect());
        TestHooks::SendClick(plot, p.X, p.Y);
        paint();
        EXPECT_EQ(table->FirstShownRow(), row.first);
        EXPECT_EQ(table->LastShownRow(), row.last);
        // After each release neither button stays pressed.
        EXPECT_FALSE(table->DownButton()->Down() || table->UpButton()->Down());
    }
}
