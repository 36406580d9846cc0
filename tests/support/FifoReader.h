#pragma once
// A named pipe in a test's folder and a program's end that reads it, as a user's `cat` of the
// pipe would: what the product writes there is read while it writes, however much it is.
//
// The reading end is opened for reading and writing, which the system allows without waiting
// for a writer: the pipe has its reader before the product opens it, and a writer that closes
// does not end the reading early. Stop() ends the reading and gives what came through.
// `closeAfter` makes the reader go away once it has read that many bytes, as a program that
// quits early does: the writer is then left with a pipe nobody reads.

#include <atomic>
#include <cstddef>
#include <limits>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

class TFifoReader {
public:
    explicit TFifoReader(const std::string& path, std::size_t closeAfter = std::numeric_limits<std::size_t>::max())
        : m_closeAfter(closeAfter)
    {
        if (::mkfifo(path.c_str(), 0600) == 0)
            m_fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_fd >= 0)
            m_thread = std::thread([this] { ReadUntilStopped(); });
    }
    ~TFifoReader() { Stop(); }
    TFifoReader(const TFifoReader&) = delete;
    TFifoReader& operator=(const TFifoReader&) = delete;

    bool Reading() const { return m_fd >= 0; }

    std::string Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0) {
            ReadWhatIsThere();
            ::close(m_fd);
            m_fd = -1;
        }
        return m_bytes;
    }

private:
    void ReadUntilStopped()
    {
        while (!m_stop && m_fd >= 0) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 20) > 0)
                ReadWhatIsThere();
            if (m_bytes.size() >= m_closeAfter) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
    }

    void ReadWhatIsThere()
    {
        char buffer[65536];
        for (ssize_t n; m_bytes.size() < m_closeAfter && (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            m_bytes.append(buffer, std::size_t(n));
    }

    std::size_t m_closeAfter;
    int m_fd = -1;
    std::string m_bytes;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};
