#pragma once
// The export of a model as the source of a standalone C# application: the
// generated model class, the project file, the run program, the build
// properties and the read-me, filled from the four templates that the
// library keeps as Qt resources.  Everything here but the generation of
// the code model may run on a pool thread: it reads only what it is given.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lang/csharp/CodeModel.h"

namespace Corvanta::App::ApplicationExport {

// Registers the library's templates with Qt's resources (once; the
// controller does it on the UI thread before any export).
void RegisterTemplates();

// The template's text (a UTF-8 byte-order signature dropped);
// InvalidOperationException naming it when the library has no such template.
std::string ReadTemplate(const std::string& name);

// A time as a C# literal: the invariant culture's shortest form that reads
// back to the same value ("10", "0.25"); the non-finite values as
// double.PositiveInfinity, double.NegativeInfinity and double.NaN.
std::string FormatTime(double value);

// The text with every "&", "<", ">", "\"" and "'" written as an entity.
std::string EscapeXml(const std::string& text);

// One line per file: four blanks, the Reference element with the file's full
// path (a relative one made absolute against the project file's folder),
// " />" and a line feed.  Empty for none.
std::string ExternalAssemblyFileReferences(const std::vector<std::string>& files,
                                           const std::filesystem::path& projectPath);

// Every occurrence of the placeholder replaced by the value.
std::string Replace(std::string text, const std::string& placeholder, const std::string& value);

std::string ExportApplicationMsBuildFile(const std::string& text, const std::vector<std::string>& files,
                                         const std::filesystem::path& projectPath);
std::string ExportApplicationRunFile(const std::string& text, double startTime, double stopTime,
                                     double dTime);
std::string ExportApplicationBuildPropsFile(const std::string& text, const std::string& corvantaLib);

// Reads the template, transforms its text and writes it to the target as
// UTF-8 (created or overwritten); the file system's errors come as
// Projects::FileException.
void ExportApplicationUtilFile(const std::string& templateName, const std::filesystem::path& target,
                               const std::function<std::string(const std::string&)>& transformation);

// What the export needs of the model and the project, taken on the UI
// thread.
struct ExportData {
    std::shared_ptr<Lang::CSharp::CodeCompileUnit> Unit;
    std::vector<std::string> ExternalAssemblies;
    double StartTime = 0;
    double StopTime = 0;
    double DTime = 0;
    // The folder of the run-time libraries; empty when unknown.
    std::string CorvantaLib;
};

// Writes, in this order, Model.csproj, Run.cs, Directory.Build.props and
// README.txt into the folder.
void ExportApplicationUtils(const std::filesystem::path& folder, const ExportData& data,
                            const std::filesystem::path& projectPath);

// Prints the unit into Model.cs, then the four files above.  A failure ends
// the writing; the files written before it stay.
void WriteApplication(const std::filesystem::path& folder, const ExportData& data,
                      const std::filesystem::path& projectPath);

}  // namespace Corvanta::App::ApplicationExport
