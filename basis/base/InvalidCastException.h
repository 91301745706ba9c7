#pragma once
// An object of the wrong kind where a definite one is required (a value
// stored under a key by one component and read as another kind by another).
#include <string>

#include "basis/base/Errors.h"

namespace Corvanta::Base {

class InvalidCastException : public Exception {
public:
    InvalidCastException() : Exception("Specified cast is not valid.") {}
    explicit InvalidCastException(const std::string& message) : Exception(message) {}
};

}  // namespace Corvanta::Base
