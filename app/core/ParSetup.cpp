/*
 * Applies the PAR calibration coefficients typed on the PAR page and writes them, with the im
 * value, as a device file. The text is built with LF line ends and converted to CR LF. It is
 * written through a TFileReplacement and committed only after the whole text is written.
 */
#include "app/core/ParSetup.h"

#include "app/core/CFormat.h"
#include "app/core/FileNames.h"
#include "app/core/HostContext.h"
#include "app/core/MeterProtocol.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileReplacement.h"

#include <cmath>
#include <cstdio>
#include <optional>

void BPAR_ApplyClick(THostContext& ctx)
{
    auto leading = [&](const char* edit) {
        double v = 0;
        // Takes the leading number of the edit, or 0 when there is none or it is infinite or NaN;
        // "1.5x" gives 1.5.
        return std::sscanf(ctx.ui.GetText(edit).c_str(), "%lf", &v) == 1 && std::isfinite(v) ? v : 0.0;
    };
    ctx.s.Device.PARa1 = leading("E_a1");
    ctx.s.Device.PARa0 = leading("E_a0");
    ctx.ui.SetText("L_Im", ShortFloatText(ctx.s.Device.PARIm));
    ctx.ui.SetText("L_a0", ShortFloatText(ctx.s.Device.PARa0));
    ctx.ui.SetText("L_a1", ShortFloatText(ctx.s.Device.PARa1));
}

void BPar_DeviceClick(THostContext& ctx)
{
    auto path = ctx.dialogs.SaveFile({"", "*.dev", "Device Files (*.dev)|*.dev|All Files (*.*)|*.*", true});
    if (!path)
        return;
    std::string name = WithDefaultExtension(*path, "dev");
    std::optional<TFileReplacement> file;
    try {
        file.emplace(name);
    } catch (const EFCreateError&) {
        ctx.ShowWarning("Unable to open file.", "Error opening fille");
        return;
    }
    ReadHostClock(ctx);
    const auto& c = ctx.s.HostClock;
    // HostClock holds hour, minute, second, day, month and year in that order, so this line reads
    // month/day/year, two digits each.
    std::string text = "ZUV PAR\n" + CFormat("Created on:%02d/%02d/%02d", c[4], c[3], c[5]) +
                       "\n\n\nCOLUMNS=3\nDATE=1\nTIME=2\nPAR=3\n" + CFormat("im=%lf\n", ctx.s.Device.PARIm) +
                       CFormat("a1=%lf\n", ctx.s.Device.PARa1) + CFormat("a0=%lf\n", ctx.s.Device.PARa0);
    std::string crlf;
    for (char ch : text) {
        if (ch == '\n')
            crlf += '\r';
        crlf += ch;
    }
    // A full disk keeps the old file and says why.
    try {
        file->Write(crlf);
        file->Commit();
    } catch (const EFCreateError& e) {
        ctx.ui.ShowException(e.what());
    }
}
