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
#include "tests/support/RunFixture.h"

namespace BlocksTests {

namespace Z = Simulation::Zelmora;
namespace B = Simulation::Zelmora::Blocks;

// The shared run fixture (tests/support/RunFixture.h) with the steps of the
// transact layer.
class BlocksFixture : public ::testing::Test, public TestSupport::RunFixture {
protected:
    static Z::Specs MakeSpecs() {
        Z::Specs s;
        s.StartTime = 0;
        s.StopTime = 100;
        s.DT = 1;
        return s;
    }

    BlocksFixture() : TestSupport::RunFixture(MakeSpecs()) {}

    using TestSupport::RunFixture::At;

    // Starts the process under pid (a fresh one when null) in an event.
    Z::ProcIdPtr Start(double time, std::int32_t priority, Z::Proc<Z::Unit> m,
                       Z::ProcIdPtr pid = nullptr) {
        if (!pid) pid = Z::ProcId::Create(run);
        At(time, priority,
           [pid, m = std::move(m)](const Z::Point& p) { Z::ProcModule::RunUsingId(pid, m)(p); });
        return pid;
    }

    void RunUntil(double time = 100) const { TestSupport::RunFixture::RunUntil(time); }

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
