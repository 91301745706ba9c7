// The ends of the system's scopes (leaving a computing state, resuming the
// collection, making a twin, placing a unit) when the work that ends them
// fails too: the first error reaches the caller, the process goes on, and
// the system is left idle and usable.  Then the end left to a destructor.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GraphFakes.h"
#include "basis/base/Event.h"
#include "basis/base/Guarded.h"
#include "lang/computations/ScopeCompletion.h"

namespace Corvanta::Lang::Computations {
namespace {

using Testing::GraphTest;

// Makes the named event of the system throw an error with its name.
Base::Subscription Failing(CompSystem& system, const std::string& name) {
    auto fail = [name](auto&&...) { throw std::runtime_error(name); };
    if (name == "CollectionSuspended") return system.CollectionSuspended.Subscribe(fail);
    if (name == "CollectionResumed") return system.CollectionResumed.Subscribe(fail);
    if (name == "CollectionStarted") return system.CollectionStarted.Subscribe(fail);
    if (name == "ForegroundComputed") return system.ForegroundComputed.Subscribe(fail);
    if (name == "BackgroundComputed") return system.BackgroundComputed.Subscribe(fail);
    if (name == "CounterChanged")
        return system.UnitEvent(CompUnitKey::CounterChanged).Subscribe(fail);
    if (name == "Created") return system.UnitEvent(CompUnitKey::Created).Subscribe(fail);
    if (name == "SignalChanged")
        return system.UnitEvent(CompUnitKey::SignalChanged).Subscribe(fail);
    throw std::invalid_argument("no event " + name);
}

TEST(ScopeEndTest, AFailingEndNeitherEndsTheProcessNorHidesTheFirstError) {
    struct Case {
        const char* name;
        std::vector<std::string> failing;  // the first is the one expected
        std::function<void(GraphTest&)> act;
    };
    const auto uncount = [](GraphTest& g) { g.Root().Units().Item("x")->SetCounter(0); };
    const auto twin = [](GraphTest& g) { g.Root().Units().Item("x")->Initial(); };
    const auto define = [](GraphTest& g) { g.Define("y"); };
    const Case cases[] = {
        {"a collection that fails to start also fails to leave its states",
         {"CollectionStarted", "BackgroundComputed", "ForegroundComputed"},
         uncount},
        {"leaving the foreground fails after a collection", {"ForegroundComputed"}, uncount},
        {"leaving the background fails and so does the foreground",
         {"BackgroundComputed", "ForegroundComputed"},
         uncount},
        {"a counter change fails and so does the resumption",
         {"CounterChanged", "CollectionResumed"},
         uncount},
        {"the resumption after a counter change fails", {"CollectionResumed"}, uncount},
        {"the suspension fails", {"CollectionSuspended"}, uncount},
        {"leaving the background fails after the twin is made", {"BackgroundComputed"}, twin},
        {"making the twin fails and so does leaving the background",
         {"Created", "BackgroundComputed"},
         twin},
        {"leaving the foreground fails after a placement", {"ForegroundComputed"}, define},
        {"a placement fails and so does leaving the foreground",
         {"SignalChanged", "ForegroundComputed"},
         define},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphTest g;
        g.Define("x").SetCounter(1);
        std::string error;
        {
            std::vector<Base::Subscription> failures;
            for (const std::string& name : c.failing) failures.push_back(Failing(g.system, name));
            try {
                c.act(g);
            } catch (const std::runtime_error& e) {
                error = e.what();
            }
        }
        EXPECT_EQ(error, c.failing.front());
        EXPECT_EQ(g.system.SuspendCount(), 0);
        EXPECT_EQ(g.system.OperationDepth(), 0);
        EXPECT_FALSE(g.system.IsForegroundComputing());
        EXPECT_FALSE(g.system.IsBackgroundComputing());
        // The collection still works: an uncounted unit goes.
        CompUnit& z = g.Define("z");
        z.SetCounter(1);
        z.SetCounter(0);
        EXPECT_TRUE(z.IsRemoved());
    }
}

TEST(ScopeEndTest, WorkLeftToTheDestructorIsDroppedUnderAnErrorAndReportedWithout) {
    std::vector<std::string> reports;
    Base::ErrorReporterScope reporter(
        [&](const Base::ErrorReport& r) { reports.push_back(r.Message); });
    int runs = 0;
    {
        ScopeCompletion end([&] { ++runs; });
        end.Finish();
    }
    EXPECT_EQ(runs, 1);
    try {
        ScopeCompletion end([] { throw std::runtime_error("second"); });
        throw std::runtime_error("first");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_TRUE(reports.empty());
    // A normal end that forgot Finish: nothing is thrown, nothing is lost.
    {
        ScopeCompletion end([] { throw std::runtime_error("unfinished"); });
    }
    EXPECT_EQ(reports, std::vector<std::string>{"unfinished"});
}

}  // namespace
}  // namespace Corvanta::Lang::Computations
