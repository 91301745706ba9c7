// The XML reader over any bytes: walking, the content reads and the raw
// dumps only ever raise the library's own errors, and input delivered in
// pieces reads exactly as whole input.  The first byte picks the piece size
// and the reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "basis/base/Errors.h"
#include "basis/xml/XmlReader.h"

namespace {

using Corvanta::Xml::XmlNodeType;
using Corvanta::Xml::XmlReader;

// Every node as a line; the error, if any, as the last one.
std::string Walk(XmlReader& r, unsigned mode) {
    std::string out;
    try {
        while (r.Read()) {
            out += std::string(Corvanta::Xml::ToString(r.NodeType())) + ' ' + r.Name() + ' ' +
                   std::to_string(r.Depth()) + ' ' + r.Value() + '\n';
            if (r.NodeType() != XmlNodeType::Element) continue;
            if (auto a = r.GetAttribute("text-id")) out += *a + '\n';
            switch (mode % 4) {
                case 1:
                    out += r.ReadOuterXml() + '\n';
                    break;
                case 2:
                    out += r.ReadInnerXml() + '\n';
                    break;
                case 3:
                    if (!r.IsEmptyElement()) out += r.ReadElementContentAsString() + '\n';
                    break;
                default:
                    break;
            }
        }
    } catch (const Corvanta::Base::XmlException& e) {
        out += std::string("error: ") + e.what() + '\n';
    } catch (const Corvanta::Base::Exception& e) {
        // Misuse of a content read on this node (a child element inside a
        // text read, say): a plain error, not a crash.
        out += std::string("refused: ") + e.what() + '\n';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned mode = data[0];
    const std::string doc(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t piece = 1 + (mode >> 2) % 8;

    auto whole = XmlReader::FromString(doc);
    const std::string a = Walk(whole, mode);

    std::size_t pos = 0;
    auto chunked = XmlReader::FromCallback([&](char* buffer, std::size_t n) {
        const std::size_t k = std::min({piece, n, doc.size() - pos});
        doc.copy(buffer, k, pos);
        pos += k;
        return k;
    });
    const std::string b = Walk(chunked, mode);
    if (a != b) std::abort();  // pieces must read as the whole
    return 0;
}
