#pragma once
// The generated code of the random laws.  A random value or parameter keeps
// a generator object "gen" N and its last draw "var" N (a double for every
// law); a random value draws again in phase 0 of every step.  The block form
// keeps only "gen" N and draws where it is evaluated.  A random stream has
// no member: its evaluator builds the runtime's stream call in place.
//
// Laws are numbered 0 random, 1 randomInt, 2 triangular, 3 normal,
// 4 exponential, 5 erlang, 6 poisson, 7 binomial.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "lang/csharp/CodeModel.h"
#include "lang/generators/Evaluators.h"
#include "lang/generators/GenUnit.h"

namespace Corvanta::Lang::Generators {

using CSharp::CodeTypeMemberList;

// One operand of a law: its evaluable term and what the draw needs to know
// of it when it is a numeric literal.
struct RandomOperand {
    std::shared_ptr<const CompEvaluable> term;
    bool isZero = false;  // the numeric literal 0
    bool isOne = false;   // the numeric literal 1
    std::optional<std::int32_t> integerLiteral;
    std::optional<double> doubleLiteral;
};

// What depends on the law: the generator type, its creation and the draw.
// The same adapter serves the value, the parameter and the block form.
class RandomAdapter {
public:
    // ArgumentException for a law outside 0..7 or an operand count that is
    // not the law's.
    RandomAdapter(std::int32_t law, const GenUnit& unit, std::vector<RandomOperand> operands);
    // Corvanta.Lang.Simulations.Generators.NormalGenerator and its siblings.
    CodeTypeReference TypeGenerator() const;
    // new G(ctx)
    CodeExpressionPtr CreateGenerator() const;
    // The draw from this.genN (or its element of the current loop indices).
    CodeExpressionPtr NextGenerator() const;

private:
    CodeExpressionPtr Double(std::size_t i) const;
    CodeExpressionPtr Integer(std::size_t i) const;
    CodeExpressionPtr Trials() const;
    std::int32_t law_;
    const GenUnit& unit_;
    std::vector<RandomOperand> operands_;
};

namespace GeneratorGenerator {
// gen N, then var N (arrays over the index in an index space).
void AddDeclaratorTo(CodeTypeMemberList& members, int method, const GenUnit& unit,
                     const RandomAdapter& adapter);
// The creation and first draw, or, when the unit has an initial twin other
// than itself (`twin` not null), the twin's generator and value.
void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    const RandomAdapter& adapter, const CompEvaluable* twin);
// The next draw, in phase 0 only.
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   const RandomAdapter& adapter);
// NotSupportedException (no message): a random value cannot be corrected.
[[noreturn]] void AddCorrectorTo(CodeStatementList& statements, int method, const GenUnit& unit);
void InnerValidator(CodeStatementList& statements, int method, const GenUnit& unit);
// this.varN and this.genN; the plain forms for a unit outside index spaces
// ("index == null"), the others inside one ("index != null").
CodeExpressionPtr EvaluateDouble(const GenUnit& unit);
CodeExpressionPtr EvaluateDouble(const CodeExpressionList& indices, const GenUnit& unit);
CodeExpressionPtr EvaluateRandomizer(const GenUnit& unit);
CodeExpressionPtr EvaluateRandomizer(const CodeExpressionList& indices, const GenUnit& unit);
}  // namespace GeneratorGenerator

namespace GeneratorBlockGenerator {
void AddDeclaratorTo(CodeTypeMemberList& members, int method, const GenUnit& unit,
                     const RandomAdapter& adapter);
void AddInitiatorTo(CodeStatementList& statements, int method, const GenUnit& unit,
                    const RandomAdapter& adapter, const CompEvaluable* twin);
// Only the index's loops in phase 0 of an indexed unit: no draw is made by
// the integration loop.
void AddIteratorTo(CodeStatementList& statements, int method, int phase, const GenUnit& unit,
                   const RandomAdapter& adapter);
[[noreturn]] void AddCorrectorTo(CodeStatementList& statements, int method, const GenUnit& unit);
void InnerValidator(CodeStatementList& statements, int method, const GenUnit& unit);
// The draw itself in the kind asked, converted by the unit's type;
// InvalidOperationException for a unit that is not a number.
CodeExpressionPtr EvaluateDouble(const GenUnit& unit, const RandomAdapter& adapter);
CodeExpressionPtr EvaluateInteger(const GenUnit& unit, const RandomAdapter& adapter);
CodeExpressionPtr EvaluateBoolean(const GenUnit& unit, const RandomAdapter& adapter);
CodeExpressionPtr EvaluateRandomizer(const GenUnit& unit);
CodeExpressionPtr EvaluateRandomizer(const CodeExpressionList& indices, const GenUnit& unit);
}  // namespace GeneratorBlockGenerator

namespace RandomStreamGenerator {
// Simulation.Zelmora.StreamExtraModule.RandomNormalMap(μ, ν) and its
// siblings over the operands' code (already in the law's kinds).
CodeExpressionPtr EvaluateStream(std::int32_t law, const CodeExpressionList& operands);
// Whether operand i of the law is passed as an integer.
bool IsIntegerOperand(std::int32_t law, std::size_t i);
}  // namespace RandomStreamGenerator

}  // namespace Corvanta::Lang::Generators
