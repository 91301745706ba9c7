#pragma once
// The items of the result system as its events see them, the task that the
// run events carry, and the data of the events.  Change data carry the old
// and the new object (either may be none); the items are kept by shared
// pointers, so whatever posts work to another thread holds them strongly
// or weakly, never by a raw pointer.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "basis/results/ResultTaskMode.h"

// An event member with its accessor; leaves the class private.
#define CORVANTA_RESULT_EVENT(Name, ...)                           \
public:                                                            \
    ::Corvanta::Base::Event<__VA_ARGS__>& Name() noexcept {        \
        return Name##_;                                            \
    }                                                              \
                                                                   \
private:                                                           \
    ::Corvanta::Base::Event<__VA_ARGS__> Name##_;

namespace Corvanta::Results {

class ResultGraph;
class ResultDomain;
class ResultSystem;
class ResultSimulation;
class ResultProcess;
class ResultStorage;
class ResultSystemProjector;

using ResultDomainPtr = std::shared_ptr<ResultDomain>;
using ResultDomainRange = std::vector<ResultDomainPtr>;

// What a process runs, as the shell fills it in: the experiment with its
// simulation context and providers (the shell's own objects), the mode and
// the number of runs.
struct ResultTask {
    std::shared_ptr<void> Experiment;
    std::shared_ptr<void> Context;
    std::shared_ptr<void> Providers;
    ResultTaskMode Mode = ResultTaskMode::Interactive;
    std::int32_t RunCount = 1;
};

// The run of a process, as the shell keeps it.
class ResultRun {
public:
    virtual ~ResultRun() = default;
};

template <class T>
struct ResultChangeArgsOf {
    T* Old;
    T* New;
};
template <class T>
struct ResultEventArgsOf {
    T& Item;
};

using ResultDomainChangeArgs = ResultChangeArgsOf<ResultDomain>;
using ResultSimulationChangeArgs = ResultChangeArgsOf<ResultSimulation>;
using ResultProcessChangeArgs = ResultChangeArgsOf<ResultProcess>;
using ResultStorageChangeArgs = ResultChangeArgsOf<ResultStorage>;
using ResultTaskChangeArgs = ResultChangeArgsOf<const ResultTask>;
using ResultRunChangeArgs = ResultChangeArgsOf<const ResultRun>;
using ResultDomainEventArgs = ResultEventArgsOf<ResultDomain>;
using ResultSimulationEventArgs = ResultEventArgsOf<ResultSimulation>;
using ResultProcessEventArgs = ResultEventArgsOf<ResultProcess>;
using ResultStorageEventArgs = ResultEventArgsOf<ResultStorage>;
using ResultTaskEventArgs = ResultEventArgsOf<const ResultTask>;

struct ResultDomainRangeEventArgs {
    const ResultDomainRange& Domains;
};

// An error of a run: the exception and its text.
struct ResultErrorEventArgs {
    std::exception_ptr Error;
    std::string Message;
};

}  // namespace Corvanta::Results
