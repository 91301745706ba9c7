/*
 * Builds what the result tests share: a run over the times 0 to 4, points in it, and item,
 * separator, array and object sources. The helpers stack on one another: Const turns a plain
 * number or text into a value, ItemSource puts the value into an item, and DoubleArraySource
 * collects such items. CounterSource wraps a live reference instead, so what its properties read
 * follows later writes. Points hold raw pointers to the run and its specs, so the run has to
 * outlive every point and whatever is evaluated at it.
 */
#pragma once
// A run to evaluate result values in, items made from plain computations,
// and a small result object whose properties read a reference.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "simulation/Simulation.Zelmora.Results/BasicResultProperty.h"
#include "simulation/Simulation.Zelmora.Results/ResultArray.h"
#include "simulation/Simulation.Zelmora.Results/ResultContainer.h"
#include "simulation/Simulation.Zelmora.Results/ResultItems.h"
#include "simulation/Simulation.Zelmora.Results/ResultObject.h"
#include "simulation/Simulation.Zelmora.Results/ResultSeparator.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"
#include "simulation/Simulation.Zelmora.Results/ResultValue.h"
#include "simulation/Simulation.Zelmora/Ref.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Simulation::Zelmora::Results {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; a failed comparison then shows the text form.
inline void PrintTo(const ResultSignal& s, std::ostream* os) {
    *os << s.ToString();
}
inline void PrintTo(const ResultSource& s, std::ostream* os) {
    *os << s.ToString();
}
}  // namespace Simulation::Zelmora::Results

namespace ResultTestSupport {

namespace Zelmora = Simulation::Zelmora;
namespace R = Simulation::Zelmora::Results;

// A start of 0, a stop of 4 and a step of 1 give the integration iterations 0 to 4; the other
// fields keep their defaults.
inline Zelmora::Specs MakeSpecs() {
    Zelmora::Specs s;
    s.StartTime = 0;
    s.StopTime = 4;
    s.DT = 1;
    return s;
}

class RunFixture {
protected:
    // At hands out the address of this member, so a point is valid only as long as the fixture
    // object that made it.
    const Zelmora::Run run = Zelmora::Detail::NewSeriesRun(1, 0, MakeSpecs());

    // The integration point of an iteration (phase 0).
    Zelmora::Point At(std::int32_t iteration) const {
        // The time is simply the iteration number, which is right only because the specs start at
        // 0 with a step of 1: At(3) is time 3, priority 0, iteration 3, phase 0.
        return Zelmora::Point{&run, &run.Specs, static_cast<double>(iteration), 0, iteration, 0};
    }
};

inline R::ResultId NoId() {
    return R::ResultId::NewCustomResultId(std::nullopt);
}

// The value gives x at every point. Its signal is empty unless one is passed, since a constant has
// no changes to announce.
template <class T>
R::ResultValuePtr<T> Const(std::string name, T x,
                           R::ResultSignal signal = R::ResultSignal::NewEmptyResultSignal()) {
    return R::ResultValue<T>::FromData(std::move(name), Zelmora::Eventive<T>::From(std::move(x)),
                                       std::move(signal), NoId());
}

// An item source of the item class over a constant value.
template <class Item, class T>
R::ResultSource ItemSource(std::string name, T x) {
    // Item must be named by the caller while T is deduced from x, so the two have to match: a
    // string literal would deduce a character pointer, which is why StringSource takes a
    // std::string.
    return R::ResultSource::NewResultItemSource(
        std::make_shared<const Item>(Const<T>(std::move(name), std::move(x))));
}

inline R::ResultSource DoubleSource(std::string name, double x = 0) {
    return ItemSource<R::DoubleResultItem>(std::move(name), x);
}
inline R::ResultSource StringSource(std::string name, std::string x = "") {
    return ItemSource<R::StringResultItem>(std::move(name), std::move(x));
}
inline R::ResultSource SeparatorSource(std::string name) {
    return R::ResultSource::NewResultSeparatorSource(
        std::make_shared<const R::ResultSeparator>(std::move(name)));
}

// An array source whose elements are double items named name[start], ...
inline R::ResultSource DoubleArraySource(const std::string& name, std::int32_t start,
                                         std::vector<double> xs) {
    std::vector<R::ResultSource> items;
    std::vector<std::string> subscript;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // The numbering begins at start, not at 0: the name "a" with start 1 and two numbers gives
        // items "a[1]" and "a[2]" and the subscripts "[1]" and "[2]".
        const std::string s = "[" + std::to_string(start + static_cast<std::int32_t>(i)) + "]";
        items.push_back(DoubleSource(name + s, xs[i]));
        subscript.push_back(s);
    }
    return R::ResultSource::NewResultArraySource(std::make_shared<const R::BasicResultArray>(
        name, std::move(items), std::move(subscript), NoId()));
}

// A result object over a reference of integers, with the properties
// "count" (its value) and "positive" (whether it is above zero), built from
// the container at every request.
class CounterObject final : public R::ResultObject {
public:
    explicit CounterObject(R::ResultContainerPtr<Zelmora::Ref<std::int32_t>> container)
        : container_(std::move(container)) {}

    std::string Name() const override { return container_->Name(); }
    // The block queue ids here and in the properties are only labels; nothing in this class
    // depends on them.
    R::ResultTypeId TypeId() const override { return R::ResultTypeId::NewBlockQueueId(); }
    std::vector<R::ResultPropertyPtr> Properties() const override {
        using Ref = Zelmora::Ref<std::int32_t>;
        // Both properties derive from the one reference, so they share its change signal.
        auto changed = [](const Ref& r) { return r.Changed_(); };
        std::vector<R::ResultPropertyPtr> ps;
        ps.push_back(R::BasicResultProperty::FromInt(
            "count", container_, [](const Ref& r) { return r.Read(); }, changed,
            R::ResultId::NewBlockQueueContentId()));
        ps.push_back(R::BasicResultProperty::FromBoolean(
            "positive", container_,
            [](const Ref& r) {
                // Map defers the test to evaluation, so the answer follows the reference: 0 gives
                // false, 1 gives true.
                return Zelmora::EventiveModule::Map([](std::int32_t x) { return x > 0; }, r.Read());
            },
            changed, R::ResultId::NewBlockQueueEmptyId()));
        return ps;
    }
    R::ResultSignal Signal() const override { return container_->Signal(); }
    R::ResultObjectPtr Rename(std::string name) const override {
        // Only the container is renamed; the new object reads the same reference, and its
        // properties are still called "count" and "positive".
        return std::make_shared<const CounterObject>(container_->Rename(std::move(name)));
    }

private:
    R::ResultContainerPtr<Zelmora::Ref<std::int32_t>> container_;
};

inline R::ResultSource CounterSource(const std::string& name, const Zelmora::Ref<std::int32_t>& r) {
    // The signal comes from the reference itself, so a write to r is announced through the source
    // as well.
    auto container = R::ResultContainer<Zelmora::Ref<std::int32_t>>::FromData(
        name, r, R::ResultSignal::NewResultSignal(r.Changed_()), NoId());
    return R::ResultSource::NewResultObjectSource(
        std::make_shared<const CounterObject>(std::move(container)));
}

// The names of the sources in their order.
inline std::vector<std::string> Names(const std::vector<R::ResultSource>& sources) {
    std::vector<std::string> names;
    for (const auto& s : sources) names.push_back(R::ResultSourceModule::Name(s));
    return names;
}

}  // namespace ResultTestSupport
