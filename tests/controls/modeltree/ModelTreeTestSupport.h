/*
 * The fakes let a test change a variable and watch what its lines do. A setter stores the new
 * value and then raises the matching event; the listening line calls back into the getters to
 * rebuild its text or colour. The flags of the projection are bare fields, so there the test
 * raises the event itself. Handler counts show whether lines subscribe on attaching and let go on
 * detaching. MakeBlock joins a variable to a block and its equation line, and TextsOf reads the
 * outcome back as plain strings.
 */
#pragma once
// Stand-ins for the model objects behind the tree's lines: an equation-
// bearing variable node with its projection, whose events count their
// listeners, and a name label that makes its own block.
#include <memory>
#include <string>

#include "basis/base/Event.h"
#include "basis/data/Table.h"
#include "basis/names/Name.h"
#include "basis/names/NamePath.h"
#include "controls/modeltree/ModelControl.h"
#include "controls/modeltree/ModelLines.h"
#include "controls/modeltree/ModelSources.h"
#include "tests/basis/variables/NameTree.h"

namespace Corvanta::ModelTree::Testing {

// The subscription goes straight back to the caller and no copy is kept here, so the length of the
// listening is in the listener's hands.
inline Base::Subscription Listen(Base::Event<>& event, Notice notice) {
    return event.Subscribe(std::move(notice));
}

class FakeProjection : public IVariableProjection {
public:
    // By default nothing is wrong with the variable: the state line stays empty and the colours
    // are the normal ones. Assigning a flag raises nothing; projected goes with the enabled event,
    // the others with the event of their own name.
    bool projected = true, included = true, defined = true, resolved = true;
    Base::Event<> enabled, includedChanged, resolvedChanged, definedChanged;

    bool HasProjectedVariable() const override { return projected; }
    bool IsIncluded() const override { return included; }
    bool IsDefined() const override { return defined; }
    bool IsResolved() const override { return resolved; }
    Base::Subscription SubscribeEnabledChanged(Notice n) override { return Listen(enabled, std::move(n)); }
    Base::Subscription SubscribeIncludedChanged(Notice n) override { return Listen(includedChanged, std::move(n)); }
    Base::Subscription SubscribeResolvedChanged(Notice n) override { return Listen(resolvedChanged, std::move(n)); }
    Base::Subscription SubscribeDefinedChanged(Notice n) override { return Listen(definedChanged, std::move(n)); }

    // One attached block accounts for four, one on each event. A count of 0 on a replaced
    // projection shows that the block has let go of it.
    std::size_t Listeners() const {
        return enabled.HandlerCount() + includedChanged.HandlerCount() + resolvedChanged.HandlerCount() +
               definedChanged.HandlerCount();
    }
};

class FakeVariableNode : public IVariableBlockSource {
public:
    explicit FakeVariableNode(const std::string& name, std::string expression = "")
        : expression_(std::move(expression)), name_(Names::Name::FromText(name)) {
        // A new variable has a projection from the start; it can be null only after a test has set
        // it so.
        projection = std::make_shared<FakeProjection>();
    }

    std::string ExpressionText() const override { return expression_; }
    Data::TablePtr LookupTable() const override { return table_; }
    Names::NamePathPtr ParameterName() const override {
        // A fresh path of one name is built on each call, so a rename is seen by whoever asks
        // again, while a path handed out earlier keeps the old name.
        return std::make_shared<Names::NamePath>(std::vector<Names::Name>{name_});
    }
    std::string DescriptionText() const override { return description_; }
    std::shared_ptr<IVariableProjection> VariableProjection() override { return projection; }
    std::optional<Names::Name> VariableName() const override {
        // Without a projection there is no variable to name, although name_ still has its value
        // and ParameterName still returns it.
        return projection ? std::optional<Names::Name>(name_) : std::nullopt;
    }
    std::string ConsistencyIssue() const override { return issue_; }

    Base::Subscription SubscribeExpressionChanged(Notice n) override { return Listen(expressionChanged, std::move(n)); }
    Base::Subscription SubscribeExpressionTableChanged(Notice n) override { return Listen(tableChanged, std::move(n)); }
    Base::Subscription SubscribeParameterRenamed(Notice n) override { return Listen(renamed, std::move(n)); }
    Base::Subscription SubscribeDescriptionChanged(Notice n) override { return Listen(descriptionChanged, std::move(n)); }
    Base::Subscription SubscribeVariableChanging(Notice n) override { return Listen(variableChanging, std::move(n)); }
    Base::Subscription SubscribeVariableChanged(Notice n) override { return Listen(variableChanged, std::move(n)); }
    Base::Subscription SubscribeConsistencyIssueChanged(Notice n) override { return Listen(issueChanged, std::move(n)); }

    void SetExpression(std::string text) {
        // The value is stored before the event is raised, because listeners read it back from
        // within the event. The other way round they would rebuild their texts from the old value.
        // The setters below keep the same order.
        expression_ = std::move(text);
        expressionChanged.Raise();
    }
    void SetTable(Data::TablePtr table) {
        table_ = std::move(table);
        tableChanged.Raise();
    }
    void Rename(const std::string& name) {
        // Both ParameterName and VariableName change with this, but just the rename event is
        // raised; the projection stays the same one.
        name_ = Names::Name::FromText(name);
        renamed.Raise();
    }
    void SetDescription(std::string text) {
        description_ = std::move(text);
        descriptionChanged.Raise();
    }
    void SetIssue(std::string text) {
        issue_ = std::move(text);
        issueChanged.Raise();
    }
    void SetProjection(std::shared_ptr<FakeProjection> p) {
        // Listeners must hear of the change while the old projection is still in place, so that
        // they can leave it, and again when the new one can be read. The pointer may be null.
        variableChanging.Raise();
        projection = std::move(p);
        variableChanged.Raise();
    }

    // The listeners of the line kinds while attached (the consistency
    // issue's is the block's for its whole life).
    std::size_t AttachedListeners() const {
        // A null projection counts as no listeners, so the sum can be taken after
        // SetProjection(nullptr) as well.
        return expressionChanged.HandlerCount() + tableChanged.HandlerCount() + renamed.HandlerCount() +
               descriptionChanged.HandlerCount() + variableChanging.HandlerCount() +
               variableChanged.HandlerCount() + (projection ? projection->Listeners() : 0);
    }

    std::shared_ptr<FakeProjection> projection;
    // The events are public so that tests can count the handlers of a single one, as they do with
    // issueChanged.
    Base::Event<> expressionChanged, tableChanged, renamed, descriptionChanged, variableChanging,
        variableChanged, issueChanged;

private:
    std::string expression_, description_, issue_;
    Names::Name name_;
    Data::TablePtr table_;
};

// The block of a fake variable with its equation line as body.
inline std::shared_ptr<VariableModelNode> MakeBlock(FakeVariableNode& node) {
    // Block and equation line both get the same node by reference, and neither owns it here. The
    // caller has to keep the node alive for as long as they use it.
    return Make<VariableModelNode>(node, Make<AssignmentModelNode>(node));
}

// A name-tree node that makes its own block, as a diagram's name label does.
class LabelNode : public Variables::Testing::TreeNode, public IModelNodeSource {
public:
    explicit LabelNode(const std::string& text) : TreeNode(text), variable(text, "1") {}
    // Each call makes a new block over the same variable, so two calls give two independent blocks
    // that follow one source.
    ModelNodePtr GetModelNode() override { return MakeBlock(variable); }
    FakeVariableNode variable;
};

// Every text line of a subtree that has text, in tree order.
inline std::vector<std::string> TextsOf(ModelNode& top) {
    std::vector<std::string> texts;
    // The walk keeps its own stack instead of recursing; top itself may be a text line, which then
    // is the whole answer.
    std::vector<ModelNode*> stack{&top};
    while (!stack.empty()) {
        ModelNode* node = stack.back();
        stack.pop_back();
        if (auto* line = dynamic_cast<TextModelNode*>(node)) {
            if (!line->Text().empty()) texts.push_back(line->Text());
            // A text line is taken as a leaf. A node that is neither a line nor a container adds
            // nothing.
            continue;
        }
        if (auto* m = dynamic_cast<MultipleModelNode*>(node)) {
            const auto& items = m->Children().Items();
            // Children go on the stack last to first, so that the first is popped first: head,
            // body, tail are pushed as tail, body, head and read in tree order.
            for (auto it = items.rbegin(); it != items.rend(); ++it) stack.push_back(it->get());
        }
    }
    return texts;
}

}  // namespace Corvanta::ModelTree::Testing
