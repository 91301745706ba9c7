#pragma once
// What the lines of the model tree read of the model objects they show, and
// the changes they follow while attached.  The equation-bearing node kinds
// implement these; the tree knows no kind.  Every subscription returns a
// handle that ends it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "basis/base/Event.h"
#include "basis/data/IEquationNode.h"
#include "basis/names/NamePath.h"

namespace Corvanta::Variables {
class VariableProjector;
}

namespace Corvanta::ModelTree {

using Notice = std::function<void()>;

// An equation-bearing node: the model text's expression and table pieces.
class IStatementSource : public virtual Data::IEquationNode {
public:
    virtual Base::Subscription SubscribeExpressionChanged(Notice notice) = 0;
    virtual Base::Subscription SubscribeExpressionTableChanged(Notice notice) = 0;
};

// An equation-bearing node that is a parameter of other equations.
class IAssignmentSource : public virtual IStatementSource {
public:
    // Null while the node has no parameter name.
    virtual Names::NamePathPtr ParameterName() const = 0;
    virtual Base::Subscription SubscribeParameterRenamed(Notice notice) = 0;
};

// A node with a description.
class IDescriptionSource {
public:
    virtual ~IDescriptionSource() = default;
    // "" without one.
    virtual std::string DescriptionText() const = 0;
    virtual Base::Subscription SubscribeDescriptionChanged(Notice notice) = 0;
};

// What a variable block reads of the projected variable: whether it lies in
// the projected sub-model, and its states there.
class IVariableProjection {
public:
    virtual ~IVariableProjection() = default;
    // Whether the projected sub-model holds the variable.
    virtual bool HasProjectedVariable() const = 0;
    virtual bool IsIncluded() const = 0;
    // A variable of a kind without these flags counts as not defined.
    virtual bool IsDefined() const = 0;
    virtual bool IsResolved() const = 0;
    virtual Base::Subscription SubscribeEnabledChanged(Notice notice) = 0;
    virtual Base::Subscription SubscribeIncludedChanged(Notice notice) = 0;
    virtual Base::Subscription SubscribeResolvedChanged(Notice notice) = 0;
    virtual Base::Subscription SubscribeDefinedChanged(Notice notice) = 0;
};

// The projection of a variable graph's variable through its projector.
class ProjectorProjection final : public IVariableProjection {
public:
    explicit ProjectorProjection(Variables::VariableProjector& projector) : projector_(projector) {}
    bool HasProjectedVariable() const override;
    bool IsIncluded() const override;
    bool IsDefined() const override;
    bool IsResolved() const override;
    Base::Subscription SubscribeEnabledChanged(Notice notice) override;
    Base::Subscription SubscribeIncludedChanged(Notice notice) override;
    Base::Subscription SubscribeResolvedChanged(Notice notice) override;
    Base::Subscription SubscribeDefinedChanged(Notice notice) override;

private:
    Variables::VariableProjector& projector_;
};

// The node of one model variable: its equation, description, variable and
// consistency state.
class IVariableBlockSource : public virtual IAssignmentSource, public virtual IDescriptionSource {
public:
    // Null while the node has no variable.
    virtual std::shared_ptr<IVariableProjection> VariableProjection() = 0;
    // The name of the node's variable; none without a variable.
    virtual std::optional<Names::Name> VariableName() const = 0;
    virtual Base::Subscription SubscribeVariableChanging(Notice notice) = 0;
    virtual Base::Subscription SubscribeVariableChanged(Notice notice) = 0;
    // "" while consistent.
    virtual std::string ConsistencyIssue() const = 0;
    virtual Base::Subscription SubscribeConsistencyIssueChanged(Notice notice) = 0;
};

}  // namespace Corvanta::ModelTree
