#include "basis/names/NameStorage.h"

#include <memory>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"

namespace Corvanta::Names {

namespace {

// An item carries one to three keys of a storage (one per partition that
// met it): a flat array scanned in place beats a hash table there, and a
// partition asks for its agent of every item it walks.
using Inner = std::vector<std::pair<const void*, std::any>>;

Inner* Find(INamed& item, const void* storage) {
    auto& context = item.Context();
    auto at = context.find(storage);
    if (at == context.end()) return nullptr;
    auto* inner = std::any_cast<std::shared_ptr<Inner>>(&at->second);
    if (!inner || !*inner) throw Base::InvalidCastException();
    return inner->get();
}

Inner::iterator Locate(Inner& inner, const void* key) {
    auto at = inner.begin();
    while (at != inner.end() && at->first != key) ++at;
    return at;
}

}  // namespace

void NameStorage::AddValue(INamed& item, const void* key, std::any value) const {
    Inner* inner = Find(item, this);
    if (!inner) {
        auto created = std::make_shared<Inner>();
        inner = created.get();
        item.Context().emplace(this, std::move(created));
    }
    if (Locate(*inner, key) != inner->end())
        throw Base::ArgumentException("An item with the same key has already been added.");
    inner->emplace_back(key, std::move(value));
}

void NameStorage::RemoveValue(INamed& item, const void* key) const {
    Inner* inner = Find(item, this);
    if (!inner) return;
    auto at = Locate(*inner, key);
    if (at != inner->end()) {
        // The value dies after the bag is whole again: its destructor may
        // come back here.
        std::any dead = std::move(at->second);
        inner->erase(at);
        if (inner->empty()) item.Context().erase(this);
        return;
    }
    if (inner->empty()) item.Context().erase(this);
}

const std::any* NameStorage::FindValue(INamed& item, const void* key) const {
    Inner* inner = Find(item, this);
    if (!inner) return nullptr;
    auto at = Locate(*inner, key);
    return at == inner->end() ? nullptr : &at->second;
}

std::any NameStorage::GetValue(INamed& item, const void* key) const {
    const std::any* value = FindValue(item, key);
    return value ? *value : std::any();
}

}  // namespace Corvanta::Names
