#pragma once
// The element tables of one project window.  Undoable operations hold ids,
// not objects: they reference the elements they will need (which keeps them
// alive on purpose, with their chain of parents) and find them again here,
// among the active elements (loaded in an active graph) or the referenced
// ones.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "diagrams/operation/OperationInterfaces.h"

namespace Corvanta::Diagrams::Operations {

struct OperationElementInfo {
    std::string ElementId;
    std::optional<std::string> ParentId;
    int Counter = 0;
};

class OperationContext : public IOperationContext {
public:
    explicit OperationContext(std::string id) : id_(std::move(id)) {}

    const std::string& Id() const noexcept { return id_; }
    void Clear();

    // An id that is already active is refused (ArgumentException).
    void AddActivity(const std::string& id, std::shared_ptr<IOperationElement> element) override;
    void RemoveActivity(const std::string& id) override;
    // Counts a reference to the element and, the first time it is reached
    // from this element, to each of its parents.  A failure half-way gives
    // back every count taken, so nothing stays pinned.
    void AddReference(const std::string& id, std::shared_ptr<IOperationElement> element) override;
    // A missing id is a KeyNotFoundException.
    void RemoveReference(const std::string& id) override;
    std::shared_ptr<IOperationElement> FindActive(const std::string& id) const override;
    std::shared_ptr<IOperationElement> FindReferenced(const std::string& id) const override;
    int ReferenceCount(const std::string& id) const override;
    std::optional<std::string> ReferencedParentId(const std::string& id) const override;

    const std::unordered_map<std::string, std::shared_ptr<IOperationElement>>& ActiveElements()
        const noexcept {
        return active_;
    }
    const std::unordered_map<std::string, std::shared_ptr<IOperationElement>>& ReferencedElements()
        const noexcept {
        return referenced_;
    }
    const OperationElementInfo* Info(const std::string& id) const;

private:
    std::string id_;
    std::unordered_map<std::string, std::shared_ptr<IOperationElement>> active_;
    std::unordered_map<std::string, std::shared_ptr<IOperationElement>> referenced_;
    std::unordered_map<std::string, OperationElementInfo> info_;
};

}  // namespace Corvanta::Diagrams::Operations
