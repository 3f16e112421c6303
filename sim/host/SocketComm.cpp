/*
 * Serves one TCP client on the loopback address and turns its byte stream into frames for the
 * callback. Listen must come first, then Init; after that each comm_exe call reads into m_pending,
 * takes waiting connections and lets Extract cut out whole frames for Handle. Handle runs the
 * callback, then sends the acknowledgement and the reply; SendData keeps a copy of what it sends
 * in m_last for a repeat. Receive and Write can end the connection through Drop, which sets
 * m_client to -1, so it is tested again after them.
 */
#include "sim/host/SocketComm.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

// Start, length, command, sequence, two CRC bytes and end: a frame without data has 7 bytes.
constexpr size_t k_nOverhead = 7;
constexpr uint8_t k_nAck = 6;
constexpr uint8_t k_nNak = 21;
constexpr uint8_t k_nCan = 24;
constexpr uint8_t k_nRefused = 52;
constexpr uint8_t k_nCloseFrame = 5;
// Silence after which an incomplete frame is dropped.
constexpr auto k_staleFrame = std::chrono::milliseconds(500);
// Tools that may wait for the server to take their connection.
constexpr int k_nBacklog = 16;
// Frames answered in one poll at most.
constexpr int k_nFramesPerPoll = 16;
constexpr size_t k_nPendingLimit = 64 * 1024;

void SetNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

} // namespace

CSocketComm::~CSocketComm()
{
    Drop();
    if (m_listen >= 0)
        close(m_listen);
}

bool CSocketComm::Listen(uint16_t port, std::string* error)
{
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    const int yes = 1;
    // Lets a restarted simulator bind the port while connections of the run before are still in
    // TIME_WAIT.
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listen, k_nBacklog) != 0) {
        if (error)
            *error = std::strerror(errno);
        close(m_listen);
        m_listen = -1;
        return false;
    }
    // For port 0 the system chooses the number, so the real one is read back for Port().
    socklen_t size = sizeof address;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_nPort = ntohs(address.sin_port);
    // AcceptWaiting accepts until nothing is left; on a blocking socket its last accept4 would
    // hang the caller.
    SetNonBlocking(m_listen);
    return true;
}

bool CSocketComm::Init(FrameCallback callback)
{
    m_callback = std::move(callback);
    return m_listen >= 0 && static_cast<bool>(m_callback);
}

// The unread input and the repeatable frame go with the connection, so a NAK from the next tool
// cannot bring back a frame meant for this one. May be called without a client.
void CSocketComm::Drop()
{
    if (m_client >= 0)
        close(m_client);
    m_client = -1;
    m_pending.clear();
    m_nLast = 0;
}

bool CSocketComm::HolderGone() const
{
    // The holder's end of the stream: a tool that closed (or shut its
    // sending side) is gone, even with bytes of it still unread here.
    pollfd pfd{m_client, POLLIN | POLLRDHUP, 0};
    // When poll itself fails, the holder counts as still there and keeps the link.
    if (poll(&pfd, 1, 0) < 0)
        return false;
    return (pfd.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void CSocketComm::Refuse(int fd)
{
    // What the newcomer sent is read first, so that closing sends it our
    // CAN frame and an orderly end rather than a reset.
    uint8_t bytes[512];
    while (recv(fd, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
    }
    S_FRAME_SHEET frame;
    package(0, k_nCan, 255, nullptr, &frame);
    // Built by hand because SendData would write to m_client, the holder, and replace the frame
    // kept for its NAK.
    const uint8_t wire[k_nOverhead] = {frame.start, 0, frame.cmd, frame.seq, static_cast<uint8_t>(frame.crc >> 8),
                                       static_cast<uint8_t>(frame.crc), frame.end};
    [[maybe_unused]] const ssize_t sent = send(fd, wire, sizeof wire, MSG_NOSIGNAL | MSG_DONTWAIT);
    shutdown(fd, SHUT_WR);
    close(fd);
    ++m_nRefused;
}

void CSocketComm::AcceptWaiting()
{
    // Each newcomer is weighed against the holder of that moment: if three wait for a free link,
    // the first gets it and the other two are refused, unless the first has already gone.
    for (;;) {
        const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (m_client >= 0) {
            // With a time-out of 10000 ms, a holder last heard 9999 ms ago keeps the link and one
            // at 10000 ms loses it.
            const bool silent = m_idleTimeout.count() > 0 &&
                                std::chrono::steady_clock::now() - m_heard >= m_idleTimeout;
            if (silent || HolderGone())
                Drop();
        }
        if (m_client >= 0) {
            Refuse(fd);
            continue;
        }
        const int yes = 1;
        // Turns off Nagle's algorithm, so that a small frame is not held back until earlier data
        // is acknowledged.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        m_client = fd;
        // Connecting counts as being heard; with the old holder's time the new one could look
        // silent at once.
        m_heard = std::chrono::steady_clock::now();
    }
}

void CSocketComm::Receive()
{
    uint8_t bytes[4096];
    bool got = false;
    // At most 16 * 4096 = 65536 bytes per call, so a tool that sends without pause cannot keep the
    // caller here.
    for (int round = 0; round < 16; ++round) {
        const ssize_t n = recv(m_client, bytes, sizeof bytes, 0);
        if (n > 0) {
            got = true;
            m_pending.insert(m_pending.end(), bytes, bytes + n);
            // The oldest bytes go. If that cuts a frame in two, Extract searches for the next
            // start byte.
            if (m_pending.size() > k_nPendingLimit)
                m_pending.erase(m_pending.begin(), m_pending.end() - static_cast<long>(k_nPendingLimit));
            continue;
        }
        // A result of 0 is the peer's orderly end. Drop clears m_pending as well, so frames that
        // came just before the end are not handled.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            Drop(); // the tool went away; the next one may connect
            return;
        }
        break;
    }
    const auto now = std::chrono::steady_clock::now();
    // Arriving bytes renew the time used both here and for the idle take-over. A slow frame
    // therefore survives as long as its pauses stay under 500 ms.
    if (got)
        m_heard = now;
    else if (!m_pending.empty() && now - m_heard >= k_staleFrame)
        m_pending.clear();
}

void CSocketComm::comm_exe(int)
{
    if (m_listen < 0)
        return;
    // The holder first: a tool that went away frees the link for the
    // tools that wait.
    if (m_client >= 0)
        Receive();
    AcceptWaiting();
    if (m_client < 0)
        return;
    // Reads again because AcceptWaiting may have brought in a new client whose first bytes are
    // already there.
    Receive();
    if (m_client >= 0)
        Extract();
}

size_t CSocketComm::WaitDescriptors(pollfd* fds, size_t max)
{
    size_t n = 0;
    if (m_listen >= 0 && n < max)
        fds[n++] = pollfd{m_listen, POLLIN, 0};
    if (m_client >= 0 && n < max)
        fds[n++] = pollfd{m_client, POLLIN | POLLRDHUP, 0};
    return n;
}

void CSocketComm::Extract()
{
    // Only complete frames count towards the limit, those with a bad CRC included; bytes skipped
    // in search of a start do not.
    for (int handled = 0; handled < k_nFramesPerPoll && m_client >= 0;) {
        // Resynchronise on a start byte.
        size_t skip = 0;
        while (skip < m_pending.size() && m_pending[skip] != k_nFrameStart)
            ++skip;
        if (skip)
            m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(skip));
        if (m_pending.size() < k_nOverhead)
            return;
        // For LEN = 3 whole is 10: data at 4 to 6, CRC at 7 and 8, end byte at 9.
        const size_t whole = static_cast<size_t>(m_pending[1]) + k_nOverhead;
        // Such a length would overrun frame.data. Only the start byte is removed, since the real
        // start may be among the bytes behind it.
        if (m_pending[1] > k_nFrameMaxData) {
            m_pending.erase(m_pending.begin());
            continue;
        }
        if (m_pending.size() < whole)
            return;
        const uint8_t* p = m_pending.data();
        if (p[whole - 1] != k_nFrameEnd) {
            // Not a frame after all: look for the next start byte.
            m_pending.erase(m_pending.begin());
            continue;
        }
        S_FRAME_SHEET frame;
        frame.start = p[0];
        frame.len = p[1];
        frame.cmd = p[2];
        frame.seq = p[3];
        std::memcpy(frame.data, p + 4, frame.len);
        frame.crc = static_cast<uint16_t>((p[4 + frame.len] << 8) | p[5 + frame.len]);
        frame.end = p[whole - 1];
        // p points into m_pending and is invalid from here on; the frame was copied out before.
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(whole));
        ++handled;
        if (FrameCrc(frame) != frame.crc) {
            SendControl(k_nNak, frame.seq);
            continue;
        }
        Handle(frame);
    }
}

void CSocketComm::Handle(S_FRAME_SHEET& frame)
{
    ++m_nFrames;
    const bool control = frame.len == 0 && (frame.cmd == k_nAck || frame.cmd == k_nNak || frame.cmd == k_nCan);
    if (control && frame.cmd == k_nNak) {
        if (m_nLast)
            Write(m_last.data(), m_nLast);
        return;
    }
    // Both values are taken before the callback gets a pointer to the frame, so the answer does
    // not depend on what the callback leaves in it.
    const uint8_t seq = frame.seq;
    const bool dataFrame = !control && seq != 0 && seq != 255 && frame.cmd != k_nCloseFrame;
    S_FRAME_SHEET* reply = m_callback ? m_callback(&frame) : nullptr;
    if (control) {
        if (reply)
            SendData(reply);
        return;
    }
    if (dataFrame && reply && reply->len == 0 && reply->cmd == k_nRefused) {
        // The refusal takes the place of the acknowledgement.
        SendControl(k_nRefused, seq);
        return;
    }
    uint8_t ack[k_nOverhead];
    {
        S_FRAME_SHEET a;
        package(0, k_nAck, seq, nullptr, &a);
        ack[0] = a.start; ack[1] = 0; ack[2] = a.cmd; ack[3] = a.seq;
        ack[4] = static_cast<uint8_t>(a.crc >> 8); ack[5] = static_cast<uint8_t>(a.crc); ack[6] = a.end;
    }
    // Write instead of SendData keeps the ACK out of m_last, so a NAK repeats the last reply and
    // not the ACK.
    Write(ack, sizeof ack);
    if (reply)
        SendData(reply);
}

void CSocketComm::SendControl(uint8_t code, uint8_t seq)
{
    S_FRAME_SHEET frame;
    package(0, code, seq, nullptr, &frame);
    // Through SendData this control frame becomes the one that a later NAK repeats.
    SendData(&frame);
}

void CSocketComm::SendData(const S_FRAME_SHEET* frame)
{
    // The limit on len also guards m_last, which holds k_nFrameMaxData data bytes and the 7 around
    // them.
    if (!frame || frame->len > k_nFrameMaxData)
        return;
    uint8_t* out = m_last.data();
    out[0] = frame->start;
    out[1] = frame->len;
    out[2] = frame->cmd;
    out[3] = frame->seq;
    std::memcpy(out + 4, frame->data, frame->len);
    out[4 + frame->len] = static_cast<uint8_t>(frame->crc >> 8);
    out[5 + frame->len] = static_cast<uint8_t>(frame->crc);
    out[6 + frame->len] = frame->end;
    m_nLast = frame->len + k_nOverhead;
    Write(out, m_nLast);
}

void CSocketComm::Write(const uint8_t* bytes, size_t count)
{
    size_t sent = 0;
    // A bounded wait for room: a tool that reads nothing is dropped.
    for (int tries = 0; sent < count && m_client >= 0 && tries < 200; ++tries) {
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE; it then ends in
        // the Drop below.
        const ssize_t n = send(m_client, bytes + sent, count - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd pfd{m_client, POLLOUT, 0};
            // With up to 10 ms per wait and 200 tries, a stalled tool holds this call for about 2
            // seconds at most.
            poll(&pfd, 1, 10);
            continue;
        }
        Drop();
        return;
    }
    // After half a frame the tool could not tell where the next one begins, so the connection ends
    // here.
    if (sent < count)
        Drop();
}

} // namespace sim
