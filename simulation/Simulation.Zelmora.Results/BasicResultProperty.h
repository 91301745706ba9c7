#pragma once
// The property record from which result objects build their property lists,
// and the constructors that make a property's item from a function of the
// container's data.  A property's source is named after the container:
// container name, ".", label.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/ResultContainer.h"
#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultItems.h"
#include "simulation/Simulation.Zelmora.Results/ResultObject.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "simulation/Simulation.Zelmora.Results/ResultValue.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"

namespace Simulation::Zelmora::Results {

class BasicResultProperty final : public ResultProperty {
public:
    BasicResultProperty(ResultSource source, std::string label, ResultId id);

    const std::string& Label() const override { return label_; }
    const ResultId& Id() const override { return id_; }
    const ResultSource& Source() const override { return source_; }

    // The name of a property source: the container's name, ".", the label.
    template <class T>
    static std::string name(const ResultContainer<T>& container, const std::string& label) {
        return container.Name() + "." + label;
    }

    // In every constructor below, f and g are functions of the container's
    // data; g (the signal) is applied before f (the data).

    // An integer item of f of the data, computed now and never changing.
    template <class T, class F>
    static std::shared_ptr<const BasicResultProperty> FromIntConst(
        std::string label, const ResultContainerPtr<T>& container, F f, ResultId id) {
        const T& data = Require(container)->Data();
        const std::int32_t x = f(data);
        return Make<IntResultItem>(std::move(label), *container, Eventive<std::int32_t>::From(x),
                                   ResultSignal::NewEmptyResultSignal(), std::move(id));
    }

    // An integer item of the computation f, changing when the signal g fires.
    template <class T, class F, class G>
    static std::shared_ptr<const BasicResultProperty> FromInt(
        std::string label, const ResultContainerPtr<T>& container, F f, G g, ResultId id) {
        return FromComputation<IntResultItem, std::int32_t>(std::move(label), container, f, g,
                                                            std::move(id));
    }

    // An item of integer timing statistics (normalised when read as statistics).
    template <class T, class F, class G>
    static std::shared_ptr<const BasicResultProperty> FromIntTimingStats(
        std::string label, const ResultContainerPtr<T>& container, F f, G g, ResultId id) {
        return FromComputation<IntTimingStatsResultItem, IntTimingStats>(
            std::move(label), container, f, g, std::move(id));
    }

    template <class T, class F, class G>
    static std::shared_ptr<const BasicResultProperty> FromDouble(
        std::string label, const ResultContainerPtr<T>& container, F f, G g, ResultId id) {
        return FromComputation<DoubleResultItem, double>(std::move(label), container, f, g,
                                                         std::move(id));
    }

    template <class T, class F, class G>
    static std::shared_ptr<const BasicResultProperty> FromDoubleStats(
        std::string label, const ResultContainerPtr<T>& container, F f, G g, ResultId id) {
        return FromComputation<DoubleStatsResultItem, DoubleSamplingStats>(
            std::move(label), container, f, g, std::move(id));
    }

    // A text item of the booleans of f, as "True" or "False".
    template <class T, class F, class G>
    static std::shared_ptr<const BasicResultProperty> FromBoolean(
        std::string label, const ResultContainerPtr<T>& container, F f, G g, ResultId id) {
        const T& data = Require(container)->Data();
        Zelmora::Signal<Unit> signal = g(data);
        Eventive<bool> comp = f(data);
        Eventive<std::string> texts = EventiveModule::Map(
            [](bool b) { return std::string(b ? "True" : "False"); }, std::move(comp));
        return Make<StringResultItem>(std::move(label), *container, std::move(texts),
                                      ResultSignal::NewResultSignal(std::move(signal)),
                                      std::move(id));
    }

private:
    template <class T>
    static const ResultContainerPtr<T>& Require(const ResultContainerPtr<T>& container) {
        if (!container) throw Corvanta::Base::ArgumentNullException();
        return container;
    }

    template <class Item, class V, class T>
    static std::shared_ptr<const BasicResultProperty> Make(std::string label,
                                                           const ResultContainer<T>& container,
                                                           Eventive<V> data, ResultSignal signal,
                                                           ResultId id) {
        ResultValuePtr<V> value = ResultValue<V>::FromData(name(container, label), std::move(data),
                                                           std::move(signal), id);
        ResultSource source =
            ResultSource::NewResultItemSource(std::make_shared<const Item>(std::move(value)));
        return std::make_shared<const BasicResultProperty>(std::move(source), std::move(label),
                                                           std::move(id));
    }

    template <class Item, class V, class T, class F, class G>
    static std::shared_ptr<const BasicResultProperty> FromComputation(
        std::string label, const ResultContainerPtr<T>& container, F& f, G& g, ResultId id) {
        const T& data = Require(container)->Data();
        Zelmora::Signal<Unit> signal = g(data);
        Eventive<V> comp = f(data);
        return Make<Item>(std::move(label), *container, std::move(comp),
                          ResultSignal::NewResultSignal(std::move(signal)), std::move(id));
    }

    const ResultSource source_;
    const std::string label_;
    const ResultId id_;
};

}  // namespace Simulation::Zelmora::Results
