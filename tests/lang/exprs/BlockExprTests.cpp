// Process blocks: their hidden spaces and counters, texts, types, initial
// forms, lazily looked-up chains and generated code, and a single-server
// queue written as equations run through the interpreter beside the same
// model built from the library's blocks.
#include <gtest/gtest.h>

#include <set>

#include "basis/base/Errors.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/exprs/BlockExprs.h"
#include "lang/generators/BlockGenerators.h"
#include "lang/terms/BlockTerms.h"
#include "lang/terms/CoreTerms.h"
#include "simulation/Simulation.Zelmora.Blocks/Blocks.h"
#include "simulation/Simulation.Zelmora.Blocks/GeneratorBlock.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/RandomValues.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "tests/lang/exprs/MemoisingInterpreter.h"
#include "tests/lang/terms/TermTestSupport.h"
#include "translation/builtins/EntityBuiltins.h"
#include "translation/builtins/TranslationMap.h"
#include "translation/builtins/Translator.h"
#include "translation/values/Translation.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace G = Generators;
namespace T = Computations::Types;
namespace Z = Simulation::Zelmora;
namespace Tr = Translations;

std::string Print(const G::CodeExpressionPtr& e) {
    return CSharp::CSharpCodePrinter::Print(*e);
}
std::string Num(std::int64_t n) {
    return std::to_string(n);
}

// The inputs of a unit by their texts.
std::vector<std::string> InputTexts(CompUnit& unit) {
    // Keeps the order of the enumeration and any repeated inputs. The enumerator stands before the
    // first item, so MoveNext has to come before Current.
    std::vector<std::string> out;
    auto e = unit.Inputs().GetEnumerator();
    while (e->MoveNext()) out.push_back(e->Current()->ToString());
    return out;
}
// A block equation is resolved into a reader of a hidden value unit, which the tests expect as the
// last input. The result is null for a unit without inputs, so callers that cannot rule that out
// must check.
CompUnit* LastInput(CompUnit& unit) {
    CompUnit* last = nullptr;
    auto e = unit.Inputs().GetEnumerator();
    while (e->MoveNext()) last = e->Current();
    return last;
}
bool Has(const std::vector<std::string>& all, const std::string& one) {
    return std::find(all.begin(), all.end(), one) != all.end();
}

// The type of a block written in an equation: its value unit's type.
class BlockTest : public ModelFixture {
protected:
    // The equations in the tests refer to these four names, so they are defined before any test
    // body runs. A test that defines q, s, f or l again would change what its block equations
    // mean.
    BlockTest() {
        Define("q", "Queue.create()");
        Define("s", "Storage.create(2)");
        Define("f", "Facility.create()");
        Define("l", "LinkChain.createFIFO()");
    }
    // Looks at the hidden value unit and not at the named reader, because the block's own type is
    // there. Every call defines a new unit, t0, t1 and so on, so equations in one test do not
    // replace one another.
    T::CompTypePtr TypeOf(const std::string& equation) {
        CompUnit& u = Define("t" + Num(next_++), equation);
        CompUnit* value = LastInput(u);
        // Thrown and not asserted, since the function returns a value; the loop over the cases
        // catches it and reports the equation.
        if (!value) throw Base::InvalidOperationException("no value unit");
        return value->Signal().Type;
    }
    std::int64_t next_ = 0;
};

TEST_F(BlockTest, EveryBlockCountsItsOwnSpaces) {
    // Both numbers are peeked before the first definition. The two advance blocks then take n and
    // n + 1, and the seize block has a count of its own that they do not move.
    const auto advance = BlockTerm::PeekNextNumber(BlockKind::Advance);
    const auto seize = BlockTerm::PeekNextNumber(BlockKind::Seize);
    CompUnit& a = Define("a", "Block.advance(1)");
    CompUnit& b = Define("b", "Block.advance(2)");
    CompUnit& c = Define("c", "Block.seize(f)");
    EXPECT_TRUE(Has(InputTexts(a), "(advance-block-" + Num(advance) + ").(value)"));
    EXPECT_TRUE(Has(InputTexts(b), "(advance-block-" + Num(advance + 1) + ").(value)"));
    EXPECT_TRUE(Has(InputTexts(c), "(seize-block-" + Num(seize) + ").(value)"));
    // The named unit keeps nothing but a reference to the value unit.
    EXPECT_EQ(a.Expr()->ToString(), "(advance-block-" + Num(advance) + ").(value)");
    // Being in a transact space is what gives the block's operands a transact to refer to.
    EXPECT_TRUE(LastInput(a)->Space()->IsTransactSpace());

    struct Case {
        const char* written;
        const char* text;
    };
    // These texts come from compiling alone, with no unit defined. They show what is filled in:
    // the queue block gets the increment const (1), and each branch of a select is wrapped in
    // transactBarrier. The generator block is printed under another spelling than the one it is
    // written in.
    const Case cases[] = {
        {"Block.advance(transact.d)", "Block.advance (transact.d)"},
        {"Block.assign(transact.a <- 2)", "Block.assign (transact.a <- 2)"},
        {"Block.await(transact.Sig <- Signal.empty)", "Block.await (transact.Sig <- Signal.empty)"},
        {"Block.await(Signal.empty)", "Block.await (Signal.empty)"},
        {"Block.queue(q)", "Block.queue(q, const (1))"},
        {"GeneratorBlock.byStream(Stream.empty)", "BlockGenerator.byStream (Stream.empty)"},
        {"Block.select(if 1 then Block.terminate else Block.terminate)",
         "Block.select (if 1 then transactBarrier(Block.terminate) else "
         "transactBarrier(Block.terminate))"},
    };
    for (const auto& t : cases) EXPECT_EQ(CompileText(t.written)->ToString(), t.text);
}

TEST_F(BlockTest, AttributesInAnOperandBelongToTheBlocksSpace) {
    CompUnit& a = Define("a", "Block.advance(transact.d)");
    CompUnit* value = LastInput(a);
    ASSERT_NE(value, nullptr);
    // The attribute is found by name among the inputs of the value unit, not of the reader a,
    // which shows where the operand was placed.
    CompUnit* attribute = nullptr;
    auto e = value->Inputs().GetEnumerator();
    while (e->MoveNext())
        if (e->Current()->Name() == "transact.d") attribute = e->Current();
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->Expr()->ToString(), "transact.d");
    EXPECT_TRUE(value->Signal().Type->Equals(T::CompType::DictionaryBlock().get()));
}

TEST_F(BlockTest, TypesOfTheBlocks) {
    struct Case {
        const char* equation;
        T::CompTypePtr type;  // null: the error type
    };
    // A block that needs nothing of its transact's attributes is generic, and composing it with a
    // dictionary block gives a dictionary block. A chain on the right turns the whole composition
    // into a chain, while nothing may follow a chain. Running a generator needs a chain, so the
    // identity block is refused there. The count of unlinkN takes an integer or a boolean but not
    // 2.5.
    const Case cases[] = {
        {"Block.depart(q, 1)", T::CompType::GenericBlock()},
        {"Block.depart(s, 1)", nullptr},
        {"Block.queue(q, 2)", T::CompType::GenericBlock()},
        {"Block.queue(f)", nullptr},
        {"Block.seize(f)", T::CompType::DictionaryBlock()},
        {"Block.enter(s, 1)", T::CompType::GenericBlock()},
        {"Block.identity >>> Block.identity", T::CompType::GenericBlock()},
        {"Block.identity >>> Block.advance(1)", T::CompType::DictionaryBlock()},
        {"Block.advance(1) >>> Block.terminate", T::CompType::DictionaryBlockChain()},
        {"Block.terminate >>> Block.advance(1)", nullptr},
        {"Block.run(GeneratorBlock.byStream(Stream.exponential(1)), Block.terminate)",
         T::CompType::Action()},
        {"Block.run(GeneratorBlock.byStream(Stream.exponential(1)), Block.identity)", nullptr},
        {"Block.link(l)", T::CompType::DictionaryBlockChain()},
        {"Block.unlinkN(l, transfer(Block.terminate), 2)", T::CompType::DictionaryBlock()},
        {"Block.unlinkN(l, transfer(Block.terminate), true)", T::CompType::DictionaryBlock()},
        {"Block.unlinkN(l, transfer(Block.terminate), 2.5)", nullptr},
        {"Block.split(2, Block.identity)", T::CompType::DictionaryBlock()},
        {"Block.transfer(Block.terminate)", T::CompType::GenericBlockChain()},
        {"Block.select(if 1 then Block.terminate else Block.terminate)",
         T::CompType::DictionaryBlockChain()},
    };
    for (const auto& c : cases) {
        T::CompTypePtr type;
        // An equation that throws is recorded as a failure and skipped, so the remaining cases are
        // still checked.
        try {
            type = TypeOf(c.equation);
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.equation << ": " << e.what();
            continue;
        }
        // A null in the table stands for the error type, which is fetched here at the time of
        // comparison.
        const auto& expected = c.type ? c.type : T::InstructionType::Error();
        EXPECT_TRUE(type->Equals(expected.get())) << c.equation << ": " << type->ToString();
    }
    // The chain requirement, and the generator block by signal over a stream.
    auto require = [&](const char* chain) {
        // Builds the requirement directly over a reference to the value unit and asks for its
        // signal, without an equation for it. A terminate block passes with its chain type, and an
        // identity block, which lets the transact go on, gives the error type.
        CompUnit* value = LastInput(Define(std::string("r-") + chain, chain));
        return CompTerm::New<RequireBlockChainTerm>(CompTerm::New<ReferenceTerm>(value))
            ->GetSignal()
            .Type;
    };
    EXPECT_TRUE(require("Block.terminate")->Equals(T::CompType::GenericBlockChain().get()));
    EXPECT_TRUE(require("Block.identity")->Equals(T::InstructionType::Error().get()));

    // Generator blocks resolve to themselves, their inputs on the unit.
    struct Source {
        const char* equation;
        T::CompTypePtr type;
    };
    for (const Source& c :
         {Source{"GeneratorBlock.byStream(Stream.empty)", T::CompType::GenericGeneratorBlock()},
          Source{"GeneratorBlock.bySignal(Signal.empty)", T::CompType::GenericGeneratorBlock()},
          Source{"GeneratorBlock.byStream(1)", nullptr},
          Source{"GeneratorBlock.bySignal(Stream.empty)", nullptr}}) {
        CompUnit& u = Define(std::string("gb-") + c.equation, c.equation);
        CompUnit* input = LastInput(u);
        // A valid generator block has its type on the unit itself. For the faulty ones the type is
        // read from the signal of the expression.
        const auto type = c.type ? u.Signal().Type : E::AsExpr(u.Expr())->GetSignal().Type;
        const auto& expected = c.type ? c.type : T::InstructionType::Error();
        EXPECT_TRUE(type->Equals(expected.get())) << c.equation << ": " << type->ToString();
        // The inputs are checked for the valid sources only, since the faulty ones make no promise
        // about them.
        if (c.type) {
            EXPECT_NE(input, nullptr);
        }
    }
}

TEST_F(BlockTest, AnUnlinkPredicateReadsBothTransacts) {
    CompUnit& u = Define("u", "Block.unlink(l, transfer(Block.terminate) if transact.a > that.a)");
    CompUnit* value = LastInput(u);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->Signal().Type->Equals(T::CompType::DictionaryBlock().get()))
        << value->Signal().Type->ToString();
    // The condition is moved into a hidden unit of its own, "(pred)", and the attributes that it
    // reads are inputs of that unit.
    CompUnit* predicate = nullptr;
    auto e = value->Inputs().GetEnumerator();
    while (e->MoveNext())
        if (e->Current()->Name() == "(pred)") predicate = e->Current();
    ASSERT_NE(predicate, nullptr);
    // A set, so neither the order of the inputs nor a repeated one affects the comparison.
    std::set<std::string> attributes;
    auto pe = predicate->Inputs().GetEnumerator();
    while (pe->MoveNext()) attributes.insert(pe->Current()->Expr()->ToString());
    EXPECT_EQ(attributes, (std::set<std::string>{"transact.a", "that.a"}));
    // The operators' code comes with their own generation; a plain
    // attribute as the predicate shows the lambda.
    CompUnit& plain = Define("plain", "Block.unlink(l, transfer(Block.terminate) if that.a)");
    // The way from a unit to its code: the expression gives an evaluator, which is cast to the
    // kind for blocks, and this gives the code expression that is printed.
    const auto ev = E::AsExpr(LastInput(plain)->Expr())->GetEvaluator();
    const std::string code = Print(G::As<G::BlockEvaluator>(*ev).EvaluateBlock());
    // The attribute is looked up by its name in the map carried by that. The map holds plain
    // objects, so the found value is converted to a boolean for the predicate. A part of the text
    // is searched for, which leaves the rest of the call free to change.
    EXPECT_NE(
        code.find("UnlinkByPredicateDelegate<Corvanta.Lang.Simulations.Map<string, object>>("
                  "(that) => System.Convert.ToBoolean(Corvanta.Lang.Simulations.MapModule.Find<"
                  "string, object>(\"a\", that.Value))"),
        std::string::npos)
        << code;
}

TEST_F(BlockTest, InitialFormsAreTheIdentityOrTheTerminateBlock) {
    struct Case {
        const char* equation;
        const char* initial;
    };
    // The initial form keeps the shape of the block. Blocks that pass the transact on become the
    // identity, and link and select, which are chains, become terminate, so a composition of
    // initial forms still fits together.
    for (const Case& c :
         {Case{"Block.advance(1)", "Block.identity"}, Case{"Block.link(l)", "Block.terminate"},
          Case{"Block.select(if 1 then Block.terminate else Block.terminate)", "Block.terminate"},
          Case{"Block.queue(q)", "Block.identity"}}) {
        CompUnit& u = Define(std::string("i-") + c.equation, c.equation);
        CompUnit* twin = LastInput(u)->Initial();
        EXPECT_EQ(twin->Expr()->ToString(), c.initial) << c.equation;
        // The text is checked twice, on the expression and on the term that it converts back to,
        // since the two are produced separately.
        EXPECT_EQ(E::AsExpr(twin->Expr())->ToLangTerm()->ToString(), c.initial) << c.equation;
    }
    // The initial form of a composition composes the initial forms.
    const auto compose = BlockTerm::PeekNextNumber(BlockKind::Compose);
    CompUnit& ci = Define("ci", "init (Block.advance(1) >>> Block.terminate)");
    CompUnit* composed = LastInput(ci);
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(composed->ToString(), "(compose-block-" + Num(compose) + ").(value)");
    const std::string text = composed->Initial()->Expr()->ToString();
    // Advance turns into the identity and terminate stays. The operands have numbered names, so
    // just the operator between them is looked for.
    EXPECT_NE(text.find(" >>> "), std::string::npos) << text;
    // Without init, the same composition is a dictionary chain, as in the table of types. Its
    // initial form no longer holds the advance block and is generic.
    EXPECT_TRUE(composed->Signal().Type->Equals(T::CompType::GenericBlockChain().get()))
        << composed->Signal().Type->ToString();

    // Resolving and then taking the initial form of one identity block
    // takes two numbers of its counter.
    const auto n = BlockTerm::PeekNextNumber(BlockKind::Identity);
    CompUnit& i = Define("identity", "Block.identity");
    CompUnit& i0 = Define("identity0", "init (Block.identity)");
    // The plain block was defined first and has number n. The one under init was resolved after it
    // and reads the block with n + 1.
    EXPECT_TRUE(Has(InputTexts(i), "(identity-block-" + Num(n) + ").(value)"));
    EXPECT_EQ(LastInput(i)->Level(), C::CompLevel::Iterant);
    EXPECT_TRUE(Has(InputTexts(i0), "(identity-block-" + Num(n + 1) + ").(value)"));
}

TEST_F(BlockTest, SplitAndTransferMakeTheirSpaces) {
    const auto split = BlockTerm::PeekNextNumber(BlockKind::Split);
    CompUnit& sp = Define("sp", "Block.split(2, Block.terminate)");
    CompUnit* value = LastInput(sp);
    ASSERT_NE(value, nullptr);
    const std::string ss = "(split-block-" + Num(split) + ")";
    EXPECT_EQ(value->ToString(), ss + ".(value)");
    std::vector<std::string> children;
    auto e = value->Children().GetEnumerator();
    while (e->MoveNext()) children.push_back(e->Current()->ToString());
    // Sorted so that the test does not depend on the order in which the children are listed.
    std::sort(children.begin(), children.end());
    // The value unit owns two units: the block to be run, placed in a delay space, and the entity.
    EXPECT_EQ(children, (std::vector<std::string>{ss + ".(delay).(block)", ss + ".(entity)"}));
    EXPECT_EQ(value->Expr()->ToString(), "split-block..");

    const auto transfer = BlockTerm::PeekNextNumber(BlockKind::Transfer);
    CompUnit& tr = Define("tr", "Block.transfer(Block.terminate)");
    value = LastInput(tr);
    const std::string ts = "(transfer-block-" + Num(transfer) + ")";
    EXPECT_EQ(value->ToString(), ts + ".(value)");
    children.clear();
    e = value->Children().GetEnumerator();
    while (e->MoveNext()) children.push_back(e->Current()->ToString());
    std::sort(children.begin(), children.end());
    // The destination of a transfer lies one space deeper than the operand of a split: there is a
    // transact space inside the delay space.
    EXPECT_EQ(children,
              (std::vector<std::string>{ts + ".(delay).(transact).(block)", ts + ".(entity)"}));
    // rfind with position 0 can match at the start only, so comparing its result with 0 is a test
    // for a prefix. The number of the terminate block comes after the prefix and stays open.
    EXPECT_EQ(E::AsExpr(value->Expr())
                  ->ToLangTerm()
                  ->ToString()
                  .rfind("Block.transfer (requireBlockChain(" + ts +
                             ".(delay).(transact).(terminate-block-",
                         0),
              0u);
    // The entity unit translates to nothing and has the entity type.
    CompUnit* entity = LastInput(*value);
    ASSERT_NE(entity, nullptr);
    EXPECT_TRUE(entity->Signal().Type->Equals(T::CompType::Entity().get()));
    // The entity unit is there for its type; running it yields no value.
    EXPECT_TRUE(Run(*entity) == Tr::TranslationOptionModule::None());
}

// ---- generated code ------------------------------------------------------------------

TEST_F(BlockTest, GeneratedBlocks) {
    // Takes an equation the whole way to its C# text: it is defined, the value unit's expression
    // gives the evaluator, and the block code is printed. The unit is named after the equation, so
    // different equations do not collide.
    auto code = [&](const char* equation) {
        CompUnit& u = Define(std::string("g-") + equation, equation);
        const auto e = E::AsExpr(LastInput(u)->Expr())->GetEvaluator();
        return Print(G::As<G::BlockEvaluator>(*e).EvaluateBlock());
    };
    // The type of a transact whose attributes are kept in a map by name. It appears twice in the
    // delegate below, once for the transact that enters and once for the one that leaves.
    const std::string t =
        "Simulation.Zelmora.Blocks.Transact<Corvanta.Lang.Simulations.Map<string, object>>";
    // Compared in full: the block holds for the given time, written as the double literal 2.5D,
    // and then returns the same transact unchanged.
    EXPECT_EQ(code("Block.advance(2.5)"),
              "Simulation.Zelmora.Blocks.BlockModule.ArrCDelegateTimePoint<" + t + ", " + t +
                  ">((transact, time, point) => Simulation.Zelmora.ProcWorkflow.proc.Combine("
                  "Simulation.Zelmora.ProcModule.Hold(2.5D), "
                  "Simulation.Zelmora.ProcWorkflow.proc.Return(transact)))");
    const std::string enter = code("Block.enter(s, 2)");
    EXPECT_NE(enter.find("Simulation.Zelmora.Blocks.StorageModule.Enter(transact, 2, "),
              std::string::npos)
        << enter;
    // Entering a storage may have to wait, and its call is used directly as the process. Leaving
    // gives back a simpler computation, which has to be lifted with From, as the next check shows.
    EXPECT_EQ(enter.find(".From("), std::string::npos) << enter;
    const std::string leave = code("Block.leave(s, 2)");
    EXPECT_NE(leave.find(".From(Simulation.Zelmora.Blocks.StorageModule.Leave(2, "),
              std::string::npos)
        << leave;
    EXPECT_NE(code("Block.return(f)").find("FacilityModule.Return_(transact, "), std::string::npos);
    // Written without options, preempt is generated with both flags false.
    EXPECT_NE(code("Block.preempt(f)").find("PreemptMap(transact, false, false, "),
              std::string::npos);
    EXPECT_EQ(code("Block.identity"),
              "Simulation.Zelmora.Blocks.BlockModule.Identity<" + t + ">()");
    const std::string queue = code("Block.queue(q)");
    // The queue is given the id of the transact and not the transact itself, unlike the storage
    // and facility calls above.
    EXPECT_NE(queue.find("QueueModule.Enqueue(transact.TransactId, "), std::string::npos) << queue;

    // The run action passes the chain before the generator block.
    CompUnit& r =
        Define("run", "Block.run(GeneratorBlock.byStream(Stream.empty), Block.terminate)");
    const auto e = E::AsExpr(LastInput(r)->Expr())->GetEvaluator();
    // Running a generator is an action and not a block, so the evaluator is cast to another kind
    // than in the lambda above.
    const std::string action = Print(G::As<G::ActionEvaluator>(*e).EvaluateAction());
    // The open bracket of Run is followed at once by the terminate block, which is what proves
    // that the chain is the first argument.
    EXPECT_NE(
        action.find("GeneratorBlockModule.Run(Simulation.Zelmora.Blocks.BlockModule.Terminate<"),
        std::string::npos)
        << action;
    EXPECT_NE(action.find("GeneratorBlockModule.ByStream0("), std::string::npos) << action;
}

// ---- through the interpreter ------------------------------------------------------------

using Key = CompUnit*;

// Translates the units in the run, performs their do-actions, and runs the
// run's events to its stop time.
std::vector<TranslationOption> Interpret(const std::vector<Key>& roots, const Z::Run& run) {
    // The options come back in the order of the roots, and the tests below pick them by position.
    // A root added in the middle of a list shifts the later numbers.
    return E::Testing::Interpreter(roots).Run(run);
}

// One time step covers the whole run from 0 to 2000, so the grid has the start and the stop and
// nothing between; the model moves by events. The fixed seed makes the random draws repeat, which
// the comparison of two models depends on.
Z::Specs QueueSpecs() {
    Z::Specs specs;
    specs.StartTime = 0;
    specs.StopTime = 2000;
    specs.DT = 2000;
    specs.GeneratorType = Z::GeneratorType::NewSimpleGeneratorWithSeed(20241);
    return specs;
}

TEST_F(BlockTest, ASingleServerQueueWrittenAsEquationsWaitsAsTheLibraryBlocks) {
    CompUnit& queue = Define("line", "Queue.create()");
    CompUnit& server = Define("server", "Facility.create()");
    // The transact joins the queue before it asks for the server and departs once it has it, so
    // the time between the two is the waiting time. The server is released after the service, and
    // the chain must end in terminate to be accepted by the generator.
    CompUnit& route = Define("route",
                             "Block.queue(line) >>> Block.seize(server) >>> Block.depart(line) >>> "
                             "Block.advance(exponential(0.5)) >>> Block.release(server) >>> "
                             "Block.terminate");
    CompUnit& arrivals = Define("arrivals", "do! Block.runByStream(Stream.exponential(1), route)");
    // Statistics read in ordinary equations: hidden variables of the model.
    CompUnit& entered = Define("entered", "Queue.enqueueCount(line)");
    CompUnit& waits = Define("waits", "Queue.waitTime(line)");
    CompUnit& captures = Define("captures", "Facility.captureCount(server)");
    CompUnit& busy = Define("busy", "Facility.utilisationCount(server)");
    // The types are asserted first, because running a model that was resolved to an error would
    // fail later with a less direct message.
    ASSERT_TRUE(route.Signal().Type->Equals(T::CompType::DictionaryBlockChain().get()))
        << route.Signal().Type->ToString();
    ASSERT_TRUE(arrivals.Signal().Type->Equals(T::CompType::DoAction().get()))
        << arrivals.Signal().Type->ToString();

    const Z::Specs specs = QueueSpecs();
    const Z::Run run = Z::Detail::NewSeriesRun(1, 0, specs);
    // The positions used further down follow this list: 0 the queue, 1 the server, 4 to 7 the four
    // statistics.
    const auto options =
        Interpret({&queue, &server, &route, &arrivals, &entered, &waits, &captures, &busy}, run);
    ASSERT_TRUE(options[0].IsSomeTranslation());
    const auto written = options[0].Item().Entity().Item().ItemAs<Z::Blocks::QueuePtr>();
    ASSERT_TRUE(written);
    // Arrivals one time unit apart on average give about 2000 transacts by time 2000. The bound of
    // 1500 is a loose floor that shows the model really ran, since two empty queues would also
    // agree.
    EXPECT_GT(written->WaitTime().Count(), 1500);

    // The library's own blocks, in a run of the same seed.
    namespace B = Z::Blocks;
    // A second run made from the same specs, so the draws begin again from the seed. Sharing the
    // first run would go on with its numbers and the two models would differ.
    const Z::Run libraryRun = Z::Detail::NewSeriesRun(1, 0, specs);
    using D = B::Transact<double>;
    using B::BlockComposition::operator>>;
    // The point holds pointers to the run and its specs, so libraryRun has to outlive its use.
    const Z::Point start{&libraryRun, &libraryRun.Specs, specs.StartTime, 0, 0, -1};
    // Create gives a computation; applying it to the start point is what makes the queue. The
    // facility on the next line is made in the same way.
    auto q = B::QueueModule::Create()(start);
    auto f = B::FacilityModule::Create<double>()(start);
    const Z::Parameter<double> service = Z::ParameterModule::RandomExponential(0.5);
    // The service time is drawn inside the process, once for each transact that passes. The inner
    // lambdas copy t, because they may run after the hold, when the reference passed in may no
    // longer be valid.
    auto advance = B::BlockModule::ArrC<D>([service](const D& t) {
        return Z::ProcWorkflow::proc.Bind(Z::Proc<double>::From(service), [t](double dt) {
            return Z::ProcWorkflow::proc.Bind(
                Z::ProcModule::Hold(dt), [t](Z::Unit) { return Z::ProcWorkflow::proc.Return(t); });
        });
    });
    // The same six blocks in the same order as in route. The order of the draws follows from it,
    // so a changed order here could break the equality below even when both models are right.
    auto chain = B::Blocks::Queue<double>(1, q) >> B::Blocks::Seize<double>(f) >>
                 B::Blocks::Depart<double>(1, q) >> advance >> B::Blocks::Release<double>(f) >>
                 B::BlockModule::Terminate<D>();
    // Starting the generator at the start point must come before the next statement, which
    // processes the events up to the stop time.
    Z::ProcModule::Run(B::GeneratorBlockModule::Run(
        chain, B::GeneratorBlockModule::ByStream0(Z::StreamModule::RandomExponential(1.0))))(start);
    Z::EventiveModule::RunInStopTime(Z::Eventive<Z::Unit>::From(Z::Unit{}))(libraryRun);
    // The counts must agree exactly. The means are compared with the tolerance of
    // EXPECT_DOUBLE_EQ, a few units in the last place.
    EXPECT_EQ(written->WaitTime().Count(), q->WaitTime().Count());
    EXPECT_DOUBLE_EQ(written->WaitTime().Mean(), q->WaitTime().Mean());

    // The statistics variables at the stop time are the library's.
    Z::Point last{};
    // Leaves the final point of the grid in last, here the time 2000. The statistics are functions
    // of a point and have no value until one is supplied.
    for (Z::Point p : run.IntegPoints()) last = p;
    // Unpacks an integer statistic and evaluates it at the stop time. The wait time below has
    // another value type and is unpacked by hand.
    auto integer = [&](const TranslationOption& o) {
        return o.Item().Comp().Value().ItemAs<Tr::DynamicsOf<std::int32_t>>()(last);
    };
    const auto f0 = options[1].Item().Entity().Item().ItemAs<Tr::MapFacility>();
    EXPECT_EQ(integer(options[4]), q->EnqueueCount());
    // The variable is compared with the library's queue and with the model's own, so a difference
    // would show which side it comes from.
    EXPECT_EQ(integer(options[4]), written->EnqueueCount());
    const auto w =
        options[5].Item().Comp().Value().ItemAs<Tr::DynamicsOf<Z::SamplingStats<double>>>()(last);
    // The count and the mean are read through the equation waits here, while the earlier checks
    // asked the queue object directly.
    EXPECT_EQ(w.Count(), q->WaitTime().Count());
    EXPECT_DOUBLE_EQ(w.Mean(), q->WaitTime().Mean());
    EXPECT_EQ(integer(options[6]), f->CaptureCount());
    EXPECT_EQ(integer(options[6]), f0->CaptureCount());
    EXPECT_EQ(integer(options[7]), f->UtilisationCount());
}

TEST_F(BlockTest, ATransferLoopBackIntoItsOwnBlockBuildsWithoutRecursion) {
    // The equation refers to the unit that it defines. The transfer keeps its destination in a
    // delay space and looks it up when needed, so building the block does not have to finish the
    // block first.
    CompUnit& loop = Define("loop", "Block.advance(1) >>> Block.transfer(loop)");
    ASSERT_TRUE(loop.Signal().Type->Equals(T::CompType::DictionaryBlockChain().get()))
        << loop.Signal().Type->ToString();
    // Three transacts enter and go round without ever terminating. Every round holds for 1 time
    // unit, so time moves on and each makes at most about 50 rounds before the stop time set
    // below.
    CompUnit& go =
        Define("go", "do! Block.runByStream(Stream.take(Stream.exponential(1), 3), loop)");
    Z::Specs specs = QueueSpecs();
    // The loop has no end of its own, so the stop time is what ends the run.
    specs.StopTime = 50;
    const Z::Run run = Z::Detail::NewSeriesRun(1, 0, specs);
    const auto options = Interpret({&loop, &go}, run);
    EXPECT_TRUE(options[0].IsSomeTranslation());
    // Either form is accepted: a chain that is already built, or one that is put off until it is
    // first needed.
    EXPECT_TRUE(options[0].Item().IsBlockChainTranslation() ||
                options[0].Item().IsBlockChainDelayedTranslation());
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
