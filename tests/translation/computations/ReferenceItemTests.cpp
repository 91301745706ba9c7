// The operations over reference items (strings, statistics, block chains):
// the same rules as for numbers, through the same code.
#include <gtest/gtest.h>

#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "tests/translation/computations/CompTestSupport.h"
#include "translation/computations/BlockChainDelayedModule.h"
#include "translation/computations/CompOf.h"
#include "translation/computations/TranslationCompModule.h"

namespace TranslationTests {
namespace {

namespace TC = T::TranslationCompModule;
using Kind = T::CompKind;

// The result type differs from that of the operands, so lift2 is given all three types by its
// caller.
struct StringEqual {
    bool operator()(const std::string& a, const std::string& b) const { return a == b; }
};

class ReferenceItemTest : public CompFixture {};

// The result of lift2 takes the kind its operands need: two constants stay a constant, while a
// constant with a dynamics gives a dynamics.
TEST_F(ReferenceItemTest, StringEqualityAndStatistics) {
    const auto a = Comp<std::string>(Kind::Const, "ab");
    const auto eq = TC::lift2<std::string, std::string, bool>(StringEqual{}, a, Comp<std::string>(Kind::Const, "ab"));
    EXPECT_TRUE(eq.IsConstTranslation());
    EXPECT_TRUE(eq.Value().ItemAs<bool>());
    // The constant "ab" is combined with a value read at a point, so the comparison with "x" is
    // made only when Eval supplies that point.
    const auto dyn = TC::lift2<std::string, std::string, bool>(StringEqual{}, a, Comp<std::string>(Kind::Dynamics, "x"));
    EXPECT_TRUE(dyn.IsDynamicsTranslation());
    EXPECT_FALSE(Eval<bool>(dyn));

    using S = Z::SamplingStats<double>;
    const auto s1 = Comp<S>(Kind::Const, S::Empty().Add(1.0));
    const auto s2 = Comp<S>(Kind::Const, S::Empty().Add(3.0));
    // The lambda appends x to y, against the operand order. The count does not depend on it: one
    // sample from each side gives 2.
    const auto merged = TC::lift2<S, S, S>([](const S& x, const S& y) { return y.Append(x); }, s1, s2);
    EXPECT_TRUE(merged.IsConstTranslation());
    EXPECT_EQ(merged.Value().ItemAs<S>().Count(), 2);
    // Raising s1 to a parameter first makes map work on a computation and not on a held constant;
    // its single sample still counts as 1.
    const auto count = TC::map<S, std::int32_t>([](const S& s) { return s.Count(); }, TC::convert(s1, Kind::Parameter));
    EXPECT_EQ(Eval<std::int32_t>(count), 1);
}

// The chain is never run here; only kinds, shapes and errors are checked.
TEST_F(ReferenceItemTest, DelayedChainsSelectedPerTransact) {
    const T::BlockChain chain;
    auto delayed = [&](Kind k) {
        return T::BlockChainDelayedTranslation::NewBlockChainDelayedDictionaryTranslation(Comp<T::BlockChain>(k, chain));
    };
    // Two chains with lower bound 0, so the subscripts 0 and 1 are within bounds.
    const auto chains = T::BlockChainDelayedTranslationModule::arr(0, {delayed(Kind::Const), delayed(Kind::Const)});
    EXPECT_TRUE(chains.Item().IsConstTranslation());
    // The subscript 0 is in range, so the refusal comes from its kind. The error names that kind
    // as the target: a constant here, Dynamics in the next check.
    ExpectTranslationError([&] { T::BlockChainDelayedTranslationModule::nths(chains, {Comp<int>(Kind::Const, 0)}); },
                           "Cannot convert Block to a constant.");
    ExpectTranslationError([&] { T::BlockChainDelayedTranslationModule::nths(chains, {Comp<int>(Kind::Dynamics, 0)}); },
                           "Cannot convert Block to Dynamics.");
    // An expression subscript can differ per transact, so the pick is accepted and becomes a
    // single item of the Transact kind.
    const auto picked = T::BlockChainDelayedTranslationModule::nths(chains, {Comp<int>(Kind::Expression, 1)});
    EXPECT_TRUE(picked.Item().IsTransactTranslation());
    EXPECT_TRUE(picked.Item().Value().IsTranslationItem());
}

}  // namespace
}  // namespace TranslationTests
