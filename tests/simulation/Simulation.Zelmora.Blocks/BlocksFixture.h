#pragma once
// A small fixture for the transact layer: one run, processes started at
// given times and priorities, and a log of what ran when.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace BlocksTests {

namespace Z = Simulation::Zelmora;
namespace B = Simulation::Zelmora::Blocks;

class BlocksFixture : public ::testing::Test {
protected:
    static Z::Specs MakeSpecs() {
        Z::Specs s;
        s.StartTime = 0;
        s.StopTime = 100;
        s.DT = 1;
        return s;
    }

    // Declared first so that it goes last, after what the test keeps.
    const Z::Run runValue = Z::Detail::NewSeriesRun(1, 0, MakeSpecs());
    const Z::Run* const run = &runValue;
    std::vector<std::string> log;

    Z::Point At(double time, std::int32_t priority = 0) const {
        return Z::Point{run, &run->Specs, time, priority, Z::EventIteration(run->Specs, time), -1};
    }

    // Runs f in an event at the time with the priority.
    void At(double time, std::int32_t priority, std::function<void(const Z::Point&)> f) const {
        run->EventQueue->Enqueue(time, priority, [f = std::move(f)](const Z::Point& p) { f(p); });
    }

    // Starts the process under pid (a fresh one when null) in an event.
    Z::ProcIdPtr Start(double time, std::int32_t priority, Z::Proc<Z::Unit> m,
                       Z::ProcIdPtr pid = nullptr) {
        if (!pid) pid = Z::ProcId::Create(*run);
        At(time, priority,
           [pid, m = std::move(m)](const Z::Point& p) { Z::ProcModule::RunUsingId(pid, m)(p); });
        return pid;
    }

    void RunUntil(double time = 100) const { run->EventQueue->Run(At(time), true); }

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

    template <class... P>
    static Z::Proc<Z::Unit> Seq(Z::Proc<Z::Unit> first, P... rest) {
        if constexpr (sizeof...(rest) == 0) {
            return first;
        } else {
            auto tail = Seq(rest...);
            return Z::ProcWorkflow::proc.Bind(std::move(first), [tail](Z::Unit) { return tail; });
        }
    }

    // A process of steps that catches the error of its body and logs it.
    Z::Proc<Z::Unit> Catching(const std::string& tag, Z::Proc<Z::Unit> body) {
        return Z::ProcWorkflow::proc.TryWith(std::move(body), [this, tag](std::exception_ptr e) {
            std::string text;
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                text = x.what();
            }
            log.push_back(tag + ": " + text);
            return Z::ProcWorkflow::proc.Zero();
        });
    }

    static B::TransactIdPtr NewTransact(std::int32_t priority = 0) {
        return B::TransactId::New(std::nullopt, 0.0, priority);
    }

    template <class E>
    static std::string ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const E& e) {
            return e.what();
        }
        return "no error";
    }
};

}  // namespace BlocksTests
