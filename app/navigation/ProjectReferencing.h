#pragma once
// The choice of the variable a newly placed reference shows.  The project
// window's referencing watches every graph of its project; when a reference
// node placed from the toolbox becomes a normal node of its graph, it opens
// the step "Pre-initialization" on the graph and then (posted, so that the
// placement is handled first) shows the name-location dialog in the popup.
// OK binds the reference to the chosen variable when its reflection already
// shows that one ("Initializing the reference"), or recreates the reference
// and its reflection for the other variable where the reflection was
// ("Recreating the reference"); Cancel leaves the node as placed.  The step
// is closed when the popup goes away.  A failure to bind or recreate goes to
// the error stream and is shown in a message once the popup has closed.
#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

#include "basis/base/Event.h"
#include "controls/nodes/ReferenceNode.h"
#include "controls/project/NodeInitializator.h"

namespace Corvanta::Shell {
class IProjectForm;
}

namespace Corvanta::App {

using Shell::IProjectForm;

class ProjectReferencing {
public:
    class ReferenceInitializator;
    class ReferenceChanger;

    // The kinds of the reference and reflection nodes it watches and makes
    // (the stock-and-flow ones in the project window).
    ProjectReferencing(const Diagrams::Graphs::NodeFactory& referenceFactory,
                       const Diagrams::Graphs::NodeFactory& reflectionFactory);
    ~ProjectReferencing();
    ProjectReferencing(const ProjectReferencing&) = delete;
    ProjectReferencing& operator=(const ProjectReferencing&) = delete;

    static const Base::StringTable& Texts();

    IProjectForm* ProjectForm() const noexcept { return form_; }
    // Stops watching the old window's graphs and watches the new one's.
    void SetProjectForm(IProjectForm* form);

    ReferenceInitializator& Initializator() noexcept { return *initializator_; }
    const Diagrams::Graphs::NodeFactory& ReferenceFactory() const noexcept { return *referenceFactory_; }
    const Diagrams::Graphs::NodeFactory& ReflectionFactory() const noexcept { return *reflectionFactory_; }
    // Where posted work waits (the dialog's start, a failure's message).
    QObject* Dispatcher() const noexcept { return dispatcher_.get(); }

private:
    void Attach();
    void Detach();

    const Diagrams::Graphs::NodeFactory* referenceFactory_;
    const Diagrams::Graphs::NodeFactory* reflectionFactory_;
    std::unique_ptr<QObject> dispatcher_;
    std::unique_ptr<ReferenceInitializator> initializator_;
    IProjectForm* form_ = nullptr;
    Base::Subscription graphAdded_, graphRemoved_;
};

class ProjectReferencing::ReferenceInitializator final : public Projects::NodeInitializator {
public:
    explicit ReferenceInitializator(ProjectReferencing& owner) : owner_(owner) {}
    ProjectReferencing& Owner() const noexcept { return owner_; }

    // Passes on only the nodes of the reference kind.
    void RegisterRange(const Diagrams::Graphs::NodeRange& nodes) override;
    void UnregisterRange(const Diagrams::Graphs::NodeRange& nodes) override;
    // A node that is no reference node: InvalidCastException.
    void Initialize(Diagrams::Graphs::Node& node) override;

private:
    Diagrams::Graphs::NodeRange ReferencesOf(const Diagrams::Graphs::NodeRange& nodes) const;
    ProjectReferencing& owner_;
};

// One pending choice: the reference node, its graph and the window.
class ProjectReferencing::ReferenceChanger : public std::enable_shared_from_this<ReferenceChanger> {
public:
    ReferenceChanger(ProjectReferencing& owner, Diagrams::Nodes::ReferenceNode& node, IProjectForm& form);

    // Shows the name-location dialog in the popup.
    void Start();
    // Binds or recreates the reference for the path; a failure is kept for
    // the message shown after the popup.
    void SetPath(Names::NamePathPtr path);
    // The failure of the last SetPath, or empty.
    const std::string& Failure() const noexcept { return failure_; }

private:
    void Finalize(const QPointer<QObject>& dialog);
    void Bind(const Names::NamePathPtr& path);

    ProjectReferencing* owner_;
    std::weak_ptr<Diagrams::Graphs::Node> node_;
    std::weak_ptr<Diagrams::Graphs::Graph> graph_;
    IProjectForm* form_;
    std::string failure_;
};

}  // namespace Corvanta::App
