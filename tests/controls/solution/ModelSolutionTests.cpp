// The variable graph's solution behind the project's solution port: the
// counters it offers, the built-ins, the task server, and a real project
// served through the factory.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "controls/project/ProjectFixture.h"
#include "controls/solution/ModelSolution.h"
#include "diagrams/graph/GraphTestSupport.h"
#include "tests/basis/results/ResultDoubles.h"
#include "tests/basis/variables/NameTree.h"
#include "tests/support/EnUsCulture.h"

namespace Corvanta::Projects {
namespace {

// Handed to the solution as a function that builds its result system from a translator, so that
// the tests work with a TestSystem.
std::unique_ptr<Results::ResultSystem> MakeResults(Variables::VariableTranslator& t) {
    return std::make_unique<Results::Testing::TestSystem>(t);
}

// Tests the solution over a plain name tree, without a real project. Activation comes first
// because the tests look up spaces that must already exist.
class ModelSolutionTest : public ::testing::Test {
protected:
    void SetUp() override { solution.GetSolution().VariableSystem().Activate(); }

    // The solution is built from the tree's project, so the tree must be declared first. Members
    // are destroyed in reverse order, so the solution also goes before the names it refers to.
    Variables::Testing::NameTree tree;
    ModelSolution solution{*tree.project, &MakeResults};
};

TEST_F(ModelSolutionTest, OffersTheCountersOfTheSpacesAndOfTheSystem) {
    EXPECT_EQ(solution.ProjectNameSpace(), static_cast<Names::INameSpace*>(tree.project.get()));
    auto& system = solution.GetSolution().VariableSystem();
    Variables::VariableSpacePtr main = system.Spaces().Item(tree.main.get());
    // The same space is now reached in two ways: as a counter through the port, and directly in
    // the variable system. Changes made through the first must show in the second.
    std::shared_ptr<ICompletion> completion = solution.VariableSpaceOf(*tree.main);
    ASSERT_NE(completion, nullptr);
    // The starting count is recorded rather than assumed, as just the difference matters.
    const auto before = main->IncompleteCount();
    // Each UnsetComplete adds one to the count and each SetComplete takes one away, so callers
    // must pair them.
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
    // Addresses are compared: the port must hand out the solution's own task server, not another
    // one.
    EXPECT_EQ(&solution.TaskServer(), &solution.GetSolution().TaskServer());
}

TEST_F(ModelSolutionTest, SetsTheBuiltInsAndRefusesUnknownOnes) {
    solution.SetBuiltIn("dt", 0.25);
    // The run count goes in as a 32-bit integer and the time step as a double; the explicit type
    // keeps the literal from being left to conversion.
    solution.SetBuiltIn("runCount", std::int32_t{3});
    // An unknown name is an error for the caller and is not silently ignored.
    EXPECT_THROW(solution.SetBuiltIn("speed", 1.0), Base::ArgumentException);
}

// A real project over the factory's solution: logging graphs whose nodes
// are named, and logging sub-models.
class ProjectSolutionTest : public ::testing::Test {
protected:
    // A destructor's body runs before the members are destroyed, so the log is already empty when
    // the project and the register go.
    ~ProjectSolutionTest() override { reg->log.Clear(); }

    // The cast is unchecked. It holds because the project below is created with ModelSolution's
    // own factory.
    ModelSolution& Port() { return static_cast<ModelSolution&>(*project->Solution()); }
    Solutions::Solution& Solution() { return Port().GetSolution(); }
    Variables::ResultantSystem& System() { return Solution().VariableSystem(); }
    // Activates the variable side first and the result side second. Tests call it either after
    // filling the project, to see existing content picked up, or before, to see later changes
    // followed.
    void Activate() {
        System().Activate();
        Solution().ResultSystem().Activate();
    }

    // The graph joins the project before it gets its nodes, so with an active system the nodes
    // arrive as changes to a known graph. For "Main" the graph's key is "g-Main" and its name
    // "Main".
    std::shared_ptr<Diagrams::Graphs::Graph> AddGraph(const std::string& text,
                                                      std::initializer_list<const char*> nodes) {
        auto graph = project->Graphs().Builder()->CreateGraph("g-" + text);
        graph->SetName(Names::Name::FromText(text));
        project->Graphs().Add(graph);
        std::vector<Diagrams::Graphs::NodePtr> made;
        for (const char* node : nodes)
            made.push_back(std::make_shared<Testing::NamedNode>("n-" + std::string(node), node));
        graph->Nodes().AddRange(made);
        return graph;
    }
    std::shared_ptr<Subdomain> AddSubdomain(const std::string& text) {
        auto subdomain = project->Subdomains().Builder()->CreateSubdomain();
        subdomain->SetName(Names::Name::FromText(text));
        project->Subdomains().Add(subdomain);
        return subdomain;
    }
    // What Find returns is dereferenced without a check, so the text must name a node that is in
    // the graph at that moment.
    Names::INamed& NodeOf(Diagrams::Graphs::Graph& graph, const char* text) {
        return *graph.Subnames()->Find(Names::Name::FromText(text));
    }
    // Returns the variable's full name, such as "Main.Stock", or a marker when the node has none,
    // so that a missing variable fails the comparison instead of crashing the test.
    std::string VariableName(Names::INamed& node) {
        Variables::VariablePtr variable = System().Variables().Item(&node);
        return variable ? variable->ToString() : "(none)";
    }

    // Must stay above the project, whose initializer passes it on: members are initialized in the
    // order of their declaration.
    std::shared_ptr<Testing::LogRegister> reg = std::make_shared<Testing::LogRegister>();
    std::shared_ptr<LoggingProject> project =
        LoggingProject::Create(ModelSolution::Factory(&MakeResults), reg,
                               std::make_shared<Diagrams::Graphs::Testing::TableContext>());
};

TEST_F(ProjectSolutionTest, TheProjectIsTheNameSystemOfItsSolution) {
    Names::INameSystem& system = *project;
    // Taken as the interface first, so that the comparison below is between pointers of the same
    // type.
    EXPECT_EQ(&Solution().Project(), &system);
    EXPECT_EQ(Port().ProjectNameSpace(), static_cast<Names::INameSpace*>(project.get()));
    // Through the name system the sub-models are the same list.
    EXPECT_EQ(system.Subdomains(), static_cast<Names::INameCollection*>(&project->Subdomains()));
    // Creating a project does not activate its solution; that is a separate step.
    EXPECT_FALSE(System().IsActive());
}

TEST_F(ProjectSolutionTest, ActivatingGivesASpacePerGraphAVariablePerNodeAndADomainPerSubModel) {
    auto main = AddGraph("Main", {"Stock", "Flow"});
    auto other = AddGraph("Other", {"Rate"});
    auto partA = AddSubdomain("Part A");
    auto partB = AddSubdomain("Part B");
    // Everything was added while the system was inactive, so activation has to walk the existing
    // graphs, nodes and sub-models.
    Activate();

    EXPECT_EQ(System().Spaces().Count(), 3u);  // the project's and one per graph
    ASSERT_NE(System().Spaces().Item(main.get()), nullptr);
    EXPECT_EQ(System().Spaces().Item(other.get())->ToString(), "Other");
    // The root space is found under the project itself as key, just as the other spaces are found
    // under their graphs.
    EXPECT_EQ(System().RootSpace(), System().Spaces().Item(project.get()));
    // Two nodes of Main and one of Other give three variables.
    EXPECT_EQ(System().Variables().Count(), 3u);
    EXPECT_EQ(VariableName(NodeOf(*main, "Stock")), "Main.Stock");
    EXPECT_EQ(VariableName(NodeOf(*main, "Flow")), "Main.Flow");
    EXPECT_EQ(VariableName(NodeOf(*other, "Rate")), "Other.Rate");
    EXPECT_NE(Port().VariableSpaceOf(*main), nullptr);
    // The nodes find their variables through the solution.
    IModelVariables& variables = Port();
    EXPECT_EQ(variables.VariableOf(NodeOf(*main, "Flow")), System().Variables().Item(&NodeOf(*main, "Flow")));
    // A graph has a name too, but it has a space and not a variable, so the lookup gives null
    // instead of failing.
    EXPECT_EQ(variables.VariableOf(*main), nullptr);

    // Just the two sub-models have domains; the entire model adds none to the count.
    EXPECT_EQ(System().Domains().Count(), 2u);
    EXPECT_NE(System().Domains().Item(partA.get()), nullptr);
    EXPECT_NE(System().Domains().Item(partB.get()), nullptr);
    // The result system has a domain under the same sub-model key, so both sides can be addressed
    // alike.
    EXPECT_NE(Solution().ResultSystem().Domains().Item(partB.get()), nullptr);
}

TEST_F(ProjectSolutionTest, ChangesOfTheProjectFollowIntoTheVariableGraph) {
    // Activated while still empty, so everything below reaches the variable graph as a change and
    // not through activation.
    Activate();
    auto main = AddGraph("Main", {"Stock"});
    // The reference is kept because looking the node up as "Stock" would fail after the rename.
    Names::INamed& stock = NodeOf(*main, "Stock");
    Variables::VariableSpacePtr space = System().Spaces().Item(main.get());
    ASSERT_NE(space, nullptr);
    // The graph entered the solution after its space was made: it holds it complete.
    EXPECT_EQ(space->IncompleteCount(), 0);
    EXPECT_EQ(VariableName(stock), "Main.Stock");

    stock.SetName(Names::Name::FromText("Tank"));
    EXPECT_EQ(VariableName(stock), "Main.Tank");
    main->SetName(Names::Name::FromText("Water"));
    EXPECT_EQ(space->ToString(), "Water");
    // The full name is put together from the space and the node, so renaming either changes it:
    // Main.Stock, then Main.Tank, then Water.Tank.
    EXPECT_EQ(VariableName(stock), "Water.Tank");

    auto part = AddSubdomain("Part A");
    Variables::VariableDomainPtr domain = System().Domains().Item(part.get());
    ASSERT_NE(domain, nullptr);
    int renamed = 0;
    Base::Subscription s = System().Domains().DomainRenamed().Subscribe(
        [&](const Variables::VariableDomainEventArgs&) { ++renamed; });
    part->SetName(Names::Name::FromText("Part B"));
    EXPECT_EQ(renamed, 1);
    // A rename raises one event and keeps the domain object. The key is the sub-model and not its
    // name, so pointers held elsewhere stay valid.
    EXPECT_EQ(System().Domains().Item(part.get()), domain);

    project->Subdomains().Remove(part.get());
    EXPECT_EQ(System().Domains().Count(), 0u);
    // The node just added is the graph's single one, so no variable is left after this.
    main->Nodes().Remove(*main->Nodes().ToVector().front());
    EXPECT_EQ(System().Variables().Count(), 0u);
    project->Graphs().Remove(main.get());
    EXPECT_EQ(System().Spaces().Item(main.get()), nullptr);
    // The space that remains is the project's own; removing graphs does not touch it.
    EXPECT_EQ(System().Spaces().Count(), 1u);
}

TEST_F(ProjectSolutionTest, TheSystemProjectorPicksTheProjectedSubModel) {
    AddGraph("Main", {"Stock"});
    auto partA = AddSubdomain("Part A");
    auto partB = AddSubdomain("Part B");
    Activate();
    IVariableSystemProjector* projector = project->Solution()->SystemProjector();
    ASSERT_NE(projector, nullptr);
    EXPECT_EQ(projector->ProjectedSubdomain(), nullptr);

    projector->SetProjectedSubdomain(partB.get());
    EXPECT_EQ(projector->ProjectedSubdomain(), partB.get());
    // The port is told a sub-model, but the solution's projector holds the domain made for it. The
    // domain's key leads back to the sub-model.
    ASSERT_NE(Solution().VariableSystemProjector().ProjectedDomain(), nullptr);
    EXPECT_EQ(&Solution().VariableSystemProjector().ProjectedDomain()->Key(),
              static_cast<Names::INameDomain*>(partB.get()));
    // The result side follows the variable side.
    ASSERT_NE(Solution().ResultSystemProjector().ProjectedDomain(), nullptr);
    EXPECT_EQ(&Solution().ResultSystemProjector().ProjectedDomain()->Key(),
              static_cast<Names::INameDomain*>(partB.get()));

    // A sub-model that is not the project's has no domain: refused, nothing changes.
    auto stranger = project->Subdomains().Builder()->CreateSubdomain();
    EXPECT_THROW(projector->SetProjectedSubdomain(stranger.get()), Base::ArgumentException);
    EXPECT_EQ(projector->ProjectedSubdomain(), partB.get());

    // Null is a valid choice and clears the projection on the variable and the result side
    // together.
    projector->SetProjectedSubdomain(nullptr);
    EXPECT_EQ(projector->ProjectedSubdomain(), nullptr);
    EXPECT_EQ(Solution().ResultSystemProjector().ProjectedDomain(), nullptr);

    // Removing the shown sub-model shows the entire model.
    projector->SetProjectedSubdomain(partA.get());
    // The test still holds partA, so the projection is cleared because of the removal and not
    // because the sub-model was destroyed.
    project->Subdomains().Remove(partA.get());
    EXPECT_EQ(projector->ProjectedSubdomain(), nullptr);
}

}  // namespace
}  // namespace Corvanta::Projects
