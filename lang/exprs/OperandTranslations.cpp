/*
 * Runs a list of translation computations one after another and hands their collected results to a
 * final operation. The overload over terms first builds each term's translation, then both share
 * one recursive chain whose steps bind one operand each.
 */
#include "lang/exprs/OperandTranslations.h"

#include "simulation/Simulation.Zelmora/ComputationBuilders.h"

namespace Corvanta::Lang::Exprs {

namespace {

using Terms::TranslationSim;
using Translations::TranslationOption;

// Shared and const, since each continuation needs the operands and f after BindInOrder has
// returned.
struct Chain {
    std::vector<TranslationSim> operands;
    OperandsFn f;
};

// With two operands, step 0 binds the first, step 1 the second, and step 2 calls f with both
// results.
TranslationSim From(const std::shared_ptr<const Chain>& chain, std::size_t at,
                    std::vector<TranslationOption> done) {
    // With no operands this holds at once, and f gets an empty vector.
    if (at == chain->operands.size()) return chain->f(done);
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    return simulation.Bind(chain->operands[at],
                           [chain, at, done = std::move(done)](TranslationOption o) {
                               // The captured list is const in this lambda, so it is copied; a
                               // repeated run starts from the same prefix.
                               std::vector<TranslationOption> next = done;
                               next.push_back(std::move(o));
                               return From(chain, at + 1, std::move(next));
                           });
}

}  // namespace

TranslationSim BindInOrder(std::vector<TranslationSim> operands, OperandsFn f) {
    auto chain = std::make_shared<const Chain>(Chain{std::move(operands), std::move(f)});
    return From(chain, 0, {});
}

TranslationSim BindInOrder(const Terms::CompTermList& operands, const Terms::TranslationLookup& map,
                           OperandsFn f) {
    std::vector<TranslationSim> sims;
    sims.reserve(operands.size());
    for (const auto& o : operands) sims.push_back(o->GetTranslation(map));
    return BindInOrder(std::move(sims), std::move(f));
}

}  // namespace Corvanta::Lang::Exprs
