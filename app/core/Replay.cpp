/*
 * Switches input between the live meter and replay of a recorded raw file, and reads the replay a
 * line at a time. Opening a file sets replay mode but leaves it paused; choosing live data drops
 * the file and restores the live timer. At the end of the file, reading dispatches any unfinished
 * line, pauses and rewinds, so the next start replays from the top.
 */
#include "app/core/Replay.h"

#include "app/core/HostContext.h"
#include "app/core/InputPath.h"

void ReplayRawFileClick(THostContext& ctx)
{
    HostState& s = ctx.s;
    auto path = ctx.dialogs.OpenFile({"Open Replay File", "raw", "Raw Files (*.raw)|*.raw|All Files (*.*)|*.*", false});
    if (!path)
        return;
    s.ReplayPath = *path;
    s.ReplayFile.reset();
    // Binary: replayed lines keep their CR, so a re-recording is byte-identical.
    s.ReplayFile.reset(std::fopen(path->c_str(), "rb"));
    if (!s.ReplayFile)
        return;
    s.ReplayRunning = false;
    s.ReplayMode = true;
    ctx.ui.SetChecked("RealTimeData", false);
    ctx.ui.SetChecked("ReplayRawFile", true);
    ctx.ui.SetText("BTStopData", "Stop Replay");
    ctx.ui.SetText("BTStartData", "Start Replay");
    ctx.ui.SetTimerInterval(kReplayInterval);
}

void RealTimeDataClick(THostContext& ctx)
{
    HostState& s = ctx.s;
    s.ReplayRunning = false;
    s.ReplayMode = false;
    s.ReplayFile.reset();
    ctx.ui.SetChecked("RealTimeData", true);
    ctx.ui.SetChecked("ReplayRawFile", false);
    ctx.ui.SetText("BTStopData", "Stop Data");
    ctx.ui.SetText("BTStartData", "Start Data");
    ctx.ui.SetTimerInterval(kLiveInterval);
}

std::string ReadReplayLine(THostContext& ctx)
{
    HostState& s = ctx.s;
    std::FILE* f = s.ReplayFile.get();
    if (!f)
        return {};
    // feof turns true only after a getc has run past the end, so the last full line is returned
    // first and the following call lands here.
    if (std::feof(f)) {
        // A last line without line end is still a line.
        if (s.LineLength > 0)
            DispatchPendingLine(ctx);
        s.ReplayRunning = false;
        std::rewind(f);
        return {};
    }
    std::string line;
    int c;
    // A longer line is split: a 150-byte line comes back as 98 bytes, then the remaining 52 on the
    // next call.
    while (line.size() < size_t(kReplayLineLength) && (c = std::getc(f)) != EOF) {
        line += char(c);
        if (c == '\n')
            break;
    }
    return line;
}
