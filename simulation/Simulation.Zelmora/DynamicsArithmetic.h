#pragma once
// Pointwise arithmetic of dynamics over doubles.  The left operand is always
// invoked before the right one, since operands may draw random numbers or
// fill memo tables; IEEE rules apply (dividing by zero gives an infinity or
// NaN, not an error).
#include "simulation/Simulation.Zelmora/Computation.h"

namespace Simulation::Zelmora {

Dynamics<double> op_Addition(const Dynamics<double>& a, const Dynamics<double>& b);
Dynamics<double> op_Subtraction(const Dynamics<double>& a, const Dynamics<double>& b);
Dynamics<double> op_Multiply(const Dynamics<double>& a, const Dynamics<double>& b);
Dynamics<double> op_Division(const Dynamics<double>& a, const Dynamics<double>& b);
Dynamics<double> op_Division(const Dynamics<double>& a, double c);

inline Dynamics<double> operator+(const Dynamics<double>& a, const Dynamics<double>& b) {
    return op_Addition(a, b);
}
inline Dynamics<double> operator-(const Dynamics<double>& a, const Dynamics<double>& b) {
    return op_Subtraction(a, b);
}
inline Dynamics<double> operator*(const Dynamics<double>& a, const Dynamics<double>& b) {
    return op_Multiply(a, b);
}
inline Dynamics<double> operator/(const Dynamics<double>& a, const Dynamics<double>& b) {
    return op_Division(a, b);
}
inline Dynamics<double> operator/(const Dynamics<double>& a, double c) {
    return op_Division(a, c);
}

}  // namespace Simulation::Zelmora
