#pragma once
// Named items that form a name tree: a node holds its subnames in a name
// list or a name set and tells its items when they join or leave it.
#include <memory>
#include <string>

#include "basis/base/Event.h"
#include "basis/names/NameItem.h"
#include "basis/names/NameList.h"
#include "basis/names/NameSet.h"

namespace Corvanta::Names::Testing {

class TreeItem : public NameItem {
public:
    explicit TreeItem(const std::string& text) : NameItem(Name::FromText(text)) {}
    INameSpace* NameSpace() const override { return parent_; }
    Base::Subscription NameSpaceChanged(NameEventHandler handler) override {
        return moved_.Subscribe(std::move(handler));
    }
    void SetParent(INameSpace* parent) {
        if (parent == parent_) return;
        parent_ = parent;
        moved_.Raise(static_cast<INamed*>(this), NameEventArgs(this));
    }

private:
    INameSpace* parent_ = nullptr;
    Base::Event<void*, const NameEventArgs&> moved_;
};

enum class Holds { Nothing, List, Set };

class TreeNode : public TreeItem, public INameSpace {
public:
    explicit TreeNode(const std::string& text, Holds holds = Holds::List) : TreeItem(text) {
        if (holds == Holds::List) list_ = std::make_unique<NameList>();
        if (holds == Holds::Set) set_ = std::make_unique<NameSet>();
    }
    INameCollection* Subnames() override {
        if (list_) return list_.get();
        return set_.get();
    }
    NameList& List() { return *list_; }
    NameSet& Set() { return *set_; }

    // Tells the item where it goes, then files it; on removal the item
    // hears that it left after the collection let it go.
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> item) {
        item->SetParent(this);
        if (list_)
            list_->Add(item);
        else
            set_->AddRange({item});
        return item;
    }
    void Remove(const std::shared_ptr<TreeItem>& item) {
        if (list_)
            list_->Remove(item.get());
        else
            set_->RemoveRange({item});
        item->SetParent(nullptr);
    }

private:
    std::unique_ptr<NameList> list_;
    std::unique_ptr<NameSet> set_;
};

inline std::shared_ptr<TreeItem> Leaf(const std::string& text) {
    return std::make_shared<TreeItem>(text);
}
inline std::shared_ptr<TreeNode> Node(const std::string& text, Holds holds = Holds::List) {
    return std::make_shared<TreeNode>(text, holds);
}

}  // namespace Corvanta::Names::Testing
