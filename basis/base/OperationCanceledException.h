#pragma once
// The outcome of a job that was cancelled before it could finish.  It is not
// a failure: failure handlers let it pass and report nothing.
#include <string>

#include "basis/base/Errors.h"

namespace Corvanta::Base {

class OperationCanceledException : public Exception {
public:
    OperationCanceledException() : Exception("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : Exception(message) {}
};

}  // namespace Corvanta::Base
