#pragma once
// Arrays of one to five dimensions whose indices start at a lower bound of
// the model's choosing.  A record of rank N holds the lower bound of its
// outer dimension and its elements; for N of 2 or more the elements are
// records of rank N - 1, each with its own lower bound (nothing makes the
// rows of one record agree in length or bound).
//
// The records are immutable values; copies share their elements.  Equality,
// ordering and hashing are structural.  The plain forms exist where the
// element type has them (numbers, texts, result sources, ...; a NaN element
// equals a NaN element and orders first); the forms with a comparer take a
// function over the innermost elements and work for every element type
// (references, computations, resources).
#include <any>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "basis/base/InvalidCastException.h"
#include "basis/base/NumberText.h"

namespace Simulation::Zelmora::Results {

template <class T>
class Array1;
template <class T>
class Array2;
template <class T>
class Array3;
template <class T>
class Array4;
template <class T>
class Array5;

namespace Detail {

template <class T>
struct IsResultsArray : std::false_type {};
template <class T>
struct IsResultsArray<Array1<T>> : std::true_type {};
template <class T>
struct IsResultsArray<Array2<T>> : std::true_type {};
template <class T>
struct IsResultsArray<Array3<T>> : std::true_type {};
template <class T>
struct IsResultsArray<Array4<T>> : std::true_type {};
template <class T>
struct IsResultsArray<Array5<T>> : std::true_type {};

template <class T>
inline constexpr bool IsResultsArrayV = IsResultsArray<T>::value;

template <class T>
concept HasHashMember = requires(const T& x) {
    { x.Hash() } -> std::convertible_to<std::size_t>;
};

template <class T>
concept HasStdHash = requires(const T& x) {
    { std::hash<T>{}(x) } -> std::convertible_to<std::size_t>;
};

template <class T>
concept HasToStringMember = requires(const T& x) {
    { x.ToString() } -> std::convertible_to<std::string>;
};

// What the plain forms need of an element.
// What the plain forms need of an element (a record of lower rank has them
// when its own elements do).
template <class T>
concept ElementEquatable = std::floating_point<T> || std::equality_comparable<T>;

template <class T>
struct IsPointerLike : std::is_pointer<T> {};
template <class T>
struct IsPointerLike<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsPointerLike<std::unique_ptr<T, D>> : std::true_type {};

// Entities held by pointer (resources, sources) have identity but no
// order: ordering them by address would differ from run to run.
template <class T>
concept ElementOrderable = std::floating_point<T> ||
    (std::three_way_comparable<T> && !IsPointerLike<T>::value);

template <class T>
concept ElementHashable = std::floating_point<T> || HasHashMember<T> || HasStdHash<T>;

template <class T>
bool ElementEquals(const T& a, const T& b) {
    if constexpr (std::floating_point<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        return a == b;
    }
}

// Numbers by their value with NaN before every other number (and equal to
// NaN), so that the ordering agrees with the equality.
template <class T>
std::weak_ordering ElementCompare(const T& a, const T& b) {
    if constexpr (std::floating_point<T>) {
        if (a < b) return std::weak_ordering::less;
        if (a > b) return std::weak_ordering::greater;
        if (a == b) return std::weak_ordering::equivalent;
        if (!std::isnan(a)) return std::weak_ordering::greater;
        if (!std::isnan(b)) return std::weak_ordering::less;
        return std::weak_ordering::equivalent;
    } else {
        const auto c = a <=> b;
        if (c < 0) return std::weak_ordering::less;
        if (c > 0) return std::weak_ordering::greater;
        return std::weak_ordering::equivalent;
    }
}

template <class T>
std::size_t ElementHash(const T& x) {
    if constexpr (std::floating_point<T>) {
        // Equal numbers hash alike: both zeros, every NaN.
        if (std::isnan(x)) return std::hash<T>{}(std::numeric_limits<T>::quiet_NaN());
        if (x == T(0)) return std::hash<T>{}(T(0));
        return std::hash<T>{}(x);
    } else if constexpr (HasHashMember<T>) {
        return x.Hash();
    } else {
        return std::hash<T>{}(x);
    }
}

inline std::size_t CombineHash(std::size_t seed, std::size_t h) noexcept {
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <class T>
std::string ElementText(const T& x) {
    if constexpr (std::is_same_v<T, bool>) {
        return x ? "true" : "false";
    } else if constexpr (std::integral<T>) {
        return Corvanta::Base::FormatInt(static_cast<std::int64_t>(x));
    } else if constexpr (std::floating_point<T>) {
        return Corvanta::Base::FormatDouble(static_cast<double>(x));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "\"" + x + "\"";
    } else if constexpr (HasToStringMember<T>) {
        return x.ToString();
    } else if constexpr (requires { typename T::element_type; } &&
                         HasToStringMember<typename T::element_type>) {
        return x ? x->ToString() : std::string("null");
    } else {
        return "<value>";
    }
}

// The members that the five records share.  Self is the record, E the
// element of its outer dimension (the innermost element for Array1, the
// record of the next lower rank otherwise).
template <class Self, class E>
class ResultsArrayBase {
public:
    using ElementType = E;

    ResultsArrayBase(std::int32_t startIndex, std::vector<E> array)
        : startIndex_(startIndex),
          array_(std::make_shared<const std::vector<E>>(std::move(array))) {}

    // The index of the first element of the outer dimension.
    std::int32_t StartIndex() const noexcept { return startIndex_; }
    const std::vector<E>& Array() const noexcept { return *array_; }

    // Structural equality with `eq(a, b)` deciding for the innermost
    // elements.
    template <class Eq>
    bool Equals(const Self& other, const Eq& eq) const {
        if (startIndex_ != other.startIndex_) return false;
        const std::vector<E>& xs = *array_;
        const std::vector<E>& ys = *other.array_;
        if (xs.size() != ys.size()) return false;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if constexpr (IsResultsArrayV<E>) {
                if (!xs[i].Equals(ys[i], eq)) return false;
            } else {
                if (!static_cast<bool>(eq(xs[i], ys[i]))) return false;
            }
        }
        return true;
    }

    // The plain equality against any object: an absent object (an empty
    // any) or one of another type is not equal.
    bool Equals(const std::any& other) const requires ElementEquatable<E> {
        if (other.type() != typeid(Self)) return false;
        return static_cast<const Self&>(*this) == std::any_cast<const Self&>(other);
    }

    // Structural ordering with `cmp(a, b)` (negative, zero or positive, an
    // int or an ordering) deciding for the innermost elements: the lower
    // start index first, then the shorter array, then the first unequal
    // pair of elements.  The result is -1, 0 or 1.
    template <class Cmp>
    std::int32_t CompareTo(const Self& other, const Cmp& cmp) const {
        if (startIndex_ != other.startIndex_) return startIndex_ < other.startIndex_ ? -1 : 1;
        const std::vector<E>& xs = *array_;
        const std::vector<E>& ys = *other.array_;
        if (xs.size() != ys.size()) return xs.size() < ys.size() ? -1 : 1;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if constexpr (IsResultsArrayV<E>) {
                const std::int32_t c = xs[i].CompareTo(ys[i], cmp);
                if (c != 0) return c;
            } else {
                const auto c = cmp(xs[i], ys[i]);
                if (c < 0) return -1;
                if (c > 0) return 1;
            }
        }
        return 0;
    }

    // The plain ordering against any object: a present record orders after
    // an absent one (an empty any); an object of another type fails with an
    // invalid-cast error.
    std::int32_t CompareTo(const std::any& other) const requires ElementOrderable<E> {
        if (!other.has_value()) return 1;
        if (other.type() != typeid(Self)) throw Corvanta::Base::InvalidCastException();
        const std::weak_ordering c =
            static_cast<const Self&>(*this) <=> std::any_cast<const Self&>(other);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    // A structural hash, consistent with the plain equality.
    std::size_t Hash() const requires ElementHashable<E> {
        std::size_t h = std::hash<std::int32_t>{}(startIndex_);
        for (const E& x : *array_) h = CombineHash(h, ElementHash(x));
        return h;
    }

    // A structural hash with `hash(x)` for the innermost elements,
    // consistent with Equals under a comparer that agrees with it.
    template <class H>
    std::size_t Hash(const H& hash) const {
        std::size_t h = std::hash<std::int32_t>{}(startIndex_);
        for (const E& x : *array_) {
            if constexpr (IsResultsArrayV<E>) {
                h = CombineHash(h, x.Hash(hash));
            } else {
                h = CombineHash(h, static_cast<std::size_t>(hash(x)));
            }
        }
        return h;
    }

    // "{ StartIndex = 1; Array = [|5; 6|] }", nested records alike.
    std::string ToString() const {
        std::string text =
            "{ StartIndex = " + Corvanta::Base::FormatInt(startIndex_) + "; Array = [|";
        bool first = true;
        for (const E& x : *array_) {
            if (!first) text += "; ";
            first = false;
            text += ElementText(x);
        }
        text += "|] }";
        return text;
    }

    friend bool operator==(const Self& a, const Self& b) requires ElementEquatable<E> {
        return a.Equals(b, [](const auto& x, const auto& y) { return ElementEquals(x, y); });
    }

    friend std::weak_ordering operator<=>(const Self& a,
                                          const Self& b) requires ElementOrderable<E> {
        const std::int32_t c =
            a.CompareTo(b, [](const auto& x, const auto& y) { return ElementCompare(x, y); });
        return c < 0 ? std::weak_ordering::less
                     : (c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
    }

private:
    std::int32_t startIndex_;
    std::shared_ptr<const std::vector<E>> array_;
};

}  // namespace Detail

// A one-dimensional array: the index of its first element and the elements.
template <class T>
class Array1 final : public Detail::ResultsArrayBase<Array1<T>, T> {
public:
    using Detail::ResultsArrayBase<Array1<T>, T>::ResultsArrayBase;
};

// The rows of a two-dimensional array, from the index of the first row.
template <class T>
class Array2 final : public Detail::ResultsArrayBase<Array2<T>, Array1<T>> {
public:
    using Detail::ResultsArrayBase<Array2<T>, Array1<T>>::ResultsArrayBase;
};

// The planes of a three-dimensional array.
template <class T>
class Array3 final : public Detail::ResultsArrayBase<Array3<T>, Array2<T>> {
public:
    using Detail::ResultsArrayBase<Array3<T>, Array2<T>>::ResultsArrayBase;
};

template <class T>
class Array4 final : public Detail::ResultsArrayBase<Array4<T>, Array3<T>> {
public:
    using Detail::ResultsArrayBase<Array4<T>, Array3<T>>::ResultsArrayBase;
};

template <class T>
class Array5 final : public Detail::ResultsArrayBase<Array5<T>, Array4<T>> {
public:
    using Detail::ResultsArrayBase<Array5<T>, Array4<T>>::ResultsArrayBase;
};

}  // namespace Simulation::Zelmora::Results

template <class T>
requires Simulation::Zelmora::Results::Detail::ElementHashable<T>
struct std::hash<Simulation::Zelmora::Results::Array1<T>> {
    std::size_t operator()(const Simulation::Zelmora::Results::Array1<T>& a) const {
        return a.Hash();
    }
};
template <class T>
requires Simulation::Zelmora::Results::Detail::ElementHashable<T>
struct std::hash<Simulation::Zelmora::Results::Array2<T>> {
    std::size_t operator()(const Simulation::Zelmora::Results::Array2<T>& a) const {
        return a.Hash();
    }
};
template <class T>
requires Simulation::Zelmora::Results::Detail::ElementHashable<T>
struct std::hash<Simulation::Zelmora::Results::Array3<T>> {
    std::size_t operator()(const Simulation::Zelmora::Results::Array3<T>& a) const {
        return a.Hash();
    }
};
template <class T>
requires Simulation::Zelmora::Results::Detail::ElementHashable<T>
struct std::hash<Simulation::Zelmora::Results::Array4<T>> {
    std::size_t operator()(const Simulation::Zelmora::Results::Array4<T>& a) const {
        return a.Hash();
    }
};
template <class T>
requires Simulation::Zelmora::Results::Detail::ElementHashable<T>
struct std::hash<Simulation::Zelmora::Results::Array5<T>> {
    std::size_t operator()(const Simulation::Zelmora::Results::Array5<T>& a) const {
        return a.Hash();
    }
};
