/*
 * Keeps the expression text of a node in step with the live equation of its variable. Without a
 * variable the text lives in expression_ alone; OnVariableChanged compiles it into a SubEquation,
 * and from then on edits go through the equation, whose hooks write the text back, raise the
 * node's events and log undo records. The hooks reach the node only while the equation is active,
 * so compiling before activation leaves the node untouched. Parameter hooks also maintain graph
 * relations to the nodes the equation refers to, and a copied node remembers its references by
 * name so that they can be renamed on paste.
 */
#include "controls/modelnodes/EquationNode.h"

#include "basis/actions/IActionLogger.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/layers/LayerXml.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::Diagrams::Nodes {

using Names::NamePath;
using Names::NamePathPtr;

const Base::StringTable& EquationNodeTexts::Texts() {
    // Some entries are fragments with leading or trailing spaces, which the ToString methods below
    // join without adding spaces of their own.
    static const Base::StringTable table("EquationNodeTexts", {
        {"changingExpression", "Changing the expression", "Изменение выражения"},
        {"renamingParameter", "Renaming the parameter", "Переименование параметра"},
        {"startRenaming", "Start renaming parameter ", "Начало переименования параметра "},
        {"completeRenaming", "Complete renaming parameter ", "Завершение переименования параметра "},
        {"to", " to ", " в "},
        {"restoringVariable", "Restoring variable ", "Восстановление переменной "},
        {"deactivatingVariable", "Deactivating variable ", "Деактивация переменной "},
        {"referencing", "Referencing", "Создание ссылки"},
        {"synchronizing", "Synchronizing the reference parameter", "Синхронизация параметра-ссылки"},
        {"dereferencing", "Dereferencing", "Удаление ссылки"},
        {"forVariable", " for variable ", " для переменной "},
    });
    return table;
}

namespace {
std::string Text(const char* key) { return EquationNodeTexts::Texts().Text(key); }
}  // namespace

const Graphs::RelationDescriptor& EquationNode::ExpressionToParameter() {
    static const Graphs::RelationDescriptor d = Graphs::RelationDescriptor::NewManyToMany(
        Graphs::RelationType::Reference, "Corvanta.Equations.ExpressionToParameter");
    return d;
}

EquationNode::~EquationNode() = default;

// ---- the text ----

void EquationNode::SetExpression(const std::string& text) {
    // A live equation takes the text itself, and its hooks then update expression_, raise the
    // events and log. Writing expression_ directly here would leave the equation compiled from the
    // old text.
    if (equation_) {
        equation_->SetText(text);
        return;
    }
    if (text == expression_) return;
    // Runs before the assignment because it records expression_ as the old text. The steps after
    // it follow the same nesting: events inside the logged action, the assignment inside the
    // events.
    LogExpressionChanging();
    RaiseExpressionChanging();
    expression_ = text;
    RaiseExpressionChanged();
    LogExpressionChanged();
}

void EquationNode::SetExpressionUnlogged(const std::string& text) {
    // Used by undo records, whose replay must not log new ones.
    Actions::LoggingSuspension suspended(*this);
    SetExpression(text);
}

void EquationNode::SetExpressionException(TextException exception) {
    if (exception == exception_) return;
    exceptionChanging_.Raise(*this);
    exception_ = std::move(exception);
    exceptionChanged_.Raise(*this);
    // The text of the undefined task depends on the exception, so the check comes after the new
    // one is stored.
    if (IsObservable()) CheckComputable();
}

// ---- logging ----

namespace {
// Whether a change of the node goes into the undo log: an interactive node
// whose graph records and is not suspended.
bool Logs(const Graphs::Node& node) {
    return node.IsInteractive() && node.IsRecording() && node.IsInnerLogging();
}
}  // namespace

// Opens an action that LogExpressionChanged completes, so the two must be called as a pair around
// the change.
void EquationNode::LogExpressionChanging() {
    if (!Logs(*this)) return;
    StartAction(Text("changingExpression"));
    Log(std::make_shared<EquationNodeChange>(*this, expression_, false));
}

void EquationNode::LogExpressionChanged() {
    if (!Logs(*this)) return;
    Log(std::make_shared<EquationNodeChange>(*this, expression_, true));
    CompleteAction();
}

// Opens the action that LogParameterRenamed completes. The records logged between the two calls
// belong to the same undo step as the rename.
void EquationNode::LogParameterRenaming(const NamePathPtr& oldName, const NamePathPtr& newName) {
    if (!Logs(*this)) return;
    StartAction(Text("renamingParameter"));
    Log(std::make_shared<EquationParameterRenaming>(*this, oldName, newName, true));
}

void EquationNode::LogParameterRenamed(const NamePathPtr& oldName, const NamePathPtr& newName) {
    if (!Logs(*this)) return;
    Log(std::make_shared<EquationParameterRenaming>(*this, oldName, newName, false));
    CompleteAction();
}

// ---- the variable ----

std::unique_ptr<EquationNode::SubEquation> EquationNode::CreateEquation(Variables::Variable& variable) {
    return std::make_unique<SubEquation>(variable, *this);
}

void EquationNode::OnVariableChanging() {
    VariableNode::OnVariableChanging();
    // The member is emptied first, so while the equation deactivates the node already counts as
    // having none; the equation is destroyed right after. expression_ keeps the last text, ready
    // to be compiled for the next variable.
    if (std::unique_ptr<SubEquation> equation = std::move(equation_)) equation->Deactivate();
}

void EquationNode::OnVariableChanged() {
    if (const Variables::VariablePtr& variable = Variable()) {
        // Must precede the compilation, as it decides whether names in the text have to be
        // replaced.
        CheckSubstitution();
        auto equation = CreateEquation(*variable);
        if (substitution_) {
            // The renaming alters the text, so this branch raises the expression events. The
            // equation is not yet active during Compile, so its hooks do not copy the text back
            // and expression_ is taken from it by hand below.
            RaiseExpressionChanging();
            equation->Compile(expression_, *substitution_);
            equation_ = std::move(equation);
            // The equation is stored before it is activated, because activation calls back into
            // the node through OnActiveChanged.
            equation_->Activate();
            expression_ = equation_->Text();
            substitution_.reset();
            RaiseExpressionChanged();
        } else {
            // Without a renaming the node's text stays as it was, so no expression event is
            // raised.
            equation->Compile(expression_);
            equation_ = std::move(equation);
            equation_->Activate();
        }
        // Validation requested during compilation did not reach the node, the equation being
        // inactive, so the comparison is run here.
        ValidateEquationParameters();
    }
    // Called last, so that whatever the base class runs finds the new equation in place.
    VariableNode::OnVariableChanged();
}

void EquationNode::OnAttachedChanging(const Graphs::EventArgs& e) {
    VariableNode::OnAttachedChanging(e);
    // Runs just before the node becomes attached, so the names are recorded as they were in the
    // copy and later renames can be told from them.
    if (!IsAttached()) CheckReferences();
}

// ---- references kept by name across a paste ----

void EquationNode::CheckReferences() {
    if (!copiedFromPlainGraph_) return;
    // Cleared at once, so the names are recorded a single time for each copy.
    copiedFromPlainGraph_ = false;
    // The node pointers serve as keys only; CheckSubstitution fetches the targets again and
    // compares addresses.
    std::map<const Graphs::Node*, Names::Name> names;
    for (Graphs::Node* target : Relations().GetTargets(ExpressionToParameter()))
        if (const auto* named = dynamic_cast<const Names::INamed*>(target)) names.emplace(target, named->GetName());
    if (names.empty())
        referenceNames_.reset();
    else
        referenceNames_ = std::move(names);
}

// Turns the recorded names into a renaming. If a target was recorded as a and is now called a1,
// the result maps a to a1; targets that kept their name, were not recorded or have no name are
// left out.
void EquationNode::CheckSubstitution() {
    if (!referenceNames_) return;
    Variables::VariableEquation::RenamingContext renaming;
    for (Graphs::Node* target : Relations().GetTargets(ExpressionToParameter())) {
        const auto* named = dynamic_cast<const Names::INamed*>(target);
        auto it = referenceNames_->find(target);
        if (named == nullptr || it == referenceNames_->end() || it->second == named->GetName()) continue;
        renaming.emplace(NamePath::FromName(it->second), NamePath::FromName(named->GetName()));
    }
    // Dropped only after the loop, which still reads from it, and then gone for good, so a later
    // variable does not apply the same renaming twice.
    referenceNames_.reset();
    // An empty renaming counts as none, which keeps OnVariableChanged on the branch without
    // expression events.
    if (renaming.empty())
        substitution_.reset();
    else
        substitution_ = std::move(renaming);
}

// ---- the file ----

void EquationNode::WriteContents(Xml::XmlWriter& writer) const {
    VariableNode::WriteContents(writer);
    // An empty text writes no element at all.
    if (expression_.empty()) return;
    writer.WriteStartElement("expression");
    writer.WriteElementString(ExpressionTextElement(), expression_);
    writer.WriteEndElement();
}

bool EquationNode::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("expression")) return VariableNode::ReadInnerContents(reader);
    // The reader and the writer both ask for the element name here, so a class that changes it
    // stays able to read what it wrote.
    const std::string element = ExpressionTextElement();
    Layers::LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        // Stored without events or undo records; the text is compiled when a variable arrives.
        // Children with other names are ignored.
        if (name == element) expression_ = Layers::LayerXml::ReadText(r);
    });
    return true;
}

void EquationNode::UnsafeCopyContents(const Graphs::Node& source) {
    VariableNode::UnsafeCopyContents(source);
    if (const auto* other = dynamic_cast<const EquationNode*>(&source)) expression_ = other->expression_;
    // Contents of the clipboard or of a template keep their references by
    // name until they are pasted.
    const Graphs::Graph* from = source.GraphOrNull();
    // Also false for a source that is in no graph; CheckReferences then records nothing.
    copiedFromPlainGraph_ = from != nullptr && !from->IsModeling();
}

// ---- the equation's hooks ----

void EquationNode::SubEquation::OnTextAssigning(const std::string& text) {
    // The assigning and assigned hooks bracket the undo action, while the changing and changed
    // hooks carry the node's events.
    VariableEquation::OnTextAssigning(text);
    if (IsActive()) node_.LogExpressionChanging();
}

void EquationNode::SubEquation::OnTextAssigned() {
    VariableEquation::OnTextAssigned();
    if (IsActive()) node_.LogExpressionChanged();
}

void EquationNode::SubEquation::OnTextChanging() {
    VariableEquation::OnTextChanging();
    if (IsActive()) node_.RaiseExpressionChanging();
}

void EquationNode::SubEquation::OnTextChanged(const std::string& text) {
    VariableEquation::OnTextChanged(text);
    if (!IsActive()) return;
    // Updated before the event, so handlers that read the node's expression get the new text.
    node_.expression_ = text;
    node_.RaiseExpressionChanged();
}

void EquationNode::SubEquation::OnTextExceptionChanging(const TextException& exception) {
    VariableEquation::OnTextExceptionChanging(exception);
    if (IsActive()) node_.exceptionChanging_.Raise(node_);
}

void EquationNode::SubEquation::OnTextExceptionChanged(const TextException& exception) {
    VariableEquation::OnTextExceptionChanged(exception);
    if (!IsActive()) return;
    // Set directly and not through SetExpressionException, which would raise the changing event a
    // second time after the hook above.
    node_.exception_ = exception;
    node_.exceptionChanged_.Raise(node_);
    if (node_.IsObservable()) node_.CheckComputable();
}

void EquationNode::SubEquation::OnActiveChanged() {
    VariableEquation::OnActiveChanged();
    // Errors found while compiling were not passed on, as the equation was inactive then;
    // activation hands the current one to the node.
    if (IsActive()) node_.SetExpressionException(GetTextException());
}

void EquationNode::SubEquation::OnParameterRenaming(const NamePathPtr& oldName,
                                                    const NamePathPtr& newName) {
    VariableEquation::OnParameterRenaming(oldName, newName);
    if (IsActive()) node_.LogParameterRenaming(oldName, newName);
}

void EquationNode::SubEquation::OnParameterRenamed(const NamePathPtr& oldName,
                                                   const NamePathPtr& newName) {
    VariableEquation::OnParameterRenamed(oldName, newName);
    if (IsActive()) node_.LogParameterRenamed(oldName, newName);
}

void EquationNode::SubEquation::OnRecompiled() {
    VariableEquation::OnRecompiled();
    if (IsActive()) node_.recompiled_.Raise(node_);
}

// ---- parameters and references ----

std::unique_ptr<Variables::VariableEquation::SubParameterList> EquationNode::SubEquation::CreateParameters() {
    // This factory and the next make the base equation work with the list and parameter classes
    // below. With plain ones, references, validation and restatement would not reach the node.
    return std::make_unique<SubParameterList>(*this);
}

std::shared_ptr<Variables::VariableEquation::SubParameter> EquationNode::SubEquation::CreateParameter(
    std::shared_ptr<SubToken> link, Lang::Computations::CompUnit& unit) {
    return std::make_shared<SubParameter>(*this, unit, std::move(link));
}

void EquationNode::SubEquation::AddReference(Names::INamed* target) {
    // A null target, or one that is no graph node, ends up as null and is skipped.
    auto* node = dynamic_cast<Graphs::Node*>(target);
    // The node's own label stands for the node itself.
    if (node == nullptr || node == &node_ || node == node_.GetNamedNode() || !node_.IsAttached() ||
        !node->IsAttached() ||
        !node_.IsRelated() || !node->IsRelated() || node->GraphOrNull() != node_.GraphOrNull())
        return;
    // The relation exists once per target, so a further parameter that leads to the same node adds
    // nothing.
    if (node_.Relations().ContainsTarget(ExpressionToParameter(), *node)) return;
    node_.StartAction(EquationNodeTexts::Texts().Text("referencing"), true);
    node_.AddTarget(ExpressionToParameter(), *node);
    node_.CompleteAction();
}

void EquationNode::SubEquation::RemoveReference(Names::INamed* target) {
    auto* node = dynamic_cast<Graphs::Node*>(target);
    if (node == nullptr || node == &node_ || !node->IsAttached() || node->GraphOrNull() != node_.GraphOrNull())
        return;
    // Pairs that AddReference refused have no relation, so they end here without an empty action.
    if (!node_.Relations().ContainsTarget(ExpressionToParameter(), *node)) return;
    node_.StartAction(EquationNodeTexts::Texts().Text("dereferencing"), true);
    node_.RemoveTarget(ExpressionToParameter(), *node);
    node_.CompleteAction();
}

void EquationNode::SubEquation::SubParameterList::OnParameterAdded(const Parameters::ParameterPtr& parameter,
                                                                   int index) {
    VariableEquation::SubParameterList::OnParameterAdded(parameter, index);
    // Parameters created during the first compilation come before activation and add no relation
    // here.
    if (owner_.IsActive() && owner_.node_.IsInteractive()) owner_.AddReference(parameter->ParameterTarget());
}

void EquationNode::SubEquation::SubParameterList::OnParameterRemoved(const Parameters::ParameterPtr& parameter,
                                                                     int index) {
    VariableEquation::SubParameterList::OnParameterRemoved(parameter, index);
    if (owner_.IsActive() && owner_.node_.IsInteractive())
        owner_.RemoveReference(parameter->ParameterTarget());
}

void EquationNode::SubEquation::SubParameterList::OnResolving() {
    VariableEquation::SubParameterList::OnResolving();
    // Changes to the node while its parameters resolve are kept out of the undo log. OnResolved
    // must follow with the equation in the same active state, or suspension and resumption would
    // not balance.
    if (owner_.IsActive()) owner_.node_.SuspendLogging();
}

void EquationNode::SubEquation::SubParameterList::OnResolved() {
    VariableEquation::SubParameterList::OnResolved();
    if (owner_.IsActive()) owner_.node_.ResumeLogging();
}

void EquationNode::SubEquation::SubParameterList::Validate() {
    VariableEquation::SubParameterList::Validate();
    // Leads to a new comparison with the inputs, and from there to the consistency events and the
    // inconsistency task.
    if (owner_.IsActive()) owner_.node_.ValidateEquationParameters();
}

void EquationNode::SubEquation::SubParameterList::Invalidate() {
    VariableEquation::SubParameterList::Invalidate();
    if (owner_.IsActive()) owner_.node_.InvalidateEquationParameters();
}

void EquationNode::SubEquation::SubParameter::OnParameterReTargeted(Names::INamed* oldTarget,
                                                                    Names::INamed* newTarget) {
    VariableEquation::SubParameter::OnParameterReTargeted(oldTarget, newTarget);
    if (owner_.IsActive() && owner_.node_.IsInteractive()) owner_.AddReference(newTarget);
}

void EquationNode::SubEquation::SubParameter::OnParameterRestated(Variables::ParameterState oldState,
                                                                  Variables::ParameterState newState) {
    VariableEquation::SubParameter::OnParameterRestated(oldState, newState);
    if (!owner_.IsActive() || !owner_.node_.IsInteractive() || !Logs(owner_.node_)) return;
    // Entering Reactivated logs a restoration and leaving it logs a deactivation; transitions that
    // do not involve Reactivated log nothing.
    if (newState == Variables::ParameterState::Reactivated)
        owner_.node_.Log(std::make_shared<EquationVariableRestoration>(owner_.node_, owner_));
    else if (oldState == Variables::ParameterState::Reactivated)
        owner_.node_.Log(std::make_shared<EquationVariableDeactivation>(owner_.node_));
}

// ---- undo records ----

EquationNodeChange::EquationNodeChange(EquationNode& node, std::string text, bool isNew)
    : NodeTextChange(node.weak_from_this(), std::move(text), isNew) {}

void EquationNodeChange::Apply(const std::string& text) {
    // The static cast relies on the constructor, which accepts nothing but an EquationNode.
    if (auto node = std::static_pointer_cast<EquationNode>(NodeRef().lock())) node->SetExpressionUnlogged(text);
}

EquationParameterRenaming::EquationParameterRenaming(EquationNode& node, NamePathPtr oldName,
                                                     NamePathPtr newName, bool start)
    : node_(node.weak_from_this()), old_(std::move(oldName)), new_(std::move(newName)), start_(start) {}

// The start half redoes the rename and the end half undoes it, so that the
// records between them replay against the name they were taken under.
void EquationParameterRenaming::Undo() {
    Action::Undo();
    if (start_) return;
    auto node = std::static_pointer_cast<EquationNode>(node_.lock());
    // For a rename of a to b this calls RenameParameter(b, a), while Redo of the start half calls
    // RenameParameter(a, b).
    if (node && node->Equation() != nullptr) node->Equation()->RenameParameter(new_, old_);
}

void EquationParameterRenaming::Redo() {
    Action::Redo();
    if (!start_) return;
    auto node = std::static_pointer_cast<EquationNode>(node_.lock());
    if (node && node->Equation() != nullptr) node->Equation()->RenameParameter(old_, new_);
}

namespace {
std::string VariableName(const std::weak_ptr<Graphs::Node>& node) {
    auto n = std::static_pointer_cast<EquationNode>(node.lock());
    // A node that no longer exists gives an empty name, so the descriptions below can still be
    // built.
    return n ? NamePath::ToText(n->ParameterName().get()) : std::string();
}
}  // namespace

void EquationVariableRestoration::Undo() {
    Action::Undo();
    auto node = std::static_pointer_cast<EquationNode>(node_.lock());
    // The equation is looked up at undo time, because the node may have received another one, or
    // none, since the record was made.
    if (node && node->Equation() != nullptr) state_.Restore(*node->Equation());
}

std::string EquationVariableRestoration::ToString() const {
    return Text("restoringVariable") + VariableName(node_);
}

void EquationVariableDeactivation::Undo() {
    Action::Undo();
    auto node = std::static_pointer_cast<EquationNode>(node_.lock());
    if (node && node->Equation() != nullptr) node->Equation()->Deactivate();
}

std::string EquationVariableDeactivation::ToString() const {
    return Text("deactivatingVariable") + VariableName(node_);
}

std::string EquationParameterRenaming::ToString() const {
    const std::string variable = VariableName(node_);
    // With the English texts, a start record for a renamed to b on variable x reads "Start
    // renaming parameter a to b for variable x".
    return Text(start_ ? "startRenaming" : "completeRenaming") + NamePath::ToText(old_.get()) +
           Text("to") + NamePath::ToText(new_.get()) + Text("forVariable") + variable;
}

}  // namespace Corvanta::Diagrams::Nodes
