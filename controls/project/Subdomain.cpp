/*
 * Carries a sub-model from its making by a builder, over the project's name space, to its
 * deactivation and removal. The writer and reader keep a plain pointer back to the sub-model that
 * owns them and work on its name and partition. SetProject puts a check and an event on either
 * side of the change, so an active sub-model has to go through Deactivate before it can leave its
 * project. The logging variant uses the name and deactivation hooks to record both.
 */
#include "controls/project/Subdomain.h"

#include <array>
#include <string>

#include "basis/actions/Action.h"
#include "basis/actions/LoggingNameItem.h"
#include "basis/actions/LoggingNamePartition.h"
#include "basis/base/Errors.h"
#include "basis/names/NamePartitionReader.h"
#include "basis/names/NamePartitionWriter.h"
#include "basis/base/StringTable.h"
#include "controls/project/SectionReader.h"

namespace Corvanta::Projects {

namespace {

const Base::StringTable& ReaderTexts() {
    static const Base::StringTable table("SubdomainReader", {
        {"invalidSubdomainId", "The model file contains the following invalid subdomain id: {0}",
         "Файл модели содержит следующий недопустимый идентификатор подмодели: {0}"},
    });
    return table;
}

// The text with "{0}" replaced by the argument.
std::string Format(std::string_view text, std::string_view argument) {
    // Only the first "{0}" is replaced, and a text without one comes back unchanged.
    std::string out(text);
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, argument);
    return out;
}

}  // namespace

void SubdomainWriter::WriteXml(Xml::XmlWriter& writer, int id) const {
    const Names::Name& name = subdomain_->GetName();
    writer.WriteStartElement("subdomain");
    writer.WriteAttributeString("id", std::to_string(id));
    writer.WriteAttributeString("text-id", name.CanonicalText());
    writer.WriteAttributeString("text", name.Text());
    Names::NamePartitionWriter::WriteXml(writer, subdomain_->Partition());
    writer.WriteEndElement();
}

std::string SubdomainReader::InvalidSubdomainIdText(std::string_view id) {
    return Format(ReaderTexts().Text("invalidSubdomainId"), id);
}

void SubdomainReader::ReadXml(Xml::XmlReader& reader, int expectedId) {
    // Both attributes are taken before ForEachChild moves the reader on to the children. A missing
    // id becomes the empty text, which equals no number and so fails the check below.
    const std::string id = reader.GetAttribute("id").value_or("");
    const std::string text = reader.GetAttribute("text").value_or("");
    // The id is the position in the file, compared as text: "01" is no
    // position even though it parses as one.
    const std::string expected = std::to_string(expectedId);
    if (id != expected) throw Base::XmlException(InvalidSubdomainIdText(id));
    Detail::ForEachChild(reader, "partition", [&] {
        Names::NamePartitionReader::ReadXml(reader, subdomain_->Partition());
    });
    // With expectedId 3 and no text the name becomes "Domain 3".
    subdomain_->SetName(Names::Name::FromText(text.empty() ? "Domain " + expected : text));
}

Subdomain::Subdomain(std::unique_ptr<Names::NamePartition> partition)
    : partition_(std::move(partition)) {
    if (!partition_) throw Base::ArgumentNullException();
}

Subdomain::~Subdomain() = default;

// For a logging sub-model the hooks open and close a group, so the second one has to run on
// failure too, or the log would keep an open group.
void Subdomain::Deactivate() {
    OnDeactivating();
    try {
        partition_->Deactivate(partition_->Root());
    } catch (...) {
        OnDeactivated();
        throw;
    }
    OnDeactivated();
}

// Handlers of the first event still see the old project, those of the second the new one. When the
// first step throws, the old project stays.
void Subdomain::SetProject(Names::INameSpace* project, const SubdomainEventArgs& e) {
    if (project == project_) return;
    OnProjectChanging(e);
    project_ = project;
    OnProjectChanged(e);
}

void Subdomain::OnProjectChanging(const SubdomainEventArgs& e) {
    // Checked before the event, so that handlers do not hear of a refused change. A sub-model
    // without a project passes even with an active root.
    if (project_ && partition_->Contains(partition_->Root()).Activated)
        throw Base::InvalidOperationException(
            "The sub-model cannot leave its project while its partition is active.");
    projectChanging_.Raise(this, e);
}

void Subdomain::OnProjectChanged(const SubdomainEventArgs& e) {
    if (project_ && static_cast<Names::INamed*>(project_) != partition_->Root())
        throw Base::InvalidOperationException(
            "The sub-model's partition is not over the name space of the project.");
    projectChanged_.Raise(this, e);
}

SubdomainWriter& Subdomain::Writer() {
    if (!writer_) writer_ = std::make_unique<SubdomainWriter>(*this);
    return *writer_;
}

SubdomainReader& Subdomain::Reader() {
    if (!reader_) reader_ = std::make_unique<SubdomainReader>(*this);
    return *reader_;
}

void LoggingSubdomain::OnNameChanging(const Names::NameChangeArgs& e) {
    Subdomain::OnNameChanging(e);
    // Logged after the listeners ran, while OnNameChanged logs before they run, so nothing a
    // listener logs gets between the two halves of the rename.
    if (logger_->IsRecording())
        logger_->Log(std::make_shared<Names::LoggingNameItem::NameChangeAction>(
            *this, *logger_, true, e.OldName(), false, Names::Name()));
}

void LoggingSubdomain::OnNameChanged(const Names::NameChangeArgs& e) {
    if (logger_->IsRecording())
        logger_->Log(std::make_shared<Names::LoggingNameItem::NameChangeAction>(
            *this, *logger_, false, Names::Name(), true, e.NewName()));
    Subdomain::OnNameChanged(e);
}

void LoggingSubdomain::OnDeactivating() {
    // Remembered because recording may be switched meanwhile: a deactivation begun without
    // recording logs no closing action, even if recording is on at its end.
    groupOpen_ = logger_->IsRecording();
    if (groupOpen_)
        logger_->Log(std::make_shared<Actions::OpenAction>("Deactivating the sub-domain"));
}

void LoggingSubdomain::OnDeactivated() {
    if (!groupOpen_) return;
    groupOpen_ = false;
    logger_->Log(std::make_shared<Actions::CloseAction>());
}

std::shared_ptr<Subdomain> SubdomainBuilder::CreateSubdomain() {
    return std::make_shared<Subdomain>(std::make_unique<Names::NamePartition>(&Project()));
}

std::shared_ptr<Subdomain> LoggingSubdomainBuilder::CreateSubdomain() {
    return std::make_shared<LoggingSubdomain>(
        *logger_, std::make_unique<Names::LoggingNamePartition>(*logger_, &Project()));
}

}  // namespace Corvanta::Projects
