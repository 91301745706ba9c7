#include "controls/project/SubdomainCollection.h"

#include <unordered_set>

#include "basis/base/Errors.h"
#include "controls/project/SectionReader.h"

namespace Corvanta::Projects {

SubdomainCollection::SubdomainCollection(std::shared_ptr<SubdomainBuilder> builder)
    : builder_(std::move(builder)) {
    if (!builder_) throw Base::ArgumentNullException();
}

void SubdomainCollection::WriteXml(Xml::XmlWriter& writer) const {
    if (Count() == 0) return;
    writer.WriteComment(" This section defines the subdomains ");
    writer.WriteStartElement("subdomains");
    int id = 0;
    for (const auto& item : *this) dynamic_cast<Subdomain&>(*item).Writer().WriteXml(writer, ++id);
    writer.WriteEndElement();
}

bool SubdomainCollection::ReadXml(Xml::XmlReader& reader) {
    if (!reader.IsStartElement("subdomains")) return false;
    Clear();
    // The names read so far: the list's own lookup is linear in its length.
    std::unordered_set<Names::Name> names;
    Detail::ForEachChild(reader, "subdomain", [&] {
        std::shared_ptr<Subdomain> subdomain = builder_->CreateSubdomain();
        subdomain->Reader().ReadXml(reader, static_cast<int>(Count()) + 1);
        const Names::Name& name = subdomain->GetName();
        if (!names.insert(name).second)
            throw Base::XmlException("Repeated subdomain name: " + name.CanonicalText());
        AddUnchecked(std::move(subdomain));
    });
    return true;
}

void SubdomainCollection::OnNameChanged(const Names::IndexedNameChangeArgs& e) {
    TypedNameList::OnNameChanged(e);
    renamed_.Raise(this, static_cast<const SubdomainRenameArgs&>(e));
}

void SubdomainCollection::OnNameMoved(const Names::IndexedNameMoveArgs& e) {
    TypedNameList::OnNameMoved(e);
    moved_.Raise(this, static_cast<const SubdomainMoveArgs&>(e));
}

void SubdomainCollection::OnNameAdded(const Names::IndexedNameEventArgs& e) {
    TypedNameList::OnNameAdded(e);
    added_.Raise(this, static_cast<const SubdomainEventArgs&>(e));
}

void SubdomainCollection::OnNameRemoved(const Names::IndexedNameEventArgs& e) {
    TypedNameList::OnNameRemoved(e);
    removed_.Raise(this, static_cast<const SubdomainEventArgs&>(e));
}

void LoggingSubdomainCollection::OnClearing() {
    logging_.Clearing();
    SubdomainCollection::OnClearing();
}

void LoggingSubdomainCollection::OnCleared() {
    SubdomainCollection::OnCleared();
    logging_.Cleared();
}

void LoggingSubdomainCollection::OnNameMoved(const Names::IndexedNameMoveArgs& e) {
    logging_.Moved(e);
    SubdomainCollection::OnNameMoved(e);
}

void LoggingSubdomainCollection::OnNameAdded(const Names::IndexedNameEventArgs& e) {
    logging_.Added(e);
    SubdomainCollection::OnNameAdded(e);
}

void LoggingSubdomainCollection::OnNameRemoved(const Names::IndexedNameEventArgs& e) {
    logging_.Removed(e);
    SubdomainCollection::OnNameRemoved(e);
}

}  // namespace Corvanta::Projects
