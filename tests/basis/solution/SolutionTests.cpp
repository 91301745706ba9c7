// The solution of a project: what it builds, and the two projectors kept on
// the same sub-model whichever of them is switched.
#include <gtest/gtest.h>

#include <memory>

#include "basis/solution/Solution.h"
#include "tests/basis/results/ResultDoubles.h"
#include "tests/basis/variables/NameTree.h"
#include "tests/support/EnUsCulture.h"

namespace Corvanta::Solutions {
namespace {

using Results::Testing::TestSystem;

// The solution is built over the project of the tree, so the tree must be declared first and
// outlive it.
class SolutionTest : public ::testing::Test {
protected:
    // The factory handed to the solution. It supplies a TestSystem, whose graphs give themselves a
    // simulation when activated.
    static std::unique_ptr<Results::ResultSystem> MakeResults(Variables::VariableTranslator& t) {
        return std::make_unique<TestSystem>(t);
    }
    void Activate() {
        solution.VariableSystem().Activate();
        solution.ResultSystem().Activate();
    }
    // Null when the sub-model is not registered, which includes the time before activation. The
    // plain pointer does not keep the domain alive.
    Variables::VariableDomain* VariableDomainOf(Names::INameDomain& key) {
        return solution.VariableSystem().Domains().Item(&key).get();
    }
    Results::ResultDomain* ResultDomainOf(Names::INameDomain& key) {
        return solution.ResultSystem().Domains().Item(&key).get();
    }

    Variables::Testing::NameTree tree;
    Solution solution{*tree.project, &SolutionTest::MakeResults};
};

TEST_F(SolutionTest, BuildsBothSystemsInactiveOverTheProject) {
    EXPECT_EQ(&solution.Project(), static_cast<Names::INameSystem*>(tree.project.get()));
    EXPECT_EQ(&solution.VariableSystemProjector(), &solution.VariableSystem().Projector());
    EXPECT_EQ(&solution.ResultSystemProjector(), &solution.ResultSystem().Projector());
    EXPECT_EQ(&solution.Translator().System(), &solution.VariableSystem());
    EXPECT_FALSE(solution.VariableSystem().IsActive());
    EXPECT_FALSE(solution.ResultSystem().IsActivated());
    EXPECT_EQ(solution.ResultSystem().Domains().Count(), 0);
    // A missing factory is refused by the constructor itself, not at first use.
    EXPECT_THROW(Solution(*tree.project, nullptr), Base::ArgumentNullException);
}

// The other projector has already followed when SetProjectedDomain returns. Each system has its
// own domain object for a sub-model, so the two sides are matched by key and not by pointer.
TEST_F(SolutionTest, EitherProjectorBringsTheOtherToTheSameSubModel) {
    Activate();
    auto& variables = solution.VariableSystemProjector();
    auto& results = solution.ResultSystemProjector();
    variables.SetProjectedDomain(VariableDomainOf(*tree.partA));
    EXPECT_EQ(results.ProjectedDomain(), ResultDomainOf(*tree.partA));
    results.SetProjectedDomain(ResultDomainOf(*tree.partB));
    EXPECT_EQ(variables.ProjectedDomain(), VariableDomainOf(*tree.partB));
    // Null, the whole model, is carried over like any sub-model, here from the variables and below
    // from the results.
    variables.SetProjectedDomain(nullptr);
    EXPECT_EQ(results.ProjectedDomain(), nullptr);
    results.SetProjectedDomain(ResultDomainOf(*tree.partA));
    results.SetProjectedDomain(nullptr);
    EXPECT_EQ(variables.ProjectedDomain(), nullptr);
    // The counter reads zero once all five switches are done.
    EXPECT_EQ(variables.UpdateCounter(), 0);
}

// The sub-model is removed from the project alone; both systems must drop their domain for it and
// fall back to null.
TEST_F(SolutionTest, RemovingTheShownSubModelShowsTheWholeModelOnBothSides) {
    Activate();
    solution.VariableSystemProjector().SetProjectedDomain(VariableDomainOf(*tree.partA));
    tree.project->Submodels().RemoveRange({tree.partA});
    EXPECT_EQ(solution.VariableSystemProjector().ProjectedDomain(), nullptr);
    EXPECT_EQ(solution.ResultSystemProjector().ProjectedDomain(), nullptr);
    // This count is unsigned and the one below is signed, hence the suffix on only one of them.
    EXPECT_EQ(solution.VariableSystem().Domains().Count(), 1u);
    EXPECT_EQ(solution.ResultSystem().Domains().Count(), 1);
}

// Disposing sets the flag and leaves the result system active with both of its domains, and a
// repeated call is harmless.
TEST_F(SolutionTest, DisposingTwiceChangesNothingMore) {
    Activate();
    solution.Dispose();
    EXPECT_TRUE(solution.IsDisposed());
    solution.Dispose();
    EXPECT_TRUE(solution.IsDisposed());
    // Nothing was released.
    EXPECT_TRUE(solution.ResultSystem().IsActivated());
    EXPECT_EQ(solution.ResultSystem().Domains().Count(), 2);
}

}  // namespace
}  // namespace Corvanta::Solutions
