/*
 * Wraps one plain value as a computation of a chosen kind and evaluates it back to a plain value,
 * so a test can loop over the kinds and compare results. KindItem builds the item for the kind,
 * Comp adds the kind and value type, and Eval reads the item with the same kind and type, using
 * the run and clock of the fixture. The free helpers build arrays of items, list the kinds to loop
 * over and check the text of a translation error.
 */
#pragma once
// Computation-kind values over int of every kind, and their evaluation.
#include <string>

#include "tests/translation/TranslationTestSupport.h"
#include "translation/values/TranslationComp.h"
#include "translation/values/TranslationException.h"

namespace TranslationTests {

class CompFixture : public RunFixture {
public:
    using Kind = T::CompKind;

    // The type stored in the item follows k, and Eval has to ask for that same type: with A = int,
    // Dynamics stores a DynamicsOf<int>, while Expression stores a function from a transact to an
    // EventiveOf<int>.
    template <class A>
    static T::Item KindItem(Kind k, A v) {
        switch (k) {
            case Kind::Const:
                return T::Item::Of<A>(v);
            case Kind::Parameter:
                return T::Item::Of(T::ParameterOf<A>::From(v));
            case Kind::Simulation:
                return T::Item::Of(T::SimulationOf<A>::From(v));
            case Kind::Dynamics:
                return T::Item::Of(T::DynamicsOf<A>::From(v));
            case Kind::Transact:
                return T::Item::Of(B::BlockInvoke::makeSyncBlock<T::MapTransact, A>(
                    [v](const T::MapTransact&, const Z::ProcIdPtr&, const Z::Point&) { return v; }));
            case Kind::Expression:
                return T::Item::Of(T::Expression<A>([v](const T::MapTransact&) { return T::EventiveOf<A>::From(v); }));
            case Kind::ExpressionPair:
                return T::Item::Of(
                    T::ExpressionPair<A>([v](const T::TransactPair&) { return T::EventiveOf<A>::From(v); }));
        }
        return {};
    }

    template <class A>
    static T::TranslationComp Comp(Kind k, A v) {
        // The value type is derived from A, the type KindItem also stores, so the tag and the held
        // item agree.
        return T::TranslationComp::New(k, T::ValueTypeOf<A>::Value, T::TranslationValue::NewTranslationItem(KindItem(k, v)));
    }

protected:
    // The value of one item of kind k at time 1 (for a transact, from a
    // process started at the clock).
    template <class A>
    A Eval(Kind k, const T::Item& i) {
        const Z::Point p = At(clock + 1);
        switch (k) {
            case Kind::Const:
                return i.As<A>();
            case Kind::Parameter:
                return i.As<T::ParameterOf<A>>()(run);
            case Kind::Simulation:
                return i.As<T::SimulationOf<A>>()(run);
            case Kind::Dynamics:
                return i.As<T::DynamicsOf<A>>()(p);
            case Kind::Expression:
                return i.As<T::Expression<A>>()(NewTransact())(p);
            case Kind::ExpressionPair:
                return i.As<T::ExpressionPair<A>>()({NewTransact(), NewTransact()})(p);
            case Kind::Transact: {
                auto r = RunBlock(i.As<T::TransactBlock<A>>());
                // EXPECT and not ASSERT, as the ASSERT macros return void and this method returns
                // A. A failed run is recorded and yields A{}, which is 0 for int.
                EXPECT_EQ(r->successes, 1) << r->error;
                return r->value.value_or(A{});
            }
        }
        return A{};
    }

    template <class A>
    A Eval(const T::TranslationComp& c) {
        return Eval<A>(c.Kind(), c.Value().ItemBox());
    }
};

inline T::TranslationValue ItemsArray(std::int32_t start, std::vector<T::Item> items) {
    return T::TranslationValue::NewTranslationArray(T::ArrayNode::NewItems(start, std::move(items)));
}

// A new kind has to be added here and to both switches of the fixture, or the loops over this list
// pass it by.
inline constexpr T::CompKind AllKinds[] = {T::CompKind::Const,       T::CompKind::Parameter,  T::CompKind::Simulation,
                                           T::CompKind::Dynamics,    T::CompKind::Transact,   T::CompKind::Expression,
                                           T::CompKind::ExpressionPair};

// Catches TranslationException alone; an exception of another type passes through to the caller.
template <class F>
void ExpectTranslationError(F f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const T::TranslationException& e) {
        // As message is a std::string, this compares characters and not pointers.
        EXPECT_EQ(e.what(), message);
    }
}

}  // namespace TranslationTests
