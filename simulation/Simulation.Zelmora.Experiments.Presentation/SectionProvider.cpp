#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionProvider.h"

#include <utility>

#include "basis/base/Errors.h"

namespace Simulation::Zelmora::Experiments::Presentation {

Results::ResultTransform IdentityTransform() {
    return [](const Results::ResultSetPtr& set) { return set; };
}

Zelmora::Eventive<bool> AlwaysTrue() {
    static const Zelmora::Eventive<bool> always = Zelmora::Eventive<bool>::From(true);
    return always;
}

SectionProvider::SectionProvider(ResultPanelPtr panel, std::string title, std::string description)
    : panel_(std::move(panel)), title_(std::move(title)), description_(std::move(description)) {
    if (!panel_)
        throw Corvanta::Base::ArgumentNullException("Value cannot be null. (Parameter 'panel')");
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
