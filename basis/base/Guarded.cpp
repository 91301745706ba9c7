/*
 * Turns a caught or stored exception into an ErrorReport and delivers it to stderr and to the
 * installed reporter. Both public paths meet in Describe, which rethrows and so needs an exception
 * being handled: ReportCurrentException relies on its caller's catch block, while DescribeError
 * makes one by rethrowing the stored pointer. The reporter sits in one process-wide slot behind a
 * mutex.
 */
#include "basis/base/Guarded.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "basis/base/StringTable.h"

namespace Corvanta::Base {

namespace {

const StringTable& Texts() {
    static const StringTable table(
        "Guarded", {
                       {"unknownErrorText", "Exception of type '{0}' was thrown.",
                        "\u0412\u044B\u0434\u0430\u043D\u043E \u0438\u0441\u043A\u043B\u044E\u0447"
                        "\u0435\u043D\u0438\u0435 \u0442\u0438\u043F\u0430 \"{0}\"."},
                   });
    return table;
}

struct ReporterSlot {
    std::mutex mutex;
    ErrorReporter reporter;
};

ReporterSlot& Slot() {
    static ReporterSlot slot;
    return slot;
}

// The ABI call returns a malloc'ed buffer, hence std::free as the deleter. When demangling fails,
// the raw name is used.
std::string Demangle(const std::type_info* type) {
    if (!type) return "unknown";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

std::string Where(const std::source_location& where) {
    return std::string(where.file_name()) + ":" + std::to_string(where.line()) + " (" +
           where.function_name() + ")";
}

// Rethrows the exception in flight to read its text.
ErrorReport Describe(const std::source_location& where) {
    ErrorReport report;
    report.TypeName = Demangle(abi::__cxa_current_exception_type());
    report.Where = Where(where);
    try {
        throw;
    } catch (const std::exception& e) {
        report.Message = e.what();
    } catch (const std::string& text) {
        report.Message = text;
    } catch (const char* text) {
        // A null char pointer can be thrown too, and std::string must not be assigned from it.
        report.Message = text ? text : "";
    } catch (...) {
        report.Message = Texts().Text("unknownErrorText");
        // Puts the type name in place of the three characters of "{0}": in the English text, a
        // thrown 42 gives "Exception of type 'int' was thrown."
        auto at = report.Message.find("{0}");
        if (at != std::string::npos) report.Message.replace(at, 3, report.TypeName);
    }
    return report;
}

// One write, so that reports from several threads do not interleave.
void WriteToStderr(const ErrorReport& report) noexcept {
    try {
        std::string text =
            "\n" + report.Message + "\n" + report.TypeName + "\ncaught at " + report.Where + "\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    } catch (...) {
        std::fputs("\nan error could not be reported\n", stderr);
    }
}

}  // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
    auto& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // After the swap the parameter holds the previous reporter, which is what goes back to the
    // caller.
    std::swap(slot.reporter, reporter);
    return reporter;
}

ErrorReport DescribeError(std::exception_ptr error, std::source_location where) {
    // std::rethrow_exception requires a non-null pointer, so a null error gives a report with just
    // the place filled in.
    if (!error) return ErrorReport{std::string(), std::string(), Where(where)};
    try {
        std::rethrow_exception(std::move(error));
    } catch (...) {
        return Describe(where);
    }
}

void ReportCurrentException(std::source_location where) noexcept {
    try {
        ErrorReport report = Describe(where);
        // Written before the reporter is called, so the error is on stderr even if the reporter
        // throws.
        WriteToStderr(report);
        ErrorReporter reporter;
        {
            // The reporter is copied under the lock and called after it is released. It may
            // therefore call SetErrorReporter itself, which would deadlock on this non-recursive
            // mutex otherwise.
            auto& slot = Slot();
            std::lock_guard lock(slot.mutex);
            reporter = slot.reporter;
        }
        if (!reporter) return;
        try {
            reporter(report);
        } catch (...) {
            // Describes the reporter's own exception, now the innermost one being handled. It is
            // not handed to the reporter again, which could throw without end.
            WriteToStderr(Describe(std::source_location::current()));
        }
    } catch (...) {
        // Only running out of memory gets here.
        std::fputs("\nan error could not be reported\n", stderr);
    }
}

}  // namespace Corvanta::Base
