/*
 * Turns a random law in one of four forms into hidden units whose expressions do the drawing, and
 * prints such terms as language text. A value term looks at the unit's space when it is resolved:
 * it hands over to a block term, returns an error term, or asks for a finite or an iterant value.
 * Block and stream terms allocate a hidden unit themselves, add it to the inputs of the unit being
 * resolved and return a reference to it. The tables of names and texts are indexed by enum value,
 * with LawIndex and FormIndex guarding the lookups.
 */
#include "lang/terms/RandomTerms.h"

#include <atomic>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/exprs/RandomExprs.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/EntityTerms.h"

namespace Corvanta::Lang::Terms {

using Computations::CompLevel;

namespace {

// Rows here and in the three tables below follow the order of RandomLaw; a law added or moved in
// the enum must be added or moved in all four, and in streamCounters.
constexpr const char* lawNames[] = {"random",      "randomInt", "triangular", "normal",
                                    "exponential", "erlang",    "poisson",    "binomial"};
constexpr const char* lawClasses[] = {"Random",      "RandomInt", "Triangular", "Normal",
                                      "Exponential", "Erlang",    "Poisson",    "Binomial"};
constexpr const char* streamKinds[] = {"random",      "random-int", "triangular", "normal",
                                       "exponential", "erlang",     "poisson",    "binomial"};
// The text of each law in each form: value, parameter, stream, block.
constexpr const char* lawTexts[8][4] = {
    {"random (", "randomParam(", "Stream.random(", "random("},
    {"randomInt(", "randomIntParam(", "Stream.randomInt(", "randomInt("},
    {"triangular(", "triangularParam(", "Stream.triangular(", "triangular("},
    {"normal (", "normalParam(", "Stream.normal(", "normal("},
    {"exponential(", "exponentialParam(", "Stream.exponential(", "exponential("},
    {"erlang(", "erlangParam(", "Stream.erlang(", "erlang("},
    {"poisson (", "poissonParam(", "Stream.poisson(", "poisson("},
    {"binomial (", "binomialParam(", "Stream.binomial(", "binomial("},
};

// One counter for the eight block forms; one per law for the streams.
std::atomic<std::int64_t> blockCounter{1};
std::atomic<std::int64_t> streamCounters[8] = {1, 1, 1, 1, 1, 1, 1, 1};

// Turns a law into a table index. A number cast to the enum can lie outside 0 to 7, and the throw
// keeps it from reading past the arrays.
std::size_t LawIndex(RandomLaw law) {
    const auto i = static_cast<std::int32_t>(law);
    if (i < 0 || i > 7) throw Base::InvalidOperationException();
    return static_cast<std::size_t>(i);
}

std::size_t FormIndex(RandomForm form) {
    const auto i = static_cast<std::int32_t>(form);
    if (i < 0 || i > 3) throw Base::InvalidOperationException();
    return static_cast<std::size_t>(i);
}

// The separator goes before every item but the first, so an empty list gives an empty string.
std::string Join(const CompTermList& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + TextOf(items[i]);
    return out;
}

}  // namespace

std::size_t RandomArity(RandomLaw law) {
    switch (law) {
        case RandomLaw::Triangular:
            return 3;
        case RandomLaw::Exponential:
        case RandomLaw::Poisson:
            return 1;
        default:
            // Called only for its throw: a value outside the enum would otherwise be given two
            // operands like the ordinary laws.
            LawIndex(law);
            return 2;
    }
}

const char* RandomLawName(RandomLaw law) {
    return lawNames[LawIndex(law)];
}

// The opening text already holds the bracket. With operands a and b, the normal law gives "normal
// (a, b)" as a value but "normal(a, b)" as a block; the space is the only difference between the
// two texts.
std::string RandomText(RandomLaw law, RandomForm form, const CompTermList& operands) {
    return lawTexts[LawIndex(law)][FormIndex(form)] + Join(operands) + ")";
}

RandomLawTerm::RandomLawTerm(RandomLaw law, CompTermList operands)
    : law_(law), operands_(std::move(operands)) {
    // Tests the member, since the parameter has been moved from by now. RandomArity also rejects a
    // law outside the enum here, before a term can exist.
    if (operands_.size() != RandomArity(law))
        throw Base::ArgumentException("The " + std::string(RandomLawName(law)) + " law takes " +
                                      Base::FormatInt(static_cast<std::int64_t>(RandomArity(law))) +
                                      " operands");
}

// Law and form are looked up separately and joined: Erlang with Param gives "Erlang" +
// "ParamTerm".
std::string RandomLawTerm::ClassName() const {
    static const char* const forms[] = {"Term", "ParamTerm", "StreamTerm", "BlockTerm"};
    return std::string(lawClasses[LawIndex(law_)]) + forms[FormIndex(Form())];
}

// The seed reaches only the value form; for the other three it is dropped without an error.
CompTermPtr RandomLawTerm::Make(RandomLaw law, RandomForm form, CompTermList operands,
                                CompTermPtr seed) {
    switch (form) {
        case RandomForm::Value:
            return New<GeneratorTerm>(law, std::move(operands), std::move(seed));
        case RandomForm::Param:
            return New<GeneratorParamTerm>(law, std::move(operands));
        case RandomForm::Stream:
            return New<GeneratorStreamTerm>(law, std::move(operands));
        case RandomForm::Block:
            return New<GeneratorBlockTerm>(law, std::move(operands));
    }
    // Reached when the form is a number outside the enum, as each named form returns above.
    throw Base::InvalidOperationException();
}

// ---- random values ----------------------------------------------------------------------

std::string GeneratorTerm::ToString() const {
    // Builds the text without RandomText, because the seed must come before the closing bracket:
    // operands a and b with seed s give "normal (a, b, s)".
    std::string out = lawTexts[LawIndex(law_)][0] + Join(operands_);
    // The seed prints last, and only when present.
    if (seed_) out += ", " + seed_->ToString();
    return out + ")";
}

Computations::CompExprPtr GeneratorTerm::GetGenerator() const {
    return Exprs::RandomLawExpr::Make(law_, RandomForm::Value, operands_);
}

// Shared by the initial and the ordinary form. The space is examined at resolution, so the same
// term can resolve differently in different units.
CompTermPtr GeneratorTerm::ChooseByPlace(CompUnit& unit, bool initial) const {
    const Computations::CompSpace* space = unit.Space();
    // The transact test comes first, so a space that answers yes to both tests takes the block
    // form. The block term is resolved at once, and its hidden unit is allocated in this same
    // call.
    if (space->IsTransactSpace()) {
        CompTermPtr block = New<GeneratorBlockTerm>(law_, operands_);
        return initial ? block->GetInitial(unit) : block->GetResolvent(unit);
    }
    // The error is returned as a term, not thrown, so resolution of the unit goes on.
    if (space->IsNestedTransactSubSpace())
        return New<ErrorMessageTerm>("The " + std::string(RandomLawName(law_)) +
                                     " function can be used only on the top level of block "
                                     "computations");
    if (initial)
        return FiniteTerm::GetFinite(unit, Exprs::CompExpr::New<Exprs::InitExpr>(GetGenerator()));
    return IterantTerm::GetIterant(unit, GetGenerator());
}

CompTermPtr GeneratorTerm::GetInitial(CompUnit& unit) const {
    return ChooseByPlace(unit, true);
}
CompTermPtr GeneratorTerm::GetResolvent(CompUnit& unit) const {
    return ChooseByPlace(unit, false);
}

// ---- random parameters ------------------------------------------------------------------

Computations::CompExprPtr GeneratorParamTerm::GetGenerator() const {
    return Exprs::RandomLawExpr::Make(law_, RandomForm::Param, operands_);
}
// Initial and ordinary forms ask for the same parameter expression, unlike the value form, which
// wraps its initial draw in InitExpr.
CompTermPtr GeneratorParamTerm::GetInitial(CompUnit& unit) const {
    return ParamTerm::GetParam(unit, GetGenerator());
}
CompTermPtr GeneratorParamTerm::GetResolvent(CompUnit& unit) const {
    return ParamTerm::GetParam(unit, GetGenerator());
}

// ---- the block form ---------------------------------------------------------------------

Computations::CompExprPtr GeneratorBlockTerm::GetGenerator() const {
    return Exprs::RandomLawExpr::Make(law_, RandomForm::Block, operands_);
}

// The space is checked before a number is taken, so a failed call leaves the counter as it was.
CompUnit& GeneratorBlockTerm::Allocate(CompUnit& unit) const {
    auto* transact = dynamic_cast<Computations::TransactSpace*>(unit.Space());
    if (transact == nullptr) throw Base::InvalidOperationException();
    const std::int64_t n = Detail::Next(blockCounter);
    CompUnit& hidden =
        *transact->HiddenUnits().Allocate("(generator-block-" + Base::FormatInt(n) + ")");
    // Registers the hidden unit as an input of the unit that uses it; the returned reference alone
    // does not do this here.
    unit.Inputs().Add(hidden);
    return hidden;
}

// Allocates anew on each call: resolving one term twice gives two hidden units, each with its own
// generator expression.
CompTermPtr GeneratorBlockTerm::GetResolvent(CompUnit& unit) const {
    CompUnit& hidden = Allocate(unit);
    hidden.SetLevel(CompLevel::Iterant);
    hidden.SetRawExpr(GetGenerator());
    return New<ReferenceTerm>(&hidden);
}

// The hidden unit's expression refers to its initial twin and carries the InitExpr draw along. The
// caller gets a reference to the hidden unit, not to the twin.
CompTermPtr GeneratorBlockTerm::GetInitial(CompUnit& unit) const {
    CompUnit& hidden = Allocate(unit);
    CompUnit* twin = hidden.Initial();
    auto init = Exprs::CompExpr::New<Exprs::InitExpr>(GetGenerator());
    hidden.SetRawExpr(Exprs::CompExpr::New<Exprs::ReferenceExpr>(twin, std::move(init)));
    return New<ReferenceTerm>(&hidden);
}

std::int64_t GeneratorBlockTerm::PeekNextNumber() noexcept {
    return blockCounter.load();
}

// ---- streams ----------------------------------------------------------------------------

const char* GeneratorStreamTerm::SpaceKind(RandomLaw law) {
    return streamKinds[LawIndex(law)];
}

// Takes no stream number and leaves the operands unused, since the result is the empty stream
// whatever the law.
CompTermPtr GeneratorStreamTerm::GetInitial(CompUnit& unit) const {
    return EventTerm::Make(EventKind::EmptyStream)->GetInitial(unit);
}

CompTermPtr GeneratorStreamTerm::GetResolvent(CompUnit& unit) const {
    const std::int64_t n = Detail::Next(streamCounters[LawIndex(law_)]);
    // The number goes into the name of the space, as the unit inside is called "(value)" for every
    // stream. RandomInt with number 3 gives "(random-int-stream-3)".
    auto space = std::make_shared<Computations::DependentSpace>(
        unit.SpacePtr(),
        "(" + std::string(SpaceKind(law_)) + "-stream-" + Base::FormatInt(n) + ")");
    CompUnit& value = *space->HiddenUnits().Allocate("(value)");
    unit.Inputs().Add(value);
    value.SetLevel(CompLevel::Iterant);
    value.SetRawExpr(Exprs::RandomLawExpr::Make(law_, RandomForm::Stream, operands_));
    return New<ReferenceTerm>(&value);
}

// Checks the range itself and answers 0, because LawIndex would throw and an exception leaving a
// noexcept function ends the program.
std::int64_t GeneratorStreamTerm::PeekNextNumber(RandomLaw law) noexcept {
    const auto i = static_cast<std::int32_t>(law);
    if (i < 0 || i > 7) return 0;
    return streamCounters[i].load();
}

}  // namespace Corvanta::Lang::Terms
