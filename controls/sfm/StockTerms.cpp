/*
 * Builds the compile terms of stocks and of the flows at them. Compile picks the form by stock
 * type: a reservoir becomes an integral over its flows, a conveyor a term fed by its inflows and
 * by the raw rates of its specialized outflows. RateTerm works from the other end, giving a flow
 * its own term, which for a specialized outflow is read back from the stock. Failures come back as
 * a null term with a code in the error argument, which success leaves untouched, so callers clear
 * it beforehand.
 */
#include "controls/sfm/StockTerms.h"

#include <limits>

#include "lang/terms/CoreTerms.h"
#include "lang/terms/DynamicsTerms.h"
#include "lang/terms/OperatorTerms.h"

namespace Corvanta::SFM::StockTerms {

namespace T = Lang::Terms;
using T::CompTerm;

// Null for a parameter without a name; the callers below report that as UnderdefinedFlow.
CompTermPtr Reference(const Parameters::IParameter& parameter) {
    auto name = parameter.ParameterName();
    if (!name) return nullptr;
    return CompTerm::New<T::VariableTerm>(Names::NamePathPtr(), name->ToString());
}

// The init term must not be null, since the other terms are lifted through it; Compile checks this
// first.
CompTermPtr CompleteReservoir(const CompTermPtr& init, const FlowParameterChannel& channel,
                              StockModelError& error) {
    CompTermPtr r = init->Return(CompTerm::New<T::IntegerTerm>(0));
    auto accumulate = [&](const FlowParameterList& list, std::int32_t op) {
        for (const auto& p : list.Items()) {
            CompTermPtr reference = Reference(*p);
            if (!reference) {
                error = StockModelError::UnderdefinedFlow;
                return false;
            }
            r = init->Lift2(
                [&](const CompTermPtr&, const CompTermPtr& b) { return T::OperatorTerm::NumericDi(r, b, op); },
                reference);
        }
        return true;
    };
    // Inflows go before outflows into one left-nested chain: inflows a, b and outflow c give ((0 .
    // a) . b) . c, with operator code 0 for a and b and 1 for c. Without flows the integrand stays
    // 0.
    if (!accumulate(channel.Inflows(), 0) || !accumulate(channel.Outflows(), 1)) return nullptr;
    return init->Lift2(
        [](const CompTermPtr& i, const CompTermPtr& d) { return CompTerm::New<T::IntegTerm>(d, i); }, r);
}

namespace {

// The raw term of a specialized outflow's rate, the default without such a
// flow; false on an error.
bool ParameterOf(IFlowParentParameter* flow, const CompTermPtr& fallback,
                 const RawTermOf& rawTermOf, CompTermPtr& result, StockModelError& error) {
    if (flow == nullptr) {
        result = fallback;
        return true;
    }
    // The code that rawTermOf puts in cell goes no further; a null term or an empty callback is
    // reported as UnderdefinedFlow.
    StockModelError cell = StockModelError::None;
    result = rawTermOf ? rawTermOf(*flow, cell) : nullptr;
    if (!result) {
        error = StockModelError::UnderdefinedFlow;
        return false;
    }
    return true;
}

}  // namespace

CompTermPtr CompleteConveyor(const CompTermPtr& init, const FlowParameterChannel& channel,
                             const RawTermOf& rawTermOf, StockModelError& error) {
    StockModelOutflow outflow = StockModelOutflow::From(channel);
    if (outflow.Error != StockModelError::None) {
        error = outflow.Error;
        return nullptr;
    }
    const double infinity = std::numeric_limits<double>::infinity();
    CompTermPtr transit, capacity, decay;
    // Missing flows mean infinite transit time, infinite capacity and zero leakage. The first
    // failure skips the remaining calls.
    if (!ParameterOf(outflow.Outflow, init->Return(CompTerm::New<T::DoubleTerm>(infinity)), rawTermOf,
                     transit, error) ||
        !ParameterOf(outflow.Overflow, init->Return(CompTerm::New<T::DoubleTerm>(infinity)), rawTermOf,
                     capacity, error) ||
        !ParameterOf(outflow.LeakageFlow, init->Return(CompTerm::New<T::IntegerTerm>(0)), rawTermOf,
                     decay, error)) {
        return nullptr;
    }
    CompTermPtr input;
    const auto& inflows = channel.Inflows();
    if (inflows.Count() == 0) {
        input = init->Return(CompTerm::New<T::IntegerTerm>(0));
    } else {
        for (const auto& p : inflows.Items()) {
            CompTermPtr reference = Reference(*p);
            if (!reference) {
                error = StockModelError::UnderdefinedFlow;
                return nullptr;
            }
            // One inflow is used as it is; three nest as Pipe(Pipe(a, b), c), following the
            // channel's order.
            input = input ? CompTermPtr(T::PipeTerm::From({input, reference})) : reference;
        }
    }
    return init->Lift5(
        [](const CompTermPtr& i, const CompTermPtr& in, const CompTermPtr& t, const CompTermPtr& d,
           const CompTermPtr& c) { return CompTerm::New<T::ConveyerTerm>(in, t, d, c, i); },
        input, transit, decay, capacity);
}

CompTermPtr Compile(const CompTermPtr& init, StockType type, const FlowParameterChannel& channel,
                    const RawTermOf& rawTermOf, StockModelError& error) {
    // A null result with None tells a missing initial value from an ill-defined stock.
    if (!init) {
        error = StockModelError::None;
        return nullptr;
    }
    switch (type) {
        case StockType::Reservoir: return CompleteReservoir(init, channel, error);
        case StockType::Conveyer: return CompleteConveyor(init, channel, rawTermOf, error);
        default: error = StockModelError::UnknownStock; return nullptr;
    }
}

CompTermPtr RateTerm(const CompTermPtr& raw, bool specializedOutflow, FlowSpeciality speciality,
                     const CompTermPtr& stock, bool bidirectional) {
    if (!raw) return nullptr;
    CompTermPtr term = raw;
    if (specializedOutflow) {
        if (!stock) return nullptr;
        T::ConveyerFlow flow;
        // A flow marked as specialized must have one of these three specialities, or it gets no
        // term.
        switch (speciality) {
            case FlowSpeciality::Outflow: flow = T::ConveyerFlow::Outflow; break;
            case FlowSpeciality::Overflow: flow = T::ConveyerFlow::Overflow; break;
            case FlowSpeciality::LeakageFlow: flow = T::ConveyerFlow::LeakageFlow; break;
            default: return nullptr;
        }
        const T::CompTransform& transform = T::FlowTransform::Of(flow);
        // The raw rate only supplies the lifting here; its value is dropped, because
        // CompleteConveyor already takes it as transit, capacity or leakage.
        term = raw->Lift2(
            [&transform](const CompTermPtr&, const CompTermPtr& s) {
                return CompTerm::New<T::TransformTerm>(transform, s);
            },
            stock);
    }
    // Applied last, so it also covers the term read from a conveyor; a bidirectional flow skips
    // the pairing with zero.
    if (!bidirectional) {
        term = term->Map([&raw](const CompTermPtr& x) {
            return CompTerm::New<T::NumericPolyTerm>(T::CompTermList{raw->Return(CompTerm::New<T::IntegerTerm>(0)), x}, 1);
        });
    }
    return term;
}

}  // namespace Corvanta::SFM::StockTerms
