/*
 * Runs small simulation experiments as asynchronous jobs and checks how their runs are scheduled,
 * how failures and cancellation reach the caller, and what renderers see of a run. Typically a
 * test builds an experiment, hands a recording provider to IterateRenderingAsync, runs the job and
 * then reads what the worker threads recorded. The number of processors sets the chunk size: with
 * 8 processors, runs 0 to 7 form the first chunk, and run 8 waits until they have ended well. Logs
 * and stop sources are locals that the renderers hold by reference, so a job has to finish before
 * they go out of scope.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/ExperimentTestSupport.h"
#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "basis/base/OperationCanceledException.h"
#include "simulation/Simulation.Zelmora.Experiments/AsyncJob.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/Stream.h"
#include "simulation/Simulation.Zelmora/RunBuffers.h"

namespace {

using namespace ExperimentTestSupport;
using Corvanta::Base::CultureInfo;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pointwise;

// What the renderers of one execution did, in order, from every thread.
struct Log {
    // Guards the fields below. It is not recursive, so code that already holds it must push to
    // `events` directly instead of calling Add, Events or Position.
    std::mutex mutex;
    std::vector<std::string> events;
    std::map<int, std::string> cultureOfRun;
    // Runs that have logged "simulate" but not yet "dispose"; maxInFlight keeps the highest value
    // this count has reached.
    int inFlight = 0;
    int maxInFlight = 0;

    void Add(std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
    }
    // Returns a copy, so the caller can search it without holding the lock.
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
    // Gives the index of the first matching event, or -1 if there is none; tests use -1 to show
    // that something did not happen.
    std::ptrdiff_t Position(const std::string& e) {
        auto all = Events();
        auto it = std::find(all.begin(), all.end(), e);
        return it == all.end() ? -1 : it - all.begin();
    }
};

// A renderer that logs its calls; run `failingRun` raises "boom" in an
// event half way through, and run `stoppingRun` cancels the token.
class LoggingRenderer final : public E::IExperimentRenderer {
public:
    LoggingRenderer(Log& log, int failingRun, int stoppingRun, std::stop_source* stop)
        : log_(log), failingRun_(failingRun), stoppingRun_(stoppingRun), stop_(stop) {}

    void BeginRendering() override { log_.Add("begin"); }
    void EndRendering() override { log_.Add("end"); }

    Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet&,
                                                    const R::ResultSetPtr&) override {
        // The action runs later, once per run and possibly on several threads at the same time. It
        // holds `this`, so the renderer must outlive the runs.
        return Zelmora::Eventive<Zelmora::Disposable>([this](const Zelmora::Point& p) {
            const int index = Zelmora::ParameterModule::RunIndex()(*p.Run);
            {
                // The event, the culture and the counter change under one lock, so another thread
                // cannot log between them. The block ends before a stop is requested, because
                // request_stop calls registered stop callbacks on this same thread.
                std::lock_guard lock(log_.mutex);
                log_.events.push_back("simulate " + std::to_string(index));
                log_.cultureOfRun[index] = CultureInfo::CurrentCulture()->Name();
                // The run is counted before the comparison: with 2 runs in flight, a third makes
                // inFlight 3 and then lifts maxInFlight to 3.
                log_.maxInFlight = std::max(log_.maxInFlight, ++log_.inFlight);
            }
            if (index == stoppingRun_ && stop_) stop_->request_stop();
            if (index == failingRun_) {
                // The throw is queued for time 0.5 instead of happening here, so this action still
                // returns its Disposable and the failing run can log its "dispose".
                Zelmora::EventiveModule::Enqueue(
                    0.5,
                    Zelmora::Eventive<Zelmora::Unit>([](const Zelmora::Point&) -> Zelmora::Unit {
                        throw Corvanta::Base::Exception("boom");
                    }))(p);
            }
            // Called when the run is over, after a failure too. The index is captured by value
            // because the local is gone by then.
            return Zelmora::Disposable([this, index] {
                std::lock_guard lock(log_.mutex);
                --log_.inFlight;
                log_.events.push_back("dispose " + std::to_string(index));
            });
        });
    }

private:
    Log& log_;
    int failingRun_;
    int stoppingRun_;
    std::stop_source* stop_;
};

class LoggingProvider final : public E::IExperimentProvider<E::ExperimentWriter> {
public:
    // Run indices start at 0, so the default -1 matches no run and leaves failing or stopping
    // switched off. `stop` may be null; the renderer tests it before use.
    LoggingProvider(Log& log, int failingRun = -1, int stoppingRun = -1,
                    std::stop_source* stop = nullptr)
        : log_(log), failingRun_(failingRun), stoppingRun_(stoppingRun), stop_(stop) {}
    E::ExperimentRendererPtr CreateRenderer(
        const E::ExperimentContext<E::ExperimentWriter>& context) const override {
        // Logging the run count here shows both when the renderer is made and that the context
        // carries the right experiment.
        log_.Add("create " + std::to_string(context.Experiment->RunCount()));
        return std::make_shared<LoggingRenderer>(log_, failingRun_, stoppingRun_, stop_);
    }

private:
    Log& log_;
    int failingRun_;
    int stoppingRun_;
    std::stop_source* stop_;
};

// The default specs go from time 0 to 1 in steps of 0.1, as the expected firings in the last test
// show. A verbose experiment also writes a failure to the output stream, not just to the error
// stream.
std::shared_ptr<E::Experiment> MakeExperiment(int runs, bool verbose = true) {
    auto e = std::make_shared<E::Experiment>();
    e->SetSpecs(EulerSpecs());
    e->SetRunCount(runs);
    e->SetVerbose(verbose);
    return e;
}

// Only builds the job. Renderers are not created until Run or Start is called, which is why a job
// cancelled beforehand leaves an empty log.
E::AsyncJob Job(const std::shared_ptr<E::Experiment>& e,
                const E::ExperimentProviderPtr<E::ExperimentWriter>& p, Streams& streams,
                int processors) {
    return E::ExperimentIterationModule::IterateRenderingAsync(e, GrowthModel(), {p},
                                                               streams.Environment(processors));
}

TEST(ExperimentExecution, TwentyRunsOnEightProcessorsRunInChunksThatFollowOneAnother) {
    Log log;
    Streams streams;
    Job(MakeExperiment(20), std::make_shared<LoggingProvider>(log), streams, 8).Run();

    const auto events = log.Events();
    // One "create", one "begin", a "simulate" and a "dispose" for each of the 20 runs, and one
    // "end" make 43 events.
    ASSERT_EQ(events.size(), 1u + 1u + 40u + 1u);
    EXPECT_EQ(events.front(), "create 20");
    EXPECT_EQ(events[1], "begin");
    EXPECT_EQ(events.back(), "end");
    // Every run of a chunk has ended before any run of the next one starts.
    const std::vector<std::pair<int, int>> chunks{{0, 7}, {8, 15}, {16, 19}};
    // Comparing neighbouring chunks is enough, since the order carries over: chunk 0 ends before
    // chunk 1 starts, which ends before chunk 2 starts. The loop begins at 1 because the first
    // chunk has no predecessor.
    for (std::size_t c = 1; c < chunks.size(); ++c) {
        for (int i = chunks[c].first; i <= chunks[c].second; ++i) {
            for (int j = chunks[c - 1].first; j <= chunks[c - 1].second; ++j) {
                EXPECT_LT(log.Position("dispose " + std::to_string(j)),
                          log.Position("simulate " + std::to_string(i)))
                    << "run " << i << " started before run " << j << " ended";
            }
        }
    }
    // An upper bound and not an equality, because a quick run may end before the last one of its
    // chunk has begun.
    EXPECT_LE(log.maxInFlight, 8);
    EXPECT_TRUE(streams.output.empty());
    EXPECT_TRUE(streams.error.empty());
}

TEST(ExperimentExecution, OneProcessorRunsTheRunsOneAfterAnotherInIndexOrder) {
    Log log;
    Streams streams;
    Job(MakeExperiment(3), std::make_shared<LoggingProvider>(log), streams, 1).Run();
    // With one processor a chunk holds a single run, so the whole order is fixed and can be
    // compared exactly.
    EXPECT_THAT(log.Events(),
                ElementsAre("create 3", "begin", "simulate 0", "dispose 0", "simulate 1",
                            "dispose 1", "simulate 2", "dispose 2", "end"));
}

// The workers keep their runs' memo tables for their next runs, and give
// them back to the heap, all but a few megabytes, when the experiment ends.
TEST(ExperimentExecution, TheWorkersKeepNoLargeTablesAfterTheExperiment) {
    // Other tests in the same process may have left buffers behind, so the final figure is
    // compared with this one and not with zero.
    const std::size_t before = Zelmora::Detail::RunBuffers::KeptBytesOfAllThreads();
    auto experiment = MakeExperiment(12, false);
    // Tables of 600,001 values, more than a trimmed thread keeps.
    experiment->SetSpecs(EulerSpecs(6000.0, 0.01));
    // With 8-byte doubles a table takes 4,800,008 bytes. Should LingerBytes ever reach that size,
    // threads could rightly keep such a table and the test would prove nothing, so the build stops
    // instead.
    static_assert(600001 * sizeof(double) > Zelmora::Detail::RunBuffers::LingerBytes);
    // Each run fills the table of a memo, which goes when the run ends.
    const E::ExperimentModel model([](const Zelmora::Run& r) {
        // The memo is local to the model function, so each run has its own table. Reading it at
        // the stop point gives the time there, 6000 up to rounding.
        const auto memo = Zelmora::DynamicsModule::Memo(Zelmora::DynamicsModule::Time());
        EXPECT_NEAR(memo(r.IntegStopPoint()), 6000.0, 1e-6);
        return R::ResultSetModule::Create({});
    });
    Streams streams;
    // The provider list is empty because only the memory used by the model matters here.
    E::ExperimentIterationModule::IterateRenderingAsync(experiment, model, {},
                                                        streams.Environment(4))
        .Run();
    EXPECT_EQ(Zelmora::Detail::RunBuffers::KeptBytesOfAllThreads(), before);
    EXPECT_TRUE(streams.error.empty());
}

// A negative count is refused by the experiment itself (see the
// experiment's tests); zero runs still render.
TEST(ExperimentExecution, NoRunsStillBeginAndEndTheRendering) {
    Log log;
    Streams streams;
    Job(MakeExperiment(0), std::make_shared<LoggingProvider>(log), streams, 4).Run();
    EXPECT_THAT(log.Events(), ElementsAre("create 0", "begin", "end"));
}

TEST(ExperimentExecution, AFailingRunFailsTheExecutionAndNoLaterChunkStarts) {
    // The two modes differ only in the output stream; the error stream gets its line in both.
    for (bool verbose : {true, false}) {
        SCOPED_TRACE(verbose);
        Log log;
        Streams streams;
        // Run 3 belongs to the first chunk, runs 0 to 7, so its failure has to keep runs 8 to 19
        // from starting. The other runs of its own chunk may or may not have begun, and nothing is
        // asserted about them.
        auto job =
            Job(MakeExperiment(20, verbose), std::make_shared<LoggingProvider>(log, 3), streams, 8);
        try {
            job.Run();
            // FAIL returns from the test, so the checks below are reached only after the exception
            // has been caught.
            FAIL() << "the execution succeeded";
        } catch (const Corvanta::Base::Exception& e) {
            EXPECT_STREQ(e.what(), "boom");
        }
        const auto events = log.Events();
        for (int i = 8; i < 20; ++i)
            EXPECT_EQ(log.Position("simulate " + std::to_string(i)), -1) << i;
        EXPECT_EQ(log.Position("end"), -1);
        // The failing run's renderers still learn that it is over.
        EXPECT_GE(log.Position("dispose 3"), 0);
        if (verbose)
            EXPECT_THAT(streams.output, ElementsAre("An error has happened: boom"));
        else
            EXPECT_TRUE(streams.output.empty());
        EXPECT_THAT(streams.error, ElementsAre("Error simulating: boom"));
    }
}

TEST(ExperimentExecution, ErrorsOfTheRenderersThemselvesAreNotReportedAsSimulationErrors) {
    class FailingProvider final : public E::IExperimentProvider<E::ExperimentWriter> {
    public:
        E::ExperimentRendererPtr CreateRenderer(
            const E::ExperimentContext<E::ExperimentWriter>&) const override {
            // Thrown while the renderer is being created, before any run exists. The caller gets
            // the exception with its own type, and no "Error simulating" line is written.
            throw Corvanta::Base::InvalidOperationException("no renderer");
        }
    };
    Streams streams;
    EXPECT_THROW(Job(MakeExperiment(2), std::make_shared<FailingProvider>(), streams, 2).Run(),
                 Corvanta::Base::InvalidOperationException);
    EXPECT_TRUE(streams.error.empty());
}

TEST(ExperimentExecution, CancellationEndsTheRenderingWithoutItsEndStepButRunsTheFinaliser) {
    Log log;
    Streams streams;
    std::stop_source stop;
    // Atomic because the job is launched with Start, so these callbacks may run on a thread other
    // than this one.
    std::atomic<int> finalised = 0;
    std::atomic<int> handled = 0;
    // Here -1 means that no run fails, and run 0 requests the stop. Two processors give the chunks
    // 0-1, 2-3 and 4-5.
    auto job =
        Job(MakeExperiment(6), std::make_shared<LoggingProvider>(log, -1, 0, &stop), streams, 2);
    // The finaliser sits inside the handler, so it would run first on a failure. A cancellation
    // also passes through the finaliser but skips the handler, which therefore cannot turn it into
    // a success.
    job = E::ExperimentHelperModule::TryCatch(
        E::ExperimentHelperModule::TryFinally(std::move(job), [&] { ++finalised; }),
        [&](std::exception_ptr) {
            ++handled;
            return E::ExperimentHelperModule::Zero();
        });
    // The token must come from the same source that the renderer stops; otherwise the request made
    // in run 0 would never reach the job.
    EXPECT_THROW(job.Start(stop.get_token()).get(), Corvanta::Base::OperationCanceledException);
    EXPECT_EQ(finalised, 1);
    EXPECT_EQ(handled, 0);
    // The run that cancelled finishes; no later chunk starts.
    EXPECT_GE(log.Position("dispose 0"), 0);
    // Run 1 shares a chunk with the run that cancels, so it may have started and is left out of
    // the check.
    for (int i = 2; i < 6; ++i) EXPECT_EQ(log.Position("simulate " + std::to_string(i)), -1);
    EXPECT_EQ(log.Position("end"), -1);
    EXPECT_TRUE(streams.error.empty());
    EXPECT_TRUE(streams.output.empty());
}

TEST(ExperimentExecution, AJobCancelledBeforeItStartsDoesNothing) {
    Log log;
    Streams streams;
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(Job(MakeExperiment(2), std::make_shared<LoggingProvider>(log), streams, 2)
                     .Run(stop.get_token()),
                 Corvanta::Base::OperationCanceledException);
    // Not even "create" is logged, so the token is looked at before any renderer is made.
    EXPECT_TRUE(log.Events().empty());
}

TEST(ExperimentExecution, FailureHandlersReplaceAFailedJobAndFinalisersSeeEveryOutcome) {
    int finalised = 0;
    // A job can be made from any function that takes a stop token; this one ignores the token and
    // fails at once.
    const E::AsyncJob failing([](const std::stop_token&) { throw Corvanta::Base::Exception("x"); });
    std::string seen;
    // The finaliser counts the failure first, then the handler receives it and supplies an empty
    // job in its place, so Run returns normally.
    E::ExperimentHelperModule::TryCatch(
        E::ExperimentHelperModule::TryFinally(failing, [&] { ++finalised; }),
        [&](std::exception_ptr e) {
            try {
                // An exception_ptr cannot be read directly; rethrowing it is the way to get at the
                // message.
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                seen = ex.what();
            }
            return E::ExperimentHelperModule::Zero();
        })
        .Run();
    EXPECT_EQ(seen, "x");
    EXPECT_EQ(finalised, 1);
    // The same finaliser around a job that succeeds raises the count from 1 to 2.
    E::ExperimentHelperModule::TryFinally(E::ExperimentHelperModule::Zero(), [&] {
        ++finalised;
    }).Run();
    EXPECT_EQ(finalised, 2);
}

TEST(ExperimentExecution, RunsTakeTheExperimentsCultureOnThePoolThreads) {
    Log log;
    Streams streams;
    std::shared_ptr<E::Experiment> experiment;
    {
        // The scope covers only the making of the experiment and has ended before the job starts.
        // The runs can therefore get "ru-RU" only from the experiment, not from the thread that
        // starts them.
        const Corvanta::Base::CurrentCultureScope scope(CultureInfo::GetCultureInfo("ru-RU"));
        experiment = MakeExperiment(8);
    }
    Job(experiment, std::make_shared<LoggingProvider>(log), streams, 4).Start().get();
    // Without this check the loop below would pass on an empty map.
    ASSERT_EQ(log.cultureOfRun.size(), 8u);
    for (const auto& [index, name] : log.cultureOfRun) EXPECT_EQ(name, "ru-RU") << index;
    EXPECT_EQ(CultureInfo::CurrentCulture()->Name(), "");
}

// Run 1 takes long enough (40 ms) that the workers waiting for the end of
// its chunk stop watching and fall asleep; it then ends normally, fails, or
// cancels the token half way and finishes.  The sleepers must wake to the
// same outcome that watching workers see.
TEST(ExperimentExecution, WorkersAsleepAtTheEndOfAChunkWakeToItsOutcome) {
    enum class Outcome { Success, Failure, Cancellation };
    class SlowRenderer final : public E::IExperimentRenderer {
    public:
        SlowRenderer(Log& log, Outcome outcome, std::stop_source& stop)
            : log_(log), outcome_(outcome), stop_(stop) {}
        void BeginRendering() override {}
        void EndRendering() override { log_.Add("end"); }
        Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet&,
                                                        const R::ResultSetPtr&) override {
            return Zelmora::Eventive<Zelmora::Disposable>([this](const Zelmora::Point& p) {
                const int index = Zelmora::ParameterModule::RunIndex()(*p.Run);
                log_.Add("simulate " + std::to_string(index));
                if (index == 1) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    // Thrown from Simulate itself and not from a queued event, so run 1 returns no
                    // Disposable and logs no "dispose" in this case. It also ends after the first
                    // 20 ms.
                    if (outcome_ == Outcome::Failure) throw Corvanta::Base::Exception("slow boom");
                    // The run goes on for another 20 ms after the request, so the stop arrives
                    // while its chunk is still open.
                    if (outcome_ == Outcome::Cancellation) stop_.request_stop();
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                return Zelmora::Disposable(
                    [this, index] { log_.Add("dispose " + std::to_string(index)); });
            });
        }

    private:
        Log& log_;
        Outcome outcome_;
        std::stop_source& stop_;
    };
    class SlowProvider final : public E::IExperimentProvider<E::ExperimentWriter> {
    public:
        SlowProvider(Log& log, Outcome outcome, std::stop_source& stop)
            : log_(log), outcome_(outcome), stop_(stop) {}
        E::ExperimentRendererPtr CreateRenderer(
            const E::ExperimentContext<E::ExperimentWriter>&) const override {
            return std::make_shared<SlowRenderer>(log_, outcome_, stop_);
        }

    private:
        Log& log_;
        Outcome outcome_;
        std::stop_source& stop_;
    };

    for (const Outcome outcome : {Outcome::Success, Outcome::Failure, Outcome::Cancellation}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        Log log;
        Streams streams;
        // Made anew for each outcome, because a stop request cannot be withdrawn.
        std::stop_source stop;
        // Four processors split the 12 runs into 0-3, 4-7 and 8-11, so the slow run 1 holds up the
        // end of the first chunk.
        auto job = Job(MakeExperiment(12), std::make_shared<SlowProvider>(log, outcome, stop),
                       streams, 4);
        // The future carries the outcome: get() returns on success and rethrows the failure or the
        // cancellation.
        std::future<void> done = job.Start(stop.get_token());
        switch (outcome) {
            case Outcome::Success:
                EXPECT_NO_THROW(done.get());
                break;
            case Outcome::Failure:
                EXPECT_THROW(done.get(), Corvanta::Base::Exception);
                EXPECT_THAT(streams.error, ElementsAre("Error simulating: slow boom"));
                break;
            case Outcome::Cancellation:
                EXPECT_THROW(done.get(), Corvanta::Base::OperationCanceledException);
                break;
        }
        if (outcome == Outcome::Success) {
            EXPECT_GE(log.Position("end"), 0);
            // Every run of the first chunk has ended before a later run starts.
            for (int i = 4; i < 12; ++i)
                for (int j = 0; j < 4; ++j)
                    EXPECT_LT(log.Position("dispose " + std::to_string(j)),
                              log.Position("simulate " + std::to_string(i)))
                        << "run " << i << " started before run " << j << " ended";
        } else {
            // Failure and cancellation look the same from here: the rendering gets no end step and
            // runs 4 to 11 never start.
            EXPECT_EQ(log.Position("end"), -1);
            for (int i = 4; i < 12; ++i)
                EXPECT_EQ(log.Position("simulate " + std::to_string(i)), -1) << i;
        }
    }
}

// Reads the stream to its end.
Zelmora::Proc<Zelmora::Unit> Drain(Zelmora::Stream<Zelmora::Arrival<double>> s) {
    using Zelmora::ProcWorkflow::proc;
    // Drops the item and goes on with the rest of the stream, Item2. The recursive call is made
    // only once an item has arrived, so building the process does not unroll the stream.
    return proc.Bind(s.Invoke(), [](Zelmora::StreamItem<Zelmora::Arrival<double>> item) {
        if (item.IsStreamNil()) return proc.Zero();
        return Drain(item.Item2());
    });
}

// Holds for no time, for ever.
Zelmora::Proc<Zelmora::Unit> Spin() {
    using Zelmora::ProcWorkflow::proc;
    // The next round is made inside the continuation, so Spin returns at once although the process
    // it describes has no end. Each round holds for 0, so simulated time stands still.
    return proc.Bind(Zelmora::ProcModule::Hold(0), [](Zelmora::Unit) { return Spin(); });
}

// Runs that never get past their start time (a stream of zero delays, a
// loop of zero holds) end at once when the experiment is stopped, as
// cancelled and reported as no error.
TEST(ExperimentExecution, StopEndsRunsThatNeverAdvanceTime) {
    // The cases store functions and not finished processes, so each run makes a process of its
    // own.
    const std::pair<const char*, std::function<Zelmora::Proc<Zelmora::Unit>()>> cases[] = {
        {"a stream of zero delays", [] { return Drain(Zelmora::StreamModule::RandomExponential(0)); }},
        {"a loop of zero holds", [] { return Spin(); }},
    };
    for (const auto& [what, process] : cases) {
        Log log;
        Streams streams;
        std::stop_source stop;
        const E::ExperimentModel model([process](const Zelmora::Run& r) {
            // The process is queued as an event of the start time instead of being run by the
            // model function, which can then return its results before the endless work begins.
            r.EventQueue->Enqueue(r.Specs.StartTime, 0, [process](const Zelmora::Point& p) {
                Zelmora::ProcModule::Run(process())(p);
            });
            return R::ResultSetModule::Create({});
        });
        auto done = E::ExperimentIterationModule::IterateRenderingAsync(
                        MakeExperiment(4), model, {std::make_shared<LoggingProvider>(log)},
                        streams.Environment(2))
                        .Start(stop.get_token());
        // A timeout is the wanted result: it shows that the runs really are stuck, so that the
        // stop requested next is what ends them.
        EXPECT_EQ(done.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout) << what;
        stop.request_stop();
        // The wait is bounded, and get() is reached only when the future is ready, so it cannot
        // block.
        ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready) << what;
        EXPECT_THROW(done.get(), Corvanta::Base::OperationCanceledException) << what;
        // Two processors put runs 0 and 1 in the first chunk. That chunk never completes, so run 2
        // must not start.
        EXPECT_EQ(log.Position("simulate 2"), -1) << what;
        EXPECT_TRUE(streams.error.empty()) << what;
    }
}

// The firings of a run's time signals that a renderer saw, in every run.
struct TimeFirings {
    // Each list holds the times at which one signal fired, in firing order, so a missing or
    // repeated firing shows up as a wrong length.
    std::vector<double> integ, start, stop;
};

// Records the time signals of every run; with `actsFirst`, its Simulate
// first acts in the start time, processing that time's events, as a value
// of the model that is made only when a renderer asks for it would.
class TimeSignalProvider final : public E::IExperimentProvider<E::ExperimentWriter> {
public:
    // One entry per run is made up front. Runs on different threads then write to different
    // entries without a lock, and the vector must never be resized. Sharing it lets the renderers
    // fill what the provider later reads.
    TimeSignalProvider(int runs, bool actsFirst)
        : runs_(std::make_shared<std::vector<TimeFirings>>(runs)), actsFirst_(actsFirst) {}
    E::ExperimentRendererPtr CreateRenderer(
        const E::ExperimentContext<E::ExperimentWriter>&) const override {
        return std::make_shared<Renderer>(runs_, actsFirst_);
    }
    // Takes no lock, so call it only after the job has finished.
    const std::vector<TimeFirings>& Runs() const { return *runs_; }

private:
    class Renderer final : public E::IExperimentRenderer {
    public:
        Renderer(std::shared_ptr<std::vector<TimeFirings>> runs, bool actsFirst)
            : runs_(std::move(runs)), actsFirst_(actsFirst) {}
        void BeginRendering() override {}
        void EndRendering() override {}
        Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet& signals,
                                                        const R::ResultSetPtr&) override {
            // The signals are copied into the action because it runs after Simulate has returned,
            // when the reference may no longer be valid.
            return Zelmora::Eventive<Zelmora::Disposable>([this, signals](const Zelmora::Point& p) {
                // This comes before the subscriptions below, and before those of the renderers
                // later in the list, so it could use up the start time's firing before they
                // listen.
                if (actsFirst_)
                    Zelmora::EventiveModule::RunInStartTime(
                        Zelmora::EventiveWorkflow::eventive.Zero())(*p.Run);
                TimeFirings& f = (*runs_)[static_cast<std::size_t>(p.Run->Index)];
                // The handler keeps a reference to the list it appends to, which stays valid
                // because runs_ keeps its size and is still shared by the provider.
                const auto into = [](std::vector<double>& times) {
                    return Zelmora::SignalHandler<double>(
                        [&times](const double& t, const Zelmora::Point&) { times.push_back(t); });
                };
                signals.SignalInIntegTimes.Subscribe(into(f.integ), p);
                signals.SignalInStartTime.Subscribe(into(f.start), p);
                signals.SignalInStopTime.Subscribe(into(f.stop), p);
                return Zelmora::Disposable();
            });
        }

    private:
        std::shared_ptr<std::vector<TimeFirings>> runs_;
        bool actsFirst_;
    };

    std::shared_ptr<std::vector<TimeFirings>> runs_;
    bool actsFirst_;
};

// Whatever the model does in its start time, and whenever it does it,
// every renderer sees the time signals fire from the start time on.
TEST(ExperimentExecution, RenderersSeeTheStartTimesFiringWhateverTheModelDoesThere) {
    // The growth model, after an action of its own in the start time.
    const auto actingAtStart = [](Zelmora::Eventive<Zelmora::Unit> action) {
        return E::ExperimentModel([action, growth = GrowthModel()](const Zelmora::Run& r) {
            // The action runs before the growth model is built, and before any renderer can
            // subscribe, since renderers are given the results of the model.
            Zelmora::EventiveModule::RunInStartTime(action)(r);
            return growth(r);
        });
    };
    // Does no work of its own, but running it in the start time still processes the events waiting
    // there.
    const auto nothing = Zelmora::EventiveWorkflow::eventive.Zero();
    const struct {
        const char* what;
        E::ExperimentModel model;
        bool rendererActsFirst;
    } cases[] = {
        {"a model that only computes", GrowthModel(), false},
        {"a model that processes the start time's events", actingAtStart(nothing), false},
        {"a model that starts a process",
         actingAtStart(
             Zelmora::ProcModule::Run(Drain(Zelmora::StreamModule::RandomExponential(1)))),
         false},
        {"a renderer before the recording one that acts in the start time", GrowthModel(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: only the first provider may act in the start time, and the second
        // then shows whether a renderer that comes after it still sees the firing.
        auto first = std::make_shared<TimeSignalProvider>(2, c.rendererActsFirst);
        auto second = std::make_shared<TimeSignalProvider>(2, false);
        Streams streams;
        E::ExperimentIterationModule::IterateRenderingAsync(MakeExperiment(2), c.model,
                                                            {first, second}, streams.Environment(2))
            .Run();
        // The message is evaluated only when the assertion fails, and then the list has a first
        // element to show.
        ASSERT_TRUE(streams.error.empty()) << streams.error.front();
        std::vector<double> times;
        // Eleven times, 0 to 1. Products such as 0.1 * 3 are not exact in floating point, hence
        // the tolerance of 1e-12 below.
        for (int k = 0; k <= 10; ++k) times.push_back(0.1 * k);
        for (const auto* provider : {first.get(), second.get()})
            for (const TimeFirings& f : provider->Runs()) {
                // Pointwise also compares the lengths, so losing the firing at time 0 or seeing it
                // twice fails here as well.
                EXPECT_THAT(f.integ, Pointwise(DoubleNear(1e-12), times));
                EXPECT_THAT(f.start, ElementsAre(0.0));
                EXPECT_THAT(f.stop, ElementsAre(1.0));
            }
    }
}

}  // namespace
