#pragma once
// The words by which the model text and the model XML tell the kinds of a
// specialized outflow apart.
#include <string>

#include "controls/sfm/FlowSpeciality.h"

namespace Corvanta::SFM::FlowModelExporter {

// "outflow", "overflow", "leakflow"; "unknownflow" for None and any other.
const std::string& ExportStatementKeyword(FlowSpeciality speciality);
// The name the model text gives a specialized rate's expression:
// "transit_time", "capacity", "decay_rate"; "unknown_parameter" otherwise.
const std::string& ExportExpressionAlias(FlowSpeciality speciality);
// The XML element of a specialized rate: "outflow", "overflow", "leakflow";
// "unknown-flow" otherwise.
const std::string& GetRateTag(FlowSpeciality speciality);
// The XML element around a specialized rate's value: "transit-time",
// "capacity", "decay-rate"; "unknown-parameter" otherwise.
const std::string& GetParameterTag(FlowSpeciality speciality);

}  // namespace Corvanta::SFM::FlowModelExporter
