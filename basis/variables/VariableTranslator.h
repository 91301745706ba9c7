#pragma once
// The computation domain and unit behind a sub-model or a variable's named
// item, for the run commands, the result system and the chart nodes; and
// the model's built-in constants.
#include <cstdint>
#include <string_view>

#include "basis/names/INamed.h"

namespace Corvanta::Lang::Computations {
class CompDomain;
class CompSystem;
class CompUnit;
}  // namespace Corvanta::Lang::Computations

namespace Corvanta::Variables {

class VariableSystem;

class VariableTranslator {
public:
    explicit VariableTranslator(VariableSystem& system) noexcept : system_(system) {}
    VariableSystem& System() const noexcept { return system_; }

    // The computation domain of the sub-model's registered domain, or null.
    Lang::Computations::CompDomain* ToCompDomain(const Names::INameDomain& domainKey) const;
    // The unit of the item's variable in the system, or null.
    Lang::Computations::CompUnit* ToCompUnit(Names::INamed& item) const;
    // With a null key as above; else the unit of the item's variable in that
    // sub-model's domain (null when the domain or the variable is missing).
    Lang::Computations::CompUnit* ToCompUnit(Names::INamed& item,
                                             const Names::INameDomain* domainKey) const;

private:
    VariableSystem& system_;
};

namespace VariableBuiltIns {
// Sets the built-in unit of that name ("starttime", "stoptime", "dt",
// "runCount") to a constant of the value; an unknown name is an argument
// error that names it.
void SetBuiltIn(Lang::Computations::CompSystem& system, std::string_view name, double value);
void SetBuiltIn(Lang::Computations::CompSystem& system, std::string_view name,
                std::int32_t value);
}  // namespace VariableBuiltIns

}  // namespace Corvanta::Variables
