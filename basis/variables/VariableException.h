#pragma once
// The error of an equation whose text the front end refused: the syntax
// error's message followed by " (position: N)", N the offset of the
// offending token in UTF-16 units, as the equation editor counts.  The
// syntax error is kept both as the inner exception and as a value.
#include <exception>

#include "basis/base/Errors.h"
#include "lang/syntax/SyntacticException.h"

namespace Corvanta::Variables {

class VariableException : public Base::Exception {
public:
    explicit VariableException(const Lang::Syntacsis::SyntacticException& error);

    const Lang::Syntacsis::SyntacticException& SyntacticError() const noexcept { return error_; }
    const std::exception_ptr& InnerException() const noexcept { return inner_; }
    // The offset of the offending token.
    std::int32_t Position() const noexcept { return error_.Location().Offset(); }

private:
    Lang::Syntacsis::SyntacticException error_;
    std::exception_ptr inner_;
};

}  // namespace Corvanta::Variables
