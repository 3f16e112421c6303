// The CAN ports page's logic: the protocol words and block codes it writes,
// the radios a model opens, the EDS catalogue, and the record it keeps.

#include "commcfg/can/CCPSPage.h"
#include "model/SysBlockData.h"
#include "platform/Registry.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

structModCharacter CanModel(int ports, bool j1939, bool master, bool slave)
{
    structModCharacter f{};
    f.NumberOfCanPort = static_cast<uint16_t>(ports);
    f.CanHaveJ1399 = j1939;
    f.CanHaveMaster = master;
    f.CanHaveSlave = slave;
    return f;
}

uint8_t Code(uint8_t flags)
{
    return flags >> 5;
}

class CCPSPageTest : public ::testing::Test {
protected:
    structCanPortSetting Stored() const
    {
        structCanPortSetting setting;
        std::string bytes;
        if (block.GetRecord(k_strCanPortsRecord, bytes)) {
            EXPECT_TRUE(g_fReadCanPorts(bytes, setting));
        }
        return setting;
    }
    void Keep(const structCanPortSetting& setting) { block.SetRecord(k_strCanPortsRecord, g_fCanPortsBytes(setting)); }
    CSysBlockData block;
    CTestTempDir folder;
};

} // namespace

TEST_F(CCPSPageTest, EachChoiceWritesItsWordAndTheCodeOfItsBlockOnly)
{
    CCPSPage page(CanModel(4, true, true, true), &block, {{}, folder.Path()});
    page.Load({});
    // Port 0 was J1939 and becomes none: its J1939 block keeps its code.
    page.OnRadio(0, CCPSPage::CHOICE_J1939);
    structSysBlockInfo unused;
    page.Store(unused);
    structCanPortSetting before = Stored();
    EXPECT_EQ(Code(before.Ports[0].J1939.byFlags), 4);
    before.Ports[0].FreePort.byFlags = 0x3F; // free-port code 1 with low bits set
    Keep(before);

    CCPSPage again(CanModel(4, true, true, true), &block, {{}, folder.Path()});
    again.Load({});
    EXPECT_EQ(again.Choice(0), CCPSPage::CHOICE_J1939);
    again.OnRadio(0, CCPSPage::CHOICE_NONE);
    again.OnRadio(1, CCPSPage::CHOICE_FREE);
    again.OnRadio(2, CCPSPage::CHOICE_MASTER);
    again.OnRadio(3, CCPSPage::CHOICE_SLAVE);
    EXPECT_TRUE(again.ButtonEnabled(3, CCPSPage::BUTTON_SLAVE));
    EXPECT_FALSE(again.ButtonEnabled(3, CCPSPage::BUTTON_FREE));
    EXPECT_TRUE(again.ButtonEnabled(2, CCPSPage::BUTTON_MASTER));
    EXPECT_FALSE(again.ButtonEnabled(2, CCPSPage::BUTTON_J1939));
    for (int b = 0; b < 4; ++b)
        EXPECT_FALSE(again.ButtonEnabled(0, static_cast<CCPSPage::EnumButton>(b)));
    again.Store(unused);
    const structCanPortSetting stored = Stored();
    EXPECT_EQ(std::vector<int>(stored.nProtocol, stored.nProtocol + 4), (std::vector<int>{0, 4, 7, 8}));
    EXPECT_EQ(stored.Ports[0].FreePort.byFlags, 0x1F); // code 0, bits 0-4 kept
    EXPECT_EQ(Code(stored.Ports[0].J1939.byFlags), 4);
    EXPECT_EQ(Code(stored.Ports[1].FreePort.byFlags), 1);
    EXPECT_EQ(Code(stored.Ports[2].Master.byFlags), 5);
    EXPECT_EQ(Code(stored.Ports[3].Slave.byFlags), 6);
    EXPECT_EQ(Code(stored.Ports[3].FreePort.byFlags), 0);
}

TEST_F(CCPSPageTest, StoredWordsTheModelDoesNotOfferOrKnow)
{
    structCanPortSetting setting;
    setting.nProtocol[0] = CANPROTOCOL_J1939;
    setting.nProtocol[1] = 5; // no protocol of ours
    setting.nProtocol[2] = CANPROTOCOL_SLAVE;
    setting.nProtocol[3] = CANPROTOCOL_FREE;
    setting.Ports[1].FreePort.byFlags = 0x20;
    setting.Ports[2].Slave.wSettings[0] = 0x0903;
    Keep(setting);
    CCPSPage page(CanModel(2, false, false, false), &block, {{}, folder.Path()});
    page.Load({});
    EXPECT_EQ(page.Choice(0), CCPSPage::CHOICE_J1939);
    EXPECT_FALSE(page.RadioEnabled(0, CCPSPage::CHOICE_J1939));
    EXPECT_TRUE(page.ButtonEnabled(0, CCPSPage::BUTTON_J1939));
    EXPECT_EQ(page.Choice(1), CCPSPage::CHOICE_NONE);
    EXPECT_TRUE(page.ButtonEnabled(1, CCPSPage::BUTTON_FREE)); // as the model left it
    for (int port : {2, 3}) {
        EXPECT_EQ(page.Choice(port), -1);
        for (int c = 0; c < 5; ++c)
            EXPECT_FALSE(page.RadioEnabled(port, c));
    }
    structSysBlockInfo unused;
    page.Store(unused);
    const structCanPortSetting stored = Stored();
    EXPECT_EQ(stored.nProtocol[1], CANPROTOCOL_NONE);
    EXPECT_EQ(Code(stored.Ports[1].FreePort.byFlags), 0);
    // Ports the model lacks pass through.
    EXPECT_EQ(stored.nProtocol[2], CANPROTOCOL_SLAVE);
    EXPECT_EQ(stored.nProtocol[3], CANPROTOCOL_FREE);
    EXPECT_EQ(stored.Ports[2], setting.Ports[2]);

    // A model with no CAN port (or a count beyond four) opens nothing.
    for (int count : {0, 5, -1}) {
        CCPSPage none(CanModel(count, true, true, true), &block, {{}, folder.Path()});
        none.Load({});
        EXPECT_EQ(none.Choice(0), -1);
        EXPECT_FALSE(none.RadioEnabled(0, CCPSPage::CHOICE_NONE));
    }
}

TEST_F(CCPSPageTest, NothingIsWrittenBeforeOk)
{
    CCPSPage page(CanModel(4, true, true, true), &block, {{}, folder.Path()});
    page.Load({});
    page.OnRadio(2, CCPSPage::CHOICE_J1939);
    page.Setting().Ports[2].J1939.J1939.m_byNodeID = 9;
    EXPECT_TRUE(block.Records().empty());
    // "自由口设置" takes the choices into the copy.
    EXPECT_EQ(page.FreePortSetting().nProtocol[2], CANPROTOCOL_J1939);
    EXPECT_TRUE(block.Records().empty());
}

TEST_F(CCPSPageTest, TheCatalogueHoldsTheDescriptionsThatLoad)
{
    std::ifstream example(COMMCFG_TEST_DATA_DIR "/canopen-example.eds", std::ios::binary);
    ASSERT_TRUE(example);
    const std::string text((std::istreambuf_iterator<char>(example)), std::istreambuf_iterator<char>());
    for (const char* name : {"drive.eds", "VALVE.EDS", "other.Eds"})
        std::ofstream(folder.File(name), std::ios::binary) << text;
    std::ofstream(folder.File("broken.eds")) << "[1000]\nthis line has no value\n";
    std::ofstream(folder.File("notes.txt")) << text;
    CCPSPage page(CanModel(1, false, true, false), &block, {{}, folder.Path()});
    std::vector<std::string> names;
    for (const auto& [name, eds] : page.EdsCatalogue())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"VALVE.EDS", "drive.eds", "other.Eds"}));
    // The scan names what it left out and why, and the files named from their
    // file names (the example names no product), once.
    const std::string notice = page.TakeEdsNotice();
    EXPECT_EQ(notice.rfind("以下EDS文件无法读取，未列入设备目录：\nbroken.eds: line 2: expected key=value, found "
                           "\"this line has no value\"",
                           0),
              0u)
        << notice;
    EXPECT_NE(notice.find("以下EDS文件没有[DeviceInfo] ProductName，设备以文件名命名：\nVALVE.EDS → VALVE\n"
                          "drive.eds → drive\nother.Eds → other"),
              std::string::npos)
        << notice;
    EXPECT_EQ(page.TakeEdsNotice(), "");
    EXPECT_EQ(page.EdsCatalogue().at("drive.eds")->ProductName(), "drive");

    CCPSPage empty(CanModel(1, false, true, false), &block, {folder.File("no user folder"), folder.File("no such folder")});
    EXPECT_TRUE(empty.EdsCatalogue().empty());
}

// A file named from its file name (the published example names no product)
// is named once: not again when the page opens anew, nor at the next start
// of the program, which reads what the last one kept; a changed file is named
// again, and a file that cannot be read every time.
TEST_F(CCPSPageTest, AFileNamedFromItsFileNameIsNamedOncePerVersion)
{
    std::ifstream example(COMMCFG_TEST_DATA_DIR "/canopen-example.eds", std::ios::binary);
    ASSERT_TRUE(example);
    const std::string text((std::istreambuf_iterator<char>(example)), std::istreambuf_iterator<char>());
    std::ofstream(folder.File("example.eds"), std::ios::binary) << text;
    std::ofstream(folder.File("broken.eds")) << "[1000]\nthis line has no value\n";
    const std::string named = "example.eds → example";
    const std::string unreadable = "broken.eds: line 2";
    const auto scan = [&](platform::CRegistry& registry) {
        EdsFileMap catalogue;
        structEdsScan found = g_fLoadEdsFolders({{}, folder.Path()}, catalogue);
        return g_fTakeEdsNotice(found, registry);
    };
    CTestTempDir settings;
    const std::string kept = settings.File("registry");
    {
        platform::CRegistry registry(kept);
        const std::string first = scan(registry);
        EXPECT_NE(first.find(named), std::string::npos) << first;
        EXPECT_NE(first.find(unreadable), std::string::npos) << first;
        const std::string again = scan(registry);
        EXPECT_EQ(again.find(named), std::string::npos) << again;
        EXPECT_NE(again.find(unreadable), std::string::npos) << again;
    }
    {
        platform::CRegistry nextStart(kept);
        EXPECT_EQ(scan(nextStart).find(named), std::string::npos);
        std::ofstream(folder.File("example.eds"), std::ios::binary | std::ios::app) << "; edited\n";
        const std::string changed = scan(nextStart);
        EXPECT_NE(changed.find(named), std::string::npos) << changed;
        EXPECT_EQ(scan(nextStart).find(named), std::string::npos);
    }
    // The page tells it the same way, through the user's own registry.
    std::ofstream(folder.File("example.eds"), std::ios::binary | std::ios::app) << "; edited again\n";
    EXPECT_NE(CCPSPage(CanModel(1, false, true, false), &block, {{}, folder.Path()}).TakeEdsNotice().find(named),
              std::string::npos);
    EXPECT_EQ(CCPSPage(CanModel(1, false, true, false), &block, {{}, folder.Path()}).TakeEdsNotice().find(named),
              std::string::npos);
}

TEST_F(CCPSPageTest, TheUsersDevicesAreListedWithTheShippedOnesAndStandForThoseOfTheirName)
{
    CTestTempDir user;
    std::ofstream(folder.File("drive.eds"), std::ios::binary) << "[DeviceInfo]\nProductName=Shipped drive\n";
    std::ofstream(folder.File("valve.eds"), std::ios::binary) << "[DeviceInfo]\nProductName=Valve\n";
    std::ofstream(user.File("drive.eds"), std::ios::binary) << "[DeviceInfo]\nProductName=My drive\n";
    std::ofstream(user.File("pump.eds"), std::ios::binary) << "[DeviceInfo]\nProductName=Pump\n";
    CCPSPage page(CanModel(1, false, true, false), &block, {user.Path(), folder.Path()});
    std::vector<std::string> products;
    for (const auto& [name, eds] : page.EdsCatalogue())
        products.push_back(name + ": " + eds->ProductName());
    EXPECT_EQ(products, (std::vector<std::string>{"drive.eds: My drive", "pump.eds: Pump", "valve.eds: Valve"}));
    EXPECT_EQ(page.TakeEdsNotice(), "");
}

TEST(CanPortSetting, TheRecordRoundTripsAndRefusesDamage)
{
    structCanPortSetting setting;
    setting.nProtocol[3] = -7;
    setting.Ports[1].FreePort = {7, 0x30, 0x1023, 32767};
    setting.Ports[2].J1939.J1939 = {1, 2, 4001, 0xE5080311, 0xFFE00001};
    setting.Ports[3].Slave.wSettings[2] = 65535;
    // A master with one slave and its maps travels with the record.
    CCommCanOpen& master = setting.Ports[2].Master.Master;
    master.baudRate = 4;
    master.guardTime = 300;
    structSLAVEINFO slave;
    slave.nodeId = slave.nodeCopy = 3;
    slave.txCount = 1;
    slave.txPdo[0].mappedCount = 1;
    slave.txPdo[0].mapping[0] = 0x60000108;
    slave.txPdo[0].accessAddress[0] = 120;
    slave.edsFileName = "io.eds";
    master.slaves.push_back(slave);
    master.rxMap.count = 1;
    master.rxMap.address[0] = 120;
    const std::string bytes = g_fCanPortsBytes(setting);
    structCanPortSetting back;
    ASSERT_TRUE(g_fReadCanPorts(bytes, back));
    EXPECT_EQ(back, setting);
    std::string wrongLayout = bytes;
    wrongLayout[0] = 3;
    for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), bytes + "x", wrongLayout}) {
        structCanPortSetting kept;
        EXPECT_FALSE(g_fReadCanPorts(bad, kept));
        EXPECT_EQ(kept, structCanPortSetting{});
    }
    // A slave count beyond 32 in the master's part is refused whole.
    std::string tooMany = bytes;
    const size_t firstMaster = 2 + 16 + 4 * 32;
    tooMany[firstMaster + 11] = 33;
    structCanPortSetting kept;
    EXPECT_FALSE(g_fReadCanPorts(tooMany, kept));
    EXPECT_EQ(kept, structCanPortSetting{});
}

TEST(CanPortSetting, ARecordWithoutMastersKeepsTheMasters)
{
    structCanPortSetting setting;
    setting.nProtocol[0] = CANPROTOCOL_MASTER;
    std::string bytes = g_fCanPortsBytes(setting).substr(0, 2 + 16 + 4 * 32);
    bytes[0] = 1;
    structCanPortSetting read;
    read.Ports[0].Master.Master.baudRate = 2;
    ASSERT_TRUE(g_fReadCanPorts(bytes, read));
    EXPECT_EQ(read.nProtocol[0], CANPROTOCOL_MASTER);
    EXPECT_EQ(read.Ports[0].Master.Master.baudRate, 2);
}
