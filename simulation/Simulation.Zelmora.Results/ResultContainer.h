#pragma once
// A named entity of the model (a queue, a storage, ...) with its identifier
// and change signal; result objects build their properties from its data and
// name them after its name.
#include <memory>
#include <string>
#include <utility>

#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultParts.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"

namespace Simulation::Zelmora::Results {

template <class T>
class ResultContainer;

template <class T>
using ResultContainerPtr = std::shared_ptr<const ResultContainer<T>>;

template <class T>
class ResultContainer : public std::enable_shared_from_this<ResultContainer<T>> {
public:
    using DataType = T;

    virtual ~ResultContainer() = default;

    virtual std::string Name() const = 0;
    virtual ResultId Id() const = 0;
    // The entity itself.
    virtual const T& Data() const = 0;
    virtual ResultSignal Signal() const = 0;

    // A container of the entity with exactly these parts.
    static ResultContainerPtr<T> FromData(std::string name, T data, ResultSignal signal,
                                          ResultId id);

    // A container with the new name and this container's data, signal and id.
    ResultContainerPtr<T> Rename(std::string name) const;

protected:
    ResultContainer() = default;
};

namespace Detail {

template <class T>
using DataResultContainer = DataResult<ResultContainer<T>, T>;
template <class T>
using RenamedResultContainer = RenamedResult<ResultContainer<T>>;

}  // namespace Detail

template <class T>
ResultContainerPtr<T> ResultContainer<T>::FromData(std::string name, T data, ResultSignal signal,
                                                   ResultId id) {
    return std::make_shared<const Detail::DataResultContainer<T>>(std::move(name), std::move(data),
                                                                  std::move(signal), std::move(id));
}

template <class T>
ResultContainerPtr<T> ResultContainer<T>::Rename(std::string name) const {
    return std::make_shared<const Detail::RenamedResultContainer<T>>(std::move(name),
                                                                     this->shared_from_this());
}

}  // namespace Simulation::Zelmora::Results
