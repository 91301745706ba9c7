/*
 * Holds the text before and after a change as two separately filled halves, which merging joins
 * into one record that undo and redo apply.
 */
#include "controls/modelnodes/NodeTextChange.h"

#include <typeinfo>

#include "diagrams/graph/Node.h"

namespace Corvanta::Diagrams::Nodes {

NodeTextChange::NodeTextChange(std::weak_ptr<Graphs::Node> node, std::string text, bool isNew)
    : node_(std::move(node)) {
    if (isNew) {
        new_ = std::move(text);
        hasNew_ = true;
    } else {
        old_ = std::move(text);
        hasOld_ = true;
    }
}

void NodeTextChange::Undo() {
    Action::Undo();
    if (hasOld_) Apply(old_);
}

void NodeTextChange::Redo() {
    Action::Redo();
    if (hasNew_) Apply(new_);
}

bool NodeTextChange::CanInclude(const Actions::IAction& next) const {
    const auto& self = static_cast<const Actions::IAction&>(*this);
    // Equal dynamic types make the cast below valid.
    if (typeid(next) != typeid(self)) return false;
    const auto& other = static_cast<const NodeTextChange&>(next);
    // Neither owner ordering before the other means the same node, even after it has gone.
    return !hasNew_ && !other.node_.owner_before(node_) && !node_.owner_before(other.node_);
}

void NodeTextChange::Include(Actions::IAction& next) {
    const auto& other = dynamic_cast<const NodeTextChange&>(next);
    // The old text stays: "a" before, then "b" after, gives one step from "a" to "b".
    new_ = other.new_;
    hasNew_ = other.hasNew_;
}

}  // namespace Corvanta::Diagrams::Nodes
