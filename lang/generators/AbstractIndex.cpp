/*
 * Builds the C# loops and index expressions with which generated code creates, fills, walks and
 * checks jagged arrays. An index space is a chain: a space adds SubRank dimensions after those of
 * its parent, and subclasses supply the bounds of their own dimensions while the base finds the
 * owner of a given one. Loops and expressions agree only through the variable names i0, i1 and so
 * on, so an index expression is valid just inside the loops that declare them. The loop builders
 * return the list where callers append their work, together with the matching indices.
 */
#include "lang/generators/AbstractIndex.h"

#include <string>

#include "basis/base/Errors.h"

namespace Corvanta::Lang::Generators {

using CSharp::CodeBinaryOperator;
using CSharp::CodeStatement;
using CSharp::CodeStatementPtr;
using E = CSharp::CodeExpression;

namespace {

// GetIterationStatement and GetIterationReduction spell these names by hand in their declarations,
// so a change here must be made there too.
CodeExpressionPtr Variable(std::int32_t k, const char* suffix = "") {
    return E::Variable("i" + std::to_string(k) + suffix);
}

void Require(bool condition, const char* text) {
    if (!condition) throw Base::AssertionException(text);
}

}  // namespace

const AbstractIndex* AbstractIndex::ParentIndex() const {
    const auto* parent = Parent();
    if (parent == nullptr) return nullptr;
    const auto* index = dynamic_cast<const AbstractIndex*>(parent);
    CORVANTA_ASSERT(index != nullptr);
    return index;
}

// True if this space is other itself or one of its ancestors. Spaces are compared by identity, not
// by bounds, and a null other gives false.
bool AbstractIndex::Derives(const AbstractIndex* other) const {
    for (const AbstractIndex* i = other; i != nullptr; i = i->ParentIndex())
        if (i == this) return true;
    return false;
}

// Finds which space in the chain supplies dimension k and its position there, walking from the
// innermost space outwards. If this space has rank 3 and adds 1 dimension to a root of rank 2, k =
// 2 gives this space and 0, while k = 1 gives the root and 1.
std::pair<const AbstractIndex*, std::int32_t> AbstractIndex::Owner(std::int32_t k) const {
    if (k < 0 || k >= Rank()) throw Base::IndexOutOfRangeException();
    for (const AbstractIndex* i = this; i != nullptr; i = i->ParentIndex()) {
        const std::int32_t first = i->Rank() - i->SubRank();
        if (first <= k) return {i, k - first};
    }
    throw Base::IndexOutOfRangeException();
}

CodeExpressionPtr AbstractIndex::EvaluateStart(std::int32_t k) const {
    const auto [owner, j] = Owner(k);
    return owner->EvaluateSubStart(j);
}

CodeExpressionPtr AbstractIndex::EvaluateLast(std::int32_t k) const {
    const auto [owner, j] = Owner(k);
    return owner->EvaluateSubLast(j);
}

// Both bounds are inclusive, hence the added 1: bounds 1 and 5 give 5 - 1 + 1 = 5, and an empty
// dimension from 0 to -1 gives 0. The arithmetic is emitted, not computed here.
CodeExpressionPtr AbstractIndex::EvaluateCount(std::int32_t k) const {
    auto last = EvaluateLast(k);
    auto start = EvaluateStart(k);
    return E::Binary(E::Binary(std::move(last), CodeBinaryOperator::Subtract, std::move(start)),
                     CodeBinaryOperator::Add, E::Int(1));
}

CodeExpressionPtr AbstractIndex::EvaluateSubCount(std::int32_t j) const {
    auto last = EvaluateSubLast(j);
    auto start = EvaluateSubStart(j);
    return E::Binary(E::Binary(std::move(last), CodeBinaryOperator::Subtract, std::move(start)),
                     CodeBinaryOperator::Add, E::Int(1));
}

// Shifts a position among the own dimensions to the loop variable of the whole chain: with rank 3
// and SubRank 1, position 0 is i2.
CodeExpressionPtr AbstractIndex::EvaluateSubIndex(std::int32_t j) const {
    return Variable(Rank() - SubRank() + j);
}

CodeExpressionPtr AbstractIndex::EvaluateSubCount() const {
    CodeExpressionPtr product = E::Int(1);
    for (std::int32_t j = 0; j < SubRank(); ++j)
        product = E::Binary(product, CodeBinaryOperator::Multiply, EvaluateSubCount(j));
    return product;
}

CodeExpressionList AbstractIndex::EvaluateSubIndex() const {
    CodeExpressionList out;
    for (std::int32_t j = 0; j < SubRank(); ++j) out.push_back(EvaluateSubIndex(j));
    return out;
}

CodeExpressionList AbstractIndex::EvaluateIndex() const {
    CodeExpressionList out;
    for (std::int32_t k = 0; k < Rank(); ++k) out.push_back(Variable(k));
    return out;
}

CodeExpressionPtr AbstractIndex::EvaluateIndex(std::int32_t k) const {
    return Variable(k);
}

CodeExpressionPtr AbstractIndex::ApplyIndexTo(const CodeExpressionPtr& expression) const {
    return ApplyIndex(EvaluateIndex(), expression);
}

CodeExpressionPtr AbstractIndex::ApplyIndex(const CodeExpressionList& indices,
                                            const CodeExpressionPtr& expression) const {
    return ApplyIndex(indices, expression, Rank());
}

// With count below the rank the result is a row, not an element, which Initiate and ValidateIndex
// use to reach inner arrays. An index list shorter than count throws.
CodeExpressionPtr AbstractIndex::ApplyIndex(const CodeExpressionList& indices,
                                            const CodeExpressionPtr& expression,
                                            std::int32_t count) const {
    CodeExpressionPtr e = expression;
    for (std::int32_t k = 0; k < count; ++k) {
        if (static_cast<std::size_t>(k) >= indices.size()) throw Base::IndexOutOfRangeException();
        // Indices run from the dimension's start but C# arrays from 0, so the start is subtracted:
        // index 3 in a dimension starting at 1 reads place 2. Each dimension gets its own bracket
        // because the arrays are jagged.
        auto offset = E::Binary(indices[static_cast<std::size_t>(k)], CodeBinaryOperator::Subtract,
                                EvaluateStart(k));
        e = E::Index(e, {std::move(offset)});
    }
    return e;
}

CodeExpressionPtr AbstractIndex::ApplyStringIndex(const CodeExpressionList& indices,
                                                  const CodeExpressionPtr& expression) const {
    // The bracket is appended first so that, with a string in front, the integer indices after it
    // are joined as text. They are not shifted by the start: indices 2 and 5 after the name x give
    // x[2, 5].
    auto e = E::Binary(expression, CodeBinaryOperator::Add, E::String("["));
    for (std::int32_t k = 0; k < Rank(); ++k) {
        if (static_cast<std::size_t>(k) >= indices.size()) throw Base::IndexOutOfRangeException();
        if (k > 0) e = E::Binary(e, CodeBinaryOperator::Add, E::String(", "));
        e = E::Binary(e, CodeBinaryOperator::Add, indices[static_cast<std::size_t>(k)]);
    }
    return E::Binary(e, CodeBinaryOperator::Add, E::String("]"));
}

CodeTypeReference AbstractIndex::ArrayType(const CodeTypeReference& type) const {
    CodeTypeReference t = type;
    for (std::int32_t k = 0; k < Rank(); ++k) t = CodeTypeReference::Array(t);
    return t;
}

std::vector<CodeTypeReference> AbstractIndex::GetTypeReferences(
    const CodeTypeReference& elementType, std::int32_t rank) {
    // Entry k is the element type of the arrays made at depth k. For double at rank 3 the entries
    // are double[][], double[] and double, filled from the innermost outwards. A rank of 0 or less
    // gives an empty list.
    std::vector<CodeTypeReference> levels(static_cast<std::size_t>(std::max(rank, 0)));
    CodeTypeReference t = elementType;
    for (std::int32_t k = rank - 1; k >= 0; --k) {
        levels[static_cast<std::size_t>(k)] = t;
        t = CodeTypeReference::Array(t);
    }
    return levels;
}

CodeExpressionPtr AbstractIndex::CreateArray(const CodeTypeReference& elementType,
                                             const CodeExpressionPtr& count) {
    return E::Cast(CodeTypeReference::Array(elementType),
                   E::Invoke(E::Type(CodeTypeReference("System.Array")), "CreateInstance",
                             {E::TypeOf(elementType), count}));
}

CodeStatementPtr AbstractIndex::ValidateArray(const CodeExpressionPtr& array,
                                              const CodeExpressionPtr& count) {
    return CodeStatement::If(
        E::Binary(E::Property(array, "Length"), CodeBinaryOperator::IdentityInequality, count),
        {CodeStatement::Throw(
            E::New(CodeTypeReference(
                       "Corvanta.Lang.Simulations.Exceptions.ModifiedArrayDimensionException"),
                   {}))});
}

// The last bound is inclusive, so a dimension whose last lies one below its start makes no pass.
// Body statements must follow the copy that opens the loop, since they read the copy.
CodeStatementPtr AbstractIndex::GetIterationStatement(std::int32_t k) const {
    auto counter = Variable(k, "mut");
    auto loop = CodeStatement::For(
        CodeStatement::Declare(CodeTypeReference::Int32(), "i" + std::to_string(k) + "mut",
                               EvaluateStart(k)),
        E::Binary(counter, CodeBinaryOperator::LessThanOrEqual, EvaluateLast(k)),
        CodeStatement::Assign(counter, E::Binary(counter, CodeBinaryOperator::Add, E::Int(1))));
    // One variable per pass, so that code made inside the loop captures it.
    loop->Statements().push_back(
        CodeStatement::Declare(CodeTypeReference::Int32(), "i" + std::to_string(k), counter));
    return loop;
}

// Makes a loop that runs at most once. For bounds 0 to 4 the body sees 0, then the variable jumps
// to 5 and the test fails. An empty dimension skips the body, so nothing inside indexes a missing
// first element.
CodeStatementPtr AbstractIndex::GetIterationReduction(std::int32_t k) const {
    auto variable = Variable(k);
    return CodeStatement::For(
        CodeStatement::Declare(CodeTypeReference::Int32(), "i" + std::to_string(k),
                               EvaluateStart(k)),
        E::Binary(variable, CodeBinaryOperator::LessThanOrEqual, EvaluateLast(k)),
        CodeStatement::Assign(variable,
                              E::Binary(EvaluateLast(k), CodeBinaryOperator::Add, E::Int(1))));
}

// For rank 2 with counts 3 and 4 the emitted code makes an outer array of 3, loops over i0 to make
// a row of 4 in each place, and with innermost set loops over i1 around the body. Several targets
// share the one nest.
LoopFrame AbstractIndex::Initiate(const CodeExpressionList& targets,
                                  const std::vector<CodeTypeReference>& elementTypes,
                                  bool innermost) const {
    Require(Rank() > 0, "this.Rank > 0");
    CORVANTA_ASSERT(targets.size() == elementTypes.size());
    const std::int32_t rank = Rank();
    std::vector<std::vector<CodeTypeReference>> levels;
    for (const auto& t : elementTypes) levels.push_back(GetTypeReferences(t, rank));
    const auto index = EvaluateIndex();

    LoopFrame frame;
    for (std::size_t i = 0; i < targets.size(); ++i)
        frame.statements.push_back(
            CodeStatement::Assign(targets[i], CreateArray(levels[i][0], EvaluateCount(0))));
    CodeStatementList* into = &frame.statements;
    const std::int32_t lastLoop = innermost ? rank - 1 : rank - 2;
    for (std::int32_t k = 0; k <= lastLoop; ++k) {
        auto loop = GetIterationStatement(k);
        into->push_back(loop);
        into = &loop->Statements();
        // The row at depth k + 1 is made inside loop k, after its variable is declared, because
        // the target is indexed by i0 up to that variable. The deepest loop has no further row to
        // make.
        if (k + 1 < rank) {
            for (std::size_t i = 0; i < targets.size(); ++i)
                into->push_back(CodeStatement::Assign(
                    ApplyIndex(index, targets[i], k + 1),
                    CreateArray(levels[i][static_cast<std::size_t>(k + 1)], EvaluateCount(k + 1))));
        }
    }
    frame.body = into;
    frame.indices = index;
    return frame;
}

CodeStatementList AbstractIndex::LoopCreator(const CodeExpressionPtr& target,
                                             const CodeTypeReference& elementType) const {
    return Initiate({target}, {elementType}, false).statements;
}

LoopFrame AbstractIndex::LoopInitiator(const CodeExpressionPtr& target,
                                       const CodeTypeReference& elementType) const {
    return Initiate({target}, {elementType}, true);
}

LoopFrame AbstractIndex::LoopInitiator(const CodeExpressionList& targets,
                                       const std::vector<CodeTypeReference>& elementTypes) const {
    return Initiate(targets, elementTypes, true);
}

LoopFrame AbstractIndex::LoopIterator() const {
    LoopFrame frame;
    CodeStatementList* into = &frame.statements;
    for (std::int32_t k = 0; k < Rank(); ++k) {
        auto loop = GetIterationStatement(k);
        into->push_back(loop);
        into = &loop->Statements();
    }
    frame.body = into;
    frame.indices = EvaluateIndex();
    return frame;
}

// Loops over the own dimensions only; surrounding code must declare the parent's variables if the
// body uses them. The returned indices hold SubRank entries, too few for ApplyIndex when the
// parent has dimensions.
LoopFrame AbstractIndex::LoopSubIterator() const {
    Require(SubRank() > 0, "this.SubRank > 0");
    LoopFrame frame;
    CodeStatementList* into = &frame.statements;
    for (std::int32_t k = Rank() - SubRank(); k < Rank(); ++k) {
        auto loop = GetIterationStatement(k);
        into->push_back(loop);
        into = &loop->Statements();
    }
    frame.body = into;
    frame.indices = EvaluateSubIndex();
    return frame;
}

CodeStatementList AbstractIndex::ValidateIndex(const CodeExpressionPtr& target) const {
    return ValidateIndex(CodeExpressionList{target});
}

// Checks the outer length, then one row at each deeper level: rank 3 tests the target, its first
// row and that row's first row. A level's length is tested before the loop that indexes it.
CodeStatementList AbstractIndex::ValidateIndex(const CodeExpressionList& targets) const {
    Require(Rank() > 0, "this.Rank > 0");
    const auto index = EvaluateIndex();
    CodeStatementList statements;
    for (const auto& t : targets) statements.push_back(ValidateArray(t, EvaluateCount(0)));
    CodeStatementList* into = &statements;
    for (std::int32_t k = 0; k + 1 < Rank(); ++k) {
        auto loop = GetIterationReduction(k);
        into->push_back(loop);
        into = &loop->Statements();
        for (const auto& t : targets)
            into->push_back(ValidateArray(ApplyIndex(index, t, k + 1), EvaluateCount(k + 1)));
    }
    return statements;
}

RangeIndex::RangeIndex(std::vector<std::int32_t> counts,
                       std::shared_ptr<const AbstractIndex> parent)
    : counts_(std::move(counts)), parent_(std::move(parent)) {}

std::int32_t RangeIndex::Rank() const {
    return static_cast<std::int32_t>(counts_.size()) + (parent_ ? parent_->Rank() : 0);
}

CodeExpressionPtr RangeIndex::EvaluateSubStart(std::int32_t j) const {
    if (j < 0 || j >= SubRank()) throw Base::IndexOutOfRangeException();
    return E::Int(0);
}

// A count of 0 gives a last of -1, which the loops treat as empty.
CodeExpressionPtr RangeIndex::EvaluateSubLast(std::int32_t j) const {
    if (j < 0 || j >= SubRank()) throw Base::IndexOutOfRangeException();
    return E::Int(counts_[static_cast<std::size_t>(j)] - 1);
}

OutputParameterIndex::OutputParameterIndex(std::vector<std::int32_t> starts,
                                           std::function<CodeExpressionPtr(std::int32_t)> array,
                                           std::shared_ptr<const AbstractIndex> parent,
                                           std::int32_t rank)
    : starts_(std::move(starts)),
      array_(std::move(array)),
      parent_(std::move(parent)),
      rank_(rank) {}

CodeExpressionPtr OutputParameterIndex::EvaluateSubStart(std::int32_t j) const {
    if (j < 0 || j >= SubRank()) throw Base::IndexOutOfRangeException();
    return E::Int(starts_[static_cast<std::size_t>(j)]);
}

CodeExpressionPtr OutputParameterIndex::EvaluateSubLast(std::int32_t j) const {
    if (j < 0 || j >= SubRank()) throw Base::IndexOutOfRangeException();
    CodeExpressionPtr a = array_(j);
    // Steps j levels down through first elements to reach the array whose length gives dimension
    // j, so j = 2 reads [0][0].Length. The outer dimensions must therefore hold at least one
    // element at run time.
    for (std::int32_t n = 0; n < j; ++n) a = E::Index(a, {E::Int(0)});
    // The length is read when the generated code runs. Start 1 and length 5 give 1 + 5 - 1 = 5.
    return E::Binary(E::Binary(E::Int(starts_[static_cast<std::size_t>(j)]),
                               CodeBinaryOperator::Add, E::Property(a, "Length")),
                     CodeBinaryOperator::Subtract, E::Int(1));
}

OutputParameterIndexDeclaration::OutputParameterIndexDeclaration(std::vector<std::int32_t> starts,
                                                                 std::int32_t rank)
    : starts_(std::move(starts)), rank_(rank) {}

CodeExpressionPtr OutputParameterIndexDeclaration::EvaluateSubStart(std::int32_t j) const {
    if (j < 0 || j >= SubRank()) throw Base::IndexOutOfRangeException();
    return E::Int(starts_[static_cast<std::size_t>(j)]);
}

// Only the starts are known here, so ApplyIndex works on these dimensions while the counts and
// loops, which need the last bound, throw.
CodeExpressionPtr OutputParameterIndexDeclaration::EvaluateSubLast(std::int32_t) const {
    throw Base::NotSupportedException();
}

// Without a start even ApplyIndex throws for these dimensions, whereas ArrayType needs just the
// rank.
CodeExpressionPtr InputParameterIndexDeclaration::EvaluateSubStart(std::int32_t) const {
    throw Base::NotSupportedException();
}

CodeExpressionPtr InputParameterIndexDeclaration::EvaluateSubLast(std::int32_t) const {
    throw Base::NotSupportedException();
}

}  // namespace Corvanta::Lang::Generators
