/*
 * Gives the item classes their type ids and their conversions to doubles, double statistics and
 * text. An item's virtual call lands in the ValueResultItem template, which casts itself to its
 * concrete class and forwards to that class's Conversions specialisation. The specialisations
 * mostly map a function over the item's value, so the conversion is described here and computed
 * when the resulting value runs. Timing statistics additionally pass through a normalising
 * computation that reads the iteration, and strings bypass text formatting altogether. The
 * explicit instantiations at the end make these definitions available to code that sees just the
 * header.
 */
#include "simulation/Simulation.Zelmora.Results/ResultItems.h"

#include <span>
#include <type_traits>

#include "basis/base/NumberFormatInfo.h"

namespace Simulation::Zelmora::Results {
namespace {

using Corvanta::Base::FormatDouble;
using Corvanta::Base::FormatInt;
using Corvanta::Base::IFormatProvider;

// Checked while the text value is being requested, so a missing provider fails at that call and
// not later inside the mapped function, which dereferences it without a test.
const FormatProviderPtr& RequireProvider(const FormatProviderPtr& provider) {
    if (!provider) throw Corvanta::Base::ArgumentNullException();
    return provider;
}

// "[" the elements as single numbers would be written "; " ... "]".
template <class T>
std::string ListText(const std::vector<T>& xs, const IFormatProvider& provider) {
    std::string text = "[";
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // The separator goes before every element but the first, so one element 7 gives "[7]" with
        // nothing trailing. A semicolon also stays distinct from a decimal comma: 1.5 and 2.5 can
        // read "[1,5; 2,5]".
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

// What each item class converts its value into: its type, its value as a
// double (null where there is none), as double statistics and the text of
// one value.
template <class Item>
struct Conversions;

// Most items have no single double.
struct NoDouble {
    // Accepts any item type, so a specialisation gets the null answer just by inheriting. The
    // integer and double items define their own Double instead.
    static ResultValuePtr<double> Double(const auto&) { return nullptr; }
};

template <>
struct Conversions<IntResultItem> {
    static ResultTypeId TypeId() { return ResultTypeId::NewIntId(); }
    static ResultValuePtr<double> Double(const IntResultItem& item) {
        // Every 32-bit integer fits a double exactly, so no precision is lost.
        return ResultValueModule::Map([](std::int32_t x) { return static_cast<double>(x); },
                                      item.Value());
    }
    static ResultValuePtr<DoubleSamplingStats> Stats(const IntResultItem& item) {
        return ResultValueModule::Map(
            [](std::int32_t x) { return DoubleSamplingStats::Empty().Add(static_cast<double>(x)); },
            item.Value());
    }
    static std::string Text(std::int32_t x, const IFormatProvider& p) { return FormatInt(x, p); }
};

template <>
struct Conversions<IntListResultItem> : NoDouble {
    static ResultTypeId TypeId() { return ResultTypeId::NewIntListId(); }
    static ResultValuePtr<DoubleSamplingStats> Stats(const IntListResultItem& item) {
        return ResultValueModule::Map(
            [](const std::vector<std::int32_t>& xs) {
                // The whole list becomes one statistics, not one per element. It is gathered as
                // integers and converted to double statistics once, at the end.
                return IntSamplingStats::Empty()
                    .AppendSeq(std::span<const std::int32_t>(xs))
                    .ToDoubleStats();
            },
            item.Value());
    }
    static std::string Text(const std::vector<std::int32_t>& xs, const IFormatProvider& p) {
        return ListText(xs, p);
    }
};

template <>
struct Conversions<IntStatsResultItem> : NoDouble {
    static ResultTypeId TypeId() { return ResultTypeId::NewIntSamplingStatsId(); }
    static ResultValuePtr<DoubleSamplingStats> Stats(const IntStatsResultItem& item) {
        return ResultValueModule::Map([](const IntSamplingStats& s) { return s.ToDoubleStats(); },
                                      item.Value());
    }
    static std::string Text(const IntSamplingStats& s, const IFormatProvider& p) {
        return s.ToString(p);
    }
};

template <>
struct Conversions<IntTimingStatsResultItem> : NoDouble {
    static ResultTypeId TypeId() { return ResultTypeId::NewIntTimingStatsId(); }
    static ResultValuePtr<DoubleSamplingStats> Stats(const IntTimingStatsResultItem& item) {
        // Ap applies the item's normaliser to its timing statistics and yields integer sampling
        // statistics, which is the input the mapped function needs; the conversion to doubles
        // therefore has to come second.
        return ResultValueModule::Map([](const IntSamplingStats& s) { return s.ToDoubleStats(); },
                                      ResultValueModule::Ap(item.Normalise(), item.Value()));
    }
    static std::string Text(const IntTimingStats& s, const IFormatProvider& p) {
        return s.ToString(p);
    }
};

template <>
struct Conversions<DoubleResultItem> {
    static ResultTypeId TypeId() { return ResultTypeId::NewDoubleId(); }
    static ResultValuePtr<double> Double(const DoubleResultItem& item) { return item.Value(); }
    static ResultValuePtr<DoubleSamplingStats> Stats(const DoubleResultItem& item) {
        return ResultValueModule::Map([](double x) { return DoubleSamplingStats::Empty().Add(x); },
                                      item.Value());
    }
    static std::string Text(double x, const IFormatProvider& p) { return FormatDouble(x, p); }
};

template <>
struct Conversions<DoubleListResultItem> : NoDouble {
    static ResultTypeId TypeId() { return ResultTypeId::NewDoubleListId(); }
    static ResultValuePtr<DoubleSamplingStats> Stats(const DoubleListResultItem& item) {
        return ResultValueModule::Map(
            [](const std::vector<double>& xs) {
                // The elements are doubles already, so unlike the integer list no conversion
                // follows.
                return DoubleSamplingStats::Empty().AppendSeq(std::span<const double>(xs));
            },
            item.Value());
    }
    static std::string Text(const std::vector<double>& xs, const IFormatProvider& p) {
        return ListText(xs, p);
    }
};

template <>
struct Conversions<DoubleStatsResultItem> : NoDouble {
    static ResultTypeId TypeId() { return ResultTypeId::NewDoubleSamplingStatsId(); }
    static ResultValuePtr<DoubleSamplingStats> Stats(const DoubleStatsResultItem& item) {
        // The value already has the requested type and is handed out as it is, without a mapping
        // step.
        return item.Value();
    }
    static std::string Text(const DoubleSamplingStats& s, const IFormatProvider& p) {
        return s.ToString(p);
    }
};

template <>
struct Conversions<DoubleTimingStatsResultItem> : NoDouble {
    static ResultTypeId TypeId() { return ResultTypeId::NewDoubleTimingStatsId(); }
    static ResultValuePtr<DoubleSamplingStats> Stats(const DoubleTimingStatsResultItem& item) {
        // Uses the normalisation held by the item, not the shared one directly, so an item
        // constructed with its own computation keeps it in effect.
        return ResultValueModule::Ap(item.Normalise(), item.Value());
    }
    static std::string Text(const DoubleTimingStats& s, const IFormatProvider& p) {
        return s.ToString(p);
    }
};

// There is no Text here because the string branch of TryGetStringValue never asks for one. Both
// numeric conversions give null, so GetDoubleStatsChoiceValue throws for a string item.
template <>
struct Conversions<StringResultItem> : NoDouble {
    static ResultTypeId TypeId() { return ResultTypeId::NewStringId(); }
    static ResultValuePtr<DoubleSamplingStats> Stats(const StringResultItem&) { return nullptr; }
};

}  // namespace

// Built on the first call and reused afterwards, which also keeps it independent of the
// initialisation order of other globals. One object can serve many items because the iteration is
// read from the point at each run: at iteration 12 the normaliser calls Normalise(12).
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

namespace Detail {

template <class Derived, class T>
ResultTypeId ValueResultItem<Derived, T>::TypeId() const {
    return Conversions<Derived>::TypeId();
}

template <class Derived, class T>
ResultValuePtr<double> ValueResultItem<Derived, T>::TryGetDoubleValue() const {
    // The cast is valid because Derived is the class that inherits from this template with itself
    // as the argument; it gives the conversion access to members such as Normalise().
    return Conversions<Derived>::Double(static_cast<const Derived&>(*this));
}

template <class Derived, class T>
ResultValuePtr<DoubleSamplingStats> ValueResultItem<Derived, T>::TryGetDoubleStatsValue() const {
    return Conversions<Derived>::Stats(static_cast<const Derived&>(*this));
}

template <class Derived, class T>
ResultValuePtr<std::string> ValueResultItem<Derived, T>::TryGetStringValue(
    FormatProviderPtr provider) const {
    // Must be a compile-time choice: with an ordinary if, the other branch would still be compiled
    // for strings and fail for want of a Text function. Strings return before the provider is
    // looked at.
    if constexpr (std::is_same_v<T, std::string>) {
        return Value();
    } else {
        RequireProvider(provider);
        // The function owns a share of the provider, which thus outlives this call. Value() is
        // used and not value_, since an item that is its own value leaves that pointer null.
        return ResultValueModule::Map(
            [provider = std::move(provider)](const T& x) {
                return Conversions<Derived>::Text(x, *provider);
            },
            Value());
    }
}

// A new item class needs both a Conversions specialisation above and a line here; without the
// line, its uses in other source files fail to link.
template class ValueResultItem<IntResultItem, std::int32_t>;
template class ValueResultItem<IntListResultItem, std::vector<std::int32_t>>;
template class ValueResultItem<IntStatsResultItem, IntSamplingStats>;
template class ValueResultItem<IntTimingStatsResultItem, IntTimingStats>;
template class ValueResultItem<DoubleResultItem, double>;
template class ValueResultItem<DoubleListResultItem, std::vector<double>>;
template class ValueResultItem<DoubleStatsResultItem, DoubleSamplingStats>;
template class ValueResultItem<DoubleTimingStatsResultItem, DoubleTimingStats>;
template class ValueResultItem<StringResultItem, std::string>;

}  // namespace Detail
}  // namespace Simulation::Zelmora::Results
