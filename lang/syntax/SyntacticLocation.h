#pragma once
// Where a token or a syntax node stands in its equation.  Offsets and
// columns count UTF-16 units, as the equation editor indexes its text; the
// equation text itself is shared, never copied per location.
#include <cstdint>
#include <memory>
#include <string>

namespace Corvanta::Lang::Syntacsis {

class SyntacticLocation {
public:
    SyntacticLocation() = default;
    SyntacticLocation(std::shared_ptr<const std::string> text, std::int32_t offset,
                      std::int32_t line, std::int32_t column, std::int32_t index)
        : text_(std::move(text)), offset_(offset), line_(line), column_(column), index_(index) {}

    // The whole text of the equation (UTF-8); empty when none is known.
    const std::string& Text() const noexcept;
    const std::shared_ptr<const std::string>& SharedText() const noexcept { return text_; }
    // From 0, in UTF-16 units.
    std::int32_t Offset() const noexcept { return offset_; }
    // From 1.
    std::int32_t Line() const noexcept { return line_; }
    // From 1, in UTF-16 units.
    std::int32_t Column() const noexcept { return column_; }
    // Position of the token in the equation's token list, spacers counted.
    std::int32_t Index() const noexcept { return index_; }

private:
    std::shared_ptr<const std::string> text_;
    std::int32_t offset_ = 0;
    std::int32_t line_ = 1;
    std::int32_t column_ = 1;
    std::int32_t index_ = 0;
};

}  // namespace Corvanta::Lang::Syntacsis
