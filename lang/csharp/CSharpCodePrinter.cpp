#include "lang/csharp/CSharpCodePrinter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Corvanta::Lang::CSharp {

namespace {

constexpr std::string_view kNewLine = "\r\n";

constexpr std::array<std::string_view, 77> kKeywords = {
    "abstract", "as",         "base",    "bool",     "break",     "byte",     "case",
    "catch",    "char",       "checked", "class",    "const",     "continue", "decimal",
    "default",  "delegate",   "do",      "double",   "else",      "enum",     "event",
    "explicit", "extern",     "false",   "finally",  "fixed",     "float",    "for",
    "foreach",  "goto",       "if",      "implicit", "in",        "int",      "interface",
    "internal", "is",         "lock",    "long",     "namespace", "new",      "null",
    "object",   "operator",   "out",     "override", "params",    "private",  "protected",
    "public",   "readonly",   "ref",     "return",   "sbyte",     "sealed",   "short",
    "sizeof",   "stackalloc", "static",  "string",   "struct",    "switch",   "this",
    "throw",    "true",       "try",     "typeof",   "uint",      "ulong",    "unchecked",
    "unsafe",   "ushort",     "using",   "virtual",  "void",      "volatile", "while"};

bool IsKeyword(std::string_view name) {
    return std::find(kKeywords.begin(), kKeywords.end(), name) != kKeywords.end();
}

// The primitive types print as their keywords.
std::string_view Keyword(std::string_view fullName) {
    static constexpr std::pair<std::string_view, std::string_view> kPrimitives[] = {
        {"System.Void", "void"},       {"System.Object", "object"}, {"System.Boolean", "bool"},
        {"System.Byte", "byte"},       {"System.SByte", "sbyte"},   {"System.Char", "char"},
        {"System.Decimal", "decimal"}, {"System.Double", "double"}, {"System.Single", "float"},
        {"System.Int16", "short"},     {"System.Int32", "int"},     {"System.Int64", "long"},
        {"System.UInt16", "ushort"},   {"System.UInt32", "uint"},   {"System.UInt64", "ulong"},
        {"System.String", "string"}};
    for (const auto& [name, keyword] : kPrimitives)
        if (name == fullName) return keyword;
    return {};
}

std::string_view OperatorText(CodeBinaryOperator op) {
    switch (op) {
        case CodeBinaryOperator::Add:
            return "+";
        case CodeBinaryOperator::Subtract:
            return "-";
        case CodeBinaryOperator::Multiply:
            return "*";
        case CodeBinaryOperator::Divide:
            return "/";
        case CodeBinaryOperator::Modulus:
            return "%";
        case CodeBinaryOperator::Assign:
            return "=";
        case CodeBinaryOperator::IdentityInequality:
            return "!=";
        case CodeBinaryOperator::IdentityEquality:
        case CodeBinaryOperator::ValueEquality:
            return "==";
        case CodeBinaryOperator::BitwiseOr:
            return "|";
        case CodeBinaryOperator::BitwiseAnd:
            return "&";
        case CodeBinaryOperator::BooleanOr:
            return "||";
        case CodeBinaryOperator::BooleanAnd:
            return "&&";
        case CodeBinaryOperator::LessThan:
            return "<";
        case CodeBinaryOperator::LessThanOrEqual:
            return "<=";
        case CodeBinaryOperator::GreaterThan:
            return ">";
        case CodeBinaryOperator::GreaterThanOrEqual:
            return ">=";
    }
    throw Base::ArgumentOutOfRangeException();
}

std::string_view AccessText(CodeAccess access) {
    switch (access) {
        case CodeAccess::Public:
            return "public ";
        case CodeAccess::Private:
            return "private ";
        case CodeAccess::Protected:
            return "protected ";
        case CodeAccess::Internal:
            return "internal ";
    }
    return "";
}

std::string_view ScopeText(CodeScope scope) {
    switch (scope) {
        case CodeScope::Final:
            return "";
        case CodeScope::Static:
            return "static ";
        case CodeScope::Override:
            return "override ";
        case CodeScope::Abstract:
            return "abstract ";
    }
    return "";
}

void AppendHex4(std::string& out, std::uint32_t unit) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
}

// Decodes one UTF-8 character at `i`; -1 for an ill-formed sequence (one
// byte is consumed).
std::int32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    std::int32_t cp = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return -1;
    }
    if (i + length > s.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += length;
    return cp;
}

// Writes lines with pending indentation: the indentation of a line is
// written with its first text, or by the line end of an empty line.
class Writer {
public:
    void Write(std::string_view text) {
        Indentation();
        out_ += text;
    }
    void WriteLine(std::string_view text = {}) {
        Write(text);
        out_ += kNewLine;
        pending_ = true;
    }
    int indent = 0;
    std::string Take() { return std::move(out_); }

private:
    void Indentation() {
        if (!pending_) return;
        out_.append(static_cast<std::size_t>(indent) * 4, ' ');
        pending_ = false;
    }
    std::string out_;
    bool pending_ = true;
};

class Printer {
public:
    Writer w;

    void CompileUnit(const CodeCompileUnit& unit) {
        w.WriteLine(
            "//------------------------------------------------------------------------------");
        w.WriteLine("// <auto-generated>");
        w.WriteLine("//     This code was generated by a tool.");
        w.WriteLine("//");
        w.WriteLine("//     Changes to this file may cause incorrect behavior and will be lost if");
        w.WriteLine("//     the code is regenerated.");
        w.WriteLine("// </auto-generated>");
        w.WriteLine(
            "//------------------------------------------------------------------------------");
        w.WriteLine();
        for (const auto& ns : unit.Namespaces()) Namespace(*ns);
    }

    void Namespace(const CodeNamespace& ns) {
        if (!CSharpCodePrinter::IsQualifiedName(ns.Name()))
            throw Base::ArgumentException("The namespace name is no C# name: " + ns.Name());
        w.WriteLine("namespace " + ns.Name() + " {");
        ++w.indent;
        w.WriteLine();
        for (const auto& type : ns.Types()) {
            w.WriteLine();
            Type(*type);
        }
        --w.indent;
        w.WriteLine("}");
    }

    void Type(const CodeTypeDeclaration& type) {
        std::string head(AccessText(type.Access()));
        head += "class " + CSharpCodePrinter::Identifier(type.Name());
        for (std::size_t i = 0; i < type.BaseTypes().size(); ++i) {
            head += i == 0 ? " : " : ", ";
            head += TypeText(type.BaseTypes()[i]);
        }
        w.WriteLine(head + " {");
        ++w.indent;
        for (const auto kind : {CodeMemberKind::Field, CodeMemberKind::Constructor,
                                CodeMemberKind::Property, CodeMemberKind::Method}) {
            for (const auto& member : type.Members()) {
                if (member->Kind() != kind) continue;
                w.WriteLine();
                Member(*member, type.Name());
            }
        }
        --w.indent;
        w.WriteLine("}");
    }

    void Member(const CodeTypeMember& m, const std::string& typeName) {
        std::string head(AccessText(m.Access()));
        if (m.Kind() != CodeMemberKind::Constructor) head += ScopeText(m.Scope());
        switch (m.Kind()) {
            case CodeMemberKind::Field:
                w.Write(head + TypeText(m.TypeRef()) + " " +
                        CSharpCodePrinter::Identifier(m.Name()));
                if (m.InitExpression()) {
                    w.Write(" = ");
                    Expression(*m.InitExpression());
                }
                w.WriteLine(";");
                return;
            case CodeMemberKind::Constructor:
                w.Write(head + CSharpCodePrinter::Identifier(typeName) + "(" +
                        ParameterText(m.Parameters()) + ")");
                if (!m.BaseConstructorArgs().empty()) {
                    w.WriteLine(" : ");
                    w.indent += 2;
                    w.Write("base(");
                    ExpressionList(m.BaseConstructorArgs());
                    w.Write(")");
                    w.indent -= 2;
                }
                Block(m.Statements());
                return;
            case CodeMemberKind::Property:
                w.WriteLine(head + TypeText(m.TypeRef()) + " " +
                            CSharpCodePrinter::Identifier(m.Name()) + " {");
                ++w.indent;
                if (m.HasGet()) {
                    w.Write("get");
                    Block(m.Statements());
                }
                if (m.HasSet()) {
                    w.Write("set");
                    Block(m.SetStatements());
                }
                --w.indent;
                w.WriteLine("}");
                return;
            case CodeMemberKind::Method:
                w.Write(head + TypeText(m.TypeRef()) + " " +
                        CSharpCodePrinter::Identifier(m.Name()) + "(" +
                        ParameterText(m.Parameters()) + ")");
                if (m.Scope() == CodeScope::Abstract) {
                    w.WriteLine(";");
                    return;
                }
                Block(m.Statements());
                return;
        }
    }

    // " {", the statements one level in, "}".
    void Block(const CodeStatementList& statements) {
        w.WriteLine(" {");
        ++w.indent;
        Statements(statements);
        --w.indent;
        w.WriteLine("}");
    }

    void Statements(const CodeStatementList& statements) {
        for (const auto& s : statements) Statement(*s);
    }

    // `inLoopHeader`: the init and increment of a for loop end without ";".
    void Statement(const CodeStatement& s, bool inLoopHeader = false) {
        const auto end = [&] {
            if (!inLoopHeader) w.WriteLine(";");
        };
        switch (s.Kind()) {
            case CodeStatementKind::Expression:
                Expression(*s.First());
                end();
                return;
            case CodeStatementKind::Assign:
                Expression(*s.First());
                w.Write(" = ");
                Expression(*s.Second());
                end();
                return;
            case CodeStatementKind::VariableDeclaration:
                w.Write(TypeText(s.TypeRef()) + " " + CSharpCodePrinter::Identifier(s.Text()));
                if (s.Second()) {
                    w.Write(" = ");
                    Expression(*s.Second());
                }
                end();
                return;
            case CodeStatementKind::Condition:
                w.Write("if (");
                Expression(*s.First());
                w.Write(")");
                w.WriteLine(" {");
                ++w.indent;
                Statements(s.Statements());
                --w.indent;
                if (!s.ElseStatements().empty()) {
                    w.WriteLine("}");
                    w.Write("else");
                    w.WriteLine(" {");
                    ++w.indent;
                    Statements(s.ElseStatements());
                    --w.indent;
                }
                w.WriteLine("}");
                return;
            case CodeStatementKind::Iteration:
                w.Write("for (");
                Statement(*s.Init(), true);
                w.Write("; ");
                Expression(*s.First());
                w.Write("; ");
                Statement(*s.Increment(), true);
                w.Write(")");
                Block(s.Statements());
                return;
            case CodeStatementKind::Return:
                w.Write("return");
                if (s.First()) {
                    w.Write(" ");
                    Expression(*s.First());
                }
                end();
                return;
            case CodeStatementKind::Throw:
                w.Write("throw");
                if (s.First()) {
                    w.Write(" ");
                    Expression(*s.First());
                }
                end();
                return;
            case CodeStatementKind::Comment:
                Comment(s.Text());
                return;
            case CodeStatementKind::Snippet:
                w.WriteLine(s.Text());
                return;
        }
    }

    // Every line of the text becomes a comment line of its own, whatever
    // character ends it, so that no text escapes the comment.
    void Comment(std::string_view text) {
        std::string line;
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t at = i;
            const auto cp = DecodeUtf8(text, i);
            if (cp == '\r' && i < text.size() && text[i] == '\n') continue;
            if (cp == '\n' || cp == '\r' || cp == 0x85 || cp == 0x2028 || cp == 0x2029) {
                w.WriteLine("// " + line);
                line.clear();
            } else {
                line.append(cp < 0 ? std::string_view("\xEF\xBF\xBD") : text.substr(at, i - at));
            }
        }
        w.WriteLine("// " + line);
    }

    void ExpressionList(const CodeExpressionList& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) w.Write(", ");
            Expression(*items[i]);
        }
    }

    // Printing recurses; an expression nested deeper than this (a fold over
    // thousands of operands) is refused instead of exhausting the stack.
    static constexpr int kMaxDepth = 1000;

    void Expression(const CodeExpression& e) {
        if (++depth_ > kMaxDepth)
            throw Base::NotSupportedException("The expression is nested too deeply to print.");
        ExpressionBody(e);
        --depth_;
    }

    void ExpressionBody(const CodeExpression& e) {
        using K = CodeExpressionKind;
        switch (e.Kind()) {
            case K::Null:
                w.Write("null");
                return;
            case K::Boolean:
                w.Write(e.BoolValue() ? "true" : "false");
                return;
            case K::Int32:
            case K::Int64:
                w.Write(Base::FormatInt(e.IntegerValue()));
                return;
            case K::Double: {
                const double d = e.DoubleValue();
                if (std::isnan(d)) {
                    w.Write("double.NaN");
                } else if (std::isinf(d)) {
                    w.Write(d > 0 ? "double.PositiveInfinity" : "double.NegativeInfinity");
                } else {
                    w.Write(Base::FormatDouble(d) + "D");
                }
                return;
            }
            case K::String:
                w.Write(CSharpCodePrinter::QuoteString(e.Text()));
                return;
            case K::Snippet:
                w.Write(e.Text());
                return;
            case K::This:
                w.Write("this");
                return;
            case K::Variable:
            case K::Argument:
                w.Write(CSharpCodePrinter::Identifier(e.Text()));
                return;
            case K::FieldReference:
            case K::PropertyReference:
                if (e.Target()) {
                    Expression(*e.Target());
                    w.Write(".");
                }
                w.Write(CSharpCodePrinter::Identifier(e.Text()));
                return;
            case K::MethodInvoke:
                if (e.Target()) {
                    const bool parenthesise = e.Target()->Kind() == K::Binary;
                    if (parenthesise) w.Write("(");
                    Expression(*e.Target());
                    if (parenthesise) w.Write(")");
                    w.Write(".");
                }
                w.Write(CSharpCodePrinter::Identifier(e.Text()));
                if (!e.TypeArguments().empty()) w.Write(TypeArgumentsText(e.TypeArguments()));
                w.Write("(");
                ExpressionList(e.Items());
                w.Write(")");
                return;
            case K::ObjectCreate:
                w.Write("new " + TypeText(e.TypeRef()) + "(");
                ExpressionList(e.Items());
                w.Write(")");
                return;
            case K::ArrayCreate:
                ArrayCreate(e);
                return;
            case K::ArrayIndexer:
                Expression(*e.Target());
                w.Write("[");
                ExpressionList(e.Items());
                w.Write("]");
                return;
            case K::Cast:
                w.Write("((" + TypeText(e.TypeRef()) + ")(");
                Expression(*e.Target());
                w.Write("))");
                return;
            case K::Binary:
                Binary(e);
                return;
            case K::TypeReference:
                w.Write(TypeText(e.TypeRef()));
                return;
            case K::TypeOf:
                w.Write("typeof(" + TypeText(e.TypeRef()) + ")");
                return;
            case K::DefaultValue:
                w.Write("default(" + TypeText(e.TypeRef()) + ")");
                return;
            case K::Unchecked:
                w.Write("unchecked(");
                Expression(*e.Target());
                w.Write(")");
                return;
        }
    }

    void ArrayCreate(const CodeExpression& e) {
        const auto& type = e.TypeRef();
        if (e.Target()) {
            CodeTypeReference base = type;
            while (base.ArrayDepth() > 0) base = base.ArrayElementType();
            w.Write("new " + TypeText(base) + "[");
            Expression(*e.Target());
            w.Write("]");
            for (std::int32_t i = 0; i < type.ArrayDepth(); ++i) w.Write("[]");
            return;
        }
        w.WriteLine("new " + TypeText(type) + "[] {");
        w.indent += 2;
        for (std::size_t i = 0; i < e.Items().size(); ++i) {
            if (i > 0) w.WriteLine(",");
            Expression(*e.Items()[i]);
        }
        w.indent -= 2;
        w.Write("}");
    }

    // A binary operation with a binary operand continues on a new line
    // before its operator; the outermost one moves the continuation three
    // levels in.
    // A chain of binary operations nested on the left (a fold over many
    // operands: a sum, a product) is walked along its left spine in a loop,
    // so that its length costs no depth; the text is what printing each
    // operation with its left operand inside would give.
    void Binary(const CodeExpression& e) {
        std::vector<const CodeExpression*> spine{&e};
        while (spine.back()->Target()->Kind() == CodeExpressionKind::Binary)
            spine.push_back(spine.back()->Target().get());
        for (std::size_t i = 0; i < spine.size(); ++i) w.Write("(");
        Expression(*spine.back()->Target());
        for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
            const CodeExpression& op = **it;
            bool indented = false;
            w.Write(" ");
            if (op.Target()->Kind() == CodeExpressionKind::Binary ||
                op.Right()->Kind() == CodeExpressionKind::Binary) {
                if (!inNestedBinary_) {
                    indented = true;
                    inNestedBinary_ = true;
                    w.indent += 3;
                }
                w.WriteLine();
            }
            w.Write(OperatorText(op.Operator()));
            w.Write(" ");
            Expression(*op.Right());
            w.Write(")");
            if (indented) {
                w.indent -= 3;
                inNestedBinary_ = false;
            }
        }
    }

    static std::string TypeArgumentsText(const std::vector<CodeTypeReference>& arguments) {
        std::string out = "<";
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (i > 0) out += ", ";
            out += TypeText(arguments[i]);
        }
        return out + ">";
    }

    static std::string TypeText(const CodeTypeReference& type) {
        std::string out;
        const auto keyword = Keyword(type.BaseType());
        if (!keyword.empty() && type.TypeArguments().empty()) {
            out = keyword;
        } else {
            if (!CSharpCodePrinter::IsQualifiedName(type.BaseType()))
                throw Base::ArgumentException("The type name is no C# name: " + type.BaseType());
            out = type.BaseType();
            if (!type.TypeArguments().empty()) out += TypeArgumentsText(type.TypeArguments());
        }
        for (std::int32_t i = 0; i < type.ArrayDepth(); ++i) out += "[]";
        return out;
    }

    static std::string ParameterText(const std::vector<CodeParameter>& parameters) {
        std::string out;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (i > 0) out += ", ";
            out += TypeText(parameters[i].type) + " " +
                   CSharpCodePrinter::Identifier(parameters[i].name);
        }
        return out;
    }

private:
    bool inNestedBinary_ = false;
    int depth_ = 0;
};

}  // namespace

std::string CSharpCodePrinter::Print(const CodeCompileUnit& unit) {
    Printer p;
    p.CompileUnit(unit);
    return p.w.Take();
}

std::string CSharpCodePrinter::Print(const CodeTypeDeclaration& type) {
    Printer p;
    p.Type(type);
    return p.w.Take();
}

std::string CSharpCodePrinter::Print(const CodeExpression& expression) {
    Printer p;
    p.Expression(expression);
    return p.w.Take();
}

std::string CSharpCodePrinter::Print(const CodeStatement& statement) {
    Printer p;
    p.Statement(statement);
    return p.w.Take();
}

std::string CSharpCodePrinter::PrintType(const CodeTypeReference& type) {
    return Printer::TypeText(type);
}

std::string CSharpCodePrinter::QuoteString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const auto cp = DecodeUtf8(text, i);
        switch (cp) {
            case '\\':
                out += "\\\\";
                continue;
            case '"':
                out += "\\\"";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case 0:
                out += "\\0";
                continue;
            default:
                break;
        }
        if (cp < 0) {
            AppendHex4(out, 0xFFFD);
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 ||
                   cp == 0x2029) {
            AppendHex4(out, static_cast<std::uint32_t>(cp));
        } else {
            out.append(text.substr(at, i - at));
        }
    }
    return out + "\"";
}

bool CSharpCodePrinter::IsIdentifier(std::string_view name) noexcept {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

bool CSharpCodePrinter::IsQualifiedName(std::string_view name) noexcept {
    if (name.empty()) return false;
    std::size_t start = 0;
    for (;;) {
        const auto dot = name.find('.', start);
        if (!IsIdentifier(name.substr(start, dot - start))) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

std::string CSharpCodePrinter::Identifier(std::string_view name) {
    if (!IsIdentifier(name))
        throw Base::ArgumentException("The name is no C# identifier: " + std::string(name));
    return IsKeyword(name) ? "@" + std::string(name) : std::string(name);
}

}  // namespace Corvanta::Lang::CSharp
