#pragma once
// The eight random laws in their four forms: the random value (drawn anew
// at every integration time point), the random parameter (once per run),
// the random arrival stream (delays between arrivals follow the law) and the
// block form (drawn at every evaluation inside a block computation, which a
// random value becomes when it is resolved in a transact space).
//
// One class per form holds the law and exactly the law's operands in the
// law's order; the law's class name ("NormalTerm", "ErlangParamTerm",
// "PoissonStreamTerm", "BinomialBlockTerm") comes from ClassName.  A value
// term may also carry a seed (the compiler leaves it absent), which prints
// last and is used nowhere else.  The work is done by the expressions that
// resolution installs in hidden units (lang/exprs/RandomExprs.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "lang/computations/CompExpr.h"
#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

enum class RandomLaw : std::int32_t {
    Random,
    RandomInt,
    Triangular,
    Normal,
    Exponential,
    Erlang,
    Poisson,
    Binomial,
};
// Value forms hold a seed first (absent as compiled); the others do not.
enum class RandomForm : std::int32_t { Value, Param, Stream, Block };

// The number of operands of a law: 3 for the triangular law, 1 for the
// exponential and the Poisson laws, 2 for the others.
std::size_t RandomArity(RandomLaw law);
// "random", "randomInt", "triangular", "normal", "exponential", "erlang",
// "poisson", "binomial"; InvalidOperationException outside the eight.
const char* RandomLawName(RandomLaw law);
// The language text of a law in a form over the operands' texts.
std::string RandomText(RandomLaw law, RandomForm form, const CompTermList& operands);

class RandomLawTerm : public PrecompiledTerm {
public:
    RandomLaw Law() const noexcept { return law_; }
    virtual RandomForm Form() const noexcept = 0;
    const CompTermList& Operands() const noexcept { return operands_; }
    // "NormalTerm", "NormalParamTerm", "NormalStreamTerm", "NormalBlockTerm".
    std::string ClassName() const;
    std::string ToString() const override { return RandomText(law_, Form(), operands_); }

    // The term of the law in the form; ArgumentException when the operand
    // count is not the law's.
    static CompTermPtr Make(RandomLaw law, RandomForm form, CompTermList operands,
                            CompTermPtr seed = nullptr);

protected:
    RandomLawTerm(RandomLaw law, CompTermList operands);
    RandomLaw law_;
    CompTermList operands_;
};

// normal (μ, ν) and its siblings in an ordinary equation.
class GeneratorTerm final : public RandomLawTerm {
public:
    GeneratorTerm(Key, RandomLaw law, CompTermList operands, CompTermPtr seed)
        : RandomLawTerm(law, std::move(operands)), seed_(std::move(seed)) {}
    TermKind Kind() const noexcept override { return TermKind::RandomValue; }
    RandomForm Form() const noexcept override { return RandomForm::Value; }
    const CompTermPtr& Seed() const noexcept { return seed_; }
    std::string ToString() const override;
    // In a transact space the block form; in a space nested below one the
    // law's error term; elsewhere a hidden "(iterant-N)" value, and for the
    // initial form a "(finite-N)" value over the initial draw.
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    // The law's value expression over the operands, without unit.
    Computations::CompExprPtr GetGenerator() const;

private:
    CompTermPtr ChooseByPlace(CompUnit& unit, bool initial) const;
    CompTermPtr seed_;
};

// normalParam(μ, ν) and its siblings: a hidden "(param-N)" value in every
// kind of space.
class GeneratorParamTerm final : public RandomLawTerm {
public:
    GeneratorParamTerm(Key, RandomLaw law, CompTermList operands)
        : RandomLawTerm(law, std::move(operands)) {}
    TermKind Kind() const noexcept override { return TermKind::RandomParam; }
    RandomForm Form() const noexcept override { return RandomForm::Param; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetGenerator() const;
};

// The block form: a hidden "(generator-block-N)" unit of the transact space;
// one counter for all eight laws.
class GeneratorBlockTerm final : public RandomLawTerm {
public:
    GeneratorBlockTerm(Key, RandomLaw law, CompTermList operands)
        : RandomLawTerm(law, std::move(operands)) {}
    TermKind Kind() const noexcept override { return TermKind::RandomBlock; }
    RandomForm Form() const noexcept override { return RandomForm::Block; }
    // InvalidOperationException (no message) outside a transact space.
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetGenerator() const;
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompUnit& Allocate(CompUnit& unit) const;
};

// Stream.normal(μ, ν) and its siblings over constant operands: a hidden
// "(" kind "-stream-N)" value, one counter per law; its initial form is the
// empty stream.
class GeneratorStreamTerm final : public RandomLawTerm {
public:
    GeneratorStreamTerm(Key, RandomLaw law, CompTermList operands)
        : RandomLawTerm(law, std::move(operands)) {}
    TermKind Kind() const noexcept override { return TermKind::RandomStream; }
    RandomForm Form() const noexcept override { return RandomForm::Stream; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    // "random", "random-int", "triangular", "normal", ...
    static const char* SpaceKind(RandomLaw law);
    static std::int64_t PeekNextNumber(RandomLaw law) noexcept;
};

}  // namespace Corvanta::Lang::Terms
