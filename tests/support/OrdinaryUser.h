#pragma once
// Part of a test run as an ordinary user. Root reads and writes a file whatever its mode, so a
// test of what protects a file runs its checks, when the tests run as root (CI), in a forked
// child that takes the uid and gid 65534 ("nobody") first; run by an ordinary user, the child
// keeps the user's identity. The child tells its result through a pipe and ends with _exit:
// it runs no test teardown and removes nothing of the parent's.

#include "tests/support/TempDir.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr uid_t kOrdinaryUser = 65534;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Makes the file or folder, and what a folder holds, the ordinary user's (under root; an
// ordinary user owns what it made already).
inline void GiveToOrdinaryUser(const std::string& path)
{
    if (!RunningAsRoot())
        return;
    (void)!::lchown(path.c_str(), kOrdinaryUser, kOrdinaryUser);
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path)))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
            (void)!::lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryUser);
}

// Runs `body` in a forked child as the ordinary user and returns what it returned: a child
// that throws gives the exception's text, one that ends otherwise "ended with status N".
inline std::string RunAsOrdinaryUser(const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string result;
        if (RunningAsRoot() &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0))
            result = "cannot become the ordinary user";
        else if (::access(TempDir::ProgramFolderPath().c_str(), X_OK) != 0)
            result = "the ordinary user cannot reach the tests' folder " + TempDir::ProgramFolderPath() +
                     ": the temporary folder ($TMPDIR) must let others pass, as /tmp does";
        else
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("exception: ") + e.what();
            }
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
            if (n <= 0 && errno != EINTR)
                break;
            done += n > 0 ? std::size_t(n) : 0;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) != 0;)
        if (n > 0)
            result.append(chunk, std::size_t(n));
        else if (errno != EINTR)
            break;
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "ended with status " + std::to_string(status);
    return result;
}
