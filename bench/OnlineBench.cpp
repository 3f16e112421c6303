// The monitoring and download round trips of the IDE through the library's
// facade, against the FakePLC's element memory over loopback TCP:
// - a watch registration followed by a read, and the read alone (what every
//   monitoring tick queues), of 10 and of 100 words;
// - a download of a 10 KB file in wait mode (bytes per second).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "FakeElemPLC.h"
#include "FakePLC.h"
#include "comm/Comm.h"
#include "comm/CommAlert.h"
#include "comm/ClientSerial.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "model/FileProp.h"
#include "model/MonitElemBuffer.h"
#include "model/SoftAddr.h"
#include "platform/AtomicFile.h"
#include "platform/MessagePort.h"
#include "platform/Registry.h"

namespace {

// The library connected over loopback TCP to a FakePLC with element memory.
class CLoopbackPLC {
public:
    CLoopbackPLC()
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
        CComm::m_nPLCVersion = 1;
        g_fSetCommAlertSink([](unsigned, const std::string&) {});
        m_folder = std::filesystem::temp_directory_path() / ("tarvik-bench-online-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_plc = fakeplc::CFakePLC::ListenTcp();
        m_registry = std::make_unique<platform::CRegistry>((m_folder / "registry.txt").string());
        m_registry->SetDWORD("Software\\Halvex", "SocketPort", m_plc->Port());
        EnumInterfaceType tcp = INTERFACE_TCP_CLIENT;
        CComm::SetInterface(&tcp);
        CComm::GetCommThread()->GetProCPP()->GetClient()->SetRegistry(m_registry.get());
        m_memory.Install(m_responder, 1);
        structSerialInfo settings;
        m_bOpen = CComm::OpenCPPSerialPort(&settings) == 1 && m_plc->WaitConnected();
        if (m_bOpen) m_responder.Attach(*m_plc);
    }
    ~CLoopbackPLC()
    {
        CComm::Destroy();
        EnumInterfaceType serial = INTERFACE_SERIAL;
        CComm::SetInterface(&serial);
        CComm::Destroy();
        g_fSetCommAlertSink({});
        CComm::m_nPLCVersion = 0;
        platform::CMessagePort::Instance().ProcessPending();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    bool Open() const { return m_bOpen; }
    fakeplc::CFakeElemMemory& Memory() { return m_memory; }
    fakeplc::CFakePLCResponder& Responder() { return m_responder; }
    std::string File(const std::string& name) const { return (m_folder / name).string(); }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<fakeplc::CFakePLC> m_plc;
    std::unique_ptr<platform::CRegistry> m_registry;
    fakeplc::CFakeElemMemory m_memory;
    fakeplc::CFakePLCResponder m_responder;
    bool m_bOpen = false;
};

// A watch buffer of words D0 .. D(count-1), with values in the PLC's memory.
std::shared_ptr<CMonitElemBuffer> wordWatch(CLoopbackPLC& link, int count)
{
    CSoftAddrMap list;
    for (int i = 0; i < count; ++i) {
        list.AddElem({"D" + std::to_string(i), "", softaddr::kWord});
        link.Memory().Set(fakeplc::CFakeElemMemory::Plain(9, i), static_cast<uint32_t>(i * 7));
    }
    auto buffer = std::make_shared<CMonitElemBuffer>();
    buffer->WriteMonitBuf(&list, 0);
    return buffer;
}

void BM_WatchRegisterAndRead(benchmark::State& state)
{
    CLoopbackPLC link;
    if (!link.Open()) {
        state.SkipWithError("no loopback link");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    auto buffer = wordWatch(link, count);
    platform::CRecordingTarget window;
    for (auto _ : state) {
        if (CComm::WriteWatchElem(0, k_nProgNone, buffer, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL) != 1
            || CComm::ReadWatchElemValue(buffer, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL) != 1) {
            state.SkipWithError("watch exchange failed");
            break;
        }
    }
    state.counters["words"] = count;
}
BENCHMARK(BM_WatchRegisterAndRead)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WatchRead(benchmark::State& state)
{
    CLoopbackPLC link;
    if (!link.Open()) {
        state.SkipWithError("no loopback link");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    auto buffer = wordWatch(link, count);
    platform::CRecordingTarget window;
    if (CComm::WriteWatchElem(0, k_nProgNone, buffer, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL) != 1) {
        state.SkipWithError("watch registration failed");
        return;
    }
    for (auto _ : state) {
        if (CComm::ReadWatchElemValue(buffer, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL) != 1) {
            state.SkipWithError("watch read failed");
            break;
        }
    }
    // The values arrived in the buffer.
    CSoftAddrMap values;
    buffer->ReadMonitBuf(&values);
    const structSoftAddr* last = values.Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D" + std::to_string(count - 1)));
    if (!last || last->strValue != std::to_string((count - 1) * 7)) state.SkipWithError("wrong values read");
    state.counters["words"] = count;
}
BENCHMARK(BM_WatchRead)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DownloadFile(benchmark::State& state)
{
    CLoopbackPLC link;
    if (!link.Open()) {
        state.SkipWithError("no loopback link");
        return;
    }
    fakeplc::CFakePLCResponder::structCommand command;
    command.bReceivesData = true;
    link.Responder().Define(93, command);
    const size_t size = static_cast<size_t>(state.range(0));
    std::string content(size, '\0');
    for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 37 + 11);
    const std::string path = link.File("PLCAPP.UCD");
    if (!platform::g_fWriteFileAtomic(path, content)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    platform::CRecordingTarget window;
    for (auto _ : state) {
        if (CComm::Download(path, 93, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL) != 1) {
            state.SkipWithError("download failed");
            break;
        }
        // The transfer notice of each download.
        platform::CMessagePort::Instance().ProcessPending();
        window.Clear();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_DownloadFile)->Arg(10240)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
