// Entity creation in the run, the references and their initial values,
// and the resource statistic expressions in their block and dynamics forms.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "tests/translation/builtins/ProcessTestSupport.h"
#include "translation/builtins/BlockBuiltins.h"
#include "translation/builtins/EntityBuiltins.h"
#include "translation/builtins/EntityCreationBuiltins.h"
#include "translation/builtins/ResourceStatsBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace TranslationTests {
namespace {

namespace TM = T::TranslationModule;
namespace TO = T::TranslationOptionModule;
namespace EM = T::EntityTranslationModule;
using Kind = T::CompKind;
using T::Translation;
using T::TranslationOption;

const TranslationOption& None() {
    return TranslationOption::NoneTranslation();
}

// The library's own error, of exactly the general class, with its text.
template <class F>
void ExpectLibraryError(F f, const std::string& message) {
    // ADD_FAILURE records the failure without throwing, so a call that raises nothing ends the
    // helper normally. An exception outside the handler's class passes through to the test
    // framework.
    try {
        f();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const Corvanta::Base::Exception& e) {
        // The handler also accepts derived classes, so the exact type is compared as well: a more
        // specific error carrying the same text still fails the test.
        EXPECT_TRUE(typeid(e) == typeid(Corvanta::Base::Exception)) << typeid(e).name();
        EXPECT_EQ(e.what(), message);
    }
}

// Resources and tabulations begin at the start time: the event queue cannot
// be brought back to it.
constexpr const char* kPastTheStart = "The current time is less than the actual time of the queue.";

class EntityStatsTest : public ProcessFixture {
protected:
    // Packs the entities of the given translations into one array entity that starts at index 0,
    // for the array cases below. Each argument must hold an entity, since Entity() is read from it
    // without a check.
    Translation Entities(std::vector<Translation> xs) {
        std::vector<T::EntityTranslation> es;
        for (const auto& x : xs) es.push_back(x.Entity());
        return Translation::NewEntityTranslation(EM::arr(0, es));
    }
};

TEST_F(EntityStatsTest, StorageCapacitiesAreCastToIntsAndComputedInTheRun) {
    // 2.9 is cut to 2 rather than rounded to 3, and true counts as 1. The last case gives the
    // capacity as a Parameter, which needs a run for its value, and also shows that a capacity of
    // 0 is accepted.
    const std::pair<Translation, std::int32_t> cases[] = {{DoubleOf(Kind::Const, 2.9), 2},
                                                          {BoolOf(Kind::Const, true), 1},
                                                          {IntOf(Kind::Parameter, 0), 0}};
    for (const auto& [capacity, n] : cases) {
        const Translation s = TM::CreateStorage(capacity)(run);
        // The capacity reads back as a plain constant even where it was given as a Parameter: it
        // was computed once, when the storage was created in the run.
        EXPECT_EQ(TM::StorageCapacityExpression(s).Comp().Value().ItemAs<std::int32_t>(), n);
        EXPECT_TRUE(TM::StorageCapacityExpression(s).Comp().IsConstTranslation());
    }
    // No run is supplied here, so the refusal must come from the translation step itself. A
    // Dynamics value depends on the time point, while a capacity has to be settled when the
    // storage is made.
    ExpectTranslationError([&] { TM::CreateStorage(DoubleOf(Kind::Dynamics, 1.0)); },
                           "Cannot convert Dynamics to Simulation.");
    ExpectTranslationError(
        [&] {
            TM::CreateStorage(
                Translation::NewIntTranslation(T::TranslationComp::NewConstTranslation(
                    T::ValueType::Int, Array1<std::int32_t>(0, {1, 2}))));
        },
        "Expected to see a scalar item.");
    ExpectTranslationError([&] { TM::CreateStorage(TO::TerminateBlock().Item()); },
                           "Expected to see a numeric operand.");
    // A negative capacity would make every enter wait for ever: refused.
    const auto negative = TM::CreateStorage(IntOf(Kind::Const, -1));
    // The creation was built outside this block, so a negative constant must pass translation; the
    // error is expected when the creation is applied to the run.
    try {
        negative(run);
        ADD_FAILURE() << "created";
    } catch (const std::exception& e) {
        // The texts are compared as C strings, since what() returns a pointer and plain equality
        // would compare addresses.
        EXPECT_STREQ(e.what(), "The storage capacity cannot be negative");
    }
    // An absent capacity is no error: the creation can still be applied to a run and yields the
    // none translation.
    EXPECT_TRUE(TO::CreateStorage(None())(run).IsNoneTranslation());
}

TEST_F(EntityStatsTest, EveryRunOfACreationMakesANewEntity) {
    const auto create = TO::CreateQueue();
    const TranslationOption a = create(run);
    // The same creation is applied twice to the same run. Both results stay alive while their
    // pointers are compared, so a reused address cannot hide or fake a difference.
    const TranslationOption b = create(run);
    EXPECT_NE(a.Item().Entity().Item().ItemAs<T::QueuePtr>(),
              b.Item().Entity().Item().ItemAs<T::QueuePtr>());
    const Z::Run other = Z::Detail::NewSeriesRun(1, 0, TestSpecs());
    EXPECT_NE(create(other).Item().Entity().Item().ItemAs<T::QueuePtr>(),
              a.Item().Entity().Item().ItemAs<T::QueuePtr>());
    EXPECT_TRUE(TO::CreateLinkChainSIRO()(run).Item().Entity().IsLinkChainDictionaryTranslation());
    EXPECT_TRUE(TO::CreateMatchChain()(run).Item().Entity().IsMatchChainTranslation());
    // Past the start time the resources can no longer be made.
    run.EventQueue->Enqueue(2, 0, [](const Z::Point&) {});
    // The empty event exists to move the event queue: once it is handled at time 2, the queue is
    // ahead of the start time. This has to come last, because the creations above need the queue
    // still at the start.
    RunUntil(3);
    ExpectLibraryError([&] { create(run); }, kPastTheStart);
}

TEST_F(EntityStatsTest, ReferencesTakeAConstantOfTheirTypeAndKeepItAsTheirInitialValue) {
    ExpectTranslationError(
        [&] { TM::CreateReferenceComputation(BoolOf(Kind::Const, true)); },
        "Expected a value of one of the following types: int, float, SamplingStats<int>, "
        "SamplingStats<float>, TimingStats<int> or TimingStats<float>");
    // A storage capacity may be a Parameter, but an initial value may not: it has to be a constant
    // already known when the reference is translated.
    ExpectTranslationError([&] { TM::CreateReferenceComputation(IntOf(Kind::Parameter, 1)); },
                           "Cannot convert Parameter to a constant.");
    ExpectTranslationError([&] { TM::CreateReferenceComputation(DoubleOf(Kind::Dynamics, 1)); },
                           "Cannot convert Dynamics to a constant.");
    ExpectTranslationError(
        [&] {
            TM::CreateReferenceComputation(
                Translation::NewIntTranslation(T::TranslationComp::NewConstTranslation(
                    T::ValueType::Int, Array1<std::int32_t>(0, {1, 2}))));
        },
        "Expected to see a scalar item.");
    EXPECT_TRUE(TM::CreateReferenceComputation(DoubleOf(Kind::Const, 0.0))(run)
                    .Entity()
                    .IsDoubleReferenceComputationTranslation());

    const Translation five = TM::CreateReferenceComputation(IntOf(Kind::Const, 5))(run);
    ASSERT_TRUE(five.Entity().IsIntReferenceComputationTranslation());
    // Writing 8 changes the current value of the reference. Reading 5 afterwards shows that the
    // initial value is kept apart from it and is not a read of the present state.
    five.Entity().Item().ItemAs<T::IntRef>().Write(8, At(0));
    const Translation init = TM::ReferenceComputationInitialValue(five);
    ASSERT_TRUE(init.IsIntTranslation());
    EXPECT_TRUE(init.Comp().IsConstTranslation());
    EXPECT_EQ(init.Comp().Value().ItemAs<std::int32_t>(), 5);
    ExpectTranslationError(
        [&] {
            TM::ReferenceComputationInitialValue(TM::CreateStorage(IntOf(Kind::Const, 1))(run));
        },
        "Expected the Ref<_> entity");

    const auto d = TM::CreateReferenceComputation(DoubleOf(Kind::Const, 1.5));
    // Three applications give three separate references, each starting at 1.5. The initial values
    // then come back as one array with the length and start index of the array of references.
    const Translation refs = Entities({d(run), d(run), d(run)});
    const Translation inits = TM::ReferenceComputationInitialValue(refs);
    ASSERT_TRUE(inits.IsDoubleTranslation());
    EXPECT_EQ(inits.Comp().Value().Array()->Length(), 3);
    EXPECT_EQ(inits.Comp().Value().Array()->StartIndex(), 0);
    EXPECT_EQ(inits.Comp().Value().Array()->Items()[2].As<double>(), 1.5);
    EXPECT_TRUE(TO::CreateReferenceComputation(None())(run).IsNoneTranslation());
    EXPECT_TRUE(TO::ReferenceComputationInitialValue(None()).IsNoneTranslation());
}

TEST_F(EntityStatsTest, ResourceStatisticsCheckTheirEntityWhenTheyAreTranslated) {
    const Translation queue = TM::CreateQueue()(run);
    const Translation storages = Entities({TM::CreateStorage(IntOf(Kind::Const, 1))(run),
                                           TM::CreateStorage(IntOf(Kind::Const, 1))(run)});
    ExpectTranslationError([&] { TM::FacilityCountBlockExpression(queue); },
                           "Expected the facility definition.");
    // The dynamics form is given no run here, so a wrong entity must be refused during
    // translation, just as in the block form.
    ExpectTranslationError([&] { TM::FacilityCountDynamicsExpression(queue); },
                           "Expected the facility definition.");
    ExpectTranslationError([&] { TM::FacilityCountBlockExpression(IntOf(Kind::Const, 1)); },
                           "Expected to see the entity.");
    // The entities are of the right kind this time; what is refused is the array of two, since the
    // statistic reads a single storage.
    ExpectTranslationError([&] { TM::StorageContentBlockExpression(storages); },
                           "Expected to see a scalar item.");
    ExpectTranslationError([&] { TM::LinkChainQueueLengthBlockExpression(queue); },
                           "Expected the link chain definition.");
    EXPECT_TRUE(TO::QueueContentBlockExpression(None()).IsNoneTranslation());
    // An option holding an index is treated like an absent one, even though the index wraps a
    // valid queue: the result is none and no error is raised.
    EXPECT_TRUE(
        TO::QueueContentDynamicsExpression(TranslationOption::NewIndexTranslation(queue))(run)
            .IsNoneTranslation());
    EXPECT_TRUE(
        TM::FacilityInterruptedBlockExpression(TM::CreateFacility()(run)).IsBooleanTranslation());
    EXPECT_TRUE(TM::QueueWaitTimeBlockExpression(queue).IsDoubleSamplingStatsTranslation());
    EXPECT_TRUE(TM::QueueContentStatsDynamicsExpression(queue)(run).IsIntTimingStatsTranslation());
}

// ref and the resource properties: the block form reads the state at the
// point of the transact, the dynamics form the value tabulated at the last
// integration time point (1 and 2 here, DT = 1).
TEST_F(EntityStatsTest, TheDynamicsFormReadsTheValueRecordedAtTheLastIntegrationPoint) {
    const Translation ref = TM::CreateReferenceComputation(IntOf(Kind::Const, 0))(run);
    const Translation facility = TM::CreateFacility()(run);
    const Translation block = TM::ReferenceComputationValueBlockExpression(ref);
    // Applying the dynamics forms to the run starts their tabulation, so it is done before
    // RunUntil moves the event queue off the start time.
    const Translation dynamics = TM::ReferenceComputationValueDynamicsExpression(ref)(run);
    const Translation busy = TM::FacilityUtilisationCountDynamicsExpression(facility)(run);
    ASSERT_TRUE(dynamics.IsIntTranslation());
    ASSERT_TRUE(dynamics.Comp().IsDynamicsTranslation());
    const T::IntRef r = ref.Entity().Item().ItemAs<T::IntRef>();
    run.EventQueue->Enqueue(1.5, 0, [r](const Z::Point& p) { r.Write(1, p); });
    // This write falls between the integration points 2 and 3. At 2.5 the block form therefore
    // sees 7, while the dynamics form still gives the 1 written at 1.5 and recorded at 2.
    run.EventQueue->Enqueue(2.2, 0, [r](const Z::Point& p) { r.Write(7, p); });
    const Translation seize = TO::SeizeBlock(Some(facility)).Item();
    Send(TM::ComposeBlock(seize, TO::TerminateBlock().Item())
             .BlockChain()
             .Item()
             .ItemAs<T::BlockChain>(),
         2.3);
    // None of the expected readings is -1, so the checks fail if the event at 2.5 is not handled.
    // The event holds these locals by reference and must run before the test returns.
    std::int32_t fromBlock = -1, fromDynamics = -1, busyAt = -1;
    run.EventQueue->Enqueue(2.5, 0, [&](const Z::Point& p) {
        fromBlock = block.Comp().Value().ItemAs<T::Expression<std::int32_t>>()(NewTransact())(p);
        fromDynamics = dynamics.Comp().Value().ItemAs<T::DynamicsOf<std::int32_t>>()(p);
        busyAt = busy.Comp().Value().ItemAs<T::DynamicsOf<std::int32_t>>()(p);
    });
    RunUntil(3);
    EXPECT_EQ(fromBlock, 7);
    EXPECT_EQ(fromDynamics, 1);
    // The facility is seized at 2.3, after the recording at 2, so the dynamics form still reports
    // 0 at 2.5.
    EXPECT_EQ(busyAt, 0);
}

TEST_F(EntityStatsTest, RefOfAnotherEntityFailsAtOnceInBlocksAndWhenRunInDynamics) {
    const Translation queue = TM::CreateQueue()(run);
    ExpectTranslationError([&] { TM::ReferenceComputationValueBlockExpression(queue); },
                           "Expected the Ref<_> entity");
    // Unlike the facility count, this dynamics form accepts the wrong entity when translated; the
    // error appears once it is applied to the run.
    const auto dynamics = TM::ReferenceComputationValueDynamicsExpression(queue);
    ExpectTranslationError([&] { dynamics(run); }, "Expected the Ref<_> entity");
    ExpectTranslationError([&] { TM::ReferenceComputationChangedExpression(queue); },
                           "Expected the Ref<_> entity");
    // Past the start time no tabulation can begin.
    const auto later = TM::QueueContentDynamicsExpression(queue);
    run.EventQueue->Enqueue(1, 0, [](const Z::Point&) {});
    RunUntil(2);
    // The queue was created in time and its expression translated without error. What fails is
    // applying the expression after the event at 1 has moved the event queue on.
    ExpectLibraryError([&] { later(run); }, kPastTheStart);
}

TEST_F(EntityStatsTest, RefChangedDeliversEveryValueAsTheOnlyEntryValue) {
    const Translation stats = TM::CreateReferenceComputation(
        Translation::NewIntTimingStatsTranslation(T::TranslationComp::NewConstTranslation(
            T::ValueType::IntTimingStats, Item(Z::TimingStats<std::int32_t>::Empty()))))(run);
    const Translation number = TM::CreateReferenceComputation(DoubleOf(Kind::Const, 0.0))(run);
    const Translation changed = TM::ReferenceComputationChangedExpression(number);
    const Translation changedStats =
        TO::ReferenceComputationChangedDynamicsExpression(Some(stats))(run).Item();
    EXPECT_TRUE(changedStats.IsSignalTranslation());
    auto seen = std::make_shared<std::vector<T::MapTransact>>();
    const T::BlockChain waiting =
        TM::ComposeBlock(TO::AwaitAssignBlock("R", Some(changed)).Item(),
                         Translation::NewBlockChainTranslation(
                             T::BlockChainTranslation::NewBlockChainDictionaryTranslation(
                                 T::TranslationValue::NewTranslationItem(Collect(seen)))))
            .BlockChain()
            .Item()
            .ItemAs<T::BlockChain>();
    // The transact must already be waiting at time 1 when the write at 2 triggers the signal that
    // lets it go on to the collector.
    Send(waiting, 1);
    const T::DoubleRef r = number.Entity().Item().ItemAs<T::DoubleRef>();
    run.EventQueue->Enqueue(2, 0, [r](const Z::Point& p) { r.Write(4.5, p); });
    RunUntil(3);
    // A fatal check, because front() on an empty vector is undefined.
    ASSERT_EQ(seen->size(), 1u);
    // The name "R" given to the await block becomes the prefix of the attribute, so the single
    // entry is "R.Value", holding the 4.5 just written.
    EXPECT_EQ(seen->front().Value.size(), 1u);
    EXPECT_EQ(Attr(seen->front(), "R.Value"), 4.5);
}

}  // namespace
}  // namespace TranslationTests
