/*
 * Switches the adapter tree on and off between two entry events. The active flag is true while the
 * root starts and stops, so Entry() answers throughout. Repeated calls to either switch do
 * nothing.
 */
#include "basis/names/adapters/AdapterServer.h"

namespace Corvanta::Names::Adapters {

AdapterServer::SubAdapter::SubAdapter(AdapterServer& server)
    : Adapter(server, *server.entry_, server.names_) {}

INameCollection* AdapterServer::SubAdapter::GetSubnames() const {
    return Server()->Names();
}

AdapterServer::AdapterServer(INameSpace& entry)
    : entry_(&static_cast<INamed&>(entry)), names_(entry.Subnames()) {
    root_ = std::make_shared<SubAdapter>(*this);
}

AdapterServer::AdapterServer(INamed& entry, INameCollection* names)
    : entry_(&entry), names_(names) {
    root_ = std::make_shared<SubAdapter>(*this);
}

// An exception leaving a destructor would end the program, so one thrown during deactivation is
// swallowed.
AdapterServer::~AdapterServer() {
    try {
        Deactivate();
    } catch (...) {
    }
}

void AdapterServer::Activate() {
    if (active_) return;
    entryChanging_.Raise(this);
    active_ = true;
    root_->Start();
    entryChanged_.Raise(this);
}

void AdapterServer::Deactivate() {
    if (!active_) return;
    // Raised while still active, so navigators can find the root and unregister before it stops.
    entryChanging_.Raise(this);
    root_->Stop();
    active_ = false;
    entryChanged_.Raise(this);
}

}  // namespace Corvanta::Names::Adapters
