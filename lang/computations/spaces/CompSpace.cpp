#include "lang/computations/spaces/CompSpace.h"

#include <vector>

#include "basis/base/NumberText.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/spaces/Spaces.h"

namespace Corvanta::Lang::Computations {

std::unique_ptr<CompUnitEnumerator> CompUnitMap::GetEnumerator() const {
    return std::make_unique<CompSpace::UnitEnumerator>(Owner());
}

CompSpace::CompSpace(CompDomain& domain)
    : domain_(&domain), system_(&domain.System()), scope_(nullptr) {}

CompSpace::CompSpace(std::shared_ptr<CompSpace> parent, CompSpace* scope)
    : domain_(parent ? parent->domain_ : nullptr),
      system_(parent ? parent->system_ : nullptr),
      parent_(std::move(parent)),
      scope_(scope) {
    if (!parent_) throw Base::ArgumentNullException();
}

void CompSpace::Initialize() {
    // The ancestors first, from the top down, without recursion.
    std::vector<CompSpace*> chain;
    for (CompSpace* s = this; s && !s->initialized_; s = s->parent_.get()) chain.push_back(s);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        CompSpace& s = **it;
        s.caching_ = s.GetCaching();
        if (s.parent_) {
            s.timing_ = std::max(s.parent_->timing_, s.GetTiming());
            s.index_ = AggregateIndex(s.parent_->index_, s.GetIndex());
        } else {
            s.timing_ = s.GetTiming();
            s.index_ = s.GetIndex();
        }
        s.initialized_ = true;
    }
}

const CompIndex* CompSpace::AggregateIndex(const CompIndex* outer, const CompIndex* inner) {
    if (!outer) return inner;
    if (!inner) return outer;
    if (outer == inner) return inner;
    if (inner->Parent() == outer) return inner;
    throw ArithmeticException();
}

bool CompSpace::IsDescendantOf(const CompSpace* space) const noexcept {
    for (const CompSpace* s = parent_.get(); s; s = s->parent_.get())
        if (s == space) return true;
    return false;
}

bool CompSpace::IsNestedTransactSubSpace() const {
    if (IsTransactSpace()) return false;
    for (const CompSpace* s = parent_.get(); s; s = s->parent_.get())
        if (s->IsTransactSpace()) return true;
    return false;
}

std::shared_ptr<PartialSpace> CompSpace::GetPartial(CompUnit& unit, CompDomain& domain) {
    auto root = domain.SpacePtr();
    return std::make_shared<PartialSpace>(root, "(partial-" + Base::FormatInt(unit.Number()) + ")",
                                          root->Scope());
}

std::string CompSpace::ToString() const {
    std::string text;
    AppendText(text);
    return text;
}

void CompSpace::AppendText(std::string& text) const {
    if (!parent_) {
        if (domain_) text += domain_->ToString();
        return;
    }
    parent_->AppendText(text);
    if (!text.empty()) text += '.';
    AppendName(text);
}

void CompSpace::CallNameChanging() {
    domain_->SpaceNameChanging.Raise(*domain_, *this);
    system_->SpaceNameChanging.Raise(*system_, *this);
}

void CompSpace::CallNameChanged() {
    domain_->SpaceNameChanged.Raise(*domain_, *this);
    system_->SpaceNameChanged.Raise(*system_, *this);
}

void CompSpace::CallOperationStarted() {
    domain_->SpaceOperationStarted.Raise(*domain_, *this, nullptr);
    system_->StartOperation();
    // A start that a handler refuses is no start: the depth goes down again,
    // as no completion will follow.
    try {
        system_->SpaceOperationStarted.Raise(*system_, *this, nullptr);
    } catch (...) {
        system_->ResumeOperation();
        throw;
    }
}

void CompSpace::CallOperationCreated(const std::shared_ptr<CompOperation>& operation) {
    domain_->SpaceOperationCreated.Raise(*domain_, *this, operation.get());
    system_->SpaceOperationCreated.Raise(*system_, *this, operation.get());
    system_->CreateOperation(operation);
}

void CompSpace::CallOperationCompleted() {
    // The depth goes down whatever a handler throws: left raised, it would
    // hold every later operation back for good.
    try {
        domain_->SpaceOperationCompleted.Raise(*domain_, *this, nullptr);
        system_->SpaceOperationCompleted.Raise(*system_, *this, nullptr);
    } catch (...) {
        system_->ResumeOperation();
        throw;
    }
    system_->ResumeOperation();
}

CompSpace* ResultSpaces::Find(CompSpace* space) {
    for (CompSpace* s = space; s; s = s->Parent())
        if (dynamic_cast<IResultSpace*>(s)) return s;
    return nullptr;
}

// ---- unit enumerator -------------------------------------------------------------------

CompSpace::UnitEnumerator::UnitEnumerator(const CompSpace& space) : space_(&space) {}

bool CompSpace::UnitEnumerator::MoveNext() {
    for (;;) {
        if (!space_) return false;
        if (!started_) {
            started_ = true;
            sub_ = const_cast<CompSpace*>(space_)->Units().GetSubEnumerator();
        }
        if (sub_ && sub_->MoveNext()) return true;
        space_ = space_->Parent();
        started_ = false;
        sub_.reset();
    }
}

CompUnit* CompSpace::UnitEnumerator::Current() const {
    if (!sub_) throw Base::InvalidOperationException();
    return sub_->Current();
}

// ---- unit of a space: the fan-out --------------------------------------------------------

CompSpace::Unit::Unit(std::shared_ptr<CompSpace> space, std::string name)
    : DomainUnit(std::move(space)), name_(std::move(name)) {}

std::string CompSpace::Unit::ToStringBuilder() const {
    const CompSpace* space = Space();
    if (!space) return "(removed)";
    std::string text;
    space->AppendText(text);
    if (!text.empty()) text += '.';
    text += name_;
    return text;
}

void CompSpace::Unit::Rename(std::string name) {
    if (name == name_) return;
    Notify(CompUnitKey::NameChanging);
    name_ = std::move(name);
    Notify(CompUnitKey::NameChanged);
}

void CompSpace::Unit::OnNotification(const UnitNotice& n) {
    // (1) the unit's own listeners
    switch (n.key) {
        case CompUnitKey::Removed:
            RaiseRemovedEvent();
            break;
        case CompUnitKey::TagChanged:
            RaiseTagChangedEvent(n.tag);
            break;
        default:
            if (n.first && n.second) {
                CompUnitChannel::Invoke(Handlers(), n.key, *this, *n.first, *n.second);
            } else {
                CompUnitChannel::Invoke(Handlers(), n.key, *this, *this);
            }
            break;
    }
    // (2) the system, (3) the domain
    if (CompSystem* system = System()) system->ReceiveUnitNotice(n);
    if (CompDomain* domain = Domain()) domain->ReceiveUnitNotice(n);
    // (4) the space and every ancestor
    for (CompSpace* s = Space(); s; s = s->Parent()) {
        switch (n.key) {
            case CompUnitKey::Created:
                s->OnUnitCreated(*this);
                break;
            case CompUnitKey::Removed:
                s->OnUnitRemoved(*this);
                break;
            case CompUnitKey::SignalChanged:
                s->OnUnitSignalChanged(*this);
                break;
            case CompUnitKey::Traced:
                s->OnUnitTraced(*this);
                break;
            case CompUnitKey::Untraced:
                s->OnUnitUntraced(*this);
                break;
            case CompUnitKey::Branched:
                s->OnUnitBranched(*this);
                break;
            case CompUnitKey::Unbranched:
                s->OnUnitUnbranched(*this);
                break;
            case CompUnitKey::InputAdded:
                s->OnUnitLinkAdded(*n.first, *n.second);
                break;
            case CompUnitKey::InputRemoved:
                s->OnUnitLinkRemoved(*n.first, *n.second);
                break;
            default:
                return;
        }
    }
}

}  // namespace Corvanta::Lang::Computations
