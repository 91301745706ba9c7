/*
 * Passes a table's selection changes on to the subclass's Synch. Table switches and monitoring
 * changes reach it directly, selection changes through a posted call; both routes go through
 * SafeSynch, which checks the alive flag.
 */
#include "controls/shell/DocumentTableMonitor.h"

#include "basis/base/Guarded.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/UiPost.h"

namespace Corvanta::Shell {

DocumentTableMonitor::DocumentTableMonitor() : context_(std::make_unique<QObject>()) {}

DocumentTableMonitor::~DocumentTableMonitor() {
    Dispose();
}

void DocumentTableMonitor::SetDocumentTable(DocumentTable* table) {
    if (table == table_) return;
    // Runs while table_ still holds the old table, so DocumentTableChanging handlers can read it.
    OnDocumentTableChanging();
    table_ = table;
    OnDocumentTableChanged();
}

void DocumentTableMonitor::OnDocumentTableChanging() {
    selection_.Dispose();
    DocumentTableChanging.Raise();
}

void DocumentTableMonitor::OnDocumentTableChanged() {
    if (table_ != nullptr)
        selection_ = table_->SelectedElementChanged.Subscribe([this] { DocumentSelectedElementHandler(); });
    // Reached with a null table or monitoring off too, so Synch must cope with both.
    SafeSynch();
    DocumentTableChanged.Raise();
}

void DocumentTableMonitor::SetIsMonitoring(bool monitoring) {
    if (monitoring == monitoring_) return;
    MonitoringChanging.Raise();
    monitoring_ = monitoring;
    SafeSynch();
    MonitoringChanged.Raise();
}

void DocumentTableMonitor::DocumentSelectedElementHandler() {
    if (!monitoring_ || table_ == nullptr) return;
    Ui::Post(context_.get(), [this] { SafeSynch(); });
}

void DocumentTableMonitor::SafeSynch() {
    // Tested when a posted call runs, not when it is queued, so a Dispose in between still stops
    // it.
    if (!alive_.load()) return;
    Base::Guarded([this] { Synch(); });
}

void DocumentTableMonitor::Dispose() {
    std::lock_guard<std::mutex> hold(lock_);
    alive_.store(false);
}

}  // namespace Corvanta::Shell
