/*
 * Resolves a path of names from a fixed root through a row of agents that hand the item they
 * reached to an agent further on by Activate; Deactivate runs along the same links and releases
 * them. SetPath fills names_, which the agents share, and starts the first agent; after that the
 * agents' event handlers restart the part of the row behind a change. The last agent sets target_,
 * and AnnounceTarget copies it to published_, the value that callers see. activity_ counts nested
 * Inactivate calls and mutes target events, while level_ is above zero during announcements, so
 * that SetPath with a different path fails its check there.
 */
#include "basis/names/NameReference.h"

#include "basis/base/Errors.h"
#include "basis/names/NameList.h"
#include "basis/names/NameSet.h"

namespace Corvanta::Names {

namespace {

[[noreturn]] void ThrowDiscrepancy() {
    throw Base::InvalidOperationException(
        "Discrepancy between the NameChanging and NameChanged event handlers");
}

void Check(bool condition, const char* text) {
    if (!condition) Base::ThrowAssertion(text);
}

}  // namespace

NameReference::NameReference(INamed* root) : root_(root) {}

NameReference::~NameReference() {
    // Leave every watched item's events; announcing is pointless now.
    ++activity_;
    // An agent throws when it is released in the middle of a rename, and an exception that left
    // the destructor would end the program.
    try {
        DeactivateChain();
    } catch (...) {
    }
}

NameReference::NameAgent* NameReference::AgentAt(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= agents_.size()) return nullptr;
    return agents_[static_cast<std::size_t>(position)].get();
}

void NameReference::DeactivateChain() {
    if (!agents_.empty()) agents_.front()->Deactivate();
}

// For n names the chain has n - 1 agents upward, n downward and one for the target, 2n in all.
// With n = 3, positions 0 and 1 go up with levels 1 and 0, positions 2 to 4 go down with levels 0
// to 2, and position 5 is the target agent with level 2. Agents find their neighbours by position,
// so the order of the three parts matters.
void NameReference::BuildChain(std::size_t count) {
    agents_.clear();
    const int n = static_cast<int>(count);
    int position = 0;
    for (int level = n - 2; level >= 0; --level)
        agents_.push_back(std::make_unique<ReverseAgent>(*this, position++, level));
    for (int level = 0; level < n; ++level)
        agents_.push_back(std::make_unique<DirectAgent>(*this, position++, level));
    agents_.push_back(std::make_unique<TargetAgent>(*this, position, n - 1));
}

// An equal path returns without an event. The old chain is released while names_ and path_ still
// hold the old path, so the loss of the old target is announced before the new path is in place.
void NameReference::SetPath(NamePathPtr value) {
    if (NamePath::Equals(value.get(), path_.get())) return;
    Check(!value || value->Count() > 0, "(value == null) || (value.Count > 0)");
    Check(activity_ == 0, "Difference of activity");
    Check(level_ == 0, "Difference of level");
    ++level_;
    OnPathAssigning();
    ++level_;
    OnPathChanging();
    if (!value) {
        DeactivateChain();
    } else if (agents_.size() == 2 * value->Count()) {
        // The layout of the chain depends only on the number of names, so a path of the same
        // length reuses the agents; they read their names from names_ as they need them.
        DeactivateChain();
    } else {
        DeactivateChain();
        BuildChain(value->Count());
    }
    if (!value) {
        for (auto& n : names_) n.reset();
    } else {
        if (names_.size() != value->Count()) names_.assign(value->Count(), std::nullopt);
        for (std::size_t i = 0; i < value->Count(); ++i) names_[i] = (*value)[i];
    }
    path_ = std::move(value);
    if (path_) agents_.front()->Activate(root_);
    OnPathChanged();
    --level_;
    OnPathAssigned();
    --level_;
    Check(level_ == 0, "Difference of level");
}

// Called after an agent has written a new name into names_. It makes a new path object, so whoever
// holds the earlier one keeps it unchanged. The assigning pair of events is left to SetPath.
void NameReference::AnnouncePath() {
    Check(activity_ == 0, "Difference of activity");
    ++level_;
    OnPathChanging();
    std::vector<Name> names;
    names.reserve(names_.size());
    for (const auto& n : names_) names.push_back(n ? *n : Name());
    path_ = std::make_shared<const NamePath>(std::move(names));
    OnPathChanged();
    --level_;
}

// published_ is switched between the two events, so Target() still gives the old item during
// TargetChanging.
void NameReference::AnnounceTarget() {
    Check(activity_ == 0, "Difference of activity");
    ++level_;
    OnTargetChanging();
    published_ = target_;
    OnTargetChanged();
    --level_;
}

void NameReference::Inactivate() {
    // The count goes up before the chain is released, so the target agent clears target_ silently
    // and published_ keeps the old item for the comparison in Reactivate.
    if (activity_++ == 0) DeactivateChain();
}

void NameReference::Reactivate() {
    Check(activity_ > 0, "Difference of activity");
    if (--activity_ != 0) return;
    // A reference without a path has nothing to resolve.
    if (agents_.empty() || !path_) return;
    agents_.front()->Activate(root_);
    // Covers a target lost while inactive: target_ is still null and published_ holds the old
    // item. A target that was found has been announced by its agent already, and the two are
    // equal.
    if (published_ != target_) AnnounceTarget();
}

// ---- DirectAgent

void NameReference::DirectAgent::Activate(INamed* item) {
    // Releases what the former item left behind, further agents included, so that Activate can be
    // called again to resolve anew. An item that is no name space ends the walk here.
    Deactivate();
    auto* space = dynamic_cast<INameSpace*>(item);
    if (!space) return;
    space_ = space;
    spaceNamed_ = item;
    // The space of level 0 was reached from the root and not by a name of the path. From level 1
    // on it is named by names_[level_ - 1]: the agent of level 2 writes a rename of its space to
    // names_[1].
    if (level_ > 0) {
        spaceParent_ = item->NameSpace();
        spaceMoved_ = item->NameSpaceChanged([this](void*, const NameEventArgs&) {
            if (spaceNamed_ && spaceNamed_->NameSpace() != spaceParent_) {
                // The agent before looks its name up again from the item it still watches. When
                // the walk down began at the top item, that agent is idle with a null item and the
                // call does nothing; the reverse agent sees the move itself.
                if (NameAgent* previous = Previous()) previous->Activate(previous->Item());
            }
        });
        spaceRenamed_ = item->NameChanged(
            [this](void*, const NameChangeArgs& e) {
                if (!spaceNamed_ || !reference_->path_) return;
                reference_->names_[static_cast<std::size_t>(level_ - 1)] = e.NewName();
                reference_->AnnouncePath();
            },
            NameChangeChannel::GroupOf(this));
    }
    INameCollection* names = space->Subnames();
    std::shared_ptr<INamed> found;
    if (names && ExpectedName()) found = names->Find(*ExpectedName());
    if (!found) {
        // The collection is watched only while the name is missing. A null collection leaves the
        // agent waiting without subscriptions.
        RegisterOn(names);
        state_ = Waiting;
    } else {
        state_ = State::Found;
        if (NameAgent* next = Next()) next->Activate(found.get());
    }
}

void NameReference::DirectAgent::RegisterOn(INameCollection* names) {
    renames_ = 0;
    if (auto* set = dynamic_cast<INameSet*>(names)) {
        collection_.push_back(
            set->NameAdded([this](void*, const NameEventArgs& e) { Added(e.Named()); }));
        // NameSet announces additions by range, so the single-item event above would not report
        // them.
        collection_.push_back(set->RangeAdded([this](void*, const NameRangeEventArgs& e) {
            for (INamed* item : e.Range()) {
                if (item && IsExpected(item->GetName())) {
                    Added(item);
                    break;
                }
            }
        }));
        collection_.push_back(set->NameChanging(
            [this](void*, const NameChangeArgs& e) { Changing(e.Named(), e.NewName()); }));
        collection_.push_back(
            set->NameChanged([this](void*, const NameChangeArgs& e) { Changed(e.Named()); }));
    } else if (auto* list = dynamic_cast<INameList*>(names)) {
        collection_.push_back(
            list->NameAdded([this](void*, const IndexedNameEventArgs& e) { Added(e.Named()); }));
        collection_.push_back(list->NameChanging(
            [this](void*, const IndexedNameChangeArgs& e) { Changing(e.Named(), e.NewName()); }));
        collection_.push_back(list->NameChanged(
            [this](void*, const IndexedNameChangeArgs& e) { Changed(e.Named()); }));
    }
}

void NameReference::DirectAgent::Unregister() {
    collection_.clear();
    renames_ = 0;
}

void NameReference::DirectAgent::Take(INamed* item) {
    // The agent is out of the collection and marked Found before the next one starts, since that
    // can announce the target and run outside handlers.
    Unregister();
    state_ = State::Found;
    if (NameAgent* next = Next()) next->Activate(item);
}

void NameReference::DirectAgent::Added(INamed* item) {
    if (state_ != Waiting || !item || !IsExpected(item->GetName())) return;
    Take(item);
}

// A handler that a raise under way still calls after the agent left the
// collection has nothing to do.
void NameReference::DirectAgent::Changing(INamed* item, const Name& newName) {
    (void)item;
    if (collection_.empty()) return;
    // Every rename in the collection is counted, whatever the new name: Changing takes renames_
    // from 0 to 1 and Changed back to 0. A second Changing in between, or a Changed without its
    // Changing, throws.
    if (renames_ != 0) ThrowDiscrepancy();
    ++renames_;
    if (state_ == Waiting && IsExpected(newName)) {
        // The item does not bear the name yet, so it is only noted here and taken in Changed.
        state_ = Renaming;
        reference_->SimulateReactivation();
    }
}

void NameReference::DirectAgent::Changed(INamed* item) {
    if (collection_.empty()) return;
    if (renames_ != 1) ThrowDiscrepancy();
    --renames_;
    if (state_ != Renaming) return;
    Take(item);
    reference_->SimulateInactivation(item);
}

void NameReference::DirectAgent::Deactivate() {
    if (state_ == Inactive) {
        spaceRenamed_.Dispose();
        spaceMoved_.Dispose();
        space_ = nullptr;
        spaceNamed_ = nullptr;
        return;
    }
    if (level_ > 0) {
        spaceParent_ = nullptr;
        spaceRenamed_.Dispose();
        spaceMoved_.Dispose();
    }
    if (state_ == State::Found) {
        space_ = nullptr;
        spaceNamed_ = nullptr;
        // Set before the next agent is released, because that may announce the lost target, and a
        // handler that comes back to this agent must find it inactive.
        state_ = Inactive;
        if (NameAgent* next = Next()) next->Deactivate();
    } else if (state_ == Waiting) {
        Unregister();
        space_ = nullptr;
        spaceNamed_ = nullptr;
        state_ = Inactive;
    } else {
        // Only Renaming is left, the time between Changing and Changed. An override of
        // SimulateReactivation must therefore not release the chain by setting another path or
        // calling Inactivate.
        throw Base::InvalidOperationException();
    }
}

// ---- ReverseAgent

void NameReference::ReverseAgent::Activate(INamed* item) {
    Deactivate();
    if (!item) return;
    item_ = item;
    parent_ = item->NameSpace();
    changing_ = item->NameChanging(
        [this](void*, const NameChangeArgs& e) {
            if (state_ == AtTop && !IsExpected(e.OldName()) && IsExpected(e.NewName())) {
                state_ = Renaming;
                reference_->SimulateReactivation();
            }
        },
        NameChangeChannel::GroupOf(this));
    changed_ = item->NameChanged(
        [this](void*, const NameChangeArgs&) {
            if (state_ != Renaming) return;
            state_ = AtTop;
            if (NameAgent* further = Next(2)) further->Activate(item_);
            reference_->SimulateInactivation(item_);
        },
        NameChangeChannel::GroupOf(this));
    moved_ = item->NameSpaceChanged([this](void*, const NameEventArgs&) {
        if (!item_ || item_->NameSpace() == parent_) return;
        parent_ = item_->NameSpace();
        // Stop releases the agents that the old state had started; Start then chooses again, as
        // the item may have gained or lost a parent.
        Stop(Moving);
        Start();
    });
    Start();
}

// With a parent, the next agent gets it and goes on. At level 0 without a parent, the item itself
// may bear the first name; Next(2) then skips the direct agent of level 0, and the one of level 1
// searches this item for the second name. A walk that runs out of parents at a higher level starts
// nothing.
void NameReference::ReverseAgent::Start() {
    if (item_->NameSpace() || level_ != 0) {
        state_ = Passed;
        if (INameSpace* up = item_->NameSpace()) {
            if (NameAgent* next = Next()) next->Activate(up);
        }
    } else {
        state_ = AtTop;
        if (IsExpected(item_->GetName())) {
            if (NameAgent* further = Next(2)) further->Activate(item_);
        }
    }
}

// Releases the neighbour that Start chose, so the old state is read before it is overwritten.
void NameReference::ReverseAgent::Stop(int state) {
    if (state_ == Passed) {
        if (NameAgent* next = Next()) next->Deactivate();
    } else if (state_ == AtTop) {
        if (NameAgent* further = Next(2)) further->Deactivate();
    } else {
        throw Base::InvalidOperationException();
    }
    state_ = state;
}

void NameReference::ReverseAgent::Deactivate() {
    if (state_ == Inactive) return;
    changing_.Dispose();
    changed_.Dispose();
    moved_.Dispose();
    item_ = nullptr;
    parent_ = nullptr;
    Stop(Inactive);
}

// ---- TargetAgent

void NameReference::TargetAgent::Activate(INamed* item) {
    // The same item again keeps its subscriptions and raises no event.
    if (item == item_) return;
    changed_.Dispose();
    moved_.Dispose();
    item_ = item;
    parent_ = item ? item->NameSpace() : nullptr;
    if (item) {
        changed_ = item->NameChanged(
            [this](void*, const NameChangeArgs& e) {
                if (!item_ || !reference_->target_) return;
                reference_->names_[static_cast<std::size_t>(level_)] = e.NewName();
                reference_->AnnouncePath();
            },
            NameChangeChannel::GroupOf(this));
        moved_ = item->NameSpaceChanged([this](void*, const NameEventArgs&) {
            if (!item_ || item_->NameSpace() == parent_) return;
            parent_ = item_->NameSpace();
            // The search by the direct agent first deactivates this one, so the loss of the target
            // is announced before a new one is found.
            if (NameAgent* previous = Previous()) previous->Activate(previous->Item());
        });
    }
    if (item != reference_->target_) {
        reference_->target_ = item;
        if (reference_->activity_ == 0) reference_->AnnounceTarget();
    }
}

void NameReference::TargetAgent::Deactivate() {
    if (!item_) return;
    changed_.Dispose();
    moved_.Dispose();
    item_ = nullptr;
    parent_ = nullptr;
    if (reference_->target_) {
        reference_->target_ = nullptr;
        // SetPath comes here with activity_ at 0 and announces the loss; Inactivate and the
        // destructor have raised it and stay silent.
        if (reference_->activity_ == 0) reference_->AnnounceTarget();
    }
}

}  // namespace Corvanta::Names
