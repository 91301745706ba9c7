/*
 * Checks that Guarded returns true when a call completes and false when it throws, whatever the
 * type of the thrown value. The caught value becomes an ErrorReport, which goes to stderr and to
 * the reporter installed by the innermost ErrorReporterScope. The tests install a reporter,
 * capture stderr around the guarded call, and compare both outputs. Scopes nest and give back the
 * previous reporter, so their lifetimes must stay properly nested.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"

using namespace Corvanta::Base;

namespace {

struct NotAnException {
    int code;
};

struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*thrower)();
    std::string message;
    // Left empty where the spelling of the type depends on the library; the comparison is then
    // skipped.
    std::string type;
};

}  // namespace

TEST(Guarded, EveryKindOfThrownValueReachesTheReporterOnce) {
    const Case cases[] = {
        {"system", [] { throw InvalidOperationException("The diagram is locked."); },
         "The diagram is locked.", "Corvanta::Base::InvalidOperationException"},
        {"standard", [] { throw std::out_of_range("vector index"); }, "vector index",
         "std::out_of_range"},
        {"system_error",
         [] { throw std::system_error(std::make_error_code(std::errc::permission_denied), "save"); },
         "save: Permission denied", "std::system_error"},
        // The spelling of std::string's type is the library's own.
        {"string", [] { throw std::string("plain text"); }, "plain text", ""},
        {"literal", [] { throw "a literal"; }, "a literal", "char const*"},
        {"struct", [] { throw NotAnException{7}; },
         "Exception of type '(anonymous namespace)::NotAnException' was thrown.",
         "(anonymous namespace)::NotAnException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ErrorReport> reports;
        // Declared after reports, so the reporter that refers to the vector is removed before the
        // vector dies.
        ErrorReporterScope scope([&](const ErrorReport& r) { reports.push_back(r); });
        testing::internal::CaptureStderr();
        bool completed = Guarded(c.thrower);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(completed);
        // Stops the test on a wrong count, since the checks below index the first report.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].Message, c.message);
        if (!c.type.empty()) {
            EXPECT_EQ(reports[0].TypeName, c.type);
        }
        EXPECT_NE(reports[0].Where.find("GuardedTests.cpp:"), std::string::npos);
        // The layout is an empty line, the message, the type and the place. A thrown literal gives
        // "\na literal\nchar const*\ncaught at " and then the place. The type comes from the
        // report, so this also holds for rows that leave it open.
        EXPECT_EQ(err, "\n" + c.message + "\n" + reports[0].TypeName + "\ncaught at " +
                           reports[0].Where + "\n");
    }
}

TEST(Guarded, CallerContinuesAndStderrAloneGetsItWithoutAReporter) {
    int after = 0;
    {
        ErrorReporterScope none(nullptr);
        testing::internal::CaptureStderr();
        // An int carries no message, so one is made from the name of its type.
        Guarded([] { throw 42; });
        ++after;
        std::string err = testing::internal::GetCapturedStderr();
        // Searching backwards from position 0 can match only at the start, so this tests a prefix
        // and leaves the place after it open.
        EXPECT_EQ(err.rfind("\nException of type 'int' was thrown.\nint\ncaught at ", 0), 0u) << err;
    }
    EXPECT_EQ(after, 1);
    int runs = 0;
    EXPECT_TRUE(Guarded([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST(Guarded, AFailingReporterIsContainedAndTheRussianTextFollowsTheUICulture) {
    int calls = 0;
    ErrorReporterScope failing([&](const ErrorReport&) {
        // Counted before the throw: a total of one shows that the reporter is not called again for
        // its own failure.
        ++calls;
        throw std::runtime_error("the popup is gone");
    });
    CurrentUICultureScope ru(CultureInfo::GetCultureInfo("ru-RU"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Guarded([] { throw 42; }));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(err.find("Выдано исключение типа \"int\"."), std::string::npos) << err;
    // The reporter's exception gets its own message and type on stderr, after the report that it
    // was handling.
    EXPECT_NE(err.find("\nthe popup is gone\nstd::runtime_error\n"), std::string::npos) << err;
}

TEST(Guarded, ScopesRestoreThePreviousReporter) {
    std::vector<std::string> outer, inner;
    ErrorReporterScope a([&](const ErrorReport& r) { outer.push_back(r.Message); });
    {
        ErrorReporterScope b([&](const ErrorReport& r) { inner.push_back(r.Message); });
        testing::internal::CaptureStderr();
        Guarded([] { throw Exception("one"); });
        (void)testing::internal::GetCapturedStderr();
    }
    testing::internal::CaptureStderr();
    Guarded([] { throw Exception("two"); });
    (void)testing::internal::GetCapturedStderr();
    // One entry in each list shows that the inner reporter replaces the outer one instead of
    // passing reports on.
    EXPECT_EQ(inner, std::vector<std::string>{"one"});
    EXPECT_EQ(outer, std::vector<std::string>{"two"});
}
