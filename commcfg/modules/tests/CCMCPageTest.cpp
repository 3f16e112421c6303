// The communication modules page's logic: the types a model offers, the two
// OK checks, and the list it writes back; CANopen modules with their EDS
// catalogue; the RS485 dialog's copy.

#include "commcfg/modules/CCMCPage.h"
#include "commcfg/modules/Comm485Set.h"
#include "model/SysBlockData.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

structModCharacter Model(bool rs485, bool jnv, bool qxnw, bool canopen = false)
{
    structModCharacter f{};
    f.CommModalSupport = 1;
    f.Support485Modal = rs485;
    f.SupportComJNV = jnv;
    f.SerialQXNW = qxnw;
    f.SupportCanOpenModal = canopen;
    return f;
}

// A master configuration with every part filled: bus, guarding, a slave with
// a mapped PDO of each direction, both maps.
CCommCanOpen Master(uint8_t node, const std::string& eds)
{
    CCommCanOpen m;
    m.baudRate = 4;
    m.syncPeriod = 20;
    m.syncCobId = 0x81;
    m.guardTime = 300;
    m.lifeTimeFactor = 3;
    structSLAVEINFO s;
    s.nodeId = node;
    s.VendorNumber = 0x55;
    s.ProductNumber = 7;
    s.errorControl = 1;
    s.txCount = s.rxCount = 1;
    s.txPdo[0].mappedCount = 1;
    s.txPdo[0].mapping[0] = 0x60000108;
    s.txPdo[0].entrySize[0] = 1;
    s.txPdo[0].accessAddress[0] = 300;
    s.rxPdo[0].cobId = 0x200u + node;
    s.edsFileName = eds;
    m.slaves.push_back(s);
    m.rxMap.count = 1;
    m.rxMap.start = 300;
    m.rxMap.size[0] = 1;
    m.rxMap.address[0] = 300;
    m.txMap.start = 400;
    return m;
}

class CCMCPageTest : public ::testing::Test {
protected:
    CCommModals Stored() const
    {
        CCommModals modules;
        std::string bytes;
        if (block.GetRecord(k_strCommModalsRecord, bytes)) {
            EXPECT_TRUE(g_fReadCommModals(bytes, modules));
        }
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
    EXPECT_EQ(CCMCPage(Model(true, true, false, true), &block, nullptr).TypeList(),
              (std::vector<std::string>{"Profibus模块", "485通信模块", "CANopen 模块", "Corvane专用", "JNV"}));
    EXPECT_EQ(CCMCPage(Model(false, false, true, true), &block, nullptr).TypeList(),
              (std::vector<std::string>{"JNV"}));
}

TEST_F(CCMCPageTest, ACanOpenModuleIsAMasterConfigurationThatComesBackWhole)
{
    CCMCPage page(Model(false, true, false, true), &block, nullptr);
    page.Load(unused);
    page.SetRowType(2, "CANopen 模块");
    auto* module = dynamic_cast<CCommCanOpen*>(page.Module(2));
    ASSERT_TRUE(module);
    EXPECT_EQ(module->m_wType, COMMMODAL_CANOPEN);
    EXPECT_EQ(*module, CCommCanOpen()); // a new module is an empty master
    EXPECT_EQ(module->m_wID, 0);
    module->Copy(Master(5, "io.eds"));
    page.SetRowType(4, "JNV");
    ASSERT_FALSE(page.Validate());
    page.Store(unused);

    CCMCPage again(Model(false, true, false, true), &block, nullptr);
    again.Load(unused);
    auto* back = dynamic_cast<CCommCanOpen*>(again.Module(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Master(5, "io.eds"));
    EXPECT_TRUE(dynamic_cast<CCommJNV*>(again.Module(2)));
    // Choosing the type again starts over with an empty master.
    again.SetRowType(1, "CANopen 模块");
    EXPECT_TRUE(dynamic_cast<CCommCanOpen*>(again.Module(1))->slaves.empty());
    // A model without CANopen modules still shows and keeps a stored one.
    CCMCPage other(Model(false, true, false), &block, nullptr);
    other.Load(unused);
    ASSERT_TRUE(dynamic_cast<CCommCanOpen*>(other.Module(1)));
    other.Store(unused);
    CCMCPage third(Model(false, true, false, true), &block, nullptr);
    third.Load(unused);
    EXPECT_EQ(*dynamic_cast<CCommCanOpen*>(third.Module(1)), Master(5, "io.eds"));
}

TEST_F(CCMCPageTest, AListWrittenBeforeCanOpenModulesStillLoads)
{
    // Layout 1, two modules: Corvane with ID 2 and Profibus with ID 1 at D7100.
    block.SetRecord(k_strCommModalsRecord,
                    std::string("\x01\x00\x02\x00"
                                "\x04\x00\x02\x00\x00\x00"
                                "\x01\x00\x01\x00\x02\x00\xBC\x1B",
                                18));
    CCMCPage page(Model(false, true, false, true), &block, nullptr);
    page.Load(unused);
    ASSERT_TRUE(page.Module(1) && page.Module(2));
    EXPECT_EQ(page.Module(1)->m_wType, COMMMODAL_CORVANE);
    EXPECT_EQ(page.Module(1)->m_wID, 2);
    EXPECT_EQ(dynamic_cast<CCommProfibus*>(page.Module(2))->m_wBFMStart, 7100);
    EXPECT_FALSE(page.StoredListDamaged());
}

TEST_F(CCMCPageTest, OkCountsCanOpenModulesLikeEveryOtherModule)
{
    CCMCPage page(Model(true, true, false, true), &block, nullptr);
    page.Load(unused);
    page.SetRowType(2, "CANopen 模块");
    EXPECT_FALSE(page.Validate()); // one alone passes
    page.SetRowType(1, "Profibus模块");
    EXPECT_FALSE(page.Validate()); // ID 0 both, but not the same type
    // Two CANopen modules both have ID 0, which no dialog changes.
    page.SetRowType(4, "CANopen 模块");
    EXPECT_EQ(page.Validate(), (structPageError{63253, {4, 2}, 1, 4}));
    page.SetRowType(4, "");
    page.SetRowType(3, "485通信模块");
    EXPECT_EQ(page.Validate(), (structPageError{63259, {}, -1}));
    page.SetRowType(1, "");
    EXPECT_EQ(page.Validate(), (structPageError{63259, {}, -1})); // RS485 with the CANopen module
    page.SetRowType(2, "");
    EXPECT_FALSE(page.Validate());
    EXPECT_TRUE(block.Records().empty());
}

TEST_F(CCMCPageTest, AnUnreadableStoredListIsKeptAsideWhenOkWritesTheNewOne)
{
    CCommModals modules;
    modules.push_back(g_fNewCommModal(COMMMODAL_CANOPEN));
    dynamic_cast<CCommCanOpen&>(*modules[0]).Copy(Master(3, "a.eds"));
    std::string damaged = g_fCommModalsBytes(modules);
    damaged.resize(damaged.size() - 5); // cut inside the master's maps
    block.SetRecord(k_strCommModalsRecord, damaged);
    CCMCPage page(Model(false, true, false, true), &block, nullptr);
    page.Load(unused);
    EXPECT_TRUE(page.StoredListDamaged());
    EXPECT_FALSE(page.Module(1));
    page.SetRowType(1, "JNV");
    page.Store(unused);
    std::string kept;
    ASSERT_TRUE(block.GetRecord(std::string(k_strCommModalsRecord) + " (damaged)", kept));
    EXPECT_EQ(kept, damaged);
    ASSERT_EQ(Stored().size(), 1u);
    page.Load(unused);
    EXPECT_FALSE(page.StoredListDamaged());
}

TEST_F(CCMCPageTest, TheEdsCatalogueIsReadFromTheFolderEachTimeASheetOpens)
{
    CTestTempDir folder;
    auto write = [&folder](const std::string& name, const std::string& text) {
        std::ofstream(folder.File(name), std::ios::binary) << text;
    };
    write("drive.eds", "[DeviceInfo]\nProductName=Drive\n");
    write("VALVE.EDS", "[DeviceInfo]\nProductName=Valve\n");
    write("broken.eds", "[1000]\nthis line has no value\n");
    write("notes.txt", "[A]\nB=1\n");
    CCMCPage page(Model(false, true, false, true), &block, nullptr, {{}, folder.Path()});
    EXPECT_TRUE(page.EdsCatalogue().empty()); // read on demand only
    auto names = [&page] {
        std::vector<std::string> list;
        for (const auto& [name, eds] : page.EdsCatalogue())
            list.push_back(name);
        return list;
    };
    page.LoadEdsFiles();
    EXPECT_EQ(names(), (std::vector<std::string>{"VALVE.EDS", "drive.eds"}));
    CEdsCfgData* drive = page.EdsCatalogue().at("drive.eds").get();
    // A file added later joins; one already read is not read again; one
    // removed stays while the page lives.
    write("later.eds", "[DeviceInfo]\nProductName=Later\n");
    write("drive.eds", "[DeviceInfo]\nProductName=Changed\n");
    std::filesystem::remove(folder.File("VALVE.EDS"));
    page.LoadEdsFiles();
    EXPECT_EQ(names(), (std::vector<std::string>{"VALVE.EDS", "drive.eds", "later.eds"}));
    EXPECT_EQ(page.EdsCatalogue().at("drive.eds").get(), drive);
    std::string product;
    drive->SetSection("DeviceInfo");
    drive->GetStrData("ProductName", product);
    EXPECT_EQ(product, "Drive");
    // A file mended since joins too.
    write("broken.eds", "[1000]\nDefaultValue=0x191\n");
    page.LoadEdsFiles();
    EXPECT_TRUE(page.EdsCatalogue().count("broken.eds"));
    CCMCPage none(Model(false, true, false, true), &block, nullptr, {{}, folder.File("missing")});
    EXPECT_TRUE(none.LoadEdsFiles().empty());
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
    EXPECT_EQ(g_fNewCommModal(7), nullptr);
    const std::string bytes = g_fCommModalsBytes(modules);
    CCommModals back;
    ASSERT_TRUE(g_fReadCommModals(bytes, back));
    ASSERT_EQ(back.size(), modules.size());
    for (size_t i = 0; i < modules.size(); ++i)
        EXPECT_TRUE(g_fSameCommModal(*back[i], *modules[i])) << i;
    std::string unknownType = bytes;
    unknownType[4] = 7;
    for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), bytes + "xx", unknownType, std::string()}) {
        CCommModals kept;
        kept.push_back(g_fNewCommModal(COMMMODAL_CORVANE));
        EXPECT_FALSE(g_fReadCommModals(bad, kept));
        EXPECT_EQ(kept.size(), 1u);
    }
}

TEST(CommModals, TheLargestCanOpenMasterFitsItsModuleAndDamageInsideItIsRefused)
{
    // 32 slaves, every PDO full, 1 KiB EDS names, both maps full.
    auto module = g_fNewCommModal(COMMMODAL_CANOPEN);
    auto& master = dynamic_cast<CCommCanOpen&>(*module);
    master.m_wID = 3;
    for (int n = 1; n <= k_nCanOpenMaxSlaves; ++n) {
        structSLAVEINFO s = Master(static_cast<uint8_t>(n), std::string(1024, static_cast<char>('a' + n % 26)))
                                .slaves.front();
        for (auto* pdos : {s.rxPdo, s.txPdo})
            for (int p = 0; p < k_nCanOpenPdosPerDirection; ++p) {
                pdos[p].mappedCount = k_nCanOpenPdoEntries;
                for (int e = 0; e < k_nCanOpenPdoEntries; ++e)
                    pdos[p].mapping[e] = 0x60000000u + static_cast<uint32_t>(n << 8 | e);
            }
        master.slaves.push_back(s);
    }
    for (auto* map : {&master.rxMap, &master.txMap}) {
        map->count = k_nCanOpenMapEntries;
        for (int i = 0; i < k_nCanOpenMapEntries; ++i) {
            map->size[i] = 2;
            map->address[i] = static_cast<uint16_t>(1000 + 2 * i);
        }
    }
    CCommModals modules;
    modules.push_back(std::move(module));
    modules.push_back(g_fNewCommModal(COMMMODAL_CORVANE));
    const std::string bytes = g_fCommModalsBytes(modules);
    EXPECT_GT(bytes.size(), 50000u);
    CCommModals back;
    ASSERT_TRUE(g_fReadCommModals(bytes, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(dynamic_cast<CCommCanOpen&>(*back[0]), master);
    EXPECT_EQ(back[0]->m_wID, 3);
    EXPECT_TRUE(g_fSameCommModal(*back[1], *modules[1]));

    // The module's own length must hold exactly its master: one byte more
    // inside it, a slave count beyond 32, or a PDO with 9 objects is refused.
    CCommModals one;
    one.push_back(g_fNewCommModal(COMMMODAL_CANOPEN));
    dynamic_cast<CCommCanOpen&>(*one[0]).Copy(Master(2, "x.eds"));
    const std::string good = g_fCommModalsBytes(one);
    std::string longer = good + "x";
    longer[8] = static_cast<char>(longer[8] + 1); // the module's field length
    std::string slaves = good;
    slaves[10 + 11] = 33; // after the head and bus fields: the slave count
    std::string objects = good;
    objects[10 + 12 + 64 + 3] = 9; // the first PDO's object count
    for (const std::string& bad : {longer, slaves, objects}) {
        CCommModals kept;
        EXPECT_FALSE(g_fReadCommModals(bad, kept));
        EXPECT_TRUE(kept.empty());
    }
    ASSERT_TRUE(g_fReadCommModals(good, back));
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
