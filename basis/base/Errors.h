#pragma once
// The system's one exception hierarchy.  Every error carries its English
// text in what(); callers match on the class, users read the text.
#include <stdexcept>
#include <string>

namespace Corvanta::Base {

// A plain error with a message of its own (the "failwith" of the library).
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class InvalidOperationException : public Exception {
public:
    InvalidOperationException() : Exception("Operation is not valid due to the current state of the object.") {}
    explicit InvalidOperationException(const std::string& message) : Exception(message) {}
};

class ArgumentException : public Exception {
public:
    ArgumentException() : Exception("Value does not fall within the expected range.") {}
    explicit ArgumentException(const std::string& message) : Exception(message) {}
};

class ArgumentNullException : public ArgumentException {
public:
    ArgumentNullException() : ArgumentException("Value cannot be null.") {}
    explicit ArgumentNullException(const std::string& message) : ArgumentException(message) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    ArgumentOutOfRangeException()
        : ArgumentException("Specified argument was out of the range of valid values.") {}
    explicit ArgumentOutOfRangeException(const std::string& message) : ArgumentException(message) {}
};

class NotSupportedException : public Exception {
public:
    NotSupportedException() : Exception("Specified method is not supported.") {}
    explicit NotSupportedException(const std::string& message) : Exception(message) {}
};

class NotImplementedException : public Exception {
public:
    NotImplementedException() : Exception("The method or operation is not implemented.") {}
    explicit NotImplementedException(const std::string& message) : Exception(message) {}
};

class IndexOutOfRangeException : public Exception {
public:
    IndexOutOfRangeException() : Exception("Index was outside the bounds of the array.") {}
    explicit IndexOutOfRangeException(const std::string& message) : Exception(message) {}
};

class KeyNotFoundException : public Exception {
public:
    KeyNotFoundException() : Exception("The given key was not present in the dictionary.") {}
    explicit KeyNotFoundException(const std::string& message) : Exception(message) {}
};

class OverflowException : public Exception {
public:
    OverflowException() : Exception("Arithmetic operation resulted in an overflow.") {}
    explicit OverflowException(const std::string& message) : Exception(message) {}
};

// A text that does not parse; Position is the 0-based offset of the fault,
// or -1 when no position applies.
class FormatException : public Exception {
public:
    FormatException() : Exception("Input string was not in a correct format."), position_(-1) {}
    explicit FormatException(const std::string& message, long long position = -1)
        : Exception(message), position_(position) {}
    long long Position() const noexcept { return position_; }

private:
    long long position_;
};

// Every reader of the project file reports malformed input the same way.
class XmlException : public Exception {
public:
    XmlException() : Exception("Invalid input data") {}
    explicit XmlException(const std::string& message) : Exception(message) {}
};

// A violated internal consistency check; the text is the condition's own.
class AssertionException : public Exception {
public:
    explicit AssertionException(const std::string& condition) : Exception(condition) {}
};

[[noreturn]] void ThrowAssertion(const char* condition);

}  // namespace Corvanta::Base

// Fails with the text of the violated condition.
#define CORVANTA_ASSERT(condition) \
    do { \
        if (!(condition)) ::Corvanta::Base::ThrowAssertion(#condition); \
    } while (false)
