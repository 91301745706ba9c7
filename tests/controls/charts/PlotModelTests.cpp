/*
 * Covers the chart model's building blocks from the bottom up: the type's texts, axes and axis
 * lists with undo, and the chart base with its suspension and pending redraw state. The axis tests
 * share one action log per test, and Step brackets a group of changes so that one Undo takes them
 * all back. The chart tests need no log and count events instead. They depend on call order, since
 * a type change acts on the template when plotting resumes and not at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "basis/base/Errors.h"
#include "controls/charts/AxisModel.h"
#include "controls/charts/AxisProtoModel.h"
#include "controls/charts/PlotModel.h"
#include "controls/charts/PlotType.h"
#include "support/StringTableCheck.h"

using namespace Corvanta::Charts;
using Corvanta::Actions::ActionLogger;
using Corvanta::Actions::CloseAction;
using Corvanta::Actions::OpenAction;
using Corvanta::Base::ArgumentOutOfRangeException;
using Corvanta::Base::InvalidOperationException;
using Corvanta::Environments::Template;

namespace {

// NaN compares unequal even to itself, so the tests check for it with std::isnan and not with
// EXPECT_EQ.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Turns the expected error into its text for a plain comparison. An error of another type passes
// through and fails the test.
std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const InvalidOperationException& e) {
        return e.what();
    }
    return "no error";
}

TEST(PlotTypeTest, TextsAndDisplayTextsReadBackAndOthersFail) {
    EXPECT_EQ(PlotTypeConverter::FromString("Time Series"), PlotType::TimeSeries);
    EXPECT_EQ(PlotTypeConverter::FromString("TimeSeries"), PlotType::TimeSeries);
    EXPECT_EQ(PlotTypeConverter::ToString(PlotType::LastValueStats), "LastValueStatistics");
    EXPECT_EQ(PlotTypeConverter::ToAltString(PlotType::LastValueStats), "Last Value Statistics");
    // Matching is case-sensitive, and the rejected text is repeated in the message, even when it
    // is empty.
    EXPECT_EQ(Message([] { PlotTypeConverter::FromString("timeseries"); }), "Invalid plot type: timeseries");
    EXPECT_EQ(Message([] { PlotTypeConverter::FromString(""); }), "Invalid plot type: ");
    EXPECT_THROW(PlotTypeConverter::ToString(static_cast<PlotType>(9)), InvalidOperationException);
    // Both spellings of each standard value must lead back to it, so a new type whose two texts
    // clash with another's fails here.
    for (PlotType t : PlotTypeConverter::StandardValues()) {
        EXPECT_EQ(PlotTypeConverter::FromString(PlotTypeConverter::ToString(t)), t);
        EXPECT_EQ(PlotTypeConverter::FromString(PlotTypeConverter::ToAltString(t)), t);
    }
}

TEST(PlotTypeTest, DisplayTextsHaveBothLanguagesAndEnglishIsTheAltText) {
    const auto en = Corvanta::Base::CultureInfo::GetCultureInfo("en-US");
    // The compact text serves as the key into the string table, so renaming it there or in
    // ToString alone breaks the lookup.
    for (PlotType t : PlotTypeConverter::StandardValues())
        EXPECT_EQ(PlotTypeConverter::Texts().Text(PlotTypeConverter::ToString(t), *en),
                  PlotTypeConverter::ToAltString(t));
    EXPECT_TRUE(TestSupport::IsComplete(PlotTypeConverter::Texts()));
    Corvanta::Base::CurrentUICultureScope ru(Corvanta::Base::CultureInfo::GetCultureInfo("ru-RU"));
    EXPECT_EQ(PlotTypeConverter::ToDisplayString(PlotType::Table), "Таблица");
}

// A logged axis and a logged list of them, inside one open group per test.
class LoggedAxis final : public AxisModelBase {
public:
    // Handing the logger to the base is what makes the axis record its changes.
    explicit LoggedAxis(ActionLogger* logger) : AxisModelBase(logger) {}
};

// Creates the axes that a list has to make by itself, as Import does. They get the same log as the
// list, so one Undo covers both the added item and its values.
class LoggedAxisBuilder final : public AxisModelBuilder {
public:
    explicit LoggedAxisBuilder(ActionLogger* logger) : logger_(logger) {}
    AxisModelPtr CreateAxisModel() const override { return std::make_shared<LoggedAxis>(logger_); }

private:
    // Borrowed, so the log must outlive the builder.
    ActionLogger* logger_;
};

// The log is declared first because the list and the axes are given its address, and members are
// destroyed in reverse order, so it goes last.
struct AxisTest : ::testing::Test {
    ActionLogger log;
    AxisModelListBase list{std::make_shared<LoggedAxisBuilder>(&log), &log};
    AxisModelPtr a = std::make_shared<LoggedAxis>(&log);
    AxisModelPtr b = std::make_shared<LoggedAxis>(&log);
    AxisModelPtr c = std::make_shared<LoggedAxis>(&log);

    AxisTest() {
        // Keeps the three additions out of the log. The tests rely on an empty log at the start,
        // for instance when they compare CurrentIndex with -1 after one Undo.
        Corvanta::Actions::LoggingSuspension quiet(log);
        for (auto& x : {a, b, c}) list.Add(x);
    }
    std::vector<AxisModelPtr> Items() const { return list.Items(); }
    // The open and close actions enclose whatever f logs, which makes it a single undo step.
    void Step(const std::function<void()>& f) {
        log.Log(std::make_shared<OpenAction>("step"));
        f();
        log.Log(std::make_shared<CloseAction>());
    }
};

TEST_F(AxisTest, MovesShiftTheItemsBetweenAndUndoRestores) {
    struct Case {
        int from, to;
        std::vector<AxisModelPtr> expected;
    };
    // The target is the index after removal: moving a from 0 to 2 in [a, b, c] takes it out,
    // leaving [b, c], then puts it last, giving [b, c, a].
    for (const Case& k : {Case{0, 2, {b, c, a}}, Case{2, 0, {c, a, b}}, Case{1, 1, {a, b, c}}}) {
        std::vector<std::string> moves;
        auto s = list.ItemMoved([&](AxisModelList&, const AxisModelPtr&, int from, int to) {
            moves.push_back(std::to_string(from) + ">" + std::to_string(to));
        });
        Step([&] { list.Move(k.from, k.to); });
        EXPECT_EQ(Items(), k.expected);
        log.Undo();
        EXPECT_EQ(Items(), (std::vector{a, b, c}));
        // Undo raises the same event with the indexes swapped, as 0>2 then 2>0. A move onto the
        // same place is reported too, as 1>1 twice.
        EXPECT_EQ(moves, (std::vector<std::string>{std::to_string(k.from) + ">" + std::to_string(k.to),
                                                   std::to_string(k.to) + ">" + std::to_string(k.from)}));
        log.Redo();
        EXPECT_EQ(Items(), k.expected);
        // Back to [a, b, c], which the next case starts from.
        log.Undo();
    }
    // With three items, 3 is already past the last valid target, since a move does not lengthen
    // the list.
    EXPECT_THROW(list.Move(0, 3), ArgumentOutOfRangeException);
    EXPECT_THROW(list.RemoveAt(-1), ArgumentOutOfRangeException);
}

TEST_F(AxisTest, ImportAppendsNewItemsWithTheValuesAndClearIsOneStep) {
    AxisModelListBase one{std::make_shared<LoggedAxisBuilder>(&log), &log};
    one.Add(std::make_shared<LoggedAxis>(&log));
    // This source has no logger and holds another axis class, so the import has to copy values
    // between different implementations.
    AxisModelListBase two{std::make_shared<AxisProtoModelBuilder>()};
    two.Add(std::make_shared<AxisProtoModel>());
    two.Add(std::make_shared<AxisProtoModel>());
    two.At(1)->SetAutoScale(false);
    two.At(1)->SetMaxValue(7);
    Step([&] { one.Import(two); });
    ASSERT_EQ(one.Count(), 3);
    EXPECT_FALSE(one.At(2)->AutoScale());
    EXPECT_EQ(one.At(2)->MaxValue(), 7);
    // The source's object is not shared: the list made its own axis and took over the values.
    // Index 2 is the one existing item plus the second imported one.
    EXPECT_NE(one.At(2), two.At(1));

    Step([&] { list.Clear(); });
    EXPECT_EQ(list.Count(), 0);
    log.Undo();
    EXPECT_EQ(Items(), (std::vector{a, b, c}));
    // The next step back is the import, which leaves the single axis added before it.
    log.Undo();
    EXPECT_EQ(one.Count(), 1);
}

TEST_F(AxisTest, ValueChangesOfOneAxisMergeAndNaNOverNaNIsAChange) {
    int changes = 0;
    auto s = a->MinValueChanged([&](AxisModel&) { ++changes; });
    EXPECT_TRUE(a->AutoScale());
    EXPECT_TRUE(std::isnan(a->MinValue()));
    // Four changes must give four actions: setting 1 and then 2 on the same axis stays two
    // separate ones, and the change to b is not drawn into those of a.
    Step([&] {
        a->SetMinValue(1);
        a->SetMinValue(2);
        a->SetAutoScale(false);
        b->SetMinValue(5);
    });
    // The old and new halves of each change merged: one action per change,
    // between the brackets.
    EXPECT_EQ(log.CurrentIndex() + 1, 1 + 4 + 1);
    log.Undo();
    EXPECT_TRUE(std::isnan(a->MinValue()));
    EXPECT_TRUE(a->AutoScale());
    EXPECT_TRUE(std::isnan(b->MinValue()));
    // Undo logged nothing new.
    EXPECT_EQ(log.CurrentIndex(), -1);
    // Redo replays both values in order, so the last one, 2, stands.
    log.Redo();
    EXPECT_EQ(a->MinValue(), 2);

    changes = 0;
    // An equal value raises nothing, but each of the two NaN assignments below counts, because the
    // comparison with the old value never finds NaN equal.
    a->SetMinValue(2);
    EXPECT_EQ(changes, 0);
    a->SetMinValue(NaN);
    a->SetMinValue(NaN);
    EXPECT_EQ(changes, 2);

    // A change from NaN to NaN is not empty, one from 2 back to 2 is.
    AxisModelBase::MinValueChange nan(static_cast<AxisModelBase&>(*a), false, NaN);
    AxisModelBase::MinValueChange nanNew(static_cast<AxisModelBase&>(*a), true, NaN);
    // The flag tells the halves apart: false carries the old value and true the new one. Including
    // the new half in the old one completes the change, which is empty when both values compare
    // equal.
    ASSERT_TRUE(nan.CanInclude(nanNew));
    nan.Include(nanNew);
    EXPECT_FALSE(nan.IsEmpty());
    AxisModelBase::MinValueChange two(static_cast<AxisModelBase&>(*a), false, 2);
    AxisModelBase::MinValueChange twoNew(static_cast<AxisModelBase&>(*a), true, 2);
    two.Include(twoNew);
    EXPECT_TRUE(two.IsEmpty());
    AxisModelBase::MinValueChange other(static_cast<AxisModelBase&>(*b), true, 2);
    // Halves of different axes must not merge, even with equal values, or undo would write to the
    // wrong axis.
    EXPECT_FALSE(AxisModelBase::MinValueChange(static_cast<AxisModelBase&>(*a), false, 2).CanInclude(other));
}

// A chart for the plot model tests: the base with a plain variable list.
class TestChart : public PlotModelBase {
public:
    // A plain member that the override returns by reference, so callers edit the chart's own list.
    Corvanta::Parameters::ReferenceParameterList list;
    Corvanta::Parameters::ReferenceParameterList& PlottedParameters() override { return list; }
};

TEST(PlotModelTest, ANewTypeDropsTheTemplateWhenPlottingResumes) {
    TestChart chart;
    chart.SetPlotTemplate(Template("xaml", "<t/>"));
    EXPECT_TRUE(chart.PlotTemplate().has_value());
    int types = 0, suspended = 0, resumed = 0;
    auto s1 = chart.PlotTypeChanged([&](PlotModel&) { ++types; });
    auto s2 = chart.PlottingSuspended([&](PlotModel&) { ++suspended; });
    auto s3 = chart.PlottingResumed([&](PlotModel&) { ++resumed; });

    // TimeSeries is already the type, so neither an event nor a suspension follows.
    chart.SetPlotType(PlotType::TimeSeries);
    EXPECT_EQ(types + suspended + resumed, 0);

    chart.SuspendPlotting();
    chart.SetPlotType(PlotType::Table);
    // The template outlives the type change while plotting is suspended, which gives the caller
    // time to set a new one. The resumption below drops it if nobody did.
    EXPECT_TRUE(chart.PlotTemplate().has_value());
    chart.ResumePlotting();
    EXPECT_FALSE(chart.PlotTemplate().has_value());
    EXPECT_EQ(types, 1);
    // The template check suspends once more on its own.
    EXPECT_EQ(suspended, 2);
    EXPECT_EQ(resumed, 2);

    // A template set again after the type change survives the resumption.
    chart.SetPlotTemplate(Template("xaml", "<t/>"));
    {
        // Resumes when the block ends, after both setters have run. Setting the template before
        // the type would lose it.
        PlottingSuspension hold(chart);
        chart.SetPlotType(PlotType::XYChart);
        chart.SetPlotTemplate(Template("xaml", "<t/>"));
    }
    EXPECT_TRUE(chart.PlotTemplate().has_value());
    // Resuming without an open suspension is an error, so this also shows that the block above
    // closed its own.
    EXPECT_THROW(chart.ResumePlotting(), InvalidOperationException);
}

TEST(PlotModelTest, InvalidationsMergeIntoThePendingOne) {
    TestChart chart;
    // The levels are ordered: 0 is nothing, 1 the legends and 2 the contents, which include the
    // legends. Merging keeps the higher level, and returns the same object when it adds nothing.
    auto none = PlotContentsEventArgs::Create(&chart, 0);
    auto legends = none->InvalidateLegends();
    EXPECT_EQ(legends->PlotContents(), 1);
    EXPECT_EQ(legends->InvalidateLegends(), legends);
    auto contents = legends->InvalidateContents();
    EXPECT_EQ(contents->PlotContents(), 2);
    EXPECT_EQ(contents->InvalidateLegends(), contents);
    EXPECT_EQ(contents->Invalidate(2), contents);
    // Zero is the exception to the merging: it takes the level back down from 2 to 0.
    EXPECT_EQ(contents->Invalidate(0)->PlotContents(), 0);
    EXPECT_THROW(contents->Invalidate(3), InvalidOperationException);
    EXPECT_THROW(PlotContentsEventArgs::Create(&chart, 5)->InvalidateLegends(), InvalidOperationException);

    chart.SuspendPlotting();
    // While suspended, requests collect in one pending object. The weaker 1 after the 2 does not
    // lower it, and resuming clears it to null.
    chart.InvalidatePlotContents(2);
    chart.InvalidatePlotContents(1);
    EXPECT_EQ(chart.PendingContents()->PlotContents(), 2);
    chart.ResumePlotting();
    EXPECT_EQ(chart.PendingContents(), nullptr);
}

}  // namespace
