#pragma once
// The settings of one result chart as the chart node and the editor's copy
// both offer them, and the base that keeps the values, raises the events and
// drops a template that no longer fits once plotting resumes.
//
// Not to be confused with the plot kit's Experiments::Presentation::PlotModel:
// this one lives in Corvanta::Charts.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "basis/base/Event.h"
#include "basis/environments/Template.h"
#include "basis/parameters/ReferenceParameterList.h"
#include "controls/charts/PlotType.h"

namespace Corvanta::Charts {

using OptionalTemplate = std::optional<Environments::Template>;
using OptionalTitle = std::optional<std::string>;

class PlotModel {
public:
    using Handler = std::function<void(PlotModel& sender)>;

    virtual ~PlotModel() = default;
    virtual const OptionalTemplate& PlotTemplate() const = 0;
    virtual void SetPlotTemplate(OptionalTemplate value) = 0;
    virtual Base::Subscription PlotTemplateChanged(Handler h) = 0;
    virtual Charts::PlotType PlotType() const = 0;
    virtual void SetPlotType(Charts::PlotType value) = 0;
    virtual Base::Subscription PlotTypeChanged(Handler h) = 0;
    virtual const OptionalTitle& PlotTitle() const = 0;
    virtual void SetPlotTitle(OptionalTitle value) = 0;
    virtual Base::Subscription PlotTitleChanged(Handler h) = 0;
    virtual std::int16_t PlotDataStep() const = 0;
    virtual void SetPlotDataStep(std::int16_t value) = 0;
    virtual Base::Subscription PlotDataStepChanged(Handler h) = 0;
    virtual bool ShowPlotMarks() const = 0;
    virtual void SetShowPlotMarks(bool value) = 0;
    virtual Base::Subscription ShowPlotMarksChanged(Handler h) = 0;
    virtual bool ShowPlotGrid() const = 0;
    virtual void SetShowPlotGrid(bool value) = 0;
    virtual Base::Subscription ShowPlotGridChanged(Handler h) = 0;
    virtual Parameters::IReferenceParameterList& PlottedParameters() = 0;
    virtual void SuspendPlotting() = 0;
    virtual void ResumePlotting() = 0;
    virtual Base::Subscription PlottingSuspended(Handler h) = 0;
    virtual Base::Subscription PlottingResumed(Handler h) = 0;
};

// Something that yields a plot model (the editor's monitor accepts either).
class PlotModelProvider {
public:
    virtual ~PlotModelProvider() = default;
    virtual PlotModel* GetPlotModel() = 0;
};

// Holds plotting suspended for its lifetime, errors included.
class [[nodiscard]] PlottingSuspension {
public:
    explicit PlottingSuspension(PlotModel& model) : model_(&model) { model_->SuspendPlotting(); }
    PlottingSuspension(const PlottingSuspension&) = delete;
    PlottingSuspension& operator=(const PlottingSuspension&) = delete;
    ~PlottingSuspension() { model_->ResumePlotting(); }

private:
    PlotModel* model_;
};

// A pending invalidation of a chart: 0 nothing more than a repaint, 1 the
// legends, 2 the contents (legends included).  Each operation gives the
// invalidation to keep pending, this one when it already covers the request.
class PlotContentsEventArgs : public std::enable_shared_from_this<PlotContentsEventArgs> {
public:
    using Ptr = std::shared_ptr<const PlotContentsEventArgs>;

    static Ptr Create(PlotModel* chart, int contents);

    PlotModel* Chart() const noexcept { return chart_; }
    int PlotContents() const noexcept { return contents_; }

    // Kind 0 gives a new instance of kind 0, 1 and 2 as below; other kinds
    // (and a current kind outside 0 to 2) are invalid-operation errors.
    Ptr Invalidate(int contents) const;
    Ptr InvalidateLegends() const;
    Ptr InvalidateContents() const;

private:
    PlotContentsEventArgs(PlotModel* chart, int contents) : chart_(chart), contents_(contents) {}
    void CheckKind() const;

    PlotModel* chart_;
    int contents_;
};

class PlotModelBase : public PlotModel {
public:
    PlotModelBase() = default;
    PlotModelBase(const PlotModelBase&) = delete;
    PlotModelBase& operator=(const PlotModelBase&) = delete;

    const OptionalTemplate& PlotTemplate() const override { return plotTemplate_; }
    // An equal template only marks the template checked; a new one is
    // checked too.  Either way the template is then plotted (checked at once
    // unless plotting is suspended).
    void SetPlotTemplate(OptionalTemplate value) override;
    Charts::PlotType PlotType() const override { return plotType_; }
    // A new kind unchecks the template, so it goes when plotting resumes.
    void SetPlotType(Charts::PlotType value) override;
    const OptionalTitle& PlotTitle() const override { return plotTitle_; }
    void SetPlotTitle(OptionalTitle value) override;
    std::int16_t PlotDataStep() const override { return plotDataStep_; }
    void SetPlotDataStep(std::int16_t value) override;
    bool ShowPlotMarks() const override { return showPlotMarks_; }
    void SetShowPlotMarks(bool value) override;
    bool ShowPlotGrid() const override { return showPlotGrid_; }
    void SetShowPlotGrid(bool value) override;

    void SuspendPlotting() override;
    void ResumePlotting() override;
    bool IsPlottingSuspended() const noexcept { return suspension_ > 0; }

    // Drops a template that was not confirmed since it was unchecked, unless
    // plotting is suspended.
    void CheckPlotTemplate();
    void PerformPlottingTemplate();
    void PerformPlottingContents();
    bool IsTemplateChecked() const noexcept { return templateChecked_; }

    // Merges an invalidation into the pending one.
    void InvalidatePlotContents(int contents);
    const PlotContentsEventArgs::Ptr& PendingContents() const noexcept { return pending_; }

    Base::Subscription PlotTemplateChanged(Handler h) override { return templateChanged_.Subscribe(std::move(h)); }
    Base::Subscription PlotTypeChanged(Handler h) override { return typeChanged_.Subscribe(std::move(h)); }
    Base::Subscription PlotTitleChanged(Handler h) override { return titleChanged_.Subscribe(std::move(h)); }
    Base::Subscription PlotDataStepChanged(Handler h) override { return dataStepChanged_.Subscribe(std::move(h)); }
    Base::Subscription ShowPlotMarksChanged(Handler h) override { return marksChanged_.Subscribe(std::move(h)); }
    Base::Subscription ShowPlotGridChanged(Handler h) override { return gridChanged_.Subscribe(std::move(h)); }
    Base::Subscription PlottingSuspended(Handler h) override { return suspended_.Subscribe(std::move(h)); }
    Base::Subscription PlottingResumed(Handler h) override { return resumed_.Subscribe(std::move(h)); }
    Base::Subscription PlotTemplateChanging(Handler h) { return templateChanging_.Subscribe(std::move(h)); }
    Base::Subscription PlotTypeChanging(Handler h) { return typeChanging_.Subscribe(std::move(h)); }
    Base::Subscription PlotTitleChanging(Handler h) { return titleChanging_.Subscribe(std::move(h)); }
    Base::Subscription PlotDataStepChanging(Handler h) { return dataStepChanging_.Subscribe(std::move(h)); }
    Base::Subscription ShowPlotMarksChanging(Handler h) { return marksChanging_.Subscribe(std::move(h)); }
    Base::Subscription ShowPlotGridChanging(Handler h) { return gridChanging_.Subscribe(std::move(h)); }

protected:
    // Each raises the member's Changed event; the editable copy extends them.
    virtual void OnPlotTypeChanged();
    virtual void OnPlotDataStepChanged();
    virtual void OnShowPlotMarksChanged();
    virtual void OnShowPlotGridChanged();
    virtual void OnPlotTitleChanged();
    virtual void OnPlotTemplateChanged();

    void SetTemplateChecked(bool value) noexcept { templateChecked_ = value; }

private:
    Charts::PlotType plotType_ = Charts::PlotType::TimeSeries;
    std::int16_t plotDataStep_ = 0;
    bool showPlotMarks_ = false;
    bool showPlotGrid_ = false;
    OptionalTitle plotTitle_;
    OptionalTemplate plotTemplate_;
    int suspension_ = 0;
    bool templateChecked_ = true;
    bool templatePending_ = false;
    PlotContentsEventArgs::Ptr pending_;
    Base::Event<PlotModel&> typeChanging_, typeChanged_, dataStepChanging_, dataStepChanged_;
    Base::Event<PlotModel&> marksChanging_, marksChanged_, gridChanging_, gridChanged_;
    Base::Event<PlotModel&> titleChanging_, titleChanged_, templateChanging_, templateChanged_;
    Base::Event<PlotModel&> suspended_, resumed_;
};

}  // namespace Corvanta::Charts
