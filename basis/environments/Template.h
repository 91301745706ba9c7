#pragma once
// A text template: a format name and the text in that format (a chart's
// visual template, a lookup table's template).  A plain value: two templates
// are equal when their formats and texts are equal, compared ordinally.
// Where a template is optional it is a std::optional<Template>, so that
// "none" equals "none" and nothing else.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace Corvanta::Environments {

class Template {
public:
    Template(std::string format, std::string text) : format_(std::move(format)), text_(std::move(text)) {}

    const std::string& Format() const noexcept { return format_; }
    const std::string& Text() const noexcept { return text_; }

    friend bool operator==(const Template& a, const Template& b) noexcept {
        return a.format_ == b.format_ && a.text_ == b.text_;
    }

    // The exclusive-or of the hashes of both texts.
    std::size_t GetHashCode() const noexcept {
        return std::hash<std::string>{}(format_) ^ std::hash<std::string>{}(text_);
    }

private:
    std::string format_;
    std::string text_;
};

}  // namespace Corvanta::Environments

template <>
struct std::hash<Corvanta::Environments::Template> {
    std::size_t operator()(const Corvanta::Environments::Template& t) const noexcept {
        return t.GetHashCode();
    }
};
