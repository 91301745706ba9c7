#pragma once
// The ordered set of a run's top-level result sources, the search by name
// that every chart, table and panel relies on, renaming, and the lazy walks
// over the items of a set and their values.
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora.Results/ResultArray.h"
#include "simulation/Simulation.Zelmora.Results/ResultItem.h"
#include "simulation/Simulation.Zelmora.Results/ResultObject.h"
#include "simulation/Simulation.Zelmora.Results/ResultSource.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"

namespace Simulation::Zelmora::Results {

// Immutable: operations give new sets that share the sources.  Names need
// not be unique.
class ResultSet {
public:
    explicit ResultSet(std::vector<ResultSource> sources) : sources_(std::move(sources)) {}

    const std::vector<ResultSource>& Sources() const noexcept { return sources_; }

private:
    const std::vector<ResultSource> sources_;
};

using ResultSetPtr = std::shared_ptr<const ResultSet>;
using ResultSourcePredicate = std::function<bool(const ResultSource&)>;

// Every item reachable from a set, depth first: the items themselves, the
// sources of an object's properties, the elements of an array, recursively;
// separators give nothing.  Each begin() starts a fresh walk, which asks a
// (renamed) object for its properties and an array for its elements only
// when it reaches them; one enumeration belongs to one thread at a time.
class ResultItemRange : public std::ranges::view_interface<ResultItemRange> {
public:
    class iterator {
    public:
        using value_type = ResultItemPtr;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        iterator() = default;
        explicit iterator(const ResultSetPtr& set);

        const ResultItemPtr& operator*() const noexcept { return current_; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& it, std::default_sentinel_t) noexcept {
            return !it.current_;
        }

    private:
        // A list being walked: sources (the set's, an array's elements) or
        // an object's properties.
        using SourceList = std::shared_ptr<const std::vector<ResultSource>>;
        using PropertyList = std::shared_ptr<const std::vector<ResultPropertyPtr>>;
        struct Frame {
            SourceList sources;
            PropertyList properties;
            std::size_t index = 0;
        };
        void Advance();

        std::vector<Frame> frames_;
        ResultItemPtr current_;
    };

    ResultItemRange() = default;
    explicit ResultItemRange(ResultSetPtr set) : set_(std::move(set)) {}

    iterator begin() const { return iterator(set_); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    ResultSetPtr set_;
};

// The accessors that the value walks apply to each item when they reach it.
struct GetDoubleValueOf {
    ResultValuePtr<double> operator()(const ResultItemPtr& item) const {
        return item->GetDoubleValue();
    }
};
struct GetDoubleStatsChoiceValueOf {
    ResultValuePtr<DoubleStatsChoice> operator()(const ResultItemPtr& item) const {
        return item->GetDoubleStatsChoiceValue();
    }
};
struct GetStringValueOf {
    FormatProviderPtr Provider;
    ResultValuePtr<std::string> operator()(const ResultItemPtr& item) const {
        return item->GetStringValue(Provider);
    }
};

using DoubleValueRange = std::ranges::transform_view<ResultItemRange, GetDoubleValueOf>;
using DoubleStatsChoiceValueRange =
    std::ranges::transform_view<ResultItemRange, GetDoubleStatsChoiceValueOf>;
using StringValueRange = std::ranges::transform_view<ResultItemRange, GetStringValueOf>;

namespace ResultSetModule {

// The shared empty set.
const ResultSetPtr& Empty();

// A set of exactly these sources, in their order.
ResultSetPtr Create(std::vector<ResultSource> sources);

// The sources renamed by f with their nested names renamed lazily; sources
// for whose own name f gives none are dropped.
ResultSetPtr TryRenameAll(const ResultNameFunction& f, const ResultSetPtr& set);

// For every top-level source in order: the source itself when it matches;
// else, for an object, its matching property sources (one level only); for
// an array, the same rule applied to each element; nothing for an item or a
// separator.
ResultSetPtr Find(const ResultSourcePredicate& predicate, const ResultSetPtr& set);

// Sources named `name` exactly, or `name` followed by "[": a search for x
// finds x, x[1] and x[2, 3], but not x.count, xy or x.[1].
ResultSetPtr FindByName(const std::string& name, const ResultSetPtr& set);
// Sources that match any of the names by the same rule.
ResultSetPtr FindByNames(const std::vector<std::string>& names, const ResultSetPtr& set);

// The name test of FindByName.
bool NameMatches(const std::string& wanted, const std::string& name) noexcept;

// The lazy walks.  The value walks call each item's accessor when they reach
// it, so an item that cannot give the value fails the walk only there, with
// the items before it already yielded.
ResultItemRange Items(const ResultSetPtr& set);
DoubleValueRange DoubleValues(const ResultSetPtr& set);
DoubleStatsChoiceValueRange DoubleStatsChoiceValues(const ResultSetPtr& set);
StringValueRange FormatStringValues(FormatProviderPtr provider, const ResultSetPtr& set);

}  // namespace ResultSetModule
}  // namespace Simulation::Zelmora::Results
