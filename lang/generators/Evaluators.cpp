#include "lang/generators/Evaluators.h"

namespace Corvanta::Lang::Generators::ScalarConvert {

namespace {

CodeExpressionPtr Convert(const char* method, CodeExpressionPtr value) {
    CORVANTA_ASSERT(value != nullptr);
    return CSharp::CodeExpression::Invoke(
        CSharp::CodeExpression::Type(CSharp::CodeTypeReference("System.Convert")), method,
        {std::move(value)});
}

}  // namespace

CodeExpressionPtr ToDouble(CodeExpressionPtr value) {
    return Convert("ToDouble", std::move(value));
}
CodeExpressionPtr ToInteger(CodeExpressionPtr value) {
    return Convert("ToInt32", std::move(value));
}
CodeExpressionPtr ToBoolean(CodeExpressionPtr value) {
    return Convert("ToBoolean", std::move(value));
}

}  // namespace Corvanta::Lang::Generators::ScalarConvert
