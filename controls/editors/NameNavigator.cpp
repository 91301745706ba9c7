/*
 * Builds one tree item per adapter and moves it through four stages driven by the adapter server.
 * Initiate creates the item outside any tree and links it both ways, through the adapter's context
 * and through adapters_. Activate hangs it under its parent's item, Deactivate takes it out again
 * without deleting it, and Release cuts both links and deletes the item if nothing owns it. The
 * two links have to change together, since lookups from names use the context and lookups from
 * items use the map.
 */
#include "controls/editors/NameNavigator.h"

#include <QTreeWidget>

#include <algorithm>
#include <any>
#include <vector>

namespace Corvanta::Editors {

using Names::INamed;
using Names::Adapters::Adapter;
using Names::Adapters::AdapterRange;

namespace {

// Items record that they were expanded, since an item that no tree holds
// cannot keep the flag itself.
constexpr int kExpandedRole = Qt::UserRole + 0x4E4E;

// Both tests are needed: a child in a subtree that is not yet placed has a parent but no tree, and
// a top-level item has a tree but no parent.
bool IsOwned(const QTreeWidgetItem* item) { return item->parent() || item->treeWidget(); }

}  // namespace

NameNavigator::~NameNavigator() {
    // An adapter that has already died took its context with it, so only live ones have an entry
    // to erase.
    for (auto& [item, weak] : adapters_)
        if (auto adapter = weak.lock()) adapter->Context().erase(this);
    // Children belong to their parents; only the unplaced tops are ours.
    // They are all found before any is deleted, since a deletion takes the
    // children with it.
    std::vector<const QTreeWidgetItem*> tops;
    for (auto& [item, weak] : adapters_)
        if (!IsOwned(item)) tops.push_back(item);
    for (const QTreeWidgetItem* item : tops) delete item;
}

// The lookup uses find, so asking for an unknown adapter adds no entry to its context. The pointer
// form of any_cast yields null for a value of another type instead of throwing.
QTreeWidgetItem* NameNavigator::ItemOf(const Adapter& adapter) const {
    auto& context = const_cast<Adapter&>(adapter).Context();
    auto it = context.find(this);
    if (it == context.end()) return nullptr;
    auto* item = std::any_cast<QTreeWidgetItem*>(&it->second);
    return item ? *item : nullptr;
}

QTreeWidgetItem* NameNavigator::GetItem(INamed* named) const {
    Adapter* adapter = Adapter::ToAdapter(GetAdapterServer(), named);
    return adapter ? ItemOf(*adapter) : nullptr;
}

// The locked reference ends with the return, so the pointer does not keep the adapter alive;
// callers should use it at once and not store it.
Adapter* NameNavigator::GetAdapter(const QTreeWidgetItem* item) const {
    auto it = adapters_.find(item);
    if (it == adapters_.end()) return nullptr;
    return it->second.lock().get();
}

INamed* NameNavigator::GetNamed(const QTreeWidgetItem* item) const {
    Adapter* adapter = GetAdapter(item);
    return adapter ? adapter->Named() : nullptr;
}

void NameNavigator::SetHeader(QTreeWidgetItem& item, const INamed* named) {
    item.setText(0, named ? QString::fromStdString(named->GetName().CanonicalText()) : QString());
}

void NameNavigator::InitItem(QTreeWidgetItem& item, Adapter& adapter) {
    SetHeader(item, adapter.Named());
}

void NameNavigator::RenameItem(QTreeWidgetItem& item, Adapter& adapter) {
    SetHeader(item, adapter.Named());
}

// setExpanded has no effect on an item outside a tree, so the role keeps the wish until
// ShowEntryIn replays it.
void NameNavigator::Expand(QTreeWidgetItem& item) {
    item.setData(0, kExpandedRole, true);
    item.setExpanded(true);
}

void NameNavigator::ShowEntryIn(QTreeWidget& tree) const {
    if (!entryItem_) return;
    if (entryItem_->treeWidget() != &tree) tree.addTopLevelItem(entryItem_);
    // Depth first, an explicit stack: name trees may be deep.
    std::vector<QTreeWidgetItem*> expand;
    std::vector<QTreeWidgetItem*> stack{entryItem_};
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        if (item->childCount() == 0) continue;
        // A parent is always popped before its descendants, so this list runs from the top down
        // and its reverse reaches children before their parents.
        if (item->data(0, kExpandedRole).toBool()) expand.push_back(item);
        for (int i = 0; i < item->childCount(); ++i) stack.push_back(item->child(i));
    }
    // Deepest first: an item expanded under a collapsed parent is only noted
    // by the view, and each parent then lays out its whole subtree once,
    // where expanding from the top lays the view out again for every level.
    for (auto it = expand.rbegin(); it != expand.rend(); ++it) (*it)->setExpanded(true);
}

// Taking the item out hands it back to the navigator: with no parent and no tree it counts as
// unowned, so Release or the destructor will delete it.
void NameNavigator::HideEntryFrom(QTreeWidget& tree) const {
    if (!entryItem_ || entryItem_->treeWidget() != &tree) return;
    const int index = tree.indexOfTopLevelItem(entryItem_);
    if (index >= 0) tree.takeTopLevelItem(index);
}

// The item pointers serve only as map keys here and are never dereferenced, so this works after
// the items are destroyed. With the context entries erased, ItemOf returns null and later hooks
// return early.
void NameNavigator::DropItems() {
    for (auto& [item, weak] : adapters_)
        if (auto adapter = weak.lock()) adapter->Context().erase(this);
    adapters_.clear();
    entryItem_ = nullptr;
}

// The base call comes first because hosts reacting to the change still need EntryItem() to take
// the old item out of their tree.
void NameNavigator::OnEntryChanging() {
    AdapterNavigator::OnEntryChanging();
    entryItem_ = nullptr;
}

// Here the order is the reverse: the new entry item is looked up before the base call, so that
// EntryItem() already answers when hosts are told.
void NameNavigator::OnEntryChanged() {
    auto* server = GetAdapterServer();
    if (server && server->IsActive() && server->Entry())
        entryItem_ = ItemOf(server->Root());
    AdapterNavigator::OnEntryChanged();
}

// oldIndex must be the item's present position, and newIndex counts after the removal. Moving A
// from 0 to 2 in [A, B, C] leaves [B, C] and then gives [B, C, A].
void NameNavigator::ReIndex(Adapter& adapter, int oldIndex, int newIndex) {
    QTreeWidgetItem* item = ItemOf(adapter);
    if (!item) return;
    // Selection and current item are read before the move, since taking an item out of the tree
    // loses both.
    const bool selected = item->isSelected();
    QTreeWidget* tree = item->treeWidget();
    const bool current = tree && tree->currentItem() == item;
    if (QTreeWidgetItem* parent = item->parent()) {
        parent->takeChild(oldIndex);
        parent->insertChild(newIndex, item);
    } else if (tree) {
        tree->takeTopLevelItem(oldIndex);
        tree->insertTopLevelItem(newIndex, item);
    } else {
        return;
    }
    if (tree && current) tree->setCurrentItem(item);
    if (selected) item->setSelected(true);
}

void NameNavigator::Rename(Adapter& adapter, const Names::Name&, const Names::Name&) {
    if (QTreeWidgetItem* item = ItemOf(adapter)) RenameItem(*item, adapter);
}

void NameNavigator::Initiate(Adapter& adapter) {
    auto* item = new QTreeWidgetItem;
    InitItem(*item, adapter);
    adapter.Context()[this] = item;
    // The weak reference keeps the map from prolonging the adapter's life. It requires the adapter
    // to be held by a shared_ptr already, otherwise the stored reference is empty.
    adapters_[item] = adapter.weak_from_this();
}

void NameNavigator::InitiateRange(Adapter&, const AdapterRange& range) {
    for (const auto& a : range) Initiate(*a);
}

void NameNavigator::Release(Adapter& adapter) {
    // The item must be fetched before the context entry is erased, because ItemOf reads that
    // entry.
    QTreeWidgetItem* item = ItemOf(adapter);
    adapter.Context().erase(this);
    if (!item) return;
    adapters_.erase(item);
    if (item == entryItem_) entryItem_ = nullptr;
    // An item still in a tree or under a parent is left to that owner; deleting is for those that
    // were detached or never placed.
    if (!IsOwned(item)) delete item;
}

void NameNavigator::ReleaseRange(Adapter&, const AdapterRange& range) {
    for (const auto& a : range) Release(*a);
}

void NameNavigator::Activate(Adapter& adapter) {
    Adapter* parent = adapter.Parent();
    // The root has no parent adapter; its item is placed by the host.
    if (!parent) return;
    QTreeWidgetItem* item = ItemOf(adapter);
    QTreeWidgetItem* parentItem = ItemOf(*parent);
    if (!item || !parentItem) return;
    // insertChild ignores an index out of range, which would leave the item unplaced. The clamp
    // turns index 5 among 3 children into 3, an append.
    parentItem->insertChild(std::clamp(adapter.Index(), 0, parentItem->childCount()), item);
    Expand(*parentItem);
}

void NameNavigator::ActivateRange(Adapter& parent, const AdapterRange& range) {
    QTreeWidgetItem* parentItem = ItemOf(parent);
    if (!parentItem || range.empty()) return;
    if (parentItem->childCount() > 0) {
        // In ascending index, so that every index is already reachable.
        AdapterRange sorted = range;
        // With children [a, d] and new items y at 1 and x at 2, ascending order gives [a, y, x,
        // d]. Inserting x first would give [a, y, d, x], with x one place too far.
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return a->Index() < b->Index(); });
        for (const auto& a : sorted)
            if (QTreeWidgetItem* item = ItemOf(*a))
                parentItem->insertChild(std::clamp(a->Index(), 0, parentItem->childCount()), item);
    } else {
        // A parent without children takes the whole range in one call, in the order of the range
        // itself.
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(range.size()));
        for (const auto& a : range)
            if (QTreeWidgetItem* item = ItemOf(*a)) items.append(item);
        parentItem->addChildren(items);
    }
    Expand(*parentItem);
}

void NameNavigator::Deactivate(Adapter& adapter) {
    if (!adapter.Parent()) return;
    QTreeWidgetItem* item = ItemOf(adapter);
    if (!item) return;
    if (QTreeWidgetItem* parent = item->parent()) {
        // removeChild detaches without deleting, so the item stays linked to its adapter and can
        // be activated again or released.
        parent->removeChild(item);
    } else if (QTreeWidget* tree = item->treeWidget()) {
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
    }
}

void NameNavigator::DeactivateRange(Adapter& parent, const AdapterRange& range) {
    QTreeWidgetItem* parentItem = ItemOf(parent);
    if (!parentItem) return;
    // Only the counts are compared, so the range must consist of this parent's children.
    // takeChildren leaves the items alive and without a parent, just as the single removals below
    // do.
    if (parentItem->childCount() == static_cast<int>(range.size())) {
        // All of them: one step, not one removal per child.
        parentItem->takeChildren();
        return;
    }
    for (const auto& a : range)
        if (QTreeWidgetItem* item = ItemOf(*a)) parentItem->removeChild(item);
}

}  // namespace Corvanta::Editors
