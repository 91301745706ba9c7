// Names, name paths, their text forms and label templates over any text:
// parsing raises only FormatException, and nothing else fails.  The text is
// "path\0label".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "basis/base/Errors.h"
#include "basis/names/Name.h"
#include "basis/names/NameConvert.h"
#include "basis/names/NamePath.h"
#include "basis/names/NamePathExpr.h"

using namespace Corvanta::Names;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = all.find('\0');
    const std::string_view first = all.substr(0, cut);
    // Without a NUL the whole input serves as both path and label; "a\0b" splits into "a" and "b".
    const std::string_view label = cut == std::string_view::npos ? all : all.substr(cut + 1);

    const Name name = Name::FromText(first);
    if (!(name == Name::FromText(first))) std::abort();
    (void)name.CompareTo(Name::FromText(label));
    // The upper bound keeps Index() + 1 at 1000000000 or less, within 32 bits.
    if (name.Index() >= 1 && name.Index() < 1000000000) (void)Name::FromSample(name, name.Index() + 1);
    NamePathPtr path;
    try {
        (void)NameConvert::FromString(first);
    } catch (const Corvanta::Base::FormatException&) {
    }
    // A refused text leaves path null, which skips the round trip below and selects the fallback
    // path.
    try {
        path = NamePath::FromString(first);
    } catch (const Corvanta::Base::FormatException&) {
    }
    // The reparse of the canonical text stands outside any try, so a FormatException there escapes
    // and ends the run as a failure, just as an unequal path aborts it.
    if (path) {
        (void)path->ToText();
        (void)path->ToLegend();
        // The canonical text names the same path.
        const NamePathPtr again = NamePath::FromString(path->ToString());
        if (!NamePath::Equals(path.get(), again.get())) std::abort();
    }
    // The one-name path stands in for a refused text, so the label template is exercised on every
    // input.
    if (!path) path = NamePath::FromName(name);
    const NamePathExprPtr expr = NamePathExpr::Create(path.get(), std::string(label));
    (void)expr->Substitute(path.get());
    (void)expr->Substitute(path.get(), NamePath::FromName(Name::FromText("renamed")).get());
    (void)expr->ToString();
    return 0;
}
