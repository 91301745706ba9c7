// libFuzzer target of the "flow" and "stock" layer elements: the input is
// offered, inside a node element, to a flow layer and then to a stock layer.
// Bad input must end in one of the system's errors and leave the layer as it
// was; an accepted element must write out and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "basis/base/Errors.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/sfm/FlowLayer.h"
#include "controls/sfm/StockLayer.h"

namespace {

using namespace Corvanta;

std::string Written(const Diagrams::Layers::ILayer& layer) {
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    w.WriteStartElement("node");
    layer.WriteContents(w);
    w.WriteEndElement();
    w.Close();
    return out;
}

bool Offer(Diagrams::Layers::ILayer& layer, const std::string& xml) {
    auto r = Xml::XmlReader::FromString(xml);
    r.ReadStartElement("node");
    return layer.ReadInnerContents(r);
}

template <class L>
bool Check(const std::string& xml) {
    L layer;
    layer.UnsafeInitContents();
    const std::string before = Written(layer);
    bool taken = false;
    try {
        taken = Offer(layer, xml);
    } catch (const Base::Exception&) {
        if (Written(layer) != before) std::abort();
        return true;
    }
    if (!taken) return false;
    const std::string once = Written(layer);
    if (once != before) {
        L again;
        again.UnsafeInitContents();
        if (!Offer(again, once) || Written(again) != once) std::abort();
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml = "<node>" + std::string(reinterpret_cast<const char*>(data), size) + "</node>";
    try {
        if (!Check<SFM::FlowLayer>(xml)) Check<SFM::StockLayer>(xml);
    } catch (const Base::Exception&) {
        // Malformed XML around the element: the reader's own error.
    }
    return 0;
}
