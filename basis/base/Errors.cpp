#include "basis/base/Errors.h"

namespace Corvanta::Base {

void ThrowAssertion(const char* condition) { throw AssertionException(condition); }

}  // namespace Corvanta::Base
