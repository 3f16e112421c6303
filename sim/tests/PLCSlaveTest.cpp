// The frame-protocol server, watch list, element writes and force table,
// driven frame by frame as the transport hands frames over.

#include "SimHarness.h"

#include "sim/Communication.h"
#include "sim/FlashBlock.h"
#include "sim/PLCSlave.h"

#include <gtest/gtest.h>

#include <optional>
#include "platform/tests/LastOf.h"

using namespace simtest;
using Bytes = std::vector<uint8_t>;

namespace {

struct structReply {
    uint8_t len = 0, cmd = 0, seq = 0;
    Bytes data;
};

class CServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plc.Begin();
        plc.Pass();
    }
    sim::CPLCSlave& Slave() { return plc.engine->Slave(); }

    std::optional<structReply> Frame(uint8_t cmd, uint8_t seq, const Bytes& data = {})
    {
        sim::S_FRAME_SHEET f;
        sim::CCommunication::package(static_cast<uint8_t>(data.size()), cmd, seq, data.data(), &f);
        sim::S_FRAME_SHEET* r = Slave().HandleFrame(&f);
        if (!r)
            return std::nullopt;
        EXPECT_EQ(r->crc, sim::CCommunication::FrameCrc(*r));
        return structReply{r->len, r->cmd, r->seq, Bytes(r->data, r->data + r->len)};
    }
    // A single-frame request; its status (51/52) or 0 for a data answer.
    uint8_t Status(uint8_t cmd, const Bytes& data = {})
    {
        auto r = Frame(cmd, 255, data);
        return r && r->len == 0 ? r->cmd : 0;
    }
    // A multi-frame read: the data frames until the closing frame (5), or
    // a status in `status`.
    std::vector<Bytes> Read(uint8_t cmd, const Bytes& request = {}, uint8_t* status = nullptr)
    {
        std::vector<Bytes> frames;
        auto r = Frame(cmd, 0, request);
        for (int guard = 0; r && guard < 1000; ++guard) {
            if (r->len == 0) {
                if (status)
                    *status = r->cmd;
                EXPECT_TRUE(r->cmd == 5 || r->cmd == 51 || r->cmd == 52);
                if (r->cmd == 5) {
                    EXPECT_FALSE(Frame(6, r->seq)); // the ACK of the closing frame gets nothing
                }
                return frames;
            }
            EXPECT_EQ(r->cmd, cmd);
            EXPECT_EQ(r->seq, frames.size() + 1);
            frames.push_back(r->data);
            r = Frame(6, r->seq);
        }
        ADD_FAILURE() << "read did not close";
        return frames;
    }
    static Bytes Join(const std::vector<Bytes>& frames)
    {
        Bytes out;
        for (const Bytes& f : frames)
            out.insert(out.end(), f.begin(), f.end());
        return out;
    }
    // A multi-frame reception in 240-byte frames: the status of each data
    // frame that answered, and the closing frame's status.
    uint8_t Send(uint8_t cmd, const Bytes& data, std::vector<uint8_t>* early = nullptr)
    {
        EXPECT_FALSE(Frame(cmd, 0));
        uint8_t seq = 1;
        for (size_t at = 0; at < data.size(); at += 240, seq = seq >= 253 ? 1 : seq + 1) {
            Bytes part(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(std::min(data.size(), at + 240)));
            auto r = Frame(cmd, seq, part);
            if (r && early)
                early->push_back(r->cmd);
        }
        auto r = Frame(5, seq);
        return r ? r->cmd : 0;
    }
    static Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

    CSimHarness plc;
};

std::string SystemBlock(std::vector<uint16_t> words)
{
    std::string payload;
    for (uint16_t w : words) {
        payload.push_back(static_cast<char>(w >> 8));
        payload.push_back(static_cast<char>(w));
    }
    return sim::g_fMakeBlock(1, 1, payload);
}

} // namespace

TEST_F(CServerTest, DownloadInFramesStoresTheBlock)
{
    const std::string block = ProgramBlock(Code({"LD SM0", "OUT Y0", "FEND"}));
    std::string big = sim::g_fMakeBlock(1, 1, std::string(998, '\x11') + "\xFF\xFF"); // 499 x LD X17, end word
    EXPECT_EQ(Send(0x5D, B(big)), 51);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plc.buffers.flash.block1), big.size()), big);
    EXPECT_EQ(Send(0x5D, B(block)), 51);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plc.buffers.flash.block1), block.size()), block);
}

// The display model's screens are downloaded (0x9C) and cleared (0x9D) like
// a block of their own, which the flash image does not hold.
TEST_F(CServerTest, TheScreensOfTheDisplayAreKeptAndCleared)
{
    const std::string screens = sim::g_fMakeBlock(6, 2, std::string(3000, '\x5A'));
    EXPECT_EQ(Send(0x9C, B(screens)), 51);
    EXPECT_EQ(Slave().LcdScreens(), B(screens));
    std::string damaged = screens;
    damaged[damaged.size() - 4] ^= 0x11;
    const std::string tooLarge = sim::g_fMakeBlock(6, 2, std::string(sim::CPLCSlave::k_nLcdCapacity, '\x01'));
    for (const std::string& bad : {damaged, tooLarge}) {
        EXPECT_EQ(Send(0x9C, B(bad)), 52);
        EXPECT_EQ(Slave().LcdScreens(), B(screens)) << "a refused download keeps the screens";
    }
    auto r = Frame(0x9D, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cmd, 51);
    EXPECT_TRUE(Slave().LcdScreens().empty());
}

TEST_F(CServerTest, RefusedDownloadsLeaveTheStoredBlock)
{
    const std::string good = ProgramBlock(Code({"LD SM0", "OUT Y0", "FEND"}));
    ASSERT_EQ(Send(0x5D, B(good)), 51);
    std::string tooLong = good;
    sim::g_fWriteBE16(reinterpret_cast<uint8_t*>(tooLong.data()) + 22, 0xF000); // beyond the program capacity
    std::string badCrc = good;
    badCrc[badCrc.size() - 4] ^= 0x5A;
    std::string cut = good.substr(0, good.size() - 6); // fewer bytes than the length word says
    std::string shortOne = good.substr(0, 20);
    // Intact blocks whose records are no program: the same program with the
    // bytes of every word exchanged (written least significant byte first),
    // records without the end word, and an unknown application code.
    std::string code = Code({"LD SM0", "OUT Y0", "FEND"});
    std::string swapped = code;
    for (size_t i = 0; i + 1 < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    const std::string littleEndian = ProgramBlock(swapped);
    const std::string noEnd = ProgramBlock(code.substr(0, code.size() - 2));
    const std::string unknown = ProgramBlock(std::string("\xF0\x13\xFF\xFF", 4));
    for (const std::string& bad : {tooLong, badCrc, cut, shortOne, littleEndian, noEnd, unknown}) {
        EXPECT_EQ(Send(0x5D, B(bad)), 52);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(plc.buffers.flash.block1), good.size()), good);
        // The reception has ended: a watch read is an evaluation again.
        EXPECT_EQ(Slave().rx_done, 1);
    }
    // More bytes than the system block holds: refused as they arrive.
    std::vector<uint8_t> early;
    EXPECT_EQ(Send(0x5E, Bytes(9000, 0xAA), &early), 52);
    ASSERT_FALSE(early.empty());
    EXPECT_EQ(g_fLastOf(early), 52);
}

TEST_F(CServerTest, ReadsSplitIntoFramesOf240)
{
    for (size_t length : {240u, 241u, 480u}) {
        std::string block = sim::g_fMakeBlock(1, 1, std::string(length - 28, '\x22'));
        plc.buffers.Store(1, block);
        auto frames = Read(0x63);
        std::vector<size_t> sizes;
        for (const Bytes& f : frames)
            sizes.push_back(f.size());
        const std::vector<size_t> expected = length == 240   ? std::vector<size_t>{240}
                                             : length == 241 ? std::vector<size_t>{240, 1}
                                                             : std::vector<size_t>{240, 240};
        EXPECT_EQ(sizes, expected);
        EXPECT_EQ(Join(frames), B(block));
    }
}

TEST_F(CServerTest, AFrameContinuingATransactionIsNotANewCommand)
{
    plc.Elems().Set_M(5, 1);
    std::string block = sim::g_fMakeBlock(1, 1, std::string(600, '\x22'));
    plc.buffers.Store(1, block);
    auto first = Frame(0x63, 0);
    ASSERT_TRUE(first);
    auto next = Frame(0x4E, first->seq); // clear-elements byte, but SEQ continues the upload
    ASSERT_TRUE(next);
    EXPECT_EQ(next->cmd, 0x63);
    EXPECT_EQ(plc.Elems().Get_M(5), 1);
}

TEST_F(CServerTest, UploadOfADamagedBlockSendsTheBuiltInOne)
{
    std::string block = ProgramBlock(Code({"LD X0", "OUT Y0"}));
    block[30] ^= 1;
    plc.buffers.Store(1, block);
    const std::string& fallback = plc.Env().defaults.Block(1);
    ASSERT_FALSE(fallback.empty());
    EXPECT_EQ(Join(Read(0x63)), B(fallback));
    EXPECT_EQ(plc.buffers.flash.block1[30], static_cast<uint8_t>(block[30])); // not repaired
}

TEST_F(CServerTest, UploadLockAndItsRelease)
{
    uint8_t status = 0;
    EXPECT_EQ(Status(0x87), 51);
    for (uint8_t cmd = 0x63; cmd <= 0x66; ++cmd) {
        status = 0;
        EXPECT_TRUE(Read(cmd, {}, &status).empty());
        EXPECT_EQ(status, 52);
    }
    EXPECT_EQ(Send(0x5D, B(ProgramBlock(Code({"LD X0"})))), 51); // downloads go on
    EXPECT_EQ(Status(0x88), 51);
    status = 0;
    EXPECT_FALSE(Read(0x63, {}, &status).empty());
    EXPECT_EQ(Status(0x87), 51);
    EXPECT_EQ(Status(0x53), 51);
    EXPECT_FALSE(Read(0x63).empty());
}

TEST_F(CServerTest, Passwords)
{
    EXPECT_EQ(Status(0x5A, Bytes(8, 0)), 51);
    EXPECT_EQ(Status(0x5A, {}), 52);
    Bytes change{8};
    change.insert(change.end(), 8, 0);
    Bytes nine = change;
    for (char c : std::string("123456789"))
        nine.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(Status(0x59, nine), 52);
    EXPECT_EQ(Status(0x5A, Bytes(8, 0)), 51); // the old one stays
    Bytes set = change;
    for (char c : std::string("20240101"))
        set.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(Status(0x59, set), 51);
    EXPECT_EQ(Status(0x5A, B("20240101")), 51);
    EXPECT_EQ(Status(0x5A, B("20240102")), 52);
    EXPECT_EQ(Status(0x59, set), 52); // the old password no longer matches
    EXPECT_EQ(Status(0x5C, Bytes(8, 0)), 51); // each password on its own
}

TEST_F(CServerTest, SetClockChecksTheDate)
{
    auto date = [](unsigned y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0, unsigned s = 0) {
        Bytes out;
        for (unsigned v : {y, mo, d, h, mi, s}) {
            out.push_back(static_cast<uint8_t>(v >> 8));
            out.push_back(static_cast<uint8_t>(v));
        }
        return out;
    };
    struct structCase {
        Bytes date;
        uint8_t status;
    };
    const structCase cases[] = {
        {date(2012, 2, 29, 23, 59, 59), 51}, {date(2011, 2, 29), 52}, {date(2100, 1, 1), 52},
        {date(2012, 4, 31), 52}, {date(2012, 4, 0), 52}, {date(1999, 12, 31), 52},
        {date(2012, 13, 1), 52}, {date(2012, 1, 1, 24), 52}, {Bytes{0x07, 0xDC}, 52},
    };
    for (const structCase& c : cases) {
        EXPECT_EQ(Status(0x6B, c.date), c.status);
        EXPECT_EQ(plc.Elems().Get_SM(193), c.status == 52 ? 1 : 0);
    }
    ASSERT_EQ(Status(0x6B, date(2012, 2, 29, 23, 59, 59)), 51);
    auto r = Frame(0x6A, 255);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->len, 14);
    EXPECT_EQ((r->data[0] << 8) | r->data[1], 2012);
    EXPECT_EQ(r->data[3], 2);
    EXPECT_EQ(r->data[5], 29);
}

TEST_F(CServerTest, ReadInfoLayout)
{
    plc.Elems().Set_SD(1, 0x1234);
    plc.Elems().Set_SD(20, 65);
    plc.Elems().Set_SD(12, 0x0A0B);
    plc.Elems().Set_SD(120, 0x85);
    plc.Elems().Set_SM(3, 1);
    auto r = Frame(0x74, 255);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->len, 56);
    EXPECT_EQ((r->data[0] << 8) | r->data[1], 10); // SD0, the model code
    EXPECT_EQ((r->data[2] << 8) | r->data[3], 0x1234);
    EXPECT_EQ(r->data[9], 65);
    EXPECT_EQ(r->data[23], 2);
    EXPECT_EQ(r->data[44], 0x0A);
    EXPECT_EQ(r->data[45], 0x0B);
    EXPECT_EQ(r->data[46], 0x01);
    EXPECT_EQ(r->data[47], 0x85);
    for (size_t i = 28; i < 44; ++i)
        EXPECT_EQ(r->data[i], 0) << i;
}

TEST_F(CServerTest, ReadWordsAnswersCountEchoStartAndWords)
{
    for (unsigned i = 0; i < 10; ++i)
        plc.Elems().Set_D(i, static_cast<uint16_t>(0x100 * i + 7));
    auto frames = Read(0x46, {0, 10, 0x02, 0x09, 0, 0});
    Bytes all = Join(frames);
    ASSERT_EQ(all.size(), 26u);
    EXPECT_EQ(Bytes(all.begin(), all.begin() + 6), (Bytes{0, 10, 0x02, 0x09, 0, 0}));
    EXPECT_EQ(all[6 + 2 * 3], 3);
    EXPECT_EQ(all[7 + 2 * 3], 7);
    uint8_t status = 0;
    Read(0x46, {0, 10, 0x02, 0x09, 0x1F, 0x3A}, &status); // D7994..D8003 leaves the area
    EXPECT_EQ(status, 52);
}

TEST_F(CServerTest, ForcedInputHoldsInThePassWhileTheHostInputIsOff)
{
    plc.buffers.Store(1, ProgramBlock(Code({"LD X3", "OUT Y0", "FEND"})));
    plc.Run();
    EXPECT_EQ(Status(0x7D, {1, 0x01, 1, 0, 3, 1}), 51);
    for (int i = 0; i < 3; ++i) {
        plc.in.inputs[3] = 0;
        plc.Pass();
        EXPECT_EQ(plc.out.outputs[0], 1);
        EXPECT_EQ(plc.Elems().Get_X(3), 1);
    }
    EXPECT_EQ(Status(0x7E, {1, 0x01, 1, 0, 3}), 51);
    plc.Pass(2);
    EXPECT_EQ(plc.out.outputs[0], 0);
}

TEST_F(CServerTest, ForcePoolsAndListing)
{
    for (unsigned n = 0; n < 128; ++n)
        ASSERT_EQ(Status(0x7D, {1, 0x01, 3, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n), 1}), 51) << n;
    EXPECT_EQ(Status(0x7D, {1, 0x01, 3, 0, 200, 1}), 52);           // the 129th bit
    EXPECT_EQ(Status(0x7D, {1, 0x01, 3, 0, 5, 0}), 51);             // a forced bit takes a new value
    EXPECT_EQ(Status(0x7D, {1, 0x02, 9, 0, 100, 0x12, 0x34}), 51);   // D100 as a word
    EXPECT_EQ(Status(0x7D, {1, 0x04, 9, 0, 100, 0, 1, 0, 2}), 51);  // and as a double word
    EXPECT_EQ(plc.engine->ForceTable().WordCount(), 2u);
    EXPECT_EQ(Status(0x7E, {1, 0x02, 9, 0, 100}), 51);
    EXPECT_EQ(plc.engine->ForceTable().WordCount(), 1u);
    Bytes list = Join(Read(0x4C));
    ASSERT_EQ(list.size(), 1u + 128 * 5 + 8);
    EXPECT_EQ(list[0], 129);
    EXPECT_EQ(list[1 + 5 * 5 + 4], 0); // M5 forced to 0 kept its place
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_D(100), 1);
    EXPECT_EQ(plc.Elems().Get_D(101), 2);
    EXPECT_EQ(Status(0x4D), 51);
    EXPECT_EQ(Join(Read(0x4C)), (Bytes{0}));
}

TEST_F(CServerTest, WriteListsStopAtTheFirstFailure)
{
    // D10 double word 00 01 00 02, then LM5 (not writable), then M1.
    Bytes list{3, 0x04, 9, 0, 10, 0, 1, 0, 2, 0x01, 4, 0, 5, 1, 0x01, 3, 0, 1, 1};
    EXPECT_EQ(Status(0x80, list), 52);
    EXPECT_EQ(plc.Elems().Get_D(10), 1);
    EXPECT_EQ(plc.Elems().Get_D(11), 2);
    EXPECT_EQ(plc.Elems().Get_M(1), 0);
    // A bit group K2Y0 from a word value, and an indexed word D0Z1.
    plc.Elems().Set_Z(1, 4);
    EXPECT_EQ(Status(0x80, {2, 0x12, 2, 0, 0, 2, 0, 0x01, 0xA5, 0x22, 9, 0, 0, 0, 1, 0x00, 0x2A}), 51);
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
    EXPECT_EQ(plc.Elems().Get_Y(1), 0);
    EXPECT_EQ(plc.Elems().Get_Y(2), 1);
    EXPECT_EQ(plc.Elems().Get_Y(7), 1);
    EXPECT_EQ(plc.Elems().Get_D(4), 42);
    // A multi-frame write list.
    EXPECT_EQ(Send(0x7C, {1, 0x02, 9, 0, 20, 0x01, 0x02}), 51);
    EXPECT_EQ(plc.Elems().Get_D(20), 0x0102);
}

TEST_F(CServerTest, WatchListAnswersAndLeavesOutUnreadableEntries)
{
    plc.Elems().Set_D(5, 77);
    plc.Elems().Set_M(3, 1);
    plc.Elems().Set_Z(1, 4);
    for (unsigned i = 4; i < 12; ++i)
        plc.Elems().Set_M(i, i % 2);
    // Unit 0: D5, D9000 (outside), M3, indexed bit group K2M0Z1.
    Bytes list{0, 0, 4, 0x02, 9, 0, 5, 0x02, 9, 0x23, 0x28, 0x01, 3, 0, 3, 0x32, 3, 0, 0, 2, 1};
    EXPECT_EQ(Send(0x48, list), 51);
    Bytes answer = Join(Read(0x49));
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer[0], 3);
    EXPECT_EQ(Bytes(answer.begin() + 1, answer.begin() + 7), (Bytes{0x02, 9, 0, 5, 0, 77}));
    EXPECT_EQ(Bytes(answer.begin() + 7, answer.begin() + 12), (Bytes{0x01, 3, 0, 3, 1}));
    // M4..M11 = 0,1,0,1,... -> bits 0xAA
    EXPECT_EQ(Bytes(answer.begin() + 12, answer.end()), (Bytes{0x32, 3, 0, 0, 2, 1, 0x00, 0xAA}));
}

TEST_F(CServerTest, WatchOfASubroutineTakesItsLocalValuesAtItsEnd)
{
    // Unit word 0x0103 (subroutine 3) with LM2 and M0.
    Bytes list{0x01, 0x03, 2, 0x01, 4, 0, 2, 0x01, 3, 0, 0};
    ASSERT_EQ(Send(0x48, list), 51);
    sim::CExecEnv& env = plc.Env();
    // Subroutine 3 runs at level 1 and ends with LM2 on.
    plc.Pass();
    env.intr_level = 1;
    env.running_unit[1] = 0x0103;
    plc.Elems().Set_LM(1, 2, 1);
    Slave().OnUnitEnd(0x0103);
    env.intr_level = 0;
    plc.Elems().Set_LM(1, 2, 0); // changed after its end: not what is shown
    Bytes answer = Join(Read(0x49));
    ASSERT_EQ(answer.size(), 11u);
    EXPECT_EQ(answer[0], 2);
    EXPECT_EQ(Bytes(answer.begin() + 1, answer.begin() + 6), (Bytes{0x01, 4, 0, 2, 1}));
    // A pass in which the subroutine did not run: the LM entry is left out.
    plc.Pass();
    answer = Join(Read(0x49));
    ASSERT_EQ(answer.size(), 6u);
    EXPECT_EQ(answer[0], 1);
    EXPECT_EQ(answer[2], 3); // M0
}

TEST_F(CServerTest, RetainedRangesOfModel10SurviveSaveAndLoad)
{
    // Record 1: M 10+5, M2 20+5, S 0+3, S2 5+2, C 0+2, C2 3+1, T 0+2, T2 3+1, D 100+2, D2 200+1.
    plc.buffers.Store(2, SystemBlock({1, 10, 5, 20, 5, 0, 3, 5, 2, 0, 2, 3, 1, 0, 2, 3, 1, 100, 2, 200, 1}));
    sim::CPLCElems& e = plc.Elems();
    e.Set_M(12, 1); e.Set_M(22, 1);
    e.Set_S(1, 1); e.Set_S(6, 1);
    e.Set_C(1, 1); e.Set_C_CV16(1, 99); e.Set_C_CV16(3, 5);
    e.Set_T(1, 1); e.Set_TV(1, 50);
    e.Set_D(101, 0xBEEF); e.Set_D(200, 7);
    ASSERT_GT(Slave().SaveRetained(), 8u);
    e.element_ini();
    for (unsigned i = 0; i < 300; ++i) e.Set_D(i, 0);
    e.Set_C_CV16(1, 0); e.Set_C_CV16(3, 0); e.Set_TV(1, 0);
    Slave().LoadRetained();
    EXPECT_EQ(e.Get_M(12), 1);
    EXPECT_EQ(e.Get_S(1), 1);
    EXPECT_EQ(e.Get_C(1), 1);
    EXPECT_EQ(e.Get_C_CV16(1), 99);
    EXPECT_EQ(e.Get_D(101), 0xBEEF);
    // Second ranges and the timers are kept only by the larger models.
    EXPECT_EQ(e.Get_M(22), 0);
    EXPECT_EQ(e.Get_S(6), 0);
    EXPECT_EQ(e.Get_C_CV16(3), 0);
    EXPECT_EQ(e.Get_T(1), 0);
    EXPECT_EQ(e.Get_TV(1), 0);
    EXPECT_EQ(e.Get_D(200), 0);
    // A damaged image loads nothing.
    e.Set_M(12, 0);
    plc.buffers.flash.save_image[5] ^= 0xFF;
    Slave().LoadRetained();
    EXPECT_EQ(e.Get_M(12), 0);
}

TEST_F(CServerTest, DownloadOfTheSystemBlockTakesEffectAtOnce)
{
    ASSERT_NE(plc.Elems().Get_SD(33), 30);
    EXPECT_EQ(Send(0x5E, B(SystemBlock({4, 30}))), 51);
    EXPECT_EQ(plc.Elems().Get_SD(33), 30);
}

TEST_F(CServerTest, StopFromTheToolStopsWithoutTheHost)
{
    plc.buffers.Store(1, ProgramBlock(Code({"LD SM0", "OUT Y0", "FEND"})));
    EXPECT_EQ(Status(0x54), 51);
    plc.Pass(2);
    ASSERT_EQ(plc.Env().run_state, 3);
    EXPECT_EQ(Frame(0x78, 255)->data, (Bytes{1}));
    EXPECT_EQ(Status(0x55), 51);
    plc.Pass(3);
    EXPECT_EQ(plc.Env().run_state, 1);
    EXPECT_EQ(Frame(0x78, 255)->data, (Bytes{0}));
    EXPECT_EQ(plc.host.posts, (std::vector<uint32_t>{sim::POST_RUN, sim::POST_STOP}));
}

TEST_F(CServerTest, CommandsOutsideTheRangeGetNoReplyAndUnsupportedOnes52)
{
    EXPECT_FALSE(Frame(0x3F, 255));
    EXPECT_FALSE(Frame(0x89, 255));
    EXPECT_EQ(Status(0x40), 52);
    EXPECT_EQ(Status(0x85, {4, 0, 0, 0, 0}), 52);
    // Truncated requests are refused, not read past their end.
    EXPECT_EQ(Status(0x6B, {7}), 52);
    EXPECT_EQ(Status(0x7D, {3, 0x01, 3}), 52);
    EXPECT_EQ(Status(0x80, {2, 0x02, 9, 0}), 52);
    EXPECT_EQ(Status(0x59, {9, 0, 0}), 52);
    EXPECT_EQ(Status(0x7E, {5}), 52);
    uint8_t status = 0;
    Read(0x46, {0, 1}, &status);
    EXPECT_EQ(status, 52);
}
