#pragma once
// The project's diagrams: an ordered list of graphs with unique names, its
// events with the item typed as a graph, the builders that make the right
// kind of graph for a project, the "graphs" section of the project file
// and the auto-generated "model" section.
#include <memory>
#include <string>

#include "basis/actions/IActionLogger.h"
#include "basis/base/Event.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/project/ListLogging.h"
#include "controls/project/TypedNameList.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/operation/OperationInterfaces.h"

namespace Corvanta::Projects {

using GraphEventArgs = ItemEventArgs<Diagrams::Graphs::Graph>;
using GraphRenameArgs = ItemRenameArgs<Diagrams::Graphs::Graph>;
using GraphProbeArgs = ItemProbeArgs<Diagrams::Graphs::Graph>;
using GraphMoveArgs = ItemMoveArgs<Diagrams::Graphs::Graph>;
using GraphEventHandler = std::function<void(void* sender, const GraphEventArgs&)>;
using GraphRenameHandler = std::function<void(void* sender, const GraphRenameArgs&)>;
using GraphMoveHandler = std::function<void(void* sender, const GraphMoveArgs&)>;

// Makes the project's graphs: a plain project gets plain graphs.
class GraphBuilder {
public:
    virtual ~GraphBuilder() = default;
    virtual std::shared_ptr<Diagrams::Graphs::Graph> CreateGraph(const std::string& id);
};

// Makes model graphs that log nothing: the staging of a file that is
// opened reads into them what the window's logging graphs will hold.
class ModelGraphBuilder : public GraphBuilder {
public:
    std::shared_ptr<Diagrams::Graphs::Graph> CreateGraph(const std::string& id) override;
};

// Makes logging model graphs over the project window's register and
// operation context, which it points at without owning them.
class LoggingGraphBuilder : public GraphBuilder {
public:
    LoggingGraphBuilder(std::weak_ptr<Diagrams::Operations::IOperationActionRegister> reg,
                        std::weak_ptr<Diagrams::Operations::IOperationContext> context)
        : register_(std::move(reg)), context_(std::move(context)) {}
    std::shared_ptr<Diagrams::Graphs::Graph> CreateGraph(const std::string& id) override;

private:
    std::weak_ptr<Diagrams::Operations::IOperationActionRegister> register_;
    std::weak_ptr<Diagrams::Operations::IOperationContext> context_;
};

class GraphCollection : public TypedNameList<Diagrams::Graphs::Graph> {
public:
    explicit GraphCollection(std::shared_ptr<GraphBuilder> builder);

    const std::shared_ptr<GraphBuilder>& Builder() const noexcept { return builder_; }
    std::shared_ptr<Diagrams::Graphs::Graph> GraphAt(int index) const { return ItemAt(index); }

    // Nothing for an empty collection; else "graphs" with one "graph" per
    // graph in list order.
    void WriteXml(Xml::XmlWriter& writer) const;
    // Nothing for an empty collection; else the comment " The following
    // section is auto-generated. Do not edit this! " and "model" with the
    // "module" of each modeling graph (empty when there is none).
    void WriteModel(Xml::XmlWriter& writer) const;
    // Each graph's model text followed by a line break (CR LF).
    void WriteModel(std::string& text) const;
    // False, with nothing changed, when the reader is not at the start of
    // "graphs"; else the collection is cleared and filled from the section,
    // and the reader is left inside it.  A repeated name fails with
    // XmlException ("The repeated graph name: " and the name); the graphs
    // read before it stay.
    bool ReadXml(Xml::XmlReader& reader);
    // The same for the legacy "diagrams" section of "diagram" elements;
    // every graph gets a new id.
    bool ReadLegacyXml(Xml::XmlReader& reader);

    Base::Subscription GraphAdded(GraphEventHandler h) { return ItemAdded(std::move(h)); }
    Base::Subscription GraphRemoved(GraphEventHandler h) { return ItemRemoved(std::move(h)); }
    Base::Subscription GraphMoved(GraphMoveHandler h) { return ItemMoved(std::move(h)); }
    Base::Subscription GraphRenamed(GraphRenameHandler h) { return ItemRenamed(std::move(h)); }

protected:
    // Before a change the graph's own notification comes first (GraphProbing
    // before NameProbing, GraphRenaming before NameChanging); after it the
    // name list's part comes first, then the graph event.
    void OnNameProbing(Names::IndexedNameProbeArgs& e) override;
    void OnNameChanging(const Names::IndexedNameChangeArgs& e) override;
    // The notifications without public subscription; a derived collection
    // (the project's) takes part through them, and may refuse a probe.
    virtual void OnGraphProbing(GraphProbeArgs& e) { (void)e; }
    virtual void OnGraphRenaming(const GraphRenameArgs& e) { (void)e; }

private:
    bool ReadSection(Xml::XmlReader& reader, bool legacy);

    std::shared_ptr<GraphBuilder> builder_;
};

// Logs its additions, removals and moves (before their notifications run),
// and a clear as one group "Clearing the graphs", while its logger records.
class LoggingGraphCollection : public Detail::LoggedList<GraphCollection> {
public:
    LoggingGraphCollection(std::shared_ptr<GraphBuilder> builder, Actions::IActionLogger& logger)
        : LoggedList(logger, "Clearing the graphs", std::move(builder)) {}
};

}  // namespace Corvanta::Projects
