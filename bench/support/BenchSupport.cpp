/*
 * Plain new and delete go through one malloc and free pair, which updates process-wide atomic
 * counters as far as the current tracking mode asks. HeapHeld and the reading functions take their
 * figures from those counters. Separately, RateReporter sorts the items_per_second of finished
 * runs into a map that its lookup methods read. RunBenchmarks drives a whole run and hands the
 * reporter to Google Benchmark.
 */
#include "bench/support/BenchSupport.h"

#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <thread>

// GCC, seeing malloc and free inlined into one file, takes the pairs for
// mismatched.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace Corvanta::Bench {
namespace {
// These are constant-initialised, so they are ready for allocations made by static initialisers of
// other files. The mode is read anew at each call: a block allocated under Off and freed under
// Count lowers liveAllocations without ever having raised it.
std::atomic<AllocationTracking> tracking{AllocationTracking::Count};
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::int64_t> liveAllocations{0};
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which the next line would take for exhausted memory.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const AllocationTracking t = tracking.load(std::memory_order_relaxed);
    if (t == AllocationTracking::Off) return p;
    allocations.fetch_add(1, std::memory_order_relaxed);
    liveAllocations.fetch_add(1, std::memory_order_relaxed);
    if (t == AllocationTracking::Bytes) {
        const auto bytes = std::int64_t(malloc_usable_size(p));
        // fetch_add returns the total before the addition, so bytes is added again to get the
        // level this allocation reached.
        const std::int64_t live = liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        std::int64_t peak = peakBytes.load(std::memory_order_relaxed);
        // Raises the peak without a lock. With live 300 and peak 200, a failed exchange reloads
        // peak: if another thread stored 250 the loop tries again, if it stored 400 the loop ends.
        while (live > peak &&
               !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
        }
    }
    return p;
}

void Free(void* p) noexcept {
    if (!p) return;
    const AllocationTracking t = tracking.load(std::memory_order_relaxed);
    if (t != AllocationTracking::Off) liveAllocations.fetch_sub(1, std::memory_order_relaxed);
    // The size has to be read while the block is still allocated, hence before std::free.
    if (t == AllocationTracking::Bytes)
        liveBytes.fetch_sub(std::int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
}  // namespace

void TrackAllocations(AllocationTracking t) noexcept {
    tracking.store(t);
}
AllocationTracking Tracking() noexcept {
    return tracking.load();
}

HeapHeld::HeapHeld() noexcept : before_(Tracking()), start_(0) {
    TrackAllocations(AllocationTracking::Bytes);
    // Read after the switch to Bytes, since bytes allocated between an earlier reading and the
    // switch would go uncounted.
    start_ = LiveBytes();
}
// The mode is process-wide, so nested objects must end in reverse order: the inner one found Bytes
// and puts Bytes back, the outer one restores the first mode.
HeapHeld::~HeapHeld() {
    TrackAllocations(before_);
}
double HeapHeld::Megabytes() const noexcept {
    // The difference is signed: freeing more than was allocated since the start gives a negative
    // figure.
    return double(LiveBytes() - start_) / (1024.0 * 1024.0);
}
std::uint64_t Allocations() noexcept {
    return allocations.load();
}
std::int64_t LiveAllocations() noexcept {
    return liveAllocations.load();
}
std::int64_t LiveBytes() noexcept {
    return liveBytes.load();
}
std::int64_t PeakBytes() noexcept {
    return peakBytes.load();
}
// Passing LiveBytes() makes PeakBytes() show the high mark of what follows. The peak only rises
// under Bytes.
void ResetPeakBytes(std::int64_t from) noexcept {
    peakBytes.store(from);
}

double MaxRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void RateReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        if (r.error_occurred) continue;
        // With repetitions the median stands for the benchmark (it is
        // reported after the repetitions, so it replaces their rates).
        const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
        // Other aggregates, such as the mean or the standard deviation, must not overwrite the
        // rate.
        if (r.run_type != Run::RT_Iteration && !median) continue;
        auto it = r.counters.find("items_per_second");
        if (it == r.counters.end()) continue;
        std::string name = r.benchmark_name();
        // Traced for "Foo/64/iterations:10_median": this leaves "Foo/64/iterations:10", the
        // arguments become "64/iterations:10", the erase below cuts them to "64", and the rate
        // lands in rates_["64"]["Foo"].
        if (median) name.erase(name.size() - std::string("_median").size());
        const auto slash = name.find('/');
        std::string args = slash == std::string::npos ? std::string() : name.substr(slash + 1);
        if (auto suffix = args.find("iterations:"); suffix != std::string::npos)
            args.erase(suffix == 0 ? 0 : suffix - 1);
        rates_[args][name.substr(0, slash)] = it->second.value;
    }
}

double RateReporter::Rate(const std::map<std::string, double>& byName, const std::string& name) {
    auto it = byName.find(name);
    return it == byName.end() ? std::nan("") : it->second;
}

double RateReporter::RateAt(const std::string& args, const std::string& name) const {
    auto it = rates_.find(args);
    return it == rates_.end() ? 0.0 : Rate(it->second, name);
}

double RateReporter::NanosecondsPerItem(const std::string& args, const std::string& name) const {
    auto it = rates_.find(args);
    // A rate of 2e6 items per second gives 500 ns. The NaN of a benchmark that did not run passes
    // through the division.
    return it == rates_.end() ? 0.0 : 1e9 / Rate(it->second, name);
}

int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    // Once a process has started a thread, as every experiment's pool does,
    // the standard library makes its reference counts atomic for good; the
    // figures are taken in that state.
    std::thread([] {}).join();
    // Initialize takes the flags it knows out of argv and lowers argc, so the check after it sees
    // only what is left over.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace Corvanta::Bench

// Replacements of the plain global allocation functions (the other forms
// of the standard library end in these or keep their own matching pairs).
void* operator new(std::size_t size) {
    return Corvanta::Bench::Allocate(size);
}
void* operator new[](std::size_t size) {
    return Corvanta::Bench::Allocate(size);
}
void operator delete(void* p) noexcept {
    Corvanta::Bench::Free(p);
}
void operator delete[](void* p) noexcept {
    Corvanta::Bench::Free(p);
}
// The size is not needed, as Free asks the allocator for the block's usable size.
void operator delete(void* p, std::size_t) noexcept {
    Corvanta::Bench::Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Corvanta::Bench::Free(p);
}
