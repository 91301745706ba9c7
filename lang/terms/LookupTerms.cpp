/*
 * Builds sorted lookup tables with their slopes, and resolves, translates and evaluates the
 * step-wise function over a table, as well as discrete values. Tables and discrete values resolve
 * into a numbered hidden space whose "(value)" unit holds the expression, and a reference to that
 * unit replaces the term. A step-wise function gets no space of its own: it is rebuilt around its
 * resolved table. When code is generated, its evaluator asks the table's evaluator for the x and y
 * vectors and passes them with the argument to a runtime function.
 */
#include "lang/terms/LookupTerms.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/ValueExprs.h"
#include "lang/generators/RuntimeFunctions.h"
#include "lang/terms/CoreTerms.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "translation/builtins/SystemDynamicsBuiltins.h"

namespace Corvanta::Lang::Terms {

namespace Types = Computations::Types;
namespace TO = Translations::TranslationOptionModule;
using Computations::CompDimension;
using Types::CompType;
using Types::CompTypePtr;

namespace {
// Tables and discrete values are numbered independently, across the whole process.
std::atomic<std::int64_t> tableCounter{1};
std::atomic<std::int64_t> discreteCounter{1};

// A new space of class S under the unit's space, its unit "(value)" read by
// the unit.
template <class S>
CompUnit& NewValueUnit(CompUnit& unit, const char* prefix, std::atomic<std::int64_t>& counter) {
    // The caller's prefix is left open and closed here: "(table-" with n = 2 gives "(table-2)".
    const std::int64_t n = Detail::Next(counter);
    auto space =
        std::make_shared<S>(unit.SpacePtr(), std::string(prefix) + Base::FormatInt(n) + ")");
    CompUnit& value = *space->HiddenUnits().Allocate("(value)");
    unit.Inputs().Add(value);
    return value;
}
}  // namespace

// ---- tables ------------------------------------------------------------------------------

std::shared_ptr<const TableTerm> TableTerm::FromXY(const std::vector<double>& xs,
                                                   const std::vector<double>& ys) {
    // Checked first, because the loops below index both vectors with positions taken from xs
    // alone.
    if (xs.size() != ys.size())
        throw Base::ArgumentException("Vectors x and y must be of the same size");
    const std::size_t n = xs.size();
    // Positions are sorted instead of the points, so that one permutation can reorder both
    // vectors. For xs = {2, 0, 1} it ends as {1, 2, 0}.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A stable insertion sort: a point moves before its predecessor only
    // while the predecessor's x is greater.  Without NaN that is the sort by
    // x and then by position (std::stable_sort's temporary buffer is avoided:
    // AddressSanitizer rejects how the standard library frees it); a NaN
    // compares greater than nothing, so with one the insertion sort itself
    // decides (tables are small).
    const bool hasNaN = std::any_of(xs.begin(), xs.end(), [](double x) { return std::isnan(x); });
    // std::sort needs a strict weak ordering, which a NaN would break, so it runs only without
    // one. The tie-break on position keeps points with equal x in the order given.
    if (!hasNaN) {
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return xs[a] < xs[b] || (xs[a] == xs[b] && a < b);
        });
    } else {
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = i; j > 0 && xs[order[j - 1]] > xs[order[j]]; --j)
                std::swap(order[j - 1], order[j]);
    }
    std::vector<double> x(n), y(n), k(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = xs[order[i]];
        y[i] = ys[order[i]];
    }
    // k[i] is the slope from point i to the next: x = {0, 1, 2} and y = {1, 3, 5} give k = {2, 2,
    // 0}. The last slope stays 0, as does that between two points with equal x, where the division
    // would be by zero. Writing the bound as i + 1 < n also keeps an empty table from wrapping the
    // unsigned n - 1.
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (x[i] != x[i + 1]) k[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    return New<TableTerm>(std::move(x), std::move(y), std::move(k));
}

std::string TableTerm::ToString(const std::vector<double>& xs, const std::vector<double>& ys) {
    return ToString(xs, ys, 0);
}

std::string TableTerm::ToString(const std::vector<double>& xs, const std::vector<double>& ys,
                                std::int32_t limit) {
    // Vectors of unequal length are accepted here, unlike in FromXY; the surplus values are not
    // printed.
    const std::size_t n = std::min(xs.size(), ys.size());
    auto point = [&](std::size_t i) {
        return "(" + Base::FormatDouble(xs[i]) + ", " + Base::FormatDouble(ys[i]) + ")";
    };
    std::string out = "table (";
    // A limit of 0 or less, or one not below the number of points, prints all of them. Otherwise
    // the last point counts towards the limit: with five points and limit 3, the first two are
    // printed, then "...", then the fifth.
    if (limit > 0 && static_cast<std::size_t>(limit) < n) {
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(limit); ++i)
            out += (i ? ", " : "") + point(i);
        out += ", ...";
        out += ", " + point(n - 1);
    } else {
        for (std::size_t i = 0; i < n; ++i) out += (i ? ", " : "") + point(i);
    }
    return out + ")";
}

CompTermPtr TableTerm::GetTable(CompUnit& unit) const {
    CompUnit& value = NewValueUnit<Computations::AppendantSpace>(unit, "(table-", tableCounter);
    // The expression shares ownership of this very term, so the sorted vectors and slopes are not
    // copied. Self() returns the base type, hence the cast.
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::TableExpr>(
        nullptr, std::static_pointer_cast<const TableTerm>(Self())));
    return New<ReferenceTerm>(&value);
}

std::int64_t TableTerm::PeekNextNumber() noexcept {
    return tableCounter.load();
}

// ---- step-wise functions --------------------------------------------------------------------

CompTermPtr TableFuncTerm::GetInitial(CompUnit& unit) const {
    // Only the table takes its initial form; the kind is carried over. GetResolvent does the same
    // with the resolved table.
    return New<TableFuncTerm>(table_->GetInitial(unit), kind_);
}

CompTermPtr TableFuncTerm::GetResolvent(CompUnit& unit) const {
    return New<TableFuncTerm>(table_->GetResolvent(unit), kind_);
}

// An operand that is not a table yields the error type instead of an exception, so the mismatch
// travels on in the signal.
CompTypePtr TableFuncTerm::GetType(const CompTypePtr& type) {
    if (CompType::IsTable(type.get())) return CompType::Function();
    return Types::InstructionType::Error();
}

CompSignal TableFuncTerm::GetSignal() const {
    return CompSignal(GetType(table_->GetSignal().Type), CompDimension::Undefined());
}

TranslationSim TableFuncTerm::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    // Kind 0, the "step" function, is the only one supported. The constructor call sites above
    // pass any kind through, and translating, printing or evaluating another one throws.
    if (kind_ != 0) throw Base::InvalidOperationException();
    // The table is translated first, and its result is then wrapped as a step-wise table inside
    // the simulation computation.
    return simulation.Bind(table_->GetTranslation(map), [](TranslationOption t) {
        return TranslationSim::From(TO::StepwiseTable(t));
    });
}

std::string TableFuncTerm::ToString() const {
    if (kind_ != 0) throw Base::InvalidOperationException();
    return "step (" + TextOf(table_) + ")";
}

namespace {

// Functions.Transform(tableX N, tableY N, x) of the table that the step-wise
// function reads.
class TableFuncEvaluator final : public Generators::FunctionEvaluator {
public:
    TableFuncEvaluator(CompTermPtr table, std::int32_t kind,
                       const Generators::CodeExpressionList* index)
        : table_(std::move(table)), kind_(kind), hasIndex_(index != nullptr) {
        // The list is copied, so the evaluator does not depend on the caller's pointer. hasIndex_
        // is kept apart because an empty index list is not the same as no index.
        if (index) index_ = *index;
    }

    Generators::CodeExpressionPtr EvaluateFunction(
        const Generators::CodeExpressionPtr& argument) const override {
        if (kind_ != 0) throw Base::InvalidOperationException();
        const auto evaluator = hasIndex_ ? table_->GetEvaluator(index_) : table_->GetEvaluator();
        // The operand's evaluator must be a table evaluator, since both coordinate vectors are
        // needed and not a single value.
        const auto& table = Generators::As<Generators::TableEvaluator>(*evaluator);
        return Generators::RuntimeFunctions::Transform(table.EvaluateTableX(),
                                                       table.EvaluateTableY(), argument);
    }

private:
    CompTermPtr table_;
    std::int32_t kind_;
    bool hasIndex_;
    Generators::CodeExpressionList index_;
};

}  // namespace

Generators::CompEvaluatorPtr TableFuncTerm::MakeEvaluator(
    const Generators::CodeExpressionList* index) const {
    return std::make_shared<TableFuncEvaluator>(table_, kind_, index);
}

// ---- discrete values --------------------------------------------------------------------------

CompTermPtr DiscreteTerm::GetResolvent(CompUnit& unit) const {
    // Inside a discrete space the operand is resolved directly: no further space is nested and no
    // number is used up.
    if (dynamic_cast<const Computations::DiscreteSpace*>(unit.Space()) != nullptr)
        return operand_->GetResolvent(unit);
    CompUnit& value =
        NewValueUnit<Computations::DiscreteSpace>(unit, "(discrete-", discreteCounter);
    // The operand is stored unresolved in the new unit's expression. If it contains another
    // discrete term that is later resolved for this unit, the test above finds the discrete space
    // and unwraps it.
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::DiscreteExpr>(nullptr, operand_));
    return New<ReferenceTerm>(&value);
}

std::int64_t DiscreteTerm::PeekNextNumber() noexcept {
    // Gives the number the next discrete space will get, without taking it; another thread may
    // take it in the meantime.
    return discreteCounter.load();
}

}  // namespace Corvanta::Lang::Terms
