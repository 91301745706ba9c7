/*
 * Combines the ways in which results announce changes and turns the outcome into one plain signal
 * for sampling. When merging, an empty side adds nothing, two exact signals stay exact, and an
 * unknown part turns an exact signal into a mix, since its firings no longer cover every change.
 * Purify fills that gap with the integration times and adds the carried signal where there is one.
 */
#include "simulation/Simulation.Zelmora.Results/ResultSignal.h"

#include <memory>

namespace Simulation::Zelmora::Results {

std::size_t ResultSignal::Hash() const noexcept {
    const auto tag = static_cast<std::size_t>(tag_);
    // Without an implementation there is no identity to hash, so the empty case gives 0 and the
    // unknown case 1.
    if (!signal_) return tag;
    // Hashes the address of the implementation, in line with equality, which compares signals by
    // identity.
    const std::size_t s = std::hash<const void*>{}(signal_.Invoke().get());
    // The tag takes part so that one signal carried by both cases tends to hash apart: tag 2 adds
    // 128 through the left shift, tag 3 adds 192.
    return tag ^ (s + 0x9e3779b97f4a7c15ULL + (tag << 6) + (tag >> 2));
}

std::string ResultSignal::ToString() const {
    switch (tag_) {
        case Tags::EmptyResultSignal:
            return "EmptyResultSignal";
        case Tags::UnknownResultSignal:
            return "UnknownResultSignal";
        case Tags::ResultSignal:
            return "ResultSignal Signal";
        case Tags::ResultSignalMix:
            return "ResultSignalMix Signal";
    }
    // Reached only by a tag outside the four cases, which no factory makes.
    return "ResultSignal";
}

namespace ResultSignalModule {

ResultSignal Empty() noexcept {
    return ResultSignal::NewEmptyResultSignal();
}

ResultSignal Merge(const ResultSignal& first, const ResultSignal& second) {
    using Tags = ResultSignal::Tags;
    switch (first.Tag()) {
        case Tags::EmptyResultSignal:
            return second;
        case Tags::UnknownResultSignal:
            switch (second.Tag()) {
                case Tags::EmptyResultSignal:
                case Tags::UnknownResultSignal:
                    return first;
                case Tags::ResultSignal:
                    // The carried signal is kept, but the tag must drop to the mix, or consumers
                    // would take its firings for all the changes.
                    return ResultSignal::NewResultSignalMix(second.CarriedSignal());
                case Tags::ResultSignalMix:
                    return second;
            }
            break;
        case Tags::ResultSignal:
            switch (second.Tag()) {
                case Tags::EmptyResultSignal:
                    return first;
                case Tags::UnknownResultSignal:
                    return ResultSignal::NewResultSignalMix(first.CarriedSignal());
                case Tags::ResultSignal:
                    return ResultSignal::NewResultSignal(
                        SignalModule::Merge(first.CarriedSignal(), second.CarriedSignal()));
                case Tags::ResultSignalMix:
                    // A mix on either side keeps the result a mix; both signals are still merged,
                    // so no known firing is lost.
                    return ResultSignal::NewResultSignalMix(
                        SignalModule::Merge(first.CarriedSignal(), second.CarriedSignal()));
            }
            break;
        case Tags::ResultSignalMix:
            switch (second.Tag()) {
                case Tags::EmptyResultSignal:
                case Tags::UnknownResultSignal:
                    return first;
                case Tags::ResultSignal:
                case Tags::ResultSignalMix:
                    return ResultSignal::NewResultSignalMix(
                        SignalModule::Merge(first.CarriedSignal(), second.CarriedSignal()));
            }
            break;
    }
    return first;
}

Zelmora::Signal<Unit> Purify(const PredefinedSignalSet& signals, const ResultSignal& signal) {
    // The times are mapped to Unit because Merge joins signals of one type; only the moment of
    // firing matters here.
    Zelmora::Signal<Unit> inIntegTimes =
        SignalModule::Map([](const double&) { return Unit{}; }, signals.SignalInIntegTimes);
    // Even a result that never changes is sampled in the integration times. These two cases carry
    // a signal without implementation, so there is nothing to merge.
    if (signal.IsEmptyResultSignal() || signal.IsUnknownResultSignal()) return inIntegTimes;
    return SignalModule::Merge(std::move(inIntegTimes), signal.CarriedSignal());
}

}  // namespace ResultSignalModule
}  // namespace Simulation::Zelmora::Results
