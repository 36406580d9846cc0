/*
 * The main window reads its form description, finds the memo, pages, fast timer and plot, builds
 * the host core over the plot, the serial port and itself, then ties each listed button, menu
 * item, combo box and timer to a core handler. The core then drives the window by control name:
 * Named finds the component on this window or a small form, and each getter or setter casts it to
 * the kinds it handles, raising for any other. Warnings and comm errors are posted to run after
 * the current handler and check a flag that dies with the window; exceptions and file dialogs are
 * shown at once.
 */
#include "app/forms/QX5Main.h"

#include "app/core/DeviceFile.h"
#include "app/core/FormResource.h"
#include "app/core/HostCore.h"
#include "app/core/LogDownload.h"
#include "app/core/MeterCommands.h"
#include "app/core/ParSetup.h"
#include "app/core/PlotFeed.h"
#include "app/core/Recording.h"
#include "app/core/Replay.h"
#include "app/core/SerialLink.h"
#include "app/forms/HostPlotControl.h"
#include "app/forms/HostPort.h"
#include "app/forms/password.h"
#include "app/forms/warning.h"
#include "platform/core/SerialPort.h"
#include "platform/core/StrUtils.h"
#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/Timers.h"
#include "plot/control/iPlot.h"

#include <cstdlib>

TForm1* Form1 = nullptr;

namespace {

using Handler = void (*)(THostContext&);
// A control name and the core handler its event runs; a handler gets only the context, so controls
// sharing one (BTGetSetup1 to 3) cannot be told apart by it.
struct TBinding {
    const char* Control;
    Handler Run;
};

// Buttons and clickable panels.
constexpr TBinding kClicks[] = {
    {"BTStartData", BTStartClick},
    {"BTStopData", BTStopClick},
    {"BTRecordRaw", BTRecordRawClick},
    {"BTStopRecord", BTStopRecordClick},
    {"BTRecordEngr", BTRecordEngrClick},
    {"PMeterType", LoadDeviceFileClick},
    {"PCOMPort", PCOMPortClick},
    {"BTAverage", BTAverageClick},
    {"BTPacket", BTPacketClick},
    {"BTSample", BTSampleClick},
    {"BTInterval", BTIntervalClick},
    {"BTGetDandT", BTGetDandTClick},
    {"BTGetSetup1", BTGetSetupClick},
    {"BTGetSetup2", BTGetSetupClick},
    {"BTGetSetup3", BTGetSetupClick},
    {"BTSetDandTPC", BTSetDandTPCClick},
    {"BTSetTime", BTSetTimeClick},
    {"BTLogging", BTLoggingClick},
    {"BTErase", BTEraseClick},
    {"BTErase2", BTEraseClick},
    {"BTOpen", BTOpenClick},
    {"BTClose", BTCloseClick},
    {"BTStoreToFlash1", BTStoreSetupClick},
    {"BTStoreToFlash2", BTStoreSetupClick},
    {"BTStoreToFlash3", BTStoreSetupClick},
    {"BTReloadSetup1", BTReloadClick},
    {"BTReloadSetup2", BTReloadClick},
    {"Button3", BTReloadClick},
    {"BTAnalogRange2", BTAnalogRangeClick},
    {"BTAnalogRange3", BTAnalogRangeClick},
    {"BTflscale", BTflscaleClick},
    {"BTfloffset", BTfloffsetClick},
    {"BTCal", BTCalClick},
    {"BPAR_Apply", BPAR_ApplyClick},
    {"BPar_Device", BPar_DeviceClick},
    {"BTSendText", BTSendTextClick},
    {"BTGetData", BTGetDataClick},
    {"BitBtnCancel", BitBtnCancelClick},
};

// Menu items other than Exit ("MenuPowerUser" has no handler).
constexpr TBinding kMenuItems[] = {
    {"LoadDeviceFile", LoadDeviceFileClick},
    {"RealTimeData", RealTimeDataClick},
    {"ReplayRawFile", ReplayRawFileClick},
    {"EarlyCommands", EarlyCommandsClick},
};

// Combo boxes: their change events fire on the user's choice only.
constexpr TBinding kChanges[] = {
    {"CBHostPort", CBHostPortChange},
    {"CBBaudRate", CBHostPortChange},
    {"CBAnalogRange", CBAnalogRangeChange},
    {"CBAnalogRange4", CBAnalogRange4Change},
    {"PlotTypeCB", PlotTypeCBChange},
    {"BBPlotCB", BBPlotCBChange},
    {"StdDevCB", StdDevCBChange},
    {"iTempCB", iTempCBChange},
    {"xTempCB", xTempCBChange},
    {"PresCB", PresCBChange},
};

// Reached when the name exists but is none of the kinds the accessor handles, e.g. GetItemIndex on
// a control that is neither combo box nor radio group; a name that does not exist raises in Named
// first.
[[noreturn]] void NotSupported(const std::string& control, const char* what)
{
    throw Exception("The control " + control + " has no " + what + ".");
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm1(owner, std::make_unique<TSerialPort>()) {}

// ExitProgram defaults to std::exit, which ends the process without unwinding this window.
TForm1::TForm1(TComponent* owner, std::unique_ptr<ISerialPort> port)
    : TForm(owner), ExitProgram([](int code) { std::exit(code); }), m_port(std::move(port))
{
    // Must come first: every FindControl below looks up a control that the description creates.
    ReadDescription(FormResource("QX5Main"));
    m_memo = FindControl<TMemo>("Memo1");
    m_pages = FindControl<TPageControl>("PageControl1");
    m_timer55 = FindControl<TTimer>("Timer55ms");
    // The sample rate is counted in 55 ms ticks, so this one tick must keep time.
    m_timer55->SetPrecise(true);
    m_plot = std::make_unique<THostPlotControl>(*FindControl<TiPlot>("iPlot1"));
    // m_core is declared after m_port and m_plot, so it is destroyed before them while the objects
    // it was given still exist.
    m_core = std::make_unique<THostCore>(*this, *m_plot, *m_port, *this);
    // The closures hold only a weak pointer: once the window and m_alive are gone, a posted show
    // event finds it expired and does nothing, so `this` is never used after destruction.
    std::weak_ptr<bool> alive = m_alive;
    m_core->Warnings().SetOnQueued([this, alive] {
        PostToGui([this, alive] {
            if (!alive.expired())
                ShowNextWarning();
        });
    });
    // Needs the core built, since every handler is bound to its context.
    BindHandlers();
    Form1 = this;
}

TForm1::~TForm1()
{
    // Cleared only when it still points here, so freeing some other instance leaves the global
    // alone.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::BindHandlers()
{
    // Captured by reference in every handler; valid because the core lives as long as the window.
    THostContext& ctx = m_core->Context();
    for (const TBinding& b : kClicks)
        FindControl<TControl>(b.Control)->OnClick = [&ctx, run = b.Run](TObject*) { run(ctx); };
    for (const TBinding& b : kMenuItems)
        FindControl<TMenuItem>(b.Control)->OnClick = [&ctx, run = b.Run](TObject*) { run(ctx); };
    for (const TBinding& b : kChanges)
        FindControl<TComboBox>(b.Control)->OnChange = [&ctx, run = b.Run](TObject*) { run(ctx); };
    // The key is passed by reference so the core's handler can change it before the edit sees it.
    FindControl<TEdit>("EditSendText")->OnKeyDown = [&ctx](TObject*, int& key, TShiftState) {
        EditSendTextKeyDown(ctx, key);
    };
    // Bound apart from the tables because it also ends the process after the core's exit work.
    FindControl<TMenuItem>("Exit1")->OnClick = [this](TObject*) { ExitClick(); };
    OnActivate = [this](TObject*) { m_core->FormActivate(); };
    m_timer55->OnTimer = [this](TObject*) { m_core->Timer55msTimer(); };
    FindControl<TTimer>("Timer500ms")->OnTimer = [this](TObject*) { m_core->Timer500msTimer(); };
    FindControl<TTimer>("Timer1Second")->OnTimer = [this](TObject*) { m_core->Timer1SecondTimer(); };
}

// File > Exit is the only way out that keeps the settings; it ends the process at once.
void TForm1::ExitClick()
{
    // Runs the core's exit work first; ExitProgram does not return by default, so nothing after it
    // would run.
    m_core->BTExitClick();
    ExitProgram(0);
}

// Each queued warning posts one event, so each call shows at most one box.
void TForm1::ShowNextWarning()
{
    TWarningQueue& warnings = m_core->Warnings();
    std::optional<TWarning> warning = warnings.TakeNext();
    if (!warning)
        return;
    // BoxClosed runs even if the box throws, keeping the depth count and the open list in step.
    struct BoxGuard {
        TWarningQueue& queue;
        ~BoxGuard() { queue.BoxClosed(); }
    } guard{warnings};
    Beep();
    // Text first, caption second.
    MessageBox(warning->Text, warning->Caption);
}

TComponent* TForm1::Named(const std::string& name) const
{
    // Order: this window, its own components, then each small form and its components; the first
    // match wins.
    if (SameText(name, Name()))
        return const_cast<TForm1*>(this);
    if (TComponent* own = FindComponent(name))
        return own;
    for (TForm* form :
         {static_cast<TForm*>(Form2), static_cast<TForm*>(SelectHPForm), static_cast<TForm*>(PasswordForm)}) {
        // The small forms are created after Form1, so during its construction they are still null
        // and skipped.
        if (!form)
            continue;
        if (SameText(name, form->Name()))
            return form;
        if (TComponent* c = form->FindComponent(name))
            return c;
    }
    throw Exception("No control is named " + name + ".");
}

template <class T>
T* TForm1::NamedAs(const std::string& name) const
{
    // Null means the component exists but is of another type, since Named has raised for a missing
    // name.
    return dynamic_cast<T*>(Named(name));
}

void TForm1::SetText(const std::string& control, const std::string& text)
{
    // Menu items are tried before general controls, so a menu item gets its own caption setter.
    if (auto* item = NamedAs<TMenuItem>(control))
        item->SetCaption(text);
    else if (auto* c = NamedAs<TControl>(control))
        c->SetCaption(text);
    else
        NotSupported(control, "text");
}

std::string TForm1::GetText(const std::string& control) const
{
    if (auto* item = NamedAs<TMenuItem>(control))
        return item->Caption();
    if (auto* c = NamedAs<TControl>(control))
        return c->Caption();
    NotSupported(control, "text");
}

void TForm1::SetVisible(const std::string& control, bool visible)
{
    // Tab sheets are tried first, so a page shows or hides its tab through SetTabVisible.
    if (auto* sheet = NamedAs<TTabSheet>(control))
        sheet->SetTabVisible(visible);
    else if (auto* item = NamedAs<TMenuItem>(control))
        item->SetVisible(visible);
    else if (auto* c = NamedAs<TControl>(control))
        c->SetVisible(visible);
    else
        NotSupported(control, "visibility");
}

void TForm1::SetColor(const std::string& control, TColor color)
{
    if (auto* c = NamedAs<TControl>(control))
        c->SetColor(color);
    else
        NotSupported(control, "colour");
}

int TForm1::GetItemIndex(const std::string& control) const
{
    if (auto* combo = NamedAs<TComboBox>(control))
        return combo->ItemIndex();
    if (auto* group = NamedAs<TRadioGroup>(control))
        return group->ItemIndex();
    NotSupported(control, "item index");
}

void TForm1::SetItemIndex(const std::string& control, int index)
{
    if (auto* combo = NamedAs<TComboBox>(control))
        combo->SetItemIndex(index);
    else if (auto* group = NamedAs<TRadioGroup>(control))
        group->SetItemIndex(index);
    else
        NotSupported(control, "item index");
}

bool TForm1::GetChecked(const std::string& control) const
{
    if (auto* item = NamedAs<TMenuItem>(control))
        return item->Checked();
    if (auto* button = NamedAs<TButtonControl>(control))
        return button->Checked();
    NotSupported(control, "check mark");
}

// Menu items take precedence over button controls, as in GetChecked.
void TForm1::SetChecked(const std::string& control, bool checked)
{
    if (auto* item = NamedAs<TMenuItem>(control))
        item->SetChecked(checked);
    else if (auto* button = NamedAs<TButtonControl>(control))
        button->SetChecked(checked);
    else
        NotSupported(control, "check mark");
}

void TForm1::SetActivePage(int index) { m_pages->SetActivePageIndex(index); }

int TForm1::MemoLineCount() const { return m_memo->Lines()->Count(); }

void TForm1::MemoDeleteFirstLine() { m_memo->Lines()->Delete(0); }

void TForm1::MemoAppendLine(const std::string& line) { m_memo->Lines()->Add(line); }

// Only the 55 ms timer changes; the 500 ms and 1 s timers keep their intervals.
void TForm1::SetTimerInterval(int milliseconds) { m_timer55->SetInterval(unsigned(milliseconds)); }

// Shown after the handler that hit the failure has returned, like the warnings: a box
// opened inside a timer tick would let the other timers run in the middle of that tick.
void TForm1::ShowCommError(const std::string& text)
{
    // The text is captured by value because the caller's string may be gone when the posted box
    // runs.
    std::weak_ptr<bool> alive = m_alive;
    PostToGui([alive, text] {
        if (!alive.expired())
            MessageBox(text, "Comm Error");
    });
}

// Shown at once, unlike comm errors and warnings.
void TForm1::ShowException(const std::string& message) { Application->ShowException(message); }

// An open dialog needs an existing file, a save dialog only an existing folder; cancelling gives
// nullopt.
std::optional<std::string> TForm1::RunFileDialog(const THostFileRequest& request, bool save)
{
    TFileDialogRequest dialog;
    dialog.Save = save;
    dialog.Title = request.Title;
    dialog.Filter = request.Filter;
    dialog.DefaultExt = request.DefaultExt;
    dialog.OverwritePrompt = request.PromptOverwrite;
    dialog.FileMustExist = !save;
    dialog.PathMustExist = true;
    if (!ExecuteFileDialog(dialog))
        return std::nullopt;
    return dialog.FileName;
}

std::optional<std::string> TForm1::OpenFile(const THostFileRequest& request) { return RunFileDialog(request, false); }

std::optional<std::string> TForm1::SaveFile(const THostFileRequest& request) { return RunFileDialog(request, true); }

PRAVIX_PUBLISH(TForm1)
