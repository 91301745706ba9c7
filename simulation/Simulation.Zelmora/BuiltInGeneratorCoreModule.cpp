#include "simulation/Simulation.Zelmora/BuiltInGeneratorCoreModule.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <utility>

#if defined(__has_include)
#if __has_include(<sys/random.h>)
#include <sys/random.h>

#include <cerrno>
#define ZELMORA_HAVE_GETRANDOM 1
#endif
#endif

#include "basis/base/Convert.h"

namespace Simulation::Zelmora::BuiltInGeneratorCoreModule {

namespace {

// The millisecond tick count since system start, truncated to 32 bits.
std::uint32_t TickCount() {
#if defined(CLOCK_MONOTONIC)
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC, &ts) == 0)
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                          static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
#endif
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

// Fills the buffer from the operating system's cryptographic source.  The
// kernel's getrandom is safe from any thread; where it is missing, one
// process-wide random_device serves, behind a lock because its call
// operator is not guaranteed to be thread-safe.
void FillSecure(unsigned char* buffer, std::size_t size) {
#if defined(ZELMORA_HAVE_GETRANDOM)
    while (size > 0) {
        ssize_t n = getrandom(buffer, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        buffer += n;
        size -= static_cast<std::size_t>(n);
    }
    if (size == 0) return;
#endif
    static std::mutex deviceLock;
    static std::random_device device;
    std::lock_guard<std::mutex> guard(deviceLock);
    while (size > 0) {
        std::uint32_t word = device();
        for (int i = 0; i < 4 && size > 0; ++i, --size) {
            *buffer++ = static_cast<unsigned char>(word & 0xFFu);
            word >>= 8;
        }
    }
}

std::mutex noiseLock;
std::int32_t noiseX = 1002;
std::int32_t noiseY = 2004;

// ln(k!) without the shared sign state of lgamma: exact sums for small k,
// the Stirling series (error far below 1e-15 relative) from 16 on.
double LogFactorial(double k) {
    if (k < 16.0) {
        double f = 1.0;
        for (double i = 2.0; i <= k; i += 1.0) f *= i;
        return std::log(f);
    }
    const double x = k + 1.0;
    const double x2 = x * x;
    const double series =
        (1.0 / 12.0 -
         (1.0 / 360.0 - (1.0 / 1260.0 - (1.0 / 1680.0 - (1.0 / 1188.0) / x2) / x2) / x2) / x2) /
        x;
    return (x - 0.5) * std::log(x) - x + 0.91893853320467274178 + series;
}

// Inversion by sequential search: one draw.  p can only reach 0 past the
// mode, where a remainder left by rounding would otherwise keep the loop
// going for ever; the tail there is empty, so k is the answer.
std::int32_t PoissonBySearch(double mean, const Source& uniform) {
    double a = uniform();
    double p = std::exp(-mean);
    std::int32_t k = 0;
    while (a > p) {
        k = k + 1;
        a = a - p;
        p = p * mean / static_cast<double>(k);
        if (p == 0.0) break;
    }
    return k;
}

// Transformed rejection with squeeze (Hoermann's PTRS) for large means:
// two draws per attempt, no term that underflows, bounded expected work.
std::int32_t PoissonByRejection(double mean, const Source& uniform) {
    if (std::isinf(mean)) return std::numeric_limits<std::int32_t>::max();
    const double sqrtMean = std::sqrt(mean);
    const double logMean = std::log(mean);
    const double b = 0.931 + 2.53 * sqrtMean;
    const double a = -0.059 + 0.02483 * b;
    const double logInvAlpha = std::log(1.1239 + 1.1328 / (b - 3.4));
    const double vr = 0.9277 - 3.6224 / (b - 2.0);
    for (;;) {
        const double u = uniform() - 0.5;
        const double v = uniform();
        const double us = 0.5 - std::fabs(u);
        const double k = std::floor((2.0 * a / us + b) * u + mean + 0.43);
        if (us >= 0.07 && v <= vr) return Corvanta::Base::ToInt32Saturating(k);
        if (!(k >= 0.0) || (us < 0.013 && v > us)) continue;
        if (std::log(v) + logInvAlpha - std::log(a / (us * us) + b) <=
            -mean + k * logMean - LogFactorial(k))
            return Corvanta::Base::ToInt32Saturating(k);
    }
}

// A standard normal deviate by the polar method, its spare dropped: for the
// rejection samplers below, which draw a varying number of times.
double PolarNormal(const Source& uniform) {
    double x1 = 0.0;
    double x2 = 0.0;
    double s = 0.0;
    do {
        x1 = 2.0 * uniform() - 1.0;
        x2 = 2.0 * uniform() - 1.0;
        s = x1 * x1 + x2 * x2;
    } while (!(s < 1.0 && s != 0.0));
    return x1 * std::sqrt(-2.0 * std::log(s) / s);
}

// The gamma law of a large integer shape m and scale 1 by Marsaglia and
// Tsang's squeeze: about one normal and one uniform draw per value,
// whatever the shape.
double GammaBySqueeze(double m, const Source& uniform) {
    const double d = m - 1.0 / 3.0;
    const double c = 1.0 / std::sqrt(9.0 * d);
    for (;;) {
        double x = 0.0;
        double v = 0.0;
        do {
            x = PolarNormal(uniform);
            v = 1.0 + c * x;
        } while (v <= 0.0);
        v = v * v * v;
        const double u = uniform();
        const double x2 = x * x;
        if (u < 1.0 - 0.0331 * x2 * x2) return d * v;
        if (std::log(u) < 0.5 * x2 + d * (1.0 - v + std::log(v))) return d * v;
    }
}

// ln(k!) - the Stirling approximation (k + 1/2) ln(k + 1) - (k + 1) + ln(2 pi)/2,
// from a table below 10.
double StirlingTail(double k) {
    static constexpr double table[] = {0.0810614667953272,  0.0413406959554092,
                                       0.0276779256849983,  0.02079067210376509,
                                       0.0166446911898211,  0.0138761288230707,
                                       0.0118967099458917,  0.0104112652619720,
                                       0.00925546218271273, 0.00833056343336287};
    if (k <= 9.0) return table[static_cast<int>(k)];
    const double kp1sq = (k + 1.0) * (k + 1.0);
    return (1.0 / 12.0 - (1.0 / 360.0 - 1.0 / 1260.0 / kp1sq) / kp1sq) / (k + 1.0);
}

// The binomial law of n trials of a probability p <= 1/2, with n p >= 10,
// by Hoermann's transformed rejection (BTRS): two draws per attempt,
// bounded expected work, no term that underflows.
std::int32_t BinomialByRejection(double p, double n, const Source& uniform) {
    const double q = 1.0 - p;
    const double spq = std::sqrt(n * p * q);
    const double b = 1.15 + 2.53 * spq;
    const double a = -0.0873 + 0.0248 * b + 0.01 * p;
    const double c = n * p + 0.5;
    const double vr = 0.92 - 4.2 / b;
    const double r = p / q;
    const double alpha = (2.83 + 5.1 / b) * spq;
    const double m = std::floor((n + 1.0) * p);
    for (;;) {
        const double u = uniform() - 0.5;
        const double v = uniform();
        const double us = 0.5 - std::fabs(u);
        const double k = std::floor((2.0 * a / us + b) * u + c);
        if (k < 0.0 || k > n) continue;
        if (us >= 0.07 && v <= vr) return static_cast<std::int32_t>(k);
        const double lv = std::log(v * alpha / (a / (us * us) + b));
        const double bound = (m + 0.5) * std::log((m + 1.0) / (r * (n - m + 1.0))) +
                             (n + 1.0) * std::log((n - m + 1.0) / (n - k + 1.0)) +
                             (k + 0.5) * std::log(r * (n - k + 1.0) / (k + 1.0)) +
                             StirlingTail(m) + StirlingTail(n - m) - StirlingTail(k) -
                             StirlingTail(n - k);
        if (lv <= bound) return static_cast<std::int32_t>(k);
    }
}

// The binomial law of many trials of a small probability p <= 1/2 (n p
// below 10) by inversion from 0: one draw, about n p + 1 steps.
std::int32_t BinomialBySearch(double p, double n, const Source& uniform) {
    const double s = p / (1.0 - p);
    const double a = (n + 1.0) * s;
    double f = std::exp(n * std::log1p(-p));
    double u = uniform();
    double k = 0.0;
    // f can only reach 0 far in the tail, where a remainder left by rounding
    // would otherwise keep the search going: k is the answer there.
    while (u > f && k < n && f > 0.0) {
        u -= f;
        k += 1.0;
        f *= a / k - s;
    }
    return static_cast<std::int32_t>(k);
}

}  // namespace

Source simple(std::optional<std::int32_t> seed) {
    const std::uint32_t s = seed ? static_cast<std::uint32_t>(*seed)
                                 : static_cast<std::uint32_t>(noise()) ^ TickCount();
    auto engine = std::make_shared<std::mt19937_64>(static_cast<std::uint64_t>(s));
    // The top 53 bits of a 64-bit draw: every double of [0, 1) on the
    // 2^-53 grid, never 1.
    return [engine]() { return static_cast<double>((*engine)() >> 11) * 0x1.0p-53; };
}

Source strong() {
    auto buffer = std::make_shared<std::array<unsigned char, 8>>();
    return [buffer]() {
        std::array<unsigned char, 8>& b = *buffer;
        FillSecure(b.data(), b.size());
        const std::uint32_t a =
            ((b[0] & 3u) << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
        const std::uint32_t c =
            ((b[4] & 7u) << 24) | (std::uint32_t{b[5]} << 16) | (std::uint32_t{b[6]} << 8) | b[7];
        return (static_cast<double>(a) * 134217728.0 + static_cast<double>(c)) * 0x1.0p-53;
    };
}

Source normal(Source uniform) {
    struct State {
        Source uniform;
        double spare = 0.0;
        bool ready = false;
    };
    auto state = std::make_shared<State>(State{std::move(uniform)});
    return [state]() {
        if (state->ready) {
            state->ready = false;
            return state->spare;
        }
        double x1 = 0.0;
        double x2 = 0.0;
        double s = 0.0;
        do {
            x1 = 2.0 * state->uniform() - 1.0;
            x2 = 2.0 * state->uniform() - 1.0;
            s = x1 * x1 + x2 * x2;
        } while (!(s < 1.0 && s != 0.0));
        const double t = std::sqrt(-2.0 * std::log(s) / s);
        state->spare = x2 * t;
        state->ready = true;
        return x1 * t;
    };
}

double triangular(double minimum, double median, double maximum, const Source& uniform) {
    const double d = uniform();
    if (d <= (median - minimum) / (maximum - minimum))
        return minimum + std::sqrt(d * (median - minimum) * (maximum - minimum));
    return maximum - std::sqrt((1.0 - d) * (maximum - minimum) * (maximum - median));
}

double positiveUniform(const Source& uniform) {
    double u = uniform();
    while (u == 0.0) u = uniform();
    return u;
}

double exponential(double mean, const Source& uniform) {
    return -std::log(positiveUniform(uniform)) * mean;
}

double erlang(double beta, std::int32_t m, const Source& uniform) {
    if (m > ErlangProductLimit) return GammaBySqueeze(static_cast<double>(m), uniform) * beta;
    // The product of the draws would underflow to 0 for a large shape (and
    // give an infinite value); its logarithm is banked before it can.  For
    // shapes where the product stays in range the result is the plain
    // -ln(product) * beta.
    double p = 1.0;
    double banked = 0.0;
    for (std::int32_t i = 1; i <= m; ++i) {
        p = p * positiveUniform(uniform);
        if (p < 1e-280 && p > 0.0) {
            banked = banked - std::log(p);
            p = 1.0;
        }
    }
    const double tail = -std::log(p);
    return (banked == 0.0 ? tail : banked + tail) * beta;
}

std::int32_t poisson(double mean, const Source& uniform) {
    // NaN and every mean below the limit (negative ones too) take the search.
    if (!(mean >= PoissonSearchLimit)) return PoissonBySearch(mean, uniform);
    return PoissonByRejection(mean, uniform);
}

std::int32_t binomial(double prob, std::int32_t trials, const Source& uniform) {
    if (trials <= 0) return 0;
    if (trials > BinomialCountLimit) {
        // Counted on the smaller side of one half; NaN and every probability
        // at most 0 give no success, every one from 1 on all of them.
        if (!(prob > 0.0)) return 0;
        if (prob >= 1.0) return trials;
        const double n = static_cast<double>(trials);
        const bool flipped = prob > 0.5;
        const double p = flipped ? 1.0 - prob : prob;
        const std::int32_t k =
            n * p < 10.0 ? BinomialBySearch(p, n, uniform) : BinomialByRejection(p, n, uniform);
        return flipped ? trials - k : k;
    }
    std::int32_t k = 0;
    for (std::int32_t i = 0; i < trials; ++i)
        if (uniform() <= prob) ++k;
    return k;
}

std::int32_t noise() {
    std::lock_guard<std::mutex> guard(noiseLock);
    noiseX = noiseX + 257;
    if (noiseX >= 65536) noiseX = noiseX - 65536;
    noiseY = noiseY + 259;
    if (noiseY >= 65535) noiseY = noiseY - 65535;
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(noiseX) << 16) |
                                     static_cast<std::uint32_t>(noiseY));
}

}  // namespace Simulation::Zelmora::BuiltInGeneratorCoreModule
