/*
 * Asks the user where a reference node should point and rebinds or recreates the node from the
 * answer. Attach hands the project's graphs to the initializator, which passes on only nodes of
 * the reference factory. Initialize opens an action on the graph and posts a ReferenceChanger,
 * whose Start shows the dialog; OK leads through SetPath to Bind, and Finalize closes the action
 * and reports a failure. The action outlives the call that opened it, so a new way out of this
 * sequence must complete it too. The changer is kept alive by the callbacks that hold it.
 */
#include "app/navigation/ProjectReferencing.h"

#include <exception>
#include <iostream>
#include <utility>
#include <vector>

#include "basis/base/InvalidCastException.h"
#include "controls/editors/NameLocationControl.h"
#include "controls/project/LoggingProject.h"
#include "controls/project/Project.h"
#include "controls/shell/DocumentTable.h"
#include "controls/shell/IProjectForm.h"
#include "controls/shell/ProjectPopup.h"
#include "controls/shell/UiPost.h"
#include "controls/nodes/RectangleNode.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::App {

using namespace Shell;

namespace Graphs = Diagrams::Graphs;
using Diagrams::Nodes::ReferenceNode;
using Diagrams::Nodes::ReferenceNodeCreator;

// SetPath fills {0} with the chosen path and {1} with the error text, so a translation must keep
// both marks.
const Base::StringTable& ProjectReferencing::Texts() {
    static const Base::StringTable table("ProjectReferencing", {
        {"referenceFailed", "The reference could not be set to \"{0}\": {1}",
         "Не удалось направить ссылку на «{0}»: {1}"},
    });
    return table;
}

// The factories are kept as pointers and must outlive this object; their addresses also serve to
// recognize reference nodes.
ProjectReferencing::ProjectReferencing(const Graphs::NodeFactory& referenceFactory,
                                       const Graphs::NodeFactory& reflectionFactory)
    : referenceFactory_(&referenceFactory),
      reflectionFactory_(&reflectionFactory),
      dispatcher_(std::make_unique<QObject>()),
      initializator_(std::make_unique<ReferenceInitializator>(*this)) {}

ProjectReferencing::~ProjectReferencing() { Detach(); }

void ProjectReferencing::SetProjectForm(IProjectForm* form) {
    if (form == form_) return;
    Detach();
    form_ = form;
    Attach();
}

void ProjectReferencing::Detach() {
    // The events are dropped first, so no graph is added while the list is being emptied.
    graphAdded_ = {};
    graphRemoved_ = {};
    std::vector<std::shared_ptr<Graphs::Graph>> graphs;
    // RemoveRange changes the collection, so it is given a copy instead of the collection itself.
    initializator_->Graphs().CopyTo(graphs);
    initializator_->Graphs().RemoveRange(graphs);
}

void ProjectReferencing::Attach() {
    Projects::Project* project = form_ ? form_->Project() : nullptr;
    if (!project) return;
    std::vector<std::shared_ptr<Graphs::Graph>> graphs;
    for (int i = 0; i < static_cast<int>(project->Graphs().Count()); ++i)
        graphs.push_back(project->Graphs().GraphAt(i));
    // Graphs already in the project are taken over here, and later ones come through the event, so
    // a graph is not added twice.
    initializator_->Graphs().AddRange(graphs);
    graphAdded_ = project->Graphs().GraphAdded([this](void*, const Projects::GraphEventArgs& e) {
        if (e.Subject()) initializator_->Graphs().Add(e.Subject());
    });
    graphRemoved_ = project->Graphs().GraphRemoved([this](void*, const Projects::GraphEventArgs& e) {
        if (e.Subject()) initializator_->Graphs().Remove(e.Subject().get());
    });
}

// ---- the initializator ----

Graphs::NodeRange ProjectReferencing::ReferenceInitializator::ReferencesOf(const Graphs::NodeRange& nodes) const {
    // A node counts only if it comes from this very factory, compared by address, and is a
    // ReferenceNode. The type test keeps Initialize from throwing for nodes registered this way.
    Graphs::NodeRange references;
    for (const auto& node : nodes)
        if (&node->Factory() == &owner_.ReferenceFactory() && dynamic_cast<ReferenceNode*>(node.get()))
            references.push_back(node);
    return references;
}

void ProjectReferencing::ReferenceInitializator::RegisterRange(const Graphs::NodeRange& nodes) {
    Graphs::NodeRange references = ReferencesOf(nodes);
    if (!references.empty()) NodeInitializator::RegisterRange(references);
}

void ProjectReferencing::ReferenceInitializator::UnregisterRange(const Graphs::NodeRange& nodes) {
    // The same filter as in RegisterRange, so a node that was not registered is not unregistered.
    // Of three nodes with one reference, the base class sees one in both calls.
    Graphs::NodeRange references = ReferencesOf(nodes);
    if (!references.empty()) NodeInitializator::UnregisterRange(references);
}

void ProjectReferencing::ReferenceInitializator::Initialize(Graphs::Node& node) {
    auto* reference = dynamic_cast<ReferenceNode*>(&node);
    if (!reference) throw Base::InvalidCastException("Only a reference node is initialized as a reference.");
    Graphs::Graph* graph = node.GraphOrNull();
    IProjectForm* form = owner_.ProjectForm();
    // Checked before the action is opened, so this way out leaves nothing to close.
    if (!graph || !form) return;
    graph->StartAction("Pre-initialization");
    auto changer = std::make_shared<ReferenceChanger>(owner_, *reference, *form);
    // Posting lets the running initialization finish before a dialog opens. The lambda's shared
    // pointer is what keeps the changer alive until then, and Start needs that shared ownership
    // for shared_from_this.
    Ui::Post(owner_.Dispatcher(), [changer] { changer->Start(); });
}

// ---- one choice ----

ProjectReferencing::ReferenceChanger::ReferenceChanger(ProjectReferencing& owner, ReferenceNode& node,
                                                       IProjectForm& form)
    : owner_(&owner),
      node_(node.shared_from_this()),
      graph_(node.GraphOrNull() ? node.GraphOrNull()->shared_from_this() : nullptr),
      form_(&form) {}

void ProjectReferencing::ReferenceChanger::Start() {
    auto node = std::dynamic_pointer_cast<ReferenceNode>(node_.lock());
    auto graph = graph_.lock();
    // The changer holds the graph weakly; once the graph is gone, its open action is gone with it.
    if (!graph) return;
    // The node went before the dialog could ask: only the step is closed.
    if (!node || node->GraphOrNull() != graph.get()) {
        graph->CompleteAction();
        return;
    }
    auto* dialog = new Editors::NameLocationControl;
    // The dialog may be deleted before the finalization runs, and the guarded pointer then reads
    // as null there.
    QPointer<QObject> guard(dialog);
    auto self = shared_from_this();
    IProjectForm* form = form_;
    form_->PopupWithFinalization(
        [self, dialog, node, graph, form](ProjectPopup& popup) {
            dialog->InitBackground(form->Documents().TabControl());
            // The dialog starts from the present location, or from the node's current path within
            // its graph when there is no reference yet.
            if (const auto* reference = node->NameReferenceOrNull())
                dialog->SetNameLocation(reference->GetLocation());
            else
                dialog->SetNameLocation(Names::NameLocation(graph.get(), node->CurrentPath()));
            ProjectPopup* area = &popup;
            QObject::connect(dialog, &Editors::NameLocationControl::CancelClick, dialog,
                             [area] { area->SetIsOpen(false); });
            QObject::connect(dialog, &Editors::NameLocationControl::OKClick, dialog, [self, dialog, area] {
                const auto& location = dialog->NameLocation();
                // The path is applied before the popup closes, so that Finalize finds failure_
                // filled and the action still open. OK without a location passes null, which Bind
                // ignores.
                self->SetPath(location ? location->Path() : nullptr);
                area->SetIsOpen(false);
            });
            popup.SetChild(dialog);
        },
        [self, guard] { self->Finalize(guard); });
}

void ProjectReferencing::ReferenceChanger::Finalize(const QPointer<QObject>& dialog) {
    if (auto* control = qobject_cast<Editors::NameLocationControl*>(dialog.data()))
        if (control->NameLocation()) control->SetNameLocation(std::nullopt);
    // Closes the action Initialize opened or, after a recreation, the one Bind left open in its
    // place.
    if (auto graph = graph_.lock()) graph->CompleteAction();
    // The failure was written to the error stream when it happened; the user
    // sees it once the dialog has gone.
    if (!failure_.empty()) {
        IProjectForm* form = form_;
        // The exchange empties failure_, so the message is shown once; the posted lambda owns its
        // copy and does not need the changer.
        std::string message = std::exchange(failure_, {});
        Ui::Post(owner_->Dispatcher(), [form, message] { ShowMessage(*form, message); });
    }
}

// Turns an exception from Bind into text, so it does not pass through the dialog's click handler.
// With path A.B and the error "not found" the English text becomes: The reference could not be set
// to "A.B": not found.
void ProjectReferencing::ReferenceChanger::SetPath(Names::NamePathPtr path) {
    try {
        Bind(path);
    } catch (const std::exception& error) {
        std::string text = Texts().Text("referenceFailed");
        const std::string shown = path ? path->ToString() : std::string();
        if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, shown);
        if (auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, error.what());
        std::cerr << text << '\n';
        failure_ = std::move(text);
    }
}

void ProjectReferencing::ReferenceChanger::Bind(const Names::NamePathPtr& path) {
    auto node = std::dynamic_pointer_cast<ReferenceNode>(node_.lock());
    auto graph = graph_.lock();
    if (!node || !graph || !path) return;
    Graphs::Node* reflection = node->Relations().FindSourceOrNull(ReferenceNode::ReflectionRelation());
    // Released on every way out, before an error goes further.
    struct Temporary {
        // A scratch reference, rooted at the graph, resolves the path without touching the node
        // itself.
        Names::NameReference reference;
        explicit Temporary(Names::INamed* root) : reference(root) {}
        ~Temporary() { reference.SetPath(nullptr); }
    } temporary(graph.get());
    temporary.reference.SetPath(path);
    auto* shown = dynamic_cast<Graphs::Node*>(temporary.reference.Target());
    // The same target under another path needs only the new path, in a small action of its own.
    // The null test matters: an unresolved path and a missing reflection are both null and would
    // otherwise look like a match.
    if (shown != nullptr && shown == reflection) {
        graph->StartAction("Initializing the reference");
        node->AssignPath(path);
        graph->CompleteAction();
        return;
    }
    auto* placed = dynamic_cast<Diagrams::Nodes::RectangleNode*>(reflection);
    // Read before the recreation so the new reference takes the old reflection's place; without a
    // rectangle the default point is used.
    const Diagrams::Geometric::Point center = placed ? placed->Center() : Diagrams::Geometric::Point{};
    // Ends the action from Initialize, so the recreation becomes a separate one. It is not
    // completed here, because Finalize does that, also when Create throws.
    graph->BreakAction();
    graph->StartAction("Recreating the reference");
    ReferenceNodeCreator::Create(*graph, temporary.reference, center, owner_->ReferenceFactory(),
                                 owner_->ReflectionFactory());
}

}  // namespace Corvanta::App
