/*
 * Writes a model's units and their computing order as plain text to a stream. DescribeUnits goes
 * through a graph and gives each unit a block from DescribeUnit, which lists its state, links,
 * signal and, where there is one, index. DescribeTrace instead prints numbered steps for the three
 * phases of a domain and then the units left unresolved. Both mark resulting units through the
 * same test, so the marks agree between the two listings. The functions keep no state between
 * calls; step and issue numbers are local.
 */
#include "lang/application/CompSystemDescriptor.h"

#include <cstdint>
#include <vector>

#include "lang/computations/CompBranch.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/CompSpace.h"
#include "lang/generators/AbstractIndex.h"

namespace Corvanta::Lang::Application::CompSystemDescriptor {

namespace C = Computations;

namespace {

// Climbs from the unit through its wholes and stops at the first nonzero counter. A partial unit
// with counter 0 whose whole has counter 1 is therefore resulting, while a whole does not become
// resulting through its partials.
bool IsResulting(const C::CompUnit& unit) {
    for (const C::CompUnit* u = &unit; u != nullptr; u = u->Whole())
        if (u->Counter() != 0) return true;
    return false;
}

// A missing expression gives empty text, so callers can print units that have none.
std::string ExprText(const C::CompExprPtr& expr) {
    return expr ? expr->ToString() : std::string();
}

// The switch has no default, which lets a compiler warn when a new level lacks a case; None and
// any value without a case fall out to the final return.
const char* LevelName(C::CompLevel level) {
    switch (level) {
        case C::CompLevel::Constant:
            return "Constant";
        case C::CompLevel::Parameter:
            return "Parameter";
        case C::CompLevel::Variable:
            return "Variable";
        case C::CompLevel::Iterant:
            return "Iterant";
        case C::CompLevel::None:
            break;
    }
    return "None";
}

// The steps of the branches of one level; the number runs on across them.
void DescribeBranches(const C::DomainBranchList& branches, bool setRoot, std::ostream& writer) {
    // Starts again at 1 for each call, thus for each phase. Two branches that print 3 and 2 units
    // give steps 1 to 3 and then 4 to 5.
    std::int32_t step = 1;
    auto e = branches.GetEnumerator();
    while (e.MoveNext()) {
        const C::CompBranch& branch = *e.Current();
        C::CompUnit& root = branch.Root();
        writer << '\n';
        writer << "    step " << step++ << GetAppendix(root);
        // The root comes first in its branch: with its expression when setRoot is true, otherwise
        // only as the unit to iterate.
        if (setRoot)
            writer << ". set " << root.ToString() << " = " << ExprText(root.Expr()) << '\n';
        else
            writer << ". iterate " << root.ToString() << '\n';
        for (C::CompUnit* unit : branch.Trace()) {
            // The root already has its step above. Skipping it before step++ keeps the numbers
            // free of gaps.
            if (unit == &root) continue;
            writer << "    step " << step++ << GetAppendix(*unit) << ". calculate "
                   << unit->ToString() << " = " << ExprText(unit->Expr()) << '\n';
        }
    }
}

}  // namespace

// The space is part of the mark, behind it here and before it in GetAppendix, so an unmarked unit
// leaves no stray blank in the line.
std::string GetPrefix(const C::CompUnit& unit) {
    return IsResulting(unit) ? "[*] " : "";
}

std::string GetAppendix(const C::CompUnit& unit) {
    return IsResulting(unit) ? " [*]" : "";
}

void DescribeEnum(const C::CompUnitEnumeration& units, std::ostream& writer) {
    writer << '{';
    bool first = true;
    // The enumerator stands before the first element, so MoveNext has to succeed before Current is
    // read.
    for (auto e = units.GetEnumerator(); e->MoveNext();) {
        if (!first) writer << ", ";
        first = false;
        writer << e->Current()->ToString();
    }
    writer << '}';
}

void DescribeUnit(C::CompUnit& unit, std::ostream& writer) {
    const std::string p = GetPrefix(unit);
    // A missing expression decides first: such a unit is undefined whatever IsResolved and Ready
    // say.
    if (!unit.Expr()) {
        writer << "  - undefined " << p << unit.ToString() << '\n';
    } else {
        // The order matters: a resolved unit is reported as resolved even when it is not ready,
        // and "disabled" is left for one that is neither. The line below shows the raw expression
        // after ":=" and the current one after "=".
        const char* state = unit.IsResolved() ? "resolved"
                            : unit.Ready()    ? "unresolved"
                                              : "disabled";
        writer << "  - " << state << ' ' << p << unit.ToString()
               << " := " << ExprText(unit.RawExpr()) << " = " << ExprText(unit.Expr()) << '\n';
    }
    writer << '\n';
    writer << "      that depends on ";
    DescribeEnum(unit.Inputs(), writer);
    writer << '\n' << "      that influences ";
    DescribeEnum(unit.Outputs(), writer);
    if (unit.ChildCount() > 0) {
        writer << '\n' << "      that has children ";
        DescribeEnum(unit.Children(), writer);
    }
    if (C::CompUnit* parent = unit.Parent())
        writer << '\n' << "      that has parent " << parent->ToString();
    if (unit.PartialCount() > 0) {
        writer << '\n' << "      that has partial ";
        DescribeEnum(unit.Partials(), writer);
    }
    if (C::CompUnit* whole = unit.Whole())
        writer << '\n' << "      that has principal " << whole->ToString();
    // The type may be null, which prints as empty brackets.
    const auto& type = unit.SyncedSignal().Type;
    writer << '\n'
           << "      that returns signal [" << (type ? type->ToString() : std::string())
           << "] of level " << LevelName(unit.Level());
    // The index belongs to the unit's space, not to the unit itself. An index that is no
    // AbstractIndex, or has no array unit, still gets the line, with nothing after "at".
    if (const C::CompIndex* index = unit.Space()->Index()) {
        const auto* code = dynamic_cast<const Generators::AbstractIndex*>(index);
        const C::CompUnit* array = code ? code->ArrayUnit() : nullptr;
        writer << '\n' << "      that has index at " << (array ? array->ToString() : std::string());
    }
    writer << '\n';
    // Explains why a ready unit with an expression is still unresolved by naming the inputs that
    // hold it back. Resolved inputs are left out, and so are those that have an expression but are
    // not ready. With inputs a (no expression), b (resolved) and c (ready, unresolved), only a and
    // c are listed.
    if (unit.Expr() && unit.Ready() && !unit.IsResolved()) {
        for (C::CompUnit* input : unit.Inputs().ToVector()) {
            if (!input->Expr())
                writer << "      that has undefined input " << input->ToString() << '\n';
            else if (!input->IsResolved() && input->Ready())
                writer << "      that has unresolved input " << input->ToString() << '\n';
        }
    }
}

void DescribeUnits(const C::CompGraph& graph, std::ostream& writer) {
    const std::int32_t n = graph.Units().Count();
    if (n < 1) return;
    writer << "There are " << n
           << " variables defined in the graph, where the resulting variables are marked as [*]:"
           << '\n'
           << '\n';
    for (C::CompUnit* unit : graph.Units().ToVector()) {
        DescribeUnit(*unit, writer);
        writer << '\n';
    }
}

void DescribeTrace(const C::CompDomain& domain, std::ostream& writer) {
    // Both counts are shown against the same total n, the number of all units in the domain.
    const std::int32_t a = domain.ResolvedUnits().Count();
    const std::int32_t b = domain.UnresolvedUnits().Count();
    const std::int32_t n = domain.Units().Count();
    // One resolved unit is enough to print all three phase headings; a phase without branches then
    // has a heading with no steps below it.
    if (a > 0) {
        writer << "The resolving algorithm for " << a << " of " << n
               << " variable(s) is listed below, where the resulting steps are marked as [*]:"
               << '\n'
               << '\n'
               << "  I. Initialization phase" << '\n';
        // Only this phase passes true, so its roots are printed as "set" with their expressions;
        // the roots of the two later phases appear as "iterate".
        DescribeBranches(domain.Branches()[1], true, writer);
        writer << '\n' << "  II. Parametrization phase" << '\n';
        DescribeBranches(domain.Branches()[2], false, writer);
        writer << '\n' << "  III. Iteration phase" << '\n';
        DescribeBranches(domain.Branches()[4], false, writer);
        writer << '\n';
    }
    // Independent of the part above: a domain with no resolved units prints the appendix alone.
    if (b > 0) {
        writer << "  Appendix. There (is)are " << b << " of " << n
               << " unresolved variable(s) listed below, where the resulting variables are marked "
                  "as [*]:"
               << '\n'
               << '\n';
        std::int32_t number = 1;
        for (C::CompUnit* unit : domain.UnresolvedUnits().ToVector()) {
            // The separator is written before every issue but the first, so the last one can end
            // with the full stop after the loop. Two unmarked units x and y give "issue 1. x;"
            // and, on the next line, "issue 2. y.".
            if (number > 1) writer << ';' << '\n';
            writer << "    issue " << number++ << GetAppendix(*unit) << ". " << unit->ToString();
        }
        writer << '.' << '\n';
    }
}

}  // namespace Corvanta::Lang::Application::CompSystemDescriptor
