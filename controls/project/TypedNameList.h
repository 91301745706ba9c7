#pragma once
// A name list of one kind of item (the project's sub-models, its graphs)
// whose events carry the item with its own type beside the named item.
#include <functional>
#include <memory>

#include "basis/names/NameEventArgs.h"
#include "basis/names/NameList.h"

namespace Corvanta::Projects {

template <class T>
class ItemEventArgs : public Names::IndexedNameEventArgs {
public:
    ItemEventArgs(std::shared_ptr<Names::INamed> item, int index)
        : IndexedNameEventArgs(std::move(item), index),
          subject_(std::dynamic_pointer_cast<T>(Item())) {}
    const std::shared_ptr<T>& Subject() const noexcept { return subject_; }

private:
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
    // The item at the position (argument-out-of-range error outside); null
    // for an item of another kind.
    std::shared_ptr<T> ItemAt(int index) const { return std::dynamic_pointer_cast<T>(At(index)); }

protected:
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
        return std::make_unique<ItemProbeArgs<T>>(std::move(item), index, oldName, newName);
    }
    std::unique_ptr<Names::IndexedNameMoveArgs> GetNameMoveArgs(Names::INamed* item, int oldIndex,
                                                                int newIndex) override {
        return std::make_unique<ItemMoveArgs<T>>(item, oldIndex, newIndex);
    }
};

}  // namespace Corvanta::Projects
