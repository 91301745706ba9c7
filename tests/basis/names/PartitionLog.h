/*
 * Turns the events of a NamePartition into lines of text that a test can compare. The constructor
 * subscribes for names, subnames and subranges, the handlers append to log as events arrive, and
 * Clear empties the text while the subscriptions stay.
 */
#pragma once
// Writes down every event of a partition as "<scope> <event> <names>".
#include <string>
#include <vector>

#include "basis/names/NamePartition.h"

namespace Corvanta::Names::Testing {

// The enum value is the index into the table, so the texts must stand in the order of
// PartitionEvent.
inline const char* EventText(PartitionEvent e) {
    static const char* texts[] = {"Activating", "Activated", "Deactivating", "Deactivated",
                                  "Selecting",  "Selected",  "Deselecting",  "Deselected",
                                  "Including",  "Included",  "Excluding",    "Excluded"};
    return texts[static_cast<int>(e)];
}

struct PartitionLog {
    std::vector<std::string> log;
    std::vector<Base::Subscription> subs;

    explicit PartitionLog(NamePartition& p, bool inclusion = true) {
        for (int i = 0; i < (inclusion ? PartitionEventCount : PartitionStateEventCount); ++i) {
            auto e = static_cast<PartitionEvent>(i);
            std::string t = EventText(e);
            // The handlers hold this, so the object must stay at its address while subscribed.
            subs.push_back(p.OnName(e, [this, t](void*, const NameEventArgs& a) {
                log.push_back("Name" + t + " " + a.Named()->GetName().Text());
            }));
            subs.push_back(p.OnSubname(e, [this, t](void*, const SubnameEventArgs& a) {
                log.push_back("Subname" + t + " " + a.Named()->GetName().Text());
            }));
            subs.push_back(p.OnSubrange(e, [this, t](void*, const SubnameRangeEventArgs& a) {
                std::string names;
                // Commas go between names: x and y selected as one range give "SubrangeSelected
                // [x,y]".
                for (INamed* n : a.Range())
                    names += (names.empty() ? "" : ",") + n->GetName().Text();
                log.push_back("Subrange" + t + " [" + names + "]");
            }));
        }
    }
    void Clear() { log.clear(); }
};

}  // namespace Corvanta::Names::Testing
