#pragma once
// The hooks of one item type: what the erased kind operations need to do to
// one item of a kind over T (raise it to a later kind, its start-time and
// discrete forms, a selection by computed indices).  The class template is
// instantiated explicitly for the value types in ItemHooks*.cpp; HooksOf
// finds the table of a value type.
#include <vector>

#include "translation/values/TranslationTypes.h"
#include "translation/values/TranslationValue.h"

namespace Corvanta::Lang::Translations {

struct KindHooks {
    // The item of kind from as an item of kind to (a convertible pair).
    Item (*Raise)(CompKind from, CompKind to, const Item& x);
    // The start-time form: Dynamics to Simulation, expressions to expressions
    // at the start time, blocks to blocks that fail every transact; the
    // other kinds are not asked.
    Item (*Init)(CompKind k, const Item& x);
    // The discrete form of a Dynamics item.
    Item (*Discrete)(const Item& x);
    // The selection of kind k (not Const) by index items of kind k over int.
    TranslationValue (*Nths)(CompKind k, const TranslationValue& x, const std::vector<Item>& indices);
};

template <class T>
struct ItemHooks {
    static Item Raise(CompKind from, CompKind to, const Item& x);
    static Item Init(CompKind k, const Item& x);
    static Item Discrete(const Item& x);
    static TranslationValue Nths(CompKind k, const TranslationValue& x, const std::vector<Item>& indices);
    static const KindHooks Table;
};

// The hooks of a value type.
const KindHooks& HooksOf(ValueType t);

extern template struct ItemHooks<Unit>;
extern template struct ItemHooks<bool>;
extern template struct ItemHooks<std::string>;
extern template struct ItemHooks<std::int32_t>;
extern template struct ItemHooks<double>;
extern template struct ItemHooks<Simulation::Zelmora::SamplingStats<std::int32_t>>;
extern template struct ItemHooks<Simulation::Zelmora::SamplingStats<double>>;
extern template struct ItemHooks<Simulation::Zelmora::TimingStats<std::int32_t>>;
extern template struct ItemHooks<Simulation::Zelmora::TimingStats<double>>;
extern template struct ItemHooks<BlockChain>;

}  // namespace Corvanta::Lang::Translations
