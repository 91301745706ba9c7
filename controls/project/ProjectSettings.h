#pragma once
// The project's settings: the simulation settings (ProjectParameters) and
// the run settings (RunSpecs), their logged forms and the enumerations with
// their text converters.
//
// Change protocol: a setter given the current value does nothing (doubles
// compare numerically, so NaN always counts as a change); otherwise the
// before hook runs, the value is stored, and the after hook runs.  The base
// hooks raise the event of the same name with the settings as sender.  The
// random seed raises its two events directly: it is neither logged nor
// passed to the model.
//
// XML: each settings object writes its element ("parameters", "run-specs")
// only when a value differs from its default, and inside only the differing
// children.  The readers take children in any order, each name at its first
// occurrence, store the values without events and give every value not
// found its default; they leave the reader inside their element.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "basis/actions/IActionLogger.h"
#include "basis/base/Event.h"
#include "basis/results/ResultTaskMode.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/project/SettingChange.h"
#include "lang/generators/SmallGenerators.h"

namespace Corvanta::Projects {

enum class ProjectMethod : std::int32_t { Euler = 0, RungeKutta2 = 1, RungeKutta4 = 2 };
enum class ProjectRandomness : std::int32_t { Simple = 0, SimpleWithSeed = 1, Strong = 2 };

// Member names, exactly (case-sensitive).  Any other value or text raises
// ArgumentException "Invalid argument: " and the value (its number when it
// is no member) or the text.
struct ProjectMethodConverter {
    static std::string ToString(ProjectMethod method);
    static ProjectMethod FromString(std::string_view text);
    static Lang::Generators::SimulationMethod ToSimulationMethod(ProjectMethod method);
};
struct ProjectRandomnessConverter {
    static std::string ToString(ProjectRandomness randomness);
    static ProjectRandomness FromString(std::string_view text);
    static Lang::Generators::SimulationRandomness ToSimulationRandomness(
        ProjectRandomness randomness);
};

// The line terminator of the model text, the project file's own.
inline constexpr std::string_view ModelLineEnd = "\r\n";

class ProjectParameters {
public:
    using Handler = std::function<void(ProjectParameters& sender)>;

    static constexpr ProjectMethod DefaultMethod = ProjectMethod::RungeKutta4;
    static constexpr ProjectRandomness DefaultRandomness = ProjectRandomness::Simple;
    static constexpr std::int32_t DefaultRandomSeed = 0;
    static constexpr double DefaultStartTime = 0;
    static constexpr double DefaultStopTime = 10;
    static constexpr double DefaultDTime = 0.25;
    static constexpr std::int32_t DefaultRunCount = 1;

    ProjectParameters() = default;
    ProjectParameters(const ProjectParameters&) = delete;
    ProjectParameters& operator=(const ProjectParameters&) = delete;
    virtual ~ProjectParameters() = default;

    ProjectMethod Method() const noexcept { return method_; }
    void SetMethod(ProjectMethod value);
    ProjectRandomness Randomness() const noexcept { return randomness_; }
    void SetRandomness(ProjectRandomness value);
    std::int32_t RandomSeed() const noexcept { return randomSeed_; }
    void SetRandomSeed(std::int32_t value);
    double StartTime() const noexcept { return startTime_; }
    void SetStartTime(double value);
    double StopTime() const noexcept { return stopTime_; }
    void SetStopTime(double value);
    double DTime() const noexcept { return dTime_; }
    void SetDTime(double value);
    std::int32_t RunCount() const noexcept { return runCount_; }
    void SetRunCount(std::int32_t value);

    // Every setting back to its default through the setters, between
    // OnResetting and OnReset.
    void Reset();
    // True when every setting has its default.
    bool IsDefault() const noexcept;

    // "starttime = 0;", "stoptime = 10;", "dt = 0.25;", "runCount = 1;",
    // each ended by ModelLineEnd.
    void WriteModel(std::string& text) const;
    void WriteXml(Xml::XmlWriter& writer) const;
    // False, reading nothing, when the reader is not at "parameters".
    bool ReadXml(Xml::XmlReader& reader);
    // Raises the after hook (the seed: its after event) of every setting
    // that differs from its default: how a reader tells the listeners what
    // it stored without events.
    void AnnounceNonDefaults();

    Base::Subscription MethodChanging(Handler h) { return methodChanging_.Subscribe(std::move(h)); }
    Base::Subscription MethodChanged(Handler h) { return methodChanged_.Subscribe(std::move(h)); }
    Base::Subscription RandomnessChanging(Handler h) {
        return randomnessChanging_.Subscribe(std::move(h));
    }
    Base::Subscription RandomnessChanged(Handler h) {
        return randomnessChanged_.Subscribe(std::move(h));
    }
    Base::Subscription RandomSeedChanging(Handler h) {
        return randomSeedChanging_.Subscribe(std::move(h));
    }
    Base::Subscription RandomSeedChanged(Handler h) {
        return randomSeedChanged_.Subscribe(std::move(h));
    }
    Base::Subscription StartTimeChanging(Handler h) {
        return startTimeChanging_.Subscribe(std::move(h));
    }
    Base::Subscription StartTimeChanged(Handler h) {
        return startTimeChanged_.Subscribe(std::move(h));
    }
    Base::Subscription StopTimeChanging(Handler h) {
        return stopTimeChanging_.Subscribe(std::move(h));
    }
    Base::Subscription StopTimeChanged(Handler h) {
        return stopTimeChanged_.Subscribe(std::move(h));
    }
    Base::Subscription DTimeChanging(Handler h) { return dTimeChanging_.Subscribe(std::move(h)); }
    Base::Subscription DTimeChanged(Handler h) { return dTimeChanged_.Subscribe(std::move(h)); }
    Base::Subscription RunCountChanging(Handler h) {
        return runCountChanging_.Subscribe(std::move(h));
    }
    Base::Subscription RunCountChanged(Handler h) {
        return runCountChanged_.Subscribe(std::move(h));
    }

protected:
    virtual void OnResetting() {}
    virtual void OnReset() {}
    virtual void OnMethodChanging() { methodChanging_.Raise(*this); }
    virtual void OnMethodChanged() { methodChanged_.Raise(*this); }
    virtual void OnRandomnessChanging() { randomnessChanging_.Raise(*this); }
    virtual void OnRandomnessChanged() { randomnessChanged_.Raise(*this); }
    virtual void OnStartTimeChanging() { startTimeChanging_.Raise(*this); }
    virtual void OnStartTimeChanged() { startTimeChanged_.Raise(*this); }
    virtual void OnStopTimeChanging() { stopTimeChanging_.Raise(*this); }
    virtual void OnStopTimeChanged() { stopTimeChanged_.Raise(*this); }
    virtual void OnDTimeChanging() { dTimeChanging_.Raise(*this); }
    virtual void OnDTimeChanged() { dTimeChanged_.Raise(*this); }
    virtual void OnRunCountChanging() { runCountChanging_.Raise(*this); }
    virtual void OnRunCountChanged() { runCountChanged_.Raise(*this); }

private:
    ProjectMethod method_ = DefaultMethod;
    ProjectRandomness randomness_ = DefaultRandomness;
    std::int32_t randomSeed_ = DefaultRandomSeed;
    double startTime_ = DefaultStartTime;
    double stopTime_ = DefaultStopTime;
    double dTime_ = DefaultDTime;
    std::int32_t runCount_ = DefaultRunCount;
    Base::Event<ProjectParameters&> methodChanging_, methodChanged_, randomnessChanging_,
        randomnessChanged_, randomSeedChanging_, randomSeedChanged_, startTimeChanging_,
        startTimeChanged_, stopTimeChanging_, stopTimeChanged_, dTimeChanging_, dTimeChanged_,
        runCountChanging_, runCountChanged_;
};

class RunSpecs {
public:
    using Handler = std::function<void(RunSpecs& sender)>;

    static constexpr double DefaultRunStep = 0.25;
    static constexpr std::int64_t DefaultRunTick = 0;
    static constexpr Results::ResultTaskMode DefaultTaskMode = Results::ResultTaskMode::Interactive;
    static constexpr std::int32_t DefaultRunCount = 1;
    static constexpr bool DefaultRunLive = false;

    RunSpecs() = default;
    RunSpecs(const RunSpecs&) = delete;
    RunSpecs& operator=(const RunSpecs&) = delete;
    virtual ~RunSpecs() = default;

    double RunStep() const noexcept { return runStep_; }
    void SetRunStep(double value);
    std::int64_t RunTick() const noexcept { return runTick_; }
    void SetRunTick(std::int64_t value);
    Results::ResultTaskMode TaskMode() const noexcept { return taskMode_; }
    void SetTaskMode(Results::ResultTaskMode value);
    // The run settings' own count, apart from the simulation settings' one.
    std::int32_t RunCount() const noexcept { return runCount_; }
    void SetRunCount(std::int32_t value);
    bool RunLive() const noexcept { return runLive_; }
    void SetRunLive(bool value);

    void Reset();
    bool IsDefault() const noexcept;
    void WriteXml(Xml::XmlWriter& writer) const;
    // False, reading nothing, when the reader is not at "run-specs".
    bool ReadXml(Xml::XmlReader& reader);
    void AnnounceNonDefaults();

    Base::Subscription RunStepChanging(Handler h) { return runStepChanging_.Subscribe(std::move(h)); }
    Base::Subscription RunStepChanged(Handler h) { return runStepChanged_.Subscribe(std::move(h)); }
    Base::Subscription RunTickChanging(Handler h) { return runTickChanging_.Subscribe(std::move(h)); }
    Base::Subscription RunTickChanged(Handler h) { return runTickChanged_.Subscribe(std::move(h)); }
    Base::Subscription TaskModeChanging(Handler h) {
        return taskModeChanging_.Subscribe(std::move(h));
    }
    Base::Subscription TaskModeChanged(Handler h) {
        return taskModeChanged_.Subscribe(std::move(h));
    }
    Base::Subscription RunCountChanging(Handler h) {
        return runCountChanging_.Subscribe(std::move(h));
    }
    Base::Subscription RunCountChanged(Handler h) {
        return runCountChanged_.Subscribe(std::move(h));
    }
    Base::Subscription RunLiveChanging(Handler h) { return runLiveChanging_.Subscribe(std::move(h)); }
    Base::Subscription RunLiveChanged(Handler h) { return runLiveChanged_.Subscribe(std::move(h)); }

protected:
    virtual void OnResetting() {}
    virtual void OnReset() {}
    virtual void OnRunStepChanging() { runStepChanging_.Raise(*this); }
    virtual void OnRunStepChanged() { runStepChanged_.Raise(*this); }
    virtual void OnRunTickChanging() { runTickChanging_.Raise(*this); }
    virtual void OnRunTickChanged() { runTickChanged_.Raise(*this); }
    virtual void OnTaskModeChanging() { taskModeChanging_.Raise(*this); }
    virtual void OnTaskModeChanged() { taskModeChanged_.Raise(*this); }
    virtual void OnRunCountChanging() { runCountChanging_.Raise(*this); }
    virtual void OnRunCountChanged() { runCountChanged_.Raise(*this); }
    virtual void OnRunLiveChanging() { runLiveChanging_.Raise(*this); }
    virtual void OnRunLiveChanged() { runLiveChanged_.Raise(*this); }

private:
    double runStep_ = DefaultRunStep;
    std::int64_t runTick_ = DefaultRunTick;
    Results::ResultTaskMode taskMode_ = DefaultTaskMode;
    std::int32_t runCount_ = DefaultRunCount;
    bool runLive_ = DefaultRunLive;
    Base::Event<RunSpecs&> runStepChanging_, runStepChanged_, runTickChanging_, runTickChanged_,
        taskModeChanging_, taskModeChanged_, runCountChanging_, runCountChanged_,
        runLiveChanging_, runLiveChanged_;
};

// Logs every change but the seed's while its logger records: the before
// hook raises the event, then logs the old value; the after hook logs the
// new value, then raises the event.  A reset is one group, "Resetting the
// project parameters".
class LoggingProjectParameters : public ProjectParameters {
public:
    using MethodChangeAction =
        Detail::SettingChangeAction<ProjectParameters, ProjectMethod, &ProjectParameters::Method,
                                    &ProjectParameters::SetMethod>;
    using RandomnessChangeAction =
        Detail::SettingChangeAction<ProjectParameters, ProjectRandomness,
                                    &ProjectParameters::Randomness,
                                    &ProjectParameters::SetRandomness>;
    using StartTimeChangeAction =
        Detail::SettingChangeAction<ProjectParameters, double, &ProjectParameters::StartTime,
                                    &ProjectParameters::SetStartTime>;
    using StopTimeChangeAction =
        Detail::SettingChangeAction<ProjectParameters, double, &ProjectParameters::StopTime,
                                    &ProjectParameters::SetStopTime>;
    using DTimeChangeAction =
        Detail::SettingChangeAction<ProjectParameters, double, &ProjectParameters::DTime,
                                    &ProjectParameters::SetDTime>;
    using RunCountChangeAction =
        Detail::SettingChangeAction<ProjectParameters, std::int32_t, &ProjectParameters::RunCount,
                                    &ProjectParameters::SetRunCount>;

    explicit LoggingProjectParameters(Actions::IActionLogger& logger) : logger_(&logger) {}
    Actions::IActionLogger& Logger() const noexcept { return *logger_; }

    std::shared_ptr<MethodChangeAction> ActMethodChanging();
    std::shared_ptr<MethodChangeAction> ActMethodChanged();
    std::shared_ptr<RandomnessChangeAction> ActRandomnessChanging();
    std::shared_ptr<RandomnessChangeAction> ActRandomnessChanged();
    std::shared_ptr<StartTimeChangeAction> ActStartTimeChanging();
    std::shared_ptr<StartTimeChangeAction> ActStartTimeChanged();
    std::shared_ptr<StopTimeChangeAction> ActStopTimeChanging();
    std::shared_ptr<StopTimeChangeAction> ActStopTimeChanged();
    std::shared_ptr<DTimeChangeAction> ActDTimeChanging();
    std::shared_ptr<DTimeChangeAction> ActDTimeChanged();
    std::shared_ptr<RunCountChangeAction> ActRunCountChanging();
    std::shared_ptr<RunCountChangeAction> ActRunCountChanged();

protected:
    void OnResetting() override;
    void OnReset() override;
    void OnMethodChanging() override;
    void OnMethodChanged() override;
    void OnRandomnessChanging() override;
    void OnRandomnessChanged() override;
    void OnStartTimeChanging() override;
    void OnStartTimeChanged() override;
    void OnStopTimeChanging() override;
    void OnStopTimeChanged() override;
    void OnDTimeChanging() override;
    void OnDTimeChanged() override;
    void OnRunCountChanging() override;
    void OnRunCountChanged() override;

private:
    Actions::IActionLogger* logger_;
    Detail::ResetGroup reset_;
};

// The same for the run settings; a reset is "Resetting the run specs".
class LoggingRunSpecs : public RunSpecs {
public:
    using RunStepChangeAction =
        Detail::SettingChangeAction<RunSpecs, double, &RunSpecs::RunStep, &RunSpecs::SetRunStep>;
    using RunTickChangeAction = Detail::SettingChangeAction<RunSpecs, std::int64_t,
                                                            &RunSpecs::RunTick, &RunSpecs::SetRunTick>;
    using TaskModeChangeAction =
        Detail::SettingChangeAction<RunSpecs, Results::ResultTaskMode, &RunSpecs::TaskMode,
                                    &RunSpecs::SetTaskMode>;
    using RunCountChangeAction = Detail::SettingChangeAction<RunSpecs, std::int32_t,
                                                             &RunSpecs::RunCount, &RunSpecs::SetRunCount>;
    using RunLiveChangeAction =
        Detail::SettingChangeAction<RunSpecs, bool, &RunSpecs::RunLive, &RunSpecs::SetRunLive>;

    explicit LoggingRunSpecs(Actions::IActionLogger& logger) : logger_(&logger) {}
    Actions::IActionLogger& Logger() const noexcept { return *logger_; }

    std::shared_ptr<RunStepChangeAction> ActRunStepChanging();
    std::shared_ptr<RunStepChangeAction> ActRunStepChanged();
    std::shared_ptr<RunTickChangeAction> ActRunTickChanging();
    std::shared_ptr<RunTickChangeAction> ActRunTickChanged();
    std::shared_ptr<TaskModeChangeAction> ActTaskModeChanging();
    std::shared_ptr<TaskModeChangeAction> ActTaskModeChanged();
    std::shared_ptr<RunCountChangeAction> ActRunCountChanging();
    std::shared_ptr<RunCountChangeAction> ActRunCountChanged();
    std::shared_ptr<RunLiveChangeAction> ActRunLiveChanging();
    std::shared_ptr<RunLiveChangeAction> ActRunLiveChanged();

protected:
    void OnResetting() override;
    void OnReset() override;
    void OnRunStepChanging() override;
    void OnRunStepChanged() override;
    void OnRunTickChanging() override;
    void OnRunTickChanged() override;
    void OnTaskModeChanging() override;
    void OnTaskModeChanged() override;
    void OnRunCountChanging() override;
    void OnRunCountChanged() override;
    void OnRunLiveChanging() override;
    void OnRunLiveChanged() override;

private:
    Actions::IActionLogger* logger_;
    Detail::ResetGroup reset_;
};

}  // namespace Corvanta::Projects
