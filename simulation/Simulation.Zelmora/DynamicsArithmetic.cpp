#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"

namespace Simulation::Zelmora {

Dynamics<double> op_Addition(const Dynamics<double>& a, const Dynamics<double>& b) {
    return Dynamics<double>([a, b](const Point& p) {
        const double x = a(p);
        const double y = b(p);
        return x + y;
    });
}

Dynamics<double> op_Subtraction(const Dynamics<double>& a, const Dynamics<double>& b) {
    return Dynamics<double>([a, b](const Point& p) {
        const double x = a(p);
        const double y = b(p);
        return x - y;
    });
}

Dynamics<double> op_Multiply(const Dynamics<double>& a, const Dynamics<double>& b) {
    return Dynamics<double>([a, b](const Point& p) {
        const double x = a(p);
        const double y = b(p);
        return x * y;
    });
}

Dynamics<double> op_Division(const Dynamics<double>& a, const Dynamics<double>& b) {
    return Dynamics<double>([a, b](const Point& p) {
        const double x = a(p);
        const double y = b(p);
        return x / y;
    });
}

Dynamics<double> op_Division(const Dynamics<double>& a, double c) {
    return Dynamics<double>([a, c](const Point& p) { return a(p) / c; });
}

}  // namespace Simulation::Zelmora
