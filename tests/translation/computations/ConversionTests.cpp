// Conversions between kinds (every cell of the table), the start-time,
// discrete and transfer forms, and where the errors of a raised block go.
#include <gtest/gtest.h>

#include <stdexcept>

#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "tests/translation/computations/CompTestSupport.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/TranslationException.h"

namespace TranslationTests {
namespace {

namespace TC = T::TranslationCompModule;
using Kind = T::CompKind;

class ConversionTest : public CompFixture {};

// Rows: the kind of the value; columns: the target, both in tag order
// (Const, Parameter, Simulation, Dynamics, Transact, Expression, Expression
// Pair).  "=" the held value itself, "L" raised item by item.
const char* const Table[7][7] = {
    {"=", "L", "L", "L", "L", "L", "L"},
    {"Cannot convert Parameter to a constant.", "=", "L", "L", "L", "L", "L"},
    {"Cannot convert Simulation to a constant.", "Cannot convert Simulation to Parameter.", "=", "L", "L", "L", "L"},
    {"Cannot convert Dynamics to a constant.", "Cannot convert Dynamics to Parameter.",
     "Cannot convert Dynamics to Simulation.", "=", "L", "L", "L"},
    {"Cannot convert Block to a constant.", "Cannot convert Block to Parameter.", "Cannot convert Block to Simulation.",
     "Cannot convert Block to Dynamics.", "=", "Cannot convert Block to Expression.",
     "Cannot convert Block to Expression Pair."},
    {"Cannot convert Expression to a constant.", "Cannot convert Expression to Parameter.",
     "Cannot convert Expression to Simulation.", "Cannot convert Expression to Dynamics.", "L", "=", "L"},
    {"Cannot convert Expression Pair to a constant.", "Cannot convert Expression Pair to Parameter.",
     "Cannot convert Expression Pair to Simulation.", "Cannot convert Expression Pair to Dynamics.",
     "Cannot convert Expression Pair to Block.", "Cannot convert Expression Pair to Expression.", "="},
};

TEST_F(ConversionTest, EveryCellOfTheTable) {
    for (Kind from : AllKinds) {
        for (Kind to : AllKinds) {
            SCOPED_TRACE(std::string(T::KindCaseName(from)) + " to " + T::KindCaseName(to));
            const std::string cell = Table[static_cast<int>(from)][static_cast<int>(to)];
            const auto x = Comp<int>(from, 42);
            if (cell == "=") {
                EXPECT_EQ(TC::to(x, to).ItemBox().Address(), x.Value().ItemBox().Address());
                EXPECT_TRUE(TC::convert(x, to) == x);
            } else if (cell == "L") {
                const auto v = TC::to(x, to);
                EXPECT_EQ(Eval<int>(to, v.ItemBox()), 42);
                // Refused or not, an empty array changes nothing of the rule.
                EXPECT_NO_THROW(TC::to(T::TranslationComp::New(from, T::ValueType::Int, Array1<int>(0, {})), to));
            } else {
                ExpectTranslationError([&] { TC::to(x, to); }, cell);
                ExpectTranslationError(
                    [&] { TC::to(T::TranslationComp::New(from, T::ValueType::Int, Array1<int>(0, {})), to); }, cell);
            }
        }
    }
}

TEST_F(ConversionTest, RaisingKeepsShapeAndBounds) {
    const auto x = T::TranslationComp::NewConstTranslation(
        T::ValueType::Int, Rows(0, {Array1<int>(1, {1, 2}), Array1<int>(1, {3, 4})}));
    const auto p = TC::toParameter(x);
    ASSERT_TRUE(p.IsTranslationArray2());
    EXPECT_EQ(p.Array()->StartIndex(), 0);
    EXPECT_EQ(p.Array()->Rows()[1]->StartIndex(), 1);
    EXPECT_EQ(p.Array()->Rows()[1]->Items()[0].As<T::ParameterOf<int>>()(run), 3);
    // An expression pair made of an expression reads the first transact.
    const auto first = NewTransact();
    const auto e = T::TranslationComp::OfItem<Kind::Expression, int>(
        [first](const T::MapTransact& t) { return T::EventiveOf<int>::From(t == first ? 1 : 2); });
    const auto pair = TC::toExpressionPair(e).ItemAs<T::ExpressionPair<int>>();
    EXPECT_EQ(pair({first, NewTransact()})(At(0)), 1);
    EXPECT_EQ(pair({NewTransact(), first})(At(0)), 2);
}

TEST_F(ConversionTest, InitAndDiscrete) {
    const auto p = Comp<int>(Kind::Parameter, 1);
    EXPECT_TRUE(TC::init(p) == p);
    EXPECT_TRUE(TC::discrete(p) == p);
    const auto time = T::TranslationComp::OfItem<Kind::Dynamics, double>(Z::DynamicsModule::Time());
    const auto start = TC::init(time);
    ASSERT_TRUE(start.IsSimulationTranslation());
    const Z::Run later = Z::Detail::NewSeriesRun(1, 0, [] {
        auto s = TestSpecs();
        s.StartTime = 3;
        return s;
    }());
    EXPECT_DOUBLE_EQ(start.Value().ItemAs<T::SimulationOf<double>>()(later), 3.0);
    const auto d = TC::discrete(time);
    ASSERT_TRUE(d.IsDynamicsTranslation());
    const Z::Point inner{&run, &run.Specs, 2.5, 0, 2, 1};  // an inner phase of iteration 2
    EXPECT_DOUBLE_EQ(d.Value().ItemAs<T::DynamicsOf<double>>()(inner), 2.0);
    // Blocks that would hold every transact for ever fail every transact
    // that enters instead, on its process's error path.
    const auto never = TC::init(Comp<int>(Kind::Transact, 1));
    ASSERT_TRUE(never.IsTransactTranslation());
    auto r = RunBlock(never.Value().ItemAs<T::TransactBlock<int>>());
    EXPECT_EQ(r->errors, 1);
    EXPECT_EQ(r->successes, 0);
    EXPECT_EQ(r->error, "Cannot take the initial value of Block.");
}

TEST_F(ConversionTest, ErrorsOfARaisedBlock) {
    // Evaluating the value fails: the error goes to the error continuation.
    const auto failing = T::TranslationComp::OfItem<Kind::Parameter, int>(
        T::ParameterOf<int>([](const Z::Run&) -> int { throw std::runtime_error("no value"); }));
    auto r = RunBlock(TC::toTransact(failing).ItemAs<T::TransactBlock<int>>());
    EXPECT_EQ(r->errors, 1);
    EXPECT_EQ(r->error, "no value");
    // Applying an expression to the transact fails: the error passes out of
    // the step.
    const auto throwing = T::TranslationComp::OfItem<Kind::Expression, int>(
        [](const T::MapTransact&) -> T::EventiveOf<int> { throw std::runtime_error("no eventive"); });
    const auto block = TC::toTransact(throwing).ItemAs<T::TransactBlock<int>>();
    auto rec = std::make_shared<Recorded<int>>();
    auto pid = Z::ProcId::Create(run);
    EXPECT_THROW(block(NewTransact(), pid, Record(rec, pid->ContId), At(0)), std::runtime_error);
    EXPECT_EQ(rec->errors, 0);
}

TEST_F(ConversionTest, TransferGoesToTheChainChosenForTheTransact) {
    auto reached = std::make_shared<std::vector<std::string>>();
    const T::BlockChain chain = B::BlockInvoke::makeSyncBlock<T::MapTransact, Z::Unit>(
        [reached](const T::MapTransact&, const Z::ProcIdPtr&, const Z::Point& p) {
            reached->push_back(Stamp("chain", p));
            return Z::Unit{};
        });
    const auto destination = T::SimulationOf<T::TranslationComp>::From(
        T::TranslationComp::NewConstTranslation(T::ValueType::BlockChain, Item(chain)));
    const auto transfer = TC::transferBlock(destination).ItemAs<T::BlockChain>();
    auto r = RunBlock(transfer);
    EXPECT_EQ(*reached, (std::vector<std::string>{"chain@0"}));
    // The transact never comes back to what follows the transfer.
    EXPECT_EQ(r->successes + r->errors + r->cancels, 0);
    // A destination of the Expression Pair kind fails when a transact arrives.
    const auto bad = T::SimulationOf<T::TranslationComp>::From(T::TranslationComp::NewExpressionPairTranslation(
        T::ValueType::BlockChain,
        Item(T::ExpressionPair<T::BlockChain>([chain](const T::TransactPair&) { return T::EventiveOf<T::BlockChain>::From(chain); }))));
    // The transferred process has the root continuations, whose error
    // continuation raises the error out of the run's event.
    ExpectTranslationError([&] { RunBlock(TC::transferBlock(bad).ItemAs<T::BlockChain>()); },
                           "Cannot convert Expression Pair to Block.");
}

}  // namespace
}  // namespace TranslationTests
