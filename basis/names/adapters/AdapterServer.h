#pragma once
// An adapter server mirrors a tree of named objects as a tree of adapters,
// one per object below its entry, and re-broadcasts every change of the
// mirrored names as one of its own events, so that a view watches the server
// instead of every name list of a model.  The tree exists only while the
// server is active.
#include <memory>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/adapters/Adapter.h"
#include "basis/names/adapters/AdapterEventArgs.h"

namespace Corvanta::Names::Adapters {

class AdapterServer {
public:
    // The root adapter: it presents the server's names.
    class SubAdapter : public Adapter {
    public:
        explicit SubAdapter(AdapterServer& server);
        INameCollection* GetSubnames() const override;
    };

    // Presents the entry's own subnames, taken once.
    explicit AdapterServer(INameSpace& entry);
    // Presents the given names below the entry.
    AdapterServer(INamed& entry, INameCollection* names);
    AdapterServer(const AdapterServer&) = delete;
    AdapterServer& operator=(const AdapterServer&) = delete;
    // An active server is deactivated first, so that no named object keeps
    // an adapter of it.
    ~AdapterServer();

    void Activate();
    void Deactivate();
    bool IsActive() const noexcept { return active_; }
    // The entry while active, else null.
    INamed* Entry() const noexcept { return active_ ? entry_ : nullptr; }
    INameCollection* Names() const noexcept { return names_; }
    Adapter& Root() const noexcept { return *root_; }

    Base::Subscription EntryChanging(PlainHandler h) {
        return entryChanging_.Subscribe(std::move(h));
    }
    Base::Subscription EntryChanged(PlainHandler h) {
        return entryChanged_.Subscribe(std::move(h));
    }
    Base::Subscription AdapterReIndexed(AdapterReIndexHandler h) {
        return reIndexed_.Subscribe(std::move(h));
    }
    Base::Subscription AdapterProbing(AdapterProbeHandler h) {
        return probing_.Subscribe(std::move(h));
    }
    Base::Subscription AdapterRenaming(AdapterRenameHandler h) {
        return renaming_.Subscribe(std::move(h));
    }
    Base::Subscription AdapterRenamed(AdapterRenameHandler h) {
        return renamed_.Subscribe(std::move(h));
    }
    Base::Subscription AdapterInitiated(AdapterEventHandler h) {
        return initiated_.Subscribe(std::move(h));
    }
    Base::Subscription AdapterReleased(AdapterEventHandler h) {
        return released_.Subscribe(std::move(h));
    }
    Base::Subscription AdapterActivated(AdapterEventHandler h) {
        return activated_.Subscribe(std::move(h));
    }
    Base::Subscription AdapterDeactivated(AdapterEventHandler h) {
        return deactivated_.Subscribe(std::move(h));
    }
    Base::Subscription RangeInitiated(AdapterRangeEventHandler h) {
        return rangeInitiated_.Subscribe(std::move(h));
    }
    Base::Subscription RangeReleased(AdapterRangeEventHandler h) {
        return rangeReleased_.Subscribe(std::move(h));
    }
    Base::Subscription RangeActivated(AdapterRangeEventHandler h) {
        return rangeActivated_.Subscribe(std::move(h));
    }
    Base::Subscription RangeDeactivated(AdapterRangeEventHandler h) {
        return rangeDeactivated_.Subscribe(std::move(h));
    }

private:
    friend class Adapter;

    INamed* entry_;
    INameCollection* names_;
    std::shared_ptr<SubAdapter> root_;
    bool active_ = false;

    Base::Event<void*> entryChanging_, entryChanged_;
    Base::Event<void*, const AdapterReIndexArgs&> reIndexed_;
    Base::Event<void*, AdapterProbeArgs&> probing_;
    Base::Event<void*, const AdapterRenameArgs&> renaming_, renamed_;
    Base::Event<void*, const AdapterEventArgs&> initiated_, released_, activated_, deactivated_;
    Base::Event<void*, const AdapterRangeEventArgs&> rangeInitiated_, rangeReleased_,
        rangeActivated_, rangeDeactivated_;
};

}  // namespace Corvanta::Names::Adapters
