#pragma once
// The writer type of the providers and renderers of the presentation: it
// carries nothing, every value equals every other, and one shared value is
// handed to them.
#include <cstddef>
#include <functional>

namespace Simulation::Zelmora::Experiments {

struct ExperimentWriter {
    friend constexpr bool operator==(ExperimentWriter, ExperimentWriter) noexcept { return true; }
};

}  // namespace Simulation::Zelmora::Experiments

template <>
struct std::hash<Simulation::Zelmora::Experiments::ExperimentWriter> {
    std::size_t operator()(Simulation::Zelmora::Experiments::ExperimentWriter) const noexcept {
        return 0;
    }
};
