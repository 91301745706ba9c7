#pragma once
// A small code model of C# source: type references, expressions,
// statements, type members, types, namespaces and compile units, printed by
// CSharpCodePrinter.  Expressions and type references are immutable values
// or shared immutable nodes; statements and declarations are heap nodes
// whose lists the generators fill after creating them, so a pointer to a
// statement list (the body of a loop, say) stays valid while others grow.
// Names that reach the printed text as identifiers are checked there: only
// snippets are written as they are.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta::Lang::CSharp {

// A type by its full name ("System.Double", "Corvanta.Lang.Simulations.Ref"),
// with generic arguments, or an array (nested arrays for jagged ones).
class CodeTypeReference {
public:
    CodeTypeReference() = default;
    explicit CodeTypeReference(std::string fullName, std::vector<CodeTypeReference> arguments = {});
    static CodeTypeReference Array(const CodeTypeReference& element);

    static CodeTypeReference Void() { return CodeTypeReference("System.Void"); }
    static CodeTypeReference Object() { return CodeTypeReference("System.Object"); }
    static CodeTypeReference Boolean() { return CodeTypeReference("System.Boolean"); }
    static CodeTypeReference Int32() { return CodeTypeReference("System.Int32"); }
    static CodeTypeReference Int64() { return CodeTypeReference("System.Int64"); }
    static CodeTypeReference Double() { return CodeTypeReference("System.Double"); }
    static CodeTypeReference String() { return CodeTypeReference("System.String"); }

    const std::string& BaseType() const noexcept { return base_; }
    const std::vector<CodeTypeReference>& TypeArguments() const noexcept { return arguments_; }
    // The number of array levels: 0 for no array, 2 for T[][].
    std::int32_t ArrayDepth() const noexcept { return arrayDepth_; }
    // The type of one element (one array level less).
    CodeTypeReference ArrayElementType() const;
    bool IsVoid() const noexcept { return arrayDepth_ == 0 && base_ == "System.Void"; }

private:
    std::string base_;
    std::vector<CodeTypeReference> arguments_;
    std::int32_t arrayDepth_ = 0;
};

enum class CodeBinaryOperator : std::uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    Modulus,
    Assign,
    IdentityInequality,
    IdentityEquality,
    ValueEquality,
    BitwiseOr,
    BitwiseAnd,
    BooleanOr,
    BooleanAnd,
    LessThan,
    LessThanOrEqual,
    GreaterThan,
    GreaterThanOrEqual,
};

enum class CodeExpressionKind : std::uint8_t {
    Null,
    Boolean,
    Int32,
    Int64,
    Double,
    String,
    Snippet,
    This,
    Variable,
    Argument,
    FieldReference,
    PropertyReference,
    MethodInvoke,
    ObjectCreate,
    ArrayCreate,
    ArrayIndexer,
    Cast,
    Binary,
    TypeReference,
    TypeOf,
    DefaultValue,
    Unchecked,
};

class CodeExpression;
using CodeExpressionPtr = std::shared_ptr<const CodeExpression>;
using CodeExpressionList = std::vector<CodeExpressionPtr>;

class CodeExpression {
public:
    static CodeExpressionPtr Null();
    static CodeExpressionPtr Bool(bool value);
    static CodeExpressionPtr Int(std::int32_t value);
    static CodeExpressionPtr Long(std::int64_t value);
    static CodeExpressionPtr Double(double value);
    static CodeExpressionPtr String(std::string value);
    // Code written as it is.
    static CodeExpressionPtr Snippet(std::string text);
    static CodeExpressionPtr This();
    static CodeExpressionPtr Variable(std::string name);
    static CodeExpressionPtr Argument(std::string name);
    // target.name; a null target gives the name alone.
    static CodeExpressionPtr Field(CodeExpressionPtr target, std::string name);
    static CodeExpressionPtr Property(CodeExpressionPtr target, std::string name);
    static CodeExpressionPtr Invoke(CodeExpressionPtr target, std::string method,
                                    CodeExpressionList arguments,
                                    std::vector<CodeTypeReference> typeArguments = {});
    static CodeExpressionPtr New(CodeTypeReference type, CodeExpressionList arguments);
    // new T[size] (T may be an array type: new T[size][]).
    static CodeExpressionPtr NewArray(CodeTypeReference elementType, CodeExpressionPtr size);
    // new T[] { items }.
    static CodeExpressionPtr NewArray(CodeTypeReference elementType, CodeExpressionList items);
    static CodeExpressionPtr Index(CodeExpressionPtr target, CodeExpressionList indices);
    static CodeExpressionPtr Cast(CodeTypeReference type, CodeExpressionPtr value);
    static CodeExpressionPtr Binary(CodeExpressionPtr left, CodeBinaryOperator op,
                                    CodeExpressionPtr right);
    static CodeExpressionPtr Type(CodeTypeReference type);
    static CodeExpressionPtr TypeOf(CodeTypeReference type);
    static CodeExpressionPtr Default(CodeTypeReference type);
    // unchecked(value): integer arithmetic that wraps, also where the value
    // is a constant expression that C# would otherwise refuse to overflow.
    static CodeExpressionPtr Unchecked(CodeExpressionPtr value);

    CodeExpressionKind Kind() const noexcept { return kind_; }
    bool BoolValue() const noexcept { return integer_ != 0; }
    std::int64_t IntegerValue() const noexcept { return integer_; }
    double DoubleValue() const noexcept { return double_; }
    // The string value, snippet text, or name of the reference or method.
    const std::string& Text() const noexcept;
    const CodeTypeReference& TypeRef() const noexcept;
    const std::vector<CodeTypeReference>& TypeArguments() const noexcept;
    // The target, the cast, unchecked or array-size operand, or the left operand.
    const CodeExpressionPtr& Target() const noexcept { return first_; }
    const CodeExpressionPtr& Right() const noexcept { return second_; }
    CodeBinaryOperator Operator() const noexcept { return op_; }
    // Arguments, indices or array items.
    const CodeExpressionList& Items() const noexcept { return items_; }

    // Internal: use the makers above.
    explicit CodeExpression(CodeExpressionKind kind) : kind_(kind) {}
    // Takes long chains (a fold over many operands) apart without recursion.
    ~CodeExpression();
    CodeExpression(const CodeExpression&) = delete;
    CodeExpression& operator=(const CodeExpression&) = delete;

private:
    // Names and types, which most nodes (numbers, operators, indexers) do
    // not have: kept apart, so that a node of a large generated text is small.
    struct Named {
        std::string text;
        CodeTypeReference type;
        std::vector<CodeTypeReference> typeArguments;
    };
    Named& Own();

    CodeExpressionKind kind_;
    CodeBinaryOperator op_ = CodeBinaryOperator::Add;
    std::int64_t integer_ = 0;
    double double_ = 0.0;
    std::unique_ptr<Named> named_;
    CodeExpressionPtr first_, second_;
    CodeExpressionList items_;
};

enum class CodeStatementKind : std::uint8_t {
    Expression,
    Assign,
    VariableDeclaration,
    Condition,
    Iteration,
    Return,
    Throw,
    Comment,
    Snippet,
};

class CodeStatement;
using CodeStatementPtr = std::shared_ptr<CodeStatement>;
using CodeStatementList = std::vector<CodeStatementPtr>;

class CodeStatement {
public:
    static CodeStatementPtr Expression(CodeExpressionPtr expression);
    static CodeStatementPtr Assign(CodeExpressionPtr left, CodeExpressionPtr right);
    static CodeStatementPtr Declare(CodeTypeReference type, std::string name,
                                    CodeExpressionPtr init = nullptr);
    static CodeStatementPtr If(CodeExpressionPtr condition, CodeStatementList thenStatements = {},
                               CodeStatementList elseStatements = {});
    // for (init; test; increment) { body }
    static CodeStatementPtr For(CodeStatementPtr init, CodeExpressionPtr test,
                                CodeStatementPtr increment, CodeStatementList body = {});
    static CodeStatementPtr Return(CodeExpressionPtr value = nullptr);
    static CodeStatementPtr Throw(CodeExpressionPtr exception);
    static CodeStatementPtr Comment(std::string text);
    // A line written as it is; the empty snippet is the empty statement, a
    // line of the current indentation only.
    static CodeStatementPtr Snippet(std::string text);
    static CodeStatementPtr Empty() { return Snippet(std::string()); }

    CodeStatementKind Kind() const noexcept { return kind_; }
    // The expression, the assigned target, the condition or the loop test.
    const CodeExpressionPtr& First() const noexcept { return first_; }
    // The assigned value or the declaration's initial value.
    const CodeExpressionPtr& Second() const noexcept { return second_; }
    const CodeTypeReference& TypeRef() const noexcept;
    // The variable name, comment or snippet text.
    const std::string& Text() const noexcept;
    const CodeStatementPtr& Init() const noexcept { return init_; }
    const CodeStatementPtr& Increment() const noexcept { return increment_; }
    // The then-branch of a condition, the body of a loop.
    CodeStatementList& Statements() noexcept { return statements_; }
    const CodeStatementList& Statements() const noexcept { return statements_; }
    CodeStatementList& ElseStatements() noexcept { return else_; }
    const CodeStatementList& ElseStatements() const noexcept { return else_; }

    explicit CodeStatement(CodeStatementKind kind) : kind_(kind) {}

private:
    // The declared type and name, comment or snippet text, kept apart as in
    // an expression.
    struct Named {
        CodeTypeReference type;
        std::string text;
    };
    Named& Own();

    CodeStatementKind kind_;
    CodeExpressionPtr first_, second_;
    std::unique_ptr<Named> named_;
    CodeStatementPtr init_, increment_;
    CodeStatementList statements_, else_;
};

enum class CodeAccess : std::uint8_t { Public, Private, Protected, Internal };
enum class CodeScope : std::uint8_t { Final, Static, Override, Abstract };
enum class CodeMemberKind : std::uint8_t { Field, Constructor, Property, Method };

struct CodeParameter {
    CodeTypeReference type;
    std::string name;
};

class CodeTypeMember;
using CodeTypeMemberPtr = std::shared_ptr<CodeTypeMember>;

class CodeTypeMember {
public:
    static CodeTypeMemberPtr Field(CodeAccess access, CodeTypeReference type, std::string name,
                                   CodeExpressionPtr init = nullptr);
    static CodeTypeMemberPtr Constructor(CodeAccess access,
                                         std::vector<CodeParameter> parameters = {});
    static CodeTypeMemberPtr Property(CodeAccess access, CodeTypeReference type, std::string name,
                                      bool hasGet, bool hasSet);
    static CodeTypeMemberPtr Method(CodeAccess access, CodeTypeReference returnType,
                                    std::string name, std::vector<CodeParameter> parameters = {});

    CodeMemberKind Kind() const noexcept { return kind_; }
    CodeAccess Access() const noexcept { return access_; }
    CodeScope Scope() const noexcept { return scope_; }
    void SetScope(CodeScope scope) noexcept { scope_ = scope; }
    const std::string& Name() const noexcept { return name_; }
    // The field, property or return type.
    const CodeTypeReference& TypeRef() const noexcept { return type_; }
    const CodeExpressionPtr& InitExpression() const noexcept { return init_; }
    const std::vector<CodeParameter>& Parameters() const noexcept { return parameters_; }
    // The body of a method or constructor, the getter of a property.
    CodeStatementList& Statements() noexcept { return statements_; }
    const CodeStatementList& Statements() const noexcept { return statements_; }
    CodeStatementList& SetStatements() noexcept { return set_; }
    const CodeStatementList& SetStatements() const noexcept { return set_; }
    bool HasGet() const noexcept { return hasGet_; }
    bool HasSet() const noexcept { return hasSet_; }
    // The arguments of the base constructor call of a constructor.
    CodeExpressionList& BaseConstructorArgs() noexcept { return baseArgs_; }
    const CodeExpressionList& BaseConstructorArgs() const noexcept { return baseArgs_; }

    CodeTypeMember(CodeMemberKind kind, CodeAccess access) : kind_(kind), access_(access) {}

private:
    CodeMemberKind kind_;
    CodeAccess access_;
    CodeScope scope_ = CodeScope::Final;
    bool hasGet_ = false, hasSet_ = false;
    std::string name_;
    CodeTypeReference type_;
    CodeExpressionPtr init_;
    std::vector<CodeParameter> parameters_;
    CodeStatementList statements_, set_;
    CodeExpressionList baseArgs_;
};

using CodeTypeMemberList = std::vector<CodeTypeMemberPtr>;

// A class.
class CodeTypeDeclaration {
public:
    CodeTypeDeclaration(std::string name, CodeAccess access = CodeAccess::Public)
        : name_(std::move(name)), access_(access) {}
    const std::string& Name() const noexcept { return name_; }
    CodeAccess Access() const noexcept { return access_; }
    std::vector<CodeTypeReference>& BaseTypes() noexcept { return bases_; }
    const std::vector<CodeTypeReference>& BaseTypes() const noexcept { return bases_; }
    CodeTypeMemberList& Members() noexcept { return members_; }
    const CodeTypeMemberList& Members() const noexcept { return members_; }

private:
    std::string name_;
    CodeAccess access_;
    std::vector<CodeTypeReference> bases_;
    CodeTypeMemberList members_;
};

using CodeTypeDeclarationPtr = std::shared_ptr<CodeTypeDeclaration>;

class CodeNamespace {
public:
    explicit CodeNamespace(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const noexcept { return name_; }
    std::vector<CodeTypeDeclarationPtr>& Types() noexcept { return types_; }
    const std::vector<CodeTypeDeclarationPtr>& Types() const noexcept { return types_; }

private:
    std::string name_;
    std::vector<CodeTypeDeclarationPtr> types_;
};

using CodeNamespacePtr = std::shared_ptr<CodeNamespace>;

class CodeCompileUnit {
public:
    std::vector<CodeNamespacePtr>& Namespaces() noexcept { return namespaces_; }
    const std::vector<CodeNamespacePtr>& Namespaces() const noexcept { return namespaces_; }

private:
    std::vector<CodeNamespacePtr> namespaces_;
};

}  // namespace Corvanta::Lang::CSharp
