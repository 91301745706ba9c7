/*
 * Turns a text that mentions the names of a path into a template, and fills that template in for
 * other paths. Create cuts the text at the path's legend and names, and Join ties the resulting
 * literal, legend and item parts into a tree of composites. Substitute then walks the tree from
 * left to right, each part appending to one shared buffer.
 */
#include "basis/names/NamePathExpr.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "basis/names/Culture.h"
#include "basis/names/TextUnits.h"

namespace Corvanta::Names {

std::string NamePathExpr::Substitute(const NamePath* path) const {
    std::string buffer;
    buffer.reserve(16);
    Substitute(path, buffer);
    return buffer;
}

// With two paths the legend comes from the first and the single names from the second; literal
// text ignores both.
std::string NamePathExpr::Substitute(const NamePath* path, const NamePath* second) const {
    std::string buffer;
    buffer.reserve(16);
    Substitute(path, second, buffer);
    return buffer;
}

// A null side vanishes instead of becoming an empty half, so a composite made here has both
// halves.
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
// The index counts from the last name: for a.b.c, 0 gives c and 2 gives a. A null path or one too
// short for the index falls back to the stored text.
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
// A null second path leads to the stored text, not to the first path.
void NamePathExpr::ItemExpr::Substitute(const NamePath*, const NamePath* second,
                                        std::string& buffer) const {
    SubstituteItem(second, index_, text_, buffer);
}
std::string NamePathExpr::ItemExpr::ToString() const {
    return "{index:" + std::to_string(index_) + ", text:" + text_ + "}";
}

namespace {

// Joins the parts in their order as a balanced tree of composites, so that
// substituting, printing and releasing a template of many parts stays
// shallow.
NamePathExprPtr Join(const std::vector<NamePathExprPtr>& parts, std::size_t from, std::size_t to) {
    if (from == to) return nullptr;
    if (to - from == 1) return parts[from];
    // Five parts split into two and three, so the depth grows with the logarithm of the number of
    // parts.
    const std::size_t mid = from + (to - from) / 2;
    return NamePathExpr::Combine(Join(parts, from, mid), Join(parts, mid, to));
}

}  // namespace

// For a path A.B, the text x "B" of A is cut at the legend "B" first and then at A, which gives a
// literal, the legend, a literal and the item with index 1. Substituting C.D yields x "D" of C.
NamePathExprPtr NamePathExpr::Create(const NamePath* path, const std::string& text) {
    if (text.empty()) return std::make_shared<const LegendExpr>();
    if (!path || path->Count() == 0) return std::make_shared<const LiteralExpr>(text);
    const std::u16string units = ToUtf16(text);
    const int count = static_cast<int>(path->Count());
    // Level `count` cuts at the legend, level k < count at the k-th name,
    // the last name first; what no level cuts is literal text.  Each level
    // searches with one searcher, made when a stretch first reaches it.
    std::vector<std::u16string> patterns(static_cast<std::size_t>(count) + 1);
    std::vector<std::unique_ptr<Culture::Searcher>> searchers(patterns.size());
    // The legend goes before the names because it contains the last name's text: cutting at the
    // name first would leave the quotes behind as literals, and the legend would not be found.
    patterns[static_cast<std::size_t>(count)] = ToUtf16(path->ToLegend());
    for (int k = 0; k < count; ++k)
        patterns[static_cast<std::size_t>(k)] = ToUtf16((*path)[static_cast<std::size_t>(k)].Text());

    // Work in text order, with its own stack instead of a recursion per
    // level and per occurrence: a stretch to cut at a level, or the part an
    // occurrence at a level makes.
    struct Work {
        // A view into units, which therefore has to stay unchanged until the loop ends.
        std::u16string_view stretch;
        int level;
        bool occurrence;
    };
    std::vector<Work> work{{units, count, false}};
    std::vector<NamePathExprPtr> parts;
    std::vector<Work> found;
    while (!work.empty()) {
        // Copied, since the pop and the later insert would invalidate a reference into the stack.
        const Work w = work.back();
        work.pop_back();
        if (w.occurrence) {
            if (w.level == count) {
                parts.push_back(std::make_shared<const LegendExpr>());
            } else {
                const Name& name = (*path)[static_cast<std::size_t>(w.level)];
                // Turns the position from the front into an index from the back: of three names,
                // level 2 becomes 0 and level 0 becomes 2. This lets the template fit paths of
                // other lengths.
                parts.push_back(std::make_shared<const ItemExpr>(name.Text(), count - 1 - w.level));
            }
            continue;
        }
        if (w.stretch.empty()) continue;  // nothing at any level
        // The legend and every name have been tried on this stretch.
        if (w.level < 0) {
            parts.push_back(std::make_shared<const LiteralExpr>(ToUtf8(w.stretch)));
            continue;
        }
        const auto level = static_cast<std::size_t>(w.level);
        // An empty pattern has no occurrences: the level is passed over.
        if (patterns[level].empty()) {
            work.push_back({w.stretch, w.level - 1, false});
            continue;
        }
        if (!searchers[level]) searchers[level] = std::make_unique<Culture::Searcher>(patterns[level]);
        Culture::Searcher& searcher = *searchers[level];
        found.clear();
        int pos = 0;
        for (;;) {
            const Culture::Match m = searcher.IndexOf(w.stretch, pos);
            // A match without length would leave pos where it is and repeat forever.
            if (m.position < 0 || m.length <= 0) break;
            found.push_back({w.stretch.substr(static_cast<std::size_t>(pos),
                                              static_cast<std::size_t>(m.position - pos)),
                             w.level - 1, false});
            found.push_back({{}, w.level, true});
            // Advances by the length the searcher reports, not by that of the pattern.
            pos = m.position + m.length;
        }
        found.push_back({w.stretch.substr(static_cast<std::size_t>(pos)), w.level - 1, false});
        // Pushed in reverse so that the leftmost piece is popped first and cut down through all
        // its levels before the next one; parts thereby fills in text order, which Join relies on.
        work.insert(work.end(), found.rbegin(), found.rend());
    }
    return Join(parts, 0, parts.size());
}

}  // namespace Corvanta::Names
