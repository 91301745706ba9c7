#pragma once
// Small result classes for the suites: graphs that give themselves a
// simulation when activated, a simulation with settable ready and complex
// flags, and a process whose start and stop set the flags at once (nothing
// is posted across threads).
#include <memory>

#include "basis/results/ResultGraph.h"
#include "basis/results/ResultSimulation.h"
#include "basis/results/ResultSystemProjector.h"

namespace Corvanta::Results::Testing {

class TestProcess final : public ResultProcess {
public:
    explicit TestProcess(ResultSimulation& simulation, bool valid = true)
        : ResultProcess(simulation) {
        SetValidFlag(valid);
    }
    std::shared_ptr<ResultStorage> Storage() const override { return storage; }
    std::shared_ptr<const ResultTask> Task() const override { return task; }

    void Start() {
        SetCompleteFlag(false);
        OnCompleteChanged();
        SetRunningFlag(true);
        OnRunningChanged();
        OnTaskStarted({*task});
    }
    void Stop() override {
        if (!IsRunning()) return;
        ++stops;
        SetRunningFlag(false);
        OnRunningChanged();
        SetCompleteFlag(true);
        OnCompleteChanged();
        OnTaskTerminated({*task});
    }

    std::shared_ptr<ResultStorage> storage = std::make_shared<ResultStorage>(*this);
    std::shared_ptr<const ResultTask> task = std::make_shared<ResultTask>();
    int stops = 0;
};

class TestSimulation final : public ResultSimulation {
public:
    using ResultSimulation::ResultSimulation;
    void SetReady(bool value) {
        SetReadyFlag(value);
        OnReadyChanged();
    }
    void SetComplex(bool value) {
        SetComplexFlag(value);
        OnComplexChanged();
    }
    // A new process of this simulation, set.
    std::shared_ptr<TestProcess> Run(bool valid = true) {
        auto process = std::make_shared<TestProcess>(*this, valid);
        SetProcess(process);
        return process;
    }
};

template <class G>
class SelfSimulated : public G {
public:
    using G::G;
    TestSimulation& Sim() const { return static_cast<TestSimulation&>(*this->Simulation()); }

protected:
    void OnActivated() override {
        G::OnActivated();
        if (!this->Simulation()) this->SetSimulation(std::make_shared<TestSimulation>(*this));
    }
};

using TestDomain = SelfSimulated<ResultDomain>;

class TestSystem final : public SelfSimulated<ResultSystem> {
public:
    using SelfSimulated::SelfSimulated;

protected:
    ResultDomainPtr CreateDomain(Names::INameDomain& key) override {
        return std::make_shared<TestDomain>(*this, key);
    }
};

}  // namespace Corvanta::Results::Testing
