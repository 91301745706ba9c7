/*
 * Writes the sub-models as a numbered section and fills the list from one. The builder makes each
 * sub-model to be read, and the sub-model's own writer and reader handle its element, so the
 * collection adds only the numbering and the check for unique names.
 */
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
        // Count() grows with each sub-model added, so the third one read must have id 3, the
        // number WriteXml gives it.
        subdomain->Reader().ReadXml(reader, static_cast<int>(Count()) + 1);
        const Names::Name& name = subdomain->GetName();
        if (!names.insert(name).second)
            throw Base::XmlException("Repeated subdomain name: " + name.CanonicalText());
        AddUnchecked(std::move(subdomain));
    });
    return true;
}

}  // namespace Corvanta::Projects
