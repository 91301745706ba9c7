#pragma once
// The base of every view that shows the tree of an adapter server.  It
// follows one server at a time, turns the server's activation into one walk
// over the whole adapter tree and every later adapter event into one call of
// a hook, so that a view only implements the hooks.  A view keeps its own
// item for an adapter in the adapter's Context, keyed by the navigator.
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/adapters/Adapter.h"
#include "basis/names/adapters/AdapterServer.h"

namespace Corvanta::Names::Adapters {

class AdapterNavigator {
public:
    AdapterNavigator() = default;
    AdapterNavigator(const AdapterNavigator&) = delete;
    AdapterNavigator& operator=(const AdapterNavigator&) = delete;
    // Leaves the server's events without calling any hook: a view that wants
    // its items torn down sets the server to null first.
    virtual ~AdapterNavigator() = default;

    AdapterServer* GetAdapterServer() const noexcept { return server_; }
    // Tears the view of the old server down and builds that of the new one;
    // the server already followed does nothing.
    void SetAdapterServer(AdapterServer* server);

    void Register(Adapter& adapter);
    void RegisterRange(Adapter& adapter, const AdapterRange& range);
    void Unregister(Adapter& adapter);
    void UnregisterRange(Adapter& adapter, const AdapterRange& range);
    // The adapter's children in reverse index order.
    static AdapterRange SelectAdapters(const Adapter& adapter);

    Base::Subscription AdapterServerChanging(PlainHandler h) {
        return serverChanging_.Subscribe(std::move(h));
    }
    Base::Subscription AdapterServerChanged(PlainHandler h) {
        return serverChanged_.Subscribe(std::move(h));
    }
    Base::Subscription EntryChanging(PlainHandler h) {
        return entryChanging_.Subscribe(std::move(h));
    }
    Base::Subscription EntryChanged(PlainHandler h) {
        return entryChanged_.Subscribe(std::move(h));
    }

protected:
    virtual void OnEntryChanging() { entryChanging_.Raise(this); }
    virtual void OnEntryChanged() { entryChanged_.Raise(this); }
    virtual void ReIndex(Adapter& adapter, int oldIndex, int newIndex) = 0;
    virtual void Rename(Adapter& adapter, const Name& oldName, const Name& newName) = 0;
    virtual void Initiate(Adapter& adapter) = 0;
    virtual void InitiateRange(Adapter& parent, const AdapterRange& range) = 0;
    virtual void Release(Adapter& adapter) = 0;
    virtual void ReleaseRange(Adapter& parent, const AdapterRange& range) = 0;
    virtual void Activate(Adapter& adapter) = 0;
    virtual void ActivateRange(Adapter& parent, const AdapterRange& range) = 0;
    virtual void Deactivate(Adapter& adapter) = 0;
    virtual void DeactivateRange(Adapter& parent, const AdapterRange& range) = 0;

private:
    void ServerEntryChanging();
    void ServerEntryChanged();
    void SubscribeAdapters();
    Adapter* RootAdapter() const;

    AdapterServer* server_ = nullptr;
    Base::Event<void*> serverChanging_, serverChanged_, entryChanging_, entryChanged_;
    Base::Subscription serverEntryChanging_, serverEntryChanged_;
    std::vector<Base::Subscription> adapterEvents_;
};

}  // namespace Corvanta::Names::Adapters
