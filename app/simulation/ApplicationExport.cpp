/*
 * Prints a generated code unit as Model.cs and fills text templates, held as Qt resources, to
 * complete the C# project around it. WriteApplication drives the export: after the model it calls
 * ExportApplicationUtils, which pairs a template with a target file and a transformation, and
 * ExportApplicationUtilFile then reads, transforms and writes. The transformations replace
 * placeholders such as ${StartTime} in plain text, so values are escaped for XML or written as C#
 * literals before they go in.
 */
#include "app/simulation/ApplicationExport.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <mutex>
#include <system_error>

#include "basis/base/Errors.h"
#include "controls/project/FileSystem.h"
#include "lang/application/CompGenerator.h"

// The resources of a static library are registered by hand, once.
static void InitTemplates() {
    // Q_INIT_RESOURCE declares a function where it is used, so it must stay outside any namespace
    // or the linker looks for the wrong name. call_once makes concurrent first callers wait until
    // the registration is done, so ReadTemplate can call this from a pool thread too.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(simulation); });
}

namespace Corvanta::App::ApplicationExport {

namespace fs = std::filesystem;

void RegisterTemplates() {
    InitTemplates();
}

std::string ReadTemplate(const std::string& name) {
    InitTemplates();
    QFile file(QStringLiteral(":/app/simulation/templates/") + QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Base::InvalidOperationException("The template " + name + " is missing.");
    const QByteArray bytes = file.readAll();
    std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

std::string FormatTime(double value) {
    // to_chars would write these values as nan and inf, which are no C# literals.
    if (std::isnan(value)) return "double.NaN";
    if (std::isinf(value)) return value > 0 ? "double.PositiveInfinity" : "double.NegativeInfinity";
    char buffer[64];
    // to_chars ignores the locale, so the decimal separator is a point everywhere. The shortest
    // form of a double needs at most 24 characters and fits the buffer.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) throw Base::InvalidOperationException("A time could not be written.");
    return std::string(buffer, end);
}

std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the source text, so the ampersand of an entity just written is not escaped
    // again: R&D grows from 3 to 7 characters. The bytes of multi-byte UTF-8 characters match no
    // case and pass unchanged.
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string ExternalAssemblyFileReferences(const std::vector<std::string>& files,
                                           const fs::path& projectPath) {
    std::string lines;
    for (const std::string& file : files) {
        fs::path path(file);
        // With the project at /work/m/a.proj, the file ../lib/B.dll becomes /work/m/../lib/B.dll
        // and is normalized to /work/lib/B.dll. The normalization is purely textual, so a file
        // that does not exist still gets its line.
        if (path.is_relative()) path = projectPath.parent_path() / path;
        lines += "    <Reference Include=\"" + EscapeXml(path.lexically_normal().string()) + "\" />\n";
    }
    return lines;
}

std::string Replace(std::string text, const std::string& placeholder, const std::string& value) {
    // An empty placeholder is found at every position, so the loop below would not end.
    if (placeholder.empty()) return text;
    // The search resumes behind the inserted value, so a value that contains the placeholder is
    // not expanded again.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

std::string ExportApplicationMsBuildFile(const std::string& text, const std::vector<std::string>& files,
                                         const fs::path& projectPath) {
    return Replace(text, "${ExternalAssemblyFileReferences}",
                   ExternalAssemblyFileReferences(files, projectPath));
}

std::string ExportApplicationRunFile(const std::string& text, double startTime, double stopTime,
                                     double dTime) {
    // The passes run one after another over the same text; a formatted number holds no "${", so no
    // pass can create a placeholder for the next.
    std::string out = Replace(text, "${StartTime}", FormatTime(startTime));
    out = Replace(std::move(out), "${StopTime}", FormatTime(stopTime));
    return Replace(std::move(out), "${DTime}", FormatTime(dTime));
}

std::string ExportApplicationBuildPropsFile(const std::string& text, const std::string& corvantaLib) {
    return Replace(text, "${CorvantaLib}", EscapeXml(corvantaLib));
}

void ExportApplicationUtilFile(const std::string& templateName, const fs::path& target,
                               const std::function<std::string(const std::string&)>& transformation) {
    // The template is read before the target is touched, so a missing one leaves an existing
    // target as it was.
    const std::string text = ReadTemplate(templateName);
    Projects::WriteFileAtomically(target, transformation ? transformation(text) : text);
}

void ExportApplicationUtils(const fs::path& folder, const ExportData& data, const fs::path& projectPath) {
    ExportApplicationUtilFile("Model.csproj.template", folder / "Model.csproj",
                              [&](const std::string& text) {
                                  return ExportApplicationMsBuildFile(text, data.ExternalAssemblies,
                                                                      projectPath);
                              });
    ExportApplicationUtilFile("Run.cs.template", folder / "Run.cs", [&](const std::string& text) {
        return ExportApplicationRunFile(text, data.StartTime, data.StopTime, data.DTime);
    });
    ExportApplicationUtilFile("Directory.Build.props.template", folder / "Directory.Build.props",
                              [&](const std::string& text) {
                                  return ExportApplicationBuildPropsFile(text, data.CorvantaLib);
                              });
    // The null function makes ExportApplicationUtilFile write the template's text unchanged.
    ExportApplicationUtilFile("README.txt.template", folder / "README.txt", nullptr);
}

void WriteApplication(const fs::path& folder, const ExportData& data, const fs::path& projectPath) {
    // Checked before the first write, so a missing unit leaves the folder untouched.
    if (!data.Unit) throw Base::InvalidOperationException("There is no generated model to export.");
    Projects::WriteFileAtomically(folder / "Model.cs", Lang::Generators::CompGenerator::Print(*data.Unit));
    ExportApplicationUtils(folder, data, projectPath);
}

}  // namespace Corvanta::App::ApplicationExport
