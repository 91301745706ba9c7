#pragma once
// The picture an image node shows, with its name, whether it is scaled and
// its scale factors.  A picture is embedded in the file (Base64) or, when it
// belongs to the program's shared table of predefined pictures, referred to
// by its position there; that table is empty in this system.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "basis/base/StringTable.h"
#include "basis/environments/Image.h"
#include "controls/layers/LayerChange.h"
#include "diagrams/geometric/BasisGeometry.h"

namespace Corvanta::Diagrams::Layers {

enum class ImageLayerMember : std::int32_t {
    Image = 0,
    ImageName = 1,
    // The picture and its name changed together; no single property.
    ImageItem = 2,
    IsImageScaled = 3,
    ImageScale = 4,
};

class ImageLayer : public MemberLayer<ImageLayer, ImageLayerMember> {
public:
    using ImageLayerListener = Listener;

    // 0.7 in both coordinates as a single-precision number, as files have it.
    static Utils::PointD DefaultImageScale() noexcept {
        return {static_cast<double>(0.7f), static_cast<double>(0.7f)};
    }
    // Each coordinate into [0, 1].
    static Utils::PointD FilterImageScale(Utils::PointD scale) noexcept;

    const Environments::ImagePtr& Image() const noexcept { return image_; }
    void SetImage(Environments::ImagePtr image);
    const std::optional<std::string>& ImageName() const noexcept { return name_; }
    void SetImageName(std::optional<std::string> name) {
        Assign(name_, std::move(name), ImageLayerMember::ImageName);
    }
    bool IsImageScaled() const noexcept { return scaled_; }
    void SetIsImageScaled(bool v) { Assign(scaled_, v, ImageLayerMember::IsImageScaled); }
    Utils::PointD ImageScale() const noexcept { return scale_; }
    // A value that differs from the current one is stored clamped.
    void SetImageScale(Utils::PointD scale);

    // The picture's position in the shared table, -1 when it is not there.
    std::int32_t ImageIndex() const noexcept { return index_; }
    // No picture, or one of the shared table.
    bool IsPredefined() const noexcept { return predefined_; }

    ChangeEvent& ImageLayerChanging() noexcept { return ChangingEvent(); }
    ChangeEvent& ImageLayerChanged() noexcept { return ChangedEvent(); }
    // Around a change of the picture and its name together (through their
    // setters), the hooks with ImageItem make the two one named group.
    void OnImageLayerChanging(ImageLayerMember m) { OnChanging(m); }
    void OnImageLayerChanged(ImageLayerMember m) { OnChanged(m); }

    void UnsafeInitContents() override;
    void UnsafeCopyContents(const ILayer& source) override;
    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void WriteContents(Xml::XmlWriter& writer) const override;

protected:
    std::unique_ptr<LayerLogging> CreateLogger() override;
    // Image index and predefined flag from the current picture.
    void UpdateImageIndex();

private:
    void ReadReference(Xml::XmlReader& reader);

    Environments::ImagePtr image_;
    std::optional<std::string> name_;
    std::int32_t index_ = -1;
    bool predefined_ = true;
    bool scaled_ = true;
    Utils::PointD scale_ = DefaultImageScale();
};

class ImageLayerLogging : public MemberLogging<ImageLayerMember> {
public:
    explicit ImageLayerLogging(ImageLayer& layer)
        : MemberLogging(layer, "Invalid image layer member: ") {}

    // The group texts, "changingImage" and "changingImageItem".
    static const Base::StringTable& Texts();

    // A picture change is one named group, "Changing the image"; ImageItem
    // brackets a group "Changing the image item" and captures nothing.
    void LogChanging(ImageLayerMember member) override;
    void LogChange(ImageLayerMember member) override;

    using ImageChanging = PropertyChange<ImageLayer, Environments::ImagePtr, &ImageLayer::Image,
                                         &ImageLayer::SetImage, ChangeMerge::UntilCaptured,
                                         ChangeEmpty::Raw>;
    using ImageNameChanging =
        PropertyChange<ImageLayer, std::optional<std::string>, &ImageLayer::ImageName,
                       &ImageLayer::SetImageName, ChangeMerge::UntilCaptured, ChangeEmpty::Raw>;
    using ImageScaledChanging = PropertyChange<ImageLayer, bool, &ImageLayer::IsImageScaled,
                                               &ImageLayer::SetIsImageScaled>;
    using ImageScaleChanging = PropertyChange<ImageLayer, Utils::PointD, &ImageLayer::ImageScale,
                                              &ImageLayer::SetImageScale>;

protected:
    std::shared_ptr<Actions::IAction> Capture(ImageLayerMember member, bool isNew) override;
};

using ImageLayerBuilder = LayerBuilderOf<ImageLayer>;

}  // namespace Corvanta::Diagrams::Layers
