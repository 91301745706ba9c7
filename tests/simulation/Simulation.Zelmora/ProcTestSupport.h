#pragma once
// A small fixture for process tests: one run, events scheduled at given
// times and priorities, a log of what ran when, and continuation
// parameters that record how they were called.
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
#include "tests/support/RunFixture.h"

namespace ZelmoraTests {

namespace Z = Simulation::Zelmora;

inline Z::Specs ProcSpecs() {
    Z::Specs s;
    s.StartTime = 0;
    s.StopTime = 1000;
    s.DT = 1;
    return s;
}

// The shared run fixture (tests/support/RunFixture.h) over ProcSpecs.
class ProcFixture : public TestSupport::RunFixture {
public:
    ProcFixture() : TestSupport::RunFixture(ProcSpecs()) {}

    // Processes every event up to the time.
    void RunUntil(double time = 1000) const { TestSupport::RunFixture::RunUntil(time); }

    // Continuation parameters that record how they were called.
    template <class T>
    struct Recorded {
        int successes = 0, errors = 0, cancels = 0;
        std::string error;
        std::vector<std::string> points;
    };
    template <class T>
    Z::ContParams<T> Record(const std::shared_ptr<Recorded<T>>& r,
                            const Z::ContIdPtr& id) {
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
};

}  // namespace ZelmoraTests
