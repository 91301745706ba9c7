// The unit side of the collection: scanning from the candidates, keeping
// alive what a counted unit needs, reporting and utilizing the rest.  Both
// walks are iterative (UnitWalks.h) and enter each unit at most once.
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/UnitWalks.h"

namespace Corvanta::Lang::Computations {

struct UnitCollection {
    static bool Counted(const CompUnit& u) noexcept { return u.counter_ > 0; }
    static void Mark(CompUnit& u) noexcept { u.scanned_ = u.garbage_ = true; }

    static void Demark(CompUnit& c) {
        if (Counted(c) || !c.scanned_ || !c.garbage_) return;
        c.garbage_ = false;
        UnitWalks::Walk(c, true, [](WalkStep, CompUnit&, CompUnit& n) {
            if (Counted(n) || (n.scanned_ && !n.garbage_)) return false;
            n.scanned_ = true;
            n.garbage_ = false;
            return true;
        });
    }

    static void Scan(CompUnit& x) {
        if (Counted(x) || x.scanned_) return;
        Mark(x);
        UnitWalks::Walk(x, false, [](WalkStep step, CompUnit& c, CompUnit& n) {
            switch (step) {
                case WalkStep::Input:
                    if (Counted(n) || n.scanned_) return false;
                    Mark(n);
                    return true;
                default:
                    if (Counted(n)) {
                        Demark(c);
                        return false;
                    }
                    if (n.scanned_) return false;
                    Mark(n);
                    return true;
            }
        });
    }

    static void Collect(CompUnit& x) {
        if (Counted(x) || !x.scanned_) return;
        if (x.garbage_) x.OnCollected();
        x.scanned_ = x.garbage_ = false;
        UnitWalks::Walk(x, false, [](WalkStep, CompUnit&, CompUnit& n) {
            if (Counted(n) || !n.scanned_) return false;
            if (n.garbage_) {
                n.CloseBranch();
                n.OnCollected();
            }
            n.scanned_ = n.garbage_ = false;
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

void ScanGarbage(CompUnit& unit) {
    UnitCollection::Scan(unit);
}
void CollectGarbage(CompUnit& unit) {
    UnitCollection::Collect(unit);
}
void UtilizeGarbage(CompUnit& unit) {
    UnitCollection::Utilize(unit);
}

}  // namespace Corvanta::Lang::Computations
