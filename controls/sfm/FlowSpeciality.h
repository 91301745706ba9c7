#pragma once
// What an outflow of a stock is for: the stock's equation turns each kind of
// specialized outflow into an outflow block of its own.
#include <string>
#include <string_view>

namespace Corvanta::SFM {

enum class FlowSpeciality : int { None = 0, Outflow = 1, Overflow = 2, LeakageFlow = 3 };

// The channel of a stock that holds a flow: its inflows or its outflows.
enum class FlowParameterType : int { Inflow = 1, Outflow = 2 };

// The texts of the specialities, as the project file stores them: exactly
// the member names, compared ordinally.
class FlowSpecialityConverter {
public:
    // Any other value fails with an invalid-operation error.
    static std::string ToString(FlowSpeciality speciality);
    // Any other text fails with an invalid-operation error "Invalid flow
    // speciality: " followed by the text.
    static FlowSpeciality FromString(std::string_view text);
};

}  // namespace Corvanta::SFM
