#pragma once
// What every Qt part of the shell and the editors needs alike: a string
// table's text as Qt shows it, and slots whose failures end in Guarded.
#include <QString>

#include <utility>

#include "basis/base/Guarded.h"
#include "basis/base/StringTable.h"

namespace Corvanta::Ui {

inline QString Tr(const Base::StringTable& table, const char* key) {
    return QString::fromStdString(table.Text(key));
}

// A slot for any signal (its arguments are not read) that runs f inside
// Guarded: an exception must never unwind into Qt's event loop.
template <class F>
auto Guard(F f) {
    return [f = std::move(f)](auto&&...) { Base::Guarded([&] { f(); }); };
}

}  // namespace Corvanta::Ui
