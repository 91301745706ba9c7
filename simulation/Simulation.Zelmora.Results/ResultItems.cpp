#include "simulation/Simulation.Zelmora.Results/ResultItems.h"

#include <span>

#include "basis/base/NumberFormatInfo.h"

namespace Simulation::Zelmora::Results {
namespace {

using Corvanta::Base::FormatDouble;
using Corvanta::Base::FormatInt;

const FormatProviderPtr& RequireProvider(const FormatProviderPtr& provider) {
    if (!provider) throw Corvanta::Base::ArgumentNullException();
    return provider;
}

// "[" the elements as single numbers would be written "; " ... "]".
template <class T>
std::string ListText(const std::vector<T>& xs, const Corvanta::Base::IFormatProvider& provider) {
    std::string text = "[";
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (i > 0) text += "; ";
        if constexpr (std::is_same_v<T, double>) {
            text += FormatDouble(xs[i], provider);
        } else {
            text += FormatInt(xs[i], provider);
        }
    }
    text += "]";
    return text;
}

}  // namespace

const Eventive<TimingStatsNormaliser<std::int32_t>>& IntTimingStatsNormalisation() {
    static const Eventive<TimingStatsNormaliser<std::int32_t>> m(
        [](const Point& p) { return TimingStatsNormaliser<std::int32_t>{p.Iteration}; });
    return m;
}

const Eventive<TimingStatsNormaliser<double>>& DoubleTimingStatsNormalisation() {
    static const Eventive<TimingStatsNormaliser<double>> m(
        [](const Point& p) { return TimingStatsNormaliser<double>{p.Iteration}; });
    return m;
}

// Integers.

ResultTypeId IntResultItem::TypeId() const {
    return ResultTypeId::NewIntId();
}
ResultValuePtr<double> IntResultItem::TryGetDoubleValue() const {
    return ResultValueModule::Map([](std::int32_t x) { return static_cast<double>(x); }, value_);
}
ResultValuePtr<DoubleSamplingStats> IntResultItem::TryGetDoubleStatsValue() const {
    return ResultValueModule::Map(
        [](std::int32_t x) { return DoubleSamplingStats::Empty().Add(static_cast<double>(x)); },
        value_);
}
ResultValuePtr<std::string> IntResultItem::TryGetStringValue(FormatProviderPtr provider) const {
    RequireProvider(provider);
    return ResultValueModule::Map(
        [provider = std::move(provider)](std::int32_t x) { return FormatInt(x, *provider); },
        value_);
}

// Lists of integers.

ResultTypeId IntListResultItem::TypeId() const {
    return ResultTypeId::NewIntListId();
}
ResultValuePtr<double> IntListResultItem::TryGetDoubleValue() const {
    return nullptr;
}
ResultValuePtr<DoubleSamplingStats> IntListResultItem::TryGetDoubleStatsValue() const {
    return ResultValueModule::Map(
        [](const std::vector<std::int32_t>& xs) {
            return IntSamplingStats::Empty()
                .AppendSeq(std::span<const std::int32_t>(xs))
                .ToDoubleStats();
        },
        value_);
}
ResultValuePtr<std::string> IntListResultItem::TryGetStringValue(FormatProviderPtr provider) const {
    RequireProvider(provider);
    return ResultValueModule::Map(
        [provider = std::move(provider)](const std::vector<std::int32_t>& xs) {
            return ListText(xs, *provider);
        },
        value_);
}

// Sampling statistics of integers.

ResultTypeId IntStatsResultItem::TypeId() const {
    return ResultTypeId::NewIntSamplingStatsId();
}
ResultValuePtr<double> IntStatsResultItem::TryGetDoubleValue() const {
    return nullptr;
}
ResultValuePtr<DoubleSamplingStats> IntStatsResultItem::TryGetDoubleStatsValue() const {
    return ResultValueModule::Map([](const IntSamplingStats& s) { return s.ToDoubleStats(); },
                                  value_);
}
ResultValuePtr<std::string> IntStatsResultItem::TryGetStringValue(
    FormatProviderPtr provider) const {
    RequireProvider(provider);
    return ResultValueModule::Map([provider = std::move(provider)](
                                      const IntSamplingStats& s) { return s.ToString(*provider); },
                                  value_);
}

// Timing statistics of integers.

ResultTypeId IntTimingStatsResultItem::TypeId() const {
    return ResultTypeId::NewIntTimingStatsId();
}
ResultValuePtr<double> IntTimingStatsResultItem::TryGetDoubleValue() const {
    return nullptr;
}
ResultValuePtr<DoubleSamplingStats> IntTimingStatsResultItem::TryGetDoubleStatsValue() const {
    return ResultValueModule::Map([](const IntSamplingStats& s) { return s.ToDoubleStats(); },
                                  ResultValueModule::Ap(normalisation_, value_));
}
ResultValuePtr<std::string> IntTimingStatsResultItem::TryGetStringValue(
    FormatProviderPtr provider) const {
    RequireProvider(provider);
    return ResultValueModule::Map(
        [provider = std::move(provider)](const IntTimingStats& s) { return s.ToString(*provider); },
        value_);
}

// Doubles.

ResultTypeId DoubleResultItem::TypeId() const {
    return ResultTypeId::NewDoubleId();
}
ResultValuePtr<double> DoubleResultItem::TryGetDoubleValue() const {
    return value_;
}
ResultValuePtr<DoubleSamplingStats> DoubleResultItem::TryGetDoubleStatsValue() const {
    return ResultValueModule::Map([](double x) { return DoubleSamplingStats::Empty().Add(x); },
                                  value_);
}
ResultValuePtr<std::string> DoubleResultItem::TryGetStringValue(FormatProviderPtr provider) const {
    RequireProvider(provider);
    return ResultValueModule::Map(
        [provider = std::move(provider)](double x) { return FormatDouble(x, *provider); }, value_);
}

// Lists of doubles.

ResultTypeId DoubleListResultItem::TypeId() const {
    return ResultTypeId::NewDoubleListId();
}
ResultValuePtr<double> DoubleListResultItem::TryGetDoubleValue() const {
    return nullptr;
}
ResultValuePtr<DoubleSamplingStats> DoubleListResultItem::TryGetDoubleStatsValue() const {
    return ResultValueModule::Map(
        [](const std::vector<double>& xs) {
            return DoubleSamplingStats::Empty().AppendSeq(std::span<const double>(xs));
        },
        value_);
}
ResultValuePtr<std::string> DoubleListResultItem::TryGetStringValue(
    FormatProviderPtr provider) const {
    RequireProvider(provider);
    return ResultValueModule::Map(
        [provider = std::move(provider)](const std::vector<double>& xs) {
            return ListText(xs, *provider);
        },
        value_);
}

// Sampling statistics of doubles.

ResultTypeId DoubleStatsResultItem::TypeId() const {
    return ResultTypeId::NewDoubleSamplingStatsId();
}
ResultValuePtr<double> DoubleStatsResultItem::TryGetDoubleValue() const {
    return nullptr;
}
ResultValuePtr<DoubleSamplingStats> DoubleStatsResultItem::TryGetDoubleStatsValue() const {
    return value_;
}
ResultValuePtr<std::string> DoubleStatsResultItem::TryGetStringValue(
    FormatProviderPtr provider) const {
    RequireProvider(provider);
    return ResultValueModule::Map(
        [provider = std::move(provider)](const DoubleSamplingStats& s) {
            return s.ToString(*provider);
        },
        value_);
}

// Timing statistics of doubles.

ResultTypeId DoubleTimingStatsResultItem::TypeId() const {
    return ResultTypeId::NewDoubleTimingStatsId();
}
ResultValuePtr<double> DoubleTimingStatsResultItem::TryGetDoubleValue() const {
    return nullptr;
}
ResultValuePtr<DoubleSamplingStats> DoubleTimingStatsResultItem::TryGetDoubleStatsValue() const {
    return ResultValueModule::Ap(normalisation_, value_);
}
ResultValuePtr<std::string> DoubleTimingStatsResultItem::TryGetStringValue(
    FormatProviderPtr provider) const {
    RequireProvider(provider);
    return ResultValueModule::Map([provider = std::move(provider)](
                                      const DoubleTimingStats& s) { return s.ToString(*provider); },
                                  value_);
}

// Texts.

ResultTypeId StringResultItem::TypeId() const {
    return ResultTypeId::NewStringId();
}
ResultValuePtr<double> StringResultItem::TryGetDoubleValue() const {
    return nullptr;
}
ResultValuePtr<DoubleSamplingStats> StringResultItem::TryGetDoubleStatsValue() const {
    return nullptr;
}
ResultValuePtr<std::string> StringResultItem::TryGetStringValue(FormatProviderPtr) const {
    return value_;
}

}  // namespace Simulation::Zelmora::Results
