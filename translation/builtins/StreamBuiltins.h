#pragma once
// The sources of transacts: streams of arrivals, signals of arrivals and the
// generator blocks fed by them, whose run into a block chain is an action.
// Every arrival carries an attribute map, which becomes the value of the
// transact made for it.
//
// Items: MapStream (streams), MapSignal (signals), MapGenerator (generator
// blocks).
#include <cstdint>
#include <vector>

#include "simulation/Simulation.Zelmora.Blocks/GeneratorBlock.h"
#include "simulation/Simulation.Zelmora/Arrival.h"
#include "simulation/Simulation.Zelmora/Signal.h"
#include "simulation/Simulation.Zelmora/Stream.h"
#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace Corvanta::Lang::Translations {

using MapArrival = Simulation::Zelmora::Arrival<AttributeMap>;
using MapStream = Simulation::Zelmora::Stream<MapArrival>;
using MapSignal = Simulation::Zelmora::Signal<MapArrival>;
using MapGenerator = Simulation::Zelmora::Blocks::GeneratorBlock<MapTransact>;

namespace StreamTranslationModule {

const TranslationValue& toStream(const StreamTranslation& x);
// One item: the stream without arrivals.
const StreamTranslation& empty();
// The first count arrivals of the stream item, the count run in the run
// where the stream starts; "Expected to see a scalar item." for an array.
StreamTranslation take(const TranslationValue& stream, ParameterOf<std::int32_t> count);
// Endless streams whose delays follow the law, arrivals with empty maps.
StreamTranslation random(double minimum, double maximum);
StreamTranslation randomInt(std::int32_t minimum, std::int32_t maximum);
StreamTranslation triangular(double minimum, double median, double maximum);
StreamTranslation normal(double mean, double deviation);
StreamTranslation exponential(double mean);
StreamTranslation erlang(double scale, std::int32_t shape);
StreamTranslation poisson(double mean);
StreamTranslation binomial(double probability, std::int32_t trials);
StreamTranslation arr(std::int32_t startIndex, const std::vector<StreamTranslation>& xs);
StreamTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                       const StreamTranslation& x);

}  // namespace StreamTranslationModule

namespace SignalTranslationModule {

const TranslationValue& toSignal(const SignalTranslation& x);
// One item: the signal that never fires.
const SignalTranslation& empty();
// The signal of both single items; "Expected to see a scalar item.".
SignalTranslation merge(const TranslationValue& x, const TranslationValue& y);
SignalTranslation arr(std::int32_t startIndex, const std::vector<SignalTranslation>& xs);
SignalTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                       const SignalTranslation& x);

}  // namespace SignalTranslationModule

namespace GeneratorBlockTranslationModule {

const TranslationValue& toGeneratorBlock(const GeneratorBlockTranslation& x);
// The action that, at the start time of the run where it is performed,
// starts the generator's process with the chain as its destination.
SimulationOf<Unit> run(const MapGenerator& generator, const BlockChain& chain);
// Transacts of priority 0 for every arrival.
MapGenerator byStream(const MapStream& stream);
MapGenerator bySignal(const MapSignal& signal);
GeneratorBlockTranslation arr(std::int32_t startIndex,
                              const std::vector<GeneratorBlockTranslation>& xs);
GeneratorBlockTranslation nths(const std::vector<std::int32_t>& indices, std::int32_t start,
                               const GeneratorBlockTranslation& x);

}  // namespace GeneratorBlockTranslationModule

namespace TranslationModule {

Translation TakeStream(const Translation& stream, const Translation& count);
// The arguments are constants of the translation, converted left to right.
Translation RandomStream(const Translation& minimum, const Translation& maximum);
Translation RandomIntStream(const Translation& minimum, const Translation& maximum);
Translation TriangularStream(const Translation& minimum, const Translation& median,
                             const Translation& maximum);
Translation NormalStream(const Translation& mean, const Translation& deviation);
Translation ExponentialStream(const Translation& mean);
Translation ErlangStream(const Translation& scale, const Translation& shape);
Translation PoissonStream(const Translation& mean);
Translation BinomialStream(const Translation& probability, const Translation& trials);
Translation MergeSignal(const Translation& x, const Translation& y);
// An action definition of the generator blocks run into the chains,
// element by element.
Translation RunGeneratorBlock(const Translation& generator, const Translation& chain);
Translation GeneratorBlockByStream(const Translation& stream);
Translation GeneratorBlockBySignal(const Translation& signal);

}  // namespace TranslationModule

namespace TranslationOptionModule {

const TranslationOption& EmptyStream();
TranslationOption TakeStream(const TranslationOption& stream, const TranslationOption& count);
TranslationOption RandomStream(const TranslationOption& minimum, const TranslationOption& maximum);
TranslationOption RandomIntStream(const TranslationOption& minimum,
                                  const TranslationOption& maximum);
TranslationOption TriangularStream(const TranslationOption& minimum,
                                   const TranslationOption& median,
                                   const TranslationOption& maximum);
TranslationOption NormalStream(const TranslationOption& mean, const TranslationOption& deviation);
TranslationOption ExponentialStream(const TranslationOption& mean);
TranslationOption ErlangStream(const TranslationOption& scale, const TranslationOption& shape);
TranslationOption PoissonStream(const TranslationOption& mean);
TranslationOption BinomialStream(const TranslationOption& probability,
                                 const TranslationOption& trials);
const TranslationOption& EmptySignal();
TranslationOption MergeSignal(const TranslationOption& x, const TranslationOption& y);
TranslationOption RunGeneratorBlock(const TranslationOption& generator,
                                    const TranslationOption& chain);
TranslationOption GeneratorBlockByStream(const TranslationOption& stream);
TranslationOption GeneratorBlockBySignal(const TranslationOption& signal);

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
