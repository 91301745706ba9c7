#pragma once
// The tree of a sub-model: the model's names with a three-state box each,
// checked for a selected name, unchecked for one that is not activated and
// mixed for one activated but only partly selected.  A tick only asks the
// partition (select or deactivate); the boxes then follow what the
// partition reports.  While the editor sets boxes itself its re-entry
// counter is above 0, and the box changes this raises are not taken as
// ticks.
//
// The boxes are the items' own check states, without ItemIsUserTristate: a
// click on a mixed box then checks it, which is what ticking means here.
#include <QObject>
#include <QPointer>

#include <vector>

#include "basis/base/Event.h"
#include "basis/names/NamePartition.h"
#include "controls/editors/NameNavigator.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace Corvanta::Editors {

class NamePartitionEditor : public QObject {
    Q_OBJECT
public:
    // The navigator whose items carry a check box beside the name.
    class SubNameNavigator final : public NameNavigator {
    public:
        explicit SubNameNavigator(NamePartitionEditor& editor) : editor_(editor) {}

    protected:
        void InitItem(QTreeWidgetItem& item, Names::Adapters::Adapter& adapter) override;
        void RenameItem(QTreeWidgetItem& item, Names::Adapters::Adapter& adapter) override;

    private:
        NamePartitionEditor& editor_;
    };

    NamePartitionEditor();
    // Takes the tree down while it is there; the tree goes with the editor
    // unless its window has taken it.
    ~NamePartitionEditor() override;

    // The tree the host places in its window; disabled without a partition.
    QTreeWidget* PartitionTree() const noexcept { return tree_; }
    NameNavigator& Navigator() noexcept { return navigator_; }

    Names::NamePartition* NamePartition() const noexcept { return partition_; }
    // The current partition again does nothing.
    void SetNamePartition(Names::NamePartition* partition);
    Names::Adapters::AdapterServer* NameAdapters() const noexcept { return server_; }
    // The current server again does nothing.
    void SetNameAdapters(Names::Adapters::AdapterServer* server);

    int ReentryCount() const noexcept { return reentry_; }
    // Raises the re-entry counter for the life of the returned object.
    class Reentry {
    public:
        explicit Reentry(NamePartitionEditor& editor) : editor_(editor) { ++editor_.reentry_; }
        ~Reentry() { --editor_.reentry_; }
        Reentry(const Reentry&) = delete;
        Reentry& operator=(const Reentry&) = delete;

    private:
        NamePartitionEditor& editor_;
    };

    // The box of a named item: Qt::Checked, Qt::PartiallyChecked (mixed) or
    // Qt::Unchecked; unchecked for a name the tree does not show.
    Qt::CheckState BoxOf(Names::INamed* named) const;

Q_SIGNALS:
    void NamePartitionChanging();
    void NamePartitionChanged();
    void NameAdaptersChanging();
    void NameAdaptersChanged();

private:
    void OnNamePartitionChanging();
    void OnNamePartitionChanged();
    void OnNameAdaptersChanged();
    void SynchTree();
    void SynchNode(Names::INamed* named);
    // Sets the box of the name and of everything below it, stopping where a
    // box already shows the state.
    void FillNode(Names::INamed* named, Qt::CheckState state);
    void SetNode(QTreeWidgetItem* item, Qt::CheckState state);
    void TreeViewItemChecked(QTreeWidgetItem* item);
    void NameIncluded(Names::INamed* named);
    void NameExcluded(Names::INamed* named);
    void NameSelected(Names::INamed* named);
    void NameDeselected(Names::INamed* named);

    SubNameNavigator navigator_;
    QPointer<QTreeWidget> tree_;
    Names::NamePartition* partition_ = nullptr;
    Names::Adapters::AdapterServer* server_ = nullptr;
    int reentry_ = 0;
    std::vector<Base::Subscription> partitionEvents_;
    Base::Subscription entryChanging_, entryChanged_;
};

}  // namespace Corvanta::Editors
