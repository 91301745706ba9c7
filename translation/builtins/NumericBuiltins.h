#pragma once
// The arithmetic of the language: the aggregates over a list or over the
// items of one array, the operators, the mathematical functions, Truncate
// and Round.  Int arithmetic wraps; double results are never checked.
#include <vector>

#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

#define CORVANTA_AGGREGATES(X) X(Min) X(Max) X(Sum) X(Prod) X(Mean)
#define CORVANTA_OPERATORS(X) X(Add) X(Sub) X(Mult) X(Div) X(Modulo)
#define CORVANTA_UNARY_MATH(X) \
    X(Abs) X(Acos) X(Asin) X(Atan) X(Exp) X(Log) X(Sqrt) X(Cos) X(Cosh) X(Sin) X(Sinh) X(Tan) X(Tanh)
#define CORVANTA_BINARY_MATH(X) X(Atan2) X(Pow)

namespace TranslationModule {
#define CORVANTA_DECLARE(Name) Translation Name(const std::vector<Translation>& arguments);
CORVANTA_AGGREGATES(CORVANTA_DECLARE)
#undef CORVANTA_DECLARE
#define CORVANTA_DECLARE(Name) Translation Name(const Translation& a, const Translation& b);
CORVANTA_OPERATORS(CORVANTA_DECLARE)
#undef CORVANTA_DECLARE
Translation Neg(const Translation& t);
Translation Truncate(const Translation& t);
Translation Round(const Translation& t);
}  // namespace TranslationModule

namespace TranslationOptionModule {
#define CORVANTA_DECLARE(Name) TranslationOption Name(const std::vector<TranslationOption>& arguments);
CORVANTA_AGGREGATES(CORVANTA_DECLARE)
#undef CORVANTA_DECLARE
#define CORVANTA_DECLARE(Name) TranslationOption Name(const TranslationOption& a, const TranslationOption& b);
CORVANTA_OPERATORS(CORVANTA_DECLARE)
CORVANTA_BINARY_MATH(CORVANTA_DECLARE)
#undef CORVANTA_DECLARE
#define CORVANTA_DECLARE(Name) TranslationOption Name(const TranslationOption& t);
CORVANTA_UNARY_MATH(CORVANTA_DECLARE)
#undef CORVANTA_DECLARE
TranslationOption Neg(const TranslationOption& t);
TranslationOption Truncate(const TranslationOption& t);
TranslationOption Round(const TranslationOption& t);
}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
