/*
 * Implements the terms for arrays: comprehensions, subscripts, vector literals, ranges and the
 * properties length, low and high. Comprehensions, ranges and vector literals resolve by setting
 * up units of their own, adding the result to the reading unit's inputs and returning a reference
 * to it; subscripts and properties resolve to new terms of their own kind. Types come from
 * GetSignal, which reports a mismatch as the error type instead of throwing. Translations and
 * evaluators are then built from the operands' own. VectorTerm and RangePropertyTerm keep results
 * of their type computation for later calls, so the order of calls matters there.
 */
#include "lang/terms/ArrayTerms.h"

#include <atomic>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/exprs/ArrayExprs.h"
#include "lang/exprs/CompExprs.h"
#include "lang/generators/AbstractIndex.h"
#include "lang/terms/CoreTerms.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/builtins/ArrayBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace Corvanta::Lang::Terms {

namespace Types = Computations::Types;
namespace TO = Translations::TranslationOptionModule;
namespace SM = Simulation::Zelmora::SimulationModule;
namespace G = Generators;
using Computations::CompDimension;
using Types::CompType;
using Types::CompTypePtr;

namespace {

// Shared by all vectors of the process, hence atomic; it supplies the N of "(vect-N)".
std::atomic<std::int64_t> vectorCounter{1};

// The signal of a term that has a type but states no dimension.
CompSignal Undefined(CompTypePtr type) {
    return CompSignal(std::move(type), CompDimension::Undefined());
}

const CompTypePtr& Error() {
    return Types::InstructionType::Error();
}

std::string Join(const CompTermList& terms) {
    std::string out;
    for (std::size_t i = 0; i < terms.size(); ++i) out += (i ? ", " : "") + TextOf(terms[i]);
    return out;
}

// The translations of the terms, collected in order into one array.
Simulation::Zelmora::Simulation<std::vector<TranslationOption>> TranslateAll(
    const CompTermList& terms, const TranslationLookup& map) {
    std::vector<TranslationSim> sims;
    sims.reserve(terms.size());
    for (const auto& t : terms) sims.push_back(t->GetTranslation(map));
    return SM::OfArray(std::move(sims));
}

// Null when the array's index is not one that code can be generated for; callers must test for it.
const G::AbstractIndex* CodeIndexOf(const Types::ArrayType& a) {
    return dynamic_cast<const G::AbstractIndex*>(a.Index().get());
}

// Two missing lists are equal, a missing and a present one are not, even if the latter is empty.
template <class T, class Eq>
bool EqualOptional(const std::optional<std::vector<T>>& a, const std::optional<std::vector<T>>& b,
                   Eq eq) {
    if (!a && !b) return true;
    if (!a || !b || a->size() != b->size()) return false;
    for (std::size_t i = 0; i < a->size(); ++i)
        if (!eq((*a)[i], (*b)[i])) return false;
    return true;
}

}  // namespace

// ---- comprehensions -------------------------------------------------------------------------

ArrayTerm::ArrayTerm(Key, CompTermPtr item, CompTermList ranges, TextNames texts, PathNames paths)
    : item_(std::move(item)),
      ranges_(std::move(ranges)),
      texts_(std::move(texts)),
      paths_(std::move(paths)) {
    // The names come either as texts or as paths, never both and never neither; the methods below
    // pick one and dereference the other without a test.
    CORVANTA_ASSERT(texts_.has_value() != paths_.has_value());
    // One name for each range, in the same order.
    CORVANTA_ASSERT((texts_ ? texts_->size() : paths_->size()) == ranges_.size());
}

std::vector<std::string> ArrayTerm::NameTexts() const {
    if (texts_) return *texts_;
    std::vector<std::string> out;
    // A null path gives an empty text, so positions still match the ranges.
    for (const auto& p : *paths_) out.push_back(p ? p->ToString() : std::string());
    return out;
}

namespace {
// The unit whose range a resolved range term reads, through any chain of
// plain aliases (`s := r`); null when it reads no unit.
const CompUnit* RangeUnitOf(CompTermPtr term) {
    const CompUnit* unit = nullptr;
    // A cycle of aliases is the graph's to report; the walk only stops.
    for (int step = 0; step < 1024; ++step) {
        const auto* read = dynamic_cast<const UnitReadTerm*>(term.get());
        // Ends at the first term that reads no unit or has no target; the unit reached before it
        // is the answer.
        if (!read || !read->Target()) break;
        unit = read->Target();
        const auto* expr = dynamic_cast<const Exprs::TermExpr*>(unit->Expr().get());
        // A unit with any expression but a plain term ends the chain. With `s := r` and r defined
        // as a range, a walk from s passes s and stops at r, the same unit a walk from r gives.
        if (!expr) break;
        term = expr->Term();
    }
    return unit;
}
}  // namespace

CompTermPtr ArrayTerm::Resolve(CompUnit& unit, bool initial) const {
    auto d = Exprs::ArrayDescriptor::From(unit, item_, ranges_, NameTexts(), initial);
    // Two dimensions over one range are an error of the array's type; the
    // compiler refuses a range named twice, and an alias of a range
    // (`s := r`, then `i <- r, j <- s`) is named here, where the units are
    // known, instead of leaving the array unresolved without a word.
    std::vector<const CompUnit*> rangeUnits;
    for (CompUnit* u : d->IndexUnits()) {
        const auto* index = dynamic_cast<const Exprs::ArrayExpr::Index*>(u->Expr().get());
        // A null entry means that no unit is known for this dimension; the comparison below passes
        // over it, since two unknown ranges need not be the same.
        rangeUnits.push_back(index ? RangeUnitOf(index->Range()) : nullptr);
    }
    // Compares each dimension with those before it. The message takes ranges_[k] for
    // rangeUnits[k], so the index units must come in the order of the ranges.
    for (std::size_t k = 1; k < rangeUnits.size(); ++k)
        for (std::size_t j = 0; j < k; ++j)
            if (rangeUnits[k] && rangeUnits[k] == rangeUnits[j])
                return New<ErrorMessageTerm>(
                    "The ranges " + TextOf(ranges_[j]) + " and " + TextOf(ranges_[k]) +
                    " are one range, used for two dimensions of the array");
    // Makes the reading unit depend on the array's result. An error message returned above leaves
    // the inputs as they were.
    unit.Inputs().Add(*d->Result());
    return New<ReferenceTerm>(d->Result());
}

std::string ArrayTerm::ToString() const {
    std::string names;
    const auto texts = NameTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) names += (i ? ", " : "") + texts[i];
    return "[" + names + " -> " + TextOf(item_) + "]";
}

// The base of the operations below: a new item under the same ranges and names, while this term
// stays unchanged.
std::shared_ptr<const ArrayTerm> ArrayTerm::With(CompTermPtr item) const {
    return New<ArrayTerm>(std::move(item), ranges_, texts_, paths_);
}

CompTermPtr ArrayTerm::ToResultTerm() const {
    return With(item_->ToResultTerm());
}

// Puts x under the subscript as it stands, without indexing it; ReturnSubscript is the form that
// indexes.
CompTermPtr ArrayTerm::Return(const CompTermPtr& x) const {
    return With(x);
}

CompTermPtr ArrayTerm::Map(const MapFn& f) const {
    return With(f(item_));
}

// Works item by item: an operand b that is no comprehension is first read as b [i], so `[i -> a
// [i]]` lifted with b combines a [i] with b [i].
CompTermPtr ArrayTerm::Lift2(const Lift2Fn& f, const CompTermPtr& b) const {
    auto b1 = ReturnSubscript(b);
    // Comprehensions come back from ReturnSubscript with their own names and ranges, so they must
    // be compared before the items can be joined.
    if (!EqualSubscript(b1.get()))
        throw Exprs::InvalidTermException(ToString(), "The array subscript mismatch");
    return With(f(item_, b1->item_));
}

CompTermPtr ArrayTerm::Lift5(const Lift5Fn& f, const CompTermPtr& b, const CompTermPtr& c,
                             const CompTermPtr& d, const CompTermPtr& e) const {
    auto b1 = ReturnSubscript(b);
    auto c1 = ReturnSubscript(c);
    auto d1 = ReturnSubscript(d);
    auto e1 = ReturnSubscript(e);
    // All four operands are checked before f sees any item.
    for (const ArrayTerm* x : {b1.get(), c1.get(), d1.get(), e1.get()})
        if (!EqualSubscript(x))
            throw Exprs::InvalidTermException(ToString(), "The array subscript mismatch");
    return With(f(item_, b1->item_, c1->item_, d1->item_, e1->item_));
}

std::shared_ptr<const ArrayTerm> ArrayTerm::ReturnSubscript(const CompTermPtr& x) const {
    // Already a comprehension: returned as it is, with no check that its subscript matches.
    if (x && x->Kind() == TermKind::Array) return std::static_pointer_cast<const ArrayTerm>(x);
    // Builds one variable for each name, by text or by path as the names are held, so that the new
    // subscript refers to this comprehension's own indices.
    CompTermList indices;
    if (texts_) {
        for (const auto& n : *texts_) indices.push_back(New<VariableTerm>(Names::NamePathPtr(), n));
    } else {
        for (const auto& p : *paths_) indices.push_back(New<VariableTerm>(p, std::string()));
    }
    return With(New<SubscriptTerm>(x, std::move(indices)));
}

// Names count as well as ranges: `i` over r and `j` over r differ. Names held as texts never equal
// names held as paths.
bool ArrayTerm::EqualSubscript(const ArrayTerm* x) const {
    if (!x) return false;
    const bool texts = EqualOptional(
        texts_, x->texts_, [](const std::string& a, const std::string& b) { return a == b; });
    const bool paths = EqualOptional(paths_, x->paths_,
                                     [](const Names::NamePathPtr& a, const Names::NamePathPtr& b) {
                                         return Names::NamePath::Equals(a.get(), b.get());
                                     });
    return texts && paths && EqualArrays(ranges_, x->ranges_);
}

// Compares in order; a null term equals only another null term.
bool ArrayTerm::EqualArrays(const CompTermList& a, const CompTermList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i] && !b[i]) continue;
        if (!a[i] || !b[i] || !a[i]->Equals(*b[i])) return false;
    }
    return true;
}

// ---- subscripts -----------------------------------------------------------------------------

CompTermPtr SubscriptTerm::Resolve(CompUnit& unit, bool initial) const {
    // Array and indices are resolved in the same mode, so an initial subscript reads initial
    // values throughout.
    CompTermPtr array = initial ? array_->GetInitial(unit) : array_->GetResolvent(unit);
    CompTermList indices;
    indices.reserve(indices_.size());
    for (const auto& i : indices_) {
        CompTermPtr r = initial ? i->GetInitial(unit) : i->GetResolvent(unit);
        indices.push_back(std::move(r));
    }
    return New<SubscriptTerm>(std::move(array), std::move(indices));
}

CompSignal SubscriptTerm::GetSignal() const {
    // Holds the type for the whole method, as the raw pointers below point into it.
    const CompTypePtr a = array_->GetSignal().Type;
    const auto* array = dynamic_cast<const Types::ArrayType*>(a.get());
    if (!array || !CompType::IsArray(array)) return Undefined(Error());
    const G::AbstractIndex* index = CodeIndexOf(*array);
    // The number of subscripts must be the array's own rank; a partial subscript is an error.
    if (!index || static_cast<std::size_t>(index->SubRank()) != indices_.size())
        return Undefined(Error());
    // Folds the index types together from the discrete integer; a result that is no integer type
    // is refused at once.
    CompTypePtr t = CompType::DiscreteInteger();
    for (const auto& i : indices_) {
        t = t->Reduce(i->GetSignal().Type);
        if (!CompType::IsInteger(t.get())) return Undefined(Error());
    }
    if (!array->Item()) return Undefined(Error());
    // With discrete indices the item type is used as it is; otherwise its continuous form is, even
    // if the items themselves are discrete.
    return Undefined(CompType::IsDiscrete(t.get()) ? array->Item() : array->Item()->Continuous());
}

TranslationSim SubscriptTerm::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    TranslationSim array = array_->GetTranslation(map);
    auto indices = TranslateAll(indices_, map);
    // The array's translation is bound first, then the collected indices are mapped. The functions
    // own their captures, because they may run after this method has returned.
    return simulation.Bind(std::move(array), [indices = std::move(indices)](TranslationOption a) {
        return SM::Map([a = std::move(a)](
                           const std::vector<TranslationOption>& is) { return TO::Nths(a, is); },
                       indices);
    });
}

std::string SubscriptTerm::ToString() const {
    return TextOf(array_) + " [" + Join(indices_) + "]";
}

// A given outer index is handed to the array and to every subscript alike; null means there is
// none.
G::CompEvaluatorPtr SubscriptTerm::MakeEvaluator(const G::CodeExpressionList* index) const {
    const G::CompEvaluatorPtr array = index ? array_->GetEvaluator(*index) : array_->GetEvaluator();
    G::CodeExpressionList xs;
    xs.reserve(indices_.size());
    for (const auto& i : indices_) {
        const G::CompEvaluatorPtr e = index ? i->GetEvaluator(*index) : i->GetEvaluator();
        // Subscripts are evaluated as integers whatever else their evaluators offer.
        xs.push_back(G::As<G::ScalarEvaluator>(*e).EvaluateInteger());
    }
    // The array's evaluator must be one that takes subscripts; the generated positions are passed
    // in the order written.
    return G::As<G::SubscriptEvaluator>(*array).EvaluateSubscript(xs);
}

// ---- vectors --------------------------------------------------------------------------------

namespace {

// The hidden unit "(value)" of a new space "(vect-N)" under the reader's
// space, read by the reader.
CompUnit& NewVectorUnit(CompUnit& unit) {
    // A fresh number for each call keeps vectors under one space apart: the number 7 gives
    // "(vect-7)".
    const std::int64_t n = Detail::Next(vectorCounter);
    auto space = std::make_shared<Computations::DependentSpace>(
        unit.SpacePtr(), "(vect-" + Base::FormatInt(n) + ")");
    CompUnit& value = *space->HiddenUnits().Allocate("(value)");
    unit.Inputs().Add(value);
    return value;
}

}  // namespace

// Moves the literal into a hidden unit, where a VectorExpr holds it, and leaves the reader with a
// plain reference.
CompTermPtr VectorProtoTerm::GetResolvent(CompUnit& unit) const {
    CompUnit& value = NewVectorUnit(unit);
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::VectorExpr>(nullptr, ToVector(Mode::Plain)));
    return New<ReferenceTerm>(&value);
}

// As GetResolvent, but the hidden unit refers to its own initial twin, and the VectorExpr given
// with that reference holds the items in initial form.
CompTermPtr VectorProtoTerm::GetInitial(CompUnit& unit) const {
    CompUnit& value = NewVectorUnit(unit);
    CompUnit* twin = value.Initial();
    auto inner = Exprs::CompExpr::New<Exprs::VectorExpr>(nullptr, ToVector(Mode::Initial));
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::ReferenceExpr>(twin, std::move(inner)));
    return New<ReferenceTerm>(&value);
}

std::string VectorProtoTerm::ToString() const {
    return "(" + Join(items_) + ")";
}

// Turns the literal into a VectorTerm, nested literals included, with one mode for all levels.
std::shared_ptr<const VectorTerm> VectorProtoTerm::ToVector(Mode mode) const {
    if (mode != Mode::Plain && mode != Mode::Initial) throw Base::ArgumentException();
    CompTermList items;
    items.reserve(items_.size());
    for (const auto& i : items_) {
        if (i && i->Kind() == TermKind::VectorProto) {
            items.push_back(static_cast<const VectorProtoTerm&>(*i).ToVector(mode));
        } else {
            // Only the innermost items are wrapped in InitTerm; the nested vectors around them are
            // not.
            items.push_back(mode == Mode::Plain ? i : New<InitTerm>(i));
        }
    }
    // No unit yet: GetResolvent or GetInitial of the new term binds one, and GetType requires it.
    return New<VectorTerm>(nullptr, std::move(items));
}

// Looks at the counter without taking a number; another thread may take that number before the
// caller does.
std::int64_t VectorProtoTerm::PeekNextNumber() noexcept {
    return vectorCounter.load(std::memory_order_relaxed);
}

VectorTerm::VectorTerm(Key, CompUnit* unit, CompTermList items)
    : unit_(unit), items_(std::move(items)) {}

VectorTerm::~VectorTerm() = default;

// The result is bound to `unit`. Nested vectors are resolved through the same call and so get the
// same unit.
CompTermPtr VectorTerm::GetResolvent(CompUnit& unit) const {
    CompTermList items;
    items.reserve(items_.size());
    for (const auto& i : items_) {
        CompTermPtr r = i->GetResolvent(unit);
        items.push_back(std::move(r));
    }
    return New<VectorTerm>(&unit, std::move(items));
}

CompTermPtr VectorTerm::GetInitial(CompUnit& unit) const {
    CompTermList items;
    items.reserve(items_.size());
    for (const auto& i : items_) {
        CompTermPtr r = i->GetInitial(unit);
        items.push_back(std::move(r));
    }
    return New<VectorTerm>(&unit, std::move(items));
}

// The way back from ToVector. In Initial mode the innermost items are wrapped in ConstantTerm, not
// in InitTerm.
std::shared_ptr<const VectorProtoTerm> VectorTerm::ToProtoVector(VectorProtoTerm::Mode mode) const {
    using Mode = VectorProtoTerm::Mode;
    if (mode != Mode::Plain && mode != Mode::Initial) throw Base::ArgumentException();
    CompTermList items;
    items.reserve(items_.size());
    for (const auto& i : items_) {
        if (i && i->Kind() == TermKind::Vector) {
            items.push_back(static_cast<const VectorTerm&>(*i).ToProtoVector(mode));
        } else {
            items.push_back(mode == Mode::Plain ? i : New<ConstantTerm>(i));
        }
    }
    return New<VectorProtoTerm>(std::move(items));
}

// Measures the shape along the first items only: for ((1, 2, 3), (4, 5, 6)) the inner call makes
// {0, 0} and sets entry 1 to 3, then the outer call sets entry 0 to 2, giving {2, 3}. An empty
// vector has no shape and throws.
std::vector<std::int32_t> VectorTerm::CreateRange(std::size_t depth) const {
    if (items_.empty()) throw Base::InvalidOperationException();
    std::vector<std::int32_t> ranges;
    if (items_.front() && items_.front()->Kind() == TermKind::Vector) {
        ranges = static_cast<const VectorTerm&>(*items_.front()).CreateRange(depth + 1);
    } else {
        ranges.assign(depth + 1, 0);
    }
    ranges[depth] = static_cast<std::int32_t>(items_.size());
    return ranges;
}

// Checks the other items against that shape: ((1, 2), (3)) measures {2, 2}, but its second item
// has one element, so it fails.
bool VectorTerm::TestRange(const std::vector<std::int32_t>& ranges, std::size_t depth) const {
    if (static_cast<std::int32_t>(items_.size()) != ranges[depth]) return false;
    // At the innermost level only the count is compared; GetType looks at the items' types.
    if (depth + 1 == ranges.size()) return true;
    for (const auto& i : items_) {
        if (!i || i->Kind() != TermKind::Vector) return false;
        if (!static_cast<const VectorTerm&>(*i).TestRange(ranges, depth + 1)) return false;
    }
    return true;
}

const std::vector<std::int32_t>& VectorTerm::GetRange() const {
    if (!ranges_) {
        std::vector<std::int32_t> r = CreateRange(0);
        // An empty list stands for an uneven vector. It cannot be mistaken for a shape, which has
        // at least one entry.
        if (!TestRange(r, 0)) r.clear();
        ranges_ = std::move(r);
    }
    return *ranges_;
}

// Walks down one level for each zero-based position, beginning at positions[from]. In ((1, 2, 3),
// (4, 5, 6)) the positions {1, 2} lead to 6, {1} alone to the inner vector, and no positions to
// this term itself.
CompTermPtr VectorTerm::GetItem(const std::vector<std::int32_t>& positions,
                                std::size_t from) const {
    CompTermPtr current = Self();
    for (std::size_t k = from; k < positions.size(); ++k) {
        // Positions are left but the item reached is no vector: there are more positions than
        // levels.
        if (!current || current->Kind() != TermKind::Vector) throw Base::ArgumentException();
        const auto& items = static_cast<const VectorTerm&>(*current).items_;
        const std::int32_t p = positions[k];
        if (p < 0 || static_cast<std::size_t>(p) >= items.size())
            throw Base::IndexOutOfRangeException();
        current = items[static_cast<std::size_t>(p)];
    }
    return current;
}

CompTypePtr VectorTerm::GetType() const {
    // Needs the unit that resolving binds; a vector straight from ToVector has none.
    if (!unit_) Base::ThrowAssertion("unit != null");
    const std::vector<std::int32_t>& ranges = GetRange();
    if (ranges.empty()) return Error();
    // Built once and kept, so every array type made here shares one index object.
    if (!index_) {
        const auto* parent = unit_->Space()->Index();
        std::shared_ptr<const G::AbstractIndex> parentIndex;
        if (parent) {
            const auto* code = dynamic_cast<const G::AbstractIndex*>(parent);
            CORVANTA_ASSERT(code != nullptr);
            // The unit's space keeps the spaces above it, and so the index.
            parentIndex = std::shared_ptr<const G::AbstractIndex>(unit_->SpacePtr(), code);
        }
        index_ = std::make_shared<const G::RangeIndex>(ranges, std::move(parentIndex));
    }
    // The innermost items, in order, reduced from a discrete boolean.
    CompTypePtr item = CompType::DiscreteBoolean();
    // Goes down level by level until `level` holds the innermost vectors. The static casts rely on
    // TestRange, which has proved that each item above the last level is a vector.
    std::vector<const VectorTerm*> level{this};
    for (std::size_t depth = 1; depth < ranges.size(); ++depth) {
        std::vector<const VectorTerm*> next;
        for (const auto* v : level)
            for (const auto& i : v->items_) next.push_back(static_cast<const VectorTerm*>(i.get()));
        level = std::move(next);
    }
    for (const auto* v : level) {
        for (const auto& i : v->items_) {
            // Folds the types in item order and gives up as soon as the result is no scalar.
            item = item->Reduce(i->GetSignal().Type);
            if (!CompType::IsScalar(item.get())) return Error();
        }
    }
    // As long as the item type stays equal, callers get the same type object again; a changed item
    // type replaces it.
    const auto* cached = dynamic_cast<const Types::ArrayType*>(type_.get());
    if (cached && cached->Item()->Equals(item.get())) return type_;
    type_ = std::make_shared<const Types::ArrayType>(std::move(item), index_);
    return type_;
}

CompSignal VectorTerm::GetSignal() const {
    return Undefined(GetType());
}

// A nested vector translates itself the same way, so the result follows the nesting.
TranslationSim VectorTerm::GetTranslation(const TranslationLookup& map) const {
    return SM::Map([](const std::vector<TranslationOption>& os) { return TO::Arr(0, os); },
                   TranslateAll(items_, map));
}

std::string VectorTerm::ToString() const {
    return "(" + Join(items_) + ")";
}

// A vector is not evaluated in place; readers reach it by the reference to its hidden unit.
G::CompEvaluatorPtr VectorTerm::MakeEvaluator(const G::CodeExpressionList*) const {
    throw Base::NotSupportedException();
}

// ---- ranges ---------------------------------------------------------------------------------

CompTermPtr RangeTerm::Resolve(CompUnit& unit, bool initial) const {
    // The descriptor sets up the units for the range; the reader only gets its result as an input
    // and refers to it.
    auto d = Exprs::RangeDescriptor::From(unit, first_, last_, initial);
    unit.Inputs().Add(*d->Result());
    return New<ReferenceTerm>(d->Result());
}

std::string RangeTerm::ToString() const {
    return TextOf(first_) + " .. " + TextOf(last_);
}

bool RangeTerm::Equals(const CompTerm& other) const noexcept {
    if (&other == this) return true;
    if (other.Kind() != TermKind::Range) return false;
    const auto& o = static_cast<const RangeTerm&>(other);
    // Two missing bounds are equal, a missing and a present one are not.
    auto equal = [](const CompTermPtr& a, const CompTermPtr& b) {
        return a && b ? a->Equals(*b) : !a && !b;
    };
    return equal(first_, o.first_) && equal(last_, o.last_);
}

// A missing bound hashes as 0, in keeping with Equals. The order of the bounds does not count, so
// 1 .. 2 and 2 .. 1 may share a hash and are told apart by Equals.
std::size_t RangeTerm::GetHashCode() const noexcept {
    return (first_ ? first_->GetHashCode() : 0) ^ (last_ ? last_->GetHashCode() : 0);
}

// ---- length, low and high -----------------------------------------------------------------

namespace {

// Also serves as the check of a kind: callers that ignore the text use it to refuse all but 0
// (length), 1 (low) and 2 (high).
const char* PropertyName(std::int32_t kind) {
    static const char* const names[] = {"length", "low", "high"};
    if (kind < 0 || kind > 2) throw Base::InvalidOperationException();
    return names[kind];
}

// Generates the code for one property. The integer form does the work; the double and boolean
// forms convert its result.
class RangePropertyEvaluator final : public G::ScalarEvaluator {
public:
    RangePropertyEvaluator(std::shared_ptr<const RangePropertyTerm> term,
                           const G::CodeExpressionList* index)
        : term_(std::move(term)), hasIndex_(index != nullptr) {
        // Copies the index list, so the evaluator does not depend on the caller's list staying
        // alive.
        if (index) index_ = *index;
    }

    G::CodeExpressionPtr EvaluateInteger() const override {
        using E = CSharp::CodeExpression;
        using CSharp::CodeBinaryOperator;
        const std::int32_t kind = term_->PropertyKind();
        // Called for its check alone; afterwards a kind that is neither 0 nor 1 must be 2.
        PropertyName(kind);
        // The type that the term's GetSignal stored, so GetSignal must have run on this term
        // before.
        const CompTypePtr a = term_->ArgumentType();
        const auto& dim = term_->Dimension();
        if (const auto* array = dynamic_cast<const Types::ArrayType*>(a.get());
            array && CompType::IsArray(array)) {
            // For an array the answer comes from its index alone; the argument itself is not
            // evaluated.
            const G::AbstractIndex* index = CodeIndexOf(*array);
            if (!index) throw Base::InvalidOperationException();
            // Low and high without a dimension mean dimension 0, which GetSignal allows only for
            // rank one. Length without a dimension asks for the count over the whole index
            // instead.
            const std::int32_t d = dim.value_or(0);
            if (kind == 0) return dim ? index->EvaluateSubCount(d) : index->EvaluateSubCount();
            return kind == 1 ? index->EvaluateSubStart(d) : index->EvaluateSubLast(d);
        }
        if (CompType::IsRange(a.get())) {
            const CompTermPtr& argument = term_->Argument();
            const G::CompEvaluatorPtr e =
                hasIndex_ ? argument->GetEvaluator(index_) : argument->GetEvaluator();
            const auto& range = G::As<G::RangeEvaluator>(*e);
            if (kind == 1) return range.EvaluateStart();
            if (kind == 2) return range.EvaluateLast();
            // Both bounds belong to the range, so the length is last - start + 1: 3 .. 7 gives 7 -
            // 3 + 1 = 5.
            auto last = range.EvaluateLast();
            auto start = range.EvaluateStart();
            return E::Binary(
                E::Binary(std::move(last), CodeBinaryOperator::Subtract, std::move(start)),
                CodeBinaryOperator::Add, E::Int(1));
        }
        // Neither an array nor a range: GetSignal reports such an argument as an error type.
        throw Base::InvalidOperationException();
    }
    G::CodeExpressionPtr EvaluateDouble() const override {
        return G::ScalarConvert::ToDouble(EvaluateInteger());
    }
    G::CodeExpressionPtr EvaluateBoolean() const override {
        return G::ScalarConvert::ToBoolean(EvaluateInteger());
    }

private:
    std::shared_ptr<const RangePropertyTerm> term_;
    bool hasIndex_;
    G::CodeExpressionList index_;
};

}  // namespace

CompTermPtr RangePropertyTerm::Resolve(CompUnit& unit) const {
    // The bounds of a range or an array are read from their initial form.
    CompTermPtr argument = argument_->GetInitial(unit);
    return New<RangePropertyTerm>(std::move(argument), kind_, dimension_);
}

// Gives what the last GetSignal of this very term found; a term made by Resolve needs a GetSignal
// call of its own.
CompTypePtr RangePropertyTerm::ArgumentType() const {
    return argumentType_;
}

CompSignal RangePropertyTerm::GetSignal() const {
    const CompTypePtr a = argument_->GetSignal().Type;
    // Stored before any check, so the evaluator can read it later without working out the
    // argument's signal again.
    argumentType_ = a;
    if (const auto* array = dynamic_cast<const Types::ArrayType*>(a.get());
        array && CompType::IsArray(array)) {
        const G::AbstractIndex* index = CodeIndexOf(*array);
        // Without a code index the rank counts as 0, which refuses every dimension and also low
        // and high.
        const std::int32_t subRank = index ? index->SubRank() : 0;
        if (dimension_) {
            // Dimensions count from 0: an array of rank 2 accepts 0 and 1.
            if (*dimension_ < 0 || *dimension_ > subRank - 1) return Undefined(Error());
        } else if (kind_ != 0 && subRank != 1) {
            // Low and high need a dimension unless the array has exactly one; length does not.
            return Undefined(Error());
        }
        return Undefined(CompType::DiscreteInteger());
    }
    if (CompType::IsRange(a.get())) {
        // A range has the single dimension 0; naming it is allowed and changes nothing.
        if (dimension_ && *dimension_ != 0) return Undefined(Error());
        // The property of a range is discrete exactly when the range's type is.
        return Undefined(CompType::IsDiscrete(a.get()) ? CompType::DiscreteInteger()
                                                       : CompType::Integer());
    }
    return Undefined(Error());
}

TranslationSim RangePropertyTerm::GetTranslation(const TranslationLookup& map) const {
    const std::int32_t kind = kind_;
    // Refuses an unknown kind here, so the default branches below stand for high and nothing else.
    PropertyName(kind);
    // Kind and dimension are captured as copies, so the function does not hold on to the term.
    const auto dim = dimension_;
    return SM::Map(
        [kind, dim](const TranslationOption& o) {
            if (dim) {
                switch (kind) {
                    case 0:
                        return TO::LengthByDim(o, *dim);
                    case 1:
                        return TO::LowByDim(o, *dim);
                    default:
                        return TO::HighByDim(o, *dim);
                }
            }
            switch (kind) {
                case 0:
                    return TO::Length(o);
                case 1:
                    return TO::Low(o);
                default:
                    return TO::High(o);
            }
        },
        argument_->GetTranslation(map));
}

std::string RangePropertyTerm::ToString() const {
    const std::string name = PropertyName(kind_);
    // Written as "low (a, 0)" with a dimension and "low (a)" without.
    if (dimension_)
        return name + " (" + TextOf(argument_) + ", " + Base::FormatInt(*dimension_) + ")";
    return name + " (" + TextOf(argument_) + ")";
}

G::CompEvaluatorPtr RangePropertyTerm::MakeEvaluator(const G::CodeExpressionList* index) const {
    // The evaluator shares ownership of the term, which it asks for kind, type and argument only
    // when code is generated.
    return std::make_shared<RangePropertyEvaluator>(
        std::static_pointer_cast<const RangePropertyTerm>(shared_from_this()), index);
}

}  // namespace Corvanta::Lang::Terms
