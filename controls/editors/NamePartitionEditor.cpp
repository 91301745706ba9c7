/*
 * Ties the check boxes of a name tree to a partition in both directions. A user's tick reaches
 * TreeViewItemChecked, which calls the partition; the partition's events come back through the
 * Name... handlers, which set the boxes through SetNode. A new partition or adapter server instead
 * runs SynchTree over the whole model. Both directions share the re-entry counter, which separates
 * the editor's own box changes from the user's, so code that alters items in the tree has to hold
 * a Reentry guard.
 */
#include "controls/editors/NamePartitionEditor.h"

#include <QTreeWidget>

#include "basis/base/Guarded.h"

namespace Corvanta::Editors {

using Names::INamed;
using Names::INameSpace;
using Names::PartitionEvent;

namespace {

// The result is empty for null, for a name that is no name space and for a space without a
// collection. It holds plain pointers, valid only while the model keeps the names.
std::vector<INamed*> SubnamesOf(INamed* named) {
    std::vector<INamed*> result;
    auto* space = dynamic_cast<INameSpace*>(named);
    Names::INameCollection* subnames = space ? space->Subnames() : nullptr;
    if (!subnames) return result;
    for (const auto& s : subnames->Items()) result.push_back(s.get());
    return result;
}

}  // namespace

// Setting a check state is what makes the box appear. No guard is needed, since the item is in no
// tree yet and raises no itemChanged.
void NamePartitionEditor::SubNameNavigator::InitItem(QTreeWidgetItem& item,
                                                     Names::Adapters::Adapter& adapter) {
    item.setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item.setCheckState(0, Qt::Unchecked);
    SetHeader(item, adapter.Named());
}

void NamePartitionEditor::SubNameNavigator::RenameItem(QTreeWidgetItem& item,
                                                       Names::Adapters::Adapter& adapter) {
    // A new text is no tick.
    Reentry guard(editor_);
    // setText raises itemChanged for column 0, the same signal a tick raises; the guard makes
    // TreeViewItemChecked ignore it.
    SetHeader(item, adapter.Named());
}

// The navigator only stores the reference to the editor, so passing it before the other members
// exist does no harm.
NamePartitionEditor::NamePartitionEditor() : navigator_(*this), tree_(new QTreeWidget) {
    tree_->setHeaderHidden(true);
    tree_->setEnabled(false);
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0) Base::Guarded([&] { TreeViewItemChecked(item); });
    });
    // Once the tree is gone its items are too: the navigator must not touch them.
    connect(tree_, &QObject::destroyed, this, [this] { navigator_.DropItems(); });
    // The entry item is taken out, not cleared away: its items are the
    // navigator's until it releases them.
    entryChanging_ = navigator_.EntryChanging([this](void*) {
        if (tree_ && navigator_.EntryItem()) navigator_.HideEntryFrom(*tree_);
    });
    entryChanged_ = navigator_.EntryChanged([this](void*) {
        if (!tree_ || !navigator_.EntryItem()) return;
        // The guard covers both the placing and the expanding, so nothing the tree signals
        // meanwhile reaches the partition.
        Reentry guard(*this);
        navigator_.ShowEntryIn(*tree_);
        for (int i = 0; i < tree_->topLevelItemCount(); ++i) tree_->topLevelItem(i)->setExpanded(true);
    });
}

NamePartitionEditor::~NamePartitionEditor() {
    // The partition's events are cut off first, so none can reach a handler while the tree is
    // being taken down.
    partitionEvents_.clear();
    if (tree_) {
        // Disconnecting comes before the rest so that neither item changes nor the tree's
        // destroyed signal call back. The server is then detached while the tree still exists,
        // which lets the hooks take out and release live items, and only then is the tree deleted.
        tree_->disconnect(this);
        navigator_.SetAdapterServer(nullptr);
        delete tree_.data();
    } else {
        // With the tree gone its items are dangling, so they are forgotten before detaching the
        // server runs the hooks.
        navigator_.DropItems();
        navigator_.SetAdapterServer(nullptr);
    }
}

Qt::CheckState NamePartitionEditor::BoxOf(INamed* named) const {
    QTreeWidgetItem* item = navigator_.GetItem(named);
    return item ? item->checkState(0) : Qt::Unchecked;
}

void NamePartitionEditor::SetNamePartition(Names::NamePartition* partition) {
    if (partition == partition_) return;
    // The old subscriptions end before partition_ changes, because the handlers read partition_
    // and would otherwise mix one partition's event with another's state.
    OnNamePartitionChanging();
    partition_ = partition;
    OnNamePartitionChanged();
}

void NamePartitionEditor::OnNamePartitionChanging() {
    partitionEvents_.clear();
    Q_EMIT NamePartitionChanging();
}

void NamePartitionEditor::OnNamePartitionChanged() {
    if (partition_) {
        using Member = void (NamePartitionEditor::*)(INamed*);
        // Each of the four events is subscribed in three forms, for a name, a subname and a range
        // of subnames, which makes twelve subscriptions. A range is handled name by name.
        const std::pair<PartitionEvent, Member> handlers[] = {
            {PartitionEvent::Included, &NamePartitionEditor::NameIncluded},
            {PartitionEvent::Excluded, &NamePartitionEditor::NameExcluded},
            {PartitionEvent::Selected, &NamePartitionEditor::NameSelected},
            {PartitionEvent::Deselected, &NamePartitionEditor::NameDeselected},
        };
        for (const auto& [event, member] : handlers) {
            partitionEvents_.push_back(partition_->OnName(
                event, [this, member](void*, const Names::NameEventArgs& e) {
                    (this->*member)(e.Named());
                }));
            partitionEvents_.push_back(partition_->OnSubname(
                event, [this, member](void*, const Names::SubnameEventArgs& e) {
                    (this->*member)(e.Named());
                }));
            partitionEvents_.push_back(partition_->OnSubrange(
                event, [this, member](void*, const Names::SubnameRangeEventArgs& e) {
                    for (INamed* n : e.Range()) (this->*member)(n);
                }));
        }
    }
    if (tree_) tree_->setEnabled(partition_ != nullptr);
    SynchTree();
    Q_EMIT NamePartitionChanged();
}

void NamePartitionEditor::SetNameAdapters(Names::Adapters::AdapterServer* server) {
    if (server == server_) return;
    Q_EMIT NameAdaptersChanging();
    server_ = server;
    OnNameAdaptersChanged();
}

void NamePartitionEditor::OnNameAdaptersChanged() {
    // The navigator gets the server first, since SynchTree finds the boxes through the navigator's
    // items.
    navigator_.SetAdapterServer(server_);
    SynchTree();
    Q_EMIT NameAdaptersChanged();
}

void NamePartitionEditor::SynchTree() {
    if (!server_ || !server_->IsActive() || !server_->Entry()) return;
    if (partition_)
        SynchNode(server_->Entry());
    else
        FillNode(server_->Entry(), Qt::Unchecked);
}

// A selected name checks its whole subtree and one not activated unchecks it; only an activated,
// partly selected name is descended into. If the root is activated with child A selected and child
// B not activated, the root turns mixed, A and all below it checked, and B unchecked.
void NamePartitionEditor::SynchNode(INamed* named) {
    std::vector<INamed*> stack{named};
    while (!stack.empty()) {
        INamed* n = stack.back();
        stack.pop_back();
        const auto state = partition_->Contains(n);
        if (state.Selected) {
            FillNode(n, Qt::Checked);
        } else if (!state.Activated) {
            FillNode(n, Qt::Unchecked);
        } else {
            QTreeWidgetItem* item = navigator_.GetItem(n);
            if (!item || item->checkState(0) == Qt::PartiallyChecked) continue;
            SetNode(item, Qt::PartiallyChecked);
            for (INamed* s : SubnamesOf(n)) stack.push_back(s);
        }
    }
}

// The early stop takes a box that already shows the state to speak for everything below it. An
// explicit stack replaces recursion, so depth is no limit.
void NamePartitionEditor::FillNode(INamed* named, Qt::CheckState state) {
    std::vector<INamed*> stack{named};
    while (!stack.empty()) {
        INamed* n = stack.back();
        stack.pop_back();
        QTreeWidgetItem* item = navigator_.GetItem(n);
        if (!item || item->checkState(0) == state) continue;
        SetNode(item, state);
        for (INamed* s : SubnamesOf(n)) stack.push_back(s);
    }
}

// Null is accepted because callers pass GetItem's result straight in. itemChanged is raised inside
// setCheckState, while the guard is still held. Only this one box changes; Qt passes nothing on to
// parents or children.
void NamePartitionEditor::SetNode(QTreeWidgetItem* item, Qt::CheckState state) {
    if (!item) return;
    Reentry guard(*this);
    item->setCheckState(0, state);
}

void NamePartitionEditor::TreeViewItemChecked(QTreeWidgetItem* item) {
    if (reentry_ > 0 || !partition_) return;
    INamed* named = navigator_.GetNamed(item);
    if (!named) return;
    // The guard stays up while the partition reports back. The counter nests: it goes from 0 to 1
    // here, to 2 inside SetNode and back to 1, so the end of an inner guard does not reopen the
    // editor to ticks.
    Reentry guard(*this);
    // The signal comes after the change, so the box already shows what the user asked for.
    // Unticking deactivates the name instead of merely deselecting it, which would leave it mixed.
    switch (item->checkState(0)) {
        case Qt::Checked: partition_->Select(named); break;
        case Qt::Unchecked: partition_->Deactivate(named); break;
        case Qt::PartiallyChecked: break;
    }
}

void NamePartitionEditor::NameIncluded(INamed* named) {
    // The partition is asked because a name may already be selected when it is included; otherwise
    // inclusion alone shows as mixed.
    SetNode(navigator_.GetItem(named),
            partition_->Contains(named).Selected ? Qt::Checked : Qt::PartiallyChecked);
}

void NamePartitionEditor::NameExcluded(INamed* named) {
    SetNode(navigator_.GetItem(named), Qt::Unchecked);
}

void NamePartitionEditor::NameSelected(INamed* named) {
    // A name selected before it is included keeps its box for now; NameIncluded sees the selection
    // later and checks it.
    if (partition_->Contains(named).Included) SetNode(navigator_.GetItem(named), Qt::Checked);
}

// Losing the selection while still included falls back to mixed; the box is cleared only when the
// name is excluded.
void NamePartitionEditor::NameDeselected(INamed* named) {
    if (partition_->Contains(named).Included)
        SetNode(navigator_.GetItem(named), Qt::PartiallyChecked);
}

}  // namespace Corvanta::Editors
