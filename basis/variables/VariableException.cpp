/*
 * Turns a syntax error into an equation error that holds two separate copies of it, by value and
 * rethrowable.
 */
#include "basis/variables/VariableException.h"

#include <string>

namespace Corvanta::Variables {

VariableException::VariableException(const Lang::Syntacsis::SyntacticException& error)
    : Base::Exception(std::string(error.what()) + " (position: " +
                      std::to_string(error.Location().Offset()) + ")"),
      error_(error),
      inner_(std::make_exception_ptr(error)) {}

}  // namespace Corvanta::Variables
