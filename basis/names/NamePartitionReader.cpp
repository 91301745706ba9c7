#include "basis/names/NamePartitionReader.h"

#include <string>
#include <vector>

#include "basis/base/Errors.h"

namespace Corvanta::Names {

namespace {

struct Entry {
    bool selection = false;
    std::string textId;
    std::vector<Entry> children;
};

// Moves to the end tag of the element the reader stands on (stays on an
// empty element).
void PassOver(Xml::XmlReader& reader) {
    if (reader.IsEmptyElement()) return;
    const int depth = reader.Depth();
    while (reader.Read())
        if (reader.NodeType() == Xml::XmlNodeType::EndElement && reader.Depth() == depth) return;
    throw Base::XmlException();
}

// Reads the direct children of the element the reader stands on; the reader
// ends on its end tag (or stays on it when it is empty).
std::vector<Entry> ReadContent(Xml::XmlReader& reader) {
    std::vector<Entry> entries;
    if (reader.IsEmptyElement()) return entries;
    const int depth = reader.Depth();
    while (reader.Read()) {
        const auto type = reader.NodeType();
        if (type == Xml::XmlNodeType::EndElement && reader.Depth() == depth) return entries;
        if (type != Xml::XmlNodeType::Element) continue;
        const std::string name = reader.Name();
        std::optional<std::string> textId = reader.GetAttribute("text-id");
        if ((name == "selection" || name == "activation") && textId) {
            Entry entry;
            entry.selection = name == "selection";
            entry.textId = std::move(*textId);
            if (entry.selection)
                PassOver(reader);
            else
                entry.children = ReadContent(reader);
            entries.push_back(std::move(entry));
        } else {
            PassOver(reader);
        }
    }
    throw Base::XmlException();
}

void ApplyContent(NamePartition& partition, INameSpace* space, const std::vector<Entry>& entries) {
    INameCollection* names = space->Subnames();
    if (!names) return;
    for (const Entry& entry : entries) {
        std::shared_ptr<INamed> sub = names->Find(Name::FromText(entry.textId));
        if (!sub) continue;
        if (entry.selection) {
            partition.Select(sub.get());
        } else if (auto* subspace = dynamic_cast<INameSpace*>(sub.get())) {
            ApplyContent(partition, subspace, entry.children);
        }
    }
}

}  // namespace

bool NamePartitionReader::ReadXml(Xml::XmlReader& reader, NamePartition& partition) {
    if (reader.MoveToContent() != Xml::XmlNodeType::Element || reader.Name() != "partition")
        return false;
    const std::vector<Entry> entries = ReadContent(reader);
    INamed* root = partition.Root();
    partition.Operation("Reading the name partition", false, [&] {
        partition.Deactivate(root);
        for (const Entry& entry : entries) {
            if (!(root->GetName() == Name::FromText(entry.textId))) continue;
            if (entry.selection) {
                partition.Select(root);
            } else if (auto* space = dynamic_cast<INameSpace*>(root)) {
                ApplyContent(partition, space, entry.children);
            }
        }
    });
    return true;
}

}  // namespace Corvanta::Names
