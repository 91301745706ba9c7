#include "simulation/Simulation.Zelmora/Cont.h"

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora/ProcId.h"

namespace Simulation::Zelmora {

std::string ToString(ContEvent e) {
    switch (e) {
        case ContEvent::ContCancellationInitiating:
            return "ContCancellationInitiating";
        case ContEvent::ContPreemptionBeginning:
            return "ContPreemptionBeginning";
        case ContEvent::ContPreemptionEnding:
            return "ContPreemptionEnding";
    }
    return "ContEvent(" + std::to_string(Tag(e)) + ")";
}

void Detail::ThrowHandlerLost() {
    throw Corvanta::Base::Exception("The handler was lost.");
}

void Detail::ThrowAlreadyPreempted() {
    throw Corvanta::Base::Exception("The computation was already preempted.");
}

ContId::ContId(Token) {}

// Here, where the process identifier it may hold is complete.
ContId::~ContId() = default;

ContIdPtr ContId::Create(const Run&) {
    return MakeRunPtr<ContId>(Token{});
}

const Zelmora::Signal<ContEvent>& ContId::Signal() const {
    if (!signal_) {
        SignalSource<ContEvent> source;
        signal_ = source.Publish();
        // Once the run is over nothing can trigger the identifier: the
        // signal of a source already gone takes no subscription.
        if (!released_) source_.emplace(std::move(source));
    }
    return signal_;
}

bool ContId::SetReaction(RunPtr<ProcId> pid, Reaction reaction) {
    if (source_ || released_ || reaction_ || watcher_) return false;
    reactionOwner_ = std::move(pid);
    reaction_ = reaction;
    return true;
}

void ContId::ClearReaction() noexcept {
    reaction_ = nullptr;
    reactionOwner_.reset();
}

void ContId::Announce(ContEvent e, const Point& p) {
    // The snapshot of the trigger: a reaction cleared by a handler still
    // runs, as a subscription disposed during a trigger does.
    const RunPtr<ProcId> owner = reactionOwner_;
    const Reaction reaction = reaction_;
    const Watcher watcher = watcher_;
    if (source_) source_->Trigger(e, p);
    if (watcher) watcher(e, p);
    if (reaction) reaction(owner, e, p);
}

Disposable ContId::Watch(Watcher handler, const Point& p) {
    // The slot holds the one handler older than every subscription; with a
    // source made (or gone with the run) the handler is an ordinary one.
    if (source_ || released_ || watcher_)
        return Signal().Subscribe(
            SignalHandler<ContEvent>(
                [handler = std::move(handler)](const ContEvent& e, const Point& q) { handler(e, q); }),
            p);
    watcher_ = std::move(handler);
    const std::uint64_t ticket = ++watcherTicket_;
    return Disposable([self = Self(), ticket] {
        if (auto id = self.lock()) id->Unwatch(ticket);
    });
}

void ContId::Unwatch(std::uint64_t ticket) noexcept {
    if (ticket != watcherTicket_) return;
    // Dropped after the slot is empty: the handler may hold the last
    // handles of what refers back here.
    const Watcher gone = std::move(watcher_);
    watcher_ = Watcher();
}

Zelmora::Simulation<ContIdPtr> ContId::Create() {
    static const Zelmora::Simulation<ContIdPtr> create(
        [](const Run& run) { return Create(run); });
    return create;
}

ContIdWeakPtr ContId::Self() const {
    return ContIdWeakPtr::FromThis(this);
}

// A filtered signal subscribes to its source only when it is subscribed
// itself, so making it late changes no order of handlers.
const Zelmora::Signal<ContEvent>& ContId::CancellationInitiating() const {
    if (!cancellationInitiating_)
        cancellationInitiating_ = SignalModule::FilterC(
            [](const ContEvent& e, const Point&) { return e == ContEvent::ContCancellationInitiating; },
            Signal());
    return cancellationInitiating_;
}

// The computations refer to the identifier weakly: they are members of it,
// and a copy kept elsewhere must not keep it alive.
const Eventive<Unit>& ContId::InitiateCancellation() const {
    if (!initiateCancellation_)
        initiateCancellation_ = Eventive<Unit>([self = Self()](const Point& p) {
            if (auto id = self.lock()) id->InitiateCancellationAt(p);
            return Unit{};
        });
    return initiateCancellation_;
}

const Eventive<bool>& ContId::CancellationInitiated() const {
    if (!cancellationInitiated_)
        cancellationInitiated_ = Eventive<bool>([self = Self()](const Point&) {
            auto id = self.lock();
            return id && id->cancellationInitiated_flag_;
        });
    return cancellationInitiated_;
}

const Eventive<bool>& ContId::PreemptionBegun() const {
    if (!preemptionBegun_)
        preemptionBegun_ = Eventive<bool>([self = Self()](const Point&) {
            auto id = self.lock();
            return id && id->preemptionCount_ > 0;
        });
    return preemptionBegun_;
}

void ContId::InitiateCancellationAt(const Point& p) {
    if (cancellationInitiated_flag_) return;
    cancellationInitiated_flag_ = true;
    cancellationActivated_ = true;
    Announce(ContEvent::ContCancellationInitiating, p);
}

void ContId::BeginPreemptionAt(const Point& p) {
    if (cancellationInitiated_flag_) return;
    const std::int32_t n = preemptionCount_;
    preemptionCount_ = n + 1;
    if (n == 0) Announce(ContEvent::ContPreemptionBeginning, p);
}

void ContId::EndPreemptionAt(const Point& p) {
    if (cancellationInitiated_flag_) return;
    preemptionCount_ = preemptionCount_ - 1;
    if (preemptionCount_ == 0) Announce(ContEvent::ContPreemptionEnding, p);
}

Eventive<Unit> ContId::BeginPreemption() const {
    return Eventive<Unit>([self = Self()](const Point& p) {
        if (auto id = self.lock()) id->BeginPreemptionAt(p);
        return Unit{};
    });
}

Eventive<Unit> ContId::EndPreemption() const {
    return Eventive<Unit>([self = Self()](const Point& p) {
        if (auto id = self.lock()) id->EndPreemptionAt(p);
        return Unit{};
    });
}

Disposable ContId::BindAt(const std::vector<ContIdPtr>& others, const Point& p) {
    ContIdWeakPtr self = Self();
    // Each handler reaches the other side weakly: an identifier that is gone
    // has no continuation left that could see its cancellation.
    auto first = Detail::MakeSharedSmall<std::vector<Disposable>>();
    auto second = Detail::MakeSharedSmall<std::vector<Disposable>>();
    for (const auto& o : others) {
        ContIdWeakPtr other = o;
        first->push_back(CancellationInitiating().Subscribe(
            SignalHandler<ContEvent>([other](const ContEvent&, const Point& q) {
                if (auto id = other.lock()) id->InitiateCancellationAt(q);
            }),
            p));
    }
    for (const auto& o : others) {
        second->push_back(o->CancellationInitiating().Subscribe(
            SignalHandler<ContEvent>([self](const ContEvent&, const Point& q) {
                if (auto id = self.lock()) id->InitiateCancellationAt(q);
            }),
            p));
    }
    return Disposable([first, second] {
        for (const auto& d : *first) d.Dispose();
        for (const auto& d : *second) d.Dispose();
    });
}

Eventive<Disposable> ContId::Bind(std::vector<ContIdPtr> others) const {
    return Eventive<Disposable>(
        [self = Self(), others = std::move(others)](const Point& p) {
            if (auto id = self.lock()) return id->BindAt(others, p);
            return Disposable();
        });
}

void ContId::ReleaseSubscriptions() noexcept {
    released_ = true;
    source_.reset();
    const Watcher gone = std::move(watcher_);
    watcher_ = Watcher();
    ClearReaction();
}

std::string ContId::ToString() const {
    return std::string("{ PreemptionCount = ") + Corvanta::Base::FormatInt(preemptionCount_) +
           "; CancellationInitiated = " + (cancellationInitiated_flag_ ? "true" : "false") +
           "; CancellationActivated = " + (cancellationActivated_ ? "true" : "false") + " }";
}

std::string ContParamsAux::ToString() const {
    return "{ ECont = <fun>; CCont = <fun>; Id = " + (Id ? Id->ToString() : std::string("null")) +
           " }";
}

}  // namespace Simulation::Zelmora
