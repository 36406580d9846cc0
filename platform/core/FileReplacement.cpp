#include "platform/core/FileReplacement.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

long long g_writeLimit = -1;
int g_writeLimitError = 0;
void (*g_beforeRename)() = nullptr;

// A link is followed: the file it names is replaced and the link stays.
std::string ResolvedTarget(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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

TFileReplacement::TFileReplacement(const std::string& path, const std::string& shownName)
    : m_target(ResolvedTarget(path)), m_shownName(shownName)
{
    if (path.empty()) {
        errno = ENOENT;
        RaiseFileCreateError(m_shownName);
    }
    // The pid keeps two programs saving the same file apart; the counter a temporary that an
    // earlier process of the same pid left behind.
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = m_target + ".tmp" + std::to_string(::getpid()) + (attempt ? "-" + std::to_string(attempt) : "");
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt == 100)) {
            m_temporary.clear();
            RaiseFileCreateError(m_shownName);
        }
    }
    // The replacement keeps the access rights the user gave the old file.
    struct stat old {};
    if (::stat(m_target.c_str(), &old) == 0)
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
        const ssize_t n = ::write(m_fd, bytes.data(), chunk);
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

void TFileReplacement::Commit()
{
    if (m_fd < 0) {
        errno = EBADF;
        Fail();
    }
    if (::fsync(m_fd) != 0)
        Fail();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        Fail();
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
