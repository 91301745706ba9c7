#pragma once
// The stock-and-flow terms: integrals, n-th order delays and smoothings,
// net present values, pipes, conveyors with their three flows, and the
// transform term through which a flow of a conveyor is compiled once the
// type of its argument is known.  Except the flows, these terms are recipes:
// resolving one builds a small graph of hidden units whose expressions
// (lang/exprs/DynamicsExprs.h) do the work, and leaves a reference to the
// construct's value unit in the reader.
//
// Each construct counts its resolutions with a process-wide counter that
// starts at 1 and names its hidden spaces ("(integ-" n ")", ...).
#include <cstdint>
#include <memory>
#include <string>

#include "lang/computations/CompSignal.h"
#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

// integ (rate, initial): the integral of the rate from the initial value.
class IntegTerm final : public PrecompiledTerm {
public:
    IntegTerm(Key, CompTermPtr rate, CompTermPtr init)
        : rate_(std::move(rate)), init_(std::move(init)) {}
    TermKind Kind() const noexcept override { return TermKind::Integ; }
    const CompTermPtr& Rate() const noexcept { return rate_; }
    const CompTermPtr& InitialValue() const noexcept { return init_; }
    // The initial value's initial form: in the initial space an integral is
    // its initial value.
    CompTermPtr GetInitial(CompUnit& unit) const override;
    // Builds "(integ-n)" with its "(value)", "(diff)", "(synch)" and
    // "(entity)" units and refers to the value unit.
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override;
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermPtr rate_, init_;
};

// delayN (input, delay, order, initial) and smoothN (input, time, order,
// initial): chains of `order` integral stages.  The order must be positive
// ("order > 0").
class DelayNTerm final : public PrecompiledTerm {
public:
    DelayNTerm(Key, CompTermPtr input, CompTermPtr delay, CompTermPtr init, std::int32_t order);
    TermKind Kind() const noexcept override { return TermKind::DelayN; }
    const CompTermPtr& Input() const noexcept { return input_; }
    const CompTermPtr& Delay() const noexcept { return delay_; }
    const CompTermPtr& InitialValue() const noexcept { return init_; }
    std::int32_t Order() const noexcept { return order_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override;
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermPtr input_, delay_, init_;
    std::int32_t order_;
};

class SmoothNTerm final : public PrecompiledTerm {
public:
    SmoothNTerm(Key, CompTermPtr input, CompTermPtr time, CompTermPtr init, std::int32_t order);
    TermKind Kind() const noexcept override { return TermKind::SmoothN; }
    const CompTermPtr& Input() const noexcept { return input_; }
    const CompTermPtr& Time() const noexcept { return time_; }
    const CompTermPtr& InitialValue() const noexcept { return init_; }
    std::int32_t Order() const noexcept { return order_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override;
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermPtr input_, time_, init_;
    std::int32_t order_;
};

// npv (stream, rate, initial, factor) and its end-of-period form npve; the
// fifth operand is the time step (not printed).  Resolving one writes the
// computation as hidden units "(npv-n)" of ordinary terms.
class NpvTerm final : public PrecompiledTerm {
public:
    NpvTerm(Key, bool endOfPeriod, CompTermList operands);
    TermKind Kind() const noexcept override { return end_ ? TermKind::Npve : TermKind::Npv; }
    bool IsEndOfPeriod() const noexcept { return end_; }
    const CompTermList& Operands() const noexcept { return operands_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override;
    static std::int64_t PeekNextNumber(bool endOfPeriod) noexcept;

private:
    bool end_;
    CompTermList operands_;
};

// a :+: b :+: ...: several flows joined into one.
class PipeTerm final : public PrecompiledTerm {
public:
    PipeTerm(Key, CompTermList items) : items_(std::move(items)) {}
    TermKind Kind() const noexcept override { return TermKind::Pipe; }
    const CompTermList& Items() const noexcept { return items_; }
    // A pipe over the items, the items of nested pipes spliced in.
    static std::shared_ptr<const PipeTerm> From(const CompTermList& items);
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override;

private:
    CompTermList items_;
};

// conveyor (inflow, transit time, decay rate, capacity, initial value).
class ConveyerTerm final : public PrecompiledTerm {
public:
    // Absent operands are null; the two-operand form gets the decay rate 0,
    // the capacity infinity and the initial value 0.
    ConveyerTerm(Key, CompTermPtr inflow, CompTermPtr transit, CompTermPtr decay,
                 CompTermPtr capacity, CompTermPtr init);
    ConveyerTerm(Key key, CompTermPtr inflow, CompTermPtr transit);
    TermKind Kind() const noexcept override { return TermKind::Conveyer; }
    const CompTermPtr& Inflow() const noexcept { return inflow_; }
    const CompTermPtr& TransitTime() const noexcept { return transit_; }
    const CompTermPtr& DecayRate() const noexcept { return decay_; }
    const CompTermPtr& Capacity() const noexcept { return capacity_; }
    const CompTermPtr& InitialValue() const noexcept { return init_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override;

private:
    CompTermPtr Resolve(CompUnit& unit, bool initial) const;
    CompTermPtr inflow_, transit_, decay_, capacity_, init_;
};

// The flows of a conveyor: 0 outflow, 1 overflow, 2 leakage flow.
enum class ConveyerFlow : std::int32_t { Outflow = 0, Overflow = 1, LeakageFlow = 2 };

// outflow (c), overflow (c), leakflow (c) over the conveyor operand and the
// conveyor's hidden flow unit; the interpreter refuses them.
class FlowTerm final : public ComputationTerm {
public:
    FlowTerm(Key, ConveyerFlow flow, CompTermPtr conveyer, CompUnit* flowUnit)
        : flow_(flow), conveyer_(std::move(conveyer)), flowUnit_(flowUnit) {}
    TermKind Kind() const noexcept override;
    ConveyerFlow Flow() const noexcept { return flow_; }
    const CompTermPtr& Conveyer() const noexcept { return conveyer_; }
    CompUnit* FlowUnit() const noexcept { return flowUnit_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    // The discrete scalar type over a conveyor operand, else the error type.
    Computations::Types::CompTypePtr GetType() const;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    ConveyerFlow flow_;
    CompTermPtr conveyer_;
    CompUnit* flowUnit_;
};

// ---- type transforms ----------------------------------------------------------------

// A function whose meaning depends on the type of its argument, applied
// once the argument's signal is known.
class CompTransform {
public:
    virtual ~CompTransform() = default;
    // The transform for initial values.
    virtual const CompTransform& Initial() const = 0;
    // The term for an argument unit with that signal, or null when the
    // signal does not fit.
    virtual CompTermPtr Transform(const CompSignal& signal, CompUnit& argument) const = 0;
    virtual std::int32_t Timing() const = 0;
    // The function name.
    virtual std::string ToString() const = 0;
};

// outflow, overflow and leakflow: over a conveyor, the flow term over a
// reference to the conveyor unit and the flow unit its descriptor gives.
class FlowTransform final : public CompTransform {
public:
    static const FlowTransform& Of(ConveyerFlow flow);
    ConveyerFlow Flow() const noexcept { return flow_; }
    const CompTransform& Initial() const override { return *this; }
    CompTermPtr Transform(const CompSignal& signal, CompUnit& argument) const override;
    std::int32_t Timing() const override { return 1; }
    std::string ToString() const override;

private:
    explicit FlowTransform(ConveyerFlow flow) : flow_(flow) {}
    ConveyerFlow flow_;
};

// f (x) for a type transform f: resolved into a transform space whose
// recipient unit gets f's term once x's signal is known.
class TransformTerm final : public PrecompiledTerm {
public:
    TransformTerm(Key, const CompTransform& transform, CompTermPtr argument)
        : transform_(&transform), argument_(std::move(argument)) {}
    TermKind Kind() const noexcept override { return TermKind::Transform; }
    const CompTransform& Transform() const noexcept { return *transform_; }
    const CompTermPtr& Argument() const noexcept { return argument_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override;

private:
    const CompTransform* transform_;
    CompTermPtr argument_;
};

}  // namespace Corvanta::Lang::Terms
