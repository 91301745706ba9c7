/*
 * Builds, searches and renames immutable result sets and walks their items lazily. The searches
 * share one recursive helper, which the two name searches feed with a predicate built on the same
 * name test; searching and renaming both collect into a fresh vector that becomes a new set. The
 * value walks lay an accessor over the item walk, whose iterator keeps a stack of partly read
 * lists instead of recursing, so a caller can stop after any item. Functions that take a set
 * reject a null one, while a default-made item range holds no set and is an empty walk.
 */
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"

#include <algorithm>
#include <utility>

#include "basis/base/Errors.h"

namespace Simulation::Zelmora::Results {

// A change that breaks the iterator's concept, such as dropping difference_type, stops the build
// here rather than deep inside a caller's range pipeline.
static_assert(std::ranges::view<ResultItemRange> && std::ranges::input_range<ResultItemRange>);
static_assert(std::ranges::input_range<DoubleValueRange>);
static_assert(std::ranges::input_range<StringValueRange>);

namespace {

// Returns the caller's own pointer by reference, so no extra owner is made; loops over
// Require(set)->Sources() rely on that pointer to keep the list alive.
const ResultSetPtr& Require(const ResultSetPtr& set) {
    if (!set) throw Corvanta::Base::ArgumentNullException();
    return set;
}

// The rule of Find for one source, appending what it gives.
void FindIn(const ResultSourcePredicate& predicate, const ResultSource& source,
            std::vector<ResultSource>& found) {
    // A match ends the descent: when an array q matches, it is added whole and its elements q[1]
    // and q[2] are not added again beside it.
    if (predicate(source)) {
        found.push_back(source);
        return;
    }
    switch (source.Tag()) {
        case ResultSource::Tags::ResultObjectSource: {
            for (const ResultPropertyPtr& property : source.Object()->Properties()) {
                // A property that is itself an object or array is tested but not entered, unlike
                // an array element below.
                if (predicate(property->Source())) found.push_back(property->Source());
            }
            break;
        }
        case ResultSource::Tags::ResultArraySource: {
            for (const ResultSource& item : source.Array()->Items()) FindIn(predicate, item, found);
            break;
        }
        case ResultSource::Tags::ResultItemSource:
        case ResultSource::Tags::ResultSeparatorSource:
            break;
    }
}

}  // namespace

// Stands on the first item at once, because operator* only reads current_. A null set leaves the
// stack and current_ empty, which already equals the end.
ResultItemRange::iterator::iterator(const ResultSetPtr& set) {
    if (!set) return;
    // The set's own list, kept alive by the set.
    frames_.push_back(Frame{SourceList(set, &set->Sources()), nullptr, 0});
    Advance();
}

// Resumes the top list and returns at the next item. For the sources a, array [b, c], separator,
// d, successive calls give a, then push the array's list and give b and c, pop it, skip the
// separator, give d, and finally empty the stack.
void ResultItemRange::iterator::Advance() {
    // Cleared first, so that running out of frames leaves the null that the sentinel comparison
    // takes as the end.
    current_.reset();
    while (!frames_.empty()) {
        Frame& frame = frames_.back();
        // Each frame has just one of its two lists set, and that one decides how the frame is
        // read.
        const std::size_t count = frame.sources ? frame.sources->size() : frame.properties->size();
        if (frame.index >= count) {
            frames_.pop_back();
            continue;
        }
        const ResultSource source = frame.sources ? (*frame.sources)[frame.index]
                                                  : (*frame.properties)[frame.index]->Source();
        // Must precede the pushes below: growing frames_ can move its elements and leave this
        // reference dangling, and a list not stepped past its child would enter that child again
        // after the pop.
        ++frame.index;
        switch (source.Tag()) {
            case ResultSource::Tags::ResultItemSource:
                // The factories of ResultSource refuse null payloads, so a found item is not
                // mistaken for the end.
                current_ = source.Item();
                return;
            case ResultSource::Tags::ResultObjectSource:
                frames_.push_back(Frame{nullptr,
                                        std::make_shared<const std::vector<ResultPropertyPtr>>(
                                            source.Object()->Properties()),
                                        0});
                break;
            case ResultSource::Tags::ResultArraySource:
                frames_.push_back(Frame{
                    std::make_shared<const std::vector<ResultSource>>(source.Array()->Items()),
                    nullptr, 0});
                break;
            case ResultSource::Tags::ResultSeparatorSource:
                break;
        }
    }
}

namespace ResultSetModule {

const ResultSetPtr& Empty() {
    static const ResultSetPtr empty =
        std::make_shared<const ResultSet>(std::vector<ResultSource>{});
    return empty;
}

ResultSetPtr Create(std::vector<ResultSource> sources) {
    return std::make_shared<const ResultSet>(std::move(sources));
}

ResultSetPtr TryRenameAll(const ResultNameFunction& f, const ResultSetPtr& set) {
    if (!f) throw Corvanta::Base::ArgumentNullException();
    // The nested renaming happens after this call returns, so the function is copied once to the
    // heap and shared by the renamed sources.
    const auto shared = std::make_shared<const ResultNameFunction>(f);
    std::vector<ResultSource> renamed;
    for (const ResultSource& source : Require(set)->Sources()) {
        if (auto s = Detail::TryRenameAll(shared, source)) renamed.push_back(std::move(*s));
    }
    return Create(std::move(renamed));
}

ResultSetPtr Find(const ResultSourcePredicate& predicate, const ResultSetPtr& set) {
    if (!predicate) throw Corvanta::Base::ArgumentNullException();
    std::vector<ResultSource> found;
    for (const ResultSource& source : Require(set)->Sources()) FindIn(predicate, source, found);
    return Create(std::move(found));
}

bool NameMatches(const std::string& wanted, const std::string& name) noexcept {
    // Past this test only a strictly longer name can match, which keeps the read at wanted.size()
    // in range. Wanted q[1] also finds q[1][2], but not q[1, 2], whose fourth character is a
    // comma.
    if (name == wanted) return true;
    // An ordinal prefix test: the names that the system makes (letters,
    // digits, dots, brackets, commas, blanks) compare alike under any culture.
    return name.size() > wanted.size() && name.compare(0, wanted.size(), wanted) == 0 &&
           name[wanted.size()] == '[';
}

ResultSetPtr FindByName(const std::string& name, const ResultSetPtr& set) {
    // Capturing by reference is enough, as Find has finished with the predicate when it returns.
    return Find(
        [&name](const ResultSource& source) {
            return NameMatches(name, ResultSourceModule::Name(source));
        },
        set);
}

ResultSetPtr FindByNames(const std::vector<std::string>& names, const ResultSetPtr& set) {
    return Find(
        [&names](const ResultSource& source) {
            const std::string n = ResultSourceModule::Name(source);
            // One hit suffices, so a source that fits two wanted names is found once, and the
            // result follows the order of the set, not of the names.
            return std::any_of(names.begin(), names.end(),
                               [&n](const std::string& w) { return NameMatches(w, n); });
        },
        set);
}

ResultItemRange Items(const ResultSetPtr& set) {
    return ResultItemRange(Require(set));
}

DoubleValueRange DoubleValues(const ResultSetPtr& set) {
    return DoubleValueRange(Items(set), GetDoubleValueOf{});
}

DoubleStatsChoiceValueRange DoubleStatsChoiceValues(const ResultSetPtr& set) {
    return DoubleStatsChoiceValueRange(Items(set), GetDoubleStatsChoiceValueOf{});
}

StringValueRange FormatStringValues(FormatProviderPtr provider, const ResultSetPtr& set) {
    // Checked at the call; inside the accessor a null provider would come to light only when the
    // walk reached an item.
    if (!provider) throw Corvanta::Base::ArgumentNullException();
    return StringValueRange(Items(set), GetStringValueOf{std::move(provider)});
}

}  // namespace ResultSetModule
}  // namespace Simulation::Zelmora::Results
