#pragma once
// Reading a project file in stages, so that a file that cannot be read
// never touches the open project: the bytes are decompressed and their
// elements counted, then the XML is read into a staging project (a plain
// project over a solution that does nothing, so no model work runs); only
// a file that passes all that is read into the window's project.
//
// Errors keep their own text and add where they happened: the open
// elements and the line, when the XML reader knows them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/StringTable.h"
#include "controls/project/Project.h"
#include "controls/project/ProjectArchive.h"

namespace Corvanta::Projects {

// The bounds of a file that is read: what a hostile file may cost.
struct ReadLimits {
    // The decompressed content, in bytes.
    std::uint64_t MaxBytes = ProjectArchive::DefaultSizeLimit;
    // The elements of the document: about 100 times a model of 10,000
    // nodes, whose file holds some 10 elements per node and relation.
    std::uint64_t MaxElements = 5'000'000;
};

// A failed read of the project's XML: the reader's own text, then the place.
class ProjectReadException : public Base::Exception {
public:
    ProjectReadException(const std::string& message, std::string reason,
                         std::vector<std::string> elements, int line)
        : Exception(message), reason_(std::move(reason)), elements_(std::move(elements)),
          line_(line) {}
    const std::string& Reason() const noexcept { return reason_; }
    // The open elements at the failure, outermost first ("project",
    // "graphs", ...); empty when unknown.
    const std::vector<std::string>& Elements() const noexcept { return elements_; }
    // The input line, 0 when unknown.
    int Line() const noexcept { return line_; }

private:
    std::string reason_;
    std::vector<std::string> elements_;
    int line_;
};

// A solution that keeps nothing and starts nothing.  Its graphs stand in
// the name space it is given, as the window's graphs stand in the
// window's project: a sub-model's partition finds the diagrams and the
// variables below them.
class StagingSolution final : public ISolutionPort {
public:
    explicit StagingSolution(Names::INameSpace* nameSpace = nullptr) : nameSpace_(nameSpace) {}
    Names::INameSpace* ProjectNameSpace() const override { return nameSpace_; }
    std::shared_ptr<ICompletion> VariableSpaceOf(Diagrams::Graphs::Graph&) override {
        return nullptr;
    }
    ICompletion& VariableSystem() override { return completion_; }
    Tasks::TaskServer& TaskServer() override { return tasks_; }
    void SetBuiltIn(std::string_view, double) override {}
    void SetBuiltIn(std::string_view, std::int32_t) override {}

private:
    class Completion final : public ICompletion {
    public:
        void SetComplete() override {}
        void UnsetComplete() override {}
    };
    Names::INameSpace* nameSpace_;
    Completion completion_;
    Tasks::TaskServer tasks_;
};

class ProjectReading {
public:
    // The start tags of the document (comments, CDATA and processing
    // instructions passed over), in one pass over the bytes.
    static std::uint64_t CountElements(std::string_view xml);

    // The XML of the file's bytes: decompressed within the limits and with
    // its elements counted (ArchiveException beyond them).
    static std::string Unpack(std::string_view fileBytes, const ReadLimits& limits = {});

    // Reads the first "project" element of the XML into the project
    // (Project::ReadXml); ProjectReadException with the place on any failure.
    static void Read(Project& project, std::string_view xml);

    // A plain project of model graphs over a StagingSolution whose name
    // space is the project, as the window's project is built, with the XML
    // read into it; the caller disposes it.
    static std::shared_ptr<Project> Stage(std::string_view xml);

    // The texts of the places, in English and Russian: errorPlace ("{0}": the
    // reason, "{1}": the elements, "{2}": the line), errorElements (the
    // same without the line), errorLine (without the elements).
    static const Base::StringTable& Texts();
};

}  // namespace Corvanta::Projects
