#pragma once
// The format provider through which renderers receive both a culture (for
// numbers) and the English descriptions of the result identifiers.
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "basis/base/FormatProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultId.h"

namespace Simulation::Zelmora::Results {

class ResultFormatInfo final : public Corvanta::Base::IFormatProvider {
public:
    // `provider` is the culture to wrap; it must not be null.
    explicit ResultFormatInfo(std::shared_ptr<const Corvanta::Base::IFormatProvider> provider);

    // This object for ResultId and ResultTypeId; otherwise whatever the
    // wrapped provider gives for `formatType`.
    const Corvanta::Base::IFormatProvider* GetFormat(
        const std::type_info& formatType) const override;

    // The fixed English description of a fixed identifier; the text that a
    // CustomResultId carries, if any.  The wrapped culture plays no part.
    std::optional<std::string> GetDescription(const ResultId& id) const;

private:
    std::shared_ptr<const Corvanta::Base::IFormatProvider> provider_;
};

}  // namespace Simulation::Zelmora::Results
