#pragma once
// A result array: sources indexed by subscripts.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "simulation/Simulation.Zelmora.Results/ResultTypeId.h"

namespace Simulation::Zelmora::Results {

class ResultArray {
public:
    virtual ~ResultArray() = default;

    virtual std::string Name() const = 0;
    virtual ResultTypeId TypeId() const = 0;
    // The elements in their order.
    virtual std::vector<ResultSource> Items() const = 0;
    virtual ResultSignal Signal() const = 0;
    virtual std::shared_ptr<const ResultArray> Rename(std::string name) const = 0;

protected:
    ResultArray() = default;
};

using ResultArrayPtr = std::shared_ptr<const ResultArray>;

// The array that the library builds: its elements with one subscript text
// per element (the bracketed index, "[1]", "[2, 3]").
class BasicResultArray final : public ResultArray {
public:
    // The two lists are taken as they are (they are not compared); the
    // element type is the first element's, EmptyId without elements.
    BasicResultArray(std::string name, std::vector<ResultSource> items,
                     std::vector<std::string> subscript, ResultId id);

    std::string Name() const override;
    // ArrayId of the element type.
    ResultTypeId TypeId() const override;
    std::vector<ResultSource> Items() const override;
    // The merge of the elements' signals in element order, computed on the
    // first request (once, also when threads ask together) and then kept.
    ResultSignal Signal() const override;
    // A new array with the new name and the same elements, subscripts and
    // id; the elements keep their own names.
    std::shared_ptr<const ResultArray> Rename(std::string name) const override;

    const std::shared_ptr<const std::vector<std::string>>& Subscript() const noexcept {
        return subscript_;
    }
    const ResultId& Id() const noexcept { return id_; }
    const ResultTypeId& ElementTypeId() const noexcept { return elementTypeId_; }

private:
    struct Shared {};
    BasicResultArray(Shared, std::string name,
                     std::shared_ptr<const std::vector<ResultSource>> items,
                     std::shared_ptr<const std::vector<std::string>> subscript, ResultId id);

    const std::string name_;
    const std::shared_ptr<const std::vector<ResultSource>> items_;
    const std::shared_ptr<const std::vector<std::string>> subscript_;
    const ResultId id_;
    mutable std::once_flag signalOnce_;
    mutable std::optional<ResultSignal> signal_;
    const ResultTypeId elementTypeId_;
};

}  // namespace Simulation::Zelmora::Results
