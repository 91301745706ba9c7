// Memoised computations: once per run, per run index of a series, per
// integration iteration and phase, per iteration; their misuse errors, the
// order in which the dynamics tables are filled, and the parameter and
// simulation memos under several threads.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Generator.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Zelmora = Simulation::Zelmora;
using Corvanta::Base::Exception;
using Corvanta::Base::IndexOutOfRangeException;
using Corvanta::Base::InvalidOperationException;
using Zelmora::Dynamics;
using Zelmora::Parameter;
using Zelmora::Point;
using Zelmora::Specs;

namespace {

// ExpectError compares the whole text, so any change of wording, even a space, fails the tests.
// The dynamics memo is expected to refuse a second run with this same message.
const std::string SimulationMemoError =
    "Detected a logical error when the Simulation.memo computation was not created safely within "
    "the "
    "Simulation computation.";
// Expected when a run brings an index that is already stored for a different run, even if that
// earlier run no longer exists.
const std::string ParameterMemoError =
    "Detected a logical error when the external parameter was misused repeatedly. Such a parameter "
    "should "
    "be created anew for each new simulation run especially if it performs some side effect.";

// Sets four fields and leaves the rest of Specs as constructed. A test that needs reproducible
// random numbers has to assign GeneratorType itself afterwards.
Specs MakeSpecs(double start, double stop, double dt,
                Zelmora::Method method = Zelmora::Method::Euler) {
    Specs s;
    s.StartTime = start;
    s.StopTime = stop;
    s.DT = dt;
    s.Method = method;
    return s;
}

// The time is derived from iteration and phase, so the three always agree: under RungeKutta4 with
// a step of 1, iteration 1 and phase 2 give 1.5. The point keeps the addresses of the run and of
// its Specs, so the run has to outlive it.
Point At(const Zelmora::Run& run, std::int32_t iteration, std::int32_t phase,
         std::int32_t priority = 0) {
    return Point{&run,     &run.Specs, Zelmora::SpecsModule::integTime(run.Specs, iteration, phase),
                 priority, iteration,  phase};
}

// Phase -1 marks a point that lies at an event time rather than on the integration grid. The time
// is kept as given while the iteration is worked out from it: 2.4 with a step of 1 belongs to
// iteration 2.
Point EventAt(const Zelmora::Run& run, double time) {
    return Point{&run, &run.Specs, time, 0, Zelmora::EventIteration(run.Specs, time), -1};
}

// Runs f and expects an error of exactly class E (not a subclass) with the text.
template <class E, class F>
void ExpectError(F f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no error; expected \"" << message << "\"";
    } catch (const E& e) {
        // The catch is by reference, so typeid sees the dynamic type. A subclass of E would be
        // caught here and then fail this comparison. An error unrelated to E is not caught at all
        // and leaves the function.
        EXPECT_EQ(typeid(e), typeid(E)) << e.what();
        EXPECT_EQ(std::string(e.what()), message);
    }
}

struct Call {
    std::int32_t iteration;
    std::int32_t phase;
    double time;
    std::int32_t priority;
    // Compares times exactly. That is sound here because the expected times are multiples of 0.5,
    // which a double holds without rounding.
    bool operator==(const Call&) const = default;
};

// A dynamics that records where it was invoked and returns iteration * 10 + phase.
Dynamics<double> Recording(std::vector<Call>& calls) {
    // The vector is captured by reference and must outlive the dynamics and any memo made from it.
    // The order of its entries is the order in which the memo invoked the computation.
    return Dynamics<double>([&calls](const Point& p) {
        calls.push_back({p.Iteration, p.Phase, p.Time, p.Priority});
        // The value names its own slot: iteration 1 and phase 2 give 12. A memo that returned the
        // wrong slot would therefore show up in the value.
        return p.Iteration * 10.0 + p.Phase;
    });
}

TEST(SimulationMemoTest, ComputesOncePerRunAndRefusesAnotherRun) {
    int calls = 0;
    // A second invocation would return 14, so reading 7 repeatedly shows that the stored value is
    // used.
    auto memo = Zelmora::SimulationModule::Memo(
        Zelmora::Simulation<int>([&calls](const Zelmora::Run&) { return ++calls * 7; }));
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 1));
    EXPECT_EQ(memo(run), 7);
    EXPECT_EQ(memo(run), 7);
    EXPECT_EQ(memo(run), 7);
    EXPECT_EQ(calls, 1);

    // Count, index and specs equal those of the first run, so the refusal can rest on nothing but
    // the identity of the run.
    const Zelmora::Run other = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 1));
    ExpectError<InvalidOperationException>([&] { memo(other); }, SimulationMemoError);
    EXPECT_EQ(memo(run), 7);  // the refusal changed nothing
    EXPECT_EQ(calls, 1);
}

TEST(SimulationMemoTest, AnErrorLeavesTheMemoEmptyAndTheLockFree) {
    int calls = 0;
    auto memo =
        Zelmora::SimulationModule::Memo(Zelmora::Simulation<int>([&calls](const Zelmora::Run&) {
            // The counter rises before the throw, so the successful second attempt returns 2. A
            // third read that still gives 2 shows that this value was stored.
            if (++calls == 1) throw Exception("first fails");
            return calls;
        }));
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 1));
    ExpectError<Exception>([&] { memo(run); }, "first fails");
    EXPECT_EQ(memo(run), 2);  // computed again, and the lock was released
    EXPECT_EQ(memo(run), 2);
}

TEST(SimulationMemoTest, AValueThatAsksForItselfIsRefusedInsteadOfDeadlocking) {
    // Declared before it is assigned because the lambda captures it by reference. By the time the
    // function is invoked, the name refers to the finished memo, so the inner call re-enters it
    // with the same run on the same thread.
    Zelmora::Simulation<int> self;
    self = Zelmora::SimulationModule::Memo(
        Zelmora::Simulation<int>([&self](const Zelmora::Run& r) { return self(r) + 1; }));
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1, 1));
    EXPECT_THROW(self(run), InvalidOperationException);
    self = {};  // drop the handle that the function refers to
}

TEST(SimulationMemoTest, RacingRunsGetOneValueAndTheOthersTheMisuseError) {
    std::atomic<int> calls{0};
    auto memo = Zelmora::SimulationModule::Memo(
        Zelmora::Simulation<std::uint64_t>([&calls](const Zelmora::Run& r) {
            // Returning the id of the computing run lets each thread tell its own value from one
            // that belongs to another run, which would be counted as wrong.
            ++calls;
            return r.UniqueId;
        }));
    constexpr int ThreadCount = 8;
    std::atomic<int> ok{0}, refused{0}, wrong{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < ThreadCount; ++i) {
        threads.emplace_back([&] {
            // Each thread has a run of its own and keeps it through its 1000 reads. Whichever run
            // computes first should therefore succeed 1000 times, and the other seven should be
            // refused 7000 times together.
            const Zelmora::Run run =
                Zelmora::Detail::NewSeriesRun(ThreadCount, 0, MakeSpecs(0, 1, 1));
            for (int k = 0; k < 1000; ++k) {
                try {
                    if (memo(run) == run.UniqueId)
                        ++ok;
                    else
                        ++wrong;
                } catch (const InvalidOperationException&) {
                    ++refused;
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(ok.load(), 1000);
    EXPECT_EQ(refused.load(), (ThreadCount - 1) * 1000);
}

TEST(ParameterMemoTest, ComputesOncePerRunIndexAndRefusesAnotherSeries) {
    int calls = 0;
    auto memo = Zelmora::ParameterModule::Memo(Parameter<int>([&calls](const Zelmora::Run& r) {
        ++calls;
        // The value mixes the run index with the order of computation. Run 2 is asked first and
        // gives 200 + 1, run 0 gives 0 + 2 and run 1 gives 100 + 3. The second round must repeat
        // these numbers, not continue the count.
        return r.Index * 100 + calls;
    }));
    const Specs specs = MakeSpecs(0, 1, 1);
    std::vector<int> values;
    {
        const Zelmora::Run r0 = Zelmora::Detail::NewSeriesRun(3, 0, specs);
        const Zelmora::Run r1 = Zelmora::Detail::NewSeriesRun(3, 1, specs);
        const Zelmora::Run r2 = Zelmora::Detail::NewSeriesRun(3, 2, specs);
        // Interleaved, so that each run reads its own entry among the others.
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(memo(r2), 201);
            EXPECT_EQ(memo(r0), 2);
            EXPECT_EQ(memo(r1), 103);
        }
    }
    EXPECT_EQ(calls, 3);

    // Has the index of r0, whose scope has ended. The stored entry still belongs to that earlier
    // run, so the index cannot be taken over.
    const Zelmora::Run again = Zelmora::Detail::NewSeriesRun(3, 0, specs);
    ExpectError<InvalidOperationException>([&] { memo(again); }, ParameterMemoError);
    EXPECT_EQ(calls, 3);
}

TEST(ParameterMemoTest, ManyIndicesInAnyOrderAreAllFound) {
    // The map rebalances as it grows; every stored index must stay reachable
    // and bound to its own run.
    int calls = 0;
    auto memo = Zelmora::ParameterModule::Memo(Parameter<int>([&calls](const Zelmora::Run& r) {
        ++calls;
        return r.Index * 3;
    }));
    const Specs specs = MakeSpecs(0, 1, 1);
    std::vector<std::unique_ptr<Zelmora::Run>> runs;
    for (int i = 0; i < 300; ++i) {
        // 7919 leaves 119 modulo 300, which shares no factor with 300, so each index from -150 to
        // 149 comes up exactly once, in scattered order: -150, -31, 88 and so on. A repeated index
        // would be refused as a second run.
        const std::int32_t index = (i * 7919) % 300 - 150;
        // Held by pointer so that a Run keeps its address while the vector grows.
        runs.emplace_back(new Zelmora::Run(Zelmora::Detail::NewSeriesRun(300, index, specs)));
        EXPECT_EQ(memo(*runs.back()), index * 3);
    }
    // A second pass after the last insertion, when the map has its final shape. The call count
    // below shows that nothing was computed again.
    for (const auto& r : runs) EXPECT_EQ(memo(*r), r->Index * 3);
    EXPECT_EQ(calls, 300);
    // Takes an index that is known to be stored, but with a new run, so the lookup finds the entry
    // and must then reject the run.
    const Zelmora::Run stranger = Zelmora::Detail::NewSeriesRun(300, runs[123]->Index, specs);
    EXPECT_THROW(memo(stranger), InvalidOperationException);
}

TEST(ParameterMemoTest, AReadOfAStoredIndexDoesNotWaitForAValueBeingComputed) {
    std::promise<void> started;
    std::promise<void> readerDone;
    std::future<void> readerDoneFuture = readerDone.get_future();
    // Starts as a value that the wait below does not produce for a promise's future, so ready at
    // the end can come only from that wait.
    std::future_status waited = std::future_status::deferred;
    auto memo = Zelmora::ParameterModule::Memo(Parameter<int>([&](const Zelmora::Run& r) {
        if (r.Index == 1) {
            // A promise can be fulfilled once, so a second computation for index 1 would throw
            // here.
            started.set_value();
            // Holds the memo's lock until the reader is through, or gives up.
            waited = readerDoneFuture.wait_for(std::chrono::seconds(20));
        }
        return r.Index + 10;
    }));
    const Specs specs = MakeSpecs(0, 1, 1);
    const Zelmora::Run r0 = Zelmora::Detail::NewSeriesRun(2, 0, specs);
    const Zelmora::Run r1 = Zelmora::Detail::NewSeriesRun(2, 1, specs);
    // Index 0 has to be stored before the other thread starts. Otherwise the later read would have
    // to compute it and would need the lock itself.
    ASSERT_EQ(memo(r0), 10);
    std::thread computing([&] { EXPECT_EQ(memo(r1), 11); });
    // Returns once the other thread is inside the computation, so the next read really overlaps
    // with it.
    started.get_future().wait();
    // If this read waited for the lock, readerDone would stay unset until the 20 seconds ran out,
    // and the final check would see a timeout instead of a hang.
    EXPECT_EQ(memo(r0), 10);
    readerDone.set_value();
    // The join comes before the check of waited because the other thread writes that plain
    // variable.
    computing.join();
    EXPECT_EQ(waited, std::future_status::ready);
}

// One run of a small model over a parameter memo shared by the series: a
// per-run dynamics memo of a noisy recurrence started from the parameter,
// read in time order, with the parameter read again at every step.
std::vector<double> ModelRun(const Parameter<double>& shared, std::int32_t count,
                             std::int32_t index, const Specs& specs) {
    return Zelmora::SimulationModule::RunBySeriesIndex(
        count, index, specs,
        Zelmora::Simulation<std::vector<double>>([&shared](const Zelmora::Run& r) {
            Dynamics<double> x;
            // Looks x up at call time through the reference. Copying x into the lambda below would
            // capture the empty dynamics that exists before the assignment.
            const Dynamics<double> xRef([&x](const Point& p) { return x(p); });
            x = Zelmora::DynamicsModule::Memo(Dynamics<double>([&shared, xRef](const Point& p) {
                const double start = shared(*p.Run);
                if (p.Iteration == 0) return start;
                // Reads the preceding iteration from the same memo, which fills in order and so
                // already holds it. With start 100 and a previous value of 100, the next one is 50
                // + noise + 0.1.
                const double previous =
                    xRef(Point{p.Run, p.Specs, p.Time, p.Priority, p.Iteration - 1, 0});
                // A draw changes the state of the run's generator. The trajectory is reproducible
                // because the memo computes each iteration once and in ascending order, whatever
                // the reads look like.
                const double noise = p.Run->Generator->NextNormal(0.0, 1.0);
                return previous * 0.5 + noise + start * 1e-3;
            }));
            std::vector<double> trajectory;
            for (Point p : r.IntegPoints()) {
                trajectory.push_back(x(p));
                // The first element is the value at iteration 0, which is the parameter itself, so
                // exact equality is right. A mismatch adds an extra element, which makes the
                // caller's size check fail.
                if (shared(r) != trajectory.front())
                    trajectory.push_back(-1e300);  // another run's value
            }
            return trajectory;
        }));
}

TEST(ParameterMemoTest, ParallelRunsOfASeriesMatchTheSameRunsOneAfterAnother) {
    constexpr std::int32_t RunCount = 48;
    constexpr int ThreadCount = 8;
    // Times 0 to 2000 with a step of 1 make 2001 iterations, long enough for the runs on different
    // threads to overlap.
    Specs specs = MakeSpecs(0, 2000, 1);
    // With a fixed seed, a run of a given index is expected to draw the same numbers in both
    // passes. Without it the trajectories could not be compared.
    specs.GeneratorType = Zelmora::GeneratorType::NewSimpleGeneratorWithSeed(12345);

    auto makeShared = [](std::atomic<int>& calls) {
        return Zelmora::ParameterModule::Memo(Parameter<double>([&calls](const Zelmora::Run& r) {
            ++calls;
            // Places the value of run i between i * 100 and i * 100 + 1, so run 7 starts from 700
            // up to but not including 701. The range checks at the end use this to detect a value
            // of a neighbouring run.
            return r.Index * 100.0 + r.Generator->NextUniform(0.0, 1.0);
        }));
    };

    std::atomic<int> sequentialCalls{0};
    const Parameter<double> sequentialShared = makeShared(sequentialCalls);
    std::vector<std::vector<double>> sequential;
    for (std::int32_t i = 0; i < RunCount; ++i)
        sequential.push_back(ModelRun(sequentialShared, RunCount, i, specs));

    std::atomic<int> parallelCalls{0};
    const Parameter<double> parallelShared = makeShared(parallelCalls);
    // Sized in advance so that each thread writes to its own element and the outer vector is never
    // resized while the threads run.
    std::vector<std::vector<double>> parallel(RunCount);
    std::atomic<std::int32_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t) {
        threads.emplace_back([&] {
            // The atomic increment hands each index to one thread. A thread stops at its first
            // number of 48 or more, so the counter ends at 56 with eight threads.
            for (std::int32_t i = next++; i < RunCount; i = next++)
                parallel[std::size_t(i)] = ModelRun(parallelShared, RunCount, i, specs);
        });
    }
    for (auto& t : threads) t.join();

    EXPECT_EQ(sequentialCalls.load(), RunCount);
    EXPECT_EQ(parallelCalls.load(), RunCount);
    for (std::int32_t i = 0; i < RunCount; ++i) {
        // An assertion rather than an expectation, because front() below must not be called on an
        // empty vector.
        ASSERT_EQ(parallel[std::size_t(i)].size(), std::size_t(specs.IterationCount()))
            << "run " << i;
        EXPECT_EQ(parallel[std::size_t(i)], sequential[std::size_t(i)]) << "run " << i;
        EXPECT_GE(parallel[std::size_t(i)].front(), i * 100.0);
        EXPECT_LT(parallel[std::size_t(i)].front(), i * 100.0 + 1.0);
    }
}

TEST(DynamicsMemoTest, RungeKutta4FillsEveryEarlierPhaseInOrderAndNothingTwice) {
    std::vector<Call> calls;
    auto memo = Zelmora::DynamicsModule::Memo(Recording(calls));
    const Zelmora::Run run =
        Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 4, 1, Zelmora::Method::RungeKutta4));
    // Asking for iteration 2, phase 0 first forces two full iterations of four phases plus one
    // more slot, nine computations in all. The priority 5 of this request is passed on to each of
    // them.
    EXPECT_EQ(memo(At(run, 2, 0, 5)), 20.0);
    const std::vector<Call> expected = {{0, 0, 0.0, 5}, {0, 1, 0.5, 5}, {0, 2, 0.5, 5},
                                        {0, 3, 1.0, 5}, {1, 0, 1.0, 5}, {1, 1, 1.5, 5},
                                        {1, 2, 1.5, 5}, {1, 3, 2.0, 5}, {2, 0, 2.0, 5}};
    EXPECT_EQ(calls, expected);
    // Asked with priority 0 although the slot was filled under priority 5. The stored value is
    // returned, so priority takes no part in the lookup.
    EXPECT_EQ(memo(At(run, 1, 2)), 12.0);
    EXPECT_EQ(memo(At(run, 0, 0)), 0.0);
    EXPECT_EQ(calls.size(), expected.size());
}

TEST(DynamicsMemoTest, AnEventPointReadsPhaseZeroOfItsIteration) {
    std::vector<Call> calls;
    auto memo = Zelmora::DynamicsModule::Memo(Recording(calls));
    const Zelmora::Run run =
        Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 4, 1, Zelmora::Method::RungeKutta2));
    EXPECT_EQ(memo(EventAt(run, 2.4)), 20.0);
    ASSERT_FALSE(calls.empty());
    // The computation sees the grid point of the iteration, time 2.0 and phase 0, not the event
    // time 2.4 and phase -1. Otherwise the stored value would depend on who asked first.
    EXPECT_EQ(calls.back(), (Call{2, 0, 2.0, 0}));
    EXPECT_EQ(calls.size(), 5u);  // (0,0) (0,1) (1,0) (1,1) (2,0)
}

TEST(DynamicsMemoTest, AnotherRunIsRefusedWithTheSimulationMemoError) {
    std::vector<Call> calls;
    auto memo = Zelmora::DynamicsModule::Memo(Recording(calls));
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 4, 1));
    // Binds the memo to this run and fills iterations 0 and 1, so the point asked for below is
    // already stored and must still be refused to the other run.
    memo(At(run, 1, 0));
    const Zelmora::Run other = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 4, 1));
    ExpectError<InvalidOperationException>([&] { memo(At(other, 0, 0)); }, SimulationMemoError);
}

TEST(DynamicsMemoTest, APointOutsideTheTableIsAnError) {
    std::vector<Call> calls;
    auto memo = Zelmora::DynamicsModule::Memo(Recording(calls));
    auto memo0 = Zelmora::DynamicsModule::Memo0(Recording(calls));
    const Zelmora::Run run =
        Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 4, 1));  // iterations 0..4
    const Point beyond{&run, &run.Specs, 5.0, 0, 5, 0};
    const Point before{&run, &run.Specs, -1.0, 0, -1, 0};
    const Point latePhase{&run, &run.Specs, 1.0, 0, 1, 1};  // Euler has phase 0 only
    for (const Point& p : {beyond, before, latePhase})
        EXPECT_THROW(memo(p), IndexOutOfRangeException);
    // The late phase is left out because Memo0 answers any phase of an iteration with its phase 0
    // value.
    for (const Point& p : {beyond, before}) EXPECT_THROW(memo0(p), IndexOutOfRangeException);
    // The range is checked before anything is computed, so a bad point leaves no partial fill
    // behind.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(memo(At(run, 4, 0)), 40.0);
}

TEST(DynamicsMemoTest, ATableTooLargeForMemoryIsRefusedWithWhatItNeeded) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer stops the process on an allocation this large";
#else
    // 260 terabytes of slots: 1,000,000,001 iterations of 4 phases of 64 KiB values.
    using Big = std::array<double, (1 << 16) / sizeof(double)>;
    const Dynamics<Big> big([](const Point&) { return Big{}; });
    const auto memo = Zelmora::DynamicsModule::Memo(big);
    const auto memo0 = Zelmora::DynamicsModule::Memo0(big);
    const Zelmora::Run run =
        Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1e9, 1, Zelmora::Method::RungeKutta4));
    ExpectError<InvalidOperationException>(
        [&] { memo(At(run, 0, 0)); },
        "The memo table of 1000000001 iterations and 4 phases (65536 bytes each) does not fit "
        "in memory.");
    ExpectError<InvalidOperationException>(
        [&] { memo0(At(run, 0, 0)); },
        "The memo table of 1000000001 iterations and 1 phases (65536 bytes each) does not fit "
        "in memory.");
    // Nothing was bound: a run of ordinary size still gets its table.
    const Zelmora::Run small = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 2, 1));
    // This table needs just 3 iterations of one phase, 196,608 bytes.
    EXPECT_EQ(memo(At(small, 2, 0))[0], 0.0);
#endif
}

TEST(DynamicsMemoTest, AnErrorOfTheComputationLeavesTheTableWhereItWas) {
    int failures = 1;
    std::vector<std::int32_t> iterations;
    auto memo = Zelmora::DynamicsModule::Memo(Dynamics<int>([&](const Point& p) {
        iterations.push_back(p.Iteration);
        // The counter is touched only at iteration 2, thanks to the short circuit. The first visit
        // sees 1 and throws, the second sees 0 and goes on.
        if (p.Iteration == 2 && failures-- > 0) throw Exception("fails once at 2");
        return p.Iteration;
    }));
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 4, 1));
    ExpectError<Exception>([&] { memo(At(run, 3, 0)); }, "fails once at 2");
    EXPECT_EQ(memo(At(run, 3, 0)), 3);
    // Iterations 0 and 1 survive the error and are not repeated. The 2 appears twice because the
    // failed attempt was recorded before it threw.
    EXPECT_EQ(iterations, (std::vector<std::int32_t>{0, 1, 2, 2, 3}));
}

TEST(DynamicsMemoTest, ALookupAfterTheTableIsMadeAllocatesNothing) {
    auto memo = Zelmora::DynamicsModule::Memo(Zelmora::DynamicsModule::Time());
    const Zelmora::Run run =
        Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 1000, 1, Zelmora::Method::RungeKutta4));
    memo(At(run, 0, 0));  // makes the run's table
    // Created after the table, whose own allocation would otherwise be counted.
    ZelmoraTests::AllocationCounter counter;
    double sum = 0;
    // Visits 4004 slots, of which one is filled so far. The check therefore covers filling a slot
    // as well as reading it.
    for (std::int32_t i = 0; i <= 1000; ++i)
        for (std::int32_t h = 0; h < 4; ++h) sum += memo(At(run, i, h));
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(sum, 0.0);
}

TEST(Memo0Test, ComputesPhaseZeroOfEveryIterationUpToTheOneAskedFor) {
    std::vector<Call> calls;
    auto memo = Zelmora::DynamicsModule::Memo0(Recording(calls));
    const Zelmora::Run run =
        Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 5, 1, Zelmora::Method::RungeKutta4));
    // Phase 1 is asked for, yet the recorded calls carry phase 0 and the time of the iteration's
    // start; the priority 2 is kept.
    EXPECT_EQ(memo(At(run, 3, 1, 2)), 30.0);
    const std::vector<Call> expected = {
        {0, 0, 0.0, 2}, {1, 0, 1.0, 2}, {2, 0, 2.0, 2}, {3, 0, 3.0, 2}};
    EXPECT_EQ(calls, expected);
    // Every phase and every event time inside an iteration sees its value.
    EXPECT_EQ(memo(At(run, 2, 3)), 20.0);
    EXPECT_EQ(memo(EventAt(run, 3.9)), 30.0);
    // Advances by one iteration, which accounts for the fifth call. The two reads before it were
    // answered from the table.
    EXPECT_EQ(memo(At(run, 4, 2)), 40.0);
    EXPECT_EQ(calls.size(), 5u);
}

TEST(DynamicsMemoTest, AValueThatMovesTheTableOnIsARecurrentLoop) {
    // Euler: the first invocation, at iteration 0, asks for iteration 5.
    {
        Dynamics<double> memo;
        bool first = true;
        const Dynamics<double> ref([&memo](const Point& p) { return memo(p); });
        memo = Zelmora::DynamicsModule::Memo(Dynamics<double>([&first, ref](const Point& p) {
            if (first) {
                // Cleared before the nested request, which computes iteration 0 again and would
                // otherwise recurse without end.
                first = false;
                // The nested request fills the table up to iteration 5 while the outer call is
                // still computing iteration 0. On its return the outer call finds the position
                // changed and reports the loop.
                ref(Point{p.Run, p.Specs, 5.0, p.Priority, 5, 0});
            }
            return 1.0;
        }));
        const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 10, 1));
        ExpectError<Exception>([&] { memo(At(run, 0, 0)); }, "memo: recurrent loop");
    }
    // Runge-Kutta 4: the first computation of (1, 0) asks for (1, 2).
    {
        Dynamics<double> memo;
        bool first = true;
        const Dynamics<double> ref([&memo](const Point& p) { return memo(p); });
        memo = Zelmora::DynamicsModule::Memo(Dynamics<double>([&first, ref](const Point& p) {
            // Iteration 0 is filled normally first, so the loop arises within one iteration,
            // between phases 0 and 2.
            if (p.Iteration == 1 && p.Phase == 0 && first) {
                first = false;
                ref(Point{p.Run, p.Specs, 1.5, p.Priority, 1, 2});
            }
            return 1.0;
        }));
        const Zelmora::Run run =
            Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 10, 1, Zelmora::Method::RungeKutta4));
        // This message has no colon after memo, unlike the Euler case above. The text is compared
        // exactly, so the difference matters.
        ExpectError<Exception>([&] { memo(At(run, 1, 0)); }, "memo recurrent loop");
    }
    // Memo0: the first invocation asks for iteration 2.
    {
        Dynamics<double> memo;
        bool first = true;
        const Dynamics<double> ref([&memo](const Point& p) { return memo(p); });
        memo = Zelmora::DynamicsModule::Memo0(Dynamics<double>([&first, ref](const Point& p) {
            if (first) {
                first = false;
                ref(Point{p.Run, p.Specs, 2.0, p.Priority, 2, 0});
            }
            return 1.0;
        }));
        const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 10, 1));
        ExpectError<Exception>([&] { memo(At(run, 0, 0)); }, "memo0: recurrent loop");
    }
}

TEST(DynamicsMemoTest, AValueMayReadEarlierPointsOfItsOwnMemo) {
    // Fibonacci-like recurrence through the memo itself, asked for late first.
    Dynamics<double> memo;
    const Dynamics<double> ref([&memo](const Point& p) { return memo(p); });
    int calls = 0;
    memo = Zelmora::DynamicsModule::Memo(Dynamics<double>([&calls, ref](const Point& p) {
        ++calls;
        if (p.Iteration < 2) return 1.0;
        // Time is passed as 0 because the stored value is found by iteration and phase. Both
        // requests lie before the current point, so they are plain reads and do not move the
        // table.
        const double a = ref(Point{p.Run, p.Specs, 0, p.Priority, p.Iteration - 1, 0});
        const double b = ref(Point{p.Run, p.Specs, 0, p.Priority, p.Iteration - 2, 0});
        return a + b;
    }));
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs(0, 30, 1));
    // Iterations 0 and 1 give 1, iteration 2 gives 2, iteration 3 gives 3, up to 1346269 at
    // iteration 30.
    EXPECT_EQ(memo(At(run, 30, 0)), 1346269.0);
    // One computation for each iteration from 0 to 30. The same recurrence without a memo would
    // take 2,692,537 calls.
    EXPECT_EQ(calls, 31);
}

}  // namespace
