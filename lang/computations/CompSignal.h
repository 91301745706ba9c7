#pragma once
// What a unit's value is: its type and its dimension.
#include <string>

#include "lang/computations/types/CompType.h"

namespace Corvanta::Lang::Computations {

// The dimension of a signal.  Only the two shared instances exist; they
// compare by identity.
class CompDimension {
public:
    explicit CompDimension(std::string name) : name_(std::move(name)) {}
    CompDimension(const CompDimension&) = delete;
    CompDimension& operator=(const CompDimension&) = delete;

    const std::string& Name() const noexcept { return name_; }
    const std::string& ToString() const noexcept { return name_; }

    // Values that depend on modelling time ("time"); everything else
    // ("undefined").
    static const CompDimension* Time() noexcept;
    static const CompDimension* Undefined() noexcept;

private:
    std::string name_;
};

// A pair of type and dimension; a plain value.
struct CompSignal {
    Types::CompTypePtr Type;
    const CompDimension* Dimension = nullptr;

    CompSignal() = default;
    CompSignal(Types::CompTypePtr type, const CompDimension* dimension)
        : Type(std::move(type)), Dimension(dimension) {}

    // The types are equal (Equals, or both null) and the dimension is the
    // same object.
    bool SameAs(const CompSignal& other) const noexcept {
        const bool types = Type ? Type->Equals(other.Type.get()) : !other.Type;
        return types && Dimension == other.Dimension;
    }
    bool IsInstruction() const noexcept { return Types::CompType::IsInstruction(Type.get()); }

    // A signal not calculated yet, of a unit that cannot be placed, of an
    // ill-typed unit; each with the undefined dimension.
    static const CompSignal& None();
    static const CompSignal& Stop();
    static const CompSignal& Error();
};

}  // namespace Corvanta::Lang::Computations
