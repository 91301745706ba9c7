#pragma once
// The process blocks of the language: blocks that take a transact and pass
// it on, chains that never hand it back, and the run action that feeds the
// transacts of a generator block into a chain; the transact barrier and the
// chain requirement; the generator blocks by stream and by signal.
//
// A block term resolves by moving the block into the "(value)" unit of a new
// hidden space (a transact space for most blocks, so that the operands read
// the attributes and the time of the transact being processed), whose
// expression (lang/exprs/BlockExprs.h) types, translates and generates it.
// One table-driven class holds the 27 blocks and the queue block; ClassName
// gives the block's class name ("AdvanceBlockTerm").
#include <cstdint>
#include <optional>
#include <string>

#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

enum class BlockKind : std::int32_t {
    Advance,            // delay
    Assemble,           // count
    Assign,             // value; attribute name
    AssignReference,    // reference, value
    Await,              // signal; optional attribute prefix
    Compose,            // block, block or chain
    Depart,             // queue, decrement
    Enter,              // storage, decrement
    Gather,             // count
    Identity,           //
    Leave,              // storage, increment
    Link,               // link chain
    LinkByPriority,     // link chain, priority
    MatchChain,         // match chain
    Preempt,            // facility, priority mode, removal mode, optional chain; attribute with it
    Priority,           // priority
    Release,            // facility
    Return,             // facility
    Run,                // generator block, chain
    Seize,              // facility
    Select,             // condition, chain, chain
    Split,              // count, chain
    Terminate,          //
    Transfer,           // chain
    Unlink,             // link chain, chain
    UnlinkByPredicate,  // link chain, chain, predicate
    UnlinkN,            // link chain, chain, count
    Queue,              // queue, increment
};

class BlockTerm final : public PrecompiledTerm {
public:
    BlockTerm(Key, BlockKind block, CompTermList operands, std::optional<std::string> attribute);
    // ArgumentException when the operand count is not the block's.
    static CompTermPtr Make(BlockKind block, CompTermList operands = {},
                            std::optional<std::string> attribute = std::nullopt);

    TermKind Kind() const noexcept override { return TermKind::Block; }
    BlockKind Block() const noexcept { return block_; }
    const CompTermList& Operands() const noexcept { return operands_; }
    const CompTermPtr& Operand(std::size_t i) const;
    const std::optional<std::string>& Attribute() const noexcept { return attribute_; }
    std::string ClassName() const;
    std::string ToString() const override;

    // A new hidden space (or several) with the block's expression.
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    // The identity block, the terminate block for the chains, or for the
    // composition and the run their own form over the operands' initial
    // values.
    CompTermPtr GetInitial(CompUnit& unit) const override;
    static std::int64_t PeekNextNumber(BlockKind block) noexcept;
    // The text of a block over operand texts.
    static std::string Text(BlockKind block, const CompTermList& operands,
                            const std::optional<std::string>& attribute);

private:
    CompTermPtr ResolveChainBlock(CompUnit& unit) const;
    BlockKind block_;
    CompTermList operands_;
    std::optional<std::string> attribute_;
};

// transactBarrier(b): the chain resolved in an ordinary hidden space
// "(transact-barrier-N)" below the unit's space.
class TransactBarrierTerm final : public PrecompiledTerm {
public:
    TransactBarrierTerm(Key, CompTermPtr chain) : chain_(std::move(chain)) {}
    TermKind Kind() const noexcept override { return TermKind::TransactBarrier; }
    const CompTermPtr& Chain() const noexcept { return chain_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override { return "transactBarrier(" + TextOf(chain_) + ")"; }
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermPtr chain_;
};

// requireBlockChain(b): b itself, with the error type unless b is a chain.
class RequireBlockChainTerm final : public ComputationTerm {
public:
    RequireBlockChainTerm(Key, CompTermPtr chain) : chain_(std::move(chain)) {}
    TermKind Kind() const noexcept override { return TermKind::RequireBlockChain; }
    const CompTermPtr& Chain() const noexcept { return chain_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override { return "requireBlockChain(" + TextOf(chain_) + ")"; }

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    CompTermPtr chain_;
};

// BlockGenerator.byStream (s) and BlockGenerator.bySignal (s): computation
// terms that resolve to themselves over the resolved operand.
class SourceGeneratorBlockTerm final : public ComputationTerm {
public:
    SourceGeneratorBlockTerm(Key, bool bySignal, CompTermPtr source)
        : bySignal_(bySignal), source_(std::move(source)) {}
    TermKind Kind() const noexcept override { return TermKind::GeneratorBlock; }
    bool BySignal() const noexcept { return bySignal_; }
    const CompTermPtr& Source() const noexcept { return source_; }
    // "StreamGeneratorBlockTerm" or "SignalGeneratorBlockTerm".
    std::string ClassName() const;
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    bool bySignal_;
    CompTermPtr source_;
};

}  // namespace Corvanta::Lang::Terms
