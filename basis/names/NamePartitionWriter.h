#pragma once
// Writes a name partition as the element "partition": the root's element
// when the root is activated, nothing when the partition is empty.  A
// selected name is an empty "selection" element (everything below it is
// selected too); an activated name that is not selected is an "activation"
// element holding the elements of its activated subnames, in the order of
// its subnames.  Names are stored by the canonical text of their own name
// in the attribute "text-id".  Inclusion is not stored.
#include "basis/names/NamePartition.h"
#include "basis/xml/XmlWriter.h"

namespace Corvanta::Names {

class NamePartitionWriter {
public:
    static void WriteXml(Xml::XmlWriter& writer, const NamePartition& partition);
};

}  // namespace Corvanta::Names
