/*
 * Copies, loads and saves one description text, treating an empty text as having no element in the
 * file.
 */
#include "controls/layers/DescriptiveLayer.h"

#include "controls/layers/LayerXml.h"

namespace Corvanta::Diagrams::Layers {

void DescriptiveLayer::UnsafeCopyContents(const ILayer& source) {
    description_ = SameKind<DescriptiveLayer>(source).description_;
}

bool DescriptiveLayer::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("description")) return false;
    description_ = LayerXml::ReadText(reader);
    return true;
}

void DescriptiveLayer::WriteContents(Xml::XmlWriter& writer) const {
    // Loading a file without the element keeps the text already held, so the layer must be cleared
    // before it is read.
    if (!description_.empty()) LayerXml::WriteText(writer, "description", description_);
}

std::unique_ptr<LayerLogging> DescriptiveLayer::CreateLogger() {
    return std::make_unique<DescriptiveLayerLogging>(*this);
}

}  // namespace Corvanta::Diagrams::Layers
