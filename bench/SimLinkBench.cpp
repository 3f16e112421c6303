// The simulator as the programming tool sees it: the Sim program in a child
// process, the frame-protocol client of the communication library on
// loopback TCP. A 32 KB program download (bytes per second), a watch read of
// 100 words (its time beside the client's pause before every request), and
// connect/close cycles, bare and with one request.

#include "SimProcess.h"
#include "UCodeAssembler.h"

#include "comm/ProCPP.h"
#include "platform/Registry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace simtest;

namespace {

// A Sim process in a folder of its own and one client attached to it.
class CSimLink {
public:
    CSimLink()
        : m_dir(std::filesystem::temp_directory_path() / ("tarvik-bench-sim-" + std::to_string(::getpid()))),
          m_sim((std::filesystem::create_directories(m_dir), std::vector<std::string>{"--port", "0", "--data",
                                                                                      (m_dir / "data").string()}),
                TARVIK_CONFIG_DIR, (m_dir / "stderr").string()),
          m_registry((m_dir / "registry").string())
    {
        m_registry.SetDWORD("Software\\Halvex", "SocketPort", m_sim.Port());
        m_protocol.SetInterface(INTERFACE_TCP_CLIENT);
        m_protocol.GetClient()->SetRegistry(&m_registry);
    }
    ~CSimLink()
    {
        m_protocol.CloseCurrent();
        m_sim.End();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    bool Open()
    {
        structSerialInfo settings;
        return m_sim.Port() != 0 && m_protocol.OpenWith(&settings) == 1;
    }
    void Close() { m_protocol.CloseCurrent(); }
    CProCPP& Protocol() { return m_protocol; }
    uint16_t Port() const { return m_sim.Port(); }

private:
    std::filesystem::path m_dir;
    CSimProcess m_sim;
    platform::CRegistry m_registry;
    CProCPPBuffer m_buffer;
    CProCPP m_protocol{&m_buffer};
};

// A program block of about `bytes` bytes that the simulator's program check
// accepts.
std::string ProgramOfSize(size_t bytes)
{
    std::vector<std::string> lines;
    for (size_t i = 0; 24 + 2 * lines.size() + 8 < bytes; ++i)
        lines.push_back((i % 2 ? "OUT Y" : "LD X") + std::to_string(i % 64));
    lines.push_back("FEND");
    return ProgramBlock(Code(lines));
}

void BM_DownloadToSim(benchmark::State& state)
{
    CSimLink link;
    if (!link.Open()) {
        state.SkipWithError("Sim did not start or does not answer");
        return;
    }
    const std::string block = ProgramOfSize(static_cast<size_t>(state.range(0)));
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
    for (auto _ : state) {
        if (link.Protocol().ExecCommand(0x5D, bytes, block.size(), 3, true) != procpp::kSuccess) {
            state.SkipWithError("download refused");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * block.size()) / 1e6,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DownloadToSim)->Arg(32 * 1024)->UseRealTime()->Unit(benchmark::kMillisecond);

// A watch list of D0..D99 as words: unit word 0, count, form-0 word heads.
std::vector<uint8_t> WatchListOfWords(unsigned count)
{
    std::vector<uint8_t> list{0, 0, static_cast<uint8_t>(count)};
    for (unsigned n = 0; n < count; ++n)
        list.insert(list.end(), {0x02, 9, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    return list;
}

void BM_WatchRead100Words(benchmark::State& state)
{
    CSimLink link;
    if (!link.Open()) {
        state.SkipWithError("Sim did not start or does not answer");
        return;
    }
    const std::vector<uint8_t> list = WatchListOfWords(100);
    if (link.Protocol().ExecCommand(0x48, list.data(), list.size(), 3, true) != procpp::kSuccess) {
        state.SkipWithError("watch list refused");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (link.Protocol().ExecCommand(0x49, nullptr, 0, 3, true) != procpp::kSuccess) {
            state.SkipWithError("watch read failed");
            return;
        }
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    const double pause = link.Protocol().Timings().nRequestDelayMs;
    state.counters["request_pause_ms"] = pause;
    // What one read costs beyond the client's own pause.
    state.counters["beyond_pause_ms"] = spent.count() / static_cast<double>(state.iterations()) - pause;
}
BENCHMARK(BM_WatchRead100Words)->UseRealTime()->Unit(benchmark::kMillisecond);

// Connect and close; with state.range(0) = 1 one state request in between,
// so that the cycle proves the server took the link.
void BM_ConnectClose(benchmark::State& state)
{
    CSimLink link;
    const bool ask = state.range(0) != 0;
    for (auto _ : state) {
        if (!link.Open()) {
            state.SkipWithError("connect failed");
            return;
        }
        if (ask && link.Protocol().ExecCommand(0x78, nullptr, 0, 2, true) != procpp::kSuccess) {
            state.SkipWithError("state request failed");
            return;
        }
        link.Close();
    }
}
BENCHMARK(BM_ConnectClose)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
