#pragma once
// The expressions of the hidden value units of entities and event sources.
//
// An entity's creation expression is resolved against the value unit's
// initial twin, so it runs once per run, in the initial phase: the
// interpreter creates the entity in the run; a generated application keeps
// it in a lazy field "entity" N that an action of the run fills at the
// start.  The empty signal and stream, the merge and the take have no
// members of their own: readers inline their code.  A do-action declares
// "var" N and hands its action to the run at the initialisation.
#include <cstdint>
#include <string>

#include "lang/exprs/CompExprs.h"
#include "lang/terms/EntityTerms.h"

namespace Corvanta::Lang::Exprs {

using Terms::EntityKind;
using Terms::EventKind;

class CreateEntityExpr final : public ComputationExpr {
public:
    // `operand` is the hidden "(capacity)" or "(init-value)" unit.
    CreateEntityExpr(Key, CompUnit* unit, EntityKind entity, std::int32_t order, CompUnit* operand)
        : unit_(unit), entity_(entity), order_(order), operand_(operand) {}
    CompUnit* Unit() const noexcept { return unit_; }
    EntityKind Entity() const noexcept { return entity_; }
    std::int32_t Order() const noexcept { return order_; }
    CompUnit* OperandUnit() const noexcept { return operand_; }

    // A new expression on the unit; a storage or a reference first adds its
    // operand unit to the unit's inputs.
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList&, int, int) const override {}
    void AddCorrectorTo(CodeStatementList&, int) const override {}
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

    // The type of a reference over a value of the type: the first of
    // integer, number, the four statistics; else the error type.
    static Computations::Types::CompTypePtr GetReferenceComputationType(
        const Computations::Types::CompType* value);

private:
    CompUnit* unit_;
    EntityKind entity_;
    std::int32_t order_;
    CompUnit* operand_;
};

class EventExpr final : public ComputationExpr {
public:
    EventExpr(Key, CompUnit* unit, EventKind event, Terms::CompTermList operands)
        : unit_(unit), event_(event), operands_(std::move(operands)) {}
    static CompExprPtr Make(EventKind event, Terms::CompTermList operands = {});
    CompUnit* Unit() const noexcept { return unit_; }
    EventKind Event() const noexcept { return event_; }
    const Terms::CompTermList& Operands() const noexcept { return operands_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    // A take's initial form is the empty stream.
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    // Only a do-action has members: "var" N, then at the initialisation
    // run.AddAction(action) and this.varN = null.
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList&, int, int) const override {}
    void AddCorrectorTo(CodeStatementList&, int) const override {}
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

private:
    CompUnit* unit_;
    EventKind event_;
    Terms::CompTermList operands_;
};

}  // namespace Corvanta::Lang::Exprs
