/*
 * Builds the C# process class that runs a model with one integration method. Generate takes the
 * declarations from the units' expressions, adds the fixed fields and properties, and then writes
 * the constructor and the Dispose, Initialize, Correct and Iterate methods. Units of kinds 1 and 2
 * make up the part computed at initialisation and on correction, units of kind 4 the part that is
 * iterated. While the simple units are written, ParameterBinding hangs the parameter expressions
 * on them as annotations. The order in which statements are appended is the order in which the
 * written code runs, so it carries the dependencies between the steps.
 */
#include "lang/application/ProcessGenerator.h"

#include <algorithm>
#include <memory>

#include "basis/base/Errors.h"
#include "lang/application/GenerationSupport.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/CompUnitNames.h"
#include "lang/exprs/CompExprs.h"
#include "lang/exprs/ModuleExprs.h"
#include "lang/generators/Evaluators.h"

namespace Corvanta::Lang::Generators::ProcessGenerator {

namespace C = Computations;
using CSharp::CodeAccess;
using CSharp::CodeBinaryOperator;
using CSharp::CodeExpression;
using CSharp::CodeExpressionList;
using CSharp::CodeExpressionPtr;
using CSharp::CodeStatement;
using CSharp::CodeStatementList;
using CSharp::CodeStatementPtr;
using CSharp::CodeTypeMember;
using CSharp::CodeTypeMemberList;
using CSharp::CodeTypeReference;
using Detail::Runtime;

namespace {

CodeExpressionPtr This(const char* field) {
    return CodeExpression::Field(CodeExpression::This(), field);
}
CodeExpressionPtr Arg(const char* name) {
    return CodeExpression::Argument(name);
}
CodeStatementPtr Set(const char* field, CodeExpressionPtr value) {
    return CodeStatement::Assign(This(field), std::move(value));
}
CodeStatementPtr ThrowNew(const std::string& exception) {
    return CodeStatement::Throw(CodeExpression::New(Runtime("Exceptions." + exception), {}));
}
CodeExpressionPtr Binary(CodeExpressionPtr l, CodeBinaryOperator op, CodeExpressionPtr r) {
    return CodeExpression::Binary(std::move(l), op, std::move(r));
}
// point.Point.Phase == phase
CodeExpressionPtr PhaseIs(int phase) {
    auto p = CodeExpression::Property(CodeExpression::Property(Arg("point"), "Point"), "Phase");
    return Binary(std::move(p), CodeBinaryOperator::ValueEquality, CodeExpression::Int(phase));
}

// Unlike Detail::ExprOf this throws when there is no expression, with the unit's text in the
// message. The local pointer ends with the call, so the reference relies on the expression being
// kept alive elsewhere; do not hold it across a change of the unit.
const Exprs::CompExpr& ExprOf(const C::CompUnit& unit) {
    auto e = Detail::ExprOf(unit);
    if (!e)
        throw Base::InvalidOperationException("The unit " + unit.ToString() +
                                              " has no expression.");
    return *e;
}

// The value of a special unit (starttime, stoptime, dt) as a double.
CodeExpressionPtr SpecialValue(C::CompDomain& domain, std::string_view name) {
    // A missing unit stops the generation here, before a class without a time range or step could
    // be written.
    C::CompUnit* unit = C::CompDomains::GetUnit(domain, name);
    if (unit == nullptr)
        throw Base::InvalidOperationException("The model has no unit " + std::string(name) + ".");
    const auto evaluator = ExprOf(*unit).GetEvaluator();
    return Cast<ScalarEvaluator>(evaluator)->EvaluateDouble();
}

// Built once per class. The same expression objects are then placed in both Initialize and
// Correct, so they must not be altered after they have been inserted.
struct Specials {
    CodeExpressionPtr start, stop, dt;
};

// The parameter expressions bound to their units for one pass.
class ParameterBinding {
public:
    // Hangs on each parameter's units the code that reads it from the parameters argument. The
    // counter advances once per pair, so the second pair reads parameters[1] whatever its unit is.
    explicit ParameterBinding(const ProcessParameterCollection& parameters)
        : parameters_(parameters) {
        std::int32_t i = 0;
        for (const auto& [initial, unit] : parameters_) {
            std::shared_ptr<const void> value = Detail::ParameterValue(*unit, i++);
            unit->SetAnnotation(&key_, value);
            // A separate initial twin gets the same expression as its unit, so both are set from
            // one parameter.
            if (initial != unit) initial->SetAnnotation(&key_, value);
        }
    }
    // The key is the address of a member, so a copy would look under another key and find nothing.
    ParameterBinding(const ParameterBinding&) = delete;
    ParameterBinding& operator=(const ParameterBinding&) = delete;
    // The annotations must go with the binding: its key's address may later belong to another
    // object, which would then find expressions of a finished pass. The destructor also clears
    // them when writing a unit throws.
    ~ParameterBinding() {
        for (const auto& [initial, unit] : parameters_) {
            unit->RemoveAnnotation(&key_);
            initial->RemoveAnnotation(&key_);
        }
    }
    CodeExpressionPtr Find(const C::CompUnit& unit) const {
        const std::shared_ptr<const void>* v = unit.FindAnnotation(&key_);
        // The cast restores the type that the constructor erased to const void; a unit without an
        // annotation gives null.
        return v ? std::static_pointer_cast<const CodeExpression>(*v) : nullptr;
    }

private:
    // Held by reference, so the collection must outlive the binding, whose destructor walks it
    // again.
    const ProcessParameterCollection& parameters_;
    // A fresh key object per pass: its address is the key.
    const char key_ = 0;
};

// The unit whose parameter expression the head of an initial branch uses:
// the head itself, or the owner of a head that is an initial twin.
bool TakesParameter(const C::CompUnit& unit, const C::CompUnit& head) {
    if (&unit == &head) return true;
    const C::CompUnit* owner = head.InitialOwner();
    const bool twin = owner && owner != &head && head.InitialOrNull() == &head;
    return twin && owner == &unit;
}

// Called once a parameter value was found for the unit. Such a unit must have a term expression,
// because only a term's initiator and corrector take a value from outside.
const Exprs::TermExpr& TermExprOf(const C::CompUnit& unit) {
    const auto* t = dynamic_cast<const Exprs::TermExpr*>(unit.Expr().get());
    if (!t) throw Base::InvalidOperationException();
    return *t;
}

// Writes the initial assignments of the simple units, kind 1 before kind 2 and each branch in
// trace order. A unit that takes a parameter is set from the parameters argument, any other from
// its own expression.
void AddStarter(CodeStatementList& s, C::CompDomain& domain, int method,
                const ProcessParameterCollection& parameters) {
    // The binding needs a name: an unnamed temporary would remove its annotations before the loop
    // starts.
    const ParameterBinding binding(parameters);
    for (C::CompBranch* branch : Detail::BranchesOf(domain, {1, 2})) {
        const C::CompUnit& head = branch->Root();
        for (C::CompUnit* unit : branch->Trace()) {
            // Both conditions count. A unit that carries an annotation but is neither the head nor
            // the head's owner is still computed from its own expression in this branch.
            CodeExpressionPtr value = TakesParameter(*unit, head) ? binding.Find(*unit) : nullptr;
            if (value)
                TermExprOf(*unit).AddInitiatorTo(s, value);
            else
                ExprOf(*unit).AddInitiatorTo(s, method);
        }
    }
}

// Writes the recomputation of the simple units for Correct, in the same order as AddStarter.
void AddUpdater(CodeStatementList& s, C::CompDomain& domain, int method,
                const ProcessParameterCollection& parameters) {
    const ParameterBinding binding(parameters);
    for (C::CompBranch* branch : Detail::BranchesOf(domain, {1, 2})) {
        const C::CompUnit& head = branch->Root();
        for (C::CompUnit* unit : branch->Trace()) {
            // A unit that is its own initial unit is passed over, so its value stays as Initialize
            // left it. Its owner further along the trace can still take the parameter.
            if (unit->InitialOrNull() == unit) continue;
            const Exprs::CompExpr& expr = ExprOf(*unit);
            // The validator goes in before the corrector, so the unit's check runs in the written
            // code before its value is replaced.
            expr.AddValidatorTo(s, method);
            CodeExpressionPtr value = TakesParameter(*unit, head) ? binding.Find(*unit) : nullptr;
            if (value)
                TermExprOf(*unit).AddCorrectorTo(s, value);
            else
                expr.AddCorrectorTo(s, method);
        }
    }
}

// Puts the limit a quarter step above the last point but one: with maxt 10 and dt 0.5 it is 10 -
// 0.375 = 9.625, between the points 9.5 and 10. Comparing against it leaves room for rounding in
// the time. It reads the fields maxt and dt, so both must be assigned first.
CodeExpressionPtr LimitT() {
    return Binary(This("maxt"), CodeBinaryOperator::Subtract,
                  Binary(This("dt"), CodeBinaryOperator::Multiply, CodeExpression::Double(0.75)));
}

// A step of exactly zero is refused as well as a negative one. The check reads the field, so it
// has to follow the assignment of dt.
CodeStatementPtr DTValidator() {
    return CodeStatement::If(
        Binary(This("dt"), CodeBinaryOperator::LessThanOrEqual, CodeExpression::Double(0.0)),
        {ThrowNew("InvalidDTimeException")});
}

// Gives the code that reads the unit's value as a double; for a unit whose evaluator is not scalar
// the cast does not fit, so callers select scalar outputs first.
CodeExpressionPtr ValueOf(const C::CompUnit& unit) {
    return Cast<ScalarEvaluator>(ExprOf(unit).GetEvaluator())->EvaluateDouble();
}

// new <collection>(new <item>[] { ... }) over the units that pass.
CodeExpressionPtr Collection(const std::string& collection, const std::string& item,
                             const std::vector<C::CompUnit*>& units,
                             bool (*selected)(const C::CompUnit&),
                             CodeExpressionList (*arguments)(const C::CompUnit&, std::int32_t)) {
    CodeExpressionList items;
    // The index counts the units that pass, not those that were visited: if the second of three
    // units is left out, the first gets 0 and the third gets 1. It therefore equals the item's
    // position in the written array.
    std::int32_t k = 0;
    for (C::CompUnit* unit : units)
        if (selected(*unit))
            items.push_back(CodeExpression::New(Runtime(item), arguments(*unit, k++)));
    // An empty selection still yields a collection, over an array of length 0, so the field is
    // assigned in any case.
    auto array = items.empty() ? CodeExpression::NewArray(Runtime(item), CodeExpression::Int(0))
                               : CodeExpression::NewArray(Runtime(item), std::move(items));
    return CodeExpression::New(Runtime(collection), {std::move(array)});
}

CodeExpressionList NumberAndName(const C::CompUnit& unit) {
    return {CodeExpression::Long(unit.Number()), CodeExpression::String(unit.GetEncodedName())};
}

// Fills the four result collections of the process object. Constants, tables and functions come
// from the units of kinds 1 and 2, variables from those of kind 4.
void AddCollections(CodeStatementList& s, C::CompDomain& domain) {
    const auto initial = Detail::UnitsOf(domain, {1, 2});
    const auto iteration = Detail::UnitsOf(domain, {4});
    s.push_back(CodeStatement::Empty());
    s.push_back(Set("constants",
                    Collection("SimulationConstantCollection", "SimulationConstant", initial,
                               Detail::IsUnitOutputScalar, [](const C::CompUnit& u, std::int32_t) {
                                   auto a = NumberAndName(u);
                                   a.push_back(ValueOf(u));
                                   return a;
                               })));
    s.push_back(CodeStatement::Empty());
    s.push_back(Set("variables", Collection("SimulationVariableCollection", "SimulationVariable",
                                            iteration, Detail::IsUnitOutputScalar,
                                            [](const C::CompUnit& u, std::int32_t k) {
                                                // A variable carries its position in the collection
                                                // between its name and its value; a constant carries
                                                // no position.
                                                auto a = NumberAndName(u);
                                                a.push_back(CodeExpression::Int(k));
                                                a.push_back(ValueOf(u));
                                                return a;
                                            })));
    s.push_back(CodeStatement::Empty());
    // Tables and functions are described by number and name alone, without reading a value.
    s.push_back(Set(
        "tables", Collection("SimulationTableCollection", "SimulationTable", initial,
                             Detail::IsUnitOutputTable,
                             [](const C::CompUnit& u, std::int32_t) { return NumberAndName(u); })));
    s.push_back(CodeStatement::Empty());
    s.push_back(Set("functions", Collection("SimulationFunctionCollection", "SimulationFunction",
                                            initial, Detail::IsUnitOutputFunction,
                                            [](const C::CompUnit& u, std::int32_t) {
                                                return NumberAndName(u);
                                            })));
}

// Writes the method that brings a process object to its start. Simple units come first, then the
// time fields, then the iterated units and last the collections, because each stage may read what
// the stages before it have set.
CSharp::CodeTypeMemberPtr GetInitializeMethod(C::CompDomain& domain, int method,
                                              const ProcessParameterCollection& parameters,
                                              const Specials& specials) {
    auto m = CodeTypeMember::Method(CodeAccess::Public, CodeTypeReference::Void(), "Initialize",
                                    {{Runtime("SimulationRun"), "run"},
                                     {Runtime("SimulationParameterCollection"), "parameters"}});
    CodeStatementList& s = m->Statements();
    s.push_back(CodeStatement::Empty());
    s.push_back(CodeStatement::Declare(Runtime("SimulationContext"), "ctx",
                                       CodeExpression::Property(Arg("run"), "Context")));
    s.push_back(CodeStatement::Empty());
    // The written check comes before any assignment, so a run that asks for another method than
    // the one this class implements leaves the fields untouched.
    s.push_back(CodeStatement::If(
        Binary(CodeExpression::Property(CodeExpression::This(), "Method"),
               CodeBinaryOperator::IdentityInequality,
               CodeExpression::Property(CodeExpression::Variable("ctx"), "Method")),
        {ThrowNew("InvalidMethodException")}));
    s.push_back(CodeStatement::Empty());
    s.push_back(CodeStatement::Comment("initialization of simple variables"));
    AddStarter(s, domain, method, parameters);
    s.push_back(CodeStatement::Empty());
    s.push_back(CodeStatement::Comment("initialization of special variables"));
    s.push_back(Set("run", Arg("run")));
    // The expressions of start, stop and step read units of the model, so they stand after the
    // simple units have been initialised.
    s.push_back(Set("mint", specials.start));
    s.push_back(Set("maxt", specials.stop));
    s.push_back(Set("dt", specials.dt));
    // The time starts at mint and the limit is computed from maxt and dt, so neither line may move
    // above the assignments of those fields.
    s.push_back(Set("t", This("mint")));
    s.push_back(Set("limitt", LimitT()));
    // Until Iterate has been called once IsIterated stays false, and Correct refuses to run.
    s.push_back(Set("started", CodeExpression::Bool(false)));
    s.push_back(CodeStatement::Empty());
    // Checked before the iterated units are initialised, so none of them is set up with a step
    // that is zero or negative.
    s.push_back(DTValidator());
    s.push_back(CodeStatement::Empty());
    s.push_back(CodeStatement::Comment("initialization of iterative variables"));
    for (C::CompUnit* unit : Detail::UnitsOf(domain, {4})) ExprOf(*unit).AddInitiatorTo(s, method);
    // Comes last because the items of constants and variables are built from the units' values at
    // this moment.
    AddCollections(s, domain);
    return m;
}

// Writes the method that applies new parameters to a process already under way. It recomputes the
// simple units and the stop time, step and limit, but leaves mint, t, started and the values of
// most iterated units alone.
CSharp::CodeTypeMemberPtr GetCorrectMethod(C::CompDomain& domain, int method,
                                           const ProcessParameterCollection& parameters,
                                           const Specials& specials) {
    auto m = CodeTypeMember::Method(CodeAccess::Public, CodeTypeReference::Void(), "Correct",
                                    {{Runtime("SimulationParameterCollection"), "parameters"},
                                     {Runtime("SimulationPoint"), "point"}});
    CodeStatementList& s = m->Statements();
    s.push_back(CodeStatement::Empty());
    // IsIterated returns the field started, so a process that has not been iterated yet throws
    // here before anything is changed.
    s.push_back(CodeStatement::If(
        Binary(CodeExpression::Property(CodeExpression::This(), "IsIterated"),
               CodeBinaryOperator::IdentityInequality, CodeExpression::Bool(true)),
        {ThrowNew("NotIteratedException")}));
    s.push_back(CodeStatement::Empty());
    s.push_back(CodeStatement::Comment("correction of simple variables"));
    AddUpdater(s, domain, method, parameters);
    s.push_back(CodeStatement::Empty());
    // The start expression is read after the simple units were corrected, while mint still holds
    // the value from Initialize. If a process began at 0 and the corrected start is 1, the written
    // code throws.
    s.push_back(CodeStatement::If(
        Binary(This("mint"), CodeBinaryOperator::IdentityInequality, specials.start),
        {ThrowNew("ModifiedStartTimeException")}));
    s.push_back(CodeStatement::Empty());
    s.push_back(CodeStatement::Comment("correction of special variables"));
    s.push_back(Set("maxt", specials.stop));
    s.push_back(Set("dt", specials.dt));
    // The limit depends on maxt and dt, so it must be recomputed after both; otherwise the process
    // would keep the limit of the old range.
    s.push_back(Set("limitt", LimitT()));
    s.push_back(CodeStatement::Empty());
    s.push_back(DTValidator());
    s.push_back(CodeStatement::Empty());
    s.push_back(CodeStatement::Comment("correction of iterative variables"));
    // Module instances are the only units corrected here.
    for (C::CompUnit* unit : Detail::UnitsOf(domain, {4})) {
        const Exprs::CompExpr& expr = ExprOf(*unit);
        // Each iterated unit gets its validator, also those that get no corrector.
        expr.AddValidatorTo(s, method);
        if (dynamic_cast<const Exprs::ModuleInstanceExpr*>(&expr)) expr.AddCorrectorTo(s, method);
    }
    s.push_back(CodeStatement::Empty());
    const auto initial = Detail::UnitsOf(domain, {1, 2});
    // Constants are rebuilt because their items hold values taken when they were created. Tables
    // and functions hold number and name only, and are kept.
    s.push_back(
        Set("constants",
            Collection("SimulationConstantCollection", "SimulationConstant", initial,
                       Detail::IsUnitOutputScalar, [](const C::CompUnit& u, std::int32_t k) {
                           auto a = NumberAndName(u);
                           a.push_back(ValueOf(u));
                           // The right side is evaluated before the assignment, so the field still
                           // names the old collection here, and the initial number of item k moves
                           // on to the new item k. This works because the units, their order and
                           // the selection are the same as in AddCollections; change one only
                           // together with the other.
                           a.push_back(CodeExpression::Property(
                               CodeExpression::Index(This("constants"), {CodeExpression::Int(k)}),
                               "InitNumber"));
                           return a;
                       })));
    return m;
}

void AddTUpdate(CodeStatementList& s) {
    s.push_back(CodeStatement::Empty());
    s.push_back(CodeStatement::Comment("update the time parameter"));
    s.push_back(Set(
        "t", CodeExpression::Property(CodeExpression::Property(Arg("point"), "Point"), "Time")));
}

// Appends the iterators of the units in the given order. The method and phase go to each
// expression, which writes its own formula for them.
void AddIteration(CodeStatementList& s, C::CompDomain& domain, int method, int phase,
                  const std::vector<C::CompUnit*>& units) {
    (void)domain;
    s.push_back(CodeStatement::Empty());
    s.push_back(CodeStatement::Comment("iterate the variables with help of the " +
                                       GetProcessField(method) + " method in phase " +
                                       std::to_string(phase)));
    for (C::CompUnit* unit : units) ExprOf(*unit).AddIteratorTo(s, method, phase);
}

// if (phase == p) { [time update;] iteration of p }
CodeStatementPtr PhaseIteration(C::CompDomain& domain, int method, int phase, bool updateTime,
                                const std::vector<C::CompUnit*>& units) {
    // The time is set before the iterators, so that formulas which read t see the time of the new
    // point.
    auto c = CodeStatement::If(PhaseIs(phase));
    if (updateTime) AddTUpdate(c->Statements());
    AddIteration(c->Statements(), domain, method, phase, units);
    return c;
}

// Writes the method that advances the process to a point. Each integration method has its own
// chain of phase tests, and a phase outside the chain changes nothing but started.
CSharp::CodeTypeMemberPtr GetIterateMethod(C::CompDomain& domain, int method) {
    auto m = CodeTypeMember::Method(CodeAccess::Public, CodeTypeReference::Void(), "Iterate",
                                    {{Runtime("SimulationPoint"), "point"}});
    CodeStatementList& s = m->Statements();
    s.push_back(CodeStatement::Empty());
    // Set before the phase tests, so a single call in any phase is enough for Correct to be
    // allowed.
    s.push_back(Set("started", CodeExpression::Bool(true)));
    s.push_back(CodeStatement::Empty());
    const auto units = Detail::UnitsOf(domain, {4});
    switch (method) {
        // Euler has a single phase, and each call moves the time.
        case 0:
            s.push_back(PhaseIteration(domain, method, 0, true, units));
            break;
        // RungeKutta2 tests phase 1 first. The time moves there, and phase 0 that follows works at
        // the same time, so it has no time update.
        case 1: {
            auto p1 = PhaseIteration(domain, method, 1, true, units);
            p1->ElseStatements().push_back(PhaseIteration(domain, method, 0, false, units));
            s.push_back(std::move(p1));
            break;
        }
        // In the classical scheme the second and third stages share the middle of the step and the
        // fourth stands at its end, where the next step begins. The time is therefore updated in
        // phases 1 and 3 only: for a step from 0 to 1, phases 1 and 2 use 0.5, phases 3 and 0 use
        // 1.
        case 2: {
            auto p1 = PhaseIteration(domain, method, 1, true, units);
            auto p2 = PhaseIteration(domain, method, 2, false, units);
            auto p3 = PhaseIteration(domain, method, 3, true, units);
            // As in the model class, the chain is joined from its last test outwards, because a
            // moved pointer can no longer be extended. The tests run in the order 1, 2, 3, 0.
            p3->ElseStatements().push_back(PhaseIteration(domain, method, 0, false, units));
            p2->ElseStatements().push_back(std::move(p3));
            p1->ElseStatements().push_back(std::move(p2));
            s.push_back(std::move(p1));
            break;
        }
        default:
            throw Base::ArgumentException("method");
    }
    return m;
}

CSharp::CodeTypeMemberPtr GetDisposeMethod(C::CompDomain& domain) {
    auto m = CodeTypeMember::Method(CodeAccess::Public, CodeTypeReference::Void(), "Dispose");
    // The disposers are gathered in a list of their own first, since they are written in reverse
    // and the heading comment is wanted only when there are some.
    CodeStatementList collected;
    for (C::CompUnit* unit : Detail::UnitsOf(domain, {1, 2, 4}))
        ExprOf(*unit).AddDisposerTo(collected);
    if (!collected.empty()) {
        CodeStatementList& s = m->Statements();
        s.push_back(CodeStatement::Empty());
        s.push_back(CodeStatement::Comment("disposing the variables"));
        // Later units are disposed before earlier ones, so a unit goes before those it may rest
        // on. The reversal is by statement: A, B, C are written as C, B, A, even when two of them
        // come from one unit.
        for (auto it = collected.rbegin(); it != collected.rend(); ++it) s.push_back(*it);
    }
    return m;
}

CSharp::CodeTypeMemberPtr GetConstructor() {
    auto c = CodeTypeMember::Constructor(
        CodeAccess::Public, {{Runtime("SimulationRun"), "run"},
                             {Runtime("SimulationParameterCollection"), "parameters"}});
    c->Statements().push_back(CodeStatement::Empty());
    // The constructor does its work through Initialize, so a process object is ready for iteration
    // once it exists, and the exceptions of Initialize leave through the constructor.
    c->Statements().push_back(CodeStatement::Expression(CodeExpression::Invoke(
        CodeExpression::This(), "Initialize", {Arg("run"), Arg("parameters")})));
    return c;
}

CSharp::CodeTypeMemberPtr GetProperty(CodeTypeReference type, const char* property,
                                      CodeExpressionPtr value) {
    auto p = CodeTypeMember::Property(CodeAccess::Public, std::move(type), property, true, false);
    p->Statements().push_back(CodeStatement::Return(std::move(value)));
    return p;
}

}  // namespace

// These names are written as fields of SimulationMethod. They must match the names that the model
// class tests in GetProcessCreation, method number for method number.
std::string GetProcessField(int method) {
    switch (method) {
        case 0:
            return "Euler";
        case 1:
            return "RungeKutta2";
        case 2:
            return "RungeKutta4";
        default:
            throw Base::ArgumentException("method");
    }
}

CSharp::CodeTypeDeclarationPtr Generate(C::CompDomain& domain, int method,
                                        const ProcessParameterCollection& parameters,
                                        const std::string& name) {
    auto type = std::make_shared<CSharp::CodeTypeDeclaration>(name + GetProcessName(method));
    type->BaseTypes().push_back(CodeTypeReference::Object());
    type->BaseTypes().push_back(Runtime("SimulationIterator"));
    // The special units are looked up before any member is added, so a model that lacks one fails
    // at once.
    const Specials specials{SpecialValue(domain, C::CompUnitNames::StartTime),
                            SpecialValue(domain, C::CompUnitNames::StopTime),
                            SpecialValue(domain, C::CompUnitNames::DTime)};

    CodeTypeMemberList& members = type->Members();
    auto units = domain.Units().GetEnumerator();
    while (units->MoveNext()) {
        C::CompUnit* unit = units->Current();
        // This walk covers all units of the domain, not just those in branches. Unresolved ones
        // and those without an expression are skipped here, whereas the methods below throw for a
        // branch unit without an expression.
        if (!unit->IsResolved()) continue;
        if (auto expr = Detail::ExprOf(*unit)) expr->AddDeclaratorTo(members, method);
    }
    const auto field = [&members](CodeTypeReference t, const char* n) {
        members.push_back(CodeTypeMember::Field(CodeAccess::Private, std::move(t), n));
    };
    field(Runtime("SimulationRun"), "run");
    field(CodeTypeReference::Double(), "mint");
    field(CodeTypeReference::Double(), "maxt");
    field(CodeTypeReference::Double(), "limitt");
    field(CodeTypeReference::Double(), "t");
    field(CodeTypeReference::Double(), "dt");
    if (method == 2) field(CodeTypeReference::Double(), "nextt");
    field(CodeTypeReference::Boolean(), "started");
    field(Runtime("SimulationConstantCollection"), "constants");
    field(Runtime("SimulationVariableCollection"), "variables");
    field(Runtime("SimulationTableCollection"), "tables");
    field(Runtime("SimulationFunctionCollection"), "functions");

    members.push_back(GetProperty(Runtime("SimulationRun"), "Run", This("run")));
    members.push_back(GetProperty(CodeTypeReference::Double(), "MinTime", This("mint")));
    members.push_back(GetProperty(CodeTypeReference::Double(), "MaxTime", This("maxt")));
    members.push_back(GetProperty(CodeTypeReference::Double(), "DTime", This("dt")));
    members.push_back(GetProperty(CodeTypeReference::Double(), "Time", This("t")));
    members.push_back(
        GetProperty(Runtime("SimulationConstantCollection"), "Constants", This("constants")));
    members.push_back(
        GetProperty(Runtime("SimulationVariableCollection"), "Variables", This("variables")));
    members.push_back(GetProperty(Runtime("SimulationTableCollection"), "Tables", This("tables")));
    members.push_back(
        GetProperty(Runtime("SimulationFunctionCollection"), "Functions", This("functions")));
    members.push_back(GetProperty(CodeTypeReference::Boolean(), "IsIterated", This("started")));
    // Returns the same SimulationMethod field that the model class compares before it creates this
    // class, so the identity check in Initialize holds for objects created that way.
    members.push_back(
        GetProperty(Runtime("SimulationMethod"), "Method",
                    CodeExpression::Field(CodeExpression::Type(Runtime("SimulationMethod")),
                                          GetProcessField(method))));
    members.push_back(GetConstructor());
    members.push_back(GetDisposeMethod(domain));
    members.push_back(GetInitializeMethod(domain, method, parameters, specials));
    members.push_back(GetCorrectMethod(domain, method, parameters, specials));
    members.push_back(GetIterateMethod(domain, method));
    return type;
}

// Lists the assembly files of the module instances in the order in which they are first met, each
// name once. Names are compared as plain strings, so two spellings of one path both stay.
std::vector<std::string> FindExternalAssemblyFileNames(C::CompDomain& domain) {
    std::vector<std::string> files;
    for (C::CompUnit* unit : Detail::UnitsOf(domain, {1, 2, 4})) {
        // The cast gives null for a missing expression and for other kinds of expression alike,
        // and both are passed over.
        const auto* expr = dynamic_cast<const Exprs::ModuleInstanceExpr*>(unit->Expr().get());
        if (!expr) continue;
        const auto descriptor = expr->GetModuleInstanceDescriptor();
        if (!descriptor) continue;
        for (const std::string& file : descriptor->Definition().AssemblyFileNames())
            if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    return files;
}

// Stops at the first unit that answers yes. It asks the expressions themselves, so an expression
// that is not a module instance but contains one can answer too, which the list above does not
// look into.
bool ContainsExternalAssemblyFileNames(C::CompDomain& domain) {
    for (C::CompUnit* unit : Detail::UnitsOf(domain, {1, 2, 4}))
        if (auto expr = Detail::ExprOf(*unit); expr && expr->ContainsExternalAssemblyFileNames())
            return true;
    return false;
}

}  // namespace Corvanta::Lang::Generators::ProcessGenerator
