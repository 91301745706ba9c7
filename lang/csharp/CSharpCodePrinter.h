#pragma once
// Prints the code model as C# source in one fixed form: the tool header,
// four spaces a level, opening braces at the end of the line, "else {" on
// a line of its own, a blank line (holding the indentation) before every
// member, members grouped as fields, constructors, properties, methods;
// every binary operation in parentheses, and a binary operation with a
// binary operand continued on a new line before its operator, three levels
// further in (once per outermost such operation).  Lines end in CR LF;
// numbers use the invariant form.  Identifiers are checked (ASCII letters,
// digits and "_", not starting with a digit; keywords get "@"), and a name
// that is no identifier fails with ArgumentException, so that no name can
// change the program; strings are escaped.  An expression nested more than
// 1000 levels deep is refused with NotSupportedException.
#include <string>

#include "lang/csharp/CodeModel.h"

namespace Corvanta::Lang::CSharp {

class CSharpCodePrinter {
public:
    static std::string Print(const CodeCompileUnit& unit);
    static std::string Print(const CodeTypeDeclaration& type);
    // One expression, without a line end.
    static std::string Print(const CodeExpression& expression);
    // One statement, with its line end.
    static std::string Print(const CodeStatement& statement);
    static std::string PrintType(const CodeTypeReference& type);

    // A C# string literal of UTF-8 text: \\ \" \t \r \n \0 escaped, other
    // control and line-ending characters as \uXXXX, ill-formed bytes as
    // \uFFFD.
    static std::string QuoteString(std::string_view text);
    // The identifier as written ("@" before a keyword); ArgumentException
    // for a text that is no identifier.
    static std::string Identifier(std::string_view name);
    static bool IsIdentifier(std::string_view name) noexcept;
    // A dotted name of identifiers, such as a class name of an external
    // module.
    static bool IsQualifiedName(std::string_view name) noexcept;
};

}  // namespace Corvanta::Lang::CSharp
