#pragma once
// Posting work to the thread of a receiver.  Everything the shell shows lives
// on the UI thread; work that comes from elsewhere (a run on the thread pool,
// an error report) or that must wait until the current notification has
// finished is posted here.
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <source_location>
#include <type_traits>
#include <utility>

#include "basis/base/Guarded.h"

namespace Corvanta::Ui {

// Queues f on the thread of `context`; it runs there from the event loop,
// inside Guarded.  When `context` is destroyed before that, f is dropped.
// Safe to call from any thread while `context` exists.
template <class F>
void Post(QObject* context, F&& f, std::source_location where = std::source_location::current()) {
    if (context == nullptr) return;
    QMetaObject::invokeMethod(
        context,
        [fn = std::decay_t<F>(std::forward<F>(f)), where]() mutable { Base::Guarded(fn, where); },
        Qt::QueuedConnection);
}

}  // namespace Corvanta::Ui
