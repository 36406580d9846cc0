// zuvrecord: the host program's core without its windows, recording a meter.
//
//   zuvrecord --port PATH --device FILE.dev --raw FILE --eng FILE [--seconds S]
//
// Opens PATH as the host's COM1 at 38400 baud, loads the device file, starts the raw and the
// engineering record and the meter's data ("$run"), and runs the host's 55 ms input step until
// the time is up (without --seconds: until SIGTERM or SIGINT). Then it stops the meter, takes
// in for another second what is still on its way, stops the records and prints a summary.
//
// After each step that accepted data lines it prints "lines N", N counting the data lines
// accepted so far: each of them is then in both record files, on the disk. Warnings that the
// program shows in a box are written to standard error.

#include "app/core/DeviceFile.h"
#include "app/core/HeadlessHost.h"
#include "app/core/HostCore.h"
#include "app/core/MeterCommands.h"
#include "app/core/Recording.h"
#include "app/core/SerialLink.h"
#include "platform/core/SerialPort.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

// The headless windows, with what the program would show in a box written to standard error.
class TRecorderUi final : public THeadlessUi {
public:
    void ShowCommError(const std::string& text) override { std::fprintf(stderr, "Comm Error: %s\n", text.c_str()); }
    void ShowException(const std::string& message) override { std::fprintf(stderr, "error: %s\n", message.c_str()); }
};

struct TOptions {
    std::string Port, Device, Raw, Eng;
    double Seconds = 0;  // 0: until a signal
};

int Usage()
{
    std::fprintf(stderr, "usage: zuvrecord --port PATH --device FILE.dev --raw FILE --eng FILE [--seconds S]\n");
    return 2;
}

bool ParseOptions(int argc, char** argv, TOptions& o)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--port")
            o.Port = v;
        else if (a == "--device")
            o.Device = v;
        else if (a == "--raw")
            o.Raw = v;
        else if (a == "--eng")
            o.Eng = v;
        else if (a == "--seconds" && (o.Seconds = std::atof(v.c_str())) > 0)
            continue;
        else
            return false;
    }
    return argc % 2 == 1 && !o.Port.empty() && !o.Device.empty() && !o.Raw.empty() && !o.Eng.empty();
}

class TRecorder {
public:
    TRecorder() : m_core(m_ui, m_plot, m_port, m_dialogs), m_ctx(m_core.Context()), m_state(m_core.State())
    {
        SetMainWindowStartValues(m_ui);
    }

    // Loads the device, opens the port and starts both records and the data; false with a
    // message when one of them fails.
    bool Start(const TOptions& o)
    {
        Tick();  // the program's first tick prepares the tables a device file then fills
        ::setenv("COM1", o.Port.c_str(), 1);
        m_dialogs.Answers = {o.Device, o.Raw, o.Eng};
        LoadDeviceFileClick(m_ctx);
        m_ui.Indexes["CBBaudRate"] = 3;
        m_ui.Indexes["CBHostPort"] = 1;
        CBHostPortChange(m_ctx);
        BTRecordRawClick(m_ctx);
        BTRecordEngrClick(m_ctx);
        ReportWarnings();
        if (m_state.DevicePath.empty() || m_state.PortNumber != 1 || !m_state.RawRecording || !m_state.EngrRecording) {
            std::fprintf(stderr, "zuvrecord: could not start (device file, port or record files)\n");
            return false;
        }
        BTStartClick(m_ctx);
        return true;
    }

    // Runs the input step every 55 ms while keepGoing() holds.
    template <class Condition>
    void RunWhile(Condition keepGoing)
    {
        using Clock = std::chrono::steady_clock;
        auto next = Clock::now();
        while (keepGoing()) {
            next += std::chrono::milliseconds(55);
            std::this_thread::sleep_until(next);
            Tick();
        }
    }

    void Stop()
    {
        BTStopClick(m_ctx);
        int drain = 18;  // about a second for the lines still on their way
        RunWhile([&] { return drain-- > 0; });
        BTStopRecordClick(m_ctx);
        ReportWarnings();
        std::printf("recorded %.0f data lines; raw file %ld bytes, engineering file %ld bytes\n", m_state.LineCounter,
                    m_state.RawFileSize, m_state.EngrFileSize);
        std::fflush(stdout);
    }

private:
    void Tick()
    {
        double before = m_state.LineCounter;
        m_core.Timer55msTimer();
        ReportWarnings();
        if (m_state.LineCounter != before) {
            std::printf("lines %.0f\n", m_state.LineCounter);
            std::fflush(stdout);
        }
    }

    void ReportWarnings()
    {
        while (auto w = m_core.Warnings().TakeNext()) {
            std::fprintf(stderr, "warning: %s: %s\n", w->Caption.c_str(), w->Text.c_str());
            m_core.Warnings().BoxClosed();
        }
    }

    TRecorderUi m_ui;
    THeadlessPlot m_plot;
    TSerialPort m_port;
    THeadlessDialogs m_dialogs;
    THostCore m_core;
    THostContext& m_ctx;
    HostState& m_state;
};

}  // namespace

int main(int argc, char** argv)
{
    TOptions options;
    if (!ParseOptions(argc, argv, options))
        return Usage();
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    TRecorder recorder;
    if (!recorder.Start(options))
        return 1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(options.Seconds));
    recorder.RunWhile(
        [&] { return !stopRequested && (options.Seconds <= 0 || std::chrono::steady_clock::now() < end); });
    recorder.Stop();
    return 0;
}
