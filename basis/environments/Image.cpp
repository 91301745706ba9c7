/*
 * Turns a picture's stored bytes into Base64 text and back, without interpreting the picture
 * format itself.
 */
#include "basis/environments/Image.h"

#include "basis/base/Base64.h"

namespace Corvanta::Environments {

std::string Image::ToBase64() const {
    return Base::ToBase64String(bytes_);
}

ImagePtr Image::FromBase64(std::string_view text) {
    return std::make_shared<const Image>(Base::FromBase64String(text));
}

}  // namespace Corvanta::Environments
