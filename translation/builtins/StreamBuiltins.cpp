/*
 * Builds streams, signals and generator blocks for the language and combines them. The work is
 * layered: the functions in the three type-specific modules handle simulation objects and wrapped
 * values, those in TranslationModule check the argument cases and unwrap them, and the
 * option-level ones mostly forward through Lift. The parameters of random streams are reduced to
 * plain constants while the translation is built, whereas the count of a take stays a parameter
 * that is read when the simulation runs. Running a generator likewise yields an action to be
 * executed later, not an immediate effect.
 */
#include "translation/builtins/StreamBuiltins.h"

#include <utility>

#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/ProcModule.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/computations/TranslationCompModule.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace {

namespace TV = TranslationValueModule;
namespace TC = TranslationCompModule;
namespace Z = Simulation::Zelmora;
namespace B = Simulation::Zelmora::Blocks;

// Collects whole wrapped values, not single items, so the elements of an array may be arrays
// themselves.
template <class U>
std::vector<TranslationValue> ValuesOf(const std::vector<U>& xs) {
    // Checked here once for streams, signals and generator blocks, so TV::arr gets at least one
    // element from this code.
    if (xs.empty()) ThrowTranslation("The array has zero length.");
    std::vector<TranslationValue> values;
    values.reserve(xs.size());
    for (const auto& x : xs) values.push_back(x.Item());
    return values;
}

// Applies one index after another, each to the result of the one before, and ignores those ahead
// of start. With indices {5, 2, 0} and start 1, the 5 is skipped and the result is nth(nth(v, 2),
// 0). If start equals the number of indices, v comes back unchanged.
TranslationValue NthsOf(const std::vector<std::int32_t>& indices, std::int32_t start,
                        TranslationValue v) {
    for (std::size_t i = static_cast<std::size_t>(start); i < indices.size(); ++i)
        v = TV::nth(v, indices[i]);
    return v;
}

// Wraps one stream as a single item. Arrays of streams do not pass through here; they are built by
// arr from values already wrapped.
StreamTranslation StreamItem(MapStream s) {
    return StreamTranslation::NewStreamDictionaryTranslation(
        TranslationValue::NewTranslationItem(std::move(s)));
}

// The constant of an argument: the kind check, then a constant item.
double ConstDouble(const Translation& t) {
    // The number is read while the translation is being built and becomes a fixed part of the
    // stream, so it cannot vary from one simulation run to another.
    return TV::toItemAs<double>(TC::toConst(TranslationModule::ToDouble(t)));
}
std::int32_t ConstInt(const Translation& t) {
    return TV::toItemAs<std::int32_t>(TC::toConst(TranslationModule::ToInt(t)));
}

Translation OfStream(StreamTranslation s) {
    return Translation::NewStreamTranslation(std::move(s));
}

}  // namespace

namespace StreamTranslationModule {

// Hands out the value by reference and whatever its shape, single item or array; a caller that
// needs one stream must still extract it, as take does.
const TranslationValue& toStream(const StreamTranslation& x) {
    return x.Item();
}

const StreamTranslation& empty() {
    // Created on the first call and shared by later ones. As a function-local static it is
    // initialised once, even with concurrent first calls, and the returned reference stays valid
    // until the program ends.
    static const StreamTranslation e = StreamItem(Z::StreamBuilderImpl::zeroS<MapArrival>());
    return e;
}

StreamTranslation take(const TranslationValue& stream, ParameterOf<std::int32_t> count) {
    // A single stream item is expected here, not an array of streams.
    const MapStream s = TV::toItemAs<MapStream>(stream);
    // The count is unknown until the simulation runs, so it is turned into a process and bound:
    // once that yields n, the result carries on as the first n items of s. The stream is captured
    // by value because the continuation runs after this function has returned.
    MapStream taken =
        Z::StreamWorkflow::stream.Bind(Z::Proc<std::int32_t>::From(std::move(count)),
                                       [s](std::int32_t n) { return Z::StreamModule::Take(n, s); });
    return StreamItem(std::move(taken));
}

// Works on plain numbers, the language values having been reduced to constants by the caller. The
// other distributions below follow the same pattern.
StreamTranslation random(double minimum, double maximum) {
    return StreamItem(Z::StreamExtraModule::RandomUniformMap(minimum, maximum));
}
StreamTranslation randomInt(std::int32_t minimum, std::int32_t maximum) {
    return StreamItem(Z::StreamExtraModule::RandomUniformIntMap(minimum, maximum));
}
StreamTranslation triangular(double minimum, double median, double maximum) {
    return StreamItem(Z::StreamExtraModule::RandomTriangularMap(minimum, median, maximum));
}
StreamTranslation normal(double mean, double deviation) {
    return StreamItem(Z::StreamExtraModule::RandomNormalMap(mean, deviation));
}
StreamTranslation exponential(double mean) {
    return StreamItem(Z::StreamExtraModule::RandomExponentialMap(mean));
}
// The shape is a whole number because an Erlang variable is the sum of that many exponential ones:
// shape 3 adds three of them.
StreamTranslation erlang(double scale, std::int32_t shape) {
    return StreamItem(Z::StreamExtraModule::RandomErlangMap(scale, shape));
}
StreamTranslation poisson(double mean) {
    return StreamItem(Z::StreamExtraModule::RandomPoissonMap(mean));
}
// The order matters and the compiler does not guard it: double and int convert to each other
// implicitly, so swapped arguments would still compile.
StreamTranslation binomial(double probability, std::int32_t trials) {
    return StreamItem(Z::StreamExtraModule::RandomBinomialMap(probability, trials));
}

StreamTranslation arr(std::int32_t startIndex, const std::vector<StreamTranslation>& xs) {
    return StreamTranslation::NewStreamDictionaryTranslation(TV::arr(startIndex, ValuesOf(xs)));
}

// Picks from an array of streams and wraps the result again, which may itself still be an array if
// fewer indices are given than there are dimensions.
StreamTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                       const StreamTranslation& x) {
    return StreamTranslation::NewStreamDictionaryTranslation(NthsOf(indices, start, x.Item()));
}

}  // namespace StreamTranslationModule

namespace SignalTranslationModule {

const TranslationValue& toSignal(const SignalTranslation& x) {
    return x.Item();
}

const SignalTranslation& empty() {
    // Shared in the same way as the empty stream: one object, made on first use.
    static const SignalTranslation e = SignalTranslation::NewSignalDictionaryTranslation(
        TranslationValue::NewTranslationItem(Z::SignalModule::Empty<MapArrival>()));
    return e;
}

SignalTranslation merge(const TranslationValue& x, const TranslationValue& y) {
    // Both operands must be single signals. Unlike the running of generators, merging is not
    // lifted over the items of a wrapped value.
    const MapSignal a = TV::toItemAs<MapSignal>(x);
    const MapSignal b = TV::toItemAs<MapSignal>(y);
    return SignalTranslation::NewSignalDictionaryTranslation(
        TranslationValue::NewTranslationItem(Z::SignalModule::Merge(a, b)));
}

SignalTranslation arr(std::int32_t startIndex, const std::vector<SignalTranslation>& xs) {
    return SignalTranslation::NewSignalDictionaryTranslation(TV::arr(startIndex, ValuesOf(xs)));
}

SignalTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                       const SignalTranslation& x) {
    return SignalTranslation::NewSignalDictionaryTranslation(NthsOf(indices, start, x.Item()));
}

}  // namespace SignalTranslationModule

namespace GeneratorBlockTranslationModule {

const TranslationValue& toGeneratorBlock(const GeneratorBlockTranslation& x) {
    return x.Item();
}

SimulationOf<Unit> run(const MapGenerator& generator, const BlockChain& chain) {
    // Reads from the inside out: the generator block run with the chain gives a process,
    // ProcModule::Run turns that into an event computation, and RunInStartTime turns this into a
    // simulation that launches it at the start time. Nothing happens until the returned simulation
    // is run.
    return Z::EventiveModule::RunInStartTime(
        Z::ProcModule::Run(B::GeneratorBlockModule::Run(chain, generator)));
}

// Binds the library call's first argument so that one parameter remains. GeneratorBlockByStream
// passes this function's address to mapOf, which calls it with one stream, so the signature has to
// stay that way.
MapGenerator byStream(const MapStream& stream) {
    return B::GeneratorBlockModule::ByStream(0, stream);
}
// The counterpart for signals, under the same constraint: GeneratorBlockBySignal passes its
// address to mapOf.
MapGenerator bySignal(const MapSignal& signal) {
    return B::GeneratorBlockModule::BySignal(0, signal);
}

GeneratorBlockTranslation arr(std::int32_t startIndex,
                              const std::vector<GeneratorBlockTranslation>& xs) {
    return GeneratorBlockTranslation::NewGeneratorBlockDictionaryTranslation(
        TV::arr(startIndex, ValuesOf(xs)));
}

GeneratorBlockTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                               const GeneratorBlockTranslation& x) {
    return GeneratorBlockTranslation::NewGeneratorBlockDictionaryTranslation(
        NthsOf(indices, start, x.Item()));
}

}  // namespace GeneratorBlockTranslationModule

namespace TranslationModule {

namespace SM = StreamTranslationModule;

Translation TakeStream(const Translation& stream, const Translation& count) {
    // The stream is checked before the count, so a wrong stream is reported first when both are
    // wrong.
    const StreamTranslation& s = ToStream(stream);
    // Converted to a parameter and not to a constant, which lets the count depend on the
    // simulation run; the random streams below demand constants instead.
    const ParameterOf<std::int32_t> n =
        TV::toItemAs<ParameterOf<std::int32_t>>(TC::toParameter(ToInt(count)));
    return OfStream(SM::take(SM::toStream(s), n));
}

Translation RandomStream(const Translation& minimum, const Translation& maximum) {
    // Separate statements fix the order of the checks: an error in the minimum surfaces before one
    // in the maximum. Written as arguments of one call, the two could be evaluated in either
    // order. The other functions with several parameters do the same.
    const double a = ConstDouble(minimum);
    const double b = ConstDouble(maximum);
    return OfStream(SM::random(a, b));
}

Translation RandomIntStream(const Translation& minimum, const Translation& maximum) {
    // Both bounds go through the int check, which is what separates this function from
    // RandomStream.
    const std::int32_t a = ConstInt(minimum);
    const std::int32_t b = ConstInt(maximum);
    return OfStream(SM::randomInt(a, b));
}

Translation TriangularStream(const Translation& minimum, const Translation& median,
                             const Translation& maximum) {
    // All three numbers are double, so the compiler cannot catch a mix-up; the order is minimum,
    // median, maximum from the language function down to the library call.
    const double a = ConstDouble(minimum);
    const double b = ConstDouble(median);
    const double c = ConstDouble(maximum);
    return OfStream(SM::triangular(a, b, c));
}

Translation NormalStream(const Translation& mean, const Translation& deviation) {
    const double a = ConstDouble(mean);
    const double b = ConstDouble(deviation);
    return OfStream(SM::normal(a, b));
}

Translation ExponentialStream(const Translation& mean) {
    return OfStream(SM::exponential(ConstDouble(mean)));
}

Translation ErlangStream(const Translation& scale, const Translation& shape) {
    // The two parameters have different types: the scale is read as double and the shape as int.
    const double a = ConstDouble(scale);
    const std::int32_t m = ConstInt(shape);
    return OfStream(SM::erlang(a, m));
}

Translation PoissonStream(const Translation& mean) {
    return OfStream(SM::poisson(ConstDouble(mean)));
}

Translation BinomialStream(const Translation& probability, const Translation& trials) {
    // The probability is read as double and the number of trials as int, in the order in which
    // binomial takes them.
    const double a = ConstDouble(probability);
    const std::int32_t n = ConstInt(trials);
    return OfStream(SM::binomial(a, n));
}

Translation MergeSignal(const Translation& x, const Translation& y) {
    const SignalTranslation& a = ToSignal(x);
    const SignalTranslation& b = ToSignal(y);
    return Translation::NewSignalTranslation(SignalTranslationModule::merge(a.Item(), b.Item()));
}

Translation RunGeneratorBlock(const Translation& generator, const Translation& chain) {
    // Both cases are determined first so that the message can name the argument at fault: one
    // wrong argument gets its own message, two wrong ones the general message.
    const bool isGenerator = generator.IsGeneratorBlockTranslation();
    const bool isChain = chain.IsBlockChainTranslation();
    if (isGenerator && !isChain)
        ThrowTranslation("Expected the second argument to be a block chain.");
    if (!isGenerator && isChain)
        ThrowTranslation("Expected the first argument to be a block generator.");
    // After the two tests above both flags are equal, so testing one of them covers the case where
    // neither argument fits.
    if (!isGenerator) ThrowTranslation("Expected the block generator and block chain.");
    // The run is lifted over the items of both values, so the operands need not be single items
    // here. Each item of the result is a simulation still to be run.
    TranslationValue actions = TV::lift2Of<MapGenerator, BlockChain>(
        [](const MapGenerator& g, const BlockChain& c) {
            return GeneratorBlockTranslationModule::run(g, c);
        },
        generator.GeneratorBlock().Item(), chain.BlockChain().Item());
    return Translation::NewActionTranslation(
        ActionTranslation::NewActionSimulationTranslation(std::move(actions)));
}

Translation GeneratorBlockByStream(const Translation& stream) {
    // The case has to be tested before the stream is taken out of the translation below.
    if (!stream.IsStreamTranslation()) ThrowTranslation("Expected the stream.");
    // Mapping over the wrapped value makes a generator for each stream item, so an array of
    // streams gives generators in place of a single one.
    return Translation::NewGeneratorBlockTranslation(
        GeneratorBlockTranslation::NewGeneratorBlockDictionaryTranslation(TV::mapOf<MapStream>(
            &GeneratorBlockTranslationModule::byStream, stream.Stream().Item())));
}

Translation GeneratorBlockBySignal(const Translation& signal) {
    // Follows the stream version step by step, with the signal case and its own message.
    if (!signal.IsSignalTranslation()) ThrowTranslation("Expected the signal.");
    return Translation::NewGeneratorBlockTranslation(
        GeneratorBlockTranslation::NewGeneratorBlockDictionaryTranslation(TV::mapOf<MapSignal>(
            &GeneratorBlockTranslationModule::bySignal, signal.Signal().Item())));
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

namespace TM = TranslationModule;

const TranslationOption& EmptyStream() {
    // There are no arguments to lift, so the result is wrapped directly as a present option. It is
    // built once and shared, like the empty stream it holds.
    static const TranslationOption e =
        TranslationOption::NewSomeTranslation(OfStream(StreamTranslationModule::empty()));
    return e;
}

TranslationOption TakeStream(const TranslationOption& stream, const TranslationOption& count) {
    // The TM qualifier selects the function on plain translations; without it the name would refer
    // to this option-level function. The same goes for the forwards that follow.
    return Lift(&TM::TakeStream, stream, count);
}
TranslationOption RandomStream(const TranslationOption& minimum, const TranslationOption& maximum) {
    return Lift(&TM::RandomStream, minimum, maximum);
}
TranslationOption RandomIntStream(const TranslationOption& minimum,
                                  const TranslationOption& maximum) {
    return Lift(&TM::RandomIntStream, minimum, maximum);
}
TranslationOption TriangularStream(const TranslationOption& minimum,
                                   const TranslationOption& median,
                                   const TranslationOption& maximum) {
    return Lift(&TM::TriangularStream, minimum, median, maximum);
}
TranslationOption NormalStream(const TranslationOption& mean, const TranslationOption& deviation) {
    return Lift(&TM::NormalStream, mean, deviation);
}
TranslationOption ExponentialStream(const TranslationOption& mean) {
    return Lift(&TM::ExponentialStream, mean);
}
TranslationOption ErlangStream(const TranslationOption& scale, const TranslationOption& shape) {
    return Lift(&TM::ErlangStream, scale, shape);
}
TranslationOption PoissonStream(const TranslationOption& mean) {
    return Lift(&TM::PoissonStream, mean);
}
TranslationOption BinomialStream(const TranslationOption& probability,
                                 const TranslationOption& trials) {
    return Lift(&TM::BinomialStream, probability, trials);
}

const TranslationOption& EmptySignal() {
    // Wrapped directly for the same reason as EmptyStream: with no arguments, there is nothing for
    // Lift to work on.
    static const TranslationOption e = TranslationOption::NewSomeTranslation(
        Translation::NewSignalTranslation(SignalTranslationModule::empty()));
    return e;
}

TranslationOption MergeSignal(const TranslationOption& x, const TranslationOption& y) {
    return Lift(&TM::MergeSignal, x, y);
}
TranslationOption RunGeneratorBlock(const TranslationOption& generator,
                                    const TranslationOption& chain) {
    // The order must stay generator, then chain, because the error messages speak of the first and
    // the second argument.
    return Lift(&TM::RunGeneratorBlock, generator, chain);
}
TranslationOption GeneratorBlockByStream(const TranslationOption& stream) {
    return Lift(&TM::GeneratorBlockByStream, stream);
}
TranslationOption GeneratorBlockBySignal(const TranslationOption& signal) {
    return Lift(&TM::GeneratorBlockBySignal, signal);
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
