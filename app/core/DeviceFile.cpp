#include "app/core/DeviceFile.h"

#include "app/core/CFormat.h"
#include "app/core/DeviceFileReader.h"
#include "app/core/DeviceLayout.h"
#include "app/core/HostContext.h"

#include <optional>

namespace {

constexpr int kPieceLength = 98;  // lines are read in pieces of this many characters

// The next piece of at most 98 characters, line end included; false at the end of the file.
bool ReadPiece(std::FILE* file, std::string& piece)
{
    piece.clear();
    int c;
    while (piece.size() < kPieceLength && (c = std::getc(file)) != EOF) {
        piece += char(c);
        if (c == '\n')
            break;
    }
    return !piece.empty();
}

void ApplyParTexts(THostContext& ctx, const TDeviceModel& m)
{
    if (m.ParImRead) {
        ctx.ui.SetText("L_Im", ShortFloatText(m.Record.PARIm));
        ctx.ui.SetText("R_PARWater", CFormat("In Water (%f)", m.Record.PARIm));
    }
    if (m.ParA0Read) {
        ctx.ui.SetText("L_a0", ShortFloatText(m.Record.PARa0));
        ctx.ui.SetText("E_a0", ShortFloatText(m.Record.PARa0));
    }
    if (m.ParA1Read) {
        ctx.ui.SetText("L_a1", ShortFloatText(m.Record.PARa1));
        ctx.ui.SetText("E_a1", ShortFloatText(m.Record.PARa1));
    }
    if (m.ShowParPage)
        ctx.ui.SetVisible("TSPARSetup", true);
}

// A failed load leaves no device file: the reset model with no columns.
void CommitNoDevice(THostContext& ctx)
{
    TDeviceModel empty(ctx.s.Device);
    empty.Commit(ctx.s);
}

// Reads the file into the model. On failure no device file is left loaded and `reason` holds
// the file's own reason, when it gives one (a column number out of range gives none).
bool ReadDeviceFile(THostContext& ctx, std::FILE* file, std::optional<TWarning>& reason)
{
    TDeviceModel m(ctx.s.Device);
    std::string first;
    if (!ReadPiece(file, first)) {
        CommitNoDevice(ctx);
        return false;
    }
    std::string name = first.substr(0, first.find_first_of("\r\n"));
    std::replace(name.begin(), name.end(), '\t', ' ');
    m.Record.SensorName = name;

    TDeviceFileReader reader(m);
    std::string line;
    while (ReadPiece(file, line)) {
        TDeviceFileReader::Result r = reader.Line(line);
        if (r != TDeviceFileReader::Result::Ok) {
            CommitNoDevice(ctx);
            if (!reader.PendingWarning().Caption.empty())
                reason = reader.PendingWarning();
            return false;
        }
    }
    if (m.Record.DataFieldCount > m.Record.ExpectedColumns) {
        CommitNoDevice(ctx);
        reason = TWarning{"ZUV Device File Error", CFormat("More Data Fields (%d) than Columns (%d) in *.dev",
                                                           m.Record.DataFieldCount, m.Record.ExpectedColumns)};
        return false;
    }
    if (m.Record.MaxVoltage > 0) {
        m.Record.ASV1Range *= m.Record.MaxVoltage;
        m.Record.ASV2Range *= m.Record.MaxVoltage;
        m.Record.ASV4Range *= m.Record.MaxVoltage;
    }
    m.Commit(ctx.s);
    ApplyParTexts(ctx, m);
    ctx.s.PlotSetupPending = true;
    if (ctx.s.EngrRecording)
        ctx.s.EngrHeaderPending = true;
    return true;
}

// What a failed load says: the file's own reason first, then which file failed to load, in
// one message (two boxes opened at once would put the vague one on top). A user with several
// device files must be able to tell which one is broken.
std::string FailedLoadText(const std::optional<TWarning>& reason, const std::string& path)
{
    const std::string failed = CFormat("Missing or Invalid device file '%s'", path.c_str());
    return reason ? reason->Text + "\n" + failed : failed;
}

// A load from the menu that failed: nothing is loaded now, and the window says so. A file that
// would not open, or that gives no reason of its own, is a failed load like any other.
void LoadFailed(THostContext& ctx, const std::string& path, const std::optional<TWarning>& reason)
{
    ctx.s.DevicePath.clear();
    ctx.ui.SetText("LBDeviceFile", "Device File:");
    ctx.ui.SetVisible("PMeterType", true);
    ctx.ShowWarning(reason ? reason->Caption : "Device File Error", FailedLoadText(reason, path));
}

}  // namespace

bool ParseDeviceFile(THostContext& ctx, std::FILE* file, const std::string& path)
{
    std::optional<TWarning> reason;
    const bool loaded = ReadDeviceFile(ctx, file, reason);
    if (reason)
        ctx.ShowWarning(reason->Caption, FailedLoadText(reason, path));
    return loaded;
}

void LoadDeviceFileClick(THostContext& ctx)
{
    auto path =
        ctx.dialogs.OpenFile({"Open Device File", "dev", "Device File (*.dev)|*.dev|All files (*.*)|*.*", false});
    if (!path)
        return;
    FilePtr file(std::fopen(path->c_str(), "rb"));
    if (!file) {
        CommitNoDevice(ctx);
        LoadFailed(ctx, *path, std::nullopt);
        return;
    }
    ctx.s.DevicePath = *path;
    std::optional<TWarning> reason;
    if (!ReadDeviceFile(ctx, file.get(), reason)) {
        LoadFailed(ctx, *path, reason);
        return;
    }
    ctx.ui.SetText("LBDeviceFile", CFormat("Device File:  %s", path->c_str()));
    ctx.ui.SetVisible("PMeterType", false);
    ctx.ui.SetActivePage(4);
    ApplyDeviceLayout(ctx);
}
