// Modbus master over a pty: one 240-byte long-write piece answered by a
// scripted PLC, and a register read answered by libmodbus. Every attempt
// keeps its 70 ms pause; the counters show what the reply's end detection
// adds on top (a bare pty carries no baud rate, so the wire time is not in
// it). The piece once more over a line paced at its baud rate, with the
// piece's time on the line as a counter.
#include <benchmark/benchmark.h>

#include "ModbusSlave.h"
#include "comm/ModbusProtocol.h"

namespace {

structMSerialInfo ptySettings()
{
    structMSerialInfo s;
    s.nBaudRate = 19200;
    s.nParity = 0;
    s.nRetry = 0;
    s.nTimeOut = 1000;
    return s;
}

void writePieces(benchmark::State& state, int baud)
{
    mbtest::CScriptedModbusSlave slave;
    slave.Line().SetBaud(baud);
    slave.SetHandler([](const mbtest::structRequest& r) -> std::optional<std::vector<uint8_t>> {
        if (r.data.size() < 2) return std::nullopt;
        return mbtest::Frame(r.nStation, r.nFunction, {r.data[0], r.data[1]});
    });
    CModbusBuffer buffer;
    CModbusProtocol master(&buffer);
    master.GetSerial()->SetDeviceName(slave.SlavePath());
    structMSerialInfo s = ptySettings();
    if (baud) s.nBaudRate = baud;
    if (!master.Open(&s)) {
        state.SkipWithError("pty did not open");
        return;
    }
    std::vector<uint8_t> piece(240);
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<uint8_t>(i);
    for (auto _ : state) {
        master.AddDataRequests(3, piece.data(), piece.size(), 104, 96);
        if (master.Transact(CModbusProtocol::CHECK_SEQUENCE, 0) != modbus::kOk) {
            state.SkipWithError("write failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * piece.size()));
    state.counters["pause_ms"] = master.Timings().nAttemptPauseMs;
    if (baud) {
        const auto onLine = master.GetSerial()->TransmitTime(piece.size() + 6); // the whole request
        state.counters["line_ms"] = static_cast<double>(onLine.count()) / 1000;
    }
}

void BM_ModbusWritePiecePty(benchmark::State& state)
{
    writePieces(state, 0);
}
BENCHMARK(BM_ModbusWritePiecePty)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ModbusWritePiecePaced(benchmark::State& state)
{
    writePieces(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ModbusWritePiecePaced)->Arg(19200)->Arg(9600)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ModbusReadRegistersLibmodbus(benchmark::State& state)
{
    mbtest::CLibModbusSlave slave;
    CModbusBuffer buffer;
    CModbusProtocol master(&buffer);
    master.GetSerial()->SetDeviceName(slave.SlavePath());
    structMSerialInfo s = ptySettings();
    if (!slave.Valid() || !master.Open(&s)) {
        state.SkipWithError("pty did not open");
        return;
    }
    for (auto _ : state) {
        if (master.ReadHoldingRegisters("D0", 120) != modbus::kOk) {
            state.SkipWithError("read failed");
            return;
        }
        buffer.ClearReplies();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 240));
}
BENCHMARK(BM_ModbusReadRegistersLibmodbus)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
