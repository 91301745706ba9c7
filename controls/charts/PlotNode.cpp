/*
 * Connects a chart node to its plot layer and records plotting suspensions so that undo and redo
 * can repeat them. Layer events arrive in OnPlotLayerChanged, go out as the node's own events, and
 * start the template check where one is needed. That check waits while suspension_ is above 0 and
 * runs when the last suspension ends.
 */
#include "basis/base/Errors.h"
#include "controls/charts/GraphNode.h"

namespace Corvanta::Charts {

void PlotNode::OnConstructed() {
    PlainNode::OnConstructed();
    PlotLayer& layer = GetPlotLayer();
    layerChanging_ = layer.PlotLayerChanging().Subscribe(
        [this](PlotLayer&, PlotLayerMember member) { changing_[static_cast<int>(member)].Raise(*this); });
    layerChanged_ = layer.PlotLayerChanged().Subscribe(
        [this](PlotLayer&, PlotLayerMember member) { OnPlotLayerChanged(member); });
}

void PlotNode::OnPlotLayerChanged(PlotLayerMember member) {
    switch (member) {
    case PlotLayerMember::Template:
        // Set first, so that the check scheduled next leaves the new template alone.
        templateChecked_ = true;
        SchedulePlottingTemplate();
        Changed(0).Raise(*this);
        return;
    case PlotLayerMember::PlotType: {
        // Undo and redo bring back the template with the kind: the step
        // recorded what the check did.
        if (const auto* logger = GetPlotLayer().LoggerOrNull(); logger && logger->IsReplaying()) {
            Changed(1).Raise(*this);
            return;
        }
        StartAction("Post-processing of changing the plot type", true);
        {
            PlottingSuspension suspension(*this);
            UncheckTemplate(true);
            Changed(1).Raise(*this);
            // Returns at once under the suspension. The check runs when the suspension ends, still
            // before CompleteAction, so a template removal belongs to this action.
            CheckPlotTemplate();
        }
        CompleteAction();
        return;
    }
    case PlotLayerMember::Title:
    case PlotLayerMember::DataStep:
    case PlotLayerMember::ShowMarks:
    case PlotLayerMember::ShowGrid: Changed(static_cast<int>(member)).Raise(*this); return;
    }
}

void PlotNode::SetPlotTemplate(OptionalTemplate value) {
    GetPlotLayer().SetTemplate(std::move(value));
    // If the layer reported a change, OnPlotLayerChanged has already set the flag. The rest
    // confirms the template when that did not happen.
    if (templateChecked_) return;
    templateChecked_ = true;
    SchedulePlottingTemplate();
}

void PlotNode::SchedulePlottingTemplate() {
    if (templatePending_) return;
    templatePending_ = true;
    PerformPlottingTemplate();
}

void PlotNode::CheckPlotTemplate() {
    if (suspension_ > 0 || templateChecked_) return;
    StartAction("Calibrating the plot template...", true);
    {
        PlottingSuspension suspension(*this);
        // Unlike PlotModelBase, this removes the template only if a type change was counted;
        // otherwise the template is kept and just marked checked.
        if (!templateChecked_ && typeChanges_ > 0) GetPlotLayer().SetTemplate(std::nullopt);
        typeChanges_ = 0;
        templateChecked_ = true;
        templatePending_ = false;
    }
    CompleteAction();
}

void PlotNode::PerformPlottingTemplate() {
    if (suspension_ > 0) return;
    CheckPlotTemplate();
    templatePending_ = false;
}

void PlotNode::PerformPlottingContents() {
    if (suspension_ > 0) return;
    pending_.reset();
    CheckPlotTemplate();
}

void PlotNode::InvalidatePlotContents(int contents) {
    if (!pending_) {
        // Without a suspension the request is handled and cleared at once. While suspended it
        // stays and later requests merge into it: 1 and then 2 leave 2.
        pending_ = PlotContentsEventArgs::Create(this, contents);
        PerformPlottingContents();
    } else {
        pending_ = pending_->Invalidate(contents);
    }
}

void PlotNode::SuspendPlotting() {
    if (++suspension_ == 1 && IsRecording()) {
        StartAction("Start the plot suspension");
        Log(std::make_shared<PlotSuspension>(*this));
    }
    // Raised for nested calls too, as is resumed_, so a listener has to count them in pairs.
    suspended_.Raise(*this);
}

void PlotNode::ResumePlotting() {
    if (suspension_ == 0) throw Base::InvalidOperationException();
    if (--suspension_ != 0) {
        resumed_.Raise(*this);
        return;
    }
    // Runs before the resumption is logged, so a template removal is recorded between the
    // suspension and the resumption.
    PerformPlottingContents();
    PerformPlottingTemplate();
    if (IsRecording()) {
        Log(std::make_shared<PlotResumption>(*this));
        CompleteAction();
    }
    resumed_.Raise(*this);
}

void PlotNode::Suspend() {
    Actions::LoggingSuspension quiet(*this);
    SuspendPlotting();
}

void PlotNode::Resume() {
    Actions::LoggingSuspension quiet(*this);
    // Accepts a count of 0, where ResumePlotting would throw.
    if (suspension_ > 0) ResumePlotting();
}

// Undo runs backwards: the resumption's Undo suspends plotting, the changes in between are undone,
// and this one resumes it.
void PlotNode::PlotSuspension::Undo() {
    Action::Undo();
    if (auto node = node_.lock()) node->Resume();
}

void PlotNode::PlotSuspension::Redo() {
    Action::Redo();
    if (auto node = node_.lock()) node->Suspend();
}

bool PlotNode::PlotSuspension::CanInclude(const Actions::IAction& next) const {
    const auto* resumption = dynamic_cast<const PlotResumption*>(&next);
    // Accepts a single resumption of the same live node; once Include has set empty_, another is
    // refused.
    return !empty_ && resumption && resumption->Node() && resumption->Node() == node_.lock().get();
}

void PlotNode::PlotSuspension::Include(Actions::IAction&) { empty_ = true; }

void PlotNode::PlotResumption::Undo() {
    Action::Undo();
    if (auto node = node_.lock()) node->Suspend();
}

void PlotNode::PlotResumption::Redo() {
    Action::Redo();
    if (auto node = node_.lock()) node->Resume();
}

}  // namespace Corvanta::Charts
