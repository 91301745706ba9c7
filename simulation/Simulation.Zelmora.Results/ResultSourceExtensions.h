#pragma once
// The construction of result sources from the model's entities: a dynamics
// value or a reference becomes an item whose kind follows the type of its
// values; a queue, storage, facility or link chain becomes a result object
// over a container of it; an array of one to five dimensions of resources or
// references becomes an array source whose elements are named with their
// subscripts counted from each dimension's lower bound ("q[1]", "s[1, 0]");
// sources made elsewhere are assembled into an array as they are.
//
// Construction evaluates nothing of the model: it only wraps computations,
// references and entities.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberFormatInfo.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora.Blocks/Facility.h"
#include "simulation/Simulation.Zelmora.Blocks/LinkChain.h"
#include "simulation/Simulation.Zelmora.Blocks/Queue.h"
#include "simulation/Simulation.Zelmora.Blocks/Storage.h"
#include "simulation/Simulation.Zelmora.Results/BlockQueueResultObject.h"
#include "simulation/Simulation.Zelmora.Results/FacilityResultObject.h"
#include "simulation/Simulation.Zelmora.Results/LinkChainResultObject.h"
#include "simulation/Simulation.Zelmora.Results/ResultArray.h"
#include "simulation/Simulation.Zelmora.Results/ResultContainer.h"
#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultItems.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "simulation/Simulation.Zelmora.Results/ResultValue.h"
#include "simulation/Simulation.Zelmora.Results/ResultsArray.h"
#include "simulation/Simulation.Zelmora.Results/StorageResultObject.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Ref.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"

namespace Simulation::Zelmora::Results {

namespace Detail {

template <class T>
concept HasToStringText = requires(const T& x) {
    { x.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

// The default text of a value of a type that has no item of its own, under
// the current culture of the thread where the value runs.
template <class T>
std::string DefaultText(const T& x) {
    if constexpr (std::is_same_v<T, std::string>) {
        return x;
    } else if constexpr (std::is_same_v<T, bool>) {
        return x ? "True" : "False";
    } else if constexpr (std::integral<T>) {
        return Corvanta::Base::FormatInt(static_cast<std::int64_t>(x),
                                         *Corvanta::Base::CultureInfo::CurrentCulture());
    } else if constexpr (std::floating_point<T>) {
        return Corvanta::Base::FormatDouble(static_cast<double>(x),
                                            *Corvanta::Base::CultureInfo::CurrentCulture());
    } else if constexpr (IsVector<T>::value) {
        std::string text = "[";
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (i > 0) text += "; ";
            text += DefaultText(x[i]);
        }
        return text + "]";
    } else {
        static_assert(HasToStringText<T>, "a value shown as text needs a ToString()");
        return x.ToString();
    }
}

template <class T>
ResultSource ItemSourceOf(std::shared_ptr<const T> item) {
    return ResultSource::NewResultItemSource(std::move(item));
}

template <class T>
ResultSource TextItemSource(const ResultValuePtr<T>& value) {
    return ItemSourceOf(std::make_shared<const StringResultItem>(
        ResultValueModule::Map([](const T& x) { return DefaultText(x); }, value)));
}

template <class T>
const T& RequireEntity(const T& entity) {
    if (!entity) throw Corvanta::Base::ArgumentNullException();
    return entity;
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsFacilityPtr : std::false_type {};
template <class T>
struct IsFacilityPtr<Blocks::FacilityPtr<T>> : std::true_type {};
template <class T>
struct IsLinkChainPtr : std::false_type {};
template <class T>
struct IsLinkChainPtr<Blocks::LinkChainPtr<T>> : std::true_type {};

// The entities whose arrays become array sources.
template <class K>
concept ArrayEntity =
    std::is_same_v<K, Blocks::QueuePtr> || std::is_same_v<K, Blocks::StoragePtr> ||
    IsFacilityPtr<K>::value || IsLinkChainPtr<K>::value || IsRef<K>::value;

// Every element in row-major order (outer dimension slowest) with its
// subscript: "[" the indices joined by ", " "]", each index counted from the
// lower bound of the row that holds the element.
template <class K, class F>
void ForEachElement(const Array1<K>& a, const std::string& outer, F& f) {
    const std::vector<K>& xs = a.Array();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const std::int64_t index = std::int64_t{a.StartIndex()} + static_cast<std::int64_t>(i);
        f("[" + outer + Corvanta::Base::FormatInt(index) + "]", xs[i]);
    }
}

template <class A, class F>
void ForEachElement(const A& a, const std::string& outer, F& f) {
    const auto& rows = a.Array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int64_t index = std::int64_t{a.StartIndex()} + static_cast<std::int64_t>(i);
        ForEachElement(rows[i], outer + Corvanta::Base::FormatInt(index) + ", ", f);
    }
}

}  // namespace Detail

namespace ResultSourceExtensions {

// An array source over sources made elsewhere: the items keep their names,
// and items and subscripts are taken as they are (they are not compared).
ResultSource From(std::string name, std::vector<ResultSource> items,
                  std::vector<std::string> subscript, ResultId id);

// An item of the dynamics at the current time point, announced by no signal
// (consumers sample it).  Integers, doubles, their lists, sampling and
// timing statistics get their own items; a text stays as it is; a value of
// any other type is shown as its default text.
template <class T>
ResultSource From(std::string name, const Dynamics<T>& dynamics, ResultId id) {
    using Detail::ItemSourceOf;
    // An item that holds its value in itself.
    const auto own = [&]<class Item>() {
        ResultPair<T> pair = ResultPairExtensions::ToResultPair(dynamics);
        return ItemSourceOf(std::make_shared<const Detail::OwnDataItem<Item, T>>(
            std::move(name), std::move(pair.Data), std::move(pair.Signal), std::move(id)));
    };
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return own.template operator()<IntResultItem>();
    } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
        return own.template operator()<IntListResultItem>();
    } else if constexpr (std::is_same_v<T, IntSamplingStats>) {
        return own.template operator()<IntStatsResultItem>();
    } else if constexpr (std::is_same_v<T, double>) {
        return own.template operator()<DoubleResultItem>();
    } else if constexpr (std::is_same_v<T, std::vector<double>>) {
        return own.template operator()<DoubleListResultItem>();
    } else if constexpr (std::is_same_v<T, DoubleSamplingStats>) {
        return own.template operator()<DoubleStatsResultItem>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return own.template operator()<StringResultItem>();
    } else {
        ResultValuePtr<T> value =
            ResultValueExtensions::ToResultValue(dynamics, std::move(name), std::move(id));
        if constexpr (std::is_same_v<T, IntTimingStats>) {
            return ItemSourceOf(std::make_shared<const IntTimingStatsResultItem>(std::move(value)));
        } else if constexpr (std::is_same_v<T, DoubleTimingStats>) {
            return ItemSourceOf(
                std::make_shared<const DoubleTimingStatsResultItem>(std::move(value)));
        } else {
            return Detail::TextItemSource(value);
        }
    }
}

// An item of the reference's current value, announced by its change signal.
// Integers, doubles, sampling and timing statistics get their own items;
// a value of any other type (lists and texts among them) becomes a text
// item of the read value turned into text, which is sampled.
template <class T>
ResultSource From(std::string name, const Ref<T>& ref, ResultId id) {
    using Detail::ItemSourceOf;
    constexpr bool hasItem =
        std::is_same_v<T, std::int32_t> || std::is_same_v<T, double> ||
        std::is_same_v<T, IntSamplingStats> || std::is_same_v<T, IntTimingStats> ||
        std::is_same_v<T, DoubleSamplingStats> || std::is_same_v<T, DoubleTimingStats>;
    if constexpr (hasItem) {
        ResultValuePtr<T> value =
            ResultValueExtensions::ToResultValue(ref, std::move(name), std::move(id));
        if constexpr (std::is_same_v<T, std::int32_t>) {
            return ItemSourceOf(std::make_shared<const IntResultItem>(std::move(value)));
        } else if constexpr (std::is_same_v<T, double>) {
            return ItemSourceOf(std::make_shared<const DoubleResultItem>(std::move(value)));
        } else if constexpr (std::is_same_v<T, IntSamplingStats>) {
            return ItemSourceOf(std::make_shared<const IntStatsResultItem>(std::move(value)));
        } else if constexpr (std::is_same_v<T, IntTimingStats>) {
            return ItemSourceOf(std::make_shared<const IntTimingStatsResultItem>(std::move(value)));
        } else if constexpr (std::is_same_v<T, DoubleSamplingStats>) {
            return ItemSourceOf(std::make_shared<const DoubleStatsResultItem>(std::move(value)));
        } else {
            return ItemSourceOf(
                std::make_shared<const DoubleTimingStatsResultItem>(std::move(value)));
        }
    } else {
        Eventive<std::string> texts =
            EventiveModule::Map([](const T& x) { return Detail::DefaultText(x); }, ref.Read());
        return ItemSourceOf(std::make_shared<const StringResultItem>(
            ResultValueExtensions::ToResultValue(texts, std::move(name), std::move(id))));
    }
}

// A result object over a container of the resource, which signals the
// resource's Changed_.  A null resource fails with ArgumentNullException.
ResultSource From(std::string name, const Blocks::QueuePtr& queue, ResultId id);
ResultSource From(std::string name, const Blocks::StoragePtr& storage, ResultId id);

template <class T>
ResultSource From(std::string name, const Blocks::FacilityPtr<T>& facility, ResultId id) {
    Detail::RequireEntity(facility);
    auto container = ResultContainer<Blocks::FacilityPtr<T>>::FromData(
        std::move(name), facility,
        ResultSignal::NewResultSignal(Blocks::FacilityModule::Changed_(facility)), std::move(id));
    return ResultSource::NewResultObjectSource(
        std::make_shared<const FacilityResultObject<T>>(std::move(container)));
}

template <class T>
ResultSource From(std::string name, const Blocks::LinkChainPtr<T>& chain, ResultId id) {
    Detail::RequireEntity(chain);
    auto container = ResultContainer<Blocks::LinkChainPtr<T>>::FromData(
        std::move(name), chain,
        ResultSignal::NewResultSignal(Blocks::LinkChainModule::Changed_(chain)), std::move(id));
    return ResultSource::NewResultObjectSource(
        std::make_shared<const LinkChainResultObject<T>>(std::move(container)));
}

}  // namespace ResultSourceExtensions

namespace Detail {
// The array source of any rank: every element built by the scalar overload
// under name + subscript, with the same id.
template <class K, class A>
ResultSource FromArray(std::string name, const A& array, const ResultId& id) {
    std::vector<ResultSource> items;
    std::vector<std::string> subscript;
    auto add = [&](std::string s, const K& element) {
        items.push_back(ResultSourceExtensions::From(name + s, element, id));
        subscript.push_back(std::move(s));
    };
    ForEachElement(array, std::string(), add);
    return ResultSourceExtensions::From(std::move(name), std::move(items), std::move(subscript),
                                        id);
}
}  // namespace Detail

namespace ResultSourceExtensions {

// Arrays of queues, storages, facilities, link chains and references.
template <Detail::ArrayEntity K>
ResultSource From(std::string name, const Array1<K>& array, ResultId id) {
    return Detail::FromArray<K>(std::move(name), array, id);
}
template <Detail::ArrayEntity K>
ResultSource From(std::string name, const Array2<K>& array, ResultId id) {
    return Detail::FromArray<K>(std::move(name), array, id);
}
template <Detail::ArrayEntity K>
ResultSource From(std::string name, const Array3<K>& array, ResultId id) {
    return Detail::FromArray<K>(std::move(name), array, id);
}
template <Detail::ArrayEntity K>
ResultSource From(std::string name, const Array4<K>& array, ResultId id) {
    return Detail::FromArray<K>(std::move(name), array, id);
}
template <Detail::ArrayEntity K>
ResultSource From(std::string name, const Array5<K>& array, ResultId id) {
    return Detail::FromArray<K>(std::move(name), array, id);
}

}  // namespace ResultSourceExtensions
}  // namespace Simulation::Zelmora::Results
