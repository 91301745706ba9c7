/*
 * Wraps one of four payload kinds in a tagged value, with checks both on the way in and on the way
 * out. The factories refuse a null pointer and fill the variant alternative whose index is the
 * tag; the accessors compare that index before they hand the pointer back. Hashing goes by the
 * payload's address, while the text shows its name.
 */
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"

#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/ResultArray.h"
#include "simulation/Simulation.Zelmora.Results/ResultItem.h"
#include "simulation/Simulation.Zelmora.Results/ResultObject.h"
#include "simulation/Simulation.Zelmora.Results/ResultSeparator.h"
#include "simulation/Simulation.Zelmora.Results/ResultText.h"

namespace Simulation::Zelmora::Results {
namespace {

// Taken and returned by value, so ownership moves through the check into the variant.
template <class P>
P Require(P payload) {
    if (!payload) throw Corvanta::Base::ArgumentNullException();
    return payload;
}

// The reference points into the variant, so it is valid only while the source lives and is not
// reassigned. Item() on an array source compares index 2 with 0 and throws instead of reading
// another kind's pointer.
template <std::size_t I, class V>
const std::variant_alternative_t<I, V>& Case(const V& payload) {
    if (payload.index() != I) {
        throw Corvanta::Base::InvalidOperationException("The result source is of another kind.");
    }
    return std::get<I>(payload);
}

using Detail::AppendQuoted;

}  // namespace

// The index given here must equal the value of the matching tag, because Tag() is a plain cast of
// the variant's index. Reordering the enum or the variant alone would make sources report the
// wrong kind.
ResultSource ResultSource::NewResultItemSource(std::shared_ptr<const ResultItem> item) {
    return ResultSource(Payload(std::in_place_index<0>, Require(std::move(item))));
}
ResultSource ResultSource::NewResultObjectSource(std::shared_ptr<const ResultObject> object) {
    return ResultSource(Payload(std::in_place_index<1>, Require(std::move(object))));
}
ResultSource ResultSource::NewResultArraySource(std::shared_ptr<const ResultArray> array) {
    return ResultSource(Payload(std::in_place_index<2>, Require(std::move(array))));
}
ResultSource ResultSource::NewResultSeparatorSource(
    std::shared_ptr<const ResultSeparator> separator) {
    return ResultSource(Payload(std::in_place_index<3>, Require(std::move(separator))));
}

const std::shared_ptr<const ResultItem>& ResultSource::Item() const {
    return Case<0>(payload_);
}
const std::shared_ptr<const ResultObject>& ResultSource::Object() const {
    return Case<1>(payload_);
}
const std::shared_ptr<const ResultArray>& ResultSource::Array() const {
    return Case<2>(payload_);
}
const std::shared_ptr<const ResultSeparator>& ResultSource::Separator() const {
    return Case<3>(payload_);
}

std::size_t ResultSource::Hash() const noexcept {
    const auto tag = static_cast<std::size_t>(payload_.index());
    // Brings the four pointer types down to one address. Equality compares the same pointers, so
    // equal sources hash alike, while two distinct items that share a name are different keys.
    const void* p = std::visit([](const auto& x) -> const void* { return x.get(); }, payload_);
    const std::size_t h = std::hash<const void*>{}(p);
    return tag ^ (h + 0x9e3779b97f4a7c15ULL + (tag << 6) + (tag >> 2));
}

std::string ResultSource::ToString() const {
    std::string text;
    // Each case calls only the accessor of its own kind, so none of them throws for a wrong kind.
    switch (Tag()) {
        case Tags::ResultItemSource:
            text = "ResultItemSource (ResultItem ";
            AppendQuoted(text, Item()->Name());
            break;
        case Tags::ResultObjectSource:
            text = "ResultObjectSource (ResultObject ";
            AppendQuoted(text, Object()->Name());
            break;
        case Tags::ResultArraySource:
            text = "ResultArraySource (ResultArray ";
            AppendQuoted(text, Array()->Name());
            break;
        case Tags::ResultSeparatorSource:
            text = "ResultSeparatorSource (ResultSeparator ";
            AppendQuoted(text, Separator()->Name());
            break;
    }
    // Closes the bracket that each case opened, as in ResultArraySource (ResultArray "q").
    text += ")";
    return text;
}

}  // namespace Simulation::Zelmora::Results
