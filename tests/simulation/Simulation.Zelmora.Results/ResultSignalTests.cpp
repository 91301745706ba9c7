// Result signals: the merge table, purification and the array signal.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ResultTestSupport.h"
#include "simulation/Simulation.Zelmora/EventQueue.h"
#include "simulation/Simulation.Zelmora/Signal.h"

using namespace ResultTestSupport;
using R::ResultSignal;
using Tags = R::ResultSignal::Tags;
using Zelmora::Point;
using Zelmora::Unit;

namespace {

// Signals are observed from outside: a test subscribes a counter or a list of times, triggers the
// sources by hand or by the event queue, and looks at what arrived.
class ResultSignalTest : public ::testing::Test, protected RunFixture {
protected:
    Zelmora::SignalSource<Unit> NewSource() const {
        return Zelmora::SignalSource<Unit>::Create()(run);
    }

    // How many times the signal fires while each source is triggered once.
    std::vector<int> FiresPerSource(const Zelmora::Signal<Unit>& s,
                                    const std::vector<Zelmora::SignalSource<Unit>>& sources) {
        // The handler writes to this local through a reference, which is why the subscription is
        // disposed before the function returns; a later trigger would otherwise write to a
        // variable that no longer exists.
        int fired = 0;
        auto d = s.Subscribe([&fired](Unit, const Point&) { ++fired; }, At(0));
        std::vector<int> counts;
        for (const auto& source : sources) {
            // Reset before each trigger, so that {1, 1} means one firing for each source; a
            // running total could not tell that from {2, 0}.
            fired = 0;
            source.Trigger(Unit{}, At(1));
            counts.push_back(fired);
        }
        d.Dispose();
        return counts;
    }
};

TEST_F(ResultSignalTest, MergeFollowsItsTableCaseByCase) {
    const auto xs = NewSource();
    const auto ys = NewSource();
    const auto x = xs.Publish();
    const auto y = ys.Publish();
    const auto e = ResultSignal::NewEmptyResultSignal();
    const auto u = ResultSignal::NewUnknownResultSignal();
    // The first operands carry x and the second ones y, so that the result shows which side its
    // signal came from. Both lists have the order Empty, Unknown, ResultSignal, ResultSignalMix,
    // which is also the order of the rows and columns of the table.
    auto firsts = std::vector<ResultSignal>{e, u, ResultSignal::NewResultSignal(x),
                                            ResultSignal::NewResultSignalMix(x)};
    auto seconds = std::vector<ResultSignal>{e, u, ResultSignal::NewResultSignal(y),
                                             ResultSignal::NewResultSignalMix(y)};
    // The expected case and what it carries: nothing, x, y, or x + y.
    enum Carry { None, X, Y, Both };
    struct Expected {
        Tags tag;
        Carry carry;
    };
    // Empty is neutral: the other operand decides the result. Unknown beside a real signal makes a
    // mix that carries that signal, so x with unknown gives ResultSignalMix with x. Two plain
    // signals stay a plain ResultSignal over both, and a mix on either side makes the result a
    // mix.
    const Expected table[4][4] = {
        // first Empty: always the second.
        {{Tags::EmptyResultSignal, None},
         {Tags::UnknownResultSignal, None},
         {Tags::ResultSignal, Y},
         {Tags::ResultSignalMix, Y}},
        // first Unknown.
        {{Tags::UnknownResultSignal, None},
         {Tags::UnknownResultSignal, None},
         {Tags::ResultSignalMix, Y},
         {Tags::ResultSignalMix, Y}},
        // first ResultSignal x.
        {{Tags::ResultSignal, X},
         {Tags::ResultSignalMix, X},
         {Tags::ResultSignal, Both},
         {Tags::ResultSignalMix, Both}},
        // first ResultSignalMix x.
        {{Tags::ResultSignalMix, X},
         {Tags::ResultSignalMix, X},
         {Tags::ResultSignalMix, Both},
         {Tags::ResultSignalMix, Both}},
    };
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(firsts[i].ToString() + " with " + seconds[j].ToString());
            const ResultSignal m = R::ResultSignalModule::Merge(firsts[i], seconds[j]);
            const Expected want = table[i][j];
            // The tag is settled first, and a mismatch stops the test; the trace names the pair of
            // operands that failed.
            ASSERT_EQ(m.Tag(), want.tag);
            switch (want.carry) {
                case None:
                    // The empty and unknown cases carry no signal at all, which reads as false.
                    EXPECT_FALSE(m.CarriedSignal());
                    break;
                case X:
                    EXPECT_EQ(m.CarriedSignal(), x);
                    break;
                case Y:
                    EXPECT_EQ(m.CarriedSignal(), y);
                    break;
                case Both:
                    EXPECT_NE(m.CarriedSignal(), x);
                    EXPECT_NE(m.CarriedSignal(), y);
                    // A signal merged from two is a new object equal to neither, so it is
                    // recognised by its behaviour: triggering xs fires it once, and so does
                    // triggering ys.
                    EXPECT_EQ(FiresPerSource(m.CarriedSignal(), {xs, ys}),
                              (std::vector<int>{1, 1}));
                    break;
            }
        }
    }
    // The cases the table returns as they are keep their very signal.
    EXPECT_EQ(R::ResultSignalModule::Merge(e, seconds[3]), seconds[3]);
    // Merging a mix with unknown changes nothing, so the operand itself comes back. Equality goes
    // by the identity of the carried signal and would reveal a new wrapper signal around x.
    EXPECT_EQ(R::ResultSignalModule::Merge(firsts[3], u), firsts[3]);
    EXPECT_EQ(R::ResultSignalModule::Merge(u, e), u);
    EXPECT_EQ(R::ResultSignalModule::Empty(), e);
}

TEST_F(ResultSignalTest, EqualityIsByCaseAndSignalIdentity) {
    const auto x = NewSource().Publish();
    const auto y = NewSource().Publish();
    EXPECT_EQ(ResultSignal::NewResultSignal(x), ResultSignal::NewResultSignal(x));
    EXPECT_NE(ResultSignal::NewResultSignal(x), ResultSignal::NewResultSignal(y));
    // The case takes part in equality: the same signal x as a plain signal and as a mix are two
    // different values.
    EXPECT_NE(ResultSignal::NewResultSignal(x), ResultSignal::NewResultSignalMix(x));
    EXPECT_NE(ResultSignal::NewEmptyResultSignal(), ResultSignal::NewUnknownResultSignal());
    EXPECT_EQ(std::hash<ResultSignal>{}(ResultSignal::NewResultSignalMix(x)),
              std::hash<ResultSignal>{}(ResultSignal::NewResultSignalMix(x)));
    EXPECT_EQ(ResultSignal::NewResultSignalMix(x).ToString(), "ResultSignalMix Signal");
}

TEST_F(ResultSignalTest, PurifiedSignalsFireInEveryIntegrationTimeAndWithTheirOwnSignal) {
    const auto set = Zelmora::PredefinedSignalSetModule::Create()(At(0));
    const auto xs = NewSource();
    struct Case {
        ResultSignal signal;
        std::vector<double> times;
    };
    const std::vector<double> grid{0, 1, 2, 3, 4};
    // 1.5 lies between two integration times, so the firing of the signal itself can be told apart
    // from those of the grid.
    const std::vector<double> gridAndX{0, 1, 1.5, 2, 3, 4};
    // Empty and unknown signals have nothing of their own to fire, so purifying leaves the
    // integration times alone; the other two add the firing of xs.
    const Case cases[] = {
        {ResultSignal::NewEmptyResultSignal(), grid},
        {ResultSignal::NewUnknownResultSignal(), grid},
        {ResultSignal::NewResultSignal(xs.Publish()), gridAndX},
        {ResultSignal::NewResultSignalMix(xs.Publish()), gridAndX},
    };
    std::vector<std::vector<double>> seen(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The handler outlives this loop, so it takes the index by value and the lists by
        // reference; seen already has its full size and is not resized while the queue runs.
        R::ResultSignalModule::Purify(set, cases[i].signal)
            .Subscribe([&seen, i](Unit, const Point& p) { seen[i].push_back(p.Time); }, At(0));
    }
    // One event triggers xs for both cases that carry it. The subscriptions have to be in place
    // before the queue runs, because firings are not collected afterwards.
    run.EventQueue->Enqueue(1.5, 0, [&xs](const Point& p) { xs.Trigger(Unit{}, p); });
    run.EventQueue->Run(run.IntegStopPoint(), true);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(seen[i], cases[i].times) << cases[i].signal.ToString();
    }
}

TEST_F(ResultSignalTest, AnArraySignalMergesItsElementsOnceInOrder) {
    const auto xs = NewSource();
    const auto ref = Zelmora::Ref<std::int32_t>::Create(0)(run);
    std::vector<R::ResultSource> items{
        SeparatorSource("--"),
        R::ResultSource::NewResultItemSource(std::make_shared<const R::DoubleResultItem>(
            Const("a", 1.0, ResultSignal::NewResultSignal(xs.Publish())))),
        R::ResultSource::NewResultItemSource(std::make_shared<const R::DoubleResultItem>(
            Const("b", 2.0, ResultSignal::NewUnknownResultSignal()))),
        CounterSource("c", ref),
    };
    // The separator takes up a subscript like the other elements, so four items need four
    // subscripts.
    const R::BasicResultArray array("arr", items, {"[0]", "[1]", "[2]", "[3]"}, NoId());
    // The merge runs from left to right: empty with x gives the plain signal x, the unknown one
    // turns it into a mix, and the counter's signal joins what the mix carries.
    const ResultSignal s = array.Signal();
    // Separator (empty), then x, then unknown, then the counter's signal.
    EXPECT_TRUE(s.IsResultSignalMix());
    // A second merge would create another signal and so compare unequal; equality here means that
    // the first result was stored.
    EXPECT_EQ(array.Signal(), s);  // kept, not merged anew
    EXPECT_EQ(FiresPerSource(s.CarriedSignal(), {xs}), std::vector<int>{1});
    int fired = 0;
    s.CarriedSignal().Subscribe([&fired](Unit, const Point&) { ++fired; }, At(0));
    // The counter's own signal has gone into the mix: a single write to ref fires it exactly once.
    ref.Write(3, At(1));
    EXPECT_EQ(fired, 1);
    // Its element type is the first element's.
    EXPECT_EQ(array.TypeId(), R::ResultTypeId::NewArrayId(R::ResultTypeId::NewSeparatorId()));

    const R::BasicResultArray empty("none", {}, {}, NoId());
    // With no elements there is nothing to merge or to take a type from, so the signal is empty
    // and the type is an array of the empty type.
    EXPECT_TRUE(empty.Signal().IsEmptyResultSignal());
    EXPECT_EQ(empty.TypeId(), R::ResultTypeId::NewArrayId(R::ResultTypeId::NewEmptyId()));
}

TEST_F(ResultSignalTest, ThreadsAskingForAnArraySignalTogetherGetTheOneMergedSignal) {
    const auto xs = NewSource();
    const auto ys = NewSource();
    // Two carried signals are needed: merging them has to create a new signal, so a second merge
    // by another thread would be visible as a different one.
    std::vector<R::ResultSource> items{
        R::ResultSource::NewResultItemSource(std::make_shared<const R::DoubleResultItem>(
            Const("a", 1.0, ResultSignal::NewResultSignal(xs.Publish())))),
        R::ResultSource::NewResultItemSource(std::make_shared<const R::DoubleResultItem>(
            Const("b", 2.0, ResultSignal::NewResultSignal(ys.Publish())))),
    };
    const R::BasicResultArray array("arr", items, {"[0]", "[1]"}, NoId());
    // Sized before the threads start, so each writes its own slot without moving the others. The
    // slots begin as the empty signal, which the check for a plain ResultSignal below would not
    // accept.
    std::vector<ResultSignal> seen(8, ResultSignal::NewEmptyResultSignal());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop changes it while the threads are
        // running.
        threads.emplace_back([&array, &seen, i] { seen[i] = array.Signal(); });
    }
    // The slots may be read only once all threads have been joined.
    for (auto& t : threads) t.join();
    ASSERT_TRUE(seen[0].IsResultSignal());
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);  // one merge, not one per thread
}

}  // namespace
