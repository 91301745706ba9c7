#pragma once
// The entry guard.  Everything the toolkit calls into (slots, connected
// lambdas, posted functors, event overrides) runs through Guarded, so an
// error in a handler is reported instead of ending the application.
#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <utility>

namespace Corvanta::Base {

// An error that escaped a guarded call.
struct ErrorReport {
    // what() of an exception; the text of a thrown string; else a sentence
    // naming the thrown type, in the user-interface language.
    std::string Message;
    // The thrown object's dynamic type, demangled.
    std::string TypeName;
    // Where it was caught: "file:line (function)" of the Guarded call.
    std::string Where;
};

// The project window installs one to show the error in its popup.  It is
// called on the thread of the failed call, outside any lock; an error it
// throws itself only goes to stderr.
using ErrorReporter = std::function<void(const ErrorReport&)>;

// Installs the process-wide reporter (an empty one removes it) and returns
// the one it replaces.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// Installs a reporter for a scope and puts the previous one back at its end.
class ErrorReporterScope {
public:
    explicit ErrorReporterScope(ErrorReporter reporter)
        : previous_(SetErrorReporter(std::move(reporter))) {}
    ~ErrorReporterScope() { SetErrorReporter(std::move(previous_)); }
    ErrorReporterScope(const ErrorReporterScope&) = delete;
    ErrorReporterScope& operator=(const ErrorReporterScope&) = delete;

private:
    ErrorReporter previous_;
};

// Called inside a catch block: describes the exception in flight, writes
// it to stderr (an empty line, the message, the type, the place) and hands
// it to the reporter.  Throws nothing.
void ReportCurrentException(
    std::source_location where = std::source_location::current()) noexcept;

// The report of a stored error, caught at `where`, without reporting it.
ErrorReport DescribeError(std::exception_ptr error,
                          std::source_location where = std::source_location::current());

// Runs f; whatever it throws is reported as above and goes no further.
// True when f returned normally.
template <class F>
bool Guarded(F&& f, std::source_location where = std::source_location::current()) noexcept {
    try {
        std::invoke(std::forward<F>(f));
        return true;
    } catch (...) {
        ReportCurrentException(where);
        return false;
    }
}

}  // namespace Corvanta::Base
