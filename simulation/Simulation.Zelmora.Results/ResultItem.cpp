/*
 * Builds the Get calls and the combined double-or-statistics reading on top of the virtual TryGet
 * calls that item classes implement. Each Get call passes on a non-null value unchanged and turns
 * null into an exception naming the item, so callers choose between testing for null and catching.
 */
#include "simulation/Simulation.Zelmora.Results/ResultItem.h"

#include <utility>

#include "basis/base/Errors.h"

namespace Simulation::Zelmora::Results {

ResultValuePtr<DoubleStatsChoice> ResultItem::TryGetDoubleStatsChoiceValue() const {
    // The double is asked for first because an item may offer both: an integer item holding 5
    // answers 5.0 here, not statistics of one observation.
    if (auto x = TryGetDoubleValue()) {
        return ResultValueModule::Map([](double v) { return DoubleStatsChoice(v); }, x);
    }
    if (auto x = TryGetDoubleStatsValue()) {
        return ResultValueModule::Map(
            [](DoubleSamplingStats v) { return DoubleStatsChoice(std::move(v)); }, x);
    }
    return nullptr;
}

ResultValuePtr<double> ResultItem::GetDoubleValue() const {
    if (auto x = TryGetDoubleValue()) return x;
    throw Corvanta::Base::Exception("Cannot represent " + Name() +
                                    " as a source of double floating point values.");
}

ResultValuePtr<DoubleStatsChoice> ResultItem::GetDoubleStatsChoiceValue() const {
    if (auto x = TryGetDoubleStatsChoiceValue()) return x;
    throw Corvanta::Base::Exception(
        "Cannot represent " + Name() +
        " as either a source of statistics based on double floaing point values or double "
        "values themselves.");
}

ResultValuePtr<std::string> ResultItem::GetStringValue(FormatProviderPtr provider) const {
    if (auto x = TryGetStringValue(std::move(provider))) return x;
    throw Corvanta::Base::Exception("Cannot represent " + Name() +
                                    " as a source of string values.");
}

}  // namespace Simulation::Zelmora::Results
