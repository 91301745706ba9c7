#pragma once
// The compiled terms of stocks and rates, from the raw term of the
// equation and the stock's flows.  Every derived term is built from the raw
// term (Return, Map, Lift2, Lift5), so it keeps the raw term's place in the
// equation text.  Nothing here throws for an ill-defined stock: the error
// is reported and no term is given.
#include <functional>

#include "controls/sfm/StockModelExporter.h"
#include "lang/terms/CompTerm.h"

namespace Corvanta::SFM::StockTerms {

using Lang::Terms::CompTermPtr;

// The flow's reference: the variable named by the end's name path, or null
// for an end without a name.
CompTermPtr Reference(const Parameters::IParameter& parameter);

// The raw term of a flow's rate, or null with the error set (a flow without
// rate or a rate without raw term: UnderdefinedFlow).
using RawTermOf = std::function<CompTermPtr(IFlowParentParameter& flow, StockModelError& error)>;

// integ (((0 + in1) + in2) - out1, init); null and UnderdefinedFlow for a
// flow without reference.
CompTermPtr CompleteReservoir(const CompTermPtr& init, const FlowParameterChannel& channel,
                              StockModelError& error);
// conveyor (input, transit time, decay rate, capacity, init) with the
// parameters from the rates of the specialized outflows.
CompTermPtr CompleteConveyor(const CompTermPtr& init, const FlowParameterChannel& channel,
                             const RawTermOf& rawTermOf, StockModelError& error);
// By the stock type; Queue and Oven give UnknownStock, a null init gives
// no term and the error None.
CompTermPtr Compile(const CompTermPtr& init, StockType type, const FlowParameterChannel& channel,
                    const RawTermOf& rawTermOf, StockModelError& error);

// The term of a rate over its raw term: a specialized outflow of a named
// stock becomes outflow (S), overflow (S) or leakflow (S) (null for any
// other speciality), a one-way flow is clipped as max (0, term).
// stock is the drained stock's reference, null when the flow drains none.
CompTermPtr RateTerm(const CompTermPtr& raw, bool specializedOutflow, FlowSpeciality speciality,
                     const CompTermPtr& stock, bool bidirectional);

}  // namespace Corvanta::SFM::StockTerms
