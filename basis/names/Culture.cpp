/*
 * Compares and searches text by the rules of one process-wide culture, using ICU collators.
 * SetCurrent replaces the shared collator under a lock and raises a generation number; Collator()
 * checks that number against the one its thread last saw and clones the shared collator again when
 * they differ. Compare works on UTF-8 through that thread copy, while a Searcher clones it once
 * more and looks for its pattern in UTF-16 text.
 */
#include "basis/names/Culture.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "basis/base/Errors.h"

namespace Corvanta::Names {

namespace {

struct State {
    std::string locale;
    std::shared_ptr<const icu::Collator> collator;
    std::uint64_t generation = 0;
};

// A copy of State's generation that threads can check without taking the lock.
std::atomic<std::uint64_t>& Generation() {
    static std::atomic<std::uint64_t> g{0};
    return g;
}

// Guards CurrentState(). It is not recursive, so Collator() must not be called while it is held.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::shared_ptr<const icu::Collator> MakeCollator(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !c) return nullptr;
    return std::shared_ptr<const icu::Collator>(c.release());
}

State& CurrentState() {
    // Never ICU's default locale, which follows the environment.
    static State state = [] {
        State s;
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale def = icu::Locale::forLanguageTag(
            icu::StringPiece(Culture::Default.data(), static_cast<int32_t>(Culture::Default.size())), status);
        s.locale = std::string(Culture::Default);
        s.collator = U_FAILURE(status) ? nullptr : MakeCollator(def);
        // Without a collator for the default culture the root locale takes over, and Current()
        // then reports "und".
        if (!s.collator) {
            s.locale = "und";
            s.collator = MakeCollator(icu::Locale::getRoot());
        }
        return s;
    }();
    return state;
}

// Each thread compares with a copy of its own, so that a collator is never
// used by two threads at once; the copy is renewed when the culture changes.
const icu::Collator& Collator() {
    struct Local {
        std::uint64_t generation = ~std::uint64_t{0};
        std::unique_ptr<icu::Collator> collator;
    };
    thread_local Local local;
    if (local.generation != Generation().load(std::memory_order_acquire) || !local.collator) {
        std::lock_guard<std::mutex> guard(Lock());
        State& state = CurrentState();
        local.collator.reset(state.collator->clone());
        // Taken from the state under the lock and not from the load above, so that the number
        // belongs to the collator just cloned even if the culture changed in between.
        local.generation = state.generation;
    }
    return *local.collator;
}

}  // namespace

void Culture::SetCurrent(const std::string& locale) {
    // Whatever can be refused is settled before the lock is taken, so a rejected locale leaves the
    // current culture as it was.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale loc = icu::Locale::forLanguageTag(locale, status);
    if (U_FAILURE(status) || loc.isBogus())
        throw Base::ArgumentException("Culture is not supported: " + locale);
    auto collator = MakeCollator(loc);
    if (!collator) throw Base::ArgumentException("Culture is not supported: " + locale);
    std::lock_guard<std::mutex> guard(Lock());
    CurrentState().locale = locale;
    CurrentState().collator = std::move(collator);
    // Stored last, so a thread that sees the new number finds the new collator; the first change
    // goes from 0 to 1.
    Generation().store(++CurrentState().generation, std::memory_order_release);
}

std::string Culture::Current() {
    std::lock_guard<std::mutex> guard(Lock());
    return CurrentState().locale;
}

int Culture::Compare(std::string_view a, std::string_view b) {
    const icu::Collator& collator = Collator();
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r =
        collator.compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                             icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status)) return a < b ? -1 : (b < a ? 1 : 0);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

struct Culture::Searcher::Impl {
    std::u16string pattern;
    // The search may adjust its collator, so it gets a copy of its own.
    std::unique_ptr<icu::RuleBasedCollator> collator;
    // Declared after the collator so that it is destroyed before the collator it uses.
    std::unique_ptr<icu::StringSearch> search;
    const char16_t* text = nullptr;  // the text the search is set to
    std::size_t size = 0;
    bool failed = false;
};

Culture::Searcher::Searcher(std::u16string_view pattern) : impl_(std::make_unique<Impl>()) {
    impl_->pattern.assign(pattern);
    const auto* rule = dynamic_cast<const icu::RuleBasedCollator*>(&Collator());
    if (!rule || pattern.empty()) {
        impl_->failed = true;
        return;
    }
    // This copy keeps the culture of the moment: a later SetCurrent leads to a new thread collator
    // but leaves this one alone.
    impl_->collator.reset(rule->clone());
}

Culture::Searcher::~Searcher() = default;

Culture::Match Culture::Searcher::IndexOf(std::u16string_view text, int start) {
    Impl& m = *impl_;
    if (m.failed || start < 0 || static_cast<std::size_t>(start) >= text.size()) return {-1, 0};
    UErrorCode status = U_ZERO_ERROR;
    // ICU needs a text to build a search, so this waits for the first call; a failed build is
    // dropped and tried again next time.
    if (!m.search) {
        icu::UnicodeString t(false, reinterpret_cast<const UChar*>(text.data()),
                             static_cast<int32_t>(text.size()));
        icu::UnicodeString p(false, reinterpret_cast<const UChar*>(m.pattern.data()),
                             static_cast<int32_t>(m.pattern.size()));
        m.search = std::make_unique<icu::StringSearch>(p, t, m.collator.get(), nullptr, status);
        if (U_FAILURE(status)) {
            m.search.reset();
            return {-1, 0};
        }
    } else if (m.text != text.data() || m.size != text.size()) {
        icu::UnicodeString t(false, reinterpret_cast<const UChar*>(text.data()),
                             static_cast<int32_t>(text.size()));
        m.search->setText(t, status);
        if (U_FAILURE(status)) return {-1, 0};
    }
    m.text = text.data();
    m.size = text.size();
    const int32_t at = m.search->following(start, status);
    if (U_FAILURE(status) || at == USEARCH_DONE) return {-1, 0};
    // The matched length can differ from the pattern's, since texts match by collation and not
    // unit by unit.
    return {at, m.search->getMatchedLength()};
}

Culture::Match Culture::IndexOf(std::u16string_view text, std::u16string_view pattern, int start) {
    if (pattern.empty() || start < 0 || static_cast<std::size_t>(start) >= text.size())
        return {-1, 0};
    // Clones a collator and builds a search for this one call; a kept Searcher spares that when a
    // pattern is used repeatedly.
    Searcher searcher(pattern);
    return searcher.IndexOf(text, start);
}

}  // namespace Corvanta::Names
