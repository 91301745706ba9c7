/*
 * Turns the bytes of a project file into a filled Project, and a read failure into an error that
 * names its place. Unpack inflates the bytes under a size bound and counts the start tags before
 * the XML reader sees them; Read then moves the reader to the project element and leaves the rest
 * to Project::ReadXml. Stage runs Read on a separate project, which tells a caller whether the XML
 * can be read before another project is touched. The functions share no state but the text table.
 */
#include "controls/project/ProjectReading.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "basis/xml/XmlReader.h"

namespace Corvanta::Projects {

namespace {

std::string Format(std::string text, std::string_view a, std::string_view b = {},
                   std::string_view c = {}) {
    const std::string_view args[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const std::string key = "{" + std::to_string(i) + "}";
        // Only the first occurrence of a placeholder is filled and a missing one is passed over,
        // so texts with one or two placeholders leave the later arguments empty.
        if (auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), args[i]);
    }
    return text;
}

// Judges a single byte: all from 0x80 up pass, as the lead byte of a UTF-8 letter must. "/" and
// "!" fail, which keeps end tags and a DOCTYPE out of the count.
bool IsNameStart(unsigned char c) {
    return c == '_' || c == ':' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

// Continues from `from` past the first `end`; the end of the text when
// there is none.
std::size_t Past(std::string_view xml, std::size_t from, std::string_view end) {
    const auto at = xml.find(end, from);
    return at == std::string_view::npos ? xml.size() : at + end.size();
}

// A path of about MaxPathBytes at most: a long one keeps its start and its
// end, cut in the middle with "…" (never inside a character).
constexpr std::size_t MaxPathBytes = 120;

std::string Shortened(const std::string& path) {
    if (path.size() <= MaxPathBytes) return path;
    const auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(path[i]) & 0xC0) == 0x80; };
    // For a path of 200 bytes head is 60 and tail 140. Head then moves back and tail forward to a
    // character start, so the kept pieces can only shrink.
    std::size_t head = MaxPathBytes / 2, tail = path.size() - MaxPathBytes / 2;
    while (head > 0 && continuation(head)) --head;
    while (tail < path.size() && continuation(tail)) ++tail;
    return path.substr(0, head) + "\u2026" + path.substr(tail);
}

ProjectReadException Located(const std::string& reason, const Xml::XmlReader& reader) {
    std::vector<std::string> elements = reader.OpenElements();
    const int line = reader.LineNumber();
    std::string path;
    for (const auto& e : elements) path += (path.empty() ? "" : "/") + e;
    path = Shortened(path);
    const auto& texts = ProjectReading::Texts();
    std::string message = reason;
    // The text is chosen by what the reader knows; with neither path nor line the message stays
    // the bare reason.
    if (!path.empty() && line > 0)
        message = Format(texts.Text("errorPlace"), reason, path, std::to_string(line));
    else if (!path.empty())
        message = Format(texts.Text("errorElements"), reason, path);
    else if (line > 0)
        message = Format(texts.Text("errorLine"), reason, std::to_string(line));
    return ProjectReadException(message, reason, std::move(elements), line);
}

}  // namespace

const Base::StringTable& ProjectReading::Texts() {
    static const Base::StringTable table("ProjectReading", {
        {"errorPlace", "{0}\r\nThe error is in the element \"{1}\", line {2}.",
         "{0}\r\nОшибка в элементе «{1}», строка {2}."},
        {"errorElements", "{0}\r\nThe error is in the element \"{1}\".",
         "{0}\r\nОшибка в элементе «{1}»."},
        {"errorLine", "{0}\r\nThe error is in line {1}.", "{0}\r\nОшибка в строке {1}."},
        {"tooManyElements", "The project file holds more than {0} elements.",
         "Файл проекта содержит более {0} элементов."},
    });
    return table;
}

// An element that holds a comment with a tag inside and one empty element counts as 2: the comment
// is jumped over whole, and the end tag fails IsNameStart.
std::uint64_t ProjectReading::CountElements(std::string_view xml) {
    std::uint64_t count = 0;
    std::size_t at = 0;
    while (at < xml.size()) {
        const void* found = std::memchr(xml.data() + at, '<', xml.size() - at);
        if (found == nullptr) break;
        at = static_cast<std::size_t>(static_cast<const char*>(found) - xml.data()) + 1;
        // A "<" that ends the text has no byte after it, so xml[at] below must not be reached.
        if (at >= xml.size()) break;
        if (xml.compare(at, 3, "!--") == 0) {
            at = Past(xml, at + 3, "-->");
        } else if (xml.compare(at, 8, "![CDATA[") == 0) {
            at = Past(xml, at + 8, "]]>");
        } else if (xml[at] == '?') {
            at = Past(xml, at + 1, "?>");
        } else if (IsNameStart(static_cast<unsigned char>(xml[at]))) {
            ++count;
        }
    }
    return count;
}

std::string ProjectReading::Unpack(std::string_view fileBytes, const ReadLimits& limits) {
    std::string xml = ProjectArchive::Decompress(fileBytes, limits.MaxBytes);
    // A document with exactly MaxElements elements still passes.
    if (CountElements(xml) > limits.MaxElements)
        throw ArchiveException(
            Format(Texts().Text("tooManyElements"), std::to_string(limits.MaxElements)));
    return xml;
}

void ProjectReading::Read(Project& project, std::string_view xml) {
    std::size_t at = 0;
    // The callback copies the view, not the bytes, and advances its own copy of at; it returns 0
    // once the text is used up.
    auto reader = Xml::XmlReader::FromCallback([xml, at](char* buffer, std::size_t size) mutable {
        const std::size_t n = std::min(size, xml.size() - at);
        std::memcpy(buffer, xml.data() + at, n);
        at += n;
        return n;
    });
    try {
        while (reader.Read()) {
            reader.MoveToContent();
            if (reader.NodeType() == Xml::XmlNodeType::Element && reader.LocalName() == "project") {
                project.ReadXml(reader);
                reader.Close();
                return;
            }
        }
    } catch (const std::bad_alloc&) {
        // Passed on unchanged, since describing the place would itself need memory.
        throw;
    } catch (const std::exception& e) {
        // The place is taken from the reader's current state, so this comes before Close.
        auto located = Located(e.what(), reader);
        reader.Close();
        throw located;
    }
    reader.Close();
    throw ProjectReadException(Project::Texts().Text("projectNotFound"),
                               Project::Texts().Text("projectNotFound"), {}, 0);
}

std::shared_ptr<Project> ProjectReading::Stage(std::string_view xml) {
    auto project = Project::Create(
        [](Project& staged) { return std::make_shared<StagingSolution>(&staged); },
        std::make_shared<ModelGraphBuilder>());
    try {
        Read(*project, xml);
    } catch (...) {
        // The caller never receives a project whose reading failed, so it is disposed here before
        // the same exception goes on.
        project->Dispose();
        throw;
    }
    return project;
}

}  // namespace Corvanta::Projects
