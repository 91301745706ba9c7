/*
 * Carries out the array operations and the do! flag on action values. An action is a translation
 * value plus a case that says whether it is a definition or is to be performed; the operations
 * unwrap the value, pass it to the general value functions and put the result back in the same
 * case. Only doAction moves a value from the first case to the second, and tryGetDoAction yields
 * something to run only for the second. Since memoAction accepts definitions alone, memoising has
 * to come before flagging.
 */
#include "translation/builtins/ActionBuiltins.h"

#include <utility>

#include "simulation/Simulation.Zelmora/Memo.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace ActionTranslationModule {

namespace {

namespace TV = TranslationValueModule;
namespace Z = Simulation::Zelmora;

using Action = SimulationOf<Unit>;

// A value in the case of x.
ActionTranslation InCaseOf(const ActionTranslation& x, TranslationValue v) {
    // The flag has to be carried over by hand, because the functions on plain values know nothing
    // of it; without this an element taken from a do-action would not be performed.
    return x.IsActionDoSimulationTranslation()
               ? ActionTranslation::NewActionDoSimulationTranslation(std::move(v))
               : ActionTranslation::NewActionSimulationTranslation(std::move(v));
}

TranslationComp IntConst(TranslationValue v) {
    return TranslationComp::NewConstTranslation(ValueType::Int, std::move(v));
}

}  // namespace

const TranslationValue& toAction(const ActionTranslation& x) {
    if (!x.IsActionSimulationTranslation()) ThrowTranslation("Expected the action definition.");
    return x.Item();
}

const TranslationValue& toDoAction(const ActionTranslation& x) {
    if (!x.IsActionDoSimulationTranslation())
        ThrowTranslation("Expected the do-action application.");
    return x.Item();
}

// The result refers to x, so the caller has to keep x alive while using it; arr does so by
// pointing into its own argument.
const ActionTranslation& sift(const ActionTranslation& x, const ActionTranslation& y) {
    if (x.Tag() != y.Tag()) ThrowTranslation("Cannot combine values of different types.");
    return x;
}

ActionTranslation arr(std::int32_t startIndex, const std::vector<ActionTranslation>& xs) {
    if (xs.empty()) ThrowTranslation("The array has zero length.");
    const ActionTranslation* first = &xs.front();
    // After this loop all elements are known to share one case, so the unwrapping below, chosen
    // once through doActions, cannot meet the wrong one.
    for (std::size_t i = 1; i < xs.size(); ++i) first = &sift(*first, xs[i]);
    const bool doActions = first->IsActionDoSimulationTranslation();
    std::vector<TranslationValue> values;
    values.reserve(xs.size());
    for (const auto& x : xs) values.push_back(doActions ? toDoAction(x) : toAction(x));
    return InCaseOf(*first, TV::arr(startIndex, values));
}

ActionTranslation nth(const ActionTranslation& x, std::int32_t index) {
    return InCaseOf(x, TV::nth(x.Item(), index));
}

ActionTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                       const ActionTranslation& x) {
    ActionTranslation r = x;
    // start is a position in the list and not an index value: with indices {4, 2, 7} and start 1,
    // entry 2 is taken and then entry 7 of it. A start equal to the size of the list returns x
    // unchanged.
    for (std::size_t i = static_cast<std::size_t>(start); i < indices.size(); ++i)
        r = nth(r, indices[i]);
    return r;
}

TranslationComp length(const ActionTranslation& x) {
    return IntConst(TV::length(x.Item()));
}
TranslationComp low(const ActionTranslation& x) {
    return IntConst(TV::low(x.Item()));
}
TranslationComp high(const ActionTranslation& x) {
    return IntConst(TV::high(x.Item()));
}
TranslationComp lengthByDim(const ActionTranslation& x, std::int32_t dim) {
    return IntConst(TV::lengthByDim(x.Item(), dim));
}
TranslationComp lowByDim(const ActionTranslation& x, std::int32_t dim) {
    return IntConst(TV::lowByDim(x.Item(), dim));
}
TranslationComp highByDim(const ActionTranslation& x, std::int32_t dim) {
    return IntConst(TV::highByDim(x.Item(), dim));
}
std::int32_t card(const ActionTranslation& x) {
    return TV::card(x.Item());
}

ActionTranslation doAction(const ActionTranslation& x) {
    if (x.IsActionDoSimulationTranslation())
        ThrowTranslation(
            "This is already a do-action expression, while expected the action definition.");
    // Only the case changes; the items are the same computations, and nothing runs here.
    return ActionTranslation::NewActionDoSimulationTranslation(x.Item());
}

ActionTranslation memoAction(const ActionTranslation& x) {
    // toAction rejects a do-action before any item is touched.
    const TranslationValue& v = toAction(x);
    return ActionTranslation::NewActionSimulationTranslation(
        TV::mapOf<Action>([](const Action& a) { return Z::SimulationModule::Memo(a); }, v));
}

std::optional<SimulationOf<Unit>> tryGetDoAction(const ActionTranslation& x) {
    if (!x.IsActionDoSimulationTranslation()) return std::nullopt;
    const TranslationValue& v = x.Item();
    // A single action is returned as it is, with no wrapper around it.
    if (v.IsTranslationItem()) return v.ItemAs<Action>();
    // The items are unboxed once, when the computation is built, and the vector then moves into
    // the lambda, so a run only walks through it.
    std::vector<Action> actions;
    for (const Item& i : TV::items(v)) actions.push_back(i.As<Action>());
    return Action([actions = std::move(actions)](const Z::Run& r) {
        // The actions run one after another in the same run, and their results are dropped. An
        // exception from one leaves the loop, so the later ones do not run.
        for (const auto& a : actions) a(r);
        return Unit{};
    });
}

}  // namespace ActionTranslationModule

namespace TranslationModule {

Translation DoAction(const Translation& x) {
    // This tests the outer kind only. A do-action passes here and is rejected by the inner
    // function, with a message of its own.
    if (!x.IsActionTranslation()) ThrowTranslation("Expected the action definition.");
    return Translation::NewActionTranslation(ActionTranslationModule::doAction(x.Action()));
}

Translation MemoAction(const Translation& x) {
    if (!x.IsActionTranslation()) ThrowTranslation("Expected the action definition.");
    return Translation::NewActionTranslation(ActionTranslationModule::memoAction(x.Action()));
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

TranslationOption DoAction(const TranslationOption& x) {
    return Lift([](const Translation& t) { return TranslationModule::DoAction(t); }, x);
}

TranslationOption MemoAction(const TranslationOption& x) {
    return Lift([](const Translation& t) { return TranslationModule::MemoAction(t); }, x);
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
