/*
 * Declares a class hierarchy for parsed equations, rooted in one abstract base that holds the
 * kind, the location and the depth. Children come in through constructors as unique pointers and
 * go out as const references or raw pointers, so a finished tree can be read but not rearranged
 * through this interface. Readers branch on the kind, cast to the matching final class and descend
 * through its accessors. Text comes out through virtual write methods that take a caller's string.
 * The helper structs at the end serve readers of comprehensions and subscripts; they return
 * borrowed pointers, which must not outlive the tree.
 */
#pragma once
// The syntax tree of an equation.  A node records the construct as written
// and the location of the token it is known by; nodes are immutable and own
// their children.  Exact classes are told apart by Kind().  Depth() is the
// height of a node's subtree, which the parser keeps below a fixed limit so
// that printing, compiling and destroying a tree cannot exhaust the stack.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/syntax/SyntacticLocation.h"
#include "lang/syntax/SyntacticNameRegistry.h"
#include "lang/syntax/SyntacticParameterType.h"

namespace Corvanta::Lang::Syntacsis::Terms {

// The numbers are written out, so reordering the lines or adding a code between them leaves the
// existing values as they are.
enum class SyntacticUnaryOpCode : std::int32_t { Negation = 0, Inverse = 1 };

// The numbers only identify operators and say nothing about precedence: Assignment is 4, between
// Division at 3 and Equality at 5. Which operator binds tighter shows only in how the nodes are
// nested.
enum class SyntacticBinaryOpCode : std::int32_t {
    Addition = 0,
    Subtraction = 1,
    Multiplication = 2,
    Division = 3,
    Assignment = 4,
    Equality = 5,
    Inequality = 6,
    Conjunction = 7,
    Disjunction = 8,
    Less = 9,
    LessOrEqual = 10,
    Greater = 11,
    GreaterOrEqual = 12,
    ComposeBlock = 13,
};

// Operators held by SyntacticMultiOp, which takes a list of operands where SyntacticBinaryOp takes
// two.
enum class SyntacticMultiOpCode : std::int32_t { Pipe = 0 };

// Unlike the operator codes, these values follow from position, so an enumerator put in the middle
// renumbers the later ones. The abstract SyntacticAttribute has no entry; code that wants any
// attribute must test for the three attribute kinds.
enum class SyntacticTermKind : std::uint8_t {
    Integer,
    Double,
    String,
    Name,
    IfThenElse,
    UnaryOp,
    BinaryOp,
    MultiOp,
    Functor,
    Subscript,
    ModuleInstanceProperty,
    Range,
    Vector,
    InitArray,
    Array,
    LeftArrow,
    DoAction,
    AssignBlock,
    AssignReferenceComputationBlock,
    SelectBlock,
    PreemptBlock,
    AwaitBlock,
    UnlinkBlock,
    UnlinkBlockByPredicate,
    UnlinkBlockN,
    ExternModule,
    Parameter,
    GraphAttribute,
    AssemblyAttribute,
    ClassAttribute,
};

// Declared ahead of its definition because the aliases below need the name, and the classes in
// turn use the aliases for their children. Both aliases are move-only: passing a term or a list on
// means std::move, after which the giver no longer owns it.
class SyntacticTerm;
using SyntacticTermPtr = std::unique_ptr<SyntacticTerm>;
using SyntacticTermList = std::vector<SyntacticTermPtr>;

// Base of all nodes. There are no setters and the fields are private, so the depth given at
// construction stays right for the life of the node: a child cannot be swapped for a deeper one
// through this interface.
class SyntacticTerm {
public:
    // Must be virtual, since children are held and deleted through SyntacticTermPtr. Deleting a
    // node deletes its children in turn, one nested destructor call per level of the tree.
    virtual ~SyntacticTerm() = default;
    // Declaring these also suppresses the implicit moves, so a node keeps its address from
    // creation to destruction. Ownership changes hands by moving the unique pointer, which leaves
    // raw pointers to the node valid.
    SyntacticTerm(const SyntacticTerm&) = delete;
    SyntacticTerm& operator=(const SyntacticTerm&) = delete;

    // Test this before a static_cast to a concrete class; a cast to the wrong class is undefined
    // behaviour.
    SyntacticTermKind Kind() const noexcept { return kind_; }
    const SyntacticLocation& Location() const noexcept { return location_; }
    // 1 for a leaf, else 1 more than the deepest child.
    std::int32_t Depth() const noexcept { return depth_; }

    std::string ToString() const;
    // The node's text, except that lists leave out their brackets.
    std::string ToInnerString() const;
    // Writes into a string owned by the caller, so that a node can hand the same string on to its
    // children rather than join one temporary per level.
    virtual void WriteTo(std::string& out) const = 0;
    // By default the inner text is the full text. SyntacticVector and SyntacticInitArray override
    // this; a new list class with brackets of its own has to do the same, or its brackets will
    // appear in the inner text.
    virtual void WriteInnerTo(std::string& out) const { WriteTo(out); }

protected:
    // The derived class supplies the depth, since only it knows the children. Bases are
    // initialised before members, so a depth computed in the base initializer can still read the
    // child pointers from the parameters before the derived members take them over. Leaves pass 1;
    // a node over children of depth 1 and 3 has depth 4.
    SyntacticTerm(SyntacticTermKind kind, SyntacticLocation location, std::int32_t depth)
        : location_(std::move(location)), depth_(depth), kind_(kind) {}

    // For nodes with a fixed set of children. Static, because the result is an argument of the
    // base constructor and so is needed before the object exists. The pointers are only borrowed
    // for the call.
    static std::int32_t DepthOf(std::initializer_list<const SyntacticTerm*> children) noexcept;
    // The same for nodes whose children are a list of any length.
    static std::int32_t DepthOf(const SyntacticTermList& children) noexcept;

private:
    SyntacticLocation location_;
    std::int32_t depth_;
    SyntacticTermKind kind_;
};

// Whole number leaf. Only the value is kept, not the digits as typed, so printing has to work from
// the number.
class SyntacticInteger final : public SyntacticTerm {
public:
    SyntacticInteger(SyntacticLocation location, std::int32_t value)
        : SyntacticTerm(SyntacticTermKind::Integer, std::move(location), 1), value_(value) {}
    std::int32_t Value() const noexcept { return value_; }
    void WriteTo(std::string& out) const override;

private:
    std::int32_t value_;
};

// Kept apart from SyntacticInteger by its kind: a Double node holding 2.0 and an Integer node
// holding 2 are different terms although the numbers are equal.
class SyntacticDouble final : public SyntacticTerm {
public:
    SyntacticDouble(SyntacticLocation location, double value)
        : SyntacticTerm(SyntacticTermKind::Double, std::move(location), 1), value_(value) {}
    double Value() const noexcept { return value_; }
    void WriteTo(std::string& out) const override;

private:
    double value_;
};

// String literal leaf. It owns its text, whereas a token only refers to the equation's shared
// text, so the node does not depend on that text staying alive.
class SyntacticString final : public SyntacticTerm {
public:
    SyntacticString(SyntacticLocation location, std::string value)
        : SyntacticTerm(SyntacticTermKind::String, std::move(location), 1),
          value_(std::move(value)) {}
    // Quotes removed, escapes resolved.
    const std::string& Value() const noexcept { return value_; }
    void WriteTo(std::string& out) const override;

private:
    std::string value_;
};

// Leaf for an identifier, with its text and its registry code side by side. The constructor stores
// both as given, so the creator must pass the code that belongs to the text.
class SyntacticName final : public SyntacticTerm {
public:
    SyntacticName(SyntacticLocation location, std::string text, SyntacticNameCode code)
        : SyntacticTerm(SyntacticTermKind::Name, std::move(location), 1),
          text_(std::move(text)),
          code_(code) {}
    const std::string& Text() const noexcept { return text_; }
    SyntacticNameCode Code() const noexcept { return code_; }
    void WriteTo(std::string& out) const override;

private:
    std::string text_;
    SyntacticNameCode code_;
};

// Conditional expression. The accessors dereference all three pointers without a test, so none may
// be null; a conditional without an else branch cannot be represented by this node.
class SyntacticIfThenElse final : public SyntacticTerm {
public:
    SyntacticIfThenElse(SyntacticLocation location, SyntacticTermPtr condition,
                        SyntacticTermPtr thenBranch, SyntacticTermPtr elseBranch);
    const SyntacticTerm& Condition() const noexcept { return *condition_; }
    const SyntacticTerm& ThenBranch() const noexcept { return *then_; }
    const SyntacticTerm& ElseBranch() const noexcept { return *else_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr condition_, then_, else_;
};

// One operand with a prefix-style code. The operand must not be null, since Operand() dereferences
// it.
class SyntacticUnaryOp final : public SyntacticTerm {
public:
    SyntacticUnaryOp(SyntacticLocation location, SyntacticTermPtr operand,
                     SyntacticUnaryOpCode code);
    const SyntacticTerm& Operand() const noexcept { return *operand_; }
    SyntacticUnaryOpCode Code() const noexcept { return code_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr operand_;
    SyntacticUnaryOpCode code_;
};

// Two operands, neither of them null. Parentheses have no node kind, so grouping survives only as
// shape: (a - b) - c is a Subtraction whose left side is another Subtraction, while a - (b - c)
// has the inner one on the right. With leaf names both trees have depth 3.
class SyntacticBinaryOp final : public SyntacticTerm {
public:
    SyntacticBinaryOp(SyntacticLocation location, SyntacticTermPtr left, SyntacticTermPtr right,
                      SyntacticBinaryOpCode code);
    const SyntacticTerm& Left() const noexcept { return *left_; }
    const SyntacticTerm& Right() const noexcept { return *right_; }
    SyntacticBinaryOpCode Code() const noexcept { return code_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr left_, right_;
    SyntacticBinaryOpCode code_;
};

// Holds its operands in one flat list, so depth follows the deepest item and not the number of
// items. Ten leaves under one such node give depth 2; chained through nine binary nodes, each
// nested in the next, they would reach depth 10.
class SyntacticMultiOp final : public SyntacticTerm {
public:
    SyntacticMultiOp(SyntacticLocation location, SyntacticTermList items,
                     SyntacticMultiOpCode code);
    const SyntacticTermList& Items() const noexcept { return items_; }
    SyntacticMultiOpCode Code() const noexcept { return code_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermList items_;
    SyntacticMultiOpCode code_;
};

// Application of a head to its arguments. The head is a term of its own, not just a name string.
// There is always an argument node, even for a call without arguments, so a reader looks at its
// kind rather than testing for null.
class SyntacticFunctor final : public SyntacticTerm {
public:
    SyntacticFunctor(SyntacticLocation location, SyntacticTermPtr head, SyntacticTermPtr argument);
    const SyntacticTerm& Head() const noexcept { return *head_; }
    // An empty vector, the single argument, or a vector of two or more.
    const SyntacticTerm& Argument() const noexcept { return *argument_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr head_, argument_;
};

// Element access. The index is a single child whatever the number of dimensions;
// SyntacticSubscriptHelper::GetIndex() turns it into a uniform list.
class SyntacticSubscript final : public SyntacticTerm {
public:
    SyntacticSubscript(SyntacticLocation location, SyntacticTermPtr array, SyntacticTermPtr index);
    const SyntacticTerm& Array() const noexcept { return *array_; }
    const SyntacticTerm& Index() const noexcept { return *index_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr array_, index_;
};

// Access to a named property of a term. The property is a plain string and not a SyntacticName, so
// it has no location or name code of its own and adds nothing to the depth.
class SyntacticModuleInstanceProperty final : public SyntacticTerm {
public:
    SyntacticModuleInstanceProperty(SyntacticLocation location, SyntacticTermPtr instance,
                                    std::string propertyName);
    const SyntacticTerm& Instance() const noexcept { return *instance_; }
    const std::string& PropertyName() const noexcept { return property_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr instance_;
    std::string property_;
};

// Both ends are full terms and both are required, so a bound can be an expression as well as a
// number.
class SyntacticRange final : public SyntacticTerm {
public:
    SyntacticRange(SyntacticLocation location, SyntacticTermPtr from, SyntacticTermPtr to);
    const SyntacticTerm& From() const noexcept { return *from_; }
    const SyntacticTerm& To() const noexcept { return *to_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr from_, to_;
};

// A list of terms used in several roles: the arguments of a functor, the binds of a comprehension
// and the items of a multi-part index. It may be empty, as for a call without arguments. What the
// items mean depends on the parent node.
class SyntacticVector final : public SyntacticTerm {
public:
    SyntacticVector(SyntacticLocation location, SyntacticTermList items);
    const SyntacticTermList& Items() const noexcept { return items_; }
    void WriteTo(std::string& out) const override;
    void WriteInnerTo(std::string& out) const override;

private:
    SyntacticTermList items_;
};

// Has the same members as SyntacticVector but a kind of its own, so code that looks for Vector,
// for instance to split up arguments or indices, does not take this node for one.
class SyntacticInitArray final : public SyntacticTerm {
public:
    SyntacticInitArray(SyntacticLocation location, SyntacticTermList items);
    const SyntacticTermList& Items() const noexcept { return items_; }
    void WriteTo(std::string& out) const override;
    void WriteInnerTo(std::string& out) const override;

private:
    SyntacticTermList items_;
};

// A bind with its two sides. The left side is held as any term, so building this node does not
// prove that it is a name; SyntacticArrayHelper::GetVariableBind() makes that check later.
class SyntacticLeftArrow final : public SyntacticTerm {
public:
    SyntacticLeftArrow(SyntacticLocation location, SyntacticTermPtr left, SyntacticTermPtr right);
    const SyntacticTerm& Left() const noexcept { return *left_; }
    const SyntacticTerm& Right() const noexcept { return *right_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr left_, right_;
};

// A comprehension: a body evaluated under a list of binds. The binds are owned through the
// concrete vector type, so Binds() needs no cast, but the items inside are plain terms and have to
// be cast to SyntacticLeftArrow. Neither pointer may be null.
class SyntacticArray final : public SyntacticTerm {
public:
    SyntacticArray(SyntacticLocation location, SyntacticTermPtr body,
                   std::unique_ptr<SyntacticVector> binds);
    const SyntacticTerm& Body() const noexcept { return *body_; }
    // Its items are SyntacticLeftArrow nodes.
    const SyntacticVector& Binds() const noexcept { return *binds_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr body_;
    std::unique_ptr<SyntacticVector> binds_;
};

// Wraps one required term. Marking the action by a node of its own lets a reader tell it from the
// bare term by kind.
class SyntacticDoAction final : public SyntacticTerm {
public:
    SyntacticDoAction(SyntacticLocation location, SyntacticTermPtr action);
    const SyntacticTerm& Action() const noexcept { return *action_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr action_;
};

// An empty attribute name is a valid value here, so test for it with empty(). The preempt and
// await nodes differ: there an absent attribute is an optional without a value.
class SyntacticAssignBlock final : public SyntacticTerm {
public:
    SyntacticAssignBlock(SyntacticLocation location, std::string attributeName,
                         SyntacticTermPtr value);
    // Without the "transact." prefix; may be empty.
    const std::string& AttributeName() const noexcept { return attribute_; }
    const SyntacticTerm& Value() const noexcept { return *value_; }
    void WriteTo(std::string& out) const override;

private:
    std::string attribute_;
    SyntacticTermPtr value_;
};

// The target is a term rather than an attribute name, which is why it is a separate class from
// SyntacticAssignBlock. The keyword table has no word for this form, so its kind cannot be told
// from a keyword alone.
class SyntacticAssignReferenceComputationBlock final : public SyntacticTerm {
public:
    SyntacticAssignReferenceComputationBlock(SyntacticLocation location, SyntacticTermPtr reference,
                                             SyntacticTermPtr value);
    const SyntacticTerm& Reference() const noexcept { return *reference_; }
    const SyntacticTerm& Value() const noexcept { return *value_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr reference_, value_;
};

// Has the same three required children as SyntacticIfThenElse. The separate kind is what tells a
// choice between blocks from a conditional expression.
class SyntacticSelectBlock final : public SyntacticTerm {
public:
    SyntacticSelectBlock(SyntacticLocation location, SyntacticTermPtr condition,
                         SyntacticTermPtr thenBranch, SyntacticTermPtr elseBranch);
    const SyntacticTerm& Condition() const noexcept { return *condition_; }
    const SyntacticTerm& ThenBranch() const noexcept { return *then_; }
    const SyntacticTerm& ElseBranch() const noexcept { return *else_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr condition_, then_, else_;
};

// Only the facility is required. The two modes and the transfer may be left out independently of
// one another, apart from the pairing of the transfer with its attribute.
class SyntacticPreemptBlock final : public SyntacticTerm {
public:
    // The transfer target and its attribute are given together or not at all.
    SyntacticPreemptBlock(SyntacticLocation location, SyntacticTermPtr facility,
                          SyntacticTermPtr priorityMode, SyntacticTermPtr removalMode,
                          SyntacticTermPtr transfer, std::optional<std::string> transferAttribute);
    // Required, hence a reference. The three accessors after it return raw pointers, which are
    // null when the part was left out; test them before use and do not delete them.
    const SyntacticTerm& Facility() const noexcept { return *facility_; }
    const SyntacticTerm* PriorityMode() const noexcept { return priority_.get(); }
    const SyntacticTerm* RemovalMode() const noexcept { return removal_.get(); }
    const SyntacticTerm* Transfer() const noexcept { return transfer_.get(); }
    // Has a value exactly when Transfer() is not null, provided the constructor was called by its
    // rule, so testing one of the two is enough.
    const std::optional<std::string>& TransferAttribute() const noexcept { return attribute_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr facility_, priority_, removal_, transfer_;
    std::optional<std::string> attribute_;
};

// The signal is required and the attribute optional; test the optional before reading the name.
class SyntacticAwaitBlock final : public SyntacticTerm {
public:
    SyntacticAwaitBlock(SyntacticLocation location, SyntacticTermPtr signal,
                        std::optional<std::string> attributeName);
    const SyntacticTerm& Signal() const noexcept { return *signal_; }
    const std::optional<std::string>& AttributeName() const noexcept { return attribute_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr signal_;
    std::optional<std::string> attribute_;
};

// The basic form of unlinking, with a chain and a transfer target. The two longer forms are
// separate classes instead of optional children, so in each of the three classes every child is
// required and the accessors can return references.
class SyntacticUnlinkBlock final : public SyntacticTerm {
public:
    SyntacticUnlinkBlock(SyntacticLocation location, SyntacticTermPtr chain,
                         SyntacticTermPtr transfer);
    const SyntacticTerm& Chain() const noexcept { return *chain_; }
    const SyntacticTerm& Transfer() const noexcept { return *transfer_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr chain_, transfer_;
};

// Adds a predicate term. The keyword table has entries for the basic form and for the N form but
// none for this one.
class SyntacticUnlinkBlockByPredicate final : public SyntacticTerm {
public:
    SyntacticUnlinkBlockByPredicate(SyntacticLocation location, SyntacticTermPtr chain,
                                    SyntacticTermPtr transfer, SyntacticTermPtr predicate);
    const SyntacticTerm& Chain() const noexcept { return *chain_; }
    const SyntacticTerm& Transfer() const noexcept { return *transfer_; }
    const SyntacticTerm& Predicate() const noexcept { return *predicate_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr chain_, transfer_, predicate_;
};

// Adds a count, which is a term and may therefore be an expression; its value is not known from
// the tree unless it is a literal.
class SyntacticUnlinkBlockN final : public SyntacticTerm {
public:
    SyntacticUnlinkBlockN(SyntacticLocation location, SyntacticTermPtr chain,
                          SyntacticTermPtr transfer, SyntacticTermPtr count);
    const SyntacticTerm& Chain() const noexcept { return *chain_; }
    const SyntacticTerm& Transfer() const noexcept { return *transfer_; }
    const SyntacticTerm& Count() const noexcept { return *count_; }
    void WriteTo(std::string& out) const override;

private:
    SyntacticTermPtr chain_, transfer_, count_;
};

// The attributes of external declarations have no text form of their own:
// they print their class name.
class SyntacticAttribute : public SyntacticTerm {
public:
    // Set by the subclass to a fixed word, "graph", "assembly" or "class". It names the sort of
    // attribute; what was written for it is in Value(), where the subclass has one.
    const std::string& Name() const noexcept { return name_; }

protected:
    SyntacticAttribute(SyntacticTermKind kind, SyntacticLocation location, std::string name)
        : SyntacticTerm(kind, std::move(location), 1), name_(std::move(name)) {}

private:
    std::string name_;
};

// The only attribute without a value: its presence is all the information it carries.
class SyntacticGraphAttribute final : public SyntacticAttribute {
public:
    explicit SyntacticGraphAttribute(SyntacticLocation location)
        : SyntacticAttribute(SyntacticTermKind::GraphAttribute, std::move(location), "graph") {}
    void WriteTo(std::string& out) const override;
};

// Carries a string value. An extern module can hold several of these, in a vector.
class SyntacticAssemblyAttribute final : public SyntacticAttribute {
public:
    SyntacticAssemblyAttribute(SyntacticLocation location, std::string value)
        : SyntacticAttribute(SyntacticTermKind::AssemblyAttribute, std::move(location), "assembly"),
          value_(std::move(value)) {}
    const std::string& Value() const noexcept { return value_; }
    void WriteTo(std::string& out) const override;

private:
    std::string value_;
};

// Carries a string value like the assembly attribute, but an extern module holds exactly one, and
// it must not be null.
class SyntacticClassAttribute final : public SyntacticAttribute {
public:
    SyntacticClassAttribute(SyntacticLocation location, std::string value)
        : SyntacticAttribute(SyntacticTermKind::ClassAttribute, std::move(location), "class"),
          value_(std::move(value)) {}
    const std::string& Value() const noexcept { return value_; }
    void WriteTo(std::string& out) const override;

private:
    std::string value_;
};

// A declared parameter. It counts as a leaf with depth 1 even though it has a type, because types
// are not terms and take no part in the depth.
class SyntacticParameter final : public SyntacticTerm {
public:
    SyntacticParameter(SyntacticLocation location, std::string name,
                       SyntacticParameterType::Ptr type)
        : SyntacticTerm(SyntacticTermKind::Parameter, std::move(location), 1),
          name_(std::move(name)),
          type_(std::move(type)) {}
    const std::string& Name() const noexcept { return name_; }
    // Dereferences the type pointer, so a parameter must not be built with a null type.
    // SharedType() gives the pointer itself, for callers that need more than a look at the type.
    const SyntacticParameterType& Type() const noexcept { return *type_; }
    const SyntacticParameterType::Ptr& SharedType() const noexcept { return type_; }
    void WriteTo(std::string& out) const override;

private:
    std::string name_;
    SyntacticParameterType::Ptr type_;
};

// An external declaration. Its children are held by their concrete classes, so readers need no
// casts. The name may be absent, whereas the class attribute is required because Class()
// dereferences it.
class SyntacticExternModule final : public SyntacticTerm {
public:
    // A function has exactly one output, its result.
    SyntacticExternModule(SyntacticLocation location, std::optional<std::string> name,
                          std::vector<std::unique_ptr<SyntacticAssemblyAttribute>> assemblies,
                          std::unique_ptr<SyntacticClassAttribute> classAttribute,
                          std::vector<std::unique_ptr<SyntacticParameter>> input,
                          std::vector<std::unique_ptr<SyntacticParameter>> output, bool isFunction);
    const std::optional<std::string>& Name() const noexcept { return name_; }
    const std::vector<std::unique_ptr<SyntacticAssemblyAttribute>>& Assemblies() const noexcept {
        return assemblies_;
    }
    const SyntacticClassAttribute& Class() const noexcept { return *class_; }
    const std::vector<std::unique_ptr<SyntacticParameter>>& Input() const noexcept {
        return input_;
    }
    const std::vector<std::unique_ptr<SyntacticParameter>>& Output() const noexcept {
        return output_;
    }
    // Stored rather than derived from the outputs: a module may also declare a single output, so
    // Output().size() == 1 does not prove that the declaration is a function.
    bool IsFunction() const noexcept { return isFunction_; }
    void WriteTo(std::string& out) const override;

private:
    std::optional<std::string> name_;
    std::vector<std::unique_ptr<SyntacticAssemblyAttribute>> assemblies_;
    std::unique_ptr<SyntacticClassAttribute> class_;
    std::vector<std::unique_ptr<SyntacticParameter>> input_, output_;
    bool isFunction_;
};

// Takes comprehension binds apart for the compiler.
struct SyntacticArrayHelper {
    // Two parallel lists, where index i in both belongs to the same bind. The pointers are
    // borrowed from the tree, so the array must outlive this result.
    struct Binds {
        std::vector<const SyntacticName*> names;
        std::vector<const SyntacticTerm*> ranges;
    };
    // Splits the items of the given vector with the array at hand for context. As the items are
    // stored as plain terms, the vector has to be one whose items are SyntacticLeftArrow nodes.
    static Binds GetVariableBinds(const SyntacticArray& array, const SyntacticVector& binds);
    // The bound name and its range; a left side that is no name fails with
    // "A variable bind is expected: " and the bind's text.
    static std::pair<const SyntacticName*, const SyntacticTerm*> GetVariableBind(
        const SyntacticLeftArrow& bind);
};

// Hides the two shapes of an index from its readers: a[i] yields one pointer and a[i, j] yields
// two, so both can be handled by the same loop. The pointers belong to the tree.
struct SyntacticSubscriptHelper {
    // The items of a vector index, or the single index.
    static std::vector<const SyntacticTerm*> GetIndex(const SyntacticSubscript& subscript,
                                                      const SyntacticTerm& index);
};

}  // namespace Corvanta::Lang::Syntacsis::Terms
