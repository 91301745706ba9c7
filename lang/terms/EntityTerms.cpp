/*
 * Turns entity and event terms into hidden units that carry their expressions, and prints both
 * families. A kind is converted to a checked index that selects the row with its class name and
 * space prefix, and its counter. Resolving takes the next number, builds a space with a "(value)"
 * unit, registers that unit as an input of the reading unit and returns a reference to it.
 * Entities resolve the same way in the initial and the ordinary form, while events have a separate
 * path for each. The counters are shared by the whole process, so the numbers depend on the order
 * of resolutions.
 */
#include "lang/terms/EntityTerms.h"

#include <atomic>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/exprs/EntityExprs.h"
#include "lang/terms/CoreTerms.h"

namespace Corvanta::Lang::Terms {

using Computations::CompLevel;

namespace {

struct EntityInfo {
    const char* className;
    const char* space;
};
// Indexed by the numeric value of EntityKind, so the rows must stay in the order of the enum:
// Storage is 5 and finds "(create-storage-". A new kind needs a row here, a counter below and a
// wider bound in both EntityIndex and PeekNextNumber.
constexpr EntityInfo entities[] = {
    {"CreateFacilityTerm", "(create-facility-"},
    {"CreateLinkChainTerm", "(create-link-chain-"},
    {"CreateMatchChainTerm", "(create-match-chain-"},
    {"CreateQueueTerm", "(create-queue-"},
    {"CreateReferenceComputationTerm", "(create-reference-comp-"},
    {"CreateStorageTerm", "(create-storage-"},
};
std::atomic<std::int64_t> entityCounters[6] = {1, 1, 1, 1, 1, 1};

struct EventInfo {
    const char* className;
    const char* space;
    std::size_t arity;
};
// Rows follow the order of EventKind in the same way. The arity is what the EventTerm constructor
// checks its operand list against, so ToString can index the operands without a check of its own.
constexpr EventInfo events[] = {
    {"DoActionTerm", "(do-action-", 1},       {"EmptySignalTerm", "(empty-signal-", 0},
    {"EmptyStreamTerm", "(empty-stream-", 0}, {"MergeSignalTerm", "(merge-signal-", 2},
    {"TakeStreamTerm", "(take-stream-", 2},
};
std::atomic<std::int64_t> eventCounters[5] = {1, 1, 1, 1, 1};

// An enum with a fixed underlying type can hold any integer of that type, so the range is tested
// before the value indexes the arrays.
std::size_t EntityIndex(EntityKind e) {
    const auto i = static_cast<std::int32_t>(e);
    if (i < 0 || i > 5) throw Base::InvalidOperationException();
    return static_cast<std::size_t>(i);
}
std::size_t EventIndex(EventKind e) {
    const auto i = static_cast<std::int32_t>(e);
    if (i < 0 || i > 4) throw Base::InvalidOperationException();
    return static_cast<std::size_t>(i);
}

// A new dependent space under the unit's space with its unit "(value)".
CompUnit& NewValue(CompUnit& unit, const char* prefix, std::atomic<std::int64_t>& counter,
                   std::shared_ptr<Computations::DependentSpace>* space = nullptr) {
    // The number completes the prefix: with n = 3, "(create-queue-" becomes "(create-queue-3)". It
    // is used up even if a later step of the resolution throws.
    const std::int64_t n = Detail::Next(counter);
    auto s = std::make_shared<Computations::DependentSpace>(unit.SpacePtr(),
                                                            prefix + Base::FormatInt(n) + ")");
    // Handed back only on request, for a caller that has to allocate further units beside
    // "(value)".
    if (space) *space = s;
    return *s->HiddenUnits().Allocate("(value)");
}

}  // namespace

// ---- entities -------------------------------------------------------------------------------

CompTermPtr CreateEntityTerm::Make(EntityKind entity, std::int32_t order, CompTermPtr operand) {
    // Called only for its range check, so that a bad kind fails here and not at the first
    // resolution.
    EntityIndex(entity);
    return New<CreateEntityTerm>(entity, order, std::move(operand));
}

std::string CreateEntityTerm::ClassName() const {
    return entities[EntityIndex(entity_)].className;
}

std::string CreateEntityTerm::ToString() const {
    switch (entity_) {
        case EntityKind::Facility:
            return "Facility.create()";
        case EntityKind::LinkChain: {
            static const char* const texts[] = {"LinkChain.createFIFO()", "LinkChain.createLIFO()",
                                                "LinkChain.createSIRO()",
                                                "LinkChain.createByPriorities()"};
            // The order is a plain integer that indexes the texts, so it is tested first. The
            // other kinds ignore it.
            if (order_ < 0 || order_ > 3) throw Base::InvalidOperationException();
            return texts[order_];
        }
        case EntityKind::MatchChain:
            return "MatchChain.create()";
        case EntityKind::Queue:
            return "Queue.create()";
        case EntityKind::ReferenceComputation:
            return "Ref.create(" + TextOf(operand_) + ")";
        case EntityKind::Storage:
            return "Storage.create(" + TextOf(operand_) + ")";
    }
    throw Base::InvalidOperationException();
}

// Each call builds a new space, so resolving one term twice gives two separate entities. Sharing
// comes from readers referring to the same value unit.
CompTermPtr CreateEntityTerm::GetFixedTerm(CompUnit& unit) const {
    const std::size_t i = EntityIndex(entity_);
    std::shared_ptr<Computations::DependentSpace> space;
    CompUnit& value = NewValue(unit, entities[i].space, entityCounters[i], &space);
    CompUnit* operand = nullptr;
    if (entity_ == EntityKind::Storage || entity_ == EntityKind::ReferenceComputation)
        operand = space->HiddenUnits().Allocate(entity_ == EntityKind::Storage ? "(capacity)"
                                                                               : "(init-value)");
    unit.Inputs().Add(value);
    // The operand is an ordinary hidden variable that resolves itself.
    if (operand) operand->SetRawExpr(Exprs::CompExpr::New<Exprs::TermExpr>(nullptr, operand_));
    // The creation expression gets the operand's unit, not its term; for kinds without an operand
    // that pointer stays null.
    auto creation =
        Exprs::CompExpr::New<Exprs::CreateEntityExpr>(nullptr, entity_, order_, operand);
    // The value unit does not hold the creation directly: its expression refers to its own initial
    // twin and passes the creation along with it. Putting the creation straight into the value
    // unit would drop the link to the twin, on which creating the entity once per run rests.
    CompUnit* twin = value.Initial();
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::ReferenceExpr>(twin, std::move(creation)));
    return New<ReferenceTerm>(&value);
}

std::int64_t CreateEntityTerm::PeekNextNumber(EntityKind entity) noexcept {
    const auto i = static_cast<std::int32_t>(entity);
    // Reads the counter without advancing it. An unknown kind gives 0, which no space is numbered
    // with, because the function is noexcept and cannot use the throwing EntityIndex.
    return i >= 0 && i <= 5 ? entityCounters[i].load() : 0;
}

// ---- signals, streams and actions -------------------------------------------------------------

EventTerm::EventTerm(Key, EventKind event, CompTermList operands)
    : event_(event), operands_(std::move(operands)) {
    // Tests the member, since the parameter has already been moved from. A kind out of range
    // throws InvalidOperationException from EventIndex before the count is compared.
    if (operands_.size() != events[EventIndex(event)].arity)
        throw Base::ArgumentException("The " + ClassName() + " has another number of operands");
}

CompTermPtr EventTerm::Make(EventKind event, CompTermList operands) {
    return New<EventTerm>(event, std::move(operands));
}

TermKind EventTerm::Kind() const noexcept {
    switch (event_) {
        case EventKind::DoAction:
            return TermKind::DoAction;
        case EventKind::EmptySignal:
            return TermKind::EmptySignal;
        case EventKind::EmptyStream:
            return TermKind::EmptyStream;
        case EventKind::MergeSignal:
            return TermKind::MergeSignal;
        case EventKind::TakeStream:
            break;
    }
    // TakeStream leaves the switch to arrive here, which gives the noexcept function a return
    // value on every path.
    return TermKind::TakeStream;
}

std::string EventTerm::ClassName() const {
    return events[EventIndex(event_)].className;
}

std::string EventTerm::ToString() const {
    // A lambda, so an operand is touched only in the cases that have one; the empty signal and
    // stream have an empty list.
    auto op = [&](std::size_t i) { return TextOf(operands_[i]); };
    switch (event_) {
        case EventKind::DoAction:
            return "do! " + op(0);
        case EventKind::EmptySignal:
            return "Signal.empty";
        case EventKind::EmptyStream:
            return "Stream.empty";
        case EventKind::MergeSignal:
            return "Signal.merge(" + op(0) + ", " + op(1) + ")";
        case EventKind::TakeStream:
            return "Stream.take(" + op(0) + ", " + op(1) + ")";
    }
    throw Base::InvalidOperationException();
}

CompTermPtr EventTerm::GetInitial(CompUnit& unit) const {
    // The replacement is a separate term, so this takes a number from the empty stream's counter
    // and leaves that of the take unchanged.
    if (event_ == EventKind::TakeStream) return Make(EventKind::EmptyStream)->GetInitial(unit);
    const std::size_t i = EventIndex(event_);
    CompUnit& value = NewValue(unit, events[i].space, eventCounters[i]);
    unit.Inputs().Add(value);
    // The construct is built from the initial values of its operands.
    CompTermList initial;
    // Each operand is wrapped, not resolved here. For the kinds without operands the list stays
    // empty.
    for (const auto& o : operands_) initial.push_back(New<InitTerm>(o));
    auto creation = Exprs::EventExpr::Make(event_, std::move(initial));
    CompUnit* twin = value.Initial();
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::ReferenceExpr>(twin, std::move(creation)));
    return New<ReferenceTerm>(&value);
}

CompTermPtr EventTerm::GetResolvent(CompUnit& unit) const {
    const std::size_t i = EventIndex(event_);
    CompUnit& value = NewValue(unit, events[i].space, eventCounters[i]);
    unit.Inputs().Add(value);
    // The two kinds without operands have their level set explicitly, before the expression is
    // stored; the others are left as allocated.
    if (event_ == EventKind::EmptySignal || event_ == EventKind::EmptyStream)
        value.SetLevel(CompLevel::Iterant);
    value.SetRawExpr(Exprs::EventExpr::Make(event_, operands_));
    return New<ReferenceTerm>(&value);
}

std::int64_t EventTerm::PeekNextNumber(EventKind event) noexcept {
    const auto i = static_cast<std::int32_t>(event);
    return i >= 0 && i <= 4 ? eventCounters[i].load() : 0;
}

}  // namespace Corvanta::Lang::Terms
