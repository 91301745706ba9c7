#pragma once
// The row of tools above a diagram canvas: the mouse pointer and one toggle
// button per node kind that a click on the canvas places.  Choosing a tool
// puts its kind's factory into the panel's toolbox, whose input routing then
// places a node of that kind at the next click; the pointer clears it.  The
// buttons follow the toolbox (FactoryChanged), so they always show the tool
// it holds, whoever set it.  Without a panel the bar is disabled and every
// button unchecked.
#include <QToolButton>
#include <QWidget>

#include <array>
#include <memory>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "diagrams/controls/DiagramPanel.h"
#include "diagrams/diagram/DiagramToolbox.h"
#include "diagrams/graph/NodeFactory.h"

namespace Corvanta::Documents {

class DesignToolBar : public QWidget {
public:
    // The buttons, left to right.
    enum class Tool { Pointer, Auxiliary, Stock, Flow, Link, Reference, Graph, Text, Arrow };
    static constexpr std::size_t ToolCount = 9;

    explicit DesignToolBar(QWidget* parent = nullptr);
    ~DesignToolBar() override;

    Diagrams::Controls::DiagramPanel* DiagramPanel() const { return panel_; }
    // A new panel gets a new toolbox and its own input routing; the old
    // panel's routing is disposed.  The panel must outlive its time here:
    // its owner sets none before it goes.
    void SetDiagramPanel(Diagrams::Controls::DiagramPanel* panel);
    // The toolbox of the current panel, or none.
    Diagrams::Controls::DiagramToolbox* Toolbox() const { return toolbox_.get(); }

    QToolButton* Button(Tool tool) const { return buttons_[static_cast<std::size_t>(tool)]; }
    // The shared factory a tool chooses; none for the pointer.
    static const Diagrams::Graphs::NodeFactory* FactoryOf(Tool tool);

    // Nothing without a panel; otherwise the toolbox gets the factory (none
    // for the pointer) and the panel the keyboard focus.
    void SetPattern(const Diagrams::Graphs::NodeFactory* factory);
    // The buttons' checked states from the toolbox's factory.
    void AdjustToPattern();

    static const Base::StringTable& Texts();

    Base::Event<> DiagramPanelChanging;
    Base::Event<> DiagramPanelChanged;

private:
    void Click(Tool tool);

    std::array<QToolButton*, ToolCount> buttons_{};
    Diagrams::Controls::DiagramPanel* panel_ = nullptr;
    std::unique_ptr<Diagrams::Controls::DiagramToolbox> toolbox_;
    Base::Subscription routing_, factoryChanged_, factoryApplied_;
};

}  // namespace Corvanta::Documents
