#pragma once
// What a stock is as model text: the keywords of its type, the lists of its
// flows, its integral, the check of its outflows for the conveyor-like
// equations and the texts of its model errors.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "basis/base/StringTable.h"
#include "basis/variables/VariableConverters.h"
#include "controls/sfm/FlowParameterChannel.h"
#include "controls/sfm/StockLayer.h"

namespace Corvanta::SFM {

// Why a stock has no compiled term.
enum class StockModelError : std::int32_t {
    None = 0,
    AmbiguousOutflow = 1,
    AmbiguousOverflow = 2,
    AmbiguousLeakflow = 3,
    UnknownFlow = 4,
    UnderdefinedFlow = 5,
    UnknownStock = 6,
    NotSupportedStock = 7,
};

class StockModelErrorConvert {
public:
    // The error's text in the user-interface culture; any other value gives
    // the general text.
    static const std::string& ToString(StockModelError error);
    // "noneText" ... "notSupportedStockText", "defaultText".
    static const Base::StringTable& Texts();
};

// The specialized outflows of a stock: the first flow of each speciality,
// or null, and the first problem met.
struct StockModelOutflow {
    IFlowParentParameter* Outflow = nullptr;
    IFlowParentParameter* Overflow = nullptr;
    IFlowParentParameter* LeakageFlow = nullptr;
    StockModelError Error = StockModelError::None;

    // Walks the outflows in list order, passing over an end that belongs to
    // no flow, and stops at a second flow of one speciality or at a flow
    // without speciality.
    static StockModelOutflow From(const FlowParameterChannel& channel);
};

namespace StockModelExporter {

// The name of a flow end: the dotted path of its rate, or "" without one.
std::string FlowName(const Parameters::IParameter& parameter);

// Outflow 0, Overflow 1, LeakageFlow 2, any other 3.
int GetIndexBySpeciality(FlowSpeciality speciality);
// "outflow of ", "overflow of ", "leakflow of ", "unknownflow of "; any
// other index is an invalid-operation error.
const std::string& GetKeywordByIndex(int index);

// "inflow of " the names joined by ", " and ";", or none without inflows.
std::optional<std::string> ExportInflow(const FlowParameterChannel& channel);
// The outflow, overflow, leakflow and unknown-flow lists, each none when
// empty.  A list that is not specialized puts every outflow in the first.
std::array<std::optional<std::string>, 4> ExportOutflow(const FlowParameterChannel& channel);
// "integ (" the inflows joined by " + ", each outflow after " - " ("- " for
// the first when there is no inflow), "0" without flows, ", " the equation
// text as it is, ")".
std::string ExportInteg(const FlowParameterChannel& channel, const std::string& expression);

// The model keyword and XML element of a stock type: "reservoir",
// "conveyor", "queue", "oven"; any other type is an invalid-operation error.
const std::string& GetModelTag(StockType type);
// The variable type of a stock type; any other type is an invalid-operation
// error.
Variables::VariableType GetVariableType(StockType type);
// The XML element of an outflow in a stock's "outflows": "outflow",
// "overflow", "leakflow"; "unknown-flow" otherwise.
const std::string& GetOutflowTag(FlowSpeciality speciality);

}  // namespace StockModelExporter

}  // namespace Corvanta::SFM
