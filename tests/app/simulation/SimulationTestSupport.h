#pragma once
// A real project over the application's solution with a hand-built model
// (units defined by equations straight in the computation system), a
// recording project window, providers that a test can hold at their start
// or make fail, nodes and graphs that offer them, and a pump that runs the
// event loop until a condition holds.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/simulation/BasicResults.h"
#include "app/simulation/ProjectSimulation.h"
#include "basis/base/Errors.h"
#include "basis/variables/ResultantLayers.h"
#include "controls/charts/GraphNode.h"
#include "controls/project/ModelGraph.h"
#include "controls/project/ProjectFixture.h"
#include "controls/shell/PopupControls.h"
#include "controls/solution/ModelSolution.h"
#include "tests/lang/terms/TermTestSupport.h"
#include "tests/support/RecordingProjectForm.h"

namespace Corvanta::App::Testing {

namespace X = ::Simulation::Zelmora::Experiments;
namespace Z = ::Simulation::Zelmora;
namespace LC = Lang::Computations;

// Runs the event loop until the condition holds or ten seconds passed.
template <class F>
bool PumpUntil(F condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        TestSupport::RecordingProjectForm::Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A gate that a provider's renderer waits at in BeginRendering.
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::promise<void> reachedPromise;
    std::shared_future<void> reached = reachedPromise.get_future().share();
    void Open() { open.set_value(); }
};

// Waits at its gate (when it has one) and fails when told to.
class TestProvider final : public X::IExperimentProvider<X::ExperimentWriter> {
public:
    explicit TestProvider(std::string name, std::shared_ptr<Gate> gate = nullptr, bool fail = false)
        : name_(std::move(name)), gate_(std::move(gate)), fail_(fail) {}
    const std::string& Name() const { return name_; }
    X::ExperimentRendererPtr CreateRenderer(const X::ExperimentContext<X::ExperimentWriter>&) const override {
        if (fail_) throw Base::InvalidOperationException("The renderer broke.");
        return std::make_shared<Renderer>(gate_);
    }

private:
    class Renderer final : public X::IExperimentRenderer {
    public:
        explicit Renderer(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
        void BeginRendering() override {
            if (!gate_) return;
            gate_->reachedPromise.set_value();
            gate_->opened.wait();
        }
        void EndRendering() override {}
        Z::Eventive<Z::Disposable> Simulate(const Z::PredefinedSignalSet&,
                                            const Z::Results::ResultSetPtr&) override {
            return Z::Eventive<Z::Disposable>::From(Z::Disposable());
        }

    private:
        std::shared_ptr<Gate> gate_;
    };
    std::string name_;
    std::shared_ptr<Gate> gate_;
    bool fail_;
};

// A node or a graph that offers the providers it is given.
struct ProviderList {
    std::vector<X::ExperimentProviderPtr<X::ExperimentWriter>> providers;
    void Add(Charts::ExperimentProviders& list) const {
        for (const auto& p : providers) list.push_back(p);
    }
};
class ProviderNode final : public Diagrams::Graphs::Node, public Charts::IExperimentProviderSource, public ProviderList {
public:
    using Node::Node;
    const Diagrams::Graphs::NodeFactory& Factory() const override {
        return Projects::Testing::NamedNodeFactory::Instance();
    }
    void AddExperimentProviders(Charts::ExperimentProviders& list) override { Add(list); }
};
class ProviderGraph final : public Projects::ModelGraph, public Charts::IExperimentProviderSource, public ProviderList {
public:
    using ModelGraph::ModelGraph;
    void AddExperimentProviders(Charts::ExperimentProviders& list) override { Add(list); }
};

class SimulationFixture : public ::testing::Test {
protected:
    SimulationFixture() {
        form.SetProject(project.get());
        System().Activate();
        Solution().ResultSystem().Activate();
        // A variable of a diagram (the model is no degenerated one) whose
        // unit gets its equation by hand.
        auto main = AddProviderGraph("Model");
        auto node = std::make_shared<Projects::Testing::NamedNode>("n-v", "v");
        main->Nodes().AddRange({node});
        variable = node;
        LC::CompUnit* v = Solution().Translator().ToCompUnit(*node);
        EXPECT_NE(v, nullptr);
        if (v)
            v->SetRawExpr(Lang::Exprs::CompExpr::New<Lang::Exprs::TermExpr>(
                nullptr, Lang::Terms::Testing::CompileText("1")));
        Define("x", "time * 2");
        Define("y", "x + 1");
    }
    ~SimulationFixture() override {
        BasicResultSimulation::Translation() = [](LC::CompDomain& d) {
            return Lang::Application::CompTranslator::Translate(d);
        };
        controller.reset();
        TestSupport::RecordingProjectForm::Flush();
        reg->log.Clear();
    }

    Solutions::Solution& Solution() {
        return static_cast<Projects::ModelSolution&>(*project->Solution()).GetSolution();
    }
    Variables::ResultantSystem& System() { return Solution().VariableSystem(); }
    LC::CompSystem& Comp() { return System().CompSystem(); }
    LC::CompDomain& Root() { return Comp().RootDomain(); }
    BasicResultSimulation& Simulation() {
        return static_cast<BasicResultSimulation&>(*Solution().ResultSystem().Simulation());
    }
    LC::CompUnit& Define(const std::string& name, const std::string& equation) {
        LC::CompUnit* u = Root().Space().Units().Item(name);
        if (!u) {
            u = Root().Space().Units().Allocate(name);
            u->SetCounter(1);
        }
        u->SetRawExpr(Lang::Exprs::CompExpr::New<Lang::Exprs::TermExpr>(
            nullptr, Lang::Terms::Testing::CompileText(equation)));
        return *u;
    }
    // A controller bound to the window, with the path "/p/m.zelmora".
    ProjectSimulation& Controller() {
        if (!controller) {
            controller = std::make_unique<ProjectSimulation>();
            controller->SetPathRequest([](ProjectSimulation::PathContinuation c) { c("/p/m.zelmora"); });
            controller->SetProjectForm(&form);
        }
        return *controller;
    }
    // Counts the translations from now on.
    int& CountTranslations() {
        auto count = translations;
        BasicResultSimulation::Translation() = [count](LC::CompDomain& d) {
            ++*count;
            return Lang::Application::CompTranslator::Translate(d);
        };
        return *translations;
    }
    // A graph of the project that offers the providers, with nodes that do.
    std::shared_ptr<ProviderGraph> AddProviderGraph(const std::string& text) {
        auto graph = std::make_shared<ProviderGraph>("g-" + text);
        graph->SetName(Names::Name::FromText(text));
        project->Graphs().Add(graph);
        return graph;
    }
    std::shared_ptr<ProviderNode> AddProviderNode(Diagrams::Graphs::Graph& graph, const std::string& id) {
        auto node = std::make_shared<ProviderNode>(id);
        graph.Nodes().AddRange({node});
        return node;
    }
    // The message shown now, as the user reads it; "" without one.
    std::string ShownText() const {
        if (auto* m = form.Current<Shell::MessageControl>()) return m->TextBlock()->text().toStdString();
        if (auto* m = form.Current<Shell::LargeMessageControl>()) return m->TextBlock()->text().toStdString();
        return std::string();
    }
    static std::string Shown(const std::string& text) { return Shell::DisplayText(text).toStdString(); }

    std::shared_ptr<int> translations = std::make_shared<int>(0);
    std::shared_ptr<Projects::Testing::LogRegister> reg = std::make_shared<Projects::Testing::LogRegister>();
    std::shared_ptr<Projects::LoggingProject> project = Projects::LoggingProject::Create(
        BasicSolution::Factory(), reg,
        std::make_shared<Diagrams::Graphs::Testing::TableContext>());
    TestSupport::RecordingProjectForm form;
    std::unique_ptr<ProjectSimulation> controller;
    // The node "v" of the diagram "Model", whose unit has the equation 1.
    std::shared_ptr<Projects::Testing::NamedNode> variable;
};

}  // namespace Corvanta::App::Testing
