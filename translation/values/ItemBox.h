#pragma once
// The value box of the translation: one immutable item of any type, shared by
// every value that holds it.  The translation works on boxes and is not a
// template over the item type; the typed computations come out of a box with
// As<T>(), which checks the type.
//
// Equality, ordering, hashing and text come from a small table per item type
// (ItemOps<T>): numbers, texts and pairs of ints by value (a NaN equals a
// NaN); computations by the identity of their function; every other library
// object (tables, resources, blocks, expressions) by the identity of the box,
// unless it is a shared pointer, which compares by the object it points to.
#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "basis/base/Errors.h"

namespace Corvanta::Lang::Translations {

class Item;

struct ItemOps {
    const std::type_info& Type;
    const char* Name;
    // Both boxes hold this type.
    bool (*Equals)(const Item& a, const Item& b);
    // Null when the type has no order.
    std::int32_t (*Compare)(const Item& a, const Item& b);
    std::int32_t (*Hash)(const Item& a);
    std::string (*Text)(const Item& a);
};

namespace Detail {
template <class T>
const ItemOps& OpsOf();
[[noreturn]] void ThrowItemType(const char* expected, const char* actual);
std::int32_t HashBytes(const void* p);
std::string NumberText(double x);
std::string NumberText(std::int64_t x);
}  // namespace Detail

class Item {
public:
    // An empty box; only a default for containers, never held by a value.
    Item() = default;

    template <class T>
    static Item Of(T value) {
        Item i;
        i.ptr_ = std::make_shared<const std::decay_t<T>>(std::move(value));
        i.ops_ = &Detail::OpsOf<std::decay_t<T>>();
        return i;
    }

    template <class T>
    bool Is() const noexcept {
        return ops_ != nullptr && ops_->Type == typeid(T);
    }

    // The item; a box of another type is an internal fault.
    template <class T>
    const T& As() const {
        if (!Is<T>()) Detail::ThrowItemType(typeid(T).name(), ops_ ? ops_->Name : "empty");
        return *static_cast<const T*>(ptr_.get());
    }

    explicit operator bool() const noexcept { return ptr_ != nullptr; }
    const ItemOps* Ops() const noexcept { return ops_; }
    const void* Address() const noexcept { return ptr_.get(); }

    bool Equals(const Item& other) const;
    // Throws InvalidOperationException when the type has no order.
    std::int32_t CompareTo(const Item& other) const;
    std::int32_t Hash() const;
    std::string ToString() const;

private:
    std::shared_ptr<const void> ptr_;
    const ItemOps* ops_ = nullptr;
};

namespace Detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Computations and blocks: a handle whose identity is its shared function.
template <class T>
concept HasInvokeIdentity = requires(const T& x) {
    { x.Invoke().get() } -> std::convertible_to<const void*>;
    { x.Invoke() == x.Invoke() } -> std::convertible_to<bool>;
};

template <class T>
struct IsIntPair : std::false_type {};
template <>
struct IsIntPair<std::pair<std::int32_t, std::int32_t>> : std::true_type {};

template <class T>
bool EqualsOf(const Item& a, const Item& b) {
    const T& x = a.As<T>();
    const T& y = b.As<T>();
    if constexpr (std::floating_point<T>) {
        return x == y || (x != x && y != y);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                         IsIntPair<T>::value || IsSharedPtr<T>::value) {
        return x == y;
    } else if constexpr (HasInvokeIdentity<T>) {
        return x.Invoke() == y.Invoke();
    } else {
        return a.Address() == b.Address();
    }
}

template <class T>
constexpr bool IsOrdered =
    std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || IsIntPair<T>::value;

template <class T>
std::int32_t CompareOf(const Item& a, const Item& b) {
    const T& x = a.As<T>();
    const T& y = b.As<T>();
    if constexpr (std::floating_point<T>) {
        // NaN first and equal to NaN, so that the order agrees with equality.
        if (x < y) return -1;
        if (x > y) return 1;
        if (x == y) return 0;
        if (x != x && y != y) return 0;
        return x != x ? -1 : 1;
    } else {
        const auto c = x <=> y;
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
}

template <class T>
std::int32_t HashOf(const Item& a) {
    const T& x = a.As<T>();
    if constexpr (std::is_same_v<T, bool>) {
        return x ? 1 : 0;
    } else if constexpr (std::integral<T>) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x));
    } else if constexpr (std::floating_point<T>) {
        if (x != x) return 0x7ff80000;
        if (x == 0) return 0;
        return static_cast<std::int32_t>(std::hash<T>{}(x));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return static_cast<std::int32_t>(std::hash<std::string>{}(x));
    } else if constexpr (IsIntPair<T>::value) {
        const std::uint32_t h = static_cast<std::uint32_t>(x.first) * 31u;
        return static_cast<std::int32_t>(h + static_cast<std::uint32_t>(x.second));
    } else if constexpr (IsSharedPtr<T>::value) {
        return HashBytes(x.get());
    } else if constexpr (HasInvokeIdentity<T>) {
        return HashBytes(x.Invoke().get());
    } else {
        return HashBytes(a.Address());
    }
}

template <class T>
std::string TextOf(const Item& a) {
    const T& x = a.As<T>();
    if constexpr (std::is_same_v<T, bool>) {
        return x ? "true" : "false";
    } else if constexpr (std::integral<T>) {
        return NumberText(static_cast<std::int64_t>(x));
    } else if constexpr (std::floating_point<T>) {
        return NumberText(static_cast<double>(x));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "\"" + x + "\"";
    } else if constexpr (IsIntPair<T>::value) {
        return "(" + NumberText(static_cast<std::int64_t>(x.first)) + ", " +
               NumberText(static_cast<std::int64_t>(x.second)) + ")";
    } else {
        return "<fun>";
    }
}

template <class T>
constexpr auto CompareFnOf() -> std::int32_t (*)(const Item&, const Item&) {
    if constexpr (IsOrdered<T>)
        return &CompareOf<T>;
    else
        return nullptr;
}

template <class T>
const ItemOps& OpsOf() {
    static const ItemOps ops{typeid(T), typeid(T).name(), &EqualsOf<T>, CompareFnOf<T>(),
                             &HashOf<T>, &TextOf<T>};
    return ops;
}

}  // namespace Detail

}  // namespace Corvanta::Lang::Translations
