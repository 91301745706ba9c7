// The main of a benchmark that builds widgets: offscreen unless the caller
// names a platform, under one QApplication.
#pragma once

#include <QApplication>

#include "bench/support/BenchSupport.h"

namespace Corvanta::Bench {

template <class Reporter>
int RunWidgetBenchmarks(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Reporter reporter;
    return RunBenchmarks(argc, argv, reporter);
}

}  // namespace Corvanta::Bench
