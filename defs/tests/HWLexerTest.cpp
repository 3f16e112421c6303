// The hardware reader over the delivered model definitions and over fixtures
// with gaps and faults.

#include "defs/LexerCreater.h"
#include "defs/LexerEx.h"
#include "defs/ThreadLanguage.h"
#include "tests/support/ShippedModels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// The hardware reader of a delivered model in one language.
class DeliveredHardware {
public:
    DeliveredHardware(const char* model, unsigned short lang)
    {
        defs::g_fSetThreadLangID(lang);
        ILexerCreater creater;
        std::string path = std::string(TARVIK_CONFIG_DIR) + "/" + model + ".so";
        if (creater.CreateVKRLexer(path, m_hardware, m_instructions) != 1) {
            m_hardware = nullptr;
            m_instructions = nullptr;
            m_error = creater.LastError();
        }
        defs::g_fSetThreadLangID(0);
    }
    ~DeliveredHardware()
    {
        if (m_hardware)
            m_hardware->ReleaseLexer();
        if (m_instructions)
            m_instructions->ReleaseLexer();
    }
    IHWLexer* operator->() const { return m_hardware; }
    explicit operator bool() const { return m_hardware != nullptr; }
    const std::string& Error() const { return m_error; }

private:
    IHWLexer* m_hardware = nullptr;
    IInstLexer* m_instructions = nullptr;
    std::string m_error;
};

class ReaderFile {
public:
    explicit ReaderFile(const char* name)
    {
        ILexerCreater creater;
        m_reader = creater.CreateHardwareLexer((std::string(TARVIK_TEST_DATA_DIR) + "/" + name).c_str());
    }
    ~ReaderFile()
    {
        if (m_reader)
            m_reader->ReleaseLexer();
    }
    IHWLexer* operator->() const { return m_reader; }
    explicit operator bool() const { return m_reader != nullptr; }

private:
    IHWLexer* m_reader = nullptr;
};

} // namespace

TEST(HWLexer, AddressLimitsByAreaAndRadix)
{
    DeliveredHardware hw("QX310KA", defs::k_nLangIdEnglish);
    ASSERT_TRUE(hw) << hw.Error();
    struct Case { const char* area; unsigned radix; unsigned start, end, numberSystem; };
    const Case cases[] = {
        {"x", 8, 0, 177, 8},   {"x", 10, 0, 127, 8},   {"Y", 8, 0, 177, 8},     {"D", 8, 0, 7999, 10},
        {"D", 10, 0, 7999, 10}, {"m", 10, 0, 2047, 10}, {"SM", 10, 0, 320, 10},  {"sd", 8, 0, 320, 10},
        {"T", 10, 0, 255, 10}, {"C", 10, 0, 255, 10},  {"S", 10, 0, 1023, 10},  {"LM", 10, 0, 63, 10},
        {"V", 10, 0, 63, 10},  {"Z", 10, 0, 15, 10},   {"DD", 10, 0, 7998, 10},
    };
    for (const Case& c : cases) {
        unsigned start = 1, end = 1, numberSystem = 1;
        EXPECT_EQ(hw->GetAddressLimitByName(c.area, c.radix, start, end, numberSystem), 1) << c.area;
        EXPECT_EQ(start, c.start) << c.area << " " << c.radix;
        EXPECT_EQ(end, c.end) << c.area << " " << c.radix;
        EXPECT_EQ(numberSystem, c.numberSystem) << c.area;
    }
    for (const char* missing : {"R", "r", "", "X/..", "1"}) {
        unsigned start = 11, end = 22, numberSystem = 33;
        EXPECT_EQ(hw->GetAddressLimitByName(missing, 10, start, end, numberSystem), 0) << missing;
        EXPECT_EQ(start, 11u);
        EXPECT_EQ(end, 22u);
        EXPECT_EQ(numberSystem, 33u);
    }
    unsigned a = 0, b = 0, n = 0;
    EXPECT_EQ(hw->GetAddressLimitByName(nullptr, 10, a, b, n), 0);
}

TEST(HWLexer, AddressValidityUsesPlainNumbers)
{
    DeliveredHardware hw("QX310KA", defs::k_nLangIdEnglish);
    ASSERT_TRUE(hw) << hw.Error();
    struct Case { const char* area; unsigned address; int valid; };
    const Case cases[] = {
        {"X", 128, 0}, {"X", 127, 1}, {"X", 0, 1}, {"x", 177, 0}, {"D", 7999, 1}, {"D", 8000, 0},
        {"R", 0, 0},   {"T", 255, 1}, {"T", 256, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hw->IsElemAddrValid(c.area, c.address), c.valid) << c.area << c.address;
}

TEST(HWLexer, ReadOnlyRegisters)
{
    DeliveredHardware hw("QX310KA", defs::k_nLangIdEnglish);
    ASSERT_TRUE(hw) << hw.Error();
    EXPECT_EQ(hw->IsReadOnlyElem("sm0"), 1);
    EXPECT_EQ(hw->IsReadOnlyElem("SM", 0), 1);
    EXPECT_EQ(hw->IsReadOnlyElem("sd", 0), 1);
    EXPECT_EQ(hw->IsReadOnlyElem("SM16"), 0);
    EXPECT_EQ(hw->IsReadOnlyElem("SM", 16), 0);
    EXPECT_EQ(hw->IsReadOnlyElem("D0"), 0);
    EXPECT_EQ(hw->IsReadOnlyElem(""), 0);
    EXPECT_EQ(hw->IsReadOnlyElem(nullptr), 0);
    EXPECT_EQ(hw->IsReadOnlyElem("SM", -1), 0);
}

TEST(HWLexer, SpecialRegisterRanges)
{
    DeliveredHardware hw("QX310KA", defs::k_nLangIdEnglish);
    ASSERT_TRUE(hw) << hw.Error();
    int low = 0, high = 0;
    EXPECT_EQ(hw->GetSpecRegisterRange("SD172", low, high), 1);
    EXPECT_EQ(low, -10000);
    EXPECT_EQ(high, 10000);
    EXPECT_EQ(hw->GetSpecRegisterRange("SD85", low, high), 1);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 100000);
    low = 5;
    high = 6;
    EXPECT_EQ(hw->GetSpecRegisterRange("sd172", low, high), 0);
    EXPECT_EQ(hw->GetSpecRegisterRange("SD0", low, high), 0);
    EXPECT_EQ(hw->GetSpecRegisterRange(nullptr, low, high), 0);
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 6);
}

TEST(HWLexer, RunStateAndErrorTextsInBothLanguages)
{
    DeliveredHardware en("QX310KA", defs::k_nLangIdEnglish);
    DeliveredHardware cn("QX310KA", defs::k_nLangIdChinese);
    ASSERT_TRUE(en) << en.Error();
    ASSERT_TRUE(cn) << cn.Error();
    std::string desc, level;
    EXPECT_EQ(en->GetRunErrorInfo(69, desc, level), 1);
    EXPECT_EQ(desc, "divided by 0 error");
    EXPECT_EQ(level, "execution error");
    EXPECT_EQ(cn->GetRunErrorInfo(69, desc, level), 1);
    EXPECT_EQ(desc, "除数为0错误");
    EXPECT_EQ(level, "执行错误");
    EXPECT_EQ(en->GetRunErrorInfo(43, desc, level), 1);
    EXPECT_EQ(desc, "battery backup data loss error");
    EXPECT_EQ(level, "system error");
    desc = "kept";
    EXPECT_EQ(en->GetRunErrorInfo(15, desc, level), 0);
    EXPECT_EQ(en->GetRunErrorInfo(-1, desc, level), 0);
    EXPECT_EQ(desc, "kept");
    EXPECT_EQ(en->GetMDIRunErrorInfo(0, desc, level), 0) << "the models have no drive error texts";

    std::string text = "kept";
    EXPECT_EQ(en->GetRunStateText(2, text), 0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(en->GetRunStateText(3, text), 1);
    EXPECT_EQ(text, "reset");
    EXPECT_EQ(cn->GetRunStateText(1, text), 1);
    EXPECT_EQ(text, "运行");
    EXPECT_EQ(en->GetBatteryStateText(1, text), 1);
    EXPECT_EQ(text, "low");
    EXPECT_EQ(en->GetExpModTypeText(193, text), 1);
    EXPECT_EQ(text.rfind("FV(", 0), 0u) << text;
    EXPECT_EQ(en->GetExpModTypeText(8, text), 0);
    EXPECT_EQ(en->GetCommModTypeText(6, text), 1);
    EXPECT_EQ(text, "CANOpen Module");
    EXPECT_EQ(cn->GetCommModTypeText(7, text), 1);
    EXPECT_EQ(text, "以太网模块");
}

TEST(HWLexer, EveryModelHasTextsForEveryListedCode)
{
    const int errors[] = {0, 10, 11, 12, 13, 14, 16, 20, 21, 22, 23, 24, 25, 26, 40, 41, 42, 43, 44, 45,
                          60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 72, 75, 76, 77, 79, 80, 83};
    for (const shipped::structShippedModel& shippedModel : shipped::k_models) {
        const char* model = shippedModel.library;
        for (unsigned short lang : {defs::k_nLangIdEnglish, defs::k_nLangIdChinese}) {
            DeliveredHardware hw(model, lang);
            ASSERT_TRUE(hw) << model << ": " << hw.Error();
            for (int code : errors) {
                std::string desc, level;
                EXPECT_EQ(hw->GetRunErrorInfo(code, desc, level), 1) << model << " " << code;
                EXPECT_FALSE(desc.empty() || level.empty()) << model << " " << code;
            }
            for (int type : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 193}) {
                std::string text;
                EXPECT_EQ(hw->GetExpModTypeText(type, text), 1) << model << " " << type;
            }
        }
    }
}

TEST(HWLexer, InterruptTables)
{
    DeliveredHardware kb("QX310KB", defs::k_nLangIdEnglish);
    ASSERT_TRUE(kb) << kb.Error();
    std::map<unsigned, std::string> ints = {{99, "stale"}};
    EXPECT_EQ(kb->GetIntList(ints), 1);
    EXPECT_EQ(ints.size(), 36u);
    for (unsigned reserved : {8u, 9u, 38u, 39u, 99u})
        EXPECT_EQ(ints.count(reserved), 0u) << reserved;
    EXPECT_EQ(ints[0], "X0 rising edge interrupt");
    EXPECT_EQ(ints[29], "power failure interrupt");
    int count = -1;
    EXPECT_EQ(kb->GetIntLimit(count), 1);
    EXPECT_EQ(count, 40);
    std::vector<unsigned char> priorities;
    EXPECT_EQ(kb->GetIntPriorityList(priorities), 1);
    ASSERT_EQ(priorities.size(), 40u);
    for (unsigned i = 0; i < 40; ++i) {
        bool reserved = i == 8 || i == 9 || i == 38 || i == 39;
        if (reserved)
            EXPECT_EQ(priorities[i], 255) << i;
        else
            EXPECT_LE(priorities[i], 1) << i;
    }

    // The model with a second port uses 8 and 9 for it.
    DeliveredHardware ka("QX310KA", defs::k_nLangIdChinese);
    ASSERT_TRUE(ka) << ka.Error();
    EXPECT_EQ(ka->GetIntList(ints), 1);
    EXPECT_EQ(ints.size(), 38u);
    EXPECT_EQ(ints[8], "COM2帧发送完成中断");
}

TEST(HWLexer, LimitsCapacitiesAndNames)
{
    DeliveredHardware hw("QX310KA", defs::k_nLangIdEnglish);
    ASSERT_TRUE(hw) << hw.Error();
    unsigned limits[k_nProgLimitCount] = {};
    EXPECT_EQ(hw->GetProgLimit(limits), 1);
    const unsigned expectedLimits[k_nProgLimitCount] = {64, 16, 6, 8, 128, 500, 255, 100, 128, 16};
    for (int i = 0; i < k_nProgLimitCount; ++i)
        EXPECT_EQ(limits[i], expectedLimits[i]) << i;
    EXPECT_EQ(limits[k_nMaxModbusIns], 128u);
    EXPECT_EQ(limits[k_nMaxERom], 16u);

    unsigned capacities[k_nVkrCapabilityCount] = {};
    EXPECT_EQ(hw->GetVkrCapability(capacities), 1);
    const unsigned expectedCapacities[k_nVkrCapabilityCount] = {16384, 9216, 9216, 4096, 4096, 0, 4000};
    for (int i = 0; i < k_nVkrCapabilityCount; ++i)
        EXPECT_EQ(capacities[i], expectedCapacities[i]) << i;

    unsigned programCapacity = 7;
    EXPECT_EQ(hw->GetProgCapability(programCapacity), 0);
    EXPECT_EQ(programCapacity, 7u);

    std::string text;
    EXPECT_EQ(hw->GetDefMainModule(text), 1);
    EXPECT_EQ(text, "2725KF");
    EXPECT_EQ(hw->GetNodeTextByName("//HARDWAREDEF/SoftElement/D/EndAddr", text), 1);
    EXPECT_EQ(text, "7999");
    EXPECT_EQ(hw->GetNodeTextByName("HARDWAREDEF/CPUVersion", text), 1);
    EXPECT_EQ(text, "RT2.0");
    text = "kept";
    EXPECT_EQ(hw->GetNodeTextByName("//HARDWAREDEF/[", text), 0);
    EXPECT_EQ(hw->GetNodeTextByName("", text), 0);
    EXPECT_EQ(text, "kept");
}

TEST(HWLexer, FeatureRecordIsFilledCompletely)
{
    for (const shipped::structShippedModel& shippedModel : shipped::k_models) {
        const char* model = shippedModel.library;
        DeliveredHardware hw(model, defs::k_nLangIdEnglish);
        ASSERT_TRUE(hw) << model << ": " << hw.Error();
        structModCharacter record;
        std::memset(&record, 0, sizeof record);
        record.Reserved = 0xABCD;
        EXPECT_EQ(hw->GetModCharacter(&record), 1) << model;
        // The image format the compile takes from the record: most significant
        // byte first, the bitmap data-block layout, the program's zero word.
        EXPECT_EQ(record.Reverse, 1) << model;
        EXPECT_EQ(record.DBCompress, 1) << model;
        EXPECT_EQ(record.CryptSupport, 1) << model;
        std::string firstRecord;
        EXPECT_EQ(hw->GetNodeTextByName("//HARDWAREDEF/SysBlockDefault/Record[1]", firstRecord), 1) << model;
        EXPECT_EQ(firstRecord.substr(0, 5), "0001 ") << model;
        EXPECT_EQ(record.SelfHasCom3, 0) << model;
        EXPECT_EQ(record.Reserved, 0xABCD) << model << ": no reader fills the reserved field";
        EXPECT_EQ(record.EROMLowLimit, 6000) << model;
        // Both language copies describe the same model.
        DeliveredHardware cn(model, defs::k_nLangIdChinese);
        ASSERT_TRUE(cn) << model << ": " << cn.Error();
        structModCharacter chinese;
        std::memset(&chinese, 0, sizeof chinese);
        chinese.Reserved = 0xABCD;
        EXPECT_EQ(cn->GetModCharacter(&chinese), 1) << model;
        EXPECT_EQ(std::memcmp(&record, &chinese, sizeof record), 0) << model << ": the two copies differ";
    }
    DeliveredHardware ka("QX310KA", defs::k_nLangIdEnglish);
    EXPECT_EQ(ka->GetModCharacter(nullptr), 0);
}

TEST(HWLexer, QX310KAKeepsItsFeatureValues)
{
    DeliveredHardware ka("QX310KA", defs::k_nLangIdEnglish);
    ASSERT_TRUE(ka) << ka.Error();
    structModCharacter f;
    std::memset(&f, 0, sizeof f);
    ASSERT_EQ(ka->GetModCharacter(&f), 1);
    const std::pair<const char*, unsigned> expected[] = {
        {"BatterySupport", f.BatterySupport}, {"FreeHighLowByte", f.FreeHighLowByte}, {"ModbusASC", f.ModbusASC},
        {"DBSSupport", f.DBSSupport}, {"InOutOnline", f.InOutOnline}, {"NeedSolidity", f.NeedSolidity},
        {"SpecModSupport", f.SpecModSupport}, {"MaxModalCount", f.MaxModalCount}, {"IntPriSupport", f.IntPriSupport},
        {"FilterMode", f.FilterMode}, {"SaveAreaMode", f.SaveAreaMode}, {"TolbusSupport", f.TolbusSupport},
        {"CryptSupport", f.CryptSupport}, {"POUCompress", f.POUCompress}, {"DBCompress", f.DBCompress},
        {"FormatForbid", f.FormatForbid}, {"UploadForbid", f.UploadForbid}, {"SupportedGuide", f.SupportedGuide},
        {"CommCount", f.CommCount}, {"MDILibSupp", f.MDILibSupp}, {"SaveGroupNum", f.SaveGroupNum},
        {"CommModalSupport", f.CommModalSupport}, {"EROMLowLimit", f.EROMLowLimit},
        {"MDIConfigSupport", f.MDIConfigSupport}, {"DispBatteryInfo", f.DispBatteryInfo},
        {"DispCOM1Info", f.DispCOM1Info}, {"Support485Modal", f.Support485Modal},
        {"SupportCanOpenModal", f.SupportCanOpenModal}, {"Comm0SupportModbusM", f.Comm0SupportModbusM},
        {"SelfHasCom2", f.SelfHasCom2}, {"InputPoint0to17", f.InputPoint0to17}, {"MenuVQCUPRG", f.MenuVQCUPRG},
        {"HighSpeedModbus", f.HighSpeedModbus}, {"SupportETC", f.SupportETC}, {"ModbusSupport0", f.ModbusSupport0},
        {"Com0SupportCPPP", f.Com0SupportCPPP}, {"LimitY0Y1High", f.LimitY0Y1High},
        {"MODRWNolySurport1", f.MODRWNolySurport1}, {"NumberOfCanPort", f.NumberOfCanPort},
        {"CanHaveJ1399", f.CanHaveJ1399}, {"CanHaveMaster", f.CanHaveMaster}, {"CanHaveSlave", f.CanHaveSlave},
        {"SupportMODLINK", f.SupportMODLINK}, {"SerialQXNW", f.SerialQXNW}, {"SerialQX380", f.SerialQX380},
        {"SupportsaveArea", f.SupportsaveArea}, {"SupportinputFilter", f.SupportinputFilter},
        {"SupportinputPoint", f.SupportinputPoint}, {"SupportadvanceSetting", f.SupportadvanceSetting},
        {"SupportComJNV", f.SupportComJNV}, {"SupportComCanSerial", f.SupportComCanSerial}, {"Reverse", f.Reverse}};
    const std::map<std::string, unsigned> values = {
        {"BatterySupport", 1}, {"FreeHighLowByte", 1}, {"ModbusASC", 0}, {"DBSSupport", 0}, {"InOutOnline", 1},
        {"NeedSolidity", 1}, {"SpecModSupport", 1}, {"MaxModalCount", 4}, {"IntPriSupport", 1}, {"FilterMode", 1},
        {"SaveAreaMode", 1}, {"TolbusSupport", 1}, {"CryptSupport", 1}, {"POUCompress", 1}, {"DBCompress", 1},
        {"FormatForbid", 1}, {"UploadForbid", 1}, {"SupportedGuide", 3}, {"CommCount", 3}, {"MDILibSupp", 1},
        {"SaveGroupNum", 2}, {"CommModalSupport", 1}, {"EROMLowLimit", 6000}, {"MDIConfigSupport", 0},
        {"DispBatteryInfo", 0}, {"DispCOM1Info", 1}, {"Support485Modal", 0}, {"SupportCanOpenModal", 0},
        {"Comm0SupportModbusM", 0}, {"SelfHasCom2", 1}, {"InputPoint0to17", 1}, {"MenuVQCUPRG", 0},
        {"HighSpeedModbus", 0}, {"SupportETC", 1}, {"ModbusSupport0", 0}, {"Com0SupportCPPP", 1},
        {"LimitY0Y1High", 1}, {"MODRWNolySurport1", 1}, {"NumberOfCanPort", 1}, {"CanHaveJ1399", 0},
        {"CanHaveMaster", 0}, {"CanHaveSlave", 0}, {"SupportMODLINK", 1}, {"SerialQXNW", 0}, {"SerialQX380", 0},
        {"SupportsaveArea", 1}, {"SupportinputFilter", 1}, {"SupportinputPoint", 1}, {"SupportadvanceSetting", 1},
        {"SupportComJNV", 1}, {"SupportComCanSerial", 0}, {"Reverse", 1}};
    ASSERT_EQ(std::size(expected), values.size());
    for (const auto& [name, value] : expected)
        EXPECT_EQ(value, values.at(name)) << name;
}

// The ports, CAN ports and series of each model: a model that offers a CAN
// protocol has a CAN port, the QXNW member its inputs X0-X17, outputs
// Y0-Y25 and the counters up to C296.
TEST(HWLexer, EachModelsPortsAgreeWithWhatItOffers)
{
    struct structCase {
        unsigned comm, com2, can, guide, qxnw, xEnd, yEnd;
    };
    const std::map<std::string, structCase> cases = {
        {"QX310KA", {3, 1, 1, 3, 0, 127, 127}}, {"QX310KB", {2, 0, 0, 3, 0, 127, 127}},
        {"QX310KC", {3, 1, 1, 7, 0, 127, 127}}, {"QX310KAT", {3, 1, 1, 3, 0, 127, 127}},
        {"QX310KAN", {2, 0, 2, 3, 1, 15, 21}}, {"QXNR", {2, 0, 0, 3, 0, 15, 11}},
    };
    shipped::g_fForEachShippedModel(cases, [](const shipped::structShippedModel& model, const structCase& c) {
        DeliveredHardware hw(model.library, defs::k_nLangIdEnglish);
        ASSERT_TRUE(hw) << model.library << ": " << hw.Error();
        structModCharacter f;
        std::memset(&f, 0, sizeof f);
        ASSERT_EQ(hw->GetModCharacter(&f), 1) << model.library;
        EXPECT_EQ(f.CommCount, c.comm) << model.library;
        EXPECT_EQ(f.SelfHasCom2, c.com2) << model.library;
        EXPECT_EQ(f.NumberOfCanPort, c.can) << model.library;
        EXPECT_EQ(f.SupportedGuide, c.guide) << model.library;
        EXPECT_EQ(f.SerialQXNW, c.qxnw) << model.library;
        if (f.CanHaveJ1399 || f.CanHaveMaster || f.CanHaveSlave) {
            EXPECT_GT(f.NumberOfCanPort, 0) << model.library;
        }
        unsigned start = 0, end = 0, base = 0;
        ASSERT_EQ(hw->GetAddressLimitByName("X", 10, start, end, base), 1);
        EXPECT_EQ(end, c.xEnd) << model.library;
        ASSERT_EQ(hw->GetAddressLimitByName("Y", 10, start, end, base), 1);
        EXPECT_EQ(end, c.yEnd) << model.library;
        // Interrupts of a third port only where there is one.
        std::map<unsigned, std::string> interrupts;
        ASSERT_EQ(hw->GetIntList(interrupts), 1);
        EXPECT_EQ(interrupts.count(8), c.com2) << model.library;
        int count = 0;
        ASSERT_EQ(hw->GetIntLimit(count), 1);
        EXPECT_EQ(count, 40) << model.library;
        if (c.qxnw) {
            ASSERT_EQ(hw->GetAddressLimitByName("C", 10, start, end, base), 1);
            EXPECT_GE(end, 296u) << model.library;
            // Events 20-27 and 28-35 are the two edges of X10-X17.
            EXPECT_EQ(interrupts[20], "X10 rising edge interrupt");
            EXPECT_EQ(interrupts[35], "X17 trailing edge interrupt");
        }
    });
}

TEST(HWLexer, GapsAndFaultsInTheDefinition)
{
    ReaderFile hw("hardware_partial.xml");
    ASSERT_TRUE(hw);

    // ProgLimit without MaxERom: the limits before it are written, the result is 0.
    unsigned limits[k_nProgLimitCount];
    for (unsigned& l : limits)
        l = 7777;
    EXPECT_EQ(hw->GetProgLimit(limits), 0);
    EXPECT_EQ(limits[k_nMaxFGen], 50u);
    EXPECT_EQ(limits[k_nMaxERom], 7777u);
    EXPECT_EQ(limits[k_nMaxModbusIns], 7777u) << "read after MaxERom";

    unsigned capacities[k_nVkrCapabilityCount] = {};
    EXPECT_EQ(hw->GetVkrCapability(capacities), 0);

    // An area without NumberSystem: start and end written, result 0.
    unsigned start = 9, end = 9, numberSystem = 9;
    EXPECT_EQ(hw->GetAddressLimitByName("M", 10, start, end, numberSystem), 0);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 511u);
    EXPECT_EQ(numberSystem, 9u);
    // An octal limit too large to write in octal digits fails rather than wraps.
    EXPECT_EQ(hw->GetAddressLimitByName("X", 8, start, end, numberSystem), 0);
    EXPECT_EQ(hw->GetAddressLimitByName("X", 10, start, end, numberSystem), 1);
    EXPECT_EQ(end, 4294967295u);
    EXPECT_EQ(hw->IsElemAddrValid("R", 32767), 1);

    // A repeated interrupt id replaces the earlier text.
    std::map<unsigned, std::string> ints;
    EXPECT_EQ(hw->GetIntList(ints), 1);
    EXPECT_EQ(ints.size(), 2u);
    EXPECT_EQ(ints[0], "second");
    int count = 0;
    EXPECT_EQ(hw->GetIntLimit(count), 1);
    EXPECT_EQ(count, 3);
    // An id beyond the entries would be written past the array: refused.
    std::vector<unsigned char> priorities;
    EXPECT_EQ(hw->GetIntPriorityList(priorities), 0);
    ASSERT_EQ(priorities.size(), 3u);
    EXPECT_EQ(priorities[0], 0);

    // The error text without a level: desc written, result 0.
    std::string desc = "d", level = "l";
    EXPECT_EQ(hw->GetRunErrorInfo(5, desc, level), 0);
    EXPECT_EQ(desc, "no level here");
    EXPECT_EQ(level, "l");

    // The feature record stops at the first missing key; values are cut to 16 bits.
    structModCharacter record{};
    record.ModbusASC = 55;
    EXPECT_EQ(hw->GetModCharacter(&record), 0);
    EXPECT_EQ(record.BatterySupport, 1);
    EXPECT_EQ(record.FreeHighLowByte, 1) << "65537 cut to 16 bits";
    EXPECT_EQ(record.ModbusASC, 55);

    std::string text = "kept";
    EXPECT_EQ(hw->GetCPUVersion(text), 0);
    EXPECT_EQ(text, "kept");
}

TEST(HWLexer, AnEmptyReaderAnswersNothing)
{
    ILexerCreater creater;
    IHWLexer* hw = creater.CreateHardwareLexer("");
    ASSERT_NE(hw, nullptr);
    int count = 5;
    EXPECT_EQ(hw->GetIntLimit(count), 0);
    EXPECT_EQ(count, 0);
    std::map<unsigned, std::string> ints = {{1, "kept"}};
    EXPECT_EQ(hw->GetIntList(ints), 0);
    EXPECT_EQ(ints.size(), 1u);
    std::string text = "kept";
    EXPECT_EQ(hw->GetNodeTextByName("//HARDWAREDEF", text), 0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(hw->IsReadOnlyElem("SM0"), 0);
    hw->ReleaseLexer();
}

// The areas and read-only registers are kept in tables: a document loaded in
// the reader's place, or none, is what the next answers come from.
TEST(HWLexer, AnswersFollowTheDocumentLoadedLast)
{
    ILexerCreater creater;
    IHWLexer* hw = creater.CreateHardwareLexer("");
    ASSERT_NE(hw, nullptr);
    auto* document = dynamic_cast<CLexerEx*>(hw);
    ASSERT_NE(document, nullptr);
    auto definition = [](const char* end, const char* readOnly) {
        return std::string("<HARDWAREDEF><SoftElement><D><StartAddr>0</StartAddr><EndAddr>") + end +
               "</EndAddr><NumberSystem>10</NumberSystem></D></SoftElement><ReadOnlyElement><" + readOnly +
               "/></ReadOnlyElement></HARDWAREDEF>";
    };
    ASSERT_EQ(document->LoadXML(definition("99", "SM0").c_str()), 1);
    EXPECT_EQ(hw->IsElemAddrValid("D", 99), 1);
    EXPECT_EQ(hw->IsElemAddrValid("D", 100), 0);
    EXPECT_EQ(hw->IsReadOnlyElem("sm0"), 1);

    ASSERT_EQ(document->LoadXML(definition("199", "SM1").c_str()), 1);
    EXPECT_EQ(hw->IsElemAddrValid("D", 100), 1);
    EXPECT_EQ(hw->IsReadOnlyElem("SM0"), 0);
    EXPECT_EQ(hw->IsReadOnlyElem("SM", 1), 1);

    document->Close();
    EXPECT_EQ(hw->IsElemAddrValid("D", 0), 0);
    EXPECT_EQ(hw->IsReadOnlyElem("SM1"), 0);
    hw->ReleaseLexer();
}
