/*
 * Drives the chart from the device's column layout. BuildPlotChannels gives each plottable column
 * a channel in column order and resets the titles. FeedPlot then adds each data line's points in
 * raw or engineering mode, and only marks channel titles stale with their values.
 * RefreshPlotTitles renders the stale titles once per input step. ColumnChannel and ChannelTitles
 * in HostState tie the three together. The combo-box handlers change the shared plot choices and
 * clear the chart's data.
 */
#include "app/core/PlotFeed.h"

#include "app/core/CFormat.h"
#include "app/core/DeviceQuantities.h"
#include "app/core/EngineeringUnits.h"
#include "app/core/HostContext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// A bare name, so it is read and written in the current directory.
const char* const kPlotSettingsFile = "zuvpravix.rbs";

namespace {

using namespace TypeCode;

struct TChannelLook {
    TColor Color;
    const char* Title;
};

// The colour and first title of a plotted type; Title null when the type gets no channel.
TChannelLook LookOf(const HostState& s, TTypeCode t)
{
    // Wavelength types take their colour from the device file, and other types from their quantity
    // entry.
    if (IsLambda(t))
        return {s.Device.TypeColor[t], "%3d nm"};
    const TDeviceQuantity* q = QuantityOf(t);
    return q ? TChannelLook{q->PlotColor, q->PlotTitle} : TChannelLook{clBlack, nullptr};
}

bool PlotSwitchOff(const HostState& s, TTypeCode t)
{
    // An index of 0 on iTempCB, xTempCB or PresCB keeps that quantity off the chart, though its
    // title still updates.
    return (t == ITemp && s.ITempPlot == 0) || (t == XTemp && s.XTempPlot == 0) || (t == Pressure && s.PresPlot == 0);
}

void SetTitle(THostContext& ctx, int channel, const std::string& text)
{
    // Empty text and channels the chart does not have are skipped.
    if (!text.empty() && channel >= 0 && channel < ctx.plot.ChannelCount())
        ctx.plot.SetChannelTitleText(channel, text);
}

// A power user's raw titles show the recent mean or standard deviation instead of the count;
// any other statistics choice leaves the titles as they stand.
bool ShowsStat(const TChannelTitleSource& src)
{
    return src.PowerUser && (src.StatMode == TitleStat::Mean || src.StatMode == TitleStat::StdDev15 ||
                             src.StatMode == TitleStat::StdDev60);
}

bool HasRawTitle(const TChannelTitleSource& src)
{
    // A non-power user always gets raw count titles, while a power user's titles stay unchanged
    // under any statistic that ShowsStat does not cover.
    return !src.PowerUser || src.StatMode == TitleStat::None || ShowsStat(src);
}

// Only raw titles show a type's history, so types that never get one keep none.
bool KeepsHistory(TTypeCode t)
{
    const TDeviceQuantity* q = IsLambda(t) ? nullptr : QuantityOf(t);
    return IsLambda(t) || (q && q->RawName);
}

std::string RawTitle(const HostState& s, const TChannelTitleSource& src)
{
    const TTypeCode t = src.Type;
    // A wavelength's name, "%3d nm", is written in place: the titles are made at every input step.
    char wavelength[kShortFixedRoom + sizeof " nm"];
    const char* name = IsLambda(t) ? wavelength : QuantityOf(t)->RawName;
    // The " nm" is copied, terminator included, to where WriteShortWhole stopped, so the name is
    // the wavelength's digits followed by " nm".
    if (IsLambda(t))
        std::memcpy(WriteShortWhole(wavelength, s.Device.TypeWavelength[t], 3), " nm", sizeof " nm");
    if (ShowsStat(src))
        return QuickFormat(src.StatMode == TitleStat::Mean ? "%s: %4.2lf Mean" : "%s: %4.2lf stddev", src.Stat, name);
    if (t == IEngr)
        return QuickFormat("%s: %4.2lf ", src.Value, name) + s.Device.EngrUnits;
    return QuickFormat("%s: %1.0lf Counts", src.Value, name);
}

std::string EngineeringTitle(const HostState& s, const TChannelTitleSource& src)
{
    const TTypeCode t = src.Type;
    if (!IsLambda(t))
        return QuickFormat(QuantityOf(t)->EngrTitle, src.Value, s.Device.EngrUnits.c_str());
    static constexpr const char* kLambdaTitles[] = {"Beta %3d : %6.4lf", "Betap %3d: %6.4lf", "bbp %3d: %6.4lf",
                                                    "bb %3d: %6.4lf"};
    // A selection outside the four kinds, such as -1, gets the "Invalid" title.
    const bool known = src.BetaSelect >= BetaKind::Beta && src.BetaSelect <= BetaKind::TotalBackscatter;
    return QuickFormat(known ? kLambdaTitles[src.BetaSelect] : "Invalid %3d: %1lf ", src.Value, "",
                       s.Device.TypeWavelength[t]);
}

TChannelTitleSource TitleSourceOf(const HostState& s, TPlotMode plotType, TTypeCode t)
{
    TChannelTitleSource src;
    src.Type = t;
    src.PlotType = plotType;
    src.StatMode = s.StatMode;
    src.BetaSelect = s.BetaSelect;
    src.PowerUser = s.PowerUser;
    return src;
}

// Marks a channel's title stale with the line's values. Written field by field where the title
// is kept: a record assembled aside in small pieces and copied in as a block makes the copy
// wait for the pieces, once for every channel of every line.
void MarkTitle(TChannelTitleSource& title, const TChannelTitleSource& src, double value, double stat)
{
    title.Stale = true;
    title.Type = src.Type;
    title.PlotType = src.PlotType;
    title.Value = value;
    title.Stat = stat;
    title.StatMode = src.StatMode;
    title.BetaSelect = src.BetaSelect;
    title.PowerUser = src.PowerUser;
}

// Raw mode: Y of one column, and its title's values.
double FeedRaw(THostContext& ctx, TTypeCode t, int ch)
{
    HostState& s = ctx.s;
    const TDeviceQuantity* q = IsLambda(t) ? nullptr : QuantityOf(t);
    // Types with no raw name get neither a title nor a point in raw mode.
    if (!IsLambda(t) && (!q || !q->RawName))
        return kNoValue;
    const TChannelTitleSource src = TitleSourceOf(s, PlotMode::RawData, t);
    // The statistic is computed only when the title shows it, and the title is marked even when
    // the plot switch hides the point.
    if (HasRawTitle(src))
        MarkTitle(s.ChannelTitles[std::size_t(ch)], src, s.TypeValue[t],
                  ShowsStat(src) ? HistoryStat(s, t, s.StatMode) : 0);
    return PlotSwitchOff(s, t) ? kNoValue : s.TypeValue[t];
}

double LambdaY(const HostState& s, TTypeCode t)
{
    switch (s.BetaSelect) {
    case BetaKind::Beta: return s.TypeBeta[t];
    case BetaKind::ParticleBeta: return s.TypeBetap[t];
    case BetaKind::ParticleBackscatter: return s.TypeBbp[t];
    case BetaKind::TotalBackscatter: return s.TypeBb[t];
    default: return s.TypeValue[t];
    }
}

// Engineering mode: Y of one column, and its title's value.
double FeedEngineering(THostContext& ctx, TTypeCode t, int ch)
{
    HostState& s = ctx.s;
    double y = kNoValue;
    double value = 0;
    if (IsLambda(t)) {
        // Wavelength columns plot the selected scattering value, or TypeValue for an unknown
        // selection, and ignore the plot switches.
        y = value = LambdaY(s, t);
    } else if (const TDeviceQuantity* q = QuantityOf(t); q && q->EngrTitle) {
        // VSF types plot their TypeVSF value instead of EngValue.
        value = IsVSF(t) ? s.TypeVSF[t] : s.EngValue[t];
        y = PlotSwitchOff(s, t) ? kNoValue : value;
    } else {
        return kNoValue;
    }
    MarkTitle(s.ChannelTitles[std::size_t(ch)], TitleSourceOf(s, PlotMode::EngrUnits, t), value, 0);
    return y;
}

void ClearPlot(THostContext& ctx) { ctx.plot.ClearAllData(); }

bool LambdaPresent(const HostState& s)
{
    for (int t = FirstLambda; t <= LastLambda; ++t)
        if (s.PresenceCounts[t] > 0)
            return true;
    return false;
}

}  // namespace

void BuildPlotChannels(THostContext& ctx)
{
    HostState& s = ctx.s;
    ctx.plot.RemoveAllChannels();
    s.ColumnChannel.fill(kNoChannel);
    s.ChannelTitles.fill({});
    if (s.Device.DataFieldCount == 0)
        return;
    // Channels are numbered over plottable columns only. If column 0 has no plot title and columns
    // 1 and 2 do, those get channels 0 and 1, and ColumnChannel[0] stays kNoChannel.
    int next = 0;
    for (int col = 0; col < kMaxColumns; ++col) {
        const TTypeCode t = s.Device.ColumnTypes[col];
        if (t < 0 || t >= kTypeCount)
            continue;
        TChannelLook look = LookOf(s, t);
        if (!look.Title)
            continue;
        ctx.plot.AddChannel();
        ctx.plot.SetChannelColor(next, look.Color);
        ctx.plot.SetChannelTitleText(next, IsLambda(t) ? CFormat(look.Title, s.Device.TypeWavelength[t]) : look.Title);
        s.ColumnChannel[col] = next++;
    }
}

void FeedPlot(THostContext& ctx, int columnCount, TPlotMode plotType)
{
    HostState& s = ctx.s;
    const int channels = std::min(ctx.plot.ChannelCount(), kMaxColumns);
    // The loop stops at the first listed column at or beyond columnCount.
    for (const auto [col, t] : s.QuantityColumns()) {
        if (col >= columnCount)
            break;
        // History is pushed before the channel check, so columns without a channel keep their
        // statistics current.
        if (KeepsHistory(t))
            PushHistory(s, t, s.TypeValue[t]);
        int ch = s.ColumnChannel[col];
        // Columns without a channel (or whose channel a property-file load removed) draw nothing.
        if (ch < 0 || ch >= channels)
            continue;
        double y = kNoValue;
        if (plotType == PlotMode::RawData)
            y = FeedRaw(ctx, t, ch);
        else if (plotType == PlotMode::EngrUnits)
            y = FeedEngineering(ctx, t, ch);
        // Only values below kPlotLimit are added; a plot mode that is neither raw nor engineering
        // adds nothing.
        if (y < kPlotLimit)
            ctx.plot.ChannelAddXY(ch, s.SampleX, y);
    }
}

void RefreshPlotTitles(THostContext& ctx)
{
    HostState& s = ctx.s;
    for (int ch = 0; ch < kMaxColumns; ++ch) {
        TChannelTitleSource& src = s.ChannelTitles[std::size_t(ch)];
        if (!src.Stale)
            continue;
        // Cleared before rendering, so each title renders once per step however many lines marked
        // it.
        src.Stale = false;
        SetTitle(ctx, ch, src.PlotType == PlotMode::RawData ? RawTitle(s, src) : EngineeringTitle(s, src));
    }
}

void PreparePlot(THostContext& ctx)
{
    ctx.plot.RemoveAllChannels();
    ctx.plot.SetTitleText(ctx.s.Device.SensorName);
}

void SetPlotTitle(THostContext& ctx)
{
    if (ctx.plot.TitleText() != ctx.s.Device.SensorName)
        ctx.plot.SetTitleText(ctx.s.Device.SensorName);
}

void SavePlotSettings(THostContext& ctx)
{
    ctx.plot.SetOptionSaveAllProperties(true);
    ctx.plot.SavePropertiesToFile(kPlotSettingsFile);
}

void LoadPlotSettings(THostContext& ctx)
{
    struct stat st {};
    // A missing settings file is skipped and the chart keeps its current properties.
    if (::stat(kPlotSettingsFile, &st) == 0)
        ctx.plot.LoadPropertiesFromFile(kPlotSettingsFile);
}

void BBPlotCBChange(THostContext& ctx)
{
    // The index is cast unchecked; one outside the four kinds plots TypeValue under "Invalid"
    // titles.
    ctx.s.BetaSelect = TBetaKind(ctx.ui.GetItemIndex("BBPlotCB"));
    ClearPlot(ctx);
}

void StdDevCBChange(THostContext& ctx)
{
    // Non-power users change nothing, not even the chart's data. An index outside 0 to 3 keeps the
    // mode but still clears the chart.
    if (!ctx.s.PowerUser)
        return;
    static constexpr TTitleStat kModes[] = {TitleStat::None, TitleStat::Mean, TitleStat::StdDev15, TitleStat::StdDev60};
    int index = ctx.ui.GetItemIndex("StdDevCB");
    if (index >= 0 && index < 4)
        ctx.s.StatMode = kModes[index];
    ClearPlot(ctx);
}

void iTempCBChange(THostContext& ctx)
{
    ctx.s.ITempPlot = ctx.ui.GetItemIndex("iTempCB");
    ClearPlot(ctx);
}

void xTempCBChange(THostContext& ctx)
{
    ctx.s.XTempPlot = ctx.ui.GetItemIndex("xTempCB");
    ClearPlot(ctx);
}

void PresCBChange(THostContext& ctx)
{
    ctx.s.PresPlot = ctx.ui.GetItemIndex("PresCB");
    ClearPlot(ctx);
}

void PlotTypeCBChange(THostContext& ctx)
{
    const TPlotMode mode = TPlotMode(ctx.ui.GetItemIndex("PlotTypeCB"));
    ctx.s.PlotType = mode;
    // BBPlotCB shows only in engineering mode and only when some wavelength type has a positive
    // presence count. Entering engineering mode also resets the first Y axis to span 0 to 1.
    ctx.ui.SetVisible("BBPlotCB", LambdaPresent(ctx.s) && mode == PlotMode::EngrUnits);
    if (mode == PlotMode::EngrUnits && ctx.plot.YAxisCount() > 0) {
        ctx.plot.SetYAxisMin(0, 0.0);
        ctx.plot.SetYAxisSpan(0, 1.0);
    }
    ClearPlot(ctx);
}
