#include "platform/core/FileReplacement.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

long long g_writeLimit = -1;
int g_writeLimitError = 0;
void (*g_beforeRename)() = nullptr;

// A temporary is named "<stem>.pravix-tmp<pid>", with "-<n>" after the pid when an earlier
// process of the same pid left one behind. The marker keeps a file of the user's that only
// happens to end in ".tmp<digits>" from ever being taken for a left-over temporary.
constexpr std::string_view kTemporaryMarker = ".pravix-tmp";
// The marker, the longest pid and the longest counter: a stem of at most NAME_MAX minus this
// gives a temporary name every file system that takes the target's folder takes.
constexpr std::size_t kTemporaryTail = kTemporaryMarker.size() + 10 + 4;
constexpr std::size_t kLongestStem = NAME_MAX - kTemporaryTail;
constexpr int kMostLinksFollowed = 40;  // the kernel's own limit (ELOOP)

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A link is followed to the file it names, also when that file is not made yet: the file is
// replaced or made and the link stays. Links in the folders of the path need no resolving;
// the rename goes through them.
std::string ResolvedTarget(const std::string& path, const std::string& shownName)
{
    std::string target = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        std::string named(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), named.data(), named.size());
        if (links == kMostLinksFollowed || length < 0) {
            if (length >= 0)
                errno = ELOOP;
            RaiseFileCreateError(shownName);
        }
        named.resize(std::size_t(length));
        target = named.starts_with('/') ? named : FolderOf(target) + "/" + named;
    }
}

// The part of the file's name its temporaries begin with: the name itself when it leaves room
// for the tail, else its first bytes and a hash of the whole name, which keeps the
// temporaries of two long names with the same beginning apart.
std::string TemporaryStem(const std::string& name)
{
    if (name.size() <= kLongestStem)
        return name;
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return name.substr(0, kLongestStem - 17) + "~" + hex;
}

// The pid in a temporary's name "<stem><marker><pid>[-<n>]" of this stem; 0 for any other name.
pid_t TemporaryOwner(std::string_view entry, std::string_view stem)
{
    if (!entry.starts_with(stem) || !entry.substr(stem.size()).starts_with(kTemporaryMarker))
        return 0;
    entry.remove_prefix(stem.size() + kTemporaryMarker.size());
    const std::string_view pidText = entry.substr(0, entry.find('-'));
    std::string_view counter = entry.substr(pidText.size());
    const auto digitsOnly = [](std::string_view text) {
        return !text.empty() && text.size() <= 10 && text[0] != '0' &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digitsOnly(pidText) || (!counter.empty() && !digitsOnly(counter.substr(1))))
        return 0;
    const long long pid = std::stoll(std::string(pidText));
    return pid <= INT_MAX ? pid_t(pid) : 0;
}

// Removes what earlier saves of the file left when their process was killed: temporaries of
// this user whose process no longer runs. One that a running process (another instance of
// the program, or this one) is still writing stays. A folder that cannot be listed keeps
// them; that costs room, not data.
void RemoveStaleTemporaries(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string stem = TemporaryStem(NameOf(target));
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    const int folderFd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t owner = TemporaryOwner(entry->d_name, stem);
        if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        struct stat info {};
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(listing);
}

// A file the user may not write, or may not read, is protected from this user: the save is
// refused rather than replaced by rename, which only asks the folder. Writing is refused as
// opening the file to write it would be; reading because a save replaces content the user
// cannot see. The kernel decides, so root, which may read and write a file of any mode, still
// saves over it.
void RefuseProtectedTarget(const std::string& target, const std::string& shownName)
{
    if (::faccessat(AT_FDCWD, target.c_str(), R_OK | W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        RaiseFileCreateError(shownName);
}

// The folder as a user finds it in a file manager: from the root, without "." or "..".
std::string FullFolderOf(const std::string& target)
{
    std::error_code failed;
    std::filesystem::path folder = std::filesystem::absolute(FolderOf(target), failed);
    if (failed)
        return Utf8ToWin1252(FolderOf(target));
    std::string full = folder.lexically_normal().string();
    if (full.size() > 1 && full.ends_with('/'))
        full.pop_back();
    return Utf8ToWin1252(full);
}

// The folder must take the new copy, and the rename, whatever the file's own rights: the
// message names the folder, as the file itself may well be writable.
[[noreturn]] void RaiseFolderError(const std::string& target, const std::string& shownName, TReplacementPurpose purpose)
{
    const int reason = errno;
    if (reason != EACCES && reason != EPERM)
        RaiseFileCreateError(shownName);
    throw EFCreateError("Cannot create file \"" + shownName + "\". The folder \"" + FullFolderOf(target) +
                        "\" does not let this user add files (" + std::strerror(reason) + "); " +
                        (purpose == rpPrint ? "a print" : "a save") + " writes the new file there first");
}

// A pipe or a device is written into: what it passes on cannot be kept aside. Its status is
// what the path leads to, links followed; none when there is nothing there yet.
std::optional<mode_t> ExistingTypeOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_mode & S_IFMT;
}

// Writing into a pipe whose reader has gone raises SIGPIPE, which would end the program; held
// back for the write, the failure comes back as EPIPE and is reported as any other.
class TPipeSignalHeld {
public:
    TPipeSignalHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        m_wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~TPipeSignalHeld()
    {
        const int reason = errno;
        // A signal this write raised is taken back before the old mask lets it through.
        if (!m_wasPending) {
            const timespec none{};
            while (sigtimedwait(&m_pipe, nullptr, &none) == SIGPIPE) {}
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
        errno = reason;
    }
    TPipeSignalHeld(const TPipeSignalHeld&) = delete;
    TPipeSignalHeld& operator=(const TPipeSignalHeld&) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_before;
    bool m_wasPending = false;
};

// The rename itself is on the disk only when the folder is; a failure here leaves a complete
// file either way, so it is not reported.
void SyncFolder(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

TFileReplacement::TFileReplacement(const std::string& path) : TFileReplacement(path, path) {}

TFileReplacement::TFileReplacement(const std::string& path, const std::string& shownName, TReplacementPurpose purpose)
    : m_shownName(shownName)
{
    if (path.empty()) {
        errno = ENOENT;
        RaiseFileCreateError(m_shownName);
    }
    const std::optional<mode_t> type = ExistingTypeOf(path);
    if (type == S_IFDIR) {
        errno = EISDIR;
        RaiseFileCreateError(m_shownName);
    }
    if (type && type != S_IFREG)
        OpenInPlace(path);
    else
        OpenTemporary(path, purpose);
}

// Opened without waiting: a pipe that no program reads is refused ("No such device or
// address") rather than left to hang the program, and a terminal line does not wait for its
// carrier. The writes then wait as the reader takes the bytes.
void TFileReplacement::OpenInPlace(const std::string& path)
{
    m_target = path;
    m_inPlace = true;
    m_fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        RaiseFileCreateError(m_shownName);
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        Fail();
}

void TFileReplacement::OpenTemporary(const std::string& path, TReplacementPurpose purpose)
{
    m_target = ResolvedTarget(path, m_shownName);
    RefuseProtectedTarget(m_target, m_shownName);
    RemoveStaleTemporaries(m_target);
    // The pid keeps two programs saving the same file apart; the counter a temporary that an
    // earlier process of the same pid left behind.
    const std::string stem = FolderOf(m_target) + "/" + TemporaryStem(NameOf(m_target)) +
                             std::string(kTemporaryMarker) + std::to_string(::getpid());
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = stem + (attempt ? "-" + std::to_string(attempt) : "");
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt == 100)) {
            m_temporary.clear();
            RaiseFolderError(m_target, m_shownName, purpose);
        }
    }
    KeepOwnerAndMode();
}

// The replacement keeps the access rights and, where the user may give it, the owner of the
// old file (root saving a user's file leaves it the user's).
void TFileReplacement::KeepOwnerAndMode()
{
    struct stat old {};
    if (::stat(m_target.c_str(), &old) != 0)
        return;
    struct stat made {};
    if (::fstat(m_fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid))
        (void)!::fchown(m_fd, old.st_uid, old.st_gid);
    ::fchmod(m_fd, old.st_mode & 07777);
}

TFileReplacement::~TFileReplacement()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

void TFileReplacement::Fail()
{
    const int reason = errno;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    errno = reason;
    RaiseFileCreateError(m_shownName);
}

void TFileReplacement::Write(std::string_view bytes)
{
    if (m_fd < 0) {
        errno = EBADF;
        Fail();
    }
    while (!bytes.empty()) {
        std::size_t chunk = bytes.size();
        if (g_writeLimit >= 0) {
            if (m_written >= g_writeLimit) {
                errno = g_writeLimitError;
                Fail();
            }
            chunk = std::min<std::size_t>(chunk, std::size_t(g_writeLimit - m_written));
        }
        const ssize_t n = WriteSome(bytes.data(), chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            Fail();
        }
        bytes.remove_prefix(std::size_t(n));
        m_written += n;
    }
}

ssize_t TFileReplacement::WriteSome(const char* bytes, std::size_t count)
{
    if (!m_inPlace)
        return ::write(m_fd, bytes, count);
    const TPipeSignalHeld held;
    return ::write(m_fd, bytes, count);
}

void TFileReplacement::Commit()
{
    if (m_fd < 0) {
        errno = EBADF;
        Fail();
    }
    // A pipe or a terminal has nothing to sync: only a file or a disk device does.
    if (::fsync(m_fd) != 0 && !(m_inPlace && (errno == EINVAL || errno == EROFS || errno == ENOTSUP)))
        Fail();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        Fail();
    if (m_inPlace)
        return;
    if (g_beforeRename)
        g_beforeRename();
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        Fail();
    m_temporary.clear();
    SyncFolder(m_target);
}

void ReplaceFile(const std::string& path, std::string_view bytes) { ReplaceFile(path, bytes, path); }

void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& shownName)
{
    TFileReplacement file(path, shownName);
    file.Write(bytes);
    file.Commit();
}

namespace FileReplacementTestHooks {

void SetWriteLimit(long long bytes, int error)
{
    g_writeLimit = bytes;
    g_writeLimitError = error;
}

void SetBeforeRename(void (*hook)()) { g_beforeRename = hook; }

}  // namespace FileReplacementTestHooks
