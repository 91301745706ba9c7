#pragma once
// Small leaves of the variable graph's bases for the suites: a system over a
// project, its domains, spaces, variables and arguments.  They carry no layer
// of their own; they name their items by the tree (a space by its name space
// below the project, a variable by its space's name and its item's) and
// write the hooks that a test asks for into the system's journal.  A test
// variable's unit is whatever the test gives it.
#include <memory>
#include <string>
#include <vector>

#include "basis/names/NamePath.h"
#include "basis/variables/Variable.h"
#include "basis/variables/VariableArgument.h"
#include "basis/variables/VariableDomain.h"
#include "basis/variables/VariableItem.h"
#include "basis/variables/VariableSpace.h"
#include "basis/variables/VariableSystem.h"

namespace Corvanta::Variables::Testing {

// The hooks that ran, as "hook item" lines, while a test listens.
struct Journal {
    bool on = false;
    std::vector<std::string> lines;
    void Write(const std::string& line) {
        if (on) lines.push_back(line);
    }
};

inline std::string TextOf(Names::INamed& item) {
    return item.GetName().Text();
}

class TestSystem;
Journal& JournalOf(VariableGraph& graph);

class TestArgument : public VariableArgument {
public:
    explicit TestArgument(Variable& variable) : VariableArgument(variable) {}
};

class TestVariable : public Variable {
public:
    // A system's variables are included from birth, a domain's are not.
    TestVariable(VariableSpace& space, Names::INamed& key) : Variable(space, key) {
        SetIncludedFlag(&space.Graph() == &space.Graph().System());
    }

    Names::NamePathPtr GetName() const override {
        return Names::NamePath::FromParent(Space().GetName(), Key().GetName());
    }
    Lang::Computations::CompUnit* Unit() override { return unit; }

    void OnActivating() override {
        Variable::OnActivating();
        Log("activating");
    }
    void OnActivated() override {
        Log(IsActive() ? "activated" : "activated while inactive");
        Variable::OnActivated();
    }
    void OnDeactivated() override {
        Log("deactivated");
        Variable::OnDeactivated();
    }

    Lang::Computations::CompUnit* unit = nullptr;

protected:
    VariableArgumentPtr CreateArgument(Lang::Computations::CompUnit&) override {
        return MakeVariableItem<TestArgument>(*this);
    }

private:
    void Log(const std::string& hook) {
        JournalOf(Space().Graph()).Write(hook + " " + TextOf(Key()));
    }
};

class TestSpace : public VariableSpace {
public:
    TestSpace(VariableGraph& graph, Names::INameSpace& key, bool included)
        : VariableSpace(graph, key) {
        SetIncludedFlag(included);
    }

    // Null for the project's own space, else the path below the project.
    Names::NamePathPtr GetName() const override {
        Names::INamed& top = Graph().System().Key();
        if (&static_cast<Names::INamed&>(Key()) == &top) return nullptr;
        return Names::NamePath::FromNamed(&Key(), &top);
    }

    void OnActivating() override {
        VariableSpace::OnActivating();
        Log("activating");
    }
    void OnActivated() override {
        // The flags of a range are all set before the first activated hook.
        Log(IsActive() ? "activated" : "activated while inactive");
        VariableSpace::OnActivated();
    }
    void OnDeactivated() override {
        Log("deactivated");
        VariableSpace::OnDeactivated();
    }

protected:
    VariablePtr CreateVariable(Names::INamed& item) override {
        return MakeVariableItem<TestVariable>(*this, item);
    }

private:
    void Log(const std::string& hook) { JournalOf(Graph()).Write(hook + " " + TextOf(Key())); }
};

class TestDomain : public VariableDomain {
public:
    TestDomain(VariableSystem& system, Names::INameDomain& key) : VariableDomain(system, key) {}

    void OnActivating() override {
        VariableDomain::OnActivating();
        JournalOf(*this).Write("activating " + TextOf(Key()));
        if (failActivating) throw Base::InvalidOperationException("activation failed");
    }
    void OnDeactivating() override {
        VariableDomain::OnDeactivating();
        JournalOf(*this).Write("deactivating " + TextOf(Key()));
    }

    bool failActivating = false;

protected:
    VariableSpacePtr CreateSpace(Names::INameSpace& nameSpace) override {
        return MakeVariableItem<TestSpace>(*this, nameSpace, false);
    }
};

class TestSystem : public VariableSystem {
public:
    explicit TestSystem(Names::INameSystem& project) : VariableSystem(project) {}

    void OnActivating() override {
        VariableSystem::OnActivating();
        journal.Write("activating system");
    }
    void OnCompleteChanged() override {
        VariableSystem::OnCompleteChanged();
        journal.Write(IsComplete() ? "complete" : "incomplete");
    }
    void OnSpaceRangeAdding(const VariableSpaceRange& spaces) override {
        VariableSystem::OnSpaceRangeAdding(spaces);
        journal.Write("range adding " + std::to_string(spaces.size()));
    }
    void OnSpaceRangeAdded(const VariableSpaceRange& spaces) override {
        VariableSystem::OnSpaceRangeAdded(spaces);
        journal.Write("range added " + std::to_string(spaces.size()));
    }

    Journal journal;

protected:
    // A system's spaces are included from birth.
    VariableSpacePtr CreateSpace(Names::INameSpace& nameSpace) override {
        return MakeVariableItem<TestSpace>(*this, nameSpace, true);
    }
    VariableDomainPtr CreateDomain(Names::INameDomain& nameDomain) override {
        return MakeVariableItem<TestDomain>(*this, nameDomain);
    }
};

inline Journal& JournalOf(VariableGraph& graph) {
    return static_cast<TestSystem&>(graph.System()).journal;
}

}  // namespace Corvanta::Variables::Testing
