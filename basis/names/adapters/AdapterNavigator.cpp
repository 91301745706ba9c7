/*
 * Binds a view to a server and turns the adapter tree into ordered hook calls. When the entry
 * appears, the tree is walked first and the adapter events are subscribed after it; when it goes,
 * the events are dropped first and the tree is walked in reverse. Both handlers run on activation
 * and on deactivation, and a null root tells them there is nothing to walk.
 */
#include "basis/names/adapters/AdapterNavigator.h"

#include <algorithm>

namespace Corvanta::Names::Adapters {

void AdapterNavigator::SetAdapterServer(AdapterServer* server) {
    if (server == server_) return;
    if (server_) {
        // Must run while server_ is still the old server, because RootAdapter reads it to find the
        // tree to tear down.
        ServerEntryChanging();
        serverEntryChanging_.Dispose();
        serverEntryChanged_.Dispose();
        serverChanging_.Raise(this);
    }
    server_ = server;
    if (server_) {
        serverEntryChanging_ = server_->EntryChanging([this](void*) { ServerEntryChanging(); });
        serverEntryChanged_ = server_->EntryChanged([this](void*) { ServerEntryChanged(); });
        // A server that is already active raises no event for it now, so its tree is built here.
        ServerEntryChanged();
        serverChanged_.Raise(this);
    }
}

Adapter* AdapterNavigator::RootAdapter() const {
    if (!server_ || !server_->IsActive() || !server_->Entry()) return nullptr;
    return Adapter::ToAdapter(server_, server_->Entry());
}

void AdapterNavigator::ServerEntryChanging() {
    OnEntryChanging();
    if (Adapter* root = RootAdapter()) {
        // Dropped before the walk, so that the server's own teardown, which follows EntryChanging,
        // does not reach the hooks a second time.
        adapterEvents_.clear();
        Unregister(*root);
    }
}

void AdapterNavigator::ServerEntryChanged() {
    if (Adapter* root = RootAdapter()) {
        Register(*root);
        SubscribeAdapters();
    }
    OnEntryChanged();
}

void AdapterNavigator::SubscribeAdapters() {
    AdapterServer& s = *server_;
    adapterEvents_.push_back(s.AdapterReIndexed([this](void*, const AdapterReIndexArgs& e) {
        ReIndex(*e.GetAdapter(), e.OldIndex(), e.NewIndex());
    }));
    adapterEvents_.push_back(s.AdapterRenamed([this](void*, const AdapterRenameArgs& e) {
        Rename(*e.GetAdapter(), e.OldName(), e.NewName());
    }));
    adapterEvents_.push_back(s.AdapterInitiated(
        [this](void*, const AdapterEventArgs& e) { Initiate(*e.GetAdapter()); }));
    adapterEvents_.push_back(
        s.AdapterReleased([this](void*, const AdapterEventArgs& e) { Release(*e.GetAdapter()); }));
    adapterEvents_.push_back(s.AdapterActivated(
        [this](void*, const AdapterEventArgs& e) { Activate(*e.GetAdapter()); }));
    adapterEvents_.push_back(s.AdapterDeactivated(
        [this](void*, const AdapterEventArgs& e) { Deactivate(*e.GetAdapter()); }));
    adapterEvents_.push_back(s.RangeInitiated([this](void*, const AdapterRangeEventArgs& e) {
        InitiateRange(*e.GetAdapter(), e.Range());
    }));
    adapterEvents_.push_back(s.RangeReleased([this](void*, const AdapterRangeEventArgs& e) {
        ReleaseRange(*e.GetAdapter(), e.Range());
    }));
    adapterEvents_.push_back(s.RangeActivated([this](void*, const AdapterRangeEventArgs& e) {
        ActivateRange(*e.GetAdapter(), e.Range());
    }));
    adapterEvents_.push_back(s.RangeDeactivated([this](void*, const AdapterRangeEventArgs& e) {
        DeactivateRange(*e.GetAdapter(), e.Range());
    }));
}

// Parents are initiated before their children and activated after them. For root R with children A
// and B, and C under A: Initiate R, InitiateRange {A, B}, InitiateRange {C}, ActivateRange {C},
// ActivateRange {A, B}, Activate R. B has no children, so its empty level calls no hook.
void AdapterNavigator::Register(Adapter& adapter) {
    Initiate(adapter);
    RegisterRange(adapter, adapter.Subadapters().Items());
    Activate(adapter);
}

void AdapterNavigator::RegisterRange(Adapter& adapter, const AdapterRange& range) {
    if (range.empty()) return;
    InitiateRange(adapter, range);
    // The levels are walked in place: registering only builds the view, so
    // no level changes under the walk, and a copy of every level would cost
    // a vector and a reference count per adapter.
    for (const auto& child : range) RegisterRange(*child, child->Subadapters().Items());
    ActivateRange(adapter, range);
}

void AdapterNavigator::Unregister(Adapter& adapter) {
    Deactivate(adapter);
    UnregisterRange(adapter, SelectAdapters(adapter));
    Release(adapter);
}

void AdapterNavigator::UnregisterRange(Adapter& adapter, const AdapterRange& range) {
    if (range.empty()) return;
    DeactivateRange(adapter, range);
    for (const auto& child : range) UnregisterRange(*child, SelectAdapters(*child));
    ReleaseRange(adapter, range);
}

// The copy's shared pointers keep the adapters alive during the teardown walk. Descending order
// lets a view remove items by index: taking out 2, then 1, then 0 never shifts a position still to
// come.
AdapterRange AdapterNavigator::SelectAdapters(const Adapter& adapter) {
    AdapterRange range = adapter.Subadapters().ToVector();
    std::reverse(range.begin(), range.end());
    return range;
}

}  // namespace Corvanta::Names::Adapters
