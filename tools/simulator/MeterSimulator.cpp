/*
 * Plays a meter on a pseudo-terminal. Open makes the pair and sets the terminal end raw, and the
 * program under test talks to that path or to a link from CreateLink. Pump drives everything: it
 * turns input lines into commands and five '!' into a stop, sends the data lines the clock says
 * are due, adds noise, long lines and pauses at set counts, and writes what is pending. Every
 * output goes through Send into a bounded buffer that Flush writes out unless a pause is running.
 * Settings start from defaults that the config leaves unset, and replies read them back.
 */
#include "tools/simulator/MeterSimulator.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

std::string Upper(std::string s)
{
    // Each char goes through unsigned char because toupper is undefined for negative values.
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool StartsWithNoCase(const std::string& line, const char* key)
{
    // Only the key's length is compared, so "columns=12" matches "Columns=". A shorter line cannot
    // match.
    return Upper(line.substr(0, std::strlen(key))) == Upper(key);
}

std::string AfterEquals(const std::string& line)
{
    // The last '=' wins. With no '=' the result is empty, which atoi reads as 0.
    size_t eq = line.rfind('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

std::tm LocalNow()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

std::string TwoDigits(int a, char sep, int b, int c)
{
    char buf[32];
    // A sep of zero packs the fields, so (3,'/',7,26) gives "03/07/26" and (3,0,7,26) gives
    // "030726".
    if (sep)
        std::snprintf(buf, sizeof buf, "%02d%c%02d%c%02d", a, sep, b, sep, c);
    else
        std::snprintf(buf, sizeof buf, "%02d%02d%02d", a, b, c);
    return buf;
}

// "hhmmss" or "mmddyy" as typed to the meter, shown with separators.
std::string WithSeparators(const std::string& packed, char sep)
{
    // Any other length passes through unchanged. "123456" with ':' gives "12:34:56".
    if (packed.size() != 6)
        return packed;
    return packed.substr(0, 2) + sep + packed.substr(2, 2) + sep + packed.substr(4, 2);
}

}  // namespace

TMeterSimulator::TMeterSimulator(TSimulatorConfig config) : m_config(std::move(config)), m_noise(m_config.NoiseSeed)
{
    const std::map<std::string, std::string> defaults = {
        {"VER", "ZUV-SIM 1.0"}, {"AVE", "30"}, {"PKT", "0"}, {"SET", "1"},   {"INT", "000010"}, {"REC", "0"},
        {"MEM", "120"},         {"CAL", "0"},  {"ASV", "2"}, {"UGL", "100"}, {"OFF", "0"},      {"MVS", "0"},
    };
    // emplace keeps a key the config already set, so a configured AVE of 10 stays 10.
    for (const auto& [key, value] : defaults)
        m_config.Settings.emplace(key, value);
    if (m_config.InternalLog.empty())
        m_config.InternalLog = "ZUV internal log\r\n03/07/26\t12:00:00\t101\t202\r\n03/07/26\t12:00:10\t103\t204\r\n";
    ReadDeviceFile();
}

TMeterSimulator::~TMeterSimulator() { CloseLine(); }

void TMeterSimulator::ReadDeviceFile()
{
    if (m_config.DevicePath.empty())
        return;
    std::ifstream in(m_config.DevicePath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        int n = std::atoi(AfterEquals(line).c_str());
        // Columns is taken only from 1 to 75. A Date, Time or COUNTER number outside the columns
        // never matches in NextDataLine.
        if (StartsWithNoCase(line, "Columns=") && n >= 1 && n <= 75)
            m_columns = n;
        else if (StartsWithNoCase(line, "Date="))
            m_dateColumn = n;
        else if (StartsWithNoCase(line, "Time="))
            m_timeColumn = n;
        else if (StartsWithNoCase(line, "COUNTER="))
            m_counterColumn = n;
    }
}

bool TMeterSimulator::Open(std::string* error)
{
    // Closing on failure leaves both descriptors at -1, so the simulator is not half open.
    auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        CloseLine();
        return false;
    };
    // The master is non-blocking, so Pump's read loop ends at EAGAIN instead of waiting.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        return fail("posix_openpt");
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return fail("grantpt");
    const char* name = ::ptsname(m_master);
    if (!name)
        return fail("ptsname");
    m_slavePath = name;
    // The slave is opened here so it can be made raw before any client opens it.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slave < 0)
        return fail("open slave");
    // Raw from the start: no echo of the meter's own output, no line editing.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    return true;
}

bool TMeterSimulator::CreateLink(const std::string& linkPath)
{
    ::unlink(linkPath.c_str());
    return ::symlink(m_slavePath.c_str(), linkPath.c_str()) == 0;
}

std::string TMeterSimulator::Setting(const std::string& key) const
{
    auto it = m_config.Settings.find(key);
    // A missing key gives an empty value, and Reply then sends "KEY \r\n".
    return it == m_config.Settings.end() ? std::string() : it->second;
}

void TMeterSimulator::Pump(int timeoutMs)
{
    if (m_master < 0)
        return;
    pollfd p{m_master, POLLIN, 0};
    // Lines are emitted and flushed even when no input came, so streaming needs Pump called again
    // and again.
    int r = ::poll(&p, 1, timeoutMs);
    if (r > 0 && (p.revents & POLLIN)) {
        char buf[512];
        ssize_t n;
        while ((n = ::read(m_master, buf, sizeof buf)) > 0)
            HandleInput(buf, size_t(n));
    }
    EmitDueLines();
    Flush();
}

void TMeterSimulator::HandleInput(const char* bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        char c = bytes[i];
        if (c == '!') {
            // The count is reset by any other byte, so "!!!!x!" is no stop. Bangs never enter
            // m_command, and a partly typed command survives them.
            if (++m_bangs == 5) {
                m_bangs = 0;
                ++m_stops;
                m_streaming = false;  // lines go out whole, so this is at a line end
                m_commands.push_back("!!!!!");
            }
            continue;
        }
        m_bangs = 0;
        // CRLF gives one command and then an empty line, which is skipped.
        if (c == '\r' || c == '\n') {
            if (!m_command.empty())
                HandleCommand(m_command);
            m_command.clear();
        } else if (m_command.size() < 256) {
            m_command += c;
        }
    }
}

void TMeterSimulator::Reply(const std::string& key) { Send(key + " " + Setting(key) + "\r\n"); }

void TMeterSimulator::HandleCommand(const std::string& command)
{
    m_commands.push_back(command);
    std::string upper = Upper(command);
    // The verb is upper-cased and the argument keeps its case. "$ave 10" sets AVE to "10", but
    // "$AVE" with no argument matches no branch and gets "ERR $AVE".
    std::string verb = upper.substr(0, upper.find(' '));
    std::string arg = command.find(' ') == std::string::npos ? std::string() : command.substr(command.find(' ') + 1);
    static const std::map<std::string, std::string> kSetCommands = {
        {"$AVE", "AVE"}, {"$PKT", "PKT"}, {"$SET", "SET"}, {"$INT", "INT"}, {"$REC", "REC"},
        {"$CAL", "CAL"}, {"$ASV", "ASV"}, {"$UGL", "UGL"}, {"$OFF", "OFF"}, {"$MVS", "MVS"},
    };
    if (auto it = kSetCommands.find(verb); it != kSetCommands.end() && !arg.empty()) {
        m_config.Settings[it->second] = arg;
        Reply(it->second);
    } else if (verb == "$RUN") {
        m_streaming = true;
        // Streaming is due at once, so the first line goes out in this Pump.
        m_nextLine = Clock::now();
    } else if (verb == "$MNU" || verb == "$RLS") {
        SendMenu();
    } else if (verb == "$STO") {
        Send("DONE\r\n");
    } else if (verb == "$EMC") {
        m_config.Settings["MEM"] = "0";
        Reply("MEM");
    } else if (verb == "$GET") {
        SendLog();
    } else if (verb == "$CLK" || verb == "$SCK") {
        if (!arg.empty())
            m_config.Settings["CLK"] = WithSeparators(arg, ':');
        Reply("CLK");
    } else if (verb == "$DAT" || verb == "$SDT") {
        if (!arg.empty())
            m_config.Settings["DAT"] = WithSeparators(arg, '/');
        Reply("DAT");
    } else {
        // Any command not handled above is echoed back after "ERR ".
        Send("ERR " + command + "\r\n");
    }
}

void TMeterSimulator::SendMenu()
{
    for (const char* key : {"VER", "AVE", "PKT", "SET", "INT", "REC", "MEM", "CAL", "ASV", "UGL", "OFF"})
        Reply(key);
    // The clock runs on its own unless it was set.
    std::tm t = LocalNow();
    Send("CLK " + (m_config.Settings.count("CLK") ? Setting("CLK") : TwoDigits(t.tm_hour, ':', t.tm_min, t.tm_sec)) +
         "\r\n");
    // tm_mon counts from 0 and tm_year from 1900, hence +1 and %100.
    Send("DAT " +
         (m_config.Settings.count("DAT") ? Setting("DAT") : TwoDigits(t.tm_mon + 1, '/', t.tm_mday, t.tm_year % 100)) +
         "\r\n");
}

void TMeterSimulator::SendLog()
{
    std::string dump = m_config.InternalLog + "etx\r\n";
    // exchange makes the pause one-shot. The default npos is at or past the end, so the log goes
    // out whole.
    std::size_t at = std::exchange(m_logPauseAt, std::string::npos);
    if (at >= dump.size()) {
        Send(dump);
        return;
    }
    Send(dump.substr(0, at));
    // The first part is written before the pause, and the rest waits in m_out because Flush writes
    // nothing until the pause ends.
    Flush();
    PauseFor(m_logPauseMs);
    Send(dump.substr(at));
}

std::string TMeterSimulator::NextDataLine()
{
    // k counts from 0 over the whole run, so the counter column shows 1, 2, 3 and so on.
    long k = m_linesSent++;
    std::tm t = LocalNow();
    std::string line = m_config.NoDatePrefix ? "QOVA_BB" : "";
    for (int col = 1; col <= m_columns; ++col) {
        if (col > 1)
            line += '\t';
        char buf[64];
        if (col == m_dateColumn)
            line += TwoDigits(t.tm_mon + 1, '/', t.tm_mday, t.tm_year % 100);
        else if (col == m_timeColumn)
            line += TwoDigits(t.tm_hour, ':', t.tm_min, t.tm_sec);
        else if (col == m_counterColumn)
            line += std::to_string(k + 1);
        else {
            // A slow wave per column, so plots show something that moves.
            std::snprintf(buf, sizeof buf, "%d", 1000 + 100 * col + int(50 * std::sin(0.2 * double(k) + col)));
            line += buf;
        }
    }
    return line + "\r\n";
}

void TMeterSimulator::EmitDueLines()
{
    if (!m_streaming || m_config.LinesPerSecond <= 0)
        return;
    auto now = Clock::now();
    if (now < m_pausedUntil)
        return;
    // Ten lines a second gives a period of 100 ms.
    auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_config.LinesPerSecond));
    if (now - m_nextLine > std::chrono::seconds(1))
        m_nextLine = now;  // after a pause, carry on instead of bursting
    // Every line whose time has passed is sent. The loop stops once a pause is due, so no line is
    // queued behind the pause point.
    while (m_nextLine <= now && !m_pauseDue) {
        Send(NextDataLine());
        InjectDueFaults();
        m_nextLine += period;
    }
}

void TMeterSimulator::InjectDueFaults()
{
    auto due = [this](int every) { return every > 0 && m_linesSent % every == 0; };
    if (due(m_config.NoiseEvery)) {
        Send(NoiseLine());
        ++m_noiseLines;
    }
    if (due(m_config.LongLineEvery)) {
        Send(LongLine(300));
        ++m_longLines;
    }
    if (due(m_config.PauseEvery))
        m_pauseDue = true;  // once the lines before it are out
}

// Up to 100 random bytes after a "#", which no data line or reply starts with; no CR or LF
// inside, so the noise never cuts into the lines around it.
std::string TMeterSimulator::NoiseLine()
{
    std::string line = "#";
    // The distributions draw from m_noise, so a fixed NoiseSeed repeats the same noise.
    std::uniform_int_distribution<int> length(1, 100), byte(0, 255);
    for (int n = length(m_noise); n > 0; --n) {
        char c = char(byte(m_noise));
        line += c == '\n' || c == '\r' ? '~' : c;
    }
    return line + "\r\n";
}

void TMeterSimulator::Send(const std::string& text)
{
    // Nobody listening: like a real meter, the oldest output is lost rather than piling up.
    constexpr std::size_t kMaxPending = 64 * 1024;
    m_out += text;
    // With 70 KiB pending, the oldest 6 KiB are dropped and counted. The cut may fall inside a
    // line.
    if (m_out.size() > kMaxPending) {
        m_bytesDropped += m_out.size() - kMaxPending;
        m_out.erase(0, m_out.size() - kMaxPending);
    }
}

void TMeterSimulator::Flush()
{
    if (m_master < 0 || Clock::now() < m_pausedUntil)
        return;
    if (!m_out.empty()) {
        // Only the written bytes are removed, so a short write or EAGAIN leaves the rest for the
        // next Flush.
        ssize_t n = ::write(m_master, m_out.data(), m_out.size());
        if (n > 0)
            m_out.erase(0, size_t(n));
    }
    // The pause starts only after everything sent before it has been written.
    if (m_out.empty() && m_pauseDue) {
        m_pauseDue = false;
        PauseFor(m_config.PauseMilliseconds);
    }
}

void TMeterSimulator::InjectBytes(const std::string& bytes)
{
    // Injected bytes go through Send, so the 64 KiB cap applies to them too.
    Send(bytes);
    Flush();
}

std::string TMeterSimulator::LongLine(std::size_t length)
{
    std::string line;
    // Digits cycle 0 to 9, so a length of 300 gives 302 bytes with CRLF.
    for (std::size_t i = 0; i < length; ++i)
        line += char('0' + i % 10);
    return line + "\r\n";
}

void TMeterSimulator::InjectLongLine(std::size_t length) { InjectBytes(LongLine(length)); }

void TMeterSimulator::PauseFor(int milliseconds)
{
    // A new pause replaces a running one rather than adding to it.
    m_pausedUntil = Clock::now() + std::chrono::milliseconds(milliseconds);
}

void TMeterSimulator::PauseNextLogAfter(std::size_t bytes, int milliseconds)
{
    // This only arms the next $GET, since SendLog clears it.
    m_logPauseAt = bytes;
    m_logPauseMs = milliseconds;
}

void TMeterSimulator::CloseLine()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    // Resetting to -1 lets the destructor call this again after a failed Open without closing
    // twice.
    m_slave = m_master = -1;
    m_streaming = false;
}
