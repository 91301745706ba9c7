// Tokenising and parsing equations: 1 MB of generated equations (sums,
// calls, conditionals, block forms) tokenised alone and tokenised and
// parsed, against a plain scan of the same bytes in the same run; and one
// wide equation of growing size, whose rate per byte must not fall (the
// parse is linear in the text).
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/syntax/SyntacticTokenEnumerator.h"

using namespace Corvanta::Lang::Syntacsis;

namespace {

// Adds whole equations until their sizes reach the requested bytes, so the total may pass it by
// part of the last one. The fixed seed repeats the texts on each run of one build; within an
// expression, the order in which the operands of + draw from the generator is left to the
// compiler.
std::vector<std::shared_ptr<const std::string>> MakeEquations(std::size_t bytes) {
    std::mt19937_64 random(42);
    const auto name = [&] { return "Stock" + std::to_string(random() % 500); };
    // The fraction is not padded: draws of 12 and 5 give "12.5", not "12.05".
    const auto number = [&] {
        return std::to_string(random() % 1000) + "." + std::to_string(random() % 100);
    };
    std::vector<std::shared_ptr<const std::string>> out;
    std::size_t total = 0;
    while (total < bytes) {
        std::string e;
        switch (random() % 5) {
            case 0:
                e = name() + " + " + name() + " * " + number() + " - (" + name() + " / dt)";
                break;
            case 1:
                e = "integ(" + name() + " - " + name() + ", " + number() + ") + smoothN(" + name() +
                    ", 3, init(" + name() + "))";
                break;
            case 2:
                e = "if " + name() + " > " + number() + " and not " + name() + " == 0\r\n  then " +
                    name() + "^2 else max(" + name() + ", [x * " + number() + " | x <- 1 .. 10])";
                break;
            case 3:
                e = "Block.assign(transact.a <- " + name() +
                    " + 1) >>> Block.await(transact.b <- " + name() + ") >>> Block.preempt(" +
                    name() + " priorityMode = 1, transfer(" + name() + ") via transact.c)";
                break;
            default:
                e = "Block.unlink(" + name() + ", transfer(" + name() + ") if transact.p > " +
                    number() + ") >>> Block.select(if " + name() + " then " + name() + " else " +
                    name() + ")";
                break;
        }
        // The size is taken before the string is moved from, after which its content is
        // unspecified.
        total += e.size();
        out.push_back(std::make_shared<const std::string>(std::move(e)));
    }
    return out;
}

const std::vector<std::shared_ptr<const std::string>>& Equations() {
    // Built once, at the first call, and shared from then on, so the benchmarks and the reporter
    // see the same texts. The benchmarks call this before their loops, which keeps generation out
    // of the timing.
    static const auto equations = MakeEquations(1 << 20);
    return equations;
}

std::size_t TotalBytes() {
    std::size_t n = 0;
    for (const auto& e : Equations()) n += e->size();
    return n;
}

void Report(benchmark::State& state, std::size_t bytes, std::size_t items) {
    // Both totals cover all iterations, so bytes and items are the amounts of one iteration. The
    // closing ratios are worked out from the item rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items));
    state.counters["peak_rss_mb"] = Corvanta::Bench::MaxRssMegabytes();
}

// The baseline: one look at every byte.
void BM_ScanBytes(benchmark::State& state) {
    const auto& equations = Equations();
    for (auto _ : state) {
        std::size_t spaces = 0;
        for (const auto& e : equations)
            for (char c : *e) spaces += c == ' ';
        // Hands the count to the library so that the compiler cannot drop the scan as unused work.
        benchmark::DoNotOptimize(spaces);
    }
    Report(state, TotalBytes(), Equations().size());
}

void BM_Tokenize(benchmark::State& state) {
    const auto& equations = Equations();
    for (auto _ : state) {
        std::size_t tokens = 0;
        for (const auto& e : equations)
            tokens += Tokens::SyntacticTokenEnumerator::ReadAll(e).size();
        benchmark::DoNotOptimize(tokens);
    }
    Report(state, TotalBytes(), Equations().size());
}

void BM_TokenizeAndParse(benchmark::State& state) {
    const auto& equations = Equations();
    const SyntacticParser parser;
    for (auto _ : state) {
        for (const auto& e : equations) {
            // Tokenising stays inside the timed loop, so this rate covers both stages, and the
            // release of the tokens and the tree at the end of each pass as well.
            const auto tokens = Tokens::SyntacticTokenEnumerator::ReadAll(e);
            auto tree = parser.ParseExpression(e, tokens);
            benchmark::DoNotOptimize(tree);
        }
    }
    Report(state, TotalBytes(), Equations().size());
}

// One call with many arguments, of state.range(0) bytes.
void BM_ParseWide(benchmark::State& state) {
    std::string text = "f(";
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += "a + 1, ";
    // The last argument has no comma after it, which closes the list properly. For 65536 the loop
    // stops at 2 + 9362 * 7 = 65536 bytes, and this brings the text to 65538.
    text += "a)";
    const auto shared = std::make_shared<const std::string>(std::move(text));
    const SyntacticParser parser;
    for (auto _ : state) {
        const auto tokens = Tokens::SyntacticTokenEnumerator::ReadAll(shared);
        auto tree = parser.ParseExpression(shared, tokens);
        benchmark::DoNotOptimize(tree);
    }
    Report(state, shared->size(), 1);
}

BENCHMARK(BM_ScanBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizeAndParse)->Unit(benchmark::kMillisecond);
// The reporter finds the first and last sizes by their decimal text, so a change here needs the
// same change in Finalize.
BENCHMARK(BM_ParseWide)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

class RatioReporter : public Corvanta::Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto plain = RatesByArgs().find("");
        // A benchmark left out by a filter has no entry; NaN then passes through the arithmetic
        // and is printed, and the end iterator is not dereferenced.
        const auto rate = [&](const char* n) {
            return plain == RatesByArgs().end() ? std::nan("") : Rate(plain->second, n);
        };
        const double equations = static_cast<double>(Equations().size());
        const double mb = static_cast<double>(TotalBytes()) / (1 << 20);
        const double scan = rate("BM_ScanBytes"), tokenize = rate("BM_Tokenize"),
                     parse = rate("BM_TokenizeAndParse");
        // The rates are equations per second. Dividing by the number of equations gives passes per
        // second, and multiplying by mb gives MB/s: with 10000 equations in 1 MB, 20000
        // equations/s is 2 MB/s. Parse over scan needs no conversion, as both read the same
        // equations.
        std::printf(
            "%.0f equations, %.2f MB: tokenise %.1f MB/s, tokenise and parse %.1f MB/s "
            "(%.0f equations/s); byte scan %.1f MB/s, parse/scan ratio %.4f\n",
            equations, mb, tokenize / equations * mb, parse / equations * mb, parse,
            scan / equations * mb, parse / scan);
        const auto wide = [&](const char* arg) {
            const auto it = RatesByArgs().find(arg);
            return it == RatesByArgs().end() ? std::nan("") : Rate(it->second, "BM_ParseWide");
        };
        // Items per second of one equation each; per byte, 1 MB against 64 KB.
        const double small = wide("65536") * 65536, large = wide("1048576") * 1048576;
        // Sixteen times the bytes in sixteen times the time gives 1; in thirty-two times the time,
        // 0.5.
        std::printf("wide equation: 64 KB %.1f MB/s, 1 MB %.1f MB/s; ratio %.3f (1 = linear)\n",
                    small / (1 << 20), large / (1 << 20), large / small);
        std::printf("peak resident size %.1f MB\n", Corvanta::Bench::MaxRssMegabytes());
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return Corvanta::Bench::RunBenchmarks(argc, argv, reporter);
}
