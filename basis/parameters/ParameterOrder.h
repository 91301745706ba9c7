#pragma once
// The searches and the re-sort shared by the sorted and the prioritized
// collections.  Each takes `compare(position)`: the comparison of the key
// searched for (or the new key of a renamed item) with the key of the item
// at that position, under one strict weak order.
#include <vector>

#include "basis/parameters/IParameterCollection.h"

namespace Corvanta::Parameters::Order {

// A position in low..high whose key compares equal, else the complement of
// the insertion point.
template <class Compare>
int Bisect(int low, int high, Compare compare) {
    while (high >= low) {
        int mid = low + (high - low) / 2;
        int c = compare(mid);
        if (c < 0) {
            if (low == mid) return ~low;
            high = mid - 1;
        } else if (c == 0) {
            return mid;
        } else {
            if (high == mid) break;
            low = mid + 1;
        }
    }
    return ~(high + 1);
}

// The position of that very object, searched under the key that compare
// stands for (the key the object is filed under, which may no longer be its
// current one: the object's own slots are recognised by identity before
// their keys are looked at).  Among equal keys both neighbourhoods are
// walked.  A complement when the object is not met.
template <class Compare>
int Locate(const std::vector<ParameterPtr>& items, const IParameter* parameter, Compare compare) {
    int count = static_cast<int>(items.size());
    int low = 0;
    int high = count - 1;
    while (high >= low) {
        int mid = low + (high - low) / 2;
        if (items[static_cast<std::size_t>(mid)].get() == parameter) return mid;
        int c = compare(mid);
        if (c < 0) {
            if (low == mid) return ~low;
            high = mid - 1;
        } else if (c == 0) {
            for (int k = mid - 1; k >= 0; --k) {
                if (items[static_cast<std::size_t>(k)].get() == parameter) return k;
                if (compare(k) > 0) break;
            }
            for (int k = mid + 1; k < count; ++k) {
                if (items[static_cast<std::size_t>(k)].get() == parameter) return k;
                if (compare(k) < 0) break;
            }
            return ~mid;
        } else {
            if (high == mid) break;
            low = mid + 1;
        }
    }
    return ~(high + 1);
}

struct Resorted {
    int index;     // the new position of the renamed item
    int conflict;  // a neighbour whose key equals the new key, or -1
};

// Moves the block of copies of the item at position `at` one place at a
// time towards its new key: towards the end when `direction` < 0 (the old
// key was smaller), towards the start when it is > 0, not at all for 0.  The
// walk stops at the first neighbour that the new key does not pass; an
// equal neighbour is remembered as the conflict.
template <class Compare>
Resorted ResortBlock(std::vector<ParameterPtr>& items, int at, int direction, Compare compare) {
    auto slot = [&items](int i) -> ParameterPtr& { return items[static_cast<std::size_t>(i)]; };
    int count = static_cast<int>(items.size());
    ParameterPtr parameter = slot(at);
    int before = 1;
    while (at - before >= 0 && slot(at - before) == parameter) ++before;
    int after = 1;
    while (at + after < count && slot(at + after) == parameter) ++after;
    int c = at;
    int conflict = -1;
    if (direction < 0) {
        for (int next = c + after; next < count; next = c + after) {
            int r = compare(next);
            if (r <= 0) {
                if (r == 0) conflict = next;
                break;
            }
            slot(c - before + 1) = std::move(slot(next));
            slot(next) = parameter;
            ++c;
        }
    } else if (direction > 0) {
        for (int next = c - before; next >= 0; next = c - before) {
            int r = compare(next);
            if (r >= 0) {
                if (r == 0) conflict = next;
                break;
            }
            slot(c + after - 1) = std::move(slot(next));
            slot(next) = parameter;
            --c;
        }
    }
    return {c, conflict};
}

}  // namespace Corvanta::Parameters::Order
