#pragma once
// A table node that compares the parameters its equation uses with the
// input parameters of the links drawn into it, and keeps the outcome as a
// consistency state with a readable issue text (computed on first request).
#include <optional>
#include <string>

#include "basis/base/Event.h"
#include "basis/parameters/ParameterConsistencyCheck.h"
#include "controls/modelnodes/TableNode.h"

namespace Corvanta::Diagrams::Nodes {

class ConsistentNode : public TableNode {
public:
    using PlainEvent = Base::Event<ConsistentNode&>;
    using State = Parameters::ParameterConsistencyState;
    using TableNode::TableNode;

    State ConsistencyState() const noexcept { return state_; }
    // Null while consistent (or without an equation).
    const std::optional<std::string>& ConsistencyIssue() const;
    // A changed state re-checks the inconsistency task; an unchanged state
    // other than consistent still refreshes the issue, whose parameters may
    // have changed.  A value outside the four states is an argument error,
    // before anything changes.
    void SetConsistencyState(State state);

    // Both compare the two sides again (nothing without an equation).
    void ValidateInputParameters() override;
    void ValidateEquationParameters() override;
    // The issue text is dropped; the state stays.
    void InvalidateEquationParameters() override;

    PlainEvent& ConsistencyStateChanged() noexcept { return stateChanged_; }
    PlainEvent& ConsistencyIssueChanged() noexcept { return issueChanged_; }
    // Raised before the change; only the node's own classes listen.
    PlainEvent& InternalConsistencyStateChanging() noexcept { return stateChanging_; }
    PlainEvent& InternalConsistencyIssueChanging() noexcept { return issueChanging_; }

    // The task check of the class above; nothing here.
    virtual void CheckInconsistent() {}

protected:
    virtual void OnConsistencyStateChanged() { stateChanged_.Raise(*this); }
    void OnParameterRenamed(const Names::NamePathPtr& oldName, const Names::NamePathPtr& newName) override;

private:
    // The rule over the inputs (declared) and the equation's parameters
    // (applied); only with an equation.
    State Compare() const;
    void DropIssue();

    State state_ = State::Consistent;
    mutable std::optional<std::string> issue_;
    mutable bool issueCached_ = false;
    PlainEvent stateChanging_, stateChanged_, issueChanging_, issueChanged_;
};

}  // namespace Corvanta::Diagrams::Nodes
