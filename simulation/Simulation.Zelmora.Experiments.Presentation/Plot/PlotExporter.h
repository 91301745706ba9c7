#pragma once
// Renders a plot model to a PNG image in memory.
//
// Rendering may run on any thread, several at a time, but draws text, so the
// process must hold a QGuiApplication (or QApplication) instance; without a
// display, run it with QT_QPA_PLATFORM=offscreen.
#include <vector>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotModel.h"

namespace Simulation::Zelmora::Experiments::Presentation::Plot {

namespace PlotExporter {

// The bytes of a PNG image of width by height pixels at 96 dots per inch.
// Throws ArgumentOutOfRangeException for a size that is not positive,
// InvalidOperationException when the process has no QGuiApplication, and
// Exception when the image cannot be made.
std::vector<unsigned char> ExportToPng(const PlotModel& model, int width, int height);

}  // namespace PlotExporter

}  // namespace Simulation::Zelmora::Experiments::Presentation::Plot
