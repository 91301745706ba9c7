/*
 * Holds the shared dimensions and marker signals as function-local statics, each built on first
 * use, so that building a signal can safely ask for its dimension first. SameAs compares
 * dimensions by address, so these must remain single instances.
 */
#include "lang/computations/CompSignal.h"

namespace Corvanta::Lang::Computations {

const CompDimension* CompDimension::Time() noexcept {
    static const CompDimension d("time");
    return &d;
}

const CompDimension* CompDimension::Undefined() noexcept {
    static const CompDimension d("undefined");
    return &d;
}

const CompSignal& CompSignal::None() {
    static const CompSignal s(Types::InstructionType::None(), CompDimension::Undefined());
    return s;
}

const CompSignal& CompSignal::Stop() {
    static const CompSignal s(Types::InstructionType::Stop(), CompDimension::Undefined());
    return s;
}

const CompSignal& CompSignal::Error() {
    static const CompSignal s(Types::InstructionType::Error(), CompDimension::Undefined());
    return s;
}

}  // namespace Corvanta::Lang::Computations
