/*
 * Keeps an editable list of lines in step with a project's sub-models and later applies the user's
 * edits to them. SetSyncSubdomains fills the lines and subscribes to the collection; from then on
 * project events change the lines silently, while other changes of the lines reach Edited through
 * the list's hooks and set the modified flag. The counter suspension_ tells the two apart: above
 * 0, changes are not taken as edits. Synchronize checks the whole plan first, then stops
 * following, changes the project step by step and follows again.
 */
#include "controls/project/SubdomainProtoCollection.h"

#include <array>
#include <string>
#include <unordered_map>

#include "basis/base/Errors.h"
#include "basis/base/StringTable.h"

namespace Corvanta::Projects {

namespace {

const Base::StringTable& ProtoTexts() {
    static const Base::StringTable table("SubdomainProtoCollection", {
        {"emptyNameText", "The sub-model name must be defined", "Имя подмодели должно быть задано"},
        {"usedNameText", "There is already another sub-model with the same name",
         "Уже есть другая подмодель с таким же именем"},
    });
    return table;
}

// A name that differs from Empty() but has no canonical text counts as undefined too.
bool IsUndefined(const Names::Name& name) {
    return name == Names::Name::Empty() || name.CanonicalText().empty();
}

// Renames and fails when a listener refused the name: the apply checked
// every name it gives beforehand, so a refusal is somebody else's rule.
void Rename(Subdomain& subdomain, const Names::Name& name) {
    subdomain.SetName(name);
    if (!(subdomain.GetName() == name))
        throw Base::InvalidOperationException("The sub-model cannot take the name " +
                                              name.CanonicalText());
}

}  // namespace

void SubdomainProtoItem::SetSubdomain(std::shared_ptr<Subdomain> subdomain) {
    if (subdomain == subdomain_) return;
    subdomain_ = std::move(subdomain);
    subdomainChanged_.Raise(this);
}

void SubdomainProtoItem::SetNamePartition(std::shared_ptr<Names::NamePartition> partition) {
    if (partition == partition_) return;
    partition_ = std::move(partition);
    partitionChanged_.Raise(this);
}

SubdomainProtoCollection::~SubdomainProtoCollection() {
    // The handlers capture this, so their subscriptions go first, while all the members they use
    // still exist.
    following_.clear();
    lines_.clear();
}

std::string SubdomainProtoCollection::EmptyNameText() {
    return ProtoTexts().Text("emptyNameText");
}

std::string SubdomainProtoCollection::UsedNameText() {
    return ProtoTexts().Text("usedNameText");
}

std::shared_ptr<SubdomainProtoItem> SubdomainProtoCollection::Line(int index) const {
    return std::dynamic_pointer_cast<SubdomainProtoItem>(At(index));
}

std::shared_ptr<SubdomainProtoItem> SubdomainProtoCollection::Add(const Names::Name& name) {
    auto line = std::make_shared<SubdomainProtoItem>(name);
    NameList::Add(line);
    return line;
}

std::shared_ptr<SubdomainProtoItem> SubdomainProtoCollection::Insert(int index,
                                                                     const Names::Name& name) {
    return Insert(index, name, nullptr);
}

std::shared_ptr<SubdomainProtoItem> SubdomainProtoCollection::Insert(
    int index, const Names::Name& name, std::shared_ptr<Subdomain> subdomain) {
    auto line = std::make_shared<SubdomainProtoItem>(name, std::move(subdomain));
    NameList::Insert(index, line);
    return line;
}

void SubdomainProtoCollection::SetSyncSubdomains(SubdomainCollection* subdomains) {
    if (subdomains == sync_) return;
    if (sync_) {
        Unfollow();
        builder_.reset();
    }
    {
        // Clearing and filling run the same hooks as the user's edits; the suspension keeps them
        // from setting the modified flag.
        Suspension quiet(suspension_);
        Clear();
    }
    syncChanging_.Raise(this);
    sync_ = subdomains;
    if (sync_) {
        {
            Suspension quiet(suspension_);
            FillLines();
        }
        Follow();
        builder_ = sync_->Builder();
    }
    // Edits made for the previous collection went with its lines, so both marks are reset before
    // the last event tells listeners of the new binding.
    ClearModified();
    SetOutOfDate(false);
    syncChanged_.Raise(this);
}

void SubdomainProtoCollection::FillLines() {
    known_.clear();
    for (int i = 0; i < static_cast<int>(sync_->Count()); ++i) {
        std::shared_ptr<Subdomain> subdomain = sync_->SubdomainAt(i);
        known_.insert(subdomain.get());
        // The project's names are unique already.
        AddUnchecked(std::make_shared<SubdomainProtoItem>(subdomain->GetName(), subdomain));
    }
}

// Each handler asks Mirrors first: the event's index is a position in the project and fits the
// lines only while the copy is unedited. The decrement at the end matches the increment in
// Unfollow, or the initial 1, so the two calls must alternate.
void SubdomainProtoCollection::Follow() {
    following_.push_back(sync_->SubdomainRenamed([this](void*, const SubdomainRenameArgs& e) {
        if (!Mirrors()) return;
        Suspension quiet(suspension_);
        Line(e.Index())->SetName(e.NewName());
    }));
    following_.push_back(sync_->SubdomainMoved([this](void*, const SubdomainMoveArgs& e) {
        if (!Mirrors()) return;
        Suspension quiet(suspension_);
        Move(e.OldIndex(), e.NewIndex());
    }));
    following_.push_back(sync_->SubdomainAdded([this](void*, const SubdomainEventArgs& e) {
        if (!Mirrors()) return;
        Suspension quiet(suspension_);
        known_.insert(e.Subject().get());
        Insert(e.Index(), e.Subject()->GetName(), e.Subject());
    }));
    following_.push_back(sync_->SubdomainRemoved([this](void*, const SubdomainEventArgs& e) {
        if (!Mirrors()) return;
        Suspension quiet(suspension_);
        known_.erase(e.Subject().get());
        RemoveAt(e.Index());
    }));
    --suspension_;
}

void SubdomainProtoCollection::Unfollow() {
    following_.clear();
    ++suspension_;
}

bool SubdomainProtoCollection::Mirrors() {
    if (!modified_) return true;
    SetOutOfDate(true);
    return false;
}

void SubdomainProtoCollection::ResetUnmodified() {
    if (!modified_) return;
    {
        Suspension quiet(suspension_);
        Clear();
        if (sync_) FillLines();
    }
    SetOutOfDate(false);
    ClearModified();
}

void SubdomainProtoCollection::Synchronize() {
    if (!modified_ || !sync_) return;
    SubdomainCollection& project = *sync_;

    // What the apply will do, worked out and checked before anything
    // changes.  A line whose sub-model has left the project meanwhile has
    // nothing to apply to.
    std::vector<std::shared_ptr<SubdomainProtoItem>> lines;
    std::unordered_set<const Subdomain*> kept;
    std::unordered_set<Names::Name> finalNames;
    for (int i = 0; i < static_cast<int>(Count()); ++i) {
        std::shared_ptr<SubdomainProtoItem> line = Line(i);
        const std::shared_ptr<Subdomain>& subdomain = line->GetSubdomain();
        // Such a line is left out entirely, so its name is neither checked nor reserved.
        if (subdomain && project.IndexOf(subdomain.get()) < 0) continue;
        if (IsUndefined(line->GetName())) throw Base::InvalidOperationException(EmptyNameText());
        if (!finalNames.insert(line->GetName()).second)
            throw Base::InvalidOperationException(UsedNameText());
        const auto& partition = line->GetNamePartition();
        // Compared by identity: a partition over another tree is refused even if the names in it
        // are the same.
        if (partition && partition->Root() != static_cast<Names::INamed*>(&builder_->Project()))
            throw Base::ArgumentException("The partitions are over different name trees.");
        if (subdomain && !kept.insert(subdomain.get()).second)
            throw Base::ArgumentException("Two lines stand for the same sub-model.");
        lines.push_back(std::move(line));
    }
    std::unordered_set<Names::Name> projectNames;
    for (const auto& item : project) {
        const Subdomain* subdomain = dynamic_cast<const Subdomain*>(item.get());
        // A sub-model stays when a line keeps it or when the copy never mirrored it. A mirrored
        // one without a line will be removed, so its name is free for a line to take.
        const bool stays = kept.count(subdomain) > 0 || known_.count(subdomain) == 0;
        if (!stays) continue;
        projectNames.insert(item->GetName());
        if (!kept.count(subdomain) && finalNames.count(item->GetName()))
            throw Base::InvalidOperationException(UsedNameText());
    }

    // From here the project's events are caused by this method itself; if followed, they would
    // mark the copy out of date.
    Unfollow();
    try {
        // Drop what has no line any more (deactivated first: the project
        // refuses to let go of an active sub-model).  Sub-models the project
        // gained while the copy was out of date stay, after the lines.
        for (int i = static_cast<int>(project.Count()) - 1; i >= 0; --i) {
            std::shared_ptr<Subdomain> subdomain = project.SubdomainAt(i);
            if (kept.count(subdomain.get()) || !known_.count(subdomain.get())) continue;
            subdomain->Deactivate();
            project.RemoveAt(i);
        }
        // Kept sub-models that change their names first take temporary ones
        // that nobody holds or will hold, so that names may go round.
        std::int64_t next = 1;
        // To swap A and B, the two first become "Sub-Model renaming 1" and "Sub-Model renaming 2"
        // and then B and A; renaming A to B straight away would meet the B still held.
        for (const auto& line : lines) {
            Subdomain* subdomain = line->GetSubdomain().get();
            if (!subdomain || subdomain->GetName() == line->GetName()) continue;
            Names::Name temporary;
            do {
                temporary = Names::Name::FromText("Sub-Model renaming " + std::to_string(next++));
            } while (finalNames.count(temporary) || projectNames.count(temporary));
            Rename(*subdomain, temporary);
        }
        // Before step j the first j positions already match the first j lines, so a new sub-model
        // can be inserted at j and a kept one is found at j or later. With project A, B, C and
        // lines C, D (new), A: B has gone, C moves from 1 to 0, D goes in at 1, and A already
        // stands at 2.
        for (int j = 0; j < static_cast<int>(lines.size()); ++j) {
            SubdomainProtoItem& line = *lines[static_cast<std::size_t>(j)];
            std::shared_ptr<Subdomain> subdomain = line.GetSubdomain();
            const bool made = !subdomain;
            if (made) {
                subdomain = builder_->CreateSubdomain();
                line.SetSubdomain(subdomain);
                // Named before it is inserted, so it enters the project under its final name and
                // not the empty one it was made with.
                Rename(*subdomain, line.GetName());
                project.Insert(j, subdomain);
            } else {
                Rename(*subdomain, line.GetName());
            }
            // The local pointer keeps the edited partition alive while the line lets go of it; it
            // is released only after Copy has run.
            if (std::shared_ptr<Names::NamePartition> edited = line.GetNamePartition()) {
                edited->Copy(subdomain->Partition());
                line.SetNamePartition(nullptr);
                Release(*edited);
            }
            if (!made) {
                const int at = project.IndexOf(subdomain.get());
                if (at != j) project.Move(at, j);
            }
        }
    } catch (...) {
        // Following resumes, which also takes back the increment made by Unfollow. The modified
        // flag stays set, and the steps already done remain in the project.
        Follow();
        throw;
    }
    if (outOfDate_) {
        // Lines without a target go, and the sub-models the project gained
        // meanwhile join: the copy shows the project as it now is.
        Suspension quiet(suspension_);
        Clear();
        FillLines();
    } else {
        // The lines already match the project, so they stay; known_ takes in the sub-models just
        // made and forgets the removed ones.
        known_.clear();
        for (const auto& item : project) known_.insert(dynamic_cast<const Subdomain*>(item.get()));
    }
    Follow();
    SetOutOfDate(false);
    ClearModified();
}

void SubdomainProtoCollection::Release(Names::NamePartition& partition) {
    if (!partition.IsDisposed()) partition.Dispose();
}

void SubdomainProtoCollection::Edited() {
    if (suspension_ != 0 || modified_) return;
    modified_ = true;
    modifiedChanged_.Raise(this);
}

void SubdomainProtoCollection::ClearModified() {
    if (!modified_) return;
    modified_ = false;
    modifiedChanged_.Raise(this);
}

void SubdomainProtoCollection::SetOutOfDate(bool value) {
    if (outOfDate_ == value) return;
    outOfDate_ = value;
    outOfDateChanged_.Raise(this);
}

void SubdomainProtoCollection::OnNameChanged(const Names::IndexedNameChangeArgs& e) {
    NameList::OnNameChanged(e);
    Edited();
}

void SubdomainProtoCollection::OnNameMoved(const Names::IndexedNameMoveArgs& e) {
    NameList::OnNameMoved(e);
    Edited();
}

void SubdomainProtoCollection::OnNameAdded(const Names::IndexedNameEventArgs& e) {
    NameList::OnNameAdded(e);
    if (auto* line = dynamic_cast<SubdomainProtoItem*>(e.Named())) {
        // A line's change of sub-model or partition does not come through the list's hooks, so
        // each line is subscribed to; lines_ holds the subscriptions until OnNameRemoved drops
        // them.
        LineSubscriptions& subs = lines_[line];
        subs.subdomain = line->SubdomainChanged([this](void*) { Edited(); });
        subs.partition = line->NamePartitionChanged([this](void*) { Edited(); });
    }
    Edited();
}

void SubdomainProtoCollection::OnNameRemoved(const Names::IndexedNameEventArgs& e) {
    NameList::OnNameRemoved(e);
    // The line's subscriptions go first, so clearing its sub-model and partition below does not
    // reach Edited; the call at the end reports the removal once.
    lines_.erase(e.Named());
    if (auto* line = dynamic_cast<SubdomainProtoItem*>(e.Named())) {
        line->SetSubdomain(nullptr);
        if (std::shared_ptr<Names::NamePartition> edited = line->GetNamePartition()) {
            line->SetNamePartition(nullptr);
            Release(*edited);
        }
    }
    Edited();
}

}  // namespace Corvanta::Projects
