#pragma once
// The generated code of ranges and literal vectors.
//
// A range keeps its bounds in the integer fields "start" N "D" and "last" N
// "D" of the process class (N the number of its result unit), set at the
// initialisation and refreshed in phase 0 of every step.  A vector keeps its
// items in one jagged array field "var" N, whose index spans the dimensions
// of the unit's space followed by those of the literal; every item is
// assigned by position, the first depth varying fastest.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "lang/csharp/CodeModel.h"
#include "lang/generators/Evaluators.h"
#include "lang/generators/GenUnit.h"

namespace Corvanta::Lang::Generators {

// The bounds of a range: its result unit and the resolved expressions of
// its start and last units.
struct RangeBounds {
    const GenUnit& result;
    const CompEvaluable& start;
    const CompEvaluable& last;
};

namespace RangeGenerator {
void AddDeclaratorTo(CSharp::CodeTypeMemberList& members, int method, const RangeBounds& range);
void AddInitiatorTo(CodeStatementList& statements, int method, const RangeBounds& range);
// Phase 0 only.
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const RangeBounds& range);
// The index's checks of both fields in an index space; nothing otherwise.
void AddValidatorTo(CodeStatementList& statements, int method, const RangeBounds& range);
CodeExpressionPtr GetStartReference(const RangeBounds& range);
CodeExpressionPtr GetStartReference(const CodeExpressionList& index, const RangeBounds& range);
CodeExpressionPtr GetLastReference(const RangeBounds& range);
CodeExpressionPtr GetLastReference(const CodeExpressionList& index, const RangeBounds& range);
// The field with asReference, else the bound's expression evaluated afresh.
CodeExpressionPtr GetStartExpression(const RangeBounds& range, bool asReference);
CodeExpressionPtr GetStartExpression(const CodeExpressionList& index, const RangeBounds& range,
                                     bool asReference);
CodeExpressionPtr GetLastExpression(const RangeBounds& range, bool asReference);
CodeExpressionPtr GetLastExpression(const CodeExpressionList& index, const RangeBounds& range,
                                    bool asReference);
}  // namespace RangeGenerator

// The items of a literal vector, as the generator reads them.
class VectorItems {
public:
    virtual ~VectorItems() = default;
    // The item count at each depth, outermost first.
    virtual const std::vector<std::int32_t>& Shape() const = 0;
    // The evaluator of the item at the positions (one per depth), for the
    // element of the enclosing index space when `index` is given.
    virtual CompEvaluatorPtr ItemEvaluator(const std::vector<std::int32_t>& positions,
                                           const CodeExpressionList* index) const = 0;
};

// The item statements of one vector outside an index space, built once per
// export (GenerationScope) and shared by every method that fills the
// vector, so that a vector of many items costs its statements once rather
// than once per method and phase.  The printer only reads them.
class VectorStatements {
public:
    std::shared_ptr<const CodeStatementList> Get(const GenUnit& unit, const VectorItems& vector);

private:
    std::mutex lock_;
    std::uint64_t scope_ = 0;
    // Held by the export that built them, so that nothing stays once it ends.
    std::weak_ptr<const CodeStatementList> items_;
};

namespace VectorGenerator {
// bool, int or double by the element type of the unit's array type;
// InvalidOperationException for any other.
CodeTypeReference GetPrototype(const GenUnit& unit);
void AddDeclaratorTo(CSharp::CodeTypeMemberList& members, int method, const GenUnit& unit);
void AddCreatorTo(CodeStatementList& statements, int method, const GenUnit& unit);
// `shared` (when given) keeps the item statements for the export.
void AddEvaluatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    const VectorItems& vector, VectorStatements* shared = nullptr);
// this.varN
CodeExpressionPtr GetField(const GenUnit& unit);
// The element at the indices ("index != null" when the type has no index).
CodeExpressionPtr EvaluateReference(const CodeExpressionList& indices, const GenUnit& unit);
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& indices, const GenUnit& unit);
CodeExpressionPtr EvaluateInteger(const CodeExpressionList& indices, const GenUnit& unit);
CodeExpressionPtr EvaluateBoolean(const CodeExpressionList& indices, const GenUnit& unit);
}  // namespace VectorGenerator

}  // namespace Corvanta::Lang::Generators
