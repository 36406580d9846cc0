#pragma once
// The live plot: one channel per plotted column, one point per channel and accepted line,
// channel titles carrying the current value, and the plot choices of the "Plot Data" page.
// A line's titles are only marked for refreshing: the input step refreshes them once at its
// end, before the plot can paint again, so titles cost nothing per line and are never seen stale.

#include "app/core/HostState.h"

#include <string>

struct THostContext;

constexpr double kNoValue = 99999.0;
constexpr double kPlotLimit = 99990.0;  // values at or above it are never plotted

void BuildPlotChannels(THostContext& ctx);
void FeedPlot(THostContext& ctx, int columnCount, TPlotMode plotType);
// Formats the titles the lines since the last refresh left stale.
void RefreshPlotTitles(THostContext& ctx);
void PreparePlot(THostContext& ctx);
void SetPlotTitle(THostContext& ctx);
void SavePlotSettings(THostContext& ctx);
void LoadPlotSettings(THostContext& ctx);

void BBPlotCBChange(THostContext& ctx);
void StdDevCBChange(THostContext& ctx);
void iTempCBChange(THostContext& ctx);
void xTempCBChange(THostContext& ctx);
void PresCBChange(THostContext& ctx);
void PlotTypeCBChange(THostContext& ctx);

extern const char* const kPlotSettingsFile;  // "zuvpravix.rbs"
