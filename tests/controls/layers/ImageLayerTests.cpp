/*
 * Checks the image layer's scale, its embedded and predefined pictures, its error messages and its
 * undo groups. Tests of logging use a node attached to a register, while tests of the XML form use
 * a bare layer initialised by hand. The setter and the reader follow different rules for the
 * scale, and a picture change is logged as a bracketed group, so the tests look at the single log
 * entries as well as at the result.
 */
#include <gtest/gtest.h>

#include "LayerTestSupport.h"
#include "basis/actions/Action.h"
#include "controls/layers/ImageLayer.h"
#include "support/StringTableCheck.h"

namespace Corvanta::Diagrams::Layers {
namespace {

using Testing::Read;
using Testing::Written;

// Built once and shared by the tests. The image layer is its only builder, hence layer 0 in the
// nodes.
const Testing::TestNodeBuilder& ImageKind() {
    static const Testing::TestNodeBuilder kind({&ImageLayerBuilder::Instance()});
    return kind;
}

// Each call makes a new object with the same bytes, so tests compare bytes, or keep one pointer
// when identity matters.
Environments::ImagePtr Picture() {
    return std::make_shared<const Environments::Image>(std::vector<std::uint8_t>{1, 2, 3, 250});
}

TEST(ImageLayerTest, ScalesAreClampedInTheSetterOnly) {
    Testing::AttachedNode a(ImageKind());
    auto& image = a.node->LayerAt<ImageLayer>(0);
    int events = 0;
    auto s = image.ImageLayerChanged().Subscribe([&](ImageLayer&, ImageLayerMember) { ++events; });
    // Each coordinate is clamped to the range 0 to 1: 2 becomes 1 and -1 becomes 0. Setting {1, 0}
    // afterwards changes nothing, so it raises no event and logs nothing.
    image.SetImageScale({2, -1});
    EXPECT_EQ(image.ImageScale(), Utils::PointD(1, 0));
    EXPECT_EQ(a.Logged(), 1u);
    image.SetImageScale({1, 0});
    EXPECT_EQ(events, 1);
    EXPECT_EQ(a.Logged(), 1u);

    ImageLayer read;
    read.UnsafeInitContents();
    EXPECT_TRUE(Read(read, "<picture><scale>2; 2</scale></picture>"));
    // The reader takes the scale as it stands, even outside the setter's range.
    EXPECT_EQ(read.ImageScale(), Utils::PointD(2, 2));
}

TEST(ImageLayerTest, TheDefaultScaleIsSinglePrecision) {
    ImageLayer image;
    image.UnsafeInitContents();
    EXPECT_EQ(image.ImageScale().X, 0.699999988079071);
    EXPECT_EQ(Written(image), "<node/>");
    // 0.7 in double precision is not the default, which is 0.7 rounded to single precision, so it
    // is written out although the two look alike.
    image.SetImageScale({0.7, 0.7});
    EXPECT_EQ(Written(image), "<node><picture><scale>0.7; 0.7</scale></picture></node>");
    // Initialising again brings the default scale back, which is why only the scaled flag appears
    // below.
    image.UnsafeInitContents();
    image.SetIsImageScaled(false);
    EXPECT_EQ(Written(image), "<node><picture><scaled>false</scaled></picture></node>");
}

TEST(ImageLayerTest, AnEmbeddedPictureRoundTripsAndAnEmptyOneKeepsItsName) {
    ImageLayer image;
    image.UnsafeInitContents();
    image.SetImage(Picture());
    image.SetImageName(std::string("Tank"));
    EXPECT_FALSE(image.IsPredefined());
    const std::string xml = Written(image);
    // The bytes 1, 2, 3 encode to AQID, and the single byte 250 to +g with two padding signs.
    EXPECT_EQ(xml, "<node><picture><image name=\"Tank\">AQID+g==</image></picture></node>");

    ImageLayer read;
    read.UnsafeInitContents();
    // Line breaks and blanks inside the encoded text are skipped, and the no-image element that
    // follows does not remove the picture already read.
    EXPECT_TRUE(Read(read, "<picture><image name=\"Tank\">AQ\n ID +g==</image><no-image/></picture>"));
    ASSERT_NE(read.Image(), nullptr);
    EXPECT_EQ(read.Image()->Bytes(), Picture()->Bytes());
    EXPECT_EQ(read.ImageName(), "Tank");
    // Read into the same layer, an empty element drops the former picture but sets the name.
    // Without bytes the layer counts as predefined, though its index is -1.
    EXPECT_TRUE(Read(read, "<picture><image name=\"Empty\"/></picture>"));
    EXPECT_EQ(read.Image(), nullptr);
    EXPECT_EQ(read.ImageName(), "Empty");
    EXPECT_TRUE(read.IsPredefined());
    EXPECT_EQ(read.ImageIndex(), -1);
}

TEST(ImageLayerTest, BadPicturesAndReferencesNameTheElement) {
    struct Case {
        const char* xml;
        const char* message;
    };
    const Case cases[] = {
        {"<picture><image>AQ*D</image></picture>", "Invalid picture in the element \"image\""},
        {"<picture><ref-image list-id=\"1\"/></picture>",
         "The element \"ref-image\" refers to the predefined image \"1\", but the table of "
         "predefined images holds 0"},
        {"<picture><ref-image/></picture>",
         "Invalid list-id in the element \"ref-image\": missing (expected a decimal integer)"},
        {"<picture><ref-image list-id=\"one\"/></picture>",
         "Invalid list-id in the element \"ref-image\": \"one\" (expected a decimal integer)"},
        {"<picture><scale>NaN; 1</scale></picture>",
         "Invalid point in the element \"scale\": \"NaN; 1\" (expected finite numbers)"},
        {"<picture><scaled>maybe</scaled></picture>",
         "Invalid boolean in the element \"scaled\""},
    };
    for (const Case& c : cases) {
        // A fresh layer for each case, so that nothing from a failed read reaches the next one.
        ImageLayer image;
        image.UnsafeInitContents();
        try {
            Read(image, c.xml);
            ADD_FAILURE() << c.xml;
        } catch (const Base::XmlException& e) {
            // With start position 0, rfind can match only at the beginning, so the message may go
            // on after the expected part. The full text is printed on failure.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(ImageLayerTest, APictureChangeIsOneNamedGroupAndUndoes) {
    Testing::AttachedNode a(ImageKind());
    auto& image = a.node->LayerAt<ImageLayer>(0);
    const auto picture = Picture();
    image.SetImage(picture);
    // A reference to the log's own list, so index 4 further down reads an entry added later.
    const auto& actions = a.reg->log.Actions();
    ASSERT_EQ(actions.size(), 3u);
    const auto* open = dynamic_cast<const Actions::OpenAction*>(actions[0].get());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Text(), "Changing the image");
    const auto* change = dynamic_cast<const ImageLayerLogging::ImageChanging*>(actions[1].get());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(*change->OldValue(), nullptr);
    EXPECT_EQ(*change->NewValue(), picture);
    EXPECT_TRUE(Actions::IsClosingBracket(*actions[2]));
    a.reg->log.Undo();
    EXPECT_EQ(image.Image(), nullptr);
    a.reg->log.Redo();
    EXPECT_EQ(image.Image(), picture);
    // Undo and redo move through the entries without adding any.
    EXPECT_EQ(a.Logged(), 3u);

    // Logged as a single entry at index 3, outside any group, so the item group opens at index 4.
    image.SetImageName(std::string("Tank"));
    // This call opens the group and the matching Changed call closes it, so the two setters
    // between them become one undo step. The calls have to stay paired around the changes.
    image.OnImageLayerChanging(ImageLayerMember::ImageItem);
    image.SetImage(nullptr);
    image.SetImageName(std::nullopt);
    image.OnImageLayerChanged(ImageLayerMember::ImageItem);
    EXPECT_EQ(image.Image(), nullptr);
    const auto* item = dynamic_cast<const Actions::OpenAction*>(actions[4].get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Text(), "Changing the image item");
    a.reg->log.Undo();  // the whole item group at once
    EXPECT_EQ(image.Image(), picture);
    EXPECT_EQ(image.ImageName(), "Tank");
    // The value 5 lies outside the enum and must be refused.
    EXPECT_THROW(image.OnImageLayerChanging(static_cast<ImageLayerMember>(5)),
                 Base::ArgumentException);
}

TEST(ImageLayerTest, GroupTextsAreCompleteInBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(ImageLayerLogging::Texts(),
                                        {"changingImage", "changingImageItem"}));
}

}  // namespace
}  // namespace Corvanta::Diagrams::Layers
