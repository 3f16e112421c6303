// The simulator's byte stream from a programming tool: the input's bytes go
// over a real loopback connection to the simulator's transport, in pieces
// (a length byte, then that many bytes, each piece followed by a pass of the
// simulated PLC), and the transport cuts them into frames for the PLC and
// answers. Whatever arrives, the simulator answers with whole, well-formed
// frames only, and a tool that goes away frees the link.
#include "FuzzInput.h"

#include "SimHarness.h"
#include "sim/Communication.h"
#include "sim/host/SocketComm.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

struct structSimOnSocket {
    sim::CSocketComm transport;
    simtest::CSimHarness plc;
    structSimOnSocket()
    {
        g_fFuzzSetUp([this] { return transport.Listen(0); }, "the simulator listens");
        g_fFuzzCheck(plc.engine->Initialize(&plc.queryer, &plc.buffers.flash, &transport, 1, &plc.host, &plc.in,
                                            &plc.out, "QX310KA"),
                     "the transport serves");
        plc.engine->BeginExecute();
    }
};

// A tool's connection to the simulator: the socket, or -1 with errno set.
// A connect that a signal interrupts (the fuzzer's timer) goes on by
// itself; it is waited for here.
int ConnectTool(uint16_t port)
{
    const int tool = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (tool < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(tool, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return tool;
    int error = errno;
    if (error == EINTR || error == EINPROGRESS) {
        pollfd p{tool, POLLOUT, 0};
        error = ETIMEDOUT;
        socklen_t length = sizeof error;
        if (poll(&p, 1, 5000) > 0 && getsockopt(tool, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
    }
    if (error == 0)
        return tool;
    close(tool);
    errno = error;
    return -1;
}

// What the simulator sent so far, read without waiting.
void Drain(int fd, std::vector<uint8_t>& got)
{
    uint8_t bytes[4096];
    for (;;) {
        const ssize_t n = recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
        if (n <= 0)
            return;
        got.insert(got.end(), bytes, bytes + n);
    }
}

// The bytes are whole frames one after the other, each with its right check sum.
bool WholeFrames(const std::vector<uint8_t>& got)
{
    size_t at = 0;
    while (at < got.size()) {
        if (got.size() - at < 7 || got[at] != sim::k_nFrameStart || got[at + 1] > sim::k_nFrameMaxData)
            return false;
        const size_t whole = got[at + 1] + 7u;
        if (got.size() - at < whole || got[at + whole - 1] != sim::k_nFrameEnd)
            return false;
        sim::S_FRAME_SHEET frame;
        frame.len = got[at + 1];
        frame.cmd = got[at + 2];
        frame.seq = got[at + 3];
        std::copy(got.begin() + static_cast<long>(at + 4), got.begin() + static_cast<long>(at + 4 + frame.len),
                  frame.data);
        const uint16_t crc = static_cast<uint16_t>((got[at + 4 + frame.len] << 8) | got[at + 5 + frame.len]);
        if (sim::CCommunication::FrameCrc(frame) != crc)
            return false;
        at += whole;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static structSimOnSocket sim;
    // A connection the machine cannot make now is a failed set-up, tried
    // again; one refused means the simulator stopped listening: a finding.
    int tool = -1;
    g_fFuzzSetUp(
        [&] {
            tool = ConnectTool(sim.transport.Port());
            g_fFuzzCheck(tool >= 0 || errno != ECONNREFUSED, "the simulator still listens");
            return tool >= 0;
        },
        "the tool connects");
    for (int i = 0; i < 100 && !sim.transport.HasClient(); ++i)
        sim.plc.Pass();
    g_fFuzzCheck(sim.transport.HasClient(), "the tool holds the link");

    std::vector<uint8_t> got;
    size_t at = 0;
    bool linked = true;
    while (at < size && linked) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        ++at;
        for (size_t sent = 0; sent < length && linked;) {
            const ssize_t n = send(tool, data + at + sent, length - sent, MSG_NOSIGNAL);
            linked = n > 0;  // the simulator may end the link
            sent += linked ? static_cast<size_t>(n) : 0;
        }
        at += length;
        sim.plc.Pass();
        Drain(tool, got);
    }
    sim.plc.Pass();
    Drain(tool, got);
    g_fFuzzCheck(WholeFrames(got), "the simulator answers with whole frames");

    close(tool);
    for (int i = 0; i < 1000 && sim.transport.HasClient(); ++i) {
        pollfd fds[4];
        poll(fds, sim.transport.WaitDescriptors(fds, 4), 1);
        sim.plc.Pass();
    }
    g_fFuzzCheck(!sim.transport.HasClient(), "a tool that went away frees the link");
    return 0;
}
