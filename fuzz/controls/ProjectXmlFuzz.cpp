// libFuzzer target of the project document: any input is loaded into a
// plain project over a solution that does nothing.  Bad input must end in
// one of the system's errors; an accepted document must save, load into a
// second project and save again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "basis/base/Errors.h"
#include "controls/project/Project.h"

namespace {

using namespace Corvanta;
using namespace Corvanta::Projects;

class FuzzSolution : public ISolutionPort {
public:
    class Completion : public ICompletion {
    public:
        void SetComplete() override {}
        void UnsetComplete() override {}
    };
    Names::INameSpace* ProjectNameSpace() const override { return nullptr; }
    std::shared_ptr<ICompletion> VariableSpaceOf(Diagrams::Graphs::Graph&) override {
        return nullptr;
    }
    ICompletion& VariableSystem() override { return system_; }
    Tasks::TaskServer& TaskServer() override { return tasks_; }
    void SetBuiltIn(std::string_view, double) override {}
    void SetBuiltIn(std::string_view, std::int32_t) override {}

private:
    Completion system_;
    Tasks::TaskServer tasks_;
};

std::shared_ptr<Project> MakeProject() {
    auto solution = std::make_shared<FuzzSolution>();
    return Project::Create([solution](Project&) { return solution; },
                           std::make_shared<GraphBuilder>());
}

std::string Saved(Project& project) {
    std::ostringstream out;
    project.SaveXml(out);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto project = MakeProject();
    try {
        std::istringstream in(text);
        project->LoadXml(in);
    } catch (const Base::Exception&) {
        return 0;
    }
    const std::string first = Saved(*project);
    auto again = MakeProject();
    std::istringstream in(first);
    again->LoadXml(in);
    if (Saved(*again) != first) std::abort();
    return 0;
}
