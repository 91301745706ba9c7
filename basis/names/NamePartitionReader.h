#pragma once
// Reads the element "partition" into a name partition: the partition is
// emptied, then every stored selection whose names still exist in the tree
// is selected again; the activation of the ancestors follows from the
// selections.  Stored names that no longer exist are passed over with
// everything below them, and so are elements of other names and elements
// without a "text-id".
//
// The element is read whole before the partition is touched, so malformed
// input (Base::XmlException, "Invalid input data") leaves the partition as
// it was.  The changes form one action group, "Reading the name partition".
#include "basis/names/NamePartition.h"
#include "basis/xml/XmlReader.h"

namespace Corvanta::Names {

class NamePartitionReader {
public:
    // False, with nothing changed, when the reader's next content node is
    // not the start of "partition"; else the reader ends on the end tag of
    // "partition" (on "partition" itself when that element is empty).
    static bool ReadXml(Xml::XmlReader& reader, NamePartition& partition);
};

}  // namespace Corvanta::Names
