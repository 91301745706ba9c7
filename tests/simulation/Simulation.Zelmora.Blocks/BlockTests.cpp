// Blocks: composition, mapping and combining on one input, the ends of a
// route, waiting for a signal, and the step check.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "tests/simulation/Simulation.Zelmora.Blocks/BlocksFixture.h"

namespace BlocksTests {
namespace {

using B::BlockModule::Arr;
using Z::Proc;
using Z::Unit;

// Builds small blocks, runs them in processes of their own and compares the log with the expected
// entries, which read as text@time/priority. Wait makes the passing of time visible, so the stamps
// show the order in which combined blocks work. RunBlock feeds one input to a block and logs what
// comes out, and the field start carries over from one call to the next. The tests of cancellation
// and errors start their processes or call the blocks directly, and AwaitMapTest does the same for
// blocks that wait for a signal.
class BlockTest : public BlocksFixture {
protected:
    // A block that logs its tag with the input and waits dt.
    B::Block<int, int> Wait(const std::string& tag, double dt) {
        // The hold comes before the logging step, so the stamp is the end of the wait: Wait("w",
        // 2) given 4 at time 0 logs w4@2/0. The input goes on unchanged.
        return B::BlockModule::ArrC<int>([this, tag, dt](const int& x) {
            return Z::ProcWorkflow::proc.Bind(Z::ProcModule::Hold(dt), [this, tag, x](Unit) {
                return Proc<int>::From(Z::Eventive<int>([this, tag, x](const Z::Point& p) {
                    log.push_back(Stamp(tag + std::to_string(x), p));
                    return x;
                }));
            });
        });
    }

    // Runs the block with the input in a process started at the next
    // multiple of 10 and logs its output.
    double start = 0;
    template <class O>
    void RunBlock(int input, B::Block<int, O> block) {
        // The output is logged in a step of the same process, so its stamp is the time at which
        // the block passed its value on.
        Start(start, 0, Z::ProcWorkflow::proc.Bind(B::BlockModule::Run(input, block), [this](O v) {
            return Proc<Unit>::From(Z::Eventive<Unit>([this, v](const Z::Point& p) {
                log.push_back(Stamp("out " + Z::Blocks::Detail::ValueText(v), p));
                return Unit{};
            }));
        }));
        // The run stops one unit before the next start, so a block has 9 units of time to finish
        // within its own window. Clearing the log does not reset start: a second call still begins
        // at 10.
        RunUntil(start + 9);
        start += 10;
    }
};

TEST_F(BlockTest, ComposeArrMapAndOfListRunInOrder) {
    using namespace B::BlockComposition;
    auto plusOne = Arr<int>([](const int& x) { return x + 1; });
    auto twice = Arr<int>([](const int& x) { return x * 2; });
    // 3 becomes 4 before the wait, which therefore logs w4, and 8 after it.
    RunBlock(3, plusOne >> Wait("w", 2) >> twice);
    // Map applies its function to the output of the block, so the wait still sees 3 and only the
    // result is 30.
    RunBlock(3, B::BlockModule::Map([](int x) { return x * 10; }, Wait("m", 1)));
    // The list runs from first to last: 3, 4, 8, 9. In another order the result would differ, as
    // twice does not commute with plusOne.
    RunBlock(3, B::BlockModule::OfList<int>({plusOne, twice, plusOne}));
    // An empty list acts as the identity and passes 3 on at once.
    RunBlock(3, B::BlockModule::OfList<int>({}));
    EXPECT_EQ(log, (std::vector<std::string>{"w4@2/0", "out 8@2/0", "m3@11/0", "out 30@11/0",
                                             "out 9@20/0", "out 3@30/0"}));
}

TEST_F(BlockTest, AChainWrittenFromTheLeftRunsAsTheSameChainFromTheRight) {
    using namespace B::BlockComposition;
    auto plusOne = Arr<int>([](const int& x) { return x + 1; });
    auto twice = Arr<int>([](const int& x) { return x * 2; });
    // The values are 1, 2, 4, 5, with the waits ending at 1 and 1 + 2 = 3. The closing Map turns
    // the number into a string, which is why this output is logged in quotes while that of the
    // right-hand chain is a plain 5.
    auto left = (((((plusOne >> Wait("a", 1)) >> twice) >> Wait("b", 2)) >> plusOne) >>
                 B::BlockModule::Map([](int x) { return "=" + std::to_string(x); },
                                     B::BlockModule::Identity<int>()));
    auto right = plusOne >> (Wait("a", 1) >> (twice >> (Wait("b", 2) >> plusOne)));
    RunBlock(1, left);
    RunBlock(1, right);
    EXPECT_EQ(log, (std::vector<std::string>{"a2@1/0", "b4@3/0", "out \"=5\"@3/0", "a2@11/0",
                                             "b4@13/0", "out 5@13/0"}));
}

TEST_F(BlockTest, Lift2AndApRunTheirBlocksOneAfterTheOther) {
    // Both blocks receive the same input 5, but the second starts only when the first has ended: a
    // at 1, b at 1 + 2 = 3. The function then gets the outputs in argument order, 5 * 100 + 5 =
    // 505.
    RunBlock(5, B::BlockModule::Lift2([](int a, int b) { return a * 100 + b; }, Wait("a", 1),
                                      Wait("b", 2)));
    EXPECT_EQ(log, (std::vector<std::string>{"a5@1/0", "b5@3/0", "out 505@3/0"}));
    log.clear();
    // The block yields a function that has captured its own output 5. The value block then gives 5
    // - 4 = 1, and the result is 5 - 1 = 4. This second run starts at 10, hence the stamps 11 and
    // 12.
    auto fn = B::BlockModule::Map(
        [](int a) { return std::function<int(int)>([a](int b) { return a - b; }); }, Wait("f", 1));
    RunBlock(
        5, B::BlockModule::Ap(fn, B::BlockModule::Map([](int x) { return x - 4; }, Wait("x", 1))));
    EXPECT_EQ(log, (std::vector<std::string>{"f5@11/0", "x5@12/0", "out 4@12/0"}));
}

TEST_F(BlockTest, ApWhoseFunctionBlockNeverEndsNeverRunsItsValueBlock) {
    auto fn = B::BlockModule::Never<int, std::function<int(int)>>();
    // The value block would have logged x5 if both blocks were started together. The empty log
    // shows that it waits for the function.
    RunBlock(5, B::BlockModule::Ap(fn, Wait("x", 1)));
    EXPECT_TRUE(log.empty());
}

TEST_F(BlockTest, DelayBuildsItsBlockAtEveryInvocation) {
    int built = 0;
    // The counter separates building from running: it stays 0 while the delayed block is only
    // held, and each of the two runs calls the function once more.
    auto b = B::BlockModule::Delay([&built](Unit) {
        ++built;
        return Arr<int>([](const int& x) { return x + 7; });
    });
    EXPECT_EQ(built, 0);
    RunBlock(1, b);
    RunBlock(2, b);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"out 8@0/0", "out 9@10/0"}));
}

TEST_F(BlockTest, TerminateEndsWithUnitAndNeverEndsOnlyByCancellation) {
    RunBlock(1, B::BlockModule::Compose(B::BlockModule::Identity<int>(),
                                        B::BlockModule::Terminate<int>()));
    EXPECT_EQ(log, (std::vector<std::string>{"out ()@0/0"}));
    log.clear();
    // TryFinally sits inside Catching, so a cancellation treated as an error would add a "never:
    // ..." entry to the log. Only the finalizer's entry is expected.
    auto pid =
        Start(0, 0,
              Catching("never", Z::ProcWorkflow::proc.TryFinally(
                                    Z::ProcWorkflow::proc.Bind(
                                        B::BlockModule::Run(1, B::BlockModule::Never<int, int>()),
                                        [](int) { return Z::ProcWorkflow::proc.Zero(); }),
                                    [this] { log.push_back("finally"); })));
    At(5, 0, [pid](const Z::Point& p) { pid->ContId->InitiateCancellationAt(p); });
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"finally"}));
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

TEST_F(BlockTest, ABlockInvokedAfterCancellationCallsOnlyTheCancellationContinuation) {
    const auto blocks = std::vector<B::Block<int, int>>{
        Arr<int>([](const int& x) { return x; }), Wait("w", 1),
        B::BlockModule::Map([](int x) { return x; }, Wait("m", 1)),
        B::BlockModule::Lift2([](int a, int) { return a; }, Wait("a", 1), Wait("b", 1))};
    for (const auto& b : blocks) {
        auto pid = Z::ProcId::Create(run);
        int cancelled = 0, done = 0;
        // Hand-made continuations take the place of a surrounding process, so the test can count
        // which one is called. The error continuation does nothing; an error would show up as
        // cancelled staying 0.
        Z::ContParams<int> c{[&done](int, const Z::Point&) { ++done; },
                             std::make_shared<const Z::ContParamsAux>(Z::ContParamsAux{
                                 [](std::exception_ptr, const Z::Point&) {},
                                 [&cancelled](const Z::Point&) { ++cancelled; }, pid->ContId})};
        const Z::Point p = At(0);
        // The cancellation has to be active before the block is invoked, since the test is about a
        // block that finds it already set. The assertion after it checks this precondition.
        pid->ContId->InitiateCancellationAt(p);
        ASSERT_TRUE(pid->ContId->CancellationActivated());
        b(1, pid, c, p);
        RunUntil();
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(done, 0);
    }
    // No Wait inside the blocks reached its logging step, so nothing was held and then resumed.
    EXPECT_TRUE(log.empty());
}

TEST_F(BlockTest, ErrorsOfTheWorkReachTheErrorContinuation) {
    // The return type is written out because a lambda that only throws would otherwise be deduced
    // to return void, which does not fit a block with an int output.
    auto bad = Arr<int>([](const int&) -> int { throw std::runtime_error("bad input"); });
    Start(0, 0,
          Catching("e",
                   Z::ProcWorkflow::proc.Bind(B::BlockModule::Run(1, Wait("w", 1)), [bad](int x) {
                       return Z::ProcWorkflow::proc.Bind(B::BlockModule::Run(x, bad), [](int) {
                           return Z::ProcWorkflow::proc.Zero();
                       });
                   })));
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"w1@1/0", "e: bad input"}));
}

// Sends a transact carrying the attributes {"x": 1} through a waiting block and fires the signal 3
// units after the start. What comes out is kept in seen, so tests can look at the attributes as
// well as at the time.
class AwaitMapTest : public BlocksFixture {
protected:
    using MT = B::BlockExtraModule::MapTransact;
    std::vector<Z::AttributeMap> seen;

    void RunAwait(B::Block<MT, MT> b, const Z::SignalSource<Z::Arrival<Z::AttributeMap>>& src,
                  double t0 = 0) {
        MT t{NewTransact(), Z::AttributeMap{{"x", std::any(1)}}};
        Start(t0, 0, Z::ProcWorkflow::proc.Bind(B::BlockModule::Run(t, b), [this](MT u) {
            return Proc<Unit>::From(Z::Eventive<Unit>([this, u](const Z::Point& p) {
                seen.push_back(u.Value);
                log.push_back(Stamp("passed", p));
                return Unit{};
            }));
        }));
        // The signal fires well after the process has started, so the block is already waiting for
        // it. Its arrival carries the attribute "k" = 2.5.
        At(t0 + 3, 0, [src](const Z::Point& p) {
            src.Trigger(Z::Arrival<Z::AttributeMap>{Z::AttributeMap{{"k", std::any(2.5)}}, p.Time,
                                                    std::nullopt},
                        p);
        });
        RunUntil(t0 + 9);
    }
};

TEST_F(AwaitMapTest, AwaitMapPassesTheTransactOnWhenTheSignalFires) {
    auto src = Z::SignalSource<Z::Arrival<Z::AttributeMap>>::Create()(run);
    RunAwait(B::BlockExtraModule::AwaitMap(src.Publish()), src);
    ASSERT_EQ(seen.size(), 1u);
    // Only "x" is left: the attributes of the arrival are not merged into those of the transact.
    EXPECT_EQ(seen[0].size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"passed@3/0"}));
}

TEST_F(AwaitMapTest, AwaitMapAssignJoinsThePrefixAndTheKeyWithAPoint) {
    double t0 = 0;
    for (const std::string prefix : {"p", ""}) {
        seen.clear();
        // The start moves on by 10 for each prefix, past the end of the previous run at t0 + 9,
        // and each pass has its own signal source.
        t0 += 10;
        auto src = Z::SignalSource<Z::Arrival<Z::AttributeMap>>::Create()(run);
        RunAwait(B::BlockExtraModule::AwaitMapAssign(prefix, src.Publish()), src, t0);
        ASSERT_EQ(seen.size(), 1u);
        const auto& m = seen[0];
        // The attribute "k" of the arrival is stored under the joined key, for example "p.k", next
        // to the existing "x".
        ASSERT_EQ(m.count(prefix + ".k"), 1u) << prefix;
        EXPECT_EQ(std::any_cast<double>(m.at(prefix + ".k")), 2.5);
        EXPECT_EQ(std::any_cast<int>(m.at("x")), 1);
    }
}

}  // namespace
}  // namespace BlocksTests
