#pragma once
// The layout of a model tree as the view draws it: one record per line that
// has text (its node, text, colour and place) and one per shaded block, in
// the order of the tree.  A line's text has a margin of 4 on every side; the
// children of a node are indented by its Tab and its area has its padding.
// Lines with empty text take no room.  Laying out walks the tree once with
// an explicit stack; finding the lines of a screenful is a binary search, so
// drawing costs the same for a small and a large tree.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/modeltree/ModelNode.h"

namespace Corvanta::ModelTree {

class TextModelNode;

struct LineRecord {
    TextModelNode* Node = nullptr;
    int X = 0;       // left of the line's area (the text starts Margin further)
    int Y = 0;       // top of the line's area
    int Width = 0;   // margin, text, margin
    int Height = 0;  // margin, text, margin
};

struct BlockRecord {
    MultipleModelNode* Node = nullptr;
    int X = 0, Y = 0, Height = 0;
    Argb Background = 0;
};

struct TextSize {
    int Width = 0, Height = 0;
};

class ModelLayout {
public:
    static constexpr int Margin = 4;
    // The size of a text in the view's font (a text may hold line breaks: a
    // long comment, an attribute on lines of its own).
    using Measure = std::function<TextSize(const std::string&)>;

    explicit ModelLayout(Measure measure) : measure_(std::move(measure)) {}

    // Lays the tree under root out again.
    void Build(MultipleModelNode& root);

    const std::vector<LineRecord>& Lines() const noexcept { return lines_; }
    // The shaded blocks only.
    const std::vector<BlockRecord>& Blocks() const noexcept { return blocks_; }
    int ContentWidth() const noexcept { return width_; }
    int ContentHeight() const noexcept { return height_; }

    // The lines that meet the band [top, bottom): first and past-the-last.
    std::pair<std::size_t, std::size_t> VisibleLines(int top, int bottom) const;
    // The node under a point: the line there, else the innermost node whose
    // area holds the point (a block's padding), else none.
    ModelNode* HitTest(int x, int y) const;

private:
    struct Area {
        MultipleModelNode* Node;
        int X, Y, Height;
    };

    Measure measure_;
    std::vector<LineRecord> lines_;
    std::vector<BlockRecord> blocks_;
    std::vector<Area> areas_;  // every padded node, in tree order
    int width_ = 0, height_ = 0;
};

}  // namespace Corvanta::ModelTree
