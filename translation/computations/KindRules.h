#pragma once
// The three orders of the computation kinds, each written once and kept
// apart: the conversions (a value is raised only upwards: Const, Parameter,
// Simulation, Dynamics, Expression, Expression Pair, with every kind up to
// Expression also convertible into Transact), the join that two-operand
// lifting and application give their result (the same lattice, Transact and
// Expression Pair without a join), and the sift rank with which arrays and
// subscripts pick one kind (EP < E < T < C < P < S < D).
#include <cstdint>
#include <optional>

#include "translation/values/TranslationTypes.h"

namespace Corvanta::Lang::Translations::KindRules {

// Whether a value of kind from converts into kind to.
bool CanConvert(CompKind from, CompKind to) noexcept;
// "Cannot convert <from> to <to>."
[[noreturn]] void ThrowCannotConvert(CompKind from, CompKind to);
// Raises the refusal unless from converts into to.
inline void CheckConvert(CompKind from, CompKind to) {
    if (!CanConvert(from, to)) ThrowCannotConvert(from, to);
}

// The least kind above both; none for Transact with Expression Pair.
std::optional<CompKind> Join(CompKind a, CompKind b) noexcept;

// The rank of a kind in the sift order (0 lowest).
std::int32_t SiftRank(CompKind k) noexcept;
// The higher-ranked of the two kinds.
CompKind SiftKind(CompKind a, CompKind b) noexcept;

}  // namespace Corvanta::Lang::Translations::KindRules
