#pragma once
// The line kinds of the model tree: plain text lines, equation lines, the
// comment, attribute and name lines of model objects, three-part sections
// and the block of one model variable.  A bound line computes its text from
// its model object when it is attached and follows the object only while it
// is attached; a detached line keeps its last text.  A line with an empty
// text takes no room in the view.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "basis/names/INamed.h"
#include "controls/modeltree/ModelNode.h"
#include "controls/modeltree/ModelSources.h"

namespace Corvanta::ModelTree {

namespace VariableModelNodeTexts {
const Base::StringTable& Texts();
}  // namespace VariableModelNodeTexts

// The subscriptions of an attached line: one pointer in the line, the
// handles in one heap block made at the first subscription and kept for
// the next attachment.  A model shows thousands of lines, most of them
// with one or two subscriptions; a vector would cost three pointers each.
// Handles end in the order they were made.
class SubscriptionList {
public:
    SubscriptionList() = default;
    SubscriptionList(const SubscriptionList&) = delete;
    SubscriptionList& operator=(const SubscriptionList&) = delete;
    ~SubscriptionList();

    std::size_t size() const noexcept { return block_ ? block_->size : 0; }
    bool empty() const noexcept { return size() == 0; }
    void reserve(std::size_t capacity);
    void push_back(Base::Subscription subscription);
    void clear() noexcept;

private:
    struct Block {
        std::uint32_t size = 0;
        std::uint32_t capacity = 0;
        Base::Subscription* Items() noexcept { return reinterpret_cast<Base::Subscription*>(this + 1); }
    };
    static_assert(sizeof(Block) % alignof(Base::Subscription) == 0);

    Block* block_ = nullptr;
};

class TextModelNode : public SingleModelNode {
public:
    const std::string& Text() const noexcept { return text_; }
    // An equal text does nothing.
    void SetText(std::string text);
    Argb Foreground() const noexcept { return foreground_; }
    void SetForeground(Argb brush) override;

    void Initialize() override;

protected:
    virtual std::string DefaultText() const { return {}; }
    // Recomputes the text from the target; nothing here.
    virtual void UpdateText() {}
    // Attached: UpdateText, then the kind subscribes (Subscribe).
    void OnModelControlChanging() override;
    void OnModelControlChanged() override;
    // The subscriptions of a bound kind while attached.
    virtual void Subscribe() {}
    // Holds the subscriptions of the attached line.
    SubscriptionList subscriptions_;

private:
    std::string text_;
    Argb foreground_ = Colours::Black;
};

class ExpressionModelNode : public TextModelNode {
protected:
    virtual std::string LeftExpression() const = 0;
    virtual std::string RightExpression() const = 0;
    void UpdateText() override;
};

// The line of an equation-bearing node: its short expression on the right.
class StatementModelNode : public ExpressionModelNode {
public:
    explicit StatementModelNode(IStatementSource& target) : target_(&target) {}
    IStatementSource& GetVariableModel() const noexcept { return *target_; }

protected:
    std::string RightExpression() const override;
    void Subscribe() override;

private:
    IStatementSource* target_;
};

// The parameter name on the left.
class AssignmentModelNode : public StatementModelNode {
public:
    explicit AssignmentModelNode(IAssignmentSource& target)
        : StatementModelNode(target), assignment_(&target) {}

protected:
    std::string LeftExpression() const override;
    void Subscribe() override;

private:
    IAssignmentSource* assignment_;
};

// The lookup-table attribute line; "" without an attribute.
class AttributeModelNode : public TextModelNode {
public:
    explicit AttributeModelNode(IStatementSource& target) : target_(&target) {}
    void SyncTableAttribute();

protected:
    void Subscribe() override;

private:
    IStatementSource* target_;
};

// The comment line; "" without a description.
class CommentModelNode : public TextModelNode {
public:
    explicit CommentModelNode(IDescriptionSource& target) : target_(&target) {}
    void Initialize() override;
    void SyncText();

protected:
    void Subscribe() override;

private:
    IDescriptionSource* target_;
};

// The line of a named item: its name and ";".
class NamedModelNode : public TextModelNode, public Names::INameProvider {
public:
    explicit NamedModelNode(Names::INamed* target) : target_(target) {}
    Names::INamed* Target() const noexcept { return target_; }
    Names::Name GetName() const override;

protected:
    void UpdateText() override;
    void Subscribe() override;
    std::string NameText() const;

private:
    Names::INamed* target_;
};

// A head, a body and a tail: children placed into a composite land in its
// body, between the head and the tail.
class CompositeModelNode : public MultipleModelNode {
public:
    CompositeModelNode() : MultipleModelNode(3) {}
    void Initialize() override;

    ModelNodeCollection& ContentNodes() override;
    int Tab() const override { return 0; }
    const ModelNodePtr& Head() const noexcept { return head_; }
    const ModelNodePtr& Body() const noexcept { return body_; }
    const ModelNodePtr& Tail() const noexcept { return tail_; }

protected:
    virtual ModelNodePtr CreateHeadNode() = 0;
    // A plain node (indented by 24) unless a kind makes another.
    virtual ModelNodePtr CreateContentNode();
    virtual ModelNodePtr CreateTailNode() = 0;

private:
    ModelNodePtr head_, body_, tail_;
};

// A named block: "keyword name {", the body, "}".
class SectionModelNode : public CompositeModelNode, public Names::INameProvider {
public:
    class HeadModelNodeImpl;
    class TailModelNodeImpl;

    SectionModelNode(Names::INamed* target, std::string keyword)
        : target_(target), keyword_(std::move(keyword)) {}
    const std::string& Keyword() const noexcept { return keyword_; }
    // An equal keyword does nothing.
    void SetKeyword(std::string keyword);
    Names::INamed* NamedTarget() const noexcept { return target_; }
    Names::Name GetName() const override;

protected:
    ModelNodePtr CreateHeadNode() override;
    ModelNodePtr CreateTailNode() override;

private:
    Names::INamed* target_;
    std::string keyword_;
};

class SectionModelNode::HeadModelNodeImpl final : public NamedModelNode {
public:
    HeadModelNodeImpl(Names::INamed* target, std::string keyword)
        : NamedModelNode(target), keyword_(std::move(keyword)) {}
    void SetKeyword(std::string keyword);

protected:
    void UpdateText() override;

private:
    std::string keyword_;
};

class SectionModelNode::TailModelNodeImpl final : public TextModelNode {
protected:
    std::string DefaultText() const override { return "}"; }
};

// The block of one model variable: comment, attribute, body, consistency
// line and state line, shaded while it or a line inside it is selected.
class VariableModelNode : public MultipleModelNode, public Names::INameProvider {
public:
    VariableModelNode(IVariableBlockSource& node, ModelNodePtr body);
    // The block keeps the source alive for itself and its body's lines (a
    // source made for the block, over the node of a kind).
    VariableModelNode(std::shared_ptr<IVariableBlockSource> node, ModelNodePtr body);
    ~VariableModelNode() override;
    void Initialize() override;

    // Used by Make: the block and its four own lines in one arena.
    static const std::size_t ArenaBytes;
    void UseArena(NodeArena* arena) noexcept { arena_ = arena; }

    IVariableBlockSource& GetVariableModel() const noexcept { return *node_; }
    Names::Name GetName() const override;
    bool HasHighlighting() const override { return true; }
    int Tab() const override { return 24; }
    int Padding() const override { return 3; }
    bool OnPressed() override;
    // Refreshes the state line.
    void Invalidate() override;
    void InvalidateForeground();

    TextModelNode& CommentLine() const noexcept { return *comment_; }
    TextModelNode& AttributeLine() const noexcept { return *attribute_; }
    ModelNode& BodyNode() const noexcept { return *body_; }
    TextModelNode& ConsistencyLine() const noexcept { return *consistency_; }
    TextModelNode& StateLine() const noexcept { return *state_; }

protected:
    void OnModelControlChanging() override;
    void OnModelControlChanged() override;

private:
    void SyncConsistency();
    void VariableChanging();
    void VariableChanged();

    std::shared_ptr<IVariableBlockSource> held_;
    IVariableBlockSource* node_;
    NodeArena* arena_ = nullptr;
    std::shared_ptr<TextModelNode> comment_, attribute_, consistency_, state_;
    ModelNodePtr body_;
    std::shared_ptr<IVariableProjection> projection_;
    Base::Subscription issueChanged_;
    // Held in the block: a block's subscriptions are fixed in number.
    std::array<Base::Subscription, 2> variableEvents_;
    std::array<Base::Subscription, 4> projectionEvents_;
};

}  // namespace Corvanta::ModelTree
