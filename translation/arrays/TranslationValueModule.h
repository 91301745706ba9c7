#pragma once
// The module functions over translation values of any shape: joining values
// into an array of the next rank, selecting entries, shape queries, item
// counts, mapping, lifting two values of one shape, the constant fold and
// the result sources.  The shape rules and messages are written once (in
// ArrayModule.cpp); the typed forms below only box and unbox items.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "translation/arrays/ArrayModule.h"
#include "translation/values/TranslationValue.h"

namespace Corvanta::Lang::Translations::TranslationValueModule {

// Values of one rank 0 to 4 joined into rank + 1 ("The array has zero
// length.", "Cannot combine values of different types.", "Unsupported array
// dimension.").
TranslationValue arr(std::int32_t startIndex, const std::vector<TranslationValue>& values);

// "Expected to see an array." for an item; IndexOutOfRangeException outside
// the bounds.
TranslationValue nth(const TranslationValue& x, std::int32_t index);
TranslationValue nths(const TranslationValue& x, const std::vector<std::int32_t>& indices);

// Items of int; "Expected to see an array.", "Multi-dimensional array.".
TranslationValue length(const TranslationValue& x);
TranslationValue low(const TranslationValue& x);
TranslationValue high(const TranslationValue& x);
TranslationValue lengthByDim(const TranslationValue& x, std::int32_t dim);
TranslationValue lowByDim(const TranslationValue& x, std::int32_t dim);
TranslationValue highByDim(const TranslationValue& x, std::int32_t dim);
std::int32_t card(const TranslationValue& x);

// The items in row-major order (one for an item).
std::vector<Item> items(const TranslationValue& x);

TranslationValue map(ArrayModule::ItemFunction f, const TranslationValue& x);
// "Expected to see the both arguments of the same dimension." unless both
// are items or arrays of one rank.
TranslationValue lift2(ArrayModule::ItemFunction2 f, const TranslationValue& x, const TranslationValue& y);

Simulation::Zelmora::Results::ResultSource resultSource(const std::string& name, const TranslationValue& x,
                                                        const Simulation::Zelmora::Results::ResultId& id,
                                                        ArrayModule::ItemSourceFunction f);

// The typed forms: f over items of A.
template <class A, class F>
TranslationValue mapOf(F&& f, const TranslationValue& x) {
    return map([&](const Item& i) { return Item::Of(f(i.As<A>())); }, x);
}

template <class A, class B, class F>
TranslationValue lift2Of(F&& f, const TranslationValue& x, const TranslationValue& y) {
    return lift2([&](const Item& a, const Item& b) { return Item::Of(f(a.As<A>(), b.As<B>())); }, x, y);
}

// The left fold of f(state, item) over every item in row-major order.
template <class A, class S, class F>
TranslationValue fold(F&& f, S state0, const TranslationValue& x) {
    S state = std::move(state0);
    if (x.IsTranslationItem()) {
        state = f(std::move(state), x.ItemAs<A>());
    } else {
        ArrayModule::forEachItem(*x.Array(), [&](const Item& i) { state = f(std::move(state), i.As<A>()); });
    }
    return TranslationValue::NewTranslationItem(Item::Of<S>(std::move(state)));
}

}  // namespace Corvanta::Lang::Translations::TranslationValueModule
