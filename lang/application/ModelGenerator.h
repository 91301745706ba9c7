#pragma once
// The model class of a generated application: the model's parameters with
// their default values and the entry points that create the process object
// of the integration method a run asks for.  The parameters are collected
// once per generation; their positions are the indices by which the
// process classes read them.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "lang/computations/CompSystem.h"
#include "lang/csharp/CodeModel.h"

namespace Corvanta::Lang::Generators {

// The model parameters: pairs (initial unit, unit) in the order of the
// initialisation and parametrisation branches.
class ProcessParameterCollection {
public:
    using Pair = std::pair<Computations::CompUnit*, Computations::CompUnit*>;
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(pairs_.size()); }
    // Stores the pairs at index, index + 1, ... (the array grows as needed).
    void CopyTo(std::vector<Pair>& array, std::size_t index) const;
    std::vector<Pair>::const_iterator begin() const noexcept { return pairs_.begin(); }
    std::vector<Pair>::const_iterator end() const noexcept { return pairs_.end(); }

private:
    friend struct ModelParameters;
    std::vector<Pair> pairs_;
};

namespace ModelGenerator {

// The model class `name` of the domain.
CSharp::CodeTypeDeclarationPtr Generate(Computations::CompDomain& domain, const std::string& name,
                                        const ProcessParameterCollection& parameters);
CSharp::CodeTypeDeclarationPtr Generate(Computations::CompDomain& domain, const std::string& name);
// The heads of the branches of levels 1 and 2 (the owner for an initial
// twin) that the model counts, of scalar type, with a parameter value and a
// term expression.
ProcessParameterCollection GetParameters(Computations::CompDomain& domain);

}  // namespace ModelGenerator

}  // namespace Corvanta::Lang::Generators
