#pragma once
// The settings that every provider of a chart, table or panel has: the
// panel it draws into, its heading and its explanatory line, and the kinds
// of further settings (selections, filters) that the providers share.
#include <string>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Results/ResultTransform.h"
#include "simulation/Simulation.Zelmora/Computation.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// The identity on result sets.
Results::ResultTransform IdentityTransform();
// A filter that is true at every moment.
Zelmora::Eventive<bool> AlwaysTrue();

// Providers are configured on the user-interface thread before an
// execution starts and only read afterwards; every renderer works on a
// copy of its provider's settings.
// The results that a provider shows: the transform applied to a run's
// results, then the series selected from what it gives.  An empty function
// set stands for the identity.
class ResultSelection {
public:
    const Results::ResultTransform& Transform() const noexcept { return transform_; }
    void SetTransform(Results::ResultTransform value);
    const Results::ResultTransform& Series() const noexcept { return series_; }
    void SetSeries(Results::ResultTransform value);

protected:
    ResultSelection();

private:
    Results::ResultTransform transform_;
    Results::ResultTransform series_;
};

// The moments that a provider takes into account.  An empty filter set
// stands for every moment.
class TimeFilter {
public:
    const Zelmora::Eventive<bool>& Filter() const noexcept { return filter_; }
    void SetFilter(Zelmora::Eventive<bool> value);

protected:
    TimeFilter();

private:
    Zelmora::Eventive<bool> filter_;
};

class SectionProvider {
public:
    const ResultPanelPtr& Panel() const noexcept { return panel_; }

    // The heading of the section.
    const std::string& Title() const noexcept { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // The line under the heading; an empty text shows nothing.
    const std::string& Description() const noexcept { return description_; }
    void SetDescription(std::string description) { description_ = std::move(description); }

protected:
    // The panel must not be null.
    SectionProvider(ResultPanelPtr panel, std::string title, std::string description);

private:
    ResultPanelPtr panel_;
    std::string title_;
    std::string description_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
