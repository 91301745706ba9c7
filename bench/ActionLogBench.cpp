// The undo log at its limit.  Once it holds its 20,000 actions, every new
// unit drops the oldest one; logging a unit (an opening bracket, one step,
// the closing bracket) into a full log should cost what it costs in a log
// of 2,000 actions: the ratio in the closing line is at most about 1.5.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "basis/actions/Action.h"
#include "basis/actions/ActionLogger.h"
#include "bench/support/BenchSupport.h"

namespace {

namespace Bench = Corvanta::Bench;
using namespace Corvanta::Actions;

class Step : public Action {};

void LogUnit(ActionLogger& log) {
    log.Log(std::make_shared<OpenAction>("unit"));
    log.Log(std::make_shared<Step>());
    log.Log(std::make_shared<CloseAction>());
}

// The log starts with range(0) actions; 5,000 units take the smaller log
// to 17,000 actions, short of the limit, while the full one stays at it.
void BM_LogUnit(benchmark::State& state) {
    ActionLogger log;
    while (static_cast<std::int64_t>(log.Actions().size()) + 3 <= state.range(0)) LogUnit(log);
    for (auto _ : state) LogUnit(log);
    state.counters["held"] = static_cast<double>(log.Actions().size());
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LogUnit)->Arg(2000)->Arg(ActionLogger::DefaultLimit)->Iterations(5000);

class RatioReporter : public Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double small = NanosecondsPerItem("2000", "BM_LogUnit");
        const double full = NanosecondsPerItem("20000", "BM_LogUnit");
        std::printf("logging a unit: 2,000 actions held %.0f ns, full (20,000) %.0f ns; ratio %.2f "
                    "(at most about 1.5)\n",
                    small, full, full / small);
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Bench::RunBenchmarks(argc, argv, reporter);
}
