#pragma once
// What terms hand over: a translation, no translation, or a translation that
// serves as an index set.  Compared by identity; NoneTranslation is one
// shared instance.  Also the five time translations, made once and shared
// by every model and run (their option forms hold the very same values).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "translation/values/Translation.h"

namespace Corvanta::Lang::Translations {

class TranslationOption {
public:
    enum class Tags : std::int32_t { SomeTranslation = 0, NoneTranslation = 1, IndexTranslation = 2 };

    static TranslationOption NewSomeTranslation(Translation t);
    static const TranslationOption& NoneTranslation();
    static TranslationOption NewIndexTranslation(Translation t);

    std::int32_t Tag() const noexcept { return static_cast<std::int32_t>(s_->tag); }
    bool IsSomeTranslation() const noexcept { return s_->tag == Tags::SomeTranslation; }
    bool IsNoneTranslation() const noexcept { return s_->tag == Tags::NoneTranslation; }
    bool IsIndexTranslation() const noexcept { return s_->tag == Tags::IndexTranslation; }
    // The payload of Some or Index; None is an internal fault.
    const Translation& Item() const;
    // Asks for the option's state, to be read soon.
    void Prefetch() const noexcept { __builtin_prefetch(s_.get()); }

    std::string ToString() const;
    std::int32_t Hash() const noexcept;
    friend bool operator==(const TranslationOption& a, const TranslationOption& b) noexcept {
        return a.s_ == b.s_;
    }

private:
    struct State {
        Tags tag;
        std::optional<Translation> item;
    };
    explicit TranslationOption(std::shared_ptr<const State> s) : s_(std::move(s)) {}
    std::shared_ptr<const State> s_;
};

namespace TimeTranslations {

// DoubleTranslation of a dynamics of the current time.
const Translation& Time();
// DoubleTranslation of parameters of the start and stop times.
const Translation& StartTime();
const Translation& StopTime();
// IntTranslation of parameters of the run index and the run count.
const Translation& RunIndex();
const Translation& RunCount();

// SomeTranslation of each of the five, holding the same instance.
const TranslationOption& TimeOption();
const TranslationOption& StartTimeOption();
const TranslationOption& StopTimeOption();
const TranslationOption& RunIndexOption();
const TranslationOption& RunCountOption();

}  // namespace TimeTranslations

}  // namespace Corvanta::Lang::Translations
