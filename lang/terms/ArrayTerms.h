#pragma once
// Arrays of the language: comprehensions [ f(i, j) | i <- r1, j <- r2 ] and
// their subscripts a [i, j], literal vectors (a, b, c) and their nested
// forms, ranges a .. b and the functions length, low and high.
//
// A comprehension, a vector and a range are recipes: resolving one builds
// the hidden units of its descriptor (lang/exprs/ArrayExprs.h) and leaves a
// reference to the unit that holds the value.  A comprehension also gives
// the combinators their array meaning: a function lifted over it applies to
// its item, and a scalar operand is subscripted with its index variables.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basis/names/NamePath.h"
#include "lang/computations/types/CompType.h"
#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Generators {
class RangeIndex;
}

namespace Corvanta::Lang::Terms {

// [ item | names <- ranges ]: exactly one of the two name forms is set.
class ArrayTerm final : public PrecompiledTerm {
public:
    using TextNames = std::optional<std::vector<std::string>>;
    using PathNames = std::optional<std::vector<Names::NamePathPtr>>;

    ArrayTerm(Key, CompTermPtr item, CompTermList ranges, TextNames texts, PathNames paths);

    TermKind Kind() const noexcept override { return TermKind::Array; }
    const CompTermPtr& Item() const noexcept { return item_; }
    const CompTermList& Ranges() const noexcept { return ranges_; }
    const TextNames& Texts() const noexcept { return texts_; }
    const PathNames& Paths() const noexcept { return paths_; }
    // The names as texts, whichever form the term holds.
    std::vector<std::string> NameTexts() const;

    CompTermPtr GetInitial(CompUnit& unit) const override { return Resolve(unit, true); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return Resolve(unit, false); }
    // "[" names ", "-joined " -> " item "]"; the ranges are not printed.
    std::string ToString() const override;
    CompTermPtr ToResultTerm() const override;

    CompTermPtr Return(const CompTermPtr& x) const override;
    CompTermPtr Map(const MapFn& f) const override;
    // InvalidTermException "The array subscript mismatch" when an operand
    // has other names or ranges.
    CompTermPtr Lift2(const Lift2Fn& f, const CompTermPtr& b) const override;
    CompTermPtr Lift5(const Lift5Fn& f, const CompTermPtr& b, const CompTermPtr& c,
                      const CompTermPtr& d, const CompTermPtr& e) const override;

    // x itself when it is an array term, else x [names...] inside this
    // term's comprehension.
    std::shared_ptr<const ArrayTerm> ReturnSubscript(const CompTermPtr& x) const;
    // Equal names (in both forms) and equal ranges.
    bool EqualSubscript(const ArrayTerm* x) const;
    static bool EqualArrays(const CompTermList& a, const CompTermList& b);

private:
    CompTermPtr Resolve(CompUnit& unit, bool initial) const;
    std::shared_ptr<const ArrayTerm> With(CompTermPtr item) const;
    CompTermPtr item_;
    CompTermList ranges_;
    TextNames texts_;
    PathNames paths_;
};

// array [indices]: the element of an array value.
class SubscriptTerm final : public ComputationTerm {
public:
    SubscriptTerm(Key, CompTermPtr array, CompTermList indices)
        : array_(std::move(array)), indices_(std::move(indices)) {}

    TermKind Kind() const noexcept override { return TermKind::Subscript; }
    const CompTermPtr& Array() const noexcept { return array_; }
    const CompTermList& Indices() const noexcept { return indices_; }

    CompTermPtr GetInitial(CompUnit& unit) const override { return Resolve(unit, true); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return Resolve(unit, false); }
    // An array of the right rank with integer indices gives its item type
    // (continuous when an index is); anything else the Error type.
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    CompTermPtr Resolve(CompUnit& unit, bool initial) const;
    CompTermPtr array_;
    CompTermList indices_;
};

// (a, b, c) as compiled: resolving it moves the vector into a hidden unit.
class VectorProtoTerm final : public PrecompiledTerm {
public:
    enum class Mode : std::int32_t { Plain, Initial };

    VectorProtoTerm(Key, CompTermList items) : items_(std::move(items)) {}
    TermKind Kind() const noexcept override { return TermKind::VectorProto; }
    const CompTermList& Items() const noexcept { return items_; }

    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override;
    // The vector without unit; ArgumentException for another mode.
    std::shared_ptr<const class VectorTerm> ToVector(Mode mode) const;
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermList items_;
};

// A vector bound to its hidden unit: it knows its shape, types itself as an
// array indexed from 0 in every dimension and translates as one.
class VectorTerm final : public ComputationTerm {
public:
    VectorTerm(Key, CompUnit* unit, CompTermList items);
    ~VectorTerm() override;

    TermKind Kind() const noexcept override { return TermKind::Vector; }
    CompUnit* Unit() const noexcept { return unit_; }
    const CompTermList& Items() const noexcept { return items_; }

    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    // The array type; Error for an irregular nesting or a non-scalar item.
    CompSignal GetSignal() const override;
    // An array with start index 0 (of arrays, for nested lists).
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;

    std::shared_ptr<const VectorProtoTerm> ToProtoVector(VectorProtoTerm::Mode mode) const;
    // The item count at each depth, read along the first items; empty when
    // the nesting is irregular; InvalidOperationException for an empty
    // vector.
    const std::vector<std::int32_t>& GetRange() const;
    // The item at the positions from `from` on; ArgumentException through an
    // item that is not a list, IndexOutOfRangeException outside a list.
    CompTermPtr GetItem(const std::vector<std::int32_t>& positions, std::size_t from = 0) const;

protected:
    // Refused: the exporter reads a vector through its unit.
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    std::vector<std::int32_t> CreateRange(std::size_t depth) const;
    bool TestRange(const std::vector<std::int32_t>& ranges, std::size_t depth) const;
    Computations::Types::CompTypePtr GetType() const;

    CompUnit* unit_;
    CompTermList items_;
    // Made once, on the thread that types the unit.
    mutable std::shared_ptr<const Generators::RangeIndex> index_;
    mutable Computations::Types::CompTypePtr type_;
    mutable std::optional<std::vector<std::int32_t>> ranges_;
};

// first .. last.  Two ranges written alike are equal terms.
class RangeTerm final : public PrecompiledTerm {
public:
    RangeTerm(Key, CompTermPtr first, CompTermPtr last)
        : first_(std::move(first)), last_(std::move(last)) {}
    TermKind Kind() const noexcept override { return TermKind::Range; }
    const CompTermPtr& First() const noexcept { return first_; }
    const CompTermPtr& Last() const noexcept { return last_; }

    CompTermPtr GetInitial(CompUnit& unit) const override { return Resolve(unit, true); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return Resolve(unit, false); }
    std::string ToString() const override;
    bool Equals(const CompTerm& other) const noexcept override;
    std::size_t GetHashCode() const noexcept override;

private:
    CompTermPtr Resolve(CompUnit& unit, bool initial) const;
    CompTermPtr first_;
    CompTermPtr last_;
};

// length (a), low (a), high (a) (kind 0, 1, 2) and, with a dimension d
// counted from 0, length (a, d), low (a, d), high (a, d).  The bounds are
// read from the argument's initial form.
class RangePropertyTerm final : public ComputationTerm {
public:
    RangePropertyTerm(Key, CompTermPtr argument, std::int32_t kind,
                      std::optional<std::int32_t> dimension = std::nullopt)
        : argument_(std::move(argument)), kind_(kind), dimension_(dimension) {}

    TermKind Kind() const noexcept override {
        return dimension_ ? TermKind::RangeProperty2 : TermKind::RangeProperty;
    }
    const CompTermPtr& Argument() const noexcept { return argument_; }
    std::int32_t PropertyKind() const noexcept { return kind_; }
    const std::optional<std::int32_t>& Dimension() const noexcept { return dimension_; }

    CompTermPtr GetInitial(CompUnit& unit) const override { return Resolve(unit); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return Resolve(unit); }
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;
    // The argument's type seen by the last typing (null before).
    Computations::Types::CompTypePtr ArgumentType() const;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    CompTermPtr Resolve(CompUnit& unit) const;
    CompTermPtr argument_;
    std::int32_t kind_;
    std::optional<std::int32_t> dimension_;
    mutable Computations::Types::CompTypePtr argumentType_;
};

}  // namespace Corvanta::Lang::Terms
