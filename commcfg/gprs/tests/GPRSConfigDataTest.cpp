// The GPRS module's parameter record and its ".net" files: the layout from
// its first byte, a full round trip of every stored item, and files that are
// empty, foreign, truncated or too large leaving the record as it was.
#include "commcfg/gprs/GPRSConfigData.h"
#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"
#include "platform/TextCodec.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

namespace {

CGPRSConfigData defaults() { return CGPRSConfigData("90817263"); }

// Every stored item changed: values, texts, flags and registers.
void changeEverything(CGPRSConfigData& data)
{
    // The counter makes the items differ from one another: the first gets value 1001 and registers
    // 5001 and 6001, the next 1002, 5002 and 6002. Items swapped or skipped in the file therefore
    // show up in the comparison. With 139 items the flag still fits its byte.
    int n = 0;
    for (structGPRSParam* item : data.StoredItems()) {
        ++n;
        item->nFlag = static_cast<uint8_t>(n);
        item->nValue = 1000 + n;
        item->strText = item->nKind == GPRS_KIND_TEXT ? "文本" + std::to_string(n) : std::string();
        item->nFirstReg = static_cast<uint16_t>(5000 + n);
        item->nLastReg = static_cast<uint16_t>(6000 + n);
    }
    data.m_SerialInfo.nPort = 7;
    data.m_SerialInfo.nStation = 9;
    data.m_SerialInfo.nIPAddress = 0xC0A80102;
}

TEST(GPRSConfigData, DefaultsAndTheRegistersOfTheSMSGroups)
{
    const CGPRSConfigData data = defaults();
    EXPECT_EQ(data.m_SerialInfo.nBaudRate, 19200);
    EXPECT_EQ(data.m_SerialInfo.nTCPPort, 3889);
    EXPECT_EQ(data.m_Items[GPRS_MODULE_ID].strText, "VessmarID0001");
    EXPECT_EQ(data.m_Items[GPRS_MODULE_ID].nLastReg, 12);
    EXPECT_EQ(data.m_Items[GPRS_CFG_PASSWORD].nFirstReg, 309);
    EXPECT_EQ(data.m_Items[GPRS_CMD].nFirstReg, 272);
    EXPECT_EQ(data.m_Items[GPRS_CMD].nLastReg, 296);
    EXPECT_EQ(data.StoredItems().size(), 139u);
    // Group 1's rows, then the rule of groups 2 to 6.
    const uint16_t group1[] = {1015, 1114, 1171, 1228, 1285, 1342};
    // Listed one by one because the first step is 99 registers (1015 to 1114) and the later ones
    // are 57, so the rule of the other groups does not fit.
    for (int r = 0; r < kSMSRowCount; ++r) EXPECT_EQ(data.m_SMS.groups[0].rowNumbers[r].nFirstReg, group1[r]);
    for (int g = 1; g < kSMSGroupCount; ++g)
        for (int r = 0; r < kSMSRowCount; ++r) {
            // A row takes 57 registers. For row 2 the number is at base + 123 and the text ends at
            // base + 129.
            const int base = g_fSMSGroupBase(g);
            EXPECT_EQ(data.m_SMS.groups[g].rowNumbers[r].nFirstReg, base + 9 + 57 * r);
            EXPECT_EQ(data.m_SMS.groups[g].rowTexts[r].nLastReg, base + 9 + 57 * r + 6);
        }
    // The loop takes its base from g_fSMSGroupBase, so a wrong base would go unnoticed there;
    // these fixed numbers pin it for the last group.
    EXPECT_EQ(data.m_SMS.groups[5].name.nFirstReg, 4005);
    EXPECT_EQ(data.m_SMS.groups[5].enable.nFirstReg, 4003);
    // The three passwords come from the caller (a setting), not from the record.
    const CGPRSConfigData other("11223344");
    EXPECT_EQ(other.m_Items[GPRS_MODULE_PASSWORD].strText, "11223344");
    EXPECT_EQ(other.m_SMS.password.strText, "11223344");
}

TEST(GPRSConfigData, AFileBeginsWithItsSignatureAndReloadsEveryItemButThePLCType)
{
    CTestTempDir dir;
    CGPRSConfigData saved = defaults();
    changeEverything(saved);
    // Saved as 3 while the loading record holds 1, so that the 1 found after loading proves the
    // file did not change it.
    saved.m_Items[GPRS_PLC_TYPE].nValue = 3;
    ASSERT_TRUE(saved.SaveFile(dir.File("a.net")));
    std::string bytes;
    ASSERT_TRUE(platform::g_fReadWholeFile(dir.File("a.net"), bytes));
    // 53 is the 13 bytes of the signature plus the 40 bytes of the serial settings; the items
    // follow.
    ASSERT_GT(bytes.size(), 53u);
    // 0x0C is the length byte for the 12 characters after it.
    EXPECT_EQ(bytes.substr(0, 13), std::string("\x0C") + "SMSConfig001");
    // The serial settings: ten 32-bit fields, the station a byte with three zero bytes.
    platform::CByteReader in(std::string_view(bytes).substr(13));
    EXPECT_EQ(in.GetU32(), 7u);
    // Skips five fields, from offset 4 to the station at 24. Reading the station as 32 bits also
    // checks that its three filler bytes are zero. The next skip leads to the IP address at 32.
    in.Skip(20);
    EXPECT_EQ(in.GetU32(), 9u);
    in.Skip(4);
    EXPECT_EQ(in.GetU32(), 0xC0A80102u);

    CGPRSConfigData loaded = defaults();
    loaded.m_Items[GPRS_PLC_TYPE].nValue = 1;
    std::string error;
    ASSERT_TRUE(loaded.OpenFile(dir.File("a.net"), &error)) << error;
    EXPECT_EQ(loaded.m_SerialInfo, saved.m_SerialInfo);
    EXPECT_EQ(loaded.m_SMS, saved.m_SMS);
    for (int i = 0; i < GPRS_ITEM_COUNT; ++i) {
        if (i != GPRS_PLC_TYPE) {
            EXPECT_EQ(loaded.m_Items[i], saved.m_Items[i]) << i;
        }
    }
    EXPECT_EQ(loaded.m_Items[GPRS_PLC_TYPE].nValue, 1);
}

TEST(GPRSConfigData, ArchivedTextsTakeTheLongLengthFormFrom255Bytes)
{
    // 254 is the last length that fits the single byte, because 255 (0xFF) marks the longer form.
    // There, 300 is stored as 0xFF, 0x2C, 0x01, low byte first.
    for (size_t length : {254u, 255u, 300u}) {
        CGPRSConfigData data = defaults();
        data.m_Items[GPRS_MODULE_ID].strText = std::string(length, 'x');
        const std::string bytes = data.Store();
        // The length stands directly ahead of the text, so it is found by looking backwards from
        // the run of x.
        const size_t at = bytes.find(std::string(length, 'x'));
        ASSERT_NE(at, std::string::npos);
        if (length < 255) {
            EXPECT_EQ(static_cast<uint8_t>(bytes[at - 1]), length);
        } else {
            EXPECT_EQ(static_cast<uint8_t>(bytes[at - 3]), 0xFF);
            EXPECT_EQ(static_cast<uint8_t>(bytes[at - 2]) | (static_cast<uint8_t>(bytes[at - 1]) << 8), length);
        }
        CGPRSConfigData back = defaults();
        ASSERT_TRUE(back.Load(bytes));
        EXPECT_EQ(back.m_Items[GPRS_MODULE_ID].strText.size(), length);
    }
}

TEST(GPRSConfigData, EmptyForeignTruncatedAndBadFilesChangeNothing)
{
    CTestTempDir dir;
    CGPRSConfigData source = defaults();
    changeEverything(source);
    const std::string good = source.Store();
    const CGPRSConfigData before = defaults();

    CGPRSConfigData data = defaults();
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("empty.net"), ""));
    // An empty file counts as a success that changes nothing, unlike the damaged files below,
    // which must fail.
    EXPECT_TRUE(data.OpenFile(dir.File("empty.net")));
    EXPECT_EQ(data.Store(), before.Store());

    std::string foreign = good;
    // Index 12 is the last character of the signature, as index 0 holds its length byte.
    foreign[12] = '2'; // "SMSConfig002"
    // Every cut inside the file: a truncated item must not leave some items moved.
    std::vector<std::string> bad = {foreign, good.substr(0, 5), good.substr(0, 40), good.substr(0, good.size() / 2),
                                    good.substr(0, good.size() - 1)};
    std::string huge = good;
    // 13 + 40 skips the signature and the serial settings, and 6 more reach the length byte of the
    // first item's text. 0xFF there announces a 16-bit length, 0xFFFF in turn a 32-bit one, and 00
    // 00 00 40 is 0x40000000 with the low byte first.
    huge[13 + 40 + 6] = static_cast<char>(0xFF); // the first item's text: a 32-bit length ...
    huge.insert(13 + 40 + 7, std::string("\xFF\xFF\x00\x00\x00\x40", 6)); // ... of 1 GiB
    bad.push_back(huge);
    std::string badGbk = good;
    const size_t at = badGbk.find(*platform::g_fUtf8ToGbk("文本"));
    ASSERT_NE(at, std::string::npos);
    badGbk[at] = static_cast<char>(0xFF); // no GBK lead byte
    bad.push_back(badGbk);
    // The cuts fall inside the signature (5), inside the serial settings (40), among the items
    // (half) and one byte before the end. One record goes through all the bad inputs, and
    // comparing its stored form after each shows a partial load at the input that caused it.
    for (size_t i = 0; i < bad.size(); ++i) {
        std::string error;
        EXPECT_FALSE(data.Load(bad[i], &error)) << i;
        EXPECT_FALSE(error.empty()) << i;
        EXPECT_EQ(data.Store(), before.Store()) << i;
    }
    EXPECT_FALSE(data.OpenFile(dir.File("missing.net")));
    // One byte above the limit.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("big.net"), std::string(kMaxNetFileBytes + 1, 'x')));
    EXPECT_FALSE(data.OpenFile(dir.File("big.net")));
    EXPECT_EQ(data.Store(), before.Store());
}

TEST(GPRSConfigData, ATextOutsideTheCodePageIsNotSaved)
{
    CTestTempDir dir;
    CGPRSConfigData data = defaults();
    data.m_Items[GPRS_APN].strText = "apn\xF0\x9F\x98\x80"; // an emoji has no GBK form
    std::string error;
    EXPECT_FALSE(data.SaveFile(dir.File("x.net"), &error));
    EXPECT_FALSE(error.empty());
    std::string bytes;
    // The read has to fail: a refused save must not leave a file under the target name.
    EXPECT_FALSE(platform::g_fReadWholeFile(dir.File("x.net"), bytes));
}

TEST(GPRSConfigData, CopySMSConfigTakesValuesAndKeepsTheTargetsRegisters)
{
    CGPRSConfigData a = defaults(), b = defaults();
    // Moves a's registers to 5001 and above, away from the defaults in b, so a register copied by
    // mistake would differ from the one remembered here.
    changeEverything(a);
    const structSMSConfig registersBefore = b.m_SMS;
    CopySMSConfig(a.m_SMS, b.m_SMS);
    EXPECT_EQ(b.m_SMS.groups[3].rowTexts[2].strText, a.m_SMS.groups[3].rowTexts[2].strText);
    EXPECT_EQ(b.m_SMS.groups[3].rowNumbers[2].nValue, a.m_SMS.groups[3].rowNumbers[2].nValue);
    EXPECT_EQ(b.m_SMS.groups[3].rowTexts[2].nFirstReg, registersBefore.groups[3].rowTexts[2].nFirstReg);
    // The flag, like the registers, stays the target's.
    EXPECT_EQ(b.m_SMS.password.nFlag, registersBefore.password.nFlag);
}

} // namespace
