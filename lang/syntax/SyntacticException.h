/*
 * Defines the exceptions that report a faulty equation, all derived from one base that pairs a
 * message with a location. Most subclasses fix the message and ask only for the location, so the
 * place that detects the error chooses a class and not a wording. A handler can catch the base for
 * any of them, or a subclass for one particular mistake.
 */
#pragma once
// The errors of the equation front end: a fixed English message and the
// location of the token or node at fault.  The first error ends a parse.
#include <exception>
#include <string>

#include "basis/base/Errors.h"
#include "lang/syntax/SyntacticLocation.h"
#include "lang/syntax/SyntacticToken.h"

namespace Corvanta::Lang::Syntacsis {

class SyntacticException : public Base::Exception {
public:
    SyntacticException(SyntacticLocation location, const std::string& message)
        : Base::Exception(message), location_(std::move(location)) {}
    // For errors that wrap another one; the original is kept as an exception_ptr, so a handler can
    // rethrow it with its own type.
    SyntacticException(SyntacticLocation location, const std::string& message,
                       std::exception_ptr inner)
        : Base::Exception(message), location_(std::move(location)), inner_(std::move(inner)) {}

    // The reference points into the exception object, so copy the location if it must outlive the
    // handler.
    const SyntacticLocation& Location() const noexcept { return location_; }
    // The platform error that caused this one, if any.
    const std::exception_ptr& InnerException() const noexcept { return inner_; }

private:
    SyntacticLocation location_;
    // Stays null when the constructor without an inner error was used; test it before rethrowing.
    std::exception_ptr inner_;
};

// Raised by the compiler, at the offending node.
class CompilationException : public SyntacticException {
public:
    using SyntacticException::SyntacticException;
};

class IncompleteExpressionException : public SyntacticException {
public:
    explicit IncompleteExpressionException(SyntacticLocation location)
        : SyntacticException(std::move(location), "Incomplete expression") {}
};

// Keeps the offending token beside the message, so a handler need not parse the text to find it.
class InvalidTokenException : public SyntacticException {
public:
    InvalidTokenException(SyntacticLocation location, Tokens::SyntacticToken token);
    const Tokens::SyntacticToken& Token() const noexcept { return token_; }

private:
    Tokens::SyntacticToken token_;
};

class MissedBracketException : public SyntacticException {
public:
    explicit MissedBracketException(SyntacticLocation location)
        : SyntacticException(std::move(location), "Expected the right bracket") {}
};

class MissedElseException : public SyntacticException {
public:
    explicit MissedElseException(SyntacticLocation location)
        : SyntacticException(std::move(location), "Expected the 'else' keyword") {}
};

class MissedEquivalencyException : public SyntacticException {
public:
    explicit MissedEquivalencyException(SyntacticLocation location)
        : SyntacticException(std::move(location), "Expected symbol =") {}
};

class MissedLeftArrowException : public SyntacticException {
public:
    explicit MissedLeftArrowException(SyntacticLocation location)
        : SyntacticException(std::move(location), "Expected the left arrow <-") {}
};

class MissedParanthesisException : public SyntacticException {
public:
    explicit MissedParanthesisException(SyntacticLocation location)
        : SyntacticException(std::move(location), "Expected the right parenthesis") {}
};

class MissedRightArrowException : public SyntacticException {
public:
    explicit MissedRightArrowException(SyntacticLocation location)
        : SyntacticException(std::move(location), "Expected the right arrow ->") {}
};

class MissedThenException : public SyntacticException {
public:
    explicit MissedThenException(SyntacticLocation location)
        : SyntacticException(std::move(location), "Expected the 'then' keyword") {}
};

// Inherits both base constructors, so the raiser supplies the message and may attach the
// conversion error that caused it.
class NumberFormatException : public SyntacticException {
public:
    using SyntacticException::SyntacticException;
};

}  // namespace Corvanta::Lang::Syntacsis
