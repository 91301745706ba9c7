/*
 * Implements the random laws as expressions in four forms: value, parameter, block and stream.
 * Make creates an expression without a unit; GetResolvent and GetInitial return new expressions
 * bound to a unit or its initial twin, with the operands converted likewise. The value, parameter
 * and block forms pass their unit and operands to the code generators, so they must be bound
 * before any member, statement or evaluator is requested. The stream form is evaluated from its
 * law and operands alone. Translation takes a separate path that needs no unit: the operands are
 * translated in order and Apply picks the operation for the law and form.
 */
#include "lang/exprs/RandomExprs.h"

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/CompSpace.h"
#include "lang/exprs/EntityExprs.h"
#include "lang/exprs/OperandTranslations.h"
#include "lang/generators/GenUnit.h"
#include "lang/generators/RandomGenerators.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/EntityTerms.h"
#include "lang/terms/RandomTerms.h"
#include "translation/builtins/RandomBuiltins.h"
#include "translation/builtins/StreamBuiltins.h"

namespace Corvanta::Lang::Exprs {

namespace G = Generators;
namespace SC = Generators::ScalarConvert;
namespace TO = Translations::TranslationOptionModule;
namespace Types = Computations::Types;
using Computations::CompDimension;
using Terms::CompTerm;
using Translations::TranslationOption;

namespace {

using Options = std::vector<TranslationOption>;

// Selects the translation operation by law, then by form. Operands are read by position without a
// bounds check: Triangular reads three, Exponential and Poisson one, the other laws two. The count
// is secured earlier by Make, and binding keeps it.
TranslationOption Apply(RandomLaw law, RandomForm form, const Options& o) {
    // One row per law: value, parameter, block, stream.
    switch (law) {
        case RandomLaw::Random:
            switch (form) {
                case RandomForm::Value:
                    return TO::Random(o[0], o[1]);
                case RandomForm::Param:
                    return TO::RandomParam(o[0], o[1]);
                case RandomForm::Block:
                    return TO::RandomBlockExpression(o[0], o[1]);
                case RandomForm::Stream:
                    return TO::RandomStream(o[0], o[1]);
            }
            // Reached only when the form matches none of the four cases; control then goes on to
            // the throw at the end. The same holds for the break after each inner switch.
            break;
        case RandomLaw::RandomInt:
            switch (form) {
                case RandomForm::Value:
                    return TO::RandomInt(o[0], o[1]);
                case RandomForm::Param:
                    return TO::RandomIntParam(o[0], o[1]);
                case RandomForm::Block:
                    return TO::RandomIntBlockExpression(o[0], o[1]);
                case RandomForm::Stream:
                    return TO::RandomIntStream(o[0], o[1]);
            }
            break;
        case RandomLaw::Triangular:
            switch (form) {
                case RandomForm::Value:
                    return TO::Triangular(o[0], o[1], o[2]);
                case RandomForm::Param:
                    return TO::TriangularParam(o[0], o[1], o[2]);
                case RandomForm::Block:
                    return TO::TriangularBlockExpression(o[0], o[1], o[2]);
                case RandomForm::Stream:
                    return TO::TriangularStream(o[0], o[1], o[2]);
            }
            break;
        case RandomLaw::Normal:
            switch (form) {
                case RandomForm::Value:
                    return TO::Normal(o[0], o[1]);
                case RandomForm::Param:
                    return TO::NormalParam(o[0], o[1]);
                case RandomForm::Block:
                    return TO::NormalBlockExpression(o[0], o[1]);
                case RandomForm::Stream:
                    return TO::NormalStream(o[0], o[1]);
            }
            break;
        case RandomLaw::Exponential:
            switch (form) {
                case RandomForm::Value:
                    return TO::Exponential(o[0]);
                case RandomForm::Param:
                    return TO::ExponentialParam(o[0]);
                case RandomForm::Block:
                    return TO::ExponentialBlockExpression(o[0]);
                case RandomForm::Stream:
                    return TO::ExponentialStream(o[0]);
            }
            break;
        case RandomLaw::Erlang:
            switch (form) {
                case RandomForm::Value:
                    return TO::Erlang(o[0], o[1]);
                case RandomForm::Param:
                    return TO::ErlangParam(o[0], o[1]);
                case RandomForm::Block:
                    return TO::ErlangBlockExpression(o[0], o[1]);
                case RandomForm::Stream:
                    return TO::ErlangStream(o[0], o[1]);
            }
            break;
        case RandomLaw::Poisson:
            switch (form) {
                case RandomForm::Value:
                    return TO::Poisson(o[0]);
                case RandomForm::Param:
                    return TO::PoissonParam(o[0]);
                case RandomForm::Block:
                    return TO::PoissonBlockExpression(o[0]);
                case RandomForm::Stream:
                    return TO::PoissonStream(o[0]);
            }
            break;
        case RandomLaw::Binomial:
            switch (form) {
                case RandomForm::Value:
                    return TO::Binomial(o[0], o[1]);
                case RandomForm::Param:
                    return TO::BinomialParam(o[0], o[1]);
                case RandomForm::Block:
                    return TO::BinomialBlockExpression(o[0], o[1]);
                case RandomForm::Stream:
                    return TO::BinomialStream(o[0], o[1]);
            }
            break;
    }
    // A law or form outside the enumerators ends here, so a new enumerator without its own case
    // fails loudly instead of yielding a wrong operation.
    throw Base::InvalidOperationException();
}

// Joins the operand texts in parentheses: operands a and b give "(a, b)", and an empty list gives
// "()".
std::string OperandText(const CompTermList& operands) {
    std::string out = "(";
    for (std::size_t i = 0; i < operands.size(); ++i)
        out += (i ? ", " : "") + Terms::TextOf(operands[i]);
    return out + ")";
}

// True when the unit is itself the initial form. An expression without a unit gives false, so
// callers may pass a null pointer.
bool IsOwnTwin(const CompUnit* unit) {
    return unit != nullptr && unit->InitialOrNull() == unit;
}

// Returns a reference without ownership, so the unit must keep its expression for as long as the
// result is used. A unit whose expression is not a CompExpr raises InvalidOperationException.
const CompExpr& ExprOf(const CompUnit* unit) {
    auto e = AsExpr(unit->Expr());
    if (!e) throw Base::InvalidOperationException();
    return *e;
}

// The twin of the unit when it has one other than itself.
const CompExpr* TwinOf(const CompUnit* unit) {
    // Unlike IsOwnTwin, this needs a bound expression.
    CORVANTA_ASSERT(unit != nullptr);
    const CompUnit* twin = unit->InitialOrNull();
    // A unit that is its own twin counts as having none. The initiators then receive null, which
    // keeps the initial form from being treated as a copy of itself.
    if (twin == nullptr || twin == unit) return nullptr;
    return &ExprOf(twin);
}

// Describes each operand for the generators: the term itself, whether it is the number zero or
// one, and its literal value when it is a constant. The order is kept, since the position tells
// which parameter of the law an operand is.
std::vector<G::RandomOperand> AdapterOperands(const CompTermList& operands) {
    std::vector<G::RandomOperand> out;
    for (const auto& t : operands) {
        G::RandomOperand o;
        o.term = t;
        // Both flags come from the term's own test, so they do not depend on which of the two
        // literal casts below succeeds.
        o.isZero = t->IsNumber(0);
        o.isOne = t->IsNumber(1);
        // The literals are set only for constant terms. An IntegerTerm holding 5 sets
        // integerLiteral to 5 and leaves doubleLiteral untouched; a computed operand sets neither.
        if (const auto* i = dynamic_cast<const Terms::IntegerTerm*>(t.get()))
            o.integerLiteral = i->Value();
        if (const auto* d = dynamic_cast<const Terms::DoubleTerm*>(t.get()))
            o.doubleLiteral = d->Value();
        out.push_back(std::move(o));
    }
    return out;
}

// Bundles what the generators need for one call. The view must stay declared before the adapter:
// members are initialised in declaration order, and the adapter is constructed from the view.
struct Adapted {
    G::CompUnitView view;
    G::RandomAdapter adapter;
    Adapted(const RandomLawExpr& e)
        : view(Bound(e)),
          adapter(static_cast<std::int32_t>(e.Law()), view, AdapterOperands(e.Operands())) {}
    // Checks the unit before the view is constructed from it. It is static because it runs inside
    // the initialiser of the first member, when the object is not yet complete.
    static const CompUnit& Bound(const RandomLawExpr& e) {
        CORVANTA_ASSERT(e.Unit() != nullptr);
        return *e.Unit();
    }
};

// The evaluator of a random value or parameter: its fields.
class ValueEvaluator final : public G::RandomEvaluator {
public:
    // The index is copied, so the caller's list need not outlive the constructor. The separate
    // flag tells an empty index list from none at all.
    ValueEvaluator(std::shared_ptr<const RandomLawExpr> expr, const CodeExpressionList* index)
        : expr_(std::move(expr)), hasIndex_(index != nullptr) {
        // Tests the member, because the parameter has already been moved from.
        CORVANTA_ASSERT(expr_->Unit() != nullptr);
        if (index) index_ = *index;
    }
    // Yields code that reads the stored number. The view is built anew on each request from the
    // unit, which the expression does not own and which must therefore outlive this evaluator.
    CodeExpressionPtr EvaluateDouble() const override {
        const G::CompUnitView view(*expr_->Unit());
        return Indexed(view) ? G::GeneratorGenerator::EvaluateDouble(index_, view)
                             : G::GeneratorGenerator::EvaluateDouble(view);
    }
    // The integer and boolean forms convert the same stored double, so readers of different types
    // see one and the same draw.
    CodeExpressionPtr EvaluateInteger() const override { return SC::ToInteger(EvaluateDouble()); }
    CodeExpressionPtr EvaluateBoolean() const override { return SC::ToBoolean(EvaluateDouble()); }
    // Follows the same choice between an indexed and a plain reference as EvaluateDouble, so that
    // the randomizer and the number are taken from matching places.
    CodeExpressionPtr EvaluateRandomizer() const override {
        const G::CompUnitView view(*expr_->Unit());
        return Indexed(view) ? G::GeneratorGenerator::EvaluateRandomizer(index_, view)
                             : G::GeneratorGenerator::EvaluateRandomizer(view);
    }

private:
    // Both conditions are needed: a caller may supply an index for a unit that has none, and then
    // the plain form is used.
    bool Indexed(const G::CompUnitView& view) const { return hasIndex_ && view.Index() != nullptr; }
    std::shared_ptr<const RandomLawExpr> expr_;
    bool hasIndex_;
    CodeExpressionList index_;
};

// The evaluator of a block form: a fresh draw wherever it is read.
class BlockEvaluator final : public G::RandomEvaluator {
public:
    // Takes the operands from expr_ and not from the parameter, which has been moved from by then.
    BlockEvaluator(std::shared_ptr<const RandomLawExpr> expr, const CodeExpressionList* index)
        : expr_(std::move(expr)), operands_(expr_->Operands()), hasIndex_(index != nullptr) {
        CORVANTA_ASSERT(expr_->Unit() != nullptr);
        if (index) index_ = *index;
    }
    // The three numeric readings differ only in the generator function they pass to Draw. Each
    // asks the generator for its own type, where ValueEvaluator converts a double.
    CodeExpressionPtr EvaluateDouble() const override {
        return Draw(&G::GeneratorBlockGenerator::EvaluateDouble);
    }
    CodeExpressionPtr EvaluateInteger() const override {
        return Draw(&G::GeneratorBlockGenerator::EvaluateInteger);
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        return Draw(&G::GeneratorBlockGenerator::EvaluateBoolean);
    }
    // Needs no adapter, since the randomizer is located by the unit and index alone.
    CodeExpressionPtr EvaluateRandomizer() const override {
        const G::CompUnitView view(*expr_->Unit());
        return hasIndex_ && view.Index()
                   ? G::GeneratorBlockGenerator::EvaluateRandomizer(index_, view)
                   : G::GeneratorBlockGenerator::EvaluateRandomizer(view);
    }

private:
    using DrawFn = CodeExpressionPtr (*)(const G::GenUnit&, const G::RandomAdapter&);
    // Builds the view and adapter for one request; both are locals that live until f returns. The
    // generator function must match DrawFn exactly, as it is passed as a plain function pointer.
    CodeExpressionPtr Draw(DrawFn f) const {
        const G::CompUnitView view(*expr_->Unit());
        const G::RandomAdapter adapter(static_cast<std::int32_t>(expr_->Law()), view,
                                       AdapterOperands(operands_));
        return f(view, adapter);
    }
    // Must stay declared before operands_, whose initialiser reads through it.
    std::shared_ptr<const RandomLawExpr> expr_;
    CompTermList operands_;
    bool hasIndex_;
    CodeExpressionList index_;
};

// The evaluator of a random stream: the runtime's stream over the operands.
class StreamEvaluator final : public G::StreamEvaluator {
public:
    // Obtains the operand evaluators at once, so the index is used only during construction and is
    // not stored. Each operand has to offer a scalar evaluator, as the cast demands one.
    StreamEvaluator(RandomLaw law, const CompTermList& operands, const CodeExpressionList* index)
        : law_(law) {
        for (const auto& o : operands)
            operands_.push_back(
                G::Cast<G::ScalarEvaluator>(index ? o->GetEvaluator(*index) : o->GetEvaluator()));
    }
    // Builds one argument per operand, in the operands' order, and passes them to the stream
    // generator. The generator decides by law and position whether an argument is integer or
    // double code, so one stream may mix the two.
    CodeExpressionPtr EvaluateStream() const override {
        const auto law = static_cast<std::int32_t>(law_);
        CodeExpressionList code;
        for (std::size_t i = 0; i < operands_.size(); ++i)
            code.push_back(G::RandomStreamGenerator::IsIntegerOperand(law, i)
                               ? operands_[i]->EvaluateInteger()
                               : operands_[i]->EvaluateDouble());
        return G::RandomStreamGenerator::EvaluateStream(law, code);
    }

private:
    // Kept as the enum and cast to a number on use. The generators receive that number, so
    // renumbering RandomLaw would change which law they see.
    RandomLaw law_;
    std::vector<std::shared_ptr<const G::ScalarEvaluator>> operands_;
};

// Guards both binding methods of the block form, which may exist only in a transact space.
void RequireTransactSpace(CompUnit& unit) {
    if (!unit.Space()->IsTransactSpace()) Base::ThrowAssertion("unit.Space.IsTransactSpace");
}

}  // namespace

// ---- the common part ---------------------------------------------------------------------------

CompExprPtr RandomLawExpr::Make(RandomLaw law, RandomForm form, CompTermList operands) {
    // This check is what lets Apply index its operands directly: a Triangular law with two
    // operands would otherwise read past the end of the list.
    if (operands.size() != Terms::RandomArity(law))
        throw Base::ArgumentException("The random law has another number of operands");
    switch (form) {
        case RandomForm::Value:
            // The null unit marks an expression that is not bound yet. It can already give its
            // signal, text, term and translation, but generating code from it trips an assertion.
            return New<GeneratorExpr>(nullptr, law, std::move(operands));
        case RandomForm::Param:
            return New<GeneratorParamExpr>(nullptr, law, std::move(operands));
        case RandomForm::Block:
            return New<GeneratorBlockExpr>(nullptr, law, std::move(operands));
        case RandomForm::Stream:
            return New<GeneratorStreamExpr>(nullptr, law, std::move(operands));
    }
    // Reached only for a form outside the four enumerators.
    throw Base::InvalidOperationException();
}

// Converts the operands to their initial or actual form for the given unit. Order and count are
// kept, so the result still fits the law, and the expression's own list is not changed.
CompTermList RandomLawExpr::Operands(CompUnit& unit, bool initial) const {
    CompTermList out;
    out.reserve(operands_.size());
    for (const auto& o : operands_)
        out.push_back(initial ? o->GetInitial(unit) : o->GetResolvent(unit));
    return out;
}

// Reports a bad operand through the error signal instead of an exception: one operand that is not
// scalar is enough. Otherwise the type is a discrete double whichever the law, the integer laws
// included, and the dimension stays undefined because the operands' dimensions are not carried
// over.
CompSignal RandomLawExpr::GetSignal() const {
    for (const auto& o : operands_)
        if (!Types::CompType::IsScalar(o->GetSignal().Type.get()))
            return CompSignal(Types::InstructionType::Error(), CompDimension::Undefined());
    return CompSignal(Types::CompType::DiscreteDouble(), CompDimension::Undefined());
}

// The law and form are copied into the lambda, so the resulting computation does not refer to this
// expression and may run after it is gone. Apply is called only once the options of all operands
// are known.
TranslationSim RandomLawExpr::GetTranslation(const TranslationLookup& map) const {
    const RandomLaw law = law_;
    const RandomForm form = Form();
    return BindInOrder(operands_, map, [law, form](const Options& o) {
        return TranslationSim::From(Apply(law, form, o));
    });
}

// ---- random values ----------------------------------------------------------------------------

Computations::CompExprPtr GeneratorExpr::GetResolvent(CompUnit& unit) const {
    return New<GeneratorExpr>(&unit, law_, Operands(unit, false));
}
// Draws in the initial form use the initial forms of the operands, and the new expression belongs
// to the twin.
Computations::CompExprPtr GeneratorExpr::GetInitial(CompUnit& twin) const {
    return New<GeneratorExpr>(&twin, law_, Operands(twin, true));
}

CompTermPtr GeneratorExpr::ToLangTerm() const {
    CompTermPtr term = Terms::RandomLawTerm::Make(law_, RandomForm::Value, operands_);
    // The initial form is written as init around the ordinary term, so the two forms stay distinct
    // once they are terms again.
    if (IsOwnTwin(unit_)) return CompTerm::New<Terms::InitTerm>(std::move(term));
    return term;
}

// The text depends on the binding. For a law L over a and b: unbound gives "L (a, b)"; unit 7 that
// is its own twin gives "init (L:7 (a, b))"; unit 12 whose twin is unit 7 gives "L:7 (a, b)".
std::string GeneratorExpr::ToString() const {
    const std::string law = Terms::RandomLawName(law_);
    const std::string operands = OperandText(operands_);
    if (unit_ == nullptr) return law + " " + operands;
    if (IsOwnTwin(unit_))
        return "init (" + law + ":" + Base::FormatInt(unit_->Number()) + " " + operands + ")";
    const CompUnit* twin = unit_->InitialOrNull();
    // The twin's number is preferred, so an ordinary value and its initial form show the same
    // number. A unit without a twin shows its own.
    const std::int64_t n = twin ? twin->Number() : unit_->Number();
    return law + ":" + Base::FormatInt(n) + " " + operands;
}

// The evaluator holds the expression through Self(), so it stays valid even if the caller drops
// its own pointer. The static cast is correct because Self() is this object, which derives from
// RandomLawExpr.
CompEvaluatorPtr GeneratorExpr::GetEvaluator() const {
    return std::make_shared<ValueEvaluator>(std::static_pointer_cast<const RandomLawExpr>(Self()),
                                            nullptr);
}
// Passing the address is enough here, as the evaluator copies the list while it is constructed.
CompEvaluatorPtr GeneratorExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<ValueEvaluator>(std::static_pointer_cast<const RandomLawExpr>(Self()),
                                            &index);
}
// The bundle lives for this call only; constructing it asserts that the expression is bound.
void GeneratorExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    const Adapted a(*this);
    G::GeneratorGenerator::AddDeclaratorTo(members, method, a.view, a.adapter);
}
void GeneratorExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    const Adapted a(*this);
    // The twin's expression lets the generator relate the ordinary value to its initial one. It is
    // null when the unit has no twin or is its own.
    G::GeneratorGenerator::AddInitiatorTo(statements, method, a.view, a.adapter, TwinOf(unit_));
}
void GeneratorExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    const Adapted a(*this);
    G::GeneratorGenerator::AddIteratorTo(statements, method, phase, a.view, a.adapter);
}
// Works from the unit alone, without the operands. No Adapted is built, so the unit has to be
// asserted here.
void GeneratorExpr::AddCorrectorTo(CodeStatementList& statements, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    G::GeneratorGenerator::AddCorrectorTo(statements, method, G::CompUnitView(*unit_));
}
void GeneratorExpr::AddValidatorTo(CodeStatementList& statements, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    G::GeneratorGenerator::InnerValidator(statements, method, G::CompUnitView(*unit_));
}

// ---- random parameters ------------------------------------------------------------------------

Computations::CompExprPtr GeneratorParamExpr::GetResolvent(CompUnit& unit) const {
    // The law stays the same; only the unit and the operands change.
    return New<GeneratorParamExpr>(&unit, law_, Operands(unit, false));
}
// The twin gets a parameter expression again, over the initial operands, and not a plain value.
Computations::CompExprPtr GeneratorParamExpr::GetInitial(CompUnit& twin) const {
    return New<GeneratorParamExpr>(&twin, law_, Operands(twin, true));
}
// No init is added here, even when the unit is its own twin; the value form does add it.
CompTermPtr GeneratorParamExpr::ToLangTerm() const {
    return Terms::RandomLawTerm::Make(law_, RandomForm::Param, operands_);
}
std::string GeneratorParamExpr::ToString() const {
    return Terms::RandomText(law_, RandomForm::Param, operands_);
}
// Parameters share the evaluator of random values, because both are declared by the same generator
// and are read from the same fields.
CompEvaluatorPtr GeneratorParamExpr::GetEvaluator() const {
    return std::make_shared<ValueEvaluator>(std::static_pointer_cast<const RandomLawExpr>(Self()),
                                            nullptr);
}
CompEvaluatorPtr GeneratorParamExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<ValueEvaluator>(std::static_pointer_cast<const RandomLawExpr>(Self()),
                                            &index);
}
void GeneratorParamExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    const Adapted a(*this);
    G::GeneratorGenerator::AddDeclaratorTo(members, method, a.view, a.adapter);
}
// Passes the twin's expression like the value form, so a parameter too can be related to its
// initial form.
void GeneratorParamExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    const Adapted a(*this);
    G::GeneratorGenerator::AddInitiatorTo(statements, method, a.view, a.adapter, TwinOf(unit_));
}
// Needs the unit only, hence the explicit assertion in place of an Adapted bundle.
void GeneratorParamExpr::AddValidatorTo(CodeStatementList& statements, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    G::GeneratorGenerator::InnerValidator(statements, method, G::CompUnitView(*unit_));
}

// ---- the block form ---------------------------------------------------------------------------

Computations::CompExprPtr GeneratorBlockExpr::GetResolvent(CompUnit& unit) const {
    // Checked before the operands are resolved, so a unit in another space fails without a
    // half-built expression.
    RequireTransactSpace(unit);
    return New<GeneratorBlockExpr>(&unit, law_, Operands(unit, false));
}
// The twin's own space is tested, not that of the ordinary unit.
Computations::CompExprPtr GeneratorBlockExpr::GetInitial(CompUnit& twin) const {
    RequireTransactSpace(twin);
    return New<GeneratorBlockExpr>(&twin, law_, Operands(twin, true));
}
CompTermPtr GeneratorBlockExpr::ToLangTerm() const {
    return Terms::RandomLawTerm::Make(law_, RandomForm::Value, operands_);
}
std::string GeneratorBlockExpr::ToString() const {
    return Terms::RandomText(law_, RandomForm::Block, operands_);
}
// Readers get a drawing evaluator here, not one that reads a stored number: two evaluations of a
// block expression produce two pieces of drawing code.
CompEvaluatorPtr GeneratorBlockExpr::GetEvaluator() const {
    return std::make_shared<BlockEvaluator>(std::static_pointer_cast<const RandomLawExpr>(Self()),
                                            nullptr);
}
CompEvaluatorPtr GeneratorBlockExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<BlockEvaluator>(std::static_pointer_cast<const RandomLawExpr>(Self()),
                                            &index);
}
void GeneratorBlockExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    const Adapted a(*this);
    G::GeneratorBlockGenerator::AddDeclaratorTo(members, method, a.view, a.adapter);
}
// Goes to the block generator, which has its own set of fields and statements; the value generator
// must not be mixed in for the same unit.
void GeneratorBlockExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    const Adapted a(*this);
    G::GeneratorBlockGenerator::AddInitiatorTo(statements, method, a.view, a.adapter,
                                               TwinOf(unit_));
}
// The phase is handed on unchanged, so the choice of what to emit in which phase rests with the
// generator.
void GeneratorBlockExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    const Adapted a(*this);
    G::GeneratorBlockGenerator::AddIteratorTo(statements, method, phase, a.view, a.adapter);
}
// Like the validator below, this uses neither the law nor the operands.
void GeneratorBlockExpr::AddCorrectorTo(CodeStatementList& statements, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    G::GeneratorBlockGenerator::AddCorrectorTo(statements, method, G::CompUnitView(*unit_));
}
void GeneratorBlockExpr::AddValidatorTo(CodeStatementList& statements, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    G::GeneratorBlockGenerator::InnerValidator(statements, method, G::CompUnitView(*unit_));
}

// ---- streams ----------------------------------------------------------------------------------

Computations::CompExprPtr GeneratorStreamExpr::GetResolvent(CompUnit& unit) const {
    // Binds to any space; the transact space check applies to the block form only.
    return New<GeneratorStreamExpr>(&unit, law_, Operands(unit, false));
}
// The twin therefore holds an event expression and not a random stream, and the law and its
// operands play no part in the initial form.
Computations::CompExprPtr GeneratorStreamExpr::GetInitial(CompUnit& twin) const {
    // The initial value of a random stream is the empty stream.
    return EventExpr::Make(EventKind::EmptyStream)->GetResolvent(twin);
}
// Repeats the operand check of the common signal but yields a stream type for a valid call. The
// test reads a raw pointer from a temporary signal, which lives until the condition has been
// evaluated.
CompSignal GeneratorStreamExpr::GetSignal() const {
    for (const auto& o : operands_)
        if (!Types::CompType::IsScalar(o->GetSignal().Type.get()))
            return CompSignal(Types::InstructionType::Error(), CompDimension::Undefined());
    return CompSignal(Types::CompType::GenericStream(), CompDimension::Undefined());
}
CompTermPtr GeneratorStreamExpr::ToLangTerm() const {
    // Agrees with GetInitial: a unit that is its own twin stands for the empty stream, so the
    // random law must not appear in its term.
    if (IsOwnTwin(unit_)) return Terms::EventTerm::Make(EventKind::EmptyStream);
    return Terms::RandomLawTerm::Make(law_, RandomForm::Stream, operands_);
}
std::string GeneratorStreamExpr::ToString() const {
    return Terms::RandomText(law_, RandomForm::Stream, operands_);
}
// Receives the law and the operands but no expression, so this works without a unit and the
// evaluator does not keep the expression alive.
CompEvaluatorPtr GeneratorStreamExpr::GetEvaluator() const {
    return std::make_shared<StreamEvaluator>(law_, operands_, nullptr);
}
// The index reaches the operands' evaluators during construction; the stream itself has no indexed
// element.
CompEvaluatorPtr GeneratorStreamExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<StreamEvaluator>(law_, operands_, &index);
}

}  // namespace Corvanta::Lang::Exprs
