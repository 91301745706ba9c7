#pragma once
// The resolved forms of arrays, vectors, ranges and instance references.
//
// A comprehension [ f(i) | i <- r ] resolved for a reader builds, through
// ArrayDescriptor::From, the spaces "(array-N)" > "(index)" > "(proxy)" >
// "(value)": one index unit per index variable in the index space (level 1,
// a range turned into an index), the element unit "(element)" in the
// indexed low space (whose expression is the item, standing for every
// element at once) and the result unit "(result)" in the high space.  A
// vector's hidden unit holds a VectorExpr, a range's three units
// "(start)", "(last)" and "(result)" a RangeDescriptor.
//
// A descriptor built for initial values stands for the initial twins of the
// units it allocated; the twin descriptor of a plain one is made on demand
// and holds the twins themselves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lang/computations/spaces/Spaces.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/exprs/CompExprs.h"
#include "lang/generators/AbstractIndex.h"
#include "lang/generators/ArrayGenerators.h"
#include "lang/terms/ArrayTerms.h"

namespace Corvanta::Lang::Exprs {

// ---- arrays ---------------------------------------------------------------------------

class ArrayDescriptor final : public std::enable_shared_from_this<ArrayDescriptor> {
public:
    class HighSpace;
    class IndexSpace;
    class ProxySpace;
    class LowSpace;
    class SubIndex;

    // Builds the spaces and units of one comprehension read by `reader`.
    static std::shared_ptr<ArrayDescriptor> From(CompUnit& reader, const CompTermPtr& item,
                                                 const Terms::CompTermList& ranges,
                                                 const std::vector<std::string>& names,
                                                 bool initial);

    bool IsInitial() const noexcept { return initial_; }
    // The twin descriptor (made once); the descriptor itself when initial.
    std::shared_ptr<ArrayDescriptor> Initial();
    // The descriptor whose twin this one is, or null.
    ArrayDescriptor* Owner() const noexcept { return owner_; }
    // The units (their twins for a descriptor built for initial values).
    const std::vector<CompUnit*>& IndexUnits() const noexcept { return indexUnits_; }
    CompUnit* Element() const noexcept { return element_; }
    CompUnit* Result() const noexcept { return result_; }
    // The index of the low space (of the element unit).
    const SubIndex* Index() const;
    // The comprehension again, with the encoded names of the index units.
    CompTermPtr ToTerm() const;
    static std::int64_t PeekNextNumber() noexcept;

private:
    ArrayDescriptor() = default;
    // The raw units as allocated (the own units of a descriptor made by
    // From; the twins of a twin descriptor).
    std::vector<CompUnit*> rawIndexUnits_;
    CompUnit* rawElement_ = nullptr;
    CompUnit* rawResult_ = nullptr;
    std::vector<CompUnit*> indexUnits_;
    CompUnit* element_ = nullptr;
    CompUnit* result_ = nullptr;
    bool initial_ = false;
    std::shared_ptr<ArrayDescriptor> twin_;
    ArrayDescriptor* owner_ = nullptr;
};

using ArrayDescriptorPtr = std::shared_ptr<ArrayDescriptor>;

// The index of the element unit's space: one dimension per index unit,
// below the index of the enclosing spaces; the bounds come from the ranges'
// evaluators.
class ArrayDescriptor::SubIndex final : public Generators::AbstractIndex {
public:
    SubIndex(const ArrayDescriptor& descriptor, const Computations::CompIndex* parent);
    std::int32_t Rank() const override;
    const Computations::CompIndex* Parent() const override { return parent_; }
    std::int32_t SubRank() const override;
    // The descriptor's result unit.
    const Computations::CompUnit* ArrayUnit() const override;
    // The index units.
    const Computations::CompUnitEnumeration& Units() const override { return units_; }
    Generators::CodeExpressionPtr EvaluateSubStart(std::int32_t j) const override;
    Generators::CodeExpressionPtr EvaluateSubLast(std::int32_t j) const override;

private:
    class UnitCollection final : public Computations::CompUnitEnumeration {
    public:
        explicit UnitCollection(const ArrayDescriptor& d) : d_(d) {}
        std::int32_t Count() const override;
        std::unique_ptr<Computations::CompUnitEnumerator> GetEnumerator() const override;

    private:
        const ArrayDescriptor& d_;
    };
    const Generators::RangeEvaluator& Range(std::int32_t j) const;

    const ArrayDescriptor& descriptor_;
    const Computations::CompIndex* parent_;
    UnitCollection units_;
    mutable Generators::CompEvaluatorPtr held_;
};

// The expression of the result unit: the array itself.
class ArrayExpr final : public Memberless<ComputationExpr> {
public:
    ArrayExpr(Key, ArrayDescriptorPtr descriptor) : descriptor_(std::move(descriptor)) {}
    const ArrayDescriptorPtr& Descriptor() const noexcept { return descriptor_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    // The initial twin takes the result unit's translation.
    bool HasInitialReTranslation() const override { return false; }
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override { return descriptor_->ToTerm(); }
    std::string ToString() const override { return "(.. the array accumulator ..)"; }
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    // The element unit generates the array; nothing here.

    // The expression of an index unit: the range of dimension k as an index.
    class Index;

private:
    ArrayDescriptorPtr descriptor_;
    mutable std::shared_ptr<const Computations::Types::ArrayType> type_;
};

class ArrayExpr::Index final : public ComputationExpr {
public:
    Index(Key, ArrayDescriptorPtr descriptor, CompTermPtr range, std::int32_t dimension)
        : descriptor_(std::move(descriptor)), range_(std::move(range)), dimension_(dimension) {}
    const ArrayDescriptorPtr& Descriptor() const noexcept { return descriptor_; }
    const CompTermPtr& Range() const noexcept { return range_; }
    std::int32_t Dimension() const noexcept { return dimension_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    // An index over the range's identity; Error unless the range is a range
    // and the index unit is computed at the initialisation (level 1).
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    // NotSupportedException.
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;
    // Only inside the loops: the plain form is InvalidOperationException.
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList&, int) const override {}
    void AddInitiatorTo(CodeStatementList&, int) const override {}
    void AddIteratorTo(CodeStatementList&, int, int) const override {}
    void AddCorrectorTo(CodeStatementList&, int) const override {}
    void AddValidatorTo(CodeStatementList&, int) const override {}

    // The range's evaluator as a range evaluator (the bounds of dimension k).
    Generators::CompEvaluatorPtr RangeEvaluator() const;

private:
    ArrayDescriptorPtr descriptor_;
    CompTermPtr range_;
    std::int32_t dimension_;
    mutable std::shared_ptr<const Computations::Types::IndexType> type_;
};

// ---- vectors --------------------------------------------------------------------------

// The expression of a vector's hidden unit "(value)".
class VectorExpr final : public ComputationExpr {
public:
    VectorExpr(Key, CompUnit* unit, std::shared_ptr<const Terms::VectorTerm> vector)
        : unit_(unit), vector_(std::move(vector)) {}
    CompUnit* Unit() const noexcept { return unit_; }
    const std::shared_ptr<const Terms::VectorTerm>& Vector() const noexcept { return vector_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override { return vector_->GetSignal(); }
    TranslationSim GetTranslation(const TranslationLookup& map) const override {
        return vector_->GetTranslation(map);
    }
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override { return vector_->ToString(); }
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    // The array field "var" N, created once and filled item by item.
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

private:
    CompUnit* unit_;
    std::shared_ptr<const Terms::VectorTerm> vector_;
    // The item statements of the export in progress.
    std::shared_ptr<Generators::VectorStatements> statements_ =
        std::make_shared<Generators::VectorStatements>();
};

// ---- ranges ---------------------------------------------------------------------------

class RangeDescriptor final : public std::enable_shared_from_this<RangeDescriptor> {
public:
    static std::shared_ptr<RangeDescriptor> From(CompUnit& reader, const CompTermPtr& first,
                                                 const CompTermPtr& last, bool initial);
    bool IsInitial() const noexcept { return initial_; }
    std::shared_ptr<RangeDescriptor> Initial();
    // The units (their twins for a descriptor built for initial values).
    CompUnit* Start() const noexcept { return start_; }
    CompUnit* Last() const noexcept { return last_; }
    CompUnit* Result() const noexcept { return result_; }
    CompTermPtr ToTerm() const;
    static std::int64_t PeekNextNumber() noexcept;

private:
    RangeDescriptor() = default;
    CompUnit* start_ = nullptr;
    CompUnit* last_ = nullptr;
    CompUnit* result_ = nullptr;
    bool initial_ = false;
    std::shared_ptr<RangeDescriptor> twin_;
    RangeDescriptor* owner_ = nullptr;
};

using RangeDescriptorPtr = std::shared_ptr<RangeDescriptor>;

// The expression of a range's result unit.  Each one owns a range type of
// its own, which is the identity that index variables over it carry.
class RangeExpr final : public ComputationExpr {
public:
    RangeExpr(Key, RangeDescriptorPtr descriptor);
    const RangeDescriptorPtr& Descriptor() const noexcept { return descriptor_; }
    const std::shared_ptr<const Computations::Types::RangeType>& Type() const noexcept {
        return type_;
    }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    // Integer bounds; Error for other bounds or inside an array element.
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override { return descriptor_->ToTerm(); }
    std::string ToString() const override { return "(.. the range accumulator ..)"; }
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    // The two integer fields of the bounds (RangeGenerator).
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

private:
    RangeDescriptorPtr descriptor_;
    std::shared_ptr<const Computations::Types::RangeType> type_;
};

// ---- instances ------------------------------------------------------------------------

// A unit whose value is another unit's value; the inner expression, when
// present, gives the initial form.
class InstanceExpr final : public Memberless<ComputationExpr> {
public:
    InstanceExpr(Key, CompUnit* target, Computations::CompExprPtr inner)
        : target_(target), inner_(std::move(inner)) {}
    CompUnit* Target() const noexcept { return target_; }
    const Computations::CompExprPtr& Inner() const noexcept { return inner_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;

private:
    CompUnit* target_;
    Computations::CompExprPtr inner_;
};

}  // namespace Corvanta::Lang::Exprs
