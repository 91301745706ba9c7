#pragma once
// The project: the document that the user edits, saves and opens.  It holds
// the model's name and description, the simulation and run settings, the
// graphs and the sub-models, and the model's solution (reached through
// ISolutionPort).  It is the root of the model's name tree, a name system
// (its sub-names are its graphs, its sub-domains its sub-models), the undo
// logger of its parts (a plain project records nothing; LoggingProject
// records), and it keeps four of its settings in the model as built-ins:
// starttime, stoptime, dt and runCount.
//
// Making one: Project::Create (or LoggingProject::Create).  The constructor
// builds the collections and the adapter servers; a final, non-virtual step
// of Create then calls the solution factory with the complete project and
// makes the settings, so no virtual member runs on a half-built object.
//
// The project file (the gzip archive, safe saving, staged opening and the
// file commands) builds on the XML here: SaveXml writes the whole document
// into a stream and LoadXml reads one back; both are walks of the one XML
// reader and writer of basis/xml.  Loading is never undoable: the caller
// suspends its undo log around it.
//
// Lifetime: sub-models and the undo records of renames refer to the
// project's names, so an undo history that holds the project's records is
// cleared (or goes) before the project does.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "basis/actions/IActionLogger.h"
#include "basis/base/StringTable.h"
#include "basis/names/NameItem.h"
#include "basis/names/adapters/AdapterServer.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/project/GraphCollection.h"
#include "controls/project/ProjectSettings.h"
#include "controls/project/SolutionPort.h"
#include "controls/project/SubdomainCollection.h"

namespace Corvanta::Projects {

class Project;

// Makes the model's solution for the project it is given (complete, but
// without its settings yet).
using SolutionFactory = std::function<std::shared_ptr<ISolutionPort>(Project& project)>;

namespace Detail {

// The project as the top of the model's name tree.  The name system's
// Subdomains() is answered here, once, through SubdomainNames(): the
// project's own Subdomains() returns its typed collection and is another
// function of the same name, which would hide this one if both were
// declared in the project.
class ProjectNameSystem : public virtual Names::INameSystem {
public:
    Names::INameCollection* Subdomains() final { return SubdomainNames(); }

protected:
    virtual Names::INameCollection* SubdomainNames() = 0;
};

// The typed accessor of the project's sub-models, in a base of its own so
// that the project takes it by a using-declaration and declares no
// Subdomains() itself.  The return type is deduced where it is called, when
// the project (the owner) is complete.
template <class Owner>
class ProjectSubdomainAccess {
public:
    auto& Subdomains() const noexcept {
        return static_cast<const Owner&>(*this).SubdomainCollection();
    }
};

}  // namespace Detail

class Project : public Names::NameItem,
                public Detail::ProjectNameSystem,
                public Detail::ProjectSubdomainAccess<Project>,
                public Actions::IActionLogger {
public:
    // The graphs: bound to the project's solution and to the project while
    // they are in it.  A graph is refused a name equal to the project's,
    // and a graph of a presentation is refused altogether.
    class SubGraphCollection : public LoggingGraphCollection {
    public:
        SubGraphCollection(std::shared_ptr<GraphBuilder> builder, Project& project)
            : LoggingGraphCollection(std::move(builder), project), project_(&project) {}
        Project& GetProject() const noexcept { return *project_; }

    protected:
        // InvalidOperationException (graphOfPresentation) for a graph that
        // belongs to a presentation, before anything changes.
        void OnNameAdding(const Names::INamed& item) override;
        void OnNameProbing(Names::IndexedNameProbeArgs& e) override;
        void OnNameAdded(const Names::IndexedNameEventArgs& e) override;
        // The graph is unbound, not disposed.
        void OnNameRemoved(const Names::IndexedNameEventArgs& e) override;

    private:
        Project* project_;
    };

    // The sub-models: each takes the project as its project while it is in.
    class SubSubdomainCollection : public LoggingSubdomainCollection {
    public:
        SubSubdomainCollection(std::shared_ptr<SubdomainBuilder> builder, Project& project)
            : LoggingSubdomainCollection(std::move(builder), project), project_(&project) {}
        Project& GetProject() const noexcept { return *project_; }

    protected:
        void OnNameAdded(const Names::IndexedNameEventArgs& e) override;
        void OnNameRemoved(const Names::IndexedNameEventArgs& e) override;

    private:
        Project* project_;
    };

    // The simulation settings, logged through the project, whose start,
    // stop, step and run count follow into the model's built-ins.
    class SubParameters : public LoggingProjectParameters {
    public:
        SubParameters(Project& project, ISolutionPort& solution)
            : LoggingProjectParameters(project), solution_(&solution) {}
        // Sets all four built-ins from the settings (after a read, which
        // stores without events).
        void Propagate();

    protected:
        void OnStartTimeChanged() override;
        void OnStopTimeChanged() override;
        void OnDTimeChanged() override;
        void OnRunCountChanged() override;

    private:
        ISolutionPort* solution_;
    };

    class SubRunSpecs : public LoggingRunSpecs {
    public:
        using LoggingRunSpecs::LoggingRunSpecs;
    };

    // A plain project: unlogged sub-models, graphs made by the builder.
    static std::shared_ptr<Project> Create(SolutionFactory solutionFactory,
                                           std::shared_ptr<GraphBuilder> graphBuilder);
    ~Project() override;

    // Renaming: an equal name does nothing; a name that one of the graphs
    // bears is dropped silently; then the probe, which a handler may
    // refuse, then OnNameChanging, the store and OnNameChanged.
    void SetName(const Names::Name& name) override;
    // The project is a root.
    Names::INameSpace* NameSpace() const override { return nullptr; }
    Base::Subscription NameSpaceChanged(Names::NameEventHandler) override { return {}; }
    Names::INameCollection* Subnames() override { return graphs_.get(); }

    const std::string& Description() const noexcept { return description_; }
    void SetDescription(std::string text) { description_ = std::move(text); }
    SubGraphCollection& Graphs() const noexcept { return *graphs_; }
    // The sub-models (a SubSubdomainCollection&); through INameSystem the
    // same list is the name system's sub-domains.
    using Detail::ProjectSubdomainAccess<Project>::Subdomains;
    Names::Adapters::AdapterServer& GraphAdapterServer() const noexcept { return *graphServer_; }
    Names::Adapters::AdapterServer& SubdomainAdapterServer() const noexcept {
        return *subdomainServer_;
    }
    const std::shared_ptr<ISolutionPort>& Solution() const noexcept { return solution_; }
    SubParameters& Parameters() const noexcept { return *parameters_; }
    SubRunSpecs& RunSpecs() const noexcept { return *runSpecs_; }

    // The undo logger of the project's parts.  A plain project records
    // nothing: it is its own root, never logging nor recording, always
    // interactive; Log disposes what it is given.
    Actions::IActionLogger& RootLogger() override { return *this; }
    bool IsLogging() const override { return false; }
    bool IsRecording() const override { return false; }
    bool IsInteractive() const override { return true; }
    void Log(std::shared_ptr<Actions::IAction> action) override;
    void SuspendLogging() override {}
    void ResumeLogging() override {}
    // Bracket a series of project changes as one undoable group.
    virtual void StartAction(const std::string& text) { (void)text; }
    virtual void CompleteAction() {}

    // The whole document (declaration, "project", end) in UTF-8, one tab
    // per level, lines ended by CR LF; returns the stream's length after it.
    std::int64_t SaveXml(std::ostream& stream);
    // The "project" element with its attributes and, in this order and each
    // only when it has something to say: "description", "parameters",
    // "run-specs", the model comment and "model", "graphs", the sub-model
    // comment and "subdomains".
    void WriteXml(Xml::XmlWriter& writer) const;
    // Finds the first "project" element at any depth and reads it; an
    // XmlException (projectNotFound) when there is none.  The reader is
    // closed also when reading fails, and the project is then left as far
    // as it was read.
    void LoadXml(std::istream& stream);
    // Reads the "project" element the reader stands on (nothing elsewhere):
    // the project is emptied and reset, named from "text" ("Model 1" when it
    // is missing or empty), and each known section is read at its first
    // occurrence, in any order; everything else is passed over.  Listeners
    // of the settings hear an after-event for every value read that differs
    // from its default.
    void ReadXml(Xml::XmlReader& reader);
    // Refuses a file that needs a newer application: a "min-version" above
    // 11, and one that is no number or NaN, since no file can rely on
    // either; XmlException (versionRequired) with the text as written.
    static void CheckMinVersion(const std::optional<std::string>& minVersion);

    // The model text: the parameter lines, an empty line, then each graph's
    // text followed by a line break; lines end with ModelLineEnd.
    void WriteModel(std::string& text) const;

    // An addition or removal of a graph or sub-model runs inside one level:
    // the variable system is incomplete and the task channel suspended
    // while it runs, so their handling runs once, after the change.
    void SetOccupied();
    void UnsetOccupied();

    // Disposes every graph once, in list order; sub-models and the
    // solution are not disposed here.
    void Dispose();
    bool IsDisposed() const noexcept { return disposed_; }

    // The texts of the project's errors, in English and Russian:
    // graphOfPresentation, projectNotFound, versionRequired ("{0}": the
    // version as written).
    static const Base::StringTable& Texts();

protected:
    using SubdomainBuilderFactory =
        std::function<std::shared_ptr<SubdomainBuilder>(Project& project)>;

    // Builds the description, the name, the graphs, the sub-model builder
    // (made by subdomainBuilder from the project) with the sub-models, and
    // both adapter servers.  The solution and the settings come in
    // Initialize.
    Project(SolutionFactory solutionFactory, std::shared_ptr<GraphBuilder> graphBuilder,
            const SubdomainBuilderFactory& subdomainBuilder);
    // The final step of every Create: the solution, the settings (with the
    // built-ins propagated) and the run settings.
    void Initialize();

    virtual void OnOccupied();
    virtual void OnUnoccupied();
    virtual void Dispose(bool disposing);
    Names::INameCollection* SubdomainNames() override { return subdomains_.get(); }

private:
    friend class Detail::ProjectSubdomainAccess<Project>;
    SubSubdomainCollection& SubdomainCollection() const noexcept { return *subdomains_; }

    // What the graphs keep as their project: the project itself, not
    // owned (graphs are unbound when the project goes).
    std::shared_ptr<void> Handle() { return std::shared_ptr<void>(std::shared_ptr<void>(), this); }

    SolutionFactory solutionFactory_;
    std::string description_;
    std::unique_ptr<SubGraphCollection> graphs_;
    std::unique_ptr<SubSubdomainCollection> subdomains_;
    std::unique_ptr<Names::Adapters::AdapterServer> graphServer_;
    std::unique_ptr<Names::Adapters::AdapterServer> subdomainServer_;
    std::shared_ptr<ISolutionPort> solution_;
    std::unique_ptr<SubParameters> parameters_;
    std::unique_ptr<SubRunSpecs> runSpecs_;
    std::int32_t occupation_ = 0;
    bool disposed_ = false;
};

}  // namespace Corvanta::Projects
