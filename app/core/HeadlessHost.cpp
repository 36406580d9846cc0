#include "app/core/HeadlessHost.h"

#include <algorithm>

namespace {

// Looks up a key without inserting it, so a const getter reports the fallback for a control never
// set: an index reads as -1, a check or visibility as false, and a text as empty.
template <typename Map, typename Value>
Value Find(const Map& values, const std::string& key, Value fallback)
{
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

}  // namespace

void THeadlessUi::SetText(const std::string& control, const std::string& text)
{
    CheckName(control);
    Texts[control] = text;
}

std::string THeadlessUi::GetText(const std::string& control) const
{
    CheckName(control);
    return Find(Texts, control, std::string());
}

void THeadlessUi::SetVisible(const std::string& control, bool visible)
{
    CheckName(control);
    Visible[control] = visible;
}

void THeadlessUi::SetColor(const std::string& control, TColor color)
{
    CheckName(control);
    Colors[control] = color;
}

int THeadlessUi::GetItemIndex(const std::string& control) const
{
    CheckName(control);
    return Find(Indexes, control, -1);
}

void THeadlessUi::SetItemIndex(const std::string& control, int index)
{
    CheckName(control);
    Indexes[control] = index;
}

bool THeadlessUi::GetChecked(const std::string& control) const
{
    CheckName(control);
    return Find(Checked, control, false);
}

void THeadlessUi::SetChecked(const std::string& control, bool checked)
{
    CheckName(control);
    Checked[control] = checked;
}

void THeadlessUi::MemoDeleteFirstLine()
{
    if (!Memo.empty())
        Memo.erase(Memo.begin());
}

bool THeadlessUi::IsVisible(const std::string& control) const
{
    CheckName(control);
    return Find(Visible, control, false);
}

int THeadlessPlot::AddChannel()
{
    Channels.emplace_back();
    // Indexes follow creation order: the first channel after RemoveAllChannels is 0, the next 1.
    return int(Channels.size()) - 1;
}

void THeadlessPlot::SetChannelTitleText(int channel, const std::string& text)
{
    Channels.at(std::size_t(channel)).Title = text;
}

void THeadlessPlot::ChannelAddXY(int channel, double x, double y)
{
    // at() throws std::out_of_range for a channel never added; the count grows even when
    // KeepPoints is off.
    THeadlessChannel& added = Channels.at(std::size_t(channel));
    ++added.PointCount;
    if (KeepPoints)
        added.Points.emplace_back(x, y);
}

void THeadlessPlot::ClearAllData()
{
    // Channels keep their colours and titles; only their points and counts go.
    ++Clears;
    for (THeadlessChannel& channel : Channels) {
        channel.PointCount = 0;
        channel.Points.clear();
    }
}

bool THeadlessPort::Open(const std::string& path)
{
    Opened.push_back(path);
    // Every path tried is recorded, and the port counts as open only when OpenResult allows it.
    m_open = OpenResult;
    return m_open;
}

bool THeadlessPort::Configure(int baud)
{
    Baud = baud;
    return ConfigureResult;
}

THeadlessInbound& THeadlessInbound::operator=(std::string_view bytes)
{
    m_bytes.assign(bytes);
    m_read = 0;
    return *this;
}

THeadlessInbound& THeadlessInbound::operator+=(std::string_view bytes)
{
    DropDelivered();
    m_bytes.append(bytes);
    return *this;
}

std::size_t THeadlessInbound::Take(char* buffer, std::size_t count)
{
    // copy returns fewer than count at the end of the data, and 0 once every byte has been taken.
    const std::size_t taken = m_bytes.copy(buffer, count, m_read);
    m_read += taken;
    DropDelivered();
    return taken;
}

void THeadlessInbound::DropDelivered()
{
    // Delivered bytes are erased only once they outnumber the unread ones. With 10 bytes held,
    // taking 6 sets m_read to 6, which is above 5, so those 6 go and m_read returns to 0; taking 4
    // would leave them in place.
    if (m_read > m_bytes.size() / 2) {
        m_bytes.erase(0, m_read);
        m_read = 0;
    }
}

std::size_t THeadlessPort::Read(void* buffer, std::size_t count)
{
    ReadSizes.push_back(count);
    return Inbound.Take(static_cast<char*>(buffer), count);
}

void THeadlessPort::WriteByte(unsigned char byte)
{
    ++WriteCalls;
    Written += char(byte);
}

void THeadlessPort::Write(const void* data, std::size_t count)
{
    ++WriteCalls;
    Written.append(static_cast<const char*>(data), count);
}

bool THeadlessPort::Close()
{
    ++Closes;
    // The port reads as closed whatever CloseResult says.
    m_open = false;
    return CloseResult;
}

std::string THeadlessPort::TakeWritten()
{
    std::string written;
    written.swap(Written);
    WriteCalls = 0;
    return written;
}

std::optional<std::string> THeadlessDialogs::Next(const THostFileRequest& request)
{
    Requests.push_back(request);
    // The request is kept even when nothing answers it; an empty queue and a queued empty answer
    // both read as cancelled.
    if (Answers.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(Answers.front());
    Answers.pop_front();
    return answer;
}

void SetMainWindowStartValues(IHostUi& ui)
{
    ui.SetItemIndex("CBBaudRate", 2);
    ui.SetChecked("R_PARWater", true);
    ui.SetChecked("RealTimeData", true);
    ui.SetText("MEAverage", "30");
    ui.SetText("MEPacket", "0");
    ui.SetText("MESample", "1");
    ui.SetText("TimeInterval", "HHMMSS");
    ui.SetText("MEflscale", "0.0001");
    ui.SetText("MEfloffset", "1");
    ui.SetText("EditSendText", "Enter Text");
}

// Ui, Plot and Dialogs are declared before Core, so they exist when Core is built on them; the
// start values are set after that.
THeadlessHost::THeadlessHost(ISerialPort& port) : Core(Ui, Plot, port, Dialogs) { SetMainWindowStartValues(Ui); }
