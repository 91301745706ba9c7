#pragma once
// The templates section of older project files, read only so that old
// references by number still resolve:
//   <templates><template id="1" format="text">...</template>...</templates>
// The table is a handle over two lists at equal positions, the formats and
// the texts of the templates; copies and ReadOnly views share them.
#include <cstdint>
#include <string>

#include "basis/environments/LegacySection.h"
#include "basis/environments/Template.h"
#include "basis/xml/XmlReader.h"

namespace Corvanta::Environments {

class TemplateTable {
public:
    // An empty table that can be read into.
    TemplateTable() = default;

    // The one empty read-only table of the program.
    static const TemplateTable& Empty();

    std::int32_t Count() const noexcept { return lists_.Count(); }
    // ArgumentOutOfRangeException for a position outside the table.
    const std::string& FormatAt(std::int32_t index) const { return lists_.First(index); }
    const std::string& TextAt(std::int32_t index) const { return lists_.Second(index); }
    Template TemplateAt(std::int32_t index) const { return Template(FormatAt(index), TextAt(index)); }

    bool IsReadOnly() const noexcept { return lists_.IsReadOnly(); }
    // This table when it is read-only, else a read-only view of its lists.
    TemplateTable ReadOnly() const;

    // Empties the table, then reads the "templates" element at the reader's
    // next content node: false when there is none (the table stays empty);
    // else each child "template" in turn, whose "id" must be its number ("1",
    // "2", ...; else XmlException "Invalid template id: " + id), with its
    // attribute "format" ("" without one) and its text.  A failed read leaves
    // the table empty.  The reader ends on the end tag of "templates" (or on
    // it when it is empty).  NotSupportedException on a read-only table.
    bool ReadXml(Xml::XmlReader& reader);

private:
    Detail::ParallelLists<std::string, std::string> lists_;
};

}  // namespace Corvanta::Environments
