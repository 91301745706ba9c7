/*
 * Builds tables from point lists, writes a table to an XML string, and opens a reader that already
 * stands on the root element. The table tests join these into round trips: make, write, read,
 * compare.
 */
#pragma once
// Tables made from points, their XML text, and a reader on an element.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "basis/data/Table.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"

namespace Corvanta::Data::Testing {

// Points numbered from 1.
inline TablePtr MakeTable(const std::vector<std::pair<double, double>>& points,
                          const TableDescriptor& descriptor = {}) {
    std::vector<double> xs, ys;
    std::vector<std::int32_t> ids;
    for (const auto& [x, y] : points) {
        xs.push_back(x);
        ys.push_back(y);
        // The size is taken before the new id is added, so the first point gets 1 and the third 3.
        ids.push_back(static_cast<std::int32_t>(ids.size()) + 1);
    }
    return std::make_shared<const Table>(descriptor, std::move(xs), std::move(ys), std::move(ids));
}

inline std::string WrittenXml(const Table& table, const char* element = "table") {
    std::string out;
    auto writer = Xml::XmlWriter::ToBuffer(out);
    table.WriteXml(writer, element);
    // Closed before the buffer is returned, so the caller gets the finished text.
    writer.Close();
    return out;
}

inline Xml::XmlReader ReaderAt(const std::string& document) {
    auto reader = Xml::XmlReader::FromString(document);
    reader.MoveToContent();
    return reader;
}

}  // namespace Corvanta::Data::Testing
