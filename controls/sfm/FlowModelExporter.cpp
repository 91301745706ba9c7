/*
 * Maps a FlowSpeciality to a fixed word in four vocabularies: each function holds its own row of
 * words and lets Pick choose the column, so a new speciality needs a new case in Pick and a new
 * entry in every row.
 */
#include "controls/sfm/FlowModelExporter.h"

#include <array>

namespace Corvanta::SFM::FlowModelExporter {

namespace {

// Outflow, Overflow, LeakageFlow, then every other value.
using Row = std::array<std::string, 4>;

const std::string& Pick(const Row& row, FlowSpeciality speciality) {
    switch (speciality) {
        case FlowSpeciality::Outflow: return row[0];
        case FlowSpeciality::Overflow: return row[1];
        case FlowSpeciality::LeakageFlow: return row[2];
        default: return row[3];
    }
}

}  // namespace

const std::string& ExportStatementKeyword(FlowSpeciality speciality) {
    // The row is a function-local static, built on the first call and kept until the program ends,
    // which is what allows a reference into it to be returned.
    static const Row row{"outflow", "overflow", "leakflow", "unknownflow"};
    return Pick(row, speciality);
}

const std::string& ExportExpressionAlias(FlowSpeciality speciality) {
    static const Row row{"transit_time", "capacity", "decay_rate", "unknown_parameter"};
    return Pick(row, speciality);
}

const std::string& GetRateTag(FlowSpeciality speciality) {
    static const Row row{"outflow", "overflow", "leakflow", "unknown-flow"};
    return Pick(row, speciality);
}

const std::string& GetParameterTag(FlowSpeciality speciality) {
    static const Row row{"transit-time", "capacity", "decay-rate", "unknown-parameter"};
    return Pick(row, speciality);
}

}  // namespace Corvanta::SFM::FlowModelExporter
