#pragma once
// Helpers of the interpreter and export tests: the values of named results
// at the integration times of every run of an experiment, read by a
// renderer inside the runs, and the value of one result at the start of a
// single run.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "lang/application/CompTranslator.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultItem.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultValue.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"

namespace Corvanta::Lang::Application::Testing {

namespace Z = ::Simulation::Zelmora;
namespace X = ::Simulation::Zelmora::Experiments;
namespace R = ::Simulation::Zelmora::Results;

// The item of that name; a test failure (and null) when there is none.
inline R::ResultItemPtr FindItem(const R::ResultSetPtr& set, const std::string& name) {
    for (const R::ResultSource& s : set->Sources())
        if (s.IsResultItemSource() && s.Item()->Name() == name) return s.Item();
    ADD_FAILURE() << "no result " << name;
    return nullptr;
}

inline std::vector<std::string> NamesOf(const R::ResultSetPtr& set) {
    std::vector<std::string> names;
    for (const R::ResultSource& s : set->Sources())
        if (s.IsResultItemSource()) names.push_back(s.Item()->Name());
    return names;
}

// One run's samples: for every integration time, the values of the names.
using Samples = std::vector<std::vector<double>>;

// Records, in every run, the values of the named results at every
// integration time, in the slot of the run's index.
class SamplingProvider final : public X::IExperimentProvider<X::ExperimentWriter> {
public:
    SamplingProvider(std::vector<std::string> names, std::int32_t runs)
        : names_(std::move(names)), runs_(std::make_shared<std::vector<Samples>>(runs)) {}

    X::ExperimentRendererPtr CreateRenderer(
        const X::ExperimentContext<X::ExperimentWriter>&) const override {
        return std::make_shared<Renderer>(names_, runs_);
    }
    const std::vector<Samples>& Runs() const { return *runs_; }

private:
    class Renderer final : public X::IExperimentRenderer {
    public:
        Renderer(std::vector<std::string> names, std::shared_ptr<std::vector<Samples>> runs)
            : names_(std::move(names)), runs_(std::move(runs)) {}
        void BeginRendering() override {}
        void EndRendering() override {}
        Z::Eventive<Z::Disposable> Simulate(const Z::PredefinedSignalSet& signals,
                                            const R::ResultSetPtr& results) override {
            std::vector<Z::Eventive<double>> values;
            for (const auto& n : names_)
                if (auto item = FindItem(results, n))
                    values.push_back(item->GetDoubleValue()->Data());
            auto runs = runs_;
            return signals.SignalInIntegTimes.Subscribe(
                Z::SignalHandler<double>([values, runs](const double&, const Z::Point& p) {
                    std::vector<double> row;
                    for (const auto& v : values) row.push_back(v(p));
                    (*runs)[static_cast<std::size_t>(p.Run->Index)].push_back(std::move(row));
                }));
        }

    private:
        std::vector<std::string> names_;
        std::shared_ptr<std::vector<Samples>> runs_;
    };

    std::vector<std::string> names_;
    std::shared_ptr<std::vector<Samples>> runs_;
};

// The samples of every run of the model under the settings.
inline std::vector<Samples> Sample(const ModelSimulation& model, const Z::Specs& specs,
                                   std::vector<std::string> names, std::int32_t runs = 1) {
    auto provider = std::make_shared<SamplingProvider>(std::move(names), runs);
    auto experiment = std::make_shared<X::Experiment>();
    experiment->SetSpecs(specs);
    experiment->SetRunCount(runs);
    X::ExperimentIterationModule::IterateRenderingAsync(experiment, model, {provider})
        .Start()
        .get();
    return provider->Runs();
}

inline Z::Specs SpecsOf(Z::Method method, double stop = 10, double dt = 0.25) {
    Z::Specs s;
    s.StartTime = 0;
    s.StopTime = stop;
    s.DT = dt;
    s.Method = method;
    return s;
}

// The value of the named result at the start of one run.
inline double StartValue(const ModelSimulation& model, const std::string& name) {
    const Z::Specs specs = SpecsOf(Z::Method::Euler);
    return Z::SimulationModule::RunBySeriesIndex(
        1, 0, specs, Z::Simulation<double>([model, name](const Z::Run& r) {
            auto item = FindItem(model(r), name);
            if (!item) return -1.0;
            return item->GetDoubleValue()->Data()(Z::RunModule::integStartPoint(r));
        }));
}

}  // namespace Corvanta::Lang::Application::Testing
