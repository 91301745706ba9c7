/*
 * Wraps the draws of a run's generator as computations, so building one draws nothing and each
 * draw happens when the computation is evaluated. The parameter group fixes its arguments at
 * construction and reaches the generator through the run it is evaluated in. The dynamics group
 * first evaluates its arguments at the given point, then draws through that point's run, with
 * Memo0 holding the result. Computations evaluated in the same run share its one generator, so
 * their order of evaluation decides which numbers each of them gets.
 */
#include "simulation/Simulation.Zelmora/RandomValues.h"

#include <utility>

#include "simulation/Simulation.Zelmora/Generator.h"
#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/Run.h"

namespace Simulation::Zelmora {

namespace ParameterModule {

// The bounds are captured by value, so the computation may outlive this call and be evaluated in
// many runs. They go to the generator as given, with no check or reordering here.
Parameter<double> RandomUniform(double minimum, double maximum) {
    return Parameter<double>(
        [=](const Run& r) { return r.Generator->NextUniform(minimum, maximum); });
}

Parameter<std::int32_t> RandomUniformInt(std::int32_t minimum, std::int32_t maximum) {
    return Parameter<std::int32_t>(
        [=](const Run& r) { return r.Generator->NextUniformInt(minimum, maximum); });
}

Parameter<double> RandomTriangular(double minimum, double median, double maximum) {
    return Parameter<double>(
        [=](const Run& r) { return r.Generator->NextTriangular(minimum, median, maximum); });
}

// Nothing is memoised here: two evaluations in the same run make two draws, so a caller that needs
// one value throughout must keep the result.
Parameter<double> RandomNormal(double mean, double deviation) {
    return Parameter<double>(
        [=](const Run& r) { return r.Generator->NextNormal(mean, deviation); });
}

Parameter<double> RandomExponential(double mean) {
    return Parameter<double>([=](const Run& r) { return r.Generator->NextExponential(mean); });
}

Parameter<double> RandomErlang(double beta, std::int32_t m) {
    return Parameter<double>([=](const Run& r) { return r.Generator->NextErlang(beta, m); });
}

Parameter<std::int32_t> RandomPoisson(double mean) {
    return Parameter<std::int32_t>([=](const Run& r) { return r.Generator->NextPoisson(mean); });
}

Parameter<std::int32_t> RandomBinomial(double prob, std::int32_t trials) {
    return Parameter<std::int32_t>(
        [=](const Run& r) { return r.Generator->NextBinomial(prob, trials); });
}

}  // namespace ParameterModule

namespace DynamicsModule {

// Each body runs once per iteration under Memo0; the arguments are invoked
// one statement at a time, in order, before the generator is called.

Dynamics<double> MemoRandomUniform(Dynamics<double> minimum, Dynamics<double> maximum) {
    // Without Memo0 a second evaluation within an iteration would draw again, disagree with the
    // first and shift the numbers that later draws receive.
    return Memo0(Dynamics<double>(
        [minimum = std::move(minimum), maximum = std::move(maximum)](const Point& p) {
            // Named locals fix the order. C++ leaves the order of function arguments unspecified,
            // so calling both inside NextUniform(...) could let compilers disagree on which bound
            // draws first when both bounds are random.
            const double a = minimum(p);
            const double b = maximum(p);
            return p.Run->Generator->NextUniform(a, b);
        }));
}

Dynamics<std::int32_t> MemoRandomUniformInt(Dynamics<std::int32_t> minimum,
                                            Dynamics<std::int32_t> maximum) {
    return Memo0(Dynamics<std::int32_t>(
        [minimum = std::move(minimum), maximum = std::move(maximum)](const Point& p) {
            const std::int32_t a = minimum(p);
            const std::int32_t b = maximum(p);
            return p.Run->Generator->NextUniformInt(a, b);
        }));
}

Dynamics<double> MemoRandomTriangular(Dynamics<double> minimum, Dynamics<double> median,
                                      Dynamics<double> maximum) {
    // The closure owns all three arguments, since the parameters themselves end with this call
    // while the computation is evaluated later.
    return Memo0(Dynamics<double>([minimum = std::move(minimum), median = std::move(median),
                                   maximum = std::move(maximum)](const Point& p) {
        const double a = minimum(p);
        const double m = median(p);
        const double b = maximum(p);
        return p.Run->Generator->NextTriangular(a, m, b);
    }));
}

Dynamics<double> MemoRandomNormal(Dynamics<double> mean, Dynamics<double> deviation) {
    return Memo0(Dynamics<double>(
        [mean = std::move(mean), deviation = std::move(deviation)](const Point& p) {
            const double mu = mean(p);
            const double sigma = deviation(p);
            return p.Run->Generator->NextNormal(mu, sigma);
        }));
}

Dynamics<double> MemoRandomExponential(Dynamics<double> mean) {
    // If mean is itself random, its draw precedes this one on the iteration's first evaluation.
    return Memo0(Dynamics<double>([mean = std::move(mean)](const Point& p) {
        const double mu = mean(p);
        return p.Run->Generator->NextExponential(mu);
    }));
}

Dynamics<double> MemoRandomErlang(Dynamics<double> beta, Dynamics<std::int32_t> m) {
    return Memo0(Dynamics<double>([beta = std::move(beta), m = std::move(m)](const Point& p) {
        const double b = beta(p);
        const std::int32_t k = m(p);
        return p.Run->Generator->NextErlang(b, k);
    }));
}

Dynamics<std::int32_t> MemoRandomPoisson(Dynamics<double> mean) {
    return Memo0(Dynamics<std::int32_t>([mean = std::move(mean)](const Point& p) {
        const double mu = mean(p);
        return p.Run->Generator->NextPoisson(mu);
    }));
}

Dynamics<std::int32_t> MemoRandomBinomial(Dynamics<double> prob, Dynamics<std::int32_t> trials) {
    return Memo0(Dynamics<std::int32_t>(
        [prob = std::move(prob), trials = std::move(trials)](const Point& p) {
            // With a random prob and random trials, prob draws first, trials second and the
            // binomial last. Swapping these two lines would change the results of a run even with
            // the same generator state.
            const double q = prob(p);
            const std::int32_t n = trials(p);
            return p.Run->Generator->NextBinomial(q, n);
        }));
}

}  // namespace DynamicsModule
}  // namespace Simulation::Zelmora
