#pragma once
// The appearance layers of the stock-and-flow kinds (and of the causal-loop
// text), which differ from the general kinds only by their defaults or only
// by their class, so that each kind has layers of its own, and the shared
// builders of all of them.  The defaults are virtual: the builders construct
// a layer and then initialise it, so the overrides here are the ones read.
#include <memory>
#include <string>

#include "controls/layers/CurveLayer.h"
#include "controls/layers/ImageLayer.h"
#include "controls/layers/LabelLayer.h"
#include "controls/layers/PolygonalLayer.h"
#include "controls/layers/ShapeLayer.h"
#include "controls/sfm/FlowLayer.h"
#include "controls/sfm/StockLayer.h"

namespace Corvanta::SFM {

namespace Primitives = Diagrams::Primitives;

// The blue-bordered, white-filled outline of the model kinds.  Kind is the
// deriving class: each kind holds default objects of its own.
template <class Kind, Layers::ShapeType Type, bool Dotted>
class ModelShapeLayer : public Layers::ShapeLayer {
public:
    Layers::ShapeType DefaultShapeType() const override { return Type; }
    bool IsDefaultBordered() const override { return true; }
    std::int32_t DefaultBorderWeight() const override { return 2; }
    const Primitives::ColorPtr& DefaultBorderColor() const override {
        static const Primitives::ColorPtr color = std::make_shared<const Primitives::Color>(0, 0, 1, 1);
        return color;
    }
    const Primitives::DashStylePtr& DefaultBorderStyle() const override {
        static const Primitives::DashStylePtr style = std::make_shared<const Primitives::DashStyle>(
            Dotted ? *Primitives::DashStyleModule::Dot() : *Primitives::DashStyleModule::Solid());
        return style;
    }
    bool IsDefaultFilled() const override { return true; }
    const Primitives::ColorPtr& DefaultFillColor() const override {
        static const Primitives::ColorPtr color = std::make_shared<const Primitives::Color>(1, 1, 1, 1);
        return color;
    }
};

class AuxiliaryShapeLayer final
    : public ModelShapeLayer<AuxiliaryShapeLayer, Layers::ShapeType::Ellipsis, false> {};
class BoundaryShapeLayer final
    : public ModelShapeLayer<BoundaryShapeLayer, Layers::ShapeType::Ellipsis, false> {};
class RateShapeLayer final
    : public ModelShapeLayer<RateShapeLayer, Layers::ShapeType::Ellipsis, false> {};
class ReflectionShapeLayer final
    : public ModelShapeLayer<ReflectionShapeLayer, Layers::ShapeType::Rectangle, true> {};
class StockShapeLayer final
    : public ModelShapeLayer<StockShapeLayer, Layers::ShapeType::Rectangle, false> {};
// The causal-loop text keeps the general defaults.
class TextShapeLayer final : public Layers::ShapeLayer {};

// A label in Arial 13 with the kind's text and colour.
template <class Kind>
class ModelLabelLayer : public Layers::LabelLayer {
public:
    const Environments::FontPtr& DefaultFont() const override {
        static const Environments::FontPtr font =
            std::make_shared<const Environments::Font>("Arial", 13.0f);
        return font;
    }
};

class NameLabelLayer final : public ModelLabelLayer<NameLabelLayer> {
public:
    const std::string& DefaultText() const override;
    const Primitives::ColorPtr& DefaultColor() const override;
};

// The polarity of the stock-and-flow diagrams.
class PolarityLabelLayer final : public ModelLabelLayer<PolarityLabelLayer> {
public:
    const std::string& DefaultText() const override;
    const Primitives::ColorPtr& DefaultColor() const override;
};

class ReferenceLabelLayer final : public ModelLabelLayer<ReferenceLabelLayer> {
public:
    const std::string& DefaultText() const override;
    const Primitives::ColorPtr& DefaultColor() const override;
};

class BoundaryImageLayer final : public Layers::ImageLayer {};
class StockImageLayer final : public Layers::ImageLayer {};
class FlowPolygonalLayer final : public Layers::PolygonalLayer {};
class LinkCurveLayer final : public Layers::CurveLayer {};

using FlowPolygonalLayerBuilder = Layers::LayerBuilderOf<FlowPolygonalLayer>;
using AuxiliaryShapeLayerBuilder = Layers::LayerBuilderOf<AuxiliaryShapeLayer>;
using BoundaryShapeLayerBuilder = Layers::LayerBuilderOf<BoundaryShapeLayer>;
using BoundaryImageLayerBuilder = Layers::LayerBuilderOf<BoundaryImageLayer>;
using RateShapeLayerBuilder = Layers::LayerBuilderOf<RateShapeLayer>;
using ReflectionShapeLayerBuilder = Layers::LayerBuilderOf<ReflectionShapeLayer>;
using StockShapeLayerBuilder = Layers::LayerBuilderOf<StockShapeLayer>;
using StockImageLayerBuilder = Layers::LayerBuilderOf<StockImageLayer>;
using NameLabelLayerBuilder = Layers::LayerBuilderOf<NameLabelLayer>;
using PolarityLabelLayerBuilder = Layers::LayerBuilderOf<PolarityLabelLayer>;
using ReferenceLabelLayerBuilder = Layers::LayerBuilderOf<ReferenceLabelLayer>;
using LinkCurveLayerBuilder = Layers::LayerBuilderOf<LinkCurveLayer>;
using TextShapeLayerBuilder = Layers::LayerBuilderOf<TextShapeLayer>;

}  // namespace Corvanta::SFM
