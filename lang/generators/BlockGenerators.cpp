/*
 * Builds the C# expression for a block by nesting calls on the simulation library's modules. A
 * public function makes the call that does the block's work, then usually passes it to a private
 * wrapper. Process ends by returning the transact, so that a following block can receive it, while
 * HandOff yields Unit and returns no transact. Both go through Lambda, which takes its body as
 * rendered text, so the parameter names in that text must match the variables the helpers refer
 * to. Nothing is stored between calls.
 */
#include "lang/generators/BlockGenerators.h"

#include "lang/generators/SmallGenerators.h"

namespace Corvanta::Lang::Generators {

using CSharp::CodeTypeReference;
using E = CSharp::CodeExpression;

namespace {

// The attribute map, from string to object. The Add call in Assign passes the same two type
// arguments and must stay in step with this type.
CodeTypeReference MapType() {
    return CodeTypeReference("Corvanta.Lang.Simulations.Map",
                             {CodeTypeReference::String(), CodeTypeReference::Object()});
}
CodeTypeReference UnitType() {
    return CodeTypeReference("Corvanta.Lang.Simulations.Unit");
}
CodeExpressionPtr Blocks(const std::string& module) {
    return E::Type(CodeTypeReference("Simulation.Zelmora.Blocks." + module));
}
CodeExpressionPtr Library(const std::string& module) {
    return E::Type(CodeTypeReference("Simulation.Zelmora." + module));
}
// Refers to the first parameter of the lambda text in Lambda. The two are tied by spelling alone,
// so code built from this makes sense only inside such a lambda.
CodeExpressionPtr Transact() {
    return E::Variable("transact");
}
CodeExpressionPtr TransactId() {
    return E::Property(Transact(), "TransactId");
}
CodeExpressionPtr ValueOf(CodeExpressionPtr entity) {
    return E::Property(std::move(entity), "Value");
}
// Renders a finished tree to C# source, since a lambda body is spliced in as a snippet rather than
// as a node.
std::string Text(const CodeExpressionPtr& e) {
    return CompGenerators::GenerateByExpression(*e);
}

// The lambda over the block's work, wrapped by the conversion method.
CodeExpressionPtr Lambda(const char* method, CodeTypeReference result, const std::string& body) {
    // The second type argument is what the body finally yields, not the body's own type: Process
    // passes the transact type although its body is a process.
    return E::Invoke(Blocks("BlockModule"), method,
                     {E::Snippet("(transact, time, point) => " + body)},
                     {BlockCode::TransactType(), std::move(result)});
}

// The common pattern: run the process, then end with the transact.
CodeExpressionPtr Process(CodeExpressionPtr work) {
    const auto proc = E::Field(Library("ProcWorkflow"), "proc");
    auto done = E::Invoke(proc, "Return", {Transact()});
    // The work comes first and the return of the transact second, so the transact moves on after
    // the work is done. For Advance with delay 5 the body has the shape proc.Combine(Hold(5),
    // proc.Return(transact)).
    auto combined = E::Invoke(proc, "Combine", {std::move(work), std::move(done)});
    return Lambda("ArrCDelegateTimePoint", BlockCode::TransactType(), Text(combined));
}

// An instantaneous action made a process.
CodeExpressionPtr From(CodeExpressionPtr action) {
    // Combine needs a process as its first part. Calls such as Enqueue or Release are wrapped
    // here, whereas Hold, Seize or Enter are passed to Process as they are.
    return E::Invoke(E::Type(CodeTypeReference("Simulation.Zelmora.Proc", {UnitType()})), "From",
                     {std::move(action)});
}

// For blocks after which the transact does not continue along the current chain: there is no
// Return(transact), and the result type is Unit.
CodeExpressionPtr HandOff(const std::string& body) {
    return Lambda("ArrCDelegateTimePoint", UnitType(), body);
}

// Applies a block to the current transact, which turns a block expression into something usable
// within a lambda body.
CodeExpressionPtr Run(CodeExpressionPtr block) {
    return E::Invoke(Blocks("BlockModule"), "Run", {Transact(), std::move(block)});
}

}  // namespace

namespace BlockCode {

CodeTypeReference TransactType() {
    return CodeTypeReference("Simulation.Zelmora.Blocks.Transact", {MapType()});
}

CodeExpressionPtr Advance(CodeExpressionPtr delay) {
    return Process(E::Invoke(Library("ProcModule"), "Hold", {std::move(delay)}));
}
CodeExpressionPtr Priority(CodeExpressionPtr priority) {
    return Process(
        E::Invoke(Blocks("TransactModule"), "WithPriority", {TransactId(), std::move(priority)}));
}
CodeExpressionPtr Queue(CodeExpressionPtr queue, CodeExpressionPtr increment) {
    // The library takes the entity last, after the transact id and the amount, while the functions
    // here take it first. The same reversal holds for the other entity blocks.
    return Process(
        From(E::Invoke(Blocks("QueueModule"), "Enqueue",
                       {TransactId(), std::move(increment), ValueOf(std::move(queue))})));
}
CodeExpressionPtr Depart(CodeExpressionPtr queue, CodeExpressionPtr decrement) {
    return Process(
        From(E::Invoke(Blocks("QueueModule"), "Dequeue",
                       {TransactId(), std::move(decrement), ValueOf(std::move(queue))})));
}
CodeExpressionPtr Seize(CodeExpressionPtr facility) {
    // Takes the whole transact, not its id as the queue calls do, and goes to Process without
    // From.
    return Process(
        E::Invoke(Blocks("FacilityModule"), "Seize", {Transact(), ValueOf(std::move(facility))}));
}
CodeExpressionPtr Release(CodeExpressionPtr facility) {
    return Process(From(E::Invoke(Blocks("FacilityModule"), "Release",
                                  {Transact(), ValueOf(std::move(facility))})));
}
CodeExpressionPtr Return(CodeExpressionPtr facility) {
    // The trailing underscore belongs to the library method's name; it is a different method from
    // the Return that Process calls on proc.
    return Process(From(E::Invoke(Blocks("FacilityModule"), "Return_",
                                  {Transact(), ValueOf(std::move(facility))})));
}
CodeExpressionPtr Enter(CodeExpressionPtr storage, CodeExpressionPtr decrement) {
    return Process(E::Invoke(Blocks("StorageModule"), "Enter",
                             {Transact(), std::move(decrement), ValueOf(std::move(storage))}));
}
CodeExpressionPtr Leave(CodeExpressionPtr storage, CodeExpressionPtr increment) {
    // Unlike Enter, this call carries no transact: the amount and the storage are enough.
    return Process(From(E::Invoke(Blocks("StorageModule"), "Leave",
                                  {std::move(increment), ValueOf(std::move(storage))})));
}
CodeExpressionPtr Assemble(CodeExpressionPtr count) {
    return Process(
        E::Invoke(Blocks("TransactModule"), "Assemble", {TransactId(), std::move(count)}));
}
CodeExpressionPtr Gather(CodeExpressionPtr count) {
    return Process(E::Invoke(Blocks("TransactModule"), "Gather", {TransactId(), std::move(count)}));
}
CodeExpressionPtr MatchChain(CodeExpressionPtr matchChain) {
    return Process(E::Invoke(Blocks("MatchChainModule"), "MatchTransact",
                             {TransactId(), ValueOf(std::move(matchChain))}));
}
CodeExpressionPtr AssignReference(CodeExpressionPtr reference, CodeExpressionPtr value) {
    // The value goes before the reference, the reverse of this function's own parameters.
    return Process(From(E::Invoke(Library("RefModule"), "Write",
                                  {std::move(value), ValueOf(std::move(reference))})));
}
CodeExpressionPtr Preempt(CodeExpressionPtr facility, CodeExpressionPtr priorityMode,
                          CodeExpressionPtr removalMode) {
    return Process(E::Invoke(Blocks("FacilityExtraModule"), "PreemptMap",
                             {Transact(), std::move(priorityMode), std::move(removalMode),
                              ValueOf(std::move(facility))}));
}
CodeExpressionPtr PreemptViaTransfer(CodeExpressionPtr facility, CodeExpressionPtr priorityMode,
                                     CodeExpressionPtr removalMode, CodeExpressionPtr chain,
                                     const std::string& attribute) {
    return Process(
        E::Invoke(Blocks("FacilityExtraModule"), "PreemptMapViaTransfer",
                  {Transact(), std::move(priorityMode), std::move(removalMode), std::move(chain),
                   E::String(attribute), ValueOf(std::move(facility))}));
}
CodeExpressionPtr Unlink(CodeExpressionPtr linkChain, CodeExpressionPtr chain) {
    return Process(From(E::Invoke(Blocks("LinkChainModule"), "Unlink",
                                  {std::move(chain), ValueOf(std::move(linkChain))}, {MapType()})));
}
CodeExpressionPtr UnlinkByPredicate(CodeExpressionPtr linkChain, CodeExpressionPtr chain,
                                    CodeExpressionPtr predicate) {
    // The predicate's code must call its parameter "that". The lambda is nested in the one Process
    // makes, so transact, time and point are in scope too.
    auto test = E::Snippet("(that) => " + Text(predicate));
    return Process(From(E::Invoke(
        Blocks("LinkChainModule"), "UnlinkByPredicateDelegate",
        {std::move(test), std::move(chain), ValueOf(std::move(linkChain))}, {MapType()})));
}
CodeExpressionPtr UnlinkN(CodeExpressionPtr linkChain, CodeExpressionPtr chain,
                          CodeExpressionPtr count) {
    return Process(From(E::Invoke(
        Blocks("LinkChainModule"), "UnlinkN",
        {std::move(count), std::move(chain), ValueOf(std::move(linkChain))}, {MapType()})));
}
CodeExpressionPtr Link(CodeExpressionPtr linkChain) {
    // Uses HandOff because the transact is given to the link chain and must not also be returned
    // to the next block.
    return HandOff(Text(
        E::Invoke(Blocks("LinkChainModule"), "Link", {Transact(), ValueOf(std::move(linkChain))})));
}
CodeExpressionPtr LinkByPriority(CodeExpressionPtr linkChain, CodeExpressionPtr priority) {
    return HandOff(
        Text(E::Invoke(Blocks("LinkChainModule"), "LinkByPriority",
                       {std::move(priority), Transact(), ValueOf(std::move(linkChain))})));
}
CodeExpressionPtr Transfer(CodeExpressionPtr chain) {
    // The type arguments describe a block from transact to Unit, which agrees with the Unit result
    // HandOff declares.
    auto transfer =
        E::Invoke(Blocks("Blocks"), "Transfer", {std::move(chain)}, {TransactType(), UnitType()});
    return HandOff(Text(Run(std::move(transfer))));
}
CodeExpressionPtr Split(CodeExpressionPtr count, CodeExpressionPtr chain) {
    auto split = E::Invoke(Blocks("Blocks"), "SplitByCount", {std::move(count), std::move(chain)});
    // Running the split block already yields the transact, so neither Combine nor Return is added
    // and the lambda is made directly with the transact type.
    return Lambda("ArrCDelegateTimePoint", TransactType(), Text(Run(std::move(split))));
}
CodeExpressionPtr Select(CodeExpressionPtr condition, CodeExpressionPtr then,
                         CodeExpressionPtr otherwise) {
    // With condition c the body reads c ? Run(transact, then) : Run(transact, otherwise). C#
    // evaluates just the chosen branch, so the transact enters one of the two blocks. Both must
    // end in Unit to suit HandOff.
    return HandOff(Text(condition) + " ? " + Text(Run(std::move(then))) + " : " +
                   Text(Run(std::move(otherwise))));
}
CodeExpressionPtr Assign(const std::string& attribute, CodeExpressionPtr value) {
    // The variable named map is bound by the "map => " text put in front of this call below, so
    // the two spellings must agree. The value's code ends up inside both lambdas and can use
    // transact as well as map.
    auto add = E::Invoke(E::Type(MapModuleType()), "Add",
                         {E::String(attribute), std::move(value), E::Variable("map")},
                         {CodeTypeReference::String(), CodeTypeReference::Object()});
    auto map = E::Invoke(Blocks("TransactModule"), "MapDelegate",
                         {E::Snippet("map => " + Text(add)), Transact()}, {MapType(), MapType()});
    // The body is a plain transact, not a process built through proc, hence the conversion method
    // without the C in its name.
    return Lambda("ArrDelegateTimePoint", TransactType(), Text(map));
}
CodeExpressionPtr Await(CodeExpressionPtr signal) {
    // The library method gives the block itself, so no lambda is added here and the signal's code
    // gets no transact parameter from this function.
    return E::Invoke(Blocks("BlockExtraModule"), "AwaitMap", {std::move(signal)});
}
CodeExpressionPtr AwaitAssign(const std::string& attribute, CodeExpressionPtr signal) {
    return E::Invoke(Blocks("BlockExtraModule"), "AwaitMapAssign",
                     {E::String(attribute), std::move(signal)});
}
CodeExpressionPtr Compose(CodeExpressionPtr first, CodeExpressionPtr second) {
    return E::Invoke(Blocks("BlockModule"), "Compose", {std::move(first), std::move(second)});
}
CodeExpressionPtr Identity() {
    // The type argument has to be written out, as C# cannot infer it from a call without
    // arguments. Terminate does the same.
    return E::Invoke(Blocks("BlockModule"), "Identity", {}, {TransactType()});
}
CodeExpressionPtr Terminate() {
    return E::Invoke(Blocks("BlockModule"), "Terminate", {}, {TransactType()});
}
CodeExpressionPtr RunAction(CodeExpressionPtr generator, CodeExpressionPtr chain) {
    // Three calls are nested from the inside out: the generator block is run into the chain, the
    // result is passed to ProcModule.Run, and that is scheduled by RunInStartTime. The chain is
    // the first argument of the innermost call.
    auto run =
        E::Invoke(Blocks("GeneratorBlockModule"), "Run", {std::move(chain), std::move(generator)});
    auto process = E::Invoke(Library("ProcModule"), "Run", {std::move(run)});
    return E::Invoke(Library("EventiveModule"), "RunInStartTime", {std::move(process)});
}

}  // namespace BlockCode

namespace StreamGeneratorBlockGenerator {
CodeExpressionPtr EvaluateGeneratorBlock(const StreamEvaluator& stream) {
    return E::Invoke(Blocks("GeneratorBlockModule"), "ByStream0", {stream.EvaluateStream()});
}
}  // namespace StreamGeneratorBlockGenerator

namespace SignalGeneratorBlockGenerator {
CodeExpressionPtr EvaluateGeneratorBlock(const SignalEvaluator& signal) {
    return E::Invoke(Blocks("GeneratorBlockModule"), "BySignal0", {signal.EvaluateSignal()});
}
}  // namespace SignalGeneratorBlockGenerator

}  // namespace Corvanta::Lang::Generators
