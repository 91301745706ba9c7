#pragma once
// What an execution takes from the machine and the process: the number of
// logical processors, which bounds the runs that execute at once, and the
// standard output and error streams.  Tests give their own.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace Simulation::Zelmora::Experiments {

using LineWriter = std::function<void(const std::string& line)>;

struct ExperimentEnvironment {
    // Positive; 0 or less stands for the machine's logical processors.
    std::int32_t ProcessorCount = 0;
    // Each writes one whole line (the line feed is added); empty ones stand
    // for the process's standard output and error stream.
    LineWriter WriteOutputLine;
    LineWriter WriteErrorLine;

    // The same with every default filled in.
    ExperimentEnvironment Resolved() const;
};

// The text by which an error is reported in these lines: its message.
std::string ErrorMessage(const std::exception_ptr& error);

// The number of logical processors that the platform reports, at least 1.
std::int32_t LogicalProcessorCount();

}  // namespace Simulation::Zelmora::Experiments
