#pragma once
// The operations over computation-kind values that do not depend on a
// function of the caller: the conversions between kinds and the start-time,
// discrete and transfer forms, the sift of kinds, arrays and selections
// across kinds, shape queries and item counts, short-circuit logic and
// lookup tables.  The operations with a function of the caller (map, lift2,
// ap, fold, resultSource) are the typed façade in CompOf.h.
//
// Nothing here evaluates a computation: constants are computed at once,
// everything else is built and runs later, in the runs.
#include <cstdint>
#include <vector>

#include "translation/values/TranslationComp.h"
#include "translation/values/TranslationValue.h"

namespace Corvanta::Lang::Translations::TranslationCompModule {

// The value converted to the kind: the held value itself for its own kind,
// every item raised otherwise; "Cannot convert X to Y." when refused.
TranslationValue to(const TranslationComp& x, CompKind kind);
// The same, as a computation-kind value of that kind (x itself for its own).
TranslationComp convert(const TranslationComp& x, CompKind kind);

TranslationValue toConst(const TranslationComp& x);
TranslationValue toParameter(const TranslationComp& x);
TranslationValue toSimulation(const TranslationComp& x);
TranslationValue toDynamics(const TranslationComp& x);
TranslationValue toTransact(const TranslationComp& x);
TranslationValue toExpression(const TranslationComp& x);
TranslationValue toExpressionPair(const TranslationComp& x);

// The value at the start time: Const, Parameter and Simulation themselves;
// Dynamics as a Simulation at the start point; expressions at the start
// time.  The blocks of a Transact value become blocks that fail every
// transact that enters with a translation error (blocks that held every
// transact for ever would lose them without a word).
TranslationComp init(const TranslationComp& x);
// Dynamics items at the start of their integration step; every other kind
// is returned as it is.
TranslationComp discrete(const TranslationComp& x);
// A block chain that transfers every transact to the destination chain that
// the simulation yields (anew for every transact, in the run of the moment).
TranslationValue transferBlock(SimulationOf<TranslationComp> destination);

// x converted to the higher-ranked kind of x and y in the sift order.
TranslationComp sift(const TranslationComp& x, const TranslationComp& y);
// The items joined into a value of one rank more, all raised to one kind.
TranslationComp arr(std::int32_t startIndex, const std::vector<TranslationComp>& items);
// The selection by subscripts of any kind (int items): at once for
// constants, a computation of the sifted kind otherwise.
TranslationComp nths(const TranslationComp& x, const std::vector<TranslationComp>& indices);

// Constants of int, whatever the kind.
TranslationComp length(const TranslationComp& x);
TranslationComp low(const TranslationComp& x);
TranslationComp high(const TranslationComp& x);
TranslationComp lengthByDim(const TranslationComp& x, std::int32_t dim);
TranslationComp lowByDim(const TranslationComp& x, std::int32_t dim);
TranslationComp highByDim(const TranslationComp& x, std::int32_t dim);
std::int32_t card(const TranslationComp& x);

// "and" and "or": the second operand is translated (run) only where the
// first does not decide.
SimulationOf<TranslationComp> liftAnd(const TranslationComp& x, SimulationOf<TranslationComp> y);
SimulationOf<TranslationComp> liftOr(const TranslationComp& x, SimulationOf<TranslationComp> y);

// A table item (shared_ptr<const Table>) applied to a double value of any
// kind, by interpolation or stepwise.
TranslationComp applyTable(const TranslationValue& table, const TranslationComp& x);
TranslationComp applyStepwiseTable(const TranslationValue& table, const TranslationComp& x);

}  // namespace Corvanta::Lang::Translations::TranslationCompModule
