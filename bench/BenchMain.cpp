// The benchmarks' entry: every component type registered, as the game's programs do at start-up.
#include <benchmark/benchmark.h>

#include "app/common/RegisterTypes.h"

int main(int argc, char** argv) {
    app::RegisterTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
