/*
 * Builds endless streams of random arrivals, one factory per probability law, in two families. A
 * factory makes the law's parameter and passes it to FromLaw, whose arrivals carry the drawn
 * number, or to WithEmptyMap, whose arrivals carry an empty attribute map. Both wrap the law in a
 * parameter of delay and value pairs for RandomArrival. Calling a factory draws nothing: the law
 * is sampled in the run that requests an item, once per request.
 */
#include "simulation/Simulation.Zelmora/Stream.h"

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/RandomValues.h"

namespace Simulation::Zelmora {

namespace StreamModule {

// RandomArrivalFn calls this inside a try block and hands the exception to the error continuation.
// The first request has no previous arrival and cannot fail this way; after an arrival at 4.5,
// asking for the next one at 5.0 does.
void Detail::ThrowArrivalTimeDiffers() {
    throw Corvanta::Base::Exception(
        "The time of requesting for a new arrival is different from the time of the previous "
        "arrival.");
}

namespace {
// One draw x of the law, as the delay and as the value.
template <class V>
Stream<Arrival<V>> FromLaw(Parameter<V> law) {
    // The law moves into the closure, which the steps of the stream then share. Requesting the
    // same item again therefore draws again and may give another arrival.
    return RandomArrival(Parameter<std::pair<double, V>>([law = std::move(law)](const Run& run) {
        // Sampling once and using x twice keeps delay and value equal; a second call would pair
        // unrelated numbers and take an extra draw from the run.
        const V x = law(run);
        // An integer draw of 3 becomes a delay of 3.0 with the value still the integer 3; the
        // conversion is exact for 32-bit integers.
        return std::pair<double, V>(static_cast<double>(x), x);
    }));
}
}  // namespace

Stream<Arrival<double>> RandomUniform(double minimum, double maximum) {
    return FromLaw(ParameterModule::RandomUniform(minimum, maximum));
}
Stream<Arrival<std::int32_t>> RandomUniformInt(std::int32_t minimum, std::int32_t maximum) {
    return FromLaw(ParameterModule::RandomUniformInt(minimum, maximum));
}
Stream<Arrival<double>> RandomTriangular(double minimum, double median, double maximum) {
    return FromLaw(ParameterModule::RandomTriangular(minimum, median, maximum));
}
Stream<Arrival<double>> RandomNormal(double mean, double deviation) {
    return FromLaw(ParameterModule::RandomNormal(mean, deviation));
}
Stream<Arrival<double>> RandomExponential(double mean) {
    return FromLaw(ParameterModule::RandomExponential(mean));
}
Stream<Arrival<double>> RandomErlang(double beta, std::int32_t m) {
    return FromLaw(ParameterModule::RandomErlang(beta, m));
}
// A count of 0 is an ordinary outcome of this law and is passed on as a delay of 0.0.
Stream<Arrival<std::int32_t>> RandomPoisson(double mean) {
    return FromLaw(ParameterModule::RandomPoisson(mean));
}
Stream<Arrival<std::int32_t>> RandomBinomial(double prob, std::int32_t trials) {
    return FromLaw(ParameterModule::RandomBinomial(prob, trials));
}

}  // namespace StreamModule

namespace StreamExtraModule {

namespace {
// The arrivals of FromLaw with an empty attribute map as the value: the
// same draws, times and delays.
template <class V>
Stream<Arrival<AttributeMap>> WithEmptyMap(Parameter<V> law) {
    // Keep this in step with FromLaw: one call of the law per request, so that swapping one family
    // for the other leaves later draws in the run unchanged.
    return StreamModule::RandomArrival(
        Parameter<std::pair<double, AttributeMap>>([law = std::move(law)](const Run& run) {
            const V x = law(run);
            // The number survives only as the delay. The map is built inside the closure, so one
            // arrival's map is not shared with the next.
            return std::pair<double, AttributeMap>(static_cast<double>(x), AttributeMap{});
        }));
}
}  // namespace

Stream<Arrival<AttributeMap>> RandomUniformMap(double minimum, double maximum) {
    return WithEmptyMap(ParameterModule::RandomUniform(minimum, maximum));
}
Stream<Arrival<AttributeMap>> RandomUniformIntMap(std::int32_t minimum, std::int32_t maximum) {
    return WithEmptyMap(ParameterModule::RandomUniformInt(minimum, maximum));
}
Stream<Arrival<AttributeMap>> RandomTriangularMap(double minimum, double median, double maximum) {
    return WithEmptyMap(ParameterModule::RandomTriangular(minimum, median, maximum));
}
Stream<Arrival<AttributeMap>> RandomNormalMap(double mean, double deviation) {
    return WithEmptyMap(ParameterModule::RandomNormal(mean, deviation));
}
Stream<Arrival<AttributeMap>> RandomExponentialMap(double mean) {
    return WithEmptyMap(ParameterModule::RandomExponential(mean));
}
Stream<Arrival<AttributeMap>> RandomErlangMap(double beta, std::int32_t m) {
    return WithEmptyMap(ParameterModule::RandomErlang(beta, m));
}
Stream<Arrival<AttributeMap>> RandomPoissonMap(double mean) {
    return WithEmptyMap(ParameterModule::RandomPoisson(mean));
}
Stream<Arrival<AttributeMap>> RandomBinomialMap(double prob, std::int32_t trials) {
    return WithEmptyMap(ParameterModule::RandomBinomial(prob, trials));
}

}  // namespace StreamExtraModule
}  // namespace Simulation::Zelmora
