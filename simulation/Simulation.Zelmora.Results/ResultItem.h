#pragma once
// A named value of one run, readable as doubles, as double statistics or as
// text.  A renderer asks an item for the kind of value it needs; an item that
// cannot give it answers with none (TryGet...) or fails (Get...).
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "basis/base/FormatProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora.Results/ResultTypeId.h"
#include "simulation/Simulation.Zelmora.Results/ResultValue.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"

namespace Simulation::Zelmora::Results {

// Either a double or double statistics.
using DoubleStatsChoice = DoubleSamplingStats::Choice;
static_assert(std::is_same_v<DoubleStatsChoice, std::variant<double, DoubleSamplingStats>>);

using FormatProviderPtr = std::shared_ptr<const Corvanta::Base::IFormatProvider>;

class ResultItem {
public:
    virtual ~ResultItem() = default;

    // The item's full name.
    virtual std::string Name() const = 0;
    virtual ResultTypeId TypeId() const = 0;
    virtual ResultSignal Signal() const = 0;
    // A new item of the same class with that name.
    virtual std::shared_ptr<const ResultItem> Rename(std::string name) const = 0;
    // Null where the item has no such value.
    virtual ResultValuePtr<double> TryGetDoubleValue() const = 0;
    virtual ResultValuePtr<DoubleSamplingStats> TryGetDoubleStatsValue() const = 0;
    // Texts in the number format of `provider` (or of the current culture
    // when it gives none).  The provider is kept by the value, which formats
    // when it runs; a null provider fails with ArgumentNullException.
    virtual ResultValuePtr<std::string> TryGetStringValue(FormatProviderPtr provider) const = 0;

    // The double value as the double alternative when the item has one
    // (so a double item answers with doubles although it also gives
    // statistics), else the statistics as the statistics alternative, else
    // null.
    ResultValuePtr<DoubleStatsChoice> TryGetDoubleStatsChoiceValue() const;

    // The same, failing with the item's name in the message instead of
    // giving null.
    ResultValuePtr<double> GetDoubleValue() const;
    ResultValuePtr<DoubleStatsChoice> GetDoubleStatsChoiceValue() const;
    ResultValuePtr<std::string> GetStringValue(FormatProviderPtr provider) const;

protected:
    ResultItem() = default;
};

using ResultItemPtr = std::shared_ptr<const ResultItem>;

}  // namespace Simulation::Zelmora::Results
