// Reading the help's index: keywords in the order the build writes them
// (sorted) and in an order a hand-edited or damaged file may have them
// (reversed, scattered). All three grow as n log n with the keyword count.
#include "help/HelpCatalogue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

enum EnumOrder { k_nSorted, k_nReversed, k_nScattered };

std::string indexText(size_t count, EnumOrder order)
{
    std::vector<std::string> keywords;
    keywords.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "K%08zu", i);
        keywords.emplace_back(name);
    }
    if (order == k_nReversed) std::reverse(keywords.begin(), keywords.end());
    if (order == k_nScattered) std::shuffle(keywords.begin(), keywords.end(), std::mt19937(7));
    std::string text = "TARVIK-HELP\t1\nP\tindex.html\t0\t帮助\n";
    for (const std::string& keyword : keywords) text += "K\t" + keyword + "\tindex.html\n";
    return text;
}

void BM_HelpIndexRead(benchmark::State& state)
{
    const std::string text = indexText(static_cast<size_t>(state.range(0)), static_cast<EnumOrder>(state.range(1)));
    for (auto _ : state) {
        CHelpCatalogue catalogue;
        std::string error;
        if (!catalogue.Parse(text, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(catalogue.Keywords().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HelpIndexRead)
    ->ArgsProduct({{1000, 200000}, {k_nSorted, k_nReversed, k_nScattered}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
