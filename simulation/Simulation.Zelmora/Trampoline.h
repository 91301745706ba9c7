#pragma once
// The trampoline of process steps.  Processes are written in
// continuation-passing style, so a loop whose passes complete without
// suspending would nest one call inside the other for every pass.  Every
// invocation of a process goes through Tail: up to a fixed depth it runs
// at once, deeper it is parked and run by the innermost frame after the call
// chain has unwound.  Such an invocation is always the last thing its caller
// does, so parking it changes nothing but the depth of the stack.
//
// A frame is opened around every piece of code that calls into processes
// and then goes on with work of its own (the start of a process, an
// immediate reactivation, the user code of a step): it runs what its own
// calls parked before it returns, so "runs within this call" stays true.
// Nearly every frame parks nothing, so a frame is the saved depth, the
// count of parked calls at its start and a look at that count on the way
// out; the list of parked calls is made the first time anything is parked
// on the thread.
// The state is per thread; a run is used by one thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Simulation::Zelmora::Detail {

class Trampoline {
public:
    // How many invocations may nest in one frame before they are parked.
    static constexpr std::int32_t MaxDepth = 32;

    // Trivially destructible, so reaching it costs no guard.
    static Trampoline& Current() noexcept {
        thread_local constinit Trampoline t;
        return t;
    }

    // A frame: parked invocations made inside it run before it closes.
    // When it closes by an exception, what it parked is dropped with the
    // call chain that the exception abandons.
    class Frame {
    public:
        explicit Frame(Trampoline& t) noexcept : t_(t), depth_(t.depth_), base_(t.count_) {
            t_.depth_ = 0;
        }
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
        ~Frame() {
            if (t_.count_ > base_) t_.DropParked(base_);
            t_.depth_ = depth_;
        }

        // Runs what was parked in this frame, oldest first, until nothing is left.
        void Drain() {
            if (t_.count_ > base_) t_.RunParked(base_);
        }

    private:
        Trampoline& t_;
        std::int32_t depth_;
        // Where this frame's parked calls begin.
        std::size_t base_;
    };

    // Runs f in a frame of its own and everything it parks before returning.
    template <class F>
    static void Enter(F&& f) {
        Trampoline& t = Current();
        Frame frame(t);
        std::forward<F>(f)();
        frame.Drain();
    }

    // Runs now() at once when the depth allows it, or parks later(), a copy
    // of the same call that owns its arguments.
    template <class Now, class Later>
    static void Tail(Now&& now, Later&& later) {
        Trampoline& t = Current();
        if (t.depth_ < 0) {
            Frame frame(t);
            std::forward<Now>(now)();
            frame.Drain();
        } else if (t.depth_ < MaxDepth) {
            struct Depth {
                std::int32_t& d;
                explicit Depth(std::int32_t& x) noexcept : d(x) { ++d; }
                ~Depth() { --d; }
            } depth(t.depth_);
            std::forward<Now>(now)();
        } else {
            t.Park(std::forward<Later>(later)());
        }
    }

private:
    constexpr Trampoline() noexcept = default;

    using Parked = std::vector<std::function<void()>>;

    // The thread's list of parked calls, made at the first one and freed
    // when the thread ends.
    static Parked& List();

    void Park(std::function<void()> f) {
        List().push_back(std::move(f));
        ++count_;
    }
    [[gnu::noinline]] void RunParked(std::size_t base) {
        Parked& list = List();
        for (std::size_t i = base; i < list.size(); ++i) {
            std::function<void()> f = std::move(list[i]);
            depth_ = 0;
            f();
        }
        list.resize(base);
        count_ = base;
    }
    [[gnu::noinline]] void DropParked(std::size_t base) noexcept {
        List().resize(base);
        count_ = base;
    }

    // Invocations nested in the current frame; negative outside every frame.
    std::int32_t depth_ = -1;
    // How many calls are parked (each frame knows where its own begin).
    std::size_t count_ = 0;
};

inline Trampoline::Parked& Trampoline::List() {
    thread_local Parked list;
    return list;
}

}  // namespace Simulation::Zelmora::Detail
