#pragma once
// A path of names from the outermost name space down to an item, written as
// the canonical texts joined by "."; the key by which variables, parameters
// and references are found.  Paths are immutable and shared.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>  // kept for includers that lean on it
#include <string>
#include <string_view>
#include <vector>

#include "basis/names/INamed.h"
#include "basis/names/Name.h"

namespace Corvanta::Names {

class NamePath;
using NamePathPtr = std::shared_ptr<const NamePath>;

class NamePath {
public:
    explicit NamePath(std::vector<Name> names) : names_(std::move(names)) {}

    static NamePathPtr FromName(const Name* name);
    static NamePathPtr FromName(const Name& name) { return FromName(&name); }
    static NamePathPtr FromParent(const NamePathPtr& parent, const Name& name);
    // The path of the item below root (up to the top for a null root or a
    // root that is not met); null for a null item.
    static NamePathPtr FromNamed(const INamed* item, const INamed* root = nullptr);
    // Null for the empty text; an invalid symbol fails with FormatException.
    static NamePathPtr FromString(std::string_view text);

    std::size_t Count() const noexcept { return names_.size(); }
    const Name& operator[](std::size_t i) const { return names_.at(i); }
    const std::vector<Name>& Names() const noexcept { return names_; }
    auto begin() const noexcept { return names_.begin(); }
    auto end() const noexcept { return names_.end(); }

    // The dotted canonical text, made on first request and kept.
    const std::string& ToString() const;
    static std::string ToString(const NamePath* path) {
        return path ? path->ToString() : std::string();
    }
    std::string ToText() const;
    static std::string ToText(const NamePath* path) {
        return path ? path->ToText() : std::string();
    }
    // The typed text of the last name, in double quotes unless it is empty
    // or begins with one.
    std::string ToLegend() const;
    static std::string ToLegend(const NamePath* path) {
        return path ? path->ToLegend() : std::string();
    }

    friend bool operator==(const NamePath& a, const NamePath& b) noexcept {
        return a.names_ == b.names_;
    }
    static bool Equals(const NamePath* a, const NamePath* b) noexcept {
        return a == b || (a && b && *a == *b);
    }
    // From the last two names only.
    std::size_t Hash() const noexcept;

    // Name by name in the current culture's order; a path that is a proper
    // prefix of another comes first, so that the order is strict and weak.
    int CompareTo(const NamePath& other) const;
    int CompareTo(const NamePath* other) const { return other ? CompareTo(*other) : 1; }

    // The path relative to space: the space and its ancestors are tried in
    // turn against the path's leading names.  Null for a null path.
    static NamePathPtr Reduce(const NamePathPtr& path, const INamed* space);
    // The full path of a path relative to space.  Null for a null path, the
    // path itself for a null space.
    static NamePathPtr Complement(const NamePathPtr& path, const INamed* space);

private:
    std::vector<Name> names_;
    // 0 not made, 1 being made, 2 made.  Not std::call_once: glibc's once
    // makes a system call on every first call, and paths are made by the
    // thousand while a model loads.
    mutable std::atomic<unsigned char> textState_{0};
    mutable std::string text_;
};

// Hashing and equality of shared paths by their names, for unordered maps.
struct NamePathPtrHash {
    std::size_t operator()(const NamePathPtr& p) const noexcept { return p ? p->Hash() : 0; }
};
struct NamePathPtrEqual {
    bool operator()(const NamePathPtr& a, const NamePathPtr& b) const noexcept {
        return NamePath::Equals(a.get(), b.get());
    }
};

}  // namespace Corvanta::Names

template <>
struct std::hash<Corvanta::Names::NamePath> {
    std::size_t operator()(const Corvanta::Names::NamePath& p) const noexcept { return p.Hash(); }
};
