/*
 * Implements the stream classes on two stores: TMemoryStream keeps its bytes in a std::string with
 * a position counter, and TFileStream forwards to a POSIX file descriptor that it owns and closes.
 * The virtual Read and Write may move fewer bytes than asked. The base class's ReadBuffer and
 * WriteBuffer turn such a short transfer into EStreamError, and CopyFrom and the float helpers are
 * built on them. Each Seek computes its target with SeekBase from the origin, the current position
 * and the size. The free functions read whole files, and write them through ReplaceFile.
 */
#include "platform/core/Streams.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileReplacement.h"
#include "platform/core/StrUtils.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a read of a file of unknown size takes at least.
constexpr std::size_t kReadChunkBytes = 65536;

[[noreturn]] void RaiseReadError() { throw EStreamError("Stream read error"); }
[[noreturn]] void RaiseWriteError() { throw EStreamError("Stream write error"); }
[[noreturn]] void RaiseSeekError() { throw EStreamError("Stream seek error"); }

// Gives the point an offset counts from: the current position for soCurrent, the size for soEnd,
// and zero for soBeginning. With size 100, Seek(-10, soEnd) targets 90.
long long SeekBase(TSeekOrigin origin, long long position, long long size)
{
    switch (origin) {
    case soCurrent: return position;
    case soEnd: return size;
    case soBeginning: break;
    }
    return 0;
}

}  // namespace

TStream::~TStream() = default;

void TStream::ReadBuffer(void* buffer, long long count)
{
    // A count of zero or less asks for nothing and never raises.
    if (count > 0 && Read(buffer, count) != count)
        RaiseReadError();
}

void TStream::WriteBuffer(const void* buffer, long long count)
{
    if (count > 0 && Write(buffer, count) != count)
        RaiseWriteError();
}

void TStream::WriteBuffer(std::string_view bytes) { WriteBuffer(bytes.data(), static_cast<long long>(bytes.size())); }

long long TStream::CopyFrom(TStream& source, long long count)
{
    // Count 0 means the whole source, so the source is rewound and its size taken. A negative
    // count copies nothing and returns 0.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // Copies in 64 KiB pieces on the stack. A source that ends early raises in ReadBuffer, after
    // the earlier pieces have already been written.
    char chunk[65536];
    long long copied = 0;
    while (copied < count) {
        const long long n = std::min<long long>(count - copied, sizeof chunk);
        source.ReadBuffer(chunk, n);
        WriteBuffer(chunk, n);
        copied += n;
    }
    return copied;
}

// ---------------------------------------------------------------------------------------

TMemoryStream::~TMemoryStream() = default;

long long TMemoryStream::Read(void* buffer, long long count)
{
    // A position past the end, which Seek allows, makes available negative, and the read returns
    // 0.
    const long long available = Size() - m_position;
    if (count <= 0 || available <= 0)
        return 0;
    const long long n = std::min(count, available);
    std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(n));
    m_position += n;
    return n;
}

long long TMemoryStream::Write(const void* buffer, long long count)
{
    if (count <= 0)
        return 0;
    // Writing beyond the end grows the string first. Bytes between the old end and a position
    // seeked past it become zero, since resize fills with '\0'.
    if (m_position + count > Size())
        m_bytes.resize(static_cast<std::size_t>(m_position + count));
    std::memcpy(m_bytes.data() + m_position, buffer, static_cast<std::size_t>(count));
    m_position += count;
    return count;
}

long long TMemoryStream::Seek(long long offset, TSeekOrigin origin)
{
    const long long target = SeekBase(origin, m_position, Size()) + offset;
    if (target < 0)
        RaiseSeekError();
    m_position = target;
    return m_position;
}

long long TMemoryStream::Size() const { return static_cast<long long>(m_bytes.size()); }

void TMemoryStream::SetSize(long long size)
{
    // A negative size is taken as 0, and a position past the new end is pulled back to it.
    m_bytes.resize(static_cast<std::size_t>(std::max(size, 0LL)));
    m_position = std::min(m_position, Size());
}

void TMemoryStream::Clear()
{
    m_bytes.clear();
    m_position = 0;
}

// The source is read whole into a fresh string before it replaces the content, so a short read
// raises and leaves this stream's bytes unchanged.
void TMemoryStream::LoadFromStream(TStream& source)
{
    source.SetPosition(0);
    std::string bytes(static_cast<std::size_t>(source.Size()), '\0');
    source.ReadBuffer(bytes.data(), static_cast<long long>(bytes.size()));
    m_bytes = std::move(bytes);
    m_position = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName)
{
    // ReadFileBytes raises before the assignment when the file does not open, which leaves content
    // and position as they were.
    m_bytes = ReadFileBytes(fileName);
    m_position = 0;
}

void TMemoryStream::SaveToStream(TStream& target) const { target.WriteBuffer(m_bytes); }

void TMemoryStream::SaveToFile(const std::string& fileName) const
{
    WriteFileBytes(fileName, m_bytes.data(), m_bytes.size());
}

// ---------------------------------------------------------------------------------------

TFileStream::TFileStream(const std::string& fileName, TFileStreamMode mode) : m_fileName(fileName)
{
    // Only the system call gets the UTF-8 path; errors are raised with the 8-bit name.
    const std::string path = Win1252ToUtf8(fileName);
    switch (mode) {
    case fmCreate:
        // fmCreate truncates an existing file and returns here. Opening a folder for writing fails
        // in open itself, so the folder check below serves only the open modes.
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_fd < 0)
            RaiseFileCreateError(fileName);
        return;
    case fmOpenRead: m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); break;
    case fmOpenReadWrite: m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC); break;
    }
    if (m_fd < 0)
        RaiseFileOpenError(fileName);
    struct stat info {};
    // A read-only open of a folder succeeds on POSIX. The descriptor is closed here because a
    // constructor that throws never runs the destructor. errno is set after close, which could
    // change it, so that the reason raised is EISDIR.
    if (::fstat(m_fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(m_fd);
        errno = EISDIR;
        RaiseFileOpenError(fileName);
    }
}

TFileStream::~TFileStream() { ::close(m_fd); }

long long TFileStream::Read(void* buffer, long long count)
{
    long long total = 0;
    char* out = static_cast<char*>(buffer);
    // Loops until count bytes arrive and retries calls interrupted by a signal. End of file or an
    // error ends the loop, and the short total is returned rather than raised.
    while (total < count) {
        const ssize_t n = ::read(m_fd, out + total, static_cast<std::size_t>(count - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += n;
    }
    return total;
}

long long TFileStream::Write(const void* buffer, long long count)
{
    long long total = 0;
    const char* in = static_cast<const char*>(buffer);
    // Like Read: partial writes continue, an interrupted call is retried, and an error returns the
    // short total.
    while (total < count) {
        const ssize_t n = ::write(m_fd, in + total, static_cast<std::size_t>(count - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += n;
    }
    return total;
}

long long TFileStream::Seek(long long offset, TSeekOrigin origin)
{
    // The target is computed here and applied with SEEK_SET, so soEnd uses the size fstat reports
    // at this moment. A target past the end is accepted.
    const long long target = SeekBase(origin, Position(), Size()) + offset;
    if (target < 0 || ::lseek(m_fd, static_cast<off_t>(target), SEEK_SET) < 0)
        RaiseSeekError();
    return target;
}

long long TFileStream::Position() const { return static_cast<long long>(::lseek(m_fd, 0, SEEK_CUR)); }

long long TFileStream::Size() const
{
    struct stat info {};
    // A failing fstat reports size 0.
    return ::fstat(m_fd, &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

void TFileStream::SetSize(long long size)
{
    // ftruncate both cuts and extends, and new bytes read as zero. The position is moved only when
    // it lay past the new end.
    if (size < 0 || ::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
        RaiseWriteError();
    if (Position() > size)
        Seek(size, soBeginning);
}

// ---------------------------------------------------------------------------------------

std::string ReadFileBytes(const std::string& fileName)
{
    TFileStream file(fileName, fmOpenRead);
    // The text is read straight into a buffer of the file's size and a byte to spare. Grown
    // step by step, a buffer of megabytes is copied at each step, and its last steps pass the
    // C library's mapping threshold: every read of the file would fault it into fresh pages
    // again.
    std::string bytes(static_cast<std::size_t>(std::max(file.Size(), 0LL)) + 1, '\0');
    std::size_t filled = 0;
    // Read to the end rather than trusting the size: the file may still be growing. A read
    // that fills the spare byte as well tells that it did.
    for (;;) {
        filled +=
            static_cast<std::size_t>(file.Read(bytes.data() + filled, static_cast<long long>(bytes.size() - filled)));
        // Read stops short only at the end of the file, so filled below the buffer size means
        // everything was read. A 10-byte file gets an 11-byte buffer; 10 bytes are read and the
        // result is cut to 10. Had the file grown to 20 bytes, all 11 would fill, the buffer would
        // grow to 65536, and the remaining 9 bytes would bring filled to 20.
        if (filled < bytes.size())
            break;
        bytes.resize(std::max<std::size_t>(2 * bytes.size(), kReadChunkBytes));
    }
    bytes.resize(filled);
    return bytes;
}

std::optional<std::string> ReadFileBytesIfAny(const std::string& path, const std::string& shownName)
{
    // path is used as given, without the UTF-8 conversion that the other functions apply.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)  // no such file, or a file where a folder was named
            return std::nullopt;
        RaiseFileOpenError(shownName);
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // A folder opens read-only and fails here instead, with EISDIR. errno is kept across close
        // so that the raised error carries the read's reason.
        if (n < 0) {
            const int reason = errno;
            ::close(fd);
            errno = reason;
            RaiseFileOpenError(shownName);
        }
        if (n == 0)
            break;
        bytes.append(chunk, std::size_t(n));
    }
    ::close(fd);
    return bytes;
}

void WriteFileBytes(const std::string& fileName, const void* data, std::size_t size)
{
    ReplaceFile(Win1252ToUtf8(fileName), std::string_view(static_cast<const char*>(data), size), fileName);
}

void WriteFloat32LE(TStream& stream, float value)
{
    // bit_cast keeps the exact bits, NaN payloads included, and the bytes are written lowest
    // first.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                    static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    stream.WriteBuffer(bytes, 4);
}

float ReadFloat32LE(TStream& stream)
{
    unsigned char bytes[4];
    stream.ReadBuffer(bytes, 4);
    // The value is rebuilt lowest byte first, in the order WriteFloat32LE writes.
    const std::uint32_t bits = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                               std::uint32_t(bytes[3]) << 24;
    return std::bit_cast<float>(bits);
}
