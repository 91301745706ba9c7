/*
 * Mirrors a tree of named items with a tree of adapters and turns the items' events into events of
 * one server. Register subscribes to an item's subnames and creates their adapters; adding these
 * to subadapters_ registers them in turn, so one Start descends the whole tree. Removal
 * deactivates first and releases afterwards. Each adapter is stored in its item's context under
 * the server pointer, which is how an event finds the adapter of its item. InternalList keeps a
 * level in item order, InternalSet in name order, and both maintain parent_ and index_.
 */
#include "basis/names/adapters/Adapter.h"

#include <algorithm>
#include <any>

#include "basis/base/Errors.h"
#include "basis/names/adapters/AdapterServer.h"

namespace Corvanta::Names::Adapters {

// ---- AdapterCollection

const AdapterPtr& AdapterCollection::operator[](int index) const {
    if (index < 0 || index >= Count()) throw Base::ArgumentOutOfRangeException();
    return (*list_)[static_cast<std::size_t>(index)];
}

// The vector is made at the first call, so a level that receives no adapters can do without one.
AdapterRange& AdapterCollection::List() {
    if (!list_) list_ = std::make_unique<AdapterRange>();
    return *list_;
}

const AdapterRange& AdapterCollection::Dummy() {
    static const AdapterRange dummy;
    return dummy;
}

// ---- Adapter

Adapter::Adapter(AdapterServer& server, INamed& named)
    : Adapter(server, named,
              dynamic_cast<INameSpace*>(&named) ? dynamic_cast<INameSpace&>(named).Subnames()
                                                : nullptr) {}

// The kind of level is chosen here once, while GetSubnames asks the item again at each call. An
// item must therefore keep the same kind of subnames while it has an adapter.
Adapter::Adapter(AdapterServer& server, INamed& named, INameCollection* subnames)
    : named_(&named), server_(&server), subadapters_(CreateCollection(*this, subnames)) {}

Adapter::~Adapter() = default;

const AdapterCollection& Adapter::Subadapters() const noexcept {
    return *subadapters_;
}

INameCollection* Adapter::GetSubnames() const {
    auto* space = dynamic_cast<INameSpace*>(named_);
    return space ? space->Subnames() : nullptr;
}

std::unique_ptr<Adapter::InternalCollection> Adapter::CreateCollection(Adapter& owner,
                                                                       INameCollection* subnames) {
    // Without subnames the level is the base collection, whose changing methods all throw;
    // Register and Unregister return before they reach it. A collection that is both list and set
    // counts as a list, here as in Register.
    if (!subnames) return std::make_unique<InternalCollection>(owner);
    if (dynamic_cast<INameList*>(subnames)) return std::make_unique<InternalList>(owner);
    if (dynamic_cast<INameSet*>(subnames)) return std::make_unique<InternalSet>(owner);
    throw Base::ArgumentException("The subnames are neither a name list nor a name set.");
}

// Null for a null item, for an item without an entry under this server, and for an entry that
// holds another type.
AdapterPtr Adapter::ToAdapterPtr(const AdapterServer* server, INamed* named) {
    if (!named) return nullptr;
    auto& context = named->Context();
    auto it = context.find(server);
    if (it == context.end()) return nullptr;
    const auto* adapter = std::any_cast<AdapterPtr>(&it->second);
    return adapter ? *adapter : nullptr;
}

// The raw pointer does not keep the adapter alive; it is good only while the context entry or
// another owner holds it.
Adapter* Adapter::ToAdapter(const AdapterServer* server, INamed* named) {
    return ToAdapterPtr(server, named).get();
}

void Adapter::AddToContext(const AdapterServer* server, const AdapterPtr& adapter) {
    auto& context = adapter->Named()->Context();
    // The key is the server's address, so adapters of several servers can sit on one item, but a
    // second one of the same server is refused instead of replacing the first.
    if (context.count(server) != 0)
        throw Base::ArgumentException("An item with the same key has already been added.");
    context.emplace(server, adapter);
}

void Adapter::RemoveFromContext(const AdapterServer* server, INamed* named) {
    if (named) named->Context().erase(server);
}

std::vector<INamed*> Adapter::NamedOf(const INameCollection& names) {
    std::vector<INamed*> out;
    for (const auto& item : names.Items()) out.push_back(item.get());
    return out;
}

// Items without an adapter are left out, so the result can be shorter than the input, and
// positions in the two need not match.
AdapterRange Adapter::Retranslate(const AdapterServer* server, const std::vector<INamed*>& named) {
    AdapterRange range;
    range.reserve(named.size());
    for (INamed* item : named)
        if (auto a = ToAdapterPtr(server, item)) range.push_back(std::move(a));
    return range;
}

// Must be called on an adapter owned by a shared pointer. The context entry comes first, because
// the handlers below and those of initiated_ look the adapter up through it.
void Adapter::Start() {
    AddToContext(server_, shared_from_this());
    // A started adapter has no parent level to report its renames, so it listens to the item
    // itself. Adapters further down are served by the subscriptions of their parent.
    entrySubscriptions_.push_back(named_->NameProbing([this](void*, NameProbeArgs& e) {
        bool accepted = e.IsAccepted();
        Probe(named_, accepted, e.OldName(), e.NewName());
        e.SetIsAccepted(accepted);
    }));
    entrySubscriptions_.push_back(named_->NameChanging(
        [this](void*, const NameChangeArgs& e) { Renaming(named_, e.OldName(), e.NewName()); }));
    entrySubscriptions_.push_back(named_->NameChanged(
        [this](void*, const NameChangeArgs& e) { Renamed(named_, e.OldName(), e.NewName()); }));
    server_->initiated_.Raise(server_, AdapterEventArgs(this));
    Activate();
}

void Adapter::Stop() {
    Deactivate();
    entrySubscriptions_.clear();
    // Raised while the context entry still exists, so handlers can get from the item to its
    // adapter.
    server_->released_.Raise(server_, AdapterEventArgs(this));
    RemoveFromContext(server_, named_);
}

AdapterPtr Adapter::Create(INamed* named) {
    auto adapter = std::make_shared<Adapter>(*server_, *named);
    AddToContext(server_, adapter);
    // The adapter is not yet in its parent's level here; ChildAdded places and activates it after
    // this returns.
    server_->initiated_.Raise(server_, AdapterEventArgs(adapter.get()));
    return adapter;
}

void Adapter::Release() {
    // Removing the context entry may drop the last other owner, so this reference keeps the object
    // alive to the end of the method.
    auto self = shared_from_this();
    server_->released_.Raise(server_, AdapterEventArgs(this));
    RemoveFromContext(server_, named_);
}

AdapterRange Adapter::CreateRange(const std::vector<INamed*>& named) {
    AdapterRange range;
    range.reserve(named.size());
    for (INamed* item : named) {
        auto adapter = std::make_shared<Adapter>(*server_, *item);
        AddToContext(server_, adapter);
        range.push_back(std::move(adapter));
    }
    if (range.empty()) return range;
    // InternalSet::AddRange looks for each place only to the right of the one before, so the range
    // must ascend by name. A list level appends instead, which matches the item order only when
    // the level starts out empty.
    if (dynamic_cast<InternalSet*>(subadapters_.get())) {
        std::stable_sort(range.begin(), range.end(), [](const AdapterPtr& a, const AdapterPtr& b) {
            return InternalSet::Ascendant(*a, *b) < 0;
        });
    } else if (subadapters_->Count() != 0) {
        throw Base::InvalidOperationException("A range can be added to an empty list level only.");
    }
    server_->rangeInitiated_.Raise(server_, AdapterRangeEventArgs(this, range));
    return range;
}

AdapterRange Adapter::SelectRange(const std::vector<INamed*>& named) {
    AdapterRange range = Retranslate(server_, named);
    if (range.empty()) return range;
    // As many adapters as the level holds means the whole level. It is returned in reverse, c, b,
    // a for a level a, b, c, so that removal runs from the end.
    if (static_cast<int>(range.size()) == subadapters_->Count()) {
        AdapterRange all = subadapters_->ToVector();
        std::reverse(all.begin(), all.end());
        return all;
    }
    if (!dynamic_cast<InternalSet*>(subadapters_.get()))
        throw Base::InvalidOperationException(
            "Only a whole list level can be taken out as a range.");
    // Descending names mean descending indexes in a set. Taking out indexes 3 and 1 works in that
    // order; with 1 first, the adapter stored as 3 would already have slid to 2.
    std::stable_sort(range.begin(), range.end(), [](const AdapterPtr& a, const AdapterPtr& b) {
        return InternalSet::Descendant(*a, *b) < 0;
    });
    return range;
}

void Adapter::ReleaseRange(const AdapterRange& range) {
    // Handlers run before the entries go, so they can still look up the adapters of the range.
    server_->rangeReleased_.Raise(server_, AdapterRangeEventArgs(this, range));
    for (const auto& adapter : range) RemoveFromContext(server_, adapter->Named());
}

void Adapter::ActivateRange(const AdapterRange& range) {
    // Registering goes down the subtree first. With root, A and B nested in that order, the range
    // event for B comes before the one for A, while the initiated events run from the top down.
    for (const auto& adapter : range) adapter->Register();
    server_->rangeActivated_.Raise(server_, AdapterRangeEventArgs(this, range));
}

void Adapter::DeactivateRange(const AdapterRange& range) {
    // The subtrees below are taken apart first; the event for this level follows when they are
    // empty.
    for (const auto& adapter : range) adapter->Unregister();
    server_->rangeDeactivated_.Raise(server_, AdapterRangeEventArgs(this, range));
}

void Adapter::Activate() {
    Register();
    server_->activated_.Raise(server_, AdapterEventArgs(this));
}

void Adapter::Deactivate() {
    Unregister();
    server_->deactivated_.Raise(server_, AdapterEventArgs(this));
}

void Adapter::Register() {
    INameCollection* names = GetSubnames();
    if (!names) return;
    if (auto* list = dynamic_cast<INameList*>(names))
        SubscribeList(*list);
    else if (auto* set = dynamic_cast<INameSet*>(names))
        SubscribeSet(*set);
    if (names->Count() != 0) subadapters_->AddRange(CreateRange(NamedOf(*names)));
}

void Adapter::Unregister() {
    INameCollection* names = GetSubnames();
    if (!names) return;
    // The subscriptions go before the level is emptied, so changes of the subnames no longer reach
    // this adapter while its children are taken out. The level is still deactivated and released
    // below, from what the item holds now.
    subscriptions_.clear();
    if (names->Count() != 0) {
        AdapterRange range = SelectRange(NamedOf(*names));
        subadapters_->RemoveRange(range);
        ReleaseRange(range);
    }
}

void Adapter::SubscribeList(INameList& list) {
    subscriptions_.push_back(list.NameAdded(
        [this](void*, const IndexedNameEventArgs& e) { ChildAdded(e.Named(), e.Index()); }));
    subscriptions_.push_back(list.NameRemoved(
        [this](void*, const IndexedNameEventArgs& e) { ChildRemoved(e.Named()); }));
    subscriptions_.push_back(list.NameMoved([this](void*, const IndexedNameMoveArgs& e) {
        subadapters_->ReIndex(e.OldIndex(), e.NewIndex());
    }));
    subscriptions_.push_back(list.NameProbing([this](void*, IndexedNameProbeArgs& e) {
        bool accepted = e.IsAccepted();
        Probe(e.Named(), accepted, e.OldName(), e.NewName());
        // Combined with the current state of the arguments, so a refusal made meanwhile is not
        // overwritten.
        e.SetIsAccepted(e.IsAccepted() && accepted);
    }));
    subscriptions_.push_back(list.NameChanging([this](void*, const IndexedNameChangeArgs& e) {
        Renaming(e.Named(), e.OldName(), e.NewName());
    }));
    subscriptions_.push_back(list.NameChanged([this](void*, const IndexedNameChangeArgs& e) {
        Renamed(e.Named(), e.OldName(), e.NewName());
    }));
}

void Adapter::SubscribeSet(INameSet& set) {
    subscriptions_.push_back(
        set.NameAdded([this](void*, const NameEventArgs& e) { ChildAdded(e.Named(), -1); }));
    subscriptions_.push_back(
        set.NameRemoved([this](void*, const NameEventArgs& e) { ChildRemoved(e.Named()); }));
    // A new name can change the place in a set, so this handler moves the adapter; a separate one
    // below raises renamed_. A list level needs no such handler, as its order does not depend on
    // names.
    subscriptions_.push_back(set.NameChanged([this](void*, const NameChangeArgs& e) {
        if (Adapter* a = ToAdapter(server_, e.Named())) subadapters_->ReIndex(*a);
    }));
    subscriptions_.push_back(set.RangeAdded([this](void*, const NameRangeEventArgs& e) {
        subadapters_->AddRange(CreateRange(e.Range()));
    }));
    subscriptions_.push_back(set.RangeRemoved([this](void*, const NameRangeEventArgs& e) {
        // The adapters are looked up and ordered while they are still in the context and the
        // level; ReleaseRange removes the entries last.
        AdapterRange range = SelectRange(e.Range());
        subadapters_->RemoveRange(range);
        ReleaseRange(range);
    }));
    subscriptions_.push_back(set.NameProbing([this](void*, NameProbeArgs& e) {
        bool accepted = e.IsAccepted();
        Probe(e.Named(), accepted, e.OldName(), e.NewName());
        e.SetIsAccepted(accepted);
    }));
    subscriptions_.push_back(set.NameChanging(
        [this](void*, const NameChangeArgs& e) { Renaming(e.Named(), e.OldName(), e.NewName()); }));
    subscriptions_.push_back(set.NameChanged(
        [this](void*, const NameChangeArgs& e) { Renamed(e.Named(), e.OldName(), e.NewName()); }));
}

void Adapter::ChildAdded(INamed* item, int index) {
    AdapterPtr adapter = Create(item);
    // A set passes -1, as its position follows from the name; a list passes the item's index.
    if (index < 0)
        subadapters_->Add(std::move(adapter));
    else
        subadapters_->Insert(index, std::move(adapter));
}

void Adapter::ChildRemoved(INamed* item) {
    Adapter* adapter = ToAdapter(server_, item);
    if (!adapter) return;
    // Remove hands back an owning pointer, so the adapter outlives its slot in the level. It has
    // been deactivated by then, and released_ follows deactivated_.
    AdapterPtr removed = subadapters_->Remove(*adapter);
    removed->Release();
}

void Adapter::Probe(INamed* item, bool& accepted, const Name& oldName, const Name& newName) {
    // A probe refused earlier stays refused, and the server's handlers are not asked.
    if (!accepted) return;
    accepted = OnProbing(ToAdapter(server_, item), oldName, newName);
}

bool Adapter::OnProbing(Adapter* adapter, const Name& oldName, const Name& newName) {
    AdapterProbeArgs args(adapter, oldName, newName);
    server_->probing_.Raise(server_, args);
    return args.IsAccepted();
}

void Adapter::Renaming(INamed* item, const Name& oldName, const Name& newName) {
    server_->renaming_.Raise(server_,
                             AdapterRenameArgs(ToAdapter(server_, item), oldName, newName));
}

void Adapter::Renamed(INamed* item, const Name& oldName, const Name& newName) {
    server_->renamed_.Raise(server_, AdapterRenameArgs(ToAdapter(server_, item), oldName, newName));
}

// ---- InternalCollection

int Adapter::InternalCollection::Add(AdapterPtr) {
    // Reached only on the level of an item without subnames, which cannot take children; the list
    // and set levels have their own versions.
    throw Base::NotSupportedException();
}
void Adapter::InternalCollection::AddRange(const AdapterRange&) {
    throw Base::NotSupportedException();
}
void Adapter::InternalCollection::Insert(int, AdapterPtr) {
    throw Base::NotSupportedException();
}
void Adapter::InternalCollection::ReIndex(Adapter&) {
    throw Base::NotSupportedException();
}
void Adapter::InternalCollection::ReIndex(int, int) {
    throw Base::NotSupportedException();
}
AdapterPtr Adapter::InternalCollection::Remove(Adapter&) {
    throw Base::NotSupportedException();
}
const AdapterRange& Adapter::InternalCollection::RemoveRange(const AdapterRange&) {
    throw Base::NotSupportedException();
}

// ---- InternalList

void Adapter::InternalList::Place(Adapter& adapter, int index) {
    adapter.parent_ = owner_;
    adapter.index_ = index;
}

// Brings index_ back in line with the vector from this position on; a negative start counts as 0.
void Adapter::InternalList::Renumber(int from) {
    auto& list = List();
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < list.size(); ++i)
        list[i]->index_ = static_cast<int>(i);
}

int Adapter::InternalList::Add(AdapterPtr adapter) {
    auto& list = List();
    list.push_back(adapter);
    int index = static_cast<int>(list.size()) - 1;
    // Parent and index are set before activation, because activation raises events whose handlers
    // may read them.
    Place(*adapter, index);
    adapter->Activate();
    return index;
}

void Adapter::InternalList::Insert(int index, AdapterPtr adapter) {
    auto& list = List();
    // An index equal to the size is allowed and appends.
    if (index < 0 || index > static_cast<int>(list.size()))
        throw Base::ArgumentOutOfRangeException();
    list.insert(list.begin() + index, adapter);
    // Only the adapters pushed to the right need new numbers; Place numbers the new one.
    Renumber(index + 1);
    Place(*adapter, index);
    adapter->Activate();
}

AdapterPtr Adapter::InternalList::Remove(Adapter& adapter) {
    // Keeps the adapter alive once its slot is erased, and becomes the result.
    AdapterPtr keep = adapter.shared_from_this();
    // Deactivated while parent and index are still set, so handlers see where it was. The index is
    // read afterwards, and the slot is compared with the adapter before it is erased.
    adapter.Deactivate();
    int index = adapter.index_;
    adapter.parent_ = nullptr;
    adapter.index_ = -1;
    auto& list = List();
    if (index >= 0 && index < static_cast<int>(list.size()) && list[index].get() == &adapter) {
        list.erase(list.begin() + index);
        Renumber(index);
    }
    return keep;
}

void Adapter::InternalList::ReIndex(Adapter&) {}

// The second index is the place after the move. In a, b, c, d a move from 0 to 2 gives b, c, a, d;
// only indexes 0 to 2 are rewritten. Equal indexes return without an event.
void Adapter::InternalList::ReIndex(int from, int to) {
    if (from == to) return;
    auto& list = List();
    const int count = static_cast<int>(list.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        throw Base::ArgumentOutOfRangeException();
    // A copy of the pointer, since the first step of the loop overwrites this slot.
    AdapterPtr moving = list[static_cast<std::size_t>(from)];
    if (from < to) {
        for (int i = from; i < to; ++i) {
            list[static_cast<std::size_t>(i)] = list[static_cast<std::size_t>(i + 1)];
            list[static_cast<std::size_t>(i)]->index_ = i;
        }
    } else {
        for (int i = from; i > to; --i) {
            list[static_cast<std::size_t>(i)] = list[static_cast<std::size_t>(i - 1)];
            list[static_cast<std::size_t>(i)]->index_ = i;
        }
    }
    list[static_cast<std::size_t>(to)] = moving;
    moving->index_ = to;
    Adapter* owner = owner_;
    owner->server_->reIndexed_.Raise(owner->server_, AdapterReIndexArgs(moving.get(), from, to));
}

void Adapter::InternalList::AddRange(const AdapterRange& range) {
    auto& list = List();
    list.reserve(list.size() + range.size());
    for (const auto& adapter : range) {
        list.push_back(adapter);
        Place(*adapter, static_cast<int>(list.size()) - 1);
    }
    // Activation waits until the whole range is placed, so handlers see the complete level and not
    // a part of it.
    owner_->ActivateRange(range);
}

const AdapterRange& Adapter::InternalList::RemoveRange(const AdapterRange& range) {
    owner_->DeactivateRange(range);
    auto& list = List();
    // Equal size is taken to mean the whole level, as in SelectRange, which saves the erasing one
    // by one.
    if (range.size() == list.size()) {
        for (const auto& adapter : range) {
            adapter->parent_ = nullptr;
            adapter->index_ = -1;
        }
        list.clear();
        return range;
    }
    int last = -1;
    // Relies on descending indexes, as SelectRange delivers them: an erase shifts only what lies
    // to its right, so the stored indexes still to come stay right. The last one erased is the
    // lowest. Of five adapters, taking 3 and then 1 leaves last at 1, and renumbering from there
    // gives the two behind it 1 and 2.
    for (const auto& adapter : range) {
        int index = adapter->index_;
        adapter->parent_ = nullptr;
        adapter->index_ = -1;
        if (index >= 0 && index < static_cast<int>(list.size()) &&
            list[static_cast<std::size_t>(index)] == adapter) {
            list.erase(list.begin() + index);
            last = index;
        }
    }
    if (last >= 0) Renumber(last);
    return range;
}

// ---- InternalSet

int Adapter::InternalSet::Ascendant(const Adapter& a, const Adapter& b) {
    return a.Named()->GetName().CompareTo(b.Named()->GetName());
}

// Binary search over lo to hi, both included, for the place to insert. An empty span gives hi + 1,
// so 0 for an empty level. For c in b, d, f: it is not above f; mid is 1 and c is below d, so hi
// becomes 0; mid is 0 and c is above b, so the loop ends and 1 is returned.
int Adapter::InternalSet::InsertIndexOf(const Adapter& adapter, int lo, int hi) const {
    const auto& list = View();
    auto at = [&](int i) -> const Adapter& { return *list[static_cast<std::size_t>(i)]; };
    if (hi < lo) return hi + 1;
    // Tried first because names often arrive in ascending order; an append then costs one
    // comparison.
    if (Ascendant(adapter, at(hi)) >= 1) return hi + 1;
    while (hi >= lo) {
        int mid = (lo + hi + 1) / 2;
        int c = Ascendant(adapter, at(mid));
        // An equal name gives the position of the one found, so the new adapter goes in front of
        // it.
        if (c == 0 || (lo == mid && c < 0)) return mid;
        if (hi == mid && c > 0) break;
        if (c > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return hi + 1;
}

int Adapter::InternalSet::Add(AdapterPtr adapter) {
    int index = InsertIndexOf(*adapter, 0, Count() - 1);
    Insert(index, std::move(adapter));
    return index;
}

void Adapter::InternalSet::AddRange(const AdapterRange& range) {
    auto& list = List();
    const bool held = !list.empty();
    list.reserve(list.size() + range.size());
    int first = -1;
    int previous = -1;
    for (const auto& adapter : range) {
        // Starting behind the previous insert keeps the range's own order, even between equal
        // names. Adding c and g to b, f puts c at 1, then searches from 2 and puts g at 3.
        int lo = previous + 1;
        int index = InsertIndexOf(*adapter, lo, static_cast<int>(list.size()) - 1);
        list.insert(list.begin() + index, adapter);
        Place(*adapter, index);
        if (first < 0) first = index;
        previous = index;
    }
    // Adapters already held have moved right by the number inserted before them: in b, c, f, g the
    // f still says 1 and must become 2. A level that began empty was filled in order and is
    // numbered already.
    if (held && first >= 0) Renumber(first + 1);
    owner_->ActivateRange(range);
}

bool Adapter::InternalSet::IsLeft(const Adapter& adapter) const {
    // The first adapter has no left neighbour, and one outside a level has index -1; both give
    // false.
    int i = adapter.Index();
    return i >= 1 && Ascendant(adapter, *View()[static_cast<std::size_t>(i - 1)]) < 0;
}

bool Adapter::InternalSet::IsRight(const Adapter& adapter) const {
    int i = adapter.Index();
    return i >= 0 && i < Count() - 1 &&
           Ascendant(adapter, *View()[static_cast<std::size_t>(i + 1)]) > 0;
}

// After a rename only this adapter can be out of place, so comparing it with its two neighbours
// tells which way it must go. If it still fits between them, nothing moves and reIndexed_ is not
// raised.
void Adapter::InternalSet::ReIndex(Adapter& adapter) {
    int i = adapter.Index();
    if (i < 0) return;
    // The search covers only the side it moves to and leaves the adapter itself out, since its new
    // name would break the sorted order the search needs.
    if (IsLeft(adapter))
        InternalList::ReIndex(i, InsertIndexOf(adapter, 0, i - 1));
    else if (IsRight(adapter))
        InternalList::ReIndex(i, InsertIndexOf(adapter, i + 1, Count() - 1) - 1);
}

}  // namespace Corvanta::Names::Adapters
