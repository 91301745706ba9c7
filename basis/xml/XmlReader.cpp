#include "basis/xml/XmlReader.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <istream>
#include <limits>
#include <utility>

#include "basis/base/Errors.h"
#include "basis/xml/XmlConvert.h"
#include "basis/xml/XmlLibrary.h"

namespace Corvanta::Xml {

namespace {

using Base::InvalidOperationException;
using Base::XmlException;

std::string Text(const xmlChar* s) {
    return s != nullptr ? reinterpret_cast<const char*>(s) : "";
}

// Takes ownership of a string that libxml2 allocated for us.
std::string TakeText(xmlChar* s) {
    std::string result = Text(s);
    if (s != nullptr) xmlFree(s);
    return result;
}

bool IsTextual(XmlNodeType t) {
    return t == XmlNodeType::Text || t == XmlNodeType::CDATA || t == XmlNodeType::Whitespace ||
           t == XmlNodeType::SignificantWhitespace;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string_view ToString(XmlNodeType type) {
    switch (type) {
        case XmlNodeType::None:
            return "None";
        case XmlNodeType::Element:
            return "Element";
        case XmlNodeType::Text:
            return "Text";
        case XmlNodeType::CDATA:
            return "CDATA";
        case XmlNodeType::EntityReference:
            return "EntityReference";
        case XmlNodeType::ProcessingInstruction:
            return "ProcessingInstruction";
        case XmlNodeType::Comment:
            return "Comment";
        case XmlNodeType::DocumentType:
            return "DocumentType";
        case XmlNodeType::Whitespace:
            return "Whitespace";
        case XmlNodeType::SignificantWhitespace:
            return "SignificantWhitespace";
        case XmlNodeType::EndElement:
            return "EndElement";
        case XmlNodeType::EndEntity:
            return "EndEntity";
    }
    return "None";
}

struct XmlReader::Impl {
    enum class State { Initial, Interactive, EndOfFile, Error, Closed };

    XmlInputCallback source;
    // Set when the source threw; libxml2 only sees a failed read.
    std::exception_ptr sourceError;
    Detail::ErrorSink errors;
    xmlTextReaderPtr reader = nullptr;
    State state = State::Initial;

    explicit Impl(XmlInputCallback read) : source(std::move(read)) {}
    ~Impl() { Release(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Release() noexcept {
        if (reader != nullptr) {
            Detail::CallScope scope(errors);
            xmlFreeTextReader(reader);
            reader = nullptr;
        }
        source = nullptr;
    }

    // libxml2's read callback: never lets an exception into the C frames.
    static int ReadInput(void* context, char* buffer, int length) {
        auto* self = static_cast<Impl*>(context);
        if (self->sourceError || !self->source || length <= 0) return self->sourceError ? -1 : 0;
        try {
            std::size_t n = self->source(buffer, static_cast<std::size_t>(length));
            if (n > static_cast<std::size_t>(length))
                throw InvalidOperationException(
                    "The XML input callback returned more bytes than asked for.");
            return static_cast<int>(n);
        } catch (...) {
            self->sourceError = std::current_exception();
            return -1;
        }
    }

    void Open() {
        Detail::EnsureLibrary();
        {
            Detail::CallScope scope(errors);
            // No NOENT (entities stay unexpanded), no DTDLOAD, no XINCLUDE.
            // HUGE lifts the limits on text size (10 MB) and nesting (256):
            // a project with a large embedded picture must open again.  The
            // entity expansions those limits also guard against do not
            // happen: entities are never substituted, and a document type is
            // refused at its first node.
            constexpr int options = XML_PARSE_NONET | XML_PARSE_HUGE;
            reader = xmlReaderForIO(ReadInput, nullptr, this, nullptr, nullptr, options);
            if (reader != nullptr)
                xmlTextReaderSetStructuredErrorHandler(reader, Detail::CollectError, &errors);
        }
        if (sourceError) std::rethrow_exception(sourceError);
        if (reader == nullptr) throw Base::Exception("Could not create the XML reader.");
    }

    // Turns whatever went wrong in the last libxml2 call into the exception
    // the caller sees, after that call has returned.
    void Check(int result) {
        if (sourceError) {
            state = State::Error;
            std::rethrow_exception(sourceError);
        }
        if (result < 0 || errors.failed) {
            state = State::Error;
            throw XmlException();
        }
    }

    bool Read() {
        switch (state) {
            case State::Error:
                throw XmlException();
            case State::EndOfFile:
            case State::Closed:
                return false;
            default:
                break;
        }
        int result;
        {
            Detail::CallScope scope(errors);
            result = xmlTextReaderRead(reader);
        }
        Check(result);
        if (result == 0) {
            state = State::EndOfFile;
            return false;
        }
        state = State::Interactive;
        if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_DOCUMENT_TYPE) {
            // The only place where entities could be declared: refused.
            state = State::Error;
            throw XmlException();
        }
        return true;
    }

    bool OnNode() const { return state == State::Interactive; }

    XmlNodeType NodeType() const {
        if (!OnNode()) return XmlNodeType::None;
        switch (xmlTextReaderNodeType(reader)) {
            case XML_READER_TYPE_ELEMENT:
                return XmlNodeType::Element;
            case XML_READER_TYPE_TEXT:
                return XmlNodeType::Text;
            case XML_READER_TYPE_CDATA:
                return XmlNodeType::CDATA;
            case XML_READER_TYPE_ENTITY_REFERENCE:
                return XmlNodeType::EntityReference;
            case XML_READER_TYPE_PROCESSING_INSTRUCTION:
                return XmlNodeType::ProcessingInstruction;
            case XML_READER_TYPE_COMMENT:
                return XmlNodeType::Comment;
            case XML_READER_TYPE_DOCUMENT_TYPE:
                return XmlNodeType::DocumentType;
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: {
                // libxml2 calls blanks significant unless xml:space says
                // "default"; they are significant only under "preserve".
                // The lookup answers for elements only: ask the text's parent.
                xmlNodePtr node = xmlTextReaderCurrentNode(reader);
                xmlNodePtr element = node != nullptr ? node->parent : nullptr;
                return element != nullptr && element->type == XML_ELEMENT_NODE &&
                               xmlNodeGetSpacePreserve(element) == 1
                           ? XmlNodeType::SignificantWhitespace
                           : XmlNodeType::Whitespace;
            }
            case XML_READER_TYPE_END_ELEMENT:
                return XmlNodeType::EndElement;
            case XML_READER_TYPE_END_ENTITY:
                return XmlNodeType::EndEntity;
            default:
                return XmlNodeType::None;
        }
    }

    bool HasName() const {
        switch (NodeType()) {
            case XmlNodeType::Element:
            case XmlNodeType::EndElement:
            case XmlNodeType::ProcessingInstruction:
            case XmlNodeType::EntityReference:
            case XmlNodeType::DocumentType:
                return true;
            default:
                return false;
        }
    }

    std::string_view NameView() const {
        if (!HasName()) return {};
        const xmlChar* name = xmlTextReaderConstName(reader);
        return name != nullptr ? std::string_view(reinterpret_cast<const char*>(name))
                               : std::string_view();
    }

    bool IsEmptyElement() const {
        return NodeType() == XmlNodeType::Element && xmlTextReaderIsEmptyElement(reader) == 1;
    }

    int Depth() const { return OnNode() ? xmlTextReaderDepth(reader) : 0; }

    XmlNodeType MoveToContent() {
        if (state == State::Initial && !Read()) return XmlNodeType::None;
        for (;;) {
            XmlNodeType t = NodeType();
            switch (t) {
                case XmlNodeType::Element:
                case XmlNodeType::EndElement:
                case XmlNodeType::Text:
                case XmlNodeType::CDATA:
                case XmlNodeType::EntityReference:
                case XmlNodeType::EndEntity:
                    return t;
                default:
                    if (!Read()) return NodeType();
            }
        }
    }

    // Text, CDATA and whitespace from here on, passing over comments and
    // processing instructions; stops on any other node.
    std::string CollectContent() {
        std::string result;
        while (OnNode()) {
            XmlNodeType t = NodeType();
            if (IsTextual(t))
                result += Text(xmlTextReaderConstValue(reader));
            else if (t != XmlNodeType::Comment && t != XmlNodeType::ProcessingInstruction)
                break;
            if (!Read()) break;
        }
        return result;
    }

    // The element content reads: on the element start, the text inside up
    // to its end tag; the reader ends past the element.
    std::string ReadElementContent(const char* method) {
        XmlNodeType t = NodeType();
        if (t != XmlNodeType::Element)
            throw InvalidOperationException(std::string("The ") + method +
                                            " method is not supported on node type " +
                                            std::string(ToString(t)) + ".");
        bool empty = IsEmptyElement();
        Read();
        if (empty) return {};
        std::string text = CollectContent();
        if (NodeType() != XmlNodeType::EndElement) {
            // Child elements inside: not a simple value.
            throw XmlException();
        }
        Read();
        return text;
    }

    std::string ReadElementText() {
        XmlNodeType t = NodeType();
        if (t != XmlNodeType::Element)
            throw InvalidOperationException(
                "The ReadElementText method is not supported on node type " +
                std::string(ToString(t)) + ".");
        if (IsEmptyElement()) return {};
        Read();
        std::string text = CollectContent();
        if (NodeType() != XmlNodeType::EndElement) throw XmlException();
        return text;
    }

    std::string DumpElement(bool outer) {
        XmlNodeType t = NodeType();
        if (t != XmlNodeType::Element) {
            if (OnNode()) Read();
            return {};
        }
        xmlChar* xml;
        {
            Detail::CallScope scope(errors);
            xml = outer ? xmlTextReaderReadOuterXml(reader) : xmlTextReaderReadInnerXml(reader);
        }
        std::string result = TakeText(xml);
        Check(xml != nullptr || !outer ? 0 : -1);
        Skip();
        return result;
    }

    void Skip() {
        if (!OnNode()) return;
        if (NodeType() == XmlNodeType::Element && !IsEmptyElement()) {
            int depth = Depth();
            while (Read() && Depth() > depth) {
            }
        }
        Read();
    }
};

XmlReader::XmlReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
XmlReader::XmlReader(XmlReader&&) noexcept = default;
XmlReader& XmlReader::operator=(XmlReader&&) noexcept = default;
XmlReader::~XmlReader() = default;

XmlReader XmlReader::FromCallback(XmlInputCallback read) {
    if (!read) throw Base::ArgumentNullException("The XML input callback is empty.");
    auto impl = std::make_unique<Impl>(std::move(read));
    impl->Open();
    return XmlReader(std::move(impl));
}

XmlReader XmlReader::FromString(std::string document) {
    auto text = std::make_shared<std::string>(std::move(document));
    auto position = std::make_shared<std::size_t>(0);
    return FromCallback([text, position](char* buffer, std::size_t size) {
        std::size_t n = std::min(size, text->size() - *position);
        std::memcpy(buffer, text->data() + *position, n);
        *position += n;
        return n;
    });
}

XmlReader XmlReader::FromFile(const std::filesystem::path& path) {
    std::FILE* opened = std::fopen(path.c_str(), "rb");
    if (opened == nullptr)
        throw Base::Exception("Could not open the file '" + path.string() +
                              "': " + std::strerror(errno));
    std::shared_ptr<std::FILE> file(opened, FileCloser());
    std::string name = path.string();
    return FromCallback([file, name](char* buffer, std::size_t size) {
        std::size_t n = std::fread(buffer, 1, size, file.get());
        if (n == 0 && std::ferror(file.get()))
            throw Base::Exception("Could not read the file '" + name + "'.");
        return n;
    });
}

XmlReader XmlReader::FromStream(std::istream& stream) {
    return FromCallback([&stream](char* buffer, std::size_t size) {
        if (stream.bad()) throw Base::Exception("Could not read the XML input stream.");
        if (stream.eof()) return std::size_t{0};
        stream.read(buffer, static_cast<std::streamsize>(std::min<std::size_t>(
                                size, std::numeric_limits<std::streamsize>::max())));
        if (stream.bad()) throw Base::Exception("Could not read the XML input stream.");
        return static_cast<std::size_t>(stream.gcount());
    });
}

XmlReader::Impl& XmlReader::Live() const {
    if (!impl_) throw InvalidOperationException("The XML reader has been moved from.");
    return *impl_;
}

bool XmlReader::Read() {
    return Live().Read();
}
bool XmlReader::Eof() const {
    return Live().state == Impl::State::EndOfFile;
}
XmlNodeType XmlReader::NodeType() const {
    return Live().NodeType();
}
std::string XmlReader::Name() const {
    return std::string(Live().NameView());
}

std::string XmlReader::LocalName() const {
    Impl& m = Live();
    if (!m.HasName()) return {};
    return Text(xmlTextReaderConstLocalName(m.reader));
}

std::string XmlReader::Value() const {
    Impl& m = Live();
    if (!m.OnNode()) return {};
    switch (m.NodeType()) {
        case XmlNodeType::Text:
        case XmlNodeType::CDATA:
        case XmlNodeType::Whitespace:
        case XmlNodeType::SignificantWhitespace:
        case XmlNodeType::Comment:
        case XmlNodeType::ProcessingInstruction:
            return Text(xmlTextReaderConstValue(m.reader));
        default:
            return {};
    }
}

int XmlReader::Depth() const {
    return Live().Depth();
}
bool XmlReader::IsEmptyElement() const {
    return Live().IsEmptyElement();
}

std::optional<std::string> XmlReader::GetAttribute(std::string_view name) const {
    Impl& m = Live();
    if (m.NodeType() != XmlNodeType::Element) return std::nullopt;
    std::string key(name);
    xmlChar* value =
        xmlTextReaderGetAttribute(m.reader, reinterpret_cast<const xmlChar*>(key.c_str()));
    if (value == nullptr) return std::nullopt;
    return TakeText(value);
}

XmlNodeType XmlReader::MoveToContent() {
    return Live().MoveToContent();
}
bool XmlReader::IsStartElement() {
    return MoveToContent() == XmlNodeType::Element;
}

bool XmlReader::IsStartElement(std::string_view name) {
    return MoveToContent() == XmlNodeType::Element && Live().NameView() == name;
}

void XmlReader::ReadStartElement() {
    if (MoveToContent() != XmlNodeType::Element) throw XmlException();
    Read();
}

void XmlReader::ReadStartElement(std::string_view name) {
    if (!IsStartElement(name)) throw XmlException();
    Read();
}

void XmlReader::ReadEndElement() {
    if (MoveToContent() != XmlNodeType::EndElement) throw XmlException();
    Read();
}

std::string XmlReader::ReadContentAsString() {
    Impl& m = Live();
    if (m.NodeType() == XmlNodeType::Element)
        throw InvalidOperationException(
            "The ReadContentAsString method is not supported on node type Element.");
    return m.CollectContent();
}

std::string XmlReader::ReadString() {
    Impl& m = Live();
    if (!m.OnNode()) return {};
    if (m.NodeType() == XmlNodeType::Element) {
        if (m.IsEmptyElement()) return {};
        if (!m.Read()) return {};
    }
    std::string result;
    while (IsTextual(m.NodeType())) {
        result += Text(xmlTextReaderConstValue(m.reader));
        if (!m.Read()) break;
    }
    return result;
}

std::string XmlReader::ReadElementText() {
    return Live().ReadElementText();
}

std::string XmlReader::ReadElementContentAsString() {
    return Live().ReadElementContent("ReadElementContentAsString");
}

double XmlReader::ReadElementContentAsDouble() {
    return XmlConvert::ToDouble(Live().ReadElementContent("ReadElementContentAsDouble"));
}

std::int32_t XmlReader::ReadElementContentAsInt() {
    return XmlConvert::ToInt32(Live().ReadElementContent("ReadElementContentAsInt"));
}

std::int64_t XmlReader::ReadElementContentAsLong() {
    return XmlConvert::ToInt64(Live().ReadElementContent("ReadElementContentAsLong"));
}

bool XmlReader::ReadElementContentAsBoolean() {
    return XmlConvert::ToBoolean(Live().ReadElementContent("ReadElementContentAsBoolean"));
}

std::string XmlReader::ReadInnerXml() {
    return Live().DumpElement(false);
}
std::string XmlReader::ReadOuterXml() {
    return Live().DumpElement(true);
}
void XmlReader::Skip() {
    Live().Skip();
}

void XmlReader::Close() {
    Impl& m = Live();
    m.Release();
    m.state = Impl::State::Closed;
}

}  // namespace Corvanta::Xml
