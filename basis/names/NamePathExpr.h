#pragma once
// A label template over a name path: the pieces of a label that were the
// legend or the names of a referenced item are remembered, so that the label
// can be rebuilt with the new names after the item or one of its name spaces
// was renamed.
#include <memory>
#include <string>

#include "basis/names/NamePath.h"

namespace Corvanta::Names {

class NamePathExpr;
using NamePathExprPtr = std::shared_ptr<const NamePathExpr>;

class NamePathExpr {
public:
    class LiteralExpr;
    class CompositeExpr;
    class LegendExpr;
    class ItemExpr;

    virtual ~NamePathExpr() = default;

    // Appends this template's text for the path.
    virtual void Substitute(const NamePath* path, std::string& buffer) const = 0;
    // Legends come from the first path, item texts from the second.
    virtual void Substitute(const NamePath* path, const NamePath* second,
                            std::string& buffer) const = 0;
    // A diagnostic form of the template.
    virtual std::string ToString() const = 0;

    std::string Substitute(const NamePath* path) const;
    std::string Substitute(const NamePath* path, const NamePath* second) const;

    // The template of a label text for a path.
    static NamePathExprPtr Create(const NamePath* path, const std::string& text);

    // Null when both are null, the other one when one is null, else the two
    // in this order.
    static NamePathExprPtr Combine(NamePathExprPtr left, NamePathExprPtr right);
};

class NamePathExpr::LiteralExpr final : public NamePathExpr {
public:
    explicit LiteralExpr(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const noexcept { return text_; }
    void Substitute(const NamePath* path, std::string& buffer) const override;
    void Substitute(const NamePath* path, const NamePath* second,
                    std::string& buffer) const override;
    std::string ToString() const override;
    using NamePathExpr::Substitute;

private:
    std::string text_;
};

class NamePathExpr::CompositeExpr final : public NamePathExpr {
public:
    CompositeExpr(NamePathExprPtr left, NamePathExprPtr right)
        : left_(std::move(left)), right_(std::move(right)) {}
    const NamePathExprPtr& Left() const noexcept { return left_; }
    const NamePathExprPtr& Right() const noexcept { return right_; }
    void Substitute(const NamePath* path, std::string& buffer) const override;
    void Substitute(const NamePath* path, const NamePath* second,
                    std::string& buffer) const override;
    std::string ToString() const override;
    using NamePathExpr::Substitute;

private:
    NamePathExprPtr left_;
    NamePathExprPtr right_;
};

class NamePathExpr::LegendExpr final : public NamePathExpr {
public:
    void Substitute(const NamePath* path, std::string& buffer) const override;
    void Substitute(const NamePath* path, const NamePath* second,
                    std::string& buffer) const override;
    std::string ToString() const override;
    using NamePathExpr::Substitute;
};

// A name of the path, counted from its end (0 is the last name), so that a
// relative and a full path of the same item give the same text.
class NamePathExpr::ItemExpr final : public NamePathExpr {
public:
    ItemExpr(std::string text, int index) : text_(std::move(text)), index_(index) {}
    const std::string& Text() const noexcept { return text_; }
    int Index() const noexcept { return index_; }
    void Substitute(const NamePath* path, std::string& buffer) const override;
    void Substitute(const NamePath* path, const NamePath* second,
                    std::string& buffer) const override;
    std::string ToString() const override;
    using NamePathExpr::Substitute;

private:
    std::string text_;
    int index_;
};

inline NamePathExprPtr operator+(NamePathExprPtr left, NamePathExprPtr right) {
    return NamePathExpr::Combine(std::move(left), std::move(right));
}

}  // namespace Corvanta::Names
