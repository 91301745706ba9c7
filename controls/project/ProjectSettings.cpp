/*
 * Holds the simulation parameters and the run specs of a project, with their change notifications,
 * their XML form and their undo logging. A setter ignores an equal value and otherwise notifies
 * before and after the assignment; Reset goes through the setters, while ReadXml stores straight
 * into the fields and leaves the notifying to AnnounceNonDefaults. The XML carries only what
 * differs from the defaults, so reading starts from the same defaults. The logging classes add
 * change actions to the notification hooks while their logger records, and bracket a reset in one
 * group of actions.
 */
#include "controls/project/ProjectSettings.h"

#include <array>
#include <unordered_set>

#include "basis/actions/Action.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "basis/xml/XmlConvert.h"

namespace Corvanta::Projects {

namespace {

// A text's position is the numeric value of its enum member, for writing and reading alike, so the
// order here must follow the enum. The texts are also what project files contain: changing one
// makes files that hold the old text fail to read.
constexpr std::array<const char*, 3> MethodTexts = {"Euler", "RungeKutta2", "RungeKutta4"};
constexpr std::array<const char*, 3> RandomnessTexts = {"Simple", "SimpleWithSeed", "Strong"};

template <class E, std::size_t N>
std::string MemberText(E value, const std::array<const char*, N>& texts) {
    const auto index = static_cast<std::int32_t>(value);
    // The check is made on the signed value, so a negative one from a stray cast is refused as
    // well; with three texts only 0 to 2 pass.
    if (index < 0 || index >= static_cast<std::int32_t>(N))
        throw Base::ArgumentException("Invalid argument: " + std::to_string(index));
    return texts[static_cast<std::size_t>(index)];
}

template <class E, std::size_t N>
E MemberOf(std::string_view text, const std::array<const char*, N>& texts) {
    // The inverse of MemberText: the match is exact, including case, and the index found becomes
    // the member. "RungeKutta4" gives the member with value 2, while "rungekutta4" throws.
    for (std::size_t i = 0; i < N; ++i)
        if (text == texts[i]) return static_cast<E>(i);
    throw Base::ArgumentException("Invalid argument: " + std::string(text));
}

// Walks the children of the settings element the reader stands on, handing
// the text of each child element one level below, at its first occurrence,
// to take (name, text).  The reader is left inside the element.
template <class Take>
void ReadChildTexts(Xml::XmlReader& reader, Take take) {
    // An empty element has no end tag to stop at, so a Read from here would already step onto
    // whatever follows the settings.
    if (reader.IsEmptyElement()) return;
    const int depth = reader.Depth();
    std::unordered_set<std::string> seen;
    // The walk ends at the first node that is no deeper than the settings element. With that
    // element at depth 1, its children are at depth 2 and anything at depth 3 or more is skipped.
    while (reader.Read() && reader.Depth() > depth) {
        if (reader.Depth() != depth + 1 || reader.NodeType() != Xml::XmlNodeType::Element)
            continue;
        std::string name = reader.LocalName();
        // The first occurrence wins: of two dt children holding 0.1 and 0.2, the second is passed
        // over without being converted, so even bad text in it raises no error.
        if (!seen.insert(name).second) continue;
        // Only known children are read, so an unknown one may hold anything.
        take(name, reader);
    }
}

void WriteDouble(Xml::XmlWriter& writer, std::string_view name, double value) {
    writer.WriteElementString(name, Base::FormatXmlDouble(value));
}

// The name "dt" with the value "0.5" appends "dt = 0.5;" and then ModelLineEnd.
void WriteModelLine(std::string& text, std::string_view name, const std::string& value) {
    text.append(name).append(" = ").append(value).append(";").append(ModelLineEnd);
}

}  // namespace

namespace Detail {

void ResetGroup::Open(Actions::IActionLogger& logger, const std::string& text) {
    // With recording off nothing is logged and open_ stays false, which makes the matching Close
    // do nothing.
    if (!logger.IsRecording()) return;
    logger.Log(std::make_shared<Actions::OpenAction>(text));
    open_ = true;
}

void ResetGroup::Close(Actions::IActionLogger& logger) {
    // Goes by open_ and not by IsRecording, so a group that was opened gets its closing action
    // even if recording has stopped in between, and one that was never opened gets none.
    if (!open_) return;
    // Cleared before logging, so a Close reached again from inside Log cannot add a second closing
    // action.
    open_ = false;
    logger.Log(std::make_shared<Actions::CloseAction>());
}

}  // namespace Detail

std::string ProjectMethodConverter::ToString(ProjectMethod method) {
    return MemberText(method, MethodTexts);
}
ProjectMethod ProjectMethodConverter::FromString(std::string_view text) {
    return MemberOf<ProjectMethod>(text, MethodTexts);
}
Lang::Generators::SimulationMethod ProjectMethodConverter::ToSimulationMethod(
    ProjectMethod method) {
    switch (method) {
    case ProjectMethod::Euler:
        return Lang::Generators::SimulationMethod::Euler;
    case ProjectMethod::RungeKutta2:
        return Lang::Generators::SimulationMethod::RungeKutta2;
    case ProjectMethod::RungeKutta4:
        return Lang::Generators::SimulationMethod::RungeKutta4;
    }
    // Reached only by a value that matches no case. MemberText throws ArgumentException for an
    // index outside its table, so for such a value the size is never cast; the return is there to
    // complete the function.
    return static_cast<Lang::Generators::SimulationMethod>(MemberText(method, MethodTexts).size());
}

std::string ProjectRandomnessConverter::ToString(ProjectRandomness randomness) {
    return MemberText(randomness, RandomnessTexts);
}
ProjectRandomness ProjectRandomnessConverter::FromString(std::string_view text) {
    return MemberOf<ProjectRandomness>(text, RandomnessTexts);
}
Lang::Generators::SimulationRandomness ProjectRandomnessConverter::ToSimulationRandomness(
    ProjectRandomness randomness) {
    switch (randomness) {
    case ProjectRandomness::Simple:
        return Lang::Generators::SimulationRandomness::Simple;
    case ProjectRandomness::SimpleWithSeed:
        return Lang::Generators::SimulationRandomness::SimpleWithSeed;
    case ProjectRandomness::Strong:
        return Lang::Generators::SimulationRandomness::Strong;
    }
    // As in ToSimulationMethod, MemberText is called for its exception, not for the size of its
    // text.
    return static_cast<Lang::Generators::SimulationRandomness>(
        MemberText(randomness, RandomnessTexts).size());
}

// --- ProjectParameters ------------------------------------------------------

void ProjectParameters::SetMethod(ProjectMethod value) {
    // An equal value returns before any hook runs, so it notifies nobody and logs nothing.
    // Otherwise the first hook still finds the old value in the object and the second finds the
    // new one; the logged hooks build their actions from the object at just these two moments, so
    // the assignment has to stay between them.
    if (value == method_) return;
    OnMethodChanging();
    method_ = value;
    OnMethodChanged();
}
void ProjectParameters::SetRandomness(ProjectRandomness value) {
    if (value == randomness_) return;
    OnRandomnessChanging();
    randomness_ = value;
    OnRandomnessChanged();
}
void ProjectParameters::SetRandomSeed(std::int32_t value) {
    if (value == randomSeed_) return;
    // The seed raises its two events directly instead of going through a pair of On hooks, and
    // AnnounceNonDefaults treats it the same way.
    randomSeedChanging_.Raise(*this);
    randomSeed_ = value;
    randomSeedChanged_.Raise(*this);
}
void ProjectParameters::SetStartTime(double value) {
    // A NaN is unequal even to itself, so setting it again notifies again. This holds for the
    // other double settings too.
    if (value == startTime_) return;
    OnStartTimeChanging();
    startTime_ = value;
    OnStartTimeChanged();
}
void ProjectParameters::SetStopTime(double value) {
    if (value == stopTime_) return;
    OnStopTimeChanging();
    stopTime_ = value;
    OnStopTimeChanged();
}
void ProjectParameters::SetDTime(double value) {
    if (value == dTime_) return;
    OnDTimeChanging();
    dTime_ = value;
    OnDTimeChanged();
}
void ProjectParameters::SetRunCount(std::int32_t value) {
    if (value == runCount_) return;
    OnRunCountChanging();
    runCount_ = value;
    OnRunCountChanged();
}

void ProjectParameters::Reset() {
    // The setters do the work, so a parameter already at its default causes no notification. If
    // only dt differs, one changing and changed pair runs between OnResetting and OnReset; these
    // two run even when nothing differs.
    OnResetting();
    SetMethod(DefaultMethod);
    SetRandomness(DefaultRandomness);
    SetRandomSeed(DefaultRandomSeed);
    SetStartTime(DefaultStartTime);
    SetStopTime(DefaultStopTime);
    SetDTime(DefaultDTime);
    SetRunCount(DefaultRunCount);
    OnReset();
}

bool ProjectParameters::IsDefault() const noexcept {
    // WriteXml drops the whole element on this answer, so a setting left out of the comparison
    // would be lost on saving whenever it alone differs. The doubles are compared exactly, with no
    // tolerance.
    return method_ == DefaultMethod && randomness_ == DefaultRandomness &&
           randomSeed_ == DefaultRandomSeed && startTime_ == DefaultStartTime &&
           stopTime_ == DefaultStopTime && dTime_ == DefaultDTime && runCount_ == DefaultRunCount;
}

void ProjectParameters::WriteModel(std::string& text) const {
    // Writes the time bounds, the step and the run count only; method, randomness and seed do not
    // go into the model text.
    WriteModelLine(text, "starttime", Base::FormatDouble(startTime_));
    WriteModelLine(text, "stoptime", Base::FormatDouble(stopTime_));
    WriteModelLine(text, "dt", Base::FormatDouble(dTime_));
    WriteModelLine(text, "runCount", Base::FormatInt(runCount_));
}

void ProjectParameters::WriteXml(Xml::XmlWriter& writer) const {
    // With every value at its default not even an empty element is written, and ReadXml then finds
    // nothing to read and returns false.
    if (IsDefault()) return;
    writer.WriteStartElement("parameters");
    if (method_ != DefaultMethod)
        writer.WriteElementString("method", ProjectMethodConverter::ToString(method_));
    if (randomness_ != DefaultRandomness)
        writer.WriteElementString("randomness", ProjectRandomnessConverter::ToString(randomness_));
    if (randomSeed_ != DefaultRandomSeed)
        writer.WriteElementString("random-seed", Xml::XmlConvert::ToString(randomSeed_));
    if (startTime_ != DefaultStartTime) WriteDouble(writer, "start-time", startTime_);
    if (stopTime_ != DefaultStopTime) WriteDouble(writer, "stop-time", stopTime_);
    if (dTime_ != DefaultDTime) WriteDouble(writer, "dt", dTime_);
    if (runCount_ != DefaultRunCount)
        writer.WriteElementString("run-count", Xml::XmlConvert::ToString(runCount_));
    writer.WriteEndElement();
}

bool ProjectParameters::ReadXml(Xml::XmlReader& reader) {
    // When the element is absent the fields keep what they held; they are not set to the defaults.
    if (!reader.IsStartElement("parameters")) return false;
    // The locals start at the defaults because WriteXml omits default values. A file that holds
    // only dt 0.5 therefore sets dTime_ to 0.5 and the other parameters to their defaults,
    // whatever they were before.
    ProjectMethod method = DefaultMethod;
    ProjectRandomness randomness = DefaultRandomness;
    std::int32_t randomSeed = DefaultRandomSeed, runCount = DefaultRunCount;
    double startTime = DefaultStartTime, stopTime = DefaultStopTime, dTime = DefaultDTime;
    ReadChildTexts(reader, [&](const std::string& name, Xml::XmlReader& r) {
        using namespace Xml::XmlConvert;
        if (name == "method") method = ProjectMethodConverter::FromString(r.ReadElementText());
        else if (name == "randomness")
            randomness = ProjectRandomnessConverter::FromString(r.ReadElementText());
        else if (name == "random-seed") randomSeed = ToInt32(r.ReadElementText());
        else if (name == "start-time") startTime = ToDouble(r.ReadElementText());
        else if (name == "stop-time") stopTime = ToDouble(r.ReadElementText());
        else if (name == "dt") dTime = ToDouble(r.ReadElementText());
        else if (name == "run-count") runCount = ToInt32(r.ReadElementText());
    });
    // The fields are stored only after all children were converted, so a bad value throws with the
    // object unchanged. The setters are bypassed, so nothing is notified or logged here.
    method_ = method;
    randomness_ = randomness;
    randomSeed_ = randomSeed;
    startTime_ = startTime;
    stopTime_ = stopTime;
    dTime_ = dTime;
    runCount_ = runCount;
    return true;
}

void ProjectParameters::AnnounceNonDefaults() {
    // Runs the changed notifications without their changing counterparts, for values that ReadXml
    // stored silently. Parameters at their default are not announced, so listeners are taken to
    // show the defaults already. In the logging class these hooks also log a change action while
    // the logger records.
    if (method_ != DefaultMethod) OnMethodChanged();
    if (randomness_ != DefaultRandomness) OnRandomnessChanged();
    if (randomSeed_ != DefaultRandomSeed) randomSeedChanged_.Raise(*this);
    if (startTime_ != DefaultStartTime) OnStartTimeChanged();
    if (stopTime_ != DefaultStopTime) OnStopTimeChanged();
    if (dTime_ != DefaultDTime) OnDTimeChanged();
    if (runCount_ != DefaultRunCount) OnRunCountChanged();
}

// --- RunSpecs -----------------------------------------------------------------

void RunSpecs::SetRunStep(double value) {
    // Same contract as the ProjectParameters setters: equal values are ignored, and the hooks
    // enclose the assignment.
    if (value == runStep_) return;
    OnRunStepChanging();
    runStep_ = value;
    OnRunStepChanged();
}
void RunSpecs::SetRunTick(std::int64_t value) {
    if (value == runTick_) return;
    OnRunTickChanging();
    runTick_ = value;
    OnRunTickChanged();
}
void RunSpecs::SetTaskMode(Results::ResultTaskMode value) {
    if (value == taskMode_) return;
    OnTaskModeChanging();
    taskMode_ = value;
    OnTaskModeChanged();
}
void RunSpecs::SetRunCount(std::int32_t value) {
    if (value == runCount_) return;
    OnRunCountChanging();
    runCount_ = value;
    OnRunCountChanged();
}
void RunSpecs::SetRunLive(bool value) {
    if (value == runLive_) return;
    OnRunLiveChanging();
    runLive_ = value;
    OnRunLiveChanged();
}

void RunSpecs::Reset() {
    // Works like ProjectParameters::Reset: only specs that differ from their defaults notify, all
    // of them between the two reset hooks.
    OnResetting();
    SetRunStep(DefaultRunStep);
    SetRunTick(DefaultRunTick);
    SetTaskMode(DefaultTaskMode);
    SetRunCount(DefaultRunCount);
    SetRunLive(DefaultRunLive);
    OnReset();
}

bool RunSpecs::IsDefault() const noexcept {
    // Must cover every spec, since WriteXml writes no element at all when this is true.
    return runStep_ == DefaultRunStep && runTick_ == DefaultRunTick &&
           taskMode_ == DefaultTaskMode && runCount_ == DefaultRunCount &&
           runLive_ == DefaultRunLive;
}

void RunSpecs::WriteXml(Xml::XmlWriter& writer) const {
    if (IsDefault()) return;
    writer.WriteStartElement("run-specs");
    if (runStep_ != DefaultRunStep) WriteDouble(writer, "run-step", runStep_);
    if (runTick_ != DefaultRunTick)
        writer.WriteElementString("run-tick", Xml::XmlConvert::ToString(runTick_));
    if (taskMode_ != DefaultTaskMode)
        writer.WriteElementString("task-mode", Results::ResultTaskModeConverter::ToString(taskMode_));
    if (runCount_ != DefaultRunCount)
        writer.WriteElementString("run-count", Xml::XmlConvert::ToString(runCount_));
    if (runLive_ != DefaultRunLive)
        writer.WriteElementString("run-live", Xml::XmlConvert::ToString(runLive_));
    writer.WriteEndElement();
}

bool RunSpecs::ReadXml(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("run-specs")) return false;
    // Specs missing from the element come out as defaults, matching what WriteXml leaves out; a
    // missing run-specs element leaves the object as it was.
    double runStep = DefaultRunStep;
    std::int64_t runTick = DefaultRunTick;
    Results::ResultTaskMode taskMode = DefaultTaskMode;
    std::int32_t runCount = DefaultRunCount;
    bool runLive = DefaultRunLive;
    ReadChildTexts(reader, [&](const std::string& name, Xml::XmlReader& r) {
        using namespace Xml::XmlConvert;
        if (name == "run-step") runStep = ToDouble(r.ReadElementText());
        else if (name == "run-tick") runTick = ToInt64(r.ReadElementText());
        else if (name == "task-mode")
            taskMode = Results::ResultTaskModeConverter::FromString(r.ReadElementText());
        else if (name == "run-count") runCount = ToInt32(r.ReadElementText());
        else if (name == "run-live") runLive = ToBoolean(r.ReadElementText());
    });
    // Nothing can fail from here on, so the specs change together or, after a conversion error
    // above, not at all. No hook runs until AnnounceNonDefaults is called.
    runStep_ = runStep;
    runTick_ = runTick;
    taskMode_ = taskMode;
    runCount_ = runCount;
    runLive_ = runLive;
    return true;
}

void RunSpecs::AnnounceNonDefaults() {
    // Announces just the specs that differ from the defaults, and only with the changed hook.
    if (runStep_ != DefaultRunStep) OnRunStepChanged();
    if (runTick_ != DefaultRunTick) OnRunTickChanged();
    if (taskMode_ != DefaultTaskMode) OnTaskModeChanged();
    if (runCount_ != DefaultRunCount) OnRunCountChanged();
    if (runLive_ != DefaultRunLive) OnRunLiveChanged();
}

// --- The logged settings ------------------------------------------------------

#define CORVANTA_LOGGED_SETTING(Class, Property)                                   \
    std::shared_ptr<Class::Property##ChangeAction> Class::Act##Property##Changing() { \
        return Property##ChangeAction::Changing(*this, *logger_, #Property);         \
    }                                                                                \
    std::shared_ptr<Class::Property##ChangeAction> Class::Act##Property##Changed() {  \
        return Property##ChangeAction::Changed(*this, *logger_, #Property);          \
    }                                                                                \
    void Class::On##Property##Changing() {                                           \
        Class##Base::On##Property##Changing();                                       \
        if (logger_->IsRecording()) logger_->Log(Act##Property##Changing());         \
    }                                                                                \
    void Class::On##Property##Changed() {                                            \
        if (logger_->IsRecording()) logger_->Log(Act##Property##Changed());          \
        Class##Base::On##Property##Changed();                                        \
    }

// The plain class of each logged one, for the macro.
using LoggingProjectParametersBase = ProjectParameters;
using LoggingRunSpecsBase = RunSpecs;

// Each line defines the two hooks of one setting and the two functions that make their actions,
// with the property's name as the action's text. The changing hook notifies first and logs second,
// the changed hook logs first and notifies second. Actions that listeners log in response thus
// fall before or after the setting's own pair, never between its two halves. The base hook runs
// whether or not the logger records.
CORVANTA_LOGGED_SETTING(LoggingProjectParameters, Method)
CORVANTA_LOGGED_SETTING(LoggingProjectParameters, Randomness)
CORVANTA_LOGGED_SETTING(LoggingProjectParameters, StartTime)
CORVANTA_LOGGED_SETTING(LoggingProjectParameters, StopTime)
CORVANTA_LOGGED_SETTING(LoggingProjectParameters, DTime)
CORVANTA_LOGGED_SETTING(LoggingProjectParameters, RunCount)
CORVANTA_LOGGED_SETTING(LoggingRunSpecs, RunStep)
CORVANTA_LOGGED_SETTING(LoggingRunSpecs, RunTick)
CORVANTA_LOGGED_SETTING(LoggingRunSpecs, TaskMode)
CORVANTA_LOGGED_SETTING(LoggingRunSpecs, RunCount)
CORVANTA_LOGGED_SETTING(LoggingRunSpecs, RunLive)

#undef CORVANTA_LOGGED_SETTING

void LoggingProjectParameters::OnResetting() {
    // Runs before the setters in Reset, so the change actions they log come after the opening
    // action and belong to the group. While recording, a reset that changes nothing still logs an
    // opening and a closing action.
    reset_.Open(*logger_, "Resetting the project parameters");
}
void LoggingProjectParameters::OnReset() {
    // Runs after the last setter, so no change of the reset falls outside the group.
    reset_.Close(*logger_);
}

void LoggingRunSpecs::OnResetting() {
    // The run specs keep their own ResetGroup, so resetting them opens and closes a group apart
    // from that of the parameters.
    reset_.Open(*logger_, "Resetting the run specs");
}
void LoggingRunSpecs::OnReset() {
    reset_.Close(*logger_);
}

}  // namespace Corvanta::Projects
