#pragma once
// The appearance layers of nodes: small objects of a fixed kind (shape,
// label, picture, curve, polygon, description, and the kinds of the model)
// that a node creates from its factory's builders, writes, reads, copies
// and whose undoable changes it logs.
//
// A layer kind derives MemberLayer<Kind, KindMember>, whose Assign runs the
// change protocol: nothing for an equal value; else the changing hook (the
// changing event, then the logger's LogChanging), the store, the changed
// hook (the logger's LogChange, then the changed event).  Its logger
// derives MemberLogging<KindMember> and makes one PropertyChange action
// (LayerChange.h) per member.  The Unsafe operations assign fields
// directly: no events, no logging.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "basis/actions/IActor.h"
#include "basis/base/Errors.h"
#include "basis/base/Event.h"

namespace Corvanta::Xml {
class XmlReader;
class XmlWriter;
}  // namespace Corvanta::Xml

namespace Corvanta::Diagrams::Layers {

class LayerLogging;

class ILayer {
public:
    virtual ~ILayer() = default;
    // Every value back to the kind's defaults.
    virtual void UnsafeInitContents() = 0;
    // Every value of source, a layer of the same kind (else ArgumentException).
    virtual void UnsafeCopyContents(const ILayer& source) = 0;
    // Reads the layer's element when the reader stands on its start tag and
    // leaves the reader inside it (on its end tag, or on it when empty);
    // otherwise false, touching nothing.
    virtual bool ReadInnerContents(Xml::XmlReader& reader) = 0;
    // The layer's element, or nothing when every value is its default.
    virtual void WriteContents(Xml::XmlWriter& writer) const = 0;
    // The layer's logger, made at the first call.
    virtual LayerLogging& Log() = 0;
};

class Layer : public ILayer {
public:
    Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer() override;

    LayerLogging& Log() final;
    // None until Log is first called: such a layer logs nothing.
    LayerLogging* LoggerOrNull() const noexcept { return logger_.get(); }

protected:
    virtual std::unique_ptr<LayerLogging> CreateLogger() = 0;

    // The source as this layer's own kind, for UnsafeCopyContents.
    template <class L>
    static const L& SameKind(const ILayer& source) {
        const auto* layer = dynamic_cast<const L*>(&source);
        if (layer == nullptr) throw Base::ArgumentException("The layers must be of the same kind.");
        return *layer;
    }

private:
    std::unique_ptr<LayerLogging> logger_;
};

// The base of the loggers: hands each action to the ActionHappened handlers
// (the layered node), or disposes it when there is none.
class LayerLogging : public Actions::IActor {
public:
    explicit LayerLogging(ILayer& layer);
    LayerLogging(const LayerLogging&) = delete;
    LayerLogging& operator=(const LayerLogging&) = delete;
    ~LayerLogging() override;

    Base::Subscription ActionHappened(Actions::ActionEventHandler handler) override;
    bool HasHandler() const noexcept { return !happened_.IsEmpty(); }

    ILayer& GetLayer() const noexcept { return *layer_; }
    // True only while one of the logger's actions re-applies a value.
    bool IsReplaying() const noexcept { return replaying_; }
    // Nothing is logged without a handler or while replaying.
    bool IsQuiet() const noexcept { return replaying_ || !HasHandler(); }

    // Runs f as a replay: the setters it calls log nothing.
    void Replay(const std::function<void()>& f);
    // Expires with the logger; actions hold it weakly and re-apply nothing
    // once their layer has gone.
    std::weak_ptr<void> Life() const noexcept { return life_; }

    // Raises ActionHappened with the args (sender: this logger), or disposes
    // their action when nobody listens.
    virtual void OnActionHappened(const Actions::ActionEventArgs& args);
    void Happen(std::shared_ptr<Actions::IAction> action);

private:
    ILayer* layer_;
    Base::Event<void*, const Actions::ActionEventArgs&> happened_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    bool replaying_ = false;
};

// A logger of a kind whose changes name a member of M.
template <class M>
class MemberLogging : public LayerLogging {
public:
    // unknownText: the kind's message for a member it does not know, such as
    // "Invalid curve layer member: ".
    MemberLogging(ILayer& layer, std::string unknownText)
        : LayerLogging(layer), unknownText_(std::move(unknownText)) {}

    // The member's change action with the current value as its old value.
    virtual void LogChanging(M member) {
        if (!IsQuiet()) Happen(Capture(member, false));
    }
    // The same with the current value as its new value.
    virtual void LogChange(M member) {
        if (!IsQuiet()) Happen(Capture(member, true));
    }

protected:
    // The member's action holding the current value as old (or new) value;
    // Unknown(member) for a member the kind does not know.
    virtual std::shared_ptr<Actions::IAction> Capture(M member, bool isNew) = 0;

    [[noreturn]] void Unknown(M member) const {
        throw Base::ArgumentException(unknownText_ +
                                      std::to_string(static_cast<std::int64_t>(member)));
    }

private:
    std::string unknownText_;
};

// A layer whose properties follow the change protocol, with its two events
// (layer, member).  Self is the layer class that derives it.
template <class Self, class M>
class MemberLayer : public Layer {
public:
    using Member = M;
    using Listener = std::function<void(Self&, M)>;
    using ChangeEvent = Base::Event<Self&, M>;

    // The hooks; node classes that change several fields at once call them
    // around the change.
    virtual void OnChanging(M member) {
        changing_.Raise(static_cast<Self&>(*this), member);
        if (auto* logger = LoggerOrNull()) static_cast<MemberLogging<M>*>(logger)->LogChanging(member);
    }
    virtual void OnChanged(M member) {
        if (auto* logger = LoggerOrNull()) static_cast<MemberLogging<M>*>(logger)->LogChange(member);
        changed_.Raise(static_cast<Self&>(*this), member);
    }

protected:
    ChangeEvent& ChangingEvent() noexcept { return changing_; }
    ChangeEvent& ChangedEvent() noexcept { return changed_; }

    // The change protocol: same(field, value) means no change.  Shared
    // values (colours, styles, fonts, pictures, polylines) compare by
    // identity, as std::equal_to does for shared pointers.
    template <class T, class Same = std::equal_to<>>
    bool Assign(T& field, T value, M member, Same same = {}) {
        if (same(field, value)) return false;
        OnChanging(member);
        field = std::move(value);
        OnChanged(member);
        return true;
    }

private:
    ChangeEvent changing_;
    ChangeEvent changed_;
};

class ILayerBuilder {
public:
    virtual ~ILayerBuilder() = default;
    // A new layer holding the kind's defaults.
    virtual std::unique_ptr<ILayer> CreateLayer() const = 0;
};

// Constructs the layer, then initialises it: the defaults are virtual, and
// a constructor cannot reach a subclass's overrides.
class LayerBuilder : public ILayerBuilder {
public:
    std::unique_ptr<ILayer> CreateLayer() const final;

protected:
    virtual std::unique_ptr<ILayer> NewLayer() const = 0;
};

// The builder of layer class L, one shared stateless object.
template <class L>
class LayerBuilderOf : public LayerBuilder {
public:
    static const LayerBuilderOf& Instance() {
        static const LayerBuilderOf builder;
        return builder;
    }

protected:
    std::unique_ptr<ILayer> NewLayer() const override { return std::make_unique<L>(); }
};

}  // namespace Corvanta::Diagrams::Layers
