#pragma once
// The one streaming XML reader of the system: a forward-only pull reader
// over libxml2, walked by depth the way every reader of the project file
// is written.
//
// Security: documents are self-contained.  Nothing is fetched (no network,
// no external DTD or entity, no XInclude), entities are never substituted,
// and a document with a document type declaration (the only place where
// entities can be declared) is refused.
//
// Errors: malformed input of any kind raises Base::XmlException ("Invalid
// input data") from the call that meets it; afterwards the reader stays
// broken and every further Read raises it again.  An exception thrown by
// the byte source (a file or a decompressor failing) propagates unchanged
// instead.  Misuse of a content read raises InvalidOperationException,
// and the numeric element reads raise the conversion errors of XmlConvert.
//
// Large text and attributes are read, but a document nested deeper than
// MaxXmlDepth elements is refused as malformed: libxml2 and every reader
// written over it recurse by element.
//
// A reader belongs to one thread at a time; readers on different threads
// do not disturb each other.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvanta::Xml {

// The kinds of node the reader stands on (the numbering is the usual one of
// XML node types).  Attributes, entities and declarations are never
// reported; a document type makes the reader fail.
enum class XmlNodeType {
    None = 0,
    Element = 1,
    Text = 3,
    CDATA = 4,
    EntityReference = 5,
    ProcessingInstruction = 7,
    Comment = 8,
    DocumentType = 10,
    Whitespace = 13,
    SignificantWhitespace = 14,
    EndElement = 15,
    EndEntity = 16,
};

// "Element", "Text", "EndElement" and so on.
std::string_view ToString(XmlNodeType type);

// The deepest element nesting a document may have (the root element is at
// nesting 1).
inline constexpr int MaxXmlDepth = 1000;

// A source of bytes: fills up to size bytes at buffer and returns how many
// it wrote; 0 means the end of the input.  It may throw.
using XmlInputCallback = std::function<std::size_t(char* buffer, std::size_t size)>;

class XmlReader {
public:
    // Over a document held in memory (the reader keeps the text).
    static XmlReader FromString(std::string document);
    // Over a file, opened at once; a file that cannot be opened raises
    // Base::Exception naming it.
    static XmlReader FromFile(const std::filesystem::path& path);
    // Over a stream that must outlive the reader.
    static XmlReader FromStream(std::istream& stream);
    // Over any byte source, such as a decompressor.
    static XmlReader FromCallback(XmlInputCallback read);

    XmlReader(XmlReader&&) noexcept;
    XmlReader& operator=(XmlReader&&) noexcept;
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;
    ~XmlReader();

    // Advances to the next node in document order; false at the end.
    bool Read();
    // Whether the reader has passed the end of the document.
    bool Eof() const;

    // None before the first Read, at the end and after Close.
    XmlNodeType NodeType() const;
    // The qualified name of an element, end tag, processing instruction or
    // entity reference; empty for the other nodes.
    std::string Name() const;
    std::string LocalName() const;
    // The text of a text, CDATA, whitespace, comment or processing
    // instruction node; empty for the other nodes.
    std::string Value() const;
    // The root element is at 0, its children at 1; an end tag has the depth
    // of its element.
    int Depth() const;
    // Whether the current node is an element written as one empty tag
    // ("<a/>"; "<a></a>" is a start tag followed by an end tag).
    bool IsEmptyElement() const;
    // The named attribute of the current element; none when it is absent
    // or the reader is not on an element start.  Does not move.
    std::optional<std::string> GetAttribute(std::string_view name) const;

    // Passes over whitespace, comments and processing instructions (reading
    // first when nothing has been read) and stops on the next content node:
    // an element start, end tag, text, CDATA or entity reference.  Returns
    // its type, None at the end.
    XmlNodeType MoveToContent();
    // MoveToContent, then whether the node is an element start (of that name).
    bool IsStartElement();
    bool IsStartElement(std::string_view name);
    // MoveToContent; the node must be an element start (of that name), else
    // XmlException; then advances one node past it.
    void ReadStartElement();
    void ReadStartElement(std::string_view name);
    // MoveToContent; the node must be an end tag, else XmlException; then
    // advances one node past it.
    void ReadEndElement();

    // Concatenates consecutive text, CDATA and whitespace nodes, passing over
    // comments and processing instructions, and stops on the first other
    // node; "" when that node comes first.  On an element start it raises
    // InvalidOperationException.
    std::string ReadContentAsString();
    // On an element start, steps inside (an empty element gives "" and stays
    // where it is); then concatenates text, CDATA and whitespace up to the
    // first node of any other kind, comments included.
    std::string ReadString();
    // The text of the element the reader stands on, which must not hold
    // child elements (XmlException); the reader ends past the element.  Not on
    // an element start: InvalidOperationException.
    std::string ReadElementContentAsString();
    // The same text, but the reader stays inside the element: on its end tag,
    // or on the element itself when it is one empty tag.  This suits the
    // depth walks, whose next Read then moves on to the following node
    // whatever the layout.  Not on an element start: InvalidOperationException;
    // child elements inside: XmlException.
    std::string ReadElementText();
    // The text of ReadElementContentAsString through XmlConvert; a text that is no number (or
    // boolean) raises the conversion's FormatException or OverflowException.
    double ReadElementContentAsDouble();
    std::int32_t ReadElementContentAsInt();
    std::int64_t ReadElementContentAsLong();
    bool ReadElementContentAsBoolean();

    // The XML text inside the current element, or of the element with its
    // own tags; the reader ends on the node after the element.  On any other
    // node: "" and one Read.
    std::string ReadInnerXml();
    std::string ReadOuterXml();

    // On an element start, passes over the element with everything inside
    // and stops on the node after it; on any other node, one Read.
    void Skip();

    // Where the reader is, for error messages; both answer also after a
    // failed read, until Close.  The input line of the first error when the
    // input was malformed, else of the current node; 0 when unknown.
    int LineNumber() const;
    // The names of the elements open at the current node, the outermost
    // first (the node itself included when it is an element).
    std::vector<std::string> OpenElements() const;

    // Releases the parser and the input (a file is closed); afterwards Read
    // returns false.
    void Close();

private:
    struct Impl;
    explicit XmlReader(std::unique_ptr<Impl> impl);
    Impl& Live() const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace Corvanta::Xml
