/*
 * Builds, indexes and measures arrays of any kind of translation. Arr and Nths both begin by
 * folding Sift over their arguments to settle the kind of the result, so that mixed numbers are
 * widened and mismatched kinds are rejected before any array work. The work then splits three
 * ways: value kinds go to the computation module, delayed block chains to their own module, and
 * the remaining kinds are unwrapped by PayloadValue, handled as plain values and wrapped again by
 * Rewrap. The measuring functions share Measured, and the option versions at the end lift all this
 * over translations that may be absent.
 */
#include "translation/builtins/ArrayBuiltins.h"

#include <optional>

#include "basis/base/Errors.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/EnumerationsAndLookups.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/computations/BlockChainDelayedModule.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

namespace {

namespace TC = TranslationCompModule;
namespace TV = TranslationValueModule;
using Tags = Translation::Tags;

// Being noreturn, this can end a case in Sift without a break or return, and control does not fall
// into the next case.
[[noreturn]] void CannotCombine() {
    ThrowTranslation("Cannot combine values of different types.");
}

// True for a literal such as 3, false for an int that is computed in a run, and false for an array
// of constants, since an index has to be a single item.
bool IsStaticIndex(const Translation& t) {
    return t.IsIntTranslation() && t.Comp().IsConstTranslation() && t.Comp().Value().IsTranslationItem();
}

bool IsNumeric(const Translation& t) {
    return t.IsBooleanTranslation() || t.IsIntTranslation() || t.IsDoubleTranslation();
}

// The payload value of a per-kind case (not the delayed chains).
const TranslationValue& PayloadValue(const Translation& t) {
    // Value kinds and delayed chains have no entry here. Callers have to branch them off first, as
    // Arr, Nths, Card and Measured do, or the assertion below fires.
    switch (t.TagOf()) {
        case Tags::LookupTranslation:
            return t.Lookup().Item();
        case Tags::EnumTranslation:
            return t.Enum().Item();
        case Tags::BlockTranslation:
            return t.Block().Item();
        case Tags::BlockChainTranslation:
            return t.BlockChain().Item();
        case Tags::GeneratorBlockTranslation:
            return t.GeneratorBlock().Item();
        case Tags::StreamTranslation:
            return t.Stream().Item();
        case Tags::SignalTranslation:
            return t.Signal().Item();
        case Tags::ActionTranslation:
            return t.Action().Item();
        case Tags::EntityTranslation:
            return t.Entity().Item();
        default:
            break;
    }
    CORVANTA_ASSERT(false);
    return t.Lookup().Item();
}

// The inner case number of a per-kind case (0 for the one-case unions).
std::int32_t InnerTag(const Translation& t) {
    // The outer tag alone does not tell a table from a stepwise table, or an action definition
    // from a do-action. Sift and Arr compare this number as well so that such pairs are not mixed
    // in one array.
    switch (t.TagOf()) {
        case Tags::LookupTranslation:
            return t.Lookup().Tag();
        case Tags::ActionTranslation:
            return t.Action().Tag();
        case Tags::EntityTranslation:
            return t.Entity().Tag();
        default:
            return 0;
    }
}

// A translation of the same case (and inner case) as like, over v.
Translation Rewrap(const Translation& like, TranslationValue v) {
    // Only the case of like is used, never its payload, and v must hold items of that same kind.
    // Where a kind has one inner case the choice is fixed; lookups, actions and entities copy
    // theirs from like.
    switch (like.TagOf()) {
        case Tags::LookupTranslation:
            return Translation::NewLookupTranslation(like.Lookup().IsTableTranslation()
                                                         ? LookupTranslation::NewTableTranslation(std::move(v))
                                                         : LookupTranslation::NewStepwiseTableTranslation(std::move(v)));
        case Tags::EnumTranslation:
            return Translation::NewEnumTranslation(EnumTranslation::NewRangeTranslation(std::move(v)));
        case Tags::BlockTranslation:
            return Translation::NewBlockTranslation(BlockTranslation::NewBlockDictionaryTranslation(std::move(v)));
        case Tags::BlockChainTranslation:
            return Translation::NewBlockChainTranslation(
                BlockChainTranslation::NewBlockChainDictionaryTranslation(std::move(v)));
        case Tags::GeneratorBlockTranslation:
            return Translation::NewGeneratorBlockTranslation(
                GeneratorBlockTranslation::NewGeneratorBlockDictionaryTranslation(std::move(v)));
        case Tags::StreamTranslation:
            return Translation::NewStreamTranslation(StreamTranslation::NewStreamDictionaryTranslation(std::move(v)));
        case Tags::SignalTranslation:
            return Translation::NewSignalTranslation(SignalTranslation::NewSignalDictionaryTranslation(std::move(v)));
        case Tags::ActionTranslation:
            return Translation::NewActionTranslation(like.Action().IsActionSimulationTranslation()
                                                         ? ActionTranslation::NewActionSimulationTranslation(std::move(v))
                                                         : ActionTranslation::NewActionDoSimulationTranslation(std::move(v)));
        case Tags::EntityTranslation:
            // The number came from an entity's own tag, so the cast back to the enumeration gives
            // a valid case.
            return Translation::NewEntityTranslation(
                EntityTranslation::New(static_cast<EntityTranslation::Tags>(like.Entity().Tag()), std::move(v)));
        default:
            break;
    }
    CORVANTA_ASSERT(false);
    return like;
}

// The kind check of a case, applied to an element of a literal.
Translation CheckedAs(const Translation& r, const Translation& e) {
    switch (r.TagOf()) {
        case Tags::UnitTranslation:
            return Translation::NewUnitTranslation(ToUnit(e));
        case Tags::BooleanTranslation:
            return Translation::NewBooleanTranslation(ToBoolean(e));
        case Tags::StringTranslation:
            return Translation::NewStringTranslation(ToString(e));
        case Tags::IntTranslation:
            return Translation::NewIntTranslation(ToInt(e));
        case Tags::DoubleTranslation:
            return Translation::NewDoubleTranslation(ToDouble(e));
        case Tags::IntSamplingStatsTranslation:
            return Translation::NewIntSamplingStatsTranslation(ToIntSamplingStats(e));
        case Tags::DoubleSamplingStatsTranslation:
            return Translation::NewDoubleSamplingStatsTranslation(ToDoubleSamplingStats(e));
        case Tags::IntTimingStatsTranslation:
            return Translation::NewIntTimingStatsTranslation(ToIntTimingStats(e));
        case Tags::DoubleTimingStatsTranslation:
            return Translation::NewDoubleTimingStatsTranslation(ToDoubleTimingStats(e));
        case Tags::LookupTranslation:
            return Translation::NewLookupTranslation(ToLookup(e));
        case Tags::EnumTranslation:
            return Translation::NewEnumTranslation(ToEnum(e));
        case Tags::BlockTranslation:
            return Translation::NewBlockTranslation(ToBlock(e));
        case Tags::BlockChainTranslation:
            return Translation::NewBlockChainTranslation(ToBlockChain(e));
        case Tags::BlockChainDelayedTranslation:
            return Translation::NewBlockChainDelayedTranslation(ToBlockChainDelayed(e));
        case Tags::GeneratorBlockTranslation:
            return Translation::NewGeneratorBlockTranslation(ToGeneratorBlock(e));
        case Tags::StreamTranslation:
            return Translation::NewStreamTranslation(ToStream(e));
        case Tags::SignalTranslation:
            return Translation::NewSignalTranslation(ToSignal(e));
        case Tags::ActionTranslation:
            return Translation::NewActionTranslation(ToAction(e));
        case Tags::EntityTranslation:
            return Translation::NewEntityTranslation(ToEntity(e));
    }
    return e;
}

Translation IntResult(TranslationComp c) {
    return Translation::NewIntTranslation(std::move(c));
}

// A measure is known when the array is built, so it becomes a constant. IsStaticIndex accepts such
// a constant, and a length can therefore serve as a static index.
TranslationComp IntConstant(const TranslationValue& v) {
    return TranslationComp::New(CompKind::Const, ValueType::Int, v);
}

enum class Measure { Length, Low, High };

// Without dim the query is the one for rank 1 arrays and fails for higher ranks; with dim it asks
// about that dimension of an array of any rank.
Translation Measured(const Translation& t, Measure m, std::optional<std::int32_t> dim) {
    switch (t.TagOf()) {
        case Tags::LookupTranslation:
            ThrowTranslation("Not supported for tables.");
        case Tags::EnumTranslation: {
            namespace E = EnumTranslationModule;
            // The functions for enumerations already return a computation, so their results skip
            // the IntConstant step that the plain values below need.
            const EnumTranslation& e = t.Enum();
            switch (m) {
                case Measure::Length:
                    return IntResult(dim ? E::lengthByDim(e, *dim) : E::length(e));
                case Measure::Low:
                    return IntResult(dim ? E::lowByDim(e, *dim) : E::low(e));
                case Measure::High:
                    return IntResult(dim ? E::highByDim(e, *dim) : E::high(e));
            }
            break;
        }
        default:
            break;
    }
    // Only the stored shape is looked at and no element is evaluated, so even an array of values
    // computed in a run has a constant length.
    const TranslationValue& v = t.IsValueTranslation()              ? t.Comp().Value()
                                : t.IsBlockChainDelayedTranslation() ? t.BlockChainDelayed().Item().Value()
                                                                     : PayloadValue(t);
    switch (m) {
        case Measure::Length:
            return IntResult(IntConstant(dim ? TV::lengthByDim(v, *dim) : TV::length(v)));
        case Measure::Low:
            return IntResult(IntConstant(dim ? TV::lowByDim(v, *dim) : TV::low(v)));
        case Measure::High:
            return IntResult(IntConstant(dim ? TV::highByDim(v, *dim) : TV::high(v)));
    }
    return t;
}

}  // namespace

Translation Sift(const Translation& p, const Translation& q, bool staticIndices) {
    // p is the kind settled so far and q the next argument. The result is p, widened where q calls
    // for it; the payload of q is never merged in. The two sides are not interchangeable: a block
    // chain followed by a computed int gives a delayed chain, while an int followed by a block
    // chain is an error.
    switch (q.TagOf()) {
        case Tags::UnitTranslation:
        case Tags::StringTranslation:
        case Tags::IntSamplingStatsTranslation:
        case Tags::DoubleSamplingStatsTranslation:
        case Tags::IntTimingStatsTranslation:
        case Tags::DoubleTimingStatsTranslation:
        case Tags::EnumTranslation:
        case Tags::BlockTranslation:
        case Tags::BlockChainTranslation:
        case Tags::BlockChainDelayedTranslation:
        case Tags::GeneratorBlockTranslation:
        case Tags::StreamTranslation:
        case Tags::SignalTranslation:
            if (p.TagOf() != q.TagOf()) CannotCombine();
            return p;
        case Tags::LookupTranslation:
        case Tags::ActionTranslation:
        case Tags::EntityTranslation:
            // These kinds have several inner cases, so equal outer tags are not enough.
            if (p.TagOf() != q.TagOf() || InnerTag(p) != InnerTag(q)) CannotCombine();
            return p;
        case Tags::BooleanTranslation:
            // A boolean is the narrowest numeric kind, so p keeps its own kind: a double followed
            // by true stays a double.
            if (p.IsBooleanTranslation()) return p;
            if (p.IsIntTranslation()) return Translation::NewIntTranslation(ToInt(p));
            if (p.IsDoubleTranslation()) return Translation::NewDoubleTranslation(ToDouble(p));
            CannotCombine();
        case Tags::IntTranslation:
            // This test must come before the widening below. When indexing, a literal index leaves
            // the array's kind alone, so a boolean array at index 1 still gives a boolean. In a
            // literal the flag is false and a constant int counts as a number, so true followed by
            // 1 becomes an int. A p that is not numeric passes through under either setting, and
            // in a literal the element is then judged by CheckedAs.
            if (IsStaticIndex(q) && (staticIndices || !IsNumeric(p))) return p;
            // Reached by an int computed in a run, or by a constant next to a numeric p in a
            // literal. A boolean array indexed by a computed int is therefore treated as an int
            // array.
            if (p.IsBooleanTranslation() || p.IsIntTranslation()) return Translation::NewIntTranslation(ToInt(p));
            if (p.IsDoubleTranslation()) return Translation::NewDoubleTranslation(ToDouble(p));
            // A block chain cannot be picked while building if its index is computed, so the array
            // turns into the delayed form, which keeps the index as a computation.
            if (p.IsBlockChainTranslation()) return Translation::NewBlockChainDelayedTranslation(ToBlockChainDelayed(p));
            CannotCombine();
        case Tags::DoubleTranslation:
            // A double widens each numeric kind and combines with no other.
            if (IsNumeric(p)) return Translation::NewDoubleTranslation(ToDouble(p));
            CannotCombine();
    }
    CannotCombine();
}

Translation Arr(std::int32_t low, const std::vector<Translation>& elements) {
    if (elements.empty()) ThrowTranslation("The array has zero length.");
    Translation r = elements.front();
    // Folding from the left settles the common kind step by step: for true, 2, 2.5 it is boolean,
    // then int, then double. From here on only the kind of r matters, not its payload.
    for (std::size_t i = 1; i < elements.size(); ++i) r = Sift(r, elements[i], false);
    std::vector<Translation> checked;
    checked.reserve(elements.size());
    // A second pass is needed because the kind is final only after the last element; in the
    // example above, true and 2 are converted to double here.
    for (const auto& e : elements) checked.push_back(CheckedAs(r, e));
    if (r.IsValueTranslation()) {
        std::vector<TranslationComp> comps;
        comps.reserve(checked.size());
        // The elements now share one kind, so their computations can be joined without looking at
        // the kinds again.
        for (const auto& c : checked) comps.push_back(c.Comp());
        return Translation::NewValueTranslation(TC::arr(low, comps));
    }
    if (r.IsBlockChainDelayedTranslation()) {
        std::vector<BlockChainDelayedTranslation> chains;
        chains.reserve(checked.size());
        for (const auto& c : checked) chains.push_back(c.BlockChainDelayed());
        return Translation::NewBlockChainDelayedTranslation(BlockChainDelayedTranslationModule::arr(low, chains));
    }
    // The per-kind cases: one case (and one inner case) throughout.
    std::vector<TranslationValue> values;
    // These values are copied out of their cases, and the case is put back once, around the whole
    // array.
    values.reserve(checked.size());
    for (const auto& c : checked) {
        // Rewrap takes the inner case from the first element alone, so an element with another
        // inner case would silently change its meaning if it got through.
        if (InnerTag(c) != InnerTag(checked.front())) CannotCombine();
        values.push_back(PayloadValue(c));
    }
    return Rewrap(checked.front(), TV::arr(low, values));
}

Translation Nths(const Translation& array, const std::vector<Translation>& indices) {
    Translation w = array;
    // Each index may change the kind of the array before anything is selected, as when a computed
    // index makes a block chain array delayed. With no indices the array keeps its kind.
    for (const auto& i : indices) w = Sift(w, i, true);
    std::vector<TranslationComp> idx;
    idx.reserve(indices.size());
    // The indices are converted on their own, apart from the kind settled above, and stay
    // computations at this stage.
    for (const auto& i : indices) idx.push_back(ToInt(i));
    // Value arrays and delayed chains accept indices that are known only in a run, so these two
    // branches pass the computations on and do not ask for constants.
    if (w.IsValueTranslation()) return Translation::NewValueTranslation(TC::nths(w.Comp(), idx));
    if (w.IsBlockChainDelayedTranslation())
        return Translation::NewBlockChainDelayedTranslation(
            BlockChainDelayedTranslationModule::nths(w.BlockChainDelayed(), idx));
    std::vector<std::int32_t> ns;
    ns.reserve(idx.size());
    for (const auto& c : idx) {
        // The remaining kinds are selected while building, so each index must be a constant here.
        // Sift has already turned away an int computed in a run for these kinds, or made the chain
        // delayed.
        const TranslationValue v = TC::toConst(c);
        ns.push_back(TV::toItemAs<std::int32_t>(v));
    }
    // w supplies the case, so an entry of a stepwise table array is again a stepwise table, and
    // using fewer indices than the rank gives a smaller array of the same kind.
    return Rewrap(w, TV::nths(PayloadValue(w), ns));
}

// An empty dimension selects the rank 1 query; the ByDim forms below pass theirs on unchanged.
Translation Length(const Translation& t) { return Measured(t, Measure::Length, std::nullopt); }
Translation Low(const Translation& t) { return Measured(t, Measure::Low, std::nullopt); }
Translation High(const Translation& t) { return Measured(t, Measure::High, std::nullopt); }
Translation LengthByDim(const Translation& t, std::int32_t dim) { return Measured(t, Measure::Length, dim); }
Translation LowByDim(const Translation& t, std::int32_t dim) { return Measured(t, Measure::Low, dim); }
Translation HighByDim(const Translation& t, std::int32_t dim) { return Measured(t, Measure::High, dim); }

// Counts the items across all dimensions, with 1 for a single item. The two early branches are
// needed because PayloadValue does not handle those kinds.
std::int32_t Card(const Translation& t) {
    if (t.IsValueTranslation()) return TC::card(t.Comp());
    if (t.IsBlockChainDelayedTranslation()) return TC::card(t.BlockChainDelayed().Item());
    return TV::card(PayloadValue(t));
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

TranslationOption Arr(std::int32_t low, const std::vector<TranslationOption>& elements) {
    // The qualified name matters: a plain Arr inside this namespace would find the option version
    // being defined here.
    return LiftArray([low](const std::vector<Translation>& ts) { return TranslationModule::Arr(low, ts); }, elements);
}

TranslationOption Nths(const TranslationOption& array, const std::vector<TranslationOption>& indices) {
    // An absent array settles the result before the indices are looked at, and the test also makes
    // the call to array.Item() below valid.
    if (!array.IsSomeTranslation()) return None();
    return LiftArray([&array](const std::vector<Translation>& is) { return TranslationModule::Nths(array.Item(), is); },
                     indices);
}

TranslationOption Length(const TranslationOption& t) {
    return Lift([](const Translation& x) { return TranslationModule::Length(x); }, t);
}
TranslationOption Low(const TranslationOption& t) {
    return Lift([](const Translation& x) { return TranslationModule::Low(x); }, t);
}
TranslationOption High(const TranslationOption& t) {
    return Lift([](const Translation& x) { return TranslationModule::High(x); }, t);
}
TranslationOption LengthByDim(const TranslationOption& t, std::int32_t dim) {
    // dim is a plain number and not an option, so it is captured by value and only the translation
    // is lifted.
    return Lift([dim](const Translation& x) { return TranslationModule::LengthByDim(x, dim); }, t);
}
TranslationOption LowByDim(const TranslationOption& t, std::int32_t dim) {
    return Lift([dim](const Translation& x) { return TranslationModule::LowByDim(x, dim); }, t);
}
TranslationOption HighByDim(const TranslationOption& t, std::int32_t dim) {
    return Lift([dim](const Translation& x) { return TranslationModule::HighByDim(x, dim); }, t);
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
