#pragma once
// The font of a label: a family name and a size in points.  Fonts are
// shared objects compared by identity (a label tells its default font from
// an equal one read from a file), so they travel as FontPtr and the class
// has no value equality.
#include <memory>
#include <string>
#include <utility>

namespace Corvanta::Environments {

class Font {
public:
    Font(std::string name, float size) : name_(std::move(name)), size_(size) {}

    const std::string& Name() const noexcept { return name_; }
    float Size() const noexcept { return size_; }

private:
    std::string name_;
    float size_;
};

using FontPtr = std::shared_ptr<const Font>;

}  // namespace Corvanta::Environments
