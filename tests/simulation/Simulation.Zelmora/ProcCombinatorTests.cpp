// The process builder and the combinators: sequencing, loops, scoped
// resources, Map, Ap and OfArray; loops that do not suspend run in bounded
// stack; processes leave nothing behind when they end or their run goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "ProcTestSupport.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"

namespace Zelmora = Simulation::Zelmora;
namespace PM = Simulation::Zelmora::ProcModule;
using ::testing::ElementsAre;
using Zelmora::Eventive;
using Zelmora::Point;
using Zelmora::Proc;
using Zelmora::ProcId;
using Zelmora::ProcIdPtr;
using Zelmora::Unit;
using Zelmora::ProcWorkflow::proc;
using ZelmoraTests::ProcFixture;

namespace {

// Every test gets a fresh fixture, and so a run, a log and a pid of its own. Tests that drive
// several independent runs build a local ProcFixture f as well and leave the inherited one alone.
class ProcCombinatorTest : public ::testing::Test, public ProcFixture {
protected:
    // The initializer reads run from the ProcFixture base, which is constructed before this
    // member.
    ProcIdPtr pid = ProcId::Create(run);
    // Invoke hands pid straight to the process, without PM::Run or PrepareProcId, so the flag is
    // set by hand.
    ProcCombinatorTest() { pid->Started = true; }

    // Invokes m at the time from an event with recording continuations.
    template <class T>
    std::shared_ptr<Recorded<T>> Invoke(const Proc<T>& m, double time = 0) {
        // The event below captures r by value, so the record stays alive for the event and for the
        // caller, who reads it after the run. All invocations in one test share pid, so a
        // cancellation requested on it beforehand still applies here. Later invocations pass a
        // time after the end of the previous one, such as 0 and then 10 for a loop that ends at 6.
        auto r = std::make_shared<Recorded<T>>();
        At(time, 0, [this, m, r](const Point& p) { m(pid, Record(r, pid->ContId), p); });
        RunUntil();
        return r;
    }

    // The exception is thrown when the process runs, not when Fail is called, so it can be placed
    // behind a Hold. The message is copied into the lambda because the reference may be gone by
    // then.
    Proc<Unit> Fail(const std::string& message) {
        return Proc<Unit>::From(Eventive<Unit>(
            [message](const Point&) -> Unit { throw Corvanta::Base::Exception(message); }));
    }
};

// A resource that logs its disposal and may fail in it.
struct Resource {
    // Not owned: the log must outlive the resource and its copies.
    std::vector<std::string>* log;
    bool fails = false;
    void Dispose() const {
        // Logged before the throw, so a disposal that fails is still counted.
        log->push_back("disposed");
        if (fails) throw Corvanta::Base::Exception("dispose failed");
    }
};

TEST_F(ProcCombinatorTest, ForRunsEachBodyToItsEndBeforeTheNextAndStartsAfreshOnEveryInvocation) {
    // Each hold starts where the previous body ended: 0+1=1, 1+2=3, 3+3=6. Bodies started together
    // would log at 1, 2 and 3 instead.
    auto loop = proc.For(std::vector<int>{1, 2, 3},
                         [this](int x) { return Seq(PM::Hold(x), Log("x" + std::to_string(x))); });
    auto r = Invoke(loop);
    EXPECT_THAT(log, ElementsAre("x1@1/0", "x2@3/0", "x3@6/0"));
    EXPECT_EQ(r->successes, 1);
    // The same process again: the sequence is opened anew.
    log.clear();
    // Starting at 10 gives 11, 13 and 16. A sequence position left over from the first invocation
    // would show up as missing entries.
    r = Invoke(loop, 10);
    EXPECT_THAT(log, ElementsAre("x1@11/0", "x2@13/0", "x3@16/0"));
    EXPECT_EQ(r->successes, 1);
}

TEST_F(ProcCombinatorTest, ForOverALazySequenceAndOverAnEmptyOne) {
    // Of 0, 1, 2, 3 the filter keeps 1 and 3. A filter view can be iterated only through a
    // non-const object, so this also checks that For accepts such a range.
    auto view = std::views::iota(0, 4) | std::views::filter([](int x) { return x % 2 == 1; });
    auto r = Invoke(proc.For(view, [this](int x) { return Log("v" + std::to_string(x)); }));
    EXPECT_THAT(log, ElementsAre("v1@0/0", "v3@0/0"));
    EXPECT_EQ(r->successes, 1);
    r = Invoke(proc.For(std::vector<int>{}, [this](int) { return Log("never"); }), 1);
    // The log still holds the two entries from the first loop; a third would mean the body was
    // called for an empty sequence.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_THAT(r->points, ElementsAre("ok@1/0"));
}

TEST_F(ProcCombinatorTest, WhileTestsItsConditionBeforeEveryPassAndFalseAtFirstIsZero) {
    int evaluated = 0;
    // While tests its condition as soon as it is built, before any invocation: the counter becomes
    // 1, 1 > 5 is false, and the result equals the shared zero process.
    auto never = proc.While([&] { return ++evaluated > 5; }, Log("body"));
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(never, Zelmora::ProcBuilderImpl::zeroP());

    int n = 0;
    evaluated = 0;
    // Delay postpones building the loop, and with it the first test of the condition, until the
    // process is invoked.
    auto loop = proc.Delay([&] {
        // The comma operator counts the test and then yields n < 3. The tests see n = 0, 1, 2 and
        // 3, so there are four evaluations for three passes, and three holds of 1 end at time 3.
        return proc.While([&] { return ++evaluated, n < 3; },
                          Seq(PM::Hold(1), Proc<Unit>::From(Eventive<Unit>([&](const Point&) {
                                  ++n;
                                  return Unit{};
                              }))));
    });
    auto r = Invoke(loop);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(evaluated, 4);
    EXPECT_THAT(r->points, ElementsAre("ok@3/0"));
}

TEST_F(ProcCombinatorTest, ErrorsOfUserCodeGoToTheErrorContinuation) {
    struct Case {
        const char* name;
        Proc<int> m;
    };
    const Proc<int> one = proc.Return(1);
    // The loops yield Unit, so a Bind to Return(0) gives them the int type of the table. The body
    // of the while case throws inside a Delay; thrown directly, the exception would escape while
    // the table is being built.
    const std::vector<Case> cases = {
        {"bind", proc.Bind(one, [](int) -> Proc<int> { throw Corvanta::Base::Exception("e"); })},
        {"delay", proc.Delay([]() -> Proc<int> { throw Corvanta::Base::Exception("e"); })},
        {"map", PM::Map([](int) -> int { throw Corvanta::Base::Exception("e"); }, one)},
        {"while", proc.Bind(proc.While([] { return true; }, proc.Delay([]() -> Proc<Unit> {
             throw Corvanta::Base::Exception("e");
         })),
                            [](Unit) { return proc.Return(0); })},
        {"for", proc.Bind(proc.For(std::vector<int>{1},
                                   [](int) -> Proc<Unit> { throw Corvanta::Base::Exception("e"); }),
                          [](Unit) { return proc.Return(0); })},
    };
    for (const auto& c : cases) {
        ProcFixture f;
        auto id = ProcId::Create(f.run);
        auto r = std::make_shared<Recorded<int>>();
        // The process is invoked directly at a point of time 0, outside any event, so an exception
        // that bypassed the error continuation would leave this call and fail the test.
        c.m(id, f.Record(r, id->ContId), f.At(0));
        EXPECT_EQ(r->errors, 1) << c.name;
        EXPECT_EQ(r->successes, 0) << c.name;
        EXPECT_EQ(r->error, "e") << c.name;
    }
}

TEST_F(ProcCombinatorTest, UsingDisposesItsResourceHoweverTheBodyEnds) {
    struct Case {
        bool bodyFails, disposeFails, cancel;
        std::vector<std::string> points;
        std::string error;
    };
    // The rows fix which outcome wins. When body and disposal both fail, the disposal's error is
    // reported. When the process is cancelled, a failing disposal does not turn the cancellation
    // into an error.
    for (const Case& c : {Case{false, false, false, {"ok@2/0"}, ""},
                          Case{true, false, false, {"error@2/0"}, "body failed"},
                          Case{true, true, false, {"error@2/0"}, "dispose failed"},
                          Case{false, true, false, {"error@2/0"}, "dispose failed"},
                          Case{false, true, true, {"cancel@1/0"}, ""}}) {
        ProcFixture f;
        auto id = ProcId::Create(f.run);
        auto r = std::make_shared<Recorded<Unit>>();
        Resource res{&f.log, c.disposeFails};
        auto body = [&f, c](const Resource&) {
            return ProcFixture::Seq(PM::Hold(2),
                                    c.bodyFails
                                        ? Proc<Unit>::From(Eventive<Unit>([](const Point&) -> Unit {
                                              throw Corvanta::Base::Exception("body failed");
                                          }))
                                        : f.Log("body"));
        };
        // r, res, body and c are captured by reference; this holds because RunUntil finishes
        // within the same iteration.
        f.At(0, 0, [&, id](const Point& p) {
            Zelmora::PrepareProcId(id, p);
            proc.Using(res, body)(id, f.Record(r, id->ContId), p);
        });
        // Time 1 falls inside the body's Hold(2), so the cancellation reaches a suspended body.
        if (c.cancel) f.At(1, 0, [id](const Point& p) { id->ContId->InitiateCancellationAt(p); });
        f.RunUntil();
        EXPECT_EQ(r->points, c.points);
        EXPECT_EQ(r->error, c.error);
        // Entries are counted rather than the whole log compared, because a body that succeeds
        // adds its own line.
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "disposed"), 1);
    }
}

TEST_F(ProcCombinatorTest, ApRunsTheFunctionFirstAndOfArrayKeepsArrayOrder) {
    // The function's process takes 0 to 1 and the argument's 1 to 3. Run side by side, "a" would
    // be logged at 2. The result is 4 * 10 = 40.
    auto mf = Seq(PM::Hold(1), Log("f"));
    auto fp = proc.Bind(mf, [](Unit) {
        return proc.Return(std::function<int(int)>([](int x) { return x * 10; }));
    });
    auto m = proc.Bind(Seq(PM::Hold(2), Log("a")), [](Unit) { return proc.Return(4); });
    auto r = std::make_shared<int>(0);
    Invoke(proc.Bind(PM::Ap(fp, m), [r](int v) {
        *r = v;
        return proc.Zero();
    }));
    EXPECT_THAT(log, ElementsAre("f@1/0", "a@3/0"));
    EXPECT_EQ(*r, 40);

    std::vector<Proc<double>> holds;
    for (double d : {1.0, 2.0, 3.0})
        holds.push_back(proc.Bind(PM::Hold(d), [d](Unit) { return proc.Return(d); }));
    std::vector<double> result;
    double at = -1;
    auto all = PM::OfArray(holds);
    // Started at 10, the holds run one after another and end at 10+1+2+3 = 16; in parallel they
    // would end at 13.
    auto rec = Invoke(proc.Bind(all,
                                [&](std::vector<double> xs) {
                                    result = std::move(xs);
                                    // The function given to Bind receives only the value, so the
                                    // time is read through an Eventive, which is given the point.
                                    return Proc<Unit>::From(Eventive<Unit>([&](const Point& p) {
                                        at = p.Time;
                                        return Unit{};
                                    }));
                                }),
                      10);
    EXPECT_THAT(result, ElementsAre(1.0, 2.0, 3.0));
    EXPECT_DOUBLE_EQ(at, 16);
    auto empty = Invoke(PM::OfArray(std::vector<Proc<int>>{}), 20);
    EXPECT_EQ(empty->successes, 1);
}

TEST_F(ProcCombinatorTest, AStepAfterCancellationRunsNoUserCode) {
    int ran = 0;
    // The request is made before the process is invoked, so the first step already finds it and
    // takes the cancel continuation instead of calling the Delay function.
    pid->ContId->InitiateCancellationAt(At(0));
    auto r = Invoke(proc.Delay([&] {
        ++ran;
        return proc.Zero();
    }));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(r->cancels, 1);
}

TEST_F(ProcCombinatorTest, CombineTryWithAndTryFinallyKeepTheStepRule) {
    auto r = Invoke(proc.Combine(Log("first"), proc.Return(5)));
    EXPECT_THAT(log, ElementsAre("first@0/0"));
    EXPECT_EQ(r->successes, 1);

    // Fail throws first, so the function returning 1 is skipped and the value comes from the
    // handler, at the same time 1.
    auto handled = proc.TryWith(
        proc.Bind(Fail("e"), [](Unit) { return proc.Return(1); }), [this](std::exception_ptr) {
            return proc.Bind(Log("handler"), [](Unit) { return proc.Return(2); });
        });
    auto r2 = Invoke(handled, 1);
    EXPECT_EQ(log.back(), "handler@1/0");
    EXPECT_EQ(r2->successes, 1);
    EXPECT_EQ(r2->errors, 0);

    int finals = 0;
    // The failure comes at 2+1 = 3, after a suspension. The finalizer runs once and the error
    // still goes on to the caller.
    auto r3 = Invoke(proc.TryFinally(Seq(PM::Hold(1), Fail("late")), [&] { ++finals; }), 2);
    EXPECT_EQ(finals, 1);
    EXPECT_THAT(r3->points, ElementsAre("error@3/0"));
    EXPECT_EQ(r3->error, "late");
}

TEST_F(ProcCombinatorTest, RunOfAProcessThatNeverSuspendsCompletesWithinTheCall) {
    int steps = 0;
    At(1, 0, [&](const Point& p) {
        PM::Run(proc.For(std::views::iota(0, 1000), [&](int) {
            return proc.Delay([&] {
                ++steps;
                return proc.Zero();
            });
        }))(p);
        // Checked inside the event, right after Run returns, which shows that no pass was left for
        // a later event.
        EXPECT_EQ(steps, 1000);
    });
    RunUntil();
    // Repeated outside, since the inner check would pass unnoticed if the event did not run.
    EXPECT_EQ(steps, 1000);
}

// Runs f on a thread with a small stack, so that a recursion as deep as a
// long loop would overflow it.
void OnSmallStack(std::function<void()> f) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t t;
    // pthread_create passes a single pointer, so the function moves to the heap and the new thread
    // deletes it after the call.
    auto* arg = new std::function<void()>(std::move(f));
    ASSERT_EQ(pthread_create(
                  &t, &attr,
                  [](void* a) -> void* {
                      auto* g = static_cast<std::function<void()>*>(a);
                      (*g)();
                      delete g;
                      return nullptr;
                  },
                  arg),
              0);
    // The callers' lambdas refer to locals of the test, so the thread must end before this
    // function returns.
    pthread_join(t, nullptr);
    pthread_attr_destroy(&attr);
}

TEST_F(ProcCombinatorTest, AMillionPassesThatDoNotSuspendRunInBoundedStack) {
    constexpr int N = 1000000;
    // The sum reaches 499999500000, which does not fit in 32 bits.
    std::int64_t forSum = 0;
    int whileCount = 0;
    OnSmallStack([&] {
        ProcFixture f;
        auto loop = proc.For(std::views::iota(0, N), [&](int x) {
            return Proc<Unit>::From(Eventive<Unit>([&, x](const Point&) {
                forSum += x;
                return Unit{};
            }));
        });
        auto counted = proc.While([&] { return whileCount < N; }, proc.Delay([&] {
            ++whileCount;
            return proc.Zero();
        }));
        f.At(0, 0, [&](const Point& p) { PM::Run(ProcFixture::Seq(loop, counted))(p); });
        f.RunUntil();
    });
    EXPECT_EQ(forSum, std::int64_t{N} * (N - 1) / 2);
    EXPECT_EQ(whileCount, N);
}

// Deep in a loop that does not suspend, passes run parked by the
// trampoline; an error there ends the loop once, and after an error that
// leaves the run, later processes on the thread still run within the call
// that starts them.
TEST_F(ProcCombinatorTest, AnErrorInAParkedPassEndsTheLoopAndLeavesTheTrampolineSound) {
    auto failingLoop = [](int& passes, int failAt) {
        // The counter rises before the comparison, so passes equals failAt when the exception is
        // thrown. With -1 there is no match and the loop ends at 1000.
        return proc.While([&passes] { return passes < 1000; }, proc.Delay([&passes, failAt] {
            if (++passes == failAt) throw Corvanta::Base::Exception("deep");
            return proc.Zero();
        }));
    };
    {
        int passes = 0;
        ProcFixture f;
        auto id = ProcId::Create(f.run);
        auto r = std::make_shared<Recorded<Unit>>();
        failingLoop(passes, 500)(id, f.Record(r, id->ContId), f.At(0));
        EXPECT_EQ(passes, 500);
        EXPECT_EQ(r->errors, 1);
        EXPECT_EQ(r->successes, 0);
        EXPECT_EQ(r->error, "deep");
    }
    {
        int passes = 0;
        ProcFixture f;
        // Run is given no continuations, so the error leaves through RunUntil, in contrast to the
        // block above, where the error continuation receives it.
        f.At(1, 0, [&](const Point& p) { PM::Run(failingLoop(passes, 700))(p); });
        EXPECT_THROW(f.RunUntil(), Corvanta::Base::Exception);
        EXPECT_EQ(passes, 700);
    }
    // This part uses the inherited fixture: another run, but the same thread that the exception
    // has just unwound.
    int passes = 0;
    bool after = false;
    At(2, 0, [&](const Point& p) {
        PM::Run(failingLoop(passes, -1))(p);
        // The whole loop ran within the call.
        after = passes == 1000;
    });
    RunUntil();
    EXPECT_TRUE(after);
}

TEST_F(ProcCombinatorTest, EndedProcessesLeaveNothingAndARunReleasesTheSuspendedOnes) {
    // Weak pointers, so that the test itself keeps no process alive.
    std::vector<Zelmora::ProcIdWeakPtr> ended, suspended;
    Zelmora::ContIdWeakPtr contId;
    {
        ProcFixture f;
        for (int i = 0; i < 10000; ++i) {
            auto id = ProcId::Create(f.run);
            ended.push_back(id);
            // Starts are spread over 0 to 6 and each process lasts 1.5, so the last ends at 7.5,
            // well before 100.
            f.At(i % 7, 0, [id](const Point& p) {
                PM::RunUsingId(
                    id, ProcFixture::Seq(PM::Hold(1), PM::WithPriority(1), PM::Hold(0.5)))(p);
            });
        }
        f.RunUntil(100);
        EXPECT_EQ(Zelmora::LiveProcessCount(f.run), 0u);
        for (const auto& w : ended) ASSERT_TRUE(w.expired());

        auto source = Zelmora::SignalSource<int>::Create()(f.run);
        // Each of the four kinds of suspension gets 25 processes, and none of them ends by time
        // 400.
        for (int i = 0; i < 100; ++i) {
            auto id = ProcId::Create(f.run);
            suspended.push_back(id);
            Proc<Unit> m = i % 4 == 0   ? PM::Passivate()
                           : i % 4 == 1 ? PM::Never<Unit>()
                           : i % 4 == 2 ? PM::Hold(1e9)
                                        : proc.Bind(PM::Await(source.Publish()),
                                                    [](int) { return proc.Zero(); });
            f.At(200, 0, [id, m](const Point& p) { PM::RunUsingId(id, m)(p); });
            // Process 5 is a Never (5 % 4 = 1). Preempted at 300 and not resumed, it still has to
            // be released with the run.
            if (i == 5) f.At(300, 0, [id](const Point& p) { id->ContId->BeginPreemptionAt(p); });
        }
        f.RunUntil(400);
        // Each Never runs a passive sub-process under an identifier of its own.
        EXPECT_EQ(Zelmora::LiveProcessCount(f.run), 125u);
        // Process 0 is passivated and still held by the run, so lock succeeds. Only a weak
        // reference is kept beyond the block, where f is destroyed.
        contId = suspended.front().lock()->ContId;
    }
    for (const auto& w : suspended) EXPECT_TRUE(w.expired());
    EXPECT_TRUE(contId.expired());
}

}  // namespace
