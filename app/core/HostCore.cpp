/*
 * Drives the host from three window timers. The 55 ms tick first resets the plot and device, then
 * sends the setup request once its countdown reaches 1, then either receives a log chunk or polls
 * input, and finally redraws the date labels when marked dirty. The 500 ms tick turns received
 * flags and meter fields into setup labels. The 1 s tick restores the saved state once, then shows
 * byte counts, recording state and receive status.
 */
#include "app/core/HostCore.h"

#include "app/core/CFormat.h"
#include "app/core/InputPath.h"
#include "app/core/LogDownload.h"
#include "app/core/MeterCommands.h"
#include "app/core/PlotFeed.h"
#include "app/core/Replay.h"
#include "app/core/StateFile.h"

const char* const kPowerUserPassword = "MarbleKey";

namespace {
constexpr int kMemoryBlocks = 4095;
constexpr int kBlockBytes = 264;

std::string StorageText(const char* label, int blocks)
{
    // Kilobytes cut toward zero; the percentage in floating point.
    long kilobytes = long(blocks) * kBlockBytes / 1024;
    return CFormat("%s:  %1ld K  %4.1f %%", label, kilobytes, blocks / double(kMemoryBlocks) * 100);
}
}  // namespace

// m_state is declared before m_warnings and m_ctx, so it already exists when both are built from
// it.
THostCore::THostCore(IHostUi& ui, IHostPlot& plot, ISerialPort& port, IFileDialogs& dialogs)
    : m_warnings(m_state.WarningDepth), m_ctx{m_state, ui, plot, port, dialogs, m_warnings}
{
}

void THostCore::ShowDateTimeTexts()
{
    const HostState& s = m_state;
    // A first date field of 99 makes the meter label show the line counter in place of a date.
    std::string meter = s.MeterDate[0] == 99
                            ? CFormat("ZUV:  %1.0lf", s.LineCounter)
                            : CFormat("ZUV:   %02d/%02d/%02d  %02d:%02d:%02d", s.MeterDate[0], s.MeterDate[1],
                                      s.MeterDate[2], s.MeterTime[0], s.MeterTime[1], s.MeterTime[2]);
    const auto& h = s.HostClock;
    m_ctx.ui.SetText("LBZUVDandT", meter);
    // HostClock holds hour, minute, second, day, month, year, so this prints month/day/year and
    // then the time.
    m_ctx.ui.SetText("LBHostDandT",
                     CFormat("Host:  %02d/%02d/%02d  %02d:%02d:%02d", h[4], h[3], h[5], h[0], h[1], h[2]));
}

void THostCore::FirstTick55()
{
    HostState& s = m_state;
    IHostUi& ui = m_ctx.ui;
    ui.SetText("Form1", CFormat("ZUV View:  v1.20 2009-Mar-11   ZUV: %s", " "));
    PreparePlot(m_ctx);
    ui.SetItemIndex("CBAnalogRange", 1);
    ui.SetVisible("TSFLSetup", false);
    ui.SetVisible("TSPARSetup", s.PresenceCounts[TypeCode::PAR] > 0);
    ui.SetVisible("TSNTUSetup", s.PresenceCounts[TypeCode::NTU] > 0);
    // Scales of 1 and offsets of 0 leave each type's values as they come.
    s.Device.TypeScale.fill(1.0);
    s.Device.TypeOffset.fill(0.0);
    s.Device.RefBaseline.fill(-9999.9);  // no baseline is captured until a device file is loaded
    s.Device.Theta = 117 * 3.1415 / 180;
}

void THostCore::Timer55msTimer()
{
    HostState& s = m_state;
    if (s.FirstTick55) {
        s.FirstTick55 = false;
        FirstTick55();
    }
    ++s.TickCount;
    // The countdown starts at 10, so the request goes out on the tenth tick, the one that finds it
    // at 1, and then it stays at 0.
    if (s.SetupRequestCountdown != 0) {
        if (s.SetupRequestCountdown == 1)
            BTGetSetupClick(m_ctx);
        --s.SetupRequestCountdown;
    }
    // A log download and input polling never run on the same tick.
    if (s.Receiving)
        ReceiveLogChunk(m_ctx);
    else
        PollInput(m_ctx);
    CheckReceiveSilence(m_ctx);
    if (s.DateLabelsDirty) {
        s.DateLabelsDirty = false;
        ShowDateTimeTexts();
    }
}

int THostCore::Timer55msInterval() const { return m_state.ReplayMode ? kReplayInterval : kLiveInterval; }

void THostCore::ShowMeterSetup()
{
    const HostState& s = m_state;
    IHostUi& ui = m_ctx.ui;
    ui.SetText("LBAVE", CFormat("Average: %1u", s.MeterAverage));
    ui.SetText("LBNS", CFormat("Number of Sample: %1u", s.MeterSamples));
    ui.SetText("LBNC", CFormat("Number of Cycles: %1u", s.MeterCycles));
    ui.SetText("LBCI", CFormat("Cycle Interval: %s", s.MeterInterval.c_str()));
    bool logging = s.MeterLogging != 0;
    // Any nonzero setting counts as on.
    ui.SetText("LBLog", logging ? "Logging: ON" : "Logging: OFF");
    ui.SetText("BTLogging", logging ? "Turn Logging OFF" : "Turn Logging ON");
    bool engr = s.MeterEngrOutput != 0;
    ui.SetText("LBCal", engr ? "Engr Output: ON" : "Engr Output: OFF");
    ui.SetText("BTCal", engr ? "Turn Engr Output OFF" : "Turn Engr Output ON");
    ui.SetText("LBStorageUsed", StorageText("Used", s.MemoryBlocksUsed));
    // Free blocks are those of the 4095 that are not counted as used.
    ui.SetText("LBStorageFree", StorageText("Free", kMemoryBlocks - s.MemoryBlocksUsed));
    ShowDateTimeTexts();
}

void THostCore::ShowRangeTexts()
{
    const HostState& s = m_state;
    IHostUi& ui = m_ctx.ui;
    ui.SetVisible("TSFLSetup", true);
    const char* units = s.Device.EngrUnits.c_str();
    std::string hi = CFormat("ASV1:  Hi Resolution   0.0-%3.1f %s", double(s.Device.ASV1Range), units);
    std::string std = CFormat("ASV2:  Std Resolution  0.0-%3.1f %s", double(s.Device.ASV2Range), units);
    std::string wide = CFormat("ASV4:  Wide Range:     0.0-%3.1f %s", double(s.Device.ASV4Range), units);
    ui.SetText("LBHiRes", hi);
    ui.SetText("LBHiRes2", hi);
    ui.SetText("LBStdRes", std);
    ui.SetText("LBStdRes2", std);
    ui.SetText("LBWideRange", wide);
    ui.SetText("LBWideRange2", wide);
    // Only a MeterAnalogRange of 1, 2 or 4 shows an arrow; any other value hides all three.
    ui.SetVisible("HRArrow", s.MeterAnalogRange == 1);
    ui.SetVisible("SRArrow", s.MeterAnalogRange == 2);
    ui.SetVisible("WRArrow", s.MeterAnalogRange == 4);
}

void THostCore::Timer500msTimer()
{
    HostState& s = m_state;
    IHostUi& ui = m_ctx.ui;
    if (s.MeterIdentified)
        ShowMeterSetup();
    // Each flag is cleared as its value is shown, so the label is written once per arrival.
    if (s.EngrOffsetReceived) {
        s.EngrOffsetReceived = false;
        ui.SetText("LBugloffset", CFormat("%1d", s.MeterEngrOffset));
    }
    if (s.EngrScaleReceived) {
        s.EngrScaleReceived = false;
        // The scale is held in ten-thousandths: 12345 shows as 1.2345.
        ui.SetText("LBuglscale", CFormat("%6.4f", s.MeterEngrScale * 0.0001));
    }
    // Here these tabs are only ever shown, never hidden.
    if (s.EngValue[TypeCode::PAR] != 0.0)
        ui.SetVisible("TSPARSetup", true);
    if (s.EngValue[TypeCode::NTU] != 0.0)
        ui.SetVisible("TSNTUSetup", true);
    if (s.Device.ASV2Range > 0)
        ShowRangeTexts();
    // DevEngrScale starts at -1, so these labels stay untouched until the device record holds a
    // positive scale.
    if (s.Device.DevEngrScale > 0) {
        ui.SetText("LBDFuglscale", CFormat("%6.4f", double(s.Device.DevEngrScale)));
        ui.SetText("LBDFugloffset", CFormat("%1.0f", double(s.Device.DevEngrOffset)));
    }
}

void THostCore::Timer1SecondTimer()
{
    HostState& s = m_state;
    IHostUi& ui = m_ctx.ui;
    if (s.FirstTick1s) {
        s.FirstTick1s = false;
        // The saved state is restored on the first 1 s tick, not when the core is built.
        RestoreState(m_ctx);
    }
    ui.SetText("LBTotalIn", CFormat("Bytes Read: %lu", static_cast<unsigned long>(s.TotalBytesRead)));
    ui.SetText("LBRawFileSize", CFormat("Raw File Size: %ld K", s.RawFileSize / 1024));
    ui.SetText("LBEngrFileSize", CFormat("Engr Units File Size: %ld K", s.EngrFileSize / 1024));
    static const char* const kRecording[] = {"Recording:  OFF", "Recording:  Raw", "Recording:  Engr Units",
                                             "Recording:  Raw + Engr Units"};
    // Raw counts 1 and engineering 2, so both together pick index 3.
    ui.SetText("LBRecordStatus", kRecording[(s.RawRecording ? 1 : 0) + (s.EngrRecording ? 2 : 0)]);
    ui.SetText("LBReceiveFileSize", CFormat("Receive File Size: %ld K", s.ReceiveFileSize / 1024));
    TColor statusColor = s.ReceiveStatus == ReceiveState::Incomplete ? clRed : clBtnFace;
    ui.SetColor("LBReceiveFileSize", statusColor);
    ui.SetColor("LBReceiveStatus", statusColor);
    static const char* const kStatus[] = {"", "In Progress", "Complete", "Incomplete", "Cancelled"};
    // A status outside the enumeration falls back to None, which shows an empty status instead of
    // reading past the table.
    const int status = s.ReceiveStatus >= ReceiveState::None && s.ReceiveStatus <= ReceiveState::Cancelled
                           ? s.ReceiveStatus
                           : ReceiveState::None;
    ui.SetText("LBReceiveStatus", std::string("Receive File Status:  ") + kStatus[status]);
}

void THostCore::FormActivate()
{
    m_ctx.ui.SetItemIndex("PresCB", 1);
    m_ctx.ui.SetItemIndex("xTempCB", 1);
    m_ctx.ui.SetItemIndex("iTempCB", 1);
}

void THostCore::PowerUserPanelClick()
{
    // Turning power-user mode off needs no password; turning it on goes through the password form.
    if (m_state.PowerUser)
        m_state.PowerUser = false;
    else
        m_ctx.ui.SetVisible("PasswordForm", true);
}

void THostCore::BTPasswordOKClick()
{
    m_ctx.ui.SetVisible("PasswordForm", false);
    std::string entry = m_ctx.ui.GetText("MEPassword");
    // The entry must be at least nine characters long and its first nine must equal the constant,
    // so a longer entry with that prefix passes; any other entry turns the mode off.
    m_state.PowerUser = entry.size() >= 9 && entry.compare(0, 9, kPowerUserPassword) == 0;
}

void THostCore::Form2Button1Click() { m_ctx.ui.SetVisible("Form2", false); }

void THostCore::BTExitClick() { SaveStateOnExit(m_ctx); }
