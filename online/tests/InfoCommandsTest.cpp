// The error history rows, the inverter rows, and the three information
// commands against a FakePLC over loopback TCP with the real model libraries.
#include "FakeHWLexer.h"
#include "FakeOnlineFrame.h"
#include "TcpPLCTest.h"
#include "comm/Comm.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "defs/ThreadLanguage.h"
#include "model/DCenter.h"
#include "online/InfoCommands.h"
#include "platform/MessagePort.h"
#include "platform/Registry.h"
#include "project/ProjCenter.h"
#include "../../platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PLCErrHistoryTest, RecordsInUseBecomeNumberedRows)
{
    // Ten records of ten words each; record k starts at word k * 10.
    std::vector<uint16_t> words(100, 0);
    // Word 0 marks the record as used. The next three hold two values each, high byte first:
    // 0x180C is year 24 and month 12, 0x0F08 is day 15 and hour 8, 0x1E05 is minute 30 and second
    // 5. Then come the error code and five user words.
    auto record = [&](int k, uint16_t code, uint16_t user) {
        words[k * 10] = 1;
        words[k * 10 + 1] = 0x180C;
        words[k * 10 + 2] = 0x0F08;
        words[k * 10 + 3] = 0x1E05;
        words[k * 10 + 4] = code;
        for (int i = 5; i < 10; ++i) words[k * 10 + i] = static_cast<uint16_t>(user + i);
    };
    record(0, 10, 0);
    record(3, 65535, 100);
    // The user words run from 60005 to 60009, above the signed 16-bit range, so they must be
    // printed as unsigned.
    record(9, 77, 60000);
    CFakeHWLexer lexer;
    lexer.runErrors = {{10, "SRAM错误"}};
    const auto rows = CPLCErrHistory::BuildRows(words, &lexer);
    // Slots 0, 3 and 9 give rows numbered 1, 2 and 3: the number counts the records in use, not
    // their place in the array.
    ASSERT_EQ(rows.size(), 3u);
    using Row = CPLCErrHistory::Row;
    EXPECT_EQ(rows[0], (Row{"1", "10", "SRAM错误", "2024-12-15  8:30:5", "5;6;7;8;9"}));
    EXPECT_EQ(rows[1], (Row{"2", "65535", "", "2024-12-15  8:30:5", "105;106;107;108;109"}));
    EXPECT_EQ(rows[2], (Row{"3", "77", "", "2024-12-15  8:30:5", "60005;60006;60007;60008;60009"}));
    // Without a reader the descriptions stay empty; a short array reads as zeros.
    EXPECT_EQ(CPLCErrHistory::BuildRows(words, nullptr)[0][2], "");
    // Three words of 1 make a used record with year 0, month 1, day 0 and hour 1. The missing
    // words count as zero, which gives 2000-1-0 and 1:0:0.
    const auto shortRows = CPLCErrHistory::BuildRows(std::vector<uint16_t>(3, 1), nullptr);
    ASSERT_EQ(shortRows.size(), 1u);
    EXPECT_EQ(shortRows[0], (Row{"1", "0", "", "2000-1-0  1:0:0", "0;0;0;0;0"}));
    EXPECT_EQ(CPLCErrHistory::StartElement(), "D7800");
    // Years below 10 keep two digits: 2005, not 205.
    EXPECT_EQ(CPLCErrHistory::FormatTime(0x0503, 0x0100, 0x003B), "2005-3-1  0:0:59");
}

TEST(MDIInfoModelTest, RunStateBits)
{
    // Even a zero word gives two texts, because two of the bits name a state both when set and
    // when clear.
    EXPECT_EQ(CMDIInfoModel::RunStateTexts(0x0000), (std::vector<std::string>{"停止", "反转"}));
    // 0xC009 has bits 0, 3, 14 and 15 set, and four texts come out. The remaining bits add nothing
    // while clear.
    EXPECT_EQ(CMDIInfoModel::RunStateTexts(0xC009),
              (std::vector<std::string>{"运行", "正转", "变频器故障", "位置控制"}));
    EXPECT_EQ(CMDIInfoModel::RunStateTexts(0xFFFF).size(), 16u);
}

TEST(MDIInfoModelTest, ErrorsAreDescribedOrShownInDecimal)
{
    structMDIInfo info;
    // Word 5 is the rated current, word 6 the run state, and words 7 and 8 the first two error
    // types. 65535 and 65000 would turn negative if read as signed.
    info.wData = {1, 2, 3, 40, 380, 65535, 0xC009, 7, 65000, 0};
    CFakeHWLexer lexer;
    lexer.mdiErrors = {{7, "过流"}};
    CMDIInfoModel m(info, &lexer);
    EXPECT_EQ(*g_fFindInfoValue(m.Groups(), "错误类型", "MDI第一次异常类型"), "过流");
    // Code 65000 has no text in the reader's table, so the number itself is shown.
    EXPECT_EQ(*g_fFindInfoValue(m.Groups(), "错误类型", "MDI第二次异常类型"), "65000");
    EXPECT_EQ(*g_fFindInfoValue(m.Groups(), "参数", "MDI额定电流"), "65535");
    EXPECT_EQ(m.Groups()[2].rows.size(), 4u);
    CMDIInfoModel bare(info, nullptr);
    EXPECT_EQ(*g_fFindInfoValue(bare.Groups(), "错误类型", "MDI第一次异常类型"), "7");
}

// The facade talking to a FakePLC over loopback TCP; the model libraries
// are those of the build's configuration folder.
class InfoCommandsTest : public CTcpPLCTest {
protected:
    void SetUp() override
    {
        defs::g_fSetThreadLangID(defs::k_nLangIdChinese); // the model texts in Chinese
        ConnectPLC();
        ShortWaits();
    }
    void TearDown() override
    {
        DisconnectPLC();
        // The language setting outlives the fixture, so it is put back to 0 for whatever runs
        // next.
        defs::g_fSetThreadLangID(0);
    }
    // Stores a word high byte first, as the replies carry it: 0x2831 at word 14 becomes 0x28 in
    // byte 28 and 0x31 in byte 29. The buffer must already be long enough.
    static void put(Bytes& d, size_t word, uint16_t value)
    {
        d[word * 2] = static_cast<uint8_t>(value >> 8);
        d[word * 2 + 1] = static_cast<uint8_t>(value);
    }
    static std::string configFolder() { return std::string(TARVIK_BIN_DIR) + "/Config"; }

    CFakeOnlineFrame frame;
};

TEST_F(InfoCommandsTest, PLCInformationOfAKnownModelOpensTheDialog)
{
    Bytes data(58, 0);
    put(data, 0, 108); // the QX310KA library's product code
    // The version is held in thousandths, so 3120 is shown as 3.120.
    put(data, 1, 3120);
    // Error code 10, whose description has to come from the model library found for the product
    // code.
    put(data, 3, 10);
    put(data, 14, 0x2831);
    put(data, 23, 0x0102);
    responder.Define(116, {.replies = {data}, .bNoStatus = true});
    CInfoCommands commands(frame, configFolder());
    int shown = 0;
    commands.OnPLCInfo([&](const CPLCInfoModel& m) {
        ++shown;
        EXPECT_EQ(*g_fFindInfoValue(m.Groups(), "版本", "CPU类型"), "QX310KE");
        EXPECT_EQ(*g_fFindInfoValue(m.Groups(), "版本", "版本号"), "3.120");
        EXPECT_EQ(*g_fFindInfoValue(m.Groups(), "运行错误信息", "系统错误描述"), "SRAM错误");
        EXPECT_EQ(*g_fFindInfoValue(m.Groups(), "串口1信息", "波特率"), "9600");
        // Inside the lambda a failed ASSERT leaves only the lambda, which is enough to protect the
        // indexing below.
        ASSERT_EQ(m.Modules().size(), 1u);
        EXPECT_EQ(m.Modules()[0][CPLCInfoModel::k_nColType], "AO(模拟量输出模块)");
    });
    // The callback has run by the time OnPLCInfo returns. Without this count, a dialog that never
    // opened would skip the checks inside it and still pass.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(frame.reports.empty());
}

TEST_F(InfoCommandsTest, AFailedInformationReadIsReportedAndNoDialogOpens)
{
    responder.Define(116, {.nEndStatus = 52}); // refused
    CInfoCommands commands(frame, configFolder());
    int shown = 0;
    commands.OnPLCInfo([&](const CPLCInfoModel&) { ++shown; });
    // No reply is scripted for the inverter request, so this command fails as well and adds the
    // second report.
    commands.OnInverterInfo([&](const CMDIInfoModel&) { ++shown; });
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(frame.reports.size(), 2u);
    EXPECT_EQ(frame.reports[0].nResult, 2);
    EXPECT_EQ(frame.reports[0].strOperation, "读取PLC信息");
    // The inverter command reports its failure under the same operation text as the PLC
    // information command.
    EXPECT_EQ(frame.reports[1].strOperation, "读取PLC信息");
}

TEST_F(InfoCommandsTest, InverterInformation)
{
    // Twenty bytes are the ten words of the inverter record.
    Bytes data(20, 0);
    put(data, 0, 5);
    put(data, 6, 0xC009);
    put(data, 7, 4242);
    responder.Define(138, {.replies = {data}, .bNoStatus = true});
    CInfoCommands commands(frame, configFolder());
    int shown = 0;
    commands.OnInverterInfo([&](const CMDIInfoModel& m) {
        ++shown;
        EXPECT_EQ(*g_fFindInfoValue(m.Groups(), "版本", "MDI系列号"), "5");
        EXPECT_EQ(m.Groups()[2].rows.size(), 4u);
        // The library has no text for 4242, so the decimal number appears.
        EXPECT_EQ(*g_fFindInfoValue(m.Groups(), "错误类型", "MDI第一次异常类型"), "4242");
    });
    EXPECT_EQ(shown, 1);
}

TEST_F(InfoCommandsTest, ErrorHistoryOpensWhenTheInformationAloneWasRead)
{
    Bytes data(58, 0);
    put(data, 0, 108);
    // Only the information request is scripted. The read of the history words therefore fails, yet
    // the dialog still opens, with no rows and no report.
    responder.Define(116, {.replies = {data}, .bNoStatus = true});
    CInfoCommands commands(frame, configFolder());
    int shown = 0;
    commands.OnPLCErrorHistory([&](const std::vector<CPLCErrHistory::Row>& rows) {
        ++shown;
        EXPECT_TRUE(rows.empty()); // the word read failed: nothing stored
    });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(frame.reports.empty());
}

TEST_F(InfoCommandsTest, ErrorHistoryWithBothReadsFailedReportsTheInformationResult)
{
    CInfoCommands commands(frame, configFolder());
    // Closing the link before the command makes both reads fail.
    plc->CloseLink();
    int shown = 0;
    commands.OnPLCErrorHistory([&](const std::vector<CPLCErrHistory::Row>&) { ++shown; });
    EXPECT_EQ(shown, 0);
    // Two failed reads still give a single report.
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_NE(frame.reports[0].nResult, 1);
    EXPECT_EQ(frame.reports[0].strOperation, "读取PLC信息");
}

TEST(InfoCommandsEnableTest, ErrorHistoryOnlyForQX320AndInverterByItsFlag)
{
    CFakeOnlineFrame frame;
    CInfoCommands commands(frame);
    // Without a project the history is not offered, while without a data centre the inverter
    // command is: the two defaults are opposite.
    EXPECT_FALSE(commands.CanShowErrorHistory());
    EXPECT_TRUE(commands.CanShowInverterInfo());
    CProjCenter project;
    frame.pProjectCenter = &project;
    // The model must match exactly: lower case and a longer name starting with QX320 are both
    // refused.
    for (const char* model : {"QX320", "QX310", "qx320", "QX3200"}) {
        project.SetProjectInfo(model, "", "", 0);
        EXPECT_EQ(commands.CanShowErrorHistory(), std::string(model) == "QX320") << model;
    }
    CDCenter data;
    frame.pDataCenter = &data;
    // Once a data centre exists its flag decides, and a fresh one has it at zero.
    EXPECT_FALSE(commands.CanShowInverterInfo());
    structModCharacter features{};
    features.MenuVQCUPRG = 1;
    data.SetModCharacter(features);
    EXPECT_TRUE(commands.CanShowInverterInfo());
}

} // namespace
