// Text pasted into the data block brought into the editor's form: one
// register line of 200 KB (its values joined by ", ", by "," and by
// blanks) broken into lines that fit the 1000-byte limit in normal form.

#include "editors/text/DBLineFormat.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string LongLine(const char* separator)
{
    std::string line = "D100 ";
    for (int i = 0; line.size() < 200000; ++i) line += std::to_string(i % 30000) + separator;
    return line + "\n";
}

void BM_DataBlockPasteLongLine(benchmark::State& state)
{
    const char* separators[] = {", ", ",", " "};
    const std::string text = LongLine(separators[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(g_fNormalizeDBPaste(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DataBlockPasteLongLine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
