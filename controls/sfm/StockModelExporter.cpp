/*
 * Turns a stock's registered flows, its type and its errors into model keywords, name lists and
 * messages. The exports read the lists of a FlowParameterChannel in their stored order and change
 * nothing in it. Outflows are sorted through a shared index from 0 to 3, which selects both the
 * list a name joins and the keyword in front of it. The outflow check for the compiled equations
 * stands apart: it returns the flows themselves and stops at the first error.
 */
#include "controls/sfm/StockModelExporter.h"

#include "basis/base/Errors.h"
#include "controls/sfm/FlowModelExporter.h"

namespace Corvanta::SFM {

const Base::StringTable& StockModelErrorConvert::Texts() {
    static const Base::StringTable table(
        "StockModelErrorConvert",
        {
            {"noneText", "OK", "OK"},
            {"ambiguousOutflowText", "Only one outflow is expected", "Ожидается только один отток"},
            {"ambiguousOverflowText", "Only one overflow is expected",
             "Ожидается только один переток"},
            {"ambiguousLeakflowText", "Only one leakage flow is expected",
             "Ожидается только один ток утечки"},
            {"unknownFlowText", "One of the outflows is not defined", "Один из оттоков неопределен"},
            {"underdefinedFlowText", "One of the outflows is underdefined",
             "Один из потоков недоопределен"},
            {"unknownStockText", "The stock element is not defined", "Элемент накопителя неопределен"},
            {"notSupportedStockText", "The stock element of this type is not supported",
             "Элемент накопителя заданного типа не поддерживается"},
            {"defaultText", "Some error has happened", "Произошла некоторая ошибка"},
        });
    return table;
}

const std::string& StockModelErrorConvert::ToString(StockModelError error) {
    // Set before the switch, so a value outside the enumeration keeps the key of the general text.
    const char* key = "defaultText";
    switch (error) {
        case StockModelError::None: key = "noneText"; break;
        case StockModelError::AmbiguousOutflow: key = "ambiguousOutflowText"; break;
        case StockModelError::AmbiguousOverflow: key = "ambiguousOverflowText"; break;
        case StockModelError::AmbiguousLeakflow: key = "ambiguousLeakflowText"; break;
        case StockModelError::UnknownFlow: key = "unknownFlowText"; break;
        case StockModelError::UnderdefinedFlow: key = "underdefinedFlowText"; break;
        case StockModelError::UnknownStock: key = "unknownStockText"; break;
        case StockModelError::NotSupportedStock: key = "notSupportedStockText"; break;
    }
    return Texts().Text(key);
}

// Each outflow goes into the slot of its speciality, and a filled slot means a duplicate. For
// example, ends with Outflow, LeakageFlow, Outflow fill two slots and then return
// AmbiguousOutflow, with the first two flows still in the result. Callers therefore have to look
// at Error before they rely on the slots.
StockModelOutflow StockModelOutflow::From(const FlowParameterChannel& channel) {
    StockModelOutflow result;
    const auto& outflows = channel.Outflows();
    for (int i = 0; i < outflows.Count(); ++i) {
        IFlowParameter& end = outflows.FlowAt(i);
        IFlowParentParameter* flow = end.ParameterParent();
        // Such an end is skipped before its speciality is looked at, so it cannot cause an
        // UnknownFlow error.
        if (flow == nullptr) continue;
        IFlowParentParameter** slot = nullptr;
        StockModelError ambiguity = StockModelError::None;
        switch (end.ParameterSpeciality()) {
            case FlowSpeciality::Outflow:
                slot = &result.Outflow;
                ambiguity = StockModelError::AmbiguousOutflow;
                break;
            case FlowSpeciality::Overflow:
                slot = &result.Overflow;
                ambiguity = StockModelError::AmbiguousOverflow;
                break;
            case FlowSpeciality::LeakageFlow:
                slot = &result.LeakageFlow;
                ambiguity = StockModelError::AmbiguousLeakflow;
                break;
            default:
                result.Error = StockModelError::UnknownFlow;
                return result;
        }
        if (*slot != nullptr) {
            result.Error = ambiguity;
            return result;
        }
        *slot = flow;
    }
    return result;
}

namespace StockModelExporter {

std::string FlowName(const Parameters::IParameter& parameter) {
    return Names::NamePath::ToString(parameter.ParameterName().get());
}

// The numbers double as positions in the keyword array and in the result of ExportOutflow, so all
// three have to change together.
int GetIndexBySpeciality(FlowSpeciality speciality) {
    switch (speciality) {
        case FlowSpeciality::Outflow: return 0;
        case FlowSpeciality::Overflow: return 1;
        case FlowSpeciality::LeakageFlow: return 2;
        default: return 3;
    }
}

const std::string& GetKeywordByIndex(int index) {
    static const std::array<std::string, 4> keywords{"outflow of ", "overflow of ", "leakflow of ",
                                                     "unknownflow of "};
    if (index < 0 || index > 3) {
        throw Base::InvalidOperationException("Invalid outflow list index: " + std::to_string(index));
    }
    return keywords[static_cast<std::size_t>(index)];
}

namespace {

// Names are appended with a separator only between them, so an empty first
// name must still count as present.
struct NameList {
    std::string Text;
    bool Any = false;
    void Add(const Parameters::IParameter& parameter) {
        if (Any) Text += ", ";
        Text += FlowName(parameter);
        Any = true;
    }
};

}  // namespace

std::optional<std::string> ExportInflow(const FlowParameterChannel& channel) {
    const auto& inflows = channel.Inflows();
    // No value, rather than an empty list, lets the caller leave the whole line out.
    if (inflows.Count() == 0) return std::nullopt;
    NameList names;
    for (const auto& p : inflows.Items()) names.Add(*p);
    return "inflow of " + names.Text + ";";
}

// With specialized ends a (Outflow), b (LeakageFlow) and c (Outflow), the result is "outflow of a,
// c;", none, "leakflow of b;", none. Unspecialized, the same ends give "outflow of a, b, c;" in
// the first place.
std::array<std::optional<std::string>, 4> ExportOutflow(const FlowParameterChannel& channel) {
    const auto& outflows = channel.Outflows();
    const bool specialized = outflows.IsSpecialized();
    std::array<NameList, 4> lists;
    for (int i = 0; i < outflows.Count(); ++i) {
        IFlowParameter& end = outflows.FlowAt(i);
        int index = specialized ? GetIndexBySpeciality(end.ParameterSpeciality()) : 0;
        lists[static_cast<std::size_t>(index)].Add(end);
    }
    std::array<std::optional<std::string>, 4> result;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Any is tested instead of the text, because a single end without a name gives an empty
        // text but still counts as a flow.
        if (lists[i].Any) result[i] = GetKeywordByIndex(static_cast<int>(i)) + lists[i].Text + ";";
    }
    return result;
}

// Inflows a and b, outflow c and the expression 100 give "integ (a + b - c, 100)"; without the
// inflows it is "integ (- c, 100)". The flag first runs across both loops, so the first outflow
// knows whether an inflow precedes it.
std::string ExportInteg(const FlowParameterChannel& channel, const std::string& expression) {
    std::string terms;
    bool first = true;
    for (const auto& p : channel.Inflows().Items()) {
        if (!first) terms += " + ";
        terms += FlowName(*p);
        first = false;
    }
    for (const auto& p : channel.Outflows().Items()) {
        terms += first ? "- " : " - ";
        terms += FlowName(*p);
        first = false;
    }
    // Still true when neither loop ran, and the integral then needs a term of its own.
    if (first) terms = "0";
    return "integ (" + terms + ", " + expression + ")";
}

const std::string& GetModelTag(StockType type) {
    // These spellings are not the stored ones of StockTypeConverter: the same type is "Conveyer"
    // there and "conveyor" here.
    static const std::array<std::string, 4> tags{"reservoir", "conveyor", "queue", "oven"};
    switch (type) {
        case StockType::Reservoir: return tags[0];
        case StockType::Conveyer: return tags[1];
        case StockType::Queue: return tags[2];
        case StockType::Oven: return tags[3];
    }
    throw Base::InvalidOperationException("Invalid stock type: " +
                                          std::to_string(static_cast<int>(type)));
}

Variables::VariableType GetVariableType(StockType type) {
    switch (type) {
        case StockType::Reservoir: return Variables::VariableType::Integral;
        case StockType::Conveyer: return Variables::VariableType::Conveyer;
        case StockType::Queue: return Variables::VariableType::Queue;
        case StockType::Oven: return Variables::VariableType::Oven;
    }
    throw Base::InvalidOperationException("Invalid stock type: " +
                                          std::to_string(static_cast<int>(type)));
}

// Delegating keeps an outflow's element the same as the tag FlowModelExporter gives a rate of that
// speciality.
const std::string& GetOutflowTag(FlowSpeciality speciality) {
    return FlowModelExporter::GetRateTag(speciality);
}

}  // namespace StockModelExporter

}  // namespace Corvanta::SFM
