#include "basis/names/NameStorage.h"

#include <memory>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"

namespace Corvanta::Names {

namespace {

// An item carries one to three keys of a storage (one per partition that
// met it), and a partition asks for its agent of every item it walks: the
// first keys sit in the bag itself, scanned in place, and the bag is held
// by a handle small enough for the context's value to keep it without an
// allocation of its own (two dependent reads fewer per lookup).
struct Bag {
    using Entry = std::pair<const void*, std::any>;
    static constexpr std::size_t InPlace = 2;

    std::size_t refs = 1;
    std::size_t count = 0;
    Entry first[InPlace];
    std::vector<Entry> more;

    Entry& At(std::size_t i) { return i < InPlace ? first[i] : more[i - InPlace]; }
    // The entry's index, or count.
    std::size_t Locate(const void* key) {
        std::size_t i = 0;
        while (i < count && At(i).first != key) ++i;
        return i;
    }
    void Append(const void* key, std::any value) {
        if (count < InPlace)
            first[count] = Entry(key, std::move(value));
        else
            more.emplace_back(key, std::move(value));
        ++count;
    }
    // Moves the last entry into the hole; the value taken out is returned.
    std::any Take(std::size_t i) {
        std::any taken = std::move(At(i).second);
        const std::size_t last = count - 1;
        if (i != last) At(i) = std::move(At(last));
        if (last >= InPlace)
            more.pop_back();
        else
            first[last] = Entry();
        --count;
        return taken;
    }
};

// Shares a bag; 8 bytes that move without throwing, so std::any keeps it in
// place.
class BagRef {
public:
    BagRef() : bag_(new Bag()) {}
    BagRef(const BagRef& other) noexcept : bag_(other.bag_) {
        if (bag_) ++bag_->refs;
    }
    BagRef(BagRef&& other) noexcept : bag_(std::exchange(other.bag_, nullptr)) {}
    BagRef& operator=(const BagRef& other) noexcept {
        BagRef copy(other);
        std::swap(bag_, copy.bag_);
        return *this;
    }
    BagRef& operator=(BagRef&& other) noexcept {
        std::swap(bag_, other.bag_);
        return *this;
    }
    ~BagRef() {
        if (bag_ && --bag_->refs == 0) delete bag_;
    }
    Bag* Get() const noexcept { return bag_; }

private:
    Bag* bag_;
};

Bag* Find(INamed& item, const void* storage) {
    auto& context = item.Context();
    auto at = context.find(storage);
    if (at == context.end()) return nullptr;
    auto* bag = std::any_cast<BagRef>(&at->second);
    if (!bag || !bag->Get()) throw Base::InvalidCastException();
    return bag->Get();
}

}  // namespace

void NameStorage::AddValue(INamed& item, const void* key, std::any value) const {
    Bag* bag = Find(item, this);
    if (!bag) {
        BagRef created;
        bag = created.Get();
        item.Context().emplace(this, std::move(created));
    }
    if (bag->Locate(key) != bag->count)
        throw Base::ArgumentException("An item with the same key has already been added.");
    bag->Append(key, std::move(value));
}

void NameStorage::RemoveValue(INamed& item, const void* key) const {
    Bag* bag = Find(item, this);
    if (!bag) return;
    const std::size_t at = bag->Locate(key);
    if (at != bag->count) {
        // The value dies after the bag is whole again: its destructor may
        // come back here.
        std::any dead = bag->Take(at);
        if (bag->count == 0) item.Context().erase(this);
        return;
    }
    if (bag->count == 0) item.Context().erase(this);
}

const std::any* NameStorage::FindValue(INamed& item, const void* key) const {
    Bag* bag = Find(item, this);
    if (!bag) return nullptr;
    const std::size_t at = bag->Locate(key);
    return at == bag->count ? nullptr : &bag->At(at).second;
}

std::any NameStorage::GetValue(INamed& item, const void* key) const {
    const std::any* value = FindValue(item, key);
    return value ? *value : std::any();
}

}  // namespace Corvanta::Names
