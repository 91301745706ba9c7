/*
 * Compares the paths alone and leaves name_ out, so two pathless sources give 0.
 */
#include "basis/names/NameSource.h"

namespace Corvanta::Names {

int NameSource::CompareTo(const NameSource* other) const {
    if (!other) return -1;
    if (path_) return path_->CompareTo(other->path_.get());
    return other->path_ ? -1 : 0;
}

}  // namespace Corvanta::Names
