#include "basis/names/NameStorage.h"

#include <memory>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"

namespace Corvanta::Names {

namespace {

using Inner = std::unordered_map<const void*, std::any>;

Inner* Find(INamed& item, const void* storage) {
    auto& context = item.Context();
    auto at = context.find(storage);
    if (at == context.end()) return nullptr;
    auto* inner = std::any_cast<std::shared_ptr<Inner>>(&at->second);
    if (!inner || !*inner) throw Base::InvalidCastException();
    return inner->get();
}

}  // namespace

void NameStorage::AddValue(INamed& item, const void* key, std::any value) const {
    Inner* inner = Find(item, this);
    if (!inner) {
        auto created = std::make_shared<Inner>();
        inner = created.get();
        item.Context().emplace(this, std::move(created));
    }
    if (!inner->emplace(key, std::move(value)).second)
        throw Base::ArgumentException("An item with the same key has already been added.");
}

void NameStorage::RemoveValue(INamed& item, const void* key) const {
    Inner* inner = Find(item, this);
    if (!inner) return;
    inner->erase(key);
    if (inner->empty()) item.Context().erase(this);
}

std::any NameStorage::GetValue(INamed& item, const void* key) const {
    Inner* inner = Find(item, this);
    if (!inner) return {};
    auto at = inner->find(key);
    return at == inner->end() ? std::any() : at->second;
}

}  // namespace Corvanta::Names
