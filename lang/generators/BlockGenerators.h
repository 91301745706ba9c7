#pragma once
// The generated code of the process blocks and the generator blocks.  A
// block of a generated application is the simulation library's block over
// transacts of the attribute map; most are a lambda written as text,
// "(transact, time, point) => " and the block's work, wrapped by a
// conversion method of Simulation.Zelmora.Blocks.BlockModule.  The blocks
// add no members: their code is inlined where they are used.
//
// Operands arrive as code already evaluated in the kind each block needs;
// an entity operand is the code of its lazy wrapper, read through "Value".
#include <string>

#include "lang/csharp/CodeModel.h"
#include "lang/generators/Evaluators.h"

namespace Corvanta::Lang::Generators {

namespace BlockCode {
// The transact type Simulation.Zelmora.Blocks.Transact<Map>.
CSharp::CodeTypeReference TransactType();

CodeExpressionPtr Advance(CodeExpressionPtr delay);
CodeExpressionPtr Priority(CodeExpressionPtr priority);
CodeExpressionPtr Queue(CodeExpressionPtr queue, CodeExpressionPtr increment);
CodeExpressionPtr Depart(CodeExpressionPtr queue, CodeExpressionPtr decrement);
CodeExpressionPtr Seize(CodeExpressionPtr facility);
CodeExpressionPtr Release(CodeExpressionPtr facility);
CodeExpressionPtr Return(CodeExpressionPtr facility);
CodeExpressionPtr Enter(CodeExpressionPtr storage, CodeExpressionPtr decrement);
CodeExpressionPtr Leave(CodeExpressionPtr storage, CodeExpressionPtr increment);
CodeExpressionPtr Assemble(CodeExpressionPtr count);
CodeExpressionPtr Gather(CodeExpressionPtr count);
CodeExpressionPtr MatchChain(CodeExpressionPtr matchChain);
CodeExpressionPtr AssignReference(CodeExpressionPtr reference, CodeExpressionPtr value);
CodeExpressionPtr Preempt(CodeExpressionPtr facility, CodeExpressionPtr priorityMode,
                          CodeExpressionPtr removalMode);
CodeExpressionPtr PreemptViaTransfer(CodeExpressionPtr facility, CodeExpressionPtr priorityMode,
                                     CodeExpressionPtr removalMode, CodeExpressionPtr chain,
                                     const std::string& attribute);
CodeExpressionPtr Unlink(CodeExpressionPtr linkChain, CodeExpressionPtr chain);
// The predicate is written as the lambda "(that) => " over its code.
CodeExpressionPtr UnlinkByPredicate(CodeExpressionPtr linkChain, CodeExpressionPtr chain,
                                    CodeExpressionPtr predicate);
CodeExpressionPtr UnlinkN(CodeExpressionPtr linkChain, CodeExpressionPtr chain,
                          CodeExpressionPtr count);
CodeExpressionPtr Link(CodeExpressionPtr linkChain);
CodeExpressionPtr LinkByPriority(CodeExpressionPtr linkChain, CodeExpressionPtr priority);
CodeExpressionPtr Transfer(CodeExpressionPtr chain);
CodeExpressionPtr Split(CodeExpressionPtr count, CodeExpressionPtr chain);
CodeExpressionPtr Select(CodeExpressionPtr condition, CodeExpressionPtr then,
                         CodeExpressionPtr otherwise);
CodeExpressionPtr Assign(const std::string& attribute, CodeExpressionPtr value);
CodeExpressionPtr Await(CodeExpressionPtr signal);
CodeExpressionPtr AwaitAssign(const std::string& attribute, CodeExpressionPtr signal);
CodeExpressionPtr Compose(CodeExpressionPtr first, CodeExpressionPtr second);
CodeExpressionPtr Identity();
CodeExpressionPtr Terminate();
// The action that runs the generator block's transacts into the chain:
// the chain before the generator block.
CodeExpressionPtr RunAction(CodeExpressionPtr generator, CodeExpressionPtr chain);
}  // namespace BlockCode

namespace StreamGeneratorBlockGenerator {
// Simulation.Zelmora.Blocks.GeneratorBlockModule.ByStream0(s)
CodeExpressionPtr EvaluateGeneratorBlock(const StreamEvaluator& stream);
}  // namespace StreamGeneratorBlockGenerator

namespace SignalGeneratorBlockGenerator {
// Simulation.Zelmora.Blocks.GeneratorBlockModule.BySignal0(s)
CodeExpressionPtr EvaluateGeneratorBlock(const SignalEvaluator& signal);
}  // namespace SignalGeneratorBlockGenerator

}  // namespace Corvanta::Lang::Generators
