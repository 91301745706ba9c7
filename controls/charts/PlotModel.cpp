/*
 * Keeps the chart settings, announces their changes, and tracks what is still to be plotted: a
 * merged invalidation and a template that may no longer fit. A setter given a new value raises
 * Changing while the old value is in place, stores the new one, then raises Changed through a
 * virtual hook. A type change unchecks the template, and the end of the outermost suspension
 * removes it unless it was set again meanwhile. Suspensions are counted, so each SuspendPlotting
 * needs its own ResumePlotting.
 */
#include "controls/charts/PlotModel.h"

#include "basis/base/Errors.h"

namespace Corvanta::Charts {

PlotContentsEventArgs::Ptr PlotContentsEventArgs::Create(PlotModel* chart, int contents) {
    // The private constructor rules out std::make_shared. A shared_ptr must own the object, since
    // shared_from_this works only on owned objects.
    return Ptr(new PlotContentsEventArgs(chart, contents));
}

void PlotContentsEventArgs::CheckKind() const {
    if (contents_ < 0 || contents_ > 2) throw Base::InvalidOperationException();
}

PlotContentsEventArgs::Ptr PlotContentsEventArgs::Invalidate(int contents) const {
    CheckKind();
    switch (contents) {
    case 0: return Create(chart_, 0);
    case 1: return InvalidateLegends();
    case 2: return InvalidateContents();
    default: throw Base::InvalidOperationException();
    }
}

PlotContentsEventArgs::Ptr PlotContentsEventArgs::InvalidateLegends() const {
    CheckKind();
    return contents_ == 0 ? Create(chart_, 1) : shared_from_this();
}

PlotContentsEventArgs::Ptr PlotContentsEventArgs::InvalidateContents() const {
    CheckKind();
    return contents_ == 2 ? shared_from_this() : Create(chart_, 2);
}

void PlotModelBase::InvalidatePlotContents(int contents) {
    // Starting from kind 0 sends even the first request through the range check, so 3 throws and
    // leaves pending_ as it was. Requests 1 and then 2 leave 2 pending, and a further 1 keeps that
    // 2.
    pending_ = pending_ ? pending_->Invalidate(contents) : PlotContentsEventArgs::Create(this, 0)->Invalidate(contents);
}

void PlotModelBase::SetPlotType(Charts::PlotType value) {
    if (plotType_ == value) return;
    // Changed handlers run before this suspension ends, so a handler that sets a template confirms
    // it and it stays.
    PlottingSuspension suspension(*this);
    typeChanging_.Raise(*this);
    plotType_ = value;
    templateChecked_ = false;
    OnPlotTypeChanged();
}

void PlotModelBase::SetPlotDataStep(std::int16_t value) {
    if (plotDataStep_ == value) return;
    dataStepChanging_.Raise(*this);
    plotDataStep_ = value;
    OnPlotDataStepChanged();
}

void PlotModelBase::SetShowPlotMarks(bool value) {
    if (showPlotMarks_ == value) return;
    marksChanging_.Raise(*this);
    showPlotMarks_ = value;
    OnShowPlotMarksChanged();
}

void PlotModelBase::SetShowPlotGrid(bool value) {
    if (showPlotGrid_ == value) return;
    gridChanging_.Raise(*this);
    showPlotGrid_ = value;
    OnShowPlotGridChanged();
}

void PlotModelBase::SetPlotTitle(OptionalTitle value) {
    if (plotTitle_ == value) return;
    titleChanging_.Raise(*this);
    plotTitle_ = std::move(value);
    OnPlotTitleChanged();
}

void PlotModelBase::SetPlotTemplate(OptionalTemplate value) {
    if (plotTemplate_ == value) {
        if (templateChecked_) return;
        templateChecked_ = true;
    } else {
        templateChanging_.Raise(*this);
        plotTemplate_ = std::move(value);
        OnPlotTemplateChanged();
        templateChecked_ = true;
    }
    if (!templatePending_) {
        templatePending_ = true;
        PerformPlottingTemplate();
    }
}

void PlotModelBase::SuspendPlotting() {
    if (++suspension_ == 1) suspended_.Raise(*this);
}

void PlotModelBase::ResumePlotting() {
    if (suspension_ == 0) throw Base::InvalidOperationException();
    if (--suspension_ != 0) return;
    // The count is already 0 here, otherwise both calls would return at once. If the template is
    // unchecked, CheckPlotTemplate suspends again, so listeners get a nested suspended and resumed
    // pair before the outer resumed.
    PerformPlottingContents();
    PerformPlottingTemplate();
    resumed_.Raise(*this);
}

void PlotModelBase::CheckPlotTemplate() {
    if (suspension_ > 0 || templateChecked_) return;
    PlottingSuspension suspension(*this);
    if (!templateChecked_) SetPlotTemplate(std::nullopt);
    // Must be set before the suspension ends, because ResumePlotting comes back to this method and
    // would otherwise start the check again.
    templateChecked_ = true;
    templatePending_ = false;
}

void PlotModelBase::PerformPlottingTemplate() {
    if (suspension_ > 0) return;
    CheckPlotTemplate();
    templatePending_ = false;
}

void PlotModelBase::PerformPlottingContents() {
    if (suspension_ > 0) return;
    pending_.reset();
    CheckPlotTemplate();
}

void PlotModelBase::OnPlotTypeChanged() { typeChanged_.Raise(*this); }
void PlotModelBase::OnPlotDataStepChanged() { dataStepChanged_.Raise(*this); }
void PlotModelBase::OnShowPlotMarksChanged() { marksChanged_.Raise(*this); }
void PlotModelBase::OnShowPlotGridChanged() { gridChanged_.Raise(*this); }
void PlotModelBase::OnPlotTitleChanged() { titleChanged_.Raise(*this); }
void PlotModelBase::OnPlotTemplateChanged() { templateChanged_.Raise(*this); }

}  // namespace Corvanta::Charts
