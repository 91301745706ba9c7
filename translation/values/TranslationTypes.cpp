/*
 * Maps the kind and value type tags to fixed text by plain switches. The returned pointers refer
 * to string literals, so callers may keep them and must not free them. No switch has a default
 * branch, which lets a compiler warn when a new enumerator is left out.
 */
#include "translation/values/TranslationTypes.h"

namespace Corvanta::Lang::Translations {

// The wording for messages differs from the enumerator in places: Transact reads as "Block", and
// Const carries its article.
const char* KindWord(CompKind k) noexcept {
    switch (k) {
        case CompKind::Const:
            return "a constant";
        case CompKind::Parameter:
            return "Parameter";
        case CompKind::Simulation:
            return "Simulation";
        case CompKind::Dynamics:
            return "Dynamics";
        case CompKind::Transact:
            return "Block";
        case CompKind::Expression:
            return "Expression";
        case CompKind::ExpressionPair:
            return "Expression Pair";
    }
    // Reached only by a number cast to CompKind outside 0 to 6.
    return "?";
}

// Unlike KindWord, gives each kind its enumerator name followed by "Translation".
const char* KindCaseName(CompKind k) noexcept {
    switch (k) {
        case CompKind::Const:
            return "ConstTranslation";
        case CompKind::Parameter:
            return "ParameterTranslation";
        case CompKind::Simulation:
            return "SimulationTranslation";
        case CompKind::Dynamics:
            return "DynamicsTranslation";
        case CompKind::Transact:
            return "TransactTranslation";
        case CompKind::Expression:
            return "ExpressionTranslation";
        case CompKind::ExpressionPair:
            return "ExpressionPairTranslation";
    }
    return "?";
}

// Covers tags 0 to 10; a value outside them falls through to "?" instead of failing.
const char* ValueTypeName(ValueType t) noexcept {
    switch (t) {
        case ValueType::Unit:
            return "Unit";
        case ValueType::Boolean:
            return "Boolean";
        case ValueType::String:
            return "String";
        case ValueType::Int:
            return "Int";
        case ValueType::Double:
            return "Double";
        case ValueType::IntSamplingStats:
            return "IntSamplingStats";
        case ValueType::DoubleSamplingStats:
            return "DoubleSamplingStats";
        case ValueType::IntTimingStats:
            return "IntTimingStats";
        case ValueType::DoubleTimingStats:
            return "DoubleTimingStats";
        case ValueType::BlockChain:
            return "BlockChain";
        case ValueType::Function:
            return "Function";
    }
    return "?";
}

}  // namespace Corvanta::Lang::Translations
