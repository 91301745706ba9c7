#pragma once
// Panels that record what is posted to them, renderers that record when
// they are called, and a small system-dynamics model with its result set.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"
#include "simulation/Simulation.Zelmora.Experiments/IExperimentProvider.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Results/ResultItems.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "simulation/Simulation.Zelmora.Results/ResultValue.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "simulation/Simulation.Zelmora/SD.h"

namespace ExperimentTestSupport {

namespace Zelmora = Simulation::Zelmora;
namespace E = Simulation::Zelmora::Experiments;
namespace P = Simulation::Zelmora::Experiments::Presentation;
namespace R = Simulation::Zelmora::Results;

class RecordingPanel final : public P::IResultPanel {
public:
    void Post(P::PanelContent content) override {
        std::lock_guard lock(mutex_);
        posts_.push_back(std::move(content));
    }
    std::vector<P::PanelContent> Posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    // The content of the one post expected: a failure when there was not
    // exactly one, and empty content when there was none.
    P::PanelContent Only() const {
        const auto posts = Posts();
        EXPECT_EQ(posts.size(), 1u);
        return posts.empty() ? P::PanelContent{} : posts.front();
    }

private:
    mutable std::mutex mutex_;
    std::vector<P::PanelContent> posts_;
};

// Lines written to the output and error streams of an execution.
struct Streams {
    std::mutex mutex;
    std::vector<std::string> output;
    std::vector<std::string> error;

    E::ExperimentEnvironment Environment(std::int32_t processors) {
        E::ExperimentEnvironment env;
        env.ProcessorCount = processors;
        env.WriteOutputLine = [this](const std::string& l) {
            std::lock_guard lock(mutex);
            output.push_back(l);
        };
        env.WriteErrorLine = [this](const std::string& l) {
            std::lock_guard lock(mutex);
            error.push_back(l);
        };
        return env;
    }
};

// A double item named `name` whose value is the dynamics.
inline R::ResultSource DoubleSource(std::string name, Zelmora::Dynamics<double> x) {
    auto value = R::ResultValue<double>::FromData(
        std::move(name), Zelmora::Eventive<double>::From(std::move(x)),
        R::ResultSignal::NewUnknownResultSignal(), R::ResultId::NewCustomResultId(std::nullopt));
    return R::ResultSource::NewResultItemSource(
        std::make_shared<const R::DoubleResultItem>(std::move(value)));
}

// n stocks, each x_i = integral of a_i x_i from 1, named "x" for one stock
// and "x1", "x2", ... for more; a_i is 1 for every stock.
inline E::ExperimentModel GrowthModel(std::int32_t stocks = 1) {
    return E::ExperimentModel([stocks](const Zelmora::Run&) {
        std::vector<R::ResultSource> sources;
        for (std::int32_t i = 0; i < stocks; ++i) {
            // The derivative reaches its stock without owning it.
            auto holder = std::make_shared<Zelmora::Dynamics<double>>();
            std::weak_ptr<Zelmora::Dynamics<double>> weak = holder;
            const Zelmora::Dynamics<double> xRef(
                [weak](const Zelmora::Point& p) { return (*weak.lock())(p); });
            *holder =
                Zelmora::SD::Integ([xRef] { return xRef; }, Zelmora::Dynamics<double>::From(1.0));
            const Zelmora::Dynamics<double> x(
                [holder](const Zelmora::Point& p) { return (*holder)(p); });
            sources.push_back(DoubleSource(stocks == 1 ? "x" : "x" + std::to_string(i + 1), x));
        }
        return R::ResultSetModule::Create(std::move(sources));
    });
}

inline Zelmora::Specs EulerSpecs(double stop = 1.0, double dt = 0.1) {
    Zelmora::Specs s;
    s.StartTime = 0;
    s.StopTime = stop;
    s.DT = dt;
    s.Method = Zelmora::Method::Euler;
    return s;
}

// An experiment of `runs` runs under EulerSpecs(), made while `culture` is
// the thread's culture, which makes it the experiment's.
inline std::shared_ptr<E::Experiment> ExperimentUnder(const std::string& culture,
                                                      std::int32_t runs) {
    std::shared_ptr<E::Experiment> experiment;
    {
        const Corvanta::Base::CurrentCultureScope scope(
            Corvanta::Base::CultureInfo::GetCultureInfo(culture));
        experiment = std::make_shared<E::Experiment>();
    }
    experiment->SetSpecs(EulerSpecs());
    experiment->SetRunCount(runs);
    return experiment;
}

}  // namespace ExperimentTestSupport
