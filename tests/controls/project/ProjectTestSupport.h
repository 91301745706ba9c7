#pragma once
// Stand-ins for the project tests: a project name space over a few model
// names, the sub-model collections over it, a solution port that counts,
// named graph nodes and the XML helpers.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "basis/names/NameItem.h"
#include "basis/names/TestTree.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/project/SolutionPort.h"
#include "diagrams/graph/Node.h"
#include "diagrams/graph/NodeFactory.h"

namespace Corvanta::Projects::Testing {

using Strings = std::vector<std::string>;

// The written text without its layout.
inline std::string Flat(const std::string& text) {
    std::string out;
    for (char ch : text)
        if (ch != '\r' && ch != '\n' && ch != '\t') out.push_back(ch);
    return out;
}

template <class F>
std::string Written(F&& write) {
    std::string text;
    {
        auto writer = Xml::XmlWriter::ToBuffer(text);
        write(writer);
        writer.Close();
    }
    return text;
}

inline Strings History(const Actions::ActionLogger& logger) {
    Strings out;
    for (const auto& a : logger.Actions()) out.push_back(a->ToString());
    return out;
}

template <class List>
Strings Texts(const List& list) {
    Strings out;
    for (const auto& item : list) out.push_back(item->GetName().Text());
    return out;
}

// The project: "Model 1" holding the model names Tank and Pipe.
struct TestProject {
    std::shared_ptr<Names::Testing::TreeNode> root = Names::Testing::Node("Model 1");
    std::shared_ptr<Names::Testing::TreeItem> tank = root->Add(Names::Testing::Leaf("Tank"));
    std::shared_ptr<Names::Testing::TreeItem> pipe = root->Add(Names::Testing::Leaf("Pipe"));
};

class CountingCompletion : public ICompletion {
public:
    int set = 0;
    int unset = 0;
    void SetComplete() override { ++set; }
    void UnsetComplete() override { ++unset; }
};

class FakeSolution : public ISolutionPort {
public:
    std::shared_ptr<CountingCompletion> space = std::make_shared<CountingCompletion>();
    CountingCompletion system;
    Tasks::TaskServer tasks;
    int asked = 0;

    Names::INameSpace* ProjectNameSpace() const override { return nullptr; }
    std::shared_ptr<ICompletion> VariableSpaceOf(Diagrams::Graphs::Graph&) override {
        ++asked;
        return space;
    }
    ICompletion& VariableSystem() override { return system; }
    Tasks::TaskServer& TaskServer() override { return tasks; }
    // The built-ins as last set, and how often any was set.
    std::map<std::string, double, std::less<>> builtIns;
    int builtInSets = 0;
    void SetBuiltIn(std::string_view name, double value) override {
        builtIns[std::string(name)] = value;
        ++builtInSets;
    }
    void SetBuiltIn(std::string_view name, std::int32_t value) override {
        builtIns[std::string(name)] = value;
        ++builtInSets;
    }
};

// A graph node that is a named item, as the variable nodes are.
class NamedNode : public Diagrams::Graphs::Node, public Names::NameItem {
public:
    NamedNode(const std::string& id, const std::string& text)
        : Node(id), NameItem(Names::Name::FromText(text)) {}
    const Diagrams::Graphs::NodeFactory& Factory() const override;
    Names::INameSpace* NameSpace() const override { return nullptr; }
    Base::Subscription NameSpaceChanged(Names::NameEventHandler) override { return {}; }
};

class NamedNodeFactory : public Diagrams::Graphs::NodeFactory {
public:
    const std::string& QualifiedName() const override {
        static const std::string name = "Corvanta.Test.NamedNode";
        return name;
    }
    Diagrams::Graphs::NodePtr UnsafeCreate(const std::string& id) const override {
        return std::make_shared<NamedNode>(id, "");
    }
    static const NamedNodeFactory& Instance() {
        static const NamedNodeFactory factory;
        return factory;
    }
};

inline const Diagrams::Graphs::NodeFactory& NamedNode::Factory() const {
    return NamedNodeFactory::Instance();
}

}  // namespace Corvanta::Projects::Testing
