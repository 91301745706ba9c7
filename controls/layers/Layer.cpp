/*
 * Creates each layer's logger on demand and passes logged actions to subscribers, disposing those
 * nobody receives.
 */
#include "controls/layers/Layer.h"

namespace Corvanta::Diagrams::Layers {

// Defined here because deleting the logger needs the complete LayerLogging, which the header only
// declares ahead of Layer.
Layer::~Layer() = default;

LayerLogging& Layer::Log() {
    if (!logger_) logger_ = CreateLogger();
    return *logger_;
}

LayerLogging::LayerLogging(ILayer& layer) : layer_(&layer) {}

LayerLogging::~LayerLogging() = default;

Base::Subscription LayerLogging::ActionHappened(Actions::ActionEventHandler handler) {
    return happened_.Subscribe(std::move(handler));
}

void LayerLogging::Replay(const std::function<void()>& f) {
    // Keeping the earlier value lets a replay inside another end without waking logging early;
    // restoring it on a throw keeps the logger from staying quiet.
    const bool was = replaying_;
    replaying_ = true;
    try {
        f();
    } catch (...) {
        replaying_ = was;
        throw;
    }
    replaying_ = was;
}

void LayerLogging::OnActionHappened(const Actions::ActionEventArgs& args) {
    if (HasHandler()) {
        happened_.Raise(this, args);
    } else if (args.GetAction()) {
        args.GetAction()->Dispose();
    }
}

void LayerLogging::Happen(std::shared_ptr<Actions::IAction> action) {
    OnActionHappened(Actions::ActionEventArgs(std::move(action)));
}

std::unique_ptr<ILayer> LayerBuilder::CreateLayer() const {
    std::unique_ptr<ILayer> layer = NewLayer();
    layer->UnsafeInitContents();
    return layer;
}

}  // namespace Corvanta::Diagrams::Layers
