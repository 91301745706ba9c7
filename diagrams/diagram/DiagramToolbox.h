#pragma once
// The node kind that the next click on a diagram places.
#include <any>

#include "basis/base/Event.h"
#include "diagrams/graph/NodeFactory.h"

namespace Corvanta::Diagrams::Controls {

class DiagramToolbox {
public:
    using ToolboxEvent = Base::Event<DiagramToolbox&>;

    DiagramToolbox() = default;
    DiagramToolbox(const DiagramToolbox&) = delete;
    DiagramToolbox& operator=(const DiagramToolbox&) = delete;

    // None at start.  Factories live for the whole run.
    const Graphs::NodeFactory* Factory() const noexcept { return factory_; }
    // Raises FactoryChanged when it differs.
    void SetFactory(const Graphs::NodeFactory* factory);
    // Null, nothing, or a const Graphs::NodeFactory*; anything else fails
    // with ArgumentException "Expected the node factory".
    std::any FactoryOrNull() const;
    void SetFactoryOrNull(const std::any& factory);

    // The input routing placed a node with the factory: the factory is
    // cleared (FactoryChanged), then FactoryApplied is raised.
    void TriggerFactoryApplied();

    ToolboxEvent& FactoryChanged() noexcept { return factoryChanged_; }
    ToolboxEvent& FactoryApplied() noexcept { return factoryApplied_; }

private:
    const Graphs::NodeFactory* factory_ = nullptr;
    ToolboxEvent factoryChanged_, factoryApplied_;
};

}  // namespace Corvanta::Diagrams::Controls
