#pragma once
// An adapter mirrors one named object of a name tree for the views of one
// adapter server.  Its children mirror the object's subnames: in the name
// list's order, or in ascending name order when the subnames are a name set.
// Every live adapter is registered in its named object's context under its
// server, so finding it is one lookup.
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/NameList.h"
#include "basis/names/NameSet.h"
#include "basis/names/adapters/AdapterEventArgs.h"

namespace Corvanta::Names::Adapters {

class AdapterServer;

// A read-only level of adapters; the list behind it is made on first use.
class AdapterCollection {
public:
    virtual ~AdapterCollection() = default;
    int Count() const noexcept { return list_ ? static_cast<int>(list_->size()) : 0; }
    // Position outside the level: an argument-out-of-range error.
    const AdapterPtr& operator[](int index) const;
    AdapterRange::const_iterator begin() const noexcept { return View().begin(); }
    AdapterRange::const_iterator end() const noexcept { return View().end(); }
    AdapterRange ToVector() const { return View(); }
    // The level itself, without a copy: valid until the level next changes.
    const AdapterRange& Items() const noexcept { return View(); }
    // Whether the list behind the level was made.
    bool HasList() const noexcept { return list_ != nullptr; }

protected:
    AdapterRange& List();
    const AdapterRange& View() const noexcept { return list_ ? *list_ : Dummy(); }
    static const AdapterRange& Dummy();

    std::unique_ptr<AdapterRange> list_;
};

class Adapter : public std::enable_shared_from_this<Adapter> {
public:
    class InternalCollection;
    class InternalList;
    class InternalSet;

    Adapter(AdapterServer& server, INamed& named);
    Adapter(const Adapter&) = delete;
    Adapter& operator=(const Adapter&) = delete;
    virtual ~Adapter();

    INamed* Named() const noexcept { return named_; }
    NameContext& Context() noexcept { return context_; }
    AdapterServer* Server() const noexcept { return server_; }
    const AdapterCollection& Subadapters() const noexcept;
    Adapter* Parent() const noexcept { return parent_; }
    int Index() const noexcept { return index_; }

    // The named object's adapter in that server, or null.
    static Adapter* ToAdapter(const AdapterServer* server, INamed* named);
    static AdapterPtr ToAdapterPtr(const AdapterServer* server, INamed* named);

    // The named object's subnames, or null when it is not a name space.
    virtual INameCollection* GetSubnames() const;

    // Used by the server on its root only.
    void Start();
    void Stop();

    AdapterPtr Create(INamed* named);
    AdapterRange CreateRange(const std::vector<INamed*>& named);
    // The adapters to take out, in descending position.
    AdapterRange SelectRange(const std::vector<INamed*>& named);
    void ReleaseRange(const AdapterRange& range);
    void ActivateRange(const AdapterRange& range);
    void DeactivateRange(const AdapterRange& range);

    void Activate();
    void Deactivate();
    void Release();
    void Register();
    void Unregister();

    // Raises the server's probe; whether the rename is accepted.
    bool OnProbing(Adapter* adapter, const Name& oldName, const Name& newName);

protected:
    // For adapters whose subnames are not their named object's own.
    Adapter(AdapterServer& server, INamed& named, INameCollection* subnames);

private:
    friend class InternalList;
    friend class InternalSet;

    static std::unique_ptr<InternalCollection> CreateCollection(Adapter& owner,
                                                                INameCollection* subnames);
    static void AddToContext(const AdapterServer* server, const AdapterPtr& adapter);
    static void RemoveFromContext(const AdapterServer* server, INamed* named);
    static std::vector<INamed*> NamedOf(const INameCollection& names);
    static AdapterRange Retranslate(const AdapterServer* server, const std::vector<INamed*>& named);

    void SubscribeList(INameList& list);
    void SubscribeSet(INameSet& set);
    void Probe(INamed* item, bool& accepted, const Name& oldName, const Name& newName);
    void Renaming(INamed* item, const Name& oldName, const Name& newName);
    void Renamed(INamed* item, const Name& oldName, const Name& newName);
    void ChildAdded(INamed* item, int index);
    void ChildRemoved(INamed* item);

    INamed* named_;
    NameContext context_;
    AdapterServer* server_;
    std::unique_ptr<InternalCollection> subadapters_;
    Adapter* parent_ = nullptr;
    int index_ = -1;
    std::vector<Base::Subscription> subscriptions_;
    std::vector<Base::Subscription> entrySubscriptions_;
};

// The level of an adapter whose named object has no subnames: every change
// fails with a not-supported error.
class Adapter::InternalCollection : public AdapterCollection {
public:
    explicit InternalCollection(Adapter& owner) : owner_(&owner) {}
    Adapter* Owner() const noexcept { return owner_; }

    virtual int Add(AdapterPtr adapter);
    virtual void AddRange(const AdapterRange& range);
    virtual void Insert(int index, AdapterPtr adapter);
    virtual void ReIndex(Adapter& adapter);
    virtual void ReIndex(int from, int to);
    virtual AdapterPtr Remove(Adapter& adapter);
    virtual const AdapterRange& RemoveRange(const AdapterRange& range);

protected:
    Adapter* owner_;
};

// A level in the order of a name list.
class Adapter::InternalList : public Adapter::InternalCollection {
public:
    using InternalCollection::InternalCollection;
    int Add(AdapterPtr adapter) override;
    void AddRange(const AdapterRange& range) override;
    void Insert(int index, AdapterPtr adapter) override;
    void ReIndex(Adapter& adapter) override;
    void ReIndex(int from, int to) override;
    AdapterPtr Remove(Adapter& adapter) override;
    const AdapterRange& RemoveRange(const AdapterRange& range) override;

protected:
    void Place(Adapter& adapter, int index);
    void Renumber(int from);
};

// A level in ascending name order (the order of names).
class Adapter::InternalSet : public Adapter::InternalList {
public:
    using InternalList::InternalList;
    int Add(AdapterPtr adapter) override;
    void AddRange(const AdapterRange& range) override;
    void ReIndex(Adapter& adapter) override;

    // The insertion position of the adapter's name within positions lo to
    // hi of the sorted level; an equal name goes before the equal one.
    int InsertIndexOf(const Adapter& adapter, int lo, int hi) const;
    bool IsLeft(const Adapter& adapter) const;
    bool IsRight(const Adapter& adapter) const;

    static int Ascendant(const Adapter& a, const Adapter& b);
    static int Descendant(const Adapter& a, const Adapter& b) { return -Ascendant(a, b); }
};

}  // namespace Corvanta::Names::Adapters
