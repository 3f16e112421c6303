#include "model/PLCFile.h"
#include "platform/AtomicFile.h"
#include "../../platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

namespace {

std::string Framed(int kind, uint16_t format, int headByte, const std::string& data)
{
    CPLCFile file;
    file.m_wFormat = format;
    std::string bytes;
    EXPECT_TRUE(file.WriteVKRFileHead(bytes, kind, headByte));
    bytes += data;
    EXPECT_TRUE(CPLCFile::WriteVKRFileTail(bytes, headByte));
    return bytes;
}

uint8_t B(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

// CRC-16/XMODEM bit by bit, written apart from the product's table so a
// fault in either shows.
uint16_t ReferenceXmodem(const std::string& bytes, size_t count)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= static_cast<uint16_t>(B(bytes, i) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

} // namespace

TEST(PLCFile, HeadAndTailFrameTheData)
{
    const std::string data("\x01\x02\x03\x04", 4);
    const std::string bytes = Framed(2, 0x200, 2, data);
    ASSERT_EQ(bytes.size(), 24u + 4u + 4u);
    EXPECT_EQ(B(bytes, 0), 0xAA);
    EXPECT_EQ(B(bytes, 1), 0xAA);
    EXPECT_EQ(B(bytes, 2), 0x00); // kind 2, most significant byte first
    EXPECT_EQ(B(bytes, 3), 0x02);
    EXPECT_EQ(B(bytes, 4), 0x00); // format word 0x200, least significant byte first
    EXPECT_EQ(B(bytes, 5), 0x02);
    EXPECT_EQ(B(bytes, 6), 2);
    EXPECT_EQ(B(bytes, 22), 0);
    EXPECT_EQ(B(bytes, 23), 32); // total length
    EXPECT_EQ(bytes.substr(24, 4), data);
    // CRC-16/XMODEM of the 28 bytes before the tail.
    const uint16_t crc = CPLCFile::g_fCrc16(reinterpret_cast<const uint8_t*>(bytes.data()), 28);
    EXPECT_EQ(B(bytes, 28), crc >> 8);
    EXPECT_EQ(B(bytes, 29), crc & 0xFF);
    EXPECT_EQ(B(bytes, 30), 0x55);
    EXPECT_EQ(B(bytes, 31), 0x55);
}

TEST(PLCFile, CrcIsXmodem)
{
    // The check value of CRC-16/XMODEM.
    const std::string check = "123456789";
    EXPECT_EQ(CPLCFile::g_fCrc16(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x31C3);
}

TEST(PLCFile, ReadBackGivesFormatAndDataLength)
{
    for (int headByte : {2, 4}) {
        for (uint16_t format : {uint16_t(0x100), uint16_t(0x200)}) {
            const std::string bytes = Framed(0, format, headByte, std::string(10, 'x'));
            CPLCFile reader;
            reader.m_wFormat = 0;
            ASSERT_TRUE(reader.ReadVKRFileHead(bytes, 0, headByte)) << headByte;
            EXPECT_EQ(reader.m_wFormat, format);
            EXPECT_EQ(reader.GetDataLen(), 10u);
            EXPECT_FALSE(reader.ReadVKRFileHead(bytes, 2, headByte)); // other kind
            EXPECT_FALSE(reader.ReadVKRFileHead(bytes, 0, 6 - headByte)); // other head byte
        }
    }
}

TEST(PLCFile, HeadByteFourCarriesA32BitLength)
{
    const std::string bytes = Framed(0, 0x100, 4, std::string(70000, '\x11'));
    const uint32_t length = (uint32_t(B(bytes, 20)) << 24) | (uint32_t(B(bytes, 21)) << 16) | (B(bytes, 22) << 8) | B(bytes, 23);
    EXPECT_EQ(length, bytes.size());
    // The same data does not fit a 16-bit length.
    CPLCFile file;
    std::string small;
    ASSERT_TRUE(file.WriteVKRFileHead(small, 0, 2));
    small += std::string(70000, '\x11');
    EXPECT_FALSE(CPLCFile::WriteVKRFileTail(small, 2));
}

TEST(PLCFile, DamagedFilesAreRefused)
{
    const std::string good = Framed(0, 0x100, 2, "abcdef");
    struct Case { const char* what; std::string bytes; };
    std::string flipped = good;
    flipped[26] ^= 1;
    std::string badTrail = good;
    badTrail.back() = 0;
    std::string badMagic = good;
    badMagic[0] = 0;
    const Case cases[] = {
        {"data changed", flipped},
        {"trailer", badTrail},
        {"magic", badMagic},
        {"truncated", good.substr(0, good.size() - 1)},
        {"extended", good + "x"},
        {"head only", good.substr(0, 24)},
        {"empty", std::string()},
    };
    for (const Case& c : cases) {
        CPLCFile reader;
        EXPECT_FALSE(reader.ReadVKRFileHead(c.bytes, 0, 2)) << c.what;
    }
    std::string noHead = "short";
    EXPECT_FALSE(CPLCFile::WriteVKRFileTail(noHead, 2));
    CPLCFile file;
    std::string any;
    EXPECT_FALSE(file.WriteVKRFileHead(any, 0, 3));
}

TEST(PLCFile, FileCrcOfAStoredFile)
{
    CTestTempDir dir;
    const std::string bytes = Framed(3, 0x100, 2, "pou");
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("PLCAPP.POU"), bytes));
    uint16_t crc = 0;
    ASSERT_TRUE(CPLCFile::GetFileCRCValue(dir.File("PLCAPP.POU"), crc));
    EXPECT_EQ(ReferenceXmodem("123456789", 9), 0x31C3); // the reference itself
    EXPECT_EQ(crc, ReferenceXmodem(bytes, bytes.size() - 4));
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("bad"), bytes.substr(1)));
    EXPECT_FALSE(CPLCFile::GetFileCRCValue(dir.File("bad"), crc));
    EXPECT_FALSE(CPLCFile::GetFileCRCValue(dir.File("missing"), crc));
}
