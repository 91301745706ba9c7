/*
 * Checks the editing copy that stands between a chart and its editor. Binding fills the copy from
 * the chart, and while the copy is unmodified it follows each tested chart change. The first edit
 * marks it modified and cuts that flow, after which Synchronize writes the copy to the chart and
 * ResetUnmodified takes the chart's values again. A chart change during an edit sets a second
 * mark, out of date, which both calls clear. The axis list copy at the end keeps the same rules,
 * and also has to match its items with the source's axes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/parameters/ReferenceParameterList.h"
#include "controls/charts/AxisProtoModel.h"
#include "controls/charts/PlotProtoModel.h"

using namespace Corvanta::Charts;
using Corvanta::Environments::Template;
using Corvanta::Parameters::NamePath;
using Corvanta::Parameters::ReferenceParameterList;

namespace {

class TestChart : public PlotModelBase {
public:
    ReferenceParameterList list;
    ReferenceParameterList& PlottedParameters() override { return list; }
};

// A Table chart with a title and a template, and the editor's copy bound to it.
struct ProtoTest : ::testing::Test {
    // The chart is declared before the copy that points to it, so it is destroyed later. The
    // subscriptions come last because their callbacks use the counters above them.
    TestChart chart;
    GraphProtoModel copy;
    int modifiedChanges = 0;
    int outOfDateChanges = 0;
    Corvanta::Base::Subscription s1 = copy.ModifiedChanged([this](PlotProtoModel&) { ++modifiedChanges; });
    Corvanta::Base::Subscription s2 = copy.OutOfDateChanged([this](PlotProtoModel&) { ++outOfDateChanges; });

    ProtoTest() {
        // The type goes in before the template, since a later type change would drop the template.
        // The chart is complete before binding, so the copy takes these values in one go.
        chart.SetPlotType(PlotType::Table);
        chart.SetPlotTitle("Sales");
        chart.SetPlotTemplate(Template("xaml", "<t/>"));
        chart.SetPlotDataStep(4);
        chart.list.Add(NamePath::FromString("a"));
        copy.SetIsActive(true);
        copy.SetSyncPlotModel(&chart);
    }
    // Unbinds while both objects are still whole, before the members are destroyed.
    ~ProtoTest() override { copy.SetSyncPlotModel(nullptr); }
};

TEST_F(ProtoTest, BindingCopiesTheChartUnmodifiedAndTheCopyFollowsIt) {
    EXPECT_EQ(copy.PlotType(), PlotType::Table);
    EXPECT_EQ(copy.PlotTitle(), "Sales");
    EXPECT_EQ(copy.PlotTemplate(), Template("xaml", "<t/>"));
    EXPECT_EQ(copy.PlotDataStep(), 4);
    EXPECT_EQ(copy.PlottedParameters().ToString(), "a");
    EXPECT_FALSE(copy.Modified());

    chart.SetPlotTitle("Costs");
    {
        PlottingSuspension hold(chart);
        chart.SetPlotType(PlotType::XYChart);
        // A suspension of the chart carries over to the copy, and ends with it.
        EXPECT_TRUE(copy.IsPlottingSuspended());
    }
    EXPECT_FALSE(copy.IsPlottingSuspended());
    EXPECT_EQ(copy.PlotTitle(), "Costs");
    EXPECT_EQ(copy.PlotType(), PlotType::XYChart);
    EXPECT_FALSE(chart.PlotTemplate().has_value());
    // The chart lost its template through the new type, and the copy takes that over as an
    // ordinary update, not as an edit.
    EXPECT_FALSE(copy.PlotTemplate().has_value());
    EXPECT_FALSE(copy.Modified());
    EXPECT_EQ(modifiedChanges, 0);

    // Unbinding leaves the initial values.
    copy.SetSyncPlotModel(nullptr);
    EXPECT_EQ(copy.PlotType(), PlotType::TimeSeries);
    EXPECT_FALSE(copy.PlotTitle().has_value());
    EXPECT_EQ(copy.PlottedParameters().Count(), 0);
    // Without a chart there is nothing to apply the edit to, so the mark stays off.
    copy.SetPlotTitle("x");
    EXPECT_FALSE(copy.Modified());
}

TEST_F(ProtoTest, AnEditMarksTheCopyOnceAndResetRestoresTheChart) {
    copy.SetPlotTitle("Mine");
    EXPECT_TRUE(copy.Modified());
    EXPECT_EQ(modifiedChanges, 1);
    // Typing the chart's own value back does not clear the mark: it records that an edit took
    // place and is not a comparison. The event likewise comes once, not per edit.
    copy.SetPlotTitle("Sales");
    EXPECT_TRUE(copy.Modified());
    copy.SetShowPlotGrid(true);
    EXPECT_EQ(modifiedChanges, 1);
    EXPECT_EQ(chart.ShowPlotGrid(), false);

    copy.ResetUnmodified();
    EXPECT_FALSE(copy.Modified());
    EXPECT_EQ(modifiedChanges, 2);
    EXPECT_EQ(copy.PlotTitle(), "Sales");
    EXPECT_FALSE(copy.ShowPlotGrid());
    EXPECT_EQ(copy.PlotTemplate(), Template("xaml", "<t/>"));
    // With nothing modified, neither call raises the event again: the count stays at one for
    // setting the mark and one for clearing it.
    copy.ResetUnmodified();
    copy.Synchronize();
    EXPECT_EQ(modifiedChanges, 2);
}

TEST_F(ProtoTest, AnAppliedTypeChangeWritesTheTypeAndNoTemplate) {
    // The copy drops its own template at once, while the chart keeps both its type and its
    // template until the apply.
    copy.SetPlotType(PlotType::LastValues);
    EXPECT_FALSE(copy.PlotTemplate().has_value());
    EXPECT_EQ(chart.PlotTemplate(), Template("xaml", "<t/>"));
    copy.Synchronize();
    EXPECT_EQ(chart.PlotType(), PlotType::LastValues);
    EXPECT_FALSE(chart.PlotTemplate().has_value());
    EXPECT_FALSE(copy.Modified());
    EXPECT_EQ(modifiedChanges, 2);

    // A template set after the type change survives the same apply.
    copy.SetPlotType(PlotType::Table);
    // Set after the type, so the apply must carry it over even though the chart's own type change
    // would drop the old template.
    copy.SetPlotTemplate(Template("xaml", "<u/>"));
    copy.Synchronize();
    EXPECT_EQ(chart.PlotType(), PlotType::Table);
    EXPECT_EQ(chart.PlotTemplate(), Template("xaml", "<u/>"));
    // The copy follows the chart again.
    chart.SetPlotTitle("Again");
    EXPECT_EQ(copy.PlotTitle(), "Again");
}

TEST_F(ProtoTest, AnAddedVariableDropsTheCopysTemplateAndTheChartKeepsItUntilApply) {
    // Edits go through the copy's own list, and they mark the copy just as a setter does.
    copy.PlottedParameters().Add(NamePath::FromString("b"));
    EXPECT_TRUE(copy.Modified());
    EXPECT_EQ(modifiedChanges, 1);
    EXPECT_FALSE(copy.PlotTemplate().has_value());
    EXPECT_EQ(chart.PlotTemplate(), Template("xaml", "<t/>"));
    EXPECT_EQ(chart.list.ToString(), "a");

    copy.Synchronize();
    EXPECT_EQ(chart.list.ToString(), "a, b");
    // The chart's type did not change here. Its template goes because the copy no longer has one.
    EXPECT_FALSE(chart.PlotTemplate().has_value());
    EXPECT_FALSE(copy.Modified());
    EXPECT_EQ(modifiedChanges, 2);

    // Only the variable list edited: cancelling clears the mark too.
    copy.PlottedParameters().RemoveAt(0);
    EXPECT_EQ(modifiedChanges, 3);
    copy.ResetUnmodified();
    EXPECT_FALSE(copy.Modified());
    EXPECT_EQ(modifiedChanges, 4);
    EXPECT_EQ(copy.PlottedParameters().ToString(), "a, b");
}

// The chart changes (an undo, say) while the copy holds edits: nothing fails
// inside the chart's events, the copy keeps the user's edits and is marked
// out of date until it is applied, reset or bound again.
TEST_F(ProtoTest, AChartChangeUnderAModifiedCopyMarksItOutOfDate) {
    copy.SetPlotTitle("Mine");
    EXPECT_NO_THROW(chart.SetPlotTitle("Theirs"));
    EXPECT_NO_THROW(chart.SetShowPlotMarks(true));
    EXPECT_TRUE(copy.IsOutOfDate());
    // Two chart changes but one event, since the mark was already set by the first.
    EXPECT_EQ(outOfDateChanges, 1);
    EXPECT_EQ(copy.PlotTitle(), "Mine");
    // The copy takes over nothing while it is modified, not even a field the user left alone.
    EXPECT_FALSE(copy.ShowPlotMarks());

    copy.Synchronize();
    EXPECT_EQ(chart.PlotTitle(), "Mine");
    // The apply writes the whole copy and not just the edited title, so the chart's newer value
    // for the marks is overwritten with false.
    EXPECT_FALSE(chart.ShowPlotMarks());
    EXPECT_FALSE(copy.IsOutOfDate());
    EXPECT_EQ(outOfDateChanges, 2);

    copy.SetPlotDataStep(9);
    chart.SetPlotTitle("Later");
    EXPECT_TRUE(copy.IsOutOfDate());
    copy.ResetUnmodified();
    EXPECT_FALSE(copy.IsOutOfDate());
    // Reset reads the chart as it is now: the later title arrives, and the edited step 9 goes back
    // to 4.
    EXPECT_EQ(copy.PlotTitle(), "Later");
    EXPECT_EQ(copy.PlotDataStep(), 4);

    copy.SetPlotDataStep(9);
    chart.SetShowPlotGrid(true);
    EXPECT_TRUE(copy.IsOutOfDate());
    TestChart other;
    // Binding to another chart discards the edits. The step of 0 is that of the new, untouched
    // chart.
    copy.SetSyncPlotModel(&other);
    EXPECT_FALSE(copy.IsOutOfDate());
    EXPECT_FALSE(copy.Modified());
    EXPECT_EQ(copy.PlotDataStep(), 0);
}

TEST_F(ProtoTest, OnceThereAreYAxesTheyFollowTheEditedVariables) {
    auto& y = copy.AxisYModelList();
    copy.PlottedParameters().Add(NamePath::FromString("b"));
    EXPECT_EQ(y.Count(), 0);  // no axes yet: none are made
    AxisModelPtr first = std::make_shared<AxisProtoModel>();
    // With the variables [a, b], this axis belongs to a and the next one to b. Axes and variables
    // are matched by position alone.
    y.Add(first);
    y.Add(std::make_shared<AxisProtoModel>());
    // The variables become [c, a, b], so a new axis with default values appears at 0 and the one
    // for a shifts to 1.
    copy.PlottedParameters().Insert(0, NamePath::FromString("c"));
    ASSERT_EQ(y.Count(), 3);
    EXPECT_EQ(y.At(1), first);
    EXPECT_TRUE(y.At(0)->AutoScale());
    // [c, a, b] becomes [c, b, a], and the axis of a moves along to index 2. Removing that
    // variable then removes this very axis, not just the last one made.
    copy.PlottedParameters().Move(1, 2);
    EXPECT_EQ(y.At(2), first);
    copy.PlottedParameters().RemoveAt(2);
    EXPECT_EQ(y.Count(), 2);
    EXPECT_EQ(y.IndexOf(first.get()), -1);
}

TEST(AxisProtoModelTest, AListCopyFollowsEditsAndWritesBackInItsOrder) {
    AxisModelListBase source(std::make_shared<AxisProtoModelBuilder>());
    AxisModelPtr a = std::make_shared<AxisProtoModel>(), b = std::make_shared<AxisProtoModel>(),
                 c = std::make_shared<AxisProtoModel>();
    for (auto& x : {a, b, c}) source.Add(x);
    AxisProtoModelList copy;
    int modified = 0;
    auto s = copy.ModifiedChanged([&](AxisProtoModelList&) { ++modified; });
    // Each item in the copy is a new axis that remembers which source axis it stands for. That
    // link, not the position, is used to find it again.
    copy.SetSyncAxisModels(&source);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.ProtoAt(1).SyncAxisModel(), b);

    a->SetMaxValue(3);
    // [a, b, c] becomes [b, c, a], and the copy follows both the move and the value without being
    // marked.
    source.Move(0, 2);
    EXPECT_EQ(copy.ProtoAt(2).MaxValue(), 3);
    EXPECT_EQ(copy.ProtoAt(2).SyncAxisModel(), a);
    EXPECT_FALSE(copy.Modified());

    // source [b, c, a]; the copy drops c, moves a first, edits b, adds one.
    copy.RemoveAt(1);
    // The copy is [b, a] after the removal, and this makes it [a, b], so index 1 below is b.
    copy.Move(1, 0);
    copy.ProtoAt(1).SetAutoScale(false);
    copy.Add(std::make_shared<AxisProtoModel>());
    // Four edits, one of them inside an axis, raise a single event for the list.
    EXPECT_EQ(modified, 1);
    EXPECT_NO_THROW(source.RemoveAt(0));  // b goes underneath
    EXPECT_TRUE(copy.IsOutOfDate());

    // The source holds [c, a] at this point. The apply drops c, keeps the object a and puts it
    // first, then creates two axes, one for the edited b and one for the added item.
    copy.Synchronize();
    ASSERT_EQ(source.Count(), 3);
    EXPECT_EQ(source.At(0), a);
    EXPECT_NE(source.At(1), b);  // b had gone: a new axis with the copy's values
    EXPECT_FALSE(source.At(1)->AutoScale());
    // The added item had no counterpart before. The apply links it to the axis it created, so
    // later changes can be followed.
    EXPECT_EQ(copy.ProtoAt(2).SyncAxisModel(), source.At(2));
    EXPECT_FALSE(copy.Modified());
    EXPECT_FALSE(copy.IsOutOfDate());
    // The list accepts only axes that can carry such a link, so a plain axis model is refused.
    EXPECT_THROW(copy.Insert(0, std::make_shared<AxisModelBase>()), Corvanta::Base::ArgumentException);
}

}  // namespace
