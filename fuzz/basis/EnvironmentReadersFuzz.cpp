// The lookup table reader and the readers of the legacy fonts, images and
// templates sections over any bytes.  Every failure is one of the system's
// errors; a legacy table that refuses its input is left empty; a table that
// was read writes the same text after another round through its XML.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "basis/base/Errors.h"
#include "basis/data/Table.h"
#include "basis/environments/FontTable.h"
#include "basis/environments/ImageTable.h"
#include "basis/environments/TemplateTable.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"

namespace {

using Corvanta::Base::Exception;
using Corvanta::Data::Table;
using Corvanta::Data::TablePtr;
using Corvanta::Xml::XmlReader;
using Corvanta::Xml::XmlWriter;

std::string Written(const Table& table) {
    std::string out;
    auto writer = XmlWriter::ToBuffer(out);
    writer.WriteStartElement("r");
    table.WriteXml(writer, "table");
    writer.Close();
    return out;
}

TablePtr ReadTable(const std::string& document) {
    auto reader = XmlReader::FromString(document);
    if (reader.IsStartElement("r")) reader.Read();
    return Table::ReadXml(reader, "table");
}

template <class Legacy>
void ReadLegacy(const std::string& document) {
    Legacy table;
    auto reader = XmlReader::FromString(document);
    try {
        table.ReadXml(reader);
    } catch (const Exception&) {
        if (table.Count() != 0) std::abort();  // a refused section left entries behind
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string document(reinterpret_cast<const char*>(data), size);
    TablePtr table;
    try {
        table = ReadTable(document);
    } catch (const Exception&) {
    }
    if (table) {
        table->ToAttributeString();
        table->ToShortString();
        table->ToTerm();
        const std::string first = Written(*table);
        const TablePtr again = ReadTable(first);
        if (!again) {
            if (first != "<r/>") std::abort();  // a table that wrote itself reads back
        } else if (Written(*again) != first) {
            std::abort();
        }
    }
    ReadLegacy<Corvanta::Environments::FontTable>(document);
    ReadLegacy<Corvanta::Environments::ImageTable>(document);
    ReadLegacy<Corvanta::Environments::TemplateTable>(document);
    return 0;
}
