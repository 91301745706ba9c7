/*
 * Keeps an editable copy of a chart's settings in step with the chart and writes the user's edits
 * back. Three counters steer it: tracking_ above 0 means changes are not edits, resetting_ above 0
 * stops the y axes from following the variables, and followedSuspensions_ counts the chart's
 * suspensions repeated here. Chart events come in through Subscribe and are taken over only while
 * the copy is unmodified. Synchronize and ResetUnmodified work under suspensions and clear the
 * edit marks only after these have ended.
 */
#include "controls/charts/PlotProtoModel.h"

#include "controls/charts/CounterScope.h"

namespace Corvanta::Charts {

bool PlotProtoModel::SubParameterList::IsTemplateModifiable(bool tracking) const {
    // Without a template there is nothing to drop, and a list that is not activated never causes a
    // drop.
    return (tracking || owner_.Modified()) && owner_.PlotTemplate().has_value() && IsActivated();
}

void PlotProtoModel::SubParameterList::Checked(bool modifiable, const std::function<void()>& change) {
    if (!modifiable) {
        change();
        return;
    }
    PlottingSuspension suspension(owner_);
    // Unchecked before the change runs, so that a template set during the change is confirmed
    // again and survives.
    owner_.SetTemplateChecked(false);
    change();
    // Deferred by the suspension: the template goes when it ends.
    owner_.CheckPlotTemplate();
}

void PlotProtoModel::SubParameterList::OnParameterAdded(const Parameters::ParameterPtr& parameter, int index) {
    Checked(IsTemplateModifiable(IsTracking()), [&] {
        ProtoReferenceParameterList::OnParameterAdded(parameter, index);
        // The axes follow inside the same suspension, after the list has done its own handling.
        owner_.FollowAdded(index);
    });
}

void PlotProtoModel::SubParameterList::OnParameterRemoved(const Parameters::ParameterPtr& parameter, int index) {
    Checked(IsTemplateModifiable(IsTracking()), [&] {
        ProtoReferenceParameterList::OnParameterRemoved(parameter, index);
        owner_.FollowRemoved(index);
    });
}

void PlotProtoModel::SubParameterList::OnParameterMoved(const Parameters::ParameterPtr& parameter, int oldIndex,
                                                        int newIndex) {
    Checked(IsTemplateModifiable(IsTracking()), [&] {
        ProtoReferenceParameterList::OnParameterMoved(parameter, oldIndex, newIndex);
        owner_.FollowMoved(oldIndex, newIndex);
    });
}

void PlotProtoModel::SubParameterList::OnParameterRenamed(Parameters::IParameter* parameter,
                                                          const Parameters::NamePathPtr& oldName,
                                                          const Parameters::NamePathPtr& newName, int oldIndex,
                                                          int newIndex) {
    Checked(IsTemplateModifiable(IsTracking()), [&] {
        ProtoReferenceParameterList::OnParameterRenamed(parameter, oldName, newName, oldIndex, newIndex);
    });
}

void PlotProtoModel::SubParameterList::OnParameterReTargeted(Parameters::IParameter* parameter,
                                                             Parameters::INamed* oldTarget,
                                                             Parameters::INamed* newTarget) {
    // Tracking is left out here: a new target on an unmodified copy keeps the template, while one
    // on an edited copy drops it.
    bool modifiable = owner_.Modified() && owner_.PlotTemplate().has_value() && IsActivated();
    Checked(modifiable, [&] { ProtoReferenceParameterList::OnParameterReTargeted(parameter, oldTarget, newTarget); });
}

PlotProtoModel::PlotProtoModel() : parameters_(*this) {
    parts_.push_back(parameters_.ModifiedChanged([this](void*) { ReportModified(); }));
    parts_.push_back(parameters_.OutOfDateChanged([this](void*) { ReportOutOfDate(); }));
    // Modified() does not ask the axes, so an axis edit is recorded as an edit of the copy itself.
    // An axis going back to unmodified does not clear that mark.
    parts_.push_back(axisX_.ModifiedChanged([this](AxisProtoModel& a) {
        if (a.Modified()) Edited();
    }));
    parts_.push_back(axisX_.OutOfDateChanged([this](AxisProtoModel&) { ReportOutOfDate(); }));
    parts_.push_back(axisY_.ModifiedChanged([this](AxisProtoModelList& a) {
        if (a.Modified()) Edited();
    }));
    parts_.push_back(axisY_.OutOfDateChanged([this](AxisProtoModelList&) { ReportOutOfDate(); }));
}

PlotProtoModel::~PlotProtoModel() {
    // Ends the subscriptions while all members still exist. The events are declared last, so they
    // would otherwise be destroyed before the subscriptions.
    follow_.clear();
    parts_.clear();
}

bool PlotProtoModel::IsOutOfDate() const noexcept {
    return outOfDate_ || parameters_.IsOutOfDate() || axisX_.IsOutOfDate() || axisY_.IsOutOfDate();
}

void PlotProtoModel::ReportModified() {
    bool now = Modified();
    // Compares the combined state, so a variable edit after a title edit raises no second event.
    if (now == reportedModified_) return;
    reportedModified_ = now;
    modifiedChanged_.Raise(*this);
}

void PlotProtoModel::ReportOutOfDate() {
    bool now = IsOutOfDate();
    if (now == reportedOutOfDate_) return;
    reportedOutOfDate_ = now;
    outOfDateChanged_.Raise(*this);
}

void PlotProtoModel::SetOwnModified(bool value) {
    modified_ = value;
    ReportModified();
}

void PlotProtoModel::Edited() {
    // Changes made while loading, following or writing back run with tracking_ above 0 and so do
    // not count as edits.
    if (tracking_ == 0 && !modified_) SetOwnModified(true);
}

void PlotProtoModel::OnPlotTypeChanged() {
    PlotModelBase::OnPlotTypeChanged();
    Edited();
}
void PlotProtoModel::OnPlotDataStepChanged() {
    PlotModelBase::OnPlotDataStepChanged();
    Edited();
}
void PlotProtoModel::OnShowPlotMarksChanged() {
    PlotModelBase::OnShowPlotMarksChanged();
    Edited();
}
void PlotProtoModel::OnShowPlotGridChanged() {
    PlotModelBase::OnShowPlotGridChanged();
    Edited();
}
void PlotProtoModel::OnPlotTitleChanged() {
    PlotModelBase::OnPlotTitleChanged();
    Edited();
}
void PlotProtoModel::OnPlotTemplateChanged() {
    PlotModelBase::OnPlotTemplateChanged();
    Edited();
}

// Call this with plotting suspended. SetPlotType unchecks the template and SetPlotTemplate, coming
// last, confirms it; without a suspension the type change would drop the template first and raise
// extra events.
void PlotProtoModel::CopyFromSource() {
    SetPlotDataStep(source_->PlotDataStep());
    SetShowPlotMarks(source_->ShowPlotMarks());
    SetShowPlotGrid(source_->ShowPlotGrid());
    SetPlotTitle(source_->PlotTitle());
    SetPlotType(source_->PlotType());
    SetPlotTemplate(source_->PlotTemplate());
}

void PlotProtoModel::ResetValues() {
    SetPlotDataStep(0);
    SetShowPlotMarks(false);
    SetShowPlotGrid(false);
    SetPlotTitle(std::nullopt);
    SetPlotType(Charts::PlotType::TimeSeries);
    SetPlotTemplate(std::nullopt);
}

void PlotProtoModel::Subscribe() {
    // A copy with edits keeps them: the chart's change only marks it out of date.
    auto follow = [this](const std::function<void()>& take) {
        if (Modified()) {
            outOfDate_ = true;
            ReportOutOfDate();
            return;
        }
        CounterScope tracking(tracking_);
        take();
    };
    follow_.push_back(source_->PlotTypeChanged([this, follow](PlotModel& s) {
        follow([&] {
            // When the chart raises this event inside its own suspension, the copy is suspended as
            // well, so the flag below is set before any check could drop the template.
            SetPlotType(s.PlotType());
            // The chart decides on its own template; the copy follows it.
            SetTemplateChecked(true);
        });
    }));
    follow_.push_back(source_->PlotTemplateChanged(
        [follow, this](PlotModel& s) { follow([&] { SetPlotTemplate(s.PlotTemplate()); }); }));
    follow_.push_back(source_->PlotTitleChanged(
        [follow, this](PlotModel& s) { follow([&] { SetPlotTitle(s.PlotTitle()); }); }));
    follow_.push_back(source_->PlotDataStepChanged(
        [follow, this](PlotModel& s) { follow([&] { SetPlotDataStep(s.PlotDataStep()); }); }));
    follow_.push_back(source_->ShowPlotMarksChanged(
        [follow, this](PlotModel& s) { follow([&] { SetShowPlotMarks(s.ShowPlotMarks()); }); }));
    follow_.push_back(source_->ShowPlotGridChanged(
        [follow, this](PlotModel& s) { follow([&] { SetShowPlotGrid(s.ShowPlotGrid()); }); }));
    follow_.push_back(source_->PlottingSuspended([this](PlotModel&) {
        // Counts each event because a chart may raise it for nested suspensions: two suspended
        // events need two resumed events before the copy plots again.
        ++followedSuspensions_;
        SuspendPlotting();
    }));
    // Only suspensions the copy followed are resumed: it may have been bound
    // while the chart was suspended.
    follow_.push_back(source_->PlottingResumed([this](PlotModel&) {
        if (followedSuspensions_ == 0) return;
        --followedSuspensions_;
        // Resuming can drop the template, which must not count as an edit by the user.
        CounterScope tracking(tracking_);
        ResumePlotting();
    }));
}

void PlotProtoModel::Unsubscribe() {
    // Cleared first, so that no resumed event arrives while the loop below releases the
    // suspensions still held. With two followed, it resumes twice.
    follow_.clear();
    CounterScope tracking(tracking_);
    for (; followedSuspensions_ > 0; --followedSuspensions_) ResumePlotting();
}

void PlotProtoModel::SetSyncPlotModel(PlotModel* source) {
    if (source == source_) return;
    {
        PlottingSuspension suspension(*this);
        if (source_) {
            Unsubscribe();
            // Tracking_ is 1 while unbound and 0 while bound. Unbinding raises it here and binding
            // lowers it below, so a switch from one chart to another goes 0, 1, 0.
            ++tracking_;
            // Keeps the y axes from being changed one by one as the variable list is emptied.
            CounterScope resetting(resetting_);
            PlottingSuspension reset(*this);
            parameters_.SetSyncParameters(nullptr);
            axisX_.SetSyncAxisModel(nullptr);
            axisY_.SetSyncAxisModels(nullptr);
            ResetValues();
        }
        syncChanging_.Raise(*this);
        source_ = source;
        if (source_) {
            {
                CounterScope resetting(resetting_);
                PlottingSuspension load(*this);
                parameters_.SetSyncParameters(&source_->PlottedParameters());
                CopyFromSource();
            }
            // Comes after loading, so the copy does not react to chart events while it is half
            // filled. Edits count only from the next line on.
            Subscribe();
            --tracking_;
        }
        // Cleared before the reports below, so listeners hear of the final state only and not of
        // steps on the way.
        outOfDate_ = false;
        modified_ = false;
    }
    ReportModified();
    ReportOutOfDate();
    syncChanged_.Raise(*this);
}

void PlotProtoModel::Synchronize() {
    if (!Modified() || !source_) return;
    {
        CounterScope tracking(tracking_);
        // Stops the copy from following its own writes. Unlike Unsubscribe, this keeps the
        // followed suspensions, which the new subscriptions go on counting.
        follow_.clear();
        // Subscribes again on an exception too. Being declared before the suspensions, it is
        // destroyed after them, so the chart's resumed event from this write is over before the
        // copy listens again.
        struct Resubscribe {
            PlotProtoModel& model;
            ~Resubscribe() { model.Subscribe(); }
        } resubscribe{*this};
        CounterScope resetting(resetting_);
        PlottingSuspension own(*this);
        // Ends before the copy's own suspension. On a recording PlotNode it holds one action open
        // around all the writes, which makes them a single step.
        PlottingSuspension target(*source_);
        if (parameters_.Modified()) parameters_.Synchronize();
        // With only the variable list edited, the chart's other settings are left untouched.
        if (modified_) {
            axisX_.Synchronize();
            axisY_.Synchronize();
            source_->SetPlotDataStep(PlotDataStep());
            source_->SetShowPlotMarks(ShowPlotMarks());
            source_->SetShowPlotGrid(ShowPlotGrid());
            source_->SetPlotTitle(PlotTitle());
            // The type before the template: the chart checks its template only
            // when its plotting resumes, so an edited template survives.
            source_->SetPlotType(PlotType());
            source_->SetPlotTemplate(PlotTemplate());
        }
        // Variable changes may have unchecked the copy's template; without this, the end of the
        // suspension would drop it.
        SetTemplateChecked(true);
    }
    outOfDate_ = false;
    SetOwnModified(false);
    ReportOutOfDate();
}

void PlotProtoModel::ResetUnmodified() {
    if (!Modified()) return;
    {
        CounterScope tracking(tracking_);
        CounterScope resetting(resetting_);
        PlottingSuspension own(*this);
        if (parameters_.Modified()) parameters_.ResetUnmodified();
        if (modified_) {
            axisX_.ResetUnmodified();
            axisY_.ResetUnmodified();
            // Without a chart there is nothing to reload, so the values stay as they are.
            if (source_) CopyFromSource();
        }
        SetTemplateChecked(true);
    }
    outOfDate_ = false;
    SetOwnModified(false);
    ReportOutOfDate();
}

// An unmodified copy leaves its axes alone, and an empty axis list stays empty when variables are
// added.
bool PlotProtoModel::FollowsAxes() const { return resetting_ == 0 && axisY_.Count() > 0 && Modified(); }

void PlotProtoModel::FollowAdded(int index) {
    // An index equal to the count appends: with two axes, a variable added at 2 gets a third axis,
    // while one added at 3 gets none.
    if (FollowsAxes() && index <= axisY_.Count()) axisY_.Insert(index, axisY_.Builder()->CreateAxisModel());
}

void PlotProtoModel::FollowRemoved(int index) {
    // A variable beyond the last axis has none to remove, so the index must be below the count.
    // FollowMoved needs this for both of its positions.
    if (FollowsAxes() && index < axisY_.Count()) axisY_.RemoveAt(index);
}

void PlotProtoModel::FollowMoved(int oldIndex, int newIndex) {
    if (FollowsAxes() && oldIndex < axisY_.Count() && newIndex < axisY_.Count()) axisY_.Move(oldIndex, newIndex);
}

void ResultProtoModel::SetIsActive(bool value) {
    if (active_ == value) return;
    activeChanging_.Raise(*this);
    {
        // Gathers what the list's activation causes into one plotting pass. It ends before the
        // Changed event, so handlers run after this suspension is released.
        PlottingSuspension suspension(*this);
        active_ = value;
        if (active_)
            PlottedParameters().SetActivated();
        else
            PlottedParameters().UnsetActivated();
    }
    activeChanged_.Raise(*this);
}

void ResultProtoModel::SetResultSystem(Results::ResultSystem* value) {
    if (system_ == value) return;
    systemChanging_.Raise(*this);
    // Only the pointer is stored and compared. Null is accepted, and nothing here deletes the
    // system.
    system_ = value;
    systemChanged_.Raise(*this);
}

}  // namespace Corvanta::Charts
