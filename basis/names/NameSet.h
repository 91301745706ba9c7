#pragma once
// An observable set of named items without positions, in which every name is
// unique.  A duplicate is not refused: it is given the next free number of
// its name family (a second Tank becomes Tank 2).  Items are kept grouped by
// family so that a name and the next free number are found quickly.  The set
// changes only by ranges; it takes part in its items' renames and refuses a
// name that another of its items has.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/NameChannels.h"

namespace Corvanta::Names {

class INameSet : public INameCollection {
public:
    virtual bool Contains(const Name& name) const = 0;

    virtual Base::Subscription NameAdded(
        NameEventHandler handler,
        NamePostEventChannel::Group group = NamePostEventChannel::Group::Ordinary) = 0;
    virtual Base::Subscription NameRemoved(
        NameEventHandler handler,
        NamePreEventChannel::Group group = NamePreEventChannel::Group::Ordinary) = 0;
    virtual Base::Subscription RangeAdded(
        NameRangeEventHandler handler,
        NameRangePostEventChannel::Group group = NameRangePostEventChannel::Group::Ordinary) = 0;
    virtual Base::Subscription RangeRemoved(
        NameRangeEventHandler handler,
        NameRangePreEventChannel::Group group = NameRangePreEventChannel::Group::Ordinary) = 0;
    virtual Base::Subscription NameProbing(NameProbeHandler handler) = 0;
    virtual Base::Subscription NameChanging(NameChangeHandler handler) = 0;
    virtual Base::Subscription NameChanged(NameChangeHandler handler) = 0;
};

class NameSet : public INameSet {
public:
    // The items of one name family by number, with a cached largest number
    // (-1: to be recomputed).
    class NameSector {
    public:
        std::int64_t MaxIndex() const;
        // A number that is there already fails with an argument error.
        void Add(std::int64_t index, std::shared_ptr<INamed> item);
        // Nothing when the number is absent.
        void Remove(std::int64_t index);
        const std::shared_ptr<INamed>* Find(std::int64_t index) const;
        bool Empty() const noexcept { return items_.empty(); }
        const std::map<std::int64_t, std::shared_ptr<INamed>>& Items() const noexcept {
            return items_;
        }

    private:
        std::map<std::int64_t, std::shared_ptr<INamed>> items_;
        mutable std::int64_t max_ = 0;
    };

    // Families in the current culture's order of their encoded bases.  Keys
    // that collate as equal but differ stay apart: ties go by the ordinal
    // order, so two different families never share a sector.
    struct FamilyOrder {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    NameSet() = default;
    NameSet(const NameSet&) = delete;
    NameSet& operator=(const NameSet&) = delete;
    ~NameSet() override;

    std::size_t Count() const override { return count_; }
    std::shared_ptr<INamed> Find(const Name& name) const override;
    bool Contains(const Name& name) const override { return Find(name) != nullptr; }
    // By family order, then by number.
    std::vector<std::shared_ptr<INamed>> Items() const override;
    // Made at the first walk after a change and dropped at the next change,
    // so a removed item is not kept alive by the set.
    std::shared_ptr<const std::vector<std::shared_ptr<INamed>>> ItemsSnapshot() const override;

    // Registers each item in order, renaming a duplicate to the next free
    // number of its family, then announces the range.  When an item refuses
    // that rename, the items of this call registered so far are taken out
    // again and an invalid-operation error is raised: nothing is announced.
    void AddRange(const std::vector<std::shared_ptr<INamed>>& items);
    // Unregisters each item in order, then announces the range.  An item
    // that is not in the set is passed over.
    void RemoveRange(const std::vector<std::shared_ptr<INamed>>& items);

    Base::Subscription NameAdded(
        NameEventHandler handler,
        NamePostEventChannel::Group group = NamePostEventChannel::Group::Ordinary) override {
        return added_.Subscribe(std::move(handler), group);
    }
    Base::Subscription NameRemoved(
        NameEventHandler handler,
        NamePreEventChannel::Group group = NamePreEventChannel::Group::Ordinary) override {
        return removed_.Subscribe(std::move(handler), group);
    }
    Base::Subscription RangeAdded(NameRangeEventHandler handler,
                                  NameRangePostEventChannel::Group group =
                                      NameRangePostEventChannel::Group::Ordinary) override {
        return rangeAdded_.Subscribe(std::move(handler), group);
    }
    Base::Subscription RangeRemoved(NameRangeEventHandler handler,
                                    NameRangePreEventChannel::Group group =
                                        NameRangePreEventChannel::Group::Ordinary) override {
        return rangeRemoved_.Subscribe(std::move(handler), group);
    }
    Base::Subscription NameProbing(NameProbeHandler h) override {
        return probing_.Subscribe(std::move(h));
    }
    Base::Subscription NameChanging(NameChangeHandler h) override {
        return changing_.Subscribe(std::move(h));
    }
    Base::Subscription NameChanged(NameChangeHandler h) override {
        return changed_.Subscribe(std::move(h));
    }

protected:
    // The sender of a set's events is the set itself (NameSet*).
    virtual void OnNameProbing(NameProbeArgs& e) { probing_.Raise(this, e); }

private:
    using Sectors = std::map<std::string, NameSector, FamilyOrder>;
    struct ItemSubscriptions {
        Base::Subscription probing, changing, changed;
    };

    void Register(const std::shared_ptr<INamed>& item);
    // False when the item is not the one filed under its name.
    bool Unregister(const std::shared_ptr<INamed>& item);
    void Subscribe(INamed* item);
    void Refile(INamed* item, const Name& oldName, const Name& newName);

    Sectors sectors_;
    mutable std::shared_ptr<const std::vector<std::shared_ptr<INamed>>> snapshot_;
    std::size_t count_ = 0;
    Base::Event<void*, NameProbeArgs&> probing_;
    Base::Event<void*, const NameChangeArgs&> changing_;
    Base::Event<void*, const NameChangeArgs&> changed_;
    NamePostEventChannel added_;
    NamePreEventChannel removed_;
    NameRangePostEventChannel rangeAdded_;
    NameRangePreEventChannel rangeRemoved_;
    // Declared last: the set leaves its items' events before it goes.
    std::unordered_map<const INamed*, ItemSubscriptions> subscriptions_;
};

}  // namespace Corvanta::Names
