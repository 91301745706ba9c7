/*
 * Applies the initial and discrete operators to value translations, and chooses between two
 * branches given as simulations of translations. IfThenElse makes the condition boolean and
 * switches on its kind, because the kind settles when the condition has a value and so when a
 * branch can be run. For the time-dependent and per-transact kinds it builds a computation of the
 * condition's own kind that evaluates the condition, runs the chosen branch and evaluates the item
 * it yields, in that order. The option functions fill in absent branches and then use the same
 * code.
 */
#include "translation/builtins/InitialAndConditional.h"

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/computations/TranslationCompModule.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

namespace {

namespace Z = Simulation::Zelmora;
namespace TC = TranslationCompModule;
namespace TV = TranslationValueModule;

// The chosen branch's translation as one item of the condition's kind.
template <class C>
C BranchItem(const Translation& branch, CompKind kind) {
    // The branch becomes double first and is then raised to the condition's kind, so a constant
    // int 2 under a Dynamics condition acts as a dynamics of 2.0. C must be the item type of kind,
    // as DynamicsOf<double> is for Dynamics. A branch that cannot be converted fails only when it
    // is chosen.
    const TranslationComp d = ToDouble(branch);
    const TranslationValue v = TC::to(d, kind);
    return TV::toItemAs<C>(v);
}

Translation DoubleItem(CompKind kind, Item item) {
    return Translation::NewDoubleTranslation(
        TranslationComp::New(kind, ValueType::Double, TranslationValue::NewTranslationItem(std::move(item))));
}

}  // namespace

Translation Init(const Translation& t) {
    // Only a value translation carries a computation to work on; the other cases pass through
    // unchanged.
    if (!t.IsValueTranslation()) return t;
    return Translation::NewValueTranslation(TC::init(t.Comp()));
}

Translation Discrete(const Translation& t) {
    if (!t.IsValueTranslation()) return t;
    return Translation::NewValueTranslation(TC::discrete(t.Comp()));
}

SimulationOf<Translation> IfThenElse(const Translation& condition, SimulationOf<Translation> a,
                                     SimulationOf<Translation> b) {
    namespace B = Simulation::Zelmora::Blocks;
    const TranslationComp c = ToBoolean(condition);
    // The condition must be a single item, not an array, since it selects one branch as a whole.
    const Item& item = TV::toItem(c.Value());
    switch (c.Kind()) {
        case CompKind::Const:
            // The other branch is dropped without being run, so it creates no entities. The chosen
            // one keeps its own type: an int branch stays int.
            return item.As<bool>() ? a : b;
        case CompKind::Parameter:
        case CompKind::Simulation: {
            // A parameter is lifted to a simulation so that both kinds share one path. The branch
            // then runs in the same run that gave the condition, and it too keeps its own type.
            const SimulationOf<bool> cond = c.IsParameterTranslation()
                                                ? SimulationOf<bool>::From(item.As<ParameterOf<bool>>())
                                                : item.As<SimulationOf<bool>>();
            return SimulationOf<Translation>([cond, a, b](const Z::Run& r) {
                const bool v = cond(r);
                return v ? a(r) : b(r);
            });
        }
        case CompKind::Dynamics: {
            // With the condition time > 5, the point at time 3 evaluates b and the point at time 7
            // evaluates a. The result's type must be fixed before any point is known, which is why
            // both branches are read as double.
            DynamicsOf<double> d([cond = item.As<DynamicsOf<bool>>(), a, b](const Z::Point& p) {
                const bool v = cond(p);
                const Translation chosen = v ? a(*p.Run) : b(*p.Run);
                return BranchItem<DynamicsOf<double>>(chosen, CompKind::Dynamics)(p);
            });
            // The choice sits inside d, so this outer simulation merely yields the finished
            // translation.
            return SimulationOf<Translation>::From(DoubleItem(CompKind::Dynamics, Item::Of(std::move(d))));
        }
        case CompKind::Transact: {
            TransactBlock<double> block = B::BlockInvoke::makeBlock<MapTransact, double>(
                [cond = item.As<TransactBlock<bool>>(), a, b](const MapTransact& t, const Z::ProcIdPtr& pid,
                                                              const Z::ContParams<double>& c, const Z::Point& p) {
                    // A cancelled process must not start evaluating the condition.
                    if (Z::Detail::CancelledAtStep(c, p)) return;
                    Z::Callback<bool, const Z::Point&> choose = [a, b, t, pid, c](bool v, const Z::Point& q) {
                        // Checked again because the condition block may take simulated time: q is
                        // the point at which its answer arrives, and it can be later than p.
                        if (Z::Detail::CancelledAtStep(c, q)) return;
                        // Running the branch and converting it can both throw. Guarded receives c
                        // and q to deal with that, and an empty result means there is no block to
                        // run.
                        auto chosen = Z::Detail::Guarded(c, q, [&] {
                            const Translation branch = v ? a(*q.Run) : b(*q.Run);
                            return BranchItem<TransactBlock<double>>(branch, CompKind::Transact);
                        });
                        if (chosen) B::BlockModule::Run(t, *chosen)(pid, c, q);
                    };
                    // The condition yields a bool while c expects a double, so choose takes the
                    // place of the continuation for this step. The original c is kept inside
                    // choose and goes to the chosen block, which delivers the final double.
                    B::BlockModule::Run(t, cond)(pid, Z::ContInvoke::substituteCont(c, std::move(choose)), p);
                });
            return SimulationOf<Translation>::From(DoubleItem(CompKind::Transact, Item::Of(std::move(block))));
        }
        case CompKind::Expression: {
            // The first application fixes the transact and the second the point. The condition and
            // the chosen branch get the same t and p, so both see the same attributes at the same
            // time.
            Expression<double> e = [cond = item.As<Expression<bool>>(), a, b](const MapTransact& t) {
                return EventiveOf<double>([cond, a, b, t](const Z::Point& p) {
                    const bool v = cond(t)(p);
                    const Translation chosen = v ? a(*p.Run) : b(*p.Run);
                    return BranchItem<Expression<double>>(chosen, CompKind::Expression)(t)(p);
                });
            };
            return SimulationOf<Translation>::From(DoubleItem(CompKind::Expression, Item::Of(std::move(e))));
        }
        case CompKind::ExpressionPair: {
            // Works as for a single transact, with the condition and the branch both applied to
            // the same pair.
            ExpressionPair<double> e = [cond = item.As<ExpressionPair<bool>>(), a, b](const TransactPair& pr) {
                return EventiveOf<double>([cond, a, b, pr](const Z::Point& p) {
                    const bool v = cond(pr)(p);
                    const Translation chosen = v ? a(*p.Run) : b(*p.Run);
                    return BranchItem<ExpressionPair<double>>(chosen, CompKind::ExpressionPair)(pr)(p);
                });
            };
            return SimulationOf<Translation>::From(DoubleItem(CompKind::ExpressionPair, Item::Of(std::move(e))));
        }
    }
    // Reached only for a kind that has no case above, since each case returns.
    return a;
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

TranslationOption Init(const TranslationOption& o) {
    return KeepIndex([](const Translation& t) { return TranslationModule::Init(t); }, o);
}

TranslationOption Discrete(const TranslationOption& o) {
    return KeepIndex([](const Translation& t) { return TranslationModule::Discrete(t); }, o);
}

SimulationOf<TranslationOption> IfThenElse(const TranslationOption& condition, SimulationOf<TranslationOption> a,
                                           SimulationOf<TranslationOption> b) {
    // Without a condition the whole result is absent and neither branch is run.
    if (!condition.IsSomeTranslation()) return NoneInRun();
    // Built once, on the first call that gets here, and shared by both defaults. Each default is
    // attached to its branch's simulation, so it matters only if that branch is run: with a true
    // condition an absent b has no effect.
    static const Translation zero = Get(FromDouble(0.0));
    return SomeInRun(TranslationModule::IfThenElse(condition.Item(), Defaulting(std::move(a), zero),
                                                   Defaulting(std::move(b), zero)));
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
