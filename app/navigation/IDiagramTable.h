#pragma once
// What the navigation tree needs of the diagram tabs of the project window:
// one tab per graph of the project, each with a design and an equations
// sub-tab.  The project window's diagram table implements it; its tab
// control is the document table's (IProjectForm::Documents().TabControl()).
namespace Corvanta::Diagrams::Graphs {
class Graph;
class Node;
}  // namespace Corvanta::Diagrams::Graphs

namespace Corvanta::App {

class IDiagramTable {
public:
    virtual ~IDiagramTable() = default;
    // Brings the graph's tab to the front (its Displayed set to true).
    virtual void ShowDiagramTab(Diagrams::Graphs::Graph& graph) = 0;
    // Makes the tab at the index of the graph collection the selected one.
    virtual void SelectDiagramTab(int index) = 0;
    virtual bool IsEquationSubtabSelected() const = 0;
    // Selects the node's block on its Equations page, or the node on its diagram.
    virtual void SelectEquationSubtab(Diagrams::Graphs::Node& node) = 0;
    virtual void SelectDesignSubtab(Diagrams::Graphs::Node& node) = 0;
    virtual void CreateDiagram() = 0;
    // Deletes the selected tab's graph once the user agreed.
    virtual void DeleteSelectedTab() = 0;
};

}  // namespace Corvanta::App
