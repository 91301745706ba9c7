#pragma once
// The project's sub-models: an ordered list with unique names, its events
// with the item typed as a sub-model, and the "subdomains" section of the
// project file, in which a sub-model's id is its 1-based position.
#include <memory>

#include "basis/actions/IActionLogger.h"
#include "basis/base/Event.h"
#include "basis/names/NameList.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/project/ListLogging.h"
#include "controls/project/Subdomain.h"
#include "controls/project/SubdomainEvents.h"

namespace Corvanta::Projects {

class SubdomainCollection : public TypedNameList<Subdomain> {
public:
    explicit SubdomainCollection(std::shared_ptr<SubdomainBuilder> builder);

    // Makes the sub-models that the reader and the editable copy add.
    const std::shared_ptr<SubdomainBuilder>& Builder() const noexcept { return builder_; }
    // The sub-model at the position (argument-out-of-range error outside).
    std::shared_ptr<Subdomain> SubdomainAt(int index) const { return ItemAt(index); }

    // Nothing for an empty collection; else the comment " This section
    // defines the subdomains " and "subdomains" with one "subdomain" per
    // sub-model in list order.
    void WriteXml(Xml::XmlWriter& writer) const;
    // False, with nothing changed, when the reader is not at the start of
    // "subdomains".  Else the collection is cleared and filled from the
    // section, and the reader is left inside it.  A wrong id or a repeated
    // name fails with XmlException; the sub-models read before it stay.
    bool ReadXml(Xml::XmlReader& reader);

    Base::Subscription SubdomainAdded(SubdomainEventHandler h) { return ItemAdded(std::move(h)); }
    Base::Subscription SubdomainRemoved(SubdomainEventHandler h) {
        return ItemRemoved(std::move(h));
    }
    Base::Subscription SubdomainMoved(SubdomainMoveHandler h) { return ItemMoved(std::move(h)); }
    Base::Subscription SubdomainRenamed(SubdomainRenameHandler h) {
        return ItemRenamed(std::move(h));
    }

private:
    std::shared_ptr<SubdomainBuilder> builder_;
};

// Logs its additions, removals and moves (before any event is raised), and
// a clear as one group "Clearing the subdomains", while its logger records.
class LoggingSubdomainCollection : public Detail::LoggedList<SubdomainCollection> {
public:
    LoggingSubdomainCollection(std::shared_ptr<SubdomainBuilder> builder,
                               Actions::IActionLogger& logger)
        : LoggedList(logger, "Clearing the subdomains", std::move(builder)) {}
};

}  // namespace Corvanta::Projects
