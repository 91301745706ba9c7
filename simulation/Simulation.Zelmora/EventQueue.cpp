#include "simulation/Simulation.Zelmora/EventQueue.h"

#include <cmath>
#include <limits>

#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Run.h"

namespace Simulation::Zelmora {

std::string ToString(EventProcessing e) {
    switch (e) {
        case EventProcessing::CurrentEvents: return "CurrentEvents";
        case EventProcessing::EarlierEvents: return "EarlierEvents";
        case EventProcessing::CurrentEventsOrFromPast: return "CurrentEventsOrFromPast";
        case EventProcessing::EarlierEventsOrFromPast: return "EarlierEventsOrFromPast";
    }
    return "EventProcessing(" + std::to_string(Tag(e)) + ")";
}

std::int32_t EventIteration(const Specs& specs, double time) noexcept {
    const double q = (time - specs.StartTime) / specs.DT;
    // Within [0, 2^31) truncation is the floor and nothing saturates.
    if (q >= 0 && q < 2147483648.0) [[likely]]
        return static_cast<std::int32_t>(q);
    return Corvanta::Base::ToInt32Saturating(std::floor(q));
}

namespace {

constexpr std::int32_t PrefetchFrom = 512;

[[noreturn]] void ThrowDesynchronized() {
    throw Corvanta::Base::Exception("The time value is too small. The event queue is desynchronized.");
}

}  // namespace

EventQueue::EventQueue(double startTime)
    : time_(startTime) {
    // The first chunk is there from the start, so a queue with a few
    // pending events never allocates for them.
    chunks_.reserve(Collections::InitialCapacity);
    chunks_.push_back(std::make_unique<EventAction[]>(ChunkSize));
    freeSlots_.resize(ChunkSize);
}

EventQueue::~EventQueue() {
    // The pending actions go in the order of their slots.
    for (std::uint32_t slot = 0; slot < slotCount_; ++slot) SlotAt(slot).reset();
}

void EventQueue::CheckTime(double time) const {
    if (std::isnan(time)) throw Corvanta::Base::ArgumentException("The event time is not a number.");
    // An event before the current time could never run in order; refused
    // here, it leaves the queue as it was instead of blocking its head.
    if (time < time_) ThrowDesynchronized();
}

std::uint32_t EventQueue::TakeSlot() {
    if (freeCount_ != 0) return freeSlots_[--freeCount_];
    if (slotCount_ == chunks_.size() * ChunkSize) {
        if (slotCount_ > std::numeric_limits<std::uint32_t>::max() - ChunkSize)
            throw Corvanta::Base::Exception("Too many pending events.");
        // The free list grows first: a failure then leaves the chunks as
        // they were.
        freeSlots_.resize((chunks_.size() + 1) * ChunkSize);
        chunks_.push_back(std::make_unique<EventAction[]>(ChunkSize));
    }
    return slotCount_++;
}

void EventQueue::Schedule(double time, std::int32_t priority, std::uint32_t slot) {
    try {
        queue_.Enqueue(Collections::PriorityKey2{time, Corvanta::Base::WrapNeg(priority)}, slot);
    } catch (...) {
        SlotAt(slot).reset();
        FreeSlot(slot);
        throw;
    }
}

void EventQueue::Enqueue(double time, std::int32_t priority, EventAction action) {
    CheckTime(time);
    const std::uint32_t slot = TakeSlot();
    SlotAt(slot) = std::move(action);
    Schedule(time, priority, slot);
}

void EventQueue::Run(const Zelmora::Point& point, bool includingCurrentEvents) {
    if (busy_) return;
    busy_ = true;
    // An action that fails abandons this pass, but later processing of the
    // same queue must still run, so the flag is cleared on unwind too.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{busy_};
    Loop(point, includingCurrentEvents);
}

void EventQueue::RunSync(const Zelmora::Point& point, bool includingCurrentEvents) {
    if (point.Time < time_)
        throw Corvanta::Base::Exception("The current time is less than the actual time of the queue.");
    Run(point, includingCurrentEvents);
}

void EventQueue::Loop(const Zelmora::Point& point, bool includingCurrentEvents) {
    const Zelmora::Run* run = point.Run;
    const Specs& specs = run->Specs;
    const double until = point.Time;
    while (!queue_.IsEmpty()) {
        run->CheckCancellation();
        const auto& front = queue_.Front();
        const Collections::PriorityKey2 key = front.Key();
        if (time_ > key.Time) ThrowDesynchronized();
        const bool due = key.Time < until || (includingCurrentEvents && key.Time == until);
        if (!due) break;
        time_ = key.Time;
        const std::uint32_t slot = front.Value();
        queue_.DequeueFront();
        // With many events pending, what the next events read was written
        // long ago and is out of the cache by now, so it is fetched while
        // this action runs, in two stages: the actions of the two entries
        // that may follow the next front (its successor is nearly always one
        // of the front's children), and what the next front's action reads
        // first, as its action (fetched one event earlier in the first
        // stage) names it.  A small queue stays in the cache anyway.
        if (queue_.Count() >= PrefetchFrom) {
            for (std::int32_t child = 1; child <= 2; ++child) {
                const auto* next = reinterpret_cast<const char*>(&SlotAt(queue_.At(child).Value()));
                __builtin_prefetch(next);
                __builtin_prefetch(next + sizeof(EventAction) - 1);
            }
            SlotAt(queue_.Front().Value()).Prefetch();
        }
        // The action runs where it is; its slot is freed when it is done,
        // or abandoned by an exception.
        EventAction& action = SlotAt(slot);
        struct Release {
            EventQueue& q;
            EventAction& action;
            std::uint32_t slot;
            ~Release() {
                action.reset();
                q.FreeSlot(slot);
            }
        } release{*this, action, slot};
        Zelmora::Point p{run, &specs, key.Time, Corvanta::Base::WrapNeg(key.NegatedPriority),
                         EventIteration(specs, key.Time), -1};
        action(p);
    }
}

Zelmora::Point EventQueue::Point(const Zelmora::Run& run) const {
    return Zelmora::Point{&run, &run.Specs, time_, 0, EventIteration(run.Specs, time_), -1};
}

}  // namespace Simulation::Zelmora
