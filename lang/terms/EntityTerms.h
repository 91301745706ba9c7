#pragma once
// The entities of a model of transacts and blocks ("Facility.create()",
// "Storage.create(c)", "Queue.create()", "MatchChain.create()", the four
// link chains and "Ref.create(v)"), and the event sources and actions
// ("Signal.empty", "Stream.empty", "Signal.merge(x, y)", "Stream.take(s, n)",
// "do! a").
//
// Each resolves into a reference to the "(value)" unit of a new hidden space
// that carries the construct's expression (lang/exprs/EntityExprs.h): an
// entity is created once per run by that unit's initial twin, so every
// reader sees the same one.  One class per family with a kind; ClassName
// gives the construct's class name ("CreateStorageTerm", "MergeSignalTerm").
// Every class has its own counter for the names of its spaces, from 1.
#include <cstdint>
#include <string>

#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

enum class EntityKind : std::int32_t {
    Facility,
    LinkChain,
    MatchChain,
    Queue,
    ReferenceComputation,
    Storage,
};

class CreateEntityTerm final : public PrecompiledTerm {
public:
    // `order` is the link chain's: 0 FIFO, 1 LIFO, 2 SIRO, 3 by priorities;
    // `operand` the capacity of a storage, the initial value of a reference.
    CreateEntityTerm(Key, EntityKind entity, std::int32_t order, CompTermPtr operand)
        : entity_(entity), order_(order), operand_(std::move(operand)) {}
    static CompTermPtr Make(EntityKind entity, std::int32_t order = 0,
                            CompTermPtr operand = nullptr);

    TermKind Kind() const noexcept override { return TermKind::CreateEntity; }
    EntityKind Entity() const noexcept { return entity_; }
    std::int32_t Order() const noexcept { return order_; }
    const CompTermPtr& Operand() const noexcept { return operand_; }
    std::string ClassName() const;
    // InvalidOperationException for a link chain order outside 0..3.
    std::string ToString() const override;

    // Both build a new hidden space: "(create-facility-N)" and the like.
    CompTermPtr GetInitial(CompUnit& unit) const override { return GetFixedTerm(unit); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return GetFixedTerm(unit); }
    CompTermPtr GetFixedTerm(CompUnit& unit) const;
    static std::int64_t PeekNextNumber(EntityKind entity) noexcept;

private:
    EntityKind entity_;
    std::int32_t order_;
    CompTermPtr operand_;
};

enum class EventKind : std::int32_t {
    DoAction,     // the action
    EmptySignal,  // no operand
    EmptyStream,  // no operand
    MergeSignal,  // the two signals
    TakeStream,   // the stream and the count
};

class EventTerm final : public PrecompiledTerm {
public:
    EventTerm(Key, EventKind event, CompTermList operands);
    // ArgumentException when the operand count is not the kind's.
    static CompTermPtr Make(EventKind event, CompTermList operands = {});

    TermKind Kind() const noexcept override;
    EventKind Event() const noexcept { return event_; }
    const CompTermList& Operands() const noexcept { return operands_; }
    std::string ClassName() const;
    std::string ToString() const override;

    // The initial form routes the construct through the value unit's initial
    // twin (over the operands' initial values); the resolvent puts it into
    // the value unit directly.  A take's initial form is the empty stream.
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    static std::int64_t PeekNextNumber(EventKind event) noexcept;

private:
    EventKind event_;
    CompTermList operands_;
};

}  // namespace Corvanta::Lang::Terms
