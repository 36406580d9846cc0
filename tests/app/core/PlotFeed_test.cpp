/*
 * Tests the plot feed: laying out one channel per plotted column, adding each data line's points
 * to those channels, and writing channel titles for raw counts, power-user statistics and
 * engineering units. Each test sets column types, calls BuildPlotChannels to make the channels and
 * map columns to channel indexes, then feeds lines with FeedPlot. A fed line only marks its
 * titles; RefreshPlotTitles is what shows them, so most tests pair the two through FeedLine. The
 * option handlers, the plot title and the settings file are covered last.
 */
#include "tests/app/core/HostFakes.h"

#include "app/core/PlotFeed.h"

#include <cstdio>
#include <string>

namespace {

class PlotFeedTest : public HostFixture {
protected:
    // Gives columns 0, 1, 2… the listed types in order and sets the field count to how many were
    // listed; columns past that count keep whatever types they had.
    void Columns(std::initializer_list<TTypeCode> types)
    {
        int col = 0;
        for (TTypeCode t : types)
            s.Device.ColumnTypes[size_t(col++)] = t;
        s.Device.DataFieldCount = col;
    }

    // One line through the plot, with its titles refreshed as the input step's end does.
    void FeedLine(TPlotMode plotType)
    {
        FeedPlot(ctx, kMaxColumns, plotType);
        RefreshPlotTitles(ctx);
    }
};

TEST_F(PlotFeedTest, ChannelsFollowThePlottedColumns)
{
    s.Device.TypeWavelength[7] = 470;
    s.Device.TypeWavelength[8] = 532;
    s.Device.TypeColor[7] = RGB(0, 153, 255);
    Columns({TypeCode::FirstLambda, TypeCode::Counter, TypeCode::CHL, TypeCode::Lambda(2), TypeCode::VSF125});
    BuildPlotChannels(ctx);
    // The Counter column gets no channel, so five columns give four channels and later columns
    // shift down, e.g. column 3 lands on channel 2.
    ASSERT_EQ(plot.ChannelCount(), 4);
    // A wavelength title comes from that type's entry in TypeWavelength, here 470 for the first
    // lambda and 532 for the second.
    EXPECT_EQ(plot.Channels[0].Title, "470 nm");
    EXPECT_EQ(plot.Channels[0].Color, RGB(0, 153, 255));
    EXPECT_EQ(plot.Channels[1].Title, "CHL:");
    EXPECT_EQ(plot.Channels[1].Color, clFuchsia);
    EXPECT_EQ(plot.Channels[2].Title, "532 nm");
    EXPECT_EQ(plot.Channels[3].Title, "B125):");
    EXPECT_EQ(plot.Channels[3].Color, clRed);
    EXPECT_EQ(s.ColumnChannel[1], kNoChannel);
    EXPECT_EQ(s.ColumnChannel[3], 2);

    // With no data fields the rebuild drops every channel that was there.
    s.Device.DataFieldCount = 0;
    BuildPlotChannels(ctx);
    EXPECT_EQ(plot.ChannelCount(), 0);
}

TEST_F(PlotFeedTest, RawModePointsAndTitles)
{
    Columns({TypeCode::CHL, TypeCode::ITemp, TypeCode::IEngr, TypeCode::Counter});
    s.Device.EngrUnits = "ug/l";
    BuildPlotChannels(ctx);
    s.TypeValue[TypeCode::CHL] = 123.4;
    s.TypeValue[TypeCode::ITemp] = 2100;
    s.TypeValue[TypeCode::IEngr] = 3.14159;
    s.SampleX = 5;
    FeedLine(PlotMode::RawData);
    // Raw titles print the count with no decimals, so 123.4 shows as 123.
    EXPECT_EQ(plot.Channels[0].Title, "CHL: 123 Counts");
    EXPECT_EQ(plot.Channels[0].Points, (std::vector<std::pair<double, double>>{{5, 123.4}}));
    EXPECT_EQ(plot.Channels[1].Title, "iTemp: 2100 Counts");
    EXPECT_TRUE(plot.Channels[1].Points.empty());  // ITempPlot 0: title but no points
    // Engineering units text comes from the device's EngrUnits, with two decimals.
    EXPECT_EQ(plot.Channels[2].Title, "iEngr: 3.14 ug/l");

    s.TypeValue[TypeCode::CHL] = 99990;  // the no-value mark is never plotted
    FeedLine(PlotMode::RawData);
    // The count stays at one: the earlier point is kept and the marked value adds none.
    EXPECT_EQ(plot.Channels[0].Points.size(), 1u);
}

// A wavelength's raw title names it as "%3d nm" did, for wavelengths of any width and sign,
// with the count, the mean or the standard deviation after it.
TEST_F(PlotFeedTest, WavelengthRawTitlesReadAsPrintfWroteThem)
{
    // Widths of one, three and four digits, zero, negatives and both int extremes, so that padding
    // and sign follow "%3d".
    const int wavelengths[] = {412, 7, 0, 1234, -5, 2147483647, -2147483647 - 1, 99};
    Columns({TypeCode::Lambda(1), TypeCode::Lambda(2), TypeCode::Lambda(3), TypeCode::Lambda(4), TypeCode::Lambda(5),
             TypeCode::Lambda(6), TypeCode::Lambda(7), TypeCode::Lambda(8)});
    for (int i = 0; i < 8; ++i)
        s.Device.TypeWavelength[std::size_t(TypeCode::Lambda(i + 1))] = wavelengths[i];
    BuildPlotChannels(ctx);
    ASSERT_EQ(plot.ChannelCount(), 8);
    // Builds the expected title in two printf steps, the wavelength name first and then the whole
    // title around it.
    auto expected = [](const char* format, int wavelength, double value) {
        char name[64], title[128];
        std::snprintf(name, sizeof name, "%3d nm", wavelength);
        std::snprintf(title, sizeof title, format, name, value);
        return std::string(title);
    };
    for (int i = 0; i < 8; ++i)
        s.TypeValue[std::size_t(TypeCode::Lambda(i + 1))] = 1159.5 + i;
    FeedLine(PlotMode::RawData);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(plot.Channels[std::size_t(i)].Title, expected("%s: %1.0lf Counts", wavelengths[i], 1159.5 + i));
    s.PowerUser = true;
    s.StatMode = TitleStat::Mean;
    FeedLine(PlotMode::RawData);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(plot.Channels[std::size_t(i)].Title, expected("%s: %4.2lf Mean", wavelengths[i], 1159.5 + i));
    // Every line fed each channel the same value, so the deviation is exactly zero.
    s.StatMode = TitleStat::StdDev15;
    FeedLine(PlotMode::RawData);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(plot.Channels[std::size_t(i)].Title, expected("%s: %4.2lf stddev", wavelengths[i], 0.0));
}

TEST_F(PlotFeedTest, PowerUserTitlesShowStatistics)
{
    Columns({TypeCode::CHL});
    BuildPlotChannels(ctx);
    s.PowerUser = true;
    s.StatMode = TitleStat::Mean;
    // Two lines of 10 and 20 give a mean of 15.00.
    for (double v : {10.0, 20.0}) {
        s.TypeValue[TypeCode::CHL] = v;
        FeedLine(PlotMode::RawData);
    }
    EXPECT_EQ(plot.Channels[0].Title, "CHL: 15.00 Mean");
    // A third line adds another 20, so the deviation is not a round number; only the title's start
    // and unit are checked.
    s.StatMode = TitleStat::StdDev15;
    FeedLine(PlotMode::RawData);
    EXPECT_EQ(plot.Channels[0].Title.substr(0, 5), "CHL: ");
    EXPECT_NE(plot.Channels[0].Title.find(" stddev"), std::string::npos);
    s.StatMode = TTitleStat(7);  // no title at all
    plot.Channels[0].Title = "kept";
    FeedLine(PlotMode::RawData);
    EXPECT_EQ(plot.Channels[0].Title, "kept");
    // Outside power-user mode the statistic setting is ignored and the latest raw count is shown.
    s.PowerUser = false;
    FeedLine(PlotMode::RawData);
    EXPECT_EQ(plot.Channels[0].Title, "CHL: 20 Counts");
}

TEST_F(PlotFeedTest, EngineeringModeTitles)
{
    s.Device.TypeWavelength[7] = 470;
    Columns({TypeCode::FirstLambda, TypeCode::CHL, TypeCode::Pressure, TypeCode::PAR, TypeCode::VSF100});
    BuildPlotChannels(ctx);
    s.TypeBeta[7] = 0.00123;
    s.TypeBb[7] = 0.0045;
    s.EngValue[TypeCode::CHL] = 2.5;
    s.EngValue[TypeCode::Pressure] = 10.25;
    s.EngValue[TypeCode::PAR] = 1234.5;
    s.TypeVSF[TypeCode::VSF100] = 0.5;
    // Pressure gets points only when PresPlot is set; the test checks this below.
    s.PresPlot = 1;
    FeedLine(PlotMode::EngrUnits);
    // Beta titles take TypeBeta with four decimals, so 0.00123 shows as 0.0012.
    EXPECT_EQ(plot.Channels[0].Title, "Beta 470 : 0.0012");
    EXPECT_EQ(plot.Channels[1].Title, "CHL: 2.50 ug/l");
    EXPECT_EQ(plot.Channels[2].Title, "Pres: 10.2 dbar");
    EXPECT_EQ(plot.Channels[2].Points.size(), 1u);
    EXPECT_EQ(plot.Channels[3].Title, "PAR: 1234.5000 umol photons/m2/s");
    EXPECT_EQ(plot.Channels[4].Title, "B(100): 0.5000 1/(m.ster)");
    // Total backscatter switches the title and the plotted point to TypeBb.
    s.BetaSelect = BetaKind::TotalBackscatter;
    FeedLine(PlotMode::EngrUnits);
    EXPECT_EQ(plot.Channels[0].Title, "bb 470: 0.0045");
    EXPECT_EQ(plot.Channels[0].Points.back().second, 0.0045);
    // A selection outside the known kinds falls back to an "Invalid" title with the raw value in
    // "%f" form.
    s.BetaSelect = TBetaKind(9);
    s.TypeValue[7] = 12;
    FeedLine(PlotMode::EngrUnits);
    EXPECT_EQ(plot.Channels[0].Title, "Invalid 470: 12.000000 ");
}

// Lines only mark their titles: a refresh shows the newest line's, and a line that sets no
// title leaves the one of the line before it.
TEST_F(PlotFeedTest, ARefreshShowsTheNewestTitles)
{
    Columns({TypeCode::CHL});
    BuildPlotChannels(ctx);
    s.PowerUser = true;
    for (double v : {10.0, 20.0}) {
        s.TypeValue[TypeCode::CHL] = v;
        FeedPlot(ctx, kMaxColumns, PlotMode::RawData);
    }
    // Without a refresh the title is still the one the layout gave.
    EXPECT_EQ(plot.Channels[0].Title, "CHL:");
    // This selection sets no title, so the refresh below shows the previous line's title even
    // though all three lines were plotted.
    s.StatMode = TTitleStat(7);
    s.TypeValue[TypeCode::CHL] = 30;
    FeedPlot(ctx, kMaxColumns, PlotMode::RawData);
    RefreshPlotTitles(ctx);
    EXPECT_EQ(plot.Channels[0].Title, "CHL: 20 Counts");
    EXPECT_EQ(plot.Channels[0].Points.size(), 3u);
    plot.Channels[0].Title = "kept";
    RefreshPlotTitles(ctx);  // nothing new since
    EXPECT_EQ(plot.Channels[0].Title, "kept");

    // This line would set a title, but the rebuild below discards it, so the refresh shows the
    // layout title again.
    s.StatMode = TitleStat::None;
    FeedPlot(ctx, kMaxColumns, PlotMode::RawData);
    BuildPlotChannels(ctx);  // a new layout drops what the old channels were to show
    RefreshPlotTitles(ctx);
    EXPECT_EQ(plot.Channels[0].Title, "CHL:");
}

TEST_F(PlotFeedTest, StaleChannelIndexesAreSkipped)
{
    Columns({TypeCode::CHL, TypeCode::NTU});
    BuildPlotChannels(ctx);
    plot.RemoveAllChannels();  // e.g. a property file replaced the channels
    // Feeding must not touch or recreate channels whose indexes no longer exist.
    FeedLine(PlotMode::RawData);
    EXPECT_EQ(plot.ChannelCount(), 0);
}

TEST_F(PlotFeedTest, OptionHandlersClearThePlot)
{
    // Each handler reads its combo box index from the fake UI and stores the setting in the host
    // state.
    ui.Indexes["BBPlotCB"] = 2;
    BBPlotCBChange(ctx);
    EXPECT_EQ(s.BetaSelect, 2);
    ui.Indexes["StdDevCB"] = 3;
    StdDevCBChange(ctx);
    EXPECT_EQ(s.StatMode, 0);  // only in power-user mode
    EXPECT_EQ(plot.Clears, 1);
    s.PowerUser = true;
    StdDevCBChange(ctx);
    EXPECT_EQ(s.StatMode, 60);
    ui.Indexes["iTempCB"] = 1;
    iTempCBChange(ctx);
    ui.Indexes["xTempCB"] = 1;
    xTempCBChange(ctx);
    ui.Indexes["PresCB"] = 1;
    PresCBChange(ctx);
    // Index 1 on each of the three toggles sets its flag to 1.
    EXPECT_EQ(s.ITempPlot + s.XTempPlot + s.PresPlot, 3);

    s.PresenceCounts[8] = 1;
    ui.Indexes["PlotTypeCB"] = 1;
    PlotTypeCBChange(ctx);
    EXPECT_EQ(s.PlotType, 1);
    EXPECT_TRUE(ui.IsVisible("BBPlotCB"));
    // Switching to engineering units resets the Y axis to the range 0 to 1.
    EXPECT_EQ(plot.YMin, 0.0);
    EXPECT_EQ(plot.YSpan, 1.0);
    ui.Indexes["PlotTypeCB"] = 0;
    plot.YMin = 5;
    PlotTypeCBChange(ctx);
    EXPECT_FALSE(ui.IsVisible("BBPlotCB"));
    EXPECT_EQ(plot.YMin, 5);  // "Raw Data" leaves the axis
    plot.YAxes = 0;
    ui.Indexes["PlotTypeCB"] = 1;
    PlotTypeCBChange(ctx);  // a plot without Y axes is left alone
    EXPECT_EQ(plot.Clears, 8);
}

TEST_F(PlotFeedTest, TitleAndSettingsFile)
{
    s.Device.SensorName = "ZUV-FL";
    // PreparePlot takes the plot title from the device's sensor name; SetPlotTitle sets it again
    // after the name changes.
    PreparePlot(ctx);
    EXPECT_EQ(plot.Title, "ZUV-FL");
    s.Device.SensorName = "Other";
    SetPlotTitle(ctx);
    EXPECT_EQ(plot.Title, "Other");
    SavePlotSettings(ctx);
    // Saving writes all settings to one fixed file name.
    EXPECT_TRUE(plot.SaveAll);
    EXPECT_EQ(plot.Saved, (std::vector<std::string>{"zuvpravix.rbs"}));
}

}  // namespace
