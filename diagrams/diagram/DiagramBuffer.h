#pragma once
// The clipboard of every diagram editor: a diagram without a panel showing
// its own graph, named "buffer".  One instance, made on first use, lives as
// long as the application.
#include <memory>

#include "diagrams/diagram/Diagram.h"

namespace Corvanta::Diagrams::Controls {

class DiagramBuffer {
public:
    // A fresh buffer (the shared one is Instance()).
    static std::unique_ptr<DiagramBuffer> Create();
    static DiagramBuffer& Instance();

    DiagramBuffer(const DiagramBuffer&) = delete;
    DiagramBuffer& operator=(const DiagramBuffer&) = delete;

    Controls::Diagram& Diagram() noexcept { return diagram_; }
    Graphs::Graph& Graph() const noexcept { return *graph_; }
    // Empties the clipboard (tests start from an empty one).
    void Clear();

private:
    DiagramBuffer();

    DiagramCollections collections_;
    std::shared_ptr<Graphs::Graph> graph_;
    Controls::Diagram diagram_;
};

}  // namespace Corvanta::Diagrams::Controls
