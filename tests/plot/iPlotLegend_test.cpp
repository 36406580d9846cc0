/*
 * Tests a plot legend's layout, scrolling, saved properties, cell texts and drawing, in a fixture
 * that hosts one X axis, one Y axis and a list of channels over a 500 x 300 bitmap. The fixture
 * builds and names both axes and hands them to the host before it creates the legend. It then
 * gives the canvas the legend's font, so the glyph sizes h0 and w0 of "0" predict the legend's own
 * measurements. Each test adds channels, sets a draw rectangle and runs CalcRects or Paint, then
 * checks the layout the legend reports or pixels on the bitmap. The fixture owns the channels, and
 * the host lists them by raw pointer, so any removal must change both lists together.
 */
#include "plot/objects/iPlotLegend.h"

#include "tests/plot/ChannelTestSupport.h"

#include "components/iClasses.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/core/StringList.h"
#include "plot/objects/iPlotDataView.h"
#include "tests/support/TestPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

namespace {

// Every Paint fills the bitmap with this colour and passes it to Draw, so pixel checks compare
// against it to find areas the legend left alone.
constexpr TColor kBack = clBlack;

// The channel host that also lists the plot's channels, as the plot control does.
class LegendHost : public ChannelHost {
public:
    // Raw pointers in the order the legend lists its items; the fixture owns the objects.
    // GetChannel indexes this vector directly, so callers keep the index below ChannelCount.
    std::vector<TiPlotChannelCustom*> Channels;
    int ChannelCount() override { return int(Channels.size()); }
    TiPlotChannelCustom* GetChannel(int index) override { return Channels[size_t(index)]; }
    // The axis counts follow the pointers, so a test that clears XAxis or YAxis leaves the legend
    // with no axis of that kind.
    int XAxisCount() override { return XAxis ? 1 : 0; }
    TiPlotXAxis* GetXAxis(int) override { return XAxis; }
    int YAxisCount() override { return YAxis ? 1 : 0; }
    TiPlotYAxis* GetYAxis(int) override { return YAxis; }
};

// Passed for each event argument of a plot object's constructor that a test does not observe.
TNotifyEvent Ignore()
{
    return [](TObject*) {};
}

}  // namespace

class LegendTest : public testing::Test {
protected:
    // The axes must be named "X" and "Y" and set in the host before any channel or legend looks
    // them up by name. The X title "Time" is what the legend's X-axis-name text reports in the
    // cell-text test.
    LegendTest()
    {
        m_bitmap.SetSize(500, 300);
        m_xAxis = std::make_unique<TiPlotXAxis>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
        m_yAxis = std::make_unique<TiPlotYAxis>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
        m_xAxis->SetName("X");
        m_yAxis->SetName("Y");
        m_xAxis->SetTitle("Time");
        Host.XAxis = m_xAxis.get();
        Host.YAxis = m_yAxis.get();
        Legend = std::make_unique<TiPlotLegend>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
        // The canvas gets the legend's font before h0 and w0 are measured, so expected widths and
        // heights match the legend's own. For example, with h0 = 16 and w0 = 8, a row gap of h0 *
        // 0.25 rounds to 4.
        Canvas().Font().Assign(*Legend->Font());
        h0 = Canvas().TextHeight("0");
        w0 = Canvas().TextWidth("0");
    }

    // Makes a channel bound to the axes named "X" and "Y". It is registered with the host and
    // owned by m_channels. The returned reference stays valid until its entry is erased from
    // m_channels.
    TiPlotChannel& AddChannel(const std::string& name, TColor color)
    {
        auto channel = std::make_unique<TiPlotChannel>(&Host, Ignore(), Ignore(), Ignore(), Ignore());
        channel->SetName(name);
        channel->SetXAxisName("X");
        channel->SetYAxisName("Y");
        channel->SetColor(color);
        // The raw pointer is taken before ownership moves, because channel is empty after the move
        // on the next line.
        Host.Channels.push_back(channel.get());
        m_channels.push_back(std::move(channel));
        return *m_channels.back();
    }

    TCanvas& Canvas() { return m_bitmap.Canvas(); }
    // Clears the whole bitmap before drawing, so each check sees only this one draw of the legend.
    void Paint()
    {
        Canvas().Brush().SetStyle(bsSolid);
        Canvas().Brush().SetColor(kBack);
        Canvas().FillRect(Rect(0, 0, 500, 300));
        Legend->Draw(Canvas(), kBack);
    }
    // Scans the half-open area [Left, Right) x [Top, Bottom) and stops at the first matching
    // pixel. An empty rectangle gives false.
    bool AnyIn(const TRect& r, TColor color)
    {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (Canvas().GetPixel(x, y) == color)
                    return true;
        return false;
    }

    TRegionGuard m_region;
    TBitmap m_bitmap;
    LegendHost Host;
    std::unique_ptr<TiPlotXAxis> m_xAxis;
    std::unique_ptr<TiPlotYAxis> m_yAxis;
    std::vector<std::unique_ptr<TiPlotChannel>> m_channels;
    // Declared after the axes and channels, so it is destroyed before the objects it refers to.
    std::unique_ptr<TiPlotLegend> Legend;
    int h0 = 0;
    int w0 = 0;
};

// Desired counts of zero or below are stored as 1. RowSpacing and WrapRowSpacingMin read and write
// one shared value, which is why each setter is checked through the other getter.
TEST_F(LegendTest, SettersGuardTheirValues)
{
    Legend->SetWrapColDesiredCount(0);
    EXPECT_EQ(Legend->WrapColDesiredCount(), 1);
    Legend->SetWrapRowDesiredCount(-3);
    EXPECT_EQ(Legend->WrapRowDesiredCount(), 1);
    Legend->SetRowSpacing(0.75);  // one value under two names
    EXPECT_EQ(Legend->WrapRowSpacingMin(), 0.75);
    Legend->SetWrapRowSpacingMin(1.5);
    EXPECT_EQ(Legend->RowSpacing(), 1.5);
    EXPECT_EQ(Legend->LineColumnHeight(), 3);
    EXPECT_EQ(Legend->CaptionColumnYMean(), "Y-Mean");
}

// A round trip through a string list, saved and loaded with an empty prefix into a freshly built
// legend. ShowColumnYMax was never set, so the copy must still report false.
TEST_F(LegendTest, PropertiesTravelThroughTheirLines)
{
    Legend->SetShowColumnYMean(true);
    Legend->SetCaptionColumnYMean("Average");
    Legend->SetWrapColDesiredCount(3);
    Legend->SetChannelNameColorStyle(iplcncsChannelColor);
    Legend->SetBackGroundColor(clNavy);
    Legend->Font()->SetColor(clYellow);
    Legend->SetLineColumnHeight(13);  // the declared default: left out, read back as made
    TStringList lines;
    SaveObjectToStringList(Legend.get(), "", lines);
    TiPlotLegend copy(&Host, Ignore(), Ignore(), Ignore(), Ignore());
    LoadObjectFromStringList(&copy, "", lines);
    EXPECT_TRUE(copy.ShowColumnYMean());
    EXPECT_FALSE(copy.ShowColumnYMax());
    EXPECT_EQ(copy.CaptionColumnYMean(), "Average");
    EXPECT_EQ(copy.WrapColDesiredCount(), 3);
    EXPECT_EQ(copy.ChannelNameColorStyle(), iplcncsChannelColor);
    EXPECT_EQ(copy.BackGroundColor(), clNavy);
    EXPECT_EQ(copy.Font()->GetColor(), clYellow);
    EXPECT_EQ(copy.LineColumnHeight(), 3);
}

// Room for two rows: the legend still shows three (rows below three while items are left
// over are raised to three), in one column, and offers to scroll.
TEST_F(LegendTest, WrapsIntoRowsAndScrollsThroughTheRest)
{
    // Six items, so three rows leave three items to scroll through.
    for (int i = 0; i < 6; ++i)
        AddChannel("Channel " + std::to_string(i + 1), clRed);
    // A quarter of the text height, rounded. With h0 = 16, rowGap is 4 and the rectangle below is
    // 4 * 16 + 4 = 68 pixels tall.
    const int rowGap = int(std::nearbyint(h0 * 0.25));
    Legend->SetDrawRect(Rect(0, 0, 200, 2 * h0 + 2 * h0 + rowGap));
    Legend->CalcRects(Canvas());
    EXPECT_EQ(Legend->RowCount(), 3);
    EXPECT_EQ(Legend->ColumnCount(), 1);
    // Items 0 to 2 are shown out of 0 to 5.
    EXPECT_EQ(Legend->LastShownIndex(), 2);
    EXPECT_TRUE(Legend->DownButton()->Visible());
    EXPECT_TRUE(Legend->DownButton()->Enabled());
    EXPECT_FALSE(Legend->UpButton()->Enabled());
    // A click moves the view by one item, so the window stays three items wide: 1 to 3.
    Legend->DownButtonClick(nullptr);  // one step per click
    Legend->CalcRects(Canvas());
    EXPECT_EQ(Legend->ItemViewStartIndex(), 1);
    EXPECT_EQ(Legend->LastShownIndex(), 3);
    EXPECT_TRUE(Legend->UpButton()->Enabled());
    const TRect down = Legend->DownButton()->GetDrawRect();
    // A point two pixels inside the down button's bottom-right corner hits the button, not an
    // item.
    EXPECT_EQ(Legend->GetMouseObject(down.Right - 2, down.Bottom - 2), Legend->DownButton());

    // Two item columns side by side.
    Legend->SetWrapColDesiredCount(2);
    // Widened to 400 pixels so that two item columns fit.
    Legend->SetDrawRect(Rect(0, 0, 400, 2 * h0 + 2 * h0 + rowGap));
    Legend->CalcRects(Canvas());
    EXPECT_EQ(Legend->ColumnXList().size(), 2u);
    // Column numbers count from 1, so with three rows item 4 falls in the second of the two
    // columns.
    EXPECT_EQ(Legend->Items()[4].Column, 2);

    // A disabled legend never scrolls and starts at the first item.
    Legend->SetEnabled(false);
    // The layout is recalculated after the legend is disabled. The scroll start resets to 0 even
    // though the down button had moved it to 1.
    Legend->CalcRects(Canvas());
    EXPECT_FALSE(Legend->UpButton()->Visible());
    EXPECT_EQ(Legend->ItemViewStartIndex(), 0);
}

// Along the top or bottom: as many item columns as fit, spread over the width but for the
// room of the scroll buttons.
TEST_F(LegendTest, AHorizontalLegendSpreadsItsColumns)
{
    for (int i = 0; i < 6; ++i)
        AddChannel("Channel " + std::to_string(i + 1), clRed);
    Legend->SetHorizontal(true);
    Legend->SetWrapColAutoCountEnabled(true);
    // A first layout at the default rectangle gives BlockWidth, the width of one item column,
    // which the width below is built from.
    Legend->CalcRects(Canvas());
    const int block = Legend->BlockWidth();
    const int gap = int(std::nearbyint(h0 * 2.0));
    const int margin = int(std::nearbyint(w0 * 1.0));
    // For example, with block = 100, h0 = 16 and w0 = 8: margin 8, gap 32, and width = 16 + 25 +
    // 300 + 64 + 5 = 410, which leaves 5 pixels to spare.
    const int width = 2 * margin + 25 + 3 * block + 2 * gap + 5;  // room for three columns
    Legend->SetDrawRect(Rect(0, 0, width, 100));
    // The checks that follow read the layout that this call leaves behind; CalcRects is not called
    // again.
    const int required = Legend->GetRequiredWidth(Canvas());
    EXPECT_EQ(Legend->ColumnCount(), 3);
    EXPECT_EQ(Legend->RowCount(), 2);
    // For a horizontal legend the required width is its extent across the plot edge: two rows, one
    // row gap, and h0 on each side.
    EXPECT_EQ(required, 2 * int(std::nearbyint(h0 * 1.0)) + 2 * Legend->RowHeight() + int(std::nearbyint(h0 * 0.25)));
    // The space beyond the margins, the button room and three blocks is split over the two gaps.
    // With the numbers above, (410 - 16 - 25 - 300) / 2 = 34, which is the 32-pixel gap plus half
    // of the 5 spare pixels, rounded down.
    const int extra = (width - 2 * margin - 25 - 3 * block) / 2;
    EXPECT_EQ(Legend->Items()[5].Column, 3);
    // The second column starts one block and one widened gap after the margin: 8 + 100 + 34 = 142
    // in the example.
    EXPECT_EQ(Legend->ColumnXList().at(1), margin + block + extra);
    // With two rows, items 0 and 1 fill column 1, so item 2 opens column 2.
    EXPECT_EQ(Legend->Items()[2].X, margin + block + extra);
}

TEST_F(LegendTest, LongNamesWrapWithinTheirWidth)
{
    TiPlotChannel& longName = AddChannel("unused", clRed);
    // The title text, not the name, is what the name column shows and measures.
    longName.SetTitleText("A rather long channel title for the meter");
    TiPlotChannel& blank = AddChannel("Fallback", clRed);
    blank.SetTitleText("   ");  // blank: the name stands in
    Legend->SetDrawRect(Rect(0, 0, 300, 300));
    Legend->CalcRects(Canvas());
    const int oneLine = Legend->RowHeight();
    // With no maximum set, the name column is exactly as wide as the longest title.
    EXPECT_EQ(Legend->ColumnWidth(TiPlotLegend::colName),
              Canvas().TextWidth("A rather long channel title for the meter"));
    Legend->SetChannelNameMaxWidth(10);
    Legend->CalcRects(Canvas());
    // The maximum width is counted in widths of "0": 10 gives 10 * w0.
    EXPECT_EQ(Legend->ColumnWidth(TiPlotLegend::colName), 10 * w0);
    // Only the long title wraps onto more lines. The fallback name fits on one line and keeps the
    // single-line row height.
    EXPECT_GT(Legend->Items()[0].Height, oneLine);
    EXPECT_EQ(Legend->Items()[1].Height, oneLine);
    Paint();
    // The fallback name is drawn: pixels in the legend's text colour appear inside its item
    // rectangle.
    EXPECT_TRUE(AnyIn(blank.LegendRect(), clWhite));
}

TEST_F(LegendTest, AClickOnTheLegendRaisesItsEventOnRelease)
{
    AddChannel("Alpha", clRed);
    Legend->SetDrawRect(Rect(10, 10, 200, 200));
    Paint();
    // A press and a release at the same point inside the draw rectangle; the host log then has to
    // hold an ObjectClick entry.
    Legend->iMouseDown(mbLeft, {}, 150, 150, 150, 150, nullptr);
    Legend->iMouseUp(mbLeft, {}, 150, 150, 150, 150, false, nullptr);
    EXPECT_NE(std::find(Host.Events.begin(), Host.Events.end(), "ObjectClick"), Host.Events.end());
    // While a data cursor follows every channel, the value columns show its values.
    Legend->SetCursorValues(true);
    Legend->CalcRects(Canvas());
    // The Y-value column gets a width here although SetShowColumnYValue was never called.
    EXPECT_GT(Legend->ColumnWidth(TiPlotLegend::colYValue), 0);
}

TEST_F(LegendTest, DegenerateSizesNeverDivideByZero)
{
    // Zero-size rectangle, non-positive maximum counts, zero spacing, no line column and empty
    // names, in both orientations. The layout must still report at least one row and one column.
    AddChannel("A", clRed);
    AddChannel("B", clRed);
    Legend->SetWrapColAutoCountEnabled(true);
    Legend->SetWrapColAutoCountMax(0);
    Legend->SetWrapRowAutoCountMax(-5);
    Legend->SetColumnSpacing(0);
    Legend->SetWrapRowSpacingMin(0);
    Legend->SetWrapColSpacingMin(0);
    Legend->SetShowColumnLine(false);
    m_channels[0]->SetName("");
    m_channels[1]->SetName("");
    for (bool horizontal : {false, true}) {
        Legend->SetHorizontal(horizontal);
        Legend->SetDrawRect(Rect(0, 0, 0, 0));
        Legend->CalcRects(Canvas());
        EXPECT_GE(Legend->RowCount(), 1);
        EXPECT_GE(Legend->ColumnCount(), 1);
    }
}

TEST_F(LegendTest, CellTextsNameMissingAxesAndEmptyChannels)
{
    TiPlotChannel& empty = AddChannel("Empty one", clRed);
    TiPlotChannel& lost = AddChannel("Lost", clRed);
    lost.SetYAxisName("No such axis");
    lost.AddXY(1, 2);
    TiPlotChannel& full = AddChannel("Full", clRed);
    full.AddXY(1, 2);
    full.AddXY(2, 6);
    // A channel with no points reports "Empty" in its value and mean cells.
    EXPECT_EQ(Legend->GetYAxisValueText(&empty), "Empty");
    EXPECT_EQ(Legend->GetYAxisMeanText(&empty), "Empty");
    // A Y axis name that matches no host axis gives "N/A" for values and "None" for the axis name.
    EXPECT_EQ(Legend->GetYAxisValueText(&lost), "N/A");
    EXPECT_EQ(Legend->GetYAxisNameText(&lost), "None");
    EXPECT_EQ(Legend->GetXAxisNameText(&full), "Time");  // the title when there is one
    EXPECT_EQ(Legend->GetYAxisNameText(&full), "Y");     // else the name
    // The points are (1, 2) and (2, 6): the latest and the largest Y are both 6, and the mean is
    // (2 + 6) / 2 = 4, each formatted by the Y axis.
    EXPECT_EQ(Legend->GetYAxisValueText(&full), m_yAxis->GetLegendText(6));
    EXPECT_EQ(Legend->GetYAxisMaxText(&full), m_yAxis->GetLegendText(6));
    EXPECT_EQ(Legend->GetYAxisMeanText(&full), m_yAxis->GetLegendText(4));
    // The "N/A" text is looked up in the host's translations before it is returned.
    Host.Translations["N/A"] = "n. v.";
    EXPECT_EQ(Legend->GetYAxisMinText(&lost), "n. v.");
    // Every value column shown, with a channel lacking its Y axis: laid out without it.
    for (auto show : {&TiPlotLegend::SetShowColumnXValue, &TiPlotLegend::SetShowColumnYValue,
                      &TiPlotLegend::SetShowColumnYMax, &TiPlotLegend::SetShowColumnYAxisTitle})
        (Legend.get()->*show)(true);
    // The width must come out positive even though the channel without a Y axis is among the
    // items.
    Legend->SetDrawRect(Rect(0, 0, 400, 200));
    EXPECT_GT(Legend->GetRequiredWidth(Canvas()), 0);
}

// A text column takes no room while hidden; shown, it is as wide as its widest text at each
// layout (at least as wide as its axis asks, for the latest values), so a value that grows
// widens it at the next layout.
TEST_F(LegendTest, ATextColumnIsAsWideAsItsWidestTextWhileShown)
{
    TiPlotChannel& a = AddChannel("Alpha", clRed);
    TiPlotChannel& b = AddChannel("Beta", clLime);
    a.AddXY(1, 2);
    b.AddXY(1, 3);
    Legend->SetDrawRect(Rect(0, 0, 480, 280));
    using TText = std::string (TiPlotLegend::*)(TiPlotChannelCustom*);
    // One row per text column: how to show it, the text that fills it, and what its width must
    // equal.
    const struct {
        TiPlotLegend::TColumn Column;
        void (TiPlotLegend::*Show)(bool);
        TText Text;
        TiPlotAxis* Axis;  // the axis whose legend length is the least width, if any
        bool Grows;        // whether a point far beyond the others widens the column
    } cases[] = {
        {TiPlotLegend::colXAxisTitle, &TiPlotLegend::SetShowColumnXAxisTitle, &TiPlotLegend::GetXAxisNameText, nullptr,
         false},
        {TiPlotLegend::colYAxisTitle, &TiPlotLegend::SetShowColumnYAxisTitle, &TiPlotLegend::GetYAxisNameText, nullptr,
         false},
        {TiPlotLegend::colXValue, &TiPlotLegend::SetShowColumnXValue, &TiPlotLegend::GetXAxisValueText, m_xAxis.get(),
         true},
        {TiPlotLegend::colYValue, &TiPlotLegend::SetShowColumnYValue, &TiPlotLegend::GetYAxisValueText, m_yAxis.get(),
         true},
        {TiPlotLegend::colYMax, &TiPlotLegend::SetShowColumnYMax, &TiPlotLegend::GetYAxisMaxText, nullptr, true},
        {TiPlotLegend::colYMin, &TiPlotLegend::SetShowColumnYMin, &TiPlotLegend::GetYAxisMinText, nullptr, false},
        {TiPlotLegend::colYMean, &TiPlotLegend::SetShowColumnYMean, &TiPlotLegend::GetYAxisMeanText, nullptr, true},
    };
    // The width each column is expected to have: the largest text width over all channels in the
    // legend's font, raised to the axis's required legend length where an axis is given.
    auto widest = [&](TText text, TiPlotAxis* axis) {
        int width = axis ? axis->GetRequiredLegendLength(Canvas(), *Legend->Font()) : 0;
        // The font is set right before measuring, so text widths use the legend's font.
        Canvas().Font().Assign(*Legend->Font());
        for (TiPlotChannelCustom* channel : Host.Channels)
            width = std::max(width, Canvas().TextWidth((Legend.get()->*text)(channel)));
        return width;
    };
    // Each case multiplies x by 1000 and adds the point (x, 1.5x) to b. The first case adds (2000,
    // 3000), the second (2e6, 3e6), and so on, so value texts keep getting longer.
    double x = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Column));
        Legend->CalcRects(Canvas());
        // While hidden, a column takes no width.
        EXPECT_EQ(Legend->ColumnWidth(c.Column), 0);
        (Legend.get()->*c.Show)(true);
        Legend->CalcRects(Canvas());
        const int before = Legend->ColumnWidth(c.Column);
        EXPECT_GT(before, 0);
        EXPECT_EQ(before, widest(c.Text, c.Axis));
        x *= 1000;
        b.AddXY(x, x * 1.5);
        Legend->CalcRects(Canvas());
        const int after = Legend->ColumnWidth(c.Column);
        EXPECT_EQ(after, widest(c.Text, c.Axis));
        // The minimum stays 2 and the axis titles do not change, so those columns keep their
        // width. The latest value, the maximum and the mean grow with each new far point.
        EXPECT_EQ(after > before, c.Grows);
        (Legend.get()->*c.Show)(false);
    }
}

TEST_F(LegendTest, TheLineSampleIsDrawnRowByRow)
{
    // LineColumnHeight 3: four rows, from Y - 1 to Y + 2.
    Legend->DrawLine(Canvas(), 10, 20, clRed, iplsSolid);
    // Only rows 19 to 22 may be red; rows 18 and 23 check that nothing spills over. Pixels (22,
    // 20) and (23, 20) below show that the sample runs from x 10 to x 22.
    for (int y = 18; y <= 23; ++y)
        EXPECT_EQ(Canvas().GetPixel(15, y), (y >= 19 && y <= 22) ? clRed : TColor(kBack)) << y;
    EXPECT_EQ(Canvas().GetPixel(22, 20), clRed);
    EXPECT_EQ(Canvas().GetPixel(23, 20), kBack);
    // The hand-made dash: 0..4 and 8..12.
    Legend->DrawLine(Canvas(), 10, 40, clLime, iplsDash);
    EXPECT_EQ(Canvas().GetPixel(14, 40), clLime);
    EXPECT_EQ(Canvas().GetPixel(16, 40), kBack);
    EXPECT_EQ(Canvas().GetPixel(18, 40), clLime);
}

// The editor takes any height; the largest int once drew two thousand million lines for each
// sample, a paint of hours. Only the rows that can be seen are drawn, all of them.
TEST_F(LegendTest, AHugeLineSampleDrawsTheRowsThatShow)
{
    // Each height is drawn once with a clip of rows 50 to 249 and once with no clip.
    for (int height : {std::numeric_limits<int>::max(), 1000000})
        for (bool clipped : {true, false}) {
            SCOPED_TRACE(std::to_string(height) + (clipped ? " clipped" : " unclipped"));
            Legend->SetLineColumnHeight(height);
            Paint();
            if (clipped)
                Canvas().IntersectClipRect(Rect(0, 50, 500, 250));
            Legend->DrawLine(Canvas(), 10, 150, clRed, iplsSolid);
            // The clip is removed before pixels are read and before the next Paint, so later fills
            // cover the whole bitmap.
            Canvas().SelectClipRgn(nullptr);
            const int top = clipped ? 50 : 0, bottom = clipped ? 250 : 300;
            // Rows on both sides of each clip edge, plus the line's own row 150, check that no
            // visible row is skipped and none outside is drawn.
            for (int y : {0, 49, 50, 150, 249, 250, 299})
                EXPECT_EQ(Canvas().GetPixel(15, y), (y >= top && y < bottom) ? clRed : TColor(kBack)) << y;
        }
    // A negative height draws nothing, as before.
    Legend->SetLineColumnHeight(std::numeric_limits<int>::min());
    Paint();
    Legend->DrawLine(Canvas(), 10, 150, clRed, iplsSolid);
    EXPECT_FALSE(AnyIn(Rect(0, 0, 500, 300), clRed));
}

TEST_F(LegendTest, DrawsItemsAndTheSelection)
{
    TiPlotChannel& a = AddChannel("Alpha", clRed);
    TiPlotChannel& b = AddChannel("Beta", clLime);
    b.SetUserSelected(true);
    Legend->SetDrawRect(Rect(10, 10, 200, 200));
    // With an opaque background, pixel (11, 11), just inside the draw rectangle, must take the
    // legend's background colour.
    Legend->SetBackGroundTransparent(false);
    Paint();
    EXPECT_EQ(Canvas().GetPixel(11, 11), Legend->BackGroundColor());
    const TiPlotLegendItem& first = Legend->Items()[0];
    // The line sample is checked at the middle of the first item's text row, five pixels right of
    // the item's start.
    const int lineY = first.Y + h0 / 2;
    EXPECT_EQ(Canvas().GetPixel(first.X + 5, lineY), clRed);
    EXPECT_TRUE(AnyIn(a.LegendRect(), clWhite));  // the name in the legend's font
    EXPECT_TRUE(AnyIn(b.LegendRect(), Legend->SelectedItemBackGroundColor()));
    // A point one pixel inside a channel's legend rectangle hits that channel.
    EXPECT_EQ(Legend->GetMouseObject(a.LegendRect().Left + 1, a.LegendRect().Top + 1), &a);

    // A channel leaving the plot is dropped at once: the legend never reaches it again.
    Legend->NotificationRemove(&a);
    Host.Channels.erase(Host.Channels.begin());
    const TRect oldRect = a.LegendRect();
    m_channels.erase(m_channels.begin());
    EXPECT_EQ(Legend->GetMouseObject(oldRect.Left + 1, oldRect.Top + 1), Legend->GetMouseObject(-100, -100));

    // No channel in the legend: nothing at all is drawn, not even the background.
    b.SetVisibleInLegend(false);
    Paint();
    EXPECT_EQ(Canvas().GetPixel(11, 11), kBack);
}

// A legend for a person to look at: every column, two item columns, a selected channel.
TEST_F(LegendTest, PictureOfALegend)
{
    const TColor colors[] = {clRed, clLime, clYellow, clAqua, clFuchsia};
    const TiPlotLineStyle styles[] = {iplsSolid, iplsDash, iplsDot, iplsDashDot, iplsDashDotDot};
    for (int i = 0; i < 5; ++i) {
        TiPlotChannel& c = AddChannel("Channel " + std::to_string(i + 1), colors[i]);
        c.SetTraceLineStyle(styles[i]);
        c.SetMarkersVisible(true);
        // Marker styles are taken by index, 0 to 4, one for each channel.
        c.SetMarkersStyle(TiPlotMarkerStyle(i));
        for (int k = 0; k < 10; ++k)
            c.AddXY(k, 10 * i + std::sin(k));
    }
    m_channels[2]->SetTitleText("Turbidity (NTU)");
    m_channels[1]->SetUserSelected(true);
    Legend->SetShowColumnMarker(true);
    Legend->SetShowColumnYValue(true);
    Legend->SetShowColumnYMax(true);
    Legend->SetColumnTitlesVisible(true);
    Legend->SetBackGroundTransparent(false);
    Legend->SetBackGroundColor(0x303030);
    Legend->SetWrapColDesiredCount(2);
    Legend->SetDrawRect(Rect(5, 5, 395, 120));
    // As wide as it asks to be, the way the layout places it.
    Legend->SetDrawRect(Rect(5, 5, 5 + Legend->GetRequiredWidth(Canvas()), 120));
    EXPECT_LE(Legend->GetDrawRect().Right, 500);
    Paint();
    // Writes the bitmap so a person can look at it; no pixel is checked.
    SaveTestPicture(m_bitmap, "iPlotLegend_picture.png");
}

// Three live channels of a meter over a data view with its grid, its axes and the legend,
// put together the way the paint pass paints them, for a person to look at.
TEST_F(LegendTest, PictureOfAPlot)
{
    TBitmap plot;
    plot.SetSize(640, 400);
    TCanvas& canvas = plot.Canvas();
    canvas.Brush().SetColor(clBlack);
    canvas.FillRect(Rect(0, 0, 640, 400));
    const TRect area = Rect(70, 20, 480, 340);
    // The host reports this rectangle as the data view.
    Host.DataView = area;
    m_xAxis->SetMinSpan(0, 60);
    m_xAxis->SetTitle("Time (s)");
    // Tracking is turned off so that the spans of 0..60 and 0..100 stay as set while points are
    // added.
    m_xAxis->SetTrackingEnabled(false);
    m_xAxis->SetDrawRect(Rect(area.Left, area.Bottom, area.Right, 395));
    m_yAxis->SetMinSpan(0, 100);
    m_yAxis->SetTitle("Absorbance (mAU)");
    m_yAxis->SetTrackingEnabled(false);
    m_yAxis->SetDrawRect(Rect(0, area.Top, area.Left, area.Bottom));
    m_xAxis->CalcTicks(canvas);
    m_yAxis->CalcTicks(canvas);
    TiPlotDataView view(&Host, Ignore(), Ignore(), Ignore(), Ignore());
    view.SetGridXAxisName("X");
    view.SetGridYAxisName("Y");
    view.SetDrawRect(area);
    view.SetBackgroundTransparent(false);
    view.DrawBackground(canvas);
    view.Draw(canvas, clBlack);
    const char* names[] = {"UV 254 nm", "Turbidity", "Temperature"};
    const TColor colors[] = {clRed, clLime, clYellow};
    // A fixed seed makes the noise, and so the picture, the same on every run.
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 1.5);
    for (int c = 0; c < 3; ++c) {
        TiPlotChannel& channel = AddChannel(names[c], colors[c]);
        channel.SetTitleText(names[c]);
        for (int i = 0; i <= 600; ++i) {
            const double t = i / 10.0;
            const double base = c == 0 ? 60 + 15 * std::sin(t / 8) : c == 1 ? 30 + t / 3 : 15 + 5 * std::cos(t / 5);
            channel.AddXY(t, base + noise(random));
        }
        // Each channel is clipped to the data view, and the saved DC is restored afterwards so the
        // next channel and the axes are not clipped.
        canvas.SaveDC();
        canvas.IntersectClipRect(Rect(area.Left, area.Top, area.Right + 1, area.Bottom + 1));
        channel.DrawSetup(canvas);
        channel.Draw(canvas, view.BackgroundColor());
        canvas.RestoreDC(-1);
    }
    m_xAxis->Draw(canvas, clBlack);
    m_yAxis->Draw(canvas, clBlack);
    Legend->SetShowColumnYValue(true);
    Legend->SetDrawRect(Rect(area.Right + 5, area.Top, 640, area.Top + 100));
    Legend->Draw(canvas, clBlack);
    // This is the only assertion; the rest builds the picture.
    EXPECT_TRUE(m_channels[0]->ReadyToDraw());
    SaveTestPicture(plot, "iPlotLegend_plot.png");
}
