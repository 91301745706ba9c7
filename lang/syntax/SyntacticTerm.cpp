/*
 * Builds the nodes of the syntax tree and turns a tree back into text. A constructor takes
 * ownership of its children and hands the base class a height worked out from theirs, so heights
 * grow from the leaves up. Writing goes the other way: ToString starts at a node with an empty
 * string, and each node appends its own punctuation and calls its children on the same string.
 * WriteInnerTo is the variant for a place that already supplies the brackets. The helpers at the
 * end give a checked view of array binds and subscripts as plain pointers into the tree, which
 * must outlive them.
 */
#include "lang/syntax/SyntacticTerm.h"

#include <algorithm>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/syntax/SyntacticException.h"

namespace Corvanta::Lang::Syntacsis::Terms {

namespace {

// The separator goes before an item, not after it, so an empty list writes nothing and a single
// item gets no comma. Items are dereferenced without a test, so a list must not hold null.
void WriteList(std::string& out, const SyntacticTermList& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        items[i]->WriteTo(out);
    }
}

}  // namespace

std::string SyntacticTerm::ToString() const {
    std::string out;
    WriteTo(out);
    return out;
}

// Differs from ToString for nodes that carry their own outer brackets: a vector of a and b gives
// "a, b" here and "(a, b)" there.
std::string SyntacticTerm::ToInnerString() const {
    std::string out;
    WriteInnerTo(out);
    return out;
}

// Null children are skipped, which lets a node with optional parts pass them straight in. Children
// of heights 1 and 3 give 4; with no child present the result is 1.
std::int32_t SyntacticTerm::DepthOf(std::initializer_list<const SyntacticTerm*> children) noexcept {
    std::int32_t d = 0;
    for (const auto* c : children)
        if (c != nullptr) d = std::max(d, c->Depth());
    return d + 1;
}

// Unlike the overload above, this one dereferences its entries untested. An empty list gives 1,
// the same as a node without children.
std::int32_t SyntacticTerm::DepthOf(const SyntacticTermList& children) noexcept {
    std::int32_t d = 0;
    for (const auto& c : children) d = std::max(d, c->Depth());
    return d + 1;
}

void SyntacticInteger::WriteTo(std::string& out) const {
    // A negative number is bracketed so that it stays one operand inside a larger expression:
    // subtracting -5 from a reads "(a - (-5))".
    if (value_ < 0) {
        out += "(" + Base::FormatInt(value_) + ")";
    } else {
        out += Base::FormatInt(value_);
    }
}

void SyntacticDouble::WriteTo(std::string& out) const {
    // NaN compares false with zero and so takes the branch without brackets.
    if (value_ < 0) {
        out += "(" + Base::FormatDouble(value_) + ")";
    } else {
        out += Base::FormatDouble(value_);
    }
}

// Writes a quoted literal, escaping the characters that would end it or break its line. The three
// characters a"b come out as six: the two outer quotes, a, a backslash, the inner quote and b.
void SyntacticString::WriteTo(std::string& out) const {
    out += '"';
    for (char c : value_) {
        switch (c) {
            // The backslash has to be escaped as well; otherwise a backslash followed by the
            // letter n would read the same as an escaped line feed.
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                // Anything else is copied byte by byte, so multi-byte sequences pass through
                // unchanged.
                out += c;
        }
    }
    out += '"';
}

void SyntacticName::WriteTo(std::string& out) const {
    out += text_;
}

// The base class is initialised before the members, so DepthOf still sees the children through the
// parameters; the moves that empty those parameters come after. The other constructors with
// children rely on the same order. Measured after the moves, the children would look null and the
// height would be 1.
SyntacticIfThenElse::SyntacticIfThenElse(SyntacticLocation location, SyntacticTermPtr condition,
                                         SyntacticTermPtr thenBranch, SyntacticTermPtr elseBranch)
    : SyntacticTerm(SyntacticTermKind::IfThenElse, std::move(location),
                    DepthOf({condition.get(), thenBranch.get(), elseBranch.get()})),
      condition_(std::move(condition)),
      then_(std::move(thenBranch)),
      else_(std::move(elseBranch)) {}

void SyntacticIfThenElse::WriteTo(std::string& out) const {
    out += "if ";
    condition_->WriteTo(out);
    out += " then ";
    then_->WriteTo(out);
    out += " else ";
    else_->WriteTo(out);
}

SyntacticUnaryOp::SyntacticUnaryOp(SyntacticLocation location, SyntacticTermPtr operand,
                                   SyntacticUnaryOpCode code)
    : SyntacticTerm(SyntacticTermKind::UnaryOp, std::move(location), DepthOf({operand.get()})),
      operand_(std::move(operand)),
      code_(code) {}

// The operand sits inside the operator's own brackets, so a negation of x reads "(- x)" and its
// extent is clear without precedence rules.
void SyntacticUnaryOp::WriteTo(std::string& out) const {
    switch (code_) {
        case SyntacticUnaryOpCode::Negation:
            out += "(- ";
            break;
        case SyntacticUnaryOpCode::Inverse:
            out += "(not ";
            break;
        default:
            // The throw leaves in the string whatever enclosing nodes have already appended.
            // ToString is not affected, since its string is local and is dropped with the
            // exception.
            throw Base::InvalidOperationException();
    }
    operand_->WriteTo(out);
    out += ")";
}

// A chain of operators nests one node per operator, so its height grows with its length: operands
// of heights 2 and 1 give 3, and adding one more term gives 4.
SyntacticBinaryOp::SyntacticBinaryOp(SyntacticLocation location, SyntacticTermPtr left,
                                     SyntacticTermPtr right, SyntacticBinaryOpCode code)
    : SyntacticTerm(SyntacticTermKind::BinaryOp, std::move(location),
                    DepthOf({left.get(), right.get()})),
      left_(std::move(left)),
      right_(std::move(right)),
      code_(code) {}

// Brackets are written around every binary operation, so the text shows the grouping of the tree
// itself: a product as the right operand of a sum reads "(a + (b * c))".
void SyntacticBinaryOp::WriteTo(std::string& out) const {
    // Indexed by the numeric value of the operator code, so the order here must match the
    // enumeration: 0 is " + ", 4 is " := " and 13 is " >>> ". A new code needs an entry at its own
    // position and a higher bound in the check below.
    static constexpr const char* kOperators[] = {" + ",  " - ",  " * ",   " / ",  " := ",
                                                 " == ", " != ", " and ", " or ", " < ",
                                                 " <= ", " > ",  " >= ",  " >>> "};
    const auto code = static_cast<std::int32_t>(code_);
    // Tested before anything is appended and before the table is read; 13 is the index of its last
    // entry.
    if (code < 0 || code > 13) throw Base::InvalidOperationException();
    out += "(";
    left_->WriteTo(out);
    out += kOperators[code];
    right_->WriteTo(out);
    out += ")";
}

// DepthOf reads the list by reference while the parameter still owns it; only then is it moved
// into the member.
SyntacticMultiOp::SyntacticMultiOp(SyntacticLocation location, SyntacticTermList items,
                                   SyntacticMultiOpCode code)
    : SyntacticTerm(SyntacticTermKind::MultiOp, std::move(location), DepthOf(items)),
      items_(std::move(items)),
      code_(code) {}

void SyntacticMultiOp::WriteTo(std::string& out) const {
    // The code matters only when a separator has to be written. A single item is written as it is
    // and an empty list writes nothing, whatever the code.
    if (items_.size() >= 2 && code_ != SyntacticMultiOpCode::Pipe)
        throw Base::InvalidOperationException();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) out += " | ";
        items_[i]->WriteTo(out);
    }
}

SyntacticFunctor::SyntacticFunctor(SyntacticLocation location, SyntacticTermPtr head,
                                   SyntacticTermPtr argument)
    : SyntacticTerm(SyntacticTermKind::Functor, std::move(location),
                    DepthOf({head.get(), argument.get()})),
      head_(std::move(head)),
      argument_(std::move(argument)) {}

// The brackets of the call are written here, and the argument is asked for its inner form. A
// vector argument of a and b therefore gives "f (a, b)" and not "f ((a, b))".
void SyntacticFunctor::WriteTo(std::string& out) const {
    head_->WriteTo(out);
    out += " (";
    argument_->WriteInnerTo(out);
    out += ")";
}

SyntacticSubscript::SyntacticSubscript(SyntacticLocation location, SyntacticTermPtr array,
                                       SyntacticTermPtr index)
    : SyntacticTerm(SyntacticTermKind::Subscript, std::move(location),
                    DepthOf({array.get(), index.get()})),
      array_(std::move(array)),
      index_(std::move(index)) {}

void SyntacticSubscript::WriteTo(std::string& out) const {
    array_->WriteTo(out);
    out += " [";
    // The inner form again avoids doubled brackets: a vector index of i and j gives "x [i, j]".
    index_->WriteInnerTo(out);
    out += "]";
}

SyntacticModuleInstanceProperty::SyntacticModuleInstanceProperty(SyntacticLocation location,
                                                                 SyntacticTermPtr instance,
                                                                 std::string propertyName)
    : SyntacticTerm(SyntacticTermKind::ModuleInstanceProperty, std::move(location),
                    DepthOf({instance.get()})),
      instance_(std::move(instance)),
      property_(std::move(propertyName)) {}

void SyntacticModuleInstanceProperty::WriteTo(std::string& out) const {
    instance_->WriteTo(out);
    out += "->";
    out += property_;
}

SyntacticRange::SyntacticRange(SyntacticLocation location, SyntacticTermPtr from,
                               SyntacticTermPtr to)
    : SyntacticTerm(SyntacticTermKind::Range, std::move(location), DepthOf({from.get(), to.get()})),
      from_(std::move(from)),
      to_(std::move(to)) {}

void SyntacticRange::WriteTo(std::string& out) const {
    from_->WriteTo(out);
    out += " .. ";
    to_->WriteTo(out);
}

SyntacticVector::SyntacticVector(SyntacticLocation location, SyntacticTermList items)
    : SyntacticTerm(SyntacticTermKind::Vector, std::move(location), DepthOf(items)),
      items_(std::move(items)) {}

void SyntacticVector::WriteTo(std::string& out) const {
    out += "(";
    WriteList(out, items_);
    out += ")";
}

// The bare list, for callers that have already opened a bracket: calls, subscripts and the binds
// of an array.
void SyntacticVector::WriteInnerTo(std::string& out) const {
    WriteList(out, items_);
}

SyntacticInitArray::SyntacticInitArray(SyntacticLocation location, SyntacticTermList items)
    : SyntacticTerm(SyntacticTermKind::InitArray, std::move(location), DepthOf(items)),
      items_(std::move(items)) {}

void SyntacticInitArray::WriteTo(std::string& out) const {
    out += "[";
    WriteList(out, items_);
    out += "]";
}

// Lets an array whose body is a bracketed list show the items directly between its own brackets.
void SyntacticInitArray::WriteInnerTo(std::string& out) const {
    WriteList(out, items_);
}

SyntacticLeftArrow::SyntacticLeftArrow(SyntacticLocation location, SyntacticTermPtr left,
                                       SyntacticTermPtr right)
    : SyntacticTerm(SyntacticTermKind::LeftArrow, std::move(location),
                    DepthOf({left.get(), right.get()})),
      left_(std::move(left)),
      right_(std::move(right)) {}

void SyntacticLeftArrow::WriteTo(std::string& out) const {
    left_->WriteTo(out);
    out += " <- ";
    right_->WriteTo(out);
}

// The binds are held as a vector node rather than a general term, so that the helper below can
// walk their items without a cast. They must not be null: DepthOf would accept that, but WriteTo
// dereferences them.
SyntacticArray::SyntacticArray(SyntacticLocation location, SyntacticTermPtr body,
                               std::unique_ptr<SyntacticVector> binds)
    : SyntacticTerm(SyntacticTermKind::Array, std::move(location),
                    DepthOf({body.get(), binds.get()})),
      body_(std::move(body)),
      binds_(std::move(binds)) {}

// Binds come first, then the body. With the bind of i to the range 1 to 3 and a body list holding
// just i, the text is "[i <- 1 .. 3 -> i]".
void SyntacticArray::WriteTo(std::string& out) const {
    out += "[";
    binds_->WriteInnerTo(out);
    out += " -> ";
    body_->WriteInnerTo(out);
    out += "]";
}

SyntacticDoAction::SyntacticDoAction(SyntacticLocation location, SyntacticTermPtr action)
    : SyntacticTerm(SyntacticTermKind::DoAction, std::move(location), DepthOf({action.get()})),
      action_(std::move(action)) {}

void SyntacticDoAction::WriteTo(std::string& out) const {
    out += "do! ";
    action_->WriteTo(out);
}

SyntacticAssignBlock::SyntacticAssignBlock(SyntacticLocation location, std::string attributeName,
                                           SyntacticTermPtr value)
    : SyntacticTerm(SyntacticTermKind::AssignBlock, std::move(location), DepthOf({value.get()})),
      attribute_(std::move(attributeName)),
      value_(std::move(value)) {}

void SyntacticAssignBlock::WriteTo(std::string& out) const {
    out += "Block.assign (";
    out += attribute_;
    out += " <- ";
    value_->WriteTo(out);
    out += ")";
}

SyntacticAssignReferenceComputationBlock::SyntacticAssignReferenceComputationBlock(
    SyntacticLocation location, SyntacticTermPtr reference, SyntacticTermPtr value)
    : SyntacticTerm(SyntacticTermKind::AssignReferenceComputationBlock, std::move(location),
                    DepthOf({reference.get(), value.get()})),
      reference_(std::move(reference)),
      value_(std::move(value)) {}

// The target is a computed reference, set apart by "ref(...)" from the plain attribute name
// written by the assignment block above.
void SyntacticAssignReferenceComputationBlock::WriteTo(std::string& out) const {
    out += "Block.assign (ref(";
    reference_->WriteTo(out);
    out += ") <- ";
    value_->WriteTo(out);
    out += ")";
}

SyntacticSelectBlock::SyntacticSelectBlock(SyntacticLocation location, SyntacticTermPtr condition,
                                           SyntacticTermPtr thenBranch, SyntacticTermPtr elseBranch)
    : SyntacticTerm(SyntacticTermKind::SelectBlock, std::move(location),
                    DepthOf({condition.get(), thenBranch.get(), elseBranch.get()})),
      condition_(std::move(condition)),
      then_(std::move(thenBranch)),
      else_(std::move(elseBranch)) {}

void SyntacticSelectBlock::WriteTo(std::string& out) const {
    out += "Block.select (if ";
    condition_->WriteTo(out);
    out += " then ";
    then_->WriteTo(out);
    out += " else ";
    else_->WriteTo(out);
    out += ")";
}

// Both modes and the transfer may be null, meaning the part was not given; DepthOf passes over
// them. The facility is required, since WriteTo dereferences it untested.
SyntacticPreemptBlock::SyntacticPreemptBlock(SyntacticLocation location, SyntacticTermPtr facility,
                                             SyntacticTermPtr priorityMode,
                                             SyntacticTermPtr removalMode,
                                             SyntacticTermPtr transfer,
                                             std::optional<std::string> transferAttribute)
    : SyntacticTerm(
          SyntacticTermKind::PreemptBlock, std::move(location),
          DepthOf({facility.get(), priorityMode.get(), removalMode.get(), transfer.get()})),
      facility_(std::move(facility)),
      priority_(std::move(priorityMode)),
      removal_(std::move(removalMode)),
      transfer_(std::move(transfer)),
      attribute_(std::move(transferAttribute)) {
    // A transfer and its attribute come together or not at all. The test must use the member,
    // because the parameter has been moved from and is null by now.
    CORVANTA_ASSERT((transfer_ != nullptr) == attribute_.has_value());
}

// The optional parts bring their own leading comma, so omitting one leaves no stray separator.
// With a priority p, no removal mode and a transfer t through attribute a, facility f gives
// "Block.preempt(f, priorityMode=p, transfer(t) via transact.a)".
void SyntacticPreemptBlock::WriteTo(std::string& out) const {
    out += "Block.preempt(";
    facility_->WriteTo(out);
    if (priority_) {
        out += ", priorityMode=";
        priority_->WriteTo(out);
    }
    if (removal_) {
        out += ", removalMode=";
        removal_->WriteTo(out);
    }
    if (transfer_) {
        out += ", transfer(";
        transfer_->WriteTo(out);
        out += ")";
        if (attribute_) {
            out += " via transact.";
            out += *attribute_;
        }
    }
    out += ")";
}

SyntacticAwaitBlock::SyntacticAwaitBlock(SyntacticLocation location, SyntacticTermPtr signal,
                                         std::optional<std::string> attributeName)
    : SyntacticTerm(SyntacticTermKind::AwaitBlock, std::move(location), DepthOf({signal.get()})),
      signal_(std::move(signal)),
      attribute_(std::move(attributeName)) {}

void SyntacticAwaitBlock::WriteTo(std::string& out) const {
    // The attribute receives the awaited signal: with attribute a and signal s the text is
    // "Block.await (transact.a <- s)", without it "Block.await (s)". What counts is whether the
    // attribute is present, not whether it is empty.
    if (attribute_) {
        out += "Block.await (transact.";
        out += *attribute_;
        out += " <- ";
    } else {
        out += "Block.await (";
    }
    signal_->WriteTo(out);
    out += ")";
}

SyntacticUnlinkBlock::SyntacticUnlinkBlock(SyntacticLocation location, SyntacticTermPtr chain,
                                           SyntacticTermPtr transfer)
    : SyntacticTerm(SyntacticTermKind::UnlinkBlock, std::move(location),
                    DepthOf({chain.get(), transfer.get()})),
      chain_(std::move(chain)),
      transfer_(std::move(transfer)) {}

void SyntacticUnlinkBlock::WriteTo(std::string& out) const {
    out += "Block.unlink(";
    chain_->WriteTo(out);
    out += ", transfer(";
    transfer_->WriteTo(out);
    // Closes both the transfer and the block.
    out += "))";
}

SyntacticUnlinkBlockByPredicate::SyntacticUnlinkBlockByPredicate(SyntacticLocation location,
                                                                 SyntacticTermPtr chain,
                                                                 SyntacticTermPtr transfer,
                                                                 SyntacticTermPtr predicate)
    : SyntacticTerm(SyntacticTermKind::UnlinkBlockByPredicate, std::move(location),
                    DepthOf({chain.get(), transfer.get(), predicate.get()})),
      chain_(std::move(chain)),
      transfer_(std::move(transfer)),
      predicate_(std::move(predicate)) {}

void SyntacticUnlinkBlockByPredicate::WriteTo(std::string& out) const {
    out += "Block.unlink(";
    chain_->WriteTo(out);
    out += ", transfer(";
    transfer_->WriteTo(out);
    // This bracket closes only the transfer; the predicate still belongs to the block, as in
    // "Block.unlink(c, transfer(t) if p)".
    out += ") if ";
    predicate_->WriteTo(out);
    out += ")";
}

SyntacticUnlinkBlockN::SyntacticUnlinkBlockN(SyntacticLocation location, SyntacticTermPtr chain,
                                             SyntacticTermPtr transfer, SyntacticTermPtr count)
    : SyntacticTerm(SyntacticTermKind::UnlinkBlockN, std::move(location),
                    DepthOf({chain.get(), transfer.get(), count.get()})),
      chain_(std::move(chain)),
      transfer_(std::move(transfer)),
      count_(std::move(count)) {}

// The count follows the closed transfer as a further argument: "Block.unlinkN(c, transfer(t), 5)".
void SyntacticUnlinkBlockN::WriteTo(std::string& out) const {
    out += "Block.unlinkN(";
    chain_->WriteTo(out);
    out += ", transfer(";
    transfer_->WriteTo(out);
    out += "), ";
    count_->WriteTo(out);
    out += ")";
}

// A fixed text that does not depend on the content of the node, as for the two attributes that
// follow; it cannot be used to tell two of them apart.
void SyntacticGraphAttribute::WriteTo(std::string& out) const {
    out += "Corvanta.Lang.Syntacsis.Terms.SyntacticGraphAttribute";
}

void SyntacticAssemblyAttribute::WriteTo(std::string& out) const {
    out += "Corvanta.Lang.Syntacsis.Terms.SyntacticAssemblyAttribute";
}

void SyntacticClassAttribute::WriteTo(std::string& out) const {
    out += "Corvanta.Lang.Syntacsis.Terms.SyntacticClassAttribute";
}

void SyntacticParameter::WriteTo(std::string& out) const {
    out += name_;
    out += ": ";
    out += type_->ToString();
}

// The height is the constant 2 and is not measured from the parts, whatever their number. A kind
// of part that could nest further would not be reflected in it.
SyntacticExternModule::SyntacticExternModule(
    SyntacticLocation location, std::optional<std::string> name,
    std::vector<std::unique_ptr<SyntacticAssemblyAttribute>> assemblies,
    std::unique_ptr<SyntacticClassAttribute> classAttribute,
    std::vector<std::unique_ptr<SyntacticParameter>> input,
    std::vector<std::unique_ptr<SyntacticParameter>> output, bool isFunction)
    : SyntacticTerm(SyntacticTermKind::ExternModule, std::move(location), 2),
      name_(std::move(name)),
      assemblies_(std::move(assemblies)),
      class_(std::move(classAttribute)),
      input_(std::move(input)),
      output_(std::move(output)),
      isFunction_(isFunction) {
    CORVANTA_ASSERT(class_ != nullptr);
    // A function has exactly one output, its result; for a module that is not a function the
    // number of outputs is not restricted here.
    CORVANTA_ASSERT(!isFunction_ || output_.size() == 1);
}

void SyntacticExternModule::WriteTo(std::string& out) const {
    // Only the name is shown, and the braces stand for the attributes and parameters, so modules
    // that differ in nothing but those give the same text.
    out += name_ ? "extern module " + *name_ + " {...}" : std::string("extern module {...}");
}

// Splits the binds into two parallel lists, where names[i] and ranges[i] come from the same bind:
// "i <- 1 .. 3, j <- 1 .. 4" gives the names i and j beside the ranges 1 .. 3 and 1 .. 4. The
// pointers own nothing. The first item that is not a bind raises an error at its own location, and
// the partial result is lost.
SyntacticArrayHelper::Binds SyntacticArrayHelper::GetVariableBinds(const SyntacticArray&,
                                                                   const SyntacticVector& binds) {
    Binds result;
    result.names.reserve(binds.Items().size());
    result.ranges.reserve(binds.Items().size());
    for (const auto& item : binds.Items()) {
        if (item->Kind() != SyntacticTermKind::LeftArrow)
            throw SyntacticException(item->Location(),
                                     "A variable bind is expected: " + item->ToString());
        // The cast relies on the kind test just above, as there is no check at run time.
        auto [name, range] = GetVariableBind(static_cast<const SyntacticLeftArrow&>(*item));
        result.names.push_back(name);
        result.ranges.push_back(range);
    }
    return result;
}

std::pair<const SyntacticName*, const SyntacticTerm*> SyntacticArrayHelper::GetVariableBind(
    const SyntacticLeftArrow& bind) {
    // The left side must be a plain name; a subscript such as "x [1] <- s" is refused, with the
    // location of the whole bind. The right side is returned as it stands, without a test that it
    // is a range.
    if (bind.Left().Kind() != SyntacticTermKind::Name)
        throw SyntacticException(bind.Location(),
                                 "A variable bind is expected: " + bind.ToString());
    return {static_cast<const SyntacticName*>(&bind.Left()), &bind.Right()};
}

// Gives one entry per dimension: "x [i, j]" yields i and j, while an index that is not a vector
// yields itself alone. Only the outermost vector is opened, so a vector nested in it stays one
// entry, and an empty vector gives an empty result. The pointers refer into the index and live
// only as long as it does.
std::vector<const SyntacticTerm*> SyntacticSubscriptHelper::GetIndex(const SyntacticSubscript&,
                                                                     const SyntacticTerm& index) {
    std::vector<const SyntacticTerm*> result;
    if (index.Kind() == SyntacticTermKind::Vector) {
        for (const auto& item : static_cast<const SyntacticVector&>(index).Items())
            result.push_back(item.get());
    } else {
        result.push_back(&index);
    }
    return result;
}

}  // namespace Corvanta::Lang::Syntacsis::Terms
