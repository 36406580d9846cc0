#pragma once
// A device node of the system's null device in a test's folder, where the test may make one:
// under root, on a file system that lets its devices be opened. Elsewhere there is none, and a
// test leaves its device case out.

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

inline const dev_t kNullDevice = ::makedev(1, 3);

// True when the node was made and opens for writing; a node that does not open is removed.
inline bool MakeNullDevice(const std::string& path)
{
    if (::mknod(path.c_str(), S_IFCHR | 0666, kNullDevice) != 0)
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        ::unlink(path.c_str());
        return false;
    }
    ::close(fd);
    return true;
}
