#pragma once
// Random projects built into the project window's own project, the way the
// window's parts build them: diagrams made by the window, nodes of every
// stock-and-flow and causal-loop kind with their name labels, flows, links
// and arrows with their polarities, references, charts that plot variables,
// lookup tables, descriptions, sub-models whose partitions hold diagrams and
// variables, and every setting of the project.  Names carry spaces, digits
// and Cyrillic letters.
//
// One seed gives one project; every step the builder takes is kept as a
// line of text, so a failing seed can be told and replayed:
//
//     RandomProjectBuilder builder(seed);
//     builder.Build(form);
//     ... EXPECT_...(...) << builder.Describe();
//
// Tests that go on editing the project draw from Random() and may ask the
// builder for its parts (AddStock, AddChart, ...); each records its step.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "diagrams/graph/Graph.h"

namespace Corvanta::Names {
class INamed;
}
namespace Corvanta::Projects {
class LoggingProject;
}
namespace Corvanta::SFM {
class AuxiliaryNodeEntity;
class RateNodeEntity;
class StockNodeEntity;
}  // namespace Corvanta::SFM

namespace Corvanta::App {
class ProjectForm;
}

namespace Corvanta::App::Testing {

class RandomProjectBuilder {
public:
    explicit RandomProjectBuilder(std::uint64_t seed);

    std::uint64_t Seed() const noexcept { return seed_; }
    std::mt19937_64& Random() noexcept { return random_; }

    // Builds a whole random project into the form's project: two or three
    // diagrams (those the window has first, then new ones made by the window
    // and mostly renamed), variables of every kind with links, flows,
    // charts, tables and descriptions on each, causal-loop texts and arrows,
    // one to three sub-models, the project's name, description and settings.
    void Build(ProjectForm& form);

    // --- the parts, each one step on the form's project ---
    // A diagram made by the window, renamed at random (or not).
    Diagrams::Graphs::Graph& AddDiagram(ProjectForm& form);
    // A variable with its name label, at a random place.
    std::shared_ptr<SFM::StockNodeEntity> AddStock(Diagrams::Graphs::Graph& graph);
    std::shared_ptr<SFM::AuxiliaryNodeEntity> AddAuxiliary(Diagrams::Graphs::Graph& graph);
    // A flow with its named valve between two of the given nodes or clouds
    // (a missing end becomes a cloud).
    std::shared_ptr<SFM::RateNodeEntity> AddFlow(Diagrams::Graphs::Graph& graph, Diagrams::Graphs::Node* from,
                                                 Diagrams::Graphs::Node* to);
    // A link (sometimes with its polarity) between two variables of the graph.
    void AddLink(Diagrams::Graphs::Graph& graph, Diagrams::Graphs::Node& from, Diagrams::Graphs::Node& to);
    // A reference with its reflection to a variable of the graph.
    void AddReference(Diagrams::Graphs::Graph& graph, const std::string& variable);
    // Causal-loop texts and arrows between them, some with polarities.
    void AddCausalLoop(Diagrams::Graphs::Graph& graph);
    // A chart plotting some of the project's variables.
    void AddChart(Projects::LoggingProject& project, Diagrams::Graphs::Graph& graph);
    // A sub-model selecting some diagrams and some variables of the others.
    void AddSubModel(Projects::LoggingProject& project);
    // Every node of the graph normalised, as the drawing tools leave them.
    void Normalize(Diagrams::Graphs::Graph& graph);
    // The project's name, description and every setting, at random.
    void SetSettings(Projects::LoggingProject& project);

    // A fresh name: one or two words (Latin or Cyrillic), a space or none,
    // and a number no other name has.
    std::string NextName();

    // The steps taken so far, one per line.
    const std::vector<std::string>& Steps() const noexcept { return steps_; }
    // "seed N" and the steps: what reproduces a failure.
    std::string Describe() const;

private:
    int Uniform(int low, int high);  // both included
    bool Chance(double p);
    double Coordinate();
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(items.size()) - 1))];
    }
    void Step(std::string text) { steps_.push_back(std::move(text)); }
    // Equation, description and table, at random, on a variable node.
    void Dress(Diagrams::Graphs::Node& node, const std::vector<std::string>& inputs);
    void FillDiagram(Projects::LoggingProject& project, Diagrams::Graphs::Graph& graph);

    std::uint64_t seed_;
    std::mt19937_64 random_;
    int counter_ = 0;
    std::vector<std::string> steps_;
};

// What the window's popup shows, for the failure reports of the tests that
// drive it: nothing when it is closed, a message's text, or "(a popup)".
std::string ShownMessage(ProjectForm& form);

}  // namespace Corvanta::App::Testing
