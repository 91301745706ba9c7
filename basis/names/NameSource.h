#pragma once
// A name together with its name path: what a task of the task list is about.
#include <string>

#include "basis/names/INamed.h"
#include "basis/names/NamePath.h"

namespace Corvanta::Names {

class NameSource : public INameProvider {
public:
    NameSource(Name name, NamePathPtr path) : name_(std::move(name)), path_(std::move(path)) {}

    Name GetName() const override { return name_; }
    const Name& SourceName() const noexcept { return name_; }
    const NamePathPtr& Path() const noexcept { return path_; }

    // By path; a source without path comes before one with a path; -1
    // against null.
    int CompareTo(const NameSource* other) const;
    // The dotted path text; "" without a path.
    std::string ToString() const { return NamePath::ToString(path_.get()); }

private:
    Name name_;
    NamePathPtr path_;
};

}  // namespace Corvanta::Names
