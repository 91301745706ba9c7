#pragma once
// The hook-up of the chart renderers to their providers.  The providers live
// in the library below, which does not draw, and find their renderers
// through RendererFactoryRegistry; this makes every chart renderer of this
// library the renderer of its provider class.
namespace Simulation::Zelmora::Experiments::Presentation {

// Registers the renderers of the time-series, XY, deviation and extremum
// charts and of the histogram of final values.  Only the first call
// registers; later calls, from any thread, return once that one has
// finished, so it can be called wherever charts are about to be made.
void RegisterChartRenderers();

}  // namespace Simulation::Zelmora::Experiments::Presentation
