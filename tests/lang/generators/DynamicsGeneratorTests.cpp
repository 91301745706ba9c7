// The generated code of integrals, n-stage delays and smoothings, pipes and
// conveyors: field names and their order, the updates of every method and
// phase, the derivative samples, the stage initial values, index spaces and
// the refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GeneratorFakes.h"
#include "basis/base/Errors.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/csharp/CSharpCompiler.h"
#include "lang/generators/AbstractIndex.h"
#include "lang/generators/DynamicsGenerators.h"

using namespace Corvanta::Lang::Generators;
using namespace Corvanta::Lang::Generators::Testing;
using Corvanta::Lang::Computations::Types::CompType;
using Corvanta::Lang::CSharp::CodeStatementList;
using Corvanta::Lang::CSharp::CodeTypeMemberList;
using Corvanta::Lang::CSharp::CSharpCodePrinter;
using E = Corvanta::Lang::CSharp::CodeExpression;

namespace {

// Undoes the wrapping of long printed lines, so that expectations can be written unwrapped. A
// break counts as wrapping only when a space precedes it: "a + \r\n    b" becomes "a + b", while
// the "\r\n" straight after a semicolon stays.
std::string Joined(const std::string& out) {
    std::string joined;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Close to the end fewer than three characters are left; compare then takes just those,
        // finds them unequal and the character is copied as usual.
        if (out.compare(i, 3, " \r\n") == 0) {
            // Lands on the first character after the break; the following loop then skips the
            // indentation.
            i += 3;
            while (i < out.size() && out[i] == ' ') ++i;
            joined += ' ';
            // The loop header adds one again, so without this step back the first character after
            // the indentation would be lost.
            --i;
            continue;
        }
        joined += out[i];
    }
    return joined;
}

// One printed statement per item, without the line ends.
std::vector<std::string> Lines(const CodeStatementList& statements) {
    std::vector<std::string> lines;
    for (const auto& s : statements) {
        // Line ends are stripped only at the back. A statement that spans several lines, such as a
        // loop, still forms one item with its inner line ends kept.
        std::string text = Joined(CSharpCodePrinter::Print(*s));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        lines.push_back(text);
    }
    return lines;
}

// Joining happens after all statements are collected, so a search for a long assignment succeeds
// even where the printer wrapped it.
std::string Text(const CodeStatementList& statements) {
    std::string out;
    for (const auto& s : statements) out += CSharpCodePrinter::Print(*s);
    return Joined(out);
}

std::string Text(const CodeExpressionPtr& e) {
    return Joined(CSharpCodePrinter::Print(*e));
}

std::vector<std::string> Names(const CodeTypeMemberList& members) {
    std::vector<std::string> names;
    for (const auto& m : members) names.push_back(m->Name());
    return names;
}

// One dimension of five elements, with the subscripts 0 to 4.
std::shared_ptr<const RangeIndex> Range5() {
    return std::make_shared<const RangeIndex>(std::vector<std::int32_t>{5});
}

using Strings = std::vector<std::string>;

// Method 0 keeps one derivative sample, method 1 two and method 2 four. Methods 1 and 2 also have
// a Y field, which holds the value at the start of the step. Stages are declared from the highest
// down to stage 1, whose names have no ending.
TEST(IntegGeneratorTest, FieldsPerMethodAndStage) {
    const FakeUnit unit(12, CompType::Double());
    struct Case {
        int method;
        std::int32_t count;
        Strings names;
    };
    const Case cases[] = {
        {0, 1, {"var12", "var12K1"}},
        {1, 1, {"var12", "var12Y", "var12K1", "var12K2"}},
        {2, 1, {"var12", "var12Y", "var12K1", "var12K2", "var12K3", "var12K4"}},
        {0, 3, {"var12N3", "var12K1N3", "var12N2", "var12K1N2", "var12", "var12K1"}},
    };
    for (const auto& c : cases) {
        CodeTypeMemberList members;
        IntegGenerator::AddDeclaratorTo(members, c.method, unit, c.count);
        EXPECT_EQ(Names(members), c.names) << c.method << " " << c.count;
        // The prototypes must match the fields one for one: method 0 with three stages has 2 * 3 =
        // 6 of them.
        EXPECT_EQ(IntegGenerator::InnerPrototypes(c.method, c.count).size(), c.names.size());
    }
    CodeTypeMemberList wide;
    // A larger number goes into the name in full, and the suffix follows it directly.
    IntegGenerator::AddDeclaratorTo(wide, 1, FakeUnit(1005, CompType::Double()), 1);
    EXPECT_EQ(Names(wide).back(), "var1005K2");
    EXPECT_EQ(IntegGenerator::GetEnding(1), "");
    EXPECT_EQ(IntegGenerator::GetEnding(3), "N3");
}

// Phase 0 closes a step, and the later phases compute trial values. Each trial starts from Y,
// because the stock field itself is overwritten by every trial. For method 2 with dt = 0.6 and
// samples 1, 2, 2 and 3, the closing phase adds 0.1 * (1 + 4 + 4 + 3) = 1.2 to Y.
TEST(IntegGeneratorTest, UpdatesOfEveryMethodAndPhase) {
    const FakeUnit unit(12, CompType::Double());
    struct Case {
        int method, phase;
        Strings lines;
    };
    // Method 0 yields the same update for phase 2 as for phase 0. For the other methods the
    // closing phase has a second statement that copies the result to Y; it must come last, as the
    // first one still reads the old Y.
    const Case cases[] = {
        {0, 0, {"this.var12 = (this.var12 + (this.dt * this.var12K1));"}},
        {0, 2, {"this.var12 = (this.var12 + (this.dt * this.var12K1));"}},
        {1,
         0,
         {"this.var12 = (this.var12Y + ((this.dt / 2D) * (this.var12K1 + this.var12K2)));",
          "this.var12Y = this.var12;"}},
        {1, 1, {"this.var12 = (this.var12Y + (this.dt * this.var12K1));"}},
        {2,
         0,
         {"this.var12 = (this.var12Y + ((this.dt / 6D) * (((this.var12K1 + (2D * this.var12K2)) + "
          "(2D * this.var12K3)) + this.var12K4)));",
          "this.var12Y = this.var12;"}},
        {2, 1, {"this.var12 = (this.var12Y + (this.dt * (this.var12K1 / 2D)));"}},
        {2, 2, {"this.var12 = (this.var12Y + (this.dt * (this.var12K2 / 2D)));"}},
        {2, 3, {"this.var12 = (this.var12Y + (this.dt * this.var12K3));"}},
    };
    for (const auto& c : cases) {
        CodeStatementList statements;
        IntegGenerator::AddIteratorTo(statements, c.method, c.phase, unit, 1);
        EXPECT_EQ(Lines(statements), c.lines) << c.method << " " << c.phase;
    }
    CodeStatementList s;
    // The allowed phases depend on the method: 0 and 1 for method 1, 0 to 3 for method 2. One past
    // the end is an ArgumentException, whereas an unknown method is an InvalidOperationException.
    EXPECT_THROW(IntegGenerator::AddIteratorTo(s, 1, 2, unit, 1),
                 Corvanta::Base::ArgumentException);
    EXPECT_THROW(IntegGenerator::AddIteratorTo(s, 2, 4, unit, 1),
                 Corvanta::Base::ArgumentException);
    EXPECT_THROW(IntegGenerator::AddIteratorTo(s, 3, 0, unit, 1),
                 Corvanta::Base::InvalidOperationException);
    // Correctors are refused outright, both for the stock and for its derivative samples.
    EXPECT_THROW(IntegGenerator::AddCorrectorTo(s, 0, unit, 1),
                 Corvanta::Base::NotSupportedException);
    const FakeOperand diff("d");
    EXPECT_THROW(IntegGenerator::Synch::AddCorrectorTo(s, 0, unit, diff),
                 Corvanta::Base::NotSupportedException);
    // Three stages: stage 3 first.
    CodeStatementList three;
    // Each stage adds its own sample, so no update here reads a stock that another one has just
    // changed. The order is that of the declared fields.
    IntegGenerator::AddIteratorTo(three, 0, 0, unit, 3);
    EXPECT_EQ(Lines(three), (Strings{"this.var12N3 = (this.var12N3 + (this.dt * this.var12K1N3));",
                                     "this.var12N2 = (this.var12N2 + (this.dt * this.var12K1N2));",
                                     "this.var12 = (this.var12 + (this.dt * this.var12K1));"}));
}

TEST(IntegGeneratorTest, InitialValuesSamplesAndReferences) {
    const FakeUnit unit(12, CompType::Double());
    const FakeOperand init("i"), diff("d");
    CodeStatementList statements;
    // Method 2 must set Y along with the stock, since the first trial value is computed from Y.
    // Method 0 has no such field and gets the single assignment.
    IntegGenerator::AddInitiatorTo(statements, 2, unit, 1, init);
    EXPECT_EQ(Lines(statements), (Strings{"this.var12 = i;", "this.var12Y = this.var12;"}));
    CodeStatementList euler;
    IntegGenerator::AddInitiatorTo(euler, 0, unit, 1, init);
    EXPECT_EQ(Lines(euler), (Strings{"this.var12 = i;"}));

    CodeStatementList samples;
    // The initiator fills K1, and phase p fills the sample p + 1, so phase 3 writes K4. Phase 0
    // writes K1 again, which prepares the first trial of the following step.
    IntegGenerator::Synch::AddInitiatorTo(samples, 2, unit, diff);
    IntegGenerator::Synch::AddIteratorTo(samples, 2, 3, unit, diff);
    EXPECT_EQ(Lines(samples), (Strings{"this.var12K1 = d;", "this.var12K4 = d;"}));

    CodeStatementList none;
    IntegGenerator::AddValidatorTo(none, 2, unit, 1);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(Text(IntegGenerator::EvaluateReference(unit)), "this.var12");
    // The overload with subscripts refuses a unit outside an index space, even when the list is
    // empty.
    EXPECT_THROW(IntegGenerator::EvaluateReference({}, unit), Corvanta::Base::AssertionException);
}

// In an index space the fields are arrays: the initiator first creates them, samples included, and
// then assigns the stock element by element. The update has the same form as for a scalar, with
// every field subscripted, while dt stays a scalar.
TEST(IntegGeneratorTest, IndexSpacesLoopOverTheElements) {
    const FakeUnit unit(7, CompType::Double(), Range5());
    const FakeOperand init("i");
    CodeStatementList statements;
    IntegGenerator::AddInitiatorTo(statements, 0, unit, 1, init);
    const std::string text = Text(statements);
    EXPECT_NE(text.find("this.var7 = "), std::string::npos) << text;
    EXPECT_NE(text.find("this.var7K1 = "), std::string::npos) << text;
    EXPECT_NE(text.find("this.var7[(i0 - 0)] = i[i0];"), std::string::npos) << text;
    CodeStatementList iterate;
    IntegGenerator::AddIteratorTo(iterate, 0, 0, unit, 1);
    EXPECT_NE(
        Text(iterate).find(
            "this.var7[(i0 - 0)] = (this.var7[(i0 - 0)] + (this.dt * this.var7K1[(i0 - 0)]));"),
        std::string::npos)
        << Text(iterate);
    CodeStatementList validate;
    IntegGenerator::AddValidatorTo(validate, 1, unit, 1);
    // One check for each field of method 1: the stock, Y, K1 and K2.
    EXPECT_EQ(validate.size(), 4u);
    // The caller's own expression is used as the subscript, with the lower bound subtracted from
    // it.
    EXPECT_EQ(Text(IntegGenerator::EvaluateReference({E::Variable("k")}, unit)),
              "this.var7[(k - 0)]");
}

// The stages form a chain: stage 3 takes the input, stage 2 takes from stage 3, and stage 1, the
// unit itself, takes from stage 2. The two generators differ in the rate of the first link only.
// With t = 6 each stage has D = 2; for x = 10 and a level of 8 the delay gives 10 - 8 / 2 = 6, the
// smoothing (10 - 8) / 2 = 1.
TEST(DelayAndSmoothGeneratorTest, StageRatesAndInitialValues) {
    const FakeUnit unit(20, CompType::Double());
    const FakeOperand input("x"), delay("t"), init("i");
    CodeStatementList delayRates;
    // The stage time D has to be assigned first, because all the rates after it divide by it.
    // Phase 0 writes the K1 samples.
    DelayNGenerator::Synch::AddIteratorTo(delayRates, 2, 0, unit, input, delay, 3);
    EXPECT_EQ(
        Lines(delayRates),
        (Strings{"this.var20D = (t / 3);", "this.var20K1N3 = (x - (this.var20N3 / this.var20D));",
                 "this.var20K1N2 = ((this.var20N3 - this.var20N2) / this.var20D);",
                 "this.var20K1 = ((this.var20N2 - this.var20) / this.var20D);"}));
    CodeStatementList smoothRates;
    // Phase 2 writes the K3 samples, and D is computed afresh in this phase too, so a changing
    // delay time is followed within the step.
    SmoothNGenerator::Synch::AddIteratorTo(smoothRates, 2, 2, unit, input, delay, 3);
    EXPECT_EQ(
        Lines(smoothRates),
        (Strings{"this.var20D = (t / 3);", "this.var20K3N3 = ((x - this.var20N3) / this.var20D);",
                 "this.var20K3N2 = ((this.var20N3 - this.var20N2) / this.var20D);",
                 "this.var20K3 = ((this.var20N2 - this.var20) / this.var20D);"}));
    CodeStatementList first;
    // With a single stage the input goes straight into the unit itself. The division by 1 is still
    // printed, as there is no special case for it.
    DelayNGenerator::Synch::AddInitiatorTo(first, 0, unit, input, delay, 1);
    EXPECT_EQ(Lines(first), (Strings{"this.var20D = (t / 1);",
                                     "this.var20K1 = (x - (this.var20 / this.var20D));"}));

    CodeStatementList stages;
    // Every stage starts at i * t / 3, the level at which its outflow equals i. With i = 4 and t =
    // 6 each stage holds 8, and the value read further down is 8 * 3 / 6 = 4 again.
    DelayNGenerator::AddInitiatorTo(stages, 0, unit, init, delay, 3);
    EXPECT_EQ(Lines(stages),
              (Strings{"this.var20N3 = ((i * t) / 3);", "this.var20N2 = ((i * t) / 3);",
                       "this.var20 = ((i * t) / 3);"}));
    // The initial value of a stage is itself an evaluable, built from the operand, the delay time
    // and the stage count. It refuses to be evaluated as an integer.
    const DelayNGenerator::Init stage(init, delay, 3);
    EXPECT_THROW(As<ScalarEvaluator>(*stage.GetEvaluator()).EvaluateInteger(),
                 Corvanta::Base::InvalidOperationException);
    EXPECT_EQ(Text(DelayNGenerator::EvaluateDouble(unit, delay, 3)), "((this.var20 * 3) / t)");

    CodeTypeMemberList members;
    // Only the stage time is declared here. The stocks and samples of the stages come from the
    // declarator of IntegGenerator, so a complete unit needs both calls.
    DelayNGenerator::Synch::InnerDeclarator(members, 0, unit);
    EXPECT_EQ(Names(members), (Strings{"var20D"}));
    CodeStatementList s;
    EXPECT_THROW(SmoothNGenerator::Synch::AddCorrectorTo(s, 0),
                 Corvanta::Base::NotSupportedException);
    // A scalar unit needs no check for its stage time; the same unit in an index space gets one,
    // as the stage time is then an array.
    DelayNGenerator::Synch::InnerValidator(s, 0, unit);
    EXPECT_TRUE(s.empty());
    DelayNGenerator::Synch::InnerValidator(s, 0, FakeUnit(20, CompType::Double(), Range5()));
    EXPECT_EQ(s.size(), 1u);
}

// A pipe over fake units, the items' types as given.
class FakePipe final : public PipeView {
public:
    // The list of types sets the item count and decides which items are discrete. The result's own
    // type is the same for every fake pipe.
    FakePipe(std::int64_t number,
             std::vector<Corvanta::Lang::Computations::Types::CompTypePtr> types,
             std::shared_ptr<const AbstractIndex> index = nullptr)
        : result_(number, CompType::DiscretePipe(), std::move(index)), types_(std::move(types)) {}
    const GenUnit& Result() const override { return result_; }
    std::int32_t Count() const override { return static_cast<std::int32_t>(types_.size()); }
    // The pointer stays owned by this object, so it must not outlive the pipe. The index has to
    // lie between 0 and Count() - 1.
    const CompType* ItemType(std::int32_t i) const override { return types_[i].get(); }

private:
    FakeUnit result_;
    std::vector<Corvanta::Lang::Computations::Types::CompTypePtr> types_;
};

// A pipe has two arrays. The plain one takes the current value of its items, while the D array is
// written by the initiator and in phase 0 but not in phase 1, so it is unaffected by the trial
// values of a step. Read as a number, the pipe is the sum of its items.
TEST(PipeGeneratorTest, ArraysItemsAndSum) {
    const FakePipe pipe(30, {CompType::Double(), CompType::DiscreteDouble(), CompType::Double()});
    EXPECT_EQ(Text(PipeGenerator::EvaluateDouble(pipe)),
              "((this.var30[0] + this.var30[1]) + this.var30[2])");
    EXPECT_EQ(Text(PipeGenerator::EvaluatePipe(pipe, 1)), "this.var30D");
    EXPECT_EQ(Text(PipeGenerator::Arg::EvaluateDouble(pipe, 1)), "this.var30[1]");
    // A single item is read directly, with no addition around it.
    EXPECT_EQ(Text(PipeGenerator::EvaluateDouble(FakePipe(31, {CompType::Double()}))),
              "this.var31[0]");

    CodeTypeMemberList members;
    PipeGenerator::AddDeclaratorTo(members, 0, pipe);
    EXPECT_EQ(Names(members), (Strings{"var30", "var30D"}));

    const FakeOperand a("a"), b("b");
    CodeStatementList first;
    // Initiating item 0 also creates both arrays, with the pipe's item count of 3 as their length.
    // Run after another item's initiator, it would replace the arrays and lose that item's value,
    // so item 0 goes first.
    PipeGenerator::Arg::AddInitiatorTo(first, 0, pipe, 0, a);
    EXPECT_EQ(Lines(first), (Strings{"this.var30 = new double[3];", "this.var30D = new double[3];",
                                     "this.var30[0] = a;", "this.var30D[0] = a;"}));
    CodeStatementList later;
    // Item 0 is continuous, so it follows the trial phase 1, but in the plain array only.
    PipeGenerator::Arg::AddIteratorTo(later, 1, 1, pipe, 0, a);
    PipeGenerator::Arg::AddIteratorTo(later, 1, 1, pipe, 1, b);  // discrete: nothing
    // In the closing phase the discrete item is stored as well, and now in both arrays.
    PipeGenerator::Arg::AddIteratorTo(later, 1, 0, pipe, 1, b);
    EXPECT_EQ(Lines(later),
              (Strings{"this.var30[0] = a;", "this.var30[1] = b;", "this.var30D[1] = b;"}));
    EXPECT_THROW(PipeGenerator::EvaluateDouble({E::Variable("k")}, pipe),
                 Corvanta::Base::AssertionException);
}

// An operand whose value is a pipe: "inPipe" as its array.
class PipeOperand final : public CompEvaluable {
    // The scalar readings print "inSum" and the array readings "inPipe", so the expected text
    // reveals which kind of evaluation a generator asked for.
    class Evaluator final : public PipeEvaluator {
    public:
        CodeExpressionPtr EvaluateDouble() const override { return E::Snippet("inSum"); }
        CodeExpressionPtr EvaluateInteger() const override { return E::Snippet("inSum"); }
        CodeExpressionPtr EvaluateBoolean() const override { return E::Snippet("inSum"); }
        CodeExpressionPtr EvaluatePipe() const override { return E::Snippet("inPipe"); }
        CodeExpressionPtr EvaluatePipe(int) const override { return E::Snippet("inPipe"); }
    };

public:
    CompEvaluatorPtr GetEvaluator() const override { return std::make_shared<Evaluator>(); }
    // Subscripts are ignored: the operand has the same text for every element.
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList&) const override {
        return GetEvaluator();
    }
};

// A conveyor over fake units and operands.
class FakeConveyer final : public ConveyerView {
public:
    // The flags select the case: twin supplies another conveyor to take the state from, params
    // supplies a capacity and an initial value, and pipeInflow makes the inflow a pipe in place of
    // a number. The prefix goes in front of every operand's text, so that the operands can name
    // real fields when the code is compiled.
    FakeConveyer(bool twin, bool params, bool pipeInflow, const std::string& prefix = "")
        : unit_(12, CompType::DiscreteDouble()),
          twin_(11, CompType::DiscreteDouble()),
          hasTwin_(twin),
          params_(params),
          pipe_(pipeInflow),
          capacity_(prefix + "cap"),
          init_(prefix + "v0"),
          inflow_(prefix + "in"),
          decay_(prefix + "k"),
          transit_(prefix + "tt"),
          time_(prefix + "t"),
          dt_(prefix + "dt") {}
    const GenUnit& Conveyer() const override { return unit_; }
    // Null means absent, here as for the capacity and the initial value, and the generators choose
    // their statements by it.
    const GenUnit* Twin() const override { return hasTwin_ ? &twin_ : nullptr; }
    const CompEvaluable* Capacity() const override { return params_ ? &capacity_ : nullptr; }
    const CompEvaluable* InitialValue() const override { return params_ ? &init_ : nullptr; }
    const CompEvaluable* Inflow() const override {
        // The two operands have different classes, so one of them must be cast to the common base
        // for the conditional expression to have a type.
        return pipe_ ? static_cast<const CompEvaluable*>(&pipeInflow_) : &inflow_;
    }
    // This has to agree with Inflow(): both depend on the same flag, so a pipe operand is always
    // announced with the pipe type.
    const CompType* InflowType() const override {
        return pipe_ ? CompType::Pipe().get() : CompType::Double().get();
    }
    const CompEvaluable* DecayRate() const override { return &decay_; }
    const CompEvaluable& TransitTime() const override { return transit_; }
    const CompEvaluable& Time() const override { return time_; }
    const CompEvaluable& DTime() const override { return dt_; }

private:
    FakeUnit unit_, twin_;
    bool hasTwin_, params_, pipe_;
    FakeOperand capacity_, init_, inflow_, decay_, transit_, time_, dt_;
    PipeOperand pipeInflow_;
};

TEST(ConveyerGeneratorTest, ObjectValueAndFlows) {
    // With a twin nothing is created. The value, the object and the outflow are copied from unit
    // 11, and as the object is of a C# class, the assignment makes both fields refer to the same
    // one.
    const FakeConveyer own(true, false, false);
    CodeStatementList copy;
    ConveyerGenerator::AddInitiatorTo(copy, 0, own);
    ConveyerGenerator::AddFlowInitiatorTo(ConveyerGenerator::Flow::Outflow, copy, 0, own);
    EXPECT_EQ(Lines(copy), (Strings{"this.var12 = this.var11;", "this.var12C = this.var11C;",
                                    "this.var12O = this.var11O;"}));
    CodeStatementList commit;
    // There is no initial value in this case, so Init gets 0D in its place. The three iterator
    // calls that follow yield a single Iterate line between them: the object advances once per
    // step, not once per phase.
    ConveyerGenerator::AddSyncInitiatorTo(ConveyerGenerator::Sync::Commit, commit, 0, own);
    ConveyerGenerator::AddSyncIteratorTo(ConveyerGenerator::Sync::Commit, commit, 2, 1, own);
    ConveyerGenerator::AddSyncIteratorTo(ConveyerGenerator::Sync::Commit, commit, 2, 0, own);
    ConveyerGenerator::AddSyncIteratorTo(ConveyerGenerator::Sync::Inflow, commit, 2, 0, own);
    EXPECT_EQ(Lines(commit), (Strings{"this.var12C.Init(0D, in, tt, k, t, dt, (dt * 0.5D));",
                                      "this.var12C.Iterate(in, tt, k, t, dt, (dt * 0.5D));"}));

    // Despite its name, this conveyor has no twin, so it creates its own object from the capacity.
    // The initial value goes both into the field and into Init, to keep the two in agreement from
    // the start. The inflow is passed as the array "inPipe", not as its sum.
    const FakeConveyer twin(false, true, true);
    CodeStatementList create;
    ConveyerGenerator::AddInitiatorTo(create, 0, twin);
    ConveyerGenerator::AddSyncInitiatorTo(ConveyerGenerator::Sync::Commit, create, 0, twin);
    // Phases 0 and 1 together yield one Sum line, so the field is refreshed from the object once
    // per step.
    ConveyerGenerator::AddIteratorTo(create, 1, 0, twin);
    ConveyerGenerator::AddIteratorTo(create, 1, 1, twin);
    ConveyerGenerator::AddFlowIteratorTo(ConveyerGenerator::Flow::LeakageFlow, create, 1, 0, twin);
    EXPECT_EQ(
        Lines(create),
        (Strings{"this.var12C = new Corvanta.Lang.Simulations.Stocks.LinkedConveyer(cap);",
                 "this.var12 = v0;", "this.var12C.Init(v0, inPipe, tt, k, t, dt, (dt * 0.5D));",
                 "this.var12 = this.var12C.Sum();", "this.var12L = this.var12C.LeakageFlow();"}));

    CodeTypeMemberList members;
    ConveyerGenerator::AddDeclaratorTo(members, 0, own);
    // The flow fields are not part of the declarator and are added one by one, each with a letter
    // of its own: V for the overflow, O for the outflow, L for the leakage.
    members.push_back(ConveyerGenerator::GetOverflowVariableMember(own));
    EXPECT_EQ(Names(members), (Strings{"var12", "var12C", "var12V"}));
    EXPECT_EQ(Text(ConveyerGenerator::EvaluateFlowDouble(ConveyerGenerator::Flow::Overflow, own)),
              "this.var12V");
    CodeStatementList s;
    EXPECT_THROW(ConveyerGenerator::AddCorrectorTo(s, 0, own),
                 Corvanta::Base::NotSupportedException);
}

// The other tests compare text; this one puts the pieces together into a class and has it
// compiled, which finds undeclared fields, wrong types and wrong argument lists. Nothing is
// executed.
TEST(DynamicsGeneratorTest, GeneratedCodeIsAcceptedByACSharpCompiler) {
    using Corvanta::Lang::CSharp::Testing::CompilesAsCSharp;
    using Corvanta::Lang::CSharp::Testing::HaveCSharpCompiler;
    using T = Corvanta::Lang::CSharp::CodeTypeReference;
    // Without a compiler the test is reported as skipped, not as passed.
    if (!HaveCSharpCompiler()) GTEST_SKIP() << "mcs is not installed";
    const FakeUnit stock(13, CompType::Double()), delay(20, CompType::Double()),
        element(7, CompType::Double(), Range5());
    // The operand texts name fields that the stub class below declares, so a renamed field has to
    // be changed in both places.
    const FakeOperand a("this.s1"), b("this.s2"), arr("this.arr");
    const FakePipe pipe(30, {CompType::Double(), CompType::DiscreteDouble()});
    // The inflow is a plain number here, because the stub's Init and Iterate take a double for it.
    const FakeConveyer conveyer(false, true, false, "this.c_");
    CodeTypeMemberList members;
    CodeStatementList body;
    IntegGenerator::AddDeclaratorTo(members, 2, stock, 1);
    IntegGenerator::AddDeclaratorTo(members, 2, delay, 3);
    IntegGenerator::AddDeclaratorTo(members, 2, element, 1);
    DelayNGenerator::Synch::InnerDeclarator(members, 2, delay);
    PipeGenerator::AddDeclaratorTo(members, 2, pipe);
    ConveyerGenerator::AddDeclaratorTo(members, 2, conveyer);
    members.push_back(ConveyerGenerator::GetOutflowVariableMember(conveyer));
    // Stocks are initiated before their samples, as in real use: the rates of the delay read the
    // stage levels that the preceding call assigned.
    IntegGenerator::AddInitiatorTo(body, 2, stock, 1, a);
    IntegGenerator::Synch::AddInitiatorTo(body, 2, stock, b);
    DelayNGenerator::AddInitiatorTo(body, 2, delay, a, b, 3);
    DelayNGenerator::Synch::AddInitiatorTo(body, 2, delay, a, b, 3);
    IntegGenerator::AddInitiatorTo(body, 2, element, 1, arr);
    PipeGenerator::Arg::AddInitiatorTo(body, 2, pipe, 0, a);
    PipeGenerator::Arg::AddInitiatorTo(body, 2, pipe, 1, b);
    ConveyerGenerator::AddInitiatorTo(body, 2, conveyer);
    ConveyerGenerator::AddSyncInitiatorTo(ConveyerGenerator::Sync::Commit, body, 2, conveyer);
    ConveyerGenerator::AddFlowInitiatorTo(ConveyerGenerator::Flow::Outflow, body, 2, conveyer);
    for (int phase = 0; phase < 4; ++phase) {
        IntegGenerator::AddIteratorTo(body, 2, phase, stock, 1);
        IntegGenerator::Synch::AddIteratorTo(body, 2, phase, stock, b);
        IntegGenerator::AddIteratorTo(body, 2, phase, delay, 3);
        // The unit was initiated as a delay and is iterated as a smoothing. Both use the same
        // stage fields and the same stage time, so one set of declarations serves to compile the
        // two.
        SmoothNGenerator::Synch::AddIteratorTo(body, 2, phase, delay, a, b, 3);
        IntegGenerator::AddIteratorTo(body, 2, phase, element, 1);
        PipeGenerator::Arg::AddIteratorTo(body, 2, phase, pipe, 0, a);
        // Iterate comes before the Sum of the next call, so the field receives the value after the
        // object has advanced.
        ConveyerGenerator::AddSyncIteratorTo(ConveyerGenerator::Sync::Commit, body, 2, phase,
                                             conveyer);
        ConveyerGenerator::AddIteratorTo(body, 2, phase, conveyer);
    }
    IntegGenerator::AddValidatorTo(body, 2, element, 1);
    // C# does not accept a bare arithmetic expression as a statement, so the values are assigned
    // to s3, the parameter of Run.
    body.push_back(Corvanta::Lang::CSharp::CodeStatement::Assign(
        E::Variable("s3"), PipeGenerator::EvaluateDouble(pipe)));
    body.push_back(Corvanta::Lang::CSharp::CodeStatement::Assign(
        E::Variable("s3"), DelayNGenerator::EvaluateDouble(delay, b, 3)));
    auto type = std::make_shared<Corvanta::Lang::CSharp::CodeTypeDeclaration>("Process");
    type->Members() = members;
    auto run = Corvanta::Lang::CSharp::CodeTypeMember::Method(
        Corvanta::Lang::CSharp::CodeAccess::Public, T::Void(), "Run", {{T::Double(), "s3"}});
    run->Statements() = body;
    type->Members().push_back(run);
    // The stub supplies the classes and signatures that the generated code refers to, and the
    // fields behind the operands. It ends inside the namespace Checks, which is left open so that
    // the generated class can follow; the closing brace is added at the compilation.
    const std::string stub =
        "namespace Corvanta.Lang.Simulations.Exceptions {\n"
        "  public class ModifiedArrayDimensionException : System.Exception {}\n"
        "}\n"
        "namespace Corvanta.Lang.Simulations.Stocks {\n"
        "  public class Conveyer {\n"
        "    public void Init(double v, double i, double t, double k, double at, double dt, "
        "double h) {}\n"
        "    public void Iterate(double i, double t, double k, double at, double dt, double h) {}\n"
        "    public double Sum() { return 0; }\n"
        "    public double Outflow() { return 0; }\n"
        "  }\n"
        "  public class LinkedConveyer : Conveyer {\n"
        "    public LinkedConveyer() {} public LinkedConveyer(double capacity) {}\n"
        "  }\n"
        "}\n"
        "namespace Checks {\n"
        "public partial class Process {\n"
        "  double dt = 0.1, s1 = 1, s2 = 2; double[] arr = new double[5];\n"
        "  double c_cap = 1, c_v0 = 0, c_in = 1, c_k = 0, c_tt = 2, c_t = 0, c_dt = 0.1;\n"
        "}\n";
    std::string source = CSharpCodePrinter::Print(*type);
    const auto head = source.find("public class ");
    // Must stop the test here, as replace throws when the position is npos.
    ASSERT_NE(head, std::string::npos);
    // The 13 characters replaced are exactly the length of "public class ". C# wants partial on
    // every part of a divided class, and only as a part of Process does the generated code see dt,
    // s1 and the other stub fields.
    source.replace(head, 13, "public partial class ");
    std::string messages;
    // On failure the compiler's messages and the generated class are printed, so the offending
    // line can be found without running the generators by hand.
    EXPECT_TRUE(CompilesAsCSharp(stub + source + "}\n", messages)) << messages << source;
}

}  // namespace
