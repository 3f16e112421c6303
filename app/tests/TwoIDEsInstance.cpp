// One of two IDEs of one user on one machine, for the road test of both
// simulating at once (TwoIDEsRoadTest.cpp starts this program twice). It
// makes its own project, enters the simulation with the IDE's command,
// downloads, runs and monitors its program, and checks through its
// monitoring, while the other IDE does the same, that its simulated PLC runs
// its own program and its link stays. The two meet through flag files in a
// shared folder.
//
// Environment: TARVIK_TWO_IDE_ROLE ("A" first, "B" second),
// TARVIK_TWO_IDE_DIR (the flags, and what each reports: <role>.pid and
// <role>.port of its simulator), TARVIK_TWO_IDE_PORT (the configured port of
// both), TARVIK_SHARED_TEST_HOME (the user's folders, shared).

#include "SimRoadTest.h"
#include "TwoIDEsFlags.h"

#include "editors/text/InstructionListDoc.h"
#include "editors/text/InstructionListView.h"
#include "editors/text/PLCTextCtrl.h"
#include "model/ILData.h"
#include "online/ProcessPorts.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "project/ProjCenter.h"



namespace {

using S = QsciScintillaBase;

std::string env(const char* name) { return g_fTwoIDEEnv(name); }

class TwoIDEInstance : public CSimRoadTest {
protected:
    void Raise(const std::string& name) const { g_fTwoIDERaise(name); }
    void Report(const std::string& name, int value) const { g_fTwoIDERaise(name, std::to_string(value)); }
    // Two IDEs and two simulators share the machine: each waits longer than a road test alone.
    static constexpr int k_nBothAtOnceMs = 60000;
    bool WaitFor(const std::string& flag) const
    {
        return Until([&] { return std::filesystem::exists(g_fTwoIDEFlag(flag)); }, 120000);
    }
    std::string Value(int line, const std::string& name) const
    {
        const std::string text = m_pDoc->GetILView()->WatchValueText(line);
        const size_t at = text.find(name + "=");
        if (at == std::string::npos) return {};
        const size_t begin = at + name.size() + 1;
        return text.substr(begin, text.find(' ', begin) - begin);
    }
    // Both outputs as this IDE's own program sets them.
    bool OwnOutputs() const
    {
        return Value(1, "Y0") == (m_bFirst ? "ON" : "OFF") && Value(3, "Y1") == (m_bFirst ? "OFF" : "ON");
    }
    size_t Lines(const std::string& code)
    {
        const std::vector<std::string> lines = g_fCommLines(Frame());
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(code) != std::string::npos; }));
    }

    platform::CQtMessagePortBinding m_binding;
    CInstructionListDoc* m_pDoc = nullptr;
    bool m_bFirst = env("TARVIK_TWO_IDE_ROLE") == "A";
    int m_nSimPid = 0;
};

} // namespace

TEST_F(TwoIDEInstance, SimulatesItsOwnProgramWhileTheOtherDoesTheSame)
{
    const std::string role = env("TARVIK_TWO_IDE_ROLE");
    ASSERT_TRUE(role == "A" || role == "B");
    const std::string other = m_bFirst ? "B" : "A";
    // The second IDE starts once the first simulates on the configured port.
    if (!m_bFirst) { ASSERT_TRUE(WaitFor("A.simulating")); }

    ASSERT_NO_FATAL_FAILURE(StartWithNewProject("Line" + role, 1));
    const structFileProp* main = Entry(k_nFileIL, k_nProgMain);
    ASSERT_NE(main, nullptr);
    Frame().CloseFileWindow(main->nFileID);
    // The first IDE's program sets Y0, the second's Y1.
    CILData program;
    program.SetText(m_bFirst ? "LD SM0\nOUT Y0\nLDI SM0\nOUT Y1\n" : "LDI SM0\nOUT Y0\nLD SM0\nOUT Y1\n");
    ASSERT_TRUE(program.SaveFile(main->FileName));
    ASSERT_TRUE(App().SaveCurrentProject());
    m_pDoc = dynamic_cast<CInstructionListDoc*>(App().OpenFileByID(main->nFileID));
    ASSERT_NE(m_pDoc, nullptr);
    const std::string release = App().GetProjCenter()->GetSubFolderPath(62214);
    ASSERT_EQ(g_fCompileAllFrame(Frame(), release, {"PLCAPP.UCD"}), "") << Said();

    // The simulator command, both IDEs configured for the same port.
    const int configured = std::atoi(env("TARVIK_TWO_IDE_PORT").c_str());
    ASSERT_GT(configured, 0);
    platform::CRegistry::CurrentUser().SetDWORD("Software\\Halvex", "SocketPort", static_cast<uint32_t>(configured));
    Frame().SetToolProcessStarter([this](const std::string& p, const std::vector<std::string>& a, int* pid) {
        const bool started = g_fStartChildProcess(p, a, pid);
        if (started && pid) m_nSimPid = *pid;
        return started;
    });
    Frame().UpdateCommandUI();
    ASSERT_TRUE(Frame().Action(33112)->isEnabled());
    Frame().Action(33112)->trigger();
    ASSERT_TRUE(Until([&] { return Lines("W2007") == 1; }, k_nBothAtOnceMs)) << Said();
    ASSERT_GT(m_nSimPid, 0);
    Report(role + ".pid", m_nSimPid);
    Report(role + ".port", g_fListeningPortOf(m_nSimPid));
    if (m_bFirst) Raise("A.simulating");
    else EXPECT_EQ(Lines("W2016"), 1u) << "the taken port was not said\n" << Said();

    // Download, run, monitor.
    const structDownloadSeen seen = g_fDownloadThroughDialogs(Frame());
    ASSERT_EQ(seen.nProgressShown, 1) << Said();
    ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "下载")) << Said();
    ASSERT_NO_FATAL_FAILURE(RunAndMonitor());
    m_pDoc->GetILView()->GetCtrl()->Send(S::SCI_SETFIRSTVISIBLELINE, 0);
    ASSERT_TRUE(Until([&] { return OwnOutputs(); }, k_nBothAtOnceMs)) << Value(1, "Y0") << " " << Value(3, "Y1") << "\n" << Said();
    Raise(role + ".running");

    // Both run at once: the other one's download and run change nothing here.
    ASSERT_TRUE(WaitFor(other + ".running")) << Said();
    // A few more reads of this IDE's simulator after the other began to run.
    const std::shared_ptr<CMonitElemBuffer>& buffer = Frame().MonitorControl()->GetMonitBuffer();
    const unsigned reads = buffer->GetValueWrites();
    ASSERT_TRUE(Until([&] { return buffer->GetValueWrites() >= reads + 5; }, k_nBothAtOnceMs)) << Said();
    EXPECT_TRUE(OwnOutputs()) << Value(1, "Y0") << " " << Value(3, "Y1") << "\n" << Said();
    EXPECT_EQ(Frame().IsMonitoring(), 1);
    EXPECT_EQ(Lines("W2009"), 0u) << Said();
    EXPECT_TRUE(g_fProcessRunning(m_nSimPid));
    Raise(role + ".checked");
    // Neither leaves before both have checked.
    ASSERT_TRUE(WaitFor(other + ".checked")) << Said();
    Frame().StopMonitoring();
    Frame().UpdateCommandUI();
    Frame().Action(33112)->trigger();
    EXPECT_TRUE(Until([&] { return Lines("W2013") == 1; }, k_nBothAtOnceMs)) << Said();
}
