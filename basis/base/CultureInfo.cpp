#include "basis/base/CultureInfo.h"

#include <array>
#include <mutex>
#include <utility>

#include "basis/base/Errors.h"

namespace Corvanta::Base {

namespace {

// The symbols of the common locale data; Russian groups digits with a
// no-break space and, like English, writes infinity as the sign "∞".
NumberSymbols EnglishSymbols() {
    NumberSymbols s;
    s.PositiveInfinitySymbol = "\u221E";
    s.NegativeInfinitySymbol = "-\u221E";
    return s;
}

NumberSymbols RussianSymbols() {
    NumberSymbols s;
    s.NumberDecimalSeparator = ",";
    s.NumberGroupSeparator = "\u00A0";
    s.PositiveInfinitySymbol = "\u221E";
    s.NegativeInfinitySymbol = "-\u221E";
    s.NaNSymbol = "\u043D\u0435\u00A0\u0447\u0438\u0441\u043B\u043E";  // "не число"
    return s;
}

struct KnownCulture {
    const char* name;
    std::shared_ptr<const CultureInfo> culture;
};

const std::array<KnownCulture, 5>& KnownCultures() {
    static const std::array<KnownCulture, 5> cultures = {{
        {"", CultureInfo::InvariantCulture()},
        {"en-US",
         std::make_shared<const CultureInfo>("en-US", "en", NumberFormatInfo(EnglishSymbols()))},
        {"en", std::make_shared<const CultureInfo>("en", "en", NumberFormatInfo(EnglishSymbols()))},
        {"ru-RU",
         std::make_shared<const CultureInfo>("ru-RU", "ru", NumberFormatInfo(RussianSymbols()))},
        {"ru", std::make_shared<const CultureInfo>("ru", "ru", NumberFormatInfo(RussianSymbols()))},
    }};
    return cultures;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

struct ThreadCultures {
    std::shared_ptr<const CultureInfo> current = CultureInfo::InvariantCulture();
    // Null while the thread follows the process default.
    std::shared_ptr<const CultureInfo> ui;
};

struct DefaultUICulture {
    std::mutex mutex;
    std::shared_ptr<const CultureInfo> culture = CultureInfo::InvariantCulture();
};

DefaultUICulture& ProcessDefault() {
    static DefaultUICulture instance;
    return instance;
}

ThreadCultures& ThisThread() {
    thread_local ThreadCultures cultures;
    return cultures;
}

std::shared_ptr<const CultureInfo> NotNull(std::shared_ptr<const CultureInfo> culture) {
    if (!culture) throw ArgumentNullException("Value cannot be null. (Parameter 'culture')");
    return culture;
}

}  // namespace

CultureInfo::CultureInfo(std::string name, std::string twoLetterLanguageName,
                         NumberFormatInfo numberFormat)
    : name_(std::move(name)),
      language_(std::move(twoLetterLanguageName)),
      numberFormat_(std::move(numberFormat)) {}

const IFormatProvider* CultureInfo::GetFormat(const std::type_info& formatType) const {
    return formatType == typeid(NumberFormatInfo) ? &numberFormat_ : nullptr;
}

const std::shared_ptr<const CultureInfo>& CultureInfo::InvariantCulture() {
    static const std::shared_ptr<const CultureInfo> invariant =
        std::make_shared<const CultureInfo>("", "iv", NumberFormatInfo());
    return invariant;
}

std::shared_ptr<const CultureInfo> CultureInfo::GetCultureInfo(std::string_view name) {
    for (const auto& known : KnownCultures())
        if (EqualsIgnoringAsciiCase(name, known.name)) return known.culture;
    throw ArgumentException("Culture is not supported. (Parameter 'name')\n" + std::string(name) +
                            " is an invalid culture identifier.");
}

std::shared_ptr<const CultureInfo> CultureInfo::CurrentCulture() {
    return ThisThread().current;
}

void CultureInfo::SetCurrentCulture(std::shared_ptr<const CultureInfo> culture) {
    ThisThread().current = NotNull(std::move(culture));
}

std::shared_ptr<const CultureInfo> CultureInfo::CurrentUICulture() {
    if (const auto& own = ThisThread().ui) return own;
    return DefaultThreadCurrentUICulture();
}

void CultureInfo::SetCurrentUICulture(std::shared_ptr<const CultureInfo> culture) {
    ThisThread().ui = NotNull(std::move(culture));
}

std::shared_ptr<const CultureInfo> CultureInfo::DefaultThreadCurrentUICulture() {
    auto& d = ProcessDefault();
    std::lock_guard lock(d.mutex);
    return d.culture;
}

void CultureInfo::SetDefaultThreadCurrentUICulture(std::shared_ptr<const CultureInfo> culture) {
    auto checked = NotNull(std::move(culture));
    auto& d = ProcessDefault();
    std::lock_guard lock(d.mutex);
    d.culture.swap(checked);
}

CurrentCultureScope::CurrentCultureScope(std::shared_ptr<const CultureInfo> culture)
    : previous_(CultureInfo::CurrentCulture()) {
    CultureInfo::SetCurrentCulture(std::move(culture));
}

CurrentCultureScope::~CurrentCultureScope() {
    CultureInfo::SetCurrentCulture(std::move(previous_));
}

// Keeps the thread's own setting, null included, rather than the culture
// it resolves to.
CurrentUICultureScope::CurrentUICultureScope(std::shared_ptr<const CultureInfo> culture)
    : previous_(ThisThread().ui) {
    CultureInfo::SetCurrentUICulture(std::move(culture));
}

CurrentUICultureScope::~CurrentUICultureScope() {
    ThisThread().ui = std::move(previous_);
}

}  // namespace Corvanta::Base
