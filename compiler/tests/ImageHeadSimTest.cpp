// The head and tail that the IDE writes are those the PLC's flash check accepts.
#include "model/PLCFile.h"
#include "model/UCodeCrypt.h"
#include "sim/FlashBlock.h"

#include <gtest/gtest.h>

TEST(ImageHeadSim, FramedFilesAreIntactBlocksOfTheirTypeAndLayout)
{
    for (int kind : {0, 1, 2, 3, 4}) {
        for (uint16_t format : {uint16_t(0x100), uint16_t(0x200)}) {
            CPLCFile file;
            file.m_wFormat = format;
            std::string bytes;
            ASSERT_TRUE(file.WriteVKRFileHead(bytes, kind, 2));
            const std::string payload("\x00\x00\xF0\x01\xF0\x02", 6);
            bytes += payload;
            ASSERT_TRUE(CPLCFile::WriteVKRFileTail(bytes, 2));
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
            ASSERT_TRUE(sim::g_fBlockIntact(p, bytes.size()));
            EXPECT_EQ(sim::g_fBlockLength(p, bytes.size()), bytes.size());
            EXPECT_EQ(sim::g_fReadBE16(p + 2), kind);
            EXPECT_EQ(sim::g_fReadBE16(p + 4), format >> 8); // the PLC's layout 1 or 2
            std::string carried(16, '\0');
            carried[0] = 2;
            EXPECT_EQ(bytes, sim::g_fMakeBlock(static_cast<uint16_t>(kind), format >> 8, payload, carried));
        }
    }
}

TEST(ImageHeadSim, DecryptedImageIsTheBlockAgain)
{
    CPLCFile file;
    std::string bytes;
    ASSERT_TRUE(file.WriteVKRFileHead(bytes, 0, 2));
    bytes += std::string("\xF0\x01", 2);
    ASSERT_TRUE(CPLCFile::WriteVKRFileTail(bytes, 2));
    std::string sealed, plain;
    ASSERT_TRUE(CUCodeCrypt::EncryptBytes(bytes, g_fGetImageCipherKey(), sealed));
    EXPECT_FALSE(sim::g_fBlockIntact(reinterpret_cast<const uint8_t*>(sealed.data()), sealed.size()));
    ASSERT_TRUE(CUCodeCrypt::DecryptBytes(sealed, g_fGetImageCipherKey(), plain));
    EXPECT_TRUE(sim::g_fBlockIntact(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
}
