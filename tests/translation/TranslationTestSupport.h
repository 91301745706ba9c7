/*
 * Gives the translation tests a simulation run, blocks with known delays, and continuations that
 * record how a block ended. RunBlock joins them: it enqueues an event that enters the block with a
 * new transact and process id, drives the event queue ten time units on and returns the record.
 * Blocks from HoldThen stamp their start in the fixture's log, while outcomes are stamped in the
 * Recorded object, so start order and finishing time can be checked apart. The clock carries over
 * between RunBlock calls of one test, so a second block starts at 10, not at 0.
 */
#pragma once
// Shared pieces of the translation tests: one run with its points, blocks
// that pass a value on after a hold and log their start, and continuation
// parameters that record how they were called.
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
#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/values/TranslationTypes.h"
#include "translation/values/TranslationValue.h"

namespace TranslationTests {

namespace Z = Simulation::Zelmora;
namespace B = Simulation::Zelmora::Blocks;
namespace T = Corvanta::Lang::Translations;

inline Z::Specs TestSpecs() {
    Z::Specs s;
    s.StartTime = 0;
    s.StopTime = 10;
    s.DT = 1;
    return s;
}

// A value from items, a rank-1 array or a rank-2 array of rows.
template <class A>
T::TranslationValue Item(A a) {
    return T::TranslationValue::NewTranslationItem(T::Item::Of<A>(std::move(a)));
}
// Item k of the vector gets index start + k: Array1<int>(5, {1, 2}) holds 1 at index 5 and 2 at
// index 6.
template <class A>
T::TranslationValue Array1(std::int32_t start, std::vector<A> items) {
    std::vector<T::Item> boxes;
    for (auto& a : items) boxes.push_back(T::Item::Of<A>(std::move(a)));
    return T::TranslationValue::NewTranslationArray(T::ArrayNode::NewItems(start, std::move(boxes)));
}
inline T::TranslationValue Rows(std::int32_t start, std::vector<T::TranslationValue> rows) {
    std::vector<T::ArrayNodePtr> nodes;
    // The rank is one above that of the last row. Without rows it stays 2, which is how a test
    // gets a rank-2 array with nothing in it.
    std::int32_t rank = 2;
    for (auto& r : rows) {
        rank = r.Rank() + 1;
        nodes.push_back(r.Array());
    }
    return T::TranslationValue::NewTranslationArray(T::ArrayNode::NewRows(rank, start, std::move(nodes)));
}

class RunFixture : public ::testing::Test {
protected:
    static Z::Specs LongSpecs() {
        Z::Specs s = TestSpecs();
        // Leaves room for a hundred RunBlock windows of 10 units before the stop time.
        s.StopTime = 1000;
        return s;
    }
    const Z::Run run = Z::Detail::NewSeriesRun(1, 0, LongSpecs());
    std::vector<std::string> log;
    // Where the next RunBlock starts: each one runs 10 time units.
    double clock = 0;

    // The point holds pointers into run, so it must not outlive the fixture. Its last field is -1,
    // where Integ puts phase 0.
    Z::Point At(double time, std::int32_t priority = 0) const {
        return Z::Point{&run, &run.Specs, time, priority, Z::EventIteration(run.Specs, time), -1};
    }
    // The integration point of iteration n (phase 0).
    Z::Point Integ(std::int32_t n) const {
        return Z::Point{&run, &run.Specs, run.Specs.StartTime + n * run.Specs.DT, 0, n, 0};
    }
    void RunUntil(double time) const { run.EventQueue->Run(At(time), true); }

    static std::string Stamp(const std::string& tag, const Z::Point& p) {
        return tag + "@" + Corvanta::Base::FormatDouble(p.Time);
    }

    T::MapTransact NewTransact() const {
        return T::MapTransact{B::TransactId::New(std::nullopt, 0.0, 0), {}};
    }

    // A block that logs its start, holds for dt, then passes v on.
    template <class A>
    T::TransactBlock<A> HoldThen(std::string tag, double dt, A v) {
        return B::BlockInvoke::makeBlock<T::MapTransact, A>(
            [this, tag, dt, v](const T::MapTransact&, const Z::ProcIdPtr& pid, const Z::ContParams<A>& c,
                               const Z::Point& p) {
                // This check stands before the log entry, so a passage that is already cancelled
                // leaves no stamp. ACancelledPassageOnlyCancels relies on that empty log.
                if (Z::Detail::CancelledAtStep(c, p)) return;
                log.push_back(Stamp(tag, p));
                // Hold yields a Unit but c expects an A, so k stands between them and delivers v
                // at the point q after the hold. c and v are copied because k may run long after
                // this call has returned.
                Z::Callback<Z::Unit, const Z::Point&> k = [c, v](Z::Unit, const Z::Point& q) {
                    Z::ContInvoke::resumeCont(c, v, q);
                };
                // Without a delay the value is passed on in the same call and at the same point,
                // so no hold is involved.
                if (dt > 0)
                    Z::ProcModule::Hold(dt)(pid, Z::ContInvoke::substituteCont(c, std::move(k)), p);
                else
                    Z::ContInvoke::resumeCont(c, v, p);
            });
    }

    // Counts rather than flags, so that a continuation called twice, or two different ones called
    // for one passage, shows up in a test.
    template <class A>
    struct Recorded {
        int successes = 0, errors = 0, cancels = 0;
        std::optional<A> value;
        std::string error;
        std::vector<std::string> points;
    };

    // The id has to be the ContId of the process that runs the block, because RunBlock asks for
    // cancellation through that one. The lambdas share ownership of r, so the record lives as long
    // as any of them.
    template <class A>
    Z::ContParams<A> Record(const std::shared_ptr<Recorded<A>>& r, const Z::ContIdPtr& id) {
        Z::Callback<A, const Z::Point&> cont = [r](A a, const Z::Point& p) {
            ++r->successes;
            r->value = a;
            r->points.push_back(Stamp("ok", p));
        };
        Z::ErrorCont econt = [r](std::exception_ptr e, const Z::Point& p) {
            ++r->errors;
            r->points.push_back(Stamp("error", p));
            // An exception_ptr gives its message only by being rethrown. The count and the stamp
            // are taken before that.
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
        return Z::ContParams<A>{std::move(cont), std::make_shared<const Z::ContParamsAux>(
                                                     Z::ContParamsAux{std::move(econt), std::move(ccont), id})};
    }

    // Runs the block for a new transact from an event at the clock and
    // records its outcome (stamps of the first run count from 0).
    template <class A>
    std::shared_ptr<Recorded<A>> RunBlock(const T::TransactBlock<A>& b, bool cancelFirst = false) {
        auto r = std::make_shared<Recorded<A>>();
        auto pid = Z::ProcId::Create(run);
        auto t = NewTransact();
        run.EventQueue->Enqueue(clock, 0, [this, r, pid, t, b, cancelFirst](const Z::Point& p) {
            // The process is started by hand here, and the order matters: with cancelFirst the
            // request is already pending when the block takes its first step.
            pid->Started = true;
            if (cancelFirst) pid->ContId->InitiateCancellationAt(p);
            b(t, pid, Record(r, pid->ContId), p);
        });
        // The window ends 10 units after the start. A block that holds longer comes back with
        // every count still 0 and no value.
        clock += 10;
        RunUntil(clock);
        return r;
    }
};

}  // namespace TranslationTests
