// Random pure models, each run under every integration method by the flat
// plan and by the lazy memoised translation alone: every value of every
// result at every point read (the integration points, the stage points of
// each step, an event point inside it) must be the same bit for bit, and a
// model that one way refuses the other refuses with the same text.
//
// A failing model prints its seed and equations.  CORVANTA_FLAT_SEED=<n>
// runs that model alone; CORVANTA_FLAT_MODELS=<n> runs that many.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lang/application/CompTranslator.h"
#include "tests/lang/application/ApplicationTestSupport.h"
#include "tests/lang/application/FlatPlanTestSupport.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Application::Testing {
namespace {

using CompTranslator::Evaluation;
using Equations = std::vector<std::pair<std::string, std::string>>;
namespace C = Computations;
namespace E = Exprs;

// Writes a model from a small grammar of the pure forms and of those around
// them: numbers, the time, held and initial values, step, pulse and ramp,
// conditions, min, max, abs, arithmetic, lookups of every kind of table,
// integrals reading one another, delays and smoothings of orders 1 to 5
// over constant and changing times, and arrays of such equations.
class ModelWriter {
public:
    explicit ModelWriter(std::uint64_t seed) : rng_(seed) {}

    Equations Write() {
        Equations eqs;
        const int stocks = Between(2, 6);
        for (int k = 1; k <= stocks; ++k) stocks_.push_back("s" + std::to_string(k));
        // Everything reads the stocks; a unit that is no stock reads only
        // those written before it, but for a rare read of a later one or of
        // itself (a cycle at times, whose units both ways leave out alike).
        reads_ = stocks_;
        for (int k = 1, n = Between(0, 2); k <= n; ++k) {
            const std::string t = "t" + std::to_string(k);
            eqs.emplace_back(t, Table());
            tables_.push_back(t);
            if (Chance(0.5)) {
                eqs.emplace_back("g" + std::to_string(k), t);
                tables_.push_back("g" + std::to_string(k));
            }
            if (Chance(0.5)) {
                eqs.emplace_back("st" + std::to_string(k), "step (" + t + ")");
                tables_.push_back("st" + std::to_string(k));
            }
        }
        if (Chance(0.25)) {
            eqs.emplace_back("r", "1 .. 3");
            array_ = true;
        }
        const int others = Between(0, 5);
        for (int k = 1; k <= others; ++k) {
            const std::string name = "a" + std::to_string(k);
            if (k < others && Chance(0.05))
                reads_.push_back("a" + std::to_string(Between(k + 1, others)));
            const int kind = Between(0, array_ ? 4 : 3);
            std::vector<std::string> all = reads_;
            if (kind <= 3 && Chance(0.05)) reads_.push_back(name);
            if (kind <= 1) {
                eqs.emplace_back(name, Expr(3));
            } else if (kind == 2) {
                eqs.emplace_back(name, Chain());
            } else if (kind == 3) {
                eqs.emplace_back(name, "integ (" + Expr(2) + " - " + name + ", " + Init() + ")");
            } else {
                // An array of integrals or of formulas over its index, and
                // its elements read by name.  An element reads no element
                // of another array: translated lazily, such a read can fail
                // to find a unit of the other array in a run's map, and
                // which failure comes first differs between the two ways.
                std::vector<std::string> scalars;
                for (const std::string& r : reads_)
                    if (r.find('[') == std::string::npos) scalars.push_back(r);
                std::swap(scalars, reads_);
                index_ = true;
                eqs.emplace_back(name, Chance(0.6) ? "[integ (" + Expr(2) + " - i * 0.5, " +
                                                         Init() + ") | i <- r]"
                                                   : "[" + Expr(2) + " * i | i <- r]");
                index_ = false;
                reads_ = std::move(all);
                for (int e = 1; e <= 3; ++e) reads_.push_back(name + "[" + std::to_string(e) + "]");
                continue;
            }
            reads_ = std::move(all);
            if (std::find(reads_.begin(), reads_.end(), name) == reads_.end()) reads_.push_back(name);
        }
        for (const std::string& s : stocks_) {
            std::string rate = Expr(3);
            // Most rates drain the stock, so that values stay finite.
            if (Chance(0.7)) rate += " - " + s + " / " + Number();
            eqs.emplace_back(s, "integ (" + rate + ", " + Init() + ")");
        }
        return eqs;
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <class T>
    const T& OneOf(const std::vector<T>& v) {
        return v[std::size_t(Between(0, int(v.size()) - 1))];
    }

    std::string Number() {
        static const std::vector<std::string> doubles{"0.5", "1.0", "2.0", "0.25", "3.0",
                                                      "1.5", "0.1", "4.0", "0.75"};
        // An integer now and then: two of them keep the integers'
        // arithmetic.
        if (Chance(0.15)) return std::to_string(Between(1, 7));
        return OneOf(doubles);
    }

    // An initial value reads the stocks, its own among them at times (a
    // cycle of initial values).
    std::string Init() {
        const int kind = Between(0, 5);
        if (kind > 1) return Number();
        std::vector<std::string> reads = stocks_;
        std::swap(reads, reads_);
        std::string e = Expr(1);
        if (kind == 0) e = "init (" + e + ")";
        std::swap(reads, reads_);
        return e;
    }

    std::string Table() {
        // Points in ascending x, now and then two at one x.
        std::string t = "table (";
        double x = Between(-2, 1);
        for (int k = 0, n = Between(2, 5); k < n; ++k) {
            if (k > 0) t += ", ";
            t += "(" + std::to_string(x) + ", " + Number() + ")";
            if (!Chance(0.15)) x += 0.5 * Between(1, 4);
        }
        return t + ")";
    }

    std::string Time() {
        // A constant time, or one that changes (from the stocks).
        if (Chance(0.6)) return Number();
        return "(1.0 + " + OneOf(stocks_) + " * " + OneOf(stocks_) + ")";
    }

    std::string Chain() {
        const std::string order = std::to_string(Between(1, 5));
        switch (Between(0, 5)) {
            case 0: return "delay (" + Expr(2) + ", " + Time() + ")";
            case 1: return "delay3 (" + Expr(2) + ", " + Time() + ")";
            case 2: return "delayN (" + Expr(2) + ", " + Time() + ", " + order + ", " + Init() + ")";
            case 3: return "smooth (" + Expr(2) + ", " + Time() + ")";
            case 4: return "smooth3 (" + Expr(2) + ", " + Time() + ")";
            default:
                return "smoothN (" + Expr(2) + ", " + Time() + ", " + order + ", " + Init() + ")";
        }
    }

    std::string Leaf() {
        switch (Between(0, index_ ? 6 : 5)) {
            case 0: return Number();
            case 1: return "time";
            case 6: return "i";
            default: return OneOf(reads_);
        }
    }

    std::string Expr(int depth) {
        if (depth <= 0 || Chance(0.25)) return Leaf();
        const auto sub = [&] { return Expr(depth - 1); };
        static const char* const ops[] = {" + ", " - ", " * ", " / "};
        static const char* const comparisons[] = {" > ", " < ", " >= ", " <= ", " == ", " != "};
        const int form = Between(0, 15);
        switch (form) {
            case 0:
            case 1:
            case 2: return "(" + sub() + ops[Between(0, 3)] + sub() + ")";
            case 3: return "(-" + sub() + ")";
            case 4: return "discrete (" + sub() + ")";
            case 5: return "init (" + sub() + ")";
            case 6: return "step (" + Number() + ", " + Number() + ")";
            case 7:
                return Chance(0.5) ? "pulse (" + Number() + ", " + Number() + ")"
                                   : "pulse (" + Number() + ", " + Number() + ", " + Number() + ")";
            case 8: return "ramp (" + Number() + ", " + Number() + ", " + Number() + ")";
            case 9:
                return "(if " + sub() + comparisons[Between(0, 5)] + sub() + " then " + sub() +
                       " else " + sub() + ")";
            case 10: return "min (" + sub() + ", " + sub() + ")";
            case 11: return "max (" + sub() + ", " + sub() + ")";
            case 12: return "abs (" + sub() + ")";
            case 13:
            case 14:
                if (!tables_.empty()) return OneOf(tables_) + " (" + sub() + ")";
                return Table() + " (" + sub() + ")";
            default: return "(" + sub() + " * " + Number() + ")";
        }
    }

    std::mt19937_64 rng_;
    std::vector<std::string> stocks_, reads_, tables_;
    bool array_ = false, index_ = false;
};

std::string Describe(std::uint64_t seed, const Equations& eqs) {
    std::string s = "seed " + std::to_string(seed) + " (CORVANTA_FLAT_SEED=" + std::to_string(seed) +
                    "):\n";
    for (const auto& [name, equation] : eqs) s += "  " + name + " = " + equation + "\n";
    return s;
}

std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : otherwise;
}

// As many models as run in a few seconds, fewer in a sanitised build.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::uint64_t kModels = 150;
#else
constexpr std::uint64_t kModels = 2000;
#endif

struct Tally {
    std::size_t models = 0, refused = 0, planned = 0, failures = 0;
};

// One model, every method, both ways.
void Compare(std::uint64_t seed, Tally& tally) {
    const Equations eqs = ModelWriter(seed).Write();
    C::CompSystem system(std::make_shared<E::ExprFactory>());
    C::CompSystems::Initialize(system);
    std::string defining;
    try {
        for (const auto& [name, equation] : eqs) {
            defining = name;
            // A unit read before its equation is made by the read.
            C::CompUnit* u = system.RootDomain().Space().Units().Item(name);
            if (!u) u = system.RootDomain().Space().Units().Allocate(name);
            u->SetCounter(1);
            u->SetRawExpr(
                E::CompExpr::New<E::TermExpr>(nullptr, Terms::Testing::CompileText(equation)));
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the model does not compile at " << defining << ": " << e.what() << "\n" << Describe(seed, eqs);
        ++tally.failures;
        return;
    }
    ++tally.models;
    if (!CompTranslator::GetPlannedStocks(system.RootDomain()).empty()) ++tally.planned;
    const ModelSimulation lazy = CompTranslator::Translate(system.RootDomain(), Evaluation::Lazy);
    const ModelSimulation flat = CompTranslator::Translate(system.RootDomain(), Evaluation::Planned);
    const double dt = seed % 3 == 0 ? 1.0 : seed % 3 == 1 ? 0.5 : 0.25;
    for (Z::Method method : {Z::Method::Euler, Z::Method::RungeKutta2, Z::Method::RungeKutta4}) {
        const Z::Specs specs = SpecsOf(method, 3, dt);
        const Outcome a = RunOnce(lazy, specs, true), b = RunOnce(flat, specs, true);
        if (method == Z::Method::Euler && !a.error.empty()) ++tally.refused;
        if (a.error == b.error && a.sources == b.sources && a.bits == b.bits) continue;
        std::size_t at = 0;
        while (at < a.bits.size() && at < b.bits.size() && a.bits[at] == b.bits[at]) ++at;
        ADD_FAILURE() << Z::ToString(method) << ", dt " << dt << ": the plan gives "
                      << (b.error.empty() ? "values" : "\"" + b.error + "\"") << ", the lazy path "
                      << (a.error.empty() ? "values" : "\"" + a.error + "\"")
                      << (a.sources == b.sources ? "" : "; the sources differ")
                      << "; the first value that differs is number " << at << " of "
                      << a.bits.size() << "\n"
                      << Describe(seed, eqs);
        ++tally.failures;
        return;
    }
}

TEST(FlatPlanDifferentialTest, RandomPureModelsGiveTheSameValuesAndErrorsBothWays) {
    const std::uint64_t only = FromEnvironment("CORVANTA_FLAT_SEED", ~std::uint64_t(0));
    const std::uint64_t count = FromEnvironment("CORVANTA_FLAT_MODELS", kModels);
    Tally tally;
    if (only != ~std::uint64_t(0)) {
        Compare(only, tally);
        return;
    }
    for (std::uint64_t seed = 1; seed <= count && tally.failures < 5; ++seed) Compare(seed, tally);
    // The writer must mostly write models that run and that the plan
    // takes a part of, or the comparison proves little.
    EXPECT_GT(tally.models, count * 9 / 10);
    EXPECT_LT(tally.refused, tally.models / 4);
    EXPECT_GT(tally.planned, tally.models / 5);
    RecordProperty("models", std::to_string(tally.models));
    RecordProperty("refused", std::to_string(tally.refused));
    RecordProperty("planned", std::to_string(tally.planned));
}

}  // namespace
}  // namespace Corvanta::Lang::Application::Testing
