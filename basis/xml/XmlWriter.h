#pragma once
// The one XML writer of the system: an indenting writer over libxml2 that
// produces the project file's form: UTF-8 without a byte-order mark, the
// declaration <?xml version="1.0" encoding="utf-8"?>, each element on its
// own line indented by one TAB per level, lines ended by CR LF, no line
// break after the last tag, an element with text keeping the text on its
// line, an element without content in the short form "<a/>".
//
// Everything written must be well-formed: names must be XML names, texts
// valid UTF-8 made of XML characters (ArgumentException otherwise), and
// calls must come in a valid order (InvalidOperationException).  Failures
// of the output (a full disk, a sink that throws) surface from the call
// that flushes them, as the sink's own exception or Base::Exception.
//
// A writer belongs to one thread at a time; writers on different threads
// do not disturb each other.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Corvanta::Xml {

// A sink of bytes: takes size bytes at data.  It may throw.
using XmlOutputCallback = std::function<void(const char* data, std::size_t size)>;

class XmlWriter {
public:
    // Appends to target, which must outlive the writer; complete after
    // Flush or Close.
    static XmlWriter ToBuffer(std::string& target);
    // Creates or truncates the file at once; a file that cannot be created
    // raises Base::Exception naming it.
    static XmlWriter ToFile(const std::filesystem::path& path);
    // Into any byte sink, such as a compressor.
    static XmlWriter ToCallback(XmlOutputCallback write);

    XmlWriter(XmlWriter&&) noexcept;
    XmlWriter& operator=(XmlWriter&&) noexcept;
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;
    // Flushes and releases the output without closing open elements, so an
    // interrupted document never looks complete; errors are dropped here,
    // Close reports them.
    ~XmlWriter();

    // The XML declaration; only as the very first output.  The document then
    // has exactly one root element.
    void WriteStartDocument();
    // Closes every open element and flushes; nothing can be written after.
    void WriteEndDocument();

    void WriteStartElement(std::string_view name);
    // Closes the innermost open element, in the short form when it has no
    // content.
    void WriteEndElement();
    // Only directly after WriteStartElement or another attribute; a name may
    // appear once per element.
    void WriteAttributeString(std::string_view name, std::string_view value);
    // Text content, escaped as needed.
    void WriteString(std::string_view text);
    // Invariant XML Schema forms (XmlConvert).
    void WriteDouble(double value);
    void WriteInteger(std::int64_t value);
    void WriteBoolean(bool value);
    // An element holding the text; the short empty form for "".
    void WriteElementString(std::string_view name, std::string_view text);
    void WriteElementDouble(std::string_view name, double value);
    void WriteElementInteger(std::string_view name, std::int64_t value);
    void WriteElementBoolean(std::string_view name, bool value);
    // "<!--text-->"; the text must not hold "--" nor end with "-".
    void WriteComment(std::string_view text);

    // Hands everything written so far to the output.
    void Flush();
    // Closes every open element, flushes and closes the output (a file is
    // closed and its errors reported).  Further writes are refused; a
    // second Close does nothing.
    void Close();

private:
    struct Impl;
    explicit XmlWriter(std::unique_ptr<Impl> impl);
    Impl& Live() const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace Corvanta::Xml
