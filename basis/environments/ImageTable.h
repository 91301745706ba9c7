#pragma once
// The images section of older project files, read only so that old
// references by number still resolve:
//   <images><image id="1" name="Tank">iVBORw0KGgo...</image>...</images>
// The table is a handle over two lists at equal positions, the pictures (an
// entry without content has none: a null ImagePtr) and their names; copies
// and ReadOnly views share them.  The image layers' table of predefined
// pictures is the program's one empty read-only table, Empty().
#include <cstdint>
#include <string>

#include "basis/environments/Image.h"
#include "basis/environments/LegacySection.h"
#include "basis/xml/XmlReader.h"

namespace Corvanta::Environments {

class ImageTable {
public:
    // An empty table that can be read into.
    ImageTable() = default;

    // The one empty read-only table of the program.
    static const ImageTable& Empty();

    std::int32_t Count() const noexcept { return lists_.Count(); }
    // ArgumentOutOfRangeException for a position outside the table.
    const ImagePtr& ImageAt(std::int32_t index) const { return lists_.First(index); }
    const std::string& NameAt(std::int32_t index) const { return lists_.Second(index); }
    // The first position that holds this very picture (pictures compare by
    // identity), -1 when there is none.
    std::int32_t IndexOf(const Image* image) const noexcept;

    bool IsReadOnly() const noexcept { return lists_.IsReadOnly(); }
    // This table when it is read-only, else a read-only view of its lists.
    ImageTable ReadOnly() const;

    // Empties the table, then reads the "images" element at the reader's next
    // content node: false when there is none (the table stays empty); else
    // each child "image" in turn, whose "id" must be its number ("1", "2",
    // ...; else XmlException "Invalid image id: " + id), named by its
    // attribute "name" ("Image " + id without one), its content the picture
    // in Base64 (malformed: FormatException; one empty tag: no picture).  A
    // failed read leaves the table empty.  The reader ends on the end tag of
    // "images" (or on it when it is empty).  NotSupportedException on a
    // read-only table.
    bool ReadXml(Xml::XmlReader& reader);

private:
    Detail::ParallelLists<ImagePtr, std::string> lists_;
};

}  // namespace Corvanta::Environments
