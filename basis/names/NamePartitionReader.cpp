#include "basis/names/NamePartitionReader.h"

#include <cstddef>
#include <memory>
#include <optional>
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

// Reads the content of the element the reader stands on; the reader ends
// on its end tag (or stays on it when it is empty).  Nested activations are
// followed with a stack of their own, not by recursion: the reader bounds
// the nesting, and no reader of ours should lean on that for its stack.
std::vector<Entry> ReadContent(Xml::XmlReader& reader) {
    std::vector<Entry> entries;
    if (reader.IsEmptyElement()) return entries;
    struct Open {
        int depth;
        std::vector<Entry>* entries;  // stays put: only the innermost list grows
    };
    std::vector<Open> open{{reader.Depth(), &entries}};
    while (reader.Read()) {
        const auto type = reader.NodeType();
        if (type == Xml::XmlNodeType::EndElement && reader.Depth() == open.back().depth) {
            open.pop_back();
            if (open.empty()) return entries;
            continue;
        }
        if (type != Xml::XmlNodeType::Element) continue;
        const std::string name = reader.Name();
        std::optional<std::string> textId = reader.GetAttribute("text-id");
        if ((name == "selection" || name == "activation") && textId) {
            Entry entry;
            entry.selection = name == "selection";
            entry.textId = std::move(*textId);
            std::vector<Entry>& list = *open.back().entries;
            list.push_back(std::move(entry));
            if (list.back().selection)
                PassOver(reader);
            else if (!reader.IsEmptyElement())
                open.push_back({reader.Depth(), &list.back().children});
        } else {
            PassOver(reader);
        }
    }
    throw Base::XmlException();
}

void ApplyContent(NamePartition& partition, INameSpace* space, const std::vector<Entry>& entries) {
    struct Level {
        std::shared_ptr<INamed> keep;  // the space, alive while its entries apply
        INameCollection* names;
        const std::vector<Entry>* entries;
        std::size_t next;
    };
    std::vector<Level> levels;
    if (INameCollection* names = space->Subnames()) levels.push_back({nullptr, names, &entries, 0});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.entries->size()) {
            levels.pop_back();
            continue;
        }
        const Entry& entry = (*level.entries)[level.next++];
        std::shared_ptr<INamed> sub = level.names->Find(Name::FromText(entry.textId));
        if (!sub) continue;
        if (entry.selection) {
            partition.Select(sub.get());
        } else if (auto* subspace = dynamic_cast<INameSpace*>(sub.get())) {
            if (INameCollection* names = subspace->Subnames())
                levels.push_back({std::move(sub), names, &entry.children, 0});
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
