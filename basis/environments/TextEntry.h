#pragma once
// An editable text that asks before it changes: a change is first offered
// to the probing handlers, any of which may refuse it, then announced
// before and after.  A label keeps its text through this interface, so a
// named node can keep its name in step with the label.
#include <functional>
#include <string>
#include <utility>

#include "basis/base/Event.h"

namespace Corvanta::Environments {

class TextChangeArgs {
public:
    TextChangeArgs(std::string oldText, std::string newText)
        : oldText_(std::move(oldText)), newText_(std::move(newText)) {}
    const std::string& OldText() const noexcept { return oldText_; }
    const std::string& NewText() const noexcept { return newText_; }

private:
    std::string oldText_;
    std::string newText_;
};

// A probe is accepted when made; a handler clears the flag to refuse.
class TextProbeArgs : public TextChangeArgs {
public:
    using TextChangeArgs::TextChangeArgs;
    bool Accepted() const noexcept { return accepted_; }
    void SetAccepted(bool value) noexcept { accepted_ = value; }

private:
    bool accepted_ = true;
};

class ITextEntry;
using TextChangeHandler = std::function<void(ITextEntry& sender, const TextChangeArgs&)>;
using TextProbeHandler = std::function<void(ITextEntry& sender, TextProbeArgs&)>;

class ITextEntry {
public:
    virtual ~ITextEntry() = default;
    virtual const std::string& Text() const = 0;
    virtual void SetText(std::string text) = 0;
    virtual Base::Subscription TextProbing(TextProbeHandler handler) = 0;
    virtual Base::Subscription TextChanging(TextChangeHandler handler) = 0;
    virtual Base::Subscription TextChanged(TextChangeHandler handler) = 0;
};

}  // namespace Corvanta::Environments
