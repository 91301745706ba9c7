#pragma once
// The index of an index space for code generation: where each dimension
// starts and ends as code, the nested loops that create, fill, iterate and
// validate a unit's jagged array, and the reference to the current element.
// Dimension k (over all Rank dimensions) is iterated by the variable
// "i" + k with the counter "i" + k + "mut"; the last SubRank dimensions are
// the index's own, the others its parent's.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "lang/computations/CompIndex.h"
#include "lang/csharp/CodeModel.h"

namespace Corvanta::Lang::Computations {
class CompUnit;
}

namespace Corvanta::Lang::Generators {

using CSharp::CodeExpressionList;
using CSharp::CodeExpressionPtr;
using CSharp::CodeStatementList;
using CSharp::CodeTypeReference;

// What a loop builder gives back: the statements to add where the caller
// adds statements, the body of the innermost loop (a list inside a loop
// statement, which stays where it is while the caller fills it) and the
// index expressions of the current element inside that body.
struct LoopFrame {
    CodeStatementList statements;
    CodeStatementList* body = nullptr;
    CodeExpressionList indices;
};

class AbstractIndex : public Computations::CompIndex {
public:
    // The number of own dimensions.
    virtual std::int32_t SubRank() const = 0;
    // The first and last value of own dimension j, as code.
    virtual CodeExpressionPtr EvaluateSubStart(std::int32_t j) const = 0;
    virtual CodeExpressionPtr EvaluateSubLast(std::int32_t j) const = 0;
    // The unit that holds the array; none for the kinds here.
    virtual const Computations::CompUnit* ArrayUnit() const { return nullptr; }

    // The enclosing index as a code index (null when none).
    const AbstractIndex* ParentIndex() const;
    // True when `other` is this index or this index is among its ancestors.
    bool Derives(const AbstractIndex* other) const;

    // "((last - start) + 1)".
    CodeExpressionPtr EvaluateSubCount(std::int32_t j) const;
    // The variable of own dimension j.
    CodeExpressionPtr EvaluateSubIndex(std::int32_t j) const;
    // The product of the own counts, from the integer 1.
    CodeExpressionPtr EvaluateSubCount() const;
    CodeExpressionList EvaluateSubIndex() const;
    // The variables i0 .. i(Rank - 1).
    CodeExpressionList EvaluateIndex() const;
    CodeExpressionPtr EvaluateIndex(std::int32_t k) const;
    CodeExpressionPtr EvaluateStart(std::int32_t k) const;
    CodeExpressionPtr EvaluateLast(std::int32_t k) const;
    CodeExpressionPtr EvaluateCount(std::int32_t k) const;

    CodeExpressionPtr ApplyIndexTo(const CodeExpressionPtr& expression) const;
    // expression[(x0 - s0)]...[(xR-1 - sR-1)]; fewer than Rank indices raise
    // IndexOutOfRangeException.
    CodeExpressionPtr ApplyIndex(const CodeExpressionList& indices,
                                 const CodeExpressionPtr& expression) const;
    // The same over the first `count` dimensions.
    CodeExpressionPtr ApplyIndex(const CodeExpressionList& indices,
                                 const CodeExpressionPtr& expression, std::int32_t count) const;
    // ((((text + "[") + x0) + ", ") + x1) ... + "]".
    CodeExpressionPtr ApplyStringIndex(const CodeExpressionList& indices,
                                       const CodeExpressionPtr& expression) const;
    // The type wrapped in Rank array levels.
    CodeTypeReference ArrayType(const CodeTypeReference& type) const;

    CodeStatementList LoopCreator(const CodeExpressionPtr& target,
                                  const CodeTypeReference& elementType) const;
    LoopFrame LoopInitiator(const CodeExpressionPtr& target,
                            const CodeTypeReference& elementType) const;
    LoopFrame LoopInitiator(const CodeExpressionList& targets,
                            const std::vector<CodeTypeReference>& elementTypes) const;
    LoopFrame LoopSubIterator() const;
    LoopFrame LoopIterator() const;
    CodeStatementList ValidateIndex(const CodeExpressionPtr& target) const;
    CodeStatementList ValidateIndex(const CodeExpressionList& targets) const;

    // for (int ikmut = start; (ikmut <= last); ikmut = (ikmut + 1)) {
    //     int ik = ikmut;
    CSharp::CodeStatementPtr GetIterationStatement(std::int32_t k) const;
    // for (int ik = start; (ik <= last); ik = (last + 1)) {: the first value only.
    CSharp::CodeStatementPtr GetIterationReduction(std::int32_t k) const;
    // ((E[])(System.Array.CreateInstance(typeof(E), count))).
    static CodeExpressionPtr CreateArray(const CodeTypeReference& elementType,
                                         const CodeExpressionPtr& count);
    // if ((array.Length != count)) { throw new ...ModifiedArrayDimensionException(); }
    static CSharp::CodeStatementPtr ValidateArray(const CodeExpressionPtr& array,
                                                  const CodeExpressionPtr& count);
    // The element types of the R levels: level R - 1 holds E.
    static std::vector<CodeTypeReference> GetTypeReferences(const CodeTypeReference& elementType,
                                                            std::int32_t rank);

private:
    // The index that owns dimension k and k as its own dimension.
    std::pair<const AbstractIndex*, std::int32_t> Owner(std::int32_t k) const;
    LoopFrame Initiate(const CodeExpressionList& targets,
                       const std::vector<CodeTypeReference>& elementTypes, bool innermost) const;
};

// Dimensions counted from 0 with the given counts, below an optional parent.
class RangeIndex final : public AbstractIndex {
public:
    RangeIndex(std::vector<std::int32_t> counts,
               std::shared_ptr<const AbstractIndex> parent = nullptr);
    std::int32_t Rank() const override;
    const Computations::CompIndex* Parent() const override { return parent_.get(); }
    std::int32_t SubRank() const override { return static_cast<std::int32_t>(counts_.size()); }
    CodeExpressionPtr EvaluateSubStart(std::int32_t j) const override;
    CodeExpressionPtr EvaluateSubLast(std::int32_t j) const override;

private:
    std::vector<std::int32_t> counts_;
    std::shared_ptr<const AbstractIndex> parent_;
};

// The output arrays of a module instance, whose lengths are known only at
// run time: own dimension j ends at ((start + A.Length) - 1), A being the
// array that `array(j)` gives, indexed [0] j times.
class OutputParameterIndex final : public AbstractIndex {
public:
    OutputParameterIndex(std::vector<std::int32_t> starts,
                         std::function<CodeExpressionPtr(std::int32_t)> array,
                         std::shared_ptr<const AbstractIndex> parent, std::int32_t rank);
    std::int32_t Rank() const override { return rank_; }
    const Computations::CompIndex* Parent() const override { return parent_.get(); }
    std::int32_t SubRank() const override { return static_cast<std::int32_t>(starts_.size()); }
    CodeExpressionPtr EvaluateSubStart(std::int32_t j) const override;
    CodeExpressionPtr EvaluateSubLast(std::int32_t j) const override;

private:
    std::vector<std::int32_t> starts_;
    std::function<CodeExpressionPtr(std::int32_t)> array_;
    std::shared_ptr<const AbstractIndex> parent_;
    std::int32_t rank_;
};

// Declares the array types of extern module outputs; no loops over it.
class OutputParameterIndexDeclaration final : public AbstractIndex {
public:
    OutputParameterIndexDeclaration(std::vector<std::int32_t> starts, std::int32_t rank);
    std::int32_t Rank() const override { return rank_; }
    const Computations::CompIndex* Parent() const override { return nullptr; }
    std::int32_t SubRank() const override { return static_cast<std::int32_t>(starts_.size()); }
    CodeExpressionPtr EvaluateSubStart(std::int32_t j) const override;
    // Not supported.
    CodeExpressionPtr EvaluateSubLast(std::int32_t j) const override;

private:
    std::vector<std::int32_t> starts_;
    std::int32_t rank_;
};

// Declares the array types of extern module inputs; no loops over it.
class InputParameterIndexDeclaration final : public AbstractIndex {
public:
    explicit InputParameterIndexDeclaration(std::int32_t rank) : rank_(rank) {}
    std::int32_t Rank() const override { return rank_; }
    const Computations::CompIndex* Parent() const override { return nullptr; }
    std::int32_t SubRank() const override { return rank_; }
    // Not supported.
    CodeExpressionPtr EvaluateSubStart(std::int32_t j) const override;
    CodeExpressionPtr EvaluateSubLast(std::int32_t j) const override;

private:
    std::int32_t rank_;
};

}  // namespace Corvanta::Lang::Generators
