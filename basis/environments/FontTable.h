#pragma once
// The fonts section of older project files, read only so that old
// references by number still resolve:
//   <fonts><font id="1"><name>Arial</name><size>10</size></font>...</fonts>
// The table is a handle over two lists at equal positions, the fonts and
// their names, in file order; copies and ReadOnly views share them.
#include <cstdint>
#include <string>

#include "basis/environments/Font.h"
#include "basis/environments/LegacySection.h"
#include "basis/xml/XmlReader.h"

namespace Corvanta::Environments {

class FontTable {
public:
    // An empty table that can be read into.
    FontTable() = default;

    // The one empty read-only table of the program.
    static const FontTable& Empty();

    std::int32_t Count() const noexcept { return lists_.Count(); }
    // ArgumentOutOfRangeException for a position outside the table.
    const FontPtr& FontAt(std::int32_t index) const { return lists_.First(index); }
    const std::string& NameAt(std::int32_t index) const { return lists_.Second(index); }

    bool IsReadOnly() const noexcept { return lists_.IsReadOnly(); }
    // This table when it is read-only, else a read-only view of its lists.
    FontTable ReadOnly() const;

    // Empties the table, then reads the "fonts" element at the reader's next
    // content node: false when there is none (the table stays empty); else
    // each child "font" in turn, whose "id" must be its number ("1", "2",
    // ...; else XmlException "Invalid font id: " + id) and whose content is
    // read as FontConvert reads it.  A failed read leaves the table empty.
    // The reader ends on the end tag of "fonts" (or on it when it is empty).
    // NotSupportedException on a read-only table.
    bool ReadXml(Xml::XmlReader& reader);

private:
    Detail::ParallelLists<FontPtr, std::string> lists_;
};

}  // namespace Corvanta::Environments
