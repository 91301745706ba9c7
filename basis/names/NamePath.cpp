/*
 * Builds shared immutable paths from names, from items in the tree or from text, and converts them
 * to text, hashes, an order and relative forms. The builders hand a finished vector of names to a
 * new path, so a path changes afterwards only in its cached text. Reduce and Complement translate
 * between full and relative paths by climbing from a given space.
 */
#include "basis/names/NamePath.h"

#include <thread>

#include "basis/names/NameConvert.h"

namespace Corvanta::Names {

NamePathPtr NamePath::FromName(const Name* name) {
    if (!name) return nullptr;
    return std::make_shared<const NamePath>(std::vector<Name>{*name});
}

NamePathPtr NamePath::FromParent(const NamePathPtr& parent, const Name& name) {
    if (!parent) return FromName(&name);
    std::vector<Name> names;
    // Reserved before the copy, so that the added name needs no second allocation.
    names.reserve(parent->Count() + 1);
    names = parent->names_;
    names.push_back(name);
    return std::make_shared<const NamePath>(std::move(names));
}

NamePathPtr NamePath::FromNamed(const INamed* item, const INamed* root) {
    if (!item) return nullptr;
    // The item itself counts even when it is the root; the walk then starts above the root, does
    // not meet it and runs to the top. The count comes first because the names are met innermost
    // first and are filled in from the back.
    std::size_t count = 1;
    for (const INamed* s = item->NameSpace(); s && s != root; s = s->NameSpace()) ++count;
    std::vector<Name> names(count);
    names[count - 1] = item->GetName();
    std::size_t at = count - 1;
    for (const INamed* s = item->NameSpace(); s && s != root; s = s->NameSpace())
        names[--at] = s->GetName();
    return std::make_shared<const NamePath>(std::move(names));
}

NamePathPtr NamePath::FromString(std::string_view text) {
    auto names = NameConvert::FromString(text);
    if (!names) return nullptr;
    return std::make_shared<const NamePath>(std::move(*names));
}

const std::string& NamePath::ToString() const {
    if (textState_.load(std::memory_order_acquire) == 2) return text_;
    unsigned char expected = 0;
    if (textState_.compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
        try {
            text_ = NameConvert::ToString(names_);
        } catch (...) {
            // Back to "not made", so that a waiting thread or a later call can try again; left at
            // 1, the waiters would spin forever.
            textState_.store(0, std::memory_order_release);
            throw;
        }
        textState_.store(2, std::memory_order_release);
        return text_;
    }
    // Another thread is making it; that takes microseconds.
    while (textState_.load(std::memory_order_acquire) != 2) {
        // The maker failed, so this thread competes to make the text itself.
        if (textState_.load(std::memory_order_relaxed) == 0) return ToString();
        std::this_thread::yield();
    }
    return text_;
}

std::string NamePath::ToText() const {
    if (names_.empty()) return std::string();
    if (names_.size() == 1) return names_[0].CanonicalText();
    return ToString();
}

std::string NamePath::ToLegend() const {
    if (names_.empty()) return std::string();
    const std::string& text = names_.back().Text();
    if (text.empty() || text.front() == '"') return text;
    return "\"" + text + "\"";
}

std::size_t NamePath::Hash() const noexcept {
    std::size_t n = names_.size();
    if (n == 0) return 0;
    if (n == 1) return names_[0].Hash();
    // The exclusive or ignores order, so a.b and b.a collide, as do x.a.b and y.a.b; equality has
    // to tell them apart.
    return names_[n - 2].Hash() ^ names_[n - 1].Hash();
}

int NamePath::CompareTo(const NamePath& other) const {
    std::size_t n = std::min(names_.size(), other.names_.size());
    for (std::size_t i = 0; i < n; ++i) {
        int c = names_[i].CompareTo(other.names_[i]);
        if (c != 0) return c;
    }
    if (names_.size() == other.names_.size()) return 0;
    return names_.size() < other.names_.size() ? -1 : 1;
}

NamePathPtr NamePath::Reduce(const NamePathPtr& path, const INamed* space) {
    if (!path) return nullptr;
    const auto& names = path->names_;
    const long long c = static_cast<long long>(names.size());
    const INamed* sk = space;
    // After k steps up, the space must match all but the last k + 1 names. For a.b.c and a space d
    // in a, k = 0 compares b with d and fails; k = 1 compares a with a and leaves b.c. A path of
    // one name comes back as it is.
    for (long long k = 0; c - 2 - k >= 0 && sk; ++k, sk = sk->NameSpace()) {
        bool match = true;
        const INamed* s = sk;
        for (long long i = c - 2 - k; i >= 0; --i, s = s->NameSpace()) {
            if (!s || !(names[static_cast<std::size_t>(i)] == s->GetName())) {
                match = false;
                break;
            }
        }
        if (match)
            return std::make_shared<const NamePath>(
                std::vector<Name>(names.begin() + (c - 1 - k), names.end()));
    }
    return path;
}

NamePathPtr NamePath::Complement(const NamePathPtr& path, const INamed* space) {
    if (!path) return nullptr;
    if (!space) return path;
    const INamed* a = space;
    // A relative path of n names starts n - 1 levels above the space, the counterpart of Reduce:
    // b.c relative to d in a climbs once to a and gives a.b.c. Climbing past the top returns the
    // path unchanged.
    for (std::size_t i = 1; i < path->Count() && a; ++i) a = a->NameSpace();
    std::size_t d = 0;
    for (const INamed* s = a; s; s = s->NameSpace()) ++d;
    if (d == 0) return path;
    std::vector<Name> names(d + path->Count());
    std::size_t at = d;
    for (const INamed* s = a; s; s = s->NameSpace()) names[--at] = s->GetName();
    std::copy(path->names_.begin(), path->names_.end(), names.begin() + static_cast<long>(d));
    return std::make_shared<const NamePath>(std::move(names));
}

}  // namespace Corvanta::Names
