#pragma once
// A sub-model: a named part of the model, that is a name partition over the
// project's name space saying which model names belong to it.  A sub-model
// is made by a builder with the empty name, named, then added to the
// project's collection, which binds it to the project; it is deactivated
// before it is removed.  The partition refers to the project's names, so a
// sub-model must not outlive them: an undo history that holds sub-models is
// cleared (or goes) before the project's name tree does.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "basis/actions/IActionLogger.h"
#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/NameItem.h"
#include "basis/names/NamePartition.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "controls/project/SubdomainEvents.h"

namespace Corvanta::Projects {

class Subdomain;

// The "subdomain" element of one sub-model.
class SubdomainWriter {
public:
    explicit SubdomainWriter(Subdomain& subdomain) : subdomain_(&subdomain) {}
    // "subdomain" with "id", "text-id" and "text", then its "partition".
    void WriteXml(Xml::XmlWriter& writer, int id) const;

private:
    Subdomain* subdomain_;
};

class SubdomainReader {
public:
    explicit SubdomainReader(Subdomain& subdomain) : subdomain_(&subdomain) {}
    // Reads the "subdomain" element the reader stands on into the sub-model
    // and leaves the reader inside it (on its end tag, or on the element when
    // it is empty).  An "id" other than the exact decimal text of expectedId
    // fails with XmlException (invalidSubdomainId); a missing or empty "text"
    // names the sub-model "Domain " and the id.
    void ReadXml(Xml::XmlReader& reader, int expectedId);

    // The message of a wrong id, in the user-interface language.
    static std::string InvalidSubdomainIdText(std::string_view id);

private:
    Subdomain* subdomain_;
};

class Subdomain : public Names::NameItem, public virtual Names::INameDomain {
public:
    using ProjectHandler = std::function<void(void* sender, const SubdomainEventArgs&)>;

    // The partition is the sub-model's for its whole life.
    explicit Subdomain(std::unique_ptr<Names::NamePartition> partition);
    ~Subdomain() override;

    Names::NamePartition& Partition() const override { return *partition_; }

    // A sub-model belongs to no name space of its own.
    Names::INameSpace* NameSpace() const override { return nullptr; }
    Base::Subscription NameSpaceChanged(Names::NameEventHandler) override { return {}; }

    // Deactivates the partition's root name between the deactivation hooks
    // (the closing hook runs also when the deactivation fails).
    void Deactivate();

    // The project that holds the sub-model, or null.
    Names::INameSpace* Project() const noexcept { return project_; }
    // Set by the project's collection when it takes or gives up the
    // sub-model, between the two project hooks below.
    void SetProject(Names::INameSpace* project, const SubdomainEventArgs& e);
    // InvalidOperationException when the sub-model has a project and its
    // partition's root is activated; else raises ProjectChanging.
    void OnProjectChanging(const SubdomainEventArgs& e);
    // InvalidOperationException when the new project is set and is not the
    // name space of the partition; else raises ProjectChanged.
    void OnProjectChanged(const SubdomainEventArgs& e);
    Base::Subscription ProjectChanging(ProjectHandler h) {
        return projectChanging_.Subscribe(std::move(h));
    }
    Base::Subscription ProjectChanged(ProjectHandler h) {
        return projectChanged_.Subscribe(std::move(h));
    }

    // Made on first use and kept.
    SubdomainWriter& Writer();
    SubdomainReader& Reader();

    // Only flags the sub-model: the partition is left as it is.
    void Dispose() noexcept { disposed_ = true; }
    bool IsDisposed() const noexcept { return disposed_; }

protected:
    virtual void OnDeactivating() {}
    virtual void OnDeactivated() {}

private:
    std::unique_ptr<Names::NamePartition> partition_;
    Names::INameSpace* project_ = nullptr;
    Base::Event<void*, const SubdomainEventArgs&> projectChanging_, projectChanged_;
    std::unique_ptr<SubdomainWriter> writer_;
    std::unique_ptr<SubdomainReader> reader_;
    bool disposed_ = false;
};

// A sub-model whose renames and deactivations are undoable; its partition
// is a logging partition over the same logger.
class LoggingSubdomain : public Subdomain {
public:
    LoggingSubdomain(Actions::IActionLogger& logger, std::unique_ptr<Names::NamePartition> partition)
        : Subdomain(std::move(partition)), logger_(&logger) {}
    Actions::IActionLogger& Logger() const noexcept { return *logger_; }

protected:
    // The rename: the changing event, then the old name is logged; the new
    // name is logged before the changed event; the logger merges the two.
    void OnNameChanging(const Names::NameChangeArgs& e) override;
    void OnNameChanged(const Names::NameChangeArgs& e) override;
    // A deactivation is one group, "Deactivating the sub-domain".
    void OnDeactivating() override;
    void OnDeactivated() override;

private:
    Actions::IActionLogger* logger_;
    // The group opened by the deactivation under way, closed whatever the
    // logger's state at its end.
    bool groupOpen_ = false;
};

// Makes the sub-models of one project: each with the empty name and a new
// partition over the project's name space.
class SubdomainBuilder {
public:
    explicit SubdomainBuilder(Names::INameSpace& project) : project_(&project) {}
    virtual ~SubdomainBuilder() = default;
    Names::INameSpace& Project() const noexcept { return *project_; }
    virtual std::shared_ptr<Subdomain> CreateSubdomain();

private:
    Names::INameSpace* project_;
};

// Makes logging sub-models with logging partitions, both over the logger.
class LoggingSubdomainBuilder : public SubdomainBuilder {
public:
    LoggingSubdomainBuilder(Names::INameSpace& project, Actions::IActionLogger& logger)
        : SubdomainBuilder(project), logger_(&logger) {}
    Actions::IActionLogger& Logger() const noexcept { return *logger_; }
    std::shared_ptr<Subdomain> CreateSubdomain() override;

private:
    Actions::IActionLogger* logger_;
};

}  // namespace Corvanta::Projects
