// A retention range set on the system block's page reaches the compiled
// system block, and the simulated PLC keeps exactly those registers through
// a power cycle: the real Sim is stopped and started again on the same data
// folder, and the registers are read back over loopback TCP.

#include "sim/tests/SimProcess.h"
#include "sim/tests/SimToolLink.h"

#include "TestTempDir.h"
#include "compiler/Compiler.h"
#include "defs/LexerCreater.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/FileProp.h"
#include "model/ILData.h"
#include "model/ModCharacter.h"
#include "model/SysBlockData.h"
#include "platform/AtomicFile.h"
#include "sysblock/SBSet.h"
#include "sysblock/SavePageView.h"
#include "sysblock/SysBlockRegistration.h"

#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <thread>

namespace {

class RetainedRangesE2E : public ::testing::Test, public simtest::CSimToolLink {
protected:
    void SetUp() override
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CErrorCenter::ClearAllMessage();
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
        CComm::m_nPLCVersion = 1;
        g_fRegisterSystemBlockSheet();
        const std::string library = std::string(TARVIK_MODEL_CONFIG_DIR) + "/QX310KA.so";
        ILexerCreater creater;
        ASSERT_TRUE(creater.CreateVKRLexer(library, hw, inst));
        centre.SetHardwareFile(library, hw);
        centre.SetLexer(hw, inst, nullptr);
        structModCharacter features{};
        ASSERT_EQ(hw->GetModCharacter(&features), 1);
        centre.SetModCharacter(features);
        centre.SetProjectPath(dir.File("Demo.tvp"));
    }
    void TearDown() override
    {
        CComm::Destroy();
        CComm::m_nPLCVersion = 0;
        platform::CMessagePort::Instance().ProcessPending();
        registry.reset();
        if (inst)
            inst->ReleaseLexer();
        if (hw)
            hw->ReleaseLexer();
        CErrorCenter::ClearAllMessage();
    }
    std::vector<uint16_t> ReadD(const std::string& start, uint16_t count)
    {
        std::vector<uint16_t> words(count);
        EXPECT_EQ(CComm::ReadSeriesWordElem(start, count, &words, EXECUTE_WAIT, LEVEL_URGENT), 1);
        return words;
    }

    CTestTempDir dir;
    CDCenter centre;
    IHWLexer* hw = nullptr;
    IInstLexer* inst = nullptr;
};

} // namespace

TEST_F(RetainedRangesE2E, ARangeSetOnThePageSurvivesAPowerCycleOfTheSimulator)
{
    // The user keeps D100 to D102 on the retention page and confirms the sheet.
    {
        CSBSet sheet(centre, 0, true);
        auto* page = dynamic_cast<CSavePageView*>(sheet.View(0));
        ASSERT_TRUE(page);
        ASSERT_EQ(sheet.Tabs()->tabText(0), QStringLiteral("保存范围"));
        page->Edit(CSavePage::Field(CSavePage::CLASS_D, 0, 0))->setText("100");
        page->Edit(CSavePage::Field(CSavePage::CLASS_D, 0, 1))->setText("3");
        ASSERT_TRUE(sheet.OnOK());
    }

    // Compile: the project's system block and a small program become the image.
    const std::string sysPath = dir.File("SysCfgInfo.SSC");
    ASSERT_TRUE(centre.GetSysBlockInfoPtr()->SaveFile(sysPath));
    CILData unit;
    unit.SetText("LD X0\nOUT Y0\n");
    const std::string ilPath = dir.File("MAIN.il");
    ASSERT_TRUE(unit.SaveFile(ilPath));
    FilePropList files(2);
    files.front().FileType = k_nFileIL;
    files.front().ProgType = k_nProgMain;
    files.front().FileName = ilPath;
    files.front().Caption = "MAIN";
    files.front().POUID = 0;
    files.back().FileType = k_nFileSysBlock;
    files.back().ProgType = k_nProgNone;
    files.back().FileName = sysPath;
    files.back().Caption = "系统块";
    {
        CCompiler job(&files, 0, CMP_BUILD, &centre);
        std::string said;
        structErrorMessage m;
        const bool built = job.BuildDownloadImage();
        for (int page = 0; page < 6; ++page)
        for (int i = 0; CErrorCenter::GetMessage(i, page, m); ++i)
            said += m.strCode + " " + m.strMessage + " " + m.strArgument + "\n";
        ASSERT_TRUE(built) << said;
    }
    std::string image;
    ASSERT_TRUE(platform::g_fReadWholeFile(dir.File("Release/PLCAPP.SSC"), image));
    // The retention record first, as the PLC reads it: D group 1 from 100, 3 registers.
    ASSERT_GE(image.size(), 24u + 42u);
    EXPECT_EQ(image.substr(24, 2), std::string("\x00\x01", 2));
    EXPECT_EQ(image.substr(24 + 2 + 16 * 2, 4), std::string("\x00\x64\x00\x03", 4));

    // Download to the simulator and fill registers in and beside the range.
    const std::string data = dir.File("simdata");
    {
        simtest::CSimProcess sim({"--port", "0", "--data", data}, TARVIK_MODEL_CONFIG_DIR, dir.File("sim1.err"));
        ASSERT_NE(sim.Port(), 0);
        ASSERT_NO_FATAL_FAILURE(Connect(sim.Port(), dir.File("registry.txt")));
        EXPECT_EQ(CComm::Download(dir.File("ReleaseUncryption/PLCAPP.UCD"), 0x5D, window.Id(), EXECUTE_WAIT,
                                  LEVEL_URGENT), 1);
        EXPECT_EQ(CComm::Download(dir.File("Release/PLCAPP.SSC"), static_cast<EnumCmd>(94), window.Id(),
                                  EXECUTE_WAIT, LEVEL_URGENT), 1);
        auto writes = std::make_unique<CSoftAddrMap>();
        const std::pair<const char*, const char*> values[] = {
            {"D99", "7"}, {"D100", "1111"}, {"D101", "2222"}, {"D102", "3333"}, {"D103", "4444"}};
        for (const auto& [name, value] : values)
            writes->AddElem(Elem(name, softaddr::kWord, value));
        EXPECT_EQ(CComm::WriteElemValue(std::move(writes), window.Id(), nullptr, EXECUTE_WAIT, LEVEL_URGENT), 1);
        EXPECT_EQ(ReadD("D99", 5), (std::vector<uint16_t>{7, 1111, 2222, 3333, 4444}));
        CComm::Destroy();
        ASSERT_TRUE(sim.End()); // power off
    }

    // Power on again on the same data folder: the range is back, its neighbours are not.
    simtest::CSimProcess sim({"--port", "0", "--data", data}, TARVIK_MODEL_CONFIG_DIR, dir.File("sim2.err"));
    ASSERT_NE(sim.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(Connect(sim.Port(), dir.File("registry.txt")));
    EXPECT_EQ(ReadD("D99", 5), (std::vector<uint16_t>{0, 1111, 2222, 3333, 0}));
    CComm::Destroy();
    EXPECT_TRUE(sim.End());
}
