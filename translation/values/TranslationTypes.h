#pragma once
// The run-time types that translated values carry: the transact of a
// translated model (its value is the attribute map), the items of the
// transact, expression and expression-pair kinds, the seven computation
// kinds and the value types of the computation-kind translations.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "simulation/Simulation.Zelmora.Blocks/Block.h"
#include "simulation/Simulation.Zelmora.Blocks/Transact.h"
#include "simulation/Simulation.Zelmora/Computation.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/Stream.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "simulation/Simulation.Zelmora/Unit.h"

namespace Corvanta::Lang::Translations {

using Simulation::Zelmora::AttributeMap;
using Simulation::Zelmora::Unit;
using MapTransact = Simulation::Zelmora::Blocks::Transact<AttributeMap>;
// The current transact first, the other one ("that") second.
using TransactPair = std::pair<MapTransact, MapTransact>;

template <class T>
using ParameterOf = Simulation::Zelmora::Parameter<T>;
template <class T>
using SimulationOf = Simulation::Zelmora::Simulation<T>;
template <class T>
using DynamicsOf = Simulation::Zelmora::Dynamics<T>;
template <class T>
using EventiveOf = Simulation::Zelmora::Eventive<T>;
// An item of the transact kind: a block that takes the transact and passes
// a value on.
template <class T>
using TransactBlock = Simulation::Zelmora::Blocks::Block<MapTransact, T>;
// An item of the expression kind.
template <class T>
using Expression = std::function<EventiveOf<T>(const MapTransact&)>;
// An item of the expression-pair kind.
template <class T>
using ExpressionPair = std::function<EventiveOf<T>(const TransactPair&)>;

// A block that passes the transact on, and a chain that ends its path.
using DictionaryBlock = Simulation::Zelmora::Blocks::Block<MapTransact, MapTransact>;
using BlockChain = Simulation::Zelmora::Blocks::Block<MapTransact, Unit>;

// The seven kinds of computation, in tag order.
enum class CompKind : std::int32_t {
    Const = 0,
    Parameter = 1,
    Simulation = 2,
    Dynamics = 3,
    Transact = 4,
    Expression = 5,
    ExpressionPair = 6,
};
inline constexpr std::int32_t CompKindCount = 7;

// How a kind is named in messages ("a constant" as a conversion target).
const char* KindWord(CompKind k) noexcept;
const char* KindCaseName(CompKind k) noexcept;

// The value types of the computation-kind translations.
enum class ValueType : std::int32_t {
    Unit = 0,
    Boolean = 1,
    String = 2,
    Int = 3,
    Double = 4,
    IntSamplingStats = 5,
    DoubleSamplingStats = 6,
    IntTimingStats = 7,
    DoubleTimingStats = 8,
    // The chains of the delayed block chain translation.
    BlockChain = 9,
    // The partly applied functions of applicative application: items of a
    // function type that only the typed code knows.
    Function = 10,
};
inline constexpr std::int32_t ValueTypeCount = 11;
const char* ValueTypeName(ValueType t) noexcept;

template <class T>
struct ValueTypeOf;
template <>
struct ValueTypeOf<Unit> {
    static constexpr ValueType Value = ValueType::Unit;
};
template <>
struct ValueTypeOf<bool> {
    static constexpr ValueType Value = ValueType::Boolean;
};
template <>
struct ValueTypeOf<std::string> {
    static constexpr ValueType Value = ValueType::String;
};
template <>
struct ValueTypeOf<std::int32_t> {
    static constexpr ValueType Value = ValueType::Int;
};
template <>
struct ValueTypeOf<double> {
    static constexpr ValueType Value = ValueType::Double;
};
template <>
struct ValueTypeOf<Simulation::Zelmora::SamplingStats<std::int32_t>> {
    static constexpr ValueType Value = ValueType::IntSamplingStats;
};
template <>
struct ValueTypeOf<Simulation::Zelmora::SamplingStats<double>> {
    static constexpr ValueType Value = ValueType::DoubleSamplingStats;
};
template <>
struct ValueTypeOf<Simulation::Zelmora::TimingStats<std::int32_t>> {
    static constexpr ValueType Value = ValueType::IntTimingStats;
};
template <>
struct ValueTypeOf<Simulation::Zelmora::TimingStats<double>> {
    static constexpr ValueType Value = ValueType::DoubleTimingStats;
};
template <>
struct ValueTypeOf<BlockChain> {
    static constexpr ValueType Value = ValueType::BlockChain;
};

// The value type of a result type, Function for what has none.
template <class T, class = void>
struct ResultValueType {
    static constexpr ValueType Value = ValueType::Function;
};
template <class T>
struct ResultValueType<T, std::void_t<decltype(ValueTypeOf<T>::Value)>> {
    static constexpr ValueType Value = ValueTypeOf<T>::Value;
};

// The C++ type of one item of a kind over T.
template <CompKind K, class T>
struct KindItem;
template <class T>
struct KindItem<CompKind::Const, T> {
    using Type = T;
};
template <class T>
struct KindItem<CompKind::Parameter, T> {
    using Type = ParameterOf<T>;
};
template <class T>
struct KindItem<CompKind::Simulation, T> {
    using Type = SimulationOf<T>;
};
template <class T>
struct KindItem<CompKind::Dynamics, T> {
    using Type = DynamicsOf<T>;
};
template <class T>
struct KindItem<CompKind::Transact, T> {
    using Type = TransactBlock<T>;
};
template <class T>
struct KindItem<CompKind::Expression, T> {
    using Type = Expression<T>;
};
template <class T>
struct KindItem<CompKind::ExpressionPair, T> {
    using Type = ExpressionPair<T>;
};
template <CompKind K, class T>
using KindItemT = typename KindItem<K, T>::Type;

}  // namespace Corvanta::Lang::Translations
