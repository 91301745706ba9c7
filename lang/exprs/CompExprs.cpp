/*
 * Carries a unit's expression from its raw form to an interpreter translation. The factory makes
 * raw expressions without a unit; GetResolvent binds one to a unit, and GetInitial derives the
 * form that the unit's initial twin computes. Expressions are held as const, so both steps hand
 * back a new object or the same one and never alter an existing one. Resolving does have a side
 * effect on units: references record their target among the reader's inputs. GetUnitTranslation
 * comes last, since it needs the unit's resolved expression, and it decides whether a twin
 * translates through its own expression or its owner's.
 */
#include "lang/exprs/CompExprs.h"

#include "basis/base/Errors.h"
#include "lang/computations/CompIndex.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/CompUnitNames.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/terms/CoreTerms.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/builtins/InitialAndConditional.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Exprs {

namespace Types = Computations::Types;
namespace TO = Translations::TranslationOptionModule;
using Computations::CompDimension;
using Computations::CompLevel;
using Terms::CompTerm;

namespace {

// Lifts a fixed option into a translation that needs no lookup of other units, which is why the
// time and run expressions ignore their map.
TranslationSim Constant(const TranslationOption& o) {
    return TranslationSim::From(o);
}

// Decides whether the reader may refer to the target. A target without an index can be read from
// everywhere in the same system; an indexed one only from a space whose index chain contains its
// index.
void CheckReference(CompUnit& target, CompUnit& reader) {
    if (target.System() != reader.System())
        throw Base::ArgumentException("The system of equations must be the same");
    const Computations::CompIndex* t = target.Space()->Index();
    if (!t) return;
    // Walks outwards from the reader's own index. With a target in index A and a reader in index B
    // whose parent is A, B fails to match, then A matches. A reader without an index skips the
    // loop and is rejected.
    for (const Computations::CompIndex* r = reader.Space()->Index(); r; r = r->Parent())
        if (r == t || r->Equals(t)) return;
    throw Base::ArgumentException("The reference index is invalid");
}

// For callers that need the language's interface and cannot go on without it; a null or foreign
// expression fails the assertion.
CompExprPtr Checked(const Computations::CompExprPtr& expr) {
    auto e = AsExpr(expr);
    CORVANTA_ASSERT(e != nullptr);
    return e;
}

}  // namespace

// ---- branches ------------------------------------------------------------------------

std::optional<CompParameter> PrecompiledExpr::GetParameter() const {
    throw Base::NotSupportedException();
}
CompSignal PrecompiledExpr::GetSignal() const {
    throw Base::NotSupportedException();
}
TranslationSim PrecompiledExpr::GetTranslation(const TranslationLookup&) const {
    throw Base::NotSupportedException();
}

// ---- term expressions -----------------------------------------------------------------

Computations::CompExprPtr TermExpr::GetResolvent(CompUnit& unit) const {
    // The term is resolved for this unit and the result goes into a new expression, so the raw one
    // can be resolved again for other units.
    CompTermPtr resolved = term_->GetResolvent(unit);
    if (unit.Level() == CompLevel::Constant) return New<ConstantExpr>(&unit, std::move(resolved));
    return New<TermExpr>(&unit, std::move(resolved));
}

// The initial form is a ConstantExpr whatever the twin's level is, unlike GetResolvent, which
// chooses by level.
Computations::CompExprPtr TermExpr::GetInitial(CompUnit& twin) const {
    CompTermPtr resolved = term_->GetInitial(twin);
    return New<ConstantExpr>(&twin, std::move(resolved));
}

std::optional<CompParameter> TermExpr::GetParameter() const {
    return term_->GetParameter();
}
CompSignal TermExpr::GetSignal() const {
    return term_->GetSignal();
}
TranslationSim TermExpr::GetTranslation(const TranslationLookup& map) const {
    return term_->GetTranslation(map);
}
std::string TermExpr::ToString() const {
    return Terms::TextOf(term_);
}

Computations::CompExprPtr ConstantExpr::GetResolvent(CompUnit& unit) const {
    CompTermPtr resolved = term_->GetResolvent(unit);
    return New<ConstantExpr>(&unit, std::move(resolved));
}
// Uses the term's GetResolvent where TermExpr uses GetInitial: a constant term is only bound to
// the twin, not converted to an initial form.
Computations::CompExprPtr ConstantExpr::GetInitial(CompUnit& twin) const {
    CompTermPtr resolved = term_->GetResolvent(twin);
    return New<ConstantExpr>(&twin, std::move(resolved));
}
std::string ConstantExpr::ToString() const {
    return "const (" + Terms::TextOf(term_) + ")";
}
// Marks the term as constant, so the constant level stays visible in the term that ToTerm gives;
// TermExpr returns the bare term.
CompTermPtr ConstantExpr::ToLangTerm() const {
    return CompTerm::New<Terms::ConstantTerm>(term_);
}

// ---- references -------------------------------------------------------------------------

Computations::CompExprPtr ReferenceExpr::GetResolvent(CompUnit& unit) const {
    // Checked before the input is added, so a rejected reference leaves the unit's inputs
    // untouched.
    CheckReference(*target_, unit);
    unit.Inputs().Add(*target_);
    // The reference keeps no reading unit, so the same object serves every reader and no copy is
    // needed.
    return Self();
}

Computations::CompExprPtr ReferenceExpr::GetInitial(CompUnit& twin) const {
    CheckReference(*target_, twin);
    // The inner expression is already what the twin computes, hence GetResolvent and not
    // GetInitial. The target is not added as an input here; the inner expression registers
    // whatever it reads.
    if (inner_) return inner_->GetResolvent(twin);
    // Without an inner expression the initial value is the target's own initial value, so the twin
    // depends on the target's twin. If the target is its own twin, this reference already points
    // to the right unit and is reused.
    CompUnit* targetTwin = target_->Initial();
    twin.Inputs().Add(*targetTwin);
    if (targetTwin == target_) return Self();
    return New<ReferenceExpr>(targetTwin, nullptr);
}

CompSignal ReferenceExpr::GetSignal() const {
    return target_->Signal();
}
TranslationSim ReferenceExpr::GetTranslation(const TranslationLookup& map) const {
    return map.Find(*target_);
}
CompTermPtr ReferenceExpr::ToLangTerm() const {
    return CompTerm::New<Terms::ReferenceTerm>(target_);
}
std::string ReferenceExpr::ToString() const {
    std::string out = "reference (" + target_->ToStringBuilder();
    if (inner_) out += ", " + inner_->ToString();
    return out + ")";
}

// Resolving takes the initial form of the wrapped expression for the unit, so the wrapper vanishes
// and no InitExpr is bound to a unit. GetInitial gives the same result, since the initial form of
// an initial form adds nothing.
Computations::CompExprPtr InitExpr::GetResolvent(CompUnit& unit) const {
    return expr_->GetInitial(unit);
}
Computations::CompExprPtr InitExpr::GetInitial(CompUnit& twin) const {
    return expr_->GetInitial(twin);
}
CompTermPtr InitExpr::ToLangTerm() const {
    CompTermPtr inner = Checked(expr_)->ToLangTerm();
    return CompTerm::New<Terms::InitTerm>(std::move(inner));
}
std::string InitExpr::ToString() const {
    return "init (" + (expr_ ? expr_->ToString() : "") + ")";
}

// ---- results ----------------------------------------------------------------------------

Computations::CompExprPtr ResultExpr::GetResolvent(CompUnit& unit) const {
    CompTermPtr resolved = term_->GetResolvent(unit);
    return New<ResultExpr>(&unit, std::move(resolved),
                           Computations::ResultSpaces::Find(unit.Space()));
}
// The null result space means that the twin's expression has no result field; only the resolved
// expression looks one up, from the unit's space.
Computations::CompExprPtr ResultExpr::GetInitial(CompUnit& twin) const {
    CompTermPtr resolved = term_->GetInitial(twin);
    return New<ResultExpr>(&twin, std::move(resolved), nullptr);
}
CompSignal ResultExpr::GetSignal() const {
    return term_->GetSignal();
}
TranslationSim ResultExpr::GetTranslation(const TranslationLookup& map) const {
    return term_->GetTranslation(map);
}
CompTermPtr ResultExpr::ToLangTerm() const {
    // A unit that is its own initial twin reads as init(result(const(term))), nested from the
    // inside out; a raw expression or an ordinary unit reads as result(term).
    if (unit_ && unit_->InitialOrNull() == unit_) {
        CompTermPtr constant = CompTerm::New<Terms::ConstantTerm>(term_);
        CompTermPtr result = CompTerm::New<Terms::ResultTerm>(std::move(constant));
        return CompTerm::New<Terms::InitTerm>(std::move(result));
    }
    return CompTerm::New<Terms::ResultTerm>(term_);
}
std::string ResultExpr::ToString() const {
    return "result(" + Terms::TextOf(term_) + ")";
}

// ---- time and run -----------------------------------------------------------------------

Computations::CompExprPtr TimeExpr::GetResolvent(CompUnit& unit) const {
    return New<TimeExpr>(&unit);
}
// Time begins at the start time, so the twin gets an ordinary term that reads that unit of the
// root domain. Resolving the term in the twin binds the read to it; the start time unit must exist
// by then.
Computations::CompExprPtr TimeExpr::GetInitial(CompUnit& twin) const {
    CompUnit* starttime =
        twin.System()->RootDomain().Space().Units().Item(Computations::CompUnitNames::StartTime);
    CORVANTA_ASSERT(starttime != nullptr);
    CompTermPtr read = CompTerm::New<Terms::InstanceTerm>(starttime);
    CompTermPtr resolved = read->GetResolvent(twin);
    return New<TermExpr>(&twin, std::move(resolved));
}
CompSignal TimeExpr::GetSignal() const {
    return CompSignal(Types::CompType::Double(), CompDimension::Time());
}
TranslationSim TimeExpr::GetTranslation(const TranslationLookup&) const {
    return Constant(TO::Time());
}
CompTermPtr TimeExpr::ToLangTerm() const {
    // Wraps a fresh unbound TimeExpr, so the term carries no tie to this expression's unit.
    return CompTerm::New<Terms::IterantTerm>(New<TimeExpr>(nullptr));
}

Computations::CompExprPtr RunIndexExpr::GetResolvent(CompUnit& unit) const {
    return New<RunIndexExpr>(&unit);
}
// The run index has no separate initial form: the twin gets the same expression, bound to itself.
// RunCountExpr does likewise.
Computations::CompExprPtr RunIndexExpr::GetInitial(CompUnit& twin) const {
    return New<RunIndexExpr>(&twin);
}
CompSignal RunIndexExpr::GetSignal() const {
    return CompSignal(Types::CompType::DiscreteInteger(), CompDimension::Undefined());
}
TranslationSim RunIndexExpr::GetTranslation(const TranslationLookup&) const {
    return Constant(TO::RunIndex());
}
CompTermPtr RunIndexExpr::ToLangTerm() const {
    return CompTerm::New<Terms::RunIndexTerm>();
}

Computations::CompExprPtr RunCountExpr::GetResolvent(CompUnit& unit) const {
    return New<RunCountExpr>(&unit);
}
Computations::CompExprPtr RunCountExpr::GetInitial(CompUnit& twin) const {
    return New<RunCountExpr>(&twin);
}
CompSignal RunCountExpr::GetSignal() const {
    return CompSignal(Types::CompType::DiscreteInteger(), CompDimension::Undefined());
}
TranslationSim RunCountExpr::GetTranslation(const TranslationLookup&) const {
    return Constant(TO::RunCount());
}
CompTermPtr RunCountExpr::ToLangTerm() const {
    return CompTerm::New<Terms::RunCountTerm>();
}

// ---- seams ----------------------------------------------------------------------------------

CompExprPtr AsExpr(const Computations::CompExprPtr& expr) {
    // Gives null both for a null argument and for an expression that is not the language's own, so
    // callers must test the result.
    return std::dynamic_pointer_cast<const CompExpr>(expr);
}

TranslationSim GetUnitTranslation(CompUnit& unit, const TranslationLookup& map) {
    CompExprPtr expr = AsExpr(unit.Expr());
    if (!expr)
        throw Translations::TranslationException("Unit " + unit.ToString() + " has no expression.");
    CompUnit* owner = unit.InitialOwner();
    // True only for a twin separate from its owner. A unit that is its own initial form has no
    // other owner and is translated plainly, without the Init mapping.
    const bool twin = owner && owner != &unit && unit.InitialOrNull() == &unit;
    if (!twin) return expr->GetTranslation(map);
    // The owner's translation is reused unless the twin's expression handles its initial form
    // itself, or the owner has no expression or only a reference. A referencing owner as a rule
    // points back to its twin, so looking it up would lead round in a circle.
    const bool reuseOwner =
        !expr->HasInitialReTranslation() && owner->Expr() && !owner->Expr()->IsReferenceExpr();
    TranslationSim t = reuseOwner ? map.Find(*owner) : expr->GetTranslation(map);
    // Either way each option is wrapped in Init. For an owner computing a term, the twin becomes
    // the Init of the owner's looked-up translation.
    return Simulation::Zelmora::SimulationModule::Map(
        [](const TranslationOption& o) { return TO::Init(o); }, std::move(t));
}

Computations::CompExprPtr ExprFactory::MakeInitExpr(const Computations::CompExprPtr& raw) const {
    return CompExpr::New<InitExpr>(raw);
}

Computations::CompExprPtr ExprFactory::MakeTermExpr(const Computations::CompTermPtr& term,
                                                    bool direct) const {
    CompTermPtr t = Terms::AsTerm(term);
    CORVANTA_ASSERT(t != nullptr);
    // A term that is not direct is wrapped so that the expression yields its initial value.
    if (!direct) t = CompTerm::New<Terms::InitTerm>(std::move(t));
    return CompExpr::New<TermExpr>(nullptr, std::move(t));
}

Computations::CompExprPtr ExprFactory::MakeTransactAttributeExpr(std::string_view path,
                                                                 bool that) const {
    // The path is copied into a string, so the term does not depend on the caller's buffer
    // outliving the call.
    CompTermPtr t = CompTerm::New<Terms::TransactAttributeTerm>(nullptr, std::string(path), that);
    return CompExpr::New<TermExpr>(nullptr, std::move(t));
}

// Supplies the default expression of a built-in unit. Time wraps an unbound TimeExpr, while the
// others are literals, RunCount being the integer 1 and not a RunCountExpr. An unknown name throws
// before any expression is made.
Computations::CompExprPtr ExprFactory::MakeBuiltInExpr(std::string_view name) const {
    namespace N = Computations::CompUnitNames;
    CompTermPtr value;
    if (name == N::StartTime)
        value = CompTerm::New<Terms::DoubleTerm>(0.0);
    else if (name == N::StopTime)
        value = CompTerm::New<Terms::DoubleTerm>(10.0);
    else if (name == N::DTime)
        value = CompTerm::New<Terms::DoubleTerm>(0.02);
    else if (name == N::RunCount)
        value = CompTerm::New<Terms::IntegerTerm>(1);
    else if (name == N::Time)
        value = CompTerm::New<Terms::IterantTerm>(CompExpr::New<TimeExpr>(nullptr));
    else
        throw Base::ArgumentException("Unknown built-in unit " + std::string(name));
    // Every built-in is marked as a result through its term; the expression itself is a raw
    // TermExpr, not a ResultExpr.
    CompTermPtr result = CompTerm::New<Terms::ResultTerm>(std::move(value));
    return CompExpr::New<TermExpr>(nullptr, std::move(result));
}

}  // namespace Corvanta::Lang::Exprs
