/*
 * Couples a value with labels for its computation kind and its value type, so that code holding
 * untyped items can decide how to read them. Creation runs through New, whether by a named factory
 * or by OfItem, and the resulting state is const and shared between copies.
 */
#pragma once
// A computation-kind value: which of the seven kinds a translated value has,
// the type of its values, and the translation value whose items are
// computations of that kind (KindItemT<kind, T>).  The operations over it
// (conversions, lifting, application, ...) are TranslationCompModule in
// translation/computations.
//
// Copies are the same object: equality is identity.
#include <cstdint>
#include <memory>
#include <string>

#include "translation/values/TranslationTypes.h"
#include "translation/values/TranslationValue.h"

namespace Corvanta::Lang::Translations {

class TranslationComp {
public:
    // Stores the labels as given and does not compare them with the items, so the caller must pass
    // a value whose items really are of this kind and type.
    static TranslationComp New(CompKind kind, ValueType type, TranslationValue value);

    static TranslationComp NewConstTranslation(ValueType t, TranslationValue v) {
        return New(CompKind::Const, t, std::move(v));
    }
    static TranslationComp NewParameterTranslation(ValueType t, TranslationValue v) {
        return New(CompKind::Parameter, t, std::move(v));
    }
    static TranslationComp NewSimulationTranslation(ValueType t, TranslationValue v) {
        return New(CompKind::Simulation, t, std::move(v));
    }
    static TranslationComp NewDynamicsTranslation(ValueType t, TranslationValue v) {
        return New(CompKind::Dynamics, t, std::move(v));
    }
    static TranslationComp NewTransactTranslation(ValueType t, TranslationValue v) {
        return New(CompKind::Transact, t, std::move(v));
    }
    static TranslationComp NewExpressionTranslation(ValueType t, TranslationValue v) {
        return New(CompKind::Expression, t, std::move(v));
    }
    static TranslationComp NewExpressionPairTranslation(ValueType t, TranslationValue v) {
        return New(CompKind::ExpressionPair, t, std::move(v));
    }

    // A single item of the kind over T.
    template <CompKind K, class T>
    static TranslationComp OfItem(KindItemT<K, T> item) {
        // Kind, type label and item all follow from the template arguments K and T, so here they
        // agree by construction.
        return New(K, ResultValueType<T>::Value,
                   TranslationValue::NewTranslationItem(Item::Of(std::move(item))));
    }

    std::int32_t Tag() const noexcept { return static_cast<std::int32_t>(s_->kind); }
    CompKind Kind() const noexcept { return s_->kind; }
    ValueType Type() const noexcept { return s_->type; }
    // Refers into the shared state; valid while a copy of this object lives.
    const TranslationValue& Value() const noexcept { return s_->value; }

    bool IsConstTranslation() const noexcept { return Kind() == CompKind::Const; }
    bool IsParameterTranslation() const noexcept { return Kind() == CompKind::Parameter; }
    bool IsSimulationTranslation() const noexcept { return Kind() == CompKind::Simulation; }
    bool IsDynamicsTranslation() const noexcept { return Kind() == CompKind::Dynamics; }
    bool IsTransactTranslation() const noexcept { return Kind() == CompKind::Transact; }
    bool IsExpressionTranslation() const noexcept { return Kind() == CompKind::Expression; }
    bool IsExpressionPairTranslation() const noexcept { return Kind() == CompKind::ExpressionPair; }

    std::string ToString() const;
    std::int32_t Hash() const noexcept;
    // Two comps built separately from the same value are unequal. Hash uses the same pointer and
    // so agrees.
    friend bool operator==(const TranslationComp& a, const TranslationComp& b) noexcept {
        return a.s_ == b.s_;
    }

private:
    // Never changed once built, which is what makes sharing it between copies sound.
    struct State {
        CompKind kind;
        ValueType type;
        TranslationValue value;
    };
    // Private, so that a state comes from New and is not null at the start.
    explicit TranslationComp(std::shared_ptr<const State> s) : s_(std::move(s)) {}
    std::shared_ptr<const State> s_;
};

}  // namespace Corvanta::Lang::Translations
