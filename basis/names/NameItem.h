#pragma once
// The standard named item: it holds a name and carries out the rename
// protocol, in which a rename is first probed (any listener may refuse it)
// and then announced before and after it happens.
#include <memory>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/NameChannels.h"

namespace Corvanta::Names {

class NameItem : public virtual INamed {
public:
    explicit NameItem(Name name = Name()) : name_(std::move(name)) {}
    NameItem(const NameItem&) = delete;
    NameItem& operator=(const NameItem&) = delete;

    NameContext& Context() override;
    const Name& GetName() const override { return name_; }
    // A name equal to the current one does nothing (the stored text stays);
    // a refused probe leaves the name unchanged without an error.
    void SetName(const Name& name) override;

    Base::Subscription NameProbing(NameProbeHandler handler) override {
        return probing_.Subscribe(std::move(handler));
    }
    Base::Subscription NameChanging(
        NameChangeHandler handler,
        NameChangeChannel::Group group = NameChangeChannel::Group::Other) override {
        return changing_.Subscribe(std::move(handler), group);
    }
    Base::Subscription NameChanged(
        NameChangeHandler handler,
        NameChangeChannel::Group group = NameChangeChannel::Group::Other) override {
        return changed_.Subscribe(std::move(handler), group);
    }

protected:
    // The sender of an item's events is the item as INamed.
    virtual void OnNameChanging(const NameChangeArgs& e) {
        changing_.Invoke(static_cast<INamed*>(this), e);
    }
    virtual void OnNameChanged(const NameChangeArgs& e) {
        changed_.Invoke(static_cast<INamed*>(this), e);
    }

private:
    std::unique_ptr<NameContext> context_;
    Name name_;
    Base::Event<void*, NameProbeArgs&> probing_;
    NameChangeChannel changing_;
    NameChangeChannel changed_;
};

}  // namespace Corvanta::Names
