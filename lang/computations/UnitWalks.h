#pragma once
// The iterative walks over the graph that the collection and the creation of
// initial twins share.  A walk visits, for the current unit, its output links
// (primary walk only), its input links, its parent relation and its child
// relations; a visitor decides for each neighbour whether to enter it.  The
// path is kept in the units' own return fields (primary or secondary), so
// graphs of any depth are walked in constant extra space.
#include "basis/base/Errors.h"
#include "lang/computations/CompUnit.h"

namespace Corvanta::Lang::Computations {

enum class WalkStep { Output, Input, Parent, Child };

struct UnitWalks {
    // visit(step, current, neighbour) returns true to enter the neighbour.
    template <class Visit>
    static void Walk(CompUnit& start, bool secondary, Visit&& visit);
};

template <class Visit>
void UnitWalks::Walk(CompUnit& start, bool secondary, Visit&& visit) {
    auto retSlot = [secondary](CompUnit& u) -> UnitSlot*& {
        return secondary ? u.secondaryReturnSlot_ : u.primaryReturnSlot_;
    };
    auto retRel = [secondary](CompUnit& u) -> UnitRelation*& {
        return secondary ? u.secondaryReturnRelation_ : u.primaryReturnRelation_;
    };
    const int first = secondary ? 1 : 0;
    CompUnit* c = &start;
    int step = first;
    UnitSlot* link = nullptr;
    UnitRelation* rel = nullptr;
    retSlot(start) = nullptr;
    retRel(start) = nullptr;
    auto enterSlot = [&](CompUnit& n, UnitSlot* via) {
        retSlot(n) = via;
        retRel(n) = nullptr;
        c = &n;
        step = first;
        link = nullptr;
        rel = nullptr;
    };
    auto enterRel = [&](CompUnit& n, UnitRelation* via) {
        retRel(n) = via;
        retSlot(n) = nullptr;
        c = &n;
        step = first;
        link = nullptr;
        rel = nullptr;
    };
    for (;;) {
        if (step == 0) {
            UnitSlot* ring = c->outputRing_;
            UnitSlot* next = ring ? (link ? link->nextOut : ring->nextOut) : nullptr;
            if (!next || next == ring) {
                step = 1;
                link = nullptr;
                continue;
            }
            link = next;
            if (visit(WalkStep::Output, *c, *next->dependent)) enterSlot(*next->dependent, next);
            continue;
        }
        if (step == 1) {
            UnitSlot* ring = c->inputRing_;
            UnitSlot* next = ring ? (link ? link->nextIn : ring->nextIn) : nullptr;
            if (!next || next == ring) {
                step = 2;
                link = nullptr;
                continue;
            }
            link = next;
            if (visit(WalkStep::Input, *c, *next->input)) enterSlot(*next->input, next);
            continue;
        }
        if (step == 2) {
            step = 3;
            rel = nullptr;
            if (UnitRelation* p = c->ParentRelation()) {
                if (visit(WalkStep::Parent, *c, *p->parent)) enterRel(*p->parent, p);
            }
            continue;
        }
        if (step == 3) {
            UnitRelation* ring = c->childRing_.get();
            UnitRelation* next = ring ? (rel ? rel->next : ring->next) : nullptr;
            if (next && next != ring) {
                rel = next;
                if (visit(WalkStep::Child, *c, *next->child)) enterRel(*next->child, next);
                continue;
            }
        }
        // The current unit is finished: return to where it was entered from.
        if (UnitSlot* l = retSlot(*c)) {
            retSlot(*c) = nullptr;
            if (l->dependent == c) {
                c = l->input;
                step = 0;
            } else if (l->input == c) {
                c = l->dependent;
                step = 1;
            } else {
                throw Base::InvalidOperationException();
            }
            link = l;
            continue;
        }
        if (UnitRelation* r = retRel(*c)) {
            retRel(*c) = nullptr;
            if (r->child == c) {
                c = r->parent;
                step = 3;
                rel = r;
            } else if (r->parent == c) {
                c = r->child;
                step = 3;
                rel = nullptr;
            } else {
                throw Base::InvalidOperationException();
            }
            continue;
        }
        return;
    }
}

}  // namespace Corvanta::Lang::Computations
