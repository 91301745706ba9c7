/*
 * Runs the simulation that tryGetDoAction finds for a present action translation, within the
 * caller's run; without one, it does nothing.
 */
#include "translation/builtins/Translator.h"

#include "translation/builtins/ActionBuiltins.h"

namespace Corvanta::Lang::Translations::Detail {

void PerformDoAction(const TranslationOption& o, const Simulation::Zelmora::Run& r) {
    if (!o.IsSomeTranslation() || !o.Item().IsActionTranslation()) return;
    if (std::optional<SimulationOf<Unit>> a =
            ActionTranslationModule::tryGetDoAction(o.Item().Action()))
        (*a)(r);
}

}  // namespace Corvanta::Lang::Translations::Detail
