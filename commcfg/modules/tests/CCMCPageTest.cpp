// The communication modules page's logic: the types a model offers, the two
// OK checks, and the list it writes back; the RS485 dialog's copy.

#include "commcfg/modules/CCMCPage.h"
#include "commcfg/modules/Comm485Set.h"
#include "model/SysBlockData.h"

#include <gtest/gtest.h>

namespace {

structModCharacter Model(bool rs485, bool jnv, bool qxnw)
{
    structModCharacter f{};
    f.CommModalSupport = 1;
    f.Support485Modal = rs485;
    f.SupportComJNV = jnv;
    f.SerialQXNW = qxnw;
    return f;
}

class CCMCPageTest : public ::testing::Test {
protected:
    CCommModals Stored() const
    {
        CCommModals modules;
        std::string bytes;
        if (block.GetRecord(k_strCommModalsRecord, bytes))
            EXPECT_TRUE(g_fReadCommModals(bytes, modules));
        return modules;
    }
    void Keep(const CCommModals& modules) { block.SetRecord(k_strCommModalsRecord, g_fCommModalsBytes(modules)); }
    CSysBlockData block;
    structSysBlockInfo unused;
};

} // namespace

TEST_F(CCMCPageTest, TheModelChoosesTheTypes)
{
    EXPECT_EQ(CCMCPage(Model(false, true, false), &block, nullptr).TypeList(),
              (std::vector<std::string>{"Profibus模块", "Corvane专用", "JNV"}));
    EXPECT_EQ(CCMCPage(Model(true, false, false), &block, nullptr).TypeList(),
              (std::vector<std::string>{"Profibus模块", "485通信模块", "Corvane专用"}));
    EXPECT_EQ(CCMCPage(Model(true, true, true), &block, nullptr).TypeList(), (std::vector<std::string>{"JNV"}));
}

TEST_F(CCMCPageTest, RowsComeBackInListOrderEachAsItsOwnType)
{
    CCMCPage page(Model(true, true, false), &block, nullptr);
    page.Load(unused);
    page.SetRowType(1, "JNV");
    page.SetRowType(3, "Profibus模块");
    page.SetRowType(4, "Corvane专用");
    dynamic_cast<CCommProfibus*>(page.Module(3))->m_wBFMStart = 7100;
    page.Module(4)->m_wID = 2;
    ASSERT_FALSE(page.Validate());
    page.Store(unused);

    CCMCPage again(Model(true, true, false), &block, nullptr);
    again.Load(unused);
    ASSERT_TRUE(again.Module(1) && again.Module(2) && again.Module(3));
    EXPECT_FALSE(again.Module(4));
    EXPECT_TRUE(dynamic_cast<CCommJNV*>(again.Module(1)));
    EXPECT_EQ(dynamic_cast<CCommProfibus*>(again.Module(2))->m_wBFMStart, 7100);
    EXPECT_EQ(again.Module(3)->m_wType, COMMMODAL_CORVANE);
    EXPECT_EQ(again.Module(3)->m_wID, 2);
    EXPECT_EQ(dynamic_cast<CCommJNV*>(again.Module(1))->m_Items[3].ID, 7000);
    // Choosing a type again gives a new module with its defaults.
    again.SetRowType(2, "Profibus模块");
    EXPECT_EQ(dynamic_cast<CCommProfibus*>(again.Module(2))->m_wBFMStart, 7000);
    again.SetRowType(2, "");
    EXPECT_FALSE(again.Module(2));
}

TEST_F(CCMCPageTest, OkRefusesASharedRs485ModuleAndRepeatedIds)
{
    CCMCPage page(Model(true, true, false), &block, nullptr);
    page.Load(unused);
    page.SetRowType(3, "485通信模块");
    EXPECT_FALSE(page.Validate()); // alone it passes
    page.SetRowType(1, "JNV");
    EXPECT_EQ(page.Validate(), (structPageError{63259, {}, -1}));
    page.SetRowType(3, "Corvane专用");
    page.SetRowType(1, "Corvane专用");
    page.SetRowType(2, "Corvane专用");
    page.Module(3)->m_wID = 1;
    // Rows 1 and 2 share ID 0: reported as row 2 against row 1.
    EXPECT_EQ(page.Validate(), (structPageError{63253, {2, 1}, 1, 2}));
    EXPECT_EQ(page.Validate()->Text(), "第2行的模块ID与第1行重复，请重新设置");
    page.SetRowType(1, "Profibus模块");
    page.SetRowType(2, "Profibus模块");
    page.Module(2)->m_wID = 1;
    EXPECT_FALSE(page.Validate());
    EXPECT_TRUE(block.Records().empty());
}

TEST_F(CCMCPageTest, ModulesBeyondTheFourRowsAreKept)
{
    CCommModals modules;
    for (int i = 0; i < 6; ++i) {
        modules.push_back(g_fNewCommModal(COMMMODAL_PROFIBUS));
        modules.back()->m_wID = static_cast<uint16_t>(i);
    }
    Keep(modules);
    CCMCPage page(Model(false, true, false), &block, nullptr);
    page.Load(unused);
    EXPECT_EQ(page.Module(4)->m_wID, 3);
    page.SetRowType(2, "");
    ASSERT_FALSE(page.Validate());
    page.Store(unused);
    const CCommModals stored = Stored();
    ASSERT_EQ(stored.size(), 5u);
    std::vector<int> ids;
    for (const auto& module : stored)
        ids.push_back(module->m_wID);
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 3, 4, 5}));
}

TEST(CommModals, TheRecordRoundTripsEveryTypeAndRefusesDamage)
{
    CCommModals modules;
    for (uint16_t type : {COMMMODAL_PROFIBUS, COMMMODAL_SERIAL, COMMMODAL_CORVANE, COMMMODAL_JNV})
        modules.push_back(g_fNewCommModal(type));
    auto* serial = dynamic_cast<CCommSerial*>(modules[1].get());
    serial->m_nProtocol = 2;
    serial->m_Modbus.wStation = 17;
    dynamic_cast<CCommJNV*>(modules[3].get())->m_Items[5].Value = -3;
    EXPECT_EQ(serial->m_wID, 255);
    EXPECT_EQ(g_fNewCommModal(COMMMODAL_CANOPEN), nullptr);
    const std::string bytes = g_fCommModalsBytes(modules);
    CCommModals back;
    ASSERT_TRUE(g_fReadCommModals(bytes, back));
    ASSERT_EQ(back.size(), modules.size());
    for (size_t i = 0; i < modules.size(); ++i)
        EXPECT_TRUE(g_fSameCommModal(*back[i], *modules[i])) << i;
    std::string unknownType = bytes;
    unknownType[4] = 3;
    for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), bytes + "xx", unknownType, std::string()}) {
        CCommModals kept;
        kept.push_back(g_fNewCommModal(COMMMODAL_CORVANE));
        EXPECT_FALSE(g_fReadCommModals(bad, kept));
        EXPECT_EQ(kept.size(), 1u);
    }
}

TEST(Comm485Set, TheCopyKeepsEveryRecordAndReachesTheModuleOnlyOnOk)
{
    CCommSerial module;
    module.m_nProtocol = PORTTYPE_FREE;
    module.m_FreePort.wStart = 0x3A;
    {
        CComm485Set dialog(module);
        EXPECT_EQ(dialog.Choice(), PORTTYPE_FREE);
        EXPECT_TRUE(dialog.ButtonEnabled(CComm485Set::BUTTON_FREE));
        EXPECT_FALSE(dialog.ButtonEnabled(CComm485Set::BUTTON_MODBUS));
        dialog.OnRadio(0);
        EXPECT_FALSE(dialog.ButtonEnabled(CComm485Set::BUTTON_FREE));
        EXPECT_FALSE(dialog.ButtonEnabled(CComm485Set::BUTTON_MODBUS));
        dialog.FreePortRecord().wStart = 0x3B;
        // No OK: the module keeps its settings.
    }
    EXPECT_EQ(module.m_FreePort.wStart, 0x3A);
    EXPECT_EQ(module.m_nProtocol, PORTTYPE_FREE);
    CComm485Set dialog(module);
    dialog.OnRadio(0);
    dialog.OnOK();
    EXPECT_EQ(module.m_nProtocol, 0);
    EXPECT_EQ(module.m_FreePort.wStart, 0x3A); // "无协议" keeps both settings
    module.m_nProtocol = 9;
    CComm485Set odd(module);
    EXPECT_EQ(odd.Choice(), -1);
    EXPECT_TRUE(odd.ButtonEnabled(CComm485Set::BUTTON_FREE));
    EXPECT_TRUE(odd.ButtonEnabled(CComm485Set::BUTTON_MODBUS));
}
