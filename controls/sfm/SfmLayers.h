#pragma once
// The layer classes of the stock-and-flow kinds that only differ from the
// general kinds by their class, so that each kind has layers of its own,
// and their shared builders.
#include "controls/layers/CurveLayer.h"

namespace Corvanta::SFM {

class LinkCurveLayer final : public Diagrams::Layers::CurveLayer {};

using LinkCurveLayerBuilder = Diagrams::Layers::LayerBuilderOf<LinkCurveLayer>;

}  // namespace Corvanta::SFM
