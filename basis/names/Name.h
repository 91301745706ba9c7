#pragma once
// The name of a model object: the text as the user typed it, its canonical
// text (letters, digits and "_" only) and its split into a base and an
// optional trailing number, so that Tank, Tank 2 and Tank 3 form one family.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Corvanta::Names {

class Name {
public:
    // The shared empty name: four empty texts and no number.
    Name() = default;
    static const Name& Empty();

    // A name from user text; never fails.
    static Name FromText(std::string_view text);
    // The name of the sample's family with the number index (1 or more).
    static Name FromSample(const Name& sample, std::int64_t index);

    const std::string& Text() const noexcept { return text_; }
    const std::string& CanonicalText() const noexcept { return canonical_; }
    const std::string& Base() const noexcept { return base_; }
    const std::string& EncodedBase() const noexcept { return encodedBase_; }
    std::int64_t Index() const noexcept { return index_; }

    const std::string& ToString() const noexcept { return canonical_; }
    static std::string ToText(const Name* name) { return name ? name->text_ : std::string(); }
    static std::string ToCanonicalText(const Name* name) {
        return name ? name->canonical_ : std::string();
    }

    // Ordinal: the encoded base and the number decide; the typed text does not.
    friend bool operator==(const Name& a, const Name& b) noexcept {
        return a.index_ == b.index_ && a.encodedBase_ == b.encodedBase_;
    }
    std::size_t Hash() const noexcept;

    // The current culture's order of the encoded bases, then the numbers.
    int CompareTo(const Name& other) const;
    // 1 against null.
    int CompareTo(const Name* other) const { return other ? CompareTo(*other) : 1; }
    // Nulls first.
    static int Compare(const Name* a, const Name* b);

private:
    Name(std::string text, std::string canonical, std::string base, std::string encodedBase,
         std::int64_t index)
        : text_(std::move(text)),
          canonical_(std::move(canonical)),
          base_(std::move(base)),
          encodedBase_(std::move(encodedBase)),
          index_(index) {}

    std::string text_;
    std::string canonical_;
    std::string base_;
    std::string encodedBase_;
    std::int64_t index_ = -1;
};

}  // namespace Corvanta::Names

template <>
struct std::hash<Corvanta::Names::Name> {
    std::size_t operator()(const Corvanta::Names::Name& n) const noexcept { return n.Hash(); }
};
