#pragma once
// The pieces of a variable's entry in the model text (the textual form of a
// model shown in the equations view and exported as text): its description
// comment, its attribute line and its expression.  The node kinds' model
// objects assemble the entry from them.
#include <optional>
#include <string>
#include <string_view>

#include "basis/data/IEquationNode.h"

namespace Corvanta::Data::VariableModelExporter {

// None for an empty text.  Inside the text every "*/" becomes "* /" and then
// every "/*" becomes "/ *", so that the comment cannot end early; the result
// is "/* " text " */" when it is at most 64 UTF-16 units long, else
// "/*\r\n" text "\r\n*/".
std::optional<std::string> ExportDescription(std::string_view text);

// The model attribute of the node's lookup table; none without a table or
// when every setting of the table is the default.
std::optional<std::string> ExportAttribute(const IEquationNode& node);

// The node's expression (GetExpressionBase), after a lookup table that is not
// empty as the table's text followed by " (" expression ")".
std::string ExportExpression(const IEquationNode& node);
// The same with the table's short text.
std::string ExportShortExpression(const IEquationNode& node);

// "?" for an empty expression, else WithAttributeNewLine of it.
std::string GetExpressionBase(std::string_view text);

// A text that starts with an attribute ("[<") becomes "\n" followed by its
// lines (split at "\r\n" and "\n", empty lines kept), each indented by two
// blanks and joined by "\n", so that the attribute starts on a line of its
// own below the equation's left side; any other text is returned as it is.
std::string WithAttributeNewLine(std::string_view text);

}  // namespace Corvanta::Data::VariableModelExporter
