// The variable graph's solution behind the project's solution port: the
// counters it offers, the built-ins, the task server, and the projects it
// can serve.
#include <gtest/gtest.h>

#include <memory>

#include "basis/base/Errors.h"
#include "controls/project/ProjectFixture.h"
#include "controls/solution/ModelSolution.h"
#include "tests/basis/results/ResultDoubles.h"
#include "tests/basis/variables/NameTree.h"
#include "tests/support/EnUsCulture.h"

namespace Corvanta::Projects {
namespace {

std::unique_ptr<Results::ResultSystem> MakeResults(Variables::VariableTranslator& t) {
    return std::make_unique<Results::Testing::TestSystem>(t);
}

class ModelSolutionTest : public ::testing::Test {
protected:
    void SetUp() override { solution.GetSolution().VariableSystem().Activate(); }

    Variables::Testing::NameTree tree;
    ModelSolution solution{*tree.project, &MakeResults};
};

TEST_F(ModelSolutionTest, OffersTheCountersOfTheSpacesAndOfTheSystem) {
    EXPECT_EQ(solution.ProjectNameSpace(), static_cast<Names::INameSpace*>(tree.project.get()));
    auto& system = solution.GetSolution().VariableSystem();
    Variables::VariableSpacePtr main = system.Spaces().Item(tree.main.get());
    std::shared_ptr<ICompletion> completion = solution.VariableSpaceOf(*tree.main);
    ASSERT_NE(completion, nullptr);
    const auto before = main->IncompleteCount();
    completion->UnsetComplete();
    EXPECT_EQ(main->IncompleteCount(), before + 1);
    completion->SetComplete();
    EXPECT_EQ(main->IncompleteCount(), before);

    solution.VariableSystem().UnsetComplete();
    EXPECT_FALSE(system.IsComplete());
    solution.VariableSystem().SetComplete();
    EXPECT_TRUE(system.IsComplete());

    // A graph that is no part of the model has no variable space.
    Diagrams::Graphs::Graph stranger("stranger");
    EXPECT_EQ(solution.VariableSpaceOf(stranger), nullptr);
    EXPECT_EQ(&solution.TaskServer(), &solution.GetSolution().TaskServer());
}

TEST_F(ModelSolutionTest, SetsTheBuiltInsAndRefusesUnknownOnes) {
    solution.SetBuiltIn("dt", 0.25);
    solution.SetBuiltIn("runCount", std::int32_t{3});
    EXPECT_THROW(solution.SetBuiltIn("speed", 1.0), Base::ArgumentException);
}

TEST(ModelSolutionFactory, RefusesAProjectThatIsNoNameSystem) {
    EXPECT_THROW(Project::Create(ModelSolution::Factory(&MakeResults),
                                 std::make_shared<Testing::CountedGraphBuilder>()),
                 Base::NotSupportedException);
}

}  // namespace
}  // namespace Corvanta::Projects
