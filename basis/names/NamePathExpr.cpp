#include "basis/names/NamePathExpr.h"

#include <functional>

#include "basis/names/Culture.h"
#include "basis/names/TextUnits.h"

namespace Corvanta::Names {

std::string NamePathExpr::Substitute(const NamePath* path) const {
    std::string buffer;
    buffer.reserve(16);
    Substitute(path, buffer);
    return buffer;
}

std::string NamePathExpr::Substitute(const NamePath* path, const NamePath* second) const {
    std::string buffer;
    buffer.reserve(16);
    Substitute(path, second, buffer);
    return buffer;
}

NamePathExprPtr NamePathExpr::Combine(NamePathExprPtr left, NamePathExprPtr right) {
    if (!left) return right;
    if (!right) return left;
    return std::make_shared<const CompositeExpr>(std::move(left), std::move(right));
}

void NamePathExpr::LiteralExpr::Substitute(const NamePath*, std::string& buffer) const {
    buffer += text_;
}
void NamePathExpr::LiteralExpr::Substitute(const NamePath*, const NamePath*,
                                           std::string& buffer) const {
    buffer += text_;
}
std::string NamePathExpr::LiteralExpr::ToString() const {
    return "{text:" + text_ + "}";
}

void NamePathExpr::CompositeExpr::Substitute(const NamePath* path, std::string& buffer) const {
    if (left_) left_->Substitute(path, buffer);
    if (right_) right_->Substitute(path, buffer);
}
void NamePathExpr::CompositeExpr::Substitute(const NamePath* path, const NamePath* second,
                                             std::string& buffer) const {
    if (left_) left_->Substitute(path, second, buffer);
    if (right_) right_->Substitute(path, second, buffer);
}
std::string NamePathExpr::CompositeExpr::ToString() const {
    return (left_ ? left_->ToString() : std::string()) + " + " +
           (right_ ? right_->ToString() : std::string());
}

void NamePathExpr::LegendExpr::Substitute(const NamePath* path, std::string& buffer) const {
    buffer += NamePath::ToLegend(path);
}
void NamePathExpr::LegendExpr::Substitute(const NamePath* path, const NamePath*,
                                          std::string& buffer) const {
    buffer += NamePath::ToLegend(path);
}
std::string NamePathExpr::LegendExpr::ToString() const {
    return "{legend}";
}

namespace {
void SubstituteItem(const NamePath* r, int index, const std::string& text, std::string& buffer) {
    if (r && index >= 0 && static_cast<std::size_t>(index) < r->Count())
        buffer += (*r)[r->Count() - 1 - static_cast<std::size_t>(index)].Text();
    else
        buffer += text;
}
}  // namespace

void NamePathExpr::ItemExpr::Substitute(const NamePath* path, std::string& buffer) const {
    SubstituteItem(path, index_, text_, buffer);
}
void NamePathExpr::ItemExpr::Substitute(const NamePath*, const NamePath* second,
                                        std::string& buffer) const {
    SubstituteItem(second, index_, text_, buffer);
}
std::string NamePathExpr::ItemExpr::ToString() const {
    return "{index:" + std::to_string(index_) + ", text:" + text_ + "}";
}

namespace {

using Cutter = std::function<NamePathExprPtr(std::u16string_view)>;

// Cuts a stretch at the occurrences of pattern: each occurrence becomes
// what occurrence() makes, each piece between them is cut further below.
// An empty pattern has no occurrences, so the level is passed over.
NamePathExprPtr CutAt(std::u16string_view stretch, std::u16string_view pattern,
                      const std::function<NamePathExprPtr()>& occurrence, const Cutter& below) {
    NamePathExprPtr parts;
    int pos = 0;
    for (;;) {
        Culture::Match m = Culture::IndexOf(stretch, pattern, pos);
        if (m.position < 0 || m.length <= 0) break;
        parts = parts + below(stretch.substr(static_cast<std::size_t>(pos),
                                             static_cast<std::size_t>(m.position - pos)));
        parts = parts + occurrence();
        pos = m.position + m.length;
    }
    return parts + below(stretch.substr(static_cast<std::size_t>(pos)));
}

NamePathExprPtr CutName(const NamePath& path, std::u16string_view stretch, int level) {
    if (level < 0) {
        if (stretch.empty()) return nullptr;
        return std::make_shared<const NamePathExpr::LiteralExpr>(ToUtf8(stretch));
    }
    const Name& name = path[static_cast<std::size_t>(level)];
    std::u16string pattern = ToUtf16(name.Text());
    int index = static_cast<int>(path.Count()) - 1 - level;
    return CutAt(
        stretch, pattern,
        [&] { return std::make_shared<const NamePathExpr::ItemExpr>(name.Text(), index); },
        [&](std::u16string_view piece) { return CutName(path, piece, level - 1); });
}

}  // namespace

NamePathExprPtr NamePathExpr::Create(const NamePath* path, const std::string& text) {
    if (text.empty()) return std::make_shared<const LegendExpr>();
    if (!path || path->Count() == 0) return std::make_shared<const LiteralExpr>(text);
    std::u16string units = ToUtf16(text);
    std::u16string legend = ToUtf16(path->ToLegend());
    int last = static_cast<int>(path->Count()) - 1;
    return CutAt(
        units, legend, [] { return std::make_shared<const LegendExpr>(); },
        [&](std::u16string_view piece) { return CutName(*path, piece, last); });
}

}  // namespace Corvanta::Names
