// Download throughput of the frame protocol against the FakePLC peer: over
// loopback TCP, and over a pty paced like a serial line. The counters give
// bytes per second and, for the paced lines, the share of the line rate.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "FakePLC.h"
#include "comm/ProCPP.h"
#include "platform/Registry.h"

namespace {

void download(benchmark::State& state, CProCPP& protocol, size_t size, int baud)
{
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i);
    for (auto _ : state) {
        if (protocol.ExecCommand(0x5D, data.data(), data.size(), 3, true) != 1) {
            state.SkipWithError("download failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    if (baud > 0) {
        state.counters["line_share"] = benchmark::Counter(static_cast<double>(state.iterations() * size) * 10.0 / baud,
                                                          benchmark::Counter::kIsRate);
    }
}

void BM_DownloadTcp(benchmark::State& state)
{
    auto plc = fakeplc::CFakePLC::ListenTcp();
    fakeplc::CFakePLCResponder responder;
    fakeplc::CFakePLCResponder::structCommand command;
    command.bReceivesData = true;
    responder.Define(0x5D, command);
    responder.Attach(*plc);
    auto file = std::filesystem::temp_directory_path() / ("tarvik-bench-registry-" + std::to_string(::getpid()));
    platform::CRegistry registry(file.string());
    registry.SetDWORD("Software\\Halvex", "SocketPort", plc->Port());
    CProCPPBuffer buffer;
    CProCPP protocol(&buffer);
    protocol.SetInterface(INTERFACE_TCP_CLIENT);
    protocol.GetClient()->SetRegistry(&registry);
    structSerialInfo s;
    protocol.OpenWith(&s);
    download(state, protocol, static_cast<size_t>(state.range(0)), 0);
    protocol.CloseCurrent();
    std::filesystem::remove(file);
}
BENCHMARK(BM_DownloadTcp)->Arg(10240)->Arg(65535)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DownloadPacedPty(benchmark::State& state)
{
    int baud = static_cast<int>(state.range(0));
    auto plc = fakeplc::CFakePLC::OnPty();
    plc->SetPacing(baud);
    fakeplc::CFakePLCResponder responder;
    fakeplc::CFakePLCResponder::structCommand command;
    command.bReceivesData = true;
    responder.Define(0x5D, command);
    responder.Attach(*plc);
    CProCPPBuffer buffer;
    CProCPP protocol(&buffer);
    protocol.GetSerial()->SetDeviceName(plc->SlavePath());
    structSerialInfo s;
    s.nBaudRate = baud;
    protocol.OpenWith(&s);
    download(state, protocol, static_cast<size_t>(state.range(1)), baud);
    protocol.CloseCurrent();
}
BENCHMARK(BM_DownloadPacedPty)->Args({19200, 2400})->Args({115200, 10240})->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
