#include "basis/base/FormatProvider.h"

namespace Corvanta::Base {

// Defined here so that the type information lives in one library.
IFormatProvider::~IFormatProvider() = default;

}  // namespace Corvanta::Base
