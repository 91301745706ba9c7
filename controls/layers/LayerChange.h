#pragma once
// The change action of one layer property.  A logger makes one when a value
// is about to change (holding the old value) and one when it has changed
// (holding the new value); the undo log merges the second into the first
// through CanInclude and Include.  Undo and Redo re-apply the held value
// through the layer's public setter while the logger replays, so the layer
// raises its events as usual and nothing new is logged.
//
//   using WeightChanging = PropertyChange<CurveLayer, std::int32_t,
//                                         &CurveLayer::Weight, &CurveLayer::SetWeight>;
//
// Merge: UntilCaptured merges a following action of the same class and
// logger only while this one has no new value yet; Always merges whatever
// it holds (a drag's many changes end as one action).
// Empty: BothCaptured when both values were captured and are the same;
// Optional compares the two optionals (two absent values are equal); Raw
// compares the values with an absent one read as V{} (a none picture and
// an uncaptured one are alike).
// Copy turns the layer's value into the held one and back (ClonePolygon
// gives the new value and each undo or redo its own polyline).  A Copy with
// a static Released(value) takes the old value over as it is instead: the
// layer lets that value go right after the capture, so a value nobody edits
// once it has left the layer needs no copy.
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "basis/actions/Action.h"
#include "controls/layers/Layer.h"

namespace Corvanta::Diagrams::Layers {

enum class ChangeMerge { UntilCaptured, Always };
enum class ChangeEmpty { BothCaptured, Optional, Raw };

struct PlainCopy {
    template <class V>
    V operator()(const V& value) const {
        return value;
    }
};

template <class L, class V, auto Get, auto Set, ChangeMerge Merge = ChangeMerge::UntilCaptured,
          ChangeEmpty Empty = ChangeEmpty::BothCaptured, class Same = std::equal_to<>,
          class Copy = PlainCopy>
class PropertyChange final : public Actions::Action {
public:
    using Value = V;

    // The layer's current value as the old value, or as the new one.
    PropertyChange(LayerLogging& logging, bool isNew)
        : logging_(&logging), life_(logging.Life()) {
        const L& layer = static_cast<const L&>(logging.GetLayer());
        const V& value = (layer.*Get)();
        if (isNew)
            new_ = Copy{}(value);
        else if constexpr (requires { Copy::Released(value); })
            old_ = Copy::Released(value);
        else
            old_ = Copy{}(value);
    }

    const std::optional<V>& OldValue() const noexcept { return old_; }
    const std::optional<V>& NewValue() const noexcept { return new_; }

    void Undo() override {
        Action::Undo();
        Apply(old_);
    }
    void Redo() override {
        Action::Redo();
        Apply(new_);
    }
    bool CanInclude(const Actions::IAction& next) const override {
        const auto* other = dynamic_cast<const PropertyChange*>(&next);
        return other != nullptr && other->logging_ == logging_ &&
               (Merge == ChangeMerge::Always || !new_.has_value());
    }
    void Include(Actions::IAction& next) override {
        new_ = static_cast<const PropertyChange&>(next).new_;
    }
    bool IsEmpty() const override {
        const Same same{};
        switch (Empty) {
            case ChangeEmpty::BothCaptured:
                return old_.has_value() && new_.has_value() && same(*old_, *new_);
            case ChangeEmpty::Optional:
                if (!old_.has_value() || !new_.has_value())
                    return old_.has_value() == new_.has_value();
                return same(*old_, *new_);
            case ChangeEmpty::Raw:
                return same(old_.value_or(V{}), new_.value_or(V{}));
        }
        return false;
    }

private:
    void Apply(const std::optional<V>& value) {
        if (!value.has_value() || life_.expired()) return;
        L& layer = static_cast<L&>(logging_->GetLayer());
        logging_->Replay([&] { (layer.*Set)(Copy{}(*value)); });
    }

    LayerLogging* logging_;
    std::weak_ptr<void> life_;
    std::optional<V> old_;
    std::optional<V> new_;
};

}  // namespace Corvanta::Diagrams::Layers
