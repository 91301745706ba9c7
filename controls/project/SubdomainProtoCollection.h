#pragma once
// The editable copy of the project's sub-models that the sub-model editor
// works on.  Bound to the project's collection, it holds one line per
// sub-model and follows the collection while it is untouched; the user's
// edits (lines added, removed, moved, renamed, definitions replaced) set
// Modified, and Synchronize applies them to the project in one go, each
// step logged by the objects that perform it, so that the editor's one
// operation around it undoes in one step.
//
// While the copy holds edits, a change of the project's sub-models (an undo
// under way, say) is not followed: the copy keeps the user's lines and is
// marked out of date instead, for nothing may fail inside the project's
// events.  Synchronize then applies what still has a target; ResetUnmodified
// and rebinding clear the mark.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/NameItem.h"
#include "basis/names/NameList.h"
#include "basis/names/NamePartition.h"
#include "controls/project/Subdomain.h"
#include "controls/project/SubdomainCollection.h"

namespace Corvanta::Projects {

// One line of the copy: a name, the project sub-model it stands for (none
// for a sub-model still to be made) and, once the user edited the
// definition, the partition that replaces the sub-model's when applied.
class SubdomainProtoItem : public Names::NameItem {
public:
    using Handler = std::function<void(void* sender)>;

    explicit SubdomainProtoItem(Names::Name name, std::shared_ptr<Subdomain> subdomain = nullptr)
        : NameItem(std::move(name)), subdomain_(std::move(subdomain)) {}

    Names::INameSpace* NameSpace() const override { return nullptr; }
    Base::Subscription NameSpaceChanged(Names::NameEventHandler) override { return {}; }

    const std::shared_ptr<Subdomain>& GetSubdomain() const noexcept { return subdomain_; }
    // Raises SubdomainChanged after a change.
    void SetSubdomain(std::shared_ptr<Subdomain> subdomain);
    const std::shared_ptr<Names::NamePartition>& GetNamePartition() const noexcept {
        return partition_;
    }
    // Raises NamePartitionChanged after a change.
    void SetNamePartition(std::shared_ptr<Names::NamePartition> partition);

    Base::Subscription SubdomainChanged(Handler h) {
        return subdomainChanged_.Subscribe(std::move(h));
    }
    Base::Subscription NamePartitionChanged(Handler h) {
        return partitionChanged_.Subscribe(std::move(h));
    }

private:
    std::shared_ptr<Subdomain> subdomain_;
    std::shared_ptr<Names::NamePartition> partition_;
    Base::Event<void*> subdomainChanged_, partitionChanged_;
};

class SubdomainProtoCollection : public Names::NameList {
public:
    using Handler = std::function<void(void* sender)>;

    SubdomainProtoCollection() = default;
    ~SubdomainProtoCollection() override;

    // The bound collection, or null.  Binding fills the copy from it; the
    // collection must stay alive while it is bound.
    SubdomainCollection* SyncSubdomains() const noexcept { return sync_; }
    void SetSyncSubdomains(SubdomainCollection* subdomains);

    bool Modified() const noexcept { return modified_; }
    // The project's sub-models changed while the copy held edits.
    bool IsOutOfDate() const noexcept { return outOfDate_; }

    // Flags the copy modified, as an edit of a line does (once; nothing
    // while it does not follow a collection).  An editor calls it for the
    // edits it holds itself until it stores them into a line.
    void MarkModified() { Edited(); }
    // Discards the edits: the lines are made again from the bound collection.
    void ResetUnmodified();
    // Applies the edits to the bound collection (nothing when unmodified or
    // unbound).  The lines' names must be defined and unique, and must not
    // be held by a project sub-model that the copy does not know of;
    // otherwise InvalidOperationException, before anything changes.
    // Renames go through temporary names, so that sub-models may swap names.
    void Synchronize();

    // New lines without a sub-model; a name that another line has fails
    // with an argument error.
    std::shared_ptr<SubdomainProtoItem> Add(const Names::Name& name);
    std::shared_ptr<SubdomainProtoItem> Insert(int index, const Names::Name& name);
    std::shared_ptr<SubdomainProtoItem> Insert(int index, const Names::Name& name,
                                               std::shared_ptr<Subdomain> subdomain);
    std::shared_ptr<SubdomainProtoItem> Line(int index) const;

    Base::Subscription SyncSubdomainsChanging(Handler h) {
        return syncChanging_.Subscribe(std::move(h));
    }
    Base::Subscription SyncSubdomainsChanged(Handler h) {
        return syncChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ModifiedChanged(Handler h) {
        return modifiedChanged_.Subscribe(std::move(h));
    }
    Base::Subscription OutOfDateChanged(Handler h) {
        return outOfDateChanged_.Subscribe(std::move(h));
    }

    // The messages of a refused apply, in the user-interface language.
    static std::string EmptyNameText();
    static std::string UsedNameText();

protected:
    void OnNameChanged(const Names::IndexedNameChangeArgs& e) override;
    void OnNameMoved(const Names::IndexedNameMoveArgs& e) override;
    void OnNameAdded(const Names::IndexedNameEventArgs& e) override;
    void OnNameRemoved(const Names::IndexedNameEventArgs& e) override;

private:
    struct Suspension {
        explicit Suspension(int& count) : count_(count) { ++count_; }
        ~Suspension() { --count_; }
        Suspension(const Suspension&) = delete;
        Suspension& operator=(const Suspension&) = delete;
        int& count_;
    };
    struct LineSubscriptions {
        Base::Subscription subdomain, partition;
    };

    void Follow();
    void Unfollow();
    // Lines for every sub-model of the bound collection, which the copy
    // then knows of.
    void FillLines();
    void Edited();
    void ClearModified();
    void SetOutOfDate(bool value);
    // Whether a change of the project is mirrored; marks the copy out of
    // date instead while it holds edits.
    bool Mirrors();
    static void Release(Names::NamePartition& partition);

    SubdomainCollection* sync_ = nullptr;
    std::shared_ptr<SubdomainBuilder> builder_;
    // 0 exactly while the copy is bound and follows its collection.
    int suspension_ = 1;
    bool modified_ = false;
    bool outOfDate_ = false;
    // The project sub-models the copy mirrored: an apply removes those of
    // them that have no line, and leaves alone any the project gained while
    // the copy was out of date.
    std::unordered_set<const Subdomain*> known_;
    std::vector<Base::Subscription> following_;
    std::unordered_map<const Names::INamed*, LineSubscriptions> lines_;
    Base::Event<void*> syncChanging_, syncChanged_, modifiedChanged_, outOfDateChanged_;
};

}  // namespace Corvanta::Projects
