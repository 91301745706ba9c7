// Actions (definitions, do-actions, their memo and performance), streams,
// signals and generator blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "tests/translation/builtins/ProcessTestSupport.h"
#include "translation/builtins/ActionBuiltins.h"
#include "translation/builtins/BlockChainBuiltins.h"
#include "translation/builtins/StreamBuiltins.h"

namespace TranslationTests {
namespace {

namespace TM = T::TranslationModule;
namespace TO = T::TranslationOptionModule;
namespace AM = T::ActionTranslationModule;
using Kind = T::CompKind;
using T::ActionTranslation;
using T::Translation;

// Tests share the log inherited from the fixture: building an action leaves it alone, and
// performing one appends its tag, so the log shows both how often and in what order actions ran.
class ActionTest : public ProcessFixture {
protected:
    // An action that logs its tag when it is performed.
    T::SimulationOf<Z::Unit> Logging(std::string tag) {
        // The tag is captured by value, but the log is reached through this, so the simulation
        // must not be performed after the fixture is gone.
        return T::SimulationOf<Z::Unit>([this, tag](const Z::Run&) {
            log.push_back(tag);
            return Z::Unit{};
        });
    }
    // Gives a plain definition, without the do-action flag. It has to pass through DoAction or
    // DoBang before tryGetDoAction yields something to perform.
    Translation Definition(std::string tag) {
        return Translation::NewActionTranslation(ActionTranslation::NewActionSimulationTranslation(
            T::TranslationValue::NewTranslationItem(Logging(tag))));
    }
    // do! of the option layer: memoised first, then flagged.
    T::TranslationOption DoBang(const Translation& x) {
        // The order matters: MemoAction accepts a definition and refuses a do-action, so flagging
        // first would make the memo step fail.
        return TO::DoAction(TO::MemoAction(Some(x)));
    }
};

TEST_F(ActionTest, DoBangOnADoActionAndDoActionOnADoActionAreRefused) {
    const Translation done = DoBang(Definition("a")).Item();
    // A second do! already fails in its memo step, so the message is that of MemoAction and not
    // the longer one DoAction gives below for the same argument.
    ExpectTranslationError([&] { DoBang(done); }, "Expected the action definition.");
    ExpectTranslationError(
        [&] { TO::DoAction(Some(done)); },
        "This is already a do-action expression, while expected the action definition.");
    // A translation that is no action at all gets the same message as a do-action.
    ExpectTranslationError([&] { TM::MemoAction(IntOf(Kind::Const, 1)); },
                           "Expected the action definition.");
    ExpectTranslationError([&] { AM::toDoAction(Definition("a").Action()); },
                           "Expected the do-action application.");
    // An absent argument passes through the option layer as none instead of raising an error.
    EXPECT_TRUE(TO::DoAction(T::TranslationOption::NoneTranslation()).IsNoneTranslation());
}

TEST_F(ActionTest, DoActionOfTwoRowsOfThreeRunsRowByRowAndDoBangPerformsOnce) {
    std::vector<ActionTranslation> rows;
    for (const char* row : {"r0", "r1"}) {
        std::vector<ActionTranslation> items;
        // Each cell gets its own memo, so six separate memos are at work in the grid. The tag
        // joins row and column, as in r1c2, which makes the order of performance readable from the
        // log.
        for (const char* col : {"c0", "c1", "c2"})
            items.push_back(DoBang(Definition(std::string(row) + col)).Item().Action());
        rows.push_back(AM::arr(0, items));
    }
    // The outer array starts at 1 while the rows start at 0, so the checks below also cover a
    // nonzero start index.
    const ActionTranslation grid = AM::arr(1, rows);
    EXPECT_TRUE(grid.IsActionDoSimulationTranslation());
    // The cardinality counts the cells of both dimensions, 2 * 3 = 6, while dimension 1 on the
    // next line is the row length, 3.
    EXPECT_EQ(AM::card(grid), 6);
    EXPECT_EQ(AM::lengthByDim(grid, 1).Value().ItemAs<std::int32_t>(), 3);
    // A plain length is ambiguous for rank 2 and is refused; lengthByDim has to be used.
    ExpectTranslationError([&] { AM::length(grid); }, "Multi-dimensional array.");
    // With a start index of 1, index 2 selects the second row, and the row keeps the do-action
    // case.
    EXPECT_TRUE(AM::nth(grid, 2).IsActionDoSimulationTranslation());
    // For a definition the result is empty rather than an error, so callers must test it before
    // performing.
    EXPECT_FALSE(AM::tryGetDoAction(Definition("x").Action()).has_value());

    // One simulation performs the whole grid. Running it twice must still log six tags, not
    // twelve, because the memo of each cell lets its action run once; the order is row by row,
    // columns left to right.
    const auto perform = AM::tryGetDoAction(grid);
    ASSERT_TRUE(perform.has_value());
    (*perform)(run);
    (*perform)(run);
    EXPECT_EQ(log, (std::vector<std::string>{"r0c0", "r0c1", "r0c2", "r1c0", "r1c1", "r1c2"}));
}

// An array of actions is either all definitions or all do-actions, since the flag belongs to the
// array as a whole.
TEST_F(ActionTest, ArraysOfActionsKeepOneCase) {
    const ActionTranslation plain = Definition("a").Action();
    const ActionTranslation done = TM::DoAction(Definition("b")).Action();
    ExpectTranslationError(
        [&] {
            AM::arr(0, {plain, done});
        },
        "Cannot combine values of different types.");
    // An empty list is refused instead of giving an array of length zero, and a scalar action has
    // no length to report.
    ExpectTranslationError([&] { AM::arr(0, {}); }, "The array has zero length.");
    ExpectTranslationError([&] { AM::length(plain); }, "Expected to see an array.");
}

class StreamTest : public ProcessFixture {};

// The second call has two unsuitable arguments, Dynamics and Parameter, and the error names
// Dynamics: the first argument is converted first, so the leftmost problem is reported.
TEST_F(StreamTest, RandomStreamsTakeConstantsOnlyConvertedLeftToRight) {
    const Translation param = DoubleOf(Kind::Parameter, 1.0);
    ExpectTranslationError([&] { TM::RandomStream(param, DoubleOf(Kind::Const, 2.0)); },
                           "Cannot convert Parameter to a constant.");
    ExpectTranslationError([&] { TM::RandomStream(DoubleOf(Kind::Dynamics, 1.0), param); },
                           "Cannot convert Dynamics to a constant.");
    const Translation text = Translation::NewStringTranslation(
        T::TranslationComp::NewConstTranslation(T::ValueType::String, Item<std::string>("x")));
    // The first argument is valid here, so the error comes from the second, which must be an
    // integer.
    ExpectTranslationError([&] { TM::ErlangStream(DoubleOf(Kind::Const, 1.0), text); },
                           "Expected to see an integer computation.");
    EXPECT_TRUE(TM::RandomStream(DoubleOf(Kind::Const, 1.0), DoubleOf(Kind::Const, 2.0))
                    .IsStreamTranslation());
    // The first argument is a Parameter, which the lower layer refuses, yet the result is none:
    // presence is tested before any conversion.
    EXPECT_TRUE(
        TO::RandomStream(Some(param), T::TranslationOption::NoneTranslation()).IsNoneTranslation());
    // A count may be a Parameter, as a later test uses it, but not Dynamics.
    ExpectTranslationError(
        [&] { TM::TakeStream(TO::EmptyStream().Item(), IntOf(Kind::Dynamics, 2)); },
        "Cannot convert Dynamics to Parameter.");
}

TEST_F(StreamTest, RunGeneratorBlockRefusesWhatIsNotAGeneratorAndAChain) {
    const Translation stream = TO::EmptyStream().Item();
    const Translation generator = TM::GeneratorBlockByStream(stream);
    const Translation chain =
        Translation::NewBlockChainTranslation(T::BlockChainTranslationModule::terminate());
    ExpectTranslationError([&] { TM::RunGeneratorBlock(stream, chain); },
                           "Expected the first argument to be a block generator.");
    ExpectTranslationError([&] { TM::RunGeneratorBlock(generator, stream); },
                           "Expected the second argument to be a block chain.");
    // With both arguments wrong there is a third message, so both are looked at before an error is
    // chosen. Keep the three cases apart when changing the checks.
    ExpectTranslationError([&] { TM::RunGeneratorBlock(stream, stream); },
                           "Expected the block generator and block chain.");
    ExpectTranslationError([&] { TM::GeneratorBlockByStream(TO::EmptySignal().Item()); },
                           "Expected the stream.");
    ExpectTranslationError([&] { TM::GeneratorBlockBySignal(stream); }, "Expected the signal.");
    // The result is still an action definition. Nothing is generated until it goes through
    // DoAction and is performed.
    EXPECT_TRUE(TM::RunGeneratorBlock(generator, chain).Action().IsActionSimulationTranslation());
}

TEST_F(StreamTest, GeneratorsOfArraysKeepTheShapeAndMergeWantsItems) {
    const Translation s = TM::ExponentialStream(DoubleOf(Kind::Const, 1.0));
    // The start index 3 is chosen to differ from the default-looking 0, so that losing it in the
    // conversion would show.
    const T::StreamTranslation two = T::StreamTranslationModule::arr(3, {s.Stream(), s.Stream()});
    const Translation generators =
        TM::GeneratorBlockByStream(Translation::NewStreamTranslation(two));
    EXPECT_EQ(generators.GeneratorBlock().Item().Rank(), 1);
    EXPECT_EQ(generators.GeneratorBlock().Item().Array()->StartIndex(), 3);
    EXPECT_EQ(generators.GeneratorBlock().Item().Array()->Length(), 2);

    const Translation signal = TO::EmptySignal().Item();
    const T::SignalTranslation signals =
        T::SignalTranslationModule::arr(0, {signal.Signal(), signal.Signal()});
    // Merging does not work element by element: an array of signals is refused even when the other
    // argument is a scalar signal.
    ExpectTranslationError(
        [&] { TM::MergeSignal(Translation::NewSignalTranslation(signals), signal); },
        "Expected to see a scalar item.");
    ExpectTranslationError([&] { TM::MergeSignal(signal, s); }, "Expected to see a signal.");
}

// Generators of a stream taken by a count, run into collecting chains as
// their do-actions would be: the transacts made by time 100.
TEST_F(StreamTest, TakenStreamsFeedTheChainOfTheirAction) {
    // Both bounds are 1, so the random gaps are exactly 1 and the arrival times can be predicted.
    const Translation every =
        TM::RandomStream(DoubleOf(Kind::Const, 1.0), DoubleOf(Kind::Const, 1.0));
    std::vector<std::shared_ptr<std::vector<T::MapTransact>>> seen;
    for (const std::int32_t n : {0, 4}) {
        seen.push_back(std::make_shared<std::vector<T::MapTransact>>());
        const T::BlockChainTranslation chains = T::BlockChainTranslationModule::arr(
            0, {T::BlockChainTranslation::NewBlockChainDictionaryTranslation(
                   T::TranslationValue::NewTranslationItem(Collect(seen.back())))});
        // The chain is taken out of a one-element array by subscript 0, so the generator is fed by
        // a selected chain and not by a directly built one.
        const Translation one = Translation::NewBlockChainTranslation(
            T::BlockChainTranslationModule::nths({0}, 0, chains));
        const Translation taken = TM::TakeStream(every, IntOf(Kind::Parameter, n));
        const Translation action = TM::RunGeneratorBlock(TM::GeneratorBlockByStream(taken), one);
        // Performing the do-action only starts the generator. The transacts are made later, while
        // RunUntil moves time on.
        AM::tryGetDoAction(TM::DoAction(action).Action()).value()(run);
    }
    // Time 100 lies far beyond the fourth arrival, so a size of 4 shows that the stream ended by
    // its count: arrivals at 1, 2, 3 and 4, the last being the checked 4.0. A count of 0 makes
    // none.
    RunUntil(100);
    EXPECT_EQ(seen[0]->size(), 0u);
    ASSERT_EQ(seen[1]->size(), 4u);
    EXPECT_EQ(seen[1]->back().TransactId->ArrivalTime, 4.0);
    // A freshly generated transact carries no attributes.
    EXPECT_TRUE(seen[1]->back().Value.empty());
}

TEST_F(StreamTest, AGeneratorOfTheEmptySignalOrStreamMakesNothing) {
    auto seen = std::make_shared<std::vector<T::MapTransact>>();
    const Translation chain = Translation::NewBlockChainTranslation(
        T::BlockChainTranslation::NewBlockChainDictionaryTranslation(
            T::TranslationValue::NewTranslationItem(Collect(seen))));
    // Both generators feed the same collecting chain, so a transact from either would make the
    // final check fail.
    for (const Translation& g : {TM::GeneratorBlockBySignal(TO::EmptySignal().Item()),
                                 TM::GeneratorBlockByStream(TO::EmptyStream().Item())})
        AM::tryGetDoAction(TM::DoAction(TM::RunGeneratorBlock(g, chain)).Action()).value()(run);
    RunUntil(50);
    EXPECT_TRUE(seen->empty());
}

}  // namespace
}  // namespace TranslationTests
