// Cost of one durable preference write (a committed SetInt to a file store), the path every coin and
// setting change takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/prefs/Prefs.h"

namespace {

void BM_PrefsWrite(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gobble-prefs-bench-" + std::to_string(::getpid()));
    {
        auto prefs = engine::Prefs::Open(dir / "prefs.db");
        int32_t value = 0;
        for (auto _ : state) {
            prefs->SetInt("Coins", ++value);
        }
        benchmark::DoNotOptimize(prefs->GetInt("Coins"));
    }
    state.SetItemsProcessed(state.iterations());
    std::error_code ec;
    fs::remove_all(dir, ec);
}
// Wall time: the cost is the write to the file, not CPU.
BENCHMARK(BM_PrefsWrite)->UseRealTime();

}  // namespace
