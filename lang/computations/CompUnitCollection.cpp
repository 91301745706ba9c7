// The unit side of the collection: scanning from the candidates, keeping
// alive what a counted unit needs, reporting and utilizing the rest.  Both
// walks are iterative (UnitWalks.h) and enter each unit at most once.
//
// A unit counts as scanned while its mark is the pass's number, so a new
// pass starts with every unit clear without a walk to clear them, and a pass
// whose scans leave nothing flagged as garbage needs no collecting walk at
// all: that walk would only clear the flags of units that stay.
#include <atomic>

#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/UnitCollection.h"
#include "lang/computations/UnitWalks.h"

namespace Corvanta::Lang::Computations {

namespace {
// Process-wide, so that no two passes, on whatever system or thread, share a
// number.
std::atomic<std::uint64_t> g_garbagePasses{0};
}  // namespace

struct UnitCollection {
    static bool Counted(const CompUnit& u) noexcept { return u.counter_ > 0; }
    static bool Scanned(const CompUnit& u, const GarbagePass& p) noexcept {
        return u.scanMark_ == p.mark;
    }
    static void Mark(CompUnit& u, GarbagePass& p) noexcept {
        u.scanMark_ = p.mark;
        u.garbage_ = true;
        ++p.garbage;
    }
    static void Clear(CompUnit& u) noexcept {
        u.scanMark_ = 0;
        u.garbage_ = false;
    }

    static void Demark(CompUnit& c, GarbagePass& p) {
        if (Counted(c) || !Scanned(c, p) || !c.garbage_) return;
        c.garbage_ = false;
        --p.garbage;
        UnitWalks::Walk(c, true, [&p](WalkStep, CompUnit&, CompUnit& n) {
            if (Counted(n)) return false;
            if (Scanned(n, p)) {
                if (!n.garbage_) return false;
                --p.garbage;
            }
            n.scanMark_ = p.mark;
            n.garbage_ = false;
            return true;
        });
    }

    static void Scan(CompUnit& x, GarbagePass& p) {
        if (Counted(x) || Scanned(x, p)) return;
        Mark(x, p);
        UnitWalks::Walk(x, false, [&p](WalkStep step, CompUnit& c, CompUnit& n) {
            switch (step) {
                case WalkStep::Input:
                    if (Counted(n) || Scanned(n, p)) return false;
                    Mark(n, p);
                    return true;
                default:
                    if (Counted(n)) {
                        Demark(c, p);
                        return false;
                    }
                    if (Scanned(n, p)) return false;
                    Mark(n, p);
                    return true;
            }
        });
    }

    static void Collect(CompUnit& x, GarbagePass& p) {
        if (Counted(x) || !Scanned(x, p)) return;
        if (x.garbage_) x.OnCollected();
        Clear(x);
        UnitWalks::Walk(x, false, [&p](WalkStep, CompUnit&, CompUnit& n) {
            if (Counted(n) || !Scanned(n, p)) return false;
            if (n.garbage_) {
                n.CloseBranch();
                n.OnCollected();
            }
            Clear(n);
            return true;
        });
    }

    static void Utilize(CompUnit& x) {
        x.CloseBranch();
        x.EraseBranch();
        if (UnitPart* part = x.wholePart_) {
            if (part->whole && !part->whole->collected_) part->whole->Partials().RemoveAt(part);
        }
        {
            CompUnit::EditGuard edit(x);
            x.Inputs().Clear();
        }
        x.utilized_ = true;
    }
};

GarbagePass BeginGarbagePass() noexcept {
    return GarbagePass{++g_garbagePasses};
}
void ScanGarbage(CompUnit& unit, GarbagePass& pass) {
    UnitCollection::Scan(unit, pass);
}
void CollectGarbage(CompUnit& unit, GarbagePass& pass) {
    UnitCollection::Collect(unit, pass);
}
void UtilizeGarbage(CompUnit& unit) {
    UnitCollection::Utilize(unit);
}

}  // namespace Corvanta::Lang::Computations
