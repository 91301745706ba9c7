#pragma once
// The scalar readers and the optional item lists that node contents, layers
// and the graph format read with.  The readers of colours, dash and hatch
// styles, rectangles, points and sizes join this module in
// diagrams/primitives/PrimitiveReaders.h.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diagrams/reader/XmlReaderModule.h"

namespace Corvanta::Diagrams::XmlReaderPrimitive {

// The element's text as a decimal integer in the invariant form (white space
// around it and a leading sign allowed); FormatException on other texts,
// OverflowException out of range.
const XmlReader<std::int32_t>& ReadInt();
const XmlReader<std::int64_t>& ReadInt64();
// The element's text as an XML Schema double ("INF", "-INF", "NaN").
const XmlReader<double>& ReadDouble();

// Either an element "no-items" (no list) or an element "items" whose "item"
// children, each converted from its text, give the list in order; children
// of other names are passed over.  Any other element: Skip.  A conversion
// error propagates as raised.
template <class F>
auto ReadOptionItems(F convert)
    -> XmlReader<std::optional<std::vector<std::invoke_result_t<F&, std::string>>>> {
    using T = std::invoke_result_t<F&, std::string>;
    using List = std::optional<std::vector<T>>;
    using namespace XmlReaderModule;
    auto none =
        Elem("no-items", XmlReaderBuilder::Delay([] { return XmlReaderBuilder::Return(List()); }));
    auto some = Map([](std::vector<T> items) { return List(std::move(items)); },
                    Elem("items", SelectContents(Elem("item", Map(std::move(convert), Text())))));
    return std::move(none) | std::move(some);
}

// ReadOptionItems of XML Schema doubles.
const XmlReader<std::optional<std::vector<double>>>& ReadOptionDoubles();

}  // namespace Corvanta::Diagrams::XmlReaderPrimitive
