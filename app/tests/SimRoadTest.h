#pragma once
// The base of the road tests that start the IDE with the model library
// QX310KA only, make a new project through the File menu's own command and
// then work it against the real simulator.

#include "SimFrameSupport.h"

#include "app/EditorRegistration.h"
#include "comm/Comm.h"
#include "model/ErrorCenter.h"
#include "model/MonitElemBuffer.h"
#include "model/SoftAddr.h"

#include <QElapsedTimer>

#include <functional>
#include <map>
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

// Reads the PLC's elements over the IDE's link, as a road test checks what
// the PLC computed.
class CPLCElementReader {
protected:
    // The value text of each name.
    std::map<std::string, std::string> Values(const std::vector<structSoftAddr>& list)
    {
        auto buffer = std::make_shared<CMonitElemBuffer>();
        CSoftAddrMap map;
        for (const structSoftAddr& r : list) map.AddElem(r);
        buffer->WriteMonitBuf(&map, 0);
        std::map<std::string, std::string> byName;
        if (CComm::WriteWatchElem(0, EnumProgType{}, buffer, m_window.Id(), EXECUTE_WAIT, LEVEL_URGENT) != 1 ||
            CComm::ReadWatchElemValue(buffer, m_window.Id(), EXECUTE_WAIT, LEVEL_URGENT) != 1)
            return byName;
        CSoftAddrMap values;
        buffer->ReadMonitBuf(&values);
        for (const auto& [key, r] : values)
            if (r && r->nValid) byName[r->strName] = r->strValue;
        return byName;
    }
    // Bit elements as 0/1 digits ("?" for one without a value).
    std::string Read(const std::vector<std::string>& names)
    {
        std::vector<structSoftAddr> list;
        for (const std::string& name : names) list.push_back({name, "", softaddr::kBool});
        const auto byName = Values(list);
        std::string out;
        for (const std::string& name : names) {
            auto it = byName.find(name);
            out += it == byName.end() ? "?" : it->second == "ON" ? "1" : "0";
        }
        return out;
    }
    // Reads again until the bits show `expected` (bounded); the last read.
    std::string ReadUntil(const std::vector<std::string>& names, const std::string& expected, int rounds = 400)
    {
        std::string seen = Read(names);
        for (int i = 0; i < rounds && seen != expected; ++i) {
            platform::CMessagePort::Instance().WaitAndProcess(5);
            seen = Read(names);
        }
        return seen;
    }
    // A word element once it shows `expected` (bounded); the last value read.
    std::string WordUntil(const std::string& name, const std::string& expected)
    {
        std::string seen;
        for (int i = 0; i < 400 && seen != expected; ++i) {
            if (i) platform::CMessagePort::Instance().WaitAndProcess(5);
            seen = Values({{name, "", softaddr::kWord}})[name];
        }
        return seen;
    }

    platform::CRecordingTarget m_window{platform::CMessagePort::Instance(),
                                        [](const platform::CRecordingTarget::Record&) { return platform::LRESULT{0}; }};
};
