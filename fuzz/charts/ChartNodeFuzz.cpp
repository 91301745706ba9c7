// libFuzzer target of the contents of a chart node: any input is read as
// the children of a "node" element of the kind "Corvanta.Graphs.Graph".
// Bad input must end in one of the system's errors; accepted contents must
// write out and read back into a new chart to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "basis/base/Errors.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/charts/GraphNode.h"

namespace {

using namespace Corvanta;

std::shared_ptr<Charts::GraphNodeEntity> NewChart() {
    return std::static_pointer_cast<Charts::GraphNodeEntity>(Charts::GraphNodeEntity::Kind().Create());
}

std::string Written(const Charts::GraphNodeEntity& chart) {
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    w.WriteStartElement("node");
    chart.WriteContents(w);
    w.WriteEndElement();
    w.Close();
    return out;
}

void Read(Charts::GraphNodeEntity& chart, const std::string& text) {
    auto reader = Xml::XmlReader::FromString(text);
    reader.Read();
    Diagrams::XmlReaderModule::Run(reader, chart.ReadContents());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = "<node>" + std::string(reinterpret_cast<const char*>(data), size) + "</node>";
    auto chart = NewChart();
    try {
        Read(*chart, text);
    } catch (const Base::Exception&) {
        return 0;
    }
    const std::string once = Written(*chart);
    auto again = NewChart();
    try {
        Read(*again, once);
    } catch (const Base::Exception&) {
        std::abort();
    }
    if (Written(*again) != once) std::abort();
    return 0;
}
