#pragma once
// An owned file descriptor (serial device, socket, eventfd) closed on destruction.

#include <unistd.h>

#include <utility>

class CFdHandle {
public:
    CFdHandle() = default;
    explicit CFdHandle(int fd) : m_fd(fd) {}
    ~CFdHandle() { Reset(); }
    CFdHandle(CFdHandle&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    CFdHandle& operator=(CFdHandle&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    CFdHandle(const CFdHandle&) = delete;
    CFdHandle& operator=(const CFdHandle&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    explicit operator bool() const { return Valid(); }
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};
