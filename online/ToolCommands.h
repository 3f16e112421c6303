#pragma once
// The commands that hand work to programs and libraries beside the IDE:
// working with the simulator (33112: the IDE starts its own simulator host
// Sim and switches the link to it over loopback TCP), the power budget tool
// (33103, the program Power) and the temperature-controller tool (33119, the
// library kelvo, loaded by name). None waits for what it starts.
//
// The IDE only ever talks to the simulator it started: it connects to the
// port on which its own Sim process listens (read from the process table),
// never to whatever answers on the configured port, so two IDEs on one
// machine each simulate their own project. Sim is asked for the configured
// port first and, when another program holds that port, for a free one.
// The simulator started here lives no longer than its use: leaving the
// simulation ends it, so that entering again starts a fresh one, and so do
// the end of these commands (the IDE's exit) and the IDE's crash. A link
// that drops while the simulator still runs (another tool took it) leaves
// the simulator running: entering again rejoins it. After a lost link the
// interface goes back to the one chosen before, but nothing is sent on it
// until the user chooses a link again. A model whose images the simulator
// cannot run is not simulated: the command says why.

#include "online/ProcessLauncher.h"

#include <functional>
#include <string>
#include <vector>

class CDCenter;
class ILinkControl;
class IOnlineFrame;

class CToolCommands {
public:
    static constexpr const char* k_strSimOperation = "运行";

    // starter: how a program is started (default g_fStartProcess); programDir:
    // the folder of Sim and Power (default the IDE's own folder).
    CToolCommands(IOnlineFrame& frame, ILinkControl& link, ProcessStarter starter = nullptr,
                  std::string programDir = std::string());
    ~CToolCommands();
    CToolCommands(const CToolCommands&) = delete;
    CToolCommands& operator=(const CToolCommands&) = delete;

    // 33112. stopOnlineModify and stopMonitoring run the frame's online
    // modify and monitor commands when leaving while they are on.
    void OnSimulate(const std::function<void()>& stopOnlineModify, const std::function<void()>& stopMonitoring);
    bool CanSimulate() const;
    bool IsSimulating() const;
    // The project closes: the simulation made for it ends with it (its
    // simulator runs that project's model and flash image), without a word
    // in the output pane, which belongs to the next project. dropOnlineState
    // ends monitoring and online modify without a word to the PLC.
    void OnProjectClosed(const std::function<void()>& dropOnlineState);
    // The TCP client link's notice (WM_USER+500): 1 connected, 0 closed.
    // dropOnlineState ends monitoring and online modify without a word to
    // the PLC when the simulator link is lost.
    void OnTcpClientLink(int connected, const std::function<void()>& dropOnlineState = {});

    // The program and arguments that start the simulator for the project's
    // model on a port (0: a free one), with its flash image in the
    // project's own folder of the user data.
    std::string SimProgram() const;
    std::vector<std::string> SimArguments(const std::string& moduleName, int port) const;
    // The folder of the simulated PLC's flash image for the open project ("" without a project).
    std::string SimDataFolder() const;

    // The process id of the simulator these commands started and that still runs, or 0.
    int SimProcess() const { return m_nSimPid; }
    // The port of that simulator, or 0.
    int SimPort() const { return m_nSimPort; }
    // How the port a process listens on is found (tests of starters without a process replace it).
    void SetPortFinder(std::function<int(int pid)> finder) { m_fnPortOf = std::move(finder); }
    // How long a started simulator may take to listen.
    static constexpr int k_nSimListenWaitMs = 10000;

    // 33103. Allowed only while the program is there; its name is k_strPowerProgram.
    void OnPowerBudget();
    bool CanPowerBudget() const;
    bool HasPowerProgram() const;
    static constexpr const char* k_strPowerProgram = "Power";

    // 33119. saveProject saves the open project (false: no project or failed).
    void OnTemperatureTool(const std::function<bool()>& saveProject);
    bool CanTemperatureTool() const;
    // With port 0 on QXbus mode 16 (station 0), the first element in the
    // cross reference that lies in the exchange space of that mode
    // (D7500-D7755, M1400-M1911); "" when there is none or no such mode.
    static std::string QxbusMode16Conflict(CDCenter& data);
    // The library's file name.
    static constexpr const char* k_strKelvoLibrary = "libkelvo.so";

private:
    void restoreSaved();
    void endSim();
    // Closes the simulator link, ends the simulator and goes back to the serial
    // link; false, and nothing changed, when the link did not close (unless evenIfOpen).
    bool quitSim(bool evenIfOpen);
    // The port of the simulator these commands run, started when none runs; 0 when none could be had.
    int ownSimulator();
    // Starts Sim on the port and waits until it listens: its port, 0 when
    // it ended first or listens on another (the port was taken), -1 when it
    // could not be started, never listened or the user gave the wait up.
    int startSim(const std::string& module, int port);
    // False, after saying why, when the simulator cannot run the images of
    // the project's model (module: its module name).
    bool simulatorRuns(CDCenter& data, const std::string& module) const;

    IOnlineFrame& m_frame;
    ILinkControl& m_link;
    ProcessStarter m_starter;
    std::string m_strProgramDir;
    std::function<int(int pid)> m_fnPortOf;
    int m_nSimPid = 0;
    int m_nSimPort = 0;
};
