/*
 * Carries out equality, order, hash and text for a box by calling the function table of its item
 * type, after settling the empty box, which has no table.
 */
#include "translation/values/ItemBox.h"

#include <cstring>
#include <functional>

#include "basis/base/NumberText.h"

namespace Corvanta::Lang::Translations {

namespace Detail {

void ThrowItemType(const char* expected, const char* actual) {
    throw Corvanta::Base::InvalidOperationException(std::string("The translation item holds ") +
                                                    actual + ", not " + expected + ".");
}

// Folds the upper half of a 64-bit hash into the lower, so both count: 0x0000000100000002 gives 1
// ^ 2 = 3.
std::int32_t HashBytes(const void* p) {
    const auto h = std::hash<const void*>{}(p);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(h ^ (h >> 32)));
}

std::string NumberText(double x) {
    return Corvanta::Base::FormatDouble(x);
}

std::string NumberText(std::int64_t x) {
    return Corvanta::Base::FormatInt(x);
}

}  // namespace Detail

bool Item::Equals(const Item& other) const {
    if (ops_ != other.ops_) {
        // One type may have two tables when it was boxed in two libraries.
        if (!ops_ || !other.ops_ || ops_->Type != other.ops_->Type) return false;
    }
    // Both boxes are empty here, since a single empty one has already returned false.
    if (!ops_) return true;
    return ops_->Equals(*this, other);
}

std::int32_t Item::CompareTo(const Item& other) const {
    // An empty box has no place in the order, so even two of them throw, although Equals calls
    // them equal.
    if (!ops_ || !other.ops_ || ops_->Type != other.ops_->Type || !ops_->Compare)
        throw Corvanta::Base::InvalidOperationException("The items cannot be ordered.");
    return ops_->Compare(*this, other);
}

std::int32_t Item::Hash() const {
    return ops_ ? ops_->Hash(*this) : 0;
}

std::string Item::ToString() const {
    return ops_ ? ops_->Text(*this) : "null";
}

}  // namespace Corvanta::Lang::Translations
