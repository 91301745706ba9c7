#pragma once
// One run of a series for the tests of processes and of the transact layer:
// points and events at given times and priorities, and a log of what ran
// when ("tag@time/priority").
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace TestSupport {

namespace Z = Simulation::Zelmora;

// The point of an event of the run at the time with the priority.
inline Z::Point At(const Z::Run& run, double time, std::int32_t priority = 0) {
    return Z::Point{&run, &run.Specs, time, priority, Z::EventIteration(run.Specs, time), -1};
}

class RunFixture {
public:
    explicit RunFixture(const Z::Specs& specs) : run(Z::Detail::NewSeriesRun(1, 0, specs)) {}

    // Declared first so that it goes last, after what a test keeps.
    const Z::Run run;
    std::vector<std::string> log;

    Z::Point At(double time, std::int32_t priority = 0) const {
        return TestSupport::At(run, time, priority);
    }

    // Runs f in an event at the time with the priority.
    void At(double time, std::int32_t priority, std::function<void(const Z::Point&)> f) const {
        run.EventQueue->Enqueue(time, priority, [f = std::move(f)](const Z::Point& p) { f(p); });
    }

    // Processes every event up to the time.
    void RunUntil(double time) const { run.EventQueue->Run(At(time), true); }

    static std::string Stamp(const std::string& tag, const Z::Point& p) {
        return tag + "@" + Corvanta::Base::FormatDouble(p.Time) + "/" +
               Corvanta::Base::FormatInt(p.Priority);
    }

    // A step that logs the tag with the time and priority of its point.
    Z::Proc<Z::Unit> Log(const std::string& tag) {
        return Z::Proc<Z::Unit>::From(Z::Eventive<Z::Unit>([this, tag](const Z::Point& p) {
            log.push_back(Stamp(tag, p));
            return Z::Unit{};
        }));
    }

    // The steps one after another.
    template <class... P>
    static Z::Proc<Z::Unit> Seq(Z::Proc<Z::Unit> first, P... rest) {
        if constexpr (sizeof...(rest) == 0) {
            return first;
        } else {
            auto tail = Seq(rest...);
            return Z::ProcWorkflow::proc.Bind(std::move(first), [tail](Z::Unit) { return tail; });
        }
    }
};

}  // namespace TestSupport
