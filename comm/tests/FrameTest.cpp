// Frame layout, checksum, segmentation and the splitting of received bytes.
#include <gtest/gtest.h>

#include <random>

#include "FakePLC.h"
#include "comm/Crc16.h"
#include "comm/Frame.h"
#include "comm/ProCPP.h"
#include "platform/tests/LastOf.h"

namespace {

std::vector<uint8_t> fromHex(const std::string& hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<uint8_t> wire(size_t len, uint8_t cmd, uint8_t seq, const uint8_t* data = nullptr)
{
    structFrame f;
    EXPECT_TRUE(g_fBuildFrame(len, cmd, seq, data, f));
    return CProCPP::SerializeFrame(f);
}

TEST(Crc16, CheckValueAndEmpty)
{
    const char* text = "123456789";
    EXPECT_EQ(g_fCalcCRC16(reinterpret_cast<const uint8_t*>(text), 9), 0x31C3);
    EXPECT_EQ(g_fCalcCRC16(nullptr, 0), 0);
}

TEST(Crc16, AgreesWithPythonCrcHqx)
{
    // binascii.crc_hqx(data, 0) of seeded random data.
    struct Case { const char* hex; uint16_t crc; };
    const Case cases[] = {
        {"a5", 0xE54F},
        {"4dca182530", 0xCE9F},
        {"bb1d6d132cded6237b2ed91e3f721fcb19", 0x58B8},
        {"71174494d6493c9d5c3460be31201e69fedaa0eee8b9997f5c7c2999fdafe593253cd654af4dfad71427a0aeb3fee9232f8af2211f9ee491c5b10becb5563bfc", 0x66C8},
    };
    for (const Case& c : cases) {
        auto bytes = fromHex(c.hex);
        EXPECT_EQ(g_fCalcCRC16(bytes.data(), bytes.size()), c.crc) << c.hex;
    }
}

TEST(Crc16, AgreesWithBitwiseRoutineOnRandomData)
{
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes(random() % 300);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        ASSERT_EQ(g_fCalcCRC16(bytes.data(), bytes.size()), fakeplc::Crc16(bytes.data(), bytes.size()));
    }
}

TEST(Frame, ControlAndRequestByteVectors)
{
    EXPECT_EQ(wire(0, 6, 255), (std::vector<uint8_t>{0x01, 0x00, 0x06, 0xFF, 0xB4, 0x56, 0x04}));
    EXPECT_EQ(wire(0, 24, 255), (std::vector<uint8_t>{0x01, 0x00, 0x18, 0xFF, 0x94, 0x2A, 0x04}));
    structFrame request;
    ASSERT_EQ(CProCPP::MakeRequest(0x74, 2, nullptr, 0, &request), 1);
    EXPECT_EQ(CProCPP::SerializeFrame(request), (std::vector<uint8_t>{0x01, 0x00, 0x74, 0xFF, 0xDA, 0x6D, 0x04}));
}

TEST(Frame, RequestTypesChooseSeqAndData)
{
    const uint8_t data[3] = {1, 2, 3};
    struct Case { int type; uint8_t seq; size_t len; };
    for (Case c : {Case{1, 255, 0}, Case{2, 255, 3}, Case{3, 0, 0}, Case{4, 0, 3}}) {
        structFrame f;
        ASSERT_EQ(CProCPP::MakeRequest(9, c.type, data, 3, &f), 1);
        EXPECT_EQ(f.nSeq, c.seq) << c.type;
        EXPECT_EQ(f.nLen, c.len) << c.type;
        EXPECT_EQ(f.nCRC, g_fFrameCRC(f));
    }
    EXPECT_EQ(CProCPP::MakeRequest(9, 1, nullptr, 0, nullptr), -19);
    std::vector<uint8_t> big(241, 0);
    structFrame f;
    EXPECT_NE(CProCPP::MakeRequest(9, 2, big.data(), big.size(), &f), 1); // does not fit one frame
}

TEST(Frame, ParseAndCheck)
{
    const uint8_t data[2] = {0xAB, 0xCD};
    auto bytes = wire(2, 0x30, 255, data);
    structFrame f;
    ASSERT_EQ(CProCPP::ParseFrame(bytes.data(), bytes.size(), f), 1);
    EXPECT_EQ(f.data, (std::vector<uint8_t>{0xAB, 0xCD}));
    EXPECT_EQ(CProCPP::CheckFrame(f, 255), 1);

    struct Case { size_t at; uint8_t value; int result; };
    const size_t last = bytes.size() - 1;
    for (Case c : {Case{0, 0x02, -4}, Case{last, 0x05, -5}, Case{4, 0xAC, -6}, Case{last - 1, 0x00, -6}}) {
        auto bad = bytes;
        bad[c.at] = c.value;
        structFrame g;
        ASSERT_EQ(CProCPP::ParseFrame(bad.data(), bad.size(), g), 1);
        EXPECT_EQ(CProCPP::CheckFrame(g, 255), c.result) << c.at;
    }
    // Error status: only its SEQ is compared.
    auto error = wire(0, 52, 7);
    ASSERT_EQ(CProCPP::ParseFrame(error.data(), error.size(), f), 1);
    EXPECT_EQ(CProCPP::CheckFrame(f, 255), -3);
    EXPECT_EQ(CProCPP::CheckFrame(f, 7), 1);
    // Truncated runs are not parsed.
    EXPECT_EQ(CProCPP::ParseFrame(nullptr, 7, f), 0);
    EXPECT_EQ(CProCPP::ParseFrame(bytes.data(), 6, f), 0);
    EXPECT_EQ(CProCPP::ParseFrame(bytes.data(), bytes.size() - 1, f), 0);
}

TEST(Frame, SplitReply)
{
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    auto control = wire(0, 6, 3);
    auto dataFrame = wire(5, 0x40, 255, data);
    auto twoFrames = dataFrame;
    auto status = wire(0, 51, 255);
    twoFrames.insert(twoFrames.end(), status.begin(), status.end());

    EXPECT_EQ(CProCPP::SplitReply(control.size(), control.data(), 255).value(), control); // SEQ not compared
    EXPECT_EQ(CProCPP::SplitReply(dataFrame.size(), dataFrame.data(), 255).value(), dataFrame);
    EXPECT_FALSE(CProCPP::SplitReply(dataFrame.size(), dataFrame.data(), 1)); // wrong SEQ
    EXPECT_EQ(CProCPP::SplitReply(twoFrames.size(), twoFrames.data(), 255).value(), dataFrame); // first kept
    auto truncated = std::vector<uint8_t>(dataFrame.begin(), dataFrame.end() - 2);
    EXPECT_FALSE(CProCPP::SplitReply(truncated.size(), truncated.data(), 255));
    auto lying = dataFrame;
    lying[1] = 9; // LEN larger than what came
    EXPECT_FALSE(CProCPP::SplitReply(lying.size(), lying.data(), 255));
    auto notControl = control;
    notControl[1] = 1;
    EXPECT_FALSE(CProCPP::SplitReply(notControl.size(), notControl.data(), 255));
    EXPECT_FALSE(CProCPP::SplitReply(3, control.data(), 255));
}

TEST(Frame, Segmentation)
{
    struct Case { size_t length; size_t frames; size_t lastLength; std::vector<uint8_t> lengths; uint8_t closingSeq; };
    std::vector<uint8_t> l1000 = {240, 240, 240, 240, 40};
    const Case cases[] = {
        {0, 1, 0, {}, 1},
        {240, 2, 240, {240}, 2},
        {241, 3, 1, {240, 1}, 3},
        {1000, 6, 40, l1000, 6},
        {253 * 240, 254, 240, std::vector<uint8_t>(253, 240), 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data(c.length);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
        size_t lastLength = 99;
        uint8_t dummy = 0;
        const uint8_t* p = data.empty() ? &dummy : data.data();
        EXPECT_EQ(CProCPP::GetFrameCount(p, c.length, &lastLength), c.frames) << c.length;
        EXPECT_EQ(lastLength, c.lastLength) << c.length;

        CProCPPBuffer buffer;
        CProCPP protocol(&buffer);
        EXPECT_EQ(protocol.SplitFrames(p, c.length, 0x5D), c.frames);
        const auto& frames = buffer.SendFrames();
        ASSERT_EQ(frames.size(), c.frames);
        std::vector<uint8_t> joined;
        for (size_t n = 0; n + 1 < frames.size(); ++n) {
            EXPECT_EQ(frames[n].nSeq, n % 253 + 1);
            EXPECT_EQ(frames[n].nCmd, 0x5D);
            EXPECT_EQ(frames[n].nLen, c.lengths[n]);
            joined.insert(joined.end(), frames[n].data.begin(), frames[n].data.end());
        }
        EXPECT_EQ(joined, data) << c.length;
        EXPECT_EQ(g_fLastOf(frames).nCmd, 5);
        EXPECT_EQ(g_fLastOf(frames).nLen, 0);
        EXPECT_EQ(g_fLastOf(frames).nSeq, c.closingSeq) << c.length;
    }
    // No data at all: nothing to send.
    CProCPPBuffer buffer;
    CProCPP protocol(&buffer);
    EXPECT_EQ(CProCPP::GetFrameCount(nullptr, 0), 0u);
    EXPECT_EQ(protocol.SplitFrames(nullptr, 0, 1), 0u);
}

TEST(Frame, SequenceWraps)
{
    EXPECT_EQ(frame::NextSeq(1), 2);
    EXPECT_EQ(frame::NextSeq(252), 253);
    EXPECT_EQ(frame::NextSeq(253), 1);
}

TEST(Frame, LongCommands)
{
    for (int code : {54, 56, 57, 61, 63, 69, 80, 81, 82, 83, 87, 89, 90, 91, 129, 145, 146, 147})
        EXPECT_TRUE(CProCPP::IsLongCommand(static_cast<uint8_t>(code))) << code;
    for (int code : {55, 84, 93, 116, 0, 255}) EXPECT_FALSE(CProCPP::IsLongCommand(static_cast<uint8_t>(code))) << code;
}

} // namespace
