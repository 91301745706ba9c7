#pragma once
// The low-level random sources and the transformations of a uniform source
// into the distribution laws of BasicGenerator.
#include <cstdint>
#include <functional>
#include <optional>

namespace Simulation::Zelmora::BuiltInGeneratorCoreModule {

// A source of doubles: uniform sources yield values in [0, 1).  Copies of a
// source made here share one state, so a copy draws from the same sequence.
using Source = std::function<double()>;

// A seeded pseudo-random source.  Without a seed it is seeded with noise()
// XOR the low 32 bits of the millisecond tick count since system start.
Source simple(std::optional<std::int32_t> seed);

// A source over the operating system's cryptographic random source: 53
// random bits per value, read through an 8-byte buffer of its own.
Source strong();

// A standard normal source (polar method) that keeps the second deviate of
// every computed pair for the next call.
Source normal(Source uniform);

double triangular(double minimum, double median, double maximum, const Source& uniform);
// A draw of the uniform source in (0, 1): it draws again while it gets 0,
// whose logarithm would give an infinite delay; every other draw is kept.
double positiveUniform(const Source& uniform);
// -ln(u) * mean with u from positiveUniform.
double exponential(double mean, const Source& uniform);
double erlang(double beta, std::int32_t m, const Source& uniform);
std::int32_t poisson(double mean, const Source& uniform);
std::int32_t binomial(double prob, std::int32_t trials, const Source& uniform);

// The next value of the process-wide noise counter that seeds unseeded
// simple sources; safe to call from any thread.
std::int32_t noise();

// Below this mean the Poisson law inverts by sequential search with one
// draw; from it on, where exp(-mean) heads for underflow and the search for
// O(mean) steps, it samples by transformed rejection instead.
inline constexpr double PoissonSearchLimit = 500.0;

// Up to this shape the Erlang law is -ln of the product of its m draws, up
// to this count of trials the binomial law counts its trials one draw each;
// above them, where the work would grow with the shape or the count, they
// sample by rejection (a gamma squeeze, a transformed rejection) at a cost
// that does not grow with either.
inline constexpr std::int32_t ErlangProductLimit = 10000;
inline constexpr std::int32_t BinomialCountLimit = 10000;

}  // namespace Simulation::Zelmora::BuiltInGeneratorCoreModule
