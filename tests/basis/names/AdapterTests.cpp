/*
 * Builds small trees of named items and checks that an AdapterServer mirrors them as adapters.
 * Activating the server creates the adapters from its entry downwards; from then on changes made
 * to the items reach the adapters as events, until deactivation takes them away. ServerLog and
 * RecordingNavigator turn events and hooks into strings, so the tests compare whole sequences and
 * not just results. An AdapterNavigator attaches to one server at a time and walks its adapters
 * when that server comes up, goes down or is swapped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestTree.h"
#include "basis/base/Errors.h"
#include "basis/names/adapters/AdapterNavigator.h"
#include "basis/names/adapters/AdapterServer.h"

using namespace Corvanta::Names;
using namespace Corvanta::Names::Adapters;
using namespace Corvanta::Names::Testing;
using Corvanta::Base::Subscription;
using Strings = std::vector<std::string>;

namespace {

// Reads the name at the time of the call: an event raised after a rename already shows the new
// name. A null adapter gives "?".
std::string Of(const Adapter* a) {
    return a ? a->Named()->GetName().Text() : "?";
}
std::string Of(const AdapterRange& r) {
    std::string s;
    for (const auto& a : r) s += (s.empty() ? "" : ",") + Of(a.get());
    return s;
}
// Pairs the order of the collection with the index each adapter reports, so a stale index shows up
// even where the order is right.
Strings Level(const Adapter& a) {
    Strings s;
    for (const auto& c : a.Subadapters())
        s.push_back(Of(c.get()) + "@" + std::to_string(c->Index()));
    return s;
}

// Writes down every event of a server.
struct ServerLog {
    Strings log;
    // Declared after log and so destroyed before it. The handlers capture this, so a ServerLog
    // must stay where it was built and not be copied.
    std::vector<Subscription> subs;
    explicit ServerLog(AdapterServer& s) {
        subs.push_back(s.EntryChanging([this](void*) { log.push_back("entry changing"); }));
        subs.push_back(s.EntryChanged([this](void*) { log.push_back("entry changed"); }));
        subs.push_back(s.AdapterReIndexed([this](void*, const AdapterReIndexArgs& e) {
            log.push_back("reindexed " + Of(e.GetAdapter()) + " " + std::to_string(e.OldIndex()) +
                          "->" + std::to_string(e.NewIndex()));
        }));
        subs.push_back(s.AdapterRenaming([this](void*, const AdapterRenameArgs& e) {
            log.push_back("renaming " + e.OldName().Text() + "->" + e.NewName().Text());
        }));
        subs.push_back(s.AdapterRenamed([this](void*, const AdapterRenameArgs& e) {
            log.push_back("renamed " + e.OldName().Text() + "->" + e.NewName().Text());
        }));
        // The inner lambda copies this and the pointer what, so it stays valid after the
        // constructor has returned; the literals it points to last for the whole program.
        auto one = [this](const char* what) {
            return [this, what](void*, const AdapterEventArgs& e) {
                log.push_back(std::string(what) + " " + Of(e.GetAdapter()));
            };
        };
        subs.push_back(s.AdapterInitiated(one("initiated")));
        subs.push_back(s.AdapterReleased(one("released")));
        subs.push_back(s.AdapterActivated(one("activated")));
        subs.push_back(s.AdapterDeactivated(one("deactivated")));
        auto range = [this](const char* what) {
            return [this, what](void*, const AdapterRangeEventArgs& e) {
                log.push_back(std::string(what) + " " + Of(e.GetAdapter()) + " [" + Of(e.Range()) +
                              "]");
            };
        };
        subs.push_back(s.RangeInitiated(range("range initiated")));
        subs.push_back(s.RangeReleased(range("range released")));
        subs.push_back(s.RangeActivated(range("range activated")));
        subs.push_back(s.RangeDeactivated(range("range deactivated")));
    }
};

// Root R holds the list [X, Y]; X holds the list [p, q].
struct AdapterTreeTest : ::testing::Test {
    std::shared_ptr<TreeNode> r = Node("R");
    std::shared_ptr<TreeNode> x = r->Add(Node("X"));
    std::shared_ptr<TreeItem> y = r->Add(Leaf("Y"));
    std::shared_ptr<TreeItem> p = x->Add(Leaf("p"));
    std::shared_ptr<TreeItem> q = x->Add(Leaf("q"));
    // The last member, so it is built when the tree is complete and destroyed before the tree it
    // refers to.
    AdapterServer server{*r};

    // An item's context holds an entry under the server's address while it has an adapter there,
    // so this tells whether a teardown left anything behind.
    bool AnyEntry() const {
        for (INamed* n : std::vector<INamed*>{r.get(), x.get(), y.get(), p.get(), q.get()})
            if (n->Context().count(&server)) return true;
        return false;
    }
};

TEST_F(AdapterTreeTest, ActivationBuildsTheTreeLevelByLevelAndDeactivationTearsItDown) {
    ServerLog log(server);
    EXPECT_EQ(server.Entry(), nullptr);
    server.Activate();
    EXPECT_EQ(server.Entry(), r.get());
    // Initiating runs from the root down, activating from the deepest level up, so X's children
    // are active before X itself. Y has no level of its own and raises no range event.
    EXPECT_EQ(log.log, (Strings{"entry changing", "initiated R", "range initiated R [X,Y]",
                                "range initiated X [p,q]", "range activated X [p,q]",
                                "range activated R [X,Y]", "activated R", "entry changed"}));
    Adapter* ax = Adapter::ToAdapter(&server, x.get());
    ASSERT_NE(ax, nullptr);
    EXPECT_EQ(ax->Parent(), &server.Root());
    EXPECT_EQ(Level(*ax), (Strings{"p@0", "q@1"}));
    Adapter* ay = Adapter::ToAdapter(&server, y.get());
    EXPECT_EQ(ay->Subadapters().Count(), 0);
    EXPECT_FALSE(ay->Subadapters().HasList());

    log.log.clear();
    server.Activate();
    EXPECT_TRUE(log.log.empty());
    server.Deactivate();
    // The order is not a plain reversal of the activation: each level is deactivated and released
    // before the level above it is touched, and its range runs backwards, as in [q,p].
    EXPECT_EQ(log.log,
              (Strings{"entry changing", "range deactivated X [q,p]", "range released X [q,p]",
                       "range deactivated R [Y,X]", "range released R [Y,X]", "deactivated R",
                       "released R", "entry changed"}));
    EXPECT_FALSE(AnyEntry());
    EXPECT_EQ(server.Entry(), nullptr);
    log.log.clear();
    server.Deactivate();
    EXPECT_TRUE(log.log.empty());
}

TEST_F(AdapterTreeTest, ListLevelFollowsAdditionsRemovalsAndMoves) {
    server.Activate();
    // The node is added empty and gets its child afterwards, so this also covers a level that
    // grows below a late adapter.
    auto z = r->Add(Node("Z"));
    auto w = z->Add(Leaf("w"));
    auto u = r->Add(Leaf("U"));
    Adapter& root = server.Root();
    EXPECT_EQ(Level(root), (Strings{"X@0", "Y@1", "Z@2", "U@3"}));
    EXPECT_EQ(Level(*Adapter::ToAdapter(&server, z.get())), (Strings{"w@0"}));

    ServerLog log(server);
    // U goes from 3 to 1, which shifts Y to 2 and Z to 3. Their indexes change too, but only the
    // moved adapter is announced.
    r->List().Move(3, 1);
    EXPECT_EQ(Level(root), (Strings{"X@0", "U@1", "Y@2", "Z@3"}));
    EXPECT_EQ(log.log, (Strings{"reindexed U 3->1"}));
    log.log.clear();

    // The level below X goes first, as a range; X, removed singly, then raises the single events.
    r->Remove(x);
    EXPECT_EQ(log.log, (Strings{"range deactivated X [q,p]", "range released X [q,p]",
                                "deactivated X", "released X"}));
    EXPECT_EQ(Level(root), (Strings{"U@0", "Y@1", "Z@2"}));
    EXPECT_FALSE(p->Context().count(&server));
    EXPECT_FALSE(x->Context().count(&server));

    log.log.clear();
    y->SetName(Name::FromText("V"));
    // A list is not ordered by name, so a rename brings no reindexing.
    EXPECT_EQ(log.log, (Strings{"renaming Y->V", "renamed Y->V"}));
    server.Deactivate();
    for (INamed* n : std::vector<INamed*>{r.get(), y.get(), z.get(), w.get(), u.get()})
        EXPECT_FALSE(n->Context().count(&server)) << n->GetName().Text();
}

TEST_F(AdapterTreeTest, ProbingIsRelayedUnlessAlreadyRefused) {
    server.Activate();
    int probes = 0;
    bool refuse = true;
    Strings probed;
    auto s = server.AdapterProbing([&](void*, AdapterProbeArgs& e) {
        ++probes;
        probed.push_back(Of(e.GetAdapter()));
        // Refusing is quiet: SetName returns without an exception and the item keeps its name.
        if (refuse) e.SetIsAccepted(false);
    });
    y->SetName(Name::FromText("V"));
    EXPECT_EQ(y->GetName().Text(), "Y");
    EXPECT_EQ(probes, 1);
    // A rename to a name that the list has is refused before the server hears.
    y->SetName(Name::FromText("X"));
    EXPECT_EQ(probes, 1);
    refuse = false;
    y->SetName(Name::FromText("V"));
    EXPECT_EQ(y->GetName().Text(), "V");
    // The entry's own renames are probed as well.
    refuse = true;
    r->SetName(Name::FromText("Q"));
    EXPECT_EQ(r->GetName().Text(), "R");
    // The attempt with X is missing, as the list refused it first. The probe runs before the
    // change, so the accepted rename is recorded as Y too.
    EXPECT_EQ(probed, (Strings{"Y", "Y", "R"}));
}

struct AdapterSetTest : ::testing::Test {
    std::shared_ptr<TreeNode> r = Node("R", Holds::Set);
    AdapterServer server{*r};
};

TEST_F(AdapterSetTest, SetLevelKeepsNameOrder) {
    server.Activate();
    for (const char* n : {"b", "d", "a", "c"}) r->Add(Leaf(n));
    EXPECT_EQ(Level(server.Root()), (Strings{"a@0", "b@1", "c@2", "d@3"}));
    // A range into a level that holds adapters is merged in one pass.
    auto bb = Leaf("bb");
    auto e = Leaf("e");
    auto aa = Leaf("A");
    r->Set().AddRange({e, bb, aa});
    // A stands after a and before b, which plain byte order would not give: there capitals come
    // first.
    EXPECT_EQ(Level(server.Root()), (Strings{"a@0", "A@1", "b@2", "bb@3", "c@4", "d@5", "e@6"}));
}

TEST_F(AdapterSetTest, RenameReIndexesBeforeItIsAnnounced) {
    auto a = r->Add(Leaf("a"));
    auto b = r->Add(Leaf("b"));
    auto c = r->Add(Leaf("c"));
    server.Activate();
    ServerLog log(server);
    a->SetName(Name::FromText("e"));
    // a leaves 0 and, as e, lands at 2 behind b and c. The reindex event falls between renaming
    // and renamed and already carries the new name. b and c move down to 0 and 1 without events of
    // their own.
    EXPECT_EQ(log.log, (Strings{"renaming a->e", "reindexed e 0->2", "renamed a->e"}));
    EXPECT_EQ(Level(server.Root()), (Strings{"b@0", "c@1", "e@2"}));
    log.log.clear();
    a->SetName(Name::FromText("a"));
    EXPECT_EQ(log.log, (Strings{"renaming e->a", "reindexed a 2->0", "renamed e->a"}));
    log.log.clear();
    b->SetName(Name::FromText("bb"));
    // bb still sorts between a and c, so the index stays 1 and no reindexing is reported.
    EXPECT_EQ(log.log, (Strings{"renaming b->bb", "renamed b->bb"}));
    EXPECT_EQ(Level(server.Root()), (Strings{"a@0", "bb@1", "c@2"}));
}

TEST_F(AdapterSetTest, RangesComeAndGoInOneStep) {
    server.Activate();
    auto items = std::vector<std::shared_ptr<INamed>>{Leaf("c"), Leaf("a"), Leaf("b")};
    ServerLog log(server);
    r->Set().AddRange(items);
    // Given as c, a, b, the range arrives in name order and as one pair of events, not one per
    // item.
    EXPECT_EQ(log.log, (Strings{"range initiated R [a,b,c]", "range activated R [a,b,c]"}));
    log.log.clear();
    r->Set().RemoveRange({items[1]});
    EXPECT_EQ(log.log, (Strings{"range deactivated R [a]", "range released R [a]"}));
    EXPECT_EQ(Level(server.Root()), (Strings{"b@0", "c@1"}));
    log.log.clear();
    r->Set().RemoveRange({items[0], items[2]});
    EXPECT_EQ(log.log, (Strings{"range deactivated R [c,b]", "range released R [c,b]"}));
    EXPECT_EQ(server.Root().Subadapters().Count(), 0);
    for (const auto& i : items) EXPECT_FALSE(i->Context().count(&server));
}

TEST(AdapterCollection, LevelWithoutSubnamesRefusesChanges) {
    auto leaf = Leaf("leaf");
    auto r = Node("R");
    AdapterServer server(*r);
    Adapter adapter(server, *leaf);
    EXPECT_EQ(adapter.Subadapters().Count(), 0);
    EXPECT_FALSE(adapter.Subadapters().HasList());
    auto other = std::make_shared<Adapter>(server, *r);
    // Opens the changing calls on a level that has no subnames behind it. Each has to refuse
    // outright: ReIndex and Remove do not complain about a bad index or an unknown adapter but
    // about the operation itself.
    Adapter::InternalCollection level(adapter);
    using Corvanta::Base::NotSupportedException;
    EXPECT_THROW(level.Add(other), NotSupportedException);
    EXPECT_THROW(level.Insert(0, other), NotSupportedException);
    EXPECT_THROW(level.ReIndex(0, 1), NotSupportedException);
    EXPECT_THROW(level.Remove(*other), NotSupportedException);
    EXPECT_THROW(level.RemoveRange({other}), NotSupportedException);
}

// Subnames that are neither a name list nor a name set.
class OddSpace : public TreeItem, public INameSpace, public INameCollection {
public:
    OddSpace() : TreeItem("odd") {}
    // The object is its own collection of subnames, and an empty one, so the refusal rests on the
    // kind of collection and not on its contents.
    INameCollection* Subnames() override { return this; }
    std::size_t Count() const override { return 0; }
    std::shared_ptr<INamed> Find(const Name&) const override { return nullptr; }
    std::vector<std::shared_ptr<INamed>> Items() const override { return {}; }
};

TEST(AdapterCollection, OtherKindsOfSubnamesAreRefused) {
    OddSpace odd;
    auto r = Node("R");
    AdapterServer server(*r);
    EXPECT_THROW(Adapter(server, odd), Corvanta::Base::ArgumentException);
}

// ---- navigator

class RecordingNavigator : public AdapterNavigator {
public:
    Strings log;

protected:
    void OnEntryChanging() override { log.push_back("entry changing"); }
    void OnEntryChanged() override { log.push_back("entry changed"); }
    void ReIndex(Adapter& a, int o, int n) override {
        log.push_back("reindex " + Of(&a) + " " + std::to_string(o) + "->" + std::to_string(n));
    }
    void Rename(Adapter&, const Name& o, const Name& n) override {
        log.push_back("rename " + o.Text() + "->" + n.Text());
    }
    void Initiate(Adapter& a) override { log.push_back("initiate " + Of(&a)); }
    void InitiateRange(Adapter& a, const AdapterRange& r) override {
        log.push_back("initiate range " + Of(&a) + " [" + Of(r) + "]");
    }
    void Release(Adapter& a) override { log.push_back("release " + Of(&a)); }
    void ReleaseRange(Adapter& a, const AdapterRange& r) override {
        log.push_back("release range " + Of(&a) + " [" + Of(r) + "]");
    }
    void Activate(Adapter& a) override { log.push_back("activate " + Of(&a)); }
    void ActivateRange(Adapter& a, const AdapterRange& r) override {
        log.push_back("activate range " + Of(&a) + " [" + Of(r) + "]");
    }
    void Deactivate(Adapter& a) override { log.push_back("deactivate " + Of(&a)); }
    void DeactivateRange(Adapter& a, const AdapterRange& r) override {
        log.push_back("deactivate range " + Of(&a) + " [" + Of(r) + "]");
    }
};

TEST_F(AdapterTreeTest, NavigatorWalksTheTreeOnceWhenTheServerComesUp) {
    RecordingNavigator nav;
    int changing = 0;
    auto s = nav.AdapterServerChanging([&](void*) { ++changing; });
    nav.SetAdapterServer(&server);
    // The server is not active yet and there is no entry to walk, so entry changed comes alone.
    EXPECT_EQ(nav.log, (Strings{"entry changed"}));
    nav.log.clear();
    server.Activate();
    EXPECT_EQ(nav.log, (Strings{"entry changing", "initiate R", "initiate range R [X,Y]",
                                "initiate range X [p,q]", "activate range X [p,q]",
                                "activate range R [X,Y]", "activate R", "entry changed"}));
    nav.log.clear();
    nav.SetAdapterServer(&server);
    EXPECT_TRUE(nav.log.empty());
    // Covers the first call as well: going from no server to one raises no AdapterServerChanging.
    EXPECT_EQ(changing, 0);

    // Later changes arrive as single hooks.
    auto z = r->Add(Leaf("Z"));
    // Z goes from 2 to 0, in front of X and Y, whose shift calls no hook.
    r->List().Move(2, 0);
    z->SetName(Name::FromText("Zed"));
    EXPECT_EQ(nav.log, (Strings{"initiate Z", "activate Z", "reindex Z 2->0", "rename Z->Zed"}));
    nav.log.clear();

    server.Deactivate();
    // The navigator takes two passes, unlike the server: deactivating runs from the root down over
    // the whole tree, then releasing from the deepest level up. Ranges run backwards, so Zed, X, Y
    // is given as Y, X, Zed.
    EXPECT_EQ(nav.log, (Strings{"entry changing", "deactivate R", "deactivate range R [Y,X,Zed]",
                                "deactivate range X [q,p]", "release range X [q,p]",
                                "release range R [Y,X,Zed]", "release R", "entry changed"}));
}

TEST_F(AdapterTreeTest, NavigatorSwapsServers) {
    auto other = Node("O");
    AdapterServer second(*other);
    server.Activate();
    second.Activate();
    RecordingNavigator nav;
    nav.SetAdapterServer(&server);
    nav.log.clear();
    Strings order;
    auto s1 = nav.AdapterServerChanging([&](void*) { order.push_back("server changing"); });
    auto s2 = nav.AdapterServerChanged([&](void*) { order.push_back("server changed"); });
    // The old tree is taken down completely before the new one is built up, all within a single
    // pair of entry changing and entry changed.
    nav.SetAdapterServer(&second);
    // The empty root gets no range hook.
    EXPECT_EQ(nav.log,
              (Strings{"entry changing", "deactivate R", "deactivate range R [Y,X]",
                       "deactivate range X [q,p]", "release range X [q,p]", "release range R [Y,X]",
                       "release R", "initiate O", "activate O", "entry changed"}));
    EXPECT_EQ(order, (Strings{"server changing", "server changed"}));
    nav.log.clear();
    // The old server's changes no longer reach the navigator.
    r->Add(Leaf("Z"));
    EXPECT_TRUE(nav.log.empty());
    nav.SetAdapterServer(nullptr);
    // Detaching raises the hooks for O although second itself has not been deactivated.
    EXPECT_EQ(nav.log, (Strings{"entry changing", "deactivate O", "release O"}));
    // O has no subadapters, and the empty result shows that the root itself is not selected.
    EXPECT_TRUE(AdapterNavigator::SelectAdapters(second.Root()).empty());
}

}  // namespace
