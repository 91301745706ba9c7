#pragma once
// The model of one variable as the graph's model writers reach it: a
// variable model writes its element of the model section and its model
// text; a provider (a name label, a reference, a reflection) stands for the
// variable model of the node behind it.
#include <string>

#include "diagrams/graph/ModelNode.h"

namespace Corvanta::Diagrams::Nodes {

class VariableModel : public Graphs::IModelObject {
public:
    // The variable's element of the model section.
    void WriteModel(Xml::XmlWriter& writer) const override = 0;
    // Appends the variable's model text.
    virtual void WriteModel(std::string& text) const = 0;
    std::string ModelText() const override {
        std::string text;
        WriteModel(text);
        return text;
    }
};

class VariableModelProvider : public Graphs::IModelNode {
public:
    // The stock, rate or auxiliary node that the provider stands for, or null.
    virtual VariableModel* GetVariableModel() const = 0;
    const Graphs::IModelObject* ModelOrNull() const override { return GetVariableModel(); }
};

}  // namespace Corvanta::Diagrams::Nodes
