#pragma once
// How a culture and other formatting services are handed to the code that
// turns values into text.  A provider is asked for the format object that
// serves a given type (a number format, the result descriptions, ...) and
// answers with that object or with null when it has none.  Every format
// object is itself a provider, so providers can wrap one another and the
// caller recovers the concrete object with GetFormatOf.
#include <typeinfo>

namespace Corvanta::Base {

class IFormatProvider {
public:
    virtual ~IFormatProvider();

    // The format object for `formatType`, or null.  The object lives at
    // least as long as this provider.
    virtual const IFormatProvider* GetFormat(const std::type_info& formatType) const = 0;

protected:
    IFormatProvider() = default;
    IFormatProvider(const IFormatProvider&) = default;
    IFormatProvider& operator=(const IFormatProvider&) = default;
};

// The format object that `provider` gives for `formatType` when it is a T,
// else null.  The usual question asks for T itself (a number format for the
// number format type); some providers answer for other keys too.
template <class T>
const T* GetFormatOf(const IFormatProvider& provider,
                     const std::type_info& formatType = typeid(T)) {
    return dynamic_cast<const T*>(provider.GetFormat(formatType));
}

}  // namespace Corvanta::Base
