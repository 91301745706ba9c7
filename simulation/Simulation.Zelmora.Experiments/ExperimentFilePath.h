#pragma once
// The paths that an experiment can ask for, and the resolver that turns them
// into full paths: one resolver per execution, which never hands out the same
// unique path twice, even to callers on different threads.
#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace Simulation::Zelmora::Experiments {

class ExperimentFilePath {
public:
    enum class Tags : std::int32_t { WritableFilePath = 0, UniqueFilePath = 1 };

    // The path itself, combined with the output directory.
    static ExperimentFilePath NewWritableFilePath(std::string path) {
        return ExperimentFilePath(Tags::WritableFilePath, std::move(path));
    }
    // A fresh path derived from this one that names nothing existing and was
    // not handed out before by the same resolver.
    static ExperimentFilePath NewUniqueFilePath(std::string path) {
        return ExperimentFilePath(Tags::UniqueFilePath, std::move(path));
    }

    Tags Tag() const noexcept { return tag_; }
    bool IsWritableFilePath() const noexcept { return tag_ == Tags::WritableFilePath; }
    bool IsUniqueFilePath() const noexcept { return tag_ == Tags::UniqueFilePath; }
    const std::string& Path() const noexcept { return path_; }

    // Same case and ordinally equal texts; every writable path comes before
    // every unique one, texts of one case in ordinal order.
    friend bool operator==(const ExperimentFilePath&, const ExperimentFilePath&) = default;
    friend std::strong_ordering operator<=>(const ExperimentFilePath& a,
                                            const ExperimentFilePath& b) noexcept {
        if (auto c = a.tag_ <=> b.tag_; c != 0) return c;
        const int r = a.path_.compare(b.path_);
        return r < 0 ? std::strong_ordering::less
                     : (r > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

private:
    ExperimentFilePath(Tags tag, std::string path) : tag_(tag), path_(std::move(path)) {}

    Tags tag_;
    std::string path_;
};

// A function of a directory and a path to the full path.
using ExperimentFilePathResolver =
    std::function<std::string(const std::string& directory, const ExperimentFilePath& path)>;

namespace ExperimentFilePathModule {

// A new resolver with its own set of reserved paths and its own lock.
//
// A writable path is the directory combined with the path.  A unique path
// p gives the file name of p without its extension (its folders dropped),
// then that name followed by "(2)", "(3)" and so on, each with the extension
// of p appended, inside the directory: the first that names no existing file
// or directory and that this resolver has not handed out before.  So
// "experiment" gives experiment, experiment(2), ...; "table.csv" gives
// table.csv, table(2).csv, ...
ExperimentFilePathResolver Resolve();

}  // namespace ExperimentFilePathModule
}  // namespace Simulation::Zelmora::Experiments
