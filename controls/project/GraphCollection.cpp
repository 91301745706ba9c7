#include "controls/project/GraphCollection.h"

#include <unordered_set>

#include "basis/base/Errors.h"
#include "controls/project/ModelGraph.h"
#include "controls/project/SectionReader.h"
#include "diagrams/graph/GraphXml.h"
#include "diagrams/id/Id.h"

namespace Corvanta::Projects {

using Diagrams::Graphs::Graph;

std::shared_ptr<Graph> GraphBuilder::CreateGraph(const std::string& id) {
    return std::make_shared<Graph>(id);
}

std::shared_ptr<Graph> ModelGraphBuilder::CreateGraph(const std::string& id) {
    return std::make_shared<ModelGraph>(id);
}

std::shared_ptr<Graph> LoggingGraphBuilder::CreateGraph(const std::string& id) {
    return LoggingGraph::Create(id, register_.lock(), context_.lock());
}

GraphCollection::GraphCollection(std::shared_ptr<GraphBuilder> builder)
    : builder_(std::move(builder)) {
    if (!builder_) throw Base::ArgumentNullException();
}

void GraphCollection::WriteXml(Xml::XmlWriter& writer) const {
    if (Count() == 0) return;
    writer.WriteStartElement("graphs");
    for (const auto& item : *this)
        Diagrams::Graphs::GraphWriter::Write(writer, dynamic_cast<Graph&>(*item));
    writer.WriteEndElement();
}

void GraphCollection::WriteModel(Xml::XmlWriter& writer) const {
    if (Count() == 0) return;
    writer.WriteComment(" The following section is auto-generated. Do not edit this! ");
    writer.WriteStartElement("model");
    for (const auto& item : *this)
        Diagrams::Graphs::GraphWriter::WriteModel(writer, dynamic_cast<Graph&>(*item));
    writer.WriteEndElement();
}

void GraphCollection::WriteModel(std::string& text) const {
    for (const auto& item : *this) {
        Diagrams::Graphs::GraphWriter::WriteModel(text, dynamic_cast<Graph&>(*item));
        text += "\r\n";
    }
}

bool GraphCollection::ReadXml(Xml::XmlReader& reader) {
    return ReadSection(reader, false);
}

bool GraphCollection::ReadLegacyXml(Xml::XmlReader& reader) {
    return ReadSection(reader, true);
}

bool GraphCollection::ReadSection(Xml::XmlReader& reader, bool legacy) {
    if (!reader.IsStartElement(legacy ? "diagrams" : "graphs")) return false;
    Clear();
    // The names read so far: the list's own lookup is linear in its length.
    std::unordered_set<Names::Name> names;
    Detail::ForEachChild(reader, legacy ? "diagram" : "graph", [&] {
        const std::string id =
            legacy ? Diagrams::Id::Gen() : reader.GetAttribute("guid").value_or("");
        std::shared_ptr<Graph> graph = builder_->CreateGraph(id);
        using Diagrams::Graphs::GraphReader::load;
        using Diagrams::Graphs::GraphReader::loadLegacy;
        Diagrams::XmlReaderModule::Run(reader, legacy ? loadLegacy(*graph) : load(*graph));
        const Names::Name& name = graph->GetName();
        if (!names.insert(name).second)
            throw Base::XmlException("The repeated graph name: " + name.CanonicalText());
        // The name list would look for the name again, linearly.
        AddUnchecked(std::move(graph));
    });
    return true;
}

void GraphCollection::OnNameProbing(Names::IndexedNameProbeArgs& e) {
    OnGraphProbing(static_cast<GraphProbeArgs&>(e));
    TypedNameList::OnNameProbing(e);
}

void GraphCollection::OnNameChanging(const Names::IndexedNameChangeArgs& e) {
    OnGraphRenaming(static_cast<const GraphRenameArgs&>(e));
    TypedNameList::OnNameChanging(e);
}

}  // namespace Corvanta::Projects
