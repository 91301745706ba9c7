#pragma once
// Cultures: the invariant culture, English and Russian, each with its
// number format.  Every thread has a current culture, by which numbers are
// shown when no other provider is given, and a user-interface culture, by
// which the English or Russian texts of the forms are chosen.  Both start
// as the invariant culture on every thread: neither the C locale nor the
// environment is read, so a thread started by a pool shows numbers in the
// invariant form until it is told otherwise.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "basis/base/FormatProvider.h"
#include "basis/base/NumberFormatInfo.h"

namespace Corvanta::Base {

// An immutable culture.  As a provider it answers with its number format
// when asked for NumberFormatInfo and with null otherwise.
class CultureInfo final : public IFormatProvider {
public:
    // A culture of one's own, for instance a number format with other
    // symbols; `name` is kept as given.
    CultureInfo(std::string name, std::string twoLetterLanguageName, NumberFormatInfo numberFormat);

    // "" for the invariant culture, else the language and region ("ru-RU")
    // or only the language ("ru").
    const std::string& Name() const noexcept { return name_; }
    // "iv" for the invariant culture, else the language ("en", "ru").
    const std::string& TwoLetterISOLanguageName() const noexcept { return language_; }
    const NumberFormatInfo& NumberFormat() const noexcept { return numberFormat_; }

    const IFormatProvider* GetFormat(const std::type_info& formatType) const override;

    static const std::shared_ptr<const CultureInfo>& InvariantCulture();
    // The invariant culture for "", else "en-US", "en", "ru-RU" or "ru",
    // whatever the letter case; the same object for the same name.  Any
    // other name fails with ArgumentException.
    static std::shared_ptr<const CultureInfo> GetCultureInfo(std::string_view name);

    // The calling thread's cultures.  A null culture fails with
    // ArgumentNullException.
    static std::shared_ptr<const CultureInfo> CurrentCulture();
    static void SetCurrentCulture(std::shared_ptr<const CultureInfo> culture);
    // The thread's own user-interface culture, else the process default.
    static std::shared_ptr<const CultureInfo> CurrentUICulture();
    static void SetCurrentUICulture(std::shared_ptr<const CultureInfo> culture);

    // The user-interface culture of every thread that has set none of its
    // own; taking effect at once on such threads.  Safe from any thread.
    static std::shared_ptr<const CultureInfo> DefaultThreadCurrentUICulture();
    static void SetDefaultThreadCurrentUICulture(std::shared_ptr<const CultureInfo> culture);

private:
    std::string name_;
    std::string language_;
    NumberFormatInfo numberFormat_;
};

// Makes a culture the calling thread's current culture for a scope and puts
// the previous one back at its end.  Lives and dies on one thread.
class CurrentCultureScope {
public:
    explicit CurrentCultureScope(std::shared_ptr<const CultureInfo> culture);
    ~CurrentCultureScope();
    CurrentCultureScope(const CurrentCultureScope&) = delete;
    CurrentCultureScope& operator=(const CurrentCultureScope&) = delete;

private:
    std::shared_ptr<const CultureInfo> previous_;
};

// The same for the user-interface culture; a thread that followed the
// process default follows it again afterwards.
class CurrentUICultureScope {
public:
    explicit CurrentUICultureScope(std::shared_ptr<const CultureInfo> culture);
    ~CurrentUICultureScope();
    CurrentUICultureScope(const CurrentUICultureScope&) = delete;
    CurrentUICultureScope& operator=(const CurrentUICultureScope&) = delete;

private:
    std::shared_ptr<const CultureInfo> previous_;
};

}  // namespace Corvanta::Base
