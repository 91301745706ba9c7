#pragma once
// A small fixture for process tests: one run, events scheduled at given
// times and priorities, a log of what ran when.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace ZelmoraTests {

namespace Z = Simulation::Zelmora;

inline Z::Specs ProcSpecs() {
    Z::Specs s;
    s.StartTime = 0;
    s.StopTime = 1000;
    s.DT = 1;
    return s;
}

class ProcFixture {
public:
    const Z::Run run = Z::Detail::NewSeriesRun(1, 0, ProcSpecs());
    std::vector<std::string> log;

    Z::Point At(double time, std::int32_t priority = 0) const {
        return Z::Point{&run, &run.Specs, time, priority, Z::EventIteration(run.Specs, time), -1};
    }

    // Runs f at the time with the priority, from an event.
    void At(double time, std::int32_t priority, std::function<void(const Z::Point&)> f) const {
        run.EventQueue->Enqueue(time, priority, [f = std::move(f)](const Z::Point& p) { f(p); });
    }

    // Processes every event up to the time.
    void RunUntil(double time = 1000) const { run.EventQueue->Run(At(time), true); }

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

    // Continuation parameters that record how they were called.
    template <class T>
    struct Recorded {
        int successes = 0, errors = 0, cancels = 0;
        std::string error;
        std::vector<std::string> points;
    };
    template <class T>
    Z::ContParams<T> Record(const std::shared_ptr<Recorded<T>>& r,
                            const std::shared_ptr<Z::ContId>& id) {
        Z::Callback<T, const Z::Point&> cont = [r](T, const Z::Point& p) {
            ++r->successes;
            r->points.push_back(Stamp("ok", p));
        };
        Z::ErrorCont econt = [r](std::exception_ptr e, const Z::Point& p) {
            ++r->errors;
            r->points.push_back(Stamp("error", p));
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                r->error = x.what();
            }
        };
        Z::CancelCont ccont = [r](const Z::Point& p) {
            ++r->cancels;
            r->points.push_back(Stamp("cancel", p));
        };
        return Z::ContParams<T>{std::move(cont),
                                std::make_shared<const Z::ContParamsAux>(
                                    Z::ContParamsAux{std::move(econt), std::move(ccont), id})};
    }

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

}  // namespace ZelmoraTests
