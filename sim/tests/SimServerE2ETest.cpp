// The simulator host against the real communication library over loopback
// TCP: download, run, information, clock, passwords, watch, write, force,
// stop and upload; and peers that send bytes that are no frames.

#include "SimToolLink.h"
#include "UCodeAssembler.h"

#include "../../platform/tests/TestTempDir.h"
#include "SimProcess.h"
#include "comm/Comm.h"
#include "comm/CommTypes.h"
#include "comm/ElemCmdResult.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "model/MonitElemBuffer.h"
#include "model/SoftAddr.h"
#include "platform/AtomicFile.h"
#include "platform/MessagePort.h"
#include "platform/PathUtil.h"
#include "platform/Registry.h"
#include "sim/FlashBlock.h"
#include "sim/DefaultBlocks.h"
#include "sim/host/DefinitionQueryer.h"
#include "sim/host/FlashImageFile.h"
#include "sim/ModelLayout.h"
#include "sim/PLCElems.h"
#include "sim/host/SimHostApp.h"
#include "sim/host/SocketComm.h"
#include "tests/support/ShippedModels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace simtest;

namespace {

class SimServerE2E : public ::testing::Test, public CSimToolLink {
protected:
    void SetUp() override
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
        CComm::m_nPLCVersion = 1;
        options.nPort = 0;
        options.strDataDir = dir.File("data");
        options.strConfigDir = TARVIK_CONFIG_DIR;
    }
    void TearDown() override
    {
        CComm::Destroy();
        CComm::m_nPLCVersion = 0;
        platform::CMessagePort::Instance().ProcessPending();
        registry.reset(); // written while its folder is still there
    }
    void Connect(uint16_t port) { CSimToolLink::Connect(port, dir.File("registry.txt")); }
    // The elements the simulated PLC serves in a watch list, one at a time.
    std::set<std::string> ServedElements(const std::vector<std::string>& names)
    {
        std::set<std::string> served;
        for (const std::string& name : names) {
            const bool word = name.rfind("SD", 0) == 0 || name[0] == 'D';
            if (Watch({Elem(name, word ? softaddr::kWord : softaddr::kBool)}).count(name))
                served.insert(name);
        }
        return served;
    }
    static bool ReadsD(const std::string& start)
    {
        std::vector<uint16_t> words(1);
        uint16_t count = 1;
        return CComm::ReadSeriesWordElem(start, count, &words, EXECUTE_WAIT, LEVEL_URGENT) == 1;
    }
    std::string Block() const { return ProgramBlock(Code({"LD X0", "OUT Y0", "LD M0", "OUT Y1", "FEND"})); }

    CTestTempDir dir;
    sim::structSimOptions options;
};

} // namespace

TEST_F(SimServerE2E, TheToolWorksTheSimulatedPLC)
{
    sim::CSimHostApp app;
    std::string error;
    ASSERT_TRUE(app.Start(options, &error)) << error;
    ASSERT_NO_FATAL_FAILURE(Connect(app.Port()));

    const std::string block = Block();
    const std::string program = dir.File("PLCAPP.UCD");
    ASSERT_TRUE(platform::g_fWriteFileAtomic(program, block));
    EXPECT_EQ(CComm::Download(program, 0x5D, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);

    EXPECT_EQ(CComm::SingleCommand(0x54, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    EnumPLCState state = PLC_STOP;
    for (int i = 0; i < 200 && state != PLC_RUN; ++i)
        ASSERT_EQ(CComm::GetVKRState(&state, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(state, PLC_RUN);

    structPLCInfo info;
    EXPECT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(info.ProductCode(), 108); // the default model, QX310KA

    structPLCTime set{2012, 2, 29, 23, 59, 30, 0};
    EXPECT_EQ(CComm::SetVKRClock(&set, EXECUTE_WAIT, LEVEL_URGENT), 1);
    structPLCTime bad{2011, 2, 29, 0, 0, 0, 0};
    EXPECT_NE(CComm::SetVKRClock(&bad, EXECUTE_WAIT, LEVEL_URGENT), 1);
    structPLCTime read;
    EXPECT_EQ(CComm::GetVKRClock(&read, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(read.wYear, 2012);
    EXPECT_TRUE((read.wMonth == 2 && read.wDay == 29) || (read.wMonth == 3 && read.wDay == 1));

    const std::string zeros(8, '\0');
    EXPECT_EQ(CComm::CheckPassword(0x5A, zeros, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(CComm::SettingPassword(0x59, zeros, "31415926", EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(CComm::CheckPassword(0x5A, "31415926", EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_NE(CComm::CheckPassword(0x5A, zeros, EXECUTE_WAIT, LEVEL_URGENT), 1);

    // Watch, then write M0 and force X0: the program's outputs follow.
    auto values = Watch({Elem("Y0", softaddr::kBool), Elem("Y1", softaddr::kBool), Elem("D5", softaddr::kWord)});
    EXPECT_EQ(values["Y0"], "OFF");
    EXPECT_EQ(values["Y1"], "OFF");
    auto writes = std::make_unique<CSoftAddrMap>();
    writes->AddElem(Elem("M0", softaddr::kBool, "ON"));
    writes->AddElem(Elem("D5", softaddr::kWord, "1234"));
    EXPECT_EQ(CComm::WriteElemValue(std::move(writes), window.Id(), nullptr, EXECUTE_WAIT, LEVEL_URGENT), 1);
    auto forces = std::make_unique<CSoftAddrMap>();
    forces->AddElem(Elem("X0", softaddr::kBool, "ON"));
    EXPECT_EQ(CComm::Force(std::move(forces), window.Id(), nullptr, EXECUTE_WAIT, LEVEL_URGENT), 1);
    for (int read = 0; read < 3; ++read) {
        values = Watch({Elem("Y0", softaddr::kBool), Elem("Y1", softaddr::kBool), Elem("D5", softaddr::kWord)});
        EXPECT_EQ(values["Y0"], "ON");
        EXPECT_EQ(values["Y1"], "ON");
        EXPECT_EQ(values["D5"], "1234");
    }
    CSoftAddrMap forced;
    EXPECT_EQ(CComm::ReadFouceElemTable(&forced, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(forced.GetCount(), 1);
    std::vector<uint16_t> words(3);
    uint16_t count = 3;
    EXPECT_EQ(CComm::ReadSeriesWordElem("D4", count, &words, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(words, (std::vector<uint16_t>{0, 1234, 0}));

    // Stop really stops; the upload gives back the downloaded program.
    EXPECT_EQ(CComm::SingleCommand(0x55, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    for (int i = 0; i < 200 && state != PLC_STOP; ++i)
        ASSERT_EQ(CComm::GetVKRState(&state, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(state, PLC_STOP);
    EXPECT_EQ(app.RelayedStops(), 1);
    const std::string uploaded = dir.File("UPLOAD.UCD");
    EXPECT_EQ(CComm::Upload(uploaded, 0x63, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    std::string back;
    ASSERT_TRUE(platform::g_fReadWholeFile(uploaded, back));
    EXPECT_EQ(back, block);

    // The image is kept in the data folder, atomically, and loads again.
    CComm::Destroy();
    app.Stop();
    sim::CFlashBuffers reloaded;
    ASSERT_TRUE(sim::CFlashImageFile::Load(app.ImagePath(), reloaded));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reloaded.flash.block1), block.size()), block);
}

namespace {

int ConnectRaw(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Bytes that arrive within a bounded number of polls.
std::vector<uint8_t> Collect(int fd, size_t want)
{
    std::vector<uint8_t> got;
    for (int i = 0; i < 300 && got.size() < want; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            uint8_t b[512];
            const ssize_t n = recv(fd, b, sizeof b, 0);
            if (n <= 0)
                break;
            got.insert(got.end(), b, b + n);
        }
    }
    return got;
}

std::vector<uint8_t> WireFrame(uint8_t cmd, uint8_t seq, std::vector<uint8_t> data = {}, bool badCrc = false)
{
    sim::S_FRAME_SHEET f;
    sim::CCommunication::package(static_cast<uint8_t>(data.size()), cmd, seq, data.data(), &f);
    if (badCrc)
        f.crc ^= 0x1111;
    std::vector<uint8_t> out{f.start, f.len, f.cmd, f.seq};
    out.insert(out.end(), f.data, f.data + f.len);
    out.push_back(static_cast<uint8_t>(f.crc >> 8));
    out.push_back(static_cast<uint8_t>(f.crc));
    out.push_back(f.end);
    return out;
}

} // namespace

TEST_F(SimServerE2E, BadAndTruncatedFramesAreRefusedOrIgnored)
{
    sim::CSimHostApp app;
    ASSERT_TRUE(app.Start(options));
    int fd = ConnectRaw(app.Port());
    ASSERT_GE(fd, 0);
    auto sendBytes = [&](const std::vector<uint8_t>& b) { ASSERT_EQ(send(fd, b.data(), b.size(), 0), static_cast<ssize_t>(b.size())); };
    // Garbage, a frame with a bad CRC (NAK), then a good request (ACK and the state byte).
    sendBytes({0xFF, 0x00, 0x37, 0x04});
    sendBytes(WireFrame(0x78, 255, {}, true));
    auto nak = Collect(fd, 7);
    ASSERT_EQ(nak.size(), 7u);
    EXPECT_EQ(nak[2], 21);
    sendBytes(WireFrame(0x78, 255));
    auto answer = Collect(fd, 15);
    ASSERT_EQ(answer.size(), 15u);
    EXPECT_EQ(answer[2], 6);
    EXPECT_EQ(answer[7 + 1], 1);
    EXPECT_EQ(answer[7 + 2], 0x78);
    // A truncated frame followed by silence, a LEN beyond 240, then the
    // link goes away; a new tool is served afterwards.
    sendBytes({0x01, 0x10, 0x46, 0x00, 1, 2});
    sendBytes({0x01, 0xF5, 0x46, 0x00});
    close(fd);
    fd = ConnectRaw(app.Port());
    ASSERT_GE(fd, 0);
    sendBytes(WireFrame(0x6D, 255, {1, 2, 3}));
    auto echo = Collect(fd, 10 + 7);
    ASSERT_EQ(echo.size(), 17u);
    EXPECT_EQ(std::vector<uint8_t>(echo.begin(), echo.begin() + 10), WireFrame(0x6D, 255, {1, 2, 3}));
    close(fd);
    app.Stop();
}

namespace {

// The state request answered: ACK, then the one-byte state frame.
bool Served(int fd)
{
    const std::vector<uint8_t> request = WireFrame(0x78, 255);
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        return false;
    const std::vector<uint8_t> answer = Collect(fd, 15);
    return answer.size() == 15 && answer[2] == 6 && answer[7 + 2] == 0x78;
}

// What the server sends before it closes the connection (bounded).
std::vector<uint8_t> UntilClosed(int fd)
{
    std::vector<uint8_t> got;
    for (int i = 0; i < 300; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0)
            continue;
        uint8_t b[64];
        const ssize_t n = recv(fd, b, sizeof b, 0);
        if (n <= 0)
            return got;
        got.insert(got.end(), b, b + n);
    }
    got.push_back(0xEE); // still open
    return got;
}

} // namespace

TEST_F(SimServerE2E, ASecondToolIsAnsweredAtOnceWhileTheFirstHoldsTheLink)
{
    // The idle time-out comes from the user's settings.
    platform::CRegistry::CurrentUser().SetDWORD(sim::k_strSimKey, sim::k_strIdleLinkValue, 300);
    sim::CSimHostApp app;
    ASSERT_TRUE(app.Start(options));
    platform::CRegistry::CurrentUser().DeleteValue(sim::k_strSimKey, sim::k_strIdleLinkValue);
    const int first = ConnectRaw(app.Port());
    ASSERT_GE(first, 0);
    ASSERT_TRUE(Served(first));
    // While the first has spoken lately, a second tool is refused with a
    // CAN frame and a close, and the first keeps its link.
    const int second = ConnectRaw(app.Port());
    ASSERT_GE(second, 0);
    EXPECT_EQ(UntilClosed(second), WireFrame(24, 255));
    close(second);
    EXPECT_TRUE(Served(first));
    // Silent past the time-out, the first loses the link to a newcomer.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const int third = ConnectRaw(app.Port());
    ASSERT_GE(third, 0);
    EXPECT_TRUE(Served(third));
    EXPECT_EQ(UntilClosed(first), std::vector<uint8_t>{});
    close(first);
    close(third);
    app.Stop();
}

TEST_F(SimServerE2E, AToolThatGoesAwayFreesTheLinkForTheNext)
{
    options.nIdleLinkMs = 0; // a holder keeps the link while it is connected
    sim::CSimHostApp app;
    ASSERT_TRUE(app.Start(options));
    // Bare connections that end without a word, and ones that ask once:
    // each next tool is served, never refused.
    for (int cycle = 0; cycle < 20; ++cycle) {
        const int fd = ConnectRaw(app.Port());
        ASSERT_GE(fd, 0);
        if (cycle % 2) {
            ASSERT_TRUE(Served(fd)) << cycle;
        }
        close(fd);
    }
    const int last = ConnectRaw(app.Port());
    ASSERT_GE(last, 0);
    EXPECT_TRUE(Served(last));
    close(last);
    app.Stop();
}

TEST(SimTransport, AHolderThatClosedIsGoneEvenWithItsLastBytesUnread)
{
    // The transport polled by hand, so that the holder's last bytes are
    // certainly still unread when the newcomer is looked at.
    sim::CSocketComm comm;
    ASSERT_TRUE(comm.Listen(0));
    comm.SetIdleTimeout(std::chrono::milliseconds(0)); // only a holder that went away frees the link
    ASSERT_TRUE(comm.Init([](sim::S_FRAME_SHEET*) -> sim::S_FRAME_SHEET* { return nullptr; }));
    auto connectTo = [&comm] {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(comm.Port());
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        return fd;
    };
    const int holder = connectTo();
    for (int i = 0; i < 100 && !comm.HasClient(); ++i) {
        pollfd fds[2];
        poll(fds, comm.WaitDescriptors(fds, 2), 10);
        comm.comm_exe(0);
    }
    ASSERT_TRUE(comm.HasClient());
    // More than one poll reads (64 KiB), then the end of the holder's stream;
    // all of it fits the loopback buffers, so nothing waits for the server.
    const std::vector<uint8_t> noise(96 * 1024, 0x55);
    ASSERT_EQ(send(holder, noise.data(), noise.size(), MSG_NOSIGNAL | MSG_DONTWAIT),
              static_cast<ssize_t>(noise.size()));
    close(holder);
    const int newcomer = connectTo();
    // Both have reached the server before it polls.
    for (int i = 0; i < 200; ++i) {
        pollfd listening{-1, POLLIN, 0};
        pollfd fds[2];
        const size_t n = comm.WaitDescriptors(fds, 2);
        for (size_t k = 0; k < n; ++k)
            if (fds[k].events == POLLIN) listening = fds[k];
        if (poll(&listening, 1, 10) > 0) break;
    }
    comm.comm_exe(0);
    EXPECT_EQ(comm.Refused(), 0u);
    EXPECT_TRUE(comm.HasClient());
    // The newcomer holds the link: nothing closed it.
    pollfd pfd{newcomer, POLLIN | POLLRDHUP, 0};
    EXPECT_EQ(poll(&pfd, 1, 50), 0);
    close(newcomer);
}

TEST_F(SimServerE2E, TheSimProgramServesAToolAndRelaysRunAndStop)
{
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string sim = std::string(TARVIK_BIN_DIR) + "/Sim";
    const std::string data = dir.File("simdata");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        execl(sim.c_str(), "Sim", "--port", "0", "--data", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // A failed assertion below must not leave the child running (it holds the test's output open).
    struct ChildGuard {
        pid_t pid;
        ~ChildGuard()
        {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } guard{pid};
    close(out[1]);
    std::string line;
    for (int i = 0; i < 500 && line.find('\n') == std::string::npos; ++i) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            char b[128];
            const ssize_t n = read(out[0], b, sizeof b);
            if (n <= 0)
                break;
            line.append(b, static_cast<size_t>(n));
        }
    }
    close(out[0]);
    const size_t colon = line.rfind(':');
    ASSERT_NE(colon, std::string::npos) << line;
    const uint16_t port = static_cast<uint16_t>(std::stoi(line.substr(colon + 1)));
    ASSERT_NO_FATAL_FAILURE(Connect(port));
    const std::string program = dir.File("PLCAPP.UCD");
    ASSERT_TRUE(platform::g_fWriteFileAtomic(program, Block()));
    EXPECT_EQ(CComm::Download(program, 0x5D, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(CComm::SingleCommand(0x54, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    EnumPLCState state = PLC_STOP;
    for (int i = 0; i < 200 && state != PLC_RUN; ++i)
        ASSERT_EQ(CComm::GetVKRState(&state, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(state, PLC_RUN);
    EXPECT_EQ(CComm::SingleCommand(0x55, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    for (int i = 0; i < 200 && state != PLC_STOP; ++i)
        ASSERT_EQ(CComm::GetVKRState(&state, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(state, PLC_STOP);
    CComm::Destroy();
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    guard.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    sim::CFlashBuffers image;
    EXPECT_TRUE(sim::CFlashImageFile::Load(data + "/SimFlash.img", image));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image.flash.block1), Block().size()), Block());
}

TEST(SimFlashImage, DamagedOrForeignImagesAreNotLoaded)
{
    sim::CFlashBuffers buffers;
    buffers.Store(1, ProgramBlock(Code({"LD X0", "FEND"})));
    std::string image = sim::CFlashImageFile::Serialize(buffers);
    sim::CFlashBuffers target;
    EXPECT_TRUE(sim::CFlashImageFile::Deserialize(image, target));
    std::string flipped = image;
    flipped[100] ^= 1;
    std::string cut = image.substr(0, image.size() / 2);
    for (const std::string& bad : {flipped, cut, std::string("TVSIMFL1"), std::string()}) {
        sim::CFlashBuffers untouched;
        std::string error;
        EXPECT_FALSE(sim::CFlashImageFile::Deserialize(bad, untouched, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(untouched.flash.block1[0], 0);
    }
}

TEST(SimHost, APortInUseIsReported)
{
    sim::CSimHostApp first;
    CTestTempDir dir;
    sim::structSimOptions options;
    options.nPort = 0;
    options.strDataDir = dir.File("a");
    ASSERT_TRUE(first.Start(options));
    sim::CSimHostApp second;
    options.nPort = first.Port();
    options.strDataDir = dir.File("b");
    std::string error;
    EXPECT_FALSE(second.Start(options, &error));
    EXPECT_NE(error.find("cannot listen"), std::string::npos);
}

namespace {

constexpr uint32_t Range(unsigned start, unsigned end) { return (end << 16) | start; }

// The element areas of the QX310KA hardware definition.
const std::map<std::string, uint32_t> k_qx310kaRanges = {
    {"X", Range(0, 127)},  {"Y", Range(0, 127)}, {"M", Range(0, 2047)}, {"LM", Range(0, 63)},   {"SM", Range(0, 320)},
    {"S", Range(0, 1023)}, {"T", Range(0, 255)}, {"C", Range(0, 255)},  {"D", Range(0, 7999)},  {"DD", Range(0, 7998)},
    {"Z", Range(0, 15)},   {"V", Range(0, 63)},  {"SD", Range(0, 320)}};

} // namespace

// Every shipped model states its factory system block in its definition:
// the records of the engine's layout A, which its series runs with.
TEST(SimHost, TheFactorySystemBlockIsTheOneTheModelDefinitionStates)
{
    const std::string builtIn = sim::CDefaultBlocks::SystemBlock('A');
    for (const shipped::structShippedModel& shippedModel : shipped::k_models) {
        const char* model = shippedModel.library;
        sim::CDefinitionQueryer queryer;
        std::string why;
        ASSERT_TRUE(queryer.Load(TARVIK_CONFIG_DIR, model, &why)) << model << ": " << why;
        std::string records;
        ASSERT_TRUE(queryer.GetDefaultSysBlock(model, records)) << model;
        EXPECT_EQ(records, builtIn.substr(24, builtIn.size() - 28)) << model;
        std::string other = "kept";
        EXPECT_FALSE(queryer.GetDefaultSysBlock("QX999", other));
        EXPECT_EQ(other, "kept");
    }
}

TEST(SimHost, TheModelCodeIsTheOneTheToolKnowsTheModelBy)
{
    // The model is found by its library's file name or by its module name;
    // the code is the library's product code.
    struct structCase {
        std::string model;
        int code;
        std::string library;
    };
    for (const structCase& c : std::vector<structCase>{{"QX310KA", 108, "QX310KA.so"},
                                                       {"QX310KE", 108, "QX310KA.so"},
                                                       {"qx310kb", 17, "QX310KB.so"},
                                                       {"QX310KAN", 110, "QX310KAN.so"},
                                                       {"QX310KEN", 110, "QX310KAN.so"},
                                                       {"QX310KET", 111, "QX310KAT.so"}}) {
        sim::CDefinitionQueryer queryer;
        std::string why;
        ASSERT_TRUE(queryer.Load(TARVIK_CONFIG_DIR, c.model, &why)) << c.model << ": " << why;
        EXPECT_EQ(platform::g_fFileNameOf(queryer.LibraryPath()), c.library) << c.model;
        int id = -1;
        EXPECT_TRUE(queryer.GetModuleID(c.model, id));
        EXPECT_EQ(id, c.code) << c.model;
        std::map<std::string, uint32_t> ranges;
        EXPECT_EQ(queryer.GetSoftElementRange(c.model, ranges), 1);
        EXPECT_EQ(ranges.count("D"), 1u) << c.model;
        // Another series is not this model's.
        id = -1;
        EXPECT_FALSE(queryer.GetModuleID("QX310KC", id));
        EXPECT_EQ(id, -1);
        EXPECT_EQ(queryer.GetSoftElementRange("QX310KC", ranges), 0);
        EXPECT_TRUE(ranges.empty());
    }
    sim::CDefinitionQueryer ka;
    ASSERT_TRUE(ka.Load(TARVIK_CONFIG_DIR, "QX310KA"));
    std::map<std::string, uint32_t> ranges;
    EXPECT_EQ(ka.GetSoftElementRange("QX310KA", ranges), 1);
    EXPECT_EQ(ranges, k_qx310kaRanges);

    // No library of the model, or no folder: nothing to answer.
    CTestTempDir empty;
    for (const auto& [folder, model] : std::vector<std::pair<std::string, std::string>>{
             {TARVIK_CONFIG_DIR, "QX999"}, {TARVIK_CONFIG_DIR, ""}, {empty.Path(), "QX310KA"}, {"", "QX310KA"}}) {
        sim::CDefinitionQueryer queryer;
        std::string why;
        EXPECT_FALSE(queryer.Load(folder, model, &why)) << model;
        EXPECT_FALSE(why.empty());
        int id = -1;
        EXPECT_FALSE(queryer.GetModuleID(model, id));
        EXPECT_EQ(queryer.GetSoftElementRange(model, ranges), 0);
    }
    // The built-in answers: code 10 for every model.
    sim::CBuiltinQueryer builtin;
    for (const std::string series : {"QX310KA", "QX310KEN", ""}) {
        int id = -1;
        EXPECT_TRUE(builtin.GetModuleID(series, id));
        EXPECT_EQ(id, 10) << series;
    }
}

// Every shipped model states the QX310 family as its series: the simulator
// runs it with that family's tables, so the system registers the family
// clears when the PLC goes from STOP to RUN are cleared, not kept as a QX308
// keeps them; whether the simulator is given the model's library name or,
// as the IDE gives it, its module name.
TEST(SimHost, EveryShippedModelClearsItsFamilysSystemRegistersWhenItRuns)
{
    for (const shipped::structShippedModel& shippedModel : shipped::k_models)
        for (const char* model : {shippedModel.library, shippedModel.moduleName}) {
            SCOPED_TRACE(model);
            sim::CDefinitionQueryer queryer;
            std::string why;
            ASSERT_TRUE(queryer.Load(TARVIK_CONFIG_DIR, model, &why)) << why;
            EXPECT_EQ(queryer.SeriesCode(), 10);
            int series = 0;
            EXPECT_TRUE(queryer.GetSeriesCode(model, series));
            EXPECT_EQ(series, 10);
            sim::CPLCElems elems;
            elems.init(model, &queryer);
            for (unsigned sd = 0; sd <= 255; ++sd)
                elems.Set_SD(sd, 0x5A5A);
            elems.sm_sd_initial();
            EXPECT_EQ(elems.LayoutCode(), 10);
            EXPECT_EQ(elems.Get_SD(0), queryer.ProductCode());
            for (unsigned sd : {3u, 6u, 20u, 30u, 56u, 99u, 108u})
                EXPECT_EQ(elems.Get_SD(sd), 0) << "SD" << sd;
            EXPECT_EQ(elems.Get_SD(7), 0x5A5A);
        }
}

namespace {

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(SimServerE2E, TheSimProgramIsTheModelOfItsLibrary)
{
    const std::string errors = dir.File("stderr.txt");
    CSimProcess sim({"--port", "0", "--model", "QX310KA", "--data", dir.File("simdata")}, TARVIK_CONFIG_DIR, errors);
    ASSERT_NE(sim.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(Connect(sim.Port()));
    structPLCInfo info;
    ASSERT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(info.ProductCode(), 108);
    // The program capacity in K steps is the one the library's programs are compiled against.
    EXPECT_EQ(info.wData[2], 16384 / 1024);
    // The areas end where the hardware definition ends them: SD0..SD320,
    // S0..S1023 and D0..D7999 (the built-in ranges end SD at 255, S at 999).
    EXPECT_EQ(ServedElements({"SD300", "SD320", "SD321", "S1010", "S1023", "S1024"}),
              (std::set<std::string>{"SD300", "SD320", "S1010", "S1023"}));
    EXPECT_TRUE(ReadsD("D7999"));
    EXPECT_FALSE(ReadsD("D8000"));
    CComm::Destroy();
    EXPECT_TRUE(sim.End());
    std::string said;
    platform::g_fReadWholeFile(errors, said);
    EXPECT_EQ(said.find("built-in"), std::string::npos) << said;
}

// Every shipped model is simulated as itself: the simulated PLC reports the
// library's product code and serves the model's element areas.
TEST_F(SimServerE2E, EveryShippedModelIsSimulatedAsItself)
{
    struct structCase {
        const char* lastCounter; // the QXNW member counts up to C319
        const char* pastCounters;
    };
    const std::map<std::string, structCase> cases = {
        {"QX310KA", {"C255", "C256"}},  {"QX310KB", {"C255", "C256"}}, {"QX310KC", {"C255", "C256"}},
        {"QX310KAT", {"C255", "C256"}}, {"QX310KAN", {"C319", "C320"}}, {"QXNR", {"C255", "C256"}}};
    shipped::g_fForEachShippedModel(cases, [this](const shipped::structShippedModel& model, const structCase& c) {
        // Started as the IDE starts it: with the module name of the model's definition.
        const std::string module = model.moduleName;
        const std::string errors = dir.File(module + ".err");
        CSimProcess sim({"--port", "0", "--model", module, "--data", dir.File("data-" + module)}, TARVIK_CONFIG_DIR,
                        errors);
        ASSERT_NE(sim.Port(), 0);
        ASSERT_NO_FATAL_FAILURE(Connect(sim.Port()));
        structPLCInfo info;
        ASSERT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), 1);
        EXPECT_EQ(info.ProductCode(), model.productCode);
        EXPECT_EQ(ServedElements({c.lastCounter, c.pastCounters}), (std::set<std::string>{c.lastCounter}));
        EXPECT_TRUE(ReadsD("D7999"));
        CComm::Destroy();
        EXPECT_TRUE(sim.End());
        std::string said;
        platform::g_fReadWholeFile(errors, said);
        EXPECT_EQ(said.find("built-in"), std::string::npos) << said;
    });
}

// A model whose images the engine would misread is not simulated: Sim says
// why and ends before it listens.
TEST(SimHost, AModelWhoseImagesTheEngineCannotRunIsRefusedAtTheStart)
{
    CTestTempDir dir;
    sim::CSimHostApp host;
    sim::structSimOptions options;
    options.nPort = 0;
    options.strDataDir = dir.File("data");
    options.strConfigDir = SIM_FIXTURE_DIR;
    options.strModel = "QXLOWFIRST";
    std::string error;
    EXPECT_FALSE(host.Start(options, &error));
    EXPECT_NE(error.find("cannot run the images of QXLOWFIRST"), std::string::npos) << error;
    EXPECT_NE(error.find("least significant byte first"), std::string::npos) << error;
    EXPECT_EQ(host.Port(), 0);
    // The program itself says so and ends with a failure.
    CSimProcess sim({"--port", "0", "--model", "QXLOWFIRST", "--data", dir.File("data")}, SIM_FIXTURE_DIR,
                    dir.File("stderr.txt"));
    EXPECT_EQ(sim.Port(), 0);
    std::string said;
    ASSERT_TRUE(platform::g_fReadWholeFile(dir.File("stderr.txt"), said));
    EXPECT_NE(said.find("Sim: the simulator cannot run the images of QXLOWFIRST"), std::string::npos) << said;
}

// The QXNW member numbers its timed interrupts after the edges of X10-X17;
// the other models keep the series' numbers (the engine's own).
TEST(SimHost, TheTimedInterruptsAreNumberedAsTheModelDefinitionStates)
{
    for (const auto& [model, base] : std::vector<std::pair<std::string, int>>{{"QX310KAN", 36}, {"QX310KA", -1},
                                                                              {"QXNR", -1}}) {
        sim::CDefinitionQueryer queryer;
        std::string why;
        ASSERT_TRUE(queryer.Load(TARVIK_CONFIG_DIR, model, &why)) << model << ": " << why;
        uint8_t first = 0xEE;
        EXPECT_EQ(queryer.GetTimedInterruptBase(model, first), base >= 0) << model;
        EXPECT_EQ(first, base >= 0 ? base : 0xEE) << model;
    }
}

// The engine's image rule, as the IDE asks it before it starts a simulator.
TEST(ModelLayout, TheEngineRunsImagesOfItsByteOrderAndItsSeriesDataBlockForm)
{
    struct structCase {
        int code;
        int series; // as the model's definition states it; 0: none
        bool mostSignificantFirst, bitmap;
        sim::EnumImageRefusal expected;
    };
    for (const structCase& c : {structCase{108, 10, true, true, sim::IMAGE_RUNS},
                                structCase{112, 10, true, true, sim::IMAGE_RUNS},
                                structCase{108, 10, false, true, sim::IMAGE_BYTE_ORDER},
                                structCase{108, 10, true, false, sim::IMAGE_DATA_BLOCK_FORM},
                                structCase{20, 10, true, true, sim::IMAGE_RUNS},
                                structCase{20, 10, true, false, sim::IMAGE_DATA_BLOCK_FORM},
                                structCase{20, 0, true, false, sim::IMAGE_RUNS},
                                structCase{20, 0, true, true, sim::IMAGE_DATA_BLOCK_FORM},
                                structCase{110, 10, true, true, sim::IMAGE_RUNS},
                                structCase{205, 20, true, false, sim::IMAGE_RUNS},
                                structCase{205, 20, true, true, sim::IMAGE_DATA_BLOCK_FORM},
                                structCase{205, 201, true, true, sim::IMAGE_RUNS},
                                structCase{205, 0, true, false, sim::IMAGE_DATA_BLOCK_FORM}}) {
        EXPECT_EQ(sim::g_fImageRefusal(c.code, c.series, c.mostSignificantFirst, c.bitmap), c.expected)
            << c.code << " " << c.series;
    }
}

TEST_F(SimServerE2E, AModelWithoutLibraryRunsWithTheBuiltInDefinitionsAndSaysSo)
{
    const std::string errors = dir.File("stderr.txt");
    CSimProcess sim({"--port", "0", "--model", "QX999", "--data", dir.File("simdata")}, TARVIK_CONFIG_DIR, errors);
    ASSERT_NE(sim.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(Connect(sim.Port()));
    structPLCInfo info;
    ASSERT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(info.ProductCode(), 10);
    EXPECT_EQ(info.wData[2], 12); // the built-in capacity
    EXPECT_EQ(ServedElements({"SD255", "SD256", "S999", "S1010"}), (std::set<std::string>{"SD255", "S999"}));
    CComm::Destroy();
    EXPECT_TRUE(sim.End());
    std::string said;
    ASSERT_TRUE(platform::g_fReadWholeFile(errors, said));
    EXPECT_EQ(Occurrences(said, "built-in element ranges"), 1u) << said;
    EXPECT_NE(said.find("\"QX999\""), std::string::npos) << said;
}

// A system block downloaded by the tool with a record the simulated model
// does not use, then one whose size cannot be told: the records between are
// applied, and the Sim program says once on its error output what it
// applied and what it did not.
TEST_F(SimServerE2E, TheSimProgramSaysWhichRecordsOfADownloadedSystemBlockItDidNotApply)
{
    const std::string errors = dir.File("stderr.txt");
    CSimProcess sim({"--port", "0", "--model", "QX310KA", "--data", dir.File("simdata")}, TARVIK_CONFIG_DIR, errors);
    ASSERT_NE(sim.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(Connect(sim.Port()));
    auto words = [](std::vector<uint16_t> list) {
        std::string bytes;
        for (uint16_t w : list) {
            bytes.push_back(static_cast<char>(w >> 8));
            bytes.push_back(static_cast<char>(w & 0xFF));
        }
        return bytes;
    };
    // Port 2's record, the watchdog and constant scan times, a record of no
    // known type, and the power-loss time after it.
    const std::string records = words({16, 0x2000, 1, 500, 3, 0, 0, 0, 0, 3, 321, 4, 30, 0x40, 7, 5, 50});
    const std::string block = sim::g_fMakeBlock(1, 1, records);
    const std::string path = dir.File("PLCAPP.SSC");
    ASSERT_TRUE(platform::g_fWriteFileAtomic(path, block));
    for (int twice = 0; twice < 2; ++twice)
        EXPECT_EQ(CComm::Download(path, 94, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
    const auto values = Watch({Elem("SD34", softaddr::kWord), Elem("SD33", softaddr::kWord)});
    EXPECT_EQ(values.at("SD34"), "321");
    EXPECT_EQ(values.at("SD33"), "30");
    CComm::Destroy();
    EXPECT_TRUE(sim.End());
    std::string said;
    ASSERT_TRUE(platform::g_fReadWholeFile(errors, said));
    EXPECT_EQ(Occurrences(said, "Sim: system block (layout A): applied records 3, 4; record 16 at byte 24 not applied "
                                "(the simulated model does not use it); the 8 bytes from byte 50 on not read (record "
                                "type 64 has no known size)\n"),
              1u)
        << said;
}
