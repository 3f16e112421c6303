// The network page: adding, deleting and renumbering slaves, the grid, the
// bus parameters, the error control and the import of EDS files.

#include "commcfg/canopen/tests/CanOpenPagesFixture.h"
#include "commcfg/EdsFolder.h"
#include "platform/tests/ShownPrompts.h"

#include <fstream>
#include <sstream>

namespace {

using NetworkPage = CanOpenPagesFixture;

TEST_F(NetworkPage, SlavesTakeTheLowestFreeNodeAndTheGridShowsThem)
{
    AddEds("io.eds", DeviceEds("IO block", {}));
    Open();
    int item = TreeItem("io.eds");
    ASSERT_GE(item, 0);
    EXPECT_EQ(sheet->Network().Tree()[item].productName, "IO block");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(sheet->Network().AddSlave(item));
    EXPECT_EQ(Nodes(), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(sheet->Network().DeleteSlave(2));
    EXPECT_EQ(sheet->Network().NetworkGrid().Grid().Row(), 1);
    EXPECT_EQ(sheet->Network().NetworkGrid().Grid().Text(2, 1), "");
    ASSERT_TRUE(sheet->Network().AddSlave(item));
    EXPECT_EQ(Nodes(), (std::vector<int>{1, 2, 3}));
    const CGridModel& g = sheet->Network().NetworkGrid().Grid();
    EXPECT_EQ(g.Rows(), 33);
    EXPECT_EQ(g.Text(2, 0), "2");
    EXPECT_EQ(g.Text(2, 1), "IO block");
    EXPECT_EQ(g.Text(2, 2), "NONE");
    // A file item adds nothing.
    AddEds("bare.eds", "[DeviceInfo]\nVendorNumber=1\n");
    Open();
    EXPECT_FALSE(sheet->Network().AddSlave(TreeItem("bare.eds")));
}

TEST_F(NetworkPage, MovingUpTakesTheLargestFreeIdBelowAndMovesTheCobIds)
{
    AddEds("io.eds", DeviceEds("IO block", {}));
    Open();
    for (int i = 0; i < 4; ++i) sheet->Network().AddSlave(TreeItem("io.eds"));
    sheet->Network().DeleteSlave(2);
    ASSERT_EQ(Nodes(), (std::vector<int>{1, 3, 4}));
    ASSERT_EQ(sheet->Sheet().FindSlave(4)->txPdo[0].cobId, 0x184u);
    ASSERT_TRUE(sheet->Network().MoveUp(4));
    EXPECT_EQ(Nodes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sheet->Sheet().FindSlave(2)->txPdo[0].cobId, 0x182u);
    EXPECT_EQ(sheet->Network().NetworkGrid().Grid().Row(), 2);
    // Nothing free below: nothing moves, row 1 is selected.
    EXPECT_FALSE(sheet->Network().MoveUp(3));
    EXPECT_EQ(sheet->Network().NetworkGrid().Grid().Row(), 1);
    ASSERT_TRUE(sheet->Network().MoveDown(1));
    EXPECT_EQ(Nodes(), (std::vector<int>{2, 3, 4}));
}

TEST_F(NetworkPage, MovingDownTheLastNodeChangesNothing)
{
    AddEds("io.eds", DeviceEds("IO block", {}));
    Open();
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(sheet->Network().AddSlave(TreeItem("io.eds")));
    EXPECT_FALSE(sheet->Network().AddSlave(TreeItem("io.eds")));
    for (int n = 1; n <= 30; ++n) sheet->Network().DeleteSlave(n);
    ASSERT_EQ(Nodes(), (std::vector<int>{31, 32}));
    EXPECT_FALSE(sheet->Network().MoveDown(32));
    EXPECT_FALSE(sheet->Network().MoveDown(31));
    EXPECT_EQ(Nodes(), (std::vector<int>{31, 32}));
}

TEST_F(NetworkPage, ASlaveWithoutEdsDoesNotHideTheSlavesAfterIt)
{
    AddEds("io.eds", DeviceEds("IO block", {}));
    Open();
    for (int i = 0; i < 3; ++i) sheet->Network().AddSlave(TreeItem("io.eds"));
    sheet->Sheet().FindSlave(2)->VendorNumber = 99;
    sheet->Sheet().FindSlave(2)->edsFileName.clear();
    sheet->Network().FillNetworkGrid();
    EXPECT_EQ(sheet->Network().NetworkGrid().Grid().Text(2, 1), "");
    EXPECT_EQ(sheet->Network().NetworkGrid().Grid().Text(3, 1), "IO block");
}

TEST_F(NetworkPage, BusParametersAndTheSheetsOk)
{
    Open();
    EXPECT_EQ(sheet->Network().BaudIndex(), 2);   // code 6, 500 kbit/s
    sheet->Network().OnBaudChanged(7);
    EXPECT_EQ(sheet->Sheet().WorkingCopy().baudRate, 1);
    EXPECT_EQ(sheet->Network().SyncCobIdText(), "0x80");
    int page = 0, row = 0;
    sheet->Network().SyncPeriodText() = "65536";
    EXPECT_FALSE(sheet->Ok(page, row));
    EXPECT_EQ(page, CCanOpenMasterSheet::PAGE_NETWORK);
    EXPECT_EQ(config.baudRate, 6);
    sheet->Network().SyncPeriodText() = "1000";
    ASSERT_TRUE(sheet->Ok(page, row));
    EXPECT_EQ(config.syncPeriod, 1000);
    EXPECT_EQ(config.baudRate, 1);
    EXPECT_TRUE(centre.IsModified());
}

TEST_F(NetworkPage, CancelLeavesTheConfigurationAsItWas)
{
    AddEds("io.eds", DeviceEds("IO block", {}));
    Open();
    sheet->Network().AddSlave(TreeItem("io.eds"));
    sheet->Cancel();
    EXPECT_EQ(config, CCommCanOpen{});
}

TEST_F(NetworkPage, ErrorControlFollowsTheEdsAndTheGuardTimeIsShared)
{
    AddEds("hb.eds", DeviceEds("Heartbeat only", {}, true, false));
    AddEds("both.eds", DeviceEds("Both", {}, true, true));
    Open();
    sheet->Network().AddSlave(TreeItem("hb.eds"));
    sheet->Network().AddSlave(TreeItem("both.eds"));
    sheet->Network().AddSlave(TreeItem("both.eds"));
    int capability = 0;
    EXPECT_EQ(sheet->Network().ErrorControlTarget(5, 1, capability), nullptr);
    structSLAVEINFO* s1 = sheet->Network().ErrorControlTarget(1, 2, capability);
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(capability, 1);
    structSLAVEINFO* s2 = sheet->Network().ErrorControlTarget(2, 1, capability);
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(capability, 3);
    sheet->Network().ApplyErrorControl(*s2, 2, s2->heartbeatTime, 500, 3);
    structSLAVEINFO* s3 = sheet->Sheet().FindSlave(3);
    sheet->Network().ApplyErrorControl(*s3, 2, s3->heartbeatTime, 700, 4);
    sheet->Network().ApplyErrorControl(*s1, 1, 1000, 700, 4);
    EXPECT_EQ(sheet->Network().NetworkGrid().Grid().Text(2, 2), "GUARDTIME");
    EXPECT_EQ(sheet->Network().NetworkGrid().Grid().Text(1, 2), "HEARTBEAT");
    EXPECT_EQ(s1->heartbeatNumber, 1);
    // New objects have no D words until the addresses are assigned.
    int page = 0, row = 0;
    EXPECT_FALSE(sheet->Ok(page, row));
    EXPECT_EQ(page, CCanOpenMasterSheet::PAGE_SYMBOLS);
    EXPECT_EQ(row, 1);
    sheet->Symbols().StartText() = "100";
    prompter.Push(platform::EnumPromptAnswer::Ok);
    ASSERT_TRUE(sheet->Symbols().ResetAddresses());
    ASSERT_TRUE(sheet->Ok(page, row));
    EXPECT_EQ(config.guardTime, 700);
    EXPECT_EQ(config.lifeTimeFactor, 4);
    EXPECT_EQ(config.slaves.front().errorControl, 1);
    EXPECT_EQ(config.slaves.front().heartbeatTime, 1000);
    EXPECT_EQ(config.slaves.back().errorControl, 2);
}

TEST_F(NetworkPage, ImportCopiesIntoTheUsersFolderAndReplacesBySameName)
{
    Open();
    std::string path = WriteFile("elsewhere/dev.eds", DeviceEds("First", {}));
    ASSERT_TRUE(sheet->Network().Import(path));
    ASSERT_EQ(sheet->Network().Tree().size(), 1u);
    EXPECT_EQ(sheet->Network().Tree()[0].productName, "First");
    ASSERT_TRUE(catalogue.count("dev.eds"));
    EXPECT_TRUE(std::filesystem::exists(folder / "user" / "dev.eds"));
    // The shipped folder is never written.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "config"));
    CEdsCfgData* entry = catalogue.at("dev.eds");
    WriteFile("elsewhere/dev.eds", DeviceEds("Second", {}));
    ASSERT_TRUE(sheet->Network().Import(path));
    EXPECT_EQ(sheet->Network().Tree().size(), 1u);
    EXPECT_EQ(catalogue.at("dev.eds"), entry);
    EXPECT_EQ(g_fEdsProductName(entry), "Second");
    EXPECT_TRUE(prompter.MessageTexts().empty());
}

TEST_F(NetworkPage, ImportRefusesTheFoldersThemselvesAndBrokenFilesWithoutHarm)
{
    Open();
    std::string own = WriteFile("user/dev.eds", DeviceEds("Mine", {}));
    std::string roundabout = (folder / "user" / ".." / "user" / "dev.eds").string();
    std::string shipped = WriteFile("config/other.eds", DeviceEds("Shipped", {}));
    for (const std::string& path : {own, roundabout, shipped}) {
        prompter.Clear();
        EXPECT_FALSE(sheet->Network().Import(path));
        ASSERT_EQ(prompter.MessageTexts().size(), 1u);
        EXPECT_EQ(g_fMessageAt(prompter, 0).rfind("文件导入失败", 0), 0u);
    }
    std::ifstream in(own, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), DeviceEds("Mine", {}));
    // A file that is no EDS leaves the folder's file of that name as it was.
    WriteFile("elsewhere/dev.eds", "[broken\n");
    prompter.Clear();
    EXPECT_FALSE(sheet->Network().Import((folder / "elsewhere" / "dev.eds").string()));
    EXPECT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_TRUE(sheet->Network().Tree().empty());
    std::ifstream again(own, std::ios::binary);
    std::stringstream still;
    still << again.rdbuf();
    EXPECT_EQ(still.str(), DeviceEds("Mine", {}));
}

} // namespace

namespace {

TEST_F(NetworkPage, AFileWithoutAProductNameIsNamedFromItsFileAndAdded)
{
    Open();
    std::string text = DeviceEds("X", {});
    text.replace(text.find("ProductName=X\n"), 14, "");
    const std::string path = WriteFile("elsewhere/Pump drive.eds", text);
    ASSERT_TRUE(sheet->Network().Import(path));
    EXPECT_EQ(prompter.MessageTexts(),
              (std::vector<std::string>{"EDS文件“Pump drive.eds”没有[DeviceInfo] ProductName，设备以文件名“Pump drive”命名。"}));
    ASSERT_EQ(sheet->Network().Tree().size(), 1u);
    EXPECT_EQ(sheet->Network().Tree()[0].productName, "Pump drive");
    ASSERT_TRUE(sheet->Network().AddSlave(0));
    EXPECT_EQ(sheet->Network().NetworkGrid().Grid().Text(1, 1), "Pump drive");
}

TEST_F(NetworkPage, ImportTakesAFileByTheRulesTheFolderScanApplies)
{
    Open();
    // A NUL byte: refused now, as the scan at the next start would refuse it.
    std::string text = DeviceEds("Nul", {});
    text.insert(text.find("[1000]"), std::string("; \0\n", 4));
    const std::string path = WriteFile("elsewhere/nul.eds", text);
    EXPECT_FALSE(sheet->Network().Import(path));
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0), "文件导入失败\n\"nul.eds\" is not a text file");
    EXPECT_FALSE(std::filesystem::exists(folder / "user" / "nul.eds"));
    EXPECT_TRUE(sheet->Network().Tree().empty());
    // Whatever the import takes, the scan takes too.
    const std::string good = WriteFile("elsewhere/good.eds", DeviceEds("Good", {}));
    ASSERT_TRUE(sheet->Network().Import(good));
    EdsFileMap scanned;
    const structEdsScan scan = g_fLoadEdsFolders(Folders(), scanned);
    EXPECT_TRUE(scan.Empty()) << scan.Notice();
    EXPECT_EQ(scanned.count("good.eds"), 1u);
}

} // namespace
