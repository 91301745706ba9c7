#pragma once
// The expressions of the process blocks' value units: typed from the
// operands, translated into blocks of the simulation library through the
// option layer, and evaluated into the C# code of the block.  A block adds
// no member to a generated model: its code is inlined where it is used.
//
// BlockExpr holds the operand terms of the blocks with one hidden space;
// ChainBlockExpr holds the hidden units of the split, transfer and unlink
// blocks, whose target chain is looked up lazily, when the block runs, so
// that a chain may lead back into the block that sends to it.
#include <optional>
#include <string>

#include "lang/exprs/CompExprs.h"
#include "lang/terms/BlockTerms.h"

namespace Corvanta::Lang::Exprs {

using Terms::BlockKind;

class BlockExpr final : public Memberless<ComputationExpr> {
public:
    BlockExpr(Key, CompUnit* unit, BlockKind block, Terms::CompTermList operands,
              std::optional<std::string> attribute)
        : unit_(unit),
          block_(block),
          operands_(std::move(operands)),
          attribute_(std::move(attribute)) {}
    static CompExprPtr Make(BlockKind block, Terms::CompTermList operands = {},
                            std::optional<std::string> attribute = std::nullopt);
    CompUnit* Unit() const noexcept { return unit_; }
    BlockKind Block() const noexcept { return block_; }
    const Terms::CompTermList& Operands() const noexcept { return operands_; }
    const std::optional<std::string>& Attribute() const noexcept { return attribute_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    // The identity block, the terminate block for the chains; a composition
    // or a run over the operands' initial forms.
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;

private:
    CompUnit* unit_;
    BlockKind block_;
    Terms::CompTermList operands_;
    std::optional<std::string> attribute_;
};

// The value unit of a split, transfer or unlink block with its hidden units.
class ChainBlockExpr final : public Memberless<ComputationExpr> {
public:
    struct Units {
        CompUnit* value = nullptr;
        CompUnit* linkChain = nullptr;  // unlink blocks
        CompUnit* block = nullptr;
        CompUnit* extra = nullptr;  // the predicate or the count of an unlink block
        CompUnit* entity = nullptr;
    };
    ChainBlockExpr(Key, BlockKind block, Units units, CompTermPtr count)
        : block_(block), units_(units), count_(std::move(count)) {}
    BlockKind Block() const noexcept { return block_; }
    const Units& HiddenUnits() const noexcept { return units_; }
    // The split block's count term.
    const CompTermPtr& Count() const noexcept { return count_; }

    // Only for its own value unit ("unit == value").
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    // The value unit's text, or "split-block.." and the like while its
    // counter is 0.
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;

private:
    BlockKind block_;
    Units units_;
    CompTermPtr count_;
};

// The entity unit that ties a chain block's hidden units together: the
// entity type, no translation, no evaluator.
class ChainEntityExpr final : public Memberless<UnevaluableExpr> {
public:
    ChainEntityExpr(Key, std::shared_ptr<const ChainBlockExpr> block) : block_(std::move(block)) {}
    // InvalidOperationException.
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    // NotSupportedException.
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

private:
    std::shared_ptr<const ChainBlockExpr> block_;
};

// The barrier's unit: everything is its chain's.
class TransactBarrierExpr final : public Memberless<ComputationExpr> {
public:
    TransactBarrierExpr(Key, CompUnit* unit, CompTermPtr chain)
        : unit_(unit), chain_(std::move(chain)) {}
    const CompTermPtr& Chain() const noexcept { return chain_; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override { return chain_->GetSignal(); }
    TranslationSim GetTranslation(const TranslationLookup& map) const override {
        return chain_->GetTranslation(map);
    }
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override {
        return "transactBarrier(" + Terms::TextOf(chain_) + ")";
    }
    CompEvaluatorPtr GetEvaluator() const override { return chain_->GetEvaluator(); }
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override {
        return chain_->GetEvaluator(index);
    }

private:
    CompUnit* unit_;
    CompTermPtr chain_;
};

}  // namespace Corvanta::Lang::Exprs
