/*
 * Implements INamed with plain stored values. SetName replaces the name and tells nobody, because
 * the event methods drop their handlers and return empty subscriptions. TestSpace adds the
 * INameSpace side, with no collection of subnames.
 */
#pragma once
// A bare named item for tests that need a name tree but no rename protocol.
#include <string>

#include "basis/names/INamed.h"

namespace Corvanta::Names::Testing {

class TestNamed : public virtual INamed {
public:
    // The space is kept as a bare pointer: the caller owns it and must keep it alive while the
    // item may be asked for it.
    explicit TestNamed(const std::string& text, INameSpace* space = nullptr)
        : name_(Name::FromText(text)), space_(space) {}
    NameContext& Context() override { return context_; }
    const Name& GetName() const override { return name_; }
    void SetName(const Name& name) override { name_ = name; }
    INameSpace* NameSpace() const override { return space_; }
    Base::Subscription NameProbing(NameProbeHandler) override { return {}; }
    Base::Subscription NameChanging(NameChangeHandler, NameChangeChannel::Group) override {
        return {};
    }
    Base::Subscription NameChanged(NameChangeHandler, NameChangeChannel::Group) override {
        return {};
    }
    Base::Subscription NameSpaceChanged(NameEventHandler) override { return {}; }

private:
    NameContext context_;
    Name name_;
    INameSpace* space_;
};

class TestSpace : public TestNamed, public INameSpace {
public:
    using TestNamed::TestNamed;
    INameCollection* Subnames() override { return nullptr; }
};

}  // namespace Corvanta::Names::Testing
