/*
 * Takes a rename through probe, changing, store and changed with one argument object, so all
 * stages see the same old and new names.
 */
#include "basis/names/NameItem.h"

namespace Corvanta::Names {

NameContext& NameItem::Context() {
    if (!context_) context_ = std::make_unique<NameContext>();
    return *context_;
}

void NameItem::SetName(const Name& name) {
    if (name == name_) return;
    NameProbeArgs args(this, name_, name);
    probing_.Raise(static_cast<INamed*>(this), args);
    if (!args.IsAccepted()) return;
    OnNameChanging(args);
    name_ = name;
    OnNameChanged(args);
}

}  // namespace Corvanta::Names
