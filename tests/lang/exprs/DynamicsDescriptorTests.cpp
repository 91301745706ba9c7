// Pipes, conveyors and the flow transforms resolved in a model: their
// descriptors' hidden units and links, their types, the interpreter's
// refusals, the flows made on request, a transform that follows its
// argument (also after its calibration failed), and the code the units
// generate.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/Event.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/exprs/DynamicsExprs.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/DynamicsTerms.h"
#include "tests/lang/terms/TermTestSupport.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

using CSharp::CodeStatementList;
using CSharp::CodeTypeMemberList;
using Strings = std::vector<std::string>;

std::string N(std::int64_t n) {
    return std::to_string(n);
}

// Scans the model's units and returns the first whose printed name equals text, or null. Hidden
// units are reached by full name, so callers check for null before dereferencing.
CompUnit* Find(C::CompSystem& system, const std::string& text) {
    auto e = system.Units().GetEnumerator();
    while (e->MoveNext())
        if (e->Current()->ToString() == text) return e->Current();
    return nullptr;
}

// The same search, restricted to the direct inputs of one unit; null means the unit doesn't read
// text directly.
CompUnit* InputsOf(CompUnit& unit, const std::string& text) {
    auto e = unit.Inputs().GetEnumerator();
    while (e->MoveNext())
        if (e->Current()->ToString() == text) return e->Current();
    return nullptr;
}

// Undoes the line wrapping of the code printer, so expected code can be written on one line. A
// space, CR, LF and the following indentation become one space, and trailing line ends are
// dropped: "a + \r\n    b\r\n" gives "a + b".
std::string Joined(const std::string& text) {
    std::string joined;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, " \r\n") == 0) {
            i += 3;
            while (i < text.size() && text[i] == ' ') ++i;
            joined += ' ';
            // The loop's own increment still runs after continue; without this step back the first
            // character after the indentation would be lost.
            --i;
            continue;
        }
        joined += text[i];
    }
    while (!joined.empty() && (joined.back() == '\n' || joined.back() == '\r')) joined.pop_back();
    return joined;
}

// Gives one string per statement, so comparing with a Strings value checks the number and order of
// statements as well as their text.
Strings Lines(const CodeStatementList& statements) {
    Strings lines;
    for (const auto& s : statements) lines.push_back(Joined(CSharp::CSharpCodePrinter::Print(*s)));
    return lines;
}

std::string Double(const Generators::CompEvaluable& expr) {
    const auto e = expr.GetEvaluator();
    return Joined(CSharp::CSharpCodePrinter::Print(
        *Generators::As<Generators::ScalarEvaluator>(*e).EvaluateDouble()));
}

std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<none>";
}

const char* const conveyorRefusal =
    "The conveyor function is not supported in the Equation Interpreter. Use the Equation "
    "Compiler version!";

class DynamicsDescriptorTest : public ModelFixture {};

// ---- pipes --------------------------------------------------------------------------------

TEST_F(DynamicsDescriptorTest, PipesFlattenAndChainTheirItems) {
    auto a = CompileText("a"), b = CompileText("b"), c = CompileText("c");
    // The nested pipe dissolves into its two items, giving three instead of two; the checks below
    // compare the item pointers, so the terms are reused, not copied.
    const auto flat = PipeTerm::From({PipeTerm::From({a, b}), c});
    ASSERT_EQ(flat->Items().size(), 3u);
    EXPECT_EQ(flat->Items()[0], a);
    EXPECT_EQ(flat->Items()[2], c);
    EXPECT_EQ(flat->ToString(), "a :+: b :+: c");
    // A single item prints without any pipe operator.
    EXPECT_EQ(PipeTerm::From({a})->ToString(), "a");

    Define("a", "1.5");
    CompUnit& bu = Define("b", "2.5");
    Define("c", "time");
    // The number is read before the definition that consumes it, so the names of the hidden units
    // can be predicted wherever the counter happens to stand.
    const std::int64_t n = E::PipeDescriptor::PeekNextNumber();
    CompUnit& y = Define("y", flat);
    const std::string space = "(pipe-" + N(n) + ")";
    EXPECT_EQ(Inputs(y), (Strings{space + ".(result)"}));
    CompUnit* arg1 = Find(system, space + ".(arg-1)");
    CompUnit* arg2 = Find(system, space + ".(arg-2)");
    CompUnit* arg3 = Find(system, space + ".(arg-3)");
    CompUnit* result = Find(system, space + ".(result)");
    ASSERT_TRUE(arg1 && arg2 && arg3 && result);
    // The argument units form a chain: arg-2 reads b and arg-1, arg-3 reads c and arg-2, and the
    // result reads arg-3 alone. These links fix the evaluation order of the items.
    EXPECT_EQ(Inputs(*arg2), (Strings{"b", arg1->ToString()}));
    EXPECT_EQ(Inputs(*arg3), (Strings{"c", arg2->ToString()}));
    EXPECT_EQ(Inputs(*result), (Strings{arg3->ToString()}));
    EXPECT_EQ(result->Expr()->ToString(), "(.. the pipe accumulator ..)");
    // time is continuous: the pipe is.
    EXPECT_TRUE(result->Signal().Type->Equals(C::Types::CompType::Pipe().get()));
    // The unit's expression prints as a placeholder, yet its language term still gives back the
    // source form.
    EXPECT_EQ(E::AsExpr(result->Expr())->ToLangTerm()->ToString(), "a :+: b :+: c");
    // The initial twin descriptor is made once, over the units' twins.
    const auto* pipeExpr = dynamic_cast<const E::PipeExpr*>(result->Expr().get());
    ASSERT_NE(pipeExpr, nullptr);
    const auto twin = pipeExpr->Descriptor()->Initial();
    EXPECT_EQ(twin, pipeExpr->Descriptor()->Initial());
    EXPECT_EQ(twin->Result(), result->InitialOrNull());
    // GetItem counts from zero, so index 2 is the twin of arg-3.
    EXPECT_EQ(twin->GetItem(2), arg3->InitialOrNull());

    // Without c both items are constants, and the pipe becomes discrete. Its space takes number n
    // + 1, the next after the first pipe.
    CompUnit& discrete = Define("z", PipeTerm::From({CompileText("a"), CompileText("b")}));
    CompUnit* zr = Find(system, "(pipe-" + N(n + 1) + ").(result)");
    ASSERT_NE(zr, nullptr);
    EXPECT_TRUE(zr->Signal().Type->Equals(C::Types::CompType::DiscretePipe().get()));
    EXPECT_EQ(Message([&] { Run(discrete); }),
              "The pipe operator is not supported in the Equation Interpreter. Use the Equation "
              "Compiler version!");

    // The generated sum, and a corrector that repeats the first phase.
    const std::string r = "this.var" + N(result->Number());
    // The value of the pipe is the left-to-right sum of its slots, one slot for each of the three
    // items.
    EXPECT_EQ(Double(*E::AsExpr(result->Expr())), "((" + r + "[0] + " + r + "[1]) + " + r + "[2])");
    CodeStatementList corrector, first;
    E::AsExpr(arg2->Expr())->AddCorrectorTo(corrector, 1);
    E::AsExpr(arg2->Expr())->AddIteratorTo(first, 1, 0);
    EXPECT_EQ(Lines(corrector), Lines(first));
    const std::string bv = "this.var" + N(bu.Number());
    // arg-2 has no variable of its own here: it writes b into slot 1 of the result unit's array
    // and into the same slot of the companion array with the suffix D.
    EXPECT_EQ(Lines(first), (Strings{r + "[1] = " + bv + ";", r + "D[1] = " + bv + ";"}));

    CompUnit& empty = Unit("e");
    // Keeps unit e open for editing while the lambda resolves the empty pipe against it.
    C::CompUnit::EditGuard edit(empty);
    EXPECT_EQ(Message([&] { PipeTerm::From({})->GetResolvent(empty); }), "items.Length > 0");
}

// One pipe term is used twice, plainly by y and under init by w. The two uses must not share
// hidden units, so they take numbers n and n + 1 and leave the counter at n + 2.
TEST_F(DynamicsDescriptorTest, APipeForTheInitialTimeHasASpaceOfItsOwn) {
    Define("a", "1");
    const std::int64_t n = E::PipeDescriptor::PeekNextNumber();
    auto pipe = PipeTerm::From({CompileText("a"), CompileText("a")});
    Define("y", pipe);
    Define("w", CompTerm::New<InitTerm>(pipe));
    EXPECT_EQ(E::PipeDescriptor::PeekNextNumber(), n + 2);
    CompUnit* initial = Find(system, "(pipe-" + N(n + 1) + ").(result)");
    ASSERT_NE(initial, nullptr);
    ASSERT_NE(initial->InitialOrNull(), nullptr);
    // In the twin the items are the initial values of a, not a itself.
    EXPECT_EQ(E::AsExpr(initial->InitialOrNull()->Expr())->ToLangTerm()->ToString(),
              "init (const (a.(init)) :+: const (a.(init)))");
}

// ---- conveyors --------------------------------------------------------------------------------

TEST_F(DynamicsDescriptorTest, AConveyorBuildsItsUnitsAndIsRefusedByTheInterpreter) {
    // Parsing fills in the three omitted operands with 0, infinity and 0.
    EXPECT_EQ(CompileText("conveyor (x, t)")->ToString(), "conveyor (x, t, 0, infinity, 0)");
    Define("x", "2.0");
    const std::int64_t n = E::ConveyerDescriptor::PeekNextNumber();
    CompUnit& c = Define("c", "conveyor (x, 3.0)");
    const std::string space = "(conveyer-" + N(n) + ")";
    CompUnit* value = Find(system, space + ".(value)");
    ASSERT_NE(value, nullptr);
    // The user's unit reads just the hidden value unit, which stands for the whole conveyor.
    EXPECT_EQ(Inputs(c), (Strings{value->ToString()}));
    EXPECT_EQ(value->Level(), C::CompLevel::Iterant);
    for (const char* u :
         {".(delay).(inflow)", ".(delay).(transit-time)", ".(delay).(decay-rate)",
          ".(singular).(sync-inflow)", ".(singular).(sync-leakage)", ".(singular).(sync-commit)"})
        EXPECT_NE(Find(system, space + u), nullptr) << u;
    ASSERT_NE(value->InitialOrNull(), nullptr);
    // The capacity and the initial content live under the space of the initial twin, not under the
    // conveyor's main space, so the prefix is taken from there.
    const std::string params = value->InitialOrNull()->Space()->ToString() + ".(params)";
    EXPECT_NE(Find(system, params + ".(capacity)"), nullptr) << params;
    EXPECT_NE(Find(system, params + ".(value-init)"), nullptr);
    EXPECT_NE(dynamic_cast<const C::Types::ConveyerType*>(c.Signal().Type.get()), nullptr);
    EXPECT_EQ(E::AsExpr(value->Expr())->ToLangTerm()->ToString(),
              "conveyor (x, 3, 0, infinity, 0)");
    EXPECT_EQ(Message([&] { Run(c); }), conveyorRefusal);

    // The run's conveyor continues the object that its initial twin built.
    const std::string v = "var" + N(value->Number());
    const std::string t = "var" + N(value->InitialOrNull()->Number());
    CodeStatementList init;
    E::AsExpr(value->Expr())->AddInitiatorTo(init, 0);
    // Two things are carried over from the twin: the value, and the conveyor object in the
    // variable with the suffix C.
    EXPECT_EQ(Lines(init),
              (Strings{"this." + v + " = this." + t + ";", "this." + v + "C = this." + t + "C;"}));
    CodeStatementList twin;
    E::AsExpr(value->InitialOrNull()->Expr())->AddInitiatorTo(twin, 0);
    ASSERT_EQ(twin.size(), 2u);
    EXPECT_NE(Lines(twin)[0].find("new Corvanta.Lang.Simulations.Stocks.LinkedConveyer("),
              std::string::npos);
    // For these later arguments the value unit contributes no statements at all.
    CodeStatementList later;
    E::AsExpr(value->Expr())->AddIteratorTo(later, 2, 1);
    EXPECT_TRUE(later.empty());
}

// Terms built directly can leave operands null, which the parser's defaults rule out. The test
// covers that form, then a conveyor under init, and last a flow whose argument is a plain number.
TEST_F(DynamicsDescriptorTest, ConveyorsWithoutOptionalOperandsOrForTheInitialTime) {
    Define("x", "2.0");
    const std::int64_t n = E::ConveyerDescriptor::PeekNextNumber();
    auto bare = CompTerm::New<ConveyerTerm>(CompileText("x"), CompileText("3.0"), nullptr, nullptr,
                                            nullptr);
    EXPECT_EQ(bare->ToString(), "conveyor (x, 3)");
    Define("b", bare);
    const std::string space = "(conveyer-" + N(n) + ")";
    CompUnit* value = Find(system, space + ".(value)");
    ASSERT_NE(value, nullptr);
    // A null operand gets no hidden unit, in contrast to the parsed form, where the decay rate has
    // one.
    EXPECT_EQ(Find(system, space + ".(delay).(decay-rate)"), nullptr);
    auto descr = E::ConveyerDescriptor::Of(*value);
    ASSERT_TRUE(descr);
    // The twin descriptor is made lazily: this is false until Initial() is called below, and true
    // afterwards. The code generated next depends on that state, so it must be checked before the
    // call.
    EXPECT_FALSE(descr->HasDistinctTwin());
    // Without a twin and an initial content: a new object and 0.
    CodeStatementList init;
    E::AsExpr(value->Expr())->AddInitiatorTo(init, 0);
    const std::string v = "this.var" + N(value->Number());
    EXPECT_EQ(
        Lines(init),
        (Strings{v + "C = new Corvanta.Lang.Simulations.Stocks.LinkedConveyer();", v + " = 0D;"}));

    // A flow requested before the twin descriptor: the twin takes the flow's
    // twin on request.
    CompUnit* flow = descr->RequestFlow(ConveyerFlow::LeakageFlow);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->ToString(), space + ".(delay).(leakage-flow)");
    const auto twin = descr->Initial();
    EXPECT_TRUE(descr->HasDistinctTwin());
    EXPECT_EQ(twin->Conveyer(), value->InitialOrNull());
    EXPECT_EQ(twin->RequestFlow(ConveyerFlow::LeakageFlow), flow->InitialOrNull());
    ASSERT_TRUE(flow->InitialOrNull()->Expr());
    EXPECT_EQ(flow->InitialOrNull()->Expr()->ToString(), "(... the conveyor leakage flow ...)");

    Define("w", CompTerm::New<InitTerm>(CompileText("conveyor (x, 3.0)")));
    // The number is n + 1 although a twin descriptor was made in between, so twins do not consume
    // numbers.
    CompUnit* initial = Find(system, "(conveyer-" + N(n + 1) + ").(value)");
    ASSERT_NE(initial, nullptr);
    // Under init the main value unit is constant, and the expression of the initial part sits in
    // its twin.
    EXPECT_EQ(initial->Level(), C::CompLevel::Constant);
    ASSERT_TRUE(initial->InitialOrNull() && initial->InitialOrNull()->Expr());
    EXPECT_EQ(initial->InitialOrNull()->Expr()->ToString(),
              "(... the initial only part of the conveyor ...)");

    // A flow of something that is not a conveyor has the error type.
    auto notConveyer = CompTerm::New<FlowTerm>(ConveyerFlow::Outflow, CompileText("1.0"), nullptr);
    // Either form is accepted: the shared error signal itself, or another signal whose type is the
    // error type.
    EXPECT_TRUE(notConveyer->GetSignal().SameAs(C::CompSignal::Error()) ||
                notConveyer->GetSignal().Type->Equals(C::Types::InstructionType::Error().get()));
    EXPECT_EQ(notConveyer->ToString(), "outflow (1)");
}

// A flow term does not link to the conveyor directly. It goes through a transform with its own
// numbered space, whose recipient unit gets an expression while the argument is a conveyor.
// Conveyors and transforms count separately, hence n and k.
TEST_F(DynamicsDescriptorTest, FlowsAreMadeOnRequestAndFollowTheirArgument) {
    Define("x", "2.0");
    const std::int64_t n = E::ConveyerDescriptor::PeekNextNumber();
    const std::int64_t k = E::TransformDescriptor::PeekNextNumber();
    CompUnit& c = Define("c", "conveyor (x, 3.0)");
    CompUnit& o = Define("o", "outflow (c)");
    EXPECT_EQ(CompileText("outflow (c)")->ToString(), "outflow (c)");
    const std::string space = "(transform-" + N(k) + ")";
    CompUnit* recipient = Find(system, space + ".(recipient)");
    CompUnit* result = Find(system, space + ".(result)");
    ASSERT_TRUE(recipient && result);
    EXPECT_EQ(Inputs(o), (Strings{result->ToString()}));
    ASSERT_TRUE(recipient->Expr());
    // The recipient's term names the transform's hidden argument unit instead of c, which lets c
    // be redefined without rebuilding o.
    EXPECT_EQ(recipient->Expr()->ToString(), "outflow (" + space + ".(arg))");
    CompUnit* flow = Find(system, "(conveyer-" + N(n) + ").(delay).(outflow)");
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->Expr()->ToString(), "(... the conveyor outflow ...)");
    EXPECT_TRUE(C::Types::CompType::IsDiscrete(o.Signal().Type.get()));
    EXPECT_EQ(Message([&] { Run(o); }), conveyorRefusal);

    // Asked again, the descriptor hands out the same flow unit.
    auto descr = E::ConveyerDescriptor::Of(*Find(system, "(conveyer-" + N(n) + ").(value)"));
    ASSERT_TRUE(descr);
    EXPECT_EQ(descr->RequestFlow(ConveyerFlow::Outflow), flow);
    // Through the initial twin descriptor: made on the main one, its twin.
    EXPECT_EQ(descr->Initial()->RequestFlow(ConveyerFlow::Outflow), flow->InitialOrNull());
    EXPECT_EQ(descr->Initial(), descr->Initial());

    // The flow term reads the flow's field through the conveyor's evaluator.
    const auto* term = dynamic_cast<const E::TermExpr*>(recipient->Expr().get());
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->Term()->Kind(), TermKind::Outflow);
    // The outflow is read from the conveyor's variable with the suffix O.
    EXPECT_EQ(Double(*term->Term()), "this.var" + N(descr->Conveyer()->Number()) + "O");

    // A number instead of the conveyor takes the recipient's expression
    // away; the conveyor again brings it back.
    Define("c", "5.0");
    // The recipient unit itself stays in the model and the pointer remains usable; just its
    // expression is gone.
    EXPECT_EQ(recipient->Expr(), nullptr);
    Define("c", "conveyor (x, 4.0)");
    ASSERT_TRUE(recipient->Expr());
    EXPECT_EQ(recipient->Expr()->ToString(), "outflow (" + space + ".(arg))");

    // Of a number there is no flow.
    Define("p", "overflow (x)");
    // The transform is still created, with number k + 1, but its recipient stays without an
    // expression because x is a number.
    CompUnit* none = Find(system, "(transform-" + N(k + 1) + ").(recipient)");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Expr(), nullptr);

    // A reader that lets the flow go and comes back finds the same flow,
    // which stayed with its conveyor.
    CompUnit* kept = Find(system, "(conveyer-" + N(n + 1) + ").(delay).(outflow)");
    // Redefining c as a conveyor made a second descriptor, so the current outflow unit is found
    // under n + 1, not n.
    ASSERT_NE(kept, nullptr);
    Define("o", "1.0");
    // The collection runs while o no longer reads the flow, so the unit survives through its
    // conveyor and not through a reader.
    system.ForceGC();
    EXPECT_FALSE(kept->IsRemoved());
    Define("o", "outflow (c)");
    // Numbers k and k + 1 went to the first o and to p, so the new definition of o gets k + 2.
    CompUnit* again = Find(system, "(transform-" + N(k + 2) + ").(recipient)");
    ASSERT_TRUE(again && again->Expr());
    // The new recipient reads the very unit found before the collection.
    EXPECT_NE(InputsOf(*again, kept->ToString()), nullptr);
    (void)c;
}

// A change of the argument makes the transform queue its application; when
// the handlers around the queueing fail as well, the first error goes on,
// nothing ends the process and the operation depth comes back down, so the
// transform follows its argument again once the handlers are gone.
TEST_F(DynamicsDescriptorTest, AFailedCalibrationLeavesTheTransformFollowingItsArgument) {
    Define("x", "2.0");
    const std::int64_t k = E::TransformDescriptor::PeekNextNumber();
    Define("c", "conveyor (x, 3.0)");
    Define("o", "outflow (c)");
    const std::string space = "(transform-" + N(k) + ")";
    CompUnit* recipient = Find(system, space + ".(recipient)");
    ASSERT_TRUE(recipient && recipient->Expr());
    const std::string followed = "outflow (" + space + ".(arg))";
    struct Case {
        bool started, created, completed;  // which handlers fail
        const char* first;
    };
    // The cases differ in which handler fails first. In the first one, both created and completed
    // throw, and the expected text is "created": the later error must not replace the earlier one.
    for (const Case& t : {Case{false, true, true, "created"}, Case{false, false, true, "completed"},
                          Case{true, false, false, "started"}}) {
        SCOPED_TRACE(t.first);
        std::vector<Base::Subscription> failures;
        const auto fail = [](const char* what) {
            // The generic parameter list lets one throwing handler fit all three events, whatever
            // arguments they pass.
            return [what](auto&&...) { throw std::runtime_error(what); };
        };
        if (t.started) failures.push_back(system.SpaceOperationStarted.Subscribe(fail("started")));
        if (t.created) failures.push_back(system.SpaceOperationCreated.Subscribe(fail("created")));
        if (t.completed)
            failures.push_back(system.SpaceOperationCompleted.Subscribe(fail("completed")));
        // Replacing the conveyor by a number is the change that makes the transform queue its
        // application, and so reaches the failing handlers.
        EXPECT_EQ(Message([&] { Define("c", "5.0"); }), t.first);
        // Dropping the subscriptions detaches the handlers. This has to happen before the
        // definitions below, which would otherwise run into the same errors.
        failures.clear();
        // A depth or suspend count left above zero would mean that the failed operation was never
        // closed.
        EXPECT_EQ(system.OperationDepth(), 0);
        EXPECT_EQ(system.SuspendCount(), 0);
        EXPECT_FALSE(system.IsForegroundComputing());
        Define("c", "conveyor (x, 4.0)");
        ASSERT_TRUE(recipient->Expr());
        EXPECT_EQ(recipient->Expr()->ToString(), followed);
        // The opposite direction is checked too: the recipient must lose its expression again, not
        // merely keep an old one.
        Define("c", "5.0");
        EXPECT_EQ(recipient->Expr(), nullptr);
        // Puts the conveyor back, because the next case starts from a transform that has its
        // expression.
        Define("c", "conveyor (x, 3.0)");
        ASSERT_TRUE(recipient->Expr());
    }
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
