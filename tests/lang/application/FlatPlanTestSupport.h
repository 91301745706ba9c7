#pragma once
// A model run once, by the flat plan or by the lazy translation alone: the
// bits of every double result at every point the run reads, the result
// set's sources and the error the run ends with, so that the two ways can
// be compared bit for bit and word for word.
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "lang/application/CompTranslator.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"
#include "simulation/Simulation.Zelmora/Specs.h"
#include "tests/lang/application/ApplicationTestSupport.h"

namespace Corvanta::Lang::Application::Testing {

struct Outcome {
    std::vector<std::uint64_t> bits;
    // The name and kind of every source of the result set, in its order.
    std::vector<std::string> sources;
    std::string error;
};

// A value to the bit, but for a NaN: which NaN an operation over two of them
// gives (its sign and payload) depends on the order of the operands, which
// the compiler may swap in an addition or a multiplication, so every NaN is
// the same here.
inline std::uint64_t BitsOf(double v) {
    return std::isnan(v) ? std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN())
                         : std::bit_cast<std::uint64_t>(v);
}

// Every double result at every integration point in order, then, with
// `stages`, at the later phases of every iteration (the stage points of a
// Runge-Kutta step) and at an event point inside every step, and last at
// the stop point downstream first, so that both ways are asked for points
// in other orders too.
inline Outcome RunOnce(const ModelSimulation& model, const Z::Specs& specs, bool stages = false) {
    Outcome o;
    try {
        o.bits = Z::SimulationModule::RunBySeriesIndex(
            1, 0, specs,
            Z::Simulation<std::vector<std::uint64_t>>([&model, &o, stages](const Z::Run& r) {
                const R::ResultSetPtr set = model(r);
                std::vector<Z::Eventive<double>> values;
                for (const R::ResultSource& s : set->Sources()) {
                    o.sources.push_back(R::ResultSourceModule::Name(s) + " " +
                                        std::to_string(static_cast<int>(s.Tag())));
                }
                for (const R::ResultSource& s : set->Sources())
                    if (s.IsResultItemSource())
                        if (auto v = s.Item()->TryGetDoubleValue()) values.push_back(v->Data());
                std::vector<std::uint64_t> bits;
                const auto read = [&](const Z::Point& p) {
                    for (const auto& v : values) bits.push_back(BitsOf(v(p)));
                };
                for (const Z::Point& p : r.IntegPoints()) read(p);
                if (stages) {
                    const Z::Specs& s = r.Specs;
                    for (std::int32_t k = 0; k < s.IterationCount(); ++k) {
                        for (std::int32_t h = 1; h < s.PhaseCount(); ++h)
                            read(Z::Point{&r, &s, Z::SpecsModule::integTime(s, k, h), 0, k, h});
                        read(Z::Point{&r, &s, Z::SpecsModule::integTime(s, k, 0) + s.DT / 3, 0, k,
                                      -1});
                    }
                }
                const Z::Point stop = r.IntegStopPoint();
                for (auto v = values.rbegin(); v != values.rend(); ++v)
                    bits.push_back(BitsOf((*v)(stop)));
                return bits;
            }));
    } catch (const std::exception& e) {
        o.error = e.what();
    }
    return o;
}

}  // namespace Corvanta::Lang::Application::Testing
