#pragma once
// The tag key under which a computation domain of the language refers back
// to its variable domain.
#include <string>

namespace Corvanta::Variables {

class VariableDomainTag {
public:
    // The one tag, whose text is "VariableDomain".
    static const VariableDomainTag& Instance();
    const std::string& ToString() const noexcept { return text_; }

    VariableDomainTag(const VariableDomainTag&) = delete;
    VariableDomainTag& operator=(const VariableDomainTag&) = delete;

private:
    explicit VariableDomainTag(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace Corvanta::Variables
