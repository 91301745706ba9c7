/*
 * Builds, queries and walks array records in which rank 1 holds items and a higher rank holds rows
 * of the next lower rank. Most functions handle rank 1 directly and recurse into the rows
 * otherwise, which gives row-major order without code per rank. Records passed in are only read;
 * map and lift2 return new ones with the same lower bounds. Shape and type errors are raised as
 * translation errors, while an index outside the bounds raises IndexOutOfRangeException.
 */
#include "translation/arrays/ArrayModule.h"

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora.Results/ResultSourceExtensions.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations::ArrayModule {

namespace {

using Simulation::Zelmora::Results::ResultId;
using Simulation::Zelmora::Results::ResultSource;

// The rank is that of the record being built, so the text names what an entry should have been,
// one rank lower. The default serves rank 5, as arr asserts a rank from 1 to 5.
const char* ArrMessage(std::int32_t rank) {
    switch (rank) {
        case 1:
            return "Expected to see a scalar item.";
        case 2:
            return "Expected to see an array.";
        case 3:
            return "Expected to see a 2D-array.";
        case 4:
            return "Expected to see a 3D-array.";
        default:
            return "Expected to see a 4D-array.";
    }
}

// The position of an index, computed in 64 bits: in 32 bits a start index
// near the top and an index near the bottom would wrap into the bounds.
std::size_t PositionOf(const ArrayNode& r, std::int32_t index) {
    // With start index 2147483647 and index -2147483648 the difference is -4294967295 and is
    // refused; in 32 bits it would wrap to 1.
    const std::int64_t k = static_cast<std::int64_t>(index) - static_cast<std::int64_t>(r.StartIndex());
    if (k < 0 || k >= static_cast<std::int64_t>(r.Length()))
        throw Corvanta::Base::IndexOutOfRangeException();
    return static_cast<std::size_t>(k);
}

// Start 1 and length 3 give 3. The sum is unsigned because signed overflow is undefined: the
// lowest start index with length 0 wraps to the highest value.
std::int32_t Upper(const ArrayNode& r) {
    // 32-bit wrap-around, as the bound of an empty record is StartIndex - 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r.StartIndex()) +
                                     static_cast<std::uint32_t>(r.Length()) - 1u);
}

enum class Query { Length, Low, High };

// Dimension 0 is the outermost. Each step goes down into the first row only, so where rows differ
// in length or bound the answer is that of the first.
std::int32_t ByDim(const ArrayNode& start, std::int32_t dim, Query q) {
    const ArrayNode* r = &start;
    while (dim != 0) {
        // The order of the three tests decides the message: dimension -1 of an empty array of rank
        // 2 reports the zero length. Rows must not be empty before front() is called below.
        if (r->Rank() == 1) ThrowTranslation("Illegal array dimension.");
        if (r->Length() == 0) ThrowTranslation("The array has zero length.");
        if (dim < 0) ThrowTranslation("Illegal array dimension.");
        r = r->Rows().front().get();
        --dim;
    }
    switch (q) {
        case Query::Length:
            return r->Length();
        case Query::Low:
            return r->StartIndex();
        case Query::High:
            return Upper(*r);
    }
    return 0;
}

std::string Subname(const ArrayNode& r, std::size_t position) {
    // The 64-bit sum keeps a subscript near the top of the 32-bit range from wrapping. Position 0
    // with start index 1 gives ".[1]".
    const std::int64_t index = static_cast<std::int64_t>(position) + r.StartIndex();
    return ".[" + Corvanta::Base::FormatInt(index) + "]";
}

}  // namespace

ArrayNodePtr arr(std::int32_t rank, std::int32_t startIndex, const std::vector<TranslationValue>& values) {
    CORVANTA_ASSERT(rank >= 1 && rank <= 5);
    if (rank == 1) {
        std::vector<Item> entries;
        entries.reserve(values.size());
        for (const auto& v : values) {
            if (!v.IsTranslationItem()) ThrowTranslation(ArrMessage(1));
            entries.push_back(v.ItemBox());
        }
        return ArrayNode::NewItems(startIndex, std::move(entries));
    }
    std::vector<ArrayNodePtr> rows;
    rows.reserve(values.size());
    for (const auto& v : values) {
        // Only the rank is compared here, so rows of different lengths or bounds pass this check.
        // An array of rank 1 given for rank 3 fails with "Expected to see a 2D-array."
        if (v.Rank() != rank - 1) ThrowTranslation(ArrMessage(rank));
        rows.push_back(v.Array());
    }
    return ArrayNode::NewRows(rank, startIndex, std::move(rows));
}

TranslationValue nth(const ArrayNode& r, std::int32_t index) {
    const std::size_t k = PositionOf(r, index);
    if (r.Rank() == 1) return TranslationValue::NewTranslationItem(r.Items()[k]);
    return TranslationValue::NewTranslationArray(r.Rows()[k]);
}

std::int32_t length(const ArrayNode& r) { return r.Length(); }
std::int32_t low(const ArrayNode& r) { return r.StartIndex(); }
std::int32_t high(const ArrayNode& r) { return Upper(r); }
std::int32_t lengthByDim(const ArrayNode& r, std::int32_t dim) { return ByDim(r, dim, Query::Length); }
std::int32_t lowByDim(const ArrayNode& r, std::int32_t dim) { return ByDim(r, dim, Query::Low); }
std::int32_t highByDim(const ArrayNode& r, std::int32_t dim) { return ByDim(r, dim, Query::High); }

// Adds up the rows instead of multiplying lengths, so rows of 3 and 2 items count as 5. The
// unsigned sum wraps on overflow, where a signed one would be undefined.
std::int32_t card(const ArrayNode& r) {
    if (r.Rank() == 1) return r.Length();
    std::uint32_t n = 0;
    for (const auto& row : r.Rows()) n += static_cast<std::uint32_t>(card(*row));
    return static_cast<std::int32_t>(n);
}

void forEachItem(const ArrayNode& r, FunctionRef<void(const Item&)> f) {
    if (r.Rank() == 1) {
        for (const auto& i : r.Items()) f(i);
        return;
    }
    for (const auto& row : r.Rows()) forEachItem(*row, f);
}

std::vector<Item> items(const ArrayNode& r) {
    std::vector<Item> out;
    // Going through the unsigned type first keeps a count above the signed 32-bit maximum from
    // being sign-extended into a huge reservation.
    out.reserve(static_cast<std::size_t>(static_cast<std::uint32_t>(card(r))));
    forEachItem(r, [&](const Item& i) { out.push_back(i); });
    return out;
}

// Items are visited depth first, so an f with side effects sees them in the order of forEachItem.
ArrayNodePtr map(ItemFunction f, const ArrayNode& r) {
    if (r.Rank() == 1) {
        std::vector<Item> out;
        out.reserve(r.Items().size());
        for (const auto& i : r.Items()) out.push_back(f(i));
        return ArrayNode::NewItems(r.StartIndex(), std::move(out));
    }
    std::vector<ArrayNodePtr> rows;
    rows.reserve(r.Rows().size());
    for (const auto& row : r.Rows()) rows.push_back(map(f, *row));
    return ArrayNode::NewRows(r.Rank(), r.StartIndex(), std::move(rows));
}

// Equal ranks are a precondition that is only asserted; unequal bounds are an error the user sees.
ArrayNodePtr lift2(ItemFunction2 f, const ArrayNode& r, const ArrayNode& s) {
    CORVANTA_ASSERT(r.Rank() == s.Rank());
    // Equal lengths are not enough: bounds 0 to 2 and 1 to 3 are refused. The test is repeated for
    // each pair of rows as it is reached, so f may already have run on earlier rows when a later
    // pair fails.
    if (r.StartIndex() != s.StartIndex() || r.Length() != s.Length())
        ThrowTranslation("Expected to see two arrays of the same dimension.");
    if (r.Rank() == 1) {
        std::vector<Item> out;
        out.reserve(r.Items().size());
        for (std::size_t i = 0; i < r.Items().size(); ++i) out.push_back(f(r.Items()[i], s.Items()[i]));
        return ArrayNode::NewItems(r.StartIndex(), std::move(out));
    }
    std::vector<ArrayNodePtr> rows;
    rows.reserve(r.Rows().size());
    for (std::size_t i = 0; i < r.Rows().size(); ++i) rows.push_back(lift2(f, *r.Rows()[i], *s.Rows()[i]));
    return ArrayNode::NewRows(r.Rank(), r.StartIndex(), std::move(rows));
}

// For the name "x" and two rows from 0, the nested call gets "x.[0]" and names its own elements
// "x.[0].[0]" and so on. An empty record gives a source with no elements.
ResultSource resultSource(const std::string& name, const ArrayNode& r, const ResultId& id,
                          ItemSourceFunction f) {
    const std::size_t n = static_cast<std::size_t>(r.Length());
    std::vector<ResultSource> sources;
    sources.reserve(n);
    for (std::size_t p = 0; p < n; ++p) {
        const std::string element = name + Subname(r, p);
        if (r.Rank() == 1)
            sources.push_back(f(element, r.Items()[p], id));
        else
            sources.push_back(resultSource(element, *r.Rows()[p], id, f));
    }
    // Built in the same order as the sources, so entry p of each belongs together. A subscript
    // covers this level alone, such as ".[1]", while the name of a source carries the whole path.
    std::vector<std::string> subscripts;
    subscripts.reserve(n);
    for (std::size_t p = 0; p < n; ++p) subscripts.push_back(Subname(r, p));
    return Simulation::Zelmora::Results::ResultSourceExtensions::From(name, std::move(sources),
                                                                      std::move(subscripts), id);
}

}  // namespace Corvanta::Lang::Translations::ArrayModule
