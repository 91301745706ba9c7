// libFuzzer target of the reference node's contents: any input is read as
// the contents of a "node" element into a reference node (a shape and a
// label layer, the rectangle and the "ref-node" path).  Bad input must end
// in one of the system's errors; accepted contents must write out and read
// back, keeping their path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/nodes/ReferenceNode.h"

namespace {

using namespace Corvanta;
using namespace Corvanta::Diagrams;

class FuzzReference : public Nodes::ReferenceNode {
public:
    FuzzReference(std::string id, const Graphs::NodeFactory& kind)
        : ReferenceNode(std::move(id)), kind_(&kind) {}
    const Graphs::NodeFactory& Factory() const override { return *kind_; }
    Layers::ShapeLayer& ShapeLayer() const override { return LayerAt<Layers::ShapeLayer>(0); }
    Layers::LabelLayer& LabelLayer() const override { return LayerAt<Layers::LabelLayer>(1); }

private:
    const Graphs::NodeFactory* kind_;
};

class FuzzKind : public Layers::LayeredNodeBuilder {
public:
    const std::string& QualifiedName() const override {
        static const std::string name = "Corvanta.Fuzz.Reference";
        return name;
    }
    const std::vector<const Layers::ILayerBuilder*>& LayerBuilders() const override {
        static const std::vector<const Layers::ILayerBuilder*> builders{
            &Layers::ShapeLayerBuilder::Instance(), &Layers::LabelLayerBuilder::Instance()};
        return builders;
    }
    static const FuzzKind& Instance() {
        static const FuzzKind kind;
        return kind;
    }

protected:
    std::shared_ptr<Layers::LayeredNode> NewNode(const std::string& id) const override {
        return std::make_shared<FuzzReference>(id, *this);
    }
};

std::string Write(const Graphs::Node& node) {
    std::string out;
    auto writer = Xml::XmlWriter::ToBuffer(out);
    writer.WriteStartElement("node");
    node.WriteContents(writer);
    writer.WriteEndElement();
    writer.Close();
    return out;
}

bool ReadInto(Graphs::Node& node, const std::string& text) {
    auto reader = Xml::XmlReader::FromString(text);
    if (!reader.IsStartElement("node")) return false;
    XmlReaderModule::Run(reader, node.ReadContents());
    return true;
}

std::string PathOf(const Graphs::NodePtr& node) {
    return Names::NamePath::ToString(
        std::static_pointer_cast<Nodes::ReferenceNode>(node)->CurrentPath().get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto node = FuzzKind::Instance().Create("n");
    try {
        if (!ReadInto(*node, text)) return 0;
    } catch (const Base::Exception&) {
        return 0;
    }
    // Written once, the contents read back and write the same path again
    // (the first reading may normalise line ends of the input).
    auto again = FuzzKind::Instance().Create("m");
    auto third = FuzzKind::Instance().Create("o");
    try {
        ReadInto(*again, Write(*node));
        ReadInto(*third, Write(*again));
    } catch (const Base::Exception&) {
        std::abort();
    }
    if (PathOf(third) != PathOf(again)) std::abort();
    return 0;
}
