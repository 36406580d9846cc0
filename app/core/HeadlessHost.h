#pragma once
// The host core without its windows: stand-ins for the main window, its plot, the serial port
// and the file dialogs that keep what the core sets as plain values, and a core on them with the
// controls at the values the main window starts with. The recorder runs the host's logic on it;
// tests, fuzz targets and benchmarks drive and read it.
//
//     THeadlessPort port;                    // or the real TSerialPort
//     THeadlessHost host(port);
//     host.Dialogs.Answers = {"fluorometer.dev"};
//     LoadDeviceFileClick(host.Context());   // the device file is loaded as File > Load does
//     port.Open("COM1");
//     port.Inbound = "1\t2\t3\r\n";
//     host.Core.Timer55msTimer();            // the line goes the whole input path

#include "app/core/FileDialogs.h"
#include "app/core/HostCore.h"
#include "app/core/HostPlot.h"
#include "app/core/HostUi.h"
#include "platform/core/SerialPort.h"

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The main window as values kept by control name. Every access passes the name through
// CheckName, which a test's stand-in overrides to refuse names no window has.
class THeadlessUi : public IHostUi {
public:
    std::map<std::string, std::string> Texts;
    std::map<std::string, bool> Visible;
    std::map<std::string, TColor> Colors;
    std::map<std::string, int> Indexes;
    std::map<std::string, bool> Checked;
    std::vector<std::string> Memo;
    std::vector<std::string> CommErrors, Exceptions;
    int ActivePage = 5;
    int TimerInterval = 55;

    void SetText(const std::string& control, const std::string& text) override;
    std::string GetText(const std::string& control) const override;
    void SetVisible(const std::string& control, bool visible) override;
    void SetColor(const std::string& control, TColor color) override;
    int GetItemIndex(const std::string& control) const override;
    void SetItemIndex(const std::string& control, int index) override;
    bool GetChecked(const std::string& control) const override;
    void SetChecked(const std::string& control, bool checked) override;
    void SetActivePage(int index) override { ActivePage = index; }
    int MemoLineCount() const override { return int(Memo.size()); }
    void MemoDeleteFirstLine() override;
    void MemoAppendLine(const std::string& line) override { Memo.push_back(line); }
    void SetTimerInterval(int milliseconds) override { TimerInterval = milliseconds; }
    void ShowCommError(const std::string& text) override { CommErrors.push_back(text); }
    void ShowException(const std::string& message) override { Exceptions.push_back(message); }

    bool IsVisible(const std::string& control) const;

protected:
    virtual void CheckName(const std::string&) const {}
};

struct THeadlessChannel {
    TColor Color = 0;
    std::string Title;
    std::size_t PointCount = 0;
    std::vector<std::pair<double, double>> Points;  // only while the plot keeps its points
};

// The plot as its channels' colours and titles, and the calls that reach it. It counts the points
// added and keeps them only when KeepPoints is set: a recording that runs for days would
// otherwise hold every point twice.
class THeadlessPlot : public IHostPlot {
public:
    std::vector<THeadlessChannel> Channels;
    bool KeepPoints = false;
    std::string Title = "ZUV";
    int YAxes = 1;
    double YMin = -1, YSpan = -1;
    bool SaveAll = false;
    int Clears = 0;
    std::vector<std::string> Saved, Loaded;

    void RemoveAllChannels() override { Channels.clear(); }
    int AddChannel() override;
    int ChannelCount() const override { return int(Channels.size()); }
    void SetChannelColor(int channel, TColor color) override { Channels.at(std::size_t(channel)).Color = color; }
    void SetChannelTitleText(int channel, const std::string& text) override;
    void ChannelAddXY(int channel, double x, double y) override;
    void ClearAllData() override;
    int YAxisCount() const override { return YAxes; }
    void SetYAxisMin(int, double value) override { YMin = value; }
    void SetYAxisSpan(int, double value) override { YSpan = value; }
    std::string TitleText() const override { return Title; }
    void SetTitleText(const std::string& text) override { Title = text; }
    void SetOptionSaveAllProperties(bool value) override { SaveAll = value; }
    void SavePropertiesToFile(const std::string& fileName) override { Saved.push_back(fileName); }
    void LoadPropertiesFromFile(const std::string& fileName) override { Loaded.push_back(fileName); }
};

// The bytes a THeadlessPort has still to deliver, set and added to as a string. Reads move past
// the bytes they take rather than erase them, and the delivered bytes are dropped only once they
// are the greater part, so delivering an input costs time in proportion to its length.
class THeadlessInbound {
public:
    // Replaces whatever was still unread.
    THeadlessInbound& operator=(std::string_view bytes);
    THeadlessInbound& operator+=(std::string_view bytes);
    std::size_t Size() const { return m_bytes.size() - m_read; }
    operator std::string_view() const { return std::string_view(m_bytes).substr(m_read); }
    // Moves up to `count` bytes from the front into `buffer` and returns how many.
    std::size_t Take(char* buffer, std::size_t count);

private:
    void DropDelivered();

    std::string m_bytes;
    std::size_t m_read = 0;
};

// A serial line in memory: once opened, reads deliver Inbound from its front, and what the host
// writes collects in Written. The results of Open, Configure and Close are settable, and Lost
// makes an empty read report the line gone.
class THeadlessPort : public ISerialPort {
public:
    bool OpenResult = true;
    bool ConfigureResult = true;
    bool CloseResult = true;
    bool Lost = false;
    std::vector<std::string> Opened;
    int Baud = 0;
    int Closes = 0;
    std::string Written;
    int WriteCalls = 0;
    THeadlessInbound Inbound;
    std::vector<std::size_t> ReadSizes;

    bool Open(const std::string& path) override;
    bool Configure(int baud) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    void WriteByte(unsigned char byte) override;
    void Write(const void* data, std::size_t count) override;
    bool Close() override;
    bool IsOpen() const override { return m_open; }
    bool LineLost() const override { return Lost; }

    // What the host wrote since the last call.
    std::string TakeWritten();

private:
    bool m_open = false;
};

// Answers the file dialogs from Answers in the order they are asked (no answer: cancelled), and
// keeps every request.
class THeadlessDialogs : public IFileDialogs {
public:
    std::deque<std::optional<std::string>> Answers;
    std::vector<THostFileRequest> Requests;

    std::optional<std::string> OpenFile(const THostFileRequest& request) override { return Next(request); }
    std::optional<std::string> SaveFile(const THostFileRequest& request) override { return Next(request); }

private:
    std::optional<std::string> Next(const THostFileRequest& request);
};

// Sets the controls the host core reads to the values the main window starts with.
void SetMainWindowStartValues(IHostUi& ui);

// A host core on headless stand-ins and the given port, its controls at their start values.
struct THeadlessHost {
    THeadlessUi Ui;
    THeadlessPlot Plot;
    THeadlessDialogs Dialogs;
    THostCore Core;

    explicit THeadlessHost(ISerialPort& port);
    HostState& State() { return Core.State(); }
    THostContext& Context() { return Core.Context(); }
};
