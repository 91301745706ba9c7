#pragma once
// One tab of the document area: a diagram graph with its two sub-tabs,
// "Diagram" (the canvas, DesignPage) and "Equations" (the model text,
// EquationPage), whose strip sits at the bottom.  The graph is the one the
// design sub-page's diagram shows; following it, the page moves the
// equations tree to a new adapter server over the new graph.
//
// While displayed, the page frames every undo group of its graph with page
// actions (a Start after the opening, a Complete before the closing) that
// carry the page's state, so undo and redo bring the user back to the tab,
// the sub-tab, the scroll position or the selected line of the change.
//
// The states: DesignPageState (the visible centre of the canvas) and
// EquationPageState (the selected line), both remembering their table and
// graph; a state whose graph has no tab any more restores nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "basis/names/Name.h"
#include "basis/names/adapters/AdapterServer.h"
#include "controls/shell/DocumentPageAction.h"
#include "controls/shell/DocumentTable.h"
#include "diagrams/geometric/Geometric.h"
#include "diagrams/graph/Graph.h"
#include "app/documents/DesignPage.h"
#include "app/documents/EquationPage.h"

namespace Corvanta::Documents {

class DiagramTable;

class DiagramPage : public Shell::DocumentTablePage {
public:
    class SubDesignPage;

    DiagramPage();
    ~DiagramPage() override;

    DesignPage& DesignSubPage() const noexcept;
    EquationPage& EquationSubPage() const noexcept { return *equations_; }

    const std::shared_ptr<Diagrams::Graphs::Graph>& Graph() const noexcept { return graph_; }
    // Gives the graph to the design sub-page's diagram; the page follows.
    void SetGraph(std::shared_ptr<Diagrams::Graphs::Graph> graph);

    // The state now: of the equations sub-page when it is the selected one,
    // else of the design sub-page.
    std::shared_ptr<Shell::DocumentPageState> Save();

    // Follows the graph's undo records (a project's logging graph); other
    // graphs are shown but not recorded.
    void Register(Diagrams::Graphs::Graph* graph);
    void Unregister();

    // The adapter server the equations tree follows now, or none.
    Names::Adapters::AdapterServer* AdapterServer() const noexcept { return server_.get(); }

    static const Base::StringTable& Texts();

    Base::Event<> GraphChanging;
    Base::Event<> GraphChanged;

protected:
    // A shown page also shows its selected sub-page.
    void OnDisplayedChanged() override;

private:
    friend class SubDesignPage;
    void Record(const std::shared_ptr<Actions::IAction>& record, bool start);

    std::unique_ptr<SubDesignPage> design_;
    std::unique_ptr<EquationPage> equations_;
    std::shared_ptr<Diagrams::Graphs::Graph> graph_;
    std::unique_ptr<Names::Adapters::AdapterServer> server_, retired_;
    Base::Subscription recordStarted_, recordCompleted_;
};

class DiagramPage::SubDesignPage final : public DesignPage {
public:
    using DesignPage::DesignPage;

protected:
    void OnGraphChanging(Diagrams::Graphs::Graph* graph) override;
    void OnGraphChanged(Diagrams::Graphs::Graph* graph) override;
};

class DiagramPageState : public Shell::DocumentPageState {
public:
    // Only of a page whose tab is in a tab control.
    explicit DiagramPageState(DiagramPage& page);

    // The table, while it exists; none when the page's tab was in another
    // kind of table.
    DiagramTable* Table() const;
    std::shared_ptr<Diagrams::Graphs::Graph> Graph() const { return graph_.lock(); }

    void Restore() override;
    bool CanInclude(const Shell::DocumentPageState& other) const override;

protected:
    virtual void RestoreInto(DiagramPage& page) = 0;
    // The graph's canonical name, or none without a graph.
    std::optional<std::string> GraphName() const;

private:
    std::weak_ptr<DiagramTable*> table_;
    const void* diagram_;
    std::weak_ptr<Diagrams::Graphs::Graph> graph_;
};

class DesignPageState final : public DiagramPageState {
public:
    explicit DesignPageState(DiagramPage& page);
    bool Displayed() const noexcept { return displayed_; }
    Diagrams::Geometric::Point Center() const noexcept { return center_; }
    std::string ToString() const override;

protected:
    void RestoreInto(DiagramPage& page) override;

private:
    bool displayed_;
    Diagrams::Geometric::Point center_;
};

class EquationPageState final : public DiagramPageState {
public:
    explicit EquationPageState(DiagramPage& page);
    bool Displayed() const noexcept { return displayed_; }
    // The name of the item the selected line shows, or none.
    const std::optional<Names::Name>& Target() const noexcept { return target_; }
    std::string ToString() const override;

protected:
    void RestoreInto(DiagramPage& page) override;

private:
    bool displayed_;
    std::optional<Names::Name> target_;
};

}  // namespace Corvanta::Documents
