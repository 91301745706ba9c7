/*
 * Keeps a list of named reference parameters in step with one shared entry and one activation
 * count. New items come from the builder and get their name and the list's entry before they are
 * filed, so CheckItem accepts them. The added and removed hooks bring an item's activation in line
 * with the list and start or stop listening to it. A change of entry or activation then runs over
 * a copy of the items.
 */
#include "basis/parameters/ReferenceParameterList.h"

#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"

namespace Corvanta::Parameters {

ReferenceParameterList::ReferenceParameterList(std::shared_ptr<ReferenceParameterBuilder> builder)
    : builder_(builder ? std::move(builder) : std::make_shared<ReferenceParameterBuilder>()) {}

ReferenceParameterList::~ReferenceParameterList() = default;

ReferenceParameter& ReferenceParameterList::AsReference(IParameter& parameter) {
    auto* p = dynamic_cast<ReferenceParameter*>(&parameter);
    if (!p) throw Base::InvalidCastException();
    return *p;
}

void ReferenceParameterList::SetParameterEntry(INamed* entry) {
    if (entry == entry_) return;
    // entry_ takes the new value before the items do, because the handler set up in
    // OnParameterAdded compares an item's entry with entry_ and throws when they differ. The copy
    // below lets handlers alter the list during the loop.
    INamed* old = std::exchange(entry_, entry);
    OnParameterEntryChanging(old, entry);
    for (const auto& item : std::vector<ParameterPtr>(Items()))
        AsReference(*item).SetParameterEntry(entry);
    OnParameterEntryChanged(old, entry);
}

void ReferenceParameterList::SetActivated() {
    // Calls nest: two SetActivated calls raise the count to 2 but reach the items once, and only
    // the second matching UnsetActivated, taking it from 1 to 0, reaches them again.
    if (++activation_ != 1) return;
    for (const auto& item : std::vector<ParameterPtr>(Items())) AsReference(*item).SetActivated();
}

void ReferenceParameterList::UnsetActivated() {
    if (--activation_ != 0) return;
    for (const auto& item : std::vector<ParameterPtr>(Items()))
        AsReference(*item).UnsetActivated();
}

std::shared_ptr<ReferenceParameter> ReferenceParameterList::MakeItem(const NamePathPtr& path) {
    auto item = builder_->CreateParameter();
    item->AssignParameterName(path);
    item->SetParameterEntry(entry_);
    return item;
}

int ReferenceParameterList::Add(NamePathPtr path) {
    return ParameterList::Add(MakeItem(path));
}

void ReferenceParameterList::Insert(int index, NamePathPtr path) {
    // An index equal to Count() is accepted and appends. The range test comes first, so a bad
    // index makes no item.
    if (index < 0 || index > Count()) throw Base::ArgumentOutOfRangeException();
    ParameterList::Insert(index, MakeItem(path));
}

void ReferenceParameterList::Reduce() {
    if (Count() == 0) return;
    StartAction("Reducing the reference parameter list");
    for (const auto& item : std::vector<ParameterPtr>(Items())) {
        auto& p = AsReference(*item);
        p.AssignParameterName(NamePath::Reduce(p.ParameterName(), p.ParameterEntry()));
    }
    CompleteAction();
}

void ReferenceParameterList::Import(const IReferenceParameterList& other) {
    if (other.Count() == 0) return;
    StartAction("Importing the reference parameter list");
    // The copy keeps the loop to the items present at the start when other is this very list,
    // since Add grows it meanwhile. Names are completed with the source item's entry, as the new
    // item carries this list's entry instead.
    for (const auto& item : std::vector<ParameterPtr>(other.Items())) {
        auto& p = AsReference(*item);
        Add(NamePath::Complement(p.ParameterName(), p.ParameterEntry()));
    }
    CompleteAction();
}

void ReferenceParameterList::OnParameterReTargeted(IParameter* parameter, INamed* oldTarget,
                                                   INamed* newTarget) {
    reTargeted_.Raise(Sender(), ParameterReTargetArgs(parameter, oldTarget, newTarget));
}

void ReferenceParameterList::OnParameterEntryChanging(INamed*, INamed*) {}

void ReferenceParameterList::OnParameterEntryChanged(INamed* oldEntry, INamed* newEntry) {
    entryChanged_.Raise(Sender(), ParameterEntryChangeArgs(oldEntry, newEntry));
}

void ReferenceParameterList::CheckItem(const ParameterPtr& parameter) const {
    ParameterList::CheckItem(parameter);
    if (AsReference(*parameter).ParameterEntry() != entry_)
        throw Base::InvalidOperationException();
}

void ReferenceParameterList::OnParameterAdded(const ParameterPtr& parameter, int index) {
    auto& item = AsReference(*parameter);
    // Activation comes before the subscriptions, and removal drops them before deactivating, so a
    // re-targeting raised by either step is not passed on by the list.
    if (IsActivated()) item.SetActivated();
    std::vector<Base::Subscription> group;
    group.push_back(item.ParameterReTargeted([this](void*, const ParameterReTargetArgs& e) {
        OnParameterReTargeted(e.Parameter(), e.OldTarget(), e.NewTarget());
    }));
    group.push_back(
        item.ParameterEntryChanged([this, p = &item](void*, const ParameterEntryChangeArgs&) {
            // An item may not change its entry apart from the list. SetParameterEntry passes this
            // test because it has already stored the same entry.
            if (p->ParameterEntry() != entry_)
                throw Base::InvalidOperationException();
        }));
    follow_.Add(parameter.get(), std::move(group));
    ParameterList::OnParameterAdded(parameter, index);
}

void ReferenceParameterList::OnParameterRemoved(const ParameterPtr& parameter, int index) {
    auto& item = AsReference(*parameter);
    follow_.RemoveOne(parameter.get());
    if (IsActivated()) item.UnsetActivated();
    ParameterList::OnParameterRemoved(parameter, index);
}

}  // namespace Corvanta::Parameters
