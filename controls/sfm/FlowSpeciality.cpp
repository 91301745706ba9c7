/*
 * Maps flow specialities to their stored texts and back through two hand-written lists that must
 * stay inverse, so a new speciality needs an entry in both.
 */
#include "controls/sfm/FlowSpeciality.h"

#include "basis/base/Errors.h"

namespace Corvanta::SFM {

std::string FlowSpecialityConverter::ToString(FlowSpeciality speciality) {
    switch (speciality) {
        case FlowSpeciality::None: return "None";
        case FlowSpeciality::Outflow: return "Outflow";
        case FlowSpeciality::Overflow: return "Overflow";
        case FlowSpeciality::LeakageFlow: return "LeakageFlow";
    }
    // Reached only by a number outside the enumerators, such as a cast 4, because each case above
    // returns.
    throw Base::InvalidOperationException();
}

FlowSpeciality FlowSpecialityConverter::FromString(std::string_view text) {
    if (text == "None") return FlowSpeciality::None;
    if (text == "Outflow") return FlowSpeciality::Outflow;
    if (text == "Overflow") return FlowSpeciality::Overflow;
    if (text == "LeakageFlow") return FlowSpeciality::LeakageFlow;
    throw Base::InvalidOperationException("Invalid flow speciality: " + std::string(text));
}

}  // namespace Corvanta::SFM
