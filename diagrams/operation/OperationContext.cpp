#include "diagrams/operation/OperationContext.h"

#include <functional>
#include <vector>

#include "basis/base/Errors.h"

namespace Corvanta::Diagrams::Operations {

using Base::Exception;

void OperationContext::Clear() {
    active_.clear();
    referenced_.clear();
    info_.clear();
}

void OperationContext::AddActivity(const std::string& id,
                                   std::shared_ptr<IOperationElement> element) {
    if (!active_.emplace(id, std::move(element)).second)
        throw Base::ArgumentException("An item with the same key has already been added. Key: " +
                                      id);
}

void OperationContext::RemoveActivity(const std::string& id) {
    active_.erase(id);
}

void OperationContext::AddReference(const std::string& id,
                                    std::shared_ptr<IOperationElement> element) {
    // Every change is journalled, so that a failure further up the chain of
    // parents takes back what the steps below it did.
    std::vector<std::function<void()>> undo;
    try {
        std::string at = id;
        std::shared_ptr<IOperationElement> e = std::move(element);
        for (;;) {
            IOperationElement* parent = e->ParentElement();
            auto found = info_.find(at);
            if (found != info_.end()) {
                OperationElementInfo& info = found->second;
                if (info.ElementId != at) throw Exception("Invalid element id.");
                ++info.Counter;
                undo.push_back([this, at] { --info_.at(at).Counter; });
                auto& slot = referenced_[at];
                undo.push_back([this, at, old = slot] { referenced_[at] = old; });
                slot = e;
                if (parent == nullptr) break;
                if (info.ParentId && *info.ParentId == parent->Id()) break;
                if (info.ParentId) throw Exception("Invalid parent element id.");
                info.ParentId = parent->Id();
                undo.push_back([this, at] { info_.at(at).ParentId.reset(); });
            } else {
                OperationElementInfo info{
                    at, parent ? std::optional<std::string>(parent->Id()) : std::nullopt, 1};
                if (referenced_.count(at) != 0)
                    throw Base::ArgumentException(
                        "An item with the same key has already been added. Key: " + at);
                info_.emplace(at, std::move(info));
                referenced_.emplace(at, e);
                undo.push_back([this, at] {
                    info_.erase(at);
                    referenced_.erase(at);
                });
                if (parent == nullptr) break;
            }
            std::shared_ptr<IOperationElement> next = parent->SharedElement();
            at = parent->Id();
            e = std::move(next);
        }
    } catch (...) {
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
        throw;
    }
}

void OperationContext::RemoveReference(const std::string& id) {
    std::string at = id;
    for (;;) {
        auto found = info_.find(at);
        if (found == info_.end())
            throw Base::KeyNotFoundException("The given key '" + at +
                                             "' was not present in the dictionary.");
        if (--found->second.Counter > 0) return;
        std::optional<std::string> parent = found->second.ParentId;
        info_.erase(found);
        referenced_.erase(at);
        if (!parent) return;
        at = *parent;
    }
}

std::shared_ptr<IOperationElement> OperationContext::FindActive(const std::string& id) const {
    auto it = active_.find(id);
    return it == active_.end() ? nullptr : it->second;
}

std::shared_ptr<IOperationElement> OperationContext::FindReferenced(const std::string& id) const {
    auto it = referenced_.find(id);
    return it == referenced_.end() ? nullptr : it->second;
}

int OperationContext::ReferenceCount(const std::string& id) const {
    const OperationElementInfo* info = Info(id);
    return info != nullptr ? info->Counter : 0;
}

std::optional<std::string> OperationContext::ReferencedParentId(const std::string& id) const {
    const OperationElementInfo* info = Info(id);
    return info != nullptr ? info->ParentId : std::nullopt;
}

const OperationElementInfo* OperationContext::Info(const std::string& id) const {
    auto it = info_.find(id);
    return it == info_.end() ? nullptr : &it->second;
}

}  // namespace Corvanta::Diagrams::Operations
