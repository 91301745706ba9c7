/*
 * Keeps a picture, its name, its scaling and its place in a table of predefined pictures, and
 * moves them to and from the file. The index and the predefined flag are derived from the picture,
 * so code that replaces the picture must bring them up to date, through UpdateImageIndex or by
 * setting both. A picture found in the table is saved as a reference, otherwise as embedded data.
 * The logger wraps a picture change in an open and a close action around what its base class logs.
 */
#include "controls/layers/ImageLayer.h"

#include <algorithm>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "basis/environments/ImageTable.h"
#include "controls/layers/LayerXml.h"

namespace Corvanta::Diagrams::Layers {

namespace {

// Index lookup and reference reading share this one table, so a stored index means the same
// picture in both. With no entries, a picture gets index -1 and a ref-image is refused.
const Environments::ImageTable& Predefined() {
    return Environments::ImageTable::Empty();
}

double Clamp01(double x) {
    return std::clamp(x, 0.0, 1.0);
}

}  // namespace

Utils::PointD ImageLayer::FilterImageScale(Utils::PointD scale) noexcept {
    return {Clamp01(scale.X), Clamp01(scale.Y)};
}

void ImageLayer::SetImage(Environments::ImagePtr image) {
    if (image == image_) return;
    OnChanging(ImageLayerMember::Image);
    image_ = std::move(image);
    // Done before OnChanged, so listeners told of the new picture find an index and flag that
    // match it.
    UpdateImageIndex();
    OnChanged(ImageLayerMember::Image);
}

void ImageLayer::SetImageScale(Utils::PointD scale) {
    if (scale == scale_) return;
    OnChanging(ImageLayerMember::ImageScale);
    scale_ = FilterImageScale(scale);
    OnChanged(ImageLayerMember::ImageScale);
}

void ImageLayer::UpdateImageIndex() {
    const Environments::ImageTable& table = Predefined();
    index_ = table.Count() == 0 ? -1 : table.IndexOf(image_.get());
    // No picture counts as predefined whatever the index; a picture not found in the table does
    // not.
    predefined_ = !image_ || (table.Count() > 0 && index_ >= 0);
}

void ImageLayer::UnsafeInitContents() {
    image_ = nullptr;
    name_.reset();
    UpdateImageIndex();
    scaled_ = true;
    scale_ = DefaultImageScale();
}

void ImageLayer::UnsafeCopyContents(const ILayer& source) {
    const auto& other = SameKind<ImageLayer>(source);
    image_ = other.image_;
    name_ = other.name_;
    // Copied rather than looked up again, as both layers use the same table.
    index_ = other.index_;
    predefined_ = other.predefined_;
    scaled_ = other.scaled_;
    scale_ = other.scale_;
}

void ImageLayer::WriteContents(Xml::XmlWriter& writer) const {
    const bool scale = !(scale_ == DefaultImageScale());
    if (!image_ && scaled_ && !scale) return;
    writer.WriteStartElement("picture");
    if (image_) {
        if (predefined_ && index_ >= 0) {
            writer.WriteStartElement("ref-image");
            // The file counts from 1 and the index from 0: index 2 is saved as 3.
            writer.WriteAttributeString("list-id", Base::FormatInt(index_ + 1));
            writer.WriteEndElement();
        } else {
            writer.WriteStartElement("image");
            writer.WriteAttributeString("name", name_.value_or(""));
            writer.WriteString(image_->ToBase64());
            writer.WriteEndElement();
        }
    }
    if (!scaled_) LayerXml::WriteBoolean(writer, "scaled", false);
    if (scale) LayerXml::WritePoint(writer, "scale", scale_);
    writer.WriteEndElement();
}

void ImageLayer::ReadReference(Xml::XmlReader& reader) {
    const std::optional<std::string> id = reader.GetAttribute("list-id");
    const std::string shown = id ? "\"" + *id + "\"" : "missing";
    const std::optional<std::int32_t> n = id ? Base::ParseInt32(*id) : std::nullopt;
    if (!n)
        throw Base::XmlException("Invalid list-id in the element \"ref-image\": " + shown +
                                 " (expected a decimal integer)");
    const Environments::ImageTable& table = Predefined();
    // In a table of 3, list-id 3 gives index 2, while 0 and 4 are refused. Both checks come before
    // the assignments, so a failure here leaves the fields as they were.
    if (*n < 1 || *n > table.Count())
        throw Base::XmlException("The element \"ref-image\" refers to the predefined image " +
                                 shown + ", but the table of predefined images holds " +
                                 std::to_string(table.Count()));
    image_ = table.ImageAt(*n - 1);
    name_ = table.NameAt(*n - 1);
    index_ = *n - 1;
    predefined_ = true;
}

bool ImageLayer::ReadInnerContents(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("picture")) return false;
    LayerXml::Once once;
    LayerXml::ReadChildren(reader, [&](Xml::XmlReader& r, const std::string& name) {
        if (name == "image" || name == "ref-image" || name == "no-image") {
            // The three names are alternatives and share one slot; a refused repeat leaves the
            // image alone.
            if (!once.Take("image")) return;
            if (name == "image") {
                // Read before the text, while the reader is still on the element's start tag.
                name_ = r.GetAttribute("name");
                const std::string text = LayerXml::ReadText(r);
                try {
                    // Empty text means no picture; text that cannot be decoded is handed to Fail
                    // with the picture element's name.
                    image_ = text.empty() ? nullptr : Environments::Image::FromBase64(text);
                } catch (const Base::Exception& e) {
                    LayerXml::Fail(r, "picture", e.what());
                }
                UpdateImageIndex();
            } else if (name == "ref-image") {
                ReadReference(r);
            } else {
                image_ = nullptr;
                name_.reset();
                UpdateImageIndex();
            }
        } else if (name == "scaled") {
            if (once.Take(name)) scaled_ = LayerXml::ReadBoolean(r);
        } else if (name == "scale") {
            if (once.Take(name)) scale_ = LayerXml::ReadPoint(r);
        }
    });
    return true;
}

std::unique_ptr<LayerLogging> ImageLayer::CreateLogger() {
    return std::make_unique<ImageLayerLogging>(*this);
}

const Base::StringTable& ImageLayerLogging::Texts() {
    static const Base::StringTable table("ImageLayerLogging", {
        {"changingImage", "Changing the image", "Изменение изображения"},
        {"changingImageItem", "Changing the image item", "Изменение элемента изображения"},
    });
    return table;
}

void ImageLayerLogging::LogChanging(ImageLayerMember member) {
    if (IsQuiet()) return;
    if (member == ImageLayerMember::Image) {
        // The group opens before the base class is called, so what that logs falls inside it.
        Happen(std::make_shared<Actions::OpenAction>(Texts().Text("changingImage")));
    } else if (member == ImageLayerMember::ImageItem) {
        Happen(std::make_shared<Actions::OpenAction>(Texts().Text("changingImageItem")));
        return;
    }
    MemberLogging::LogChanging(member);
}

void ImageLayerLogging::LogChange(ImageLayerMember member) {
    if (IsQuiet()) return;
    if (member != ImageLayerMember::ImageItem) MemberLogging::LogChange(member);
    // Closed after the base class has logged, mirroring LogChanging. For ImageItem around SetImage
    // and SetImageName the sequence is open item, open image, close image, name change, close
    // item.
    if (member == ImageLayerMember::Image || member == ImageLayerMember::ImageItem)
        Happen(std::make_shared<Actions::CloseAction>());
}

std::shared_ptr<Actions::IAction> ImageLayerLogging::Capture(ImageLayerMember member, bool isNew) {
    switch (member) {
        case ImageLayerMember::Image:
            return std::make_shared<ImageChanging>(*this, isNew);
        case ImageLayerMember::ImageName:
            return std::make_shared<ImageNameChanging>(*this, isNew);
        case ImageLayerMember::IsImageScaled:
            return std::make_shared<ImageScaledChanging>(*this, isNew);
        case ImageLayerMember::ImageScale:
            return std::make_shared<ImageScaleChanging>(*this, isNew);
        // ImageItem has no getter and setter to capture, so it ends in Unknown like an invalid
        // number; LogChanging and LogChange keep it from the base class.
        case ImageLayerMember::ImageItem:
            break;
    }
    Unknown(member);
}

}  // namespace Corvanta::Diagrams::Layers
