#pragma once
// A tree of QTreeWidgetItems kept in step with the names of an adapter
// server: one item per adapter, following additions, removals, moves and
// renames.  The navigator keeps its item in the adapter's context under the
// navigator as key, so one adapter tree feeds several navigators, and maps
// items back to their adapters through a side table.
//
// The entry item (the root name space's) is not placed anywhere: a host
// subscribes EntryChanging, where it takes the entry item out of its tree,
// and EntryChanged, where it puts the new one in with ShowEntryIn.
#include <QTreeWidgetItem>

#include <memory>
#include <unordered_map>

#include "basis/names/INamed.h"
#include "basis/names/adapters/AdapterNavigator.h"

class QTreeWidget;

namespace Corvanta::Editors {

class NameNavigator : public Names::Adapters::AdapterNavigator {
public:
    NameNavigator() = default;
    // Forgets its items in the adapters' contexts and deletes the items that
    // no tree owns; hosts clear the server first when they want the hooks.
    ~NameNavigator() override;

    // The entry adapter's item, or none.
    QTreeWidgetItem* EntryItem() const noexcept { return entryItem_; }
    // The item of a named object, or none (no server, no adapter, no item).
    QTreeWidgetItem* GetItem(Names::INamed* named) const;
    // The named object of an item, or none.
    Names::INamed* GetNamed(const QTreeWidgetItem* item) const;
    // The adapter of an item, or none.
    Names::Adapters::Adapter* GetAdapter(const QTreeWidgetItem* item) const;

    // Puts the entry item into the tree's top level (when there is one) and
    // expands the items the navigator expanded while they were not placed.
    void ShowEntryIn(QTreeWidget& tree) const;
    // Takes the entry item out of the tree when it is there.
    void HideEntryFrom(QTreeWidget& tree) const;
    // Forgets every item without touching it, for when the tree that held
    // them is gone; the hooks then find no items.
    void DropItems();

protected:
    void OnEntryChanging() override;
    void OnEntryChanged() override;
    void ReIndex(Names::Adapters::Adapter& adapter, int oldIndex, int newIndex) override;
    void Rename(Names::Adapters::Adapter& adapter, const Names::Name& oldName,
                const Names::Name& newName) override;
    void Initiate(Names::Adapters::Adapter& adapter) override;
    void InitiateRange(Names::Adapters::Adapter& parent,
                       const Names::Adapters::AdapterRange& range) override;
    void Release(Names::Adapters::Adapter& adapter) override;
    void ReleaseRange(Names::Adapters::Adapter& parent,
                      const Names::Adapters::AdapterRange& range) override;
    void Activate(Names::Adapters::Adapter& adapter) override;
    void ActivateRange(Names::Adapters::Adapter& parent,
                       const Names::Adapters::AdapterRange& range) override;
    void Deactivate(Names::Adapters::Adapter& adapter) override;
    void DeactivateRange(Names::Adapters::Adapter& parent,
                         const Names::Adapters::AdapterRange& range) override;

    // A new item's header; the default shows the canonical name.
    virtual void InitItem(QTreeWidgetItem& item, Names::Adapters::Adapter& adapter);
    // A renamed item's header; the default shows the canonical name.
    virtual void RenameItem(QTreeWidgetItem& item, Names::Adapters::Adapter& adapter);

    // The navigator's item of an adapter, or none.
    QTreeWidgetItem* ItemOf(const Names::Adapters::Adapter& adapter) const;
    static void SetHeader(QTreeWidgetItem& item, const Names::INamed* named);

private:
    static void Expand(QTreeWidgetItem& item);

    QTreeWidgetItem* entryItem_ = nullptr;
    std::unordered_map<const QTreeWidgetItem*, std::weak_ptr<Names::Adapters::Adapter>> adapters_;
};

}  // namespace Corvanta::Editors
