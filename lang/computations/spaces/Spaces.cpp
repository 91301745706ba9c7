#include "lang/computations/spaces/Spaces.h"

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompSystem.h"

namespace Corvanta::Lang::Computations {

namespace {
class TableEnumerator final : public CompUnitEnumerator {
public:
    using Map = std::map<std::string, CompUnit*, std::less<>>;
    explicit TableEnumerator(const Map& map) : map_(map), it_(map.end()) {}
    bool MoveNext() override {
        if (!started_) {
            started_ = true;
            it_ = map_.begin();
        } else if (it_ != map_.end()) {
            ++it_;
        }
        return it_ != map_.end();
    }
    CompUnit* Current() const override {
        if (!started_ || it_ == map_.end()) throw Base::InvalidOperationException();
        return it_->second;
    }

private:
    const Map& map_;
    Map::const_iterator it_;
    bool started_ = false;
};

// Two enumerators one after the other.
class ChainEnumerator final : public CompUnitEnumerator {
public:
    ChainEnumerator(std::unique_ptr<CompUnitEnumerator> a, std::unique_ptr<CompUnitEnumerator> b)
        : a_(std::move(a)), b_(std::move(b)) {}
    bool MoveNext() override {
        if (a_) {
            if (a_->MoveNext()) return true;
            a_.reset();
        }
        return b_ && b_->MoveNext();
    }
    CompUnit* Current() const override { return a_ ? a_->Current() : b_->Current(); }

private:
    std::unique_ptr<CompUnitEnumerator> a_;
    std::unique_ptr<CompUnitEnumerator> b_;
};

std::int32_t ParentCount(const CompSpace& space) {
    CompSpace* parent = space.Parent();
    return parent ? parent->Units().Count() : 0;
}
}  // namespace

CompSpace* SubSpaceScope(const std::shared_ptr<CompSpace>& parent, CompSpace* scope) {
    if (scope) return scope;
    if (!parent) throw Base::ArgumentNullException();
    return parent->Scope();
}

CompUnit* UnitTable::Find(std::string_view name) const {
    auto it = units_.find(name);
    return it == units_.end() ? nullptr : it->second;
}

void UnitTable::Insert(const std::string& name, CompUnit& unit) {
    if (!units_.emplace(name, &unit).second)
        throw Base::InvalidOperationException("An item with the same key has already been added.");
}

void UnitTable::Erase(const std::string& name) noexcept {
    units_.erase(name);
}

std::unique_ptr<CompUnitEnumerator> UnitTable::Enumerate() const {
    return std::make_unique<TableEnumerator>(units_);
}

TableUnit::TableUnit(std::shared_ptr<CompSpace> space, std::string name, UnitTable& table,
                     bool defaultPartial)
    : CompSpace::Unit(std::move(space), std::move(name)),
      table_(&table),
      defaultPartial_(defaultPartial) {}

void TableUnit::Create() {
    table_->Insert(Name(), *this);
    try {
        DomainUnit::Create();
    } catch (...) {
        if (!IsCreated()) table_->Erase(Name());
        throw;
    }
}

void TableUnit::Remove() {
    if (!IsUtilized()) throw Base::InvalidOperationException();
    table_->Erase(Name());
    DomainUnit::Remove();
}

CompExprPtr TableUnit::GetPartialExpr(bool activated) const {
    if (!defaultPartial_) return CompUnit::GetPartialExpr(activated);
    return GetDefaultExpr(activated);
}

// ---- simple space ------------------------------------------------------------------

SimpleSpace::SimpleSpace(CompDomain& domain) : CompSpace(domain), map_(*this) {}
SimpleSpace::SimpleSpace(std::shared_ptr<CompSpace> parent)
    : CompSpace(std::move(parent)), map_(*this) {}

std::int32_t SimpleSpace::UnitMap::Count() const {
    return space_.table_.Count() + ParentCount(space_);
}

CompUnit* SimpleSpace::UnitMap::Item(std::string_view name) const {
    if (CompUnit* u = space_.table_.Find(name)) return u;
    CompSpace* parent = space_.Parent();
    return parent ? parent->Units().Item(name) : nullptr;
}

CompUnit* SimpleSpace::UnitMap::Resolve(std::string_view name) {
    if (CompUnit* u = Item(name)) return u;
    return Allocate(name);
}

CompUnit* SimpleSpace::UnitMap::Allocate(std::string_view name) {
    if (space_.table_.Find(name))
        throw Base::InvalidOperationException("Unit " + std::string(name) +
                                              " cannot be allocated twice!");
    return CreateUnit<SimpleSpace::Unit>(space_.shared_from_this(), std::string(name),
                                         space_.table_);
}

std::unique_ptr<CompUnitEnumerator> SimpleSpace::UnitMap::GetSubEnumerator() const {
    return space_.table_.Empty() ? nullptr : space_.table_.Enumerate();
}

// ---- appendant spaces --------------------------------------------------------------

AppendantSpace::AppendantSpace(std::shared_ptr<CompSpace> parent, std::string name,
                               CompSpace* scope)
    : CompSubSpace(parent, SubSpaceScope(parent, scope)),
      name_(std::move(name)),
      units_(*this),
      hidden_(*this) {}

std::int32_t AppendantSpace::UnitMap::Count() const {
    return space_.table_.Count() + ParentCount(space_);
}
CompUnit* AppendantSpace::UnitMap::Item(std::string_view name) const {
    return space_.Scope()->Units().Item(name);
}
CompUnit* AppendantSpace::UnitMap::Resolve(std::string_view name) {
    return space_.Scope()->Units().Resolve(name);
}
CompUnit* AppendantSpace::UnitMap::Allocate(std::string_view name) {
    return space_.Scope()->Units().Allocate(name);
}
std::unique_ptr<CompUnitEnumerator> AppendantSpace::UnitMap::GetSubEnumerator() const {
    return space_.table_.Empty() ? nullptr : space_.table_.Enumerate();
}

CompUnit* AppendantSpace::HiddenUnitMap::Allocate(std::string_view name) {
    if (space_.table_.Find(name))
        throw Base::InvalidOperationException("Hidden unit " + std::string(name) +
                                              " cannot be allocated or resolved twice!");
    return CreateUnit<AppendantSpace::HiddenUnit>(space_.shared_from_this(), std::string(name),
                                                  space_.table_);
}

std::unique_ptr<CompUnitEnumerator> AppendantSpace::HiddenUnitMap::GetSubEnumerator() const {
    return space_.table_.Empty() ? nullptr : space_.table_.Enumerate();
}

std::int32_t InitSpace::GetCaching() const {
    return Parent()->Caching();
}
bool InitSpace::IsTransactSpace() const {
    return Parent()->IsTransactSpace();
}

// ---- substitute space ----------------------------------------------------------------

SubstituteSpace::SubstituteSpace(std::shared_ptr<CompSpace> parent, std::string name, bool initial,
                                 CompSpace* scope)
    : CompSubSpace(parent, SubSpaceScope(parent, scope)),
      name_(std::move(name)),
      initial_(initial),
      units_(*this),
      hidden_(*this) {}

std::string SubstituteSpace::EncodeName(const CompUnit& unit) {
    return "(substitute-" + Base::FormatInt(unit.Number()) + ")";
}

std::int32_t SubstituteSpace::ScopeMap::Count() const {
    return space_.table_.Count() + ParentCount(space_);
}
CompUnit* SubstituteSpace::ScopeMap::Item(std::string_view name) const {
    return space_.Scope()->Units().Item(name);
}
CompUnit* SubstituteSpace::ScopeMap::Resolve(std::string_view name) {
    return space_.Scope()->Units().Resolve(name);
}
CompUnit* SubstituteSpace::ScopeMap::Allocate(std::string_view name) {
    return space_.Scope()->Units().Allocate(name);
}
std::unique_ptr<CompUnitEnumerator> SubstituteSpace::ScopeMap::GetSubEnumerator() const {
    return space_.table_.Empty() ? nullptr : space_.table_.Enumerate();
}

CompUnit* SubstituteSpace::HiddenUnitMap::Resolve(std::string_view name) {
    if (CompUnit* u = space_.table_.Find(name)) return u;
    return Allocate(name);
}

CompUnit* SubstituteSpace::HiddenUnitMap::Allocate(std::string_view name) {
    if (space_.table_.Find(name))
        throw Base::InvalidOperationException("Unit " + std::string(name) +
                                              " cannot be allocated twice!");
    return CreateUnit<SubstituteSpace::HiddenUnit>(space_.shared_from_this(), std::string(name),
                                                   space_.table_, space_.initial_);
}

std::unique_ptr<CompUnitEnumerator> SubstituteSpace::HiddenUnitMap::GetSubEnumerator() const {
    return space_.table_.Empty() ? nullptr : space_.table_.Enumerate();
}

namespace {
bool InIndexSpace(const CompUnit& u) {
    const CompSpace* s = u.Space();
    return s && s->IsIndexSpace();
}
}  // namespace

const void* SubstituteSpace::HiddenUnit::GetTag(const void* key) const {
    const CompUnit* chosen = initial_ ? InitialOrNull() : this;
    if (!chosen) return nullptr;
    const void* tag = nullptr;
    auto e = const_cast<CompUnit*>(chosen)->Inputs().GetEnumerator();
    while (e->MoveNext()) {
        const CompUnit* input = e->Current();
        const CompUnit* owner = input->InitialOwner();
        if (InIndexSpace(*input) || (owner && InIndexSpace(*owner))) continue;
        const void* t = input->GetTag(key);
        if (!t) continue;
        if (!tag) {
            tag = t;
        } else if (t != tag) {
            return nullptr;
        }
    }
    return tag;
}

void SubstituteSpace::HiddenUnit::Watch(CompUnit& input) {
    watched_.emplace_back(&input, input.TagChanged().Subscribe([this](CompUnit&, const void* tag) {
        NotifyTag(CompUnitKey::TagChanged, tag);
    }));
}

void SubstituteSpace::HiddenUnit::Unwatch(CompUnit& input) {
    std::erase_if(watched_, [&input](const auto& w) { return w.first == &input; });
}

void SubstituteSpace::HiddenUnit::OnNotification(const UnitNotice& n) {
    TableUnit::OnNotification(n);
    if (!initial_) {
        // Follows its own inputs.
        if (n.second != this || !n.first) return;
        if (n.key == CompUnitKey::InputAdded) Watch(*n.first);
        if (n.key == CompUnitKey::InputRemoved) Unwatch(*n.first);
        return;
    }
    // Follows the inputs of its twin, from the twin's creation on (the twin
    // is added as this unit's child when it is made).
    if (n.key != CompUnitKey::ChildAdded || n.first != this || !n.second ||
        n.second != InitialOrNull())
        return;
    CompUnit& twin = *n.second;
    twin.AddHandler(CompUnitKey::InputAdded,
                    CompUnitLinker([this, &twin](CompObject&, CompUnit& input, CompUnit& unit) {
                        if (&unit == &twin) Watch(input);
                    }));
    twin.AddHandler(CompUnitKey::InputRemoved,
                    CompUnitLinker([this, &twin](CompObject&, CompUnit& input, CompUnit& unit) {
                        if (&unit == &twin) Unwatch(input);
                    }));
}

// ---- transact spaces ------------------------------------------------------------------

TransactSpace::TransactSpace(std::shared_ptr<CompSpace> parent, std::string name, CompSpace* scope)
    : CompSubSpace(parent, SubSpaceScope(parent, scope)),
      name_(std::move(name)),
      units_(*this),
      hidden_(*this) {}

int TransactSpace::AttributeKind(std::string_view name) const {
    int kind = 0;
    if (name.substr(0, 9) == "transact.") {
        kind = 1;
    } else if (IsPairSpace() && name.substr(0, 5) == "that.") {
        kind = 2;
    }
    if (kind != 0 && name.size() == name.find('.') + 1)
        throw Base::InvalidOperationException("The transact attribute " + std::string(name) +
                                              " must have at least one sub-level name");
    return kind;
}

CompUnit* TransactSpace::AllocateAttribute(std::string_view name, int kind) {
    if (attributeTable_.Find(name))
        throw Base::InvalidOperationException("The transact attribute " + std::string(name) +
                                              " cannot be allocated twice");
    auto calc = std::make_shared<CalculableSpace>(shared_from_this(), "(calc)", Scope());
    CompUnit* unit = CreateUnit<TransactSpace::Unit>(calc, std::string(name), attributeTable_);
    if (const CompExprFactory* f = System() ? System()->Factory() : nullptr) {
        const std::string_view path = name.substr(name.find('.') + 1);
        unit->SetRawExpr(f->MakeTransactAttributeExpr(path, kind == 2));
    }
    return unit;
}

std::int32_t TransactSpace::UnitMap::Count() const {
    return space_.attributeTable_.Count() + space_.hiddenTable_.Count() + ParentCount(space_);
}

CompUnit* TransactSpace::UnitMap::Item(std::string_view name) const {
    if (space_.AttributeKind(name) != 0) return space_.attributeTable_.Find(name);
    return space_.Scope()->Units().Item(name);
}

CompUnit* TransactSpace::UnitMap::Resolve(std::string_view name) {
    const int kind = space_.AttributeKind(name);
    if (kind == 0) return space_.Scope()->Units().Resolve(name);
    if (CompUnit* u = space_.attributeTable_.Find(name)) return u;
    return space_.AllocateAttribute(name, kind);
}

CompUnit* TransactSpace::UnitMap::Allocate(std::string_view name) {
    const int kind = space_.AttributeKind(name);
    if (kind == 0) return space_.Scope()->Units().Allocate(name);
    return space_.AllocateAttribute(name, kind);
}

std::unique_ptr<CompUnitEnumerator> TransactSpace::UnitMap::GetSubEnumerator() const {
    const bool a = !space_.attributeTable_.Empty();
    const bool h = !space_.hiddenTable_.Empty();
    if (!a && !h) return nullptr;
    return std::make_unique<ChainEnumerator>(a ? space_.attributeTable_.Enumerate() : nullptr,
                                             h ? space_.hiddenTable_.Enumerate() : nullptr);
}

CompUnit* TransactSpace::HiddenUnitMap::Allocate(std::string_view name) {
    if (space_.hiddenTable_.Find(name))
        throw Base::InvalidOperationException("Hidden unit " + std::string(name) +
                                              " cannot be allocated or resolved twice!");
    return CreateUnit<TransactSpace::HiddenUnit>(space_.shared_from_this(), std::string(name),
                                                 space_.hiddenTable_);
}

std::unique_ptr<CompUnitEnumerator> TransactSpace::HiddenUnitMap::GetSubEnumerator() const {
    return space_.hiddenTable_.Empty() ? nullptr : space_.hiddenTable_.Enumerate();
}

// ---- unhidden space ----------------------------------------------------------------------

UnhiddenSpace::UnhiddenSpace(std::shared_ptr<CompSubSpace> wrapped, std::string name)
    : CompSpace(wrapped), wrapped_(*wrapped), name_(std::move(name)), map_(*this) {}

std::int32_t UnhiddenSpace::UnitMap::Count() const {
    return space_.wrapped_.Units().Count();
}

CompUnit* UnhiddenSpace::UnitMap::Item(std::string_view name) const {
    if (CompUnit* u = space_.wrapped_.HiddenUnits().Item(name)) return u;
    return space_.wrapped_.Units().Item(name);
}

CompUnit* UnhiddenSpace::UnitMap::Resolve(std::string_view name) {
    if (CompUnit* u = space_.wrapped_.HiddenUnits().Item(name)) return u;
    return space_.wrapped_.Units().Resolve(name);
}

CompUnit* UnhiddenSpace::UnitMap::Allocate(std::string_view name) {
    if (space_.wrapped_.HiddenUnits().Item(name))
        throw Base::InvalidOperationException("There is already allocated unit " +
                                              std::string(name));
    return space_.wrapped_.Units().Allocate(name);
}

}  // namespace Corvanta::Lang::Computations
