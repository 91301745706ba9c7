/*
 * Builds blocks that hold a transact until a signal fires. The wait process is made once per
 * block, and each invocation runs it with a continuation that resumes the caller's with the
 * transact.
 */
#include "simulation/Simulation.Zelmora.Blocks/Block.h"

#include <utility>

namespace Simulation::Zelmora::Blocks::BlockExtraModule {

Block<MapTransact, MapTransact> AwaitMap(Signal<Arrival<AttributeMap>> signal) {
    Proc<Arrival<AttributeMap>> wait = ProcModule::Await(std::move(signal));
    return BlockInvoke::makeBlock<MapTransact, MapTransact>(
        [wait = std::move(wait)](const MapTransact& t, const ProcIdPtr& pid,
                                 const ContParams<MapTransact>& c, const Point& p) {
            if (Zelmora::Detail::CancelledAtStep(c, p)) return;
            // The transact is captured by value, since the reference t may be gone when the signal
            // fires at a later point q. The arrival itself is dropped.
            Callback<Arrival<AttributeMap>, const Point&> next =
                [t, c](Arrival<AttributeMap>, const Point& q) { ContInvoke::resumeCont(c, t, q); };
            wait(pid, ContInvoke::substituteCont(c, std::move(next)), p);
        });
}

Block<MapTransact, MapTransact> AwaitMapAssign(std::string prefix,
                                               Signal<Arrival<AttributeMap>> signal) {
    Proc<Arrival<AttributeMap>> wait = ProcModule::Await(std::move(signal));
    return BlockInvoke::makeBlock<MapTransact, MapTransact>(
        [prefix = std::move(prefix), wait = std::move(wait)](
            const MapTransact& t, const ProcIdPtr& pid, const ContParams<MapTransact>& c,
            const Point& p) {
            if (Zelmora::Detail::CancelledAtStep(c, p)) return;
            Callback<Arrival<AttributeMap>, const Point&> next =
                [prefix, t, c](Arrival<AttributeMap> a, const Point& q) {
                    // An exception while merging becomes the block's error at q and leaves u
                    // empty.
                    auto u = Zelmora::Detail::Guarded(c, q, [&] {
                        MapTransact r{t.TransactId, t.Value};
                        // With prefix "in", a signalled "x" is stored as "in.x", replacing an
                        // earlier "in.x"; other attributes stay.
                        for (const auto& [k, v] : a.Value) r.Value[prefix + "." + k] = v;
                        return r;
                    });
                    // Resuming after an error would call a second continuation, where a block must
                    // call exactly one.
                    if (u) ContInvoke::resumeCont(c, std::move(*u), q);
                };
            wait(pid, ContInvoke::substituteCont(c, std::move(next)), p);
        });
}

}  // namespace Simulation::Zelmora::Blocks::BlockExtraModule
