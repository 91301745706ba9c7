/*
 * Exercises the computation types: how two of them reduce to a common type, how each converts
 * between its discrete and continuous forms, and how they compare, hash and print. The built-in
 * types are shared objects reached through static accessors, so most checks compare pointers and
 * thereby demand the very same object. Types built in a test, such as arrays and references, carry
 * extra data, and there the checks separate pointer identity from Equals. The fakes supply just
 * enough of an index and a module definition for those types to be built.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "lang/computations/CompSignal.h"
#include "lang/computations/types/CompType.h"
#include "lang/computations/types/DerivedTypes.h"

namespace Corvanta::Lang::Computations::Types {
namespace {

using T = CompType;

// Defines no comparison of its own, so two of these with the same rank are still different indexes
// to the tests. It reports no parent.
class FakeIndex final : public CompIndex {
public:
    explicit FakeIndex(int rank) : rank_(rank) {}
    std::int32_t Rank() const override { return rank_; }
    const CompIndex* Parent() const override { return nullptr; }

private:
    int rank_;
};

// Holds the accessor functions and not their results, so the types are fetched when a case runs.
// The accessors return shared pointers, and comparing those compares addresses: a reduction has to
// return the shared instance, not an equal copy.
struct ReduceCase {
    const char* name;
    const CompTypePtr& (*a)();
    const CompTypePtr& (*b)();
    const CompTypePtr& (*expected)();
};

// A discrete type reduced with a continuous one loses its discreteness, as DiscreteInteger with
// Integer gives Integer. Unrelated kinds such as Queue and Storage give Error. Reducing a type
// with itself usually returns it, but Stop with Stop gives Error.
TEST(CompTypeTest, ReductionTableIsSymmetric) {
    const ReduceCase cases[] = {
        {"Integer|Double", &T::Integer, &T::Double, &T::Double},
        {"Double|DiscreteDouble", &T::Double, &T::DiscreteDouble, &T::Double},
        {"DiscreteInteger|Integer", &T::DiscreteInteger, &T::Integer, &T::Integer},
        {"DiscreteInteger|DiscreteBoolean", &T::DiscreteInteger, &T::DiscreteBoolean,
         &T::DiscreteInteger},
        {"DiscreteBoolean|DiscreteBoolean", &T::DiscreteBoolean, &T::DiscreteBoolean,
         &T::DiscreteBoolean},
        {"Pipe|DiscretePipe", &T::Pipe, &T::DiscretePipe, &T::Pipe},
        {"Pipe|Integer", &T::Pipe, &T::Integer, &T::Double},
        {"Table|Function", &T::Table, &T::Function, &T::Function},
        {"Table|Table", &T::Table, &T::Table, &T::Table},
        {"GenericBlock|DictionaryBlock", &T::GenericBlock, &T::DictionaryBlock,
         &T::DictionaryBlock},
        {"GenericStream|GenericStream", &T::GenericStream, &T::GenericStream, &T::GenericStream},
        {"GenericSignal|DictionarySignal", &T::GenericSignal, &T::DictionarySignal,
         &T::DictionarySignal},
        {"Queue|Storage", &T::Queue, &T::Storage, &InstructionType::Error},
        {"Queue|Queue", &T::Queue, &T::Queue, &T::Queue},
        {"Facility|Facility", &T::DictionaryFacility, &T::DictionaryFacility,
         &T::DictionaryFacility},
        {"LinkChain|LinkChain", &T::DictionaryLinkChain, &T::DictionaryLinkChain,
         &T::DictionaryLinkChain},
        {"DiscreteString|String", &T::DiscreteString, &T::String, &T::String},
        {"DiscreteIntSampling", &T::DiscreteIntegerSamplingStats, &T::DiscreteIntegerSamplingStats,
         &T::DiscreteIntegerSamplingStats},
        {"Stop|Stop", &InstructionType::Stop, &InstructionType::Stop, &InstructionType::Error},
        {"Double|Queue", &T::Double, &T::Queue, &InstructionType::Error},
        {"Entity|Entity", &T::Entity, &T::Entity, &T::Entity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a()->Reduce(c.b()), c.expected());
        // The operands are swapped to prove that the order does not matter for these types. Arrays
        // are tested apart, because their result takes its index from the left operand.
        EXPECT_EQ(c.b()->Reduce(c.a()), c.expected());
    }
}

TEST(CompTypeTest, RangesReduceToError) {
    // Both ranges have the same null datum and the same flag, so the error does not come from a
    // difference between them.
    auto a = std::make_shared<const RangeType>(nullptr, false);
    auto b = std::make_shared<const RangeType>(nullptr, false);
    EXPECT_EQ(a->Reduce(b), InstructionType::Error());
}

TEST(CompTypeTest, ReferenceAndArrayReductions) {
    auto ri = std::make_shared<const ReferenceComputationType>(T::DiscreteInteger());
    auto rd = std::make_shared<const ReferenceComputationType>(T::DiscreteDouble());
    // A reference reduces the types it refers to and wraps the result again: DiscreteInteger with
    // DiscreteDouble gives a reference to DiscreteDouble. That is a new object that equals rd,
    // hence the check through Equals.
    auto r = ri->Reduce(rd);
    auto ref = std::dynamic_pointer_cast<const ReferenceComputationType>(r);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Value(), T::DiscreteDouble());
    EXPECT_EQ(r->ToString(), "Ref<Scalar, Discrete>");
    EXPECT_TRUE(r->Equals(rd.get()));
    EXPECT_FALSE(ri->Equals(rd.get()));

    auto i1 = std::make_shared<const FakeIndex>(2);
    auto i2 = std::make_shared<const FakeIndex>(3);
    // Items reduce as usual, Integer with Double to Double, but the index is not merged. The
    // result keeps i1 of rank 2 although the other array has rank 3, which is why the text says
    // \"x 2\".
    auto ai = std::make_shared<const ArrayType>(T::Integer(), i1);
    auto ad = std::make_shared<const ArrayType>(T::Double(), i2);
    auto reduced = std::dynamic_pointer_cast<const ArrayType>(ai->Reduce(ad));
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->Item(), T::Double());
    EXPECT_EQ(reduced->Index(), i1);
    EXPECT_EQ(reduced->ToString(), "Array x 2 of Scalar");
    // An array with a non-array: the base rule over the common bits.
    EXPECT_EQ(ai->Reduce(T::Integer()), InstructionType::Error());
}

TEST(CompTypeTest, DiscreteAndContinuousConversions) {
    // A type without separate forms, such as Table, answers both conversions with itself. The
    // instruction types None and Stop have no discrete form and give Error instead.
    EXPECT_EQ(T::Table()->Discrete(), T::Table());
    EXPECT_EQ(T::Table()->Continuous(), T::Table());
    EXPECT_EQ(InstructionType::None()->Discrete(), InstructionType::Error());
    EXPECT_EQ(InstructionType::Stop()->Discrete(), InstructionType::Error());
    EXPECT_EQ(T::Integer()->Discrete(), T::DiscreteInteger());
    EXPECT_EQ(T::DiscreteBoolean()->Continuous(), T::Boolean());
    EXPECT_EQ(T::DiscreteBoolean()->Discrete(), T::DiscreteBoolean());
    EXPECT_EQ(T::GenericBlock()->Discrete(), T::GenericBlock());
    EXPECT_EQ(T::DoubleTimingStats()->Discrete(), T::DiscreteDoubleTimingStats());
    EXPECT_EQ(T::DiscreteString()->Continuous(), T::String());
}

TEST(CompTypeTest, ArrayVariantsAreCachedAndCompareByValue) {
    auto index = std::make_shared<const FakeIndex>(1);
    auto discrete = std::make_shared<const ArrayType>(T::DiscreteDouble(), index);
    EXPECT_TRUE(T::IsDiscrete(discrete.get()));
    EXPECT_EQ(discrete->Discrete(), discrete);
    auto continuous = discrete->Continuous();
    // The second call must return the pointer of the first, so the converted array is kept and not
    // rebuilt.
    EXPECT_EQ(continuous, discrete->Continuous());
    auto c = std::dynamic_pointer_cast<const ArrayType>(continuous);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Item(), T::Double());
    EXPECT_EQ(c->Index(), index);

    // Built separately from the same item and index: another object than the cached variant, yet
    // equal to it and with the same hash.
    auto same = std::make_shared<const ArrayType>(T::Double(), index);
    EXPECT_NE(same, continuous);
    EXPECT_TRUE(same->Equals(continuous.get()));
    EXPECT_EQ(same->GetHashCode(), continuous->GetHashCode());
    EXPECT_FALSE(same->Equals(T::Double().get()));
    EXPECT_FALSE(T::Double()->Equals(same.get()));
    // The rank is again 1 but the index object is another one, and that is enough to make the
    // arrays unequal.
    auto other =
        std::make_shared<const ArrayType>(T::Double(), std::make_shared<const FakeIndex>(1));
    EXPECT_FALSE(same->Equals(other.get()));
}

TEST(CompTypeTest, CachedVariantIsMadeOnceAcrossThreads) {
    auto array = std::make_shared<const ArrayType>(T::DiscreteInteger(), nullptr);
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them. The results are read only after the joins.
    std::vector<CompTypePtr> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = array->Continuous(); });
    for (auto& t : threads) t.join();
    // All eight callers must get one pointer, even when several of them ask for the variant before
    // it exists.
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
}

TEST(CompTypeTest, IndexAndRangeVariantsKeepTheirDatum) {
    auto index = std::make_shared<const FakeIndex>(1);
    auto it = std::make_shared<const IndexType>(index, false);
    EXPECT_TRUE(T::IsInteger(it.get()));
    // The discrete variant adds the Discrete bit to the kind and carries the same index over.
    // Asking a type for the form it already has returns the type itself, as the Continuous call
    // below shows.
    auto d = std::dynamic_pointer_cast<const IndexType>(it->Discrete());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Kind(), CompTypeId::Integer | CompTypeId::Discrete);
    EXPECT_EQ(d->Index(), index);
    EXPECT_EQ(it->Discrete(), d);
    EXPECT_EQ(it->Continuous(), it);

    auto identity = std::make_shared<int>(0);
    auto range = std::make_shared<const RangeType>(identity, true);
    // The range starts out discrete, so its continuous variant is a separate object with the plain
    // Range kind. It still shares the original datum and is cached like the others.
    auto rc = std::dynamic_pointer_cast<const RangeType>(range->Continuous());
    ASSERT_TRUE(rc);
    EXPECT_EQ(rc->Kind(), CompTypeId::Range);
    EXPECT_EQ(rc->Range(), range->Range());
    EXPECT_EQ(range->Continuous(), rc);
}

TEST(CompTypeTest, TestsNestAndNullIsFalse) {
    // The tests nest: a boolean also passes as an integer, and an integer as a scalar. It does not
    // work the other way, so a double is no integer.
    EXPECT_TRUE(T::IsInteger(T::Boolean().get()));
    EXPECT_TRUE(T::IsScalar(T::Integer().get()));
    EXPECT_FALSE(T::IsInteger(T::Double().get()));
    EXPECT_TRUE(T::IsPipe(T::DiscretePipe().get()));
    EXPECT_TRUE(T::IsTable(T::Table().get()));
    EXPECT_FALSE(T::IsTable(T::Function().get()));
    // A kind with this single bit set must fail, so IsTable cannot settle for finding that one
    // bit.
    CompType onlyBit7(static_cast<CompTypeId>(0x80), nullptr);
    EXPECT_FALSE(T::IsTable(&onlyBit7));
    // The tests take a raw pointer and answer false for null, so callers need no check of their
    // own.
    const CompType* none = nullptr;
    EXPECT_FALSE(T::IsInstruction(none));
    EXPECT_FALSE(T::IsScalar(none));
    EXPECT_FALSE(T::IsTable(none));
    EXPECT_FALSE(T::IsLinkChain(none));
    EXPECT_TRUE(T::IsInstruction(InstructionType::Error().get()));
    EXPECT_TRUE(T::IsLinkChain(T::DictionaryLinkChain().get()));
}

TEST(CompTypeTest, Texts) {
    EXPECT_EQ(T::Double()->ToString(), "Scalar");
    EXPECT_EQ(T::DiscreteInteger()->ToString(), "Integer, Discrete");
    EXPECT_EQ(T::DiscreteBoolean()->ToString(), "Boolean, Discrete");
    EXPECT_EQ(T::Table()->ToString(), "Table");
    EXPECT_EQ(T::GenericBlock()->ToString(), "Block<Generic>");
    EXPECT_EQ(T::DictionaryFacility()->ToString(), "Facility<Dictionary>");
    EXPECT_EQ(T::DictionaryLinkChain()->ToString(), "LinkChain<Dictionary>");
    EXPECT_EQ(InstructionType::Stop()->ToString(), "Stop");
    EXPECT_EQ(InstructionTypeParameter::Error()->ToString(), "Error");
    EXPECT_EQ(ToString(CompTypeId::None), "None");
    // A combination without a name prints as its decimal value: 0x16 is 16 + 6 = 22.
    EXPECT_EQ(ToString(static_cast<CompTypeId>(0x16)), "22");
    EXPECT_EQ(ToString(CompTypeParameterId::Dictionary), "Dictionary");
    EXPECT_EQ(std::make_shared<const ConveyerType>(nullptr)->ToString(), "Conveyer");
}

TEST(CompTypeTest, HashCodesAndParameters) {
    EXPECT_EQ(T::Double()->GetHashCode(), 0x2);
    // A type with a parameter mixes two numbers by exclusive or, here 1 ^ 2 = 3. In the next case
    // 0x2000 and 14 share no bits, so the result equals their sum, 8206.
    EXPECT_EQ(T::DictionaryLinkChain()->GetHashCode(), 1 ^ 2);
    EXPECT_EQ(T::GenericBlock()->GetHashCode(), 0x2000 ^ 14);
    EXPECT_TRUE(CompTypeParameter::IsGeneric(CompTypeParameter::Generic()));
    // Generic also passes as a dictionary, while Dictionary does not pass as generic. Null is
    // neither.
    EXPECT_TRUE(CompTypeParameter::IsDictionary(CompTypeParameter::Generic()));
    EXPECT_FALSE(CompTypeParameter::IsGeneric(CompTypeParameter::Dictionary()));
    EXPECT_FALSE(CompTypeParameter::IsDictionary(nullptr));
    EXPECT_EQ(
        CompTypeParameter::Reduce(*CompTypeParameter::Generic(), *InstructionTypeParameter::None()),
        InstructionTypeParameter::Error());
}

// ClassName returns a reference to the stored string, valid as long as this object lives.
class FakeDefinition final : public ModuleInstanceDefinitionInfo {
public:
    FakeDefinition(std::string name, bool initial) : name_(std::move(name)), initial_(initial) {}
    const std::string& ClassName() const override { return name_; }
    bool IsInitialForm() const override { return initial_; }

private:
    std::string name_;
    bool initial_;
};

TEST(CompTypeTest, ModuleInstanceDefinitionTextsTellTheInitialForm) {
    ModuleInstanceDefinitionType initial(std::make_shared<FakeDefinition>("M", true));
    ModuleInstanceDefinitionType plain(std::make_shared<FakeDefinition>("M", false));
    EXPECT_EQ(initial.ToString(), "Initial module instance definition of M");
    EXPECT_EQ(plain.ToString(), "Module instance definition of M");
}

TEST(CompSignalTest, SharedSignals) {
    EXPECT_EQ(CompSignal::None().Type, InstructionType::None());
    EXPECT_EQ(CompSignal::Stop().Type, InstructionType::Stop());
    EXPECT_EQ(CompSignal::Error().Dimension, CompDimension::Undefined());
    EXPECT_EQ(CompDimension::Time()->ToString(), "time");
    // SameAs looks at both the type and the dimension. This signal is a separate object with equal
    // parts and matches; the next differs only in its dimension and must not.
    EXPECT_TRUE(
        CompSignal::None().SameAs(CompSignal(InstructionType::None(), CompDimension::Undefined())));
    EXPECT_FALSE(
        CompSignal::None().SameAs(CompSignal(InstructionType::None(), CompDimension::Time())));
}

}  // namespace
}  // namespace Corvanta::Lang::Computations::Types
