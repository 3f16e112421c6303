#pragma once
// The commands that hand work to programs and libraries beside the IDE:
// working with the simulator (33112: the link switched to the simulator host
// Sim over loopback TCP, Sim started when nothing answers), the power budget
// tool (33103, the program Power) and the temperature-controller tool
// (33119, the library kelvo, loaded by name). None waits for what it starts.
// The simulator started here lives no longer than its use: leaving the
// simulation ends it, so that entering again starts a fresh one, and so do
// the end of these commands (the IDE's exit) and the IDE's crash. A model
// whose images the simulator cannot run is not simulated: the command says
// why.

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
    // A freshly started host is given this many connection tries, 100 ms apart.
    static constexpr int k_nSimConnectTries = 50;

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
    // The TCP client link's notice (WM_USER+500): 1 connected, 0 closed.
    void OnTcpClientLink(int connected);

    // The program and arguments that start the simulator for the project's model.
    std::string SimProgram() const;
    std::vector<std::string> SimArguments(const std::string& moduleName) const;

    // The process id of the simulator these commands started and that still runs, or 0.
    int SimProcess() const { return m_nSimPid; }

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
    // False, after saying why, when the simulator cannot run the images of
    // the project's model (module: its module name).
    bool simulatorRuns(CDCenter& data, const std::string& module) const;

    IOnlineFrame& m_frame;
    ILinkControl& m_link;
    ProcessStarter m_starter;
    std::string m_strProgramDir;
    int m_nSimPid = 0;
};
