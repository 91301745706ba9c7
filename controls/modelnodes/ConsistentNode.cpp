/*
 * Compares the node's input parameters with those of its equation and keeps the result as a state.
 * Validation and parameter renames feed the result of Compare into SetConsistencyState, which
 * raises the events and starts the task check on an observable node. The issue text is worked out
 * on request and cached until DropIssue.
 */
#include "controls/modelnodes/ConsistentNode.h"

#include "basis/base/Errors.h"

namespace Corvanta::Diagrams::Nodes {

using Parameters::ParameterConsistencyCheck;

// Uses the equation without a null test, so each caller checks for one first.
ConsistentNode::State ConsistentNode::Compare() const {
    return ParameterConsistencyCheck::Compare(*this, InputParameters(), Equation()->Parameters());
}

const std::optional<std::string>& ConsistentNode::ConsistencyIssue() const {
    // The separate flag lets an empty result of the analysis count as computed, so it is not run
    // again.
    if (!issueCached_ && state_ != State::Consistent && Equation() != nullptr) {
        issue_ = ParameterConsistencyCheck::Analyse(*this, InputParameters(), Equation()->Parameters());
        issueCached_ = true;
    }
    static const std::optional<std::string> none;
    return state_ == State::Consistent ? none : issue_;
}

void ConsistentNode::DropIssue() {
    issue_.reset();
    issueCached_ = false;
}

void ConsistentNode::SetConsistencyState(State state) {
    // Refused before anything changes: a state the task text cannot spell
    // would otherwise fail inside the task check, half way through.
    if (state < State::Consistent || state > State::Ambiguous)
        throw Base::ArgumentException("Invalid consistency state: " + std::to_string(static_cast<int>(state)));
    if (state != state_) {
        stateChanging_.Raise(*this);
        issueChanging_.Raise(*this);
        // Assigned between the events: the changing handlers still read the old state, while
        // CheckInconsistent below needs the new one.
        state_ = state;
        DropIssue();
        issueChanged_.Raise(*this);
        OnConsistencyStateChanged();
        if (IsObservable()) CheckInconsistent();
        return;
    }
    if (state_ == State::Consistent) return;
    issueChanging_.Raise(*this);
    DropIssue();
    issueChanged_.Raise(*this);
}

void ConsistentNode::ValidateInputParameters() {
    if (Equation() != nullptr) SetConsistencyState(Compare());
}

void ConsistentNode::ValidateEquationParameters() {
    if (Equation() != nullptr) SetConsistencyState(Compare());
}

void ConsistentNode::InvalidateEquationParameters() {
    if (state_ == State::Consistent) return;
    issueChanging_.Raise(*this);
    DropIssue();
    issueChanged_.Raise(*this);
}

void ConsistentNode::OnParameterRenamed(const Names::NamePathPtr& oldName, const Names::NamePathPtr& newName) {
    TableNode::OnParameterRenamed(oldName, newName);
    if (Equation() != nullptr) SetConsistencyState(Compare());
}

}  // namespace Corvanta::Diagrams::Nodes
