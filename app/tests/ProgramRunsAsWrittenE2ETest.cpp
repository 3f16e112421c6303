// The main road of the product, write -> compile -> download -> run, through
// the IDE's own commands against the real simulator Sim over loopback TCP.
// An IL program with contacts and coils, an on-delay timer, a counter,
// set/reset and a data block is built with compile all, downloaded and run;
// the inputs are forced with the element value dialog and the outputs and
// registers are read back through monitoring, beside the IL lines. The
// project's system block makes the PLC load the data block's values at
// STOP->RUN. The road runs for every shipped model, and once more with the
// data centre's byte order forced to the wrong value: then it must fail.

#include "app/tests/SimFrameSupport.h"

#include "docview/CommandIds.h"
#include "app/FrameTransfer.h"
#include "comm/TaskPool.h"
#include "editors/text/InstructionListDoc.h"
#include "editors/text/InstructionListView.h"
#include "editors/text/PLCTextCtrl.h"
#include "app/EditorRegistration.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "model/TextBaseData.h"
#include "model/SoftAddr.h"
#include "online/DebugSet.h"
#include "online/DownLoadSetDlg.h"
#include "online/ProgressDlg.h"
#include "platform/PathUtil.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"
#include "sysblock/GaojishezhiPage.h"
#include "sysblock/SysBlockRecords.h"
#include "tests/support/ShippedModels.h"

#include <gtest/gtest-spi.h>

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

namespace {

using S = QsciScintillaBase;

struct structRoadCase {
    const char* name;
    const char* model;   // the model library's file name
    const char* module;  // the model as the new-project dialog lists it (its module name)
    bool wrongByteOrder; // the data centre's byte order forced to the other value
};

// The program, one instruction a line; the line numbers below are its indexes.
const std::vector<std::string> k_program = {
    "LD X0", "AND X1", "OUT Y0",            // 0-2   Y0 = X0 and X1
    "LD X0", "ANI X1", "OUT Y1",            // 3-5   Y1 = X0 and not X1
    "LD X0", "TON T0 20", "LD T0", "OUT Y2", // 6-9   Y2 two seconds after X0
    "LD X1", "CTU C0 3", "LD C0", "OUT Y3", // 10-13 Y3 after three rising edges of X1
    "LD X1", "SET Y4", "LDI X0", "RST Y4",  // 14-17 Y4 set by X1, reset while X0 is off
    // 18-25: timers that never run, whose presets show the data block's registers.
    "LDI SM0", "TON T10 D100", "LDI SM0", "TON T11 D101", "LDI SM0", "TON T12 D102", "LDI SM0", "TON T13 D103",
};
constexpr int k_nLineY0 = 2, k_nLineY1 = 5, k_nLineTimer = 7, k_nLineY2 = 9, k_nLineCounter = 11, k_nLineY3 = 13,
              k_nLineY4 = 15;
// D100, D101 and the 32-bit 70000 in D102 (high word 1) and D103 (low word 4464).
constexpr const char* k_strDataBlock = "D100 1234 5678 70000\n";

void pump()
{
    platform::CMessagePort::Instance().ProcessPending();
    QApplication::processEvents();
}

void drain() { g_fDrainComm(); }

// The value "name=value" that a line's watch text shows, empty when none.
std::string valueOf(const std::string& text, const std::string& name)
{
    const std::string key = name + "=";
    size_t at = 0;
    while ((at = text.find(key, at)) != std::string::npos) {
        if (at == 0 || text[at - 1] == ' ') {
            const size_t begin = at + key.size();
            return text.substr(begin, text.find(' ', begin) - begin);
        }
        at += key.size();
    }
    return std::string();
}

// A watched value as a number; -1 when it is none.
int numberOf(const std::string& value)
{
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(value);
}

// The IDE with a new IL project of one model, connected to a simulator of that model.
class CRoad {
public:
    explicit CRoad(const structRoadCase& road) : m_case(road) {}
    ~CRoad()
    {
        if (m_pStarted && m_pStarted->Frame()) m_pStarted->Frame()->StopMonitoring();
        CComm::Destroy();
        pump();
        platform::g_fSetPrompter(nullptr);
    }

    // The whole road; every step asserts what the program does.
    void Run()
    {
        ASSERT_NO_FATAL_FAILURE(MakeProject());
        ASSERT_NO_FATAL_FAILURE(Download());
        ASSERT_NO_FATAL_FAILURE(StartRunAndMonitor());
        ASSERT_NO_FATAL_FAILURE(CheckLogic());
    }

    // What the IDE said: message boxes, the communication page and the compile page.
    std::string Said() const { return g_fSaidWithCompile(m_prompter, m_pStarted ? m_pStarted->Frame() : nullptr); }
    bool DownloadReported() const { return m_bDownloadDone; }

private:
    CTarvikApp& App() { return m_pStarted->App(); }
    CMainFrame& Frame() { return *m_pStarted->Frame(); }

    void MakeProject()
    {
        g_fInstallOnlyModelLibrary(m_case.model);
        m_pStarted = std::make_unique<CStartedApp>();
        ASSERT_TRUE(m_pStarted->Started());
        g_fAttachEditors(App());
        platform::g_fSetPrompter(&m_prompter);
        Frame().resize(1400, 1400);
        g_fAnswerNewILProject(App(), m_work.Path(), m_case.module, "Road");
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().ExecuteCommand(cmd::ID_FILE_NEW_PROJECT));
        ASSERT_TRUE(App().IsProjectOpen()) << Said();
        std::string chosen;
        ASSERT_TRUE(App().GetPLCType(chosen));
        ASSERT_EQ(chosen, m_case.module);
        CDCenter& centre = *App().GetDCenter();
        // The compile's flags are the model's.
        ASSERT_EQ(centre.m_nByteOrder, centre.GetModCharacter().Reverse != 0 ? 1 : 0);
        ASSERT_EQ(centre.m_nDBFormat, centre.GetModCharacter().DBCompress != 0 ? 1 : 0);
        if (m_case.wrongByteOrder) centre.m_nByteOrder = centre.m_nByteOrder ? 0 : 1;

        const structFileProp* main = Entry(k_nFileIL, k_nProgMain);
        const structFileProp* block = Entry(k_nFileDataBlock, -1);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(block, nullptr);
        // The new project shows its empty main program: it is read again from the file written here.
        Frame().CloseFileWindow(main->nFileID);
        ASSERT_TRUE(g_fSaveILLines(main->FileName, k_program));
        CDBData data;
        data.SetText(k_strDataBlock);
        ASSERT_TRUE(data.SaveFile(block->FileName));
        // The advanced switch "数据块有效": the data block's D values are loaded at STOP->RUN.
        structSysBlockInfo switches;
        switches.Advanced.bySwitch = CgaojishezhiPage::SWITCH_DATA_BLOCK;
        g_fStoreSysBlockParts(*centre.GetSysBlockInfoPtr(), switches, {SBPART_ADVANCED});
        ASSERT_TRUE(App().SaveCurrentProject());
        m_pDoc = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(main->nFileID));
        ASSERT_NE(m_pDoc, nullptr);
        ASSERT_NE(m_pDoc->GetILView(), nullptr);
        pump();

        // Compile all: the whole image, with the data block and the system block.
        const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
        ASSERT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD", "PLCAPP.DB", "PLCAPP.SSC"}), "") << Said();

        platform::CRegistry registry(m_work.File("registry.txt"));
        ASSERT_TRUE(g_fConnectFrameToSim(Frame(), registry, m_case.model, m_work.File("sim"), m_sim));
    }

    void Download()
    {
        const structDownloadSeen seen = g_fDownloadThroughDialogs(Frame());
        ASSERT_EQ(seen.nProgressShown, 1) << Said();
        // The display model's screens go with the image (and then no persist step follows).
        const bool display = std::string(m_case.module) == "QXNR-4410KG";
        EXPECT_EQ(std::count(seen.steps.begin(), seen.steps.end(), "LCD"), display ? 1 : 0) << Said();
        m_bDownloadDone = true;
        ASSERT_FALSE(g_fAnyLineHas(m_prompter.MessageTexts(), "失败", "")) << "the download failed:\n" << Said();
        ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << "the download failed:\n" << Said();
    }

    void StartRunAndMonitor()
    {
        m_prompter.Push(platform::EnumPromptAnswer::Yes);
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().ExecuteCommand(32843));
        drain();
        ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "运行")) << Said();
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().Action(32893)->isEnabled());
        Frame().Action(32893)->trigger();
        drain();
        ASSERT_EQ(Frame().IsMonitoring(), 1) << Said();
        // Every line of the program on screen, so every line is watched.
        CInstructionListView* view = m_pDoc->GetILView();
        view->GetCtrl()->Send(S::SCI_SETFIRSTVISIBLELINE, 0);
        pump();
        const auto [first, last] = view->VisibleLineRange();
        ASSERT_EQ(first, 0);
        ASSERT_GE(last, static_cast<int>(k_program.size()) - 1);
    }

    // One watch read and redraw: the watch text of every line.
    std::map<int, std::string> Watch()
    {
        EXPECT_TRUE(Frame().MonitorTimers()->Fire(1));
        drain();
        EXPECT_TRUE(Frame().MonitorTimers()->Fire(2));
        pump();
        std::map<int, std::string> lines;
        for (int i = 0; i < static_cast<int>(k_program.size()); ++i)
            lines[i] = m_pDoc->GetILView()->WatchValueText(i);
        return lines;
    }
    // Watches until `done` holds (at most `rounds` reads); the last read.
    std::map<int, std::string> WatchUntil(const std::function<bool(std::map<int, std::string>&)>& done,
                                          int rounds = 400)
    {
        std::map<int, std::string> lines = Watch();
        for (int i = 0; i < rounds && !done(lines); ++i) {
            platform::CMessagePort::Instance().WaitAndProcess(10);
            lines = Watch();
        }
        return lines;
    }
    static bool Is(std::map<int, std::string>& lines, int line, const std::string& name, const std::string& value)
    {
        return valueOf(lines[line], name) == value;
    }
    static std::string Dump(const std::map<int, std::string>& lines)
    {
        std::string out;
        for (const auto& [line, text] : lines) out += std::to_string(line) + ": " + text + "\n";
        return out;
    }

    void Force(const std::string& input, bool on) { g_fForceInput(Frame(), App().GetHWLexer(), input, on); }

    void CheckLogic()
    {
        // Nothing forced: every output off, the data block's registers loaded at STOP->RUN.
        auto lines = WatchUntil([](auto& l) { return !valueOf(l[k_nLineY0], "Y0").empty() && valueOf(l[k_nLineY0], "Y0") != "----"; });
        for (auto [line, y] : std::vector<std::pair<int, const char*>>{
                 {k_nLineY0, "Y0"}, {k_nLineY1, "Y1"}, {k_nLineY2, "Y2"}, {k_nLineY3, "Y3"}, {k_nLineY4, "Y4"}})
            ASSERT_TRUE(Is(lines, line, y, "OFF")) << y << "\n" << Dump(lines) << Said();
        EXPECT_EQ(valueOf(lines[19], "D100"), "1234") << Dump(lines);
        EXPECT_EQ(valueOf(lines[21], "D101"), "5678") << Dump(lines);
        EXPECT_EQ(valueOf(lines[23], "D102"), "1") << Dump(lines);
        EXPECT_EQ(valueOf(lines[25], "D103"), "4464") << Dump(lines);

        // X0 on: Y1 at once, Y2 only once the timer has reached its preset of 20 (two seconds of
        // the simulated PLC's time).
        ASSERT_NO_FATAL_FAILURE(Force("X0", true));
        lines = WatchUntil([](auto& l) { return Is(l, k_nLineY1, "Y1", "ON"); });
        ASSERT_TRUE(Is(lines, k_nLineY1, "Y1", "ON")) << Dump(lines) << Said();
        EXPECT_TRUE(Is(lines, k_nLineY0, "Y0", "OFF")) << Dump(lines);
        EXPECT_TRUE(Is(lines, k_nLineY4, "Y4", "OFF")) << Dump(lines);
        bool sawRunning = false;
        lines = WatchUntil([&sawRunning](auto& l) {
            const int value = numberOf(valueOf(l[k_nLineTimer], "T0"));
            const bool on = Is(l, k_nLineY2, "Y2", "ON");
            // The output never comes on before the timer has reached its preset
            // (the timer's value runs on the millisecond ticks, its contact at the
            // next scan: a value of 20 with Y2 still off is one scan).
            if (on) { EXPECT_GE(value, 20) << "Y2 came on before the preset"; }
            if (!on && value >= 0 && value < 20) sawRunning = true;
            return on;
        }, 1000);
        ASSERT_TRUE(Is(lines, k_nLineY2, "Y2", "ON")) << Dump(lines);
        EXPECT_TRUE(sawRunning) << "Y2 came on at once";
        EXPECT_GE(numberOf(valueOf(lines[k_nLineTimer], "T0")), 20) << Dump(lines);

        // Three rising edges of X1: Y0 follows X1, Y4 is set by the first and holds, the counter counts.
        for (int edge = 1; edge <= 3; ++edge) {
            ASSERT_NO_FATAL_FAILURE(Force("X1", true));
            lines = WatchUntil([](auto& l) { return Is(l, k_nLineY0, "Y0", "ON"); });
            ASSERT_TRUE(Is(lines, k_nLineY0, "Y0", "ON")) << "edge " << edge << "\n" << Dump(lines);
            EXPECT_TRUE(Is(lines, k_nLineY1, "Y1", "OFF")) << Dump(lines);
            EXPECT_TRUE(Is(lines, k_nLineY4, "Y4", "ON")) << Dump(lines);
            EXPECT_EQ(valueOf(lines[k_nLineCounter], "C0"), std::to_string(edge)) << Dump(lines);
            EXPECT_EQ(valueOf(lines[k_nLineY3], "Y3"), edge >= 3 ? "ON" : "OFF") << "edge " << edge << "\n" << Dump(lines);
            ASSERT_NO_FATAL_FAILURE(Force("X1", false));
            lines = WatchUntil([](auto& l) { return Is(l, k_nLineY0, "Y0", "OFF"); });
            ASSERT_TRUE(Is(lines, k_nLineY0, "Y0", "OFF")) << Dump(lines);
            EXPECT_TRUE(Is(lines, k_nLineY1, "Y1", "ON")) << Dump(lines);
            EXPECT_TRUE(Is(lines, k_nLineY4, "Y4", "ON")) << "the set output did not hold\n" << Dump(lines);
        }
        EXPECT_TRUE(Is(lines, k_nLineY3, "Y3", "ON")) << Dump(lines);

        // X0 off: the timer resets and Y4 is reset.
        ASSERT_NO_FATAL_FAILURE(Force("X0", false));
        lines = WatchUntil([](auto& l) { return Is(l, k_nLineY4, "Y4", "OFF"); });
        EXPECT_TRUE(Is(lines, k_nLineY4, "Y4", "OFF")) << Dump(lines);
        EXPECT_TRUE(Is(lines, k_nLineY2, "Y2", "OFF")) << Dump(lines);
        EXPECT_TRUE(Is(lines, k_nLineY1, "Y1", "OFF")) << Dump(lines);
        EXPECT_TRUE(Is(lines, k_nLineY3, "Y3", "ON")) << Dump(lines);
        Frame().UnforceAllElements();
        drain();
    }

    const structFileProp* Entry(int type, int progType)
    {
        for (const structFileProp& e : *App().GetFileList())
            if (e.FileType == type && (progType < 0 || e.ProgType == progType)) return &e;
        return nullptr;
    }

    structRoadCase m_case;
    // The library's results reach the UI thread inside the dialogs' event loops too.
    platform::CQtMessagePortBinding m_binding;
    CTestTempDir m_work;
    platform::CScriptedPrompter m_prompter;
    std::unique_ptr<CStartedApp> m_pStarted;
    structSimProcess m_sim;
    CInstructionListDoc* m_pDoc = nullptr;
    bool m_bDownloadDone = false;
};

class ProgramRunsAsWritten : public ::testing::TestWithParam<structRoadCase> {
protected:
    void SetUp() override { platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id()); }
};

TEST_P(ProgramRunsAsWritten, ForcedInputsGiveTheOutputsTheLogicSays)
{
    const structRoadCase& road = GetParam();
    if (!road.wrongByteOrder) {
        CRoad(road).Run();
        return;
    }
    // With the byte order of the other kind the same road must fail: the
    // simulated PLC refuses the image, and the IDE says so.
    ::testing::TestPartResultArray failures;
    std::string said;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        CRoad wrong(road);
        wrong.Run();
        said = wrong.Said();
    }
    ASSERT_GT(failures.size(), 0) << "the road passed with the wrong byte order";
    bool downloadFailed = false;
    for (int i = 0; i < failures.size(); ++i)
        downloadFailed = downloadFailed || std::string(failures.GetTestPartResult(i).message()).find("the download failed") != std::string::npos;
    EXPECT_TRUE(downloadFailed) << said;
    // The PLC's refusal reached the user.
    EXPECT_NE(said.find("下载失败"), std::string::npos) << said;
}

// Every model the build ships, and one of them with the byte order of the other kind.
std::vector<structRoadCase> RoadCases()
{
    std::vector<structRoadCase> cases;
    for (const shipped::structShippedModel& model : shipped::k_models)
        cases.push_back({model.library, model.library, model.moduleName, false});
    cases.push_back({"QX310KAWrongByteOrder", "QX310KA", "QX310KE", true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, ProgramRunsAsWritten, ::testing::ValuesIn(RoadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
