#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "basis/base/Convert.h"
#include "simulation/Simulation.Zelmora/Collections/PriorityQueue2.h"
#include "simulation/Simulation.Zelmora/EventAction.h"
#include "simulation/Simulation.Zelmora/Point.h"

namespace Simulation::Zelmora {

class Run;

// How a computation brings the event queue up to its point before it runs.
enum class EventProcessing : std::int32_t {
    CurrentEvents = 0,
    EarlierEvents = 1,
    CurrentEventsOrFromPast = 2,
    EarlierEventsOrFromPast = 3
};
inline std::int32_t Tag(EventProcessing e) noexcept { return static_cast<std::int32_t>(e); }
std::string ToString(EventProcessing e);

// The pending events of one run, used only by the thread that executes it.
// The current time only moves forward, and a nested request to process
// events (from inside an event) does nothing.
class EventQueue {
public:
    explicit EventQueue(double startTime);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    std::int32_t Count() const noexcept { return queue_.Count(); }
    double CurrentTime() const noexcept { return time_; }
    bool IsBusy() const noexcept { return busy_; }

    // Refuses a time that is not a number (it would break the heap order)
    // and a time before the current one, leaving the queue as it was.
    void Enqueue(double time, std::int32_t priority, EventAction action);
    // The same with the action made in its slot from f rather than moved
    // there: a lambda's const captures (continuations, identifiers) are
    // copied by every move.  Inline at every call, so that the action is
    // made straight in its slot rather than in a temporary moved there.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, EventAction> &&
                                       std::is_invocable_v<D&, const Zelmora::Point&>>>
    [[gnu::always_inline]] void Enqueue(double time, std::int32_t priority, F&& f) {
        if (!(time >= time_)) [[unlikely]]
            CheckTime(time);
        const std::uint32_t slot = freeCount_ != 0 ? freeSlots_[--freeCount_] : TakeSlot();
        try {
            SlotAt(slot).Emplace(std::forward<F>(f));
        } catch (...) {
            FreeSlot(slot);
            throw;
        }
        if (queue_.HasRoom()) [[likely]]
            queue_.EnqueueInRoom(Collections::PriorityKey2{time, Corvanta::Base::WrapNeg(priority)}, slot);
        else
            Schedule(time, priority, slot);
    }

    void Run(const Zelmora::Point& point, bool includingCurrentEvents);
    // Like Run, after checking that the point is not before the current time.
    void RunSync(const Zelmora::Point& point, bool includingCurrentEvents);

    // A point of the run at the queue's current time (priority 0, phase -1).
    Zelmora::Point Point(const Zelmora::Run& run) const;

private:
    void Loop(const Zelmora::Point& point, bool includingCurrentEvents);
    void CheckTime(double time) const;
    // A free slot (made when there is none); its action is empty.
    std::uint32_t TakeSlot();
    // Puts the slot's action into the heap, or frees the slot when that fails.
    void Schedule(double time, std::int32_t priority, std::uint32_t slot);

    EventAction& SlotAt(std::uint32_t slot) noexcept {
        return chunks_[slot >> ChunkBits][slot & (ChunkSize - 1)];
    }
    // The list has room for every slot.
    void FreeSlot(std::uint32_t slot) noexcept { freeSlots_[freeCount_++] = slot; }

    // The heap moves 4-byte slot numbers; the actions stay where they were
    // made, in chunks that never move, so an action runs in its slot (an
    // action that schedules more events may add chunks meanwhile), and
    // freed slots are reused, so a sift step copies little and a scheduled
    // event allocates nothing once the slots have grown.  The free list
    // (the first freeCount_ entries) has a place for every slot, so freeing
    // one never allocates.
    static constexpr std::uint32_t ChunkBits = 6;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;
    Collections::PriorityQueue2<std::uint32_t> queue_;
    std::vector<std::unique_ptr<EventAction[]>> chunks_;
    std::uint32_t slotCount_ = 0;
    std::vector<std::uint32_t> freeSlots_;
    std::uint32_t freeCount_ = 0;
    double time_;
    bool busy_ = false;
};

// The iteration of an event point: floor((t - start) / dt), saturated.
std::int32_t EventIteration(const Specs& specs, double time) noexcept;

}  // namespace Simulation::Zelmora
