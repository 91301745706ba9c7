#include "lang/generators/ArrayGenerators.h"

#include <string>

#include "basis/base/Errors.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/generators/GenerationScope.h"
#include "lang/generators/ScalarGenerator.h"

namespace Corvanta::Lang::Generators {

using Computations::Types::ArrayType;
using Computations::Types::CompType;
using CSharp::CodeAccess;
using CSharp::CodeStatement;
using CSharp::CodeTypeMember;
using E = CSharp::CodeExpression;

// ---- ranges -------------------------------------------------------------------------------

namespace {

CodeExpressionPtr BoundField(const RangeBounds& range, const char* prefix) {
    return E::Field(E::This(), prefix + std::to_string(range.result.Number()) + "D");
}

CodeExpressionPtr Bound(const CompEvaluable& bound, const CodeExpressionList* index) {
    const CompEvaluatorPtr e = index ? bound.GetEvaluator(*index) : bound.GetEvaluator();
    return As<ScalarEvaluator>(*e).EvaluateInteger();
}

// The two assignments, for the element at `index` when there is one.
void AssignBounds(CodeStatementList& statements, const RangeBounds& range,
                  const CodeExpressionList* index) {
    const AbstractIndex* space = range.result.Index();
    auto target = [&](const char* prefix) {
        CodeExpressionPtr field = BoundField(range, prefix);
        return index ? space->ApplyIndex(*index, field) : field;
    };
    statements.push_back(CodeStatement::Assign(target("start"), Bound(range.start, index)));
    statements.push_back(CodeStatement::Assign(target("last"), Bound(range.last, index)));
}

}  // namespace

namespace RangeGenerator {

void AddDeclaratorTo(CSharp::CodeTypeMemberList& members, int, const RangeBounds& range) {
    CodeTypeReference type = CodeTypeReference::Int32();
    if (const AbstractIndex* index = range.result.Index()) type = index->ArrayType(type);
    for (const char* prefix : {"start", "last"})
        members.push_back(CodeTypeMember::Field(
            CodeAccess::Private, type, prefix + std::to_string(range.result.Number()) + "D"));
}

void AddInitiatorTo(CodeStatementList& statements, int, const RangeBounds& range) {
    const AbstractIndex* index = range.result.Index();
    if (index == nullptr) {
        AssignBounds(statements, range, nullptr);
        return;
    }
    auto frame = index->LoopInitiator({BoundField(range, "start"), BoundField(range, "last")},
                                      {CodeTypeReference::Int32(), CodeTypeReference::Int32()});
    AssignBounds(*frame.body, range, &frame.indices);
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}

void AddIteratorTo(CodeStatementList& statements, int, int phase, const RangeBounds& range) {
    if (phase != 0) return;
    const AbstractIndex* index = range.result.Index();
    if (index == nullptr) {
        AssignBounds(statements, range, nullptr);
        return;
    }
    auto frame = index->LoopIterator();
    AssignBounds(*frame.body, range, &frame.indices);
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}

void AddValidatorTo(CodeStatementList& statements, int, const RangeBounds& range) {
    const AbstractIndex* index = range.result.Index();
    if (index == nullptr) return;
    for (const char* prefix : {"start", "last"})
        for (auto& s : index->ValidateIndex(BoundField(range, prefix)))
            statements.push_back(std::move(s));
}

CodeExpressionPtr GetStartReference(const RangeBounds& range) {
    return BoundField(range, "start");
}
CodeExpressionPtr GetStartReference(const CodeExpressionList& index, const RangeBounds& range) {
    const AbstractIndex* space = range.result.Index();
    if (space == nullptr) throw Base::AssertionException("index != null");
    return space->ApplyIndex(index, BoundField(range, "start"));
}
CodeExpressionPtr GetLastReference(const RangeBounds& range) {
    return BoundField(range, "last");
}
CodeExpressionPtr GetLastReference(const CodeExpressionList& index, const RangeBounds& range) {
    const AbstractIndex* space = range.result.Index();
    if (space == nullptr) throw Base::AssertionException("index != null");
    return space->ApplyIndex(index, BoundField(range, "last"));
}

CodeExpressionPtr GetStartExpression(const RangeBounds& range, bool asReference) {
    return asReference ? GetStartReference(range) : Bound(range.start, nullptr);
}
CodeExpressionPtr GetStartExpression(const CodeExpressionList& index, const RangeBounds& range,
                                     bool asReference) {
    return asReference ? GetStartReference(index, range) : Bound(range.start, &index);
}
CodeExpressionPtr GetLastExpression(const RangeBounds& range, bool asReference) {
    return asReference ? GetLastReference(range) : Bound(range.last, nullptr);
}
CodeExpressionPtr GetLastExpression(const CodeExpressionList& index, const RangeBounds& range,
                                    bool asReference) {
    return asReference ? GetLastReference(index, range) : Bound(range.last, &index);
}

}  // namespace RangeGenerator

// ---- vectors ------------------------------------------------------------------------------

namespace {

CodeExpressionPtr VectorField(const GenUnit& unit) {
    return ScalarGenerator::GetField(unit);
}

const ArrayType& ArrayTypeOf(const GenUnit& unit) {
    const auto* a = dynamic_cast<const ArrayType*>(unit.Type());
    if (a == nullptr) throw Base::InvalidOperationException();
    return *a;
}

const CompType* ElementType(const GenUnit& unit) {
    const CompType* item = ArrayTypeOf(unit).Item().get();
    if (!CompType::IsScalar(item)) throw Base::InvalidOperationException();
    return item;
}

const AbstractIndex& ArrayIndex(const GenUnit& unit) {
    const auto* index = dynamic_cast<const AbstractIndex*>(ArrayTypeOf(unit).Index().get());
    if (index == nullptr) throw Base::AssertionException("index != null");
    return *index;
}

void AssignItems(CodeStatementList& statements, const GenUnit& unit, const VectorItems& vector,
                 const CodeExpressionList* spaceIndex) {
    const AbstractIndex& index = ArrayIndex(unit);
    const CompType* element = ElementType(unit);
    const std::vector<std::int32_t>& shape = vector.Shape();
    const std::size_t depth = shape.size();
    const std::size_t rank = static_cast<std::size_t>(index.Rank());
    if (depth == 0) throw Base::InvalidOperationException();
    CodeExpressionList arguments(rank);
    const std::size_t first = rank >= depth ? rank - depth : 0;
    if (spaceIndex)
        for (std::size_t k = 0; k < first && k < spaceIndex->size(); ++k)
            arguments[k] = (*spaceIndex)[k];
    for (std::int32_t count : shape)
        if (count <= 0) return;
    std::vector<std::int32_t> positions(depth, 0);
    // One field expression serves every item: the code model is immutable.
    const CodeExpressionPtr field = VectorField(unit);
    for (;;) {
        for (std::size_t k = 0; k < depth; ++k) arguments[first + k] = E::Int(positions[k]);
        const CompEvaluatorPtr item = vector.ItemEvaluator(positions, spaceIndex);
        auto value = ScalarGenerator::EvaluateScalar(As<ScalarEvaluator>(*item), element);
        statements.push_back(
            CodeStatement::Assign(index.ApplyIndex(arguments, field), std::move(value)));
        // The first depth varies fastest.
        std::size_t k = 0;
        while (k < depth && ++positions[k] == shape[k]) positions[k++] = 0;
        if (k == depth) break;
    }
}

}  // namespace

std::shared_ptr<const CodeStatementList> VectorStatements::Get(const GenUnit& unit,
                                                               const VectorItems& vector) {
    const std::uint64_t scope = GenerationScope::Current();
    std::lock_guard<std::mutex> guard(lock_);
    if (scope != 0 && scope == scope_)
        if (std::shared_ptr<const CodeStatementList> items = items_.lock()) return items;
    auto items = std::make_shared<CodeStatementList>();
    AssignItems(*items, unit, vector, nullptr);
    std::shared_ptr<const CodeStatementList> built = std::move(items);
    if (scope != 0) {
        GenerationScope::Keep(built);
        items_ = built;
        scope_ = scope;
    }
    return built;
}

namespace VectorGenerator {

CodeTypeReference GetPrototype(const GenUnit& unit) {
    return ScalarGenerator::GetPrototype(ElementType(unit));
}

CodeExpressionPtr GetField(const GenUnit& unit) {
    return ScalarGenerator::GetField(unit);
}

void AddDeclaratorTo(CSharp::CodeTypeMemberList& members, int, const GenUnit& unit) {
    members.push_back(CodeTypeMember::Field(CodeAccess::Private,
                                            ArrayIndex(unit).ArrayType(GetPrototype(unit)),
                                            ScalarGenerator::GetName(unit)));
}

void AddCreatorTo(CodeStatementList& statements, int, const GenUnit& unit) {
    for (auto& s : ArrayIndex(unit).LoopCreator(GetField(unit), GetPrototype(unit)))
        statements.push_back(std::move(s));
}

void AddEvaluatorTo(CodeStatementList& statements, int, const GenUnit& unit,
                    const VectorItems& vector, VectorStatements* shared) {
    const AbstractIndex* space = unit.Index();
    if (space == nullptr) {
        if (!shared) {
            AssignItems(statements, unit, vector, nullptr);
            return;
        }
        const std::shared_ptr<const CodeStatementList> items = shared->Get(unit, vector);
        statements.insert(statements.end(), items->begin(), items->end());
        return;
    }
    auto frame = space->LoopIterator();
    AssignItems(*frame.body, unit, vector, &frame.indices);
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}

CodeExpressionPtr EvaluateReference(const CodeExpressionList& indices, const GenUnit& unit) {
    return ArrayIndex(unit).ApplyIndex(indices, GetField(unit));
}

CodeExpressionPtr EvaluateDouble(const CodeExpressionList& indices, const GenUnit& unit) {
    const CompType* element = ElementType(unit);
    auto e = EvaluateReference(indices, unit);
    if (CompType::IsInteger(element)) return ScalarConvert::ToDouble(std::move(e));
    return e;
}

CodeExpressionPtr EvaluateInteger(const CodeExpressionList& indices, const GenUnit& unit) {
    const CompType* element = ElementType(unit);
    auto e = EvaluateReference(indices, unit);
    if (CompType::IsInteger(element) && !CompType::IsBoolean(element)) return e;
    return ScalarConvert::ToInteger(std::move(e));
}

CodeExpressionPtr EvaluateBoolean(const CodeExpressionList& indices, const GenUnit& unit) {
    const CompType* element = ElementType(unit);
    auto e = EvaluateReference(indices, unit);
    if (CompType::IsBoolean(element)) return e;
    return ScalarConvert::ToBoolean(std::move(e));
}

}  // namespace VectorGenerator

}  // namespace Corvanta::Lang::Generators
