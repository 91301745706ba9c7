#pragma once
// The undo record of one change of a node's text (its equation, its
// description): the record taken after the change merges into the one taken
// before it, so an edit is one step whatever the number of notifications.
#include <memory>
#include <string>

#include "basis/actions/Action.h"

namespace Corvanta::Diagrams::Graphs {
class Node;
}

namespace Corvanta::Diagrams::Nodes {

class NodeTextChange : public Actions::Action {
public:
    const std::string& OldText() const noexcept { return old_; }
    const std::string& NewText() const noexcept { return new_; }

    void Undo() override;
    void Redo() override;
    // Only a record of the same kind, of the same node, that has not yet
    // taken its new text.
    bool CanInclude(const Actions::IAction& next) const override;
    void Include(Actions::IAction& next) override;
    bool IsEmpty() const override { return hasOld_ && hasNew_ && old_ == new_; }

protected:
    // `isNew`: the text is the one after the change, else the one before.
    NodeTextChange(std::weak_ptr<Graphs::Node> node, std::string text, bool isNew);
    const std::weak_ptr<Graphs::Node>& NodeRef() const noexcept { return node_; }

private:
    // Puts the text back without logging; nothing once the node has gone.
    virtual void Apply(const std::string& text) = 0;

    std::weak_ptr<Graphs::Node> node_;
    std::string old_, new_;
    bool hasOld_ = false, hasNew_ = false;
};

}  // namespace Corvanta::Diagrams::Nodes
