/*
 * Supplies the defaults and setters shared by section providers. Transforms start as the identity
 * and filters as always true, and setting an empty value restores that default, so code that uses
 * them needs no check for empty.
 */
#include "simulation/Simulation.Zelmora.Experiments.Presentation/SectionProvider.h"

#include <utility>

#include "basis/base/Errors.h"

namespace Simulation::Zelmora::Experiments::Presentation {

Results::ResultTransform IdentityTransform() {
    return [](const Results::ResultSetPtr& set) { return set; };
}

Zelmora::Eventive<bool> AlwaysTrue() {
    // Built once, on the first call, with thread-safe initialisation; later calls return the same
    // constant.
    static const Zelmora::Eventive<bool> always = Zelmora::Eventive<bool>::From(true);
    return always;
}

ResultSelection::ResultSelection()
    : transform_(IdentityTransform()), series_(IdentityTransform()) {}
void ResultSelection::SetTransform(Results::ResultTransform value) {
    transform_ = value ? std::move(value) : IdentityTransform();
}
void ResultSelection::SetSeries(Results::ResultTransform value) {
    series_ = value ? std::move(value) : IdentityTransform();
}

TimeFilter::TimeFilter() : filter_(AlwaysTrue()) {}
void TimeFilter::SetFilter(Zelmora::Eventive<bool> value) {
    filter_ = value ? std::move(value) : AlwaysTrue();
}

SectionProvider::SectionProvider(ResultPanelPtr panel, std::string title, std::string description)
    : panel_(std::move(panel)), title_(std::move(title)), description_(std::move(description)) {
    // Tests the member, because the parameter has already been moved from.
    if (!panel_)
        throw Corvanta::Base::ArgumentNullException("Value cannot be null. (Parameter 'panel')");
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
