#pragma once
// An undoable change.  It is logged after the change has been made; the
// logger owns it from then on and disposes it when it drops it.
#include <string>

namespace Corvanta::Actions {

class IAction {
public:
    virtual ~IAction() = default;

    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // This action absorbs next, which is then not logged on its own.
    virtual bool CanInclude(const IAction& next) const = 0;
    // This action adjusts itself to next, which is still logged.
    virtual bool CanModify(const IAction& next) const = 0;
    virtual void Include(IAction& next) = 0;
    virtual void Modify(IAction& next) = 0;
    // After an Include the action no longer changes anything.
    virtual bool IsEmpty() const = 0;
    // The group that begins with this action goes with the group before it.
    virtual bool IsAppend() const = 0;
    // The group that ends with this action goes with the group after it.
    virtual bool IsPrepend() const = 0;
    virtual void Dispose() = 0;
    // A short description.
    virtual std::string ToString() const = 0;
};

}  // namespace Corvanta::Actions
