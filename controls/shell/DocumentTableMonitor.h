#pragma once
// The base of the editors' monitors (the equation editor, the plot editor):
// it watches one document table and, whenever the selected element changes
// while monitoring is on, asks the subclass to synchronise with the table.
// The synchronisation is posted: it runs after the notification that caused
// it has finished, never inside it.
#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>

#include "basis/base/Event.h"

namespace Corvanta::Shell {

class DocumentTable;

class DocumentTableMonitor {
public:
    DocumentTableMonitor();
    virtual ~DocumentTableMonitor();
    DocumentTableMonitor(const DocumentTableMonitor&) = delete;
    DocumentTableMonitor& operator=(const DocumentTableMonitor&) = delete;

    DocumentTable* GetDocumentTable() const { return table_; }
    // A new table (none allowed) is followed at once and synchronised with.
    void SetDocumentTable(DocumentTable* table);

    bool IsMonitoring() const { return monitoring_; }
    // Either way, synchronises at once.
    void SetIsMonitoring(bool monitoring);

    // After this, Synch is never called again, posted calls included.
    void Dispose();
    bool IsAlive() const { return alive_.load(); }

    Base::Event<> DocumentTableChanging;
    Base::Event<> DocumentTableChanged;
    Base::Event<> MonitoringChanging;
    Base::Event<> MonitoringChanged;

protected:
    // Brings the subclass in line with the table's current selection.
    virtual void Synch() = 0;
    virtual void OnDocumentTableChanging();
    virtual void OnDocumentTableChanged();
    // Calls Synch while alive.  A failing Synch is reported (stderr and the
    // installed reporter, through Guarded) and goes no further.
    void SafeSynch();

private:
    void DocumentSelectedElementHandler();

    DocumentTable* table_ = nullptr;
    bool monitoring_ = true;
    std::atomic<bool> alive_{true};
    std::mutex lock_;
    Base::Subscription selection_;
    // Posted synchronisations run on this object, so they are dropped with
    // the monitor.
    std::unique_ptr<QObject> context_;
};

}  // namespace Corvanta::Shell
