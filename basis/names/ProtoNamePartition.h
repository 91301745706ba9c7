#pragma once
// An unlogged, editable copy of a name partition for a dialog.  It is bound
// to a source partition whose state it copies in, follows the source's
// changes while it is untouched, records that the user changed it, and on
// request applies its state to the source (which logs it, if it logs) or
// throws its edits away.
//
// While the copy holds edits, a change of the source is not followed: the
// copy is marked out of date instead (the change may come in the middle of
// the source's step or of an undo, where nothing may fail), and its editor
// can offer to reload it with MakeUnmodified.
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/NamePartition.h"

namespace Corvanta::Names {

class ProtoNamePartition : public NamePartition {
public:
    explicit ProtoNamePartition(INamed* root) : NamePartition(root) {}
    ~ProtoNamePartition() override;

    NamePartition* SyncNamePartition() const noexcept { return sync_; }
    // Binds the copy and copies the source's state in; a source over another
    // root fails with an argument error.  Null unbinds and empties the copy.
    void SetSyncNamePartition(NamePartition* partition);
    // Applies the edits to the bound partition (nothing when unmodified).
    void Synchronize();
    // Applies the state to the target, whether modified or not, and binds
    // it; a null target or the copy itself fails with an argument error.
    void Synchronize(NamePartition* target);
    // Discards the edits: the bound partition's state is copied in again
    // (or the copy is emptied when unbound).
    void MakeUnmodified();

    bool Modified() const noexcept { return modified_; }
    // The bound partition changed while the copy held edits.
    bool IsOutOfDate() const noexcept { return outOfDate_; }

    Base::Subscription SyncNamePartitionChanging(Handler h) {
        return syncChanging_.Subscribe(std::move(h));
    }
    Base::Subscription SyncNamePartitionChanged(Handler h) {
        return syncChanged_.Subscribe(std::move(h));
    }
    Base::Subscription ModifiedChanged(Handler h) {
        return modifiedChanged_.Subscribe(std::move(h));
    }
    Base::Subscription OutOfDateChanged(Handler h) {
        return outOfDateChanged_.Subscribe(std::move(h));
    }

protected:
    // The nearest partition of the chain of bound partitions that is not a
    // copy decides; true at the end of the chain.
    bool IsInteractive() const override;
    void RaiseName(PartitionEvent step, const NameEventArgs& e) override;
    void RaiseSubname(PartitionEvent step, const SubnameEventArgs& e) override;
    void RaiseSubrange(PartitionEvent step, const SubnameRangeEventArgs& e) override;

private:
    void AssertSynchronizable(NamePartition* partition) const;
    void MakeSynchronizable();
    void UnmakeSynchronizable();
    // Event codes: 0 to 7 name events, 8 to 15 subname events, 16 to 23
    // subrange events.
    void ReplicateNameAction(int code, const NameEventArgs& e);
    void ReplicateSubnameAction(int code, const SubnameEventArgs& e);
    void ReplicateSubrangeAction(int code, const SubnameRangeEventArgs& e);
    void FireNameAction(int code, const NameEventArgs& e);
    void FireSubnameAction(int code, const SubnameEventArgs& e);
    void FireSubrangeAction(int code, const SubnameRangeEventArgs& e);
    // Whether an event of the bound partition is copied; false, with the
    // copy marked out of date, while the copy holds edits.
    bool Follows();
    void CheckModified();
    void ClearModified();
    void SetOutOfDate(bool value);

    struct Depth {
        explicit Depth(int& d) : d_(d) { ++d_; }
        ~Depth() { --d_; }
        int& d_;
    };

    bool modified_ = false;
    bool outOfDate_ = false;
    NamePartition* sync_ = nullptr;
    int replication_ = 0;
    Base::Event<void*> syncChanging_, syncChanged_, modifiedChanged_, outOfDateChanged_;
    std::vector<Base::Subscription> handlers_;
};

}  // namespace Corvanta::Names
