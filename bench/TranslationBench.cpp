// Invocations per second of a dynamics expression of 20 binary operations
// over 5 dynamics leaves, built three ways: through the translation
// (TranslationCompModule::lift2 of dynamics translations), directly from the
// kernel's Lift2, and as a plain C++ function of the point.  The closing
// lines give the translated expression's rate as a ratio of the kernel's
// (the translation should add nothing per invocation) and of the plain
// function's.  All three are invoked at the same points of one run.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "simulation/Simulation.Zelmora/ComputationOperations.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/computations/CompOf.h"

namespace {

namespace Zelmora = Simulation::Zelmora;
namespace T = Corvanta::Lang::Translations;
using Zelmora::Dynamics;
using Zelmora::Point;

constexpr int PointCount = 1000;
constexpr int LeafCount = 5;
// A multiple of both 4 and LeafCount: each operator is applied five times, each leaf is the right
// operand four times, and every pairing of operator and leaf occurs once.
constexpr int OperationCount = 20;

struct Add {
    double operator()(double a, double b) const { return a + b; }
};
struct Sub {
    double operator()(double a, double b) const { return a - b; }
};
struct Mul {
    double operator()(double a, double b) const { return a * b; }
};
struct Div {
    double operator()(double a, double b) const { return a / b; }
};

// All positive, so at times from 0 on every leaf is at least 1 and no division meets a zero. There
// must be one scale for each leaf.
constexpr std::array<double, LeafCount> Scales = {1.0, 0.5, 1.5, 0.25, 2.0};

// All three forms take their leaves from this formula, which lets their results be compared
// exactly. Leaf 1 at time 7 is 7 * 0.5 + 1 = 4.5.
double LeafValue(int i, double time) {
    return time * Scales[i] + 1.0;
}

Dynamics<double> Leaf(int i) {
    return Dynamics<double>([i](const Point& p) { return LeafValue(i, p.Time); });
}

// acc := op_k(acc, leaf_(k+1) mod 5), k = 0..19, op_k cycling + - * /.
template <class Combine, class V>
V Build(const std::vector<V>& leaves, Combine combine) {
    // The result nests to the left, each step taking the whole of the previous one as its left
    // operand. At time 0 every leaf is 1, so acc goes 1, 2, 1, 1, 1 in each cycle of four and ends
    // at 1.
    V acc = leaves[0];
    for (int k = 0; k < OperationCount; ++k) acc = combine(k % 4, acc, leaves[(k + 1) % LeafCount]);
    return acc;
}

// Kept out of line so that each point costs a real call and the body is not merged into the timing
// loop. The operators and leaves must follow the same order as in Build, or the check in main
// fails.
[[gnu::noinline]] double PlainExpression(const Point& p) {
    std::array<double, LeafCount> leaves{};
    for (int i = 0; i < LeafCount; ++i) leaves[i] = LeafValue(i, p.Time);
    double acc = leaves[0];
    for (int k = 0; k < OperationCount; ++k) {
        const double y = leaves[(k + 1) % LeafCount];
        switch (k % 4) {
            case 0:
                acc = acc + y;
                break;
            case 1:
                acc = acc - y;
                break;
            case 2:
                acc = acc * y;
                break;
            default:
                acc = acc / y;
                break;
        }
    }
    return acc;
}

Dynamics<double> KernelExpression() {
    std::vector<Dynamics<double>> leaves;
    for (int i = 0; i < LeafCount; ++i) leaves.push_back(Leaf(i));
    // The written return type gives the four branches one type, whatever Lift2 yields for each
    // functor.
    return Build(leaves, [](int op, const Dynamics<double>& a, const Dynamics<double>& b) -> Dynamics<double> {
        switch (op) {
            case 0:
                return Zelmora::Detail::Lift2(Add{}, a, b);
            case 1:
                return Zelmora::Detail::Lift2(Sub{}, a, b);
            case 2:
                return Zelmora::Detail::Lift2(Mul{}, a, b);
            default:
                return Zelmora::Detail::Lift2(Div{}, a, b);
        }
    });
}

Dynamics<double> TranslatedExpression() {
    namespace TC = T::TranslationCompModule;
    std::vector<T::TranslationComp> leaves;
    for (int i = 0; i < LeafCount; ++i) leaves.push_back(T::TranslationComp::OfItem<T::CompKind::Dynamics, double>(Leaf(i)));
    const T::TranslationComp e =
        Build(leaves, [](int op, const T::TranslationComp& a, const T::TranslationComp& b) -> T::TranslationComp {
            switch (op) {
                case 0:
                    return TC::lift2<double, double, double>(Add{}, a, b);
                case 1:
                    return TC::lift2<double, double, double>(Sub{}, a, b);
                case 2:
                    return TC::lift2<double, double, double>(Mul{}, a, b);
                default:
                    return TC::lift2<double, double, double>(Div{}, a, b);
            }
        });
    // Unwraps the finished expression to the type the kernel form has, so both are invoked in the
    // same way and the wrapping is left outside the timing.
    return e.Value().ItemAs<Dynamics<double>>();
}

template <class Invoke>
void InvokeAtEveryPoint(benchmark::State& state, Invoke invoke) {
    Zelmora::Specs specs;
    specs.StartTime = 0;
    // Times 0 to 999 in steps of 1 make PointCount points; the stop time is itself a point.
    specs.StopTime = PointCount - 1;
    specs.DT = 1;
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, specs);
    // Points are collected before the timing starts. A Point refers to its run by pointer, so run
    // has to live as long as they do.
    std::vector<Point> points;
    for (Point p : run.IntegPoints()) points.push_back(p);
    for (auto _ : state) {
        double sum = 0;
        for (const Point& p : points) sum += invoke(p);
        benchmark::DoNotOptimize(sum);
    }
    // One item is one invocation, so the reported item rate is invocations per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(points.size()));
}

void BM_TranslatedExpression(benchmark::State& state) {
    // Built once before the loop, so only invoking is timed. The lambda may hold e by reference
    // because the loop finishes before e is destroyed.
    const Dynamics<double> e = TranslatedExpression();
    InvokeAtEveryPoint(state, [&e](const Point& p) { return e(p); });
}

void BM_KernelExpression(benchmark::State& state) {
    const Dynamics<double> e = KernelExpression();
    InvokeAtEveryPoint(state, [&e](const Point& p) { return e(p); });
}

void BM_PlainFunction(benchmark::State& state) {
    InvokeAtEveryPoint(state, [](const Point& p) { return PlainExpression(p); });
}

BENCHMARK(BM_TranslatedExpression);
BENCHMARK(BM_KernelExpression);
BENCHMARK(BM_PlainFunction);

class RatioReporter : public Corvanta::Bench::RateReporter {
public:
    // Ratios are of rates, so a value below 1 means the translated form is slower: 9 million a
    // second against 10 million gives 0.9. A benchmark that did not run shows as NaN.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto runs = RatesByArgs().find("");
        auto rate = [&](const char* n) { return runs == RatesByArgs().end() ? std::nan("") : Rate(runs->second, n); };
        const double translated = rate("BM_TranslatedExpression");
        const double kernel = rate("BM_KernelExpression");
        const double plain = rate("BM_PlainFunction");
        std::printf("Translated %.3g invocations/s, kernel %.3g, plain %.3g\n", translated, kernel, plain);
        std::printf("Translated / kernel ratio %.3f; translated / plain ratio %.3f\n", translated / kernel,
                    translated / plain);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Sanity: the three forms agree before anything is timed.
    {
        Zelmora::Specs specs;
        specs.StartTime = 0;
        specs.StopTime = 10;
        specs.DT = 1;
        const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, specs);
        // At time 7 the leaves are 8, 4.5, 11.5, 2.75 and 15, all different, so a leaf taken out
        // of order is likely to change the result.
        const Point p{&run, &run.Specs, 7.0, 0, 7, 0};
        const double a = TranslatedExpression()(p), b = KernelExpression()(p), c = PlainExpression(p);
        // Exact comparison is intended: the same operations on the same doubles in the same order
        // should give the same bits. A NaN would also count as disagreement and end the program
        // before any benchmark.
        if (a != b || b != c) {
            std::printf("The three forms disagree: %g %g %g\n", a, b, c);
            return 1;
        }
    }
    Corvanta::Bench::TrackAllocations(Corvanta::Bench::AllocationTracking::Off);
    RatioReporter reporter;
    return Corvanta::Bench::RunBenchmarks(argc, argv, reporter);
}
