/*
 * Checks when a monitor brings itself up to date with a document table. Setting a table or
 * switching monitoring calls Synch at once, while a selection change in the table only posts a
 * call that runs when the Qt event loop is next processed. CountingMonitor counts the calls, so
 * the tests compare the count before and after processEvents() to tell the two paths apart.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

#include "basis/base/Guarded.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/DocumentTableMonitor.h"

namespace Corvanta::Shell {
namespace {

class CountingMonitor : public DocumentTableMonitor {
public:
    int synchs = 0;
    bool fail = false;

protected:
    void Synch() override {
        // Counted before the throw, so failed calls show up in the count too.
        ++synchs;
        if (fail) throw std::runtime_error("synch failed");
    }
};

TEST(DocumentTableMonitor, ChangingMonitoringSynchronisesAtOnce) {
    CountingMonitor m;
    m.SetIsMonitoring(false);
    EXPECT_EQ(m.synchs, 1);
    // Setting the value it already has is no change, so the count stays at 1.
    m.SetIsMonitoring(false);
    EXPECT_EQ(m.synchs, 1);
    m.SetIsMonitoring(true);
    EXPECT_EQ(m.synchs, 2);
}

TEST(DocumentTableMonitor, ASelectionChangeIsPostedAndOnlyWhileMonitoring) {
    DocumentTable table;
    CountingMonitor m;
    int changing = 0, changed = 0;
    auto s1 = m.DocumentTableChanging.Subscribe([&] { ++changing; });
    auto s2 = m.DocumentTableChanged.Subscribe([&] { ++changed; });
    m.SetDocumentTable(&table);
    EXPECT_EQ(m.synchs, 1);
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);

    table.SelectedElementChanged.Raise();
    EXPECT_EQ(m.synchs, 1);  // not inside the notification
    QCoreApplication::processEvents();
    EXPECT_EQ(m.synchs, 2);

    m.SetIsMonitoring(false);
    // Switching monitoring off has itself synchronised, so the count is taken after it and must
    // then stand still.
    const int off = m.synchs;
    table.SelectedElementChanged.Raise();
    QCoreApplication::processEvents();
    EXPECT_EQ(m.synchs, off);

    m.SetDocumentTable(nullptr);
    m.SetIsMonitoring(true);
    // Monitoring is on again here, so a count that stays put can only come from the table having
    // been let go.
    const int detached = m.synchs;
    table.SelectedElementChanged.Raise();  // no longer followed
    QCoreApplication::processEvents();
    EXPECT_EQ(m.synchs, detached);
}

TEST(DocumentTableMonitor, APostedSynchAfterDisposeDoesNothing) {
    DocumentTable table;
    CountingMonitor m;
    m.SetDocumentTable(&table);
    table.SelectedElementChanged.Raise();
    m.Dispose();
    QCoreApplication::processEvents();
    EXPECT_EQ(m.synchs, 1);
    // A disposed monitor ignores even the direct path, which would otherwise raise the count to 2.
    m.SetIsMonitoring(false);
    EXPECT_EQ(m.synchs, 1);
    EXPECT_FALSE(m.IsAlive());

    auto gone = std::make_unique<CountingMonitor>();
    gone->SetDocumentTable(&table);
    table.SelectedElementChanged.Raise();
    // Destroyed with a call still pending. There is nothing left to count, so the check is that
    // processEvents() does not run into the dead monitor.
    gone.reset();  // the posted call goes with the monitor
    QCoreApplication::processEvents();
}

TEST(DocumentTableMonitor, AFailingSynchIsReportedAndGoesNoFurther) {
    std::vector<std::string> reports;
    // The reports are declared before the scope, whose callback writes to them.
    Base::ErrorReporterScope scope([&](const Base::ErrorReport& r) { reports.push_back(r.Message); });
    DocumentTable table;
    CountingMonitor m;
    m.fail = true;
    m.SetDocumentTable(&table);
    table.SelectedElementChanged.Raise();
    QCoreApplication::processEvents();
    // One failure comes from setting the table and one from the posted call. Neither exception
    // leaves its caller, and the first does not stop the second attempt.
    EXPECT_EQ(m.synchs, 2);
    EXPECT_EQ(reports, (std::vector<std::string>{"synch failed", "synch failed"}));
}

}  // namespace
}  // namespace Corvanta::Shell
