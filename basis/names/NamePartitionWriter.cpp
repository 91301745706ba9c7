/*
 * Walks the name tree from the root and writes it as nested elements, asking the partition for
 * each visited name's state and descending only into names that are activated but not selected.
 */
#include "basis/names/NamePartitionWriter.h"

namespace Corvanta::Names {

namespace {

void WriteName(Xml::XmlWriter& writer, const NamePartition& partition, INamed* name) {
    NamePartitionResult state = partition.Contains(name);
    // Ends the whole branch: the subnames of a name that is not activated are never asked for
    // their state.
    if (!state.Activated) return;
    const std::string& textId = name->GetName().CanonicalText();
    if (state.Selected) {
        writer.WriteStartElement("selection");
        writer.WriteAttributeString("text-id", textId);
        writer.WriteEndElement();
        return;
    }
    writer.WriteStartElement("activation");
    writer.WriteAttributeString("text-id", textId);
    if (auto* space = dynamic_cast<INameSpace*>(name)) {
        if (INameCollection* names = space->Subnames())
            for (const auto& sub : names->Items()) WriteName(writer, partition, sub.get());
    }
    writer.WriteEndElement();
}

}  // namespace

void NamePartitionWriter::WriteXml(Xml::XmlWriter& writer, const NamePartition& partition) {
    writer.WriteStartElement("partition");
    WriteName(writer, partition, partition.Root());
    writer.WriteEndElement();
}

}  // namespace Corvanta::Names
