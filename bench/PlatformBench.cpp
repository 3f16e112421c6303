// Throughput of the conversions every file read and every frame goes through.
#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

#include <benchmark/benchmark.h>

namespace {

std::string sampleProgram(size_t lines)
{
    std::string text;
    for (size_t i = 0; i < lines; ++i)
        text += "LD X" + std::to_string(i % 64) + "  // 启动按钮 " + std::to_string(i) + "\n";
    return text;
}

void BM_Utf8ToGbk(benchmark::State& state)
{
    std::string text = sampleProgram(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::g_fUtf8ToGbk(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ToGbk)->Arg(100)->Arg(10000);

void BM_GbkToUtf8(benchmark::State& state)
{
    std::string gbk = *platform::g_fUtf8ToGbk(sampleProgram(static_cast<size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::g_fGbkToUtf8(gbk));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gbk.size()));
}
BENCHMARK(BM_GbkToUtf8)->Arg(100)->Arg(10000);

void BM_ByteReaderWords(benchmark::State& state)
{
    platform::CByteWriter w;
    for (int i = 0; i < 4096; ++i)
        w.PutU32(static_cast<uint32_t>(i));
    for (auto _ : state) {
        platform::CByteReader r(w.Bytes());
        uint32_t sum = 0;
        while (!r.AtEnd())
            sum += r.GetU32();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.Size()));
}
BENCHMARK(BM_ByteReaderWords);

} // namespace
