/*
 * Decodes PNG bytes into a picture and serves reduced copies of it from a one-entry cache.
 */
#include "diagrams/canvas/QtPicture.h"

#include <limits>

namespace Corvanta::Diagrams::Controls {

std::shared_ptr<const QtPicture> QtPicture::FromPng(std::span<const std::uint8_t> png) {
    QImage image;
    // loadFromData takes an int length, so longer input is not decoded and the image stays null.
    if (!png.empty() && png.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG");
    // Premultiplied is what the raster engine draws without converting.
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return std::make_shared<const QtPicture>(std::move(image));
}

const QImage& QtPicture::ScaledTo(QSize size) const {
    // Both sides must shrink: a 200x100 image asked for 100x100 comes back unscaled.
    if (image_.isNull() || size.isEmpty() || size.width() >= image_.width() ||
        size.height() >= image_.height())
        return image_;
    if (scaled_.size() != size)
        scaled_ = image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled_;
}

}  // namespace Corvanta::Diagrams::Controls
