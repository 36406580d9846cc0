#pragma once
// The host program without its windows: the state record, the three timer handlers that
// are the program's main loop, and the window-level logic (date labels, device layout,
// power-user mode, the memory-full form). The main window forwards its timer ticks here
// and calls the handlers of the other units with Context().

#include "app/core/HostContext.h"

#include <string>

class THostCore {
public:
    THostCore(IHostUi& ui, IHostPlot& plot, ISerialPort& port, IFileDialogs& dialogs);
    THostCore(const THostCore&) = delete;
    THostCore& operator=(const THostCore&) = delete;

    HostState& State() { return m_state; }
    THostContext& Context() { return m_ctx; }
    TWarningQueue& Warnings() { return m_warnings; }
    const TWarningQueue& Warnings() const { return m_warnings; }

    void Timer55msTimer();
    void Timer500msTimer();
    void Timer1SecondTimer();
    // The input timer's interval in milliseconds: 55, or 220 while a file is replayed.
    int Timer55msInterval() const;

    void FormActivate();
    void PowerUserPanelClick();
    void BTPasswordOKClick();
    void Form2Button1Click();
    // File > Exit: saves the state; the window then ends the program with exit code 0.
    void BTExitClick();

    // The date and time labels from MeterDate/MeterTime and HostClock.
    void ShowDateTimeTexts();

private:
    void FirstTick55();
    void ShowMeterSetup();
    void ShowRangeTexts();

    HostState m_state;
    TWarningQueue m_warnings;
    THostContext m_ctx;
};

extern const char* const kPowerUserPassword;
