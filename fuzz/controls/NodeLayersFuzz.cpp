// libFuzzer target of the layer readers: any input is read as the contents
// of a "node" element into a node that carries a shape, label, image,
// curve, polygonal and descriptive layer.  Bad input must end in one of the
// system's errors; accepted contents must write out and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/layers/CurveLayer.h"
#include "controls/layers/DescriptiveLayer.h"
#include "controls/layers/ImageLayer.h"
#include "controls/layers/LabelLayer.h"
#include "controls/layers/LayeredNode.h"
#include "controls/layers/PolygonalLayer.h"
#include "controls/layers/ShapeLayer.h"

namespace {

using namespace Corvanta;
using namespace Corvanta::Diagrams;
using namespace Corvanta::Diagrams::Layers;

class FuzzNode : public LayeredNode {
public:
    using LayeredNode::LayeredNode;
    const Graphs::NodeFactory& Factory() const override;
    std::vector<Graphs::Component*> Components() const override { return {}; }
};

class FuzzFactory : public LayeredNodeBuilder {
public:
    const std::string& QualifiedName() const override {
        static const std::string name = "Corvanta.Fuzz.Layered";
        return name;
    }
    const std::vector<const ILayerBuilder*>& LayerBuilders() const override {
        static const std::vector<const ILayerBuilder*> builders{
            &ShapeLayerBuilder::Instance(),     &LabelLayerBuilder::Instance(),
            &ImageLayerBuilder::Instance(),     &CurveLayerBuilder::Instance(),
            &PolygonalLayerBuilder::Instance(), &DescriptiveLayerBuilder::Instance()};
        return builders;
    }
    static const FuzzFactory& Instance() {
        static const FuzzFactory factory;
        return factory;
    }

protected:
    std::shared_ptr<LayeredNode> NewNode(const std::string& id) const override {
        return std::make_shared<FuzzNode>(id);
    }
};

const Graphs::NodeFactory& FuzzNode::Factory() const {
    return FuzzFactory::Instance();
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto node = FuzzFactory::Instance().Create("n");
    try {
        if (!ReadInto(*node, text)) return 0;
    } catch (const Base::Exception&) {
        return 0;
    }
    // What was accepted writes, reads back and copies without an error.
    const std::string written = Write(*node);
    auto again = FuzzFactory::Instance().Create("m");
    try {
        ReadInto(*again, written);
    } catch (const Base::Exception&) {
        std::abort();
    }
    auto copy = FuzzFactory::Instance().Copy(*again);
    (void)Write(*copy);
    return 0;
}
