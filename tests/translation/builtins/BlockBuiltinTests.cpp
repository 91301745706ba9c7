// The block built-ins of the option layer and their workers: composition,
// transfer, selection, advance, priority, the assignments and the
// attribute reads, and the presence rule of the resource entry points.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "tests/translation/builtins/ProcessTestSupport.h"
#include "translation/builtins/BlockBuiltins.h"
#include "translation/builtins/BlockChainBuiltins.h"
#include "translation/builtins/EntityBuiltins.h"
#include "translation/builtins/EntityCreationBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace TranslationTests {
namespace {

namespace TM = T::TranslationModule;
namespace TO = T::TranslationOptionModule;
namespace CM = T::BlockChainTranslationModule;
using Kind = T::CompKind;
using T::Translation;
using T::TranslationOption;
using Seen = std::shared_ptr<std::vector<T::MapTransact>>;

// Names the absent option briefly, since many calls below differ just in which argument is
// missing.
const TranslationOption& None() {
    return TranslationOption::NoneTranslation();
}

// Tests build a chain, then Send schedules a transact into it at a given time with optional
// attributes. Nothing happens until RunUntil moves time on. The outcome is read from the record
// Send returns and from the list of transacts that reached a collecting chain.
class BlockBuiltinTest : public ProcessFixture {
protected:
    // The list is shared between the test and the chain that fills it, so it stays valid while
    // either still holds it.
    static Seen NewSeen() { return std::make_shared<std::vector<T::MapTransact>>(); }
    // The size of the list counts the transacts that got this far, which also shows when an
    // earlier block stopped one.
    Translation CollectInto(const Seen& seen, std::string tag = "") {
        return Translation::NewBlockChainTranslation(
            T::BlockChainTranslation::NewBlockChainDictionaryTranslation(
                T::TranslationValue::NewTranslationItem(Collect(seen, std::move(tag)))));
    }
    // The translation must hold one scalar chain; arrays of chains do not fit this reading.
    static T::BlockChain ChainItem(const Translation& t) {
        return t.BlockChain().Item().ItemAs<T::BlockChain>();
    }
    // The chain of the block followed by the chain.
    static T::BlockChain Then(const Translation& block, const Translation& chain) {
        return ChainItem(TM::ComposeBlock(block, chain));
    }
    // Wraps an option that is already known in the form of a lookup. Tests that need to see when a
    // lookup happens write their own simulation instead.
    static T::SimulationOf<TranslationOption> Lazy(TranslationOption o) {
        return T::SimulationOf<TranslationOption>::From(std::move(o));
    }
};

TEST_F(BlockBuiltinTest, ComposeWantsABlockFirstAndShapesThatAgree) {
    const Translation block = TO::IdentityBlock().Item();
    const Translation chain = TO::TerminateBlock().Item();
    // Order matters: a chain ends the path of a transact, so no block can follow it.
    ExpectTranslationError([&] { TM::ComposeBlock(chain, block); }, "Expected block computations.");
    ExpectTranslationError([&] { TM::ComposeBlock(block, IntOf(Kind::Const, 1)); },
                           "Expected block computations.");
    // A block followed by a block can still be extended, while a block followed by a chain is
    // closed and becomes a chain.
    EXPECT_TRUE(TM::ComposeBlock(block, block).IsBlockTranslation());
    EXPECT_TRUE(TM::ComposeBlock(block, chain).IsBlockChainTranslation());
    const Translation blocks =
        Translation::NewBlockTranslation(T::BlockTranslation::NewBlockDictionaryTranslation(
            ValueArray(0, {block.Block().Item(), block.Block().Item()})));
    // A scalar chain is not spread over an array of blocks; the shapes have to agree.
    ExpectTranslationError([&] { TM::ComposeBlock(blocks, chain); },
                           "Expected to see the both arguments of the same dimension.");
    // Arrays of equal shape are composed element by element, so the length stays 2.
    EXPECT_EQ(TM::ComposeBlock(blocks, blocks).Block().Item().Array()->Length(), 2);
    EXPECT_TRUE(TO::ComposeBlock(Some(block), None()).IsNoneTranslation());
}

TEST_F(BlockBuiltinTest, AdvanceTakesOnePerTransactDelayAndFailsTheProcessOnANegativeOne) {
    // This attribute needs a pair of transacts, while an advance has just the one passing through,
    // so it is refused when the block is built.
    ExpectTranslationError([&] { TM::AdvanceBlock(TM::ThatAttribute("x")); },
                           "Cannot convert Expression Pair to Block.");
    const Translation delays =
        Translation::NewDoubleTranslation(T::TranslationComp::NewConstTranslation(
            T::ValueType::Double, Array1<double>(0, {1.0, 2.0})));
    ExpectTranslationError([&] { TM::AdvanceBlock(delays); }, "Expected to see a scalar item.");

    // All four transacts go to the same list, so its final size of 2 also proves that the two
    // failing ones never got past their delay.
    auto seen = NewSeen();
    const Translation out = CollectInto(seen, "out");
    auto constant = Send(Then(TM::AdvanceBlock(DoubleOf(Kind::Const, 2.0)), out), 1);
    // The delay is read from the transact itself: sent at 1 with d = 5, it arrives at 6.
    auto own =
        Send(Then(TM::AdvanceBlock(TM::TransactAttribute("d")), out), 1, {{"d", std::any(5.0)}});
    // The negative value sits in a Dynamics computation and is not noticed while building; it
    // fails the process when the transact arrives.
    auto negative = Send(Then(TM::AdvanceBlock(DoubleOf(Kind::Dynamics, -1.0)), out), 1);
    auto missing = Send(Then(TM::AdvanceBlock(TM::TransactAttribute("d")), out), 1);
    // The constant delay ends at 1 + 2 = 3, and events at exactly the stop time are included, so
    // one transact is through. The other follows at 6, before the second stop.
    RunUntil(3);
    EXPECT_EQ(seen->size(), 1u);
    RunUntil(10);
    EXPECT_EQ(seen->size(), 2u);
    EXPECT_EQ(constant->successes + own->successes, 2);
    EXPECT_EQ(negative->errors, 1);
    EXPECT_EQ(negative->error, "Cannot hold the process as the time period is negative.");
    // A missing attribute fails the process of its transact, not the run.
    EXPECT_EQ(missing->errors, 1);
    EXPECT_EQ(missing->error, "The given key was not present in the dictionary.");
}

TEST_F(BlockBuiltinTest, AssignmentReplacesOneAttributeOfTheSameTransact) {
    auto seen = NewSeen();
    // Attribute b holds an integer but is read as a double, so a receives 4.0.
    const Translation assign = TM::AssignmentBlock("a", TM::TransactAttribute("b"));
    Send(Then(assign, CollectInto(seen)), 1,
         {{"a", std::any(1.0)}, {"b", std::any(std::int32_t{4})}});
    Send(Then(TM::PriorityBlock(IntOf(Kind::Expression, 7)), CollectInto(seen)), 2);
    RunUntil(5);
    ASSERT_EQ(seen->size(), 2u);
    EXPECT_EQ(Attr(seen->front(), "a"), 4.0);
    // The cast demands the exact stored type, which shows that b is still an integer and was not
    // rewritten by the assignment.
    EXPECT_EQ(std::any_cast<std::int32_t>(seen->front().Value.at("b")), 4);
    // The second transact was sent at time 2, after the first, so it is the last in the list and
    // the one with the new priority.
    EXPECT_EQ(seen->back().TransactId->Priority, 7);
}

TEST_F(BlockBuiltinTest, AMissingAttributeFailsWhenTheExpressionIsApplied) {
    const Translation read = TM::TransactAttribute("x");
    // The expression is applied in two stages: first to a transact, then to a point in time.
    const auto& f = read.Comp().Value().ItemAs<T::Expression<double>>();
    T::MapTransact t = NewTransact();
    // The lookup of the key belongs to the first stage, so the exception comes before a time point
    // is supplied.
    EXPECT_THROW(f(t), Corvanta::Base::KeyNotFoundException);
    t.Value["x"] = std::any(2.5);
    EXPECT_EQ(f(t)(At(0)), 2.5);
    const Translation that = TM::ThatAttribute("x");
    const auto& g = that.Comp().Value().ItemAs<T::ExpressionPair<double>>();
    // The value comes from the second transact of the pair. With the two swapped, the first has
    // the attribute but the second does not, and the lookup fails.
    EXPECT_EQ(g(T::TransactPair{NewTransact(), t})(At(0)), 2.5);
    EXPECT_THROW(g(T::TransactPair{t, NewTransact()}), Corvanta::Base::KeyNotFoundException);
}

TEST_F(BlockBuiltinTest, AReferenceAssignmentChecksTheReferenceForEveryTransact) {
    const Translation queue = TM::CreateQueue()(run);
    const Translation ref = TM::CreateReferenceComputation(IntOf(Kind::Const, 0))(run);
    // A queue is an entity, so building the block succeeds. That it is not a reference is reported
    // only when a transact reaches the block.
    const Translation wrong = TM::AssignmentReferenceComputationBlock(queue, IntOf(Kind::Const, 1));
    const Translation right =
        TM::AssignmentReferenceComputationBlock(ref, IntOf(Kind::Expression, 9));
    // The type of the value is likewise checked per transact, so a string for an integer reference
    // can still be built.
    const Translation text = TM::AssignmentReferenceComputationBlock(
        ref, Translation::NewStringTranslation(T::TranslationComp::NewConstTranslation(
                 T::ValueType::String, Item<std::string>("s"))));
    ExpectTranslationError(
        [&] {
            // An argument that is no entity at all is refused at once, unlike the queue above.
            TM::AssignmentReferenceComputationBlock(IntOf(Kind::Const, 1), IntOf(Kind::Const, 1));
        },
        "Expected to see the entity.");
    const Translation end = TO::TerminateBlock().Item();
    // Each transact goes through a different block, so one failure does not hide another. They
    // arrive at 1, 2 and 3 in that order.
    auto a = Send(Then(wrong, end), 1);
    auto b = Send(Then(right, end), 2);
    auto c = Send(Then(text, end), 3);
    RunUntil(5);
    EXPECT_EQ(a->error, "The reference type and transact expression type mismatch");
    EXPECT_EQ(b->successes, 1);
    EXPECT_EQ(c->error, "Expected to see an integer computation.");
    // The reference started at 0 and was set to 9 at time 2. The failed string assignment at time
    // 3 left it unchanged.
    EXPECT_EQ(ref.Entity().Item().ItemAs<T::IntRef>().Read()(At(5)), 9);
}

// The branches are looked up for every transact, in the run; only the one
// taken is evaluated, and an absent branch ends the transact.
TEST_F(BlockBuiltinTest, SelectRunsTheConditionAndLooksUpTheBranchTaken) {
    auto yes = NewSeen();
    int elseLookups = 0;
    const TranslationOption thenPart = Some(CollectInto(yes));
    // The counter is captured by reference, so it must outlive the run. It rises when the branch
    // is looked up, not when the block is built.
    const auto elsePart = T::SimulationOf<TranslationOption>([&elseLookups](const Z::Run&) {
        ++elseLookups;
        return TranslationOption::NoneTranslation();
    });
    // The condition depends on the transact, so the same chain can send different transacts
    // different ways.
    const T::TranslationComp positive = T::TranslationComp::OfItem<Kind::Expression, bool>(
        [](const T::MapTransact& t) { return T::EventiveOf<bool>::From(Attr(t, "x") > 0); });
    const TranslationOption select = TO::SelectBlock(
        Some(Translation::NewBooleanTranslation(positive)), Lazy(thenPart), elsePart)(run);
    const T::BlockChain chain = ChainItem(select.Item());
    // The values 1 and 2 take the first branch and -1 the other, so two transacts are collected
    // and the counter ends at 1. A count of 3 would mean that the second branch is looked up even
    // when it is not taken.
    auto a = Send(chain, 1, {{"x", std::any(1.0)}});
    auto b = Send(chain, 2, {{"x", std::any(-1.0)}});
    Send(chain, 3, {{"x", std::any(2.0)}});
    RunUntil(5);
    EXPECT_EQ(yes->size(), 2u);
    EXPECT_EQ(elseLookups, 1);
    // The transact with the absent branch ends as a success, not as an error.
    EXPECT_EQ(a->successes + b->successes, 2);
    // An absent condition makes the whole block absent, although both branches are present.
    EXPECT_TRUE(TO::SelectBlock(None(), Lazy(thenPart), Lazy(thenPart))(run).IsNoneTranslation());
    // The condition is checked while building, and a chain in its place is refused.
    ExpectTranslationError([&] { TM::SelectBlock(TO::TerminateBlock().Item(), {}, {}); },
                           "Expected to see a boolean computation.");
}

// A transfer looks its chain up when the transact arrives: a chain defined
// after the transfer, or one that loops back through it.  The transact goes
// on under its process's root continuations, so a failure there ends the
// run.
TEST_F(BlockBuiltinTest, TransferFindsTheChainWhenTheTransactArrives) {
    auto seen = NewSeen();
    // The lookup holds the same shared option, so assigning through this pointer later changes
    // where the finished transfer leads.
    auto target = std::make_shared<TranslationOption>(TranslationOption::NoneTranslation());
    const auto lookup =
        T::SimulationOf<TranslationOption>([target](const Z::Run&) { return *target; });
    // The target is still none here, yet the transfer itself is present: its lookup has not been
    // made.
    const TranslationOption transfer = TO::TransferBlock(lookup);
    ASSERT_TRUE(transfer.IsSomeTranslation());
    const T::BlockChain chain = ChainItem(transfer.Item());
    // With the target still absent, the transact ends quietly and the run goes on.
    Send(chain, 1);
    EXPECT_NO_THROW(RunUntil(2));

    // While n > 0: n := n - 1, back through the transfer; then collected.
    const T::TranslationComp more = T::TranslationComp::OfItem<Kind::Expression, bool>(
        [](const T::MapTransact& t) { return T::EventiveOf<bool>::From(Attr(t, "n") > 0); });
    // Computes a fresh n from the transact on every pass, so the loop's progress is carried by the
    // transact and not by the block.
    const Translation decrement = TM::AssignmentBlock(
        "n", Translation::NewDoubleTranslation(
                 T::TranslationComp::OfItem<Kind::Expression, double>([](const T::MapTransact& t) {
                     return T::EventiveOf<double>::From(Attr(t, "n") - 1);
                 })));
    // The transfer has to exist before this loop body, and the body before the target is assigned.
    // The late lookup is what lets the two refer to each other.
    const TranslationOption back = Some(TM::ComposeBlock(decrement, transfer.Item()));
    *target = TO::SelectBlock(Some(Translation::NewBooleanTranslation(more)), Lazy(back),
                              Lazy(Some(CollectInto(seen))))(run);
    // From n = 1000 the transact makes 1000 passes, each lowering n by 1, and leaves when the
    // condition fails at 0. No pass advances time, so the whole loop happens at time 3, and a
    // chain that nests deeper with each transfer would show here.
    Send(chain, 3, {{"n", std::any(1000.0)}});
    RunUntil(5);
    ASSERT_EQ(seen->size(), 1u);
    EXPECT_EQ(Attr(seen->front(), "n"), 0.0);

    *target = Some(IntOf(Kind::Const, 1));
    // An integer in place of a chain is noticed only when the transact arrives at 6.
    Send(chain, 6);
    // The exception must leave RunUntil itself, so the test catches it there instead of reading
    // the record returned by Send.
    try {
        RunUntil(7);
        ADD_FAILURE() << "the run went on";
    } catch (const T::TranslationException& e) {
        EXPECT_STREQ(e.what(), "Expected to see a block chain.");
    }
}

TEST_F(BlockBuiltinTest, ResourceEntryPointsWithAnAbsentArgumentGiveNone) {
    const TranslationOption queue = Some(TM::CreateQueue()(run));
    const TranslationOption yes = Some(BoolOf(Kind::Const, true));
    const auto end = Lazy(TO::TerminateBlock());
    // Every call has one argument missing and the rest present. Presence comes before the type
    // check: EnterBlock gives none for a queue with an absent amount, but refuses the same queue
    // below once the amount is there.
    const TranslationOption absent[] = {
        TO::QueueBlock(queue, None()),
        TO::DepartBlock(None(), Some(IntOf(Kind::Const, 1))),
        TO::SeizeBlock(None()),
        TO::PreemptBlock(queue, yes, None()),
        TO::PreemptBlockViaTransfer(queue, yes, yes, None(), "Rest"),
        TO::EnterBlock(queue, None()),
        TO::SplitBlock(None(), end),
        TO::AwaitAssignBlock("p", None()),
        TO::LinkBlockByPriority(queue, None()),
        TO::UnlinkBlock(None(), end),
        TO::UnlinkBlockN(queue, end, None()),
        TO::AdvanceBlock(None()),
        TO::AssignmentBlock("a", None()),
    };
    for (const auto& o : absent) EXPECT_TRUE(o.IsNoneTranslation());
    ExpectTranslationError([&] { TO::EnterBlock(queue, yes); }, "Expected the storage entity.");
    // With nothing absent, the kind of entity is checked while building, first that there is an
    // entity and then that it is the right one.
    ExpectTranslationError([&] { TO::QueueBlock(Some(IntOf(Kind::Const, 1)), yes); },
                           "Expected to see the entity.");
    ExpectTranslationError([&] { TO::SeizeBlock(queue); }, "Expected the facility entity.");
    // An absent destination ends the transact: the split copy terminates.
    const TranslationOption split = TO::SplitBlock(Some(IntOf(Kind::Const, 1)), Lazy(None()));
    // The split makes one copy whose destination is absent, while the original goes on to its own
    // terminating chain and is recorded as one success.
    auto r = Send(Then(split.Item(), TO::TerminateBlock().Item()), 1);
    RunUntil(2);
    EXPECT_EQ(r->successes, 1);
}

}  // namespace
}  // namespace TranslationTests
