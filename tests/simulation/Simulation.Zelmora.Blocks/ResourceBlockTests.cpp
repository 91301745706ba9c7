// The block forms of the resource operations, splitting and handing over.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Blocks/Blocks.h"
#include "simulation/Simulation.Zelmora.Blocks/GeneratorBlock.h"
#include "tests/simulation/Simulation.Zelmora.Blocks/BlocksFixture.h"

namespace BlocksTests {
namespace {

namespace BB = B::Blocks;
using B::BlockComposition::operator>>;
using Z::Proc;
using Z::Unit;
using T = B::Transact<int>;
using TB = B::Block<T, T>;

// Composes routes out of blocks and runs each transact through its route as a process of its own,
// then compares the shared log. A mark writes its tag, the value, the time and the priority, so it
// shows where a transact has passed, and a mark "never" sits where control must not arrive. An
// exception in a route becomes a line that starts with "e" and the value instead of ending the
// test. Where the count of live processes is checked to be 0, no process may be left suspended at
// the end.
class ResourceBlockTest : public BlocksFixture {
protected:
    static T NewT(int value, std::int32_t priority = 0) { return T{NewTransact(priority), value}; }

    // Hands the transact on unchanged, so it can stand anywhere in a route. The tag is copied into
    // the closures because they run long after this call has returned.
    TB Mark(const std::string& tag) {
        return B::BlockModule::ArrC<T>([this, tag](const T& t) {
            return Proc<T>::From(Z::Eventive<T>([this, tag, t](const Z::Point& p) {
                log.push_back(Stamp(tag + std::to_string(t.Value), p));
                return t;
            }));
        });
    }
    // The bind keeps a copy of the transact across the hold and returns it as the result, so the
    // next block gets the same transact dt later.
    static TB Advance(double dt) {
        return B::BlockModule::ArrC<T>([dt](const T& t) {
            return Z::ProcWorkflow::proc.Bind(
                Z::ProcModule::Hold(dt), [t](Unit) { return Z::ProcWorkflow::proc.Return(t); });
        });
    }
    static B::Block<T, Unit> End() { return B::BlockModule::Terminate<T>(); }

    // A process that takes the transact and runs the route with it.
    Z::ProcIdPtr Route(double time, const T& t, const B::Block<T, Unit>& route) {
        // The id lets a test interrupt or cancel the process later. Take is inside Catching, so
        // its errors are logged too, and it has to run before blocks that need the transact to
        // have a process.
        return Start(
            time, 0,
            Catching("e" + std::to_string(t.Value),
                     Seq(B::TransactModule::Take(t.TransactId), B::BlockModule::Run(t, route))));
    }
};

TEST_F(ResourceBlockTest, SplitOfThreeStartsThreeCopiesInListOrderBeforeTheTransactGoesOn) {
    std::vector<T> copies;
    // Each copy saves its transact as well as a log line, so the identities can be examined after
    // the run.
    auto copy = [&](const std::string& tag) {
        return B::BlockModule::ArrC<T>([&, tag](const T& t) {
                   return Proc<T>::From(Z::Eventive<T>([&, tag, t](const Z::Point& p) {
                       copies.push_back(t);
                       log.push_back(Stamp(tag, p));
                       return t;
                   }));
               }) >>
               End();
    };
    const T t = NewT(5);
    Route(1, t, BB::Split<int>({copy("a"), copy("b"), copy("c")}) >> Mark("go") >> End());
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"a@1/0", "b@1/0", "c@1/0", "go5@1/0"}));
    ASSERT_EQ(copies.size(), 3u);
    for (const T& c : copies) {
        // A copy is a transact of its own with the same value. It shares the assembly set, which
        // is what lets the parts of a split gather or match later.
        EXPECT_NE(c.TransactId, t.TransactId);
        EXPECT_EQ(c.Value, 5);
        EXPECT_EQ(c.TransactId->AssemblySet, t.TransactId->AssemblySet);
        // Each copy also runs in a process of its own, different from that of the original and
        // from that of another copy.
        ASSERT_TRUE(c.TransactId->ProcId);
        EXPECT_NE(c.TransactId->ProcId, t.TransactId->ProcId);
    }
    EXPECT_NE(copies[0].TransactId->ProcId, copies[1].TransactId->ProcId);
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

TEST_F(ResourceBlockTest, SplittingIntoNoCopiesPassesTheTransactOn) {
    // A count of 0 and an empty list both start nothing, and the transact passes through the two
    // blocks at time 1 without delay.
    Route(1, NewT(1), BB::SplitByCount<int>(0, End()) >> BB::Split<int>({}) >> Mark("go") >> End());
    Route(2, NewT(2), BB::SplitByCount<int>(2, Mark("c") >> End()) >> Mark("go") >> End());
    RunUntil();
    // The two copies of transact 2 carry its value, so their lines are equal. Both come before the
    // original goes on.
    EXPECT_EQ(log, (std::vector<std::string>{"go1@1/0", "c2@2/0", "c2@2/0", "go2@2/0"}));
}

TEST_F(ResourceBlockTest, QueueSeizeDepartAdvanceReleaseTerminate) {
    auto q = B::QueueModule::Create()(At(0));
    auto f = B::FacilityModule::Create<int>()(At(0));
    // The queue surrounds the seize alone: the transact departs once it owns the facility, so the
    // wait measured is the time spent waiting for the facility and not the 3 units of work.
    auto route = BB::Queue<int>(1, q) >> BB::Seize<int>(f) >> BB::Depart<int>(1, q) >> Mark("in") >>
                 Advance(3) >> BB::Release<int>(f) >> Mark("out") >> End();
    Route(0, NewT(1), route);
    Route(1, NewT(2), route);
    RunUntil();
    // Transact 2 arrives at 1 but gets the facility when 1 releases it at 3, and is done at 3 + 3
    // = 6.
    EXPECT_EQ(log, (std::vector<std::string>{"in1@0/0", "out1@3/0", "in2@3/0", "out2@6/0"}));
    EXPECT_EQ(q->EnqueueCount(), 2);
    EXPECT_EQ(q->Content(), 0);
    // The waits are 0 for the first and 3 - 1 = 2 for the second, so the mean is 1.
    EXPECT_DOUBLE_EQ(q->WaitTime().Mean(), 1.0);
    EXPECT_EQ(f->CaptureCount(), 2);
}

TEST_F(ResourceBlockTest, ASeizeBlockAtAFreedFacilityDoesNotOvertakeItsWaiter) {
    // At 2 the owner releases and a copy of it asks at once, before the
    // facility has passed to the transact that has waited since 1.
    auto f = B::FacilityModule::Create<int>()(At(0));
    Route(0, NewT(1),
          BB::Seize<int>(f) >> Advance(2) >> BB::Release<int>(f) >>
              BB::Split<int>({BB::Seize<int>(f) >> Mark("copy") >> BB::Release<int>(f) >> End()}) >>
              Mark("a") >> End());
    Route(1, NewT(2), BB::Seize<int>(f) >> Mark("b") >> Advance(1) >> BB::Release<int>(f) >> End());
    RunUntil();
    // Transact 2 owns the facility from 2 to 3 and the copy gets it only then. With the first
    // seize that makes three captures.
    EXPECT_EQ(log, (std::vector<std::string>{"a1@2/0", "b2@2/0", "copy1@3/0"}));
    EXPECT_EQ(f->CaptureCount(), 3);
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

TEST_F(ResourceBlockTest, APreemptBlockSendsTheRemovedOwnerToItsTransferBlock) {
    auto f = B::FacilityModule::Create<int>()(At(0));
    B::PreemptBlockMode<int> mode;
    // Takes the facility from its owner for good and sends that transact into the transfer block,
    // instead of letting it finish its hold later.
    mode.RemoveMode = true;
    mode.Transfer = Mark("moved") >> End();
    // The hold would end at 5, but the owner is removed at 2 and never comes back to this route.
    Route(0, NewT(1), BB::Seize<int>(f) >> Advance(5) >> Mark("never") >> End());
    // The new owner works from 2 to 3 and then gives the facility back with Return_, the
    // counterpart of Preempt.
    Route(2, NewT(2),
          BB::Preempt<int>(mode, f) >> Advance(1) >> BB::Return_<int>(f) >> Mark("p") >> End());
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"moved1@2/0", "p2@3/0"}));
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

TEST_F(ResourceBlockTest, EnterAndLeaveAStorage) {
    auto s = B::StorageModule::Create(2)(At(0));
    // Each transact takes the whole capacity of 2, so the second has to wait from 1 until the
    // first leaves at 2.
    auto route = BB::Enter<int>(2, s) >> Mark("in") >> Advance(2) >> BB::Leave<int>(2, s) >> End();
    Route(0, NewT(1), route);
    Route(1, NewT(2), route);
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"in1@0/0", "in2@2/0"}));
    // Entries are counted, not units: two transacts with 2 units each give 2, not 4.
    EXPECT_EQ(s->UseCount(), 2);
}

TEST_F(ResourceBlockTest, LinkAndUnlinkBlocks) {
    auto chain = B::LinkChainModule::CreateUsingFCFS<int>()(At(0));
    // The rest of this route is dropped: once unlinked, the transact goes through the block given
    // to the unlink instead.
    Route(0, NewT(1), BB::Link<int>(chain) >> Mark("never") >> End());
    Route(1, NewT(2), BB::LinkByPriority<int>(3, chain) >> End());
    // Two are asked for, but the chain holds only transact 1, since the link of 2 was refused.
    Route(3, NewT(9),
          BB::UnlinkN<int>(2, Mark("out") >> End(), chain) >> Mark("unlinker") >> End());
    RunUntil();
    // FCFS refuses the priority; the unlinker finishes its step first.
    EXPECT_EQ(log, (std::vector<std::string>{"e2: The FCFS storage does not support priorities.",
                                             "unlinker9@3/0", "out1@3/0"}));
}

TEST_F(ResourceBlockTest, WithPriorityAndTransfer) {
    // The stamps show that the new priority applies from the next block on, 4 and then 6. The
    // second value comes from a computation run when the transact gets there. The transfer leaves
    // the route for good, so the last mark is not reached.
    Route(
        0, NewT(1),
        BB::WithPriority<int>(4) >> Mark("p") >>
            BB::WithPriorityC<int>(Z::Eventive<std::int32_t>([](const Z::Point&) { return 6; })) >>
            Mark("q") >> BB::Transfer<T>(Mark("elsewhere") >> End()) >> Mark("never") >> End());
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"p1@0/4", "q1@0/6", "elsewhere1@0/6"}));
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

TEST_F(ResourceBlockTest, SplitCopiesAssembleAndGather) {
    // The copies arrive at the gather at 1 and the original at 2, which completes the three and
    // lets all go on at 2. The copies then end, so the original alone cannot complete the assembly
    // of three, and "assembled" is missing from the log.
    Route(0, NewT(1),
          BB::SplitByCount<int>(2, Advance(1) >> BB::Gather<int>(3) >> Mark("g") >> End()) >>
              Advance(2) >> BB::Gather<int>(3) >> Mark("g") >> BB::Assemble<int>(3) >>
              Mark("assembled") >> End());
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"g1@2/0", "g1@2/0", "g1@2/0"}));
}

TEST_F(ResourceBlockTest, MatchTransactLetsPartnersOfOneFamilyGoOnTogether) {
    auto m = B::MatchChainModule::Create()(run);
    // The original waits from 0 until its copy reaches the same chain at 3. The copy, as the later
    // partner, goes on first, and the original follows at the same time.
    Route(0, NewT(1),
          BB::SplitByCount<int>(1,
                                Advance(3) >> BB::MatchTransact<int>(m) >> Mark("copy") >> End()) >>
              BB::MatchTransact<int>(m) >> Mark("orig") >> End());
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"copy1@3/0", "orig1@3/0"}));
}

TEST_F(ResourceBlockTest, PreemptMapViaTransferGivesTheRemainingTimeAsAnAttribute) {
    using MT = B::Transact<Z::AttributeMap>;
    auto f = B::FacilityModule::Create<Z::AttributeMap>()(At(0));
    auto moved = B::BlockModule::Compose(
        B::BlockModule::ArrC<MT>([this](const MT& t) {
            return Proc<MT>::From(Z::Eventive<MT>([this, t](const Z::Point& p) {
                // The attribute is stored as std::any, so the cast must name exactly double. A
                // missing key or another type would throw here.
                log.push_back(Stamp("moved, rem " + Corvanta::Base::FormatDouble(
                                                        std::any_cast<double>(t.Value.at("rem"))),
                                    p));
                return t;
            }));
        }),
        B::BlockModule::Terminate<MT>());
    const MT a{NewTransact(), {}}, b{NewTransact(), {}};
    // The hold of 10 is preempted at 4, so 10 - 4 = 6 units are left. The preempting transact
    // holds for 2 and returns the facility at 4 + 2 = 6, so the two sixes in the log are a
    // remainder and a time.
    Start(0, 0,
          Seq(B::TransactModule::Take(a.TransactId), B::FacilityModule::Seize(a, f),
              Z::ProcModule::Hold(10), Log("never")));
    Start(4, 0,
          Seq(B::TransactModule::Take(b.TransactId),
              B::FacilityExtraModule::PreemptMapViaTransfer(b, false, false, moved, "rem", f),
              Z::ProcModule::Hold(2), Proc<Unit>::From(B::FacilityModule::Return_(b, f))));
    RunUntil();
    // The interrupted owner gets the facility back at 6 and goes on in the
    // transfer, with the 6 units of its hold that were left.
    EXPECT_EQ(log, (std::vector<std::string>{"moved, rem 6@6/0"}));
    ASSERT_TRUE(f->Owner());
    // The transfer does not release the facility, so the first transact is still its owner
    // although its process has ended.
    EXPECT_EQ(f->Owner()->Transact, a);
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

// The advance as one hold block, beside the same advance composed of a
// hold and a return: holds that are preempted, interrupted or cancelled
// end the same way.
class AdvanceFormTest : public ResourceBlockTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter chooses the form: false gives the hold composed with a return, true the single
    // hold block. Both must produce the same log.
    TB AdvanceOf(double dt) const {
        if (!GetParam()) return Advance(dt);
        return B::Detail::HoldBlock<int>([dt](const T&, const Z::Point&) { return dt; });
    }
};

TEST_P(AdvanceFormTest, APreemptedHoldGoesOnWithItsRestAfterTheReturn) {
    auto f = B::FacilityModule::Create<int>()(At(0));
    // The hold of 5 starts at 0 and is stopped at 2 with 3 units left. The facility comes back at
    // 3, so the hold ends at 3 + 3 = 6.
    Route(0, NewT(1),
          BB::Seize<int>(f) >> AdvanceOf(5) >> BB::Release<int>(f) >> Mark("done") >> End());
    // In the default mode the owner is not removed: its hold is suspended and resumed, so the
    // route goes on to its end.
    Route(2, NewT(2),
          BB::Preempt<int>(B::PreemptBlockMode<int>{}, f) >> AdvanceOf(1) >> BB::Return_<int>(f) >>
              Mark("p") >> End());
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"p2@3/0", "done1@6/0"}));
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

TEST_P(AdvanceFormTest, AnInterruptedHoldGoesOnAtOnceAndACancelledOneEndsTheProcess) {
    const Z::ProcIdPtr a = Route(0, NewT(1), AdvanceOf(5) >> Mark("a") >> End());
    const Z::ProcIdPtr b = Route(0, NewT(2), AdvanceOf(5) >> Mark("b") >> End());
    // A hold run on its own, not composed with what follows.
    const T t3 = NewT(3);
    // Map drops the transact that the block returns, so that the step fits into the sequence as a
    // Unit process.
    Start(0, 0,
          Seq(B::TransactModule::Take(t3.TransactId),
              Z::ProcModule::Map([](const T&) { return Unit{}; },
                                 B::BlockModule::Run(t3, AdvanceOf(1))),
              Proc<Unit>::From(Z::Eventive<Unit>([this](const Z::Point& p) {
                  log.push_back(Stamp("alone", p));
                  return Unit{};
              }))));
    // An interrupt cuts the hold short without ending the process: the mark follows at 2 and not
    // at 5.
    At(2, 0, [a](const Z::Point& p) { Z::ProcModule::Interrupt(a)(p); });
    // A cancellation ends the process inside its hold, so neither the mark nor an error line
    // appears for transact 2.
    At(3, 0, [b](const Z::Point& p) { b->ContId->InitiateCancellationAt(p); });
    RunUntil();
    EXPECT_EQ(log, (std::vector<std::string>{"alone@1/0", "a1@2/0"}));
    // The flag can still be read after the process has finished.
    EXPECT_TRUE(a->Interrupted);
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

// Runs each of the parameterised tests twice, once for each form of the advance.
INSTANTIATE_TEST_SUITE_P(BindOrHoldBlock, AdvanceFormTest, ::testing::Bool());

TEST_F(ResourceBlockTest, AHoldBlockRefusesABadSpanOnTheErrorPathOfTheProcess) {
    // The span comes from a function that the block calls when the transact arrives, so a bad
    // value shows up during the run and not while the route is built.
    auto hold = [](double dt) {
        return B::Detail::HoldBlock<int>([dt](const T&, const Z::Point&) { return dt; });
    };
    // Here the function itself throws. The return type is written out because a body that only
    // throws would be deduced as void.
    auto failing = B::Detail::HoldBlock<int>(
        [](const T&, const Z::Point&) -> double { throw Corvanta::Base::Exception("no span"); });
    Route(1, NewT(1), hold(-1) >> Mark("never") >> End());
    // A test for a negative span would not catch NaN, as every ordering comparison with it is
    // false. It therefore has a message of its own.
    Route(2, NewT(2), hold(std::nan("")) >> Mark("never") >> End());
    Route(3, NewT(3), failing >> Mark("never") >> End());
    // Zero is the lowest span accepted: the transact goes on at the same time, 4.
    Route(4, NewT(4), hold(0) >> Mark("zero") >> End());
    // Run on its own, not composed with what follows.
    const T t5 = NewT(5);
    Start(5, 0,
          Catching("e5", Seq(B::TransactModule::Take(t5.TransactId),
                             Z::ProcModule::Map([](const T&) { return Unit{}; },
                                                B::BlockModule::Run(t5, hold(-1))))));
    RunUntil();
    // Each refusal arrives through Catching in the failing process alone, so the later routes
    // still run.
    EXPECT_EQ(log,
              (std::vector<std::string>{
                  "e1: Cannot hold the process as the time period is negative.",
                  "e2: Cannot hold the process as the time period is not a number.", "e3: no span",
                  "zero4@4/0", "e5: Cannot hold the process as the time period is negative."}));
    EXPECT_EQ(Z::LiveProcessCount(run), 0u);
}

}  // namespace
}  // namespace BlocksTests
