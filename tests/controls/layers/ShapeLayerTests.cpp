/*
 * Checks the shape layer on its own and on an attached node: what it writes, what it accepts from
 * a file and what it logs. The layer writes a value only where it differs from the default of its
 * class, so "<node/>" means that everything is at its default. Read offers one or more elements as
 * they stand in a file, and Written shows what became of them. UnsafeInitContents sets the
 * defaults and comes before reading, so that no value of an earlier case remains.
 */
#include <gtest/gtest.h>

#include "LayerTestSupport.h"
#include "controls/layers/ShapeLayer.h"

namespace Corvanta::Diagrams::Layers {
namespace {

using Testing::Read;
using Testing::Written;

// A kind of its own look: bordered, red, elliptic.
class RedEllipse : public ShapeLayer {
public:
    // The defaults are virtual, so a derived class changes both what a new layer starts with and
    // what is left out of the file.
    Layers::ShapeType DefaultShapeType() const override { return Layers::ShapeType::Ellipsis; }
    bool IsDefaultBordered() const override { return true; }
    const Primitives::ColorPtr& DefaultBorderColor() const override {
        return Primitives::ColorModule::Red();
    }
};

TEST(ShapeLayerTest, DefaultsWriteNothingAndEachDifferenceOnlyItsChild) {
    auto base = ShapeLayerBuilder::Instance().CreateLayer();
    EXPECT_EQ(Written(*base), "<node/>");
    auto& shape = static_cast<ShapeLayer&>(*base);
    shape.SetBorderWeight(2);
    EXPECT_EQ(Written(shape), "<node><border><weight>2</weight></border></node>");

    auto red = LayerBuilderOf<RedEllipse>::Instance().CreateLayer();
    // The layer is elliptic, bordered and red, but these are the defaults of its own class and so
    // need no element.
    EXPECT_EQ(Written(*red), "<node/>");
    auto& ellipse = static_cast<RedEllipse&>(*red);
    ellipse.SetShapeType(ShapeType::Rectangle);
    ellipse.SetIsFilled(true);
    // The rectangle is the default of the base class but not of this one, so it is written here.
    // The border still has its defaults and stays out.
    EXPECT_EQ(Written(ellipse),
              "<node><shape><type>Rectangular</type></shape><fill><defined>true</defined></fill></node>");
}

TEST(ShapeLayerTest, ABlackReadFromAFileIsNotTheSharedBlack) {
    ShapeLayer shape;
    shape.UnsafeInitContents();
    EXPECT_TRUE(Read(shape, "<border><color><r>0</r><g>0</g><b>0</b><a>1</a></color></border>"));
    EXPECT_EQ(*shape.BorderColor(), *Primitives::ColorModule::Black());
    // The components are equal but the objects are not. Since the default is recognised by the
    // object, the black that was read is written again instead of being taken for the default.
    EXPECT_NE(shape.BorderColor(), Primitives::ColorModule::Black());
    EXPECT_EQ(Written(shape),
              "<node><border><color><r>0</r><g>0</g><b>0</b><a>1</a></color></border></node>");
}

TEST(ShapeLayerTest, TheFirstOfDashAndDashStyleIsTakenAndTheLegacyFormIsWrittenAsDash) {
    ShapeLayer shape;
    shape.UnsafeInitContents();
    // The legacy element comes first and yields the dotted style whatever its text; the dash of 5
    // after it is ignored. The dots are then written in the newer form, as two items of 3.
    EXPECT_TRUE(Read(shape, "<border><dash-style>anything</dash-style><dash><item>5</item></dash></border>"));
    EXPECT_EQ(shape.BorderStyle(), Primitives::DashStyleModule::Dot());
    EXPECT_EQ(Written(shape),
              "<node><border><dash><item>3</item><item>3</item></dash></border></node>");
    shape.UnsafeInitContents();
    // The reverse order: the dash of 5 wins over the legacy element. A repeated weight follows the
    // same rule, so 4 stays and 9 is passed over.
    EXPECT_TRUE(Read(shape, "<border><dash><item>5</item></dash><dash-style/><weight>4</weight><weight>9</weight></border>"));
    EXPECT_EQ(shape.BorderStyle()->Dash(), std::vector<std::int32_t>{5});
    EXPECT_EQ(shape.BorderWeight(), 4);
}

TEST(ShapeLayerTest, AHatchReadFromAFileIsWrittenAgain) {
    ShapeLayer shape;
    shape.UnsafeInitContents();
    // The boolean is accepted as 1 with blanks around it, but is written back as true.
    EXPECT_TRUE(Read(shape, "<fill><hatch-style/><defined> 1 </defined></fill>"));
    EXPECT_TRUE(shape.IsFilled());
    EXPECT_EQ(Written(shape), "<node><fill><defined>true</defined><hatch/></fill></node>");
}

TEST(ShapeLayerTest, ShapeTypeTextsAreExact) {
    ShapeLayer shape;
    shape.UnsafeInitContents();
    EXPECT_TRUE(Read(shape, "<shape><type>Circular</type></shape>"));
    EXPECT_EQ(shape.ShapeType(), ShapeType::Ellipsis);
    try {
        // Only the letter case differs from the accepted text, and that is enough for an
        // exception.
        Read(shape, "<shape><type>rectangular</type></shape>");
        FAIL();
    } catch (const Base::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Invalid shape type: rectangular");
    }
    // The converter uses names other than the file does: Ellipsis and Rectangle here, Circular and
    // Rectangular in the XML. Neither set may be used in place of the other.
    EXPECT_EQ(ShapeTypeConverter::FromStringToShapeType("Ellipsis"), ShapeType::Ellipsis);
    EXPECT_EQ(ShapeTypeConverter::FromShapeTypeToString(ShapeType::Rectangle), "Rectangle");
    EXPECT_THROW(ShapeTypeConverter::FromStringToShapeType("Circular"), Base::ArgumentException);
    shape.UnsafeInitContents();
    shape.OnShapeLayerChanging(ShapeLayerMember::ShapeType);  // no logger: nothing but the event
}

TEST(ShapeLayerTest, MalformedValuesNameTheirElement) {
    struct Case {
        const char* xml;
        const char* message;
    };
    const Case cases[] = {
        {"<border><defined>yes</defined></border>",
         "Invalid boolean in the element \"defined\": \"yes\" (expected \"true\" or \"false\")"},
        {"<border><weight>2.5</weight></border>",
         "Invalid integer in the element \"weight\": \"2.5\" (expected a decimal 32-bit integer)"},
        {"<border><color><r>x</r></color></border>", nullptr},
        {"<border><dash><item>a</item></dash></border>", nullptr},
    };
    for (const Case& c : cases) {
        // A new layer for each case, so that a half-finished read cannot influence the next one.
        ShapeLayer shape;
        shape.UnsafeInitContents();
        try {
            Read(shape, c.xml);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.xml;
        } catch (const Base::XmlException& e) {
            if (c.message != nullptr) EXPECT_STREQ(e.what(), c.message);
            else EXPECT_NE(std::string(e.what()).find("in the element"), std::string::npos) << e.what();
        }
    }
}

TEST(ShapeLayerTest, EveryPropertyIsLoggedAndUndone) {
    static const Testing::TestNodeBuilder kind({&ShapeLayerBuilder::Instance()});
    Testing::AttachedNode a(kind);
    auto& shape = a.node->LayerAt<ShapeLayer>(0);
    shape.SetIsFilled(false);  // current value: nothing
    EXPECT_EQ(a.Logged(), 0u);
    shape.SetShapeType(ShapeType::Ellipsis);
    shape.SetIsBordered(true);
    shape.SetBorderColor(Primitives::ColorModule::Red());
    shape.SetBorderWeight(4);
    shape.SetBorderStyle(Primitives::DashStyleModule::Dot());
    shape.SetIsFilled(true);
    shape.SetFillColor(Primitives::ColorModule::Blue());
    shape.SetFillStyle(std::make_shared<const Primitives::HatchStyle>());
    EXPECT_EQ(a.Logged(), 8u);
    // Eight different properties give eight separate actions, none merged with its neighbour.
    // Undoing them all must lead back to the defaults, which the empty node proves.
    for (int i = 0; i < 8; ++i) a.reg->log.Undo();
    EXPECT_EQ(Written(shape), "<node/>");
    for (int i = 0; i < 8; ++i) a.reg->log.Redo();
    EXPECT_EQ(shape.FillColor(), Primitives::ColorModule::Blue());
    EXPECT_EQ(shape.ShapeType(), ShapeType::Ellipsis);
    // The value 8 names no member and is refused, also on an attached layer that has a logger.
    EXPECT_THROW(shape.OnShapeLayerChanging(static_cast<ShapeLayerMember>(8)),
                 Base::ArgumentException);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Layers
