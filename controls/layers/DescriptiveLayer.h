#pragma once
// A free description text of a node, carried through the project file,
// copying and initialisation; it reports no changes and logs nothing.
#include <memory>
#include <string>

#include "controls/layers/Layer.h"

namespace Corvanta::Diagrams::Layers {

class DescriptiveLayer : public Layer {
public:
    const std::string& Description() const noexcept { return description_; }
    void SetDescription(std::string text) { description_ = std::move(text); }

    void UnsafeInitContents() override { description_.clear(); }
    void UnsafeCopyContents(const ILayer& source) override;
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void WriteContents(Xml::XmlWriter& writer) const override;

protected:
    std::unique_ptr<LayerLogging> CreateLogger() override;

private:
    std::string description_;
};

class DescriptiveLayerLogging : public LayerLogging {
public:
    using LayerLogging::LayerLogging;
};

using DescriptiveLayerBuilder = LayerBuilderOf<DescriptiveLayer>;

}  // namespace Corvanta::Diagrams::Layers
