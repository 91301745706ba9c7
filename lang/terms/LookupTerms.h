#pragma once
// Lookup tables, their step-wise functions, and discrete values: the terms
// that move their value into a hidden unit of their own ("(table-N)",
// "(discrete-N)") and the step-wise function, which computes itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

// "table (" points ")": a graph function given by points with ascending x.
// The slope of a point is the rise to the next one (0 where the two x are
// equal, and for the last point).
class TableTerm final : public PrecompiledTerm {
public:
    TableTerm(Key, std::vector<double> xs, std::vector<double> ys, std::vector<double> slopes)
        : xs_(std::move(xs)), ys_(std::move(ys)), slopes_(std::move(slopes)) {}

    // The table of the points (x[i], y[i]), sorted by x (stable: equal x keep
    // their order); ArgumentException "Vectors x and y must be of the same
    // size" for arrays of different lengths.
    static std::shared_ptr<const TableTerm> FromXY(const std::vector<double>& xs,
                                                   const std::vector<double>& ys);

    TermKind Kind() const noexcept override { return TermKind::Table; }
    const std::vector<double>& Xs() const noexcept { return xs_; }
    const std::vector<double>& Ys() const noexcept { return ys_; }
    const std::vector<double>& Slopes() const noexcept { return slopes_; }

    // Both make a new "(table-N)" space whose unit holds the table.
    CompTermPtr GetInitial(CompUnit& unit) const override { return GetTable(unit); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return GetTable(unit); }
    std::string ToString() const override { return ToString(xs_, ys_); }

    // "table ((x, y), ...)" in the shortest text that reads back as the
    // same numbers; with 0 < limit < count, the first limit - 1 points,
    // ", ..." and the last point.
    static std::string ToString(const std::vector<double>& xs, const std::vector<double>& ys);
    static std::string ToString(const std::vector<double>& xs, const std::vector<double>& ys,
                                std::int32_t limit);
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermPtr GetTable(CompUnit& unit) const;
    std::vector<double> xs_, ys_, slopes_;
};

// "step (" table ")": the step-wise function of a table's points (kind 0,
// the only kind there is).
class TableFuncTerm final : public ComputationTerm {
public:
    TableFuncTerm(Key, CompTermPtr table, std::int32_t kind)
        : table_(std::move(table)), kind_(kind) {}

    TermKind Kind() const noexcept override { return TermKind::TableFunc; }
    const CompTermPtr& Table() const noexcept { return table_; }
    std::int32_t FuncKind() const noexcept { return kind_; }

    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;
    // The function type for a table, the error type otherwise.
    static Computations::Types::CompTypePtr GetType(const Computations::Types::CompTypePtr& type);

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    CompTermPtr table_;
    std::int32_t kind_;
};

// "discrete (" x ")": x held fixed between integration time points.
class DiscreteTerm final : public PrecompiledTerm {
public:
    DiscreteTerm(Key, CompTermPtr operand) : operand_(std::move(operand)) {}

    TermKind Kind() const noexcept override { return TermKind::Discrete; }
    const CompTermPtr& Operand() const noexcept { return operand_; }

    // At the initial time a discrete value is its operand's initial value.
    CompTermPtr GetInitial(CompUnit& unit) const override { return operand_->GetInitial(unit); }
    // A hidden unit in a new "(discrete-N)" space, unless the unit already
    // lies in a discrete space.
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override { return "discrete (" + TextOf(operand_) + ")"; }
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermPtr operand_;
};

}  // namespace Corvanta::Lang::Terms
