/*
 * Builds small trees of spaces under the root domain of a fresh GraphTest system and checks where
 * a name lands, how a unit prints, what a nested space inherits and which hooks hear of a change.
 * Units are made through two views of a space, the ordinary one and the hidden one, and most
 * checks turn on how the two differ. The later tests set tags on input units by hand and watch a
 * substitute unit answer and announce them. Units, indexes and tags are compared by address, not
 * by content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphFakes.h"
#include "basis/base/Errors.h"

namespace Corvanta::Lang::Computations {
namespace {

using Testing::Expr;
using Testing::GraphTest;

// Keeps the order of the units, so a comparison with the result checks the order of enumeration
// too.
std::vector<std::string> Names(const std::vector<CompUnit*>& units) {
    std::vector<std::string> names;
    for (auto* u : units) names.push_back(u->Name());
    return names;
}

// An index that is nothing but its place in a chain of parents. The parent is not owned and has to
// outlive it.
class FakeIndex final : public CompIndex {
public:
    explicit FakeIndex(const CompIndex* parent) : parent_(parent) {}
    std::int32_t Rank() const override { return 1; }
    const CompIndex* Parent() const override { return parent_; }

private:
    const CompIndex* parent_;
};

// Lets a test choose the index a space reports. The index is held as a plain pointer, so it must
// be declared before the space and die after it.
class IndexedSpace final : public AppendantSpace {
public:
    IndexedSpace(std::shared_ptr<CompSpace> parent, std::string name, const CompIndex* index)
        : AppendantSpace(std::move(parent), std::move(name)), index_(index) {}
    const CompIndex* GetIndex() const override { return index_; }

private:
    const CompIndex* index_;
};

TEST(SpaceTest, SubSpacesForwardOrdinaryNamesToTheirScope) {
    GraphTest g;
    auto root = g.system.RootDomain().SpacePtr();
    auto dep = std::make_shared<DependentSpace>(root, "(integ-1)");
    // An ordinary name passes through the dependent space to the root, which is why the unit
    // prints as "y" without the "(integ-1)" prefix.
    CompUnit* y = dep->Units().Allocate("y");
    EXPECT_EQ(y->Space(), root.get());
    EXPECT_EQ(y->ToString(), "y");
    CompUnit* v = dep->HiddenUnits().Allocate("(value)");
    // Looking a hidden unit up by name through the ordinary view gives null, although enumerating
    // that same view further down does list it.
    EXPECT_EQ(dep->Units().Item("(value)"), nullptr);
    EXPECT_EQ(dep->HiddenUnits().Item("(value)"), v);
    try {
        // Resolve does not return the existing hidden unit here; a SubstituteSpace does. FAIL is
        // reached only if nothing is thrown.
        dep->HiddenUnits().Resolve("(value)");
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Hidden unit (value) cannot be allocated or resolved twice!");
    }
    EXPECT_EQ(Names(dep->Units().ToVector()), (std::vector<std::string>{"(value)", "y"}));
    EXPECT_EQ(dep->Units().Count(), 2);
    EXPECT_TRUE(dep->IsDescendantOf(root.get()));
    // A space does not count as its own descendant.
    EXPECT_FALSE(dep->IsDescendantOf(dep.get()));
}

TEST(SpaceTest, EnumerationGoesFromTheSpaceUpToTheRoot) {
    GraphTest g;
    auto root = g.system.RootDomain().SpacePtr();
    g.Unit("r");
    auto a = std::make_shared<AppendantSpace>(root, "(a)");
    a->HiddenUnits().Allocate("(p)");
    auto b = std::make_shared<AppendantSpace>(a, "(b)");
    b->HiddenUnits().Allocate("(q)");
    // The nearest space comes first, so "r" is last although it was created first.
    EXPECT_EQ(Names(b->Units().ToVector()), (std::vector<std::string>{"(q)", "(p)", "r"}));
    // The full name joins the spaces from below the root down to the unit; the root adds nothing.
    EXPECT_EQ(b->HiddenUnits().Item("(q)")->ToString(), "(a).(b).(q)");
}

TEST(SpaceTest, SubstituteHiddenUnitsResolveToTheExistingUnit) {
    GraphTest g;
    auto sub =
        std::make_shared<SubstituteSpace>(g.system.RootDomain().SpacePtr(), "(index)", false);
    CompUnit* i = sub->HiddenUnits().Resolve("i");
    // The first Resolve creates the unit and later ones return it, while Allocate insists on a new
    // name and throws.
    EXPECT_EQ(sub->HiddenUnits().Resolve("i"), i);
    try {
        sub->HiddenUnits().Allocate("i");
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Unit i cannot be allocated twice!");
    }
    // The encoded name is built from the unit's number, not from its name "i".
    EXPECT_EQ(SubstituteSpace::EncodeName(*i), "(substitute-" + std::to_string(i->Number()) + ")");
    // A proxy over the index space finds its hidden units first.
    g.Unit("i");
    // The root now has its own "i" as well, so the lookup has two candidates and must return the
    // hidden one.
    auto proxy = std::make_shared<UnhiddenSpace>(sub, "(proxy)");
    EXPECT_EQ(proxy->Units().Item("i"), i);
    try {
        proxy->Units().Allocate("i");
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "There is already allocated unit i");
    }
}

TEST(SpaceTest, TransactAttributesAreCreatedOnFirstReference) {
    GraphTest g;
    auto root = g.system.RootDomain().SpacePtr();
    auto block = std::make_shared<TransactSpace>(root, "(advance-block-1)");
    EXPECT_TRUE(block->IsTransactSpace());
    // Item only looks, so the attribute is still absent after this call; Resolve on the next line
    // creates it.
    EXPECT_EQ(block->Units().Item("transact.weight"), nullptr);
    CompUnit* w = block->Units().Resolve("transact.weight");
    EXPECT_EQ(block->Units().Resolve("transact.weight"), w);
    // The attribute is not placed in the block itself but in a nested "(calc)" space, whose
    // caching is 0.
    EXPECT_EQ(w->ToString(), "(advance-block-1).(calc).transact.weight");
    EXPECT_TRUE(w->Expr() != nullptr);
    EXPECT_EQ(w->Space()->Caching(), 0);
    EXPECT_TRUE(w->Space()->IsNestedTransactSubSpace());
    EXPECT_FALSE(block->IsNestedTransactSubSpace());
    try {
        block->Units().Allocate("transact.weight");
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The transact attribute transact.weight cannot be allocated twice");
    }
    try {
        // A prefix with nothing after it is an error even for a plain lookup, which otherwise
        // answers null for an unknown attribute.
        block->Units().Item("transact.");
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(),
                     "The transact attribute transact. must have at least one sub-level name");
    }
    // "that." is an attribute only in a pair space.
    CompUnit* plain = block->Units().Resolve("that.weight");
    EXPECT_EQ(plain->Space(), root.get());
    auto pair = std::make_shared<TransactPairSpace>(root, "(unlink-block-1)");
    // The root already holds a "that.weight" from the step above. The pair space must not pick it
    // up but make a unit of its own.
    CompUnit* that = pair->Units().Resolve("that.weight");
    EXPECT_NE(that, plain);
    EXPECT_EQ(pair->Units().Item("that.weight"), that);
}

TEST(SpaceTest, SettingsAreInheritedAndIndexesMustNest) {
    GraphTest g;
    auto root = g.system.RootDomain().SpacePtr();
    auto delayed = std::make_shared<DelayedSpace>(root, "(d)");
    auto under = std::make_shared<AppendantSpace>(delayed, "(o)");
    // The appendant space sets no timing here, so the 1 comes from the delayed space above it.
    EXPECT_EQ(under->Timing(), 1);
    auto singular = std::make_shared<SingularSpace>(root, "(s)");
    auto delayedUnder = std::make_shared<DelayedSpace>(singular, "(d)");
    // The same kind of space gives another value under a singular parent: 3, not the 1 seen above.
    EXPECT_EQ(delayedUnder->Timing(), 3);
    auto calc = std::make_shared<CalculableSpace>(root, "(c)");
    auto init = std::make_shared<InitSpace>(calc, "x");
    EXPECT_EQ(init->Caching(), 0);
    EXPECT_EQ(init->Timing(), 2);
    FakeIndex outer(nullptr);
    FakeIndex inner(&outer);
    FakeIndex stranger(nullptr);
    auto a = std::make_shared<IndexedSpace>(root, "(a)", &outer);
    auto b = std::make_shared<IndexedSpace>(a, "(b)", &inner);
    EXPECT_EQ(b->Index(), &inner);
    // The index of `a` is `outer`, but `stranger` has no parent and so never leads to it.
    // Construction still succeeds; the nesting is checked in Initialize.
    auto c = std::make_shared<IndexedSpace>(a, "(c)", &stranger);
    EXPECT_THROW(c->Initialize(), ArithmeticException);
    // Creating a unit below a delayed space is enough to count as a delay. Taking its counter from
    // 1 back to 0 ends it.
    CompUnit* u = under->HiddenUnits().Allocate("(u)");
    EXPECT_EQ(g.system.DelayCount(), 1);
    u->SetCounter(1);
    u->SetCounter(0);
    EXPECT_EQ(g.system.DelayCount(), 0);
}

TEST(SpaceTest, NotificationsReachTheSpaceHooksUpToTheRoot) {
    struct Hooked final : SimpleSpace {
        explicit Hooked(std::shared_ptr<CompSpace> parent) : SimpleSpace(std::move(parent)) {}
        std::string Name() const override { return "v"; }
        void OnUnitCreated(CompUnit& u) override { log.push_back("created " + u.Name()); }
        void OnUnitBranched(CompUnit& u) override { log.push_back("branched " + u.Name()); }
        void OnUnitLinkAdded(CompUnit& i, CompUnit& u) override {
            log.push_back("link " + i.Name() + u.Name());
        }
        std::vector<std::string> log;
    };
    GraphTest g;
    auto v = std::make_shared<Hooked>(g.system.RootDomain().SpacePtr());
    auto dep = std::make_shared<DependentSpace>(v, "(integ-2)");
    // The unit belongs to the dependent space, yet the hooks of `v` above it are called, since
    // notifications climb through the parents.
    CompUnit* h = dep->HiddenUnits().Allocate("(value)");
    h->SetRawExpr(Expr());
    CompUnit* x = v->Units().Allocate("x");
    // This logs "link (value)x": the input's name, then the reader's, with no separator.
    x->SetRawExpr(Expr({h}));
    EXPECT_EQ(x->ToString(), "v.x");
    EXPECT_EQ(h->ToString(), "v.(integ-2).(value)");
    EXPECT_EQ(v->log, (std::vector<std::string>{"created (value)", "branched (value)", "created x",
                                                "link (value)x"}));
}

}  // namespace
}  // namespace Corvanta::Lang::Computations

namespace Corvanta::Lang::Computations {
namespace {

// A unit whose tag the test sets and announces.
class TaggedUnit final : public TableUnit {
public:
    TaggedUnit(std::shared_ptr<CompSpace> space, std::string name, UnitTable& table)
        : TableUnit(std::move(space), std::move(name), table, false) {}
    const void* GetTag(const void*) const override { return tag; }
    // The tag is stored before it is announced, so a handler that calls GetTag already sees the
    // new value.
    void Retag(const void* t) {
        tag = t;
        NotifyTag(CompUnitKey::TagChanged, t);
    }
    const void* tag = nullptr;
};

TEST(SpaceTest, SubstituteUnitsTakeTheCommonTagOfTheirInputs) {
    Testing::GraphTest g;
    auto root = g.system.RootDomain().SpacePtr();
    UnitTable table;
    auto* a = CreateUnit<TaggedUnit>(root, "a", table);
    auto* b = CreateUnit<TaggedUnit>(root, "b", table);
    auto sub = std::make_shared<SubstituteSpace>(root, "(index)", false);
    CompUnit* s = sub->HiddenUnits().Allocate("(element)");
    s->SetCounter(1);
    s->SetRawExpr(Testing::Expr({a, b}));
    const int key = 0;
    const int t1 = 1;
    const int t2 = 2;
    EXPECT_EQ(s->GetTag(&key), nullptr);
    std::vector<const void*> announced;
    auto subscription =
        s->TagChanged().Subscribe([&](CompUnit&, const void* t) { announced.push_back(t); });
    a->Retag(&t1);
    // `a` has t1 and `b` has none: an untagged input does not prevent a common tag.
    EXPECT_EQ(s->GetTag(&key), &t1);
    b->Retag(&t1);
    EXPECT_EQ(s->GetTag(&key), &t1);
    b->Retag(&t2);
    // The inputs now carry t1 and t2, so there is no common tag and the answer is null.
    EXPECT_EQ(s->GetTag(&key), nullptr);
    // What is announced is the tag the input reported, not the common one: the third entry is t2
    // although GetTag answers null by then.
    EXPECT_EQ(announced, (std::vector<const void*>{&t1, &t1, &t2}));
    // A unit no longer read is no longer followed.
    s->SetRawExpr(Testing::Expr({a}));
    announced.clear();
    b->Retag(&t1);
    EXPECT_TRUE(announced.empty());
    a->SetCounter(1);
    b->SetCounter(1);
}

TEST(UnitTest, AnnotationsAreKeptByKey) {
    Testing::GraphTest g;
    CompUnit& x = g.Unit("x");
    const int k1 = 0;
    // Both keys hold 0 on purpose. They are told apart by address, so equal values must not make
    // them one key.
    const int k2 = 0;
    EXPECT_EQ(x.FindAnnotation(&k1), nullptr);
    x.SetAnnotation(&k1, std::make_shared<int>(5));
    x.SetAnnotation(&k2, std::make_shared<int>(6));
    ASSERT_NE(x.FindAnnotation(&k1), nullptr);
    // FindAnnotation returns a pointer to the stored shared pointer, hence the two dereferences.
    // The type is erased, so the reader must cast to the type that was stored.
    EXPECT_EQ(*std::static_pointer_cast<const int>(*x.FindAnnotation(&k1)), 5);
    x.RemoveAnnotation(&k1);
    EXPECT_EQ(x.FindAnnotation(&k1), nullptr);
    EXPECT_NE(x.FindAnnotation(&k2), nullptr);
}

}  // namespace
}  // namespace Corvanta::Lang::Computations

namespace Corvanta::Lang::Computations {
namespace {

TEST(SpaceTest, InitialSubstituteUnitsFollowTheirTwinsInputs) {
    Testing::GraphTest g;
    auto root = g.system.RootDomain().SpacePtr();
    UnitTable table;
    auto* a = CreateUnit<TaggedUnit>(root, "a", table);
    a->SetCounter(1);
    a->SetRawExpr(Testing::Expr());
    auto sub = std::make_shared<SubstituteSpace>(root, "(index)", true);
    CompUnit* s = sub->HiddenUnits().Allocate("(element)");
    s->SetCounter(1);
    // The twin is made before the expression is set, so that SetRawExpr below has a twin to pass
    // to GetInitial.
    CompUnit* twin = s->Initial();
    // The twin's expression reads `a`: give the unit an expression whose
    // initial form adds a as an input of the twin.
    struct TwinReads final : CompExpr {
        explicit TwinReads(CompUnit* a) : a(a) {}
        // shared_from_this needs an owner, so the expression must be created with make_shared, as
        // below.
        CompExprPtr GetResolvent(CompUnit&) const override { return shared_from_this(); }
        CompExprPtr GetInitial(CompUnit& t) const override {
            // The input is added as a side effect on the twin alone; the expression returned has
            // no inputs itself.
            t.Inputs().Add(*a);
            return Testing::Expr();
        }
        CompSignal GetSignal() const override {
            return CompSignal(Types::CompType::Double(), CompDimension::Undefined());
        }
        CompUnit* a;
    };
    s->SetRawExpr(std::make_shared<TwinReads>(a));
    EXPECT_EQ(twin->InputCount(), 1);
    const int key = 0;
    const int t1 = 1;
    std::vector<const void*> announced;
    auto subscription =
        s->TagChanged().Subscribe([&](CompUnit&, const void* t) { announced.push_back(t); });
    a->Retag(&t1);
    EXPECT_EQ(announced, std::vector<const void*>{&t1});
    // `s` gets no input from this expression, so the tag can reach it only through the input of
    // its twin.
    EXPECT_EQ(s->GetTag(&key), &t1);
}

}  // namespace
}  // namespace Corvanta::Lang::Computations
