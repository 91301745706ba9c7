#include "lang/csharp/CodeModel.h"

#include <new>
#include <vector>

#include "basis/base/Errors.h"

namespace Corvanta::Lang::CSharp {

using K = CodeExpressionKind;

CodeTypeReference::CodeTypeReference(std::string fullName, std::vector<CodeTypeReference> arguments)
    : base_(std::move(fullName)), arguments_(std::move(arguments)) {}

CodeTypeReference CodeTypeReference::Array(const CodeTypeReference& element) {
    CodeTypeReference t = element;
    ++t.arrayDepth_;
    return t;
}

CodeTypeReference CodeTypeReference::ArrayElementType() const {
    CORVANTA_ASSERT(arrayDepth_ > 0);
    CodeTypeReference t = *this;
    --t.arrayDepth_;
    return t;
}

namespace {

std::shared_ptr<CodeExpression> NewExpression(K kind) {
    return std::make_shared<CodeExpression>(kind);
}

}  // namespace

CodeExpression::~CodeExpression() {
    // Children owned by this node alone are moved out and destroyed one at a
    // time, their own children first moved out in the same way.  When the
    // list cannot grow, a child stays where it is and goes with its parent.
    std::vector<CodeExpressionPtr> pending;
    const auto detach = [&pending](CodeExpression& node) noexcept {
        const auto take = [&pending](CodeExpressionPtr& child) noexcept {
            if (!child || child.use_count() != 1) return;
            try {
                pending.push_back(std::move(child));
            } catch (const std::bad_alloc&) {
            }
        };
        take(node.first_);
        take(node.second_);
        for (auto& item : node.items_) take(item);
    };
    detach(*this);
    while (!pending.empty()) {
        CodeExpressionPtr last = std::move(pending.back());
        pending.pop_back();
        detach(const_cast<CodeExpression&>(*last));
    }
}

namespace {
const std::string& NoText() {
    static const std::string empty;
    return empty;
}
const CodeTypeReference& NoType() {
    static const CodeTypeReference none;
    return none;
}
}  // namespace

CodeExpression::Named& CodeExpression::Own() {
    if (!named_) named_ = std::make_unique<Named>();
    return *named_;
}
const std::string& CodeExpression::Text() const noexcept {
    return named_ ? named_->text : NoText();
}
const CodeTypeReference& CodeExpression::TypeRef() const noexcept {
    return named_ ? named_->type : NoType();
}
const std::vector<CodeTypeReference>& CodeExpression::TypeArguments() const noexcept {
    static const std::vector<CodeTypeReference> none;
    return named_ ? named_->typeArguments : none;
}

CodeStatement::Named& CodeStatement::Own() {
    if (!named_) named_ = std::make_unique<Named>();
    return *named_;
}
const CodeTypeReference& CodeStatement::TypeRef() const noexcept {
    return named_ ? named_->type : NoType();
}
const std::string& CodeStatement::Text() const noexcept {
    return named_ ? named_->text : NoText();
}

CodeExpressionPtr CodeExpression::Null() {
    return NewExpression(K::Null);
}

CodeExpressionPtr CodeExpression::Bool(bool value) {
    auto e = NewExpression(K::Boolean);
    e->integer_ = value ? 1 : 0;
    return e;
}

CodeExpressionPtr CodeExpression::Int(std::int32_t value) {
    auto e = NewExpression(K::Int32);
    e->integer_ = value;
    return e;
}

CodeExpressionPtr CodeExpression::Long(std::int64_t value) {
    auto e = NewExpression(K::Int64);
    e->integer_ = value;
    return e;
}

CodeExpressionPtr CodeExpression::Double(double value) {
    auto e = NewExpression(K::Double);
    e->double_ = value;
    return e;
}

CodeExpressionPtr CodeExpression::String(std::string value) {
    auto e = NewExpression(K::String);
    e->Own().text = std::move(value);
    return e;
}

CodeExpressionPtr CodeExpression::Snippet(std::string text) {
    auto e = NewExpression(K::Snippet);
    e->Own().text = std::move(text);
    return e;
}

CodeExpressionPtr CodeExpression::This() {
    static const CodeExpressionPtr instance = NewExpression(K::This);
    return instance;
}

CodeExpressionPtr CodeExpression::Variable(std::string name) {
    auto e = NewExpression(K::Variable);
    e->Own().text = std::move(name);
    return e;
}

CodeExpressionPtr CodeExpression::Argument(std::string name) {
    auto e = NewExpression(K::Argument);
    e->Own().text = std::move(name);
    return e;
}

CodeExpressionPtr CodeExpression::Field(CodeExpressionPtr target, std::string name) {
    auto e = NewExpression(K::FieldReference);
    e->first_ = std::move(target);
    e->Own().text = std::move(name);
    return e;
}

CodeExpressionPtr CodeExpression::Property(CodeExpressionPtr target, std::string name) {
    auto e = NewExpression(K::PropertyReference);
    e->first_ = std::move(target);
    e->Own().text = std::move(name);
    return e;
}

CodeExpressionPtr CodeExpression::Invoke(CodeExpressionPtr target, std::string method,
                                         CodeExpressionList arguments,
                                         std::vector<CodeTypeReference> typeArguments) {
    auto e = NewExpression(K::MethodInvoke);
    e->first_ = std::move(target);
    e->Own().text = std::move(method);
    e->items_ = std::move(arguments);
    e->Own().typeArguments = std::move(typeArguments);
    return e;
}

CodeExpressionPtr CodeExpression::New(CodeTypeReference type, CodeExpressionList arguments) {
    auto e = NewExpression(K::ObjectCreate);
    e->Own().type = std::move(type);
    e->items_ = std::move(arguments);
    return e;
}

CodeExpressionPtr CodeExpression::NewArray(CodeTypeReference elementType, CodeExpressionPtr size) {
    CORVANTA_ASSERT(size != nullptr);
    auto e = NewExpression(K::ArrayCreate);
    e->Own().type = std::move(elementType);
    e->first_ = std::move(size);
    return e;
}

CodeExpressionPtr CodeExpression::NewArray(CodeTypeReference elementType,
                                           CodeExpressionList items) {
    auto e = NewExpression(K::ArrayCreate);
    e->Own().type = std::move(elementType);
    e->items_ = std::move(items);
    return e;
}

CodeExpressionPtr CodeExpression::Index(CodeExpressionPtr target, CodeExpressionList indices) {
    auto e = NewExpression(K::ArrayIndexer);
    e->first_ = std::move(target);
    e->items_ = std::move(indices);
    return e;
}

CodeExpressionPtr CodeExpression::Cast(CodeTypeReference type, CodeExpressionPtr value) {
    auto e = NewExpression(K::Cast);
    e->Own().type = std::move(type);
    e->first_ = std::move(value);
    return e;
}

CodeExpressionPtr CodeExpression::Binary(CodeExpressionPtr left, CodeBinaryOperator op,
                                         CodeExpressionPtr right) {
    CORVANTA_ASSERT(left != nullptr);
    CORVANTA_ASSERT(right != nullptr);
    auto e = NewExpression(K::Binary);
    e->first_ = std::move(left);
    e->op_ = op;
    e->second_ = std::move(right);
    return e;
}

CodeExpressionPtr CodeExpression::Type(CodeTypeReference type) {
    auto e = NewExpression(K::TypeReference);
    e->Own().type = std::move(type);
    return e;
}

CodeExpressionPtr CodeExpression::TypeOf(CodeTypeReference type) {
    auto e = NewExpression(K::TypeOf);
    e->Own().type = std::move(type);
    return e;
}

CodeExpressionPtr CodeExpression::Default(CodeTypeReference type) {
    auto e = NewExpression(K::DefaultValue);
    e->Own().type = std::move(type);
    return e;
}

CodeExpressionPtr CodeExpression::Unchecked(CodeExpressionPtr value) {
    CORVANTA_ASSERT(value != nullptr);
    auto e = NewExpression(K::Unchecked);
    e->first_ = std::move(value);
    return e;
}

using S = CodeStatementKind;

CodeStatementPtr CodeStatement::Expression(CodeExpressionPtr expression) {
    CORVANTA_ASSERT(expression != nullptr);
    auto s = std::make_shared<CodeStatement>(S::Expression);
    s->first_ = std::move(expression);
    return s;
}

CodeStatementPtr CodeStatement::Assign(CodeExpressionPtr left, CodeExpressionPtr right) {
    CORVANTA_ASSERT(left != nullptr);
    CORVANTA_ASSERT(right != nullptr);
    auto s = std::make_shared<CodeStatement>(S::Assign);
    s->first_ = std::move(left);
    s->second_ = std::move(right);
    return s;
}

CodeStatementPtr CodeStatement::Declare(CodeTypeReference type, std::string name,
                                        CodeExpressionPtr init) {
    auto s = std::make_shared<CodeStatement>(S::VariableDeclaration);
    s->Own().type = std::move(type);
    s->Own().text = std::move(name);
    s->second_ = std::move(init);
    return s;
}

CodeStatementPtr CodeStatement::If(CodeExpressionPtr condition, CodeStatementList thenStatements,
                                   CodeStatementList elseStatements) {
    CORVANTA_ASSERT(condition != nullptr);
    auto s = std::make_shared<CodeStatement>(S::Condition);
    s->first_ = std::move(condition);
    s->statements_ = std::move(thenStatements);
    s->else_ = std::move(elseStatements);
    return s;
}

CodeStatementPtr CodeStatement::For(CodeStatementPtr init, CodeExpressionPtr test,
                                    CodeStatementPtr increment, CodeStatementList body) {
    CORVANTA_ASSERT(init != nullptr);
    CORVANTA_ASSERT(test != nullptr);
    CORVANTA_ASSERT(increment != nullptr);
    auto s = std::make_shared<CodeStatement>(S::Iteration);
    s->init_ = std::move(init);
    s->first_ = std::move(test);
    s->increment_ = std::move(increment);
    s->statements_ = std::move(body);
    return s;
}

CodeStatementPtr CodeStatement::Return(CodeExpressionPtr value) {
    auto s = std::make_shared<CodeStatement>(S::Return);
    s->first_ = std::move(value);
    return s;
}

CodeStatementPtr CodeStatement::Throw(CodeExpressionPtr exception) {
    auto s = std::make_shared<CodeStatement>(S::Throw);
    s->first_ = std::move(exception);
    return s;
}

CodeStatementPtr CodeStatement::Comment(std::string text) {
    auto s = std::make_shared<CodeStatement>(S::Comment);
    s->Own().text = std::move(text);
    return s;
}

CodeStatementPtr CodeStatement::Snippet(std::string text) {
    auto s = std::make_shared<CodeStatement>(S::Snippet);
    s->Own().text = std::move(text);
    return s;
}

CodeTypeMemberPtr CodeTypeMember::Field(CodeAccess access, CodeTypeReference type, std::string name,
                                        CodeExpressionPtr init) {
    auto m = std::make_shared<CodeTypeMember>(CodeMemberKind::Field, access);
    m->type_ = std::move(type);
    m->name_ = std::move(name);
    m->init_ = std::move(init);
    return m;
}

CodeTypeMemberPtr CodeTypeMember::Constructor(CodeAccess access,
                                              std::vector<CodeParameter> parameters) {
    auto m = std::make_shared<CodeTypeMember>(CodeMemberKind::Constructor, access);
    m->parameters_ = std::move(parameters);
    return m;
}

CodeTypeMemberPtr CodeTypeMember::Property(CodeAccess access, CodeTypeReference type,
                                           std::string name, bool hasGet, bool hasSet) {
    auto m = std::make_shared<CodeTypeMember>(CodeMemberKind::Property, access);
    m->type_ = std::move(type);
    m->name_ = std::move(name);
    m->hasGet_ = hasGet;
    m->hasSet_ = hasSet;
    return m;
}

CodeTypeMemberPtr CodeTypeMember::Method(CodeAccess access, CodeTypeReference returnType,
                                         std::string name, std::vector<CodeParameter> parameters) {
    auto m = std::make_shared<CodeTypeMember>(CodeMemberKind::Method, access);
    m->type_ = std::move(returnType);
    m->name_ = std::move(name);
    m->parameters_ = std::move(parameters);
    return m;
}

}  // namespace Corvanta::Lang::CSharp
