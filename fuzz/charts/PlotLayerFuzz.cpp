// libFuzzer target of the plot element: any input is offered to a plot
// layer as the contents of a node.  Bad input must end in one of the
// system's errors and leave the layer as it was; an accepted element must
// write out and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "basis/base/Errors.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/charts/PlotLayer.h"

namespace {

using namespace Corvanta;

std::string Written(const Charts::PlotLayer& layer) {
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    w.WriteStartElement("node");
    layer.WriteContents(w);
    w.WriteEndElement();
    w.Close();
    return out;
}

bool Read(Charts::PlotLayer& layer, const std::string& text) {
    auto reader = Xml::XmlReader::FromString(text);
    reader.ReadStartElement("node");
    return layer.ReadInnerContents(reader);
}

std::unique_ptr<Charts::PlotLayer> NewLayer() {
    return std::unique_ptr<Charts::PlotLayer>(
        static_cast<Charts::PlotLayer*>(Charts::PlotLayerBuilder::Instance().CreateLayer().release()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = "<node>" + std::string(reinterpret_cast<const char*>(data), size) + "</node>";
    auto layer = NewLayer();
    layer->SetTitle("before");
    const std::string before = Written(*layer);
    try {
        if (!Read(*layer, text)) return 0;
    } catch (const Base::Exception&) {
        if (Written(*layer) != before) std::abort();
        return 0;
    }
    const std::string once = Written(*layer);
    auto again = NewLayer();
    try {
        Read(*again, once);
    } catch (const Base::Exception&) {
        std::abort();
    }
    if (Written(*again) != once) std::abort();
    return 0;
}
