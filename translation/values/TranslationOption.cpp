/*
 * Builds options around one shared, constant state, and keeps the five time translations with
 * their option forms. Copies of an option point at the same state and so compare equal, while two
 * options made separately from one translation do not. The first call to a time accessor builds
 * the whole set in a function-local static, and later calls return references into it.
 */
#include "translation/values/TranslationOption.h"

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"

namespace Corvanta::Lang::Translations {

TranslationOption TranslationOption::NewSomeTranslation(Translation t) {
    return TranslationOption(std::make_shared<const State>(State{Tags::SomeTranslation, std::move(t)}));
}

// Function-local static: built on the first call, once even if threads race for it. Returning a
// reference keeps every holder on this one state, which equality by identity depends on.
const TranslationOption& TranslationOption::NoneTranslation() {
    static const TranslationOption none(
        std::make_shared<const State>(State{Tags::NoneTranslation, std::nullopt}));
    return none;
}

TranslationOption TranslationOption::NewIndexTranslation(Translation t) {
    return TranslationOption(std::make_shared<const State>(State{Tags::IndexTranslation, std::move(t)}));
}

// The None state holds an empty optional, so the check must come before the dereference.
const Translation& TranslationOption::Item() const {
    CORVANTA_ASSERT(s_->item.has_value());
    return *s_->item;
}

// Reads the item without a check: both makers that set the Some or Index tag also fill the item,
// and the None branch never touches it.
std::string TranslationOption::ToString() const {
    switch (s_->tag) {
        case Tags::SomeTranslation:
            return "SomeTranslation (" + s_->item->ToString() + ")";
        case Tags::NoneTranslation:
            return "NoneTranslation";
        case Tags::IndexTranslation:
            return "IndexTranslation (" + s_->item->ToString() + ")";
    }
    // Reached only if the tag is none of the three cases.
    return "?";
}

// Starts from the same pointer that operator== compares, so equal options hash alike.
std::int32_t TranslationOption::Hash() const noexcept {
    return Detail::HashBytes(s_.get());
}

namespace TimeTranslations {

namespace {

// Made once, in the order time, start, stop, run index, run count, then the
// option forms; the kernel's computations are ready before (function-local
// statics of their own).
struct Times {
    Translation time;
    Translation startTime;
    Translation stopTime;
    Translation runIndex;
    Translation runCount;
    TranslationOption timeOption;
    TranslationOption startTimeOption;
    TranslationOption stopTimeOption;
    TranslationOption runIndexOption;
    TranslationOption runCountOption;
};

// The item is a box whose type the signature does not show, so the caller must pair k with it:
// Dynamics with a dynamics of double, Parameter with a parameter of double.
Translation Double(CompKind k, Item item) {
    return Translation::NewDoubleTranslation(
        TranslationComp::New(k, ValueType::Double, TranslationValue::NewTranslationItem(std::move(item))));
}

Translation Int(Item item) {
    return Translation::NewIntTranslation(TranslationComp::New(
        CompKind::Parameter, ValueType::Int, TranslationValue::NewTranslationItem(std::move(item))));
}

Times MakeTimes() {
    namespace Z = Simulation::Zelmora;
    Translation time = Double(CompKind::Dynamics, Item::Of(Z::DynamicsModule::Time()));
    Translation start = Double(CompKind::Parameter, Item::Of(Z::ParameterModule::StartTime()));
    Translation stop = Double(CompKind::Parameter, Item::Of(Z::ParameterModule::StopTime()));
    Translation index = Int(Item::Of(Z::ParameterModule::RunIndex()));
    Translation count = Int(Item::Of(Z::ParameterModule::RunCount()));
    // The option forms are made from the same locals that fill the plain fields, so each pair
    // stands for one translation.
    auto o1 = TranslationOption::NewSomeTranslation(time);
    auto o2 = TranslationOption::NewSomeTranslation(start);
    auto o3 = TranslationOption::NewSomeTranslation(stop);
    auto o4 = TranslationOption::NewSomeTranslation(index);
    auto o5 = TranslationOption::NewSomeTranslation(count);
    // Filled by position: the order must follow the fields of Times. Neighbours share a type, so
    // swapping start and stop would still compile and exchange the two times.
    return Times{time, start, stop, index, count, o1, o2, o3, o4, o5};
}

// If MakeTimes throws, the static stays unbuilt and the next call tries again.
const Times& All() {
    static const Times times = MakeTimes();
    return times;
}

}  // namespace

const Translation& Time() { return All().time; }
const Translation& StartTime() { return All().startTime; }
const Translation& StopTime() { return All().stopTime; }
const Translation& RunIndex() { return All().runIndex; }
const Translation& RunCount() { return All().runCount; }
const TranslationOption& TimeOption() { return All().timeOption; }
const TranslationOption& StartTimeOption() { return All().startTimeOption; }
const TranslationOption& StopTimeOption() { return All().stopTimeOption; }
const TranslationOption& RunIndexOption() { return All().runIndexOption; }
const TranslationOption& RunCountOption() { return All().runCountOption; }

}  // namespace TimeTranslations

}  // namespace Corvanta::Lang::Translations
