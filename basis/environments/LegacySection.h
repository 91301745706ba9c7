#pragma once
// What the three legacy tables (fonts, images, templates) share: two lists
// at equal positions behind a handle that can be made read-only, and the
// reading of a section of numbered entries.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basis/xml/XmlReader.h"

namespace Corvanta::Environments::Detail {

// Copies of the handle share both lists; a read-only handle refuses every
// change with NotSupportedException.
template <class A, class B>
class ParallelLists {
public:
    ParallelLists() : lists_(std::make_shared<Lists>()) {}

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(lists_->first.size()); }
    // ArgumentOutOfRangeException for a position outside the lists.
    const A& First(std::int32_t index) const { return lists_->first[Checked(index)]; }
    const B& Second(std::int32_t index) const { return lists_->second[Checked(index)]; }
    const std::vector<A>& Firsts() const noexcept { return lists_->first; }

    bool IsReadOnly() const noexcept { return readOnly_; }
    // A read-only handle over the same lists.
    ParallelLists ReadOnly() const {
        ParallelLists view = *this;
        view.readOnly_ = true;
        return view;
    }

    void Assign(std::vector<A> first, std::vector<B> second) {
        CheckWritable();
        lists_->first = std::move(first);
        lists_->second = std::move(second);
    }

private:
    struct Lists {
        std::vector<A> first;
        std::vector<B> second;
    };

    std::size_t Checked(std::int32_t index) const;
    void CheckWritable() const;

    std::shared_ptr<Lists> lists_;
    bool readOnly_ = false;
};

[[noreturn]] void ThrowOutOfRange();
[[noreturn]] void ThrowReadOnly();

template <class A, class B>
std::size_t ParallelLists<A, B>::Checked(std::int32_t index) const {
    if (index < 0 || index >= Count()) ThrowOutOfRange();
    return static_cast<std::size_t>(index);
}

template <class A, class B>
void ParallelLists<A, B>::CheckWritable() const {
    if (readOnly_) ThrowReadOnly();
}

// Reads the section element of that name at the reader's next content node:
// false when the node is not its start.  Each child element named entry must
// carry the attribute "id" equal to the decimal text of its number (1, 2, ...;
// "01" is not 1), else XmlException idMessage + the id as written; then
// read runs on it.  Other children are passed over.  The reader ends on the
// section's end tag (or on it when it is empty).
bool ReadSection(Xml::XmlReader& reader, std::string_view section, std::string_view entry,
                 const std::string& idMessage,
                 const std::function<void(Xml::XmlReader& reader, const std::string& id)>& read);

}  // namespace Corvanta::Environments::Detail
