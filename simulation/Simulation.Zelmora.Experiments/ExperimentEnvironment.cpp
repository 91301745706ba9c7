/*
 * Fills in the defaults of an execution's environment and turns exceptions into text. Both default
 * writers share one mutex, so output and error lines do not mix with each other either.
 */
#include "simulation/Simulation.Zelmora.Experiments/ExperimentEnvironment.h"

#include <iostream>
#include <mutex>
#include <ostream>
#include <thread>

namespace Simulation::Zelmora::Experiments {

namespace {

// Lines of runs on different threads must not interleave.
std::mutex& StreamMutex() {
    static std::mutex m;
    return m;
}

void WriteLine(std::ostream& stream, const std::string& line) {
    std::lock_guard lock(StreamMutex());
    stream.write(line.data(), static_cast<std::streamsize>(line.size()));
    stream.put('\n');
    stream.flush();
}

}  // namespace

std::string ErrorMessage(const std::exception_ptr& error) {
    try {
        // The pointer must hold an exception; rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error.";
    }
}

std::int32_t LogicalProcessorCount() {
    const unsigned n = std::thread::hardware_concurrency();
    // The standard library reports 0 when the number is unknown, which becomes 1 here. The upper
    // bound keeps the cast from going negative.
    return n == 0 ? 1 : static_cast<std::int32_t>(n > 0x7FFFFFFFu ? 0x7FFFFFFFu : n);
}

ExperimentEnvironment ExperimentEnvironment::Resolved() const {
    // Works on a copy, and values already set are kept.
    ExperimentEnvironment e = *this;
    if (e.ProcessorCount <= 0) e.ProcessorCount = LogicalProcessorCount();
    if (!e.WriteOutputLine)
        e.WriteOutputLine = [](const std::string& l) { WriteLine(std::cout, l); };
    if (!e.WriteErrorLine) e.WriteErrorLine = [](const std::string& l) { WriteLine(std::cerr, l); };
    return e;
}

}  // namespace Simulation::Zelmora::Experiments
