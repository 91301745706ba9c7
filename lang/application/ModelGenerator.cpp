/*
 * Builds the C# model class of a generated application and collects the parameters that it offers.
 * Collect picks the units, and the order of its pairs becomes the order of the items in the
 * written parameter array, which is also the index by which the process classes read them. The
 * written class passes its own defaults from the one-argument Simulate to the two-argument one,
 * which creates the process object for the run's integration method.
 */
#include "lang/application/ModelGenerator.h"

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "lang/application/GenerationSupport.h"
#include "lang/application/ProcessGenerator.h"
#include "lang/computations/CompUnit.h"
#include "lang/exprs/CompExprs.h"
#include "lang/generators/Evaluators.h"

namespace Corvanta::Lang::Generators {

namespace C = Computations;
using C::Types::CompType;
using CSharp::CodeAccess;
using CSharp::CodeExpression;
using CSharp::CodeExpressionList;
using CSharp::CodeStatement;
using CSharp::CodeStatementList;
using CSharp::CodeTypeMember;
using CSharp::CodeTypeReference;
using Detail::Runtime;

void ProcessParameterCollection::CopyTo(std::vector<Pair>& array, std::size_t index) const {
    // The array only grows and slots before the index keep their contents: with 3 slots, index 2
    // and 4 pairs it is resized to 6, and slots 2 to 5 are written.
    if (array.size() < index + pairs_.size()) array.resize(index + pairs_.size());
    for (std::size_t i = 0; i < pairs_.size(); ++i) array[index + i] = pairs_[i];
}

struct ModelParameters {
    static ProcessParameterCollection Collect(C::CompDomain& domain) {
        ProcessParameterCollection result;
        // Only heads are looked at, so a unit further down a trace does not become a parameter
        // through its own place there.
        for (C::CompUnit* head : Detail::HeadsOf(domain, {1, 2})) {
            C::CompUnit* u = head;
            // A head that is its own initial unit but is owned by another unit is an initial twin.
            // The tests below then apply to the owner, which is the unit whose number and name the
            // parameter carries.
            if (C::CompUnit* owner = head->InitialOwner();
                owner && owner != head && head->InitialOrNull() == head)
                u = owner;
            if (!Detail::IsUnitOutput(*u)) continue;
            if (!CompType::IsScalar(u->Signal().Type.get())) continue;
            if (!u->Parameter()) continue;
            // The unit must be a plain term, because the process generator writes a parameter's
            // initiator and corrector through TermExpr. A null expression fails the cast and is
            // skipped as well.
            if (!dynamic_cast<const Exprs::TermExpr*>(u->Expr().get())) continue;
            C::CompUnit* twin = u->InitialOrNull();
            // The first of the pair supplies the default value, the second the identity and type.
            // Without a separate twin both are the same unit.
            result.pairs_.emplace_back(twin && twin != u ? twin : u, u);
        }
        return result;
    }
};

namespace ModelGenerator {

namespace {

CodeTypeReference ParameterCollectionType() {
    return Runtime("SimulationParameterCollection");
}

// The default value of a parameter: the term of its initial unit's
// expression in the kind of the parameter's class.
CSharp::CodeExpressionPtr GetParameterEvaluator(const C::CompUnit& initial, const CompType* type) {
    // Collect tested the expression of the unit, not that of its twin, so the twin's is checked
    // here and anything but a term ends the generation with InvalidCastException.
    const auto* expr = dynamic_cast<const Exprs::TermExpr*>(initial.Expr().get());
    if (!expr) throw Base::InvalidCastException();
    const auto evaluator = Cast<ScalarEvaluator>(expr->Term()->GetEvaluator());
    // The tests run in the same order as in Detail::ParameterType. Keep the two in step, or a
    // default of one kind would be passed to the constructor of another parameter class.
    if (CompType::IsBoolean(type)) return evaluator->EvaluateBoolean();
    if (CompType::IsInteger(type)) return evaluator->EvaluateInteger();
    return evaluator->EvaluateDouble();
}

CSharp::CodeTypeMemberPtr GetParameterField(const ProcessParameterCollection& parameters) {
    CodeExpressionList items;
    // Items must be written in collection order with none left out: the third pair becomes
    // parameters[2] in the process classes.
    for (const auto& [initial, unit] : parameters) {
        const CompType* type = unit->Signal().Type.get();
        items.push_back(CodeExpression::New(
            Detail::ParameterType(type),
            {CodeExpression::Long(unit->Number()), CodeExpression::String(unit->GetEncodedName()),
             GetParameterEvaluator(*initial, type)}));
    }
    const CodeTypeReference item = Runtime("SimulationParameter");
    // With no parameters the array is written by its length, as new SimulationParameter[0],
    // instead of by a list of items.
    auto array = items.empty() ? CodeExpression::NewArray(item, CodeExpression::Int(0))
                               : CodeExpression::NewArray(item, std::move(items));
    return CodeTypeMember::Field(
        CodeAccess::Private, ParameterCollectionType(), "parameters",
        CodeExpression::New(ParameterCollectionType(), {std::move(array)}));
}

CSharp::CodeTypeMemberPtr GetParameterProperty() {
    auto p = CodeTypeMember::Property(CodeAccess::Public, ParameterCollectionType(), "Parameters",
                                      true, false);
    p->Statements().push_back(
        CodeStatement::Return(CodeExpression::Field(CodeExpression::This(), "parameters")));
    return p;
}

CSharp::CodeTypeMemberPtr GetSimulation1Method() {
    auto m = CodeTypeMember::Method(CodeAccess::Public, Runtime("SimulationIterator"), "Simulate",
                                    {{Runtime("SimulationRun"), "run"}});
    // Delegates to the overload with the model's own parameter field, so a run without explicit
    // parameters uses the defaults and process creation is written only once.
    m->Statements().push_back(CodeStatement::Return(
        CodeExpression::Invoke(CodeExpression::This(), "Simulate",
                               {CodeExpression::Argument("run"),
                                CodeExpression::Field(CodeExpression::This(), "parameters")})));
    return m;
}

CSharp::CodeStatementPtr GetArgumentException() {
    return CodeStatement::Throw(
        CodeExpression::New(CodeTypeReference("System.ArgumentException"), {}));
}

// if the run's method is `field`, a new process object of the class.
CSharp::CodeStatementPtr GetCreation(const std::string& field, const std::string& className) {
    auto method = CodeExpression::Property(
        CodeExpression::Property(CodeExpression::Argument("run"), "Context"), "Method");
    auto member = CodeExpression::Field(CodeExpression::Type(Runtime("SimulationMethod")), field);
    auto creation =
        CodeExpression::New(CodeTypeReference(className),
                            {CodeExpression::Argument("run"), CodeExpression::Argument("pars")});
    // The statement is returned without an else part; GetProcessCreation hangs the next
    // alternative there.
    return CodeStatement::If(
        CodeExpression::Binary(std::move(method), CSharp::CodeBinaryOperator::ValueEquality,
                               std::move(member)),
        {CodeStatement::Return(std::move(creation))});
}

CSharp::CodeStatementPtr GetProcessCreation(const std::string& name) {
    // The class names are put together exactly as ProcessGenerator::Generate does it, from the
    // name and GetProcessName. Both generators must therefore be given the same name, or the model
    // class would create classes that do not exist.
    auto euler = GetCreation("Euler", name + ProcessGenerator::GetProcessName(0));
    auto rk2 = GetCreation("RungeKutta2", name + ProcessGenerator::GetProcessName(1));
    auto rk4 = GetCreation("RungeKutta4", name + ProcessGenerator::GetProcessName(2));
    // The chain is closed from the inside out, since each move empties the pointer that is moved.
    // The written code reads: Euler, else RungeKutta2, else RungeKutta4, else throw
    // ArgumentException.
    rk4->ElseStatements().push_back(GetArgumentException());
    rk2->ElseStatements().push_back(std::move(rk4));
    euler->ElseStatements().push_back(std::move(rk2));
    return euler;
}

CSharp::CodeTypeMemberPtr GetSimulation2Method(const std::string& name) {
    auto m = CodeTypeMember::Method(
        CodeAccess::Public, Runtime("SimulationIterator"), "Simulate",
        {{Runtime("SimulationRun"), "run"}, {ParameterCollectionType(), "pars"}});
    m->Statements().push_back(CodeStatement::Empty());
    m->Statements().push_back(GetProcessCreation(name));
    return m;
}

CSharp::CodeTypeMemberPtr GetDisposeMethod() {
    return CodeTypeMember::Method(CodeAccess::Public, CodeTypeReference::Void(), "Dispose");
}

}  // namespace

ProcessParameterCollection GetParameters(C::CompDomain& domain) {
    return ModelParameters::Collect(domain);
}

CSharp::CodeTypeDeclarationPtr Generate(C::CompDomain& domain, const std::string& name) {
    // Collects the parameters afresh. When process classes are generated too, collect once and
    // pass that collection to both generators, so that the indices refer to the same list.
    return Generate(domain, name, GetParameters(domain));
}

// Whatever the class needs from the domain arrives through the parameters, whose units must still
// exist when this is called.
CSharp::CodeTypeDeclarationPtr Generate(C::CompDomain&, const std::string& name,
                                        const ProcessParameterCollection& parameters) {
    auto type = std::make_shared<CSharp::CodeTypeDeclaration>(name);
    type->BaseTypes().push_back(CodeTypeReference::Object());
    type->BaseTypes().push_back(Runtime("SimulationModel"));
    auto& members = type->Members();
    members.push_back(GetParameterProperty());
    members.push_back(GetParameterField(parameters));
    members.push_back(GetSimulation1Method());
    members.push_back(GetSimulation2Method(name));
    members.push_back(GetDisposeMethod());
    return type;
}

}  // namespace ModelGenerator

}  // namespace Corvanta::Lang::Generators
