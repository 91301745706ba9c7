/*
 * Holds the selected node factory and raises an event when it changes or has been applied; the
 * std::any accessors wrap the same pointer.
 */
#include "diagrams/diagram/DiagramToolbox.h"

#include "basis/base/Errors.h"

namespace Corvanta::Diagrams::Controls {

void DiagramToolbox::SetFactory(const Graphs::NodeFactory* factory) {
    if (factory == factory_) return;
    factory_ = factory;
    factoryChanged_.Raise(*this);
}

std::any DiagramToolbox::FactoryOrNull() const {
    if (factory_ == nullptr) return {};
    return factory_;
}

void DiagramToolbox::SetFactoryOrNull(const std::any& factory) {
    if (!factory.has_value() || factory.type() == typeid(std::nullptr_t)) {
        SetFactory(nullptr);
        return;
    }
    // any_cast matches the exact pointer type, so the non-const pointer needs its own branch
    // below. A null pointer of either type clears the selection.
    if (const auto* f = std::any_cast<const Graphs::NodeFactory*>(&factory)) {
        SetFactory(*f);
        return;
    }
    if (const auto* f = std::any_cast<Graphs::NodeFactory*>(&factory)) {
        SetFactory(*f);
        return;
    }
    throw Base::ArgumentException("Expected the node factory");
}

void DiagramToolbox::TriggerFactoryApplied() {
    SetFactory(nullptr);
    factoryApplied_.Raise(*this);
}

}  // namespace Corvanta::Diagrams::Controls
