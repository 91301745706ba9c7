/*
 * Walks a domain's branches in a fixed order and answers the small questions that the two class
 * generators ask about a unit. The unit and head lists both go through BranchesOf, so the
 * generators see branches in one order. The output tests go through Principal, so a partial unit
 * is judged by the counter and type of its whole.
 */
#include "lang/application/GenerationSupport.h"

#include "basis/base/Errors.h"
#include "lang/computations/CompBranch.h"
#include "lang/computations/CompUnit.h"

namespace Corvanta::Lang::Generators::Detail {

namespace C = Computations;
using C::Types::CompType;
using CSharp::CodeExpression;
using CSharp::CodeTypeReference;

std::vector<C::CompBranch*> BranchesOf(const C::CompDomain& domain,
                                       std::initializer_list<std::int32_t> kinds) {
    std::vector<C::CompBranch*> branches;
    // The order of the kinds is the order of the result: {1, 2} puts the branches of kind 1 before
    // those of kind 2.
    for (std::int32_t kind : kinds) {
        auto e = domain.Branches()[kind].GetEnumerator();
        while (e.MoveNext()) branches.push_back(e.Current());
    }
    return branches;
}

std::vector<C::CompUnit*> UnitsOf(const C::CompDomain& domain,
                                  std::initializer_list<std::int32_t> kinds) {
    std::vector<C::CompUnit*> units;
    for (C::CompBranch* branch : BranchesOf(domain, kinds))
        for (C::CompUnit* unit : branch->Trace()) units.push_back(unit);
    return units;
}

std::vector<C::CompUnit*> HeadsOf(const C::CompDomain& domain,
                                  std::initializer_list<std::int32_t> kinds) {
    std::vector<C::CompUnit*> heads;
    for (C::CompBranch* branch : BranchesOf(domain, kinds)) heads.push_back(&branch->Root());
    return heads;
}

const C::CompUnit& Principal(const C::CompUnit& unit) {
    // A unit that is no partial is returned itself; otherwise the loop climbs until a unit has no
    // whole.
    const C::CompUnit* u = &unit;
    while (const C::CompUnit* whole = u->Whole()) u = whole;
    return *u;
}

bool IsUnitOutput(const C::CompUnit& unit) {
    return Principal(unit).Counter() != 0;
}

namespace {
const CompType* OutputType(const C::CompUnit& unit) {
    const C::CompUnit& p = Principal(unit);
    // Null stands both for a unit that is no output and for an output without a type, and the
    // tests below answer false to either.
    return p.Counter() != 0 ? p.Signal().Type.get() : nullptr;
}
}  // namespace

bool IsUnitOutputScalar(const C::CompUnit& unit) {
    const CompType* t = OutputType(unit);
    return t && CompType::IsScalar(t);
}
bool IsUnitOutputTable(const C::CompUnit& unit) {
    const CompType* t = OutputType(unit);
    return t && CompType::IsTable(t);
}
bool IsUnitOutputFunction(const C::CompUnit& unit) {
    const CompType* t = OutputType(unit);
    // Tables are excluded here so that a unit never lands in both the table and the function
    // collection.
    return t && CompType::IsFunction(t) && !CompType::IsTable(t);
}

Exprs::CompExprPtr ExprOf(const C::CompUnit& unit) {
    return Exprs::AsExpr(unit.Expr());
}

CodeTypeReference Runtime(const std::string& name) {
    return CodeTypeReference("Corvanta.Lang.Simulations." + name);
}

CodeTypeReference ParameterType(const CompType* type) {
    // The narrower types are tested first, which leaves DoubleParameter to the scalars that are
    // neither boolean nor integer.
    if (CompType::IsBoolean(type)) return Runtime("Parameters.BooleanParameter");
    if (CompType::IsInteger(type)) return Runtime("Parameters.IntegerParameter");
    if (CompType::IsScalar(type)) return Runtime("Parameters.DoubleParameter");
    throw Base::InvalidOperationException();
}

CSharp::CodeExpressionPtr ParameterValue(const C::CompUnit& unit, std::int32_t i) {
    // The index must be the unit's position in the collection that the model class was generated
    // from, since nothing in the written code checks it by name.
    auto item =
        CodeExpression::Index(CodeExpression::Argument("parameters"), {CodeExpression::Int(i)});
    return CodeExpression::Property(
        CodeExpression::Cast(ParameterType(unit.Signal().Type.get()), std::move(item)), "Number");
}

}  // namespace Corvanta::Lang::Generators::Detail
