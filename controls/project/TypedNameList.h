/*
 * Puts a typed face on a name list by overriding two sets of its hooks. The Get...Args overrides
 * build argument objects that also hold the item cast to T; the On... overrides let the base list
 * do its part first, then downcast the object they are given and raise the typed event. The two
 * sets depend on each other: a change to what a Get override creates must be matched in the On
 * override that casts it.
 */
#pragma once
// A name list of one kind of item (the project's sub-models, its graphs)
// whose events carry the item with its own type beside the named item.
#include <functional>
#include <memory>

#include "basis/base/Event.h"
#include "basis/names/NameEventArgs.h"
#include "basis/names/NameList.h"

namespace Corvanta::Projects {

// The cast to T is made once, in the constructor, so handlers need none of their own. Subject is
// null when the item is not a T, and a handler must allow for that.
template <class T>
class ItemEventArgs : public Names::IndexedNameEventArgs {
public:
    // The cast reads Item() and not the parameter: the base is initialized first, and by then the
    // parameter has been moved from.
    ItemEventArgs(std::shared_ptr<Names::INamed> item, int index)
        : IndexedNameEventArgs(std::move(item), index),
          subject_(std::dynamic_pointer_cast<T>(Item())) {}
    const std::shared_ptr<T>& Subject() const noexcept { return subject_; }

private:
    // Shares ownership, so the item lives at least as long as these arguments, even if the list
    // has let go of it.
    std::shared_ptr<T> subject_;
};

template <class T>
class ItemRenameArgs : public Names::IndexedNameChangeArgs {
public:
    ItemRenameArgs(std::shared_ptr<Names::INamed> item, int index, Names::Name oldName,
                   Names::Name newName)
        : IndexedNameChangeArgs(std::move(item), index, std::move(oldName), std::move(newName)),
          subject_(std::dynamic_pointer_cast<T>(Item())) {}
    const std::shared_ptr<T>& Subject() const noexcept { return subject_; }

private:
    std::shared_ptr<T> subject_;
};

template <class T>
class ItemProbeArgs : public Names::IndexedNameProbeArgs {
public:
    ItemProbeArgs(std::shared_ptr<Names::INamed> item, int index, Names::Name oldName,
                  Names::Name newName)
        : IndexedNameProbeArgs(std::move(item), index, std::move(oldName), std::move(newName)),
          subject_(std::dynamic_pointer_cast<T>(Item())) {}
    const std::shared_ptr<T>& Subject() const noexcept { return subject_; }

private:
    std::shared_ptr<T> subject_;
};

// Unlike the other argument types, this one is given a bare pointer and keeps one, so it does not
// keep the item alive. A handler that needs the item after the call must obtain a shared pointer,
// for instance through ItemAt.
template <class T>
class ItemMoveArgs : public Names::IndexedNameMoveArgs {
public:
    ItemMoveArgs(Names::INamed* item, int oldIndex, int newIndex)
        : IndexedNameMoveArgs(item, oldIndex, newIndex), subject_(dynamic_cast<T*>(item)) {}
    T* Subject() const noexcept { return subject_; }

private:
    T* subject_;
};

template <class T>
class TypedNameList : public Names::NameList {
public:
    using EventHandler = std::function<void(void* sender, const ItemEventArgs<T>&)>;
    using RenameHandler = std::function<void(void* sender, const ItemRenameArgs<T>&)>;
    using MoveHandler = std::function<void(void* sender, const ItemMoveArgs<T>&)>;

    // The item at the position (argument-out-of-range error outside); null
    // for an item of another kind.
    std::shared_ptr<T> ItemAt(int index) const { return std::dynamic_pointer_cast<T>(At(index)); }

    // Raised after the name list's own notification of the same change.
    Base::Subscription ItemAdded(EventHandler h) { return added_.Subscribe(std::move(h)); }
    Base::Subscription ItemRemoved(EventHandler h) { return removed_.Subscribe(std::move(h)); }
    Base::Subscription ItemMoved(MoveHandler h) { return moved_.Subscribe(std::move(h)); }
    Base::Subscription ItemRenamed(RenameHandler h) { return renamed_.Subscribe(std::move(h)); }

protected:
    // Each runs the name list's part, then raises the item event.
    void OnNameChanged(const Names::IndexedNameChangeArgs& e) override {
        NameList::OnNameChanged(e);
        // The downcast is unchecked. It holds because GetNameChangeArgs makes an ItemRenameArgs;
        // calling this method with a plain IndexedNameChangeArgs would be undefined behaviour.
        renamed_.Raise(this, static_cast<const ItemRenameArgs<T>&>(e));
    }
    void OnNameMoved(const Names::IndexedNameMoveArgs& e) override {
        NameList::OnNameMoved(e);
        moved_.Raise(this, static_cast<const ItemMoveArgs<T>&>(e));
    }
    void OnNameAdded(const Names::IndexedNameEventArgs& e) override {
        NameList::OnNameAdded(e);
        added_.Raise(this, static_cast<const ItemEventArgs<T>&>(e));
    }
    void OnNameRemoved(const Names::IndexedNameEventArgs& e) override {
        NameList::OnNameRemoved(e);
        removed_.Raise(this, static_cast<const ItemEventArgs<T>&>(e));
    }

    // Serves both adding and removing. Returning the plain base type would still compile, but
    // would break the casts in OnNameAdded and OnNameRemoved.
    std::unique_ptr<Names::IndexedNameEventArgs> GetNameEventArgs(
        std::shared_ptr<Names::INamed> item, int index) override {
        return std::make_unique<ItemEventArgs<T>>(std::move(item), index);
    }
    std::unique_ptr<Names::IndexedNameChangeArgs> GetNameChangeArgs(
        std::shared_ptr<Names::INamed> item, int index, const Names::Name& oldName,
        const Names::Name& newName) override {
        return std::make_unique<ItemRenameArgs<T>>(std::move(item), index, oldName, newName);
    }
    std::unique_ptr<Names::IndexedNameProbeArgs> GetNameProbeArgs(
        std::shared_ptr<Names::INamed> item, int index, const Names::Name& oldName,
        const Names::Name& newName) override {
        // A probe has no typed event in this class, so a receiver sees the base type and must cast
        // it to reach Subject.
        return std::make_unique<ItemProbeArgs<T>>(std::move(item), index, oldName, newName);
    }
    std::unique_ptr<Names::IndexedNameMoveArgs> GetNameMoveArgs(Names::INamed* item, int oldIndex,
                                                                int newIndex) override {
        return std::make_unique<ItemMoveArgs<T>>(item, oldIndex, newIndex);
    }

private:
    Base::Event<void*, const ItemEventArgs<T>&> added_, removed_;
    Base::Event<void*, const ItemMoveArgs<T>&> moved_;
    Base::Event<void*, const ItemRenameArgs<T>&> renamed_;
};

}  // namespace Corvanta::Projects
