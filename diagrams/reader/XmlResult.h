#pragma once
// The outcome of applying a combinator reader to the XML stream: it
// declined (Skip), produced a value without moving (Success), or produced a
// value after moving, or possibly moving, the stream (SuccessWithEffect).
#include <optional>
#include <utility>

#include "basis/base/Errors.h"

namespace Corvanta::Diagrams {

// The value of readers that run for their effect.
struct Unit {
    friend bool operator==(Unit, Unit) = default;
};

enum class XmlResultTag { Skip = 0, Success = 1, SuccessWithEffect = 2 };

template <class T>
class XmlResult {
public:
    using ValueType = T;

    static XmlResult Skip() { return XmlResult(XmlResultTag::Skip, std::nullopt); }
    static XmlResult NewSuccess(T value) {
        return XmlResult(XmlResultTag::Success, std::move(value));
    }
    static XmlResult NewSuccessWithEffect(T value) {
        return XmlResult(XmlResultTag::SuccessWithEffect, std::move(value));
    }

    XmlResultTag Tag() const noexcept { return tag_; }
    bool IsSkip() const noexcept { return tag_ == XmlResultTag::Skip; }
    bool IsSuccess() const noexcept { return tag_ == XmlResultTag::Success; }
    bool IsSuccessWithEffect() const noexcept { return tag_ == XmlResultTag::SuccessWithEffect; }
    // Either success case.
    bool HasValue() const noexcept { return tag_ != XmlResultTag::Skip; }

    // The value of a success; asking a Skip for it is a fault of the caller.
    const T& Value() const& {
        CORVANTA_ASSERT(value_.has_value());
        return *value_;
    }
    T Value() && {
        CORVANTA_ASSERT(value_.has_value());
        return std::move(*value_);
    }

private:
    XmlResult(XmlResultTag tag, std::optional<T> value) : tag_(tag), value_(std::move(value)) {}

    XmlResultTag tag_;
    std::optional<T> value_;
};

}  // namespace Corvanta::Diagrams
