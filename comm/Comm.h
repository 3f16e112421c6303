#pragma once
// The communication library's face: static operations that choose the
// protocol and the interface, hand over the link settings, open and close
// the link, queue commands for the one worker thread and end the library.
// Every command operation creates its command object and ends in
// RunCommThread: in wait mode it returns the command's result (or 62352
// when refused or when the wait ran out), in post mode 0 once queued.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "CommTypes.h"
#include "model/SettingsTypes.h"
#include "platform/MessagePort.h"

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
    static BOOL ClearWatchCommand();
    static void Destroy();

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
