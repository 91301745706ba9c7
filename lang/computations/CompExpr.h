#pragma once
// What the computation graph needs of terms and resolved expressions.  The
// term and expression families (lang/terms, lang/exprs) derive from these;
// the graph itself only resolves a unit's raw expression, asks the resolved
// expression for its signal, parameter and initial form, and turns it back
// into a term.  Both are immutable and shared.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lang/computations/CompParameter.h"
#include "lang/computations/CompSignal.h"

namespace Corvanta::Lang::Computations {

class CompUnit;
class CompExpr;
class CompTerm;
using CompExprPtr = std::shared_ptr<const CompExpr>;
using CompTermPtr = std::shared_ptr<const CompTerm>;

class CompTerm : public std::enable_shared_from_this<CompTerm> {
public:
    virtual ~CompTerm() = default;
    // The language text of the term.
    virtual std::string ToString() const = 0;
};

class CompExpr : public std::enable_shared_from_this<CompExpr> {
public:
    virtual ~CompExpr() = default;
    // The resolved expression for `unit`; adds the unit's inputs and creates
    // its hidden units while the unit's edit depth is raised.
    virtual CompExprPtr GetResolvent(CompUnit& unit) const = 0;
    // The expression of the initial twin (the initial form of this one).
    virtual CompExprPtr GetInitial(CompUnit& twin) const = 0;
    // The constant value the expression stands for, if any.
    virtual std::optional<CompParameter> GetParameter() const { return std::nullopt; }
    // Type and dimension; may be an instruction signal.
    virtual CompSignal GetSignal() const = 0;
    // False when the initial form reuses the owner's translation.
    virtual bool HasInitialReTranslation() const { return true; }
    // A plain reference to another unit (the initial twin of a unit defined
    // so translates itself).
    virtual bool IsReferenceExpr() const { return false; }
    // The term the expression stands for; null where there is none.
    virtual CompTermPtr ToTerm() const { return nullptr; }
    virtual std::string ToString() const { return std::string(); }
};

// The expressions the graph makes itself: the raw expression of an initial
// twin, the default (partial) expression of a unit, the raw expressions of
// transact attributes and of the built-in units.  The term and expression
// layers supply them; a system without a factory leaves those expressions
// absent.
class CompExprFactory {
public:
    virtual ~CompExprFactory() = default;
    // The initial form of a unit's raw expression (an InitExpr over it).
    virtual CompExprPtr MakeInitExpr(const CompExprPtr& raw) const = 0;
    // A term expression over the term, wrapped in an initial-value term
    // unless `direct`.
    virtual CompExprPtr MakeTermExpr(const CompTermPtr& term, bool direct) const = 0;
    // The attribute of the current transact ("transact." path) or of the
    // other one of a pair ("that." path).
    virtual CompExprPtr MakeTransactAttributeExpr(std::string_view path, bool that) const = 0;
    // The raw expression of a built-in unit: "starttime", "stoptime", "time",
    // "dt" or "runCount".
    virtual CompExprPtr MakeBuiltInExpr(std::string_view name) const = 0;
};

}  // namespace Corvanta::Lang::Computations
