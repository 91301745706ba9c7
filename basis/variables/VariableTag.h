#pragma once
// The tag keys under which a parameter unit of a space's computation space
// answers GetTag: its name path, the named item that the path denotes and
// its parameter state.  A tag is identified by its address.
#include <string>

namespace Corvanta::Variables {

class VariableTag {
public:
    // "ParameterName": a Names::NamePathPtr.
    static const VariableTag& ParameterName();
    // "ParameterTarget": a Names::INamed, or null.
    static const VariableTag& ParameterTarget();
    // "ParameterState": a ParameterState.
    static const VariableTag& ParameterState();

    const std::string& ToString() const noexcept { return text_; }

    VariableTag(const VariableTag&) = delete;
    VariableTag& operator=(const VariableTag&) = delete;

private:
    explicit VariableTag(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// The state of a parameter unit: 0 is the standard state, 1 the state of a
// unit whose reference is about to be re-bound by a rename elsewhere.
enum class ParameterState : int {
    Standard = 0,
    Reactivated = 1,
};

}  // namespace Corvanta::Variables
