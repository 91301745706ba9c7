#include "basis/xml/XmlReader.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <istream>
#include <limits>
#include <string>
#include <string_view>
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

// Follows the element nesting of the bytes on their way to libxml2, which
// with XML_PARSE_HUGE has no nesting limit of its own, so that a deep
// document is refused before anything recurses over it.  It knows just
// enough XML to find tags: comments, CDATA sections, processing
// instructions and quoted attribute values are passed over.  It also
// refuses any declaration ("<!" that opens neither a comment nor a CDATA
// section, a document type in a well-formed document) before libxml2 has
// parsed a byte of it: libxml2 expands the entities of attribute values
// while it parses them, before the reader sees the document type, and
// under XML_PARSE_HUGE nothing limits that expansion.
// On malformed input its count may be off, but libxml2 refuses such input
// anyway.  UTF-16 and UTF-32 input (a byte-order mark or zero bytes at the
// start) is followed by code units; only ASCII units matter.
class NestingGuard {
public:
    // False once the nesting went past MaxXmlDepth, or at a declaration.
    bool Feed(const char* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const auto byte = static_cast<unsigned char>(data[i]);
            if (width_ == 0) {
                head_[headLength_++] = byte;
                if (headLength_ < 4) continue;
                DetectWidth();
                for (int k = 0; k < 4; ++k)
                    if (!Unit(head_[k])) return false;
                continue;
            }
            if (!Unit(byte)) return false;
        }
        return true;
    }

    // At the end of the input: a document shorter than four bytes.
    bool Finish() {
        if (width_ != 0) return true;
        width_ = 1;
        for (int k = 0; k < headLength_; ++k)
            if (!Unit(head_[k])) return false;
        return true;
    }

private:
    enum class State { Text, Lt, Tag, TagSlash, DoubleQuoted, SingleQuoted, EndTag, Bang, Comment,
                       CData, Pi };

    void DetectWidth() {
        const unsigned char* h = head_;
        if ((h[0] == 0 && h[1] == 0 && h[2] == 0xFE && h[3] == 0xFF) ||
            (h[0] == 0 && h[1] == 0 && h[2] == 0 && h[3] != 0)) {
            width_ = 4;
            bigEndian_ = true;
        } else if ((h[0] == 0xFF && h[1] == 0xFE && h[2] == 0 && h[3] == 0) ||
                   (h[0] != 0 && h[1] == 0 && h[2] == 0 && h[3] == 0)) {
            width_ = 4;
            bigEndian_ = false;
        } else if ((h[0] == 0xFE && h[1] == 0xFF) || (h[0] == 0 && h[1] != 0)) {
            width_ = 2;
            bigEndian_ = true;
        } else if ((h[0] == 0xFF && h[1] == 0xFE) || (h[0] != 0 && h[1] == 0)) {
            width_ = 2;
            bigEndian_ = false;
        } else {
            width_ = 1;
        }
    }

    // One byte of a code unit; the unit is looked at once complete.
    bool Unit(unsigned char byte) {
        if (width_ == 1) return Char(byte);
        unit_ = bigEndian_ ? (unit_ << 8) | byte : unit_ | (std::uint32_t{byte} << (8 * unitBytes_));
        if (++unitBytes_ < width_) return true;
        const std::uint32_t u = unit_;
        unit_ = 0;
        unitBytes_ = 0;
        // A unit beyond ASCII is text (or a name character) to the guard.
        return Char(u < 0x80 ? static_cast<unsigned char>(u) : 'x');
    }

    bool Open() {
        if (++depth_ > MaxXmlDepth) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }

public:
    // Why the guard refused the input.
    std::string Cause() const {
        return tooDeep_ ? "The document is nested deeper than " + std::to_string(MaxXmlDepth) + " elements."
                        : std::string(DeclarationText);
    }
    static constexpr std::string_view DeclarationText = "The document declares a DTD or an entity.";

private:

    bool Char(unsigned char c) {
        switch (state_) {
            case State::Text:
                if (c == '<') state_ = State::Lt;
                return true;
            case State::Lt:
                if (c == '/') {
                    state_ = State::EndTag;
                    --depth_;
                } else if (c == '!') {
                    state_ = State::Bang;
                    matched_ = 0;
                } else if (c == '?') {
                    state_ = State::Pi;
                    marks_ = 0;
                } else {
                    state_ = State::Tag;
                    return Open();
                }
                return true;
            case State::Tag:
                if (c == '"') state_ = State::DoubleQuoted;
                else if (c == '\'') state_ = State::SingleQuoted;
                else if (c == '/') state_ = State::TagSlash;
                else if (c == '>') state_ = State::Text;
                return true;
            case State::TagSlash:
                if (c == '>') {
                    --depth_;
                    state_ = State::Text;
                    return true;
                }
                state_ = State::Tag;
                return Char(c);
            case State::DoubleQuoted:
                if (c == '"') state_ = State::Tag;
                return true;
            case State::SingleQuoted:
                if (c == '\'') state_ = State::Tag;
                return true;
            case State::EndTag:
                if (c == '>') state_ = State::Text;
                return true;
            case State::Bang: {
                // "<!--" opens a comment, "<![CDATA[" a CDATA section;
                // anything else is a declaration.
                static constexpr std::string_view comment = "--";
                static constexpr std::string_view cdata = "[CDATA[";
                bang_[matched_++] = static_cast<char>(c);
                const std::string_view seen(bang_, matched_);
                if (seen == comment) {
                    state_ = State::Comment;
                    marks_ = 0;
                } else if (seen == cdata) {
                    state_ = State::CData;
                    marks_ = 0;
                } else if (!comment.starts_with(seen) && !cdata.starts_with(seen)) {
                    return false;
                }
                return true;
            }
            case State::Comment:
                // Ends at "-->"; "<!-->" does not end it.
                if (c == '>' && marks_ >= 2) state_ = State::Text;
                else marks_ = c == '-' ? marks_ + 1 : 0;
                return true;
            case State::CData:
                if (c == '>' && marks_ >= 2) state_ = State::Text;
                else marks_ = c == ']' ? marks_ + 1 : 0;
                return true;
            case State::Pi:
                if (c == '>' && marks_ >= 1) state_ = State::Text;
                else marks_ = c == '?' ? 1 : 0;
                return true;
        }
        return true;
    }

    State state_ = State::Text;
    int depth_ = 0;
    bool tooDeep_ = false;
    char bang_[8] = {};
    std::size_t matched_ = 0;
    int marks_ = 0;
    int width_ = 0;  // bytes per code unit, 0 until the first four are seen
    bool bigEndian_ = false;
    unsigned char head_[4] = {};
    int headLength_ = 0;
    std::uint32_t unit_ = 0;
    int unitBytes_ = 0;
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
    // Set when the source threw, or the input nests too deep; libxml2 only
    // sees a failed read.
    std::exception_ptr sourceError;
    NestingGuard nesting;
    // Set when the guard refused the input (as sourceError).
    bool refused = false;
    bool sourceEnded = false;
    Detail::ErrorSink errors;
    xmlTextReaderPtr reader = nullptr;
    State state = State::Initial;
    // The text of the refusal, once the reader failed on the input.
    std::string failure;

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
    // It fills the buffer as far as the source goes, so input delivered in
    // small pieces reaches libxml2 exactly as whole input does (its parser
    // decides some constructs on what one buffer holds).
    static int ReadInput(void* context, char* buffer, int length) {
        auto* self = static_cast<Impl*>(context);
        if (self->sourceError || !self->source || length <= 0) return self->sourceError ? -1 : 0;
        try {
            const auto size = static_cast<std::size_t>(length);
            std::size_t total = 0;
            while (total < size && !self->sourceEnded) {
                const std::size_t n = self->source(buffer + total, size - total);
                if (n > size - total)
                    throw InvalidOperationException(
                        "The XML input callback returned more bytes than asked for.");
                if (n == 0) self->sourceEnded = true;
                total += n;
            }
            const bool shallow = self->nesting.Feed(buffer, total) &&
                                 (!self->sourceEnded || self->nesting.Finish());
            if (!shallow) {
                self->refused = true;
                throw Detail::Refusal(self->nesting.Cause());
            }
            return static_cast<int>(total);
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
            // happen: the nesting guard refuses a document type before
            // libxml2 reads it, so no entity is ever declared.
            constexpr int options = XML_PARSE_NONET | XML_PARSE_HUGE;
            reader = xmlReaderForIO(ReadInput, nullptr, this, nullptr, nullptr, options);
            if (reader != nullptr)
                xmlTextReaderSetStructuredErrorHandler(reader, Detail::CollectError, &errors);
        }
        if (sourceError) {
            // libxml2 reads the first bytes while the reader is made; input
            // that the guard refuses there (a document type) is malformed
            // input like any other, refused by the first read.
            if (!refused) std::rethrow_exception(sourceError);
            Fail(sourceError);
            return;
        }
        if (reader == nullptr) throw Base::Exception("Could not create the XML reader.");
    }

    // Turns whatever went wrong in the last libxml2 call into the exception
    // the caller sees, after that call has returned.
    void Check(int result) {
        if (sourceError) {
            Fail(sourceError);
            std::rethrow_exception(sourceError);
        }
        if (result < 0 || errors.failed) Refuse(ParserCause());
    }

    // libxml2's own words with the line they name.
    std::string ParserCause() const {
        std::string cause = errors.message.empty() ? "The XML parser refused the document" : errors.message;
        if (errors.line > 0) cause += ", line " + std::to_string(errors.line);
        return cause + ".";
    }

    // The reader fails from here on, every later call with the same text.
    void Fail(const std::exception_ptr& error) {
        state = State::Error;
        try {
            std::rethrow_exception(error);
        } catch (const XmlException& e) {
            failure = e.what();
        } catch (...) {
        }
    }
    [[noreturn]] void Refuse(const std::string& cause) {
        state = State::Error;
        XmlException refusal = Detail::Refusal(cause);
        failure = refusal.what();
        throw refusal;
    }

    bool Read() {
        switch (state) {
            case State::Error:
                throw failure.empty() ? XmlException() : XmlException(failure);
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
            Refuse(std::string(NestingGuard::DeclarationText));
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

int XmlReader::LineNumber() const {
    const Impl& m = Live();
    // Input the nesting guard refused never reached the parser, whose line
    // would name an earlier place.
    if (m.reader == nullptr || m.refused) return 0;
    if (m.errors.failed && m.errors.line > 0) return m.errors.line;
    if (m.state == Impl::State::Error) return xmlTextReaderGetParserLineNumber(m.reader);
    xmlNodePtr node = xmlTextReaderCurrentNode(m.reader);
    const long line = node != nullptr ? xmlGetLineNo(node) : -1;
    if (line > 0 && line <= std::numeric_limits<int>::max()) return static_cast<int>(line);
    return xmlTextReaderGetParserLineNumber(m.reader);
}

std::vector<std::string> XmlReader::OpenElements() const {
    const Impl& m = Live();
    std::vector<std::string> names;
    if (m.reader == nullptr || m.state == Impl::State::Initial) return names;
    for (xmlNodePtr node = xmlTextReaderCurrentNode(m.reader); node != nullptr; node = node->parent)
        if (node->type == XML_ELEMENT_NODE && node->name != nullptr)
            names.emplace_back(reinterpret_cast<const char*>(node->name));
    return {names.rbegin(), names.rend()};
}

void XmlReader::Close() {
    Impl& m = Live();
    m.Release();
    m.state = Impl::State::Closed;
}

}  // namespace Corvanta::Xml
