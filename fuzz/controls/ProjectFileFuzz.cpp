// libFuzzer target of the project file: any input is taken as the bytes of
// a file and goes the whole way of an open up to the staged project
// (decompression within the limits, the element count, the parse into a
// plain project over a solution that does nothing).  Bad input must end in
// one of the system's errors; an accepted file must save, pack, open and
// save again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "basis/base/Errors.h"
#include "controls/project/ProjectReading.h"

namespace {

using namespace Corvanta;
using namespace Corvanta::Projects;

// Smaller than a real open's, so that a run stays fast.
ReadLimits Limits() {
    ReadLimits limits;
    limits.MaxBytes = std::uint64_t{16} << 20;
    limits.MaxElements = 200'000;
    return limits;
}

std::string Saved(Project& project) {
    std::ostringstream out;
    project.SaveXml(out);
    return std::move(out).str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<Project> staged;
    try {
        staged = ProjectReading::Stage(ProjectReading::Unpack(file, Limits()));
    } catch (const Base::Exception&) {
        return 0;
    }
    const std::string first = Saved(*staged);
    staged->Dispose();
    auto again = ProjectReading::Stage(ProjectReading::Unpack(ProjectArchive::Compress(first), Limits()));
    if (Saved(*again) != first) std::abort();
    again->Dispose();
    return 0;
}
