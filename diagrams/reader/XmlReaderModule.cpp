#include "diagrams/reader/XmlReaderModule.h"

namespace Corvanta::Diagrams {

namespace Detail {

void WalkContents(XmlStream& stream, const std::function<void(XmlStream&)>& offer) {
    if (!stream.IsStartElement()) return;
    // libxml2 reports no end tag for "<a/>": the start tag says it all.
    if (stream.IsEmptyElement()) return;
    const int depth = stream.Depth();
    for (;;) {
        if (!stream.Read()) return;
        const int at = stream.Depth();
        if (at <= depth) return;
        if (at != depth + 1) continue;
        offer(stream);
        // A child reader guarded by Elem passes over the whitespace or
        // comment after the last child onto the container's end tag and
        // declines there; reading on would step past the container and lose
        // its next sibling.  Stop where we are instead.
        if (stream.NodeType() == Xml::XmlNodeType::None || stream.Depth() <= depth) return;
    }
}

}  // namespace Detail

namespace XmlReaderModule {

const XmlReader<XmlStream*>& Reader() {
    static const XmlReader<XmlStream*> reader(
        [](XmlStream& s) { return XmlResult<XmlStream*>::NewSuccessWithEffect(&s); });
    return reader;
}

XmlReader<std::optional<std::string>> Attr(std::string name) {
    return XmlReader<std::optional<std::string>>([name = std::move(name)](XmlStream& s) {
        return XmlResult<std::optional<std::string>>::NewSuccess(s.GetAttribute(name));
    });
}

const XmlReader<std::string>& InnerXml() {
    static const XmlReader<std::string> reader([](XmlStream& s) {
        return XmlResult<std::string>::NewSuccessWithEffect(s.ReadInnerXml());
    });
    return reader;
}

const XmlReader<std::string>& OuterXml() {
    static const XmlReader<std::string> reader([](XmlStream& s) {
        return XmlResult<std::string>::NewSuccessWithEffect(s.ReadOuterXml());
    });
    return reader;
}

const XmlReader<std::string>& Text() {
    static const XmlReader<std::string> reader([](XmlStream& s) {
        if (!s.IsStartElement()) return XmlResult<std::string>::Skip();
        // An empty tag such as <description/> holds the empty text; stepping
        // past it would read the indentation after it and leave the stream
        // where the enclosing walk can no longer see the next sibling.
        if (s.IsEmptyElement()) return XmlResult<std::string>::NewSuccessWithEffect(std::string());
        s.ReadStartElement();
        return XmlResult<std::string>::NewSuccessWithEffect(s.ReadContentAsString());
    });
    return reader;
}

XmlReader<Unit> Contents(XmlReader<Unit> child) {
    return XmlReader<Unit>([child = std::move(child)](XmlStream& s) {
        Detail::WalkContents(s, [&](XmlStream& at) { (void)child(at); });
        return XmlResult<Unit>::NewSuccessWithEffect(Unit{});
    });
}

}  // namespace XmlReaderModule

namespace XmlReaderBuilder {

const XmlReader<Unit>& Zero() {
    static const XmlReader<Unit> reader(
        [](XmlStream&) { return XmlResult<Unit>::NewSuccess(Unit{}); });
    return reader;
}

}  // namespace XmlReaderBuilder

template class XmlResult<Unit>;
template class XmlResult<std::string>;
template class XmlResult<std::optional<std::string>>;
template class XmlResult<double>;
template class XmlResult<std::int32_t>;
template class XmlResult<std::int64_t>;
template class XmlReader<Unit>;
template class XmlReader<std::string>;
template class XmlReader<std::optional<std::string>>;
template class XmlReader<double>;
template class XmlReader<std::int32_t>;
template class XmlReader<std::int64_t>;
template class XmlReader<XmlStream*>;

namespace XmlReaderModule {
template XmlReader<Unit> Elem<Unit>(std::string, XmlReader<Unit>);
template XmlReader<std::string> Elem<std::string>(std::string, XmlReader<std::string>);
template XmlReader<double> Elem<double>(std::string, XmlReader<double>);
template XmlReader<std::int32_t> Elem<std::int32_t>(std::string, XmlReader<std::int32_t>);
template XmlReader<Unit> Skip<Unit>();
template XmlReader<std::vector<std::int32_t>> SelectContents<std::int32_t>(XmlReader<std::int32_t>);
template XmlReader<std::vector<double>> SelectContents<double>(XmlReader<double>);
}  // namespace XmlReaderModule

template XmlReader<Unit> operator|(XmlReader<Unit>, XmlReader<Unit>);

}  // namespace Corvanta::Diagrams
