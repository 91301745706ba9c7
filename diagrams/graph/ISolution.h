#pragma once
// What a graph needs of the model's solution (the variable graph's root,
// which lives above this library): the project name space it holds.
namespace Corvanta::Names {
class INameSpace;
}

namespace Corvanta::Diagrams::Graphs {

class ISolution {
public:
    virtual ~ISolution() = default;
    // The project's name space, or null.
    virtual Names::INameSpace* ProjectNameSpace() const = 0;
};

}  // namespace Corvanta::Diagrams::Graphs
