#pragma once
// A reference to a named item by a name path relative to a fixed name space
// (its root).  While a path is set, a chain of agents watches every name
// space on the way from the root to the target: a rename on the way rewrites
// the path, an item that comes, goes or moves re-resolves the target.
//
// A path of n names means: go up n - 1 levels from the root, then down
// through the n names.  When the walk up reaches the top item early, the
// first name may name that top item itself.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/NameChannels.h"
#include "basis/names/NamePath.h"

namespace Corvanta::Names {

class NameLocation {
public:
    NameLocation(INamed* nameSpace, NamePathPtr path)
        : nameSpace_(nameSpace), path_(std::move(path)) {}
    INamed* NameSpace() const noexcept { return nameSpace_; }
    const NamePathPtr& Path() const noexcept { return path_; }

private:
    INamed* nameSpace_;
    NamePathPtr path_;
};

class NameReference {
public:
    using Handler = std::function<void(void* sender)>;

    explicit NameReference(INamed* root);
    NameReference(const NameReference&) = delete;
    NameReference& operator=(const NameReference&) = delete;
    virtual ~NameReference();

    const NamePathPtr& Path() const noexcept { return path_; }
    // Resolves at once; the target may be announced before this returns.
    void SetPath(NamePathPtr path);
    INamed* Target() const noexcept { return published_; }
    INamed* Root() const noexcept { return root_; }
    NameLocation GetLocation() const { return NameLocation(root_, path_); }

    // Nested: only the outermost pair releases and re-resolves; target
    // changes are not announced while inactive.
    void Inactivate();
    void Reactivate();
    bool IsActive() const noexcept { return activity_ == 0; }

    Base::Subscription PathAssigning(Handler h) { return pathAssigning_.Subscribe(std::move(h)); }
    Base::Subscription PathAssigned(Handler h) { return pathAssigned_.Subscribe(std::move(h)); }
    Base::Subscription PathChanging(Handler h) { return pathChanging_.Subscribe(std::move(h)); }
    Base::Subscription PathChanged(Handler h) { return pathChanged_.Subscribe(std::move(h)); }
    Base::Subscription TargetChanging(Handler h) { return targetChanging_.Subscribe(std::move(h)); }
    Base::Subscription TargetChanged(Handler h) { return targetChanged_.Subscribe(std::move(h)); }

    class NameAgent;
    class DirectAgent;
    class ReverseAgent;
    class TargetAgent;

protected:
    virtual void OnPathAssigning() { pathAssigning_.Raise(this); }
    virtual void OnPathAssigned() { pathAssigned_.Raise(this); }
    virtual void OnPathChanging() { pathChanging_.Raise(this); }
    virtual void OnPathChanged() { pathChanged_.Raise(this); }
    virtual void OnTargetChanging() { targetChanging_.Raise(this); }
    virtual void OnTargetChanged() { targetChanged_.Raise(this); }
    // Called around a rename elsewhere that is about to make the reference
    // resolve (not around an addition): before it, and after it with the
    // item whose rename has just completed.
    virtual void SimulateReactivation() {}
    virtual void SimulateInactivation(INamed* item) { (void)item; }

private:
    friend class NameAgent;
    friend class DirectAgent;
    friend class ReverseAgent;
    friend class TargetAgent;

    void AnnouncePath();
    void AnnounceTarget();
    void BuildChain(std::size_t count);
    NameAgent* AgentAt(int position) const;
    void DeactivateChain();

    Base::Event<void*> pathAssigning_, pathAssigned_, pathChanging_, pathChanged_, targetChanging_,
        targetChanged_;
    INamed* root_;
    INamed* target_ = nullptr;
    INamed* published_ = nullptr;
    std::vector<std::unique_ptr<NameAgent>> agents_;
    std::vector<std::optional<Name>> names_;
    NamePathPtr path_;
    int activity_ = 0;
    int level_ = 0;
};

// The common base of the agents: the reference, the agent's position in the
// chain and the level (the index into the path's names that it deals with).
class NameReference::NameAgent : public INameChangeAgent {
public:
    NameAgent(NameReference& reference, int position, int level)
        : reference_(&reference), position_(position), level_(level) {}
    virtual void Activate(INamed* item) = 0;
    virtual void Deactivate() = 0;
    int Position() const noexcept { return position_; }
    int Level() const noexcept { return level_; }
    // The item that the agent watches, or null.
    virtual INamed* Item() const noexcept = 0;

protected:
    NameAgent* Next(int step = 1) const { return reference_->AgentAt(position_ + step); }
    NameAgent* Previous() const { return reference_->AgentAt(position_ - 1); }
    const std::optional<Name>& ExpectedName() const {
        return reference_->names_[static_cast<std::size_t>(level_)];
    }
    bool IsExpected(const Name& name) const {
        const auto& e = ExpectedName();
        return e && *e == name;
    }

    NameReference* reference_;
    int position_;
    int level_;
};

// Walks down: looks up names[level] in the space it is given and waits on
// the space's collection while the name is missing.
class NameReference::DirectAgent final : public NameReference::NameAgent {
public:
    enum State { Inactive = 0, Found = 1, Waiting = 2, Renaming = 3 };
    using NameAgent::NameAgent;
    void Activate(INamed* item) override;
    void Deactivate() override;
    INamed* Item() const noexcept override { return spaceNamed_; }
    int GetState() const noexcept { return state_; }

private:
    void RegisterOn(INameCollection* names);
    void Unregister();
    void Take(INamed* item);
    void Added(INamed* item);
    void Changing(INamed* item, const Name& newName);
    void Changed(INamed* item);

    INameSpace* space_ = nullptr;
    INamed* spaceNamed_ = nullptr;
    INameSpace* spaceParent_ = nullptr;
    int state_ = Inactive;
    int renames_ = 0;
    Base::Subscription spaceRenamed_, spaceMoved_;
    std::vector<Base::Subscription> collection_;
};

// Walks up from the root one level.
class NameReference::ReverseAgent final : public NameReference::NameAgent {
public:
    enum State { Inactive = 0, Passed = 1, AtTop = 2, Moving = 3, Renaming = 4 };
    using NameAgent::NameAgent;
    void Activate(INamed* item) override;
    void Deactivate() override;
    INamed* Item() const noexcept override { return item_; }
    int GetState() const noexcept { return state_; }

private:
    void Start();
    void Stop(int state);

    INamed* item_ = nullptr;
    INameSpace* parent_ = nullptr;
    int state_ = Inactive;
    Base::Subscription changing_, changed_, moved_;
};

// Watches the target itself.
class NameReference::TargetAgent final : public NameReference::NameAgent {
public:
    using NameAgent::NameAgent;
    void Activate(INamed* item) override;
    void Deactivate() override;
    INamed* Item() const noexcept override { return item_; }

private:
    INamed* item_ = nullptr;
    INameSpace* parent_ = nullptr;
    Base::Subscription changed_, moved_;
};

}  // namespace Corvanta::Names
