#pragma once
// The communication library's face: static operations that choose the
// protocol and the interface, hand over the link settings, open and close
// the link, queue commands for the one worker thread and end the library.
// Every command operation creates its command object and ends in
// RunCommThread: in wait mode it returns the command's result (or 62352
// when refused or when the wait ran out, 62353 when the user gave the wait
// up), in post mode 0 once queued.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include <string>
#include <vector>

#include "CommRecords.h"
#include "CommTypes.h"
#include "model/SettingsTypes.h"
#include "platform/MessagePort.h"

class CMonitElemBuffer;
class CSoftAddrMap;
class CTaskPool;
class CVirtualCmd;
class CXThread;

using BOOL = int;

class CComm {
public:
    virtual ~CComm();

    // The singleton; null until the first operation and after Destroy.
    static std::atomic<CComm*> m_communicate;
    // The command-code set of the connected PLC: 1, 2, or 0 when unknown.
    static std::atomic<int32_t> m_nPLCVersion;

    static void SetProtocal(const EnumProtocalType* type);
    static void SetInterface(const EnumInterfaceType* type);
    static void SetCommunicatCPPCfg(const structSerialInfo* settings, platform::TargetId window);
    static BOOL OpenCPPSerialPort(const structSerialInfo* settings);
    static BOOL CloseCPPSerialPort();
    // Modbus RTU: the master takes a copy of the settings (without opening),
    // opens its medium with a copy of the record, or closes it.
    static void SetCommunicatModbusCfg(const structMSerialInfo* settings, platform::TargetId window);
    static BOOL OpenModbusSerialPort(const structMSerialInfo* settings);
    static BOOL CloseModbusSerialPort();
    static BOOL ClearWatchCommand();
    // The transfers queued for the window are given up (the user cancelled
    // them): none of those still waiting is sent, the running one ends at its
    // next step, and none of them answers any more.
    static void GiveUpTransfers(platform::TargetId window);
    // While held, commands do not reopen a closed link and fail at once with
    // 4 (not open); an explicit open lifts the hold.
    static void HoldLinkReopen(bool hold);
    static void Destroy();

    // --- PLC commands. Each ends with the execute mode and the level. ---
    // Transfers: WM_USER+106 (result, code) to the window, which is required
    // (and so is the upload's path). The download reads its file when it runs.
    static int32_t Download(const std::string& path, EnumCmd code, platform::TargetId window, EnumExecuteMode mode,
                            EnumCommandLevel level);
    static int32_t Upload(const std::string& path, EnumCmd code, platform::TargetId window, EnumExecuteMode mode,
                          EnumCommandLevel level);
    static int32_t ProgramValidate(structProgramCheck* record, EnumCmd code, EnumExecuteMode mode,
                                   EnumCommandLevel level);
    static int32_t SendCardDataToPlc(uint8_t argument, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t SendPlcDataToCard(uint8_t argument, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t ClearStorageCard(uint8_t argument, EnumExecuteMode mode, EnumCommandLevel level);

    // Elements. The watch buffer is shared with the library for as long as a
    // command holds it. Writes, forces and releases take both maps and hand
    // them back with their structElemCmdResult (WM_USER+203).
    static int32_t ReadWatchElemValue(std::shared_ptr<CMonitElemBuffer> buffer, platform::TargetId window,
                                      EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t WriteWatchElem(uint8_t unit, EnumProgType kind, std::shared_ptr<CMonitElemBuffer> buffer,
                                  platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t ReadElemValue(CSoftAddrMap* map, platform::TargetId window, EnumExecuteMode mode,
                                 EnumCommandLevel level);
    static int32_t WriteElemValue(std::unique_ptr<CSoftAddrMap> elements, platform::TargetId window,
                                  std::unique_ptr<CSoftAddrMap> second, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t Force(std::unique_ptr<CSoftAddrMap> elements, platform::TargetId window,
                         std::unique_ptr<CSoftAddrMap> second, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t Unforce(std::unique_ptr<CSoftAddrMap> elements, platform::TargetId window,
                           std::unique_ptr<CSoftAddrMap> second, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t ReadFouceElemTable(CSoftAddrMap* map, EnumExecuteMode mode, EnumCommandLevel level);
    // count: the words to read; on success the words stored.
    static int32_t ReadSeriesWordElem(const std::string& start, uint16_t& count, std::vector<uint16_t>* words,
                                      EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t RdMultiWord(const std::string& start, uint16_t count, std::vector<uint16_t>* words,
                               EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t WrtMultiWord(const std::string& start, uint16_t count, std::vector<uint16_t>* words,
                                EnumExecuteMode mode, EnumCommandLevel level);

    // State, information and settings.
    static int32_t GetVKRState(EnumPLCState* state, platform::TargetId window, EnumExecuteMode mode,
                               EnumCommandLevel level);
    static int32_t GetVKRInfo(structPLCInfo* info, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t GetMDIInfo(structMDIInfo* info, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t GetVKRClock(structPLCTime* time, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t SetVKRClock(const structPLCTime* time, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t CheckPassword(EnumCmd code, const std::string& text, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t SettingPassword(EnumCmd code, const std::string& oldText, const std::string& newText,
                                   EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t SettingCardPsw(EnumCmd code, const std::string& text, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t SettingSerialBaud(uint16_t baud, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t SingleCommand(EnumCmd code, platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level);
    // buffer: the bytes to send, and room for 240 bytes of reply.
    static int32_t ExtendCommSend(uint8_t* buffer, uint16_t length, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t ExtendCommRev(uint8_t* buffer, EnumExecuteMode mode, EnumCommandLevel level);

    // The modem: dial and hang up (post mode: WM_USER+207 (133 or 134, result)
    // to the window), one AT command line, the carrier state. Results: 0
    // success, -1 link not open, -2 no success, -3 no dial tone.
    static int32_t ATDial(const std::string& number, platform::TargetId window, EnumExecuteMode mode,
                          EnumCommandLevel level);
    static int32_t ATHangUp(platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t ATCmdSend(const std::string& line, EnumExecuteMode mode, EnumCommandLevel level);
    static int32_t ATIsConnected(EnumExecuteMode mode, EnumCommandLevel level);

    // Queues a command, wakes the worker and, in wait mode, waits for it.
    static int32_t RunCommThread(std::shared_ptr<CVirtualCmd> command);

    // The waits of the library (for tests and diagnostics); kept across Destroy.
    static void SetTimings(const structCommTimings& timings);
    static structCommTimings GetTimings();

    // The protocol version that PLC information gives (product code,
    // firmware version), starting from the current one.
    static int32_t PLCVersionFor(int productCode, int firmwareVersion, int32_t current);
    // Sets m_nPLCVersion from a PLC information reply.
    static void UpdatePLCVersion(int productCode, int firmwareVersion);

    // The worker and its queue (for the command operations and for tests);
    // null when the library could not start.
    static CXThread* GetCommThread();
    static CTaskPool* GetTaskPool();

private:
    CComm();
    static CComm* Instance();

    std::shared_ptr<CTaskPool> m_pool;
    std::unique_ptr<CXThread> m_thread;

    static std::mutex s_instanceMutex;
    static structCommTimings s_timings;
};
