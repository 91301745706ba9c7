/*
 * Writes XML as UTF-8 through libxml2's text writer into a byte sink, which is a callback, a
 * string or a file. The public methods forward to one heap-allocated Impl, which checks the state,
 * validates and escapes the input, works out line breaks and tabs itself and leaves the tags to
 * libxml2. A sink exception is stored inside the C callback and rethrown once libxml2 has
 * returned. The declaration, if wanted, comes first and attributes directly follow their start
 * tag; Close comes last and reports failures that the destructor would swallow.
 */
#include "basis/xml/XmlWriter.h"

#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlwriter.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/xml/XmlConvert.h"
#include "basis/xml/XmlLibrary.h"

namespace Corvanta::Xml {

namespace {

using Base::ArgumentException;
using Base::InvalidOperationException;

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
constexpr std::string_view kNewLine = "\r\n";
constexpr char kIndent = '\t';

// Tab, LF and CR are the only characters below 0x20 allowed; the gaps above leave out the
// surrogates, U+FFFE and U+FFFF.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// At least two digits: 1 gives "0x01", U+FFFE gives "0xFFFE".
std::string Hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned>(c));
    return buf;
}

// Refuses what a reader could not read back: malformed UTF-8 and code
// points outside the XML character range (control characters, U+FFFE...).
void CheckText(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char b = *p;
        char32_t c;
        int extra;
        // The lead byte gives the sequence length and the top bits. 0xC0 and 0xC1 could only start
        // overlong forms, 0xF5 and up would pass U+10FFFF, and 0x80 to 0xBF are continuation
        // bytes, so these fall to the final else.
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F;
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            extra = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07;
            extra = 3;
        } else {
            throw ArgumentException("The text for the XML output is not valid UTF-8.");
        }
        // end - p counts the lead byte too, so a sequence cut off by the end of the text is
        // refused before p[i] could read past it.
        if (end - p <= extra)
            throw ArgumentException("The text for the XML output is not valid UTF-8.");
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                throw ArgumentException("The text for the XML output is not valid UTF-8.");
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (p[i] & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8.
        if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            throw ArgumentException("The text for the XML output is not valid UTF-8.");
        // NUL decodes without trouble but is refused here, so text that has passed this check can
        // be handed to libxml2 as a C string.
        if (!IsXmlChar(c))
            throw ArgumentException("Hexadecimal value " + Hex(c) + " is an invalid character.");
        p += extra + 1;
    }
}

// Names without a colon only: the reader is namespace-aware and refuses an
// undeclared prefix (or an empty one), so "a:b" or "xmlns:p" would write a
// document that does not open again.  The project file uses no namespaces.
std::string CheckName(std::string_view name) {
    // libxml2 needs a terminated string, which a string_view does not promise. The 0 passed to the
    // validation forbids blanks around the name.
    std::string z(name);
    CheckText(z);
    if (z.empty() || z.find('\0') != std::string::npos ||
        xmlValidateNCName(reinterpret_cast<const xmlChar*>(z.c_str()), 0) != 0)
        throw ArgumentException("Invalid name character in '" + z + "'.");
    return z;
}

// Element content: the markup characters, and CR as a reference so that it
// survives the line-end normalisation of readers; a line feed becomes the
// file's line end.
std::string EscapeText(std::string_view text) {
    // Working byte by byte is enough: the bytes of a multi-byte UTF-8 character are 0x80 or above
    // and never match a case. "a\r\nb" becomes "a&#xD;" + CR LF + "b", which a parser reads back
    // as "a\r\nb".
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#xD;";
                break;
            case '\n':
                out += kNewLine;
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Attribute values: also the quote, and the white space characters that
// attribute normalisation would turn into blanks.
std::string EscapeAttribute(std::string_view text) {
    // A line feed becomes a reference here, not the file's line end as in EscapeText. The
    // apostrophe stays as it is because libxml2 delimits the value with double quotes.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                out += "&#x9;";
                break;
            case '\n':
                out += "&#xA;";
                break;
            case '\r':
                out += "&#xD;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The pointer lives only as long as s is alive and unchanged, so callers keep the string in a
// named local during the libxml2 call.
const xmlChar* X(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

}  // namespace

// libxml2 holds the address of this object as its callback context, so it must not be copied or
// moved; moving an XmlWriter moves only the pointer to it.
struct XmlWriter::Impl {
    struct Frame {
        // A child element, text or comment was written; the end tag then may need a line of its
        // own.
        bool hasContent = false;
        // Text was written in this element or an enclosing one: no more
        // indentation inside, or it would become part of the text.
        bool mixed = false;
    };

    XmlOutputCallback sink;
    // Owned here and closed by Close or the destructor; null for the other sinks and after Close.
    std::FILE* file = nullptr;
    std::string fileName;
    // The first exception the sink threw. It is never cleared, so later writes raise it again.
    std::exception_ptr sinkError;
    Detail::ErrorSink errors;
    xmlTextWriterPtr writer = nullptr;

    // One frame per open element, innermost last; its size is also the indentation level of the
    // next child.
    std::vector<Frame> open;
    // The names already on the current start tag, kept to refuse duplicates.
    std::vector<std::string> attributeNames;
    // True from a start tag until text, a comment or an end tag follows; attributes are accepted
    // only in that time.
    bool startTagOpen = false;
    bool anyOutput = false;
    // Needed besides Frame::mixed for text at the top level, where no frame exists to remember it.
    bool lastWasText = false;
    // Set by StartDocument. It turns on the rules of one root and no text outside it; without it a
    // fragment with several top-level elements or bare text can be written.
    bool document = false;
    bool rootWritten = false;
    // No more content is accepted, while Flush and Close still work.
    bool ended = false;
    bool closed = false;

    explicit Impl(XmlOutputCallback write) : sink(std::move(write)) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The writer goes first, since freeing it may still send bytes to the file. Open elements are
    // not ended here, and a sink failure at this point reaches nobody.
    ~Impl() {
        ReleaseWriter();
        if (file != nullptr) std::fclose(file);
    }

    // libxml2's write callback: never lets an exception into the C frames.
    static int WriteOutput(void* context, const char* buffer, int length) {
        auto* self = static_cast<Impl*>(context);
        // After one failure the sink is not called again; -1 tells libxml2 that the write failed.
        if (self->sinkError) return -1;
        try {
            if (length > 0) self->sink(buffer, static_cast<std::size_t>(length));
            return length;
        } catch (...) {
            self->sinkError = std::current_exception();
            return -1;
        }
    }

    void Open() {
        Detail::EnsureLibrary();
        Detail::CallScope scope(errors);
        // With no encoder the bytes pass through unchanged, and with no close callback closing the
        // buffer leaves the sink alone.
        xmlOutputBufferPtr out = xmlOutputBufferCreateIO(WriteOutput, nullptr, this, nullptr);
        if (out == nullptr) throw Base::Exception("Could not create the XML writer.");
        writer = xmlNewTextWriter(out);
        if (writer == nullptr) {
            // A created writer owns the buffer and frees it; when creation fails the buffer has to
            // be closed here.
            xmlOutputBufferClose(out);
            throw Base::Exception("Could not create the XML writer.");
        }
    }

    void ReleaseWriter() noexcept {
        // Lets the destructor run after Close has already freed the writer.
        if (writer == nullptr) return;
        Detail::CallScope scope(errors);
        xmlFreeTextWriter(writer);  // flushes through the sink
        writer = nullptr;
    }

    void Check(int result) {
        // Tested before the result, because a failing sink also makes libxml2 return an error and
        // the caller should get the sink's own exception.
        if (sinkError) std::rethrow_exception(sinkError);
        if (result < 0) throw Base::Exception("Could not write the XML output.");
    }

    void Usable() const {
        if (closed) throw InvalidOperationException("The XML writer is closed.");
        if (ended) throw InvalidOperationException("The XML document has already been ended.");
        if (sinkError) std::rethrow_exception(sinkError);
    }

    // Sends text as it stands, so the caller must have escaped it. Lengths are an int in libxml2,
    // hence the pieces: 3,000,000,000 bytes go out as 2,147,483,647 and then 852,516,353.
    void Raw(std::string_view text) {
        // An empty view may hold a null pointer, which libxml2 refuses.
        const char* data = text.empty() ? "" : text.data();
        std::size_t left = text.size();
        // Runs once even for empty text: that call makes libxml2 finish a pending start tag, so
        // writing "" inside a gives "<a></a>" and not "<a/>".
        do {
            int n = static_cast<int>(std::min<std::size_t>(left, INT_MAX));
            int result;
            {
                Detail::CallScope scope(errors);
                result =
                    xmlTextWriterWriteRawLen(writer, reinterpret_cast<const xmlChar*>(data), n);
            }
            Check(result);
            data += n;
            left -= static_cast<std::size_t>(n);
        } while (left > 0);
    }

    bool InMixed() const { return !open.empty() && open.back().mixed; }

    // Starts a new line with level tabs, except at the very beginning and next to or inside text,
    // where the white space would become content. A child of the root gets CR LF and one tab.
    void IndentBefore(std::size_t level) {
        if (!anyOutput || lastWasText || InMixed()) return;
        std::string indent(kNewLine);
        indent.append(level, kIndent);
        Raw(indent);
    }

    void StartDocument() {
        Usable();
        if (anyOutput)
            throw InvalidOperationException(
                "WriteStartDocument must be the first output of the writer.");
        Raw(kDeclaration);
        anyOutput = true;
        document = true;
    }

    void StartElement(std::string_view name) {
        Usable();
        std::string n = CheckName(name);
        if (document && open.empty() && rootWritten)
            throw InvalidOperationException("The XML document already has a root element.");
        bool parentMixed = InMixed();
        // Comes before the libxml2 call: the raw white space closes the parent's start tag, and
        // the new tag then follows it.
        IndentBefore(open.size());
        if (!open.empty()) open.back().hasContent = true;
        int result;
        {
            Detail::CallScope scope(errors);
            result = xmlTextWriterStartElement(writer, X(n));
        }
        Check(result);
        // The mixed state is inherited, so once a has text, its children and their children stay
        // on the same line.
        open.push_back(Frame{false, parentMixed});
        if (open.size() == 1) rootWritten = true;
        attributeNames.clear();
        startTagOpen = true;
        anyOutput = true;
        lastWasText = false;
    }

    void EndElement() {
        Usable();
        if (open.empty()) throw InvalidOperationException("There is no open XML element to end.");
        const Frame& frame = open.back();
        // Only an element holding just child elements or comments gets its end tag on a new line,
        // at its own level. One without content is left to libxml2, which writes "<a/>".
        if (frame.hasContent && !frame.mixed && !lastWasText) {
            std::string indent(kNewLine);
            indent.append(open.size() - 1, kIndent);
            Raw(indent);
        }
        int result;
        {
            Detail::CallScope scope(errors);
            result = xmlTextWriterEndElement(writer);
        }
        Check(result);
        open.pop_back();
        startTagOpen = false;
        lastWasText = false;
    }

    // The checks come before any output, so a refused name, value or duplicate leaves the start
    // tag as it was and further attributes can follow.
    void Attribute(std::string_view name, std::string_view value) {
        Usable();
        if (!startTagOpen)
            throw InvalidOperationException(
                "An XML attribute can only follow the start of its element or another attribute.");
        std::string n = CheckName(name);
        CheckText(value);
        if (std::find(attributeNames.begin(), attributeNames.end(), n) != attributeNames.end())
            throw ArgumentException("'" + n + "' is a duplicate attribute name.");
        int result;
        {
            Detail::CallScope scope(errors);
            result = xmlTextWriterStartAttribute(writer, X(n));
        }
        Check(result);
        // Raw keeps the references intact; libxml2's own string call would escape their ampersands
        // a second time.
        Raw(EscapeAttribute(value));
        {
            Detail::CallScope scope(errors);
            result = xmlTextWriterEndAttribute(writer);
        }
        Check(result);
        attributeNames.push_back(std::move(n));
    }

    void Text(std::string_view text) {
        Usable();
        CheckText(text);
        if (document && open.empty())
            throw InvalidOperationException("XML text cannot be written outside the root element.");
        if (!open.empty()) {
            // Empty text counts too: it also stops indentation in this element from here on.
            open.back().hasContent = true;
            open.back().mixed = true;
        }
        Raw(EscapeText(text));
        startTagOpen = false;
        anyOutput = true;
        lastWasText = true;
    }

    void Comment(std::string_view text) {
        Usable();
        CheckText(text);
        // Comments have no escapes, so such text cannot be rewritten and is refused. A line feed
        // inside goes out unchanged.
        if (text.find("--") != std::string_view::npos || (!text.empty() && text.back() == '-'))
            throw ArgumentException(
                "An XML comment cannot contain '--', and '-' cannot be the last character.");
        IndentBefore(open.size());
        if (!open.empty()) open.back().hasContent = true;
        std::string t(text);
        int result;
        {
            Detail::CallScope scope(errors);
            result = xmlTextWriterWriteComment(writer, X(t));
        }
        Check(result);
        startTagOpen = false;
        anyOutput = true;
        lastWasText = false;
    }

    // Does not go through Usable, since EndDocument and Close flush after ended is set. For a file
    // the bytes reach fwrite, and the C library may hold them until fclose.
    void Flush() {
        if (closed) throw InvalidOperationException("The XML writer is closed.");
        if (sinkError) std::rethrow_exception(sinkError);
        int result;
        {
            Detail::CallScope scope(errors);
            result = xmlTextWriterFlush(writer);
        }
        Check(result);
    }

    void EndDocument() {
        Usable();
        // Only after StartDocument is a root required; a fragment may be empty.
        if (document && !rootWritten)
            throw InvalidOperationException("The XML document has no root element.");
        while (!open.empty()) EndElement();
        ended = true;
        Flush();
    }

    void Close() {
        if (closed) return;
        // Closing without EndDocument still ends the open elements, but does not ask for a root.
        if (!ended) {
            Usable();
            while (!open.empty()) EndElement();
        }
        // If this throws, closed stays false and the file stays open until the destructor.
        Flush();
        closed = true;
        ReleaseWriter();
        // Freeing the writer can call the sink once more, and ReleaseWriter itself cannot throw.
        if (sinkError) std::rethrow_exception(sinkError);
        if (file != nullptr) {
            // Cleared before fclose so that the destructor does not close the file twice, even
            // when fclose fails. It writes out the last buffered bytes, so its failure means an
            // incomplete file.
            std::FILE* f = std::exchange(file, nullptr);
            if (std::fclose(f) != 0)
                throw Base::Exception("Could not write the file '" + fileName + "'.");
        }
    }
};

XmlWriter::XmlWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
XmlWriter::XmlWriter(XmlWriter&&) noexcept = default;
// The writer being replaced is destroyed without Close, so its open elements stay unended.
XmlWriter& XmlWriter::operator=(XmlWriter&&) noexcept = default;
XmlWriter::~XmlWriter() = default;

XmlWriter XmlWriter::ToCallback(XmlOutputCallback write) {
    if (!write) throw Base::ArgumentNullException("The XML output callback is empty.");
    auto impl = std::make_unique<Impl>(std::move(write));
    // Called on the object at its final heap address, because Open registers that address with
    // libxml2.
    impl->Open();
    return XmlWriter(std::move(impl));
}

// Appends to what target already holds. The string must outlive the writer, whose destructor may
// still append, and is complete only after EndDocument or Close.
XmlWriter XmlWriter::ToBuffer(std::string& target) {
    return ToCallback([&target](const char* data, std::size_t size) { target.append(data, size); });
}

XmlWriter XmlWriter::ToFile(const std::filesystem::path& path) {
    // An existing file is emptied; binary mode keeps the C library from translating the CR LF line
    // ends.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        throw Base::Exception("Could not create the file '" + path.string() +
                              "': " + std::strerror(errno));
    std::string name = path.string();
    auto impl = std::make_unique<Impl>([f, name](const char* data, std::size_t size) {
        if (std::fwrite(data, 1, size, f) != size)
            throw Base::Exception("Could not write the file '" + name + "'.");
    });
    // Set before Open, so that the destructor closes the file if Open throws.
    impl->file = f;
    impl->fileName = name;
    impl->Open();
    return XmlWriter(std::move(impl));
}

XmlWriter::Impl& XmlWriter::Live() const {
    if (!impl_) throw InvalidOperationException("The XML writer has been moved from.");
    return *impl_;
}

void XmlWriter::WriteStartDocument() {
    Live().StartDocument();
}
void XmlWriter::WriteEndDocument() {
    Live().EndDocument();
}
void XmlWriter::WriteStartElement(std::string_view name) {
    Live().StartElement(name);
}
void XmlWriter::WriteEndElement() {
    Live().EndElement();
}

void XmlWriter::WriteAttributeString(std::string_view name, std::string_view value) {
    Live().Attribute(name, value);
}

void XmlWriter::WriteString(std::string_view text) {
    Live().Text(text);
}
// The number counts as text: it stops indentation in the element, and neighbouring calls join up,
// 1 and then 2 giving "12".
void XmlWriter::WriteDouble(double value) {
    WriteString(XmlConvert::ToString(value));
}
void XmlWriter::WriteInteger(std::int64_t value) {
    WriteString(XmlConvert::ToString(value));
}
void XmlWriter::WriteBoolean(bool value) {
    WriteString(XmlConvert::ToString(value));
}

void XmlWriter::WriteElementString(std::string_view name, std::string_view text) {
    Impl& m = Live();
    CheckText(text);  // before the start tag, so a refused text leaves nothing open
    m.StartElement(name);
    // Skipping empty text yields "<name/>", where Text("") would give a start and an end tag.
    if (!text.empty()) m.Text(text);
    m.EndElement();
}

void XmlWriter::WriteElementDouble(std::string_view name, double value) {
    WriteElementString(name, XmlConvert::ToString(value));
}

void XmlWriter::WriteElementInteger(std::string_view name, std::int64_t value) {
    WriteElementString(name, XmlConvert::ToString(value));
}

void XmlWriter::WriteElementBoolean(std::string_view name, bool value) {
    WriteElementString(name, XmlConvert::ToString(value));
}

void XmlWriter::WriteComment(std::string_view text) {
    Live().Comment(text);
}
void XmlWriter::Flush() {
    Live().Flush();
}
void XmlWriter::Close() {
    Live().Close();
}

}  // namespace Corvanta::Xml
