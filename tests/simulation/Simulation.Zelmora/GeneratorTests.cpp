/*
 * Checks how random generators are created from a GeneratorType, where their uniform draws come
 * from, and how each law turns draws into a value. The exact tests feed a BasicGenerator from a
 * scripted source, so both the result and the number of draws can be worked out by hand. The
 * statistical tests mostly use a fixed seed, gather sums or counts over many values and compare
 * them with the theory within several standard errors, so they repeat from run to run. Draw counts
 * are checked beside values because one extra draw shifts everything that follows in a seeded
 * sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/BasicGenerator.h"
#include "simulation/Simulation.Zelmora/BuiltInGeneratorCoreModule.h"
#include "simulation/Simulation.Zelmora/Generator.h"
#include "simulation/Simulation.Zelmora/GeneratorType.h"

namespace {

using namespace Simulation::Zelmora;
namespace Core = Simulation::Zelmora::BuiltInGeneratorCoreModule;

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// A uniform source that replays fixed values (cyclically) and counts draws.
struct Script {
    std::vector<double> values;
    int draws = 0;
    // The counter keeps growing and only the index wraps, so with six values the seventh draw
    // returns the first one again while the count reads 7. The list must not be empty, since the
    // remainder divides by its size.
    double Next() { return values[static_cast<std::size_t>(draws++) % values.size()]; }
};

struct Scripted {
    // The lambda holds its own shared_ptr to the same Script, so Draws() sees what the generator
    // has consumed, and the source stays valid even if the generator is copied or moved.
    explicit Scripted(std::vector<double> values)
        : script(std::make_shared<Script>(Script{std::move(values)})),
          generator([s = script] { return s->Next(); }) {}
    int Draws() const { return script->draws; }

    // Must stay declared before the generator: members are initialised in declaration order, and
    // the generator's source captures this pointer.
    std::shared_ptr<Script> script;
    BasicGenerator generator;
};

bool OnGrid53(double u) {
    // Multiplying by a power of two is exact here, so a fractional part left after scaling means
    // the value has bits below 2^-53. For example, 0.5 scales to 2^52 and passes, while 2^-54
    // scales to 0.5 and fails.
    const double scaled = u * 0x1.0p53;
    return u >= 0.0 && u < 1.0 && scaled == std::floor(scaled);
}

// The noise counter starts with the process: checked in a freshly started
// copy of this executable, where nothing has drawn from it yet.
TEST(NoiseDeathTest, FirstValuesOfAProcess) {
    // This style runs the executable anew for the death test. A plain fork would inherit the
    // counter as earlier tests left it, and the result would then depend on test order.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code. Each expected number packs two 16-bit halves; from
    // call to call the upper half grows by 257 (1259, 1516, 1773) and the lower by 259 (2263,
    // 2522, 2781).
    EXPECT_EXIT(
        {
            const std::int32_t a = Core::noise();
            const std::int32_t b = Core::noise();
            const std::int32_t c = Core::noise();
            std::exit(a == 1259 * 65536 + 2263 && b == 1516 * 65536 + 2522 &&
                              c == 1773 * 65536 + 2781
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Interleaves all the laws on one generator, eight values a round, so a law that consumed a
// different number of draws would also shift the values after it. Each value has its own
// statement, which fixes the order of the draws.
std::vector<double> DrawEveryLaw(Generator& g, int rounds) {
    std::vector<double> out;
    for (int i = 0; i < rounds; ++i) {
        out.push_back(g.NextUniform(-1, 3));
        out.push_back(g.NextUniformInt(-5, 5));
        out.push_back(g.NextTriangular(0, 1, 4));
        out.push_back(g.NextNormal(10, 2));
        out.push_back(g.NextExponential(3));
        out.push_back(g.NextErlang(2, 3));
        // Even rounds take a small mean and odd rounds a large one, so a comparison of two
        // sequences covers both sizes.
        out.push_back(g.NextPoisson(i % 2 == 0 ? 4.5 : 900.0));
        out.push_back(g.NextBinomial(0.3, 10));
    }
    return out;
}

TEST(GeneratorTest, SameSeedSameSequenceForEveryLaw) {
    auto a = Generator::Create(GeneratorType::NewSimpleGeneratorWithSeed(42));
    auto b = Generator::Create(GeneratorType::NewSimpleGeneratorWithSeed(42));
    auto c = Generator::Create(GeneratorType::NewSimpleGeneratorWithSeed(43));
    // Kept in a variable because drawing advances the generator: a second call on the same one
    // would continue the sequence, not repeat it.
    const auto sa = DrawEveryLaw(*a, 300);
    EXPECT_EQ(sa, DrawEveryLaw(*b, 300));
    EXPECT_NE(sa, DrawEveryLaw(*c, 300));
}

// The two are created back to back, so a seed taken from a coarse clock alone could give both the
// same sequence.
TEST(GeneratorTest, UnseededGeneratorsMadeTogetherDiffer) {
    auto a = Generator::Create(GeneratorType::NewSimpleGenerator());
    auto b = Generator::Create(GeneratorType::NewSimpleGenerator());
    EXPECT_NE(DrawEveryLaw(*a, 5), DrawEveryLaw(*b, 5));
}

TEST(GeneratorTest, UniformSourcesGive53BitValuesInUnitInterval) {
    struct Named {
        const char* name;
        Core::Source source;
    };
    for (Named n : {Named{"simple", Core::simple(7)}, Named{"unseeded", Core::simple(std::nullopt)},
                    Named{"strong", Core::strong()}}) {
        SCOPED_TRACE(n.name);
        double sum = 0.0;
        constexpr int N = 20000;
        for (int i = 0; i < N; ++i) {
            const double u = n.source();
            // An assertion rather than an expectation, so a broken source stops at its first bad
            // value instead of reporting up to 20000 of them.
            ASSERT_TRUE(OnGrid53(u)) << u;
            sum += u;
        }
        // The mean of 20000 uniform values has a standard error of about 0.289 / sqrt(20000) =
        // 0.002, so the tolerance is some seven of them. The width matters because two of the
        // sources are not seeded here and differ on each run.
        EXPECT_NEAR(sum / N, 0.5, 0.015);
    }
}

TEST(GeneratorTest, StrongSourceServesManyThreads) {
    constexpr int Threads = 8;
    // Sized before the threads start, so the outer vector does not reallocate under them. Each
    // thread appends to its own element only and needs no lock.
    std::vector<std::vector<double>> got(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&got, t] {
            auto g = Generator::Create(GeneratorType::NewStrongGenerator());
            for (int i = 0; i < 2000; ++i)
                got[static_cast<std::size_t>(t)].push_back(g->NextUniform(0, 1));
        });
    // All threads must be joined before the vectors are read below; the joins also make their
    // writes visible here.
    for (auto& th : threads) th.join();
    for (int t = 1; t < Threads; ++t) EXPECT_NE(got[0], got[static_cast<std::size_t>(t)]);
    for (const auto& values : got)
        for (double u : values) ASSERT_TRUE(OnGrid53(u));
}

TEST(GeneratorTest, CustomGeneratorIsTheFactorysOwn) {
    auto own = std::make_shared<BasicGenerator>(Core::simple(1));
    int calls = 0;
    // The factory captures the pointer and the counter by reference, so both must outlive every
    // use of this value.
    const GeneratorType custom = GeneratorType::NewCustomGenerator([&] {
        ++calls;
        return std::shared_ptr<Generator>(own);
    });
    // Comparing shared pointers compares addresses: the factory's object itself comes back, not a
    // copy or a wrapper. The count of 2 below shows that the factory runs once per Create and its
    // result is not cached.
    EXPECT_EQ(Generator::Create(custom), own);
    EXPECT_EQ(Generator::Create(custom), own);
    EXPECT_EQ(calls, 2);

    const GeneratorType failing = GeneratorType::NewCustomGenerator(
        []() -> std::shared_ptr<Generator> { throw std::runtime_error("no"); });
    // An exception from the factory reaches the caller with its own type.
    EXPECT_THROW(Generator::Create(failing), std::runtime_error);
    const GeneratorType none =
        GeneratorType::NewCustomGenerator([] { return std::shared_ptr<Generator>(); });
    // A factory that returns null is reported as an error, so the caller does not receive an empty
    // pointer.
    EXPECT_THROW(Generator::Create(none), Corvanta::Base::InvalidOperationException);
}

TEST(GeneratorTypeTest, TextAndEquality) {
    EXPECT_EQ(GeneratorType::NewSimpleGenerator().ToString(), "SimpleGenerator");
    EXPECT_EQ(GeneratorType::NewSimpleGeneratorWithSeed(-3).ToString(),
              "SimpleGeneratorWithSeed -3");
    EXPECT_EQ(GeneratorType::NewStrongGenerator().ToString(), "StrongGenerator");
    EXPECT_EQ(GeneratorType::NewSimpleGeneratorWithSeed(5),
              GeneratorType::NewSimpleGeneratorWithSeed(5));
    EXPECT_FALSE(GeneratorType::NewSimpleGeneratorWithSeed(5) ==
                 GeneratorType::NewSimpleGeneratorWithSeed(6));
    auto f = [] { return std::shared_ptr<Generator>(); };
    const GeneratorType c = GeneratorType::NewCustomGenerator(f);
    EXPECT_EQ(c, c);
    EXPECT_FALSE(c == GeneratorType::NewCustomGenerator(f));  // factories compare by identity
}

// One law call against replayed draws: its result and how many it drew.
struct LawCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    std::string name;
    std::vector<double> draws;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Laws with
    // integer results are cast to double to share this one type.
    double (*call)(Generator&);
    double expected;
    int drawsUsed;
};

class LawTest : public ::testing::TestWithParam<LawCase> {};

TEST_P(LawTest, GivesTheFormulasValue) {
    const LawCase& c = GetParam();
    Scripted s(c.draws);
    EXPECT_DOUBLE_EQ(c.call(s.generator), c.expected);
    // Checked after the call, so it covers draws that did not influence the result, such as the
    // single draw spent on a uniform range of one value.
    EXPECT_EQ(s.Draws(), c.drawsUsed);
}

// The largest double below 1 and also the highest point of the 53-bit grid, hence the worst case
// for rounding at the upper end of a law.
constexpr double AlmostOne = 1.0 - 0x1.0p-53;

INSTANTIATE_TEST_SUITE_P(
    Laws, LawTest,
    ::testing::Values(
        LawCase{"UniformScales", {0.25}, [](Generator& g) { return g.NextUniform(2, 6); }, 3, 1},
        LawCase{"UniformDegenerate", {0.7}, [](Generator& g) { return g.NextUniform(5, 5); }, 5, 1},
        LawCase{"UniformIntSingleValue",
                {AlmostOne},
                [](Generator& g) { return double(g.NextUniformInt(3, 3)); },
                3,
                1},
        LawCase{"UniformIntLowEdgeClamps",
                {0.0},
                [](Generator& g) { return double(g.NextUniformInt(1, 6)); },
                1,
                1},
        LawCase{"UniformIntHighEdge",
                {AlmostOne},
                [](Generator& g) { return double(g.NextUniformInt(1, 6)); },
                6,
                1},
        // x = 0.75 * 4 - 0.5 = 2.5, which rounds to the even 2.
        LawCase{"UniformIntTieToEven",
                {0.75},
                [](Generator& g) { return double(g.NextUniformInt(0, 3)); },
                2,
                1},
        LawCase{"UniformIntFullRange",
                {AlmostOne},
                [](Generator& g) {
                    // The range holds 2^32 values, more than a 32-bit width can express. With the
                    // formula of the tie case above, x is 2^31 - 0.5 - 2^-21, which rounds to 2^31
                    // - 1.
                    return double(
                        g.NextUniformInt(std::numeric_limits<std::int32_t>::min(), Int32Max));
                },
                Int32Max,
                1},
        LawCase{"TriangularLeftBranch",
                {0.25},
                [](Generator& g) { return g.NextTriangular(0, 1, 2); },
                std::sqrt(0.5),
                1},
        LawCase{"TriangularRightBranch",
                {0.75},
                [](Generator& g) { return g.NextTriangular(0, 1, 2); },
                2 - std::sqrt(0.5),
                1},
        LawCase{"TriangularDegenerate",
                {0.3},
                [](Generator& g) { return g.NextTriangular(2, 2, 2); },
                2,
                1},
        LawCase{"Exponential",
                {0.5},
                [](Generator& g) { return g.NextExponential(2); },
                2 * std::log(2.0),
                1},
        LawCase{"Erlang",
                {0.5, 0.25},
                [](Generator& g) { return g.NextErlang(2, 2); },
                -std::log(0.125) * 2,
                2},
        LawCase{"ErlangNoShape", {0.5}, [](Generator& g) { return g.NextErlang(2, 0); }, 0, 0},
        LawCase{"PoissonZeroMean",
                {AlmostOne},
                [](Generator& g) { return double(g.NextPoisson(0)); },
                0,
                1},
        LawCase{"PoissonNegativeMean",
                {0.9},
                [](Generator& g) { return double(g.NextPoisson(-3)); },
                0,
                1},
        LawCase{
            "PoissonNaNMean", {0.9}, [](Generator& g) { return double(g.NextPoisson(NAN)); }, 0, 1},
        LawCase{
            "PoissonFirstTerm", {0.3}, [](Generator& g) { return double(g.NextPoisson(1)); }, 0, 1},
        LawCase{"PoissonSecondTerm",
                {0.5},
                [](Generator& g) { return double(g.NextPoisson(1)); },
                1,
                1},
        LawCase{"PoissonInfiniteMeanSaturates",
                {0.5},
                [](Generator& g) { return double(g.NextPoisson(INFINITY)); },
                Int32Max,
                0},
        LawCase{"BinomialNoTrials",
                {0.5},
                [](Generator& g) { return double(g.NextBinomial(0.5, 0)); },
                0,
                0},
        LawCase{"BinomialNegativeTrials",
                {0.5},
                [](Generator& g) { return double(g.NextBinomial(0.5, -4)); },
                0,
                0},
        LawCase{"BinomialCertain",
                {AlmostOne},
                [](Generator& g) { return double(g.NextBinomial(1.0, 7)); },
                7,
                7},
        LawCase{"BinomialCountsEqualDraws",
                {0.5, 0.7, 0.2},
                [](Generator& g) { return double(g.NextBinomial(0.5, 3)); },
                2,
                3}),
    [](const auto& info) { return info.param.name; });

TEST(GeneratorTest, NormalPairIsDrawnOnceAndItsSpareServesTheNextCall) {
    // The first pair (0.999.., 0.999..) lies outside the unit circle and the
    // second (0.5, 0.5) at its centre: both are rejected.
    Scripted s({AlmostOne, AlmostOne, 0.5, 0.5, 0.8, 0.3});
    const double first = s.generator.NextNormal(1, 2);
    EXPECT_EQ(s.Draws(), 6);
    // A different mean and deviation from the first call: the spare must be kept unscaled and take
    // the parameters of the call that uses it.
    const double second = s.generator.NextNormal(-5, 10);
    EXPECT_EQ(s.Draws(), 6);  // the spare costs no draw

    // The accepted pair maps to 0.6 and -0.4, so q = 0.36 + 0.16 = 0.52, inside the unit circle.
    // At q = 0 the logarithm and the division below would have no finite value, which is why the
    // centre is rejected.
    const double x1 = 2 * 0.8 - 1, x2 = 2 * 0.3 - 1;
    const double q = x1 * x1 + x2 * x2;
    const double t = std::sqrt(-2 * std::log(q) / q);
    EXPECT_DOUBLE_EQ(first, x1 * t * 2 + 1);
    EXPECT_DOUBLE_EQ(second, x2 * t * 10 - 5);

    s.generator.NextNormal(0, 1);  // a new pair: the script replays from its start
    EXPECT_EQ(s.Draws(), 12);
}

TEST(GeneratorTest, NormalMomentsAndUniformIntRange) {
    auto g = Generator::Create(GeneratorType::NewSimpleGeneratorWithSeed(9));
    constexpr int N = 60000;
    double sum = 0, sum2 = 0;
    for (int i = 0; i < N; ++i) {
        const double x = g->NextNormal(3, 2);
        sum += x;
        sum2 += x * x;
    }
    const double mean = sum / N;
    // The standard error is 2 / sqrt(60000) = 0.008 for the mean and about 0.023 for the variance,
    // so both tolerances are roughly six of them.
    EXPECT_NEAR(mean, 3, 0.05);
    EXPECT_NEAR(sum2 / N - mean * mean, 4, 0.15);

    // Eight slots let the values 1 to 6 index directly. The assertions on k come before the
    // increment so that a value out of range ends the test instead of writing outside the vector.
    std::vector<int> counts(8, 0);
    for (int i = 0; i < N; ++i) {
        const std::int32_t k = g->NextUniformInt(1, 6);
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 6);
        ++counts[static_cast<std::size_t>(k)];
    }
    for (int k = 1; k <= 6; ++k)
        EXPECT_NEAR(counts[static_cast<std::size_t>(k)] / double(N), 1.0 / 6, 0.01);
}

TEST(GeneratorTest, ErlangWithLargeShapeStaysFinite) {
    // The product of 3000 draws underflows a double; the law must not
    // turn that into an infinite value.
    auto g = Generator::Create(GeneratorType::NewSimpleGeneratorWithSeed(5));
    constexpr int N = 40;
    double sum = 0;
    for (int i = 0; i < N; ++i) {
        const double x = g->NextErlang(0.5, 3000);
        ASSERT_TRUE(std::isfinite(x));
        sum += x;
    }
    EXPECT_NEAR(sum / N, 1500, 45);  // mean m * beta, deviation sqrt(m) * beta / sqrt(N) ~ 4.3
}

// A draw of exactly 0 would give an infinite delay (and stop an arrival
// stream silently): it is drawn again, and no other draw is changed.
TEST(GeneratorTest, ExponentialAndErlangDrawAgainOnZero) {
    {
        // Two zeros are skipped and the third draw is used, hence three draws for one value.
        Scripted s({0.0, 0.0, 0.5});
        EXPECT_DOUBLE_EQ(s.generator.NextExponential(2), -std::log(0.5) * 2);
        EXPECT_EQ(s.Draws(), 3);
    }
    {
        Scripted s({0.25});
        EXPECT_DOUBLE_EQ(s.generator.NextExponential(2), -std::log(0.25) * 2);
        EXPECT_EQ(s.Draws(), 1);
    }
    {
        // Only the zero is replaced; the 0.5 already multiplied in is kept, giving 0.5 * 0.25 =
        // 0.125 in three draws. Starting the product over would reach the same 0.125 from 0.25 and
        // the replayed 0.5, but with four draws, so the count is what tells the two apart.
        Scripted s({0.5, 0.0, 0.25});
        EXPECT_DOUBLE_EQ(s.generator.NextErlang(3, 2), -std::log(0.125) * 3);
        EXPECT_EQ(s.Draws(), 3);
    }
}

// Past their limits the binomial and Erlang laws sample at a cost that does
// not grow with the count or the shape, with the moments of the law: up to
// two billion trials or units of shape, each side of the switch, and
// probabilities on both sides of one half and with few expected successes.
TEST(GeneratorTest, BinomialAndErlangOfHugeCountsDrawQuicklyWithTheirMoments) {
    auto g = Generator::Create(GeneratorType::NewSimpleGeneratorWithSeed(31));
    constexpr int N = 4000;
    struct BinomialCase {
        double prob;
        std::int32_t trials;
    };
    // The two cases at BinomialCountLimit and one above it sit on either side of the switch of
    // method. The last case expects only about 4.3 successes from two billion trials.
    for (const BinomialCase c : {BinomialCase{0.5, Int32Max}, BinomialCase{0.3, Core::BinomialCountLimit},
                                 BinomialCase{0.3, Core::BinomialCountLimit + 1},
                                 BinomialCase{0.9, 1000000}, BinomialCase{2e-9, Int32Max}}) {
        SCOPED_TRACE(std::to_string(c.prob) + " of " + std::to_string(c.trials));
        const double n = c.trials;
        const double mean = n * c.prob;
        const double variance = mean * (1 - c.prob);
        double sum = 0, sum2 = 0;
        for (int i = 0; i < N; ++i) {
            // Held as a double because the square taken below would overflow 32 bits.
            const double k = g->NextBinomial(c.prob, c.trials);
            ASSERT_GE(k, 0);
            ASSERT_LE(k, n);
            sum += k;
            sum2 += k * k;
        }
        const double m = sum / N;
        EXPECT_NEAR(m, mean, 5 * std::sqrt(variance / N));
        // The ratio makes one tolerance fit variances of very different size; its standard error
        // is about sqrt(2 / 4000) = 0.022.
        EXPECT_NEAR((sum2 / N - m * m) / variance, 1.0, 0.15);
    }
    // Probabilities of exactly 1 and 0 leave no randomness, so the results must be exact even at
    // the largest count.
    EXPECT_EQ(g->NextBinomial(1.0, Int32Max), Int32Max);
    EXPECT_EQ(g->NextBinomial(0.0, Int32Max), 0);
    for (const std::int32_t shape : {Core::ErlangProductLimit, Core::ErlangProductLimit + 1, Int32Max}) {
        SCOPED_TRACE(shape);
        // For scale 2 the law has mean 2 * shape and variance 2^2 * shape. Both are computed in
        // double, since twice Int32Max does not fit in 32 bits.
        const double mean = 2.0 * shape;
        const double variance = 4.0 * shape;
        double sum = 0, sum2 = 0;
        for (int i = 0; i < N; ++i) {
            const double x = g->NextErlang(2.0, shape);
            ASSERT_TRUE(std::isfinite(x));
            sum += x;
            sum2 += x * x;
        }
        const double m = sum / N;
        EXPECT_NEAR(m, mean, 5 * std::sqrt(variance / N));
        // Var = E[x^2] - m^2 in doubles loses the digits of a huge mean; the
        // relative spread says enough there.
        if (shape < Int32Max) {
            EXPECT_NEAR((sum2 / N - m * m) / variance, 1.0, 0.15);
        }
    }
}

TEST(GeneratorTest, PoissonSearchEndsForADrawNextToOne) {
    // Rounding in the running remainder must not keep the search going
    // once the terms have underflowed.
    for (double mean : {1.0, 30.0, 499.0}) {
        SCOPED_TRACE(mean);
        Scripted s({AlmostOne});
        const std::int32_t k = s.generator.NextPoisson(mean);
        // A draw this close to 1 lies far in the upper tail, so the result must exceed the mean; a
        // search that gave up too early would fail here.
        EXPECT_GT(k, mean);
        EXPECT_EQ(s.Draws(), 1);
    }
}

struct Moments {
    double mean;
    double variance;
};

// Takes the variance as the mean square minus the squared mean, so n must be positive. At the
// largest mean used, 2e9, the square is 4e18, where doubles are 512 apart, still tiny beside a
// variance of 2e9.
Moments PoissonMoments(Generator& g, double mean, int n) {
    double sum = 0, sum2 = 0;
    for (int i = 0; i < n; ++i) {
        const double k = g.NextPoisson(mean);
        sum += k;
        sum2 += k * k;
    }
    const double m = sum / n;
    return {m, sum2 / n - m * m};
}

TEST(GeneratorTest, PoissonWithLargeMeansFinishesWithTheRightMoments) {
    auto g = Generator::Create(GeneratorType::NewSimpleGeneratorWithSeed(17));
    constexpr int N = 20000;
    // exp(-745) is about the smallest positive double and exp(-1000) is 0, so the larger means
    // cannot be sampled by summing terms that start from exp(-mean). At 2e9 the deviation is about
    // 45000, which leaves Int32Max thousands of deviations away.
    for (double mean : {30.0, 499.5, 500.0, 745.0, 1000.0, 1e4, 1e6, 2e9}) {
        SCOPED_TRACE(mean);
        const Moments m = PoissonMoments(*g, mean, N);
        // A Poisson law's variance equals its mean, so sqrt(mean / N) is the standard error here,
        // and the variance ratio below should be 1.
        EXPECT_NEAR(m.mean, mean, 5 * std::sqrt(mean / N));
        EXPECT_NEAR(m.variance / mean, 1.0, 0.06);
    }
    // Means beyond the 32-bit range saturate like every other conversion.
    EXPECT_EQ(g->NextPoisson(1e12), Int32Max);
}

// Rejection sampling is checked against the exact distribution function
// at a few quantiles, on both sides of the switch from the search.
TEST(GeneratorTest, PoissonDistributionMatchesAroundTheSwitch) {
    auto g = Generator::Create(GeneratorType::NewSimpleGeneratorWithSeed(23));
    constexpr int N = 40000;
    for (double mean : {Core::PoissonSearchLimit - 1, Core::PoissonSearchLimit + 100}) {
        SCOPED_TRACE(mean);
        // The size must stay well above the larger mean plus several deviations; if
        // PoissonSearchLimit grows, this bound and the assertion on k have to grow with it.
        std::vector<int> counts(3000, 0);
        for (int i = 0; i < N; ++i) {
            const std::int32_t k = g->NextPoisson(mean);
            ASSERT_GE(k, 0);
            ASSERT_LT(k, 3000);
            ++counts[static_cast<std::size_t>(k)];
        }
        const double sd = std::sqrt(mean);
        for (double z : {-2.0, -1.0, 0.0, 1.0, 2.0}) {
            const int upTo = static_cast<int>(mean + z * sd);
            double exact = 0;
            int seen = 0;
            for (int k = 0; k <= upTo; ++k) {
                // Each probability is formed from logarithms because mean^k and k! overflow a
                // double at these sizes; lgamma(k + 1) is the logarithm of k!.
                exact += std::exp(-mean + k * std::log(mean) - std::lgamma(k + 1.0));
                seen += counts[static_cast<std::size_t>(k)];
            }
            // The standard error of an observed share is at most sqrt(0.25 / 40000) = 0.0025, so
            // the tolerance is nearly five of them.
            EXPECT_NEAR(double(seen) / N, exact, 0.012) << "P(X <= " << upTo << ")";
        }
    }
}

}  // namespace
