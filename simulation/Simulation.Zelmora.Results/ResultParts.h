#pragma once
// The two plain forms shared by the named parts of the results (values and
// containers): one that holds its name, id, data and signal, and one that
// gives another such part a new name and reads the rest from it.
#include <memory>
#include <string>
#include <utility>

#include "simulation/Simulation.Zelmora.Results/ResultId.h"
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"

namespace Simulation::Zelmora::Results::Detail {

// `Interface` has pure virtual Name, Id, Data and Signal; Data returns what
// is built from `Stored` (a copy or a reference to it).
template <class Interface, class Stored>
class DataResult final : public Interface {
public:
    using DataReturn = decltype(std::declval<const Interface&>().Data());

    DataResult(std::string name, Stored data, ResultSignal signal, ResultId id)
        : name_(std::move(name)),
          id_(std::move(id)),
          data_(std::move(data)),
          signal_(std::move(signal)) {}

    std::string Name() const override { return name_; }
    ResultId Id() const override { return id_; }
    DataReturn Data() const override { return data_; }
    ResultSignal Signal() const override { return signal_; }

private:
    const std::string name_;
    const ResultId id_;
    const Stored data_;
    const ResultSignal signal_;
};

template <class Interface>
class RenamedResult final : public Interface {
public:
    using DataReturn = decltype(std::declval<const Interface&>().Data());

    RenamedResult(std::string name, std::shared_ptr<const Interface> inner)
        : name_(std::move(name)), inner_(std::move(inner)) {}

    std::string Name() const override { return name_; }
    ResultId Id() const override { return inner_->Id(); }
    DataReturn Data() const override { return inner_->Data(); }
    ResultSignal Signal() const override { return inner_->Signal(); }

private:
    const std::string name_;
    const std::shared_ptr<const Interface> inner_;
};

}  // namespace Simulation::Zelmora::Results::Detail
