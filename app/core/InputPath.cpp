/*
 * Runs one input step and carries its bytes on to the rest of the host. PollInput first rebuilds
 * the plot channels when a set-up is pending. It then takes either one replayed line or up to 1000
 * port bytes, and ends by rendering stale plot titles and flushing the record files. Every chunk
 * goes, in this order, to the raw record, the raw-data pane and the line builder. Each complete
 * line is tried as a data line first and otherwise handed to the meter-reply parser. Line and pane
 * progress live in HostState, so a line can span chunks and steps.
 */
#include "app/core/InputPath.h"

#include "app/core/CFormat.h"
#include "app/core/DataLine.h"
#include "app/core/DeviceLayout.h"
#include "app/core/EngineeringUnits.h"
#include "app/core/HostContext.h"
#include "app/core/MeterProtocol.h"
#include "app/core/PlotFeed.h"
#include "app/core/Recording.h"
#include "app/core/Replay.h"
#include "app/core/SerialLink.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// A byte the runs of BuildLines stop at: a line end, a carriage return, a NUL, or a character
// beyond the line's room, which restarts the line.
void TakeByte(THostContext& ctx, char c)
{
    HostState& s = ctx.s;
    if (c == '\n') {
        DispatchPendingLine(ctx);
    } else if (c != '\r') {
        // A NUL counts here but is not stored. Trace with LineLength 248 and the chunk "abcde\n":
        // BuildLines appends "ab" (room 2) and hands 'c' to TakeByte. The count reaches 251, so
        // the buffer is cleared with the warning and 'c' is stored. Then "de" follows, and the LF
        // dispatches "cde".
        if (++s.LineLength > kMaxLineLength) {
            s.LineBuffer.clear();
            s.LineLength = 0;
            if (!s.OverflowWarned) {
                s.OverflowWarned = true;
                ctx.ShowWarning("Input Buffer Overflow", "Check Baud Rate");
            }
        }
        if (c != '\0')
            s.LineBuffer += c;
    }
}

// Builds and dispatches the lines; their plot titles are left for the step's end. Plain
// characters go into the line a run at a time, as far as its room allows.
void BuildLines(THostContext& ctx, std::string_view bytes)
{
    HostState& s = ctx.s;
    if (bytes.empty())
        return;
    s.TotalBytesRead += long(bytes.size());
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        const std::ptrdiff_t room = std::max(0, kMaxLineLength - s.LineLength);
        const char* const limit = at + std::min(end - at, room);
        const char* stop = at;
        while (stop < limit && *stop != '\n' && *stop != '\r' && *stop != '\0')
            ++stop;
        s.LineBuffer.append(at, stop);
        s.LineLength += int(stop - at);
        // stop below end means the scan halted on a CR, LF or NUL, or on the first byte past the
        // room, and TakeByte handles that one byte.
        if (stop < end)
            TakeByte(ctx, *stop++);
        at = stop;
    }
}

void ProcessChunk(THostContext& ctx, std::string_view bytes)
{
    WriteRawRecord(ctx, bytes);
    ShowRawInMemo(ctx, bytes);
    BuildLines(ctx, bytes);
}

void AddPaneLine(THostContext& ctx)
{
    if (ctx.ui.MemoLineCount() > kMemoMaxLines)
        ctx.ui.MemoDeleteFirstLine();
    ctx.ui.MemoAppendLine(ctx.s.MemoLine);
    ctx.s.MemoLine.clear();
}

void DispatchLine(THostContext& ctx, const std::string& line)
{
    // The corrections and unit computation run before FeedPlot, whose engineering mode reads
    // EngValue and TypeVSF.
    if (ParseDataLine(ctx, line)) {
        ctx.s.DateLabelsDirty = true;
        UpdateSampleRate(ctx);
        ApplyReferenceCorrection(ctx.s);
        ComputeEngineeringUnits(ctx.s, ctx.ui.GetChecked("R_PARWater"));
        FeedPlot(ctx, kMaxColumns, ctx.s.PlotType);
        WriteEngrRecord(ctx);
    } else {
        ParseMeterReply(ctx, line);
    }
}

// One line of the replay file per step, while the replay runs.
void PollReplay(THostContext& ctx)
{
    if (!ctx.s.ReplayRunning)
        return;
    std::string line = ReadReplayLine(ctx);
    if (line.empty())
        ctx.ui.SetText("BTStartData", "Start Replay");
    else
        ProcessChunk(ctx, line);
}

// Several reads per step, so a saturated line at 38400 baud never overruns the port.
void PollPort(THostContext& ctx)
{
    int taken = 0;
    // Each read takes at most kReadChunk bytes, the last one trimmed to what is left of the
    // 1000-byte allowance; the first empty read ends the step early.
    while (taken < kMaxBytesPerTick) {
        char chunk[kReadChunk];
        std::size_t n = ReadComm(ctx, chunk, std::size_t(std::min(kReadChunk, kMaxBytesPerTick - taken)));
        if (n == 0)
            break;
        taken += int(n);
        ProcessChunk(ctx, std::string_view(chunk, n));
    }
}

}  // namespace

void PollInput(THostContext& ctx)
{
    HostState& s = ctx.s;
    // The channels are rebuilt before any byte of this step is fed, so no data line meets a stale
    // column-to-channel map.
    if (s.PlotSetupPending) {
        s.PlotSetupPending = false;
        ApplyDeviceLayout(ctx);
        BuildPlotChannels(ctx);
    }
    if (s.ReplayMode)
        PollReplay(ctx);
    else
        PollPort(ctx);
    RefreshPlotTitles(ctx);
    FlushRecordFiles(ctx);
}

void ShowRawInMemo(THostContext& ctx, std::string_view bytes)
{
    HostState& s = ctx.s;
    for (char c : bytes) {
        if (c == '\n')
            continue;
        if (c == '\r') {
            AddPaneLine(ctx);
            s.MemoLineLength = 0;
            continue;
        }
        if (c != '\0')
            s.MemoLine += c;
        // The count rises after the character is stored, so a pane line wraps at its 121st counted
        // character; a NUL counts but is not stored.
        if (++s.MemoLineLength > kMemoLineLength) {
            AddPaneLine(ctx);
            s.MemoLineLength = 0;
        }
    }
}

void AssembleLines(THostContext& ctx, std::string_view bytes)
{
    BuildLines(ctx, bytes);
    RefreshPlotTitles(ctx);
}

void DispatchPendingLine(THostContext& ctx)
{
    HostState& s = ctx.s;
    s.LineLength = 0;
    std::string line;
    // The line is moved out, so LineBuffer is empty while it is dispatched; if the dispatch left
    // text there, that text is kept and this storage is dropped.
    line.swap(s.LineBuffer);
    DispatchLine(ctx, line);
    // The next line is assembled in this one's storage rather than grown afresh.
    if (s.LineBuffer.empty()) {
        line.clear();
        s.LineBuffer.swap(line);
    }
    s.OverflowWarned = false;
}

void UpdateSampleRate(THostContext& ctx)
{
    HostState& s = ctx.s;
    if (s.RateLineCount < 0) {
        s.RateWindow = 5;
        s.TickCount = 1;
        s.RateTickMark = 1;
    }
    if (++s.RateLineCount < s.RateWindow)
        return;
    int ticks = s.TickCount - s.RateTickMark;
    s.RateTickMark = s.TickCount;
    // Each tick counts as 0.055 s. 10 ticks over 5 lines give 0.11 s, or 9.09 Hz, which is above
    // 5.5 Hz, so the next window is 10 lines. 50 ticks over 5 lines give 0.55 s, 1.82 Hz and a
    // window of int(18.2) = 18 lines. A period of 0.005 s or less reports 0.01 Hz.
    float period = float(ticks * 0.055 / s.RateWindow);
    float rate = period > 0.005f ? 1.0f / period : 0.01f;
    s.RateWindow = rate > 5.5f ? 10 : std::max(5, int(10 * rate));
    s.RateLineCount = 0;
    std::string text = s.ReplayMode ? "Replay" : QuickFormat("Sample Rate: %4.2f Hz", double(rate));
    if (text == s.RateText)
        return;
    ctx.ui.SetText("LBHz1", text);
    ctx.ui.SetText("LBHz2", text);
    s.RateText = std::move(text);
}
