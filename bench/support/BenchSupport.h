#pragma once
// What every benchmark program shares: counting replacements of the global
// allocation functions (defined once, in BenchSupport.cpp), a console
// reporter that keeps each run's rate for closing ratio lines, the peak
// resident size and the usual main.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvanta::Bench {

// How much the allocation functions keep.  Keeping more costs more per
// allocation, and shared counters serialise threads that allocate, so a
// program keeps no more than it reports.
enum class AllocationTracking {
    Off,    // plain malloc and free
    Count,  // allocations made and allocations live
    Bytes,  // as Count, and live and peak heap bytes (by the allocator's usable size)
};

// Count is the default.
void TrackAllocations(AllocationTracking tracking) noexcept;
AllocationTracking Tracking() noexcept;

std::uint64_t Allocations() noexcept;
// Allocations made less the pointers freed while tracking.
std::int64_t LiveAllocations() noexcept;
std::int64_t LiveBytes() noexcept;
std::int64_t PeakBytes() noexcept;
// Starts a new peak from the given level.
void ResetPeakBytes(std::int64_t from) noexcept;

// The heap bytes allocated and not freed since it began (by the allocator's
// usable size): what a scene or a model holds while it lives.  It counts
// bytes while it lives and gives back the tracking it found.
class HeapHeld {
public:
    HeapHeld() noexcept;
    HeapHeld(const HeapHeld&) = delete;
    HeapHeld& operator=(const HeapHeld&) = delete;
    ~HeapHeld();
    double Megabytes() const noexcept;

private:
    AllocationTracking before_;
    std::int64_t start_;
};

// The process's peak resident size so far.
double MaxRssMegabytes();

// Prints the usual table and keeps items_per_second of every run, grouped
// by the arguments of the benchmark's name (its part after the first '/',
// less an "/iterations:" suffix; "" for a benchmark without arguments) and
// then by its base name, so that Finalize can print ratios.  With
// repetitions, the median of each benchmark is kept.
class RateReporter : public benchmark::ConsoleReporter {
public:
    using Rates = std::map<std::string, std::map<std::string, double>>;

    void ReportRuns(const std::vector<Run>& runs) override;

protected:
    const Rates& RatesByArgs() const { return rates_; }
    // The rate of one benchmark among those of one argument set, NaN when
    // it did not run.
    static double Rate(const std::map<std::string, double>& byName, const std::string& name);
    // The rate of one benchmark at one argument set; 0 when that argument
    // set did not run, NaN when the benchmark did not.
    double RateAt(const std::string& args, const std::string& name) const;
    // Nanoseconds per item of one benchmark at one argument set; 0 when
    // that argument set did not run.
    double NanosecondsPerItem(const std::string& args, const std::string& name) const;

private:
    Rates rates_;
};

// Initialises Google Benchmark, starts and joins one thread (so the process
// runs in the multi-threaded state of an experiment's pool), runs the
// benchmarks asked for with the reporter and shuts down; the program's exit
// code.
int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter);

}  // namespace Corvanta::Bench
