/*
 * Implements array comprehensions, literal vectors, integer ranges and references to other units
 * as expressions that computation units hold. For a comprehension or a range, a descriptor
 * allocates hidden units for the parts and the result in spaces under the reader's, and the result
 * unit's expression reaches the parts through that descriptor. Resolving an expression registers
 * its inputs, its signal is worked out from the signals of the parts, and its evaluators produce
 * C# code expressions. A descriptor also hands out one twin for initial values, built from the
 * initial twins of its units. Resolving and GetInitial therefore check that the unit they are
 * given is the result unit of the matching descriptor.
 */
#include "lang/exprs/ArrayExprs.h"

#include <atomic>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompBranch.h"
#include "lang/computations/CompUnit.h"
#include "lang/generators/ArrayGenerators.h"
#include "lang/generators/ScalarGenerator.h"
#include "lang/terms/CoreTerms.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace Corvanta::Lang::Exprs {

namespace Types = Computations::Types;
namespace TO = Translations::TranslationOptionModule;
namespace SM = Simulation::Zelmora::SimulationModule;
namespace G = Generators;
using Computations::CompDimension;
using Computations::CompLevel;
using Terms::CompTerm;
using Types::CompType;
using Types::CompTypePtr;

namespace {

// Numbers for the names of the hidden spaces, such as "(array-1)" and "(range-1)". Both counters
// belong to the process and not to a system of equations, which is why they are atomic; they
// advance independently, so an array and a range may carry the same number.
std::atomic<std::int64_t> arrayCounter{1};
std::atomic<std::int64_t> rangeCounter{1};

// Arrays, ranges and their error cases carry their meaning in the type alone, so their signals
// leave the dimension undefined.
CompSignal Undefined(CompTypePtr type) {
    return CompSignal(std::move(type), CompDimension::Undefined());
}

const CompTypePtr& Error() {
    return Types::InstructionType::Error();
}

void Expect(bool condition, const char* text) {
    if (!condition) Base::ThrowAssertion(text);
}

// The expression of a unit of ours; InvalidOperationException while it has
// none.
const CompExpr& ExprOf(const CompUnit* unit) {
    CORVANTA_ASSERT(unit != nullptr);
    auto e = AsExpr(unit->Expr());
    if (!e) throw Base::InvalidOperationException();
    return *e;
}

// Maps an initial twin back to the unit it belongs to. A unit without an owner, or one that is its
// own owner, is returned as it is, so the call may be made on either form.
CompUnit* WholeOf(CompUnit* unit) {
    CompUnit* owner = unit->InitialOwner();
    return owner && owner != unit ? owner : unit;
}

// The reader may read the target: the same system, and the target's index
// (if any) is the reader's index or one of its ancestors.
void CheckInstance(CompUnit& target, CompUnit& reader) {
    // Systems are compared by address: two systems with equal contents still count as different.
    if (target.System() != reader.System())
        throw Base::ArgumentException("The system of equations must be the same");
    const Computations::CompIndex* t = target.Space()->Index();
    // A target outside every comprehension has no index and can be read from anywhere in the
    // system.
    if (!t) return;
    // Walks outwards from the reader's index. With a comprehension over j nested in one over i, an
    // element under j may read a unit under i, since i is met on the way out; a reader under i
    // alone never meets j and ends at the exception. Equals admits an index that is a different
    // object but equal.
    for (const Computations::CompIndex* r = reader.Space()->Index(); r; r = r->Parent())
        if (r == t || r->Equals(t)) return;
    throw Base::ArgumentException("The instance index is invalid");
}

// A raw expression, read through the unit's twin for a descriptor built for
// initial values.
Computations::CompExprPtr Raw(CompUnit& unit, Computations::CompExprPtr expr, bool initial) {
    // For an initial descriptor the unit itself gets a reference to its own twin, with the real
    // expression carried inside that reference. This is the counterpart of Effective, which makes
    // the descriptor work with the same twin.
    if (!initial) return expr;
    return CompExpr::New<ReferenceExpr>(unit.Initial(), std::move(expr));
}

// The unit a descriptor exposes: the twin for initial values, otherwise the allocated unit. The
// raw unit is still needed, because SetRawExpr is called on it.
CompUnit* Effective(CompUnit* unit, bool initial) {
    return initial ? unit->Initial() : unit;
}

// A space whose caching mode is its parent's.
template <class Base>
class Inheriting : public Base {
public:
    using Base::Base;
    std::int32_t GetCaching() const override { return this->Parent()->Caching(); }
};

}  // namespace

// ---- the spaces of a comprehension -------------------------------------------------------

class ArrayDescriptor::HighSpace final : public Inheriting<Computations::AppendantSpace> {
public:
    using Inheriting::Inheriting;
};

// Holds the index units, one for each range, and reports itself as an index space.
class ArrayDescriptor::IndexSpace final : public Inheriting<Computations::SubstituteSpace> {
public:
    using Inheriting::Inheriting;
    bool IsIndexSpace() const override { return true; }
};

// Sits between the index units and the element's space. It forwards the caching mode itself, as it
// derives from UnhiddenSpace directly and not through Inheriting.
class ArrayDescriptor::ProxySpace final : public Computations::UnhiddenSpace {
public:
    using UnhiddenSpace::UnhiddenSpace;
    std::int32_t GetCaching() const override { return Parent()->Caching(); }
};

// The space of the element unit and the owner of the comprehension's index, so whatever lies in or
// below it sees that index through GetIndex.
class ArrayDescriptor::LowSpace final : public Inheriting<Computations::AppendantSpace> {
public:
    LowSpace(std::shared_ptr<ProxySpace> proxy, std::shared_ptr<ArrayDescriptor> descriptor)
        : Inheriting(proxy, "(value)"), descriptor_(std::move(descriptor)) {
        // The new index takes the proxy's index as its parent, which is how nested comprehensions
        // form a chain. The descriptor has no index units yet at this point, so the index must
        // keep a reference and read the units later.
        index_ = std::make_unique<SubIndex>(*descriptor_, proxy->Index());
    }
    const Computations::CompIndex* GetIndex() const override { return index_.get(); }
    const std::shared_ptr<ArrayDescriptor>& Descriptor() const noexcept { return descriptor_; }

private:
    // Declared before index_, which refers to the descriptor: members are destroyed in reverse
    // order, so the index goes first and the descriptor is still held at that moment.
    std::shared_ptr<ArrayDescriptor> descriptor_;
    std::unique_ptr<SubIndex> index_;
};

// ---- the descriptor ------------------------------------------------------------------------

std::shared_ptr<ArrayDescriptor> ArrayDescriptor::From(CompUnit& reader, const CompTermPtr& item,
                                                       const Terms::CompTermList& ranges,
                                                       const std::vector<std::string>& names,
                                                       bool initial) {
    // One name is needed for each range, and the position ties them together. For names i and j
    // with number 5 the spaces nest as "(array-5)", "(index)", "(proxy)", "(value)"; i and j live
    // in "(index)", "(element)" in "(value)" and "(result)" in "(array-5)". The result is thus
    // outside the index that its element is under.
    CORVANTA_ASSERT(names.size() == ranges.size());
    std::shared_ptr<ArrayDescriptor> d(new ArrayDescriptor());
    d->initial_ = initial;
    const std::int64_t n = Terms::Detail::Next(arrayCounter);
    auto high =
        std::make_shared<HighSpace>(reader.SpacePtr(), "(array-" + Base::FormatInt(n) + ")");
    // A substitute space is told whether it serves initial values, so the flag goes here as well
    // as into the descriptor.
    auto index = std::make_shared<IndexSpace>(high, "(index)", initial);
    auto proxy = std::make_shared<ProxySpace>(index, "(proxy)");
    auto low = std::make_shared<LowSpace>(proxy, d);
    for (const auto& name : names) {
        CompUnit* u = index->HiddenUnits().Allocate(name);
        u->SetLevel(CompLevel::Constant);
        d->rawIndexUnits_.push_back(u);
    }
    d->rawElement_ = low->HiddenUnits().Allocate("(element)");
    d->rawResult_ = high->HiddenUnits().Allocate("(result)");
    // All units exist and the exposed ones are recorded before the first expression is set below,
    // because those expressions hold the descriptor and find the units through it.
    for (CompUnit* u : d->rawIndexUnits_) d->indexUnits_.push_back(Effective(u, initial));
    d->element_ = Effective(d->rawElement_, initial);
    d->result_ = Effective(d->rawResult_, initial);

    for (std::size_t k = 0; k < ranges.size(); ++k) {
        CompUnit& u = *d->rawIndexUnits_[k];
        // The position k becomes the dimension number, which later selects both the index unit and
        // the loop counter. The order of ranges must therefore stay the order of the index units.
        auto e = CompExpr::New<ArrayExpr::Index>(d, ranges[k], static_cast<std::int32_t>(k));
        u.SetRawExpr(Raw(u, std::move(e), initial));
    }
    d->rawResult_->SetRawExpr(Raw(*d->rawResult_, CompExpr::New<ArrayExpr>(d), initial));
    // With a null item the element unit gets no expression here; ExprOf on it throws
    // InvalidOperationException until one is set.
    if (item) {
        CompTermPtr body = initial ? CompTerm::New<Terms::InitTerm>(item) : item;
        auto e = CompExpr::New<TermExpr>(nullptr, std::move(body));
        d->rawElement_->SetRawExpr(Raw(*d->rawElement_, std::move(e), initial));
    }
    return d;
}

// Returns this descriptor if it is already the initial one, otherwise a twin that is built once
// and kept. The unit twins are collected before the new descriptor is stored in twin_, so an
// exception on the way leaves twin_ empty and a later call starts afresh.
std::shared_ptr<ArrayDescriptor> ArrayDescriptor::Initial() {
    if (initial_) return shared_from_this();
    if (twin_) return twin_;
    std::vector<CompUnit*> twins;
    for (CompUnit* u : indexUnits_) twins.push_back(u->Initial());
    CompUnit* element = element_->Initial();
    CompUnit* result = result_->Initial();
    std::shared_ptr<ArrayDescriptor> t(new ArrayDescriptor());
    t->initial_ = true;
    // A plain back pointer that does not own: this descriptor holds the twin through twin_, and an
    // owning pointer back would keep both alive for good.
    t->owner_ = this;
    // In a twin the raw and the exposed units are the same, as the units taken over are initial
    // twins already.
    t->rawIndexUnits_ = twins;
    t->indexUnits_ = std::move(twins);
    t->rawElement_ = t->element_ = element;
    t->rawResult_ = t->result_ = result;
    twin_ = t;
    return t;
}

// Finds the index by way of the element's space, because the low space and not the descriptor owns
// it. The element must therefore be set, and its space must report a SubIndex.
const ArrayDescriptor::SubIndex* ArrayDescriptor::Index() const {
    const auto* index = dynamic_cast<const SubIndex*>(element_->Space()->Index());
    CORVANTA_ASSERT(index != nullptr);
    return index;
}

// Rebuilds the language term from the units, the reverse of From. The element and all index units
// need their expressions by now, and an index unit holding something other than an
// ArrayExpr::Index is refused, since the range is read from there.
CompTermPtr ArrayDescriptor::ToTerm() const {
    CompTermPtr item = ExprOf(element_).ToLangTerm();
    Terms::CompTermList ranges;
    std::vector<std::string> names;
    for (CompUnit* u : indexUnits_) {
        const auto* index = dynamic_cast<const ArrayExpr::Index*>(&ExprOf(u));
        if (!index) throw Base::InvalidOperationException();
        ranges.push_back(index->Range());
        // The name is taken from the whole unit, so a comprehension for initial values gives the
        // same index names as the plain one.
        names.push_back(Computations::SubstituteSpace::EncodeName(*WholeOf(u)));
    }
    // The initial form wraps twice: the item in a constant term here, and the finished array in an
    // init term below. RangeDescriptor::ToTerm does the same with its two bounds.
    if (initial_) item = CompTerm::New<Terms::ConstantTerm>(std::move(item));
    CompTermPtr array = CompTerm::New<Terms::ArrayTerm>(std::move(item), std::move(ranges),
                                                        std::move(names), std::nullopt);
    if (initial_) array = CompTerm::New<Terms::InitTerm>(std::move(array));
    return array;
}

// Only a glance at the counter: another thread may take the number before the caller acts on it.
std::int64_t ArrayDescriptor::PeekNextNumber() noexcept {
    return arrayCounter.load(std::memory_order_relaxed);
}

// ---- the element index ----------------------------------------------------------------------

ArrayDescriptor::SubIndex::SubIndex(const ArrayDescriptor& descriptor,
                                    const Computations::CompIndex* parent)
    : descriptor_(descriptor), parent_(parent), units_(descriptor) {}

// The own dimensions plus those of the enclosing indices: a comprehension over i and j inside one
// over k has rank 2 + 1 = 3, while SubRank stays 2.
std::int32_t ArrayDescriptor::SubIndex::Rank() const {
    // The index units are allocated after the low space that owns this index.
    return SubRank() + (parent_ ? parent_->Rank() : 0);
}

std::int32_t ArrayDescriptor::SubIndex::SubRank() const {
    return static_cast<std::int32_t>(descriptor_.indexUnits_.size());
}

const Computations::CompUnit* ArrayDescriptor::SubIndex::ArrayUnit() const {
    return descriptor_.result_;
}

// The reference returned points into the evaluator kept in held_, and the next call replaces that
// evaluator. Use the result at once, as the two methods below do, and do not hold the ranges of
// two dimensions side by side.
const G::RangeEvaluator& ArrayDescriptor::SubIndex::Range(std::int32_t j) const {
    if (j < 0 || j >= SubRank()) throw Base::IndexOutOfRangeException();
    const auto* index = dynamic_cast<const ArrayExpr::Index*>(
        &ExprOf(descriptor_.indexUnits_[static_cast<std::size_t>(j)]));
    if (!index) throw Base::InvalidOperationException();
    held_ = index->RangeEvaluator();
    return G::As<G::RangeEvaluator>(*held_);
}

G::CodeExpressionPtr ArrayDescriptor::SubIndex::EvaluateSubStart(std::int32_t j) const {
    return Range(j).EvaluateStart();
}

G::CodeExpressionPtr ArrayDescriptor::SubIndex::EvaluateSubLast(std::int32_t j) const {
    return Range(j).EvaluateLast();
}

namespace {
// Starts before the first unit, so MoveNext must come before Current; for two units it gives true,
// true, false. The position is signed to allow the -1. The vector is held by reference, so the
// descriptor has to outlive the enumerator.
class VectorEnumerator final : public Computations::CompUnitEnumerator {
public:
    explicit VectorEnumerator(const std::vector<CompUnit*>& units) : units_(units) {}
    bool MoveNext() override { return ++at_ < static_cast<std::ptrdiff_t>(units_.size()); }
    CompUnit* Current() const override {
        if (at_ < 0 || at_ >= static_cast<std::ptrdiff_t>(units_.size()))
            throw Base::InvalidOperationException();
        return units_[static_cast<std::size_t>(at_)];
    }

private:
    const std::vector<CompUnit*>& units_;
    std::ptrdiff_t at_ = -1;
};
}  // namespace

std::int32_t ArrayDescriptor::SubIndex::UnitCollection::Count() const {
    return static_cast<std::int32_t>(d_.indexUnits_.size());
}

std::unique_ptr<Computations::CompUnitEnumerator>
ArrayDescriptor::SubIndex::UnitCollection::GetEnumerator() const {
    return std::make_unique<VectorEnumerator>(d_.indexUnits_);
}

// ---- the result unit --------------------------------------------------------------------------

namespace {

// Evaluates a comprehension without storing an array of its own: a subscript is answered by
// evaluating the element at those indices. The prefix holds the indices of the enclosing
// comprehensions, if there are any.
class ArrayValueEvaluator final : public G::ArrayEvaluator, public G::SubscriptEvaluator {
public:
    ArrayValueEvaluator(ArrayDescriptorPtr descriptor, const CodeExpressionList* prefix)
        : descriptor_(std::move(descriptor)) {
        if (prefix) prefix_ = *prefix;
    }
    // The array as a whole can be named only where the element is a plain term or a reference
    // whose evaluator can give a reference to existing storage. Any other element raises
    // NotSupportedException, as there is no array object to point at.
    CodeExpressionPtr EvaluateArray() const override {
        const CompExpr& e = ExprOf(descriptor_->Element());
        if (!dynamic_cast<const TermExpr*>(&e) && !dynamic_cast<const ReferenceExpr*>(&e))
            throw Base::NotSupportedException();
        const CompEvaluatorPtr evaluator = e.GetEvaluator();
        return G::As<G::ReferenceEvaluator>(*evaluator).GetReference();
    }
    // Enclosing indices come first: a prefix of k with the subscript i, j evaluates the element at
    // k, i, j. The prefix itself is copied and stays unchanged, so one evaluator can serve several
    // subscripts.
    CompEvaluatorPtr EvaluateSubscript(const CodeExpressionList& indices) const override {
        CodeExpressionList all = prefix_;
        for (const auto& i : indices) all.push_back(i);
        return ExprOf(descriptor_->Element()).GetEvaluator(all);
    }

private:
    ArrayDescriptorPtr descriptor_;
    CodeExpressionList prefix_;
};

}  // namespace

// The element becomes an input of the result, while the index units become its children, entered
// as whole units even if the descriptor exposes twins. The expression has no terms of its own to
// resolve and so returns itself.
Computations::CompExprPtr ArrayExpr::GetResolvent(CompUnit& unit) const {
    Expect(&unit == descriptor_->Result(), "unit == descr.Result");
    unit.Inputs().Add(*descriptor_->Element());
    for (CompUnit* u : descriptor_->IndexUnits()) unit.Children().Add(*WholeOf(u));
    return Self();
}

Computations::CompExprPtr ArrayExpr::GetInitial(CompUnit& twin) const {
    ArrayDescriptorPtr initial = descriptor_->Initial();
    Expect(&twin == initial->Result(), "unit == idescr.Result");
    twin.Inputs().Add(*initial->Element());
    return New<ArrayExpr>(std::move(initial));
}

// The type is an error if the element has no type or is an instruction, if an index unit has no
// index type, or if two dimensions run over the same range. Sameness is the identity of the range
// object and not its bounds, so using one range r for both i and j is refused, while two separate
// range expressions with equal bounds are accepted.
CompSignal ArrayExpr::GetSignal() const {
    const CompTypePtr element = descriptor_->Element()->Signal().Type;
    if (!element || CompType::IsInstruction(element.get())) return Undefined(Error());
    std::vector<const void*> identities;
    for (CompUnit* u : descriptor_->IndexUnits()) {
        const auto* index = dynamic_cast<const Types::IndexType*>(u->Signal().Type.get());
        if (!index) return Undefined(Error());
        const void* identity = index->Range().get();
        for (const void* seen : identities)
            if (seen == identity) return Undefined(Error());
        identities.push_back(identity);
    }
    // The type object is kept while the element type stays equal, so repeated calls give the same
    // object and do not build a new one. The pointer to the index shares ownership of the
    // element's space, which lets the type be held on its own without the index dying under it.
    if (!type_ || !type_->Item()->Equals(element.get())) {
        // The element's space keeps the low space, which owns the index.
        std::shared_ptr<const Computations::CompIndex> index(descriptor_->Element()->SpacePtr(),
                                                             descriptor_->Index());
        type_ = std::make_shared<const Types::ArrayType>(element, std::move(index));
    }
    return Undefined(type_);
}

TranslationSim ArrayExpr::GetTranslation(const TranslationLookup& map) const {
    return map.Arr(*descriptor_->Element(), descriptor_->IndexUnits());
}

CompEvaluatorPtr ArrayExpr::GetEvaluator() const {
    return std::make_shared<ArrayValueEvaluator>(descriptor_, nullptr);
}

CompEvaluatorPtr ArrayExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<ArrayValueEvaluator>(descriptor_, &index);
}

// ---- the index units ---------------------------------------------------------------------------

namespace {

// The loop counter of the dimension, inside the element's loops.
class IndexEvaluator final : public G::ScalarEvaluator {
public:
    IndexEvaluator(ArrayDescriptorPtr descriptor, std::int32_t dimension)
        : descriptor_(std::move(descriptor)), dimension_(dimension) {}
    CodeExpressionPtr EvaluateInteger() const override {
        return descriptor_->Index()->EvaluateSubIndex(dimension_);
    }
    CodeExpressionPtr EvaluateDouble() const override {
        return G::ScalarConvert::ToDouble(EvaluateInteger());
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        return G::ScalarConvert::ToBoolean(EvaluateInteger());
    }

private:
    ArrayDescriptorPtr descriptor_;
    std::int32_t dimension_;
};

}  // namespace

// Only the range term is resolved against the unit. The descriptor and the dimension carry over,
// so the new expression still belongs to the same place in the comprehension.
Computations::CompExprPtr ArrayExpr::Index::GetResolvent(CompUnit& unit) const {
    CompTermPtr range = range_->GetResolvent(unit);
    return New<Index>(descriptor_, std::move(range), dimension_);
}

// Moves to the twin descriptor, so that the dimension picks the twin's index unit. The range term
// is resolved against the twin.
Computations::CompExprPtr ArrayExpr::Index::GetInitial(CompUnit& twin) const {
    CompTermPtr range = range_->GetResolvent(twin);
    return New<Index>(descriptor_->Initial(), std::move(range), dimension_);
}

CompSignal ArrayExpr::Index::GetSignal() const {
    const CompTypePtr r = range_->GetSignal().Type;
    CompUnit* unit = descriptor_->IndexUnits()[static_cast<std::size_t>(dimension_)];
    // While the unit has no final branch, the candidate one is used, so a signal can be given
    // before the branch is settled.
    const Computations::CompBranch* branch =
        unit->Branch() ? unit->Branch() : unit->CandidateBranch();
    const auto* range = dynamic_cast<const Types::RangeType*>(r.get());
    // An index has a valid type only on a branch of level 1 and over a term whose type is a range.
    if (!branch || branch->Level() != 1 || !range) return Undefined(Error());
    // The index type takes over the identity of the range, which ArrayExpr::GetSignal compares to
    // find a range used twice. It is rebuilt only when the range identity changes.
    if (!type_ || type_->Range() != range->Range())
        type_ = std::make_shared<const Types::IndexType>(nullptr, false, range->Range());
    return Undefined(CompType::IsDiscrete(range) ? type_->Discrete() : type_);
}

TranslationSim ArrayExpr::Index::GetTranslation(const TranslationLookup& map) const {
    return SM::Map([](const TranslationOption& o) { return TO::FromIndex(o); },
                   range_->GetTranslation(map));
}

// An index unit cannot be written as a term alone; ArrayDescriptor::ToTerm takes its range and
// name and writes them as part of the array.
CompTermPtr ArrayExpr::Index::ToLangTerm() const {
    throw Base::NotSupportedException();
}

std::string ArrayExpr::Index::ToString() const {
    return "(... index no. " + Base::FormatInt(dimension_) + ": " + Terms::TextOf(range_) + "...)";
}

// Without indices there is no surrounding loop and so no counter to name; the overload with
// indices gives the evaluator.
CompEvaluatorPtr ArrayExpr::Index::GetEvaluator() const {
    throw Base::InvalidOperationException();
}

CompEvaluatorPtr ArrayExpr::Index::GetEvaluator(const CodeExpressionList&) const {
    return std::make_shared<IndexEvaluator>(descriptor_, dimension_);
}

G::CompEvaluatorPtr ArrayExpr::Index::RangeEvaluator() const {
    G::CompEvaluatorPtr e = range_->GetEvaluator();
    // The result is dropped: the call is there to check the kind of the evaluator before it is
    // handed on, since SubIndex::Range relies on it being a range evaluator.
    G::As<G::RangeEvaluator>(*e);
    return e;
}

// ---- vectors -----------------------------------------------------------------------------------

namespace {

// Lets the generator fetch the item at given positions of the literal. It refers to the term
// without owning it, which suits its use below as a temporary for a single generator call.
class VectorItemsOf final : public G::VectorItems {
public:
    explicit VectorItemsOf(const Terms::VectorTerm& vector) : vector_(vector) {}
    const std::vector<std::int32_t>& Shape() const override { return vector_.GetRange(); }
    CompEvaluatorPtr ItemEvaluator(const std::vector<std::int32_t>& positions,
                                   const CodeExpressionList* index) const override {
        CompTermPtr item = vector_.GetItem(positions);
        // A null index means the vector is not inside a comprehension, so the item is evaluated
        // without indices.
        return index ? item->GetEvaluator(*index) : item->GetEvaluator();
    }

private:
    const Terms::VectorTerm& vector_;
};

// Reads one item of a vector through the unit's generated storage and not by evaluating the item's
// term again. The index list must be complete, enclosing indices included, as VectorEvaluator
// assembles it.
class VectorItemEvaluator final : public G::ScalarEvaluator {
public:
    VectorItemEvaluator(CompUnit* unit, CodeExpressionList indices)
        : unit_(unit), indices_(std::move(indices)) {}
    CodeExpressionPtr EvaluateDouble() const override {
        return G::VectorGenerator::EvaluateDouble(indices_, G::CompUnitView(*unit_));
    }
    CodeExpressionPtr EvaluateInteger() const override {
        return G::VectorGenerator::EvaluateInteger(indices_, G::CompUnitView(*unit_));
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        return G::VectorGenerator::EvaluateBoolean(indices_, G::CompUnitView(*unit_));
    }

private:
    CompUnit* unit_;
    CodeExpressionList indices_;
};

// The evaluator of a vector, which unlike a comprehension has a field of its own: the whole array
// is that field, and a subscript reads from it with the enclosing indices put first.
class VectorEvaluator final : public G::ArrayEvaluator, public G::SubscriptEvaluator {
public:
    VectorEvaluator(CompUnit* unit, const CodeExpressionList* prefix) : unit_(unit) {
        if (prefix) prefix_ = *prefix;
    }
    CodeExpressionPtr EvaluateArray() const override {
        return G::VectorGenerator::GetField(G::CompUnitView(*unit_));
    }
    CompEvaluatorPtr EvaluateSubscript(const CodeExpressionList& indices) const override {
        CodeExpressionList all = prefix_;
        for (const auto& i : indices) all.push_back(i);
        return std::make_shared<VectorItemEvaluator>(unit_, std::move(all));
    }

private:
    CompUnit* unit_;
    CodeExpressionList prefix_;
};

}  // namespace

// Binds the vector to its unit; until then unit_ may be null, and the evaluators and code writers
// below assert that it is set. The cast is unchecked and relies on the resolvent of a vector term
// being a vector term again.
Computations::CompExprPtr VectorExpr::GetResolvent(CompUnit& unit) const {
    auto vector = std::static_pointer_cast<const Terms::VectorTerm>(vector_->GetResolvent(unit));
    return New<VectorExpr>(&unit, std::move(vector));
}

Computations::CompExprPtr VectorExpr::GetInitial(CompUnit& twin) const {
    auto vector = std::static_pointer_cast<const Terms::VectorTerm>(vector_->GetInitial(twin));
    return New<VectorExpr>(&twin, std::move(vector));
}

CompTermPtr VectorExpr::ToLangTerm() const {
    using Mode = Terms::VectorProtoTerm::Mode;
    // A unit that is its own initial twin marks a vector of initial values, which is written in
    // initial mode inside an init term. An unbound vector takes the plain form.
    if (unit_ && unit_->InitialOrNull() == unit_)
        return CompTerm::New<Terms::InitTerm>(vector_->ToProtoVector(Mode::Initial));
    return vector_->ToProtoVector(Mode::Plain);
}

CompEvaluatorPtr VectorExpr::GetEvaluator() const {
    CORVANTA_ASSERT(unit_ != nullptr);
    return std::make_shared<VectorEvaluator>(unit_, nullptr);
}

CompEvaluatorPtr VectorExpr::GetEvaluator(const CodeExpressionList& index) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    return std::make_shared<VectorEvaluator>(unit_, &index);
}

void VectorExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    G::VectorGenerator::AddDeclaratorTo(members, method, G::CompUnitView(*unit_));
}

void VectorExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    const G::CompUnitView view(*unit_);
    // The creation statements must come before those that fill the items, as the items are stored
    // into the array made here.
    G::VectorGenerator::AddCreatorTo(statements, method, view);
    G::VectorGenerator::AddEvaluatorTo(statements, method, view, VectorItemsOf(*vector_),
                                       statements_.get());
}

void VectorExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    const G::CompUnitView view(*unit_);
    // A discrete vector is computed in phase 0 and left alone in the later phases, whereas any
    // other vector is computed again in each phase it is called for.
    if (phase != 0 && CompType::IsDiscrete(view.Type())) return;
    G::VectorGenerator::AddEvaluatorTo(statements, method, view, VectorItemsOf(*vector_),
                                       statements_.get());
}

// Computes all items again without looking at a phase, so discrete vectors are included here,
// unlike in the later phases of AddIteratorTo.
void VectorExpr::AddCorrectorTo(CodeStatementList& statements, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    G::VectorGenerator::AddEvaluatorTo(statements, method, G::CompUnitView(*unit_),
                                       VectorItemsOf(*vector_), statements_.get());
}

void VectorExpr::AddValidatorTo(CodeStatementList& statements, int) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    const G::CompUnitView view(*unit_);
    // A vector outside every index adds no checks. Otherwise the index supplies statements that
    // test the generated field, and they are moved to the end of the list in their order.
    if (const G::AbstractIndex* index = view.Index())
        for (auto& s : index->ValidateIndex(G::VectorGenerator::GetField(view)))
            statements.push_back(std::move(s));
}

// ---- ranges ------------------------------------------------------------------------------------

std::shared_ptr<RangeDescriptor> RangeDescriptor::From(CompUnit& reader, const CompTermPtr& first,
                                                       const CompTermPtr& last, bool initial) {
    // Bounds and result share one space, "(range-n)", and a range introduces no index of its own.
    // The three units are allocated and exposed first, because the expression of the result holds
    // the descriptor and looks the bounds up through it.
    std::shared_ptr<RangeDescriptor> d(new RangeDescriptor());
    d->initial_ = initial;
    const std::int64_t n = Terms::Detail::Next(rangeCounter);
    auto space = std::make_shared<Computations::DependentSpace>(
        reader.SpacePtr(), "(range-" + Base::FormatInt(n) + ")");
    CompUnit* start = space->HiddenUnits().Allocate("(start)");
    CompUnit* lastUnit = space->HiddenUnits().Allocate("(last)");
    CompUnit* result = space->HiddenUnits().Allocate("(result)");
    d->start_ = Effective(start, initial);
    d->last_ = Effective(lastUnit, initial);
    d->result_ = Effective(result, initial);
    auto bound = [initial](const CompTermPtr& t) {
        CompTermPtr body = initial ? CompTerm::New<Terms::InitTerm>(t) : t;
        return CompExpr::New<TermExpr>(nullptr, std::move(body));
    };
    start->SetRawExpr(Raw(*start, bound(first), initial));
    lastUnit->SetRawExpr(Raw(*lastUnit, bound(last), initial));
    result->SetRawExpr(Raw(*result, CompExpr::New<RangeExpr>(d), initial));
    return d;
}

// Works as ArrayDescriptor::Initial does: one twin, built on first use from the twins of the three
// units and returned by later calls.
std::shared_ptr<RangeDescriptor> RangeDescriptor::Initial() {
    if (initial_) return shared_from_this();
    if (twin_) return twin_;
    CompUnit* start = start_->Initial();
    CompUnit* last = last_->Initial();
    CompUnit* result = result_->Initial();
    std::shared_ptr<RangeDescriptor> t(new RangeDescriptor());
    t->initial_ = true;
    t->owner_ = this;
    t->start_ = start;
    t->last_ = last;
    t->result_ = result;
    twin_ = t;
    return t;
}

CompTermPtr RangeDescriptor::ToTerm() const {
    CompTermPtr first = ExprOf(start_).ToLangTerm();
    CompTermPtr last = ExprOf(last_).ToLangTerm();
    if (!initial_) return CompTerm::New<Terms::RangeTerm>(std::move(first), std::move(last));
    CompTermPtr range =
        CompTerm::New<Terms::RangeTerm>(CompTerm::New<Terms::ConstantTerm>(std::move(first)),
                                        CompTerm::New<Terms::ConstantTerm>(std::move(last)));
    return CompTerm::New<Terms::InitTerm>(std::move(range));
}

std::int64_t RangeDescriptor::PeekNextNumber() noexcept {
    return rangeCounter.load(std::memory_order_relaxed);
}

namespace {

// Gives the bounds of a range in one of two ways: straight from the bound expressions at the given
// indices, or through RangeGenerator for the range unit.
class RangeBoundsEvaluator final : public G::RangeEvaluator {
public:
    // Indices count only if the result unit really lies under an index; for a range outside
    // comprehensions they are kept but not used. The test reads the member descriptor_, since the
    // parameter has been moved from by then, and so descriptor_ must stay declared before
    // indexed_.
    RangeBoundsEvaluator(RangeDescriptorPtr descriptor, const CodeExpressionList* index)
        : descriptor_(std::move(descriptor)),
          indexed_(index != nullptr && descriptor_->Result()->Space()->Index() != nullptr) {
        if (index) index_ = *index;
    }
    CodeExpressionPtr EvaluateStart() const override {
        if (indexed_) return Bound(descriptor_->Start());
        return G::RangeGenerator::GetStartExpression(Bounds(), false);
    }
    CodeExpressionPtr EvaluateStart(bool flag) const override {
        if (indexed_) return G::RangeGenerator::GetStartExpression(index_, Bounds(), flag);
        return G::RangeGenerator::GetStartExpression(Bounds(), flag);
    }
    CodeExpressionPtr EvaluateLast() const override {
        if (indexed_) return Bound(descriptor_->Last());
        return G::RangeGenerator::GetLastExpression(Bounds(), false);
    }
    CodeExpressionPtr EvaluateLast(bool flag) const override {
        if (indexed_) return G::RangeGenerator::GetLastExpression(index_, Bounds(), flag);
        return G::RangeGenerator::GetLastExpression(Bounds(), flag);
    }

private:
    // Evaluates the bound's own expression at the kept indices and takes it as an integer. The
    // evaluator is held in a local until its code expression has been made.
    CodeExpressionPtr Bound(CompUnit* unit) const {
        const CompEvaluatorPtr e = ExprOf(unit).GetEvaluator(index_);
        return G::As<G::ScalarEvaluator>(*e).EvaluateInteger();
    }
    G::RangeBounds Bounds() const {
        // The view is kept in a member so that it outlives this call. Each call replaces it, so
        // bounds obtained earlier should be used up before the next ones are asked for.
        view_.emplace(*descriptor_->Result());
        return G::RangeBounds{*view_, ExprOf(descriptor_->Start()), ExprOf(descriptor_->Last())};
    }
    RangeDescriptorPtr descriptor_;
    bool indexed_;
    CodeExpressionList index_;
    mutable std::optional<G::CompUnitView> view_;
};

}  // namespace

// Each expression makes a fresh object whose address serves as the identity of the range; its
// value is never looked at. Ranges with equal bounds thus remain distinct, whereas all indices
// over one range expression share its identity.
RangeExpr::RangeExpr(Key, RangeDescriptorPtr descriptor)
    : descriptor_(std::move(descriptor)),
      // The range's identity: an object of this expression alone.
      type_(std::make_shared<const Types::RangeType>(std::make_shared<const char>(0), false)) {}

Computations::CompExprPtr RangeExpr::GetResolvent(CompUnit& unit) const {
    Expect(&unit == descriptor_->Result(), "unit == descr.Result");
    unit.Inputs().Add(*descriptor_->Start());
    unit.Inputs().Add(*descriptor_->Last());
    return Self();
}

// The twin gets a new expression, and with it a range identity of its own, different from that of
// the plain range.
Computations::CompExprPtr RangeExpr::GetInitial(CompUnit& twin) const {
    RangeDescriptorPtr initial = descriptor_->Initial();
    Expect(&twin == initial->Result(), "unit == idescr.Result");
    twin.Inputs().Add(*initial->Start());
    twin.Inputs().Add(*initial->Last());
    return New<RangeExpr>(std::move(initial));
}

CompSignal RangeExpr::GetSignal() const {
    // A range whose result lies under an index, that is inside the element of a comprehension, has
    // the error type.
    if (descriptor_->Result()->Space()->Index() != nullptr) return Undefined(Error());
    // Folds both bounds into one type, beginning with the discrete integer and checking after each
    // step, so either bound can turn the range into an error. The range is discrete only if the
    // type is still discrete after both: a discrete start with a last bound that is not leaves the
    // ordinary range type.
    CompTypePtr t = CompType::DiscreteInteger()->Reduce(descriptor_->Start()->Signal().Type);
    if (!CompType::IsInteger(t.get())) return Undefined(Error());
    t = t->Reduce(descriptor_->Last()->Signal().Type);
    if (!CompType::IsInteger(t.get())) return Undefined(Error());
    return Undefined(CompType::IsDiscrete(t.get()) ? type_->Discrete() : CompTypePtr(type_));
}

TranslationSim RangeExpr::GetTranslation(const TranslationLookup& map) const {
    TranslationSim start = map.Find(*descriptor_->Start());
    TranslationSim last = map.Find(*descriptor_->Last());
    return SM::Lift2(
        [](const TranslationOption& s, const TranslationOption& l) { return TO::FromRange(s, l); },
        std::move(start), std::move(last));
}

CompEvaluatorPtr RangeExpr::GetEvaluator() const {
    return std::make_shared<RangeBoundsEvaluator>(descriptor_, nullptr);
}

CompEvaluatorPtr RangeExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<RangeBoundsEvaluator>(descriptor_, &index);
}

namespace {
// Builds the view and the bounds on the stack for the duration of f, so f must use them directly
// and not store them.
template <class F>
void WithBounds(const RangeDescriptor& d, F f) {
    const G::CompUnitView view(*d.Result());
    f(G::RangeBounds{view, ExprOf(d.Start()), ExprOf(d.Last())});
}
}  // namespace

void RangeExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    WithBounds(*descriptor_, [&](const G::RangeBounds& b) {
        G::RangeGenerator::AddDeclaratorTo(members, method, b);
    });
}

void RangeExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    WithBounds(*descriptor_, [&](const G::RangeBounds& b) {
        G::RangeGenerator::AddInitiatorTo(statements, method, b);
    });
}

void RangeExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    WithBounds(*descriptor_, [&](const G::RangeBounds& b) {
        G::RangeGenerator::AddIteratorTo(statements, method, phase, b);
    });
}

// Correction of a range is the same code as its iteration in phase 0.
void RangeExpr::AddCorrectorTo(CodeStatementList& statements, int method) const {
    AddIteratorTo(statements, method, 0);
}

void RangeExpr::AddValidatorTo(CodeStatementList& statements, int method) const {
    WithBounds(*descriptor_, [&](const G::RangeBounds& b) {
        G::RangeGenerator::AddValidatorTo(statements, method, b);
    });
}

// ---- instances ---------------------------------------------------------------------------------

Computations::CompExprPtr InstanceExpr::GetResolvent(CompUnit& unit) const {
    // Checked before the input is added, so a reference to a foreign system or an unreachable
    // index leaves the unit's inputs as they were.
    CheckInstance(*target_, unit);
    unit.Inputs().Add(*target_);
    return Self();
}

Computations::CompExprPtr InstanceExpr::GetInitial(CompUnit& twin) const {
    CheckInstance(*target_, twin);
    // If the instance carries an inner expression, the initial value comes from resolving that
    // one, and the target's twin is not read at all.
    if (inner_) return inner_->GetResolvent(twin);
    CompUnit* targetTwin = target_->Initial();
    twin.Inputs().Add(*targetTwin);
    // A target that is its own twin needs no new expression. Otherwise the new instance points at
    // the twin and has no inner expression, as it already stands for an initial value.
    if (targetTwin == target_) return Self();
    return New<InstanceExpr>(targetTwin, nullptr);
}

CompSignal InstanceExpr::GetSignal() const {
    return target_->Signal();
}

TranslationSim InstanceExpr::GetTranslation(const TranslationLookup& map) const {
    return map.Find(*target_);
}

CompTermPtr InstanceExpr::ToLangTerm() const {
    return CompTerm::New<Terms::InstanceTerm>(target_);
}

std::string InstanceExpr::ToString() const {
    std::string out = "instance (" + target_->ToStringBuilder();
    if (inner_) out += ", " + inner_->ToString();
    return out + ")";
}

// Goes straight to the target's expression, so the instance adds no code of its own. The target
// must have its expression by then, or InvalidOperationException is thrown.
CompEvaluatorPtr InstanceExpr::GetEvaluator() const {
    return ExprOf(target_).GetEvaluator();
}

// The reader's index list is passed on in full and unchanged, also where the target lies under an
// outer index only.
CompEvaluatorPtr InstanceExpr::GetEvaluator(const CodeExpressionList& index) const {
    return ExprOf(target_).GetEvaluator(index);
}

}  // namespace Corvanta::Lang::Exprs
