#pragma once
// The concrete result items: each exposes one result value of its type and
// converts it, where it can, into doubles, double statistics and text.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/ResultItem.h"
#include "simulation/Simulation.Zelmora.Results/ResultValue.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"

namespace Simulation::Zelmora::Results {

// Turns time-weighted statistics into sampling statistics counted by the
// integration iteration at which they are read.
template <class T>
struct TimingStatsNormaliser {
    std::int32_t Iteration = 0;
    SamplingStats<T> operator()(const TimingStats<T>& stats) const {
        return stats.Normalise(Iteration);
    }
};

// The shared normalising computation of the timing-statistics items: it
// reads the integration iteration of the point where it runs.
const Eventive<TimingStatsNormaliser<std::int32_t>>& IntTimingStatsNormalisation();
const Eventive<TimingStatsNormaliser<double>>& DoubleTimingStatsNormalisation();

namespace Detail {

// Name, signal and renaming of an item that holds one value.
template <class Derived, class T>
class ValueResultItem : public ResultItem {
public:
    // `value` must not be null.
    explicit ValueResultItem(ResultValuePtr<T> value) : value_(std::move(value)) {
        if (!value_) throw Corvanta::Base::ArgumentNullException();
    }

    // The value that the item exposes.
    ResultValuePtr<T> Value() const { return value_ ? value_ : OwnValue(); }

    std::string Name() const override { return value_->Name(); }
    ResultSignal Signal() const override { return value_->Signal(); }
    std::shared_ptr<const ResultItem> Rename(std::string name) const override {
        return std::make_shared<const Derived>(Value()->Rename(std::move(name)));
    }

    // The conversions of each item class, defined and instantiated for
    // every one of them in ResultItems.cpp.
    ResultTypeId TypeId() const override;
    ResultValuePtr<double> TryGetDoubleValue() const override;
    ResultValuePtr<DoubleSamplingStats> TryGetDoubleStatsValue() const override;
    ResultValuePtr<std::string> TryGetStringValue(FormatProviderPtr provider) const override;

protected:
    // An item that is its own value (OwnDataItem) holds no pointer to it.
    struct IsOwnValue {};
    explicit ValueResultItem(IsOwnValue) noexcept {}
    virtual ResultValuePtr<T> OwnValue() const { return nullptr; }

    const ResultValuePtr<T> value_;
};

// The same for timing statistics, which also hold their normalising computation.
template <class Derived, class T>
class TimingStatsValueResultItem : public ValueResultItem<Derived, TimingStats<T>> {
public:
    using Normalisation = Eventive<TimingStatsNormaliser<T>>;

    TimingStatsValueResultItem(ResultValuePtr<TimingStats<T>> value, Normalisation normalisation)
        : ValueResultItem<Derived, TimingStats<T>>(std::move(value)),
          normalisation_(std::move(normalisation)) {
        if (!normalisation_) throw Corvanta::Base::ArgumentNullException();
    }

    const Normalisation& Normalise() const noexcept { return normalisation_; }

    // Renamed, the item keeps its normalising computation.
    std::shared_ptr<const ResultItem> Rename(std::string name) const override {
        return std::make_shared<const Derived>(this->Value()->Rename(std::move(name)),
                                               normalisation_);
    }

protected:
    const Normalisation normalisation_;
};

}  // namespace Detail

// As statistics: one observation, the current value.
class IntResultItem : public Detail::ValueResultItem<IntResultItem, std::int32_t> {
public:
    using ValueResultItem::ValueResultItem;
};

// As text: "[1; -2; 3]", "[]".
class IntListResultItem
    : public Detail::ValueResultItem<IntListResultItem, std::vector<std::int32_t>> {
public:
    using ValueResultItem::ValueResultItem;
};

class IntStatsResultItem
    : public Detail::ValueResultItem<IntStatsResultItem, IntSamplingStats> {
public:
    using ValueResultItem::ValueResultItem;
};

// As statistics: normalised by the integration iteration, as doubles.
class IntTimingStatsResultItem final
    : public Detail::TimingStatsValueResultItem<IntTimingStatsResultItem, std::int32_t> {
public:
    // With the shared normalising computation.
    explicit IntTimingStatsResultItem(ResultValuePtr<IntTimingStats> value)
        : TimingStatsValueResultItem(std::move(value), IntTimingStatsNormalisation()) {}
    IntTimingStatsResultItem(ResultValuePtr<IntTimingStats> value, Normalisation normalisation)
        : TimingStatsValueResultItem(std::move(value), std::move(normalisation)) {}
};

class DoubleResultItem : public Detail::ValueResultItem<DoubleResultItem, double> {
public:
    using ValueResultItem::ValueResultItem;
};

class DoubleListResultItem
    : public Detail::ValueResultItem<DoubleListResultItem, std::vector<double>> {
public:
    using ValueResultItem::ValueResultItem;
};

class DoubleStatsResultItem
    : public Detail::ValueResultItem<DoubleStatsResultItem, DoubleSamplingStats> {
public:
    using ValueResultItem::ValueResultItem;
};

class DoubleTimingStatsResultItem final
    : public Detail::TimingStatsValueResultItem<DoubleTimingStatsResultItem, double> {
public:
    explicit DoubleTimingStatsResultItem(ResultValuePtr<DoubleTimingStats> value)
        : TimingStatsValueResultItem(std::move(value), DoubleTimingStatsNormalisation()) {}
    DoubleTimingStatsResultItem(ResultValuePtr<DoubleTimingStats> value,
                                Normalisation normalisation)
        : TimingStatsValueResultItem(std::move(value), std::move(normalisation)) {}
};

// As text: the texts themselves; the provider is not used.
class StringResultItem : public Detail::ValueResultItem<StringResultItem, std::string> {
public:
    using ValueResultItem::ValueResultItem;
};

namespace Detail {

// An item and the value it exposes in one object: a result made from data
// (most of a large model's results) is one allocation instead of two.  It
// answers as an item of class `Item` and as a value holding its name, id,
// data and signal; the value it gives out shares the item's ownership.
template <class Item, class T>
class OwnDataItem final : public Item, public ResultValue<T> {
public:
    // `data` must not be empty.
    OwnDataItem(std::string name, Eventive<T> data, ResultSignal signal, ResultId id)
        : Item(typename Item::IsOwnValue{}),
          name_(std::move(name)),
          id_(std::move(id)),
          data_(std::move(data)),
          signal_(std::move(signal)) {
        if (!data_) throw Corvanta::Base::ArgumentNullException();
    }

    std::string Name() const override { return name_; }
    ResultSignal Signal() const override { return signal_; }
    ResultId Id() const override { return id_; }
    Eventive<T> Data() const override { return data_; }

private:
    ResultValuePtr<T> OwnValue() const override { return ResultValue<T>::shared_from_this(); }

    const std::string name_;
    const ResultId id_;
    const Eventive<T> data_;
    const ResultSignal signal_;
};

}  // namespace Detail

}  // namespace Simulation::Zelmora::Results
