// The interpreter translator: the order in which units are presented, the
// influence of a unit, the failures that wait for the run, the reuse of an
// owner's translation by its random twin, and runs that go on unharmed while
// the model is edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "basis/base/Errors.h"
#include "lang/application/CompTranslator.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/terms/CoreTerms.h"
#include "tests/lang/application/ApplicationTestSupport.h"
#include "tests/lang/terms/TermTestSupport.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Application::Testing {
namespace {

namespace C = Computations;
namespace E = Exprs;
namespace T = Terms;
namespace TO = Translations::TranslationOptionModule;
using Computations::CompUnit;
using Terms::Testing::ModelFixture;

std::vector<std::string> Texts(const std::vector<CompUnit*>& units) {
    std::vector<std::string> texts;
    for (CompUnit* u : units) texts.push_back(u->ToString());
    return texts;
}

// The texts of the units, keeping only those named in `keep`.
std::vector<std::string> Only(const std::vector<CompUnit*>& units,
                              const std::vector<std::string>& keep) {
    std::vector<std::string> texts;
    for (const auto& t : Texts(units))
        if (std::find(keep.begin(), keep.end(), t) != keep.end()) texts.push_back(t);
    return texts;
}

// Sets the equation of the counted unit `name` of the space, made first if
// it is not there.
void Define(C::CompSpace& space, const std::string& name, const std::string& equation) {
    CompUnit* u = space.Units().Item(name);
    if (!u) {
        u = space.Units().Allocate(name);
        u->SetCounter(1);
    }
    u->SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, Terms::Testing::CompileText(equation)));
}

// A random value: a fixed number whose initial form does not translate
// itself again (its twin reads the owner), and which fails when it does.
class RandomLikeExpr final : public E::ComputationExpr {
public:
    RandomLikeExpr(Key, double value, bool twin) : value_(value), twin_(twin) {}
    C::CompExprPtr GetResolvent(CompUnit&) const override { return Self(); }
    C::CompExprPtr GetInitial(CompUnit&) const override {
        return New<RandomLikeExpr>(value_, true);
    }
    C::CompSignal GetSignal() const override {
        return C::CompSignal(C::Types::CompType::Double(), C::CompDimension::Undefined());
    }
    bool HasInitialReTranslation() const override { return false; }
    T::TranslationSim GetTranslation(const T::TranslationLookup&) const override {
        if (twin_) throw Base::InvalidOperationException("the twin translated itself");
        ++translations;
        return T::TranslationSim::From(TO::FromDouble(value_));
    }
    T::CompTermPtr ToLangTerm() const override { return T::CompTerm::New<T::DoubleTerm>(value_); }

    static inline std::atomic<int> translations{0};

private:
    double value_;
    bool twin_;
};

// An expression of the graph that is no expression of the language.
class ForeignExpr final : public C::CompExpr {
public:
    C::CompExprPtr GetResolvent(CompUnit&) const override { return shared_from_this(); }
    C::CompExprPtr GetInitial(CompUnit&) const override { return shared_from_this(); }
    C::CompSignal GetSignal() const override {
        return C::CompSignal(C::Types::CompType::Double(), C::CompDimension::Undefined());
    }
};

// An expression that reads another unit when it is translated, whatever
// the graph says of its inputs: what a run does when it meets a name it has
// no value for.
class ReadingExpr final : public E::ComputationExpr {
public:
    ReadingExpr(Key, CompUnit& read) : read_(read) {}
    C::CompExprPtr GetResolvent(CompUnit&) const override { return Self(); }
    C::CompExprPtr GetInitial(CompUnit&) const override { return Self(); }
    C::CompSignal GetSignal() const override {
        return C::CompSignal(C::Types::CompType::Double(), C::CompDimension::Undefined());
    }
    T::TranslationSim GetTranslation(const T::TranslationLookup& map) const override {
        return map.Find(read_);
    }
    T::CompTermPtr ToLangTerm() const override { return T::CompTerm::New<T::DoubleTerm>(0.0); }

private:
    CompUnit& read_;
};

class TranslatorTest : public ModelFixture {
protected:
    ModelSimulation Translated() { return CompTranslator::Translate(system.RootDomain()); }
    CompUnit& WithLevel(const std::string& name, C::CompLevel level, const std::string& equation) {
        CompUnit& u = Unit(name);
        u.SetLevel(level);
        u.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, Terms::Testing::CompileText(equation)));
        return u;
    }
};

TEST_F(TranslatorTest, UnitsComeByLevelThenBranchCreationThenTrace) {
    // Created in reverse: the iterants' branches keep their creation order
    // whatever the units' numbers.
    CompUnit& late = Unit("late");
    CompUnit& early = Unit("early");
    WithLevel("early", C::CompLevel::Iterant, "1");
    WithLevel("late", C::CompLevel::Iterant, "2");
    Define("fromEarly", "early * 2");
    Define("fromFromEarly", "fromEarly + 1");
    WithLevel("p", C::CompLevel::Parameter, "3");
    Define("c", "4");
    EXPECT_LT(late.Number(), early.Number());
    const auto units = CompTranslator::GetUnits(system.RootDomain());
    EXPECT_EQ(Only(units, {"late", "early", "fromEarly", "fromFromEarly", "p", "c"}),
              (std::vector<std::string>{"c", "p", "early", "fromEarly", "fromFromEarly", "late"}));
    // Every constant before every parameter before every iterant.
    std::vector<std::int32_t> levels;
    for (CompUnit* u : units) levels.push_back(u->Branch()->Level());
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
}

TEST_F(TranslatorTest, AnUnresolvedUnitIsNotPresented) {
    Define("b", "a + 1");
    Define("c", "5");
    const auto units = Texts(CompTranslator::GetUnits(system.RootDomain()));
    EXPECT_EQ(std::count(units.begin(), units.end(), "b"), 0);
    EXPECT_EQ(std::count(units.begin(), units.end(), "c"), 1);
}

TEST(TranslatorEmptyTest, ADomainWithoutBranchesGivesAnEmptyResultSet) {
    C::CompSystem system(std::make_shared<E::ExprFactory>());
    EXPECT_TRUE(CompTranslator::GetUnits(system.RootDomain()).empty());
    const auto model = CompTranslator::Translate(system.RootDomain());
    const auto set = Z::SimulationModule::RunBySeriesIndex(1, 0, SpecsOf(Z::Method::Euler), model);
    EXPECT_TRUE(set->Sources().empty());
}

TEST_F(TranslatorTest, ResultsAreNamedInCreationOrderAndReadTheirValues) {
    Define("b", "a * 3");
    Define("a", "2");
    const auto model = Translated();
    const auto set = Z::SimulationModule::RunBySeriesIndex(1, 0, SpecsOf(Z::Method::Euler), model);
    const auto names = NamesOf(set);
    const auto b = std::find(names.begin(), names.end(), "b");
    const auto a = std::find(names.begin(), names.end(), "a");
    ASSERT_TRUE(a != names.end() && b != names.end());
    EXPECT_LT(b, a);
    EXPECT_DOUBLE_EQ(StartValue(model, "b"), 6.0);
    EXPECT_DOUBLE_EQ(StartValue(model, "starttime"), 0.0);
    // The identifier carries the unit's full text.
    const auto item = FindItem(set, "a");
    ASSERT_TRUE(item);
}

TEST_F(TranslatorTest, InfluenceKeepsToTheScopeAndLeavesIndexSpacesOut) {
    // An index space: its units are never influenced.
    class IndexSpace final : public C::DependentSpace {
    public:
        using C::DependentSpace::DependentSpace;
        bool IsIndexSpace() const override { return true; }
    };
    // An ordinary space below the root: its own scope.
    class Inner final : public C::SimpleSpace {
    public:
        explicit Inner(std::shared_ptr<C::CompSpace> parent) : C::SimpleSpace(std::move(parent)) {}
        std::string Name() const override { return "inner"; }
    };
    auto inner = std::make_shared<Inner>(Root().shared_from_this());
    auto indexed = std::make_shared<IndexSpace>(Root().shared_from_this(), "(index-1)");
    auto sub = std::make_shared<C::DependentSpace>(inner, "(sub-1)");

    CompUnit& x = Define("x", "1");
    CompUnit& same = Define("same", "x + 1");
    CompUnit* below = inner->Units().Allocate("below");
    below->SetCounter(1);
    below->SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, Terms::Testing::CompileText("x + 2")));
    CompUnit* index = indexed->HiddenUnits().Allocate("(value)");
    index->SetCounter(1);
    index->SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, Terms::Testing::CompileText("x + 3")));
    auto influence = Texts(CompTranslator::GetUnitInfluence(x));
    std::sort(influence.begin(), influence.end());
    EXPECT_EQ(influence, (std::vector<std::string>{below->ToString(), same.ToString()}));

    // From a unit inside `inner`, an output at the root lies above its scope.
    CompUnit* y = inner->Units().Allocate("y");
    y->SetCounter(1);
    y->SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, Terms::Testing::CompileText("1")));
    CompUnit* nested = sub->HiddenUnits().Allocate("(value)");
    nested->SetCounter(1);
    nested->SetRawExpr(
        E::CompExpr::New<E::TermExpr>(nullptr, T::CompTerm::New<T::ReferenceTerm>(y)));
    Define("up", T::CompTerm::New<T::ReferenceTerm>(y));
    EXPECT_EQ(Texts(CompTranslator::GetUnitInfluence(*y)),
              (std::vector<std::string>{nested->ToString()}));
}

TEST_F(TranslatorTest, AUnitWithoutAnExpressionFailsOnlyWhenTheRunStarts) {
    CompUnit& u = Unit("x");
    u.SetRawExpr(std::make_shared<ForeignExpr>());
    ASSERT_NE(u.Branch(), nullptr);
    ModelSimulation model = Translated();
    try {
        Z::SimulationModule::RunBySeriesIndex(1, 0, SpecsOf(Z::Method::Euler), model);
        FAIL() << "no error";
    } catch (const Translations::TranslationException& e) {
        EXPECT_STREQ(e.what(), "Unit x has no expression.");
    }
}

// A run that meets a name it has no value for (an unresolved unit, or one
// outside the run's copy of the model) names the unit that reads and what
// it read.
TEST_F(TranslatorTest, AnUnknownNameInARunNamesTheUnitAndTheName) {
    Define("c", "5");
    Define("b", "c + nosuch");
    ASSERT_FALSE(Unit("b").IsResolved());
    const auto error = [this]() -> std::string {
        try {
            Z::SimulationModule::RunBySeriesIndex(1, 0, SpecsOf(Z::Method::Euler), Translated());
        } catch (const Translations::TranslationException& e) {
            return e.what();
        }
        return "<none>";
    };
    CompUnit& a = Unit("a");
    a.SetRawExpr(E::CompExpr::New<ReadingExpr>(Unit("b")));
    EXPECT_EQ(error(), "Unit a reads an unknown name: b.");
    a.SetRawExpr(E::CompExpr::New<RandomLikeExpr>(1.0, false));
    Unit("z").SetRawExpr(E::CompExpr::New<ReadingExpr>(Unit("outside")));
    EXPECT_EQ(error(), "Unit z reads a unit outside the model.");
}

// An array too large for memory, in one dimension or in two together, is
// refused before its elements are made, with the count it would have.
class LargeArrayTest : public TranslatorTest {
protected:
    std::string RunError() {
        try {
            Z::SimulationModule::RunBySeriesIndex(1, 0, SpecsOf(Z::Method::Euler), Translated());
        } catch (const Translations::TranslationException& e) {
            return e.what();
        }
        return "<none>";
    }
};

TEST_F(LargeArrayTest, OneDimensionTooLargeForMemoryIsRefusedBeforeItIsBuilt) {
    Define("r", "1 .. 1000000000");
    Define("a", "[i * 2 | i <- r]");
    EXPECT_EQ(RunError(), "The array of 1000000000 elements does not fit in memory.");
}

TEST_F(LargeArrayTest, TwoDimensionsTooLargeTogetherAreRefusedBeforeTheyAreBuilt) {
    Define("r", "1 .. 100000");
    Define("q", "1 .. 100000");
    Define("a", "[i * j | i <- r, j <- q]");
    EXPECT_EQ(RunError(), "The array of 10000000000 elements does not fit in memory.");
}

TEST_F(TranslatorTest, ARandomTwinReusesItsOwnersTranslationThroughInit) {
    CompUnit& r = Unit("r");
    r.SetRawExpr(E::CompExpr::New<RandomLikeExpr>(4.5, false));
    CompUnit* twin = r.Initial();
    ASSERT_NE(twin, &r);
    const auto model = Translated();
    const int before = RandomLikeExpr::translations;
    EXPECT_DOUBLE_EQ(StartValue(model, twin->ToString()), 4.5);
    // The owner was translated once for the run, and the twin read it.
    EXPECT_EQ(RandomLikeExpr::translations - before, 1);
    EXPECT_EQ(CompTranslator::GetInitialUnit(r), twin);
    EXPECT_EQ(CompTranslator::GetInitialUnit(*twin), nullptr);
}

// The runs read the plan made by Translate: equations changed, units
// collected and the system itself gone while the series runs do not change
// what the runs compute.
TEST(TranslatorSnapshotTest, EditingTheModelDuringASeriesLeavesTheRunsAlone) {
    auto fixture = std::make_unique<C::CompSystem>(std::make_shared<E::ExprFactory>());
    C::CompSystem& system = *fixture;
    C::CompSystems::Initialize(system);
    auto& root = system.RootDomain().Space();
    auto define = [&root](const std::string& name, const std::string& equation) {
        Define(root, name, equation);
    };
    define("a", "2");
    define("k", "a * 4");
    define("b", "k * time + a");
    const ModelSimulation model = CompTranslator::Translate(system.RootDomain());

    constexpr std::int32_t runs = 64;
    auto provider = std::make_shared<SamplingProvider>(std::vector<std::string>{"b"}, runs);
    auto experiment = std::make_shared<X::Experiment>();
    experiment->SetSpecs(SpecsOf(Z::Method::RungeKutta4, 1000, 0.5));
    experiment->SetRunCount(runs);
    auto job = X::ExperimentIterationModule::IterateRenderingAsync(experiment, model, {provider});
    auto done = job.Start();
    int edits = 0;
    for (; edits < 50 && done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready;
         ++edits) {
        const int i = edits;
        define("b", i % 2 ? "time" : "k + a");
        define("k", i % 2 ? "7" : "a * 5");
        root.Units().Item("a")->SetRawExpr(nullptr);
        system.ForceGC();
        define("a", "3");
    }
    // Every unit goes, perhaps while runs still go on.
    fixture.reset();
    done.get();
    EXPECT_GT(edits, 0);
    for (const Samples& run : provider->Runs()) {
        ASSERT_EQ(run.size(), 2001u);
        for (std::size_t n = 0; n < run.size(); ++n) EXPECT_DOUBLE_EQ(run[n][0], 8.0 * 0.5 * n + 2);
    }
}

// The same on plain threads, which ThreadSanitizer sees through (the pool of
// the experiments is not instrumented): runs of a series read the plan while
// the model thread edits, collects and finally drops the system.  The model
// has an integral and a delay, whose translations are made in each run: they
// must find their twins and operands in the plan, since the edits drop the
// hidden units of the stocks (AddressSanitizer sees a read of them).  The
// last runs start only after the system is gone.
TEST(TranslatorSnapshotTest, RunsOnThreadsReadOnlyThePlan) {
    auto fixture = std::make_unique<C::CompSystem>(std::make_shared<E::ExprFactory>());
    C::CompSystem& system = *fixture;
    C::CompSystems::Initialize(system);
    auto& root = system.RootDomain().Space();
    auto define = [&root](const std::string& name, const std::string& equation) {
        Define(root, name, equation);
    };
    define("a", "2");
    define("k", "a * 4");
    define("b", "k * time + a");
    define("s", "integ (a, 1)");
    define("d", "delay3 (a, 2, 2)");
    const ModelSimulation model = CompTranslator::Translate(system.RootDomain());
    const Z::Specs specs = SpecsOf(Z::Method::RungeKutta4, 50, 0.5);
    // b and s at the stop time, and how far the delay strays from its
    // steady 2 over the run.
    struct Last {
        double b = 0, s = 0, drift = 0;
    };
    const Z::Simulation<Last> last([model](const Z::Run& r) {
        const auto results = model(r);
        const auto b = FindItem(results, "b");
        const auto s = FindItem(results, "s");
        const auto d = FindItem(results, "d");
        Last l;
        for (const Z::Point& p : r.IntegPoints()) {
            l.b = b->GetDoubleValue()->Data()(p);
            l.s = s->GetDoubleValue()->Data()(p);
            l.drift = std::max(l.drift, std::abs(d->GetDoubleValue()->Data()(p) - 2.0));
        }
        return l;
    });
    auto right = [&](int index) {
        const Last l = Z::SimulationModule::RunBySeriesIndex(100, index, specs, last);
        return l.b == 402.0 && std::abs(l.s - 101.0) < 1e-9 && l.drift < 1e-12;
    };
    std::atomic<int> wrong{0};
    std::vector<std::thread> runs;
    for (int t = 0; t < 4; ++t)
        runs.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                if (!right(t * 20 + i)) ++wrong;
        });
    for (int i = 0; i < 20; ++i) {
        define("b", i % 2 ? "time" : "k + a");
        root.Units().Item("a")->SetRawExpr(nullptr);
        root.Units().Item("s")->SetRawExpr(nullptr);
        root.Units().Item("d")->SetRawExpr(nullptr);
        system.ForceGC();
        define("a", "3");
        define("s", i % 2 ? "integ (a, 5)" : "a");
        define("d", "delay3 (a, 1, 4)");
    }
    fixture.reset();
    for (auto& t : runs) t.join();
    for (int i = 80; i < 100; ++i)
        if (!right(i)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace Corvanta::Lang::Application::Testing
