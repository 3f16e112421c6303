// The packed words of the PLC information record and the rows the
// information dialog makes of them.
#include "FakeHWLexer.h"
#include "online/PLCInfoDecode.h"
#include "online/PLCInfoModel.h"

#include <gtest/gtest.h>

namespace {

// Both formatters get the same word, so one table covers two scalings: the firmware version is the
// word over 1000 with three decimals, the battery voltage the word over 10 with one. 36 gives
// 0.036 and 3.6V, which pins the zero padding after the point, and 65535 is the largest word a
// record can hold.
TEST(PLCInfoDecodeTest, FirmwareAndBattery)
{
    struct Case { uint16_t word; const char* firmware; const char* battery; };
    for (const Case& c : {Case{3120, "3.120", "312.0V"}, Case{36, "0.036", "3.6V"}, Case{0, "0.000", "0.0V"},
                          Case{65535, "65.535", "6553.5V"}}) {
        EXPECT_EQ(g_fFormatFirmwareVersion(c.word), c.firmware) << c.word;
        EXPECT_EQ(g_fFormatBatteryVoltage(c.word), c.battery) << c.word;
    }
}

TEST(PLCInfoDecodeTest, ExpansionModuleWords)
{
    struct Case { uint16_t word; int type, inputs, outputs, version; };
    // The top four bits hold the class, bits 11-8 the outputs and bits 3-0 the version in tens.
    // 0x2831 reads as class 2, 8 outputs, 3 inputs, version 1 * 10. In classes 8 and 12, bits 7-4
    // extend the type code instead, so 0x8241 is 8 + 4 = 12 and 0xC1F0 is 192 + 15 = 207, both
    // with 0 inputs.
    const Case cases[] = {
        {0x2831, 2, 3, 8, 10},    // a plain class: bits 7-4 are the inputs
        {0x8241, 12, 0, 2, 10},   // class 8: 8 + bits 7-4, no inputs shown
        {0xC1F0, 207, 0, 1, 0},   // class 12: 192 + bits 7-4
        {0x1FFF, 1, 15, 15, 150},
    };
    for (const Case& c : cases) {
        const structExpModuleWord m = g_fDecodeExpModuleWord(c.word);
        EXPECT_EQ(m.nTypeCode, c.type) << std::hex << c.word;
        EXPECT_EQ(m.nInputs, c.inputs) << std::hex << c.word;
        EXPECT_EQ(m.nOutputs, c.outputs) << std::hex << c.word;
        EXPECT_EQ(m.nVersion, c.version) << std::hex << c.word;
    }
}

TEST(PLCInfoDecodeTest, CommunicationModuleWord)
{
    // The status sits in the top three bits: 0x6212 starts with binary 011, which is 3, and 0xFFFF
    // gives 7. Three bits can carry numbers that have no text, so the text lookup must answer
    // these with an empty string, as it does for 5.
    const structCommModuleWord m = g_fDecodeCommModuleWord(0x6212);
    EXPECT_EQ(m.nNumber, 2);
    EXPECT_EQ(m.nVersion, 1);
    EXPECT_EQ(m.nTypeCode, 1);
    EXPECT_EQ(m.nStatus, 3);
    EXPECT_EQ(g_fCommModuleStatusText(m.nStatus), "模块连接，系统块配置");
    EXPECT_EQ(g_fCommModuleStatusText(0), "未使用");
    EXPECT_EQ(g_fCommModuleStatusText(4), "系统块配置错误");
    EXPECT_EQ(g_fCommModuleStatusText(5), "");
    EXPECT_EQ(g_fDecodeCommModuleWord(0xFFFF).nStatus, 7);
}

TEST(PLCInfoDecodeTest, SerialPortSettingsWords)
{
    struct Case { uint16_t word; const char *protocol, *baud, *data, *parity, *stop; };
    // The protocol number starts at bit 7: 0x0102 holds 2, 0x01CF holds 3 and 0x0206 holds 4. Bit
    // 5 switches parity on and bit 4 then picks odd over even, so 0x0122 is even and 0x0132 odd.
    const Case cases[] = {
        {0x0102, "MODBUS", "9600", "8", "不校验", "1"},
        {0x0122, "MODBUS", "9600", "8", "偶校验", "1"},
        {0x0132, "MODBUS", "9600", "8", "奇校验", "1"},
        {0x0010, "无协议", "38400", "8", "不校验", "1"}, // bit 4 alone: still no parity
        {0x01CF, "QXBUS", "115200", "7", "不校验", "2"},
        {0x0206, "", "57600", "8", "不校验", "1"},       // protocol 4 has no text
    };
    for (const Case& c : cases) {
        const structPortSettingsText s = g_fDecodePortSettingsWord(c.word);
        EXPECT_EQ(s.strProtocol, c.protocol) << std::hex << c.word;
        EXPECT_EQ(s.strBaud, c.baud) << std::hex << c.word;
        EXPECT_EQ(s.strDataBits, c.data) << std::hex << c.word;
        EXPECT_EQ(s.strParity, c.parity) << std::hex << c.word;
        EXPECT_EQ(s.strStopBits, c.stop) << std::hex << c.word;
    }
}

class PLCInfoModelTest : public ::testing::Test {
protected:
    // Sets up a record and a hardware description that the tests adjust before they build the
    // model. The error words 3 and 4 are left alone here, and the tests that need an error set
    // them.
    PLCInfoModelTest()
    {
        info.wData[1] = 3120;
        info.wData[2] = 8;
        info.wData[5] = 36;
        // High byte inputs, low byte outputs: 0x0E is 14 and 0x0A is 10.
        info.wData[12] = 0x0E0A;
        info.wData[13] = 0x0341; // QXNR: AD 1, PT 4, DA 3
        info.wData[22] = 0x0402;
        info.wData[23] = 0x0102;
        info.wData[28] = 0x0122;
        // These switches let the optional battery and serial port rows appear; without a hardware
        // description the battery and port 1 rows are missing.
        lexer.features.DispBatteryInfo = 1;
        lexer.features.DispCOM1Info = 1;
        lexer.features.SelfHasCom2 = 1;
        lexer.runStates = {{0, "停止"}};
        lexer.batteryStates = {{0, "正常"}};
        lexer.runErrors = {{10, "SRAM错误"}};
        lexer.expTypes = {{2, "AO"}};
        lexer.commTypes = {{1, "Profibus"}};
    }
    const std::string& value(const CPLCInfoModel& m, const char* group, const char* name)
    {
        // Static because the function returns a reference, which must outlive the call. The marker
        // text keeps a missing row distinct from a row with an empty value.
        static const std::string missing = "<missing>";
        const std::string* v = g_fFindInfoValue(m.Groups(), group, name);
        return v ? *v : missing;
    }
    structPLCInfo info;
    CFakeHWLexer lexer;
};

TEST_F(PLCInfoModelTest, RowsOfAKnownModel)
{
    // Error 10 is in the fixture's table and 99 is not, so one run covers both the found text and
    // the fallback.
    info.wData[3] = 10;
    info.wData[4] = 99;
    CPLCInfoModel m(info, &lexer, "QX310KE");
    EXPECT_EQ(value(m, "版本", "CPU类型"), "QX310KE");
    EXPECT_EQ(value(m, "版本", "版本号"), "3.120");
    EXPECT_EQ(value(m, "程序容量", "程序容量"), "8K步");
    EXPECT_EQ(value(m, "电池电压", "电压"), "3.6V");
    EXPECT_EQ(value(m, "运行错误信息", "系统错误描述"), "SRAM错误");
    EXPECT_EQ(value(m, "运行错误信息", "执行错误描述"), "未知错误");
    EXPECT_EQ(value(m, "运行状态指示", "状态指示"), "停止");
    EXPECT_EQ(value(m, "运行状态指示", "电池电压低指示"), "正常");
    EXPECT_EQ(value(m, "I/O点数", "本机输入"), "14");
    // For this model, word 13 is split into bytes: the low byte 0x41 is 65 expansion outputs.
    EXPECT_EQ(value(m, "I/O点数", "扩展输出"), "65");
    EXPECT_EQ(value(m, "本机模拟量点数", "输入点数"), "4");
    EXPECT_EQ(value(m, "串口1信息", "协议类型"), "MODBUS");
    EXPECT_EQ(value(m, "串口1信息", "奇偶校验位"), "不校验");
    EXPECT_EQ(value(m, "串口2信息", "奇偶校验位"), "偶校验");
    EXPECT_EQ(value(m, "本机模拟量点数", "AD点数"), "<missing>");
    std::vector<std::string> order;
    for (const auto& g : m.Groups()) order.push_back(g.strName);
    // The groups must come in display order, so moving one in the model breaks this comparison.
    EXPECT_EQ(order, (std::vector<std::string>{"版本", "扫描速率(ms)", "运行错误信息", "程序容量", "电池电压", "运行状态指示",
                                               "I/O点数", "本机模拟量点数", "串口1信息", "串口2信息"}));
}

TEST_F(PLCInfoModelTest, NoErrorsAreNotLookedUp)
{
    // The table names error 0 on purpose: the rows must still show the model's own "no error"
    // texts, which proves that a zero error word skips the lookup.
    lexer.runErrors = {{0, "系统正常"}};
    CPLCInfoModel m(info, &lexer, "QX310KE");
    EXPECT_EQ(value(m, "运行错误信息", "系统错误描述"), "无系统错误");
    EXPECT_EQ(value(m, "运行错误信息", "执行错误描述"), "无执行错误");
}

TEST_F(PLCInfoModelTest, QXNRShowsAnalogPointsFromWord13AndNoExpansionRows)
{
    // The record is the same as for QX310KE, so the model name alone changes how word 13 is read.
    // 0x0341 is now split into four-bit fields: 1 for AD, 4 for PT and 3 for DA, from the lowest
    // up.
    CPLCInfoModel m(info, &lexer, "QXNR-4410KG");
    EXPECT_EQ(value(m, "本机模拟量点数", "AD点数"), "1");
    EXPECT_EQ(value(m, "本机模拟量点数", "DA点数"), "3");
    EXPECT_EQ(value(m, "本机模拟量点数", "PT点数"), "4");
    EXPECT_EQ(value(m, "本机模拟量点数", "输入点数"), "<missing>");
    EXPECT_EQ(value(m, "I/O点数", "扩展输入"), "<missing>");
    EXPECT_EQ(value(m, "I/O点数", "本机输出"), "10");
}

TEST_F(PLCInfoModelTest, WithoutAModelTheFallbacksShowAndOptionalRowsStayOut)
{
    info.wData[3] = 10;
    info.wData[14] = 0x2831;
    info.wData[24] = 0x6212;
    // A null hardware description is allowed. Error 10 and run state 0, which the fixture's tables
    // could name, then get the fallback texts, and module rows are still made, one from word 14
    // and one from word 24.
    CPLCInfoModel m(info, nullptr, "未知");
    EXPECT_EQ(value(m, "运行错误信息", "系统错误描述"), "未知错误");
    EXPECT_EQ(value(m, "运行状态指示", "状态指示"), "未知状态");
    EXPECT_EQ(value(m, "电池电压", "电压"), "<missing>");
    EXPECT_EQ(value(m, "运行状态指示", "电池电压低指示"), "<missing>");
    EXPECT_EQ(value(m, "串口1信息", "协议类型"), "<missing>");
    ASSERT_EQ(m.Modules().size(), 2u);
    EXPECT_EQ(m.Modules()[0][CPLCInfoModel::k_nColType], "未知模块");
    EXPECT_EQ(m.Modules()[1][CPLCInfoModel::k_nColType], "未知模块");
}

TEST_F(PLCInfoModelTest, ModuleList)
{
    using R = CPLCInfoModel::ModuleRow;
    info.wData[14] = 0x2831;
    info.wData[15] = 0;      // no module: no row, no number used
    info.wData[16] = 0x8241; // class 8: asks type 12
    // All bits set marks a faulty module. It takes the next row number, but its type is not looked
    // up.
    info.wData[17] = 0xFFFF;
    info.wData[18] = 0x5031; // a type the model lacks
    info.wData[24] = 0x6212;
    info.wData[25] = 0xFFFF;
    lexer.expTypes[12] = "FV";
    CPLCInfoModel m(info, &lexer, "QX310KE");
    // Expansion rows are numbered by a running count that passes over empty words, so 0x8241 in
    // word 16 gets number 1. Communication rows take their number from the word itself, hence the
    // 2 after the 3. An unknown type hides its points and version behind stars, although 0x5031
    // does carry values there.
    const std::vector<R> expected = {
        {"0", "AO", "3", "8", "10", ""},
        {"1", "FV", "0", "2", "10", ""},
        {"2", "模块出错", "*", "*", "*", ""},
        {"3", "未知模块", "*", "*", "*", ""},
        {"2", "Profibus", "*", "*", "1", "模块连接，系统块配置"},
        {"*", "模块出错", "*", "*", "*", "*"},
    };
    EXPECT_EQ(m.Modules(), expected);
    // The lookups run in word order, and neither the empty word nor 0xFFFF causes one.
    EXPECT_EQ(lexer.expAsked, (std::vector<int>{2, 12, 5}));
    EXPECT_EQ(lexer.commAsked, (std::vector<int>{1}));
}

} // namespace
