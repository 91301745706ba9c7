#pragma once
// The factories of the stock-and-flow kinds and their qualified names.  A
// kind's factory makes its sealed entity in two phases (the layered node's
// Construct after the complete object exists); each entity's Kind() is one
// function-local instance.  Kinds are told apart by their factory, so the
// rules that name kinds ("a stock or a boundary") need no entity classes.
#include <memory>
#include <string>
#include <vector>

#include "controls/layers/LayeredNode.h"

namespace Corvanta::SFM {

namespace Graphs = Diagrams::Graphs;

namespace SfmKinds {
inline constexpr const char* Auxiliary = "Corvanta.SFM.Auxiliary";
inline constexpr const char* Boundary = "Corvanta.SFM.Boundary";
inline constexpr const char* Flow = "Corvanta.SFM.Flow";
inline constexpr const char* Link = "Corvanta.SFM.Link";
inline constexpr const char* Name = "Corvanta.SFM.Name";
inline constexpr const char* Polarity = "Corvanta.SFM.Polarity";
inline constexpr const char* Rate = "Corvanta.SFM.Rate";
inline constexpr const char* Reference = "Corvanta.SFM.Reference";
inline constexpr const char* Reflection = "Corvanta.SFM.Reflection";
inline constexpr const char* Stock = "Corvanta.SFM.Stock";

// Whether the node is of the kind with that qualified name.
bool Is(const Graphs::Node* node, const char* kind);
}  // namespace SfmKinds

// The factory of one kind: its name, its layer builders in layer order, and
// the entity it makes.
template <class Entity>
class SfmNodeFactory final : public Diagrams::Layers::LayeredNodeBuilder {
public:
    SfmNodeFactory(std::string name, std::vector<const Diagrams::Layers::ILayerBuilder*> builders)
        : name_(std::move(name)), builders_(std::move(builders)) {}
    const std::string& QualifiedName() const override { return name_; }
    const std::vector<const Diagrams::Layers::ILayerBuilder*>& LayerBuilders() const override {
        return builders_;
    }

protected:
    std::shared_ptr<Diagrams::Layers::LayeredNode> NewNode(const std::string& id) const override {
        return std::make_shared<Entity>(id);
    }

private:
    std::string name_;
    std::vector<const Diagrams::Layers::ILayerBuilder*> builders_;
};

}  // namespace Corvanta::SFM
