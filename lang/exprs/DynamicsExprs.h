#pragma once
// The expressions of the hidden units of the stock-and-flow constructs
// (lang/terms/DynamicsTerms.h).
//
// An integral, a delay or a smoothing keeps its state on its "(value)" unit
// (StockExpr: IntegExpr, DelayNExpr, SmoothNExpr); its "(synch)" unit writes
// the current rates into the integration slots of a generated application
// and its "(entity)" unit ties the value to its initial twin.  For the
// interpreter only the value unit translates (through the option layer's
// Integ, DelayN and SmoothN); the others translate to none.
//
// Pipes and conveyors keep their hidden units in descriptors; the
// interpreter refuses them.  A transform descriptor re-applies its type
// transform whenever its argument's signal changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lang/computations/CompSystem.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/generators/DynamicsGenerators.h"
#include "lang/terms/DynamicsTerms.h"

namespace Corvanta::Lang::Exprs {

// ---- integrals, delays and smoothings --------------------------------------------------

enum class StockKind : std::int32_t { Integ, DelayN, SmoothN };

class StockSynchExpr;
class StockEntityExpr;

// The main expression, on the value unit.  `input` is the integral's
// "(diff)" unit or the delay's or smoothing's "(input)" unit; `time` the
// delay's "(delay)" or the smoothing's averaging-time unit (null for an
// integral).
class StockExpr : public ComputationExpr {
public:
    using Synch = StockSynchExpr;
    using Entity = StockEntityExpr;

    StockKind Of() const noexcept { return kind_; }
    CompUnit* Value() const noexcept { return value_; }
    CompUnit* Input() const noexcept { return input_; }
    CompUnit* Time() const noexcept { return time_; }
    CompUnit* SynchUnit() const noexcept { return synch_; }
    CompUnit* EntityUnit() const noexcept { return entity_; }
    const CompTermPtr& InitialValue() const noexcept { return init_; }
    std::int32_t Order() const noexcept { return order_; }
    // 1 for an integral, the order otherwise.
    std::int32_t Stages() const noexcept { return kind_ == StockKind::Integ ? 1 : order_; }

    // Asserts "unit == value.Initial"; the initial value's initial form.
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    // Asserts "unit == value" and "unit.HasInitial"; makes the other hidden
    // units children of the value unit and reads the entity unit.
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    // Refused: the stages have no correction.
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

protected:
    StockExpr(StockKind kind, CompUnit* value, CompUnit* input, CompUnit* time, CompUnit* synch,
              CompUnit* entity, CompTermPtr init, std::int32_t order);

private:
    StockKind kind_;
    CompUnit* value_;
    CompUnit* input_;
    CompUnit* time_;
    CompUnit* synch_;
    CompUnit* entity_;
    // The value's initial twin, made before the expression and taken here
    // so that the translation, built during a run, need not read the value.
    CompUnit* twin_;
    CompTermPtr init_;
    std::int32_t order_;
};

class IntegExpr final : public StockExpr {
public:
    IntegExpr(Key, CompUnit* value, CompUnit* diff, CompUnit* synch, CompUnit* entity,
              CompTermPtr init)
        : StockExpr(StockKind::Integ, value, diff, nullptr, synch, entity, std::move(init), 1) {}
};

class DelayNExpr final : public StockExpr {
public:
    DelayNExpr(Key, CompUnit* value, CompUnit* input, CompUnit* delay, CompUnit* synch,
               CompUnit* entity, CompTermPtr init, std::int32_t order)
        : StockExpr(StockKind::DelayN, value, input, delay, synch, entity, std::move(init), order) {
    }
};

class SmoothNExpr final : public StockExpr {
public:
    SmoothNExpr(Key, CompUnit* value, CompUnit* input, CompUnit* time, CompUnit* synch,
                CompUnit* entity, CompTermPtr init, std::int32_t order)
        : StockExpr(StockKind::SmoothN, value, input, time, synch, entity, std::move(init), order) {
    }
};

// The synchronising unit: in a generated application it stores the rates of
// the current phase; the interpreter translates it to none.
class StockSynchExpr final : public UnevaluableExpr {
public:
    StockSynchExpr(Key, std::shared_ptr<const StockExpr> owner, CompTermPtr input, CompTermPtr time)
        : owner_(std::move(owner)), input_(std::move(input)), time_(std::move(time)) {}
    const StockExpr& Owner() const noexcept { return *owner_; }
    // InvalidOperationException.
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    // NotSupportedException.
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

private:
    std::shared_ptr<const StockExpr> owner_;
    CompTermPtr input_, time_;
};

// The entity unit: computes nothing; it reads the value's initial twin (and
// a delay's delay unit), and the value reads it.
class StockEntityExpr final : public Memberless<UnevaluableExpr> {
public:
    StockEntityExpr(Key, std::shared_ptr<const StockExpr> owner) : owner_(std::move(owner)) {}
    const StockExpr& Owner() const noexcept { return *owner_; }
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

private:
    std::shared_ptr<const StockExpr> owner_;
};

// ---- net present values -------------------------------------------------------------------

// The "(result)" unit of npv or npve: presents the hidden "(value)" unit.
class NpvExpr final : public Memberless<UnevaluableExpr> {
public:
    // Units in order: value, stream, rate, the accumulator's initial twin,
    // factor, dt.
    NpvExpr(Key, bool endOfPeriod, std::vector<CompUnit*> units)
        : end_(endOfPeriod), units_(std::move(units)) {}
    bool IsEndOfPeriod() const noexcept { return end_; }
    CompUnit* Value() const noexcept { return units_[0]; }
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override { return end_ ? "npve.." : "npv.."; }
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;

private:
    bool end_;
    std::vector<CompUnit*> units_;
};

// ---- pipes ------------------------------------------------------------------------------

// The hidden units of one pipe: "(arg-1)" .. "(arg-n)", chained in item
// order, and "(result)", which reads the last argument.  A descriptor built
// for the initial time (initial-only) computes in its units' initial twins;
// a main descriptor makes its initial twin descriptor on first request.
class PipeDescriptor final : public std::enable_shared_from_this<PipeDescriptor> {
public:
    // The number the next one will take for its space.
    static std::int64_t PeekNextNumber() noexcept;
    // Asserts "items.Length > 0".
    static std::shared_ptr<PipeDescriptor> From(CompUnit& unit, const Terms::CompTermList& items,
                                                bool initial);
    // The unit in the descriptor's form: its twin when the descriptor is its
    // own initial descriptor.
    CompUnit* Form(CompUnit* unit) const;
    bool IsInitialSelf() const noexcept { return initialSelf_; }
    std::shared_ptr<PipeDescriptor> Initial();
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(args_.size()); }
    CompUnit* GetItem(std::int32_t i) const { return Form(args_.at(static_cast<std::size_t>(i))); }
    CompUnit* Result() const { return Form(result_); }
    void SetExpr(CompUnit& unit, Computations::CompExprPtr expr) const;
    CompTermPtr ToTerm() const;

    PipeDescriptor(bool initialSelf) : initialSelf_(initialSelf) {}

private:
    bool initialSelf_;
    std::shared_ptr<PipeDescriptor> twin_;
    std::weak_ptr<PipeDescriptor> main_;
    std::vector<CompUnit*> args_;
    CompUnit* result_ = nullptr;
};

// The "(result)" unit: the accumulated flow.
class PipeExpr final : public ComputationExpr {
public:
    class Arg;
    PipeExpr(Key, std::shared_ptr<PipeDescriptor> descr) : descr_(std::move(descr)) {}
    const std::shared_ptr<PipeDescriptor>& Descriptor() const noexcept { return descr_; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override { return descr_->ToTerm(); }
    std::string ToString() const override { return "(.. the pipe accumulator ..)"; }
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList&, int) const override {}
    void AddIteratorTo(CodeStatementList&, int, int) const override {}
    void AddCorrectorTo(CodeStatementList&, int) const override {}
    void AddValidatorTo(CodeStatementList&, int) const override {}

private:
    std::shared_ptr<PipeDescriptor> descr_;
};

// Argument unit i (from 0): one item of the pipe.
class PipeExpr::Arg final : public ComputationExpr {
public:
    Arg(Key, std::shared_ptr<PipeDescriptor> descr, CompTermPtr item, std::int32_t index)
        : descr_(std::move(descr)), item_(std::move(item)), index_(index) {}
    const CompTermPtr& Item() const noexcept { return item_; }
    std::int32_t Index() const noexcept { return index_; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override { return item_; }
    std::string ToString() const override { return Terms::TextOf(item_); }
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList&, int) const override {}
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    // The phase-0 iteration again.
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

private:
    std::shared_ptr<PipeDescriptor> descr_;
    CompTermPtr item_;
    std::int32_t index_;
};

// ---- conveyors ----------------------------------------------------------------------------

// The hidden units of one conveyor "(conveyer-n)": the value, the operands
// in "(delay)", the three synchronising steps in "(singular)", the capacity
// and initial content in "(params)" below the initial value unit, and the
// flows, made when an equation asks for them.
class ConveyerDescriptor final : public std::enable_shared_from_this<ConveyerDescriptor> {
public:
    // The number the next one will take for its space.
    static std::int64_t PeekNextNumber() noexcept;
    struct Operands {
        CompTermPtr inflow, transit, decay, capacity, init;
    };
    static std::shared_ptr<ConveyerDescriptor> From(CompUnit& unit, const Operands& operands,
                                                    bool initial);
    // The conveyor of a unit's value, or null when the unit holds no
    // conveyor.
    static std::shared_ptr<ConveyerDescriptor> Of(const CompUnit& conveyer);

    CompUnit* Form(CompUnit* unit) const;
    bool IsInitialSelf() const noexcept { return initialSelf_; }
    // Built for the initial time (not the twin of a main descriptor).
    bool IsInitialOnly() const noexcept { return initialSelf_ && !isTwin_; }
    // A main descriptor that has made its initial twin.
    bool HasDistinctTwin() const noexcept { return twin_ != nullptr; }
    std::shared_ptr<ConveyerDescriptor> Initial();
    CompUnit* Conveyer() const { return Form(value_); }
    CompUnit* Time() const { return Form(time_); }
    CompUnit* DTime() const { return Form(dt_); }
    CompUnit* Inflow() const { return Form(inflow_); }
    CompUnit* TransitTime() const { return Form(transit_); }
    CompUnit* DecayRate() const { return decay_ ? Form(decay_) : nullptr; }
    // The operands of the initial time, held by the initial descriptor only;
    // they lie below the initial value unit and so compute there already.
    CompUnit* Capacity() const { return capacity_; }
    CompUnit* InitialValue() const { return valueInit_; }
    CompUnit* SyncInflow() const { return Form(syncInflow_); }
    CompUnit* SyncLeakage() const { return Form(syncLeakage_); }
    CompUnit* SyncCommit() const { return Form(syncCommit_); }
    // The flow unit as stored (null until requested), in the descriptor's
    // form.
    CompUnit* FlowUnit(Terms::ConveyerFlow flow) const;
    // The flow unit, made on first request.
    CompUnit* RequestFlow(Terms::ConveyerFlow flow);
    const std::shared_ptr<ConveyerDescriptor>& TwinDescriptor() const noexcept { return twin_; }
    void SetExpr(CompUnit& unit, Computations::CompExprPtr expr) const;
    CompTermPtr ToTerm() const;

    explicit ConveyerDescriptor(bool initialSelf) : initialSelf_(initialSelf) {}

private:
    bool initialSelf_;
    bool isTwin_ = false;
    std::shared_ptr<ConveyerDescriptor> twin_;
    std::weak_ptr<ConveyerDescriptor> main_;
    CompUnit *value_ = nullptr, *time_ = nullptr, *dt_ = nullptr, *inflow_ = nullptr,
             *transit_ = nullptr, *decay_ = nullptr, *capacity_ = nullptr, *valueInit_ = nullptr,
             *syncInflow_ = nullptr, *syncLeakage_ = nullptr, *syncCommit_ = nullptr;
    CompUnit* flows_[3] = {nullptr, nullptr, nullptr};
};

// The conveyor's expressions: on the value unit (kind Value), the three
// synchronising units and the three flow units.  The interpreter refuses
// every one of them.
enum class ConveyerPart : std::int32_t {
    Value,
    SyncInflow,
    SyncLeakage,
    SyncCommit,
    Outflow,
    Overflow,
    LeakageFlow
};

class ConveyerExpr final : public ComputationExpr {
public:
    ConveyerExpr(Key, ConveyerPart part, std::shared_ptr<ConveyerDescriptor> descr);
    ConveyerPart Part() const noexcept { return part_; }
    const std::shared_ptr<ConveyerDescriptor>& Descriptor() const noexcept { return descr_; }
    // The type of the value (ConveyerType over the value unit in the
    // descriptor's form).
    const Computations::Types::CompTypePtr& Type() const noexcept { return type_; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

private:
    bool IsSync() const noexcept;
    bool IsFlow() const noexcept;
    ConveyerPart part_;
    std::shared_ptr<ConveyerDescriptor> descr_;
    Computations::Types::CompTypePtr type_;
};

// ---- transforms -----------------------------------------------------------------------------

class TransformSubSpace;

// f (x) for a type transform f: "(arg)" computes x, "(recipient)" gets the
// term that f makes of x once x's signal is known, "(result)" reads the
// recipient.  The space of the three re-applies f through one queued
// operation whenever x's signal changes or x is traced or untraced.
class TransformDescriptor final : public std::enable_shared_from_this<TransformDescriptor> {
public:
    // The number the next one will take for its space.
    static std::int64_t PeekNextNumber() noexcept;
    static std::shared_ptr<TransformDescriptor> From(CompUnit& unit,
                                                     const Terms::CompTransform& transform,
                                                     const CompTermPtr& argument, bool initial);
    CompUnit* Form(CompUnit* unit) const;
    bool IsInitialSelf() const noexcept { return initialSelf_; }
    // Made once.
    std::shared_ptr<TransformDescriptor> Initial();
    const Terms::CompTransform& Transform() const noexcept { return *transform_; }
    CompUnit* Argument() const { return Form(argument_); }
    CompUnit* Recipient() const { return Form(recipient_); }
    CompUnit* Result() const { return Form(result_); }
    CompTermPtr ToTerm() const;
    // Applies the transform to the argument's current signal.
    void Operate();

    TransformDescriptor(bool initialSelf, const Terms::CompTransform& transform)
        : initialSelf_(initialSelf), transform_(&transform) {}

private:
    friend class TransformSubSpace;
    bool initialSelf_;
    const Terms::CompTransform* transform_;
    std::shared_ptr<TransformDescriptor> twin_;
    std::weak_ptr<TransformDescriptor> main_;
    std::shared_ptr<TransformSubSpace> space_;
    CompUnit *argument_ = nullptr, *recipient_ = nullptr, *result_ = nullptr;
};

// The space "(transform-n)" of a transform's units.
class TransformSubSpace final : public Computations::TransformSpace {
public:
    TransformSubSpace(std::shared_ptr<Computations::CompSpace> parent, std::string name,
                      std::weak_ptr<TransformDescriptor> descr);
    CompUnit& ArgumentUnit();
    CompUnit& RecipientUnit();
    CompUnit& ResultUnit();
    void OnUnitSignalChanged(CompUnit& unit) override;
    void OnUnitTraced(CompUnit& unit) override;
    void OnUnitUntraced(CompUnit& unit) override;
    // Queues the transform's application.
    void Calibrate();

private:
    std::weak_ptr<TransformDescriptor> descr_;
    CompUnit *argument_ = nullptr, *recipient_ = nullptr, *result_ = nullptr;
};

// The "(result)" unit of a transform: reads the recipient.
class TransformExpr final : public Memberless<ComputationExpr> {
public:
    TransformExpr(Key, CompUnit* recipient, std::shared_ptr<TransformDescriptor> descr)
        : recipient_(recipient), descr_(std::move(descr)) {}
    CompUnit* Recipient() const noexcept { return recipient_; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    bool IsReferenceExpr() const override { return true; }
    CompTermPtr ToLangTerm() const override { return descr_->ToTerm(); }
    std::string ToString() const override;
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;

private:
    CompUnit* recipient_;
    std::shared_ptr<TransformDescriptor> descr_;
};

// The term of a unit's resolved expression, or null without one.
CompTermPtr TermOfUnit(const CompUnit* unit);

}  // namespace Corvanta::Lang::Exprs
