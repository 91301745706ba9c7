/*
 * Decides which computation kind may become which, and which kind two operands share. The join is
 * built from the conversion test alone, while the sift order is a separate ranking that does not
 * ask whether a conversion exists.
 */
#include "translation/computations/KindRules.h"

#include <string>

#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations::KindRules {

namespace {

// The position in the chain Const < Parameter < Simulation < Dynamics <
// Expression < Expression Pair; Transact stands apart.
std::int32_t ChainPosition(CompKind k) noexcept {
    switch (k) {
        case CompKind::Const:
            return 0;
        case CompKind::Parameter:
            return 1;
        case CompKind::Simulation:
            return 2;
        case CompKind::Dynamics:
            return 3;
        case CompKind::Expression:
            return 4;
        case CompKind::ExpressionPair:
            return 5;
        case CompKind::Transact:
            return -1;
    }
    return -1;
}

}  // namespace

// Equality and Transact must be settled before positions are compared: Transact sits at -1, and -1
// < 0 would let it convert into Const. Otherwise Parameter (1) to Dynamics (3) passes and the
// reverse fails.
bool CanConvert(CompKind from, CompKind to) noexcept {
    if (from == to) return true;
    if (to == CompKind::Transact) return from != CompKind::ExpressionPair;
    if (from == CompKind::Transact) return false;
    return ChainPosition(from) < ChainPosition(to);
}

void ThrowCannotConvert(CompKind from, CompKind to) {
    throw TranslationException(std::string("Cannot convert ") + KindWord(from) + " to " + KindWord(to) + ".");
}

std::optional<CompKind> Join(CompKind a, CompKind b) noexcept {
    if (CanConvert(a, b)) return b;
    if (CanConvert(b, a)) return a;
    return std::nullopt;
}

std::int32_t SiftRank(CompKind k) noexcept {
    switch (k) {
        case CompKind::ExpressionPair:
            return 0;
        case CompKind::Expression:
            return 1;
        case CompKind::Transact:
            return 2;
        case CompKind::Const:
            return 3;
        case CompKind::Parameter:
            return 4;
        case CompKind::Simulation:
            return 5;
        case CompKind::Dynamics:
            return 6;
    }
    return 0;
}

// Expression (1) with Const (3) picks Const, into which Expression does not convert, so callers
// still need the conversion check.
CompKind SiftKind(CompKind a, CompKind b) noexcept {
    return SiftRank(b) > SiftRank(a) ? b : a;
}

}  // namespace Corvanta::Lang::Translations::KindRules
