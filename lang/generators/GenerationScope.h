#pragma once
// One export of a model.  What does not change while a model is generated
// (the item statements of a literal vector) is built once per export and
// shared by every method class that contains it; outside an export every
// request builds afresh.
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta::Lang::Generators {

class GenerationScope {
public:
    GenerationScope();
    ~GenerationScope();
    GenerationScope(const GenerationScope&) = delete;
    GenerationScope& operator=(const GenerationScope&) = delete;

    // The export in progress on this thread; 0 outside every export.
    static std::uint64_t Current() noexcept;
    // Keeps what was built for the export in progress until it ends (what
    // the generated code needs of it, the code keeps itself); nothing
    // outside an export.
    static void Keep(std::shared_ptr<const void> built);

private:
    std::uint64_t previous_;
    GenerationScope* outer_;
    std::vector<std::shared_ptr<const void>> kept_;
};

}  // namespace Corvanta::Lang::Generators
