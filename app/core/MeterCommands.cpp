/*
 * Turns the set-up buttons and menu items into meter commands. Most commands go through
 * SendCommand, while the stop bytes and typed text go out raw through WriteComm. Handlers that
 * change a stored setting call ShowSetupState with 0 to flag the set-up as not stored. The
 * EarlyCommands choice picks between two command sets for reading and setting the date and time.
 */
#include "app/core/MeterCommands.h"

#include "app/core/CFormat.h"
#include "app/core/HostContext.h"
#include "app/core/InputPath.h"
#include "app/core/MeterProtocol.h"
#include "app/core/SerialLink.h"
#include "platform/core/Clock.h"

#include <cmath>
#include <cstdio>

namespace {

void MarkNotStored(THostContext& ctx) { ShowSetupState(ctx, 0); }

void SendWithEditText(THostContext& ctx, const char* command, const char* edit)
{
    MarkNotStored(ctx);
    // The edit text goes out as typed and unchecked: "10" in MEAverage gives "$AVE 10".
    SendCommand(ctx, std::string(command) + " " + ctx.ui.GetText(edit));
}

}  // namespace

void BTStartClick(THostContext& ctx)
{
    if (ctx.s.ReplayMode) {
        ctx.s.ReplayRunning = true;
        ctx.ui.SetText("BTStartData", "Resume Replay");
        return;
    }
    if (!ReopenHungUpPort(ctx))
        return;
    SendCommand(ctx, "$run");
    // A negative count makes UpdateSampleRate restart its measurement window with the first data
    // line of the run.
    ctx.s.RateLineCount = -1;
}

void BTStopClick(THostContext& ctx)
{
    if (ctx.s.ReplayMode)
        ctx.s.ReplayRunning = false;
    else
        WriteComm(ctx, "!!!!!");
}

void BTStoreSetupClick(THostContext& ctx) { SendCommand(ctx, "$sto"); }
void BTGetSetupClick(THostContext& ctx) { SendCommand(ctx, "$mnu"); }

void BTGetDandTClick(THostContext& ctx)
{
    if (ctx.s.EarlyCommands) {
        SendCommand(ctx, "$clk");
        SendCommand(ctx, "$dat");
    } else {
        SendCommand(ctx, "$mnu");
    }
}

void BTGetDandT2Click(THostContext& ctx) { BTGetDandTClick(ctx); }

void BTLoggingClick(THostContext& ctx)
{
    // The toggle follows the meter's last REC reply, not any state of the button, so a meter that
    // never replied is sent "$REC 1" only if MeterLogging is still 0.
    SendCommand(ctx, ctx.s.MeterLogging != 0 ? "$REC 0" : "$REC 1");
    MarkNotStored(ctx);
}

void BTAverageClick(THostContext& ctx) { SendWithEditText(ctx, "$AVE", "MEAverage"); }
void BTPacketClick(THostContext& ctx) { SendWithEditText(ctx, "$PKT", "MEPacket"); }
void BTSampleClick(THostContext& ctx) { SendWithEditText(ctx, "$SET", "MESample"); }
void BTIntervalClick(THostContext& ctx) { SendWithEditText(ctx, "$INT", "TimeInterval"); }
void BTEraseClick(THostContext& ctx) { SendCommand(ctx, "$emc"); }

void BTSetDandTPCClick(THostContext& ctx)
{
    const TLocalTime t = LocalTime();
    // Each field is sent as two digits: month, day, then TwoDigitYear's value. In early mode only
    // the date is set here, and the time goes through BTSetTimeClick's "$SCK".
    int year = TwoDigitYear(t.Year);
    if (ctx.s.EarlyCommands) {
        SendCommand(ctx, CFormat("$SDT %02d%02d%02d", t.Month, t.Day, year));
    } else {
        SendCommand(ctx, CFormat("$CLK %02d%02d%02d", t.Hour, t.Minute, t.Second));
        SendCommand(ctx, CFormat("$DAT %02d%02d%02d", t.Month, t.Day, year));
    }
}

void BTSetTimeClick(THostContext& ctx)
{
    const TLocalTime t = LocalTime();
    SendCommand(ctx, CFormat("$SCK %02d%02d%02d", t.Hour, t.Minute, t.Second));
}

void BTSetDandTClick(THostContext& ctx) { MarkNotStored(ctx); }
void BTOpenClick(THostContext& ctx) { SendCommand(ctx, "$mvs 1"); }
void BTCloseClick(THostContext& ctx) { SendCommand(ctx, "$mvs 0"); }

void BTReloadClick(THostContext& ctx)
{
    SendCommand(ctx, "$rls");
    // The next VER reply sees this flag and shows the set-up as current.
    ctx.s.ReloadPending = true;
}

void BTAnalogRangeClick(THostContext& ctx)
{
    MarkNotStored(ctx);
    int index = ctx.ui.GetItemIndex("CBAnalogRange");
    // Index 0 sends 1 and index 2 sends 4. Any other index, including -1, sends 2, giving "$ASV
    // 2".
    int range = index == 0 ? 1 : index == 2 ? 4 : 2;
    SendCommand(ctx, CFormat("$ASV %1d", range));
}

void BTflscaleClick(THostContext& ctx)
{
    double x = 0;
    // Text that does not start with a number sends nothing and only flags the set-up. The negated
    // range test also turns away NaN. 0.0123 sends "$ugl 123", and the accepted range maps to 1
    // through 255.
    if (std::sscanf(ctx.ui.GetText("MEflscale").c_str(), "%lf", &x) != 1) {
        MarkNotStored(ctx);
        return;
    }
    if (!(x >= 0.0001 && x <= 0.0255)) {
        ctx.ShowWarning("Warning - Invalid Entry", "The valid range for the engr scale is 0.0001-0.0255");
        return;
    }
    // Rounded, not truncated: 0.0255 x 10000 is 254.99999... in binary.
    SendCommand(ctx, CFormat("$ugl %ld", std::lround(x * 10000)));
    MarkNotStored(ctx);
}

void BTfloffsetClick(THostContext& ctx)
{
    int v = 0;
    // %d takes the leading integer, so "12abc" sends "$off 12".
    if (std::sscanf(ctx.ui.GetText("MEfloffset").c_str(), "%d", &v) != 1) {
        MarkNotStored(ctx);
        return;
    }
    if (v < 0 || v > 127) {
        ctx.ShowWarning("Warning - Invalid Entry", "The valid range for the ug/l offset is 0-127");
        return;
    }
    SendCommand(ctx, CFormat("$off %d", v));
    MarkNotStored(ctx);
}

void BTCalClick(THostContext& ctx)
{
    // Both the command and the warning follow the meter's last CAL reply, not a local toggle.
    bool on = ctx.s.MeterEngrOutput != 0;
    SendCommand(ctx, on ? "$cal 0" : "$cal 1");
    MarkNotStored(ctx);
    if (on)
        ctx.ShowWarning("**** Device File Warning ****",
                        "By Turning the Internally Calculated Engineering Units Off,\nYou Will Be Required to "
                        "Load a Device File Without the Engineering Units Enabled");
    else
        ctx.ShowWarning("**** Device File Warning ****",
                        "By Turning the Internally Calculated Engineering Units ON,\nYou Will Be Required to "
                        "Load a Device File With the Engineering Units Enabled");
}

void BTSendTextClick(THostContext& ctx)
{
    // At most 235 characters go out, with no line end of their own. The pane shows them framed by
    // CR LF, which closes a pane line on each side.
    std::string text = ctx.ui.GetText("EditSendText").substr(0, 235);
    ctx.ui.SetText("EditSendText", "");
    ShowRawInMemo(ctx, "\r\n");
    WriteComm(ctx, text);
    ShowRawInMemo(ctx, text);
    ShowRawInMemo(ctx, "\r\n");
}

void EditSendTextKeyDown(THostContext& ctx, int key)
{
    // 13 is the Enter key; the text is sent and then followed by CR LF.
    if (key != 13)
        return;
    BTSendTextClick(ctx);
    WriteComm(ctx, "\r\n");
}

void EarlyCommandsClick(THostContext& ctx)
{
    bool on = !ctx.ui.GetChecked("EarlyCommands");
    ctx.ui.SetChecked("EarlyCommands", on);
    ctx.s.EarlyCommands = on;
    ctx.ui.SetVisible("BTSetTime", on);
    ctx.ui.SetVisible("BTReloadSetup1", !on);
    ctx.ui.SetText("BTSetDandTPC", on ? "Set Date" : "Set Date and Time");
}

void CBAnalogRangeChange(THostContext& ctx)
{
    // SetItemIndex fires no change event, so the two combo boxes mirror each other without calling
    // back and forth.
    ctx.ui.SetItemIndex("CBAnalogRange4", ctx.ui.GetItemIndex("CBAnalogRange"));
}

void CBAnalogRange4Change(THostContext& ctx)
{
    ctx.ui.SetItemIndex("CBAnalogRange", ctx.ui.GetItemIndex("CBAnalogRange4"));
}
