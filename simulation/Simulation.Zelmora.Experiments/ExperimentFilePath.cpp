/*
 * Turns experiment paths into full paths, giving unique ones a name neither found on disk nor
 * handed out before by the same resolver. Each call of Resolve starts with no reservations, and
 * copies of the function it returns share theirs.
 */
#include "simulation/Simulation.Zelmora.Experiments/ExperimentFilePath.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

namespace Simulation::Zelmora::Experiments::ExperimentFilePathModule {
namespace {

std::string Combine(const std::string& directory, const std::string& path) {
    return (std::filesystem::path(directory) / std::filesystem::path(path)).string();
}

bool Exists(const std::string& fullPath) {
    std::error_code ec;
    // With an error code the query does not throw; a path that cannot be examined counts as not
    // existing.
    return std::filesystem::exists(std::filesystem::path(fullPath), ec);
}

class Resolver {
public:
    std::string operator()(const std::string& directory, const ExperimentFilePath& path) {
        // Writable paths skip both checks and are not reserved.
        if (path.IsWritableFilePath()) return Combine(directory, path.Path());
        const std::filesystem::path p(path.Path());
        const std::string name = p.stem().string();
        const std::string ext = p.extension().string();
        // The extension is appended to the candidate rather than put in place
        // of whatever follows its last dot, so a name with dots of its own
        // ("run.v2.csv") keeps them.
        std::string candidate = name;
        // If run.csv exists and run(2).csv is reserved, the third candidate, run(3).csv, is
        // returned.
        for (std::int64_t counter = 2;; ++counter) {
            const std::string fullPath = Combine(directory, candidate + ext);
            if (!Exists(fullPath)) {
                std::lock_guard lock(mutex_);
                // Testing and reserving are one step under the lock, so two threads cannot get the
                // same path before either creates its file.
                if (reserved_.insert(fullPath).second) return fullPath;
            }
            candidate = name + "(" + std::to_string(counter) + ")";
        }
    }

private:
    std::mutex mutex_;
    std::set<std::string> reserved_;
};

}  // namespace

ExperimentFilePathResolver Resolve() {
    auto resolver = std::make_shared<Resolver>();
    return [resolver](const std::string& directory, const ExperimentFilePath& path) {
        return (*resolver)(directory, path);
    };
}

}  // namespace Simulation::Zelmora::Experiments::ExperimentFilePathModule
