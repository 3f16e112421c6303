/*
 * Implements the test peer and its standard script. A thread per peer waits for a link, reads
 * bytes, cuts them into frames, logs each frame and hands it to the handler, which answers through
 * Send(). CFakePLCResponder is such a handler: a state machine that takes a request, gathers long
 * data if the command expects it, and then sends one reply frame per ACK. m_mutex guards the link
 * state and the logs and is released before the handler runs, so that a script can send and read
 * the logs. Where m_handlerMutex and m_mutex are both needed, m_handlerMutex is taken first.
 */
#include "FakePLC.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace fakeplc {

// Starts from 0 and works from the top bit down with polynomial 0x1021. For the single byte 0x01
// the register starts as 0x0100, reaches 0x8000 after seven shifts, and the eighth pushes the bit
// out and leaves 0x1021. Empty input gives 0.
uint16_t Crc16(const uint8_t* bytes, size_t length)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

// The layout is 0x01, length, command, sequence number, data, CRC high byte, CRC low byte, 0x04:
// seven bytes besides the data. The length field is one byte, so data must not exceed 255 bytes.
std::vector<uint8_t> MakeFrame(uint8_t cmd, uint8_t seq, const std::vector<uint8_t>& data, bool badCrc)
{
    std::vector<uint8_t> out{0x01, static_cast<uint8_t>(data.size()), cmd, seq};
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the length byte up to the last data byte, without the leading 0x01.
    uint16_t crc = Crc16(out.data() + 1, out.size() - 1);
    if (badCrc) crc ^= 0x5A5A;
    out.push_back(static_cast<uint8_t>(crc >> 8));
    out.push_back(static_cast<uint8_t>(crc & 0xFF));
    out.push_back(0x04);
    return out;
}

std::unique_ptr<CFakePLC> CFakePLC::OnPty()
{
    std::unique_ptr<CFakePLC> plc(new CFakePLC());
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        // The object does not own the descriptor until m_fd is set further down, so the failure
        // paths close it themselves.
        if (master >= 0) ::close(master);
        return nullptr;
    }
    char name[128];
    if (::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return nullptr;
    }
    plc->m_fd = master;
    plc->m_slavePath = name;
    plc->m_slaveFd = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (plc->m_slaveFd >= 0) {
        // Raw mode keeps the terminal from echoing the peer's bytes back or translating them
        // before the PC has applied its own settings.
        termios io{};
        ::tcgetattr(plc->m_slaveFd, &io);
        ::cfmakeraw(&io);
        ::tcsetattr(plc->m_slaveFd, TCSANOW, &io);
    }
    // A pty has no connection to accept, so it counts as connected from the start.
    plc->m_bConnected = true;
    plc->start();
    return plc;
}

std::unique_ptr<CFakePLC> CFakePLC::ListenTcp(uint16_t port)
{
    std::unique_ptr<CFakePLC> plc(new CFakePLC());
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return nullptr;
    int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(s, 1) != 0) {
        ::close(s);
        return nullptr;
    }
    // With port 0 the system picks a free port at bind; reading the address back is how Port()
    // learns the number.
    socklen_t len = sizeof at;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&at), &len);
    plc->m_listenFd = s;
    plc->m_nPort = ntohs(at.sin_port);
    plc->start();
    return plc;
}

// The PC's server must already be listening, as a refused connection gives a null pointer without
// another try.
std::unique_ptr<CFakePLC> CFakePLC::ConnectTcp(uint16_t port)
{
    std::unique_ptr<CFakePLC> plc(new CFakePLC());
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return nullptr;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(s);
        return nullptr;
    }
    // Sends small frames at once instead of letting TCP hold them back to merge them with later
    // ones.
    int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    plc->m_fd = s;
    plc->m_nPort = port;
    plc->m_bConnected = true;
    plc->start();
    return plc;
}

CFakePLC::~CFakePLC()
{
    // Nothing reads the eventfd, so this one write keeps it readable and ends whichever poll
    // serve() is in or comes to next. The descriptors are closed only after the join, because the
    // thread still uses them until then. A script in progress is waited for.
    if (m_wakeFd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(m_wakeFd, &one, sizeof one);
    }
    if (m_thread.joinable()) m_thread.join();
    for (int fd : {m_fd, m_slaveFd, m_listenFd, m_wakeFd})
        if (fd >= 0) ::close(fd);
}

// Comes last in each factory: the thread reads the descriptors set before it, and the eventfd has
// to exist before the thread polls it.
void CFakePLC::start()
{
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { serve(); });
}

bool CFakePLC::IsConnected() const
{
    std::lock_guard lock(m_mutex);
    return m_bConnected;
}

bool CFakePLC::WaitConnected(int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_logged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_bConnected; });
}

// Both ends of the slave side share one set of terminal settings, so the peer's own slave
// descriptor shows what the PC has set.
bool CFakePLC::LineSettings(termios& io) const
{
    return m_slaveFd >= 0 && ::tcgetattr(m_slaveFd, &io) == 0;
}

void CFakePLC::SetHandler(Handler handler)
{
    // Waiting here means that once the call returns, the old script is no longer running and what
    // it refers to may be destroyed. The script itself must not call this, as its own thread
    // already holds the mutex.
    std::lock_guard running(m_handlerMutex);
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void CFakePLC::serve()
{
    uint8_t chunk[4096];
    for (;;) {
        int fd;
        {
            std::lock_guard lock(m_mutex);
            fd = m_fd;
        }
        // An open link is watched instead of the listener, so one PC is served at a time; the next
        // is accepted after the first has gone.
        int watched = fd >= 0 ? fd : m_listenFd;
        if (watched < 0) {
            pollfd p{m_wakeFd, POLLIN, 0};
            ::poll(&p, 1, -1);
            return;
        }
        pollfd p[2] = {{watched, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        int n = ::poll(p, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || p[1].revents) return;
        if (fd < 0) {
            int peer = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer >= 0) {
                int one = 1;
                ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                std::lock_guard lock(m_mutex);
                m_fd = peer;
                m_bConnected = true;
                m_logged.notify_all();
            }
            continue;
        }
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) {
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (got < 0 && errno == EIO && !m_slavePath.empty()) {
                // A pty without an open slave: wait a little for the PC to reopen it.
                pollfd w{m_wakeFd, POLLIN, 0};
                if (::poll(&w, 1, 5) > 0) return;
                continue;
            }
            {
                std::lock_guard lock(m_mutex);
                m_bConnected = false;
                ::close(m_fd);
                // With m_fd at -1, a listening peer goes back to waiting for a connection on the
                // next pass.
                m_fd = -1;
                m_logged.notify_all();
            }
            // A peer that dialled out waits for its end without holding the log.
            if (m_listenFd < 0) {
                pollfd w{m_wakeFd, POLLIN, 0};
                ::poll(&w, 1, -1);
                return;
            }
            continue;
        }
        {
            std::lock_guard lock(m_mutex);
            m_pending.insert(m_pending.end(), chunk, chunk + got);
            m_raw.insert(m_raw.end(), chunk, chunk + got);
        }
        extractFrames();
    }
}

// Takes as many whole frames as m_pending holds and leaves an incomplete one for the next read.
// Each frame is logged before the script sees it, also when its checksum is wrong; bCrcOk carries
// the verdict.
void CFakePLC::extractFrames()
{
    for (;;) {
        structFakeFrame frame;
        Handler handler;
        std::unique_lock running(m_handlerMutex);
        {
            std::lock_guard lock(m_mutex);
            while (!m_pending.empty() && m_pending[0] != 0x01) m_pending.erase(m_pending.begin());
            // Seven bytes make the shortest frame, one without data. A length byte of 3 makes the
            // whole frame 10 bytes, with the end mark at index 9.
            if (m_pending.size() < 7) return;
            size_t whole = static_cast<size_t>(m_pending[1]) + 7;
            if (m_pending.size() < whole) return;
            if (m_pending[whole - 1] != 0x04) {
                // Only the first byte goes, because a real frame may start at a later 0x01 within
                // the bytes just examined.
                m_pending.erase(m_pending.begin()); // not a frame start: resynchronise
                continue;
            }
            frame.raw.assign(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(whole));
            m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(whole));
            frame.nLen = frame.raw[1];
            frame.nCmd = frame.raw[2];
            frame.nSeq = frame.raw[3];
            frame.data.assign(frame.raw.begin() + 4, frame.raw.begin() + 4 + frame.nLen);
            // The checksum follows the data, high byte first: for three data bytes it sits at
            // indexes 7 and 8.
            uint16_t crc = static_cast<uint16_t>((frame.raw[4 + frame.nLen] << 8) | frame.raw[5 + frame.nLen]);
            frame.bCrcOk = crc == Crc16(frame.raw.data() + 1, frame.nLen + 3u);
            m_log.push_back(frame);
            m_logged.notify_all();
            handler = m_handler;
        }
        // From here on m_mutex is free but m_handlerMutex is still held, which is what
        // SetHandler() waits for.
        pace(frame.raw.size());
        if (handler) handler(*this, frame);
    }
}

void CFakePLC::pace(size_t bytes) const
{
    // One copy serves both the test and the division, so a change to 0 from another thread cannot
    // slip in between. For example, 240 bytes at 9600 baud take 250,000 microseconds.
    int baud = m_nPacingBaud;
    if (baud > 0) std::this_thread::sleep_for(std::chrono::microseconds(bytes * 10'000'000ull / baud));
}

void CFakePLC::Send(const std::vector<uint8_t>& bytes)
{
    pace(bytes.size());
    // Keeps the bytes of two senders, such as the script and the test, from mixing. m_mutex is
    // held only to copy the descriptor, so the log stays readable during a slow send.
    std::lock_guard send(m_sendMutex);
    int fd;
    {
        std::lock_guard lock(m_mutex);
        fd = m_fd;
    }
    // Without a link the bytes are dropped silently.
    if (fd < 0) return;
    size_t done = 0;
    while (done < bytes.size()) {
        // A socket whose link was closed must not end the test with SIGPIPE; a terminal takes write.
        ssize_t put = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        // send() works on sockets only; on a pty it fails with ENOTSOCK and the same bytes go out
        // by write().
        if (put < 0 && errno == ENOTSOCK) put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<size_t>(put);
        } else if (put < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return;
        }
    }
}

void CFakePLC::SendFrame(uint8_t cmd, uint8_t seq, const std::vector<uint8_t>& data, bool badCrc)
{
    Send(MakeFrame(cmd, seq, data, badCrc));
}

void CFakePLC::CloseLink()
{
    std::lock_guard lock(m_mutex);
    // Shuts the connection down without closing the descriptor: the read in serve() then reports
    // the end, and that thread does the closing and resets m_fd. On a pty this does nothing.
    if (m_fd >= 0 && m_slavePath.empty()) ::shutdown(m_fd, SHUT_RDWR);
}

std::vector<structFakeFrame> CFakePLC::Received() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

size_t CFakePLC::ReceivedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_log.size();
}

bool CFakePLC::WaitForFrames(size_t count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // Counts the frames logged since the last ClearLog(). A frame is logged before the script
    // runs, so a true result does not mean that its answer has been sent.
    return m_logged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_log.size() >= count; });
}

std::vector<uint8_t> CFakePLC::RawBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_raw;
}

void CFakePLC::ClearLog()
{
    std::lock_guard lock(m_mutex);
    // m_pending is kept, so a frame that is half received still completes and is logged
    // afterwards.
    m_log.clear();
    m_raw.clear();
}

// --- the well-behaved PLC ---

void CFakePLCResponder::Define(uint8_t cmd, structCommand command)
{
    std::lock_guard lock(m_mutex);
    m_commands[cmd] = std::move(command);
}

CFakePLCResponder::~CFakePLCResponder()
{
    // SetHandler() waits for a running call, so the peer cannot use this object after its
    // destruction.
    if (m_pPlc) m_pPlc->SetHandler(nullptr);
}

void CFakePLCResponder::Attach(CFakePLC& plc)
{
    m_pPlc = &plc;
    plc.SetHandler([this](CFakePLC& p, const structFakeFrame& f) { (*this)(p, f); });
}

std::vector<uint8_t> CFakePLCResponder::ReceivedData(uint8_t cmd) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_received.find(cmd);
    return it == m_received.end() ? std::vector<uint8_t>{} : it->second;
}

int CFakePLCResponder::CompletedExchanges() const
{
    std::lock_guard lock(m_mutex);
    return m_nCompleted;
}

void CFakePLCResponder::sendCurrent(CFakePLC& plc)
{
    // Sends without moving m_nNext. Only an ACK moves it, so a NAK gets the same frame again.
    if (m_nNext < m_outgoing.size()) plc.Send(m_outgoing[m_nNext]);
}

// Builds all frames of the answer in advance and sends the first; the ACKs draw the rest. The
// caller holds m_mutex, so a compute function must not call this responder's locking methods such
// as ReceivedData().
void CFakePLCResponder::startReplies(CFakePLC& plc)
{
    m_phase = EnumPhase::Replying;
    m_outgoing.clear();
    m_nNext = 0;
    auto it = m_commands.find(m_nCmd);
    if (it == m_commands.end()) {
        m_outgoing.push_back(MakeFrame(52, m_bNumbered ? 1 : 255));
    } else {
        uint8_t seq = 1;
        uint8_t endStatus = it->second.nEndStatus;
        std::vector<std::vector<uint8_t>> replies = it->second.replies;
        // Gets a local copy of the end status, so a refusal applies to this exchange and leaves
        // the definition unchanged.
        if (it->second.compute) replies = it->second.compute(m_received[m_nCmd], endStatus);
        for (const auto& data : replies) {
            m_outgoing.push_back(MakeFrame(m_nCmd, m_bNumbered ? seq : 255, data));
            // Numbers run from 1 to 253 and then start at 1 again. The end status takes the next
            // number: after two numbered replies it carries 3.
            seq = seq >= 253 ? 1 : static_cast<uint8_t>(seq + 1);
        }
        if (!it->second.bNoStatus) m_outgoing.push_back(MakeFrame(endStatus, m_bNumbered ? seq : 255));
    }
    // A command with no replies and no status has nothing for the PC to acknowledge, so the
    // exchange is complete at once.
    if (m_outgoing.empty()) {
        m_phase = EnumPhase::Idle;
        ++m_nCompleted;
        return;
    }
    sendCurrent(plc);
}

// Take a request with sequence 255, one reply and the default status. The ACK and the reply go out
// together, the PC's ACK moves m_nNext to 1 and sends status 51, and the next ACK moves it to 2,
// which ends the exchange and counts it.
void CFakePLCResponder::operator()(CFakePLC& plc, const structFakeFrame& frame)
{
    std::lock_guard lock(m_mutex);
    if (!frame.bCrcOk) {
        // A damaged frame is refused with a NAK and changes no state, so the PC can repeat it in
        // the same phase.
        plc.SendControl(21, frame.nSeq);
        return;
    }
    if (frame.nCmd == 24 && frame.nLen == 0) { // the PC cancelled
        m_phase = EnumPhase::Idle;
        return;
    }
    switch (m_phase) {
    case EnumPhase::Replying:
        if (frame.nLen == 0 && frame.nCmd == 6) {
            if (++m_nNext >= m_outgoing.size()) {
                m_phase = EnumPhase::Idle;
                ++m_nCompleted;
            } else {
                sendCurrent(plc);
            }
            return;
        }
        if (frame.nLen == 0 && frame.nCmd == 21) {
            sendCurrent(plc);
            return;
        }
        break; // anything else: a new request
    case EnumPhase::Receiving:
        if (frame.nLen == 0 && frame.nCmd == 5) {
            plc.SendControl(6, frame.nSeq);
            startReplies(plc);
            return;
        }
        // Data is stored only under the expected number, which keeps the pieces in order and free
        // of duplicates.
        if (frame.nCmd == m_nCmd && frame.nLen > 0 && frame.nSeq == m_nExpectSeq) {
            plc.SendControl(6, frame.nSeq);
            m_received[m_nCmd].insert(m_received[m_nCmd].end(), frame.data.begin(), frame.data.end());
            m_nExpectSeq = m_nExpectSeq >= 253 ? 1 : static_cast<uint8_t>(m_nExpectSeq + 1);
            return;
        }
        if (frame.nCmd == m_nCmd && frame.nLen > 0) { // a repeat of a frame already taken
            plc.SendControl(6, frame.nSeq);
            return;
        }
        break;
    case EnumPhase::Idle: break;
    }
    // A request.
    if (frame.nLen == 0 && (frame.nCmd == 6 || frame.nCmd == 21)) return; // stray control frame
    m_nCmd = frame.nCmd;
    // Sequence 0 marks a request whose replies are numbered; with another number the replies all
    // carry 255.
    m_bNumbered = frame.nSeq == 0;
    m_received[m_nCmd] = frame.data;
    plc.SendControl(6, frame.nSeq);
    auto it = m_commands.find(m_nCmd);
    if (m_bNumbered && it != m_commands.end() && it->second.bReceivesData) {
        m_phase = EnumPhase::Receiving;
        m_nExpectSeq = 1;
        // The request frame's own data is not part of the long data, so collecting starts from
        // empty. The replies wait for the closing frame.
        m_received[m_nCmd].clear();
        return;
    }
    startReplies(plc);
}

} // namespace fakeplc
