#pragma once
// What graphs and nodes see of the operation model: the levels at which
// changes are logged, the source operations they hand over, the elements
// that an operation context keeps by id, and the register that turns
// source operations into actions of the undo history.
#include <memory>
#include <optional>
#include <string>

#include "basis/actions/IAction.h"
#include "basis/actions/IActionLogger.h"

namespace Corvanta::Diagrams::Operations {

// Inner: the steps inside one graph change; outer: the whole change of a
// range or sub-graph, which undo replays as one.
enum class OperationLevel { InnerLevel = 0, OuterLevel = 1 };

// Undo and redo asked for through the history pass ForegroundMode.
enum class OperationMode { BackgroundMode = 0, ForegroundMode = 1 };

class IOperationContext;

// An element that operation contexts keep by id: a graph or a node.
class IOperationElement {
public:
    virtual ~IOperationElement() = default;
    virtual const std::string& Id() const = 0;
    virtual IOperationElement* ParentElement() const = 0;
    // The shared handle of the element itself (elements live in shared_ptr).
    virtual std::shared_ptr<IOperationElement> SharedElement() = 0;
};

class IUndoableOperation;

// A change as the element that made it describes it.
class ISourceOperation {
public:
    virtual ~ISourceOperation() = default;
    virtual bool IsInner() const = 0;
    virtual bool IsOuter() const = 0;
    // The undoable form, which finds its elements again by id through the
    // context (references are taken here and released by its Dispose).
    virtual std::shared_ptr<IUndoableOperation> CreateUndoable(IOperationContext& context) = 0;
};

class IUndoableOperation {
public:
    virtual ~IUndoableOperation() = default;
    virtual void Undo(OperationLevel level, OperationMode mode) = 0;
    virtual void Redo(OperationLevel level, OperationMode mode) = 0;
    virtual bool IsAppended() const { return false; }
    virtual bool IsPrepended() const { return false; }
    virtual bool IsEmpty() const { return false; }
    // How many places the operation takes in the history.
    virtual int Weight() const { return 1; }
    virtual void Dispose() = 0;
    virtual std::string ToString() const { return "Operation"; }
};

// The tables of one project window's elements: the referenced ones (kept
// alive while an undoable operation names them) and the active ones (now
// in a loaded graph).  Contexts live in shared_ptr: the undoable operations
// that reference elements in one keep it alive, so that they can release
// their references whenever the history drops them; graphs only point at it.
class IOperationContext : public std::enable_shared_from_this<IOperationContext> {
public:
    virtual ~IOperationContext() = default;
    virtual void AddReference(const std::string& id,
                              std::shared_ptr<IOperationElement> element) = 0;
    virtual void RemoveReference(const std::string& id) = 0;
    virtual void AddActivity(const std::string& id, std::shared_ptr<IOperationElement> element) = 0;
    virtual void RemoveActivity(const std::string& id) = 0;
    // The active element of that id, or null.
    virtual std::shared_ptr<IOperationElement> FindActive(const std::string& id) const = 0;
    // The referenced element of that id, or null.
    virtual std::shared_ptr<IOperationElement> FindReferenced(const std::string& id) const = 0;
    // How many references the element of that id holds (its activity takes
    // one), and the id of the parent it is referenced under: what a change
    // checks before it starts, so that the context does not refuse it
    // half-way.  A context that keeps no counts answers 0 and none.
    virtual int ReferenceCount(const std::string& id) const {
        (void)id;
        return 0;
    }
    virtual std::optional<std::string> ReferencedParentId(const std::string& id) const {
        (void)id;
        return std::nullopt;
    }
};

// The logger that graphs and nodes hand their changes to.
class ISourceOperationLogger {
public:
    virtual ~ISourceOperationLogger() = default;
    virtual bool IsLogging(OperationLevel level) const = 0;
    virtual bool IsInteractive() const = 0;
    virtual void SuspendLogging(OperationLevel level) = 0;
    virtual void ResumeLogging(OperationLevel level) = 0;
    virtual void Log(std::shared_ptr<ISourceOperation> operation) = 0;
};

// The register through which the graphs of a project window log.
class IOperationActionRegister : public ISourceOperationLogger {
public:
    virtual Actions::IActionLogger& ActionLogger() = 0;
    virtual void LogAction(std::shared_ptr<Actions::IAction> action) = 0;
    virtual void BeginOperation(const std::string& text, bool append) = 0;
    virtual void EndOperation(bool prepend) = 0;
    virtual void CancelOperation() = 0;
};

namespace OperationContextModule {
// Whether the element of that id is active; at the inner level a missing
// element is an error ("There is no active element " + id), at the outer
// level the step that asks is skipped.
bool checkActivity(OperationLevel level, const std::string& id, const IOperationContext& context);
// The active or referenced element of that id; KeyNotFoundException when
// there is none.
std::shared_ptr<IOperationElement> GetActive(const IOperationContext& context,
                                             const std::string& id);
std::shared_ptr<IOperationElement> GetReferenced(const IOperationContext& context,
                                                 const std::string& id);
}  // namespace OperationContextModule

}  // namespace Corvanta::Diagrams::Operations
