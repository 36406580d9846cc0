#include "app/core/Recording.h"

#include "app/core/CFormat.h"
#include "app/core/DeviceFile.h"
#include "app/core/DeviceQuantities.h"
#include "app/core/FileNames.h"
#include "app/core/HostContext.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace TypeCode;

const char* const kRawFilter = "Raw Files (*.raw)|*.raw|All Files (*.*)|*.*";

// Every input step pushes the record files to the disk at its end, so the stdio buffer never
// holds more than one step; a large one only lets a step's rows leave in fewer system calls.
constexpr std::size_t kRecordBufferBytes = 64 * 1024;

// A step's rows leave for the disk a mebibyte at a time while the next ones are made (a
// replay or a log hands the core thousands of lines in one step): the push at the step's end
// then waits for the last part alone instead of for the whole step. Small steps, as a meter
// sends them live, never reach it.
constexpr long kWriteBehindBytes = 1 << 20;

// One record file's share of the host state.
struct TRecordFile {
    FilePtr& File;
    std::unique_ptr<char[]>& Buffer;
    bool& Recording;
    long& Unsynced;  // bytes handed to stdio, not yet known to be on the disk
    long& Started;   // of those, the bytes the disk was asked to write (WriteBehind)
    std::string& Path;
    long& Size;        // bytes on the disk
    const char* Kind;  // as the warning names it
};

// A row's text: its count, date, time and values, each value a TAB and the value as
// "%<width>.<precision>f" writes it. A nine-wavelength row holds 36 values and the record is
// written with every line, so the texts are written in place into a buffer that holds most
// rows whole and joins the row a bufferful at a time. The writing position is passed along in
// a local pointer rather than kept in the buffer's object: a member written through a char
// pointer has to be stored and read back around every character.
class TRowText {
public:
    explicit TRowText(std::string& row) : m_row(row) {}
    TRowText(const TRowText&) = delete;
    TRowText& operator=(const TRowText&) = delete;

    char* Start() { return m_text; }

    // `at`, with room for `bytes` more: what the buffer holds joins the row when it lacks it.
    char* Room(char* at, std::ptrdiff_t bytes) { return m_text + sizeof m_text - at < bytes ? Flush(at) : at; }

    // The value as "%<Width>.<Precision>f" writes it, at `at` with room for kShortFixedRoom.
    template <int Width, int Precision>
    char* Fixed(char* at, double value)
    {
        if (char* end = WriteShortFixedOf<Precision>(at, value, Width)) [[likely]]
            return end;
        at = Flush(at);
        AppendFixed(m_row, value, Width, Precision);
        return at;
    }

    // A TAB and the value, at `at` with room for 1 + kShortFixedRoom.
    template <int Width, int Precision>
    char* Value(char* at, double value)
    {
        *at = '\t';
        return Fixed<Width, Precision>(at + 1, value);
    }

    // "%<width>d" or "%0<width>d", at `at` with room for kShortFixedRoom.
    char* Whole(char* at, int value, int width, bool zeros)
    {
        if (char* end = WriteShortWhole(at, value, width, zeros)) [[likely]]
            return end;
        at = Flush(at);
        AppendWhole(m_row, value, width, zeros);
        return at;
    }

    // The text up to `at` joins the row; returns the emptied buffer's start.
    char* Flush(char* at)
    {
        if (at != m_text)
            m_row.append(m_text, std::size_t(at - m_text));
        return m_text;
    }

private:
    std::string& m_row;
    char m_text[2048];
};

constexpr std::ptrdiff_t kValueRoom = 1 + kShortFixedRoom;

// The values of the columns that carry a quantity, each after a TAB, from `at`; returns the end.
char* AddQuantityValues(TRowText& text, char* at, const HostState& s)
{
    for (const auto [col, t] : s.QuantityColumns()) {
        if (IsLambda(t)) {
            at = text.Room(at, 4 * kValueRoom);
            at = text.Value<8, 6>(at, s.TypeBeta[t]);
            at = text.Value<8, 6>(at, s.TypeBetap[t]);
            at = text.Value<8, 6>(at, s.TypeBbp[t]);
            at = text.Value<8, 6>(at, s.TypeBb[t]);
            continue;
        }
        at = text.Room(at, kValueRoom);
        if (IsVSF(t)) {
            at = text.Value<6, 4>(at, s.TypeVSF[t]);
            continue;
        }
        switch (t) {
        case IEngr:
        case CHL:
        case Phycocyanin:
        case Phycoerythrin:
        case Uranine:
        case Rhodamine:
        case CDOM:
        case LSS:
        case NTU:
        case ITemp:
        case XTemp:
        case Engr1:
        case PAR: at = text.Value<6, 4>(at, s.EngValue[t]); break;
        case Pressure: at = text.Value<5, 1>(at, s.EngValue[t]); break;
        case Counter:
        case Raw: at = text.Value<1, 0>(at, s.EngValue[t]); break;
        default: break;
        }
    }
    return at;
}

TRecordFile RawRecord(HostState& s)
{
    return {s.RawFile,        s.RawFileBuffer, s.RawRecording, s.RawUnsyncedSize,
            s.RawStartedSize, s.RawPath,       s.RawFileSize,  "raw"};
}

TRecordFile EngrRecord(HostState& s)
{
    return {s.EngrFile,        s.EngrFileBuffer, s.EngrRecording, s.EngrUnsyncedSize,
            s.EngrStartedSize, s.EngrPath,       s.EngrFileSize,  "engineering units"};
}

// fflush hands the bytes to the system, fdatasync has the system write them out, so they
// survive a power cut too. A device that cannot be synced (EINVAL, EROFS) has nothing more to
// write out. Only then do the bytes count as on the disk.
bool PushToDisk(TRecordFile r)
{
    if (std::fflush(r.File.get()) != 0)
        return false;
    if (::fdatasync(::fileno(r.File.get())) != 0 && errno != EINVAL && errno != EROFS)
        return false;
    r.Size += r.Unsynced;
    r.Unsynced = 0;
    r.Started = 0;
    return true;
}

// A failed write may have left part of a row behind what was on the disk already (a full disk
// takes what fits). What stdio still holds is dropped, and the file is cut back to the last line
// end in that part, so it ends in whole rows; the size then counts what the disk holds.
void CutToWholeRows(TRecordFile r)
{
    std::FILE* file = r.File.get();
    ::__fpurge(file);
    r.Unsynced = 0;
    r.Started = 0;
    const int fd = ::fileno(file);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= r.Size) {
        if (S_ISREG(st.st_mode))
            r.Size = std::min<long>(r.Size, long(st.st_size));
        return;
    }
    std::string tail(std::size_t(st.st_size - r.Size), '\0');
    const ssize_t got = ::pread(fd, tail.data(), tail.size(), r.Size);
    const std::size_t end = got > 0 ? tail.rfind('\n', std::size_t(got) - 1) : std::string::npos;
    const long whole = end == std::string::npos ? r.Size : r.Size + long(end) + 1;
    if (::ftruncate(fd, whole) == 0)
        r.Size = whole;
    else
        r.Size = long(st.st_size);  // the part stays; the size still says what is there
}

// A record file failed: the recording ends there, and the user learns why.
void StopOnWriteError(THostContext& ctx, TRecordFile r, int error)
{
    CutToWholeRows(r);
    r.Recording = false;
    r.File.reset();
    ctx.ShowWarning("Recording Stopped",
                    CFormat("The %s record file \"%s\" could not be written: %s.\nRecording to it has stopped; the "
                            "file keeps what was written before.",
                            r.Kind, r.Path.c_str(), std::strerror(error)));
}

// Hands what stdio holds to the system and has the disk start writing the bytes not yet asked
// for, without waiting for it. Only a hint to the system: the push at the step's end still
// waits until every byte is on the disk, and tells of a failure.
void WriteBehind(THostContext& ctx, TRecordFile r)
{
    if (std::fflush(r.File.get()) != 0) {
        StopOnWriteError(ctx, r, errno);
        return;
    }
    ::sync_file_range(::fileno(r.File.get()), r.Size + r.Started, r.Unsynced - r.Started, SYNC_FILE_RANGE_WRITE);
    r.Started = r.Unsynced;
}

void WriteRecord(THostContext& ctx, TRecordFile r, std::string_view bytes)
{
    std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), r.File.get());
    r.Unsynced += long(written);
    if (written < bytes.size())
        StopOnWriteError(ctx, r, errno);
    else if (r.Unsynced - r.Started >= kWriteBehindBytes)
        WriteBehind(ctx, r);
}

// Writes out what is buffered and closes the file; a failure to do so is reported.
void EndRecording(THostContext& ctx, TRecordFile r)
{
    if (!r.Recording)
        return;
    if (!PushToDisk(r)) {
        StopOnWriteError(ctx, r, errno);
        return;
    }
    r.Recording = false;
    r.File.reset();
}

// Creates a record file, ending the recording it replaces; warns when it cannot be created.
bool CreateRecordFile(THostContext& ctx, TRecordFile r, const std::string& path)
{
    EndRecording(ctx, r);
    r.File.reset();  // closed before its buffer serves the new file
    // Readable too: after a failed write the file's end is read back to cut it to whole rows.
    r.File.reset(std::fopen(path.c_str(), "w+b"));
    if (!r.File) {
        ctx.ShowWarning("Unable to open file.", "Error opening fille");
        return false;
    }
    if (!r.Buffer)
        r.Buffer = std::make_unique<char[]>(kRecordBufferBytes);
    std::setvbuf(r.File.get(), r.Buffer.get(), _IOFBF, kRecordBufferBytes);
    r.Path = path;
    r.Size = 0;
    r.Unsynced = 0;
    r.Started = 0;
    r.Recording = true;
    return true;
}

}  // namespace

void BTRecordRawClick(THostContext& ctx)
{
    auto path = ctx.dialogs.SaveFile({"Record Raw Data", "*.raw", kRawFilter, true});
    if (!path)
        return;
    std::string name = WithDefaultExtension(*path, "raw");
    if (CreateRecordFile(ctx, RawRecord(ctx.s), name))
        ctx.ui.SetText("LBRawFileName", CFormat("Raw File Name:  %s", name.c_str()));
}

void WriteRawRecord(THostContext& ctx, std::string_view bytes)
{
    if (!bytes.empty() && ctx.s.RawRecording)
        WriteRecord(ctx, RawRecord(ctx.s), bytes);
}

void BTStopRecordClick(THostContext& ctx)
{
    EndRecording(ctx, RawRecord(ctx.s));
    EndRecording(ctx, EngrRecord(ctx.s));
}

void BTRecordEngrClick(THostContext& ctx)
{
    HostState& s = ctx.s;
    if (s.Device.DataFieldCount == 0)
        LoadDeviceFileClick(ctx);
    auto path =
        ctx.dialogs.SaveFile({"Open Engr Units Record File", "eng", "Engineering Units|*.eng|All Files|*.*", true});
    if (!path)
        return;
    if (!CreateRecordFile(ctx, EngrRecord(s), *path)) {
        ctx.ui.SetText("LBEngrFileName", "Engr Units File: ");
        return;
    }
    ctx.ui.SetText("LBEngrFileName", CFormat("Engr Units File:  %s", path->c_str()));
    s.EngrHeaderPending = false;
    WriteRecord(ctx, EngrRecord(s), EngrHeaderLine(s));
}

void WriteEngrRecord(THostContext& ctx)
{
    HostState& s = ctx.s;
    if (!s.EngrRecording)
        return;
    std::string& text = s.EngrRowText;  // its storage serves every line
    text.clear();
    if (s.EngrHeaderPending) {  // a new device file changed the columns
        s.EngrHeaderPending = false;
        text = EngrHeaderLine(s);
    }
    AppendEngrDataRow(text, s);
    WriteRecord(ctx, EngrRecord(s), text);
}

void FlushRecordFiles(THostContext& ctx)
{
    for (TRecordFile r : {RawRecord(ctx.s), EngrRecord(ctx.s)}) {
        if (!r.Recording || r.Unsynced == 0)
            continue;
        if (!PushToDisk(r))
            StopOnWriteError(ctx, r, errno);
    }
}

std::string EngrHeaderLine(const HostState& s)
{
    std::string line = "Count\tDate\tTime";
    for (int col = 0; col < kMaxColumns; ++col) {
        const TTypeCode t = s.Device.ColumnTypes[col];
        if (t < 0 || t >= kTypeCount)
            continue;
        if (IsLambda(t)) {
            int w = s.Device.TypeWavelength[t];
            line += CFormat("%cBeta(%3d)%cBetap(%3d)%cbbp(%3d)%cbb(%3d))", '\t', w, '\t', w, '\t', w, '\t', w);
        } else if (const TDeviceQuantity* q = QuantityOf(t); q && q->RecordHeader) {
            line += t == IEngr ? CFormat(q->RecordHeader, s.Device.EngrUnits.c_str()) : q->RecordHeader;
        }
    }
    return line + "\r\n";
}

void AppendEngrDataRow(std::string& row, const HostState& s)
{
    TRowText text(row);
    char* at = text.Fixed<1, 0>(text.Start(), s.SampleX);
    for (const std::array<int, 3>& numbers : {s.MeterDate, s.MeterTime}) {
        at = text.Room(at, 1);
        *at++ = '\t';
        for (int n : numbers)
            at = text.Whole(text.Room(at, kShortFixedRoom), n, 2, true);
    }
    at = text.Room(AddQuantityValues(text, at, s), 2);
    *at++ = '\r';
    *at++ = '\n';
    text.Flush(at);
}
