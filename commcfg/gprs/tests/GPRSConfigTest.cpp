// The GPRS connection dialog's logic over a fake register bank: the password
// rule guarding every transfer and save, one result message per transfer,
// the enabling rules, the serial link step's results and the file commands.
#include "FakeRegisterBank.h"
#include "commcfg/gprs/GPRSConfig.h"
#include "model/StringTable.h"
#include "platform/AtomicFile.h"
#include "platform/Prompter.h"
#include "platform/tests/TestTempDir.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drives the connection dialog's logic object without widgets: a test sets m_Fields, calls a
// handler, then reads the messages, register requests, enable flags or record left behind. SetUp
// installs the scripted prompter globally and builds a host whose callbacks record into the
// fixture. The dialog works directly on data, so results are read from there. ShowConfig must run
// first to fill the fields from the record, and StoreConfig is the way back.
class GPRSConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&prompter);
        CGPRSConfig::structHost host;
        host.registers = &bank;
        host.isSerialInterface = [] { return true; };
        host.showProgress = [this](bool shown) { progressShown.push_back(shown); };
        // Takes the place of the serial link step: it keeps the password handed in and answers
        // through the reference arguments with commSetType, kind 2 and a new password. A test
        // changes commSetType before OnCommConfig to choose the PLC type.
        host.runCommSet = [this](structMSerialInfo&, const std::string& password, int, int& type, int& model,
                                 std::string& newPassword) {
            passedPassword = password;
            type = commSetType;
            model = 2;
            newPassword = "22223333";
            return true;
        };
        dialog = std::make_unique<CGPRSConfig>(&data, host);
        dialog->ShowConfig();
        dialog->EnableUpgradeSettings();
    }
    // The prompter is a fixture member, so the global pointer must be cleared before the fixture
    // is destroyed.
    void TearDown() override { platform::g_fSetPrompter(nullptr); }
    size_t count(const std::string& text) const
    {
        const auto texts = prompter.MessageTexts();
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
    }

    CGPRSConfigData data{"90817263"};
    CFakeRegisterBank bank;
    platform::CScriptedPrompter prompter;
    // Declared after data and bank, so it is destroyed before the two objects it was given by
    // pointer.
    std::unique_ptr<CGPRSConfig> dialog;
    std::vector<bool> progressShown;
    std::string passedPassword;
    int commSetType = 1;
    CTestTempDir dir;
};

TEST_F(GPRSConfigTest, ABadPasswordStopsEveryTransferAndSave)
{
    // Only the first value has the wrong length. The other three have eight characters and fail on
    // a letter, a dot and a leading space, so a length check alone would let them pass.
    for (const char* bad : {"1234567", "1234567a", "1234.567", " 1234567"}) {
        dialog->m_Fields.strPassword = bad;
        dialog->OnDownload();
        dialog->OnUpload();
        EXPECT_FALSE(dialog->OnSaveConfig(dir.File("x.net")));
        // Three handlers ran, so three messages mean exactly one refusal each.
        EXPECT_EQ(count(g_fLoadString(62842)), 3u) << bad;
        EXPECT_EQ(dialog->FocusField(), CGPRSConfig::k_nPasswordId);
        // Without clearing, the count would be 6 after the second password.
        prompter.Clear();
    }
    // Covers all four rounds: the password is checked before any register is touched.
    EXPECT_TRUE(bank.requests.empty());
    std::string bytes;
    EXPECT_FALSE(platform::g_fReadWholeFile(dir.File("x.net"), bytes));
}

TEST_F(GPRSConfigTest, AFailingD59WriteStopsTheTrafficAndIsReportedOnce)
{
    bank.failAt = 59;
    dialog->m_Fields.nAddressMode = 0;
    dialog->m_Fields.nCentreIP = 0xC0A80102;
    dialog->OnDownload();
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"GPRS参数下载失败!"}));
    EXPECT_EQ(bank.requests.back(), (structRegisterRequest{true, 59, 2}));
    // The progress window is hidden again after a failed transfer too.
    EXPECT_EQ(progressShown, (std::vector<bool>{true, false}));
    // A successful write reaches 100 % and makes the written password current.
    bank.failAt.reset();
    prompter.Clear();
    dialog->m_Fields.strPassword = "55556666";
    dialog->OnDownload();
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"GPRS参数下载成功!"}));
    EXPECT_EQ(dialog->m_Progress.Percent(), 100);
    EXPECT_EQ(dialog->m_Progress.Title(), "下载进度");
    EXPECT_EQ(dialog->CurrentPassword(), "55556666");
    EXPECT_EQ(bank.Get(59), 0xC0A8);
}

TEST_F(GPRSConfigTest, APasswordTheModuleRefusesStartsNoTransfer)
{
    // D309 is where the password goes, so this fails the step before the transfer. One request and
    // no progress window show that nothing followed it.
    bank.failAt = 309;
    dialog->OnUpload();
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"密码校验错误，请点击菜单“串口配置”校验密码！"}));
    EXPECT_EQ(bank.requests.size(), 1u);
    EXPECT_TRUE(progressShown.empty());
}

TEST_F(GPRSConfigTest, TheSerialStepSetsTypeKindAndPasswordAndPLCType1DisablesTheUpgradeLists)
{
    // Different values tell the registers apart: D31 must appear as the hardware version and D144
    // as the cover count.
    bank.regs[31] = 7;
    bank.regs[40] = 8;
    bank.regs[144] = 9;
    dialog->OnCommConfig();
    EXPECT_EQ(passedPassword, "90817263");
    EXPECT_EQ(data.m_Items[GPRS_PLC_TYPE].nValue, 1);
    EXPECT_EQ(data.m_Items[GPRS_MODULE_KIND].nValue, 2);
    EXPECT_EQ(dialog->CurrentPassword(), "22223333");
    EXPECT_EQ(dialog->m_Fields.strHWVersion, "7");
    EXPECT_EQ(dialog->m_Fields.strCoverCount, "9");
    EXPECT_EQ(dialog->m_Enabled.upgrade, (std::array<bool, 5>{false, false, false, false, false}));
    EXPECT_EQ(dialog->Title(), "QX310-XNV Config");
    // Type 2 brings back four of the five lists; the one at index 1 stays disabled.
    commSetType = 2;
    dialog->OnCommConfig();
    EXPECT_EQ(dialog->m_Enabled.upgrade, (std::array<bool, 5>{true, false, true, true, true}));
}

TEST_F(GPRSConfigTest, EnablingRulesOfAddressLinkModeHeartbeatAndCarrier)
{
    // References, so each check sees the flags as the latest Enable call left them.
    auto& f = dialog->m_Fields;
    auto& e = dialog->m_Enabled;
    f.nAddressMode = 0;
    f.nLinkMode = 1; // UDP
    dialog->EnableAddressFields();
    EXPECT_TRUE(e.bCentreIP && e.bIPPort);
    EXPECT_FALSE(e.bBackupIP || e.bBackupPort || e.bDomain || e.bDomainPort);
    // Mode 1 is the domain name: all four IP address and port fields go off, whatever the link
    // mode allows.
    f.nAddressMode = 1;
    f.nLinkMode = 0;
    dialog->EnableAddressFields();
    EXPECT_FALSE(e.bCentreIP || e.bIPPort || e.bBackupIP || e.bBackupPort);
    EXPECT_TRUE(e.bDomain && e.bDomainPort);
    f.nHeartbeat = 0;
    dialog->EnableHeartbeatFields();
    EXPECT_FALSE(e.bHeartbeatText || e.bHeartbeatPeriod);
    f.nCarrier = 2;
    dialog->EnableApnField();
    EXPECT_TRUE(e.bOtherAPN);
    f.strOtherAPN = "MyNet";
    dialog->StoreConfig();
    // StoreConfig puts the typed APN into lower case.
    EXPECT_EQ(data.m_Items[GPRS_APN].strText, "mynet");
}

TEST_F(GPRSConfigTest, TheAutomaticExitListStoresTheMinutesItShows)
{
    // List entries 0, 1 and 2 stand for 5, 10 and 30 minutes. Showing the record again must select
    // the same entry, so both directions have to use the same table.
    const int stored[] = {5, 10, 30};
    for (int entry = 0; entry < 3; ++entry) {
        dialog->m_Fields.upgrade[4] = entry;
        dialog->StoreConfig();
        EXPECT_EQ(data.m_Items[GPRS_AUTO_EXIT].nValue, stored[entry]);
        dialog->ShowConfig();
        EXPECT_EQ(dialog->m_Fields.upgrade[4], entry);
    }
    data.m_Items[GPRS_AUTO_EXIT].nValue = 15; // written by the old list
    dialog->ShowConfig();
    // 15 is not among the minutes offered; it is shown as entry 1, which stores 10.
    EXPECT_EQ(dialog->m_Fields.upgrade[4], 1);
}

TEST_F(GPRSConfigTest, FilesSaveOpenAndAForeignFileChangesNothing)
{
    dialog->m_Fields.strModuleID = "ID-7";
    ASSERT_TRUE(dialog->OnSaveConfig(dir.File("a.net")));
    // The hex escape ends before the O, which is no hex digit, so the file begins with a single
    // byte 5.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("b.net"), "\x05Other and more"));
    // The field now differs from the record, which holds ID-7 since the save. A failed open must
    // leave both as they are.
    dialog->m_Fields.strModuleID = "typed";
    EXPECT_FALSE(dialog->OnOpenConfig(dir.File("b.net")));
    EXPECT_EQ(g_fLastMessage(prompter), "文件打开失败!");
    EXPECT_EQ(dialog->m_Fields.strModuleID, "typed");
    EXPECT_EQ(data.m_Items[GPRS_MODULE_ID].strText, "ID-7");
    EXPECT_TRUE(dialog->OnOpenConfig(dir.File("a.net")));
    EXPECT_EQ(dialog->m_Fields.strModuleID, "ID-7");
    // A module ID over 24 bytes is refused before anything is written.
    dialog->m_Fields.strModuleID = std::string(13, 'x') + "一二三四五六"; // 13 + 12 bytes
    // 25 bytes is one more than the item's twelve registers can hold.
    EXPECT_FALSE(dialog->OnSaveConfig(dir.File("c.net")));
    EXPECT_EQ(dialog->FocusField(), 63408);
}

} // namespace
