/*
 * Checks how the curve and polygonal layers are written as XML and read back, and how polygon
 * changes are logged, merged and undone. Written gives the layer's text inside a node element,
 * while Read takes the layer's element alone and returns false for an element of another layer.
 * Properties that equal the default of the layer's actual class are left out, which the two
 * subclasses show by overriding those defaults. Layers constructed directly get UnsafeInitContents
 * before use; those from a builder are used as they come.
 */
#include <gtest/gtest.h>

#include "LayerTestSupport.h"
#include "controls/layers/CurveLayer.h"
#include "controls/layers/PolygonalLayer.h"

namespace Corvanta::Diagrams::Layers {
namespace {

using Corvanta::Geometric::Connecting::PolygonalCurve;
using Corvanta::Geometric::Connecting::PolygonalDescriptor;
using Testing::Read;
using Testing::Written;

// The link's curve: red by default.
class RedCurve : public CurveLayer {
public:
    const Primitives::ColorPtr& DefaultColor() const override { return Primitives::ColorModule::Red(); }
};

// The flow's polygonal layer: a blue exterior.
class BlueRoute : public PolygonalLayer {
public:
    const Primitives::ColorPtr& DefaultExteriorColor() const override {
        return Primitives::ColorModule::Blue();
    }
};

// Splits the points into the parallel X and Y lists of the descriptor and sets the count to match.
// {0, 0} and {10, 5} give X 0, 10 and Y 0, 5 with a count of 2.
PolygonalCurvePtr Curve(std::vector<Utils::PointD> points) {
    PolygonalDescriptor d;
    for (auto p : points) {
        d.PointsX.push_back(p.X);
        d.PointsY.push_back(p.Y);
    }
    d.Count = static_cast<std::int32_t>(points.size());
    return std::make_shared<PolygonalCurve>(d);
}

TEST(CurveLayerTest, DefaultsOfEachClassWriteNothing) {
    auto red = LayerBuilderOf<RedCurve>::Instance().CreateLayer();
    EXPECT_EQ(Written(*red), "<node/>");
    auto& curve = static_cast<RedCurve&>(*red);
    // Black is written because this class defaults to red.
    curve.SetColor(Primitives::ColorModule::Black());
    curve.SetHead(false);
    curve.SetIsDelayed(true);
    EXPECT_EQ(Written(curve),
              "<node><curve><color><r>0</r><g>0</g><b>0</b><a>1</a></color>"
              "<head>false</head><delayed>true</delayed></curve></node>");
}

TEST(CurveLayerTest, TheLegacyDashReadsAsTheSharedDotAndTheFirstDashCounts) {
    CurveLayer curve;
    curve.UnsafeInitContents();
    // The legacy element comes first and wins over the later dash with the item 1. It is written
    // back in the current form, as two items of 3, and after alpha whatever the order of the
    // input.
    EXPECT_TRUE(Read(curve, "<curve><dash-style><x/></dash-style><dash><item>1</item></dash>"
                            "<alpha>0.25; -1</alpha></curve>"));
    EXPECT_EQ(curve.Style(), Primitives::DashStyleModule::Dot());
    EXPECT_EQ(curve.Alpha(), Utils::PointD(0.25, -1));
    EXPECT_EQ(Written(curve), "<node><curve><alpha>0.25; -1</alpha><dash><item>3</item><item>3</item></dash></curve></node>");
    // An infinite coordinate throws, while an element of another layer is merely declined with
    // false.
    EXPECT_THROW(Read(curve, "<curve><alpha>INF; 0</alpha></curve>"), Base::XmlException);
    EXPECT_FALSE(Read(curve, "<label/>"));
}

// Unlike the curve layer, which writes nothing for its defaults, this one leaves an empty polygon
// element.
TEST(PolygonalLayerTest, TheEmptyPolygonIsAlwaysWritten) {
    auto layer = PolygonalLayerBuilder::Instance().CreateLayer();
    EXPECT_EQ(Written(*layer), "<node><polygon/></node>");
    auto& poly = static_cast<PolygonalLayer&>(*layer);
    poly.SetPolygon(Curve({{3, 4}}));  // a single point: no path
    poly.SetExteriorWeight(2);
    poly.SetInteriorColor(Primitives::ColorModule::Red());
    EXPECT_EQ(Written(poly),
              "<node><polygon><interior><color><r>1</r><g>0</g><b>0</b><a>1</a></color></interior>"
              "<exterior><weight>2</weight></exterior></polygon></node>");
}

TEST(PolygonalLayerTest, ASubclassWritesItsOwnDefaultsAsNothing) {
    auto layer = LayerBuilderOf<BlueRoute>::Instance().CreateLayer();
    auto& route = static_cast<BlueRoute&>(*layer);
    EXPECT_EQ(route.ExteriorColor(), Primitives::ColorModule::Blue());
    EXPECT_EQ(Written(route), "<node><polygon/></node>");
    route.SetExteriorColor(Primitives::ColorModule::Black());
    EXPECT_EQ(Written(route),
              "<node><polygon><exterior><color><r>0</r><g>0</g><b>0</b><a>1</a></color></exterior>"
              "</polygon></node>");
    // Of two equal children the first counts, so the weight is 4.
    EXPECT_TRUE(Read(route, "<polygon><exterior><weight>4</weight><weight>5</weight></exterior></polygon>"));
    EXPECT_EQ(route.ExteriorWeight(), 4);
}

TEST(PolygonalLayerTest, PointsAreWrittenAsOffsetsAndReadBack) {
    PolygonalLayer poly;
    poly.UnsafeInitContents();
    // The first point is written as it is and each later one as the step from the point before:
    // (10, 0) gives 10; 0 and (10, 5) gives 0; 5.
    poly.SetPolygon(Curve({{0, 0}, {10, 0}, {10, 5}}));
    const std::string xml = Written(poly);
    EXPECT_EQ(xml, "<node><polygon><path><p>0; 0</p><dp>10; 0</dp><dp>0; 5</dp></path></polygon></node>");
    PolygonalLayer read;
    read.UnsafeInitContents();
    EXPECT_TRUE(Read(read, "<polygon><path><p>0; 0</p><dp>10; 0</dp><dp>0; 5</dp></path></polygon>"));
    EXPECT_EQ(read.Polygon()->GetDescriptor(), poly.Polygon()->GetDescriptor());
    EXPECT_FALSE(read.Polygon()->IsManipulatorFixed());

    // A later "p" restarts the running point.
    EXPECT_TRUE(Read(read, "<polygon><path><p>1; 1</p><dp>1; 0</dp><p>7; 7</p><dp>0; 1</dp></path></polygon>"));
    ASSERT_EQ(read.Polygon()->Count(), 4);
    EXPECT_EQ(read.Polygon()->PointAtIndex(3), Utils::PointD(7, 8));

    // Offsets from the rebuilt point keep the rounding to one addition.
    poly.SetPolygon(Curve({{0.1, 0}, {0.3, 0}, {0.7, 0.9}}));
    PolygonalLayer back;
    back.UnsafeInitContents();
    const std::string text = Written(poly);
    // Cuts off the 6 characters of the opening node tag and the 7 of the closing one, 13 in all,
    // because Read expects the polygon element itself.
    EXPECT_TRUE(Read(back, text.substr(6, text.size() - 13)));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back.Polygon()->X(i), poly.Polygon()->X(i), 1e-15);
}

TEST(PolygonalLayerTest, AManipulatorWithoutAPointIsFixedAtTheOrigin) {
    PolygonalLayer poly;
    poly.UnsafeInitContents();
    EXPECT_TRUE(Read(poly, "<polygon><manipulator/></polygon>"));
    EXPECT_TRUE(poly.Polygon()->IsManipulatorFixed());
    EXPECT_EQ(poly.Polygon()->GetDescriptor().ManipulatorLocation, Utils::PointD(0, 0));
    EXPECT_EQ(poly.Polygon()->Count(), 0);
    // The point missing from the input is written out, so the text read and the text written
    // differ here.
    EXPECT_EQ(Written(poly), "<node><polygon><manipulator><p>0; 0</p></manipulator></polygon></node>");
    // Reading into the same layer again replaces its state: without a manipulator element the
    // polygon is no longer fixed.
    EXPECT_TRUE(Read(poly, "<polygon/>"));
    EXPECT_FALSE(poly.Polygon()->IsManipulatorFixed());
    EXPECT_THROW(Read(poly, "<polygon><manipulator><p>NaN; 0</p></manipulator></polygon>"),
                 Base::XmlException);
}

TEST(PolygonalLayerTest, ACopiedNodeGetsItsOwnCloneAndUndoAppliesFreshClones) {
    static const Testing::TestNodeBuilder kind({&PolygonalLayerBuilder::Instance()});
    Testing::AttachedNode a(kind);
    auto& poly = a.node->LayerAt<PolygonalLayer>(0);
    poly.SetPolygon(Curve({{0, 0}, {10, 0}}));
    // Merges with the change before it, so a single undo goes back past both to the empty polygon,
    // and redo gives the second one with X 20.
    poly.SetPolygon(Curve({{0, 0}, {20, 0}}));
    EXPECT_EQ(a.Logged(), 1u);  // polygon changes always merge
    auto copy = std::static_pointer_cast<LayeredNode>(kind.Copy(*a.node));
    auto& copied = copy->LayerAt<PolygonalLayer>(0);
    EXPECT_NE(copied.Polygon(), poly.Polygon());
    EXPECT_EQ(copied.Polygon()->GetDescriptor(), poly.Polygon()->GetDescriptor());

    a.reg->log.Undo();
    EXPECT_EQ(poly.Polygon()->Count(), 0);
    a.reg->log.Redo();
    // Holding the pointer keeps this curve alive, so the curve from the next redo cannot reuse its
    // address and the comparison by address is reliable.
    const auto first = poly.Polygon();
    EXPECT_EQ(first->X(1), 20);
    a.reg->log.Undo();
    a.reg->log.Redo();
    EXPECT_NE(poly.Polygon(), first);
    poly.SetInteriorWeight(5);
    poly.SetExteriorColor(Primitives::ColorModule::Blue());
    // The merged polygon changes count as one entry, and the weight and the colour add one each.
    EXPECT_EQ(a.Logged(), 3u);
    try {
        // A number outside the enum has to throw and be named in the message. FAIL is reached only
        // if the call returns.
        poly.OnPolygonalLayerChanging(static_cast<PolygonalLayerMember>(7));
        FAIL();
    } catch (const Base::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Invalid polygon layer member: 7");
    }
}

}  // namespace
}  // namespace Corvanta::Diagrams::Layers
