// Placement of units into branches.  A change at one unit re-places only the
// units downstream of it whose placement or signal changes; every walk keeps
// its path in the units' own return links and never recurses.
#include <atomic>
#include <cstdint>

#include "basis/base/Errors.h"
#include "lang/computations/CompBranch.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/ScopeCompletion.h"

namespace Corvanta::Lang::Computations {

namespace {
// The two flags of a link give its state. Both set: the sole link from the candidate branch. Only
// a: one of several from that branch. Only b: counted, but from another branch or already passed
// by a trace. Neither: not counted. resolvedCount_ is the number of counted links.
bool Counted(const UnitSlot* s) noexcept {
    return s->a || s->b;
}

// The numbers of the cycle searches, process-wide so that no two searches,
// on whatever system or thread, share one.
std::atomic<std::uint64_t> g_cycleSearches{0};
}  // namespace

// DefineBranch leads the work: it picks a candidate from the inputs, places the unit through
// ExpandSlot and then walks downstream. candidate_ and primarySlot_ say where a unit should go,
// ownBranch_ and tracedSlot_ where it is; ExpandSlot brings the second pair in line with the
// first.
struct UnitPlacement {
    using Branch = std::shared_ptr<CompBranch>;

    // ---- branch creation and removal -------------------------------------------

    static void NewBranch(CompUnit& u, bool reroot) {
        // The unit's fields change only after OnCreated returns, so a throw leaves them as they
        // were on entry; the domain, already told of the branch, is told of its removal before the
        // exception goes on.
        auto branch = std::make_shared<DomainBranch>(u);
        u.domain_->BeforeBranchCreated(*branch);
        try {
            branch->OnCreated();
        } catch (...) {
            u.domain_->BeforeBranchRemoved(*branch);
            throw;
        }
        if (reroot) {
            // The links from the old candidate keep b only, so a trace of that branch stops short
            // of this unit, which now heads its own. ownBranch_ is left to the end of ExpandSlot.
            IsolateBranch(u);
            u.candidate_ = branch;
        } else {
            u.candidate_ = branch;
            u.ownBranch_ = branch;
            u.primarySlot_ = nullptr;
            u.tracedSlot_ = nullptr;
        }
        u.Notify(CompUnitKey::Branched);
    }

    // The unit's own branch goes: out of the domain's list, its removal
    // events, the root's Unbranched.
    static void RemoveOwnBranch(CompUnit& u) {
        // The local pointer keeps the branch alive through the events, while their handlers
        // already see a unit without a branch. The unit must be the root of this branch.
        Branch branch = std::move(u.ownBranch_);
        u.ownBranch_ = nullptr;
        auto& db = static_cast<DomainBranch&>(*branch);
        u.domain_->BeforeBranchRemoved(db);
        db.OnRemoved();
        u.Notify(CompUnitKey::Unbranched);
    }

    static void Untrace(CompUnit& u) {
        u.ownBranch_ = nullptr;
        u.Notify(CompUnitKey::Untraced);
    }

    // Uncounting the link puts resolvedCount_ below inputCount_, so ExpandSlot passes the unit by
    // until the link is counted again.
    static void DropPrimarySlot(CompUnit& u) {
        if (UnitSlot* p = u.primarySlot_) {
            if (Counted(p)) --u.resolvedCount_;
            p->a = p->b = 0;
        }
        u.candidate_ = nullptr;
        u.primarySlot_ = nullptr;
    }

    // ---- candidate computation ---------------------------------------------------

    static void CalculateBranch(CompUnit& u) {
        // Counts again from the inputs alone. Example: inputs on branches A, A and B, with Lower
        // true for A and B. The first link gets both flags; the second leaves both A links with a
        // only; the third turns them to b only and becomes the primary link. The candidate is B
        // and resolvedCount_ is 3.
        u.resolvedCount_ = 0;
        u.primarySlot_ = nullptr;
        u.candidate_ = nullptr;
        if (!u.inputRing_) return;
        for (UnitSlot* l = u.inputRing_->nextIn; l != u.inputRing_; l = l->nextIn) {
            CompUnit& s = *l->input;
            if (!s.expr_ || !s.ownBranch_) {
                l->a = l->b = 0;
                continue;
            }
            l->a = l->b = 1;
            ++u.resolvedCount_;
            if (!u.candidate_) {
                u.candidate_ = s.ownBranch_;
                u.primarySlot_ = l;
            } else if (s.ownBranch_ == u.candidate_) {
                u.primarySlot_->b = 0;
                l->b = 0;
            } else if (CompBranch::Lower(*u.candidate_, *s.ownBranch_)) {
                IsolateBranch(u);
                u.candidate_ = s.ownBranch_;
                u.primarySlot_ = l;
            } else {
                l->a = 0;
            }
        }
    }

    // Sets the candidate branch's links aside but leaves them counted. A primary link with b set
    // is the sole one, which saves the walk. Must run before candidate_ is replaced, because the
    // walk finds the links by comparing with it.
    static void IsolateBranch(CompUnit& u) {
        if (u.primarySlot_ && u.primarySlot_->b) {
            u.primarySlot_->a = 0;
            return;
        }
        if (!u.inputRing_) return;
        for (UnitSlot* l = u.inputRing_->nextIn; l != u.inputRing_; l = l->nextIn) {
            if (l->a && l->input->ownBranch_ == u.candidate_) {
                l->a = 0;
                l->b = 1;
            }
        }
    }

    // Takes in a link whose input now has a place. The link must be uncounted on entry, or
    // resolvedCount_ would rise twice for it.
    static void IncludeSlot(CompUnit& d, UnitSlot* slot) {
        const Branch& sb = slot->input->ownBranch_;
        if (++d.resolvedCount_ == 1) {
            d.candidate_ = sb;
            d.primarySlot_ = slot;
            slot->a = slot->b = 1;
            return;
        }
        if (!d.candidate_) {
            // Recounting from scratch takes this link in as well.
            CalculateBranch(d);
            return;
        }
        slot->a = slot->b = 1;
        if (sb == d.candidate_) {
            if (d.primarySlot_ && d.primarySlot_ != slot) d.primarySlot_->b = 0;
            slot->b = 0;
        } else if (!CompBranch::Lower(*d.candidate_, *sb)) {
            slot->a = 0;
        } else {
            IsolateBranch(d);
            d.candidate_ = sb;
            d.primarySlot_ = slot;
        }
    }

    // For a counted link whose input may have moved to another branch. The flags still describe
    // the old state and so tell which shortcut holds; where the comparison no longer bears out the
    // candidate, everything is counted anew.
    static void VerifySlot(CompUnit& d, UnitSlot* slot) {
        const Branch& sb = slot->input->ownBranch_;
        if (slot->a) {
            if (sb == d.candidate_) {
                if (slot != d.primarySlot_) {
                    if (d.primarySlot_) d.primarySlot_->b = 0;
                    slot->b = 0;
                }
            } else if (!d.candidate_ || !CompBranch::Lower(*d.candidate_, *sb)) {
                CalculateBranch(d);
            } else if (slot->b) {
                // This link alone stood for the candidate, so the others are already b only and
                // need no change.
                d.candidate_ = sb;
            } else {
                IsolateBranch(d);
                d.candidate_ = sb;
                d.primarySlot_ = slot;
                slot->b = 1;
            }
        } else if (slot->b) {
            if (!(d.candidate_ && CompBranch::Higher(*d.candidate_, *sb))) CalculateBranch(d);
        }
    }

    // ---- slot steps: return the link (stay) or the dependent's output
    // sentinel (descend, the link saved as the dependent's return link) -------

    static void Unplaceable(CompUnit& d) {
        DropPrimarySlot(d);
        d.signal_ = CompSignal::Stop();
    }

    static UnitSlot* ExpandSlot(CompUnit& d, UnitSlot* slot) {
        // A unit is placed only when all its inputs are counted. With inputCount_ 2 and
        // resolvedCount_ 1 the walk goes past it; the link that brings the count to 2 places it.
        if (!d.ready_ || d.resolvedCount_ != d.inputCount_) return slot;
        if (d.signal_.IsInstruction()) d.signal_ = d.CalculateSignal();
        const Branch before = d.ownBranch_;
        if (d.ownBranch_ != d.candidate_) {
            if (!d.primarySlot_) throw Base::InvalidOperationException();
            const bool instruction = d.signal_.IsInstruction();
            // Joining the candidate branch is tried first, a branch of the unit's own second. A
            // traced unit that joins another branch raises Retraced alone, without Untraced before
            // it.
            if (d.IsTraced()) {
                if (instruction) {
                    Untrace(d);
                    DropPrimarySlot(d);
                } else if (d.candidate_->CanTrace(d)) {
                    d.ownBranch_ = d.candidate_;
                    d.Notify(CompUnitKey::Retraced);
                } else if (d.candidate_->CanBranch(d)) {
                    Untrace(d);
                    NewBranch(d, true);
                } else {
                    Untrace(d);
                    Unplaceable(d);
                }
            } else {
                if (d.IsBranchRoot()) RemoveOwnBranch(d);
                if (instruction) {
                    DropPrimarySlot(d);
                } else if (d.candidate_->CanTrace(d)) {
                    d.ownBranch_ = d.candidate_;
                    d.Notify(CompUnitKey::Traced);
                } else if (d.candidate_->CanBranch(d)) {
                    NewBranch(d, true);
                } else {
                    Unplaceable(d);
                }
            }
        } else if (d.signal_.IsInstruction() && d.ownBranch_) {
            if (d.IsTraced()) {
                Untrace(d);
            } else {
                RemoveOwnBranch(d);
            }
            DropPrimarySlot(d);
        }
        UnitSlot* result = ContinueSlot(d, slot, before);
        d.tracedSlot_ = d.primarySlot_;
        d.ownBranch_ = d.candidate_;
        return result;
    }

    // `before` is the own branch the unit had when the step began.
    static UnitSlot* ContinueSlot(CompUnit& d, UnitSlot* slot, const Branch& before) {
        // A unit that lost its branch here always descends, so that what
        // was traced after it collapses too.
        if (before == d.candidate_ && d.ownBranch_ == before &&
            (d.syncedSignal_.SameAs(d.signal_) || d.signal_.IsInstruction()))
            return slot;
        // The place or the signal changed, so the dependents must be looked at again. The return
        // link is saved before the walk descends, since it is the way back.
        d.SyncSignal();
        d.branchReturn_ = slot;
        return d.outputRing_;
    }

    // Uncounts one link and, if the unit had a place, removes it and descends. A unit without a
    // place returns the link, so a collapse that goes round a cycle comes to an end.
    static UnitSlot* CollapseSlot(CompUnit& d, UnitSlot* slot) {
        if (Counted(slot)) {
            slot->a = slot->b = 0;
            --d.resolvedCount_;
        }
        if (d.candidate_ && (!d.primarySlot_ || d.primarySlot_ == slot)) {
            d.candidate_ = nullptr;
            d.primarySlot_ = nullptr;
        }
        if (!d.ownBranch_) return slot;
        if (d.IsTraced()) {
            Untrace(d);
        } else {
            RemoveOwnBranch(d);
        }
        d.tracedSlot_ = nullptr;
        d.ownBranch_ = nullptr;
        d.branchReturn_ = slot;
        return d.outputRing_;
    }

    // ---- walks over the outputs ------------------------------------------------------

    // step(link) returns the link (do not descend), the dependent's output
    // sentinel (descend) or null (stop the walk).
    template <class Step>
    static void WalkOutputs(CompUnit& u, Step&& step) {
        // Depth first without a stack: branchReturn_ of an entered unit holds the link it was
        // entered over, and back->input is the unit to go on from. A step that descends must set
        // it first, and must not enter a unit still on the path, or its return link would be
        // overwritten.
        if (!u.outputRing_) return;
        CompUnit* cur = &u;
        UnitSlot* link = u.outputRing_->nextOut;
        for (;;) {
            if (link == cur->outputRing_) {
                if (cur == &u) return;
                UnitSlot* back = cur->branchReturn_;
                cur->branchReturn_ = nullptr;
                if (!back) throw Base::InvalidOperationException();
                cur = back->input;
                link = back->nextOut;
                continue;
            }
            CompUnit& d = *link->dependent;
            UnitSlot* r = step(link);
            if (!r) {
                // Unwind the path so that no return link stays set.
                while (cur != &u) {
                    UnitSlot* back = cur->branchReturn_;
                    cur->branchReturn_ = nullptr;
                    if (!back) break;
                    cur = back->input;
                }
                return;
            }
            if (r == d.outputRing_ && r != link) {
                cur = &d;
                link = d.outputRing_->nextOut;
            } else {
                link = link->nextOut;
            }
        }
    }

    // Returns whether the walk came back to the unit: a cycle that the units
    // it placed closed.  The walk stops there; re-placing the unit would go
    // round the cycle for ever.
    static bool ExpandBranch(CompUnit& u) {
        if (!u.ready_ || !u.IsResolved()) return false;
        bool cyclic = false;
        WalkOutputs(u, [&u, &cyclic](UnitSlot* link) -> UnitSlot* {
            CompUnit& s = *link->input;
            CompUnit& d = *link->dependent;
            if (&d == &u && s.ownBranch_) {
                cyclic = true;
                return nullptr;
            }
            // The state of the link's input decides: if it has a place, the link is verified or
            // taken in; if it lost it, the dependent collapses. One walk thus carries both gains
            // and losses downstream.
            if (s.ownBranch_) {
                if (Counted(link)) {
                    VerifySlot(d, link);
                    return ExpandSlot(d, link);
                }
                if (d.expr_) {
                    IncludeSlot(d, link);
                    return ExpandSlot(d, link);
                }
                return link;
            }
            if (&d != &u) return CollapseSlot(d, link);
            return link;
        });
        return cyclic;
    }

    static void CollapseBranch(CompUnit& u) {
        if (!u.ownBranch_) return;
        CollapseOutputs(u);
    }

    // Does not test ownBranch_, since DefineBranch also needs it after ExpandSlot has cleared the
    // place. Links back to the unit itself are passed over, so its own counts are left to the
    // caller.
    static void CollapseOutputs(CompUnit& u) {
        WalkOutputs(u, [&u](UnitSlot* link) -> UnitSlot* {
            CompUnit& d = *link->dependent;
            if (&d == &u) return link;
            return CollapseSlot(d, link);
        });
    }

    // Whether a link leads back to the unit through placed units.  The unit
    // itself need not be placed yet, nor need the units on the way have
    // counted every input: a unit that just took a new input keeps its old
    // branch until it is defined again, and placing this unit would reach
    // it.  Every search takes a new mark, so the units it entered need no
    // second walk to forget it.
    static bool CycleBranch(CompUnit& u) {
        const std::uint64_t mark = ++g_cycleSearches;
        bool cyclic = false;
        WalkOutputs(u, [&](UnitSlot* link) -> UnitSlot* {
            CompUnit& d = *link->dependent;
            if (&d == &u) {
                cyclic = true;
                return nullptr;
            }
            // The mark is set before descending, so a unit reached over two links is entered once,
            // and a cycle that leaves out the starting unit cannot trap the walk.
            if (d.ownBranch_ && d.cycleMark_ != mark) {
                d.cycleMark_ = mark;
                d.branchReturn_ = link;
                return d.outputRing_;
            }
            return link;
        });
        return cyclic;
    }

    // Undoes what UnitTracer::MoveNext did to the links. Example: after a trace over two links
    // from the candidate branch, the first has b only and the second both flags; here both return
    // to a only, so the next trace waits for both again. A sole link keeps both flags.
    static void InvalidateBranch(CompUnit& x) {
        if (!x.traceConsumed_) return;
        if (UnitSlot* p = x.primarySlot_) {
            for (UnitSlot* l = x.inputRing_->nextIn; l != x.inputRing_; l = l->nextIn) {
                if (l != p && l->input->ownBranch_ == x.candidate_ && x.candidate_) {
                    l->a = 1;
                    l->b = 0;
                    p->b = 0;
                }
            }
        }
        x.traceConsumed_ = false;
    }

    // Follows only units that a trace has touched. InvalidateBranch clears traceConsumed_ before
    // the descent, so each is entered once.
    static void ResetBranch(CompUnit& u) {
        if (!u.traceConsumed_) return;
        InvalidateBranch(u);
        WalkOutputs(u, [](UnitSlot* link) -> UnitSlot* {
            CompUnit& d = *link->dependent;
            if (!d.traceConsumed_) return link;
            InvalidateBranch(d);
            d.branchReturn_ = link;
            return d.outputRing_;
        });
    }

    static void CloseBranch(CompUnit& u) {
        // Dependents go first: CollapseBranch does nothing once ownBranch_ is null, so clearing
        // the place earlier would leave them standing on it.
        CollapseBranch(u);
        if (u.IsTraced()) {
            Untrace(u);
        } else if (u.IsBranchRoot()) {
            RemoveOwnBranch(u);
        }
        u.ownBranch_ = nullptr;
        u.tracedSlot_ = nullptr;
    }

    // Forgets the inputs but not the place: ownBranch_ stays, so CloseBranch has to come first.
    static void EraseBranch(CompUnit& u) {
        if (u.inputRing_)
            for (UnitSlot* l = u.inputRing_->nextIn; l != u.inputRing_; l = l->nextIn)
                l->a = l->b = 0;
        u.resolvedCount_ = 0;
        u.candidate_ = nullptr;
        u.primarySlot_ = nullptr;
    }

    static void DefineBranch(CompUnit& u) {
        // Dependents keep their counts and VerifySlot reads their flags, so what a trace changed
        // is restored before anything is placed.
        ResetBranch(u);
        if (!u.ready_ || !u.expr_) {
            CloseBranch(u);
            EraseBranch(u);
            return;
        }
        if (u.inputCount_ > 0) {
            const bool cyclic = CycleBranch(u);
            if (cyclic) {
                // Closing before counting lets the recount see which inputs lost their place along
                // with this unit.
                CloseBranch(u);
                CalculateBranch(u);
                return;
            }
            CalculateBranch(u);
            if (u.resolvedCount_ == u.inputCount_ && u.primarySlot_) {
                // The result is dropped because the outputs are walked below even when the unit
                // itself did not change. No walk entered the unit here, so the return link that
                // ExpandSlot may save is cleared at once.
                ExpandSlot(u, u.primarySlot_);
                u.branchReturn_ = nullptr;
                if (u.ownBranch_) {
                    if (ExpandBranch(u)) {
                        // The unit and everything placed after it on the
                        // cycle stay unresolved.
                        CloseBranch(u);
                        CalculateBranch(u);
                    }
                } else {
                    // The unit lost its place (an instruction signal, or no
                    // level fits): what was placed after it goes too.
                    CollapseOutputs(u);
                }
            } else {
                // An input is still missing. The counts and the candidate stay, so the walk that
                // places that input can finish the work through IncludeSlot.
                CloseBranch(u);
            }
            return;
        }
        u.primaryReturnSlot_ = nullptr;
        u.secondaryReturnSlot_ = nullptr;
        u.resolvedCount_ = 0;
        if (u.signal_.Type == Types::InstructionType::None()) u.signal_ = u.CalculateSignal();
        if (u.signal_.IsInstruction()) {
            CloseBranch(u);
            DropPrimarySlot(u);
            return;
        }
        if (u.IsTraced()) {
            Untrace(u);
            NewBranch(u, false);
        } else if (u.ownBranch_) {
            // A root that stays a root keeps its branch, so neither Unbranched nor Branched is
            // raised.
            u.candidate_ = u.ownBranch_;
            u.primarySlot_ = nullptr;
        } else {
            NewBranch(u, false);
        }
        u.SyncSignal();
        ExpandBranch(u);
    }
};

// The unit events of the placement fall between the two foreground notices, which SystemUnit
// passes on to the system.
void CompUnit::DefineBranch() {
    OnForegroundComputing();
    ScopeCompletion computed([this] { OnForegroundComputed(); });
    UnitPlacement::DefineBranch(*this);
    computed.Finish();
}

void CompUnit::CloseBranch() {
    UnitPlacement::CloseBranch(*this);
}
void CompUnit::EraseBranch() {
    UnitPlacement::EraseBranch(*this);
}

// ---- traces ------------------------------------------------------------------------

bool UnitTracer::MoveNext() {
    if (done_) return false;
    if (!started_) {
        started_ = true;
        current_ = &root_;
        at_ = &root_;
        link_ = nullptr;
        if (!root_.outputRing_) done_ = true;
        return true;
    }
    for (;;) {
        // A null link_ means that at_ was just entered and its first output is due.
        UnitSlot* next = link_ ? link_->nextOut : at_->outputRing_->nextOut;
        if (next == at_->outputRing_) {
            if (at_ == &root_) {
                done_ = true;
                current_ = nullptr;
                return false;
            }
            // Leaving a unit continues from the link it was entered over.
            link_ = at_->primarySlot_;
            at_ = link_->input;
            continue;
        }
        link_ = next;
        CompUnit& d = *next->dependent;
        if (next->a) {
            // This is what lets ResetBranch find the unit and restore the links changed below.
            d.traceConsumed_ = true;
            if (!next->b) {
                // A unit with several links from the branch is given only at the last of them,
                // after all those inputs. With two a-only links, the first visit finds the other
                // still set and leaves its own with b only; the second finds none, becomes the
                // primary link and gives the unit.
                bool other = false;
                for (UnitSlot* l = d.inputRing_->nextIn; l != d.inputRing_; l = l->nextIn)
                    if (l != next && l->a) {
                        other = true;
                        break;
                    }
                if (other) {
                    next->a = 0;
                } else {
                    d.primarySlot_ = next;
                }
                next->b = 1;
            }
        }
        if (d.IsResolved() && next->a && next->b) {
            if (!d.primarySlot_)
                throw Base::InvalidOperationException(
                    "Unexpected null reference has been found at " + d.ToString());
            // Leaving the unit goes back over primarySlot_, so entering over another link would
            // resume the walk at the wrong place.
            if (d.primarySlot_ != next)
                throw Base::InvalidOperationException("Invalid reference has been found at " +
                                                      d.ToString());
            at_ = &d;
            link_ = nullptr;
            current_ = &d;
            return true;
        }
    }
}

}  // namespace Corvanta::Lang::Computations
