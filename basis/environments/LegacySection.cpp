/*
 * Holds the throwing helpers of the list template and the loop that checks and counts a section's
 * entries.
 */
#include "basis/environments/LegacySection.h"

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "basis/xml/XmlChildren.h"

namespace Corvanta::Environments::Detail {

void ThrowOutOfRange() {
    throw Base::ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the collection.");
}

void ThrowReadOnly() {
    throw Base::NotSupportedException("Collection is read-only.");
}

bool ReadSection(Xml::XmlReader& reader, std::string_view section, std::string_view entry,
                 const std::string& idMessage,
                 const std::function<void(Xml::XmlReader& reader, const std::string& id)>& read) {
    if (!reader.IsStartElement(section)) return false;
    std::int64_t count = 0;
    Xml::ForEachChildElement(reader, [&](const std::string& name) {
        if (name != entry) return;
        const std::string id = reader.GetAttribute("id").value_or("");
        // A missing id reads as "" and is refused too; after "1" and "2" the next entry must say
        // "3".
        if (id != Base::FormatInt(count + 1)) throw Base::XmlException(idMessage + id);
        read(reader, id);
        // Counts matching entries alone, so other children between them leave no gap in the
        // numbers.
        ++count;
    });
    return true;
}

}  // namespace Corvanta::Environments::Detail
