/*
 * Ties graphs, sub-models and settings to one solution and moves the whole document to and from
 * XML. The collections' hooks bind and unbind their items inside an occupation level, a counter
 * shared by the project, whose first and last levels switch the variable system and task channel
 * off and on. Settings flow one way, from the parameters into the solution's built-ins. The
 * constructor makes the collections and Initialize the solution and settings, so the XML and model
 * text methods need Initialize to have run.
 */
#include "controls/project/Project.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "basis/base/Errors.h"
#include "basis/environments/FontTable.h"
#include "basis/environments/ImageTable.h"
#include "basis/environments/TemplateTable.h"
#include "basis/xml/XmlConvert.h"

namespace Corvanta::Projects {

namespace {

using Diagrams::Graphs::Graph;

// The newest file format this application reads, and the one it writes.
constexpr double ApplicationVersion = 11;
// Written as both "version" and "min-version". It reads back as 11, which is not above
// ApplicationVersion, so the project accepts its own files; raising this text alone to "12.0"
// would make it refuse them.
constexpr const char* FileVersion = "11.0";

// Replaces the first "{0}" only, and returns a text without one unchanged. "version {0}" with
// "12.0" gives "version 12.0".
std::string Format(std::string_view text, std::string_view argument) {
    std::string out(text);
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, argument);
    return out;
}

// One occupation level for the scope, closed on every way out.
class Occupation {
public:
    explicit Occupation(Project& project) : project_(&project) { project_->SetOccupied(); }
    // A copy would lower the count a second time when it is destroyed, so copying is ruled out.
    Occupation(const Occupation&) = delete;
    Occupation& operator=(const Occupation&) = delete;
    ~Occupation() { project_->UnsetOccupied(); }

private:
    Project* project_;
};

const Diagrams::Graphs::EventArgs& NoArgs() {
    return Diagrams::Graphs::EventArgs::Empty();
}

}  // namespace

const Base::StringTable& Project::Texts() {
    static const Base::StringTable table("Project", {
        {"graphOfPresentation",
         "The graph cannot belong to the presentation and project simultaneously",
         "Диаграмма не может одновременно принадлежать презентации и проекту"},
        {"projectNotFound", "Could not find the project", "Не удалось найти проект"},
        {"versionRequired",
         "Unfortunately, this file cannot be loaded, for it requires the application of "
         "version {0}",
         "К сожалению, этот файл не может быть загружен, так как он требует приложения "
         "версии {0}"},
    });
    return table;
}

// --- The bound collections and settings -------------------------------------

void Project::SubGraphCollection::OnNameAdding(const Names::INamed& item) {
    const auto* graph = dynamic_cast<const Graph*>(&item);
    if (graph && graph->PresentationOrNull())
        throw Base::InvalidOperationException(Texts().Text("graphOfPresentation"));
    LoggingGraphCollection::OnNameAdding(item);
}

void Project::SubGraphCollection::OnNameProbing(Names::IndexedNameProbeArgs& e) {
    LoggingGraphCollection::OnNameProbing(e);
    // Applies to names the base has accepted; SetName below checks the same clash when the project
    // is the one renamed.
    if (e.IsAccepted() && e.NewName() == project_->GetName()) e.SetIsAccepted(false);
}

// Each Changing event is raised while the old value is still in place, and the setter follows. The
// Changed events wait until both links are set and the base hook has run. SolutionEnter comes
// last, because a model graph then asks its solution for a variable space.
void Project::SubGraphCollection::OnNameAdded(const Names::IndexedNameEventArgs& e) {
    const std::shared_ptr<Graph>& graph = static_cast<const GraphEventArgs&>(e).Subject();
    Occupation occupied(*project_);
    graph->TriggerSolutionChanging(NoArgs());
    graph->SetSolutionOrNull(project_->solution_);
    graph->TriggerProjectChanging(NoArgs());
    graph->SetProjectOrNull(project_->Handle());
    LoggingGraphCollection::OnNameAdded(e);
    graph->TriggerProjectChanged(NoArgs());
    graph->TriggerSolutionChanged(NoArgs());
    graph->TriggerSolutionEnter(NoArgs());
}

void Project::SubGraphCollection::OnNameRemoved(const Names::IndexedNameEventArgs& e) {
    const std::shared_ptr<Graph>& graph = static_cast<const GraphEventArgs&>(e).Subject();
    Occupation occupied(*project_);
    // Comes first, while the graph still has its solution: ModelGraph gives up its variable space
    // only if it can still find one.
    graph->TriggerSolutionLeave(NoArgs());
    graph->TriggerSolutionChanging(NoArgs());
    graph->SetSolutionOrNull(nullptr);
    graph->TriggerProjectChanging(NoArgs());
    graph->SetProjectOrNull(nullptr);
    LoggingGraphCollection::OnNameRemoved(e);
    graph->TriggerProjectChanged(NoArgs());
    graph->TriggerSolutionChanged(NoArgs());
}

void Project::SubSubdomainCollection::OnNameAdded(const Names::IndexedNameEventArgs& e) {
    const auto& args = static_cast<const SubdomainEventArgs&>(e);
    Occupation occupied(*project_);
    // Bound before the base hook, so whatever runs in there finds the sub-model with its project
    // set.
    args.Subject()->SetProject(project_, args);
    LoggingSubdomainCollection::OnNameAdded(e);
}

void Project::SubSubdomainCollection::OnNameRemoved(const Names::IndexedNameEventArgs& e) {
    const auto& args = static_cast<const SubdomainEventArgs&>(e);
    Occupation occupied(*project_);
    // Unbound before the base hook, so whatever runs in there no longer finds the project on the
    // sub-model.
    args.Subject()->SetProject(nullptr, args);
    LoggingSubdomainCollection::OnNameRemoved(e);
}

// Needed wherever no change hook has run. Initialize calls it so that the built-ins hold the
// starting values, and ReadXml calls it after the parameters are read.
void Project::SubParameters::Propagate() {
    solution_->SetBuiltIn("starttime", StartTime());
    solution_->SetBuiltIn("stoptime", StopTime());
    solution_->SetBuiltIn("dt", DTime());
    solution_->SetBuiltIn("runCount", RunCount());
}
void Project::SubParameters::OnStartTimeChanged() {
    // The base hook runs first, then the new value is copied to the built-in. The three hooks that
    // follow do the same, each for its own setting.
    LoggingProjectParameters::OnStartTimeChanged();
    solution_->SetBuiltIn("starttime", StartTime());
}
void Project::SubParameters::OnStopTimeChanged() {
    LoggingProjectParameters::OnStopTimeChanged();
    solution_->SetBuiltIn("stoptime", StopTime());
}
void Project::SubParameters::OnDTimeChanged() {
    LoggingProjectParameters::OnDTimeChanged();
    solution_->SetBuiltIn("dt", DTime());
}
void Project::SubParameters::OnRunCountChanged() {
    LoggingProjectParameters::OnRunCountChanged();
    solution_->SetBuiltIn("runCount", RunCount());
}

// --- The project ------------------------------------------------------------------

std::shared_ptr<Project> Project::Create(SolutionFactory solutionFactory,
                                         std::shared_ptr<GraphBuilder> graphBuilder) {
    // The constructor is protected, so make_shared cannot be used. The builder function receives
    // the project during construction, when it has neither a solution nor settings.
    std::shared_ptr<Project> project(new Project(
        std::move(solutionFactory), std::move(graphBuilder),
        [](Project& p) { return std::make_shared<SubdomainBuilder>(p); }));
    project->Initialize();
    return project;
}

Project::Project(SolutionFactory solutionFactory, std::shared_ptr<GraphBuilder> graphBuilder,
                 const SubdomainBuilderFactory& subdomainBuilder)
    : solutionFactory_(std::move(solutionFactory)) {
    // Tests the member, since the parameter of nearly the same name has already been moved from.
    if (!solutionFactory_ || !graphBuilder || !subdomainBuilder)
        throw Base::ArgumentNullException();
    graphs_ = std::make_unique<SubGraphCollection>(std::move(graphBuilder), *this);
    subdomains_ = std::make_unique<SubSubdomainCollection>(subdomainBuilder(*this), *this);
    // The servers work on the collections just made and are declared after them, so they can
    // neither be built earlier nor destroyed later.
    graphServer_ = std::make_unique<Names::Adapters::AdapterServer>(*this, graphs_.get());
    subdomainServer_ = std::make_unique<Names::Adapters::AdapterServer>(*this, subdomains_.get());
}

void Project::Initialize() {
    solution_ = solutionFactory_(*this);
    // A factory that returns null makes Create throw, so no caller receives a project without a
    // solution.
    if (!solution_) throw Base::ArgumentNullException("The solution factory made no solution.");
    // The parameters keep a plain reference to the solution, so the solution must exist first.
    // Being declared later, they are also destroyed before the project's handle to it.
    parameters_ = std::make_unique<SubParameters>(*this, *solution_);
    parameters_->Propagate();
    runSpecs_ = std::make_unique<SubRunSpecs>(*this);
}

Project::~Project() {
    // The servers hold adapters on the names; the graphs must not keep a
    // project that is gone.
    subdomainServer_.reset();
    graphServer_.reset();
    if (graphs_)
        for (const auto& item : *graphs_)
            if (auto* graph = dynamic_cast<Graph*>(item.get())) graph->SetProjectOrNull(nullptr);
}

void Project::SetName(const Names::Name& name) {
    if (name == GetName()) return;
    // The other half of the rule in SubGraphCollection::OnNameProbing: there a graph may not take
    // the project's name, here the project may not take a graph's.
    if (graphs_->IndexOf(name) >= 0) return;
    NameItem::SetName(name);
}

void Project::Log(std::shared_ptr<Actions::IAction> action) {
    // Nothing keeps the action for a later undo, so it is disposed at once; null is ignored.
    if (action) action->Dispose();
}

// Levels nest. Two nested scopes count 1, 2, 1, 0: OnOccupied runs at the first step and
// OnUnoccupied at the last, so each call needs its matching UnsetOccupied.
void Project::SetOccupied() {
    if (++occupation_ == 1) OnOccupied();
}

void Project::UnsetOccupied() {
    if (--occupation_ == 0) OnUnoccupied();
}

void Project::OnOccupied() {
    // Until Initialize has stored the solution, levels are counted but there is nothing to switch.
    if (!solution_) return;
    solution_->VariableSystem().UnsetComplete();
    solution_->TaskServer().GetTaskChannel().Suspend();
}

void Project::OnUnoccupied() {
    if (!solution_) return;
    // The variable system is complete again before the task channel resumes, so tasks held back do
    // not start on an incomplete one.
    solution_->VariableSystem().SetComplete();
    solution_->TaskServer().GetTaskChannel().Resume();
}

void Project::Dispose() {
    if (disposed_) return;
    Dispose(true);
    // Set only after the work has succeeded; if a graph's Dispose throws, a later call tries
    // again.
    disposed_ = true;
}

void Project::Dispose(bool disposing) {
    if (!disposing) return;
    for (const auto& item : graphs_->Items())
        if (auto* graph = dynamic_cast<Graph*>(item.get())) graph->Dispose();
}

void Project::WriteModel(std::string& text) const {
    parameters_->WriteModel(text);
    text.append(ModelLineEnd);
    graphs_->WriteModel(text);
}

// --- XML --------------------------------------------------------------------------

std::int64_t Project::SaveXml(std::ostream& stream) {
    // The callback refers to the caller's stream and writes each block as it comes, so the
    // document is not collected in memory here.
    auto writer = Xml::XmlWriter::ToCallback([&stream](const char* data, std::size_t size) {
        stream.write(data, static_cast<std::streamsize>(size));
    });
    writer.WriteStartDocument();
    WriteXml(writer);
    writer.WriteEndDocument();
    writer.Flush();
    writer.Close();
    stream.flush();
    // Read after the writer is flushed and closed, so its last bytes count. It is a position in
    // the stream: 500 bytes written after 10 that were already there give 510, and a failed stream
    // gives -1.
    return static_cast<std::int64_t>(stream.tellp());
}

void Project::WriteXml(Xml::XmlWriter& writer) const {
    writer.WriteStartElement("project");
    writer.WriteAttributeString("version", FileVersion);
    writer.WriteAttributeString("min-version", FileVersion);
    // Written for other readers of the file; ReadXml takes the name from "text" alone.
    writer.WriteAttributeString("text-id", GetName().CanonicalText());
    writer.WriteAttributeString("text", GetName().Text());
    if (!description_.empty()) writer.WriteElementString("description", description_);
    parameters_->WriteXml(writer);
    runSpecs_->WriteXml(writer);
    graphs_->WriteModel(writer);
    graphs_->WriteXml(writer);
    subdomains_->WriteXml(writer);
    writer.WriteEndElement();
}

void Project::LoadXml(std::istream& stream) {
    auto reader = Xml::XmlReader::FromStream(stream);
    try {
        while (reader.Read()) {
            reader.MoveToContent();
            if (reader.NodeType() == Xml::XmlNodeType::Element && reader.LocalName() == "project") {
                ReadXml(reader);
                reader.Close();
                // Returns after the first project element, so whatever follows it in the stream is
                // not looked at.
                return;
            }
        }
    } catch (...) {
        reader.Close();
        throw;
    }
    reader.Close();
    throw Base::XmlException(Texts().Text("projectNotFound"));
}

void Project::CheckMinVersion(const std::optional<std::string>& minVersion) {
    // A file that states no minimum is accepted.
    if (!minVersion || minVersion->empty()) return;
    // Starts as true so that a FormatException leaves the file refused. "11.0" gives 11 and
    // passes, "11.5" is above 11 and is refused, and "12.0.1" does not parse and is refused too.
    bool newer = true;
    try {
        const double version = Xml::XmlConvert::ToDouble(*minVersion);
        // NaN needs its own test, because NaN > 11 is false and would let the file pass.
        newer = std::isnan(version) || version > ApplicationVersion;
    } catch (const Base::FormatException&) {
        // A version that is no number ("12.0.1") cannot be one this
        // application knows.
    }
    if (newer) throw Base::XmlException(Format(Texts().Text("versionRequired"), *minVersion));
}

void Project::ReadXml(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("project")) return;
    // Checked before anything is cleared, so a refused file leaves the project as it was.
    CheckMinVersion(reader.GetAttribute("min-version"));

    description_.clear();
    graphs_->Clear();
    subdomains_->Clear();
    parameters_->Reset();
    runSpecs_->Reset();
    // The legacy sections are checked, not kept.
    Environments::FontTable fonts;
    Environments::ImageTable images;
    Environments::TemplateTable templates;

    std::string text = reader.GetAttribute("text").value_or("");
    if (text.empty()) text = "Model 1";
    // Comes after the graphs are cleared; SetName silently drops a name that a graph bears, so an
    // old graph could otherwise block the file's name.
    SetName(Names::Name::FromText(text));
    if (reader.IsEmptyElement()) return;

    bool description = false, parameters = false, runSpecs = false, fontsRead = false,
         imagesRead = false, templatesRead = false, graphs = false, subdomains = false;
    // Sections are the direct children, one level below. For a project element at depth 0 they
    // stand at depth 1, deeper elements are skipped, and the loop ends when the reader is back at
    // depth 0.
    const int depth = reader.Depth();
    while (reader.Read() && reader.Depth() > depth) {
        if (reader.Depth() != depth + 1) continue;
        reader.MoveToContent();
        // MoveToContent may have moved the reader on, so the depth is tested again together with
        // the node type.
        if (reader.Depth() != depth + 1 || reader.NodeType() != Xml::XmlNodeType::Element)
            continue;
        // Each flag closes its branch after the first match, so a second section of the same name
        // is not read over the first. The chain relies on a section reader that returns false
        // leaving the reader where it was.
        if (!description && reader.LocalName() == "description") {
            description = true;
            description_ = reader.ReadString();
        } else if (!parameters && parameters_->ReadXml(reader)) {
            parameters = true;
            // The built-ins are set before the listeners are told, so a listener that looks at the
            // model finds the values just read. The suspension lasts to the end of this branch and
            // keeps the announcements out of the log.
            parameters_->Propagate();
            Actions::LoggingSuspension quiet(*this);
            parameters_->AnnounceNonDefaults();
        } else if (!runSpecs && runSpecs_->ReadXml(reader)) {
            runSpecs = true;
            Actions::LoggingSuspension quiet(*this);
            runSpecs_->AnnounceNonDefaults();
        } else if (!fontsRead && fonts.ReadXml(reader)) {
            fontsRead = true;
        } else if (!imagesRead && images.ReadXml(reader)) {
            imagesRead = true;
        } else if (!templatesRead && templates.ReadXml(reader)) {
            templatesRead = true;
        } else if (!graphs && (graphs_->ReadXml(reader) || graphs_->ReadLegacyXml(reader))) {
            graphs = true;
        } else if (!subdomains && subdomains_->ReadXml(reader)) {
            subdomains = true;
        }
    }
}

}  // namespace Corvanta::Projects
