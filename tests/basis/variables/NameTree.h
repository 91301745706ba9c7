#pragma once
// A project's name tree for the suites of the variable graph: a project (the
// name system) with a name set of diagrams (its subnames) and a name set of
// sub-models (name domains); diagrams are name spaces with name sets of
// nodes, and a module is a name space inside a diagram whose nodes are in a
// name list.  Every item knows the name space that holds it.
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/NameItem.h"
#include "basis/names/NameList.h"
#include "basis/names/NamePartition.h"
#include "basis/names/NameSet.h"

namespace Corvanta::Variables::Testing {

class TreeNamed : public Names::NameItem {
public:
    explicit TreeNamed(const std::string& text) : NameItem(Names::Name::FromText(text)) {}
    Names::INameSpace* NameSpace() const override { return parent_; }
    Base::Subscription NameSpaceChanged(Names::NameEventHandler handler) override {
        return moved_.Subscribe(std::move(handler));
    }
    void SetParent(Names::INameSpace* parent) {
        if (parent == parent_) return;
        parent_ = parent;
        moved_.Raise(static_cast<Names::INamed*>(this), Names::NameEventArgs(this));
    }

private:
    Names::INameSpace* parent_ = nullptr;
    Base::Event<void*, const Names::NameEventArgs&> moved_;
};

// A node that carries a variable.
class TreeNode : public TreeNamed {
public:
    using TreeNamed::TreeNamed;
};

// A name space whose children live in a name set or a name list.
class Folder : public TreeNamed, public virtual Names::INameSpace {
public:
    enum class Holds { Set, List };
    Folder(const std::string& text, Holds holds) : TreeNamed(text) {
        if (holds == Holds::Set)
            set_ = std::make_unique<Names::NameSet>();
        else
            list_ = std::make_unique<Names::NameList>();
    }
    Names::INameCollection* Subnames() override {
        if (set_) return set_.get();
        return list_.get();
    }

    // Tells the item where it goes, then files it.
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> item) {
        item->SetParent(this);
        if (set_)
            set_->AddRange({item});
        else
            list_->Add(item);
        return item;
    }
    void Remove(const std::shared_ptr<TreeNamed>& item) {
        if (set_)
            set_->RemoveRange({item});
        else
            list_->Remove(item.get());
        item->SetParent(nullptr);
    }
    std::shared_ptr<TreeNode> AddNode(const std::string& text) {
        return Add(std::make_shared<TreeNode>(text));
    }
    // The children in the collection's order.
    std::vector<Names::INamed*> Children() {
        std::vector<Names::INamed*> result;
        for (const auto& item : Subnames()->Items()) result.push_back(item.get());
        return result;
    }

private:
    std::unique_ptr<Names::NameSet> set_;
    std::unique_ptr<Names::NameList> list_;
};

class Diagram : public Folder {
public:
    explicit Diagram(const std::string& text) : Folder(text, Holds::Set) {}
};

class Module : public Folder {
public:
    explicit Module(const std::string& text) : Folder(text, Holds::List) {}
};

class Submodel : public TreeNamed, public Names::INameDomain {
public:
    using TreeNamed::TreeNamed;
    // The sub-model's partition of the project's names, made when first asked for.
    Names::NamePartition& Partition() const override {
        if (!partition_)
            partition_ = std::make_unique<Names::NamePartition>(dynamic_cast<Names::INamed*>(NameSpace()));
        return *partition_;
    }

private:
    mutable std::unique_ptr<Names::NamePartition> partition_;
};

class Project : public Folder, public Names::INameSystem {
public:
    explicit Project(const std::string& text) : Folder(text, Holds::Set) {}
    Names::NameSet& Submodels() noexcept { return submodels_; }
    Names::INameCollection* Subdomains() override { return &submodels_; }

    std::shared_ptr<Diagram> AddDiagram(const std::string& text) {
        return Add(std::make_shared<Diagram>(text));
    }
    std::shared_ptr<Submodel> AddSubmodel(const std::string& text) {
        auto submodel = std::make_shared<Submodel>(text);
        submodel->SetParent(this);
        submodels_.AddRange({submodel});
        return submodel;
    }

private:
    Names::NameSet submodels_;
};

// The tree most suites start from:
//   Model: Main { Stock, Flow, Sector [ Inner, Outer ] }, Other { Rate }
//   sub-models: Part A, Part B
struct NameTree {
    NameTree() {
        main = project->AddDiagram("Main");
        stock = main->AddNode("Stock");
        flow = main->AddNode("Flow");
        sector = main->Add(std::make_shared<Module>("Sector"));
        inner = sector->AddNode("Inner");
        outer = sector->AddNode("Outer");
        other = project->AddDiagram("Other");
        rate = other->AddNode("Rate");
        partA = project->AddSubmodel("Part A");
        partB = project->AddSubmodel("Part B");
    }

    // Declared first: the items below go before the project.
    std::shared_ptr<Project> project = std::make_shared<Project>("Model");
    std::shared_ptr<Diagram> main;
    std::shared_ptr<TreeNode> stock;
    std::shared_ptr<TreeNode> flow;
    std::shared_ptr<Module> sector;
    std::shared_ptr<TreeNode> inner;
    std::shared_ptr<TreeNode> outer;
    std::shared_ptr<Diagram> other;
    std::shared_ptr<TreeNode> rate;
    std::shared_ptr<Submodel> partA;
    std::shared_ptr<Submodel> partB;
};

}  // namespace Corvanta::Variables::Testing
