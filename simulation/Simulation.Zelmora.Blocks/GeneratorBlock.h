#pragma once
// Generator blocks: the sources of transacts.  A generator block runs in a
// process of its own; for every arrival of its stream or signal it makes a
// transact and starts a new process that takes the transact and runs the
// destination block with it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/Arrival.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/Proc.h"
#include "simulation/Simulation.Zelmora/ProcBuilder.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/Stream.h"

namespace Simulation::Zelmora::Blocks {

template <class T>
class GeneratorBlock {
public:
    using ItemType = T;
    using Destination = Block<T, Unit>;

    GeneratorBlock() = default;
    explicit GeneratorBlock(Block<Destination, Unit> block) : block_(std::move(block)) {}

    const Block<Destination, Unit>& Invoke() const noexcept { return block_; }

    std::string ToString() const { return "{ Invoke = " + block_.ToString() + " }"; }

private:
    Block<Destination, Unit> block_;
};

namespace GeneratorBlockInvoke {

template <class T>
GeneratorBlock<T> makeGeneratorBlock(Block<Block<T, Unit>, Unit> block) {
    return GeneratorBlock<T>(std::move(block));
}

template <class T>
void invokeGeneratorBlock(const Block<T, Unit>& destination, const ProcIdPtr& pid,
                          const ContParams<Unit>& c, const Point& p,
                          const GeneratorBlock<T>& generator) {
    generator.Invoke()(destination, pid, c, p);
}

}  // namespace GeneratorBlockInvoke

namespace Detail {

// The body of a generated transact's process: take the transact, run the
// destination with it.
template <class A>
Proc<Unit> GeneratedBody(Transact<A> t, Block<Transact<A>, Unit> destination) {
    return Proc<Unit>([t = std::move(t), destination = std::move(destination)](
                          const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
        if (Zelmora::Detail::CancelledAtStep(c, p)) return;
        Callback<Unit, const Point&> run = [t, fn = destination.Invoke(), pid, c](Unit,
                                                                                  const Point& q) {
            if (Zelmora::Detail::CancelledAtStep(c, q)) return;
            fn->Invoke(t, pid, c, q);
        };
        TakeAt(t.TransactId, pid, ContInvoke::substituteCont(c, std::move(run)), p);
    });
}

// Makes the transact of the arrival and starts its process at once.  A
// new transact that can be taken within the call goes on to the
// destination without a body process or a continuation of its own: the
// same steps as the body's.
template <class A>
void Generate(const Arrival<A>& a, const Eventive<std::int32_t>& priority,
              const Block<Transact<A>, Unit>& destination, const Point& p) {
    const std::int32_t k = priority(p);
    // What TransactModule::Create(a, k) makes, without a computation.
    Transact<A> t{TransactId::New(a.Delay, a.Time, k), a.Value};
    ProcIdPtr pid = ProcId::Create(*p.Run);
    // What RunUsingIdAt does, with the body's steps in place.
    ContParams<Unit> root = Zelmora::Detail::RootCont(pid);
    PrepareProcId(pid, p);
    Zelmora::Detail::Trampoline::Enter([&] {
        if (Zelmora::Detail::CancelledAtStep(root, p)) return;
        if (!TakeAtOnce(t.TransactId, pid, p)) {
            GeneratedBody(std::move(t), destination)(pid, root, p);
            return;
        }
        if (Zelmora::Detail::CancelledAtStep(root, p)) return;
        destination(t, pid, root, p);
    });
}

// The request of the rest of a stream, a process invocation of its own.
template <class A>
void RequestArrival(const Stream<Arrival<A>>& s, const ProcIdPtr& pid, const ContParams<Unit>& c,
                    const Callback<StreamItem<Arrival<A>>, const Point&>& next, const Point& p) {
    if (Zelmora::Detail::CancelledAtStep(c, p)) return;
    s.Invoke()(pid, ContParams<StreamItem<Arrival<A>>>{next, c.Aux}, p);
}

// Requests the arrivals of the stream one after the other, a transact for
// each.  One continuation serves every request; the next request is a
// process invocation of its own, so a stream that does not wait runs in
// bounded stack.
template <class A>
void GenerateFromStream(const Stream<Arrival<A>>& s, const Eventive<std::int32_t>& priority,
                        const Block<Transact<A>, Unit>& destination, const ProcIdPtr& pid,
                        const ContParams<Unit>& c, const Point& p) {
    if (Zelmora::Detail::CancelledAtStep(c, p)) return;
    using Item = StreamItem<Arrival<A>>;
    using Next = Callback<Item, const Point&>;
    Next next = Next::WithSelf(
        [priority, destination, pid, c](const Next& self, Item item, const Point& q) {
            if (item.IsStreamNil()) {
                ContInvoke::resumeCont(c, Unit{}, q);
                return;
            }
            // The caller's handle may go while the transact runs.
            const Next keep = self;
            auto done = Zelmora::Detail::Guarded(c, q, [&] {
                Generate(item.Item1(), priority, destination, q);
                return true;
            });
            if (!done) return;
            const Stream<Arrival<A>>& rest = item.Item2();
            Zelmora::Detail::Trampoline::Tail([&] { RequestArrival(rest, pid, c, keep, q); },
                                              [&] {
                                                  return [rest, pid = pid, c = c, keep, q] {
                                                      RequestArrival(rest, pid, c, keep, q);
                                                  };
                                              });
        });
    s.Invoke()(pid, ContParams<Item>{std::move(next), c.Aux}, p);
}

}  // namespace Detail

namespace GeneratorBlockModule {

// The generator process's body: the generator run with the destination.
template <class T>
Proc<Unit> Run(Block<T, Unit> destination, GeneratorBlock<T> generator) {
    return BlockModule::Run(std::move(destination), generator.Invoke());
}

// Transacts of the stream's arrivals, with the priority computed at each
// arrival; the generator process ends with the stream.
template <class A>
GeneratorBlock<Transact<A>> ByStreamC(Eventive<std::int32_t> priority, Stream<Arrival<A>> stream) {
    using D = Block<Transact<A>, Unit>;
    return GeneratorBlockInvoke::makeGeneratorBlock<Transact<A>>(BlockInvoke::makeBlock<D, Unit>(
        [priority = std::move(priority), stream = std::move(stream)](
            const D& destination, const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
            Detail::GenerateFromStream(stream, priority, destination, pid, c, p);
        }));
}

// Transacts of priority k; the generator process moves to event priority k
// before it waits for the first arrival.
template <class A>
GeneratorBlock<Transact<A>> ByStream(std::int32_t k, Stream<Arrival<A>> stream) {
    Stream<Arrival<A>> prioritised(ProcWorkflow::proc.Bind(
        ProcModule::WithPriority(k), [s = std::move(stream)](Unit) { return s.Invoke(); }));
    return ByStreamC(Eventive<std::int32_t>([k](const Point&) { return k; }),
                     std::move(prioritised));
}

template <class A>
GeneratorBlock<Transact<A>> ByStream0(Stream<Arrival<A>> stream) {
    return ByStream(0, std::move(stream));
}

// Transacts of the signal's arrivals, each made in the handler; the
// generator process never completes, and its cancellation ends the
// subscription.
template <class A>
GeneratorBlock<Transact<A>> BySignalC(Eventive<std::int32_t> priority, Signal<Arrival<A>> signal) {
    using D = Block<Transact<A>, Unit>;
    return GeneratorBlockInvoke::makeGeneratorBlock<Transact<A>>(BlockInvoke::makeBlock<D, Unit>(
        [priority = std::move(priority), signal = std::move(signal)](
            const D& destination, const ProcIdPtr& pid, const ContParams<Unit>& c, const Point& p) {
            if (Zelmora::Detail::CancelledAtStep(c, p)) return;
            auto sub = Zelmora::Detail::Guarded(c, p, [&] {
                return signal.Subscribe(
                    SignalHandler<Arrival<A>>(
                        [priority, destination](const Arrival<A>& a, const Point& q) {
                            Detail::Generate(a, priority, destination, q);
                        }),
                    p);
            });
            if (!sub) return;
            ProcWorkflow::proc.Using(std::move(*sub), [](const Disposable&) {
                return ProcModule::Never<Unit>();
            })(pid, c, p);
        }));
}

template <class A>
GeneratorBlock<Transact<A>> BySignal(std::int32_t k, Signal<Arrival<A>> signal) {
    return BySignalC(Eventive<std::int32_t>([k](const Point&) { return k; }), std::move(signal));
}

template <class A>
GeneratorBlock<Transact<A>> BySignal0(Signal<Arrival<A>> signal) {
    return BySignal(0, std::move(signal));
}

// The generators of the models' transacts are compiled once, in
// GeneratorBlock.cpp.
extern template GeneratorBlock<Transact<AttributeMap>> ByStreamC(Eventive<std::int32_t>,
                                                                 Stream<Arrival<AttributeMap>>);
extern template GeneratorBlock<Transact<AttributeMap>> ByStream(std::int32_t,
                                                                Stream<Arrival<AttributeMap>>);
extern template GeneratorBlock<Transact<AttributeMap>> BySignalC(Eventive<std::int32_t>,
                                                                 Signal<Arrival<AttributeMap>>);
extern template GeneratorBlock<Transact<AttributeMap>> BySignal(std::int32_t,
                                                                Signal<Arrival<AttributeMap>>);

}  // namespace GeneratorBlockModule

extern template class GeneratorBlock<Transact<AttributeMap>>;

}  // namespace Simulation::Zelmora::Blocks
