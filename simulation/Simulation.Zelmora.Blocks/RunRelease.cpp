#include "simulation/Simulation.Zelmora.Blocks/RunRelease.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora/Cont.h"
#include "simulation/Simulation.Zelmora/ProcId.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/Signal.h"

namespace Simulation::Zelmora::Blocks::Detail {

namespace {

class Registry;

// The registries of the runs alive, by run identifier (never reused).  Runs
// of a series execute on several threads; the table is touched only when a
// registry is looked up, made or destroyed.
std::mutex tableLock;
std::unordered_map<std::uint64_t, std::weak_ptr<Registry>>& Table() {
    static auto* table = new std::unordered_map<std::uint64_t, std::weak_ptr<Registry>>();
    return *table;
}

// The objects of one run to release.  Used by the run's thread only.
class Registry {
public:
    explicit Registry(std::uint64_t runId) : runId_(runId) {}
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    ~Registry() {
        {
            std::lock_guard<std::mutex> lock(tableLock);
            auto it = Table().find(runId_);
            if (it != Table().end() && it->second.expired()) Table().erase(it);
        }
        std::vector<std::weak_ptr<IRunReleasable>> objects = std::move(objects_);
        for (const auto& w : objects)
            if (auto o = w.lock()) o->ReleaseWithRun();
    }

    void Add(std::weak_ptr<IRunReleasable> object) {
        if (objects_.size() >= sweepAt_) {
            std::erase_if(objects_, [](const auto& w) { return w.expired(); });
            sweepAt_ = std::max<std::size_t>(16, 2 * objects_.size());
        }
        objects_.push_back(std::move(object));
    }

private:
    std::uint64_t runId_;
    std::vector<std::weak_ptr<IRunReleasable>> objects_;
    std::size_t sweepAt_ = 16;
};

// The registry of the point's run, made on first use.  It hangs on a
// process of its own that never ends: the run releases the subscriptions of
// its suspended processes when it goes, and with them the registry.
std::shared_ptr<Registry> RegistryOf(const Point& p) {
    const std::uint64_t id = p.Run->UniqueId;
    {
        std::lock_guard<std::mutex> lock(tableLock);
        auto it = Table().find(id);
        if (it != Table().end()) {
            if (auto r = it->second.lock()) return r;
        }
    }
    auto registry = std::make_shared<Registry>(id);
    ProcIdPtr anchor = ProcId::Create(*p.Run);
    PrepareProcId(anchor, p);
    anchor->ContId->Signal().Subscribe(
        SignalHandler<ContEvent>([registry](const ContEvent&, const Point&) {}), p);
    std::lock_guard<std::mutex> lock(tableLock);
    Table()[id] = registry;
    return registry;
}

}  // namespace

void ReleaseWithRun(const Point& p, std::weak_ptr<IRunReleasable> object) {
    RegistryOf(p)->Add(std::move(object));
}

}  // namespace Simulation::Zelmora::Blocks::Detail
