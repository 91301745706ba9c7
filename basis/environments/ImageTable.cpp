/*
 * Loads numbered legacy pictures and their names, and finds a picture again by its address.
 */
#include "basis/environments/ImageTable.h"

#include <vector>

namespace Corvanta::Environments {

const ImageTable& ImageTable::Empty() {
    static const ImageTable table = ImageTable().ReadOnly();
    return table;
}

// A null image finds the first entry without a picture, since the addresses are compared as they
// are.
std::int32_t ImageTable::IndexOf(const Image* image) const noexcept {
    const std::vector<ImagePtr>& images = lists_.Firsts();
    for (std::size_t i = 0; i < images.size(); ++i)
        if (images[i].get() == image) return static_cast<std::int32_t>(i);
    return -1;
}

ImageTable ImageTable::ReadOnly() const {
    ImageTable view;
    view.lists_ = lists_.ReadOnly();
    return view;
}

bool ImageTable::ReadXml(Xml::XmlReader& reader) {
    lists_.Assign({}, {});
    std::vector<ImagePtr> images;
    std::vector<std::string> names;
    const bool found = Detail::ReadSection(
        reader, "images", "image", "Invalid image id: ", [&](Xml::XmlReader& r, const std::string& id) {
            // Taken before the content, because ReadElementText moves the reader off the start tag
            // and its attributes.
            std::string name = r.GetAttribute("name").value_or("Image " + id);
            ImagePtr image;
            // An empty tag still adds an entry, with a null picture, so id "3" stays at position
            // 2.
            if (!r.IsEmptyElement()) image = Image::FromBase64(r.ReadElementText());
            images.push_back(std::move(image));
            names.push_back(std::move(name));
        });
    lists_.Assign(std::move(images), std::move(names));
    return found;
}

}  // namespace Corvanta::Environments
