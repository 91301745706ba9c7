#pragma once
// The unlogged copy of a chart's settings that the graph editor edits: it
// follows its chart (SyncPlotModel) while unedited, records the first edit
// (Modified), and writes itself back as one step (Synchronize) or reloads
// (ResetUnmodified).
//
// While the copy holds edits a change of the chart does not reach it: the
// copy keeps the user's edits and is marked out of date (IsOutOfDate), since
// the change arrives inside the chart's own events, where nothing may fail.
// Synchronize then writes what the user sees; Synchronize, ResetUnmodified
// and binding again clear the mark.
#include <functional>
#include <memory>

#include "basis/parameters/ProtoReferenceParameter.h"
#include "controls/charts/AxisProtoModel.h"
#include "controls/charts/PlotModel.h"

namespace Corvanta::Results {
class ResultSystem;
}

namespace Corvanta::Charts {

class PlotProtoModel : public PlotModelBase {
public:
    using ProtoHandler = std::function<void(PlotProtoModel& sender)>;

    // The plotted variables: a change the user makes drops the copy's
    // template (the chart keeps its own until the copy is applied), and the
    // y axes, once there are any, keep one axis per variable.
    class SubParameterList final : public Parameters::ProtoReferenceParameterList {
    public:
        explicit SubParameterList(PlotProtoModel& owner) : owner_(owner) {}
        bool IsTemplateModifiable(bool tracking) const;

    protected:
        void OnParameterAdded(const Parameters::ParameterPtr& parameter, int index) override;
        void OnParameterRemoved(const Parameters::ParameterPtr& parameter, int index) override;
        void OnParameterMoved(const Parameters::ParameterPtr& parameter, int oldIndex, int newIndex) override;
        void OnParameterRenamed(Parameters::IParameter* parameter, const Parameters::NamePathPtr& oldName,
                                const Parameters::NamePathPtr& newName, int oldIndex, int newIndex) override;
        void OnParameterReTargeted(Parameters::IParameter* parameter, Parameters::INamed* oldTarget,
                                   Parameters::INamed* newTarget) override;

    private:
        // Runs change inside a template re-check when modifiable.
        void Checked(bool modifiable, const std::function<void()>& change);

        PlotProtoModel& owner_;
    };

    PlotProtoModel();
    ~PlotProtoModel() override;

    // The chart (not owned: unbind before it goes), or null.  Binding
    // discards unapplied edits.
    PlotModel* SyncPlotModel() const noexcept { return source_; }
    void SetSyncPlotModel(PlotModel* source);

    SubParameterList& PlottedParameters() override { return parameters_; }
    AxisProtoModel& AxisXModel() noexcept { return axisX_; }
    AxisProtoModelList& AxisYModelList() noexcept { return axisY_; }

    // The copy's own edits or those of its variable list.
    bool Modified() const noexcept { return modified_ || parameters_.Modified(); }
    // The chart (or its variable list) changed while the copy held edits.
    bool IsOutOfDate() const noexcept;
    // Writes the edits into the chart as one step (nothing when unmodified).
    void Synchronize();
    // Reloads the chart's values (nothing when unmodified).
    void ResetUnmodified();

    Base::Subscription SyncPlotModelChanging(ProtoHandler h) { return syncChanging_.Subscribe(std::move(h)); }
    Base::Subscription SyncPlotModelChanged(ProtoHandler h) { return syncChanged_.Subscribe(std::move(h)); }
    Base::Subscription ModifiedChanged(ProtoHandler h) { return modifiedChanged_.Subscribe(std::move(h)); }
    Base::Subscription OutOfDateChanged(ProtoHandler h) { return outOfDateChanged_.Subscribe(std::move(h)); }

protected:
    void OnPlotTypeChanged() override;
    void OnPlotDataStepChanged() override;
    void OnShowPlotMarksChanged() override;
    void OnShowPlotGridChanged() override;
    void OnPlotTitleChanged() override;
    void OnPlotTemplateChanged() override;

private:
    void Edited();
    void Subscribe();
    void Unsubscribe();
    void CopyFromSource();
    void ResetValues();
    // The y axes follow an added, removed or moved variable.
    void FollowAdded(int index);
    void FollowRemoved(int index);
    void FollowMoved(int oldIndex, int newIndex);
    bool FollowsAxes() const;
    // Raise ModifiedChanged / OutOfDateChanged when the combined state has
    // changed since it was last reported.
    void ReportModified();
    void ReportOutOfDate();
    void SetOwnModified(bool value);

    PlotModel* source_ = nullptr;
    SubParameterList parameters_;
    AxisProtoModel axisX_;
    AxisProtoModelList axisY_;
    bool modified_ = false;
    bool outOfDate_ = false;
    bool reportedModified_ = false;
    bool reportedOutOfDate_ = false;
    int tracking_ = 1;
    int resetting_ = 0;
    // The chart's plotting suspensions that the copy has followed.
    int followedSuspensions_ = 0;
    std::vector<Base::Subscription> follow_;
    std::vector<Base::Subscription> parts_;
    Base::Event<PlotProtoModel&> syncChanging_, syncChanged_, modifiedChanged_, outOfDateChanged_;
};

// Adds whether the results are shown and the result system they come from.
class ResultProtoModel : public PlotProtoModel {
public:
    using ResultHandler = std::function<void(ResultProtoModel& sender)>;

    bool IsActive() const noexcept { return active_; }
    // Activates or deactivates the variable list with it.
    void SetIsActive(bool value);
    Results::ResultSystem* ResultSystem() const noexcept { return system_; }
    void SetResultSystem(Results::ResultSystem* value);

    Base::Subscription IsActiveChanging(ResultHandler h) { return activeChanging_.Subscribe(std::move(h)); }
    Base::Subscription IsActiveChanged(ResultHandler h) { return activeChanged_.Subscribe(std::move(h)); }
    Base::Subscription ResultSystemChanging(ResultHandler h) { return systemChanging_.Subscribe(std::move(h)); }
    Base::Subscription ResultSystemChanged(ResultHandler h) { return systemChanged_.Subscribe(std::move(h)); }

private:
    bool active_ = false;
    Results::ResultSystem* system_ = nullptr;
    Base::Event<ResultProtoModel&> activeChanging_, activeChanged_, systemChanging_, systemChanged_;
};

// The copy the graph editor makes.
class GraphProtoModel final : public ResultProtoModel {};

}  // namespace Corvanta::Charts
