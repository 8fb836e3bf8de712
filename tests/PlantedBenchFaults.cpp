// A benchmark program with faults planted on request, run once through (`--smoke`) by the suite to
// prove that a smoke run fails when a benchmark stops with an error or the program shows a message,
// and passes when neither happens: `planted_bench_faults --smoke [error|message|ratio]`.
#include "BenchSupport.h"

#include "platform/Seams.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::string g_fault;

void PlantedWork(benchmark::State& state) {
    for (auto _ : state) {
        if (g_fault == "error") state.SkipWithError("the fixture was refused");
        if (g_fault == "message") platform::ShowMessage("The game could not be saved");
        benchmark::DoNotOptimize(g_fault.size());
    }
}
BENCHMARK(PlantedWork);

} // namespace

int main(int argc, char** argv) {
    benchsupport::MessageLog log;
    benchsupport::Initialize(argc, argv, 3);
    if (argc > 1) g_fault = argv[1];
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A ratio far above its limit: a smoke run shows it and does not judge it.
    const std::vector<benchsupport::Ratio> ratios{
        {"planted work / nothing", g_fault == "ratio" ? 99.0 : 1.0, 2}};
    return benchsupport::Finish(ratios, reporter, log);
}
