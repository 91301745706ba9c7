/*
 * Implements how the basic terms resolve against a reading unit, report a signal, translate, and
 * hand out evaluators for generated code. Constants, iterants, finite values, parameters and run
 * numbers resolve by creating a hidden unit, adding it to the reader's inputs and returning a
 * reference to it. Names resolve to instance or substitute terms bound to a unit, and such a bound
 * term can be resolved again from another domain, where it switches to that domain's counterpart.
 * Literals need no unit and translate straight to constants. Input registration happens during
 * resolution, so skipping that step would leave the reader without its dependencies.
 */
#include "lang/terms/CoreTerms.h"

#include <any>
#include <bit>
#include <cmath>
#include <functional>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompIndex.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/CompUnitNames.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/csharp/CodeModel.h"
#include "lang/exprs/CompExprs.h"
#include "lang/generators/SmallGenerators.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/values/Translation.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Terms {

namespace Types = Computations::Types;
namespace TO = Translations::TranslationOptionModule;
using Computations::CompDimension;
using Computations::CompLevel;

namespace {
// One process-wide counter per kind of hidden unit. An iterant unit and a finite unit may carry
// the same number; the prefix in the space name keeps them apart.
std::atomic<std::int64_t> constantCounter{1};
std::atomic<std::int64_t> iterantCounter{1};
std::atomic<std::int64_t> finiteCounter{1};
std::atomic<std::int64_t> paramCounter{1};
std::atomic<std::int64_t> runIndexCounter{1};
std::atomic<std::int64_t> runCountCounter{1};

TranslationSim Constant(TranslationOption o) {
    return TranslationSim::From(std::move(o));
}

// Signal of a value whose type is known but whose dimension is left undefined. Literals, block
// time and transact attributes share it.
CompSignal Undefined(const Types::CompTypePtr& type) {
    return CompSignal(type, CompDimension::Undefined());
}

// The prefix brings the opening parenthesis and the closing one is added here: "(const-" with n =
// 7 gives "(const-7)".
std::string SpaceName(const char* prefix, std::int64_t n) {
    return std::string(prefix) + Base::FormatInt(n) + ")";
}

// A new space of class S under the unit's space with its unit "(value)".
template <class S>
CompUnit& NewHidden(CompUnit& unit, const char* prefix, std::atomic<std::int64_t>& counter) {
    const std::int64_t n = Detail::Next(counter);
    auto space = std::make_shared<S>(unit.SpacePtr(), SpaceName(prefix, n));
    // The unit comes back with no level or expression set here; the callers finish it with
    // SetRawExpr before they return a reference to it.
    return *space->HiddenUnits().Allocate("(value)");
}

CompTermPtr Reference(CompUnit& unit) {
    return CompTerm::New<ReferenceTerm>(&unit);
}

// The target's index is the reader's index or one of its ancestors (no
// index on the target: always).
bool IndexDerives(CompUnit& target, CompUnit& reader) {
    const Computations::CompIndex* t = target.Space()->Index();
    if (!t) return true;
    // Climbs from the reader's own index to the root, accepting the same object or an equal one. A
    // reader without an index fails here, because the target is known to have one.
    for (const Computations::CompIndex* r = reader.Space()->Index(); r; r = r->Parent())
        if (r == t || r->Equals(t)) return true;
    return false;
}

// The bound terms call this first when they resolve, before comparing domains or adding inputs, so
// a failure leaves the reader's inputs untouched.
void CheckSystem(CompUnit& target, CompUnit& reader) {
    if (target.System() != reader.System())
        throw Base::ArgumentException("The system of equations must be the same");
}

// Tests the dynamic type, so classes derived from SubstituteSpace count too, and a null space
// gives false.
bool IsSubstituteSpace(const Computations::CompSpace* space) {
    return dynamic_cast<const Computations::SubstituteSpace*>(space) != nullptr;
}
}  // namespace

// ---- literals ------------------------------------------------------------------------

std::optional<CompParameter> BooleanTerm::GetParameter() const {
    return CompParameter::FromBoolean(value_);
}
CompSignal BooleanTerm::GetSignal() const {
    return Undefined(Types::CompType::DiscreteBoolean());
}
TranslationSim BooleanTerm::GetTranslation(const TranslationLookup&) const {
    return Constant(TO::FromBoolean(value_));
}

std::optional<CompParameter> IntegerTerm::GetParameter() const {
    return CompParameter::FromInt(value_);
}
CompSignal IntegerTerm::GetSignal() const {
    return Undefined(Types::CompType::DiscreteInteger());
}
TranslationSim IntegerTerm::GetTranslation(const TranslationLookup&) const {
    return Constant(TO::FromInt(value_));
}
// The type is compared as well as the value: the integer 1 does not equal the double 1.0.
bool IntegerTerm::Equals(const CompTerm& other) const noexcept {
    const auto* o = dynamic_cast<const IntegerTerm*>(&other);
    return o && o->value_ == value_;
}
std::size_t IntegerTerm::GetHashCode() const noexcept {
    return std::hash<std::int32_t>()(value_);
}
std::string IntegerTerm::ToString() const {
    const std::string digits = Base::FormatInt(value_);
    // Negative numbers get parentheses so that they stay one operand inside a larger text: -5
    // prints as "(-5)", 5 as "5".
    return value_ < 0 ? "(" + digits + ")" : digits;
}

std::optional<CompParameter> DoubleTerm::GetParameter() const {
    return CompParameter::FromDouble(value_);
}
CompSignal DoubleTerm::GetSignal() const {
    return Undefined(Types::CompType::DiscreteDouble());
}
TranslationSim DoubleTerm::GetTranslation(const TranslationLookup&) const {
    return Constant(TO::FromDouble(value_));
}
bool DoubleTerm::Equals(const CompTerm& other) const noexcept {
    const auto* o = dynamic_cast<const DoubleTerm*>(&other);
    if (!o) return false;
    // NaN counts as equal to NaN here, unlike with ==, so that a NaN literal equals itself. 0.0
    // and -0.0 are equal through the plain comparison.
    return o->value_ == value_ || (std::isnan(o->value_) && std::isnan(value_));
}
std::size_t DoubleTerm::GetHashCode() const noexcept {
    // The two special cases keep the hash in step with Equals. NaNs can differ in their bits yet
    // compare equal, and 0.0 and -0.0 differ in the sign bit, so hashing the bits directly would
    // give equal terms different hashes.
    if (std::isnan(value_)) return 0x7FF8;
    if (value_ == 0.0) return 0;
    return std::hash<std::uint64_t>()(std::bit_cast<std::uint64_t>(value_));
}
std::string DoubleTerm::ToString() const {
    // NaN and the infinities are spelled out before FormatDouble is reached. The sign test comes
    // last and puts negative finite values in parentheses, as for integers.
    if (std::isnan(value_)) return "nan";
    if (std::isinf(value_)) return value_ > 0 ? "infinity" : "(- infinity)";
    const std::string text = Base::FormatDouble(value_);
    return value_ < 0 ? "(" + text + ")" : text;
}

CompSignal StringTerm::GetSignal() const {
    return Undefined(Types::CompType::DiscreteString());
}
TranslationSim StringTerm::GetTranslation(const TranslationLookup&) const {
    return Constant(TO::FromString(value_));
}
// Escapes the backslash, tab, carriage return, newline and quote, and copies other bytes
// unchanged, so multi-byte characters survive. The text a"b prints as "a\"b". This affects only
// the printed form; translation and the evaluator receive the raw value.
std::string StringTerm::ToString() const {
    std::string out = "\"";
    for (char c : value_) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// ---- hidden-unit terms ---------------------------------------------------------------

CompTermPtr ConstantTerm::Resolve(CompUnit& unit) const {
    // A reader already at constant level can take the inner term directly, so no hidden unit is
    // created and no number is used up.
    if (unit.Level() == CompLevel::Constant) return term_->GetResolvent(unit);
    CompUnit& value = NewHidden<Computations::DependentSpace>(unit, "(const-", constantCounter);
    unit.Inputs().Add(value);
    CompUnit* twin = value.Initial();
    auto inner = Exprs::CompExpr::New<Exprs::ConstantExpr>(nullptr, term_);
    // The hidden unit's expression is a reference to its own initial twin, with the constant
    // expression inside, so the value is tied to the twin rather than to a running computation.
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::ReferenceExpr>(twin, std::move(inner)));
    return Reference(value);
}
std::int64_t ConstantTerm::PeekNextNumber() noexcept {
    // Reads the counter without advancing it. Another resolution may take the number before the
    // caller uses it.
    return constantCounter.load();
}

CompTermPtr IterantTerm::GetResolvent(CompUnit& unit) const {
    return GetIterant(unit, expr_);
}
// The initial value of an iterant is not an iterant: it becomes a finite unit around an InitExpr,
// so it draws its number from the finite counter.
CompTermPtr IterantTerm::GetInitial(CompUnit& unit) const {
    return FiniteTerm::GetFinite(unit, Exprs::CompExpr::New<Exprs::InitExpr>(expr_));
}
std::string IterantTerm::ToString() const {
    return "iterant (" + (expr_ ? expr_->ToString() : "") + ")";
}

CompTermPtr IterantTerm::GetIterant(CompUnit& unit, const Computations::CompExprPtr& expr) {
    CompUnit& value = NewHidden<Computations::AppendantSpace>(unit, "(iterant-", iterantCounter);
    unit.Inputs().Add(value);
    // The level is placed on the hidden unit itself, before its expression is assigned. ParamTerm
    // differs here, marking the initial twin.
    value.SetLevel(CompLevel::Iterant);
    value.SetRawExpr(expr);
    return Reference(value);
}
std::int64_t IterantTerm::PeekNextNumber() noexcept {
    return iterantCounter.load();
}

CompTermPtr FiniteTerm::GetFinite(CompUnit& unit, const Computations::CompExprPtr& expr) {
    CompUnit& value = NewHidden<Computations::DependentSpace>(unit, "(finite-", finiteCounter);
    unit.Inputs().Add(value);
    CompUnit* twin = value.Initial();
    // Same shape as in ConstantTerm, but the caller's expression is wrapped directly, without a
    // ConstantExpr, and there is no shortcut for a constant-level reader.
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::ReferenceExpr>(twin, expr));
    return Reference(value);
}
std::int64_t FiniteTerm::PeekNextNumber() noexcept {
    return finiteCounter.load();
}

CompTermPtr ParamTerm::GetParam(CompUnit& unit, const Computations::CompExprPtr& expr) {
    CompUnit& value = NewHidden<Computations::AppendantSpace>(unit, "(param-", paramCounter);
    CompUnit* twin = value.Initial();
    unit.Inputs().Add(value);
    // The initial twin gets the parameter level, while the unit's own level is not set here. This
    // is done before SetRawExpr, so the level is in place when the expression arrives.
    twin->SetLevel(CompLevel::Parameter);
    value.SetRawExpr(expr);
    return Reference(value);
}
std::int64_t ParamTerm::PeekNextNumber() noexcept {
    return paramCounter.load();
}

// ---- names -------------------------------------------------------------------------------

CompUnit* VariableTerm::FindTarget(CompUnit& unit) const {
    auto& map = unit.Space()->Units();
    // A path, when present, takes precedence over the plain name. The name must exist: callers
    // that cannot be sure of it ask Contained first, as PredefinedVariableTerm does.
    CompUnit* target = path_ ? map.Resolve(*path_) : map.Resolve(name_);
    CORVANTA_ASSERT(target != nullptr);
    return target;
}

bool VariableTerm::Contained(CompUnit& unit) const {
    // Has to choose between path and name exactly as FindTarget does; otherwise a positive answer
    // here could still end in its assertion.
    auto& map = unit.Space()->Units();
    return path_ ? map.Contains(*path_) : map.Contains(name_);
}

// The kind of term is decided by the space of target, while the term is bound to x. The two differ
// for initial reads, where x is the twin of target.
CompTermPtr VariableTerm::GetInstance(CompUnit& target, CompUnit& x) {
    if (IsSubstituteSpace(target.Space())) return New<SubstituteTerm>(&x);
    return New<InstanceTerm>(&x);
}

CompTermPtr VariableTerm::GetResolvent(CompUnit& unit) const {
    CompUnit* target = FindTarget(unit);
    unit.Inputs().Add(*target);
    return GetInstance(*target, *target);
}

CompTermPtr VariableTerm::GetInitial(CompUnit& unit) const {
    CompUnit* target = FindTarget(unit);
    CompUnit* twin = target->Initial();
    // The twin alone is registered, so an initial read adds no dependency on the running value of
    // the target.
    unit.Inputs().Add(*twin);
    return GetInstance(*target, *twin);
}

bool VariableTerm::Equals(const CompTerm& other) const noexcept {
    const auto* o = dynamic_cast<const VariableTerm*>(&other);
    return o && o->path_ == path_ && o->name_ == name_;
}

std::size_t VariableTerm::GetHashCode() const noexcept {
    // A missing path contributes 0, which leaves the hash of the name alone.
    const std::size_t p = path_ ? path_->Hash() : 0;
    return p ^ std::hash<std::string>()(name_);
}

// A unit of that name in the reader's scope takes priority over the predefined meaning. Without
// one the term resolves to itself and no input is added.
CompTermPtr PredefinedVariableTerm::GetResolvent(CompUnit& unit) const {
    if (Contained(unit)) return VariableTerm::GetResolvent(unit);
    return Self();
}

CompTermPtr PredefinedVariableTerm::GetInitial(CompUnit& unit) const {
    if (Contained(unit)) return VariableTerm::GetInitial(unit);
    // With nothing to look up, the initial form is kept symbolically as an InitTerm around this
    // term.
    return New<InitTerm>(Self());
}

namespace {
// time by the kind of the unit's space.
CompTermPtr TimeFor(CompUnit& unit) {
    const Computations::CompSpace* space = unit.Space();
    // Inside a transact space time is the block's own argument, not a unit. In a nested subspace
    // it becomes an error term, whose message is thrown on translation. Elsewhere time is an
    // ordinary name looked up with an empty path.
    if (space->IsTransactSpace()) return CompTerm::New<TimeBlockTerm>();
    if (space->IsNestedTransactSubSpace())
        return CompTerm::New<ErrorMessageTerm>(
            "The time variable cannot be nested within block computation");
    return CompTerm::New<VariableTerm>(Names::NamePathPtr(),
                                       std::string(Computations::CompUnitNames::Time));
}
}  // namespace

CompTermPtr TimeTerm::GetResolvent(CompUnit& unit) const {
    // The chosen term is resolved at once against the same unit, so what the reader gets back is,
    // for example, a TimeBlockTerm or an instance of the time unit.
    return TimeFor(unit)->GetResolvent(unit);
}
CompTermPtr TimeTerm::GetInitial(CompUnit& unit) const {
    return TimeFor(unit)->GetInitial(unit);
}

CompTermPtr RunIndexTerm::Resolve(CompUnit& unit) const {
    CompUnit& value = NewHidden<Computations::DependentSpace>(unit, "(run-index-", runIndexCounter);
    CompUnit* twin = value.Initial();
    unit.Inputs().Add(value);
    // As with ParamTerm, the parameter level goes on the initial twin before the expression is
    // assigned. Each call creates a new hidden unit, so reading the run index twice yields two
    // units.
    twin->SetLevel(CompLevel::Parameter);
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::RunIndexExpr>(nullptr));
    return Reference(value);
}
std::int64_t RunIndexTerm::PeekNextNumber() noexcept {
    return runIndexCounter.load();
}

CompTermPtr RunCountTerm::Resolve(CompUnit& unit) const {
    // Follows the same steps as RunIndexTerm, with its own counter and a RunCountExpr.
    CompUnit& value = NewHidden<Computations::DependentSpace>(unit, "(run-count-", runCountCounter);
    CompUnit* twin = value.Initial();
    unit.Inputs().Add(value);
    twin->SetLevel(CompLevel::Parameter);
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::RunCountExpr>(nullptr));
    return Reference(value);
}
std::int64_t RunCountTerm::PeekNextNumber() noexcept {
    return runCountCounter.load();
}

// ---- references ------------------------------------------------------------------------------

CompSignal UnitReadTerm::GetSignal() const {
    return target_->Signal();
}
TranslationSim UnitReadTerm::GetTranslation(const TranslationLookup& map) const {
    // The unit is not translated here. The map has to supply its translation, so the unit must
    // have been entered there beforehand.
    return map.Find(*target_);
}
std::string UnitReadTerm::ToString() const {
    return target_->ToStringBuilder();
}

// Binds the instance to the reader's domain. Within the same domain the term stays as it is,
// provided the target's index is the reader's or an ancestor of it. Across domains it moves to the
// matching partial of the target.
CompTermPtr InstanceTerm::GetResolvent(CompUnit& unit) const {
    CheckSystem(*target_, unit);
    if (unit.Domain() == target_->Domain()) {
        if (!IndexDerives(*target_, unit))
            throw Base::ArgumentException("The instance index is invalid");
        unit.Inputs().Add(*target_);
        return Self();
    }
    CompUnit* owner = target_->InitialOwner();
    // The target is an initial twin when its owner is some other unit. A null owner, or one that
    // is the target itself, means the target is a whole unit.
    const bool twin = owner && owner != target_;
    CompUnit* whole = twin ? owner : target_;
    // Partials are looked up on the whole unit, never on a twin. If the target is the initial twin
    // of x, the path is x, then its partial for the reader's domain, then the Initial() of that
    // partial; for x itself the last step is dropped.
    CompUnit* counterpart = whole->Partials().Resolve(*unit.Domain());
    CompUnit* read = twin ? counterpart->Initial() : counterpart;
    unit.Inputs().Add(*read);
    return New<InstanceTerm>(read);
}

CompTermPtr InstanceTerm::GetInitial(CompUnit& unit) const {
    CheckSystem(*target_, unit);
    if (unit.Domain() == target_->Domain()) {
        if (!IndexDerives(*target_, unit))
            throw Base::ArgumentException("The instance index is invalid");
        CompUnit* twin = target_->Initial();
        unit.Inputs().Add(*twin);
        // A unit that is its own initial twin keeps the existing term instead of getting an
        // identical new one.
        return twin == target_ ? Self() : New<InstanceTerm>(twin);
    }
    CompUnit* owner = target_->InitialOwner();
    CompUnit* whole = owner && owner != target_ ? owner : target_;
    // Whether the target was a twin or a whole unit, the result is the initial twin of the
    // partial, so unlike in GetResolvent the two cases end alike.
    CompUnit* twin = whole->Partials().Resolve(*unit.Domain())->Initial();
    unit.Inputs().Add(*twin);
    return New<InstanceTerm>(twin);
}

// Serves both kinds of resolution. The same-domain part matches InstanceTerm; across domains the
// unit is found again by name, not through partials.
CompTermPtr SubstituteTerm::Resolve(CompUnit& unit, bool initial) const {
    CheckSystem(*target_, unit);
    if (unit.Domain() == target_->Domain()) {
        if (!IndexDerives(*target_, unit))
            throw Base::ArgumentException("The substitute index is invalid");
        if (!initial) {
            unit.Inputs().Add(*target_);
            return Self();
        }
        CompUnit* twin = target_->Initial();
        unit.Inputs().Add(*twin);
        return twin == target_ ? Self() : New<SubstituteTerm>(twin);
    }
    CompUnit* owner = target_->InitialOwner();
    const bool twin = owner && owner != target_;
    // The name is encoded from the owner when the target is a twin, because the lookup is meant to
    // find the whole unit. The InitTerm added below then restores the initial reading.
    const std::string name = Computations::SubstituteSpace::EncodeName(twin ? *owner : *target_);
    CompTermPtr byName = New<VariableTerm>(Names::NamePathPtr(), name);
    if (twin) byName = New<InitTerm>(std::move(byName));
    CompTermPtr result = initial ? byName->GetInitial(unit) : byName->GetResolvent(unit);
    // VariableTerm yields a substitute only if the name was found in a substitute space. Any other
    // result would silently change the kind of the term, so it is rejected.
    if (!result || result->Kind() != TermKind::Substitute)
        throw Base::InvalidOperationException(
            "The substitute term can be converted to itself only!");
    return result;
}

// Converts the target's expression to a term on first use and returns the stored one afterwards,
// without reading the expression again. The target must therefore have its expression before the
// first read from another domain.
const CompTermPtr& ReferenceTerm::Cached() const {
    if (!cached_) {
        auto expr = Exprs::AsExpr(target_->Expr());
        CORVANTA_ASSERT(expr != nullptr);
        cached_ = expr->ToLangTerm();
    }
    return cached_;
}

CompTermPtr ReferenceTerm::CachedTerm() const {
    // Unlike Cached, this never builds the term: it is null until Cached has run.
    return cached_;
}

// Returns true when the domains differ, which tells the caller to resolve the underlying term
// anew. False means the target can be read directly, its index having been checked.
bool ReferenceTerm::Check(CompUnit& unit) const {
    CheckSystem(*target_, unit);
    if (unit.Domain() != target_->Domain()) return true;
    if (!IndexDerives(*target_, unit))
        throw Base::ArgumentException("The reference index is invalid");
    return false;
}

CompTermPtr ReferenceTerm::GetResolvent(CompUnit& unit) const {
    // Across domains the target itself is not added as an input; the underlying term is resolved
    // inside the reader and registers whatever it needs.
    if (Check(unit)) return Cached()->GetResolvent(unit);
    unit.Inputs().Add(*target_);
    return Self();
}

CompTermPtr ReferenceTerm::GetInitial(CompUnit& unit) const {
    if (Check(unit)) return Cached()->GetInitial(unit);
    CompUnit* twin = target_->Initial();
    unit.Inputs().Add(*twin);
    // As with InstanceTerm, a unit that is its own twin needs no new term.
    return twin == target_ ? Self() : New<ReferenceTerm>(twin);
}

CompSignal ErrorMessageTerm::GetSignal() const {
    // The error travels as a signal first; the message is thrown only when a translation is
    // requested.
    return CompSignal::Error();
}
TranslationSim ErrorMessageTerm::GetTranslation(const TranslationLookup&) const {
    throw Translations::TranslationException(message_);
}

// ---- transact spaces
// -----------------------------------------------------------------------------

CompTermPtr TimeBlockTerm::GetResolvent(CompUnit& unit) const {
    // Valid only directly in a transact space, the same condition under which TimeFor chooses this
    // term. Block time has no separate initial value, so both resolutions return the term itself.
    CORVANTA_ASSERT(unit.Space()->IsTransactSpace());
    return Self();
}
CompTermPtr TimeBlockTerm::GetInitial(CompUnit& unit) const {
    CORVANTA_ASSERT(unit.Space()->IsTransactSpace());
    return Self();
}
CompSignal TimeBlockTerm::GetSignal() const {
    return Undefined(Types::CompType::DiscreteDouble());
}
TranslationSim TimeBlockTerm::GetTranslation(const TranslationLookup&) const {
    return Constant(TO::Time());
}

CompTermPtr TransactAttributeTerm::GetResolvent(CompUnit& unit) const {
    // Returns a copy bound to the reading unit, keeping the name and the transact it refers to. No
    // input is added, since the value comes from the transact and not from a unit.
    return New<TransactAttributeTerm>(&unit, name_, that_);
}
CompTermPtr TransactAttributeTerm::GetInitial(CompUnit& unit) const {
    return New<TransactAttributeTerm>(&unit, name_, that_);
}
CompSignal TransactAttributeTerm::GetSignal() const {
    return Undefined(Types::CompType::Double());
}

namespace {
// Convert.ToDouble of an attribute value as the transact's map stores it.
double AttributeDouble(const std::any& value) {
    // any_cast matches the stored type exactly and does not convert, so each accepted type needs
    // its own test. An int32 of 3 gives 3.0, true gives 1.0 and the text "2.5" gives 2.5.
    if (const auto* d = std::any_cast<double>(&value)) return *d;
    if (const auto* i = std::any_cast<std::int32_t>(&value)) return *i;
    if (const auto* l = std::any_cast<std::int64_t>(&value)) return static_cast<double>(*l);
    if (const auto* b = std::any_cast<bool>(&value)) return *b ? 1.0 : 0.0;
    if (const auto* s = std::any_cast<std::string>(&value)) {
        if (auto d = Base::ParseDouble(*s)) return *d;
        // Text that is not a number is a format error, kept distinct from the cast error below.
        throw Base::FormatException();
    }
    // Reached for an empty value and for types not listed above, such as float.
    throw Base::InvalidCastException();
}

double ReadAttribute(const Translations::AttributeMap& map, const std::string& name) {
    const auto it = map.find(name);
    // A missing attribute is an error and is not read as zero.
    if (it == map.end()) throw Base::KeyNotFoundException();
    return AttributeDouble(it->second);
}
}  // namespace

TranslationSim TransactAttributeTerm::GetTranslation(const TranslationLookup&) const {
    using namespace Translations;
    // The reading functions outlive this call, so they capture a copy of the name instead of the
    // term.
    const std::string name = name_;
    TranslationComp comp = [&] {
        // With that_ set, the value is read from the second transact of a pair, so the function
        // takes the pair; otherwise it takes a single transact. Attribute errors appear when the
        // function runs, not while the translation is built.
        if (that_) {
            ExpressionPair<double> read = [name](const TransactPair& pair) {
                return EventiveOf<double>::From(ReadAttribute(pair.second.Value, name));
            };
            return TranslationComp::NewExpressionPairTranslation(
                ValueType::Double, TranslationValue::NewTranslationItem(Item::Of(std::move(read))));
        }
        Expression<double> read = [name](const MapTransact& t) {
            return EventiveOf<double>::From(ReadAttribute(t.Value, name));
        };
        return TranslationComp::NewExpressionTranslation(
            ValueType::Double, TranslationValue::NewTranslationItem(Item::Of(std::move(read))));
    }();
    return Constant(
        TranslationOption::NewSomeTranslation(Translation::NewDoubleTranslation(std::move(comp))));
}

}  // namespace Corvanta::Lang::Terms

// ---- code evaluators -------------------------------------------------------------------------

namespace Corvanta::Lang::Terms {

namespace {

namespace Cs = CSharp;
namespace SC = Generators::ScalarConvert;
using Generators::CodeExpressionPtr;

// Emits the literal in its own type and wraps it in a conversion for the others. Like the other
// literal evaluators it holds a copy of the value, so it does not depend on the term's lifetime.
class BooleanEvaluator final : public Generators::ScalarEvaluator {
public:
    explicit BooleanEvaluator(bool v) : v_(v) {}
    CodeExpressionPtr EvaluateDouble() const override {
        return SC::ToDouble(Cs::CodeExpression::Bool(v_));
    }
    CodeExpressionPtr EvaluateInteger() const override {
        return SC::ToInteger(Cs::CodeExpression::Bool(v_));
    }
    CodeExpressionPtr EvaluateBoolean() const override { return Cs::CodeExpression::Bool(v_); }

private:
    bool v_;
};

// The integer form is the bare literal; double and boolean requests wrap that literal in a
// conversion.
class IntegerEvaluator final : public Generators::ScalarEvaluator {
public:
    explicit IntegerEvaluator(std::int32_t v) : v_(v) {}
    CodeExpressionPtr EvaluateDouble() const override {
        return SC::ToDouble(Cs::CodeExpression::Int(v_));
    }
    CodeExpressionPtr EvaluateInteger() const override { return Cs::CodeExpression::Int(v_); }
    CodeExpressionPtr EvaluateBoolean() const override {
        return SC::ToBoolean(Cs::CodeExpression::Int(v_));
    }

private:
    std::int32_t v_;
};

// The integer and boolean forms are both converted from the expression built by EvaluateDouble, so
// special values are handled in one place.
class DoubleEvaluator final : public Generators::ScalarEvaluator {
public:
    explicit DoubleEvaluator(double v) : v_(v) {}
    CodeExpressionPtr EvaluateDouble() const override {
        // A whole number in the integer range is written as a cast, so that
        // the printed literal stays a double.
        const std::int32_t i = Base::ToInt32Saturating(std::trunc(v_));
        // Holds for 3.0, which is written as a cast. 2.5 truncates to 2 and fails the test; 3e9
        // lies outside the integer range and fails too. NaN equals nothing and infinity equals no
        // integer, so both go on to the named fields below.
        if (v_ == static_cast<double>(i))
            return Cs::CodeExpression::Cast(Cs::CodeTypeReference::Double(),
                                            Cs::CodeExpression::Double(v_));
        const auto type = Cs::CodeExpression::Type(Cs::CodeTypeReference::Double());
        // NaN and the infinities are written as static fields of the double type, and must be
        // handled before the plain literal at the end.
        if (std::isnan(v_)) return Cs::CodeExpression::Field(type, "NaN");
        if (std::isinf(v_))
            return Cs::CodeExpression::Field(type,
                                             v_ > 0 ? "PositiveInfinity" : "NegativeInfinity");
        return Cs::CodeExpression::Double(v_);
    }
    CodeExpressionPtr EvaluateInteger() const override { return SC::ToInteger(EvaluateDouble()); }
    CodeExpressionPtr EvaluateBoolean() const override { return SC::ToBoolean(EvaluateDouble()); }

private:
    double v_;
};

// Offers only a string form, with the raw value and not the escaped text of StringTerm::ToString.
class StringEvaluator final : public Generators::StringEvaluator {
public:
    explicit StringEvaluator(std::string v) : v_(std::move(v)) {}
    CodeExpressionPtr EvaluateString() const override { return Cs::CodeExpression::String(v_); }

private:
    std::string v_;
};

// "transact." name or "that." name inside a generated block.
class AttributeEvaluator final : public Generators::ScalarEvaluator {
public:
    AttributeEvaluator(std::string name, bool that) : name_(std::move(name)), that_(that) {}
    CodeExpressionPtr EvaluateDouble() const override {
        // The flag picks the same side as in TransactAttributeTerm::GetTranslation. Each of the
        // three result types has its own generator call, so no conversion is added here.
        return that_ ? Generators::ThatAttributeGenerator::EvaluateDouble(name_)
                     : Generators::TransactAttributeGenerator::EvaluateDouble(name_);
    }
    CodeExpressionPtr EvaluateInteger() const override {
        return that_ ? Generators::ThatAttributeGenerator::EvaluateInteger(name_)
                     : Generators::TransactAttributeGenerator::EvaluateInteger(name_);
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        return that_ ? Generators::ThatAttributeGenerator::EvaluateBoolean(name_)
                     : Generators::TransactAttributeGenerator::EvaluateBoolean(name_);
    }

private:
    std::string name_;
    bool that_;
};

// The time parameter of a generated block's lambda.
class TimeBlockEvaluator final : public Generators::ScalarEvaluator {
public:
    CodeExpressionPtr EvaluateDouble() const override {
        // The name must match the parameter name of the lambda that encloses the generated block.
        return Cs::CodeExpression::Argument("time");
    }
    CodeExpressionPtr EvaluateInteger() const override { return SC::ToInteger(EvaluateDouble()); }
    CodeExpressionPtr EvaluateBoolean() const override { return SC::ToBoolean(EvaluateDouble()); }
};

}  // namespace

Generators::CompEvaluatorPtr BooleanTerm::MakeEvaluator(
    const Generators::CodeExpressionList*) const {
    return std::make_shared<BooleanEvaluator>(value_);
}
Generators::CompEvaluatorPtr IntegerTerm::MakeEvaluator(
    const Generators::CodeExpressionList*) const {
    return std::make_shared<IntegerEvaluator>(value_);
}
Generators::CompEvaluatorPtr DoubleTerm::MakeEvaluator(
    const Generators::CodeExpressionList*) const {
    return std::make_shared<DoubleEvaluator>(value_);
}
Generators::CompEvaluatorPtr StringTerm::MakeEvaluator(
    const Generators::CodeExpressionList*) const {
    return std::make_shared<StringEvaluator>(value_);
}
Generators::CompEvaluatorPtr TimeBlockTerm::MakeEvaluator(
    const Generators::CodeExpressionList*) const {
    return std::make_shared<TimeBlockEvaluator>();
}
Generators::CompEvaluatorPtr TransactAttributeTerm::MakeEvaluator(
    const Generators::CodeExpressionList*) const {
    // Passes the name and the flag but not the bound unit: the generated code needs only the
    // transact in scope.
    return std::make_shared<AttributeEvaluator>(name_, that_);
}
Generators::CompEvaluatorPtr UnitReadTerm::MakeEvaluator(
    const Generators::CodeExpressionList* index) const {
    CORVANTA_ASSERT(target_ != nullptr);
    // Resolved expressions of the language hand out evaluators; the graph's
    // own expression type does not know them.
    const auto* evaluable = dynamic_cast<const Generators::CompEvaluable*>(target_->Expr().get());
    // Also covers a target without an expression, since casting a null pointer gives null.
    if (evaluable == nullptr) throw Base::InvalidOperationException();
    // A null index selects the overload without one; an empty list is still passed on as an index.
    return index ? evaluable->GetEvaluator(*index) : evaluable->GetEvaluator();
}
Generators::CompEvaluatorPtr ErrorMessageTerm::MakeEvaluator(
    const Generators::CodeExpressionList*) const {
    // An error term has no code form, so asking for an evaluator fails at once. This exception
    // does not carry the stored message; only GetTranslation reports that.
    throw Base::InvalidOperationException();
}

}  // namespace Corvanta::Lang::Terms
