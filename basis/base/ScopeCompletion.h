#pragma once
// Work that must follow a scope on every path but can fail: leaving a
// computing state, resuming the collector, completing an operation.  The
// normal path calls Finish, and what that throws goes to the caller like any
// other error.  A scope left by an error runs the work from the destructor,
// which throws nothing: a failure there is dropped, as the error on its way
// out is the one to report.  A scope that ends normally without Finish is a
// fault of its own; its failure is reported rather than lost.
#include <exception>
#include <utility>

#include "basis/base/Guarded.h"

namespace Corvanta::Base {

// Runs f from a destructor; `exceptions` is std::uncaught_exceptions() as
// it was when the scope began.
template <class F>
void FinishInDestructor(F&& f, int exceptions) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        if (std::uncaught_exceptions() <= exceptions) ReportCurrentException();
    }
}

template <class F>
class ScopeCompletion {
public:
    explicit ScopeCompletion(F f) : f_(std::move(f)) {}
    ScopeCompletion(const ScopeCompletion&) = delete;
    ScopeCompletion& operator=(const ScopeCompletion&) = delete;
    ~ScopeCompletion() {
        if (pending_) FinishInDestructor(f_, exceptions_);
    }

    // Runs the work now, once.
    void Finish() {
        pending_ = false;
        f_();
    }

private:
    F f_;
    int exceptions_ = std::uncaught_exceptions();
    bool pending_ = true;
};

}  // namespace Corvanta::Base
