#pragma once
// The translations of a construct's operands chained strictly in operand
// order, each bound before the next one starts, then the construct's
// option-layer operation over their results.
#include <functional>
#include <memory>
#include <vector>

#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Exprs {

using OperandsFn =
    std::function<Terms::TranslationSim(const std::vector<Translations::TranslationOption>&)>;

// f over the options of the computations, run in order.
Terms::TranslationSim BindInOrder(std::vector<Terms::TranslationSim> operands, OperandsFn f);
// The same over the terms' translations in the map.
Terms::TranslationSim BindInOrder(const Terms::CompTermList& operands,
                                  const Terms::TranslationLookup& map, OperandsFn f);

}  // namespace Corvanta::Lang::Exprs
