/*
 * Builds the text pieces of a model entry from an equation node. Both expression exports go
 * through Export, which gets the expression from GetExpressionBase and puts the table's text
 * before it when the table holds something. GetExpressionBase in turn hands a non-empty text to
 * WithAttributeNewLine. Nothing here keeps state between calls.
 */
#include "basis/data/VariableModelExporter.h"

#include <cstddef>

#include "basis/names/TextUnits.h"

namespace Corvanta::Data::VariableModelExporter {
namespace {

// The longest description kept on the line of its comment, in UTF-16 units.
constexpr std::size_t kOneLineDescription = 64;

// Scans left to right and never looks again at inserted text; from must not be empty, or at would
// stop advancing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(from, at)) != std::string_view::npos;
         at = found + from.size()) {
        out.append(text.substr(at, found - at));
        out.append(to);
    }
    out.append(text.substr(at));
    return out;
}

std::string Export(const IEquationNode& node, bool shortText) {
    std::string expression = GetExpressionBase(node.ExpressionText());
    const TablePtr table = node.LookupTable();
    if (!table || table->IsEmpty()) return expression;
    return (shortText ? table->ToShortString() : table->ToString()) + " (" + expression + ")";
}

}  // namespace

std::optional<std::string> ExportDescription(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::string safe = ReplaceAll(ReplaceAll(text, "*/", "* /"), "/*", "/ *");
    if (Names::ToUtf16(safe).size() <= kOneLineDescription) return "/* " + safe + " */";
    return "/*\r\n" + safe + "\r\n*/";
}

std::optional<std::string> ExportAttribute(const IEquationNode& node) {
    const TablePtr table = node.LookupTable();
    if (!table) return std::nullopt;
    return table->ToAttributeString();
}

std::string ExportExpression(const IEquationNode& node) {
    return Export(node, false);
}

std::string ExportShortExpression(const IEquationNode& node) {
    return Export(node, true);
}

std::string GetExpressionBase(std::string_view text) {
    if (text.empty()) return "?";
    return WithAttributeNewLine(text);
}

std::string WithAttributeNewLine(std::string_view text) {
    if (!text.starts_with("[<")) return std::string(text);
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // Only a '\r' before a found '\n' goes: "[<A>]\r\nx" gives "\n  [<A>]\n  x", while a '\r'
        // at the very end of the text stays.
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        out += "\n  ";
        out += line;
        if (end == std::string_view::npos) return out;
        at = end + 1;
    }
}

}  // namespace Corvanta::Data::VariableModelExporter
