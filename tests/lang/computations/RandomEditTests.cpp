// Random edits of small graphs (fixed seeds), each followed by a check of
// what the placement and the collection promise whatever the order of the
// edits: the counters agree with the units; no counted unit is removed, and
// a unit let go of that no counted unit needs is; a resolved unit's inputs
// are placed, in branches not above its own; no cycle is resolved; and every
// branch's trace is exactly its units, each after its inputs in the branch.
// In graphs of level-3 units with number types the resolved units are
// exactly those whose inputs are all resolved.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GraphFakes.h"
#include "lang/computations/CompBranch.h"

namespace Corvanta::Lang::Computations {
namespace {

using Testing::GraphTest;
using Types::CompType;

class RandomGraph {
public:
    RandomGraph(unsigned seed, bool plain) : random_(seed), plain_(plain) {
        subs_.push_back(g_.system.UnitEvent(CompUnitKey::Removed)
                            .Subscribe([this](CompModel&, const UnitNotice& n) {
                                EXPECT_EQ(n.unit->Counter(), 0) << "a counted unit was removed";
                                std::erase(units_, n.unit);
                            }));
        for (int i = 0; i < 24; ++i) AddUnit();
    }

    void Step() {
        const unsigned op = random_() % 10;
        if (op < 6) {
            Define();
        } else if (op < 8) {
            CompUnit* u = Pick();
            if (!u) return;
            const bool counted = u->Counter() > 0;
            const int counter = random_() % 3 ? 1 : 0;
            u->SetCounter(counter);
            // A unit let go of goes with the collection its change runs,
            // unless a counted unit needs it.
            if (counted && counter == 0 && !Needed().count(u)) {
                EXPECT_EQ(std::count(units_.begin(), units_.end(), u), 0) << "not collected";
            }
        } else if (op == 8) {
            // Several edits in one bracket: one collection at its end.
            g_.system.SuspendGC();
            for (int i = 0; i < 3; ++i) Define();
            g_.system.ResumeGC();
        } else if (CompUnit* u = Pick(); u && u->Branch() && random_() % 2) {
            u->Branch()->Trace();  // traces reuse the link flags
        } else {
            AddUnit();
        }
    }

    void Check() const {
        const std::set<const CompUnit*> all(units_.begin(), units_.end());
        std::int32_t resolved = 0;
        std::int32_t defined = 0;
        for (const CompUnit* u : units_) {
            resolved += u->IsResolved();
            defined += u->Expr() != nullptr;
        }
        ASSERT_EQ(g_.system.TotalCount(), std::int32_t(units_.size()));
        ASSERT_EQ(g_.system.ResolvedCount(), resolved);
        ASSERT_EQ(g_.system.DefinedCount(), defined);

        // The inputs of resolved units are placed, in branches not above.
        for (CompUnit* u : units_) {
            if (!u->IsResolved()) continue;
            for (CompUnit* s : u->Inputs().ToVector()) {
                ASSERT_TRUE(all.count(s));
                ASSERT_TRUE(s->Expr() && s->Branch())
                    << u->ToString() << " reads " << s->ToString();
                ASSERT_FALSE(CompBranch::Higher(*s->Branch(), *u->Branch())) << u->ToString();
            }
        }

        // Kahn's walk over the resolved units orders all of them: no cycle.
        std::map<const CompUnit*, int> waiting;
        std::vector<CompUnit*> ready;
        for (CompUnit* u : units_)
            if (u->IsResolved()) {
                waiting[u] = u->InputCount();
                if (u->InputCount() == 0) ready.push_back(u);
            }
        for (std::size_t i = 0; i < ready.size(); ++i)
            for (CompUnit* d : ready[i]->Outputs().ToVector())
                if (waiting.count(d) && --waiting[d] == 0) ready.push_back(d);
        ASSERT_EQ(ready.size(), waiting.size()) << "a cycle of resolved units";

        // Each trace holds exactly the units of its branch, inputs first.
        std::map<const CompBranch*, std::set<const CompUnit*>> members;
        for (const CompUnit* u : units_)
            if (u->Branch()) members[u->Branch()].insert(u);
        for (const auto& [branch, units] : members) {
            const std::vector<CompUnit*> trace = branch->Trace();
            ASSERT_FALSE(trace.empty());
            ASSERT_EQ(trace.front(), &branch->Root());
            std::set<const CompUnit*> seen;
            for (CompUnit* t : trace) {
                ASSERT_EQ(t->Branch(), branch) << t->ToString();
                for (CompUnit* s : t->Inputs().ToVector()) {
                    if (s->Branch() != branch) continue;
                    ASSERT_TRUE(seen.count(s)) << t->ToString();
                }
                ASSERT_TRUE(seen.insert(t).second) << t->ToString() << " traced twice";
            }
            ASSERT_EQ(seen, units);
        }

        // Level-3 units of number types: resolved exactly when defined and
        // every input is resolved (so never on a cycle).
        if (plain_) {
            std::set<const CompUnit*> expected;
            for (bool grew = true; grew;) {
                grew = false;
                for (CompUnit* u : units_) {
                    if (!u->Expr() || expected.count(u)) continue;
                    const auto inputs = u->Inputs().ToVector();
                    if (std::all_of(inputs.begin(), inputs.end(),
                                    [&](CompUnit* s) { return expected.count(s) > 0; })) {
                        expected.insert(u);
                        grew = true;
                    }
                }
            }
            for (const CompUnit* u : units_)
                ASSERT_EQ(u->IsResolved(), expected.count(u) > 0) << u->ToString();
        }
    }

private:
    // The units that counted units need, through their inputs.
    std::set<const CompUnit*> Needed() const {
        std::vector<CompUnit*> todo;
        for (CompUnit* u : units_)
            if (u->Counter() > 0) todo.push_back(u);
        std::set<const CompUnit*> needed(todo.begin(), todo.end());
        while (!todo.empty()) {
            CompUnit* u = todo.back();
            todo.pop_back();
            for (CompUnit* s : u->Inputs().ToVector())
                if (needed.insert(s).second) todo.push_back(s);
        }
        return needed;
    }

    CompUnit* Pick() {
        if (units_.empty()) return nullptr;
        return units_[random_() % units_.size()];
    }

    void AddUnit() {
        CompUnit& u = g_.Unit("u" + std::to_string(next_++));
        units_.push_back(&u);
        if (random_() % 2) u.SetCounter(1);
        if (!plain_ && random_() % 3 == 0)
            u.SetLevel(random_() % 2 ? CompLevel::Iterant : CompLevel::Parameter);
    }

    // A new expression over up to three inputs, mostly of earlier units and
    // now and then of any (cycles); sometimes no expression at all.
    void Define() {
        CompUnit* u = Pick();
        if (!u) return;
        std::vector<CompUnit*> inputs;
        const bool any = random_() % 5 == 0;
        for (unsigned k = random_() % 4; k > 0; --k)
            if (CompUnit* s = Pick(); s && (any || s->Number() < u->Number())) inputs.push_back(s);
        const unsigned t = random_() % 10;
        Types::CompTypePtr type = t < 7 ? CompType::Double() : CompType::Integer();
        if (!plain_ && t == 9) type = Types::InstructionType::Error();
        u->SetRawExpr(random_() % 12 == 0 ? nullptr : Testing::Expr(inputs, type));
    }

    GraphTest g_;
    std::mt19937 random_;
    bool plain_;
    std::vector<CompUnit*> units_;
    std::vector<Base::Subscription> subs_;
    int next_ = 0;
};

TEST(RandomEditTest, EveryEditLeavesAConsistentPlacement) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomGraph graph(seed, seed % 2 == 0);
        for (int step = 0; step < 150; ++step) {
            graph.Step();
            graph.Check();
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace Corvanta::Lang::Computations
