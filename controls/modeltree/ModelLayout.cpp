#include "controls/modeltree/ModelLayout.h"

#include <algorithm>

#include "controls/modeltree/ModelLines.h"

namespace Corvanta::ModelTree {

void ModelLayout::Build(MultipleModelNode& root) {
    lines_.clear();
    blocks_.clear();
    areas_.clear();
    width_ = 0;
    int y = 0;
    struct Step {
        ModelNode* Node;
        int X;
        // For the end of a node with children: where its records start.
        bool Exit;
        int Top;
        std::size_t Area;
        std::size_t Block;
    };
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::vector<Step> stack{{&root, 0, false, 0, None, None}};
    while (!stack.empty()) {
        Step step = stack.back();
        stack.pop_back();
        if (step.Exit) {
            auto* node = static_cast<MultipleModelNode*>(step.Node);
            y += node->Padding();
            if (step.Area != None) areas_[step.Area].Height = y - step.Top;
            if (step.Block != None) blocks_[step.Block].Height = y - step.Top;
            width_ = std::max(width_, step.X + 2 * node->Padding());
            continue;
        }
        if (auto* multiple = dynamic_cast<MultipleModelNode*>(step.Node)) {
            const int padding = multiple->Padding();
            Step exit{multiple, step.X, true, y, None, None};
            if (padding > 0 || multiple->HasHighlighting()) {
                exit.Area = areas_.size();
                areas_.push_back({multiple, step.X, y, 0});
            }
            if (multiple->Background()) {
                exit.Block = blocks_.size();
                blocks_.push_back({multiple, step.X, y, 0, *multiple->Background()});
            }
            y += padding;
            stack.push_back(exit);
            const int childX = step.X + padding + std::max(0, multiple->Tab());
            const auto& children = multiple->Children();
            for (int i = children.Count() - 1; i >= 0; --i)
                stack.push_back({children.Item(i).get(), childX, false, 0, None, None});
            continue;
        }
        auto* line = dynamic_cast<TextModelNode*>(step.Node);
        if (!line || line->Text().empty()) continue;
        const TextSize size = measure_(line->Text());
        LineRecord record{line, step.X, y, 2 * Margin + size.Width, 2 * Margin + size.Height};
        width_ = std::max(width_, record.X + record.Width);
        lines_.push_back(record);
        y += record.Height;
    }
    height_ = y;
}

std::pair<std::size_t, std::size_t> ModelLayout::VisibleLines(int top, int bottom) const {
    auto first = std::upper_bound(lines_.begin(), lines_.end(), top,
                                  [](int t, const LineRecord& l) { return t < l.Y + l.Height; });
    auto last = std::lower_bound(first, lines_.end(), bottom,
                                 [](const LineRecord& l, int b) { return l.Y < b; });
    return {static_cast<std::size_t>(first - lines_.begin()), static_cast<std::size_t>(last - lines_.begin())};
}

ModelNode* ModelLayout::HitTest(int x, int y) const {
    if (y < 0 || y >= height_) return nullptr;
    auto [first, last] = VisibleLines(y, y + 1);
    if (first < last && x >= lines_[first].X) return lines_[first].Node;
    // Areas start in tree order, so the innermost one that holds the point
    // is the last holder among those that start above it.
    auto end = std::upper_bound(areas_.begin(), areas_.end(), y,
                                [](int v, const Area& a) { return v < a.Y; });
    for (auto it = end; it != areas_.begin();) {
        --it;
        if (y < it->Y + it->Height && x >= it->X) return it->Node;
    }
    return nullptr;
}

}  // namespace Corvanta::ModelTree
