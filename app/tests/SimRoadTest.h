#pragma once
// The base of the road tests that start the IDE with the model library
// QX310KA only, make a new project through the File menu's own command and
// then work it against the real simulator.

#include "SimFrameSupport.h"

#include "app/EditorRegistration.h"
#include "model/ErrorCenter.h"

#include <QElapsedTimer>

#include <functional>
#include <thread>

// Runs what is waiting for the UI thread: posted messages, then Qt's events.
inline void g_fPumpUI()
{
    platform::CMessagePort::Instance().ProcessPending();
    QApplication::processEvents();
}

class CSimRoadTest : public ::testing::Test {
protected:
    void SetUp() override { platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id()); }
    void TearDown() override
    {
        if (m_pStarted && m_pStarted->Frame()) EndOnline(*m_pStarted->Frame());
        CComm::Destroy();
        g_fPumpUI();
        platform::g_fSetPrompter(nullptr);
    }
    // What a test leaves running with the PLC ends here.
    virtual void EndOnline(CMainFrame& frame) { frame.StopMonitoring(); }

    CTarvikApp& App() { return m_pStarted->App(); }
    CMainFrame& Frame() { return *m_pStarted->Frame(); }
    // What the IDE said: the message boxes, the communication page and the compile page.
    std::string Said() const { return g_fSaidWithCompile(m_prompter, m_pStarted ? m_pStarted->Frame() : nullptr); }
    // The program's events (the frame's own timers among them) until done holds, within a bound.
    static bool Until(const std::function<bool()>& done, int limitMs = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < limitMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            platform::CMessagePort::Instance().WaitAndProcess(5);
        }
        return done();
    }
    // The first project entry of a file type and program kind (any kind for -1).
    const structFileProp* Entry(int type, int progType)
    {
        for (const structFileProp& e : *App().GetFileList())
            if (e.FileType == type && (progType < 0 || e.ProgType == progType)) return &e;
        return nullptr;
    }
    // The IDE started and a new project "name" made with the default editor
    // (0 ladder, 1 instruction list, 2 SFC) in the test's folder.
    void StartWithNewProject(const std::string& name, int editor, QSize frameSize = QSize(1400, 1400))
    {
        g_fInstallOnlyModelLibrary("QX310KA");
        m_pStarted = std::make_unique<CStartedApp>();
        ASSERT_TRUE(m_pStarted->Started());
        g_fAttachEditors(App());
        platform::g_fSetPrompter(&m_prompter);
        Frame().resize(frameSize);
        g_fAnswerNewILProject(App(), m_work.Path(), "QX310KE", name, editor);
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().ExecuteCommand(cmd::ID_FILE_NEW_PROJECT));
        ASSERT_TRUE(App().IsProjectOpen()) << Said();
    }

    // The run command answered Yes: the PLC runs what was downloaded.
    void RunPLC()
    {
        m_prompter.Push(platform::EnumPromptAnswer::Yes);
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().ExecuteCommand(32843));
        g_fDrainComm();
        ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(Frame()), "W2001", "运行")) << Said();
    }
    // The PLC run and the monitor started from the toolbar's command.
    void RunAndMonitor()
    {
        ASSERT_NO_FATAL_FAILURE(RunPLC());
        Frame().UpdateCommandUI();
        ASSERT_TRUE(Frame().Action(32893)->isEnabled());
        Frame().Action(32893)->trigger();
        g_fDrainComm();
        ASSERT_EQ(Frame().IsMonitoring(), 1) << Said();
    }

    CTestTempDir m_work;
    platform::CScriptedPrompter m_prompter;
    std::unique_ptr<CStartedApp> m_pStarted;
    structSimProcess m_sim;
};
