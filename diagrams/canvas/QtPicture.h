#pragma once
// The Qt form of a display-list picture: a QImage decoded once, when the
// picture is made, and drawn by CanvasPainter at every paint.
#include <QImage>
#include <QSize>
#include <cstdint>
#include <memory>
#include <span>

#include "diagrams/rendering/Canvas.h"

namespace Corvanta::Diagrams::Controls {

class QtPicture final : public Picture {
public:
    explicit QtPicture(QImage image) : image_(std::move(image)) {}

    // Bytes that are no PNG give a null image, which paints nothing.
    static std::shared_ptr<const QtPicture> FromPng(std::span<const std::uint8_t> png);

    const QImage& Image() const noexcept { return image_; }
    // The image scaled down to a size with area averaging, which keeps the
    // thin lines of a chart at a small zoom; the last size is kept, so that
    // repainting at one zoom scales once.  UI thread only.
    const QImage& ScaledTo(QSize size) const;

private:
    QImage image_;
    mutable QImage scaled_;
};

}  // namespace Corvanta::Diagrams::Controls
