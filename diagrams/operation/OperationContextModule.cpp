#include "basis/base/Errors.h"
#include "diagrams/operation/OperationInterfaces.h"

namespace Corvanta::Diagrams::Operations::OperationContextModule {

bool checkActivity(OperationLevel level, const std::string& id, const IOperationContext& context) {
    if (context.FindActive(id)) return true;
    if (level == OperationLevel::InnerLevel)
        throw Base::Exception("There is no active element " + id);
    return false;
}

std::shared_ptr<IOperationElement> GetActive(const IOperationContext& context,
                                             const std::string& id) {
    auto element = context.FindActive(id);
    if (!element)
        throw Base::KeyNotFoundException("The given key '" + id +
                                         "' was not present in the dictionary.");
    return element;
}

std::shared_ptr<IOperationElement> GetReferenced(const IOperationContext& context,
                                                 const std::string& id) {
    auto element = context.FindReferenced(id);
    if (!element)
        throw Base::KeyNotFoundException("The given key '" + id +
                                         "' was not present in the dictionary.");
    return element;
}

}  // namespace Corvanta::Diagrams::Operations::OperationContextModule
