// The keyword tables, the flow lists and integrals of the model text, the
// check of a stock's outflows and the compiled terms of stocks and rates.
#include <gtest/gtest.h>

#include <limits>

#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "controls/sfm/FlowModelExporter.h"
#include "controls/sfm/StockModelExporter.h"
#include "controls/sfm/StockTerms.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/DynamicsTerms.h"
#include "lang/terms/OperatorTerms.h"
#include "tests/controls/sfm/FlowFixtures.h"
#include "support/StringTableCheck.h"

namespace Corvanta::SFM {
namespace {

using Testing::TestChannel;
using Testing::TestFlow;
using Testing::TestStock;
namespace T = Lang::Terms;

// A stock's channel with named flows filed in it.
struct StockFixture {
    // Declared before `channel`, which is constructed from it; members are initialized in the
    // order of declaration.
    TestStock stock;
    TestChannel channel{stock};
    // Held by pointer so that a flow keeps its address when the vector grows. The channel is given
    // the flows' parameters, and tests keep the references that `In` and `Out` return.
    std::vector<std::unique_ptr<TestFlow>> flows;

    explicit StockFixture(bool conveyor = false) {
        stock.Interactive = false;
        channel.Conveyor = conveyor;
    }
    // A flow enters the stock with its target end, so the target parameter is the one filed. The
    // name may be empty, which the tests use for a flow without a usable rate.
    TestFlow& In(const std::string& name) {
        flows.push_back(std::make_unique<TestFlow>(name));
        channel.Add(FlowParameterType::Inflow, flows.back()->TargetParameter());
        return *flows.back();
    }
    // Here the stock is the flow's source, so the source parameter is filed and the speciality is
    // set on that same end. Without a speciality argument the outflow is a plain one, as a
    // reservoir has.
    TestFlow& Out(const std::string& name, FlowSpeciality speciality = FlowSpeciality::None) {
        flows.push_back(std::make_unique<TestFlow>(name));
        channel.Add(FlowParameterType::Outflow, flows.back()->SourceParameter());
        flows.back()->Source().SetParameterSpeciality(speciality);
        return *flows.back();
    }
};

// A variable term with no name path, used wherever a test needs a recognizable operand. It prints
// as the bare name, so `Init("5")` prints 5 although it is a variable and not a number.
T::CompTermPtr Init(const std::string& name = "init") {
    return T::CompTerm::New<T::VariableTerm>(Names::NamePathPtr(), name);
}

TEST(FlowModelExporter, KeywordsBySpeciality) {
    struct Row {
        FlowSpeciality speciality;
        const char *keyword, *alias, *rateTag, *parameterTag, *list;
    };
    // The last row casts a value that the enumeration does not name: it must give the same texts
    // as `None` and not fail.
    const Row rows[] = {
        {FlowSpeciality::Outflow, "outflow", "transit_time", "outflow", "transit-time", "outflow of "},
        {FlowSpeciality::Overflow, "overflow", "capacity", "overflow", "capacity", "overflow of "},
        {FlowSpeciality::LeakageFlow, "leakflow", "decay_rate", "leakflow", "decay-rate", "leakflow of "},
        {FlowSpeciality::None, "unknownflow", "unknown_parameter", "unknown-flow", "unknown-parameter",
         "unknownflow of "},
        {static_cast<FlowSpeciality>(9), "unknownflow", "unknown_parameter", "unknown-flow",
         "unknown-parameter", "unknownflow of "},
    };
    for (const Row& r : rows) {
        // The trace adds the speciality's number to a failure, because the checks in the loop look
        // alike for every row.
        SCOPED_TRACE(static_cast<int>(r.speciality));
        EXPECT_EQ(FlowModelExporter::ExportStatementKeyword(r.speciality), r.keyword);
        EXPECT_EQ(FlowModelExporter::ExportExpressionAlias(r.speciality), r.alias);
        EXPECT_EQ(FlowModelExporter::GetRateTag(r.speciality), r.rateTag);
        EXPECT_EQ(FlowModelExporter::GetParameterTag(r.speciality), r.parameterTag);
        // The stock's tag for an outflow must agree with the rate's own tag, so both are checked
        // against one column.
        EXPECT_EQ(StockModelExporter::GetOutflowTag(r.speciality), r.rateTag);
        // Chains the two steps, speciality to index and index to keyword. An unknown speciality
        // therefore has to map to an index that the second step accepts.
        EXPECT_EQ(StockModelExporter::GetKeywordByIndex(StockModelExporter::GetIndexBySpeciality(r.speciality)),
                  r.list);
    }
    // Indexes are strict where specialities are lenient: 4 and -1 lie just outside the accepted 0
    // to 3 and throw instead of giving the unknown keyword.
    EXPECT_THROW(StockModelExporter::GetKeywordByIndex(4), Base::InvalidOperationException);
    EXPECT_THROW(StockModelExporter::GetKeywordByIndex(-1), Base::InvalidOperationException);
}

TEST(StockModelExporter, TagsAndVariableTypesByStockType) {
    using Variables::VariableType;
    EXPECT_EQ(StockModelExporter::GetModelTag(StockType::Reservoir), "reservoir");
    // The tag is spelt "conveyor" while the enumerator is `Conveyer`, so the text can't be derived
    // from the identifier.
    EXPECT_EQ(StockModelExporter::GetModelTag(StockType::Conveyer), "conveyor");
    EXPECT_EQ(StockModelExporter::GetModelTag(StockType::Queue), "queue");
    EXPECT_EQ(StockModelExporter::GetModelTag(StockType::Oven), "oven");
    EXPECT_EQ(StockModelExporter::GetVariableType(StockType::Reservoir), VariableType::Integral);
    EXPECT_EQ(StockModelExporter::GetVariableType(StockType::Conveyer), VariableType::Conveyer);
    EXPECT_EQ(StockModelExporter::GetVariableType(StockType::Queue), VariableType::Queue);
    EXPECT_EQ(StockModelExporter::GetVariableType(StockType::Oven), VariableType::Oven);
    // A stock type has no fallback, unlike a flow speciality: a value beyond either end of the
    // enumeration throws.
    EXPECT_THROW(StockModelExporter::GetModelTag(static_cast<StockType>(4)), Base::InvalidOperationException);
    EXPECT_THROW(StockModelExporter::GetVariableType(static_cast<StockType>(-1)),
                 Base::InvalidOperationException);
}

TEST(StockModelExporter, Integrals) {
    StockFixture population;
    population.In("Birth");
    population.In("Immigration");
    population.Out("Death");
    // Inflows come first, joined with plus signs, then each outflow with a minus sign, and the
    // initial value follows the comma as given.
    EXPECT_EQ(StockModelExporter::ExportInteg(population.channel, "100"),
              "integ (Birth + Immigration - Death, 100)");

    StockFixture level;
    level.Out("Drain");
    // Without inflows the first outflow keeps its minus sign as a leading sign; no zero is put
    // before it.
    EXPECT_EQ(StockModelExporter::ExportInteg(level.channel, "Level0"), "integ (- Drain, Level0)");
    level.Out("Spill");
    // An empty initial value is written as it is, which leaves nothing after the comma.
    EXPECT_EQ(StockModelExporter::ExportInteg(level.channel, ""), "integ (- Drain - Spill, )");

    StockFixture empty;
    // With no flows at all a 0 takes the place of the sum, so the first argument is never blank.
    EXPECT_EQ(StockModelExporter::ExportInteg(empty.channel, "5"), "integ (0, 5)");
}

TEST(StockModelExporter, FlowLists) {
    StockFixture conveyor(true);
    conveyor.In("Entering");
    conveyor.In("Joining");
    conveyor.Out("Leaving", FlowSpeciality::Outflow);
    conveyor.Out("Lost", FlowSpeciality::LeakageFlow);
    conveyor.Out("Extra", FlowSpeciality::None);
    EXPECT_EQ(StockModelExporter::ExportInflow(conveyor.channel), "inflow of Entering, Joining;");
    // The result has one slot for each keyword index: 0 outflow, 1 overflow, 2 leakflow, 3
    // unknownflow. A slot without flows holds no value rather than an empty list, as slot 1 does
    // here.
    auto lists = StockModelExporter::ExportOutflow(conveyor.channel);
    EXPECT_EQ(lists[0], "outflow of Leaving;");
    EXPECT_EQ(lists[1], std::nullopt);
    EXPECT_EQ(lists[2], "leakflow of Lost;");
    EXPECT_EQ(lists[3], "unknownflow of Extra;");

    // A reservoir lists every outflow as an outflow, whatever speciality it
    // kept (an unprioritized list is in name order).
    conveyor.channel.Conveyor = false;
    // The same three flows are exported again with their specialities unchanged. As the channel is
    // no longer a conveyor they all land in slot 0, and the leakflow and unknownflow slots become
    // empty.
    lists = StockModelExporter::ExportOutflow(conveyor.channel);
    EXPECT_EQ(lists[0], "outflow of Extra, Leaving, Lost;");
    EXPECT_EQ(lists[2], std::nullopt);
    EXPECT_EQ(lists[3], std::nullopt);

    StockFixture unnamed;
    // No inflow and an unnamed inflow are different cases: the first gives no statement, the
    // second a statement with a blank name.
    EXPECT_EQ(StockModelExporter::ExportInflow(unnamed.channel), std::nullopt);
    unnamed.In("");
    EXPECT_EQ(StockModelExporter::ExportInflow(unnamed.channel), "inflow of ;");
}

TEST(StockModelOutflow, KeepsTheFirstOfEachSpecialityAndStopsAtTheFirstProblem) {
    StockFixture s(true);
    TestFlow& first = s.Out("A", FlowSpeciality::Outflow);
    TestFlow& over = s.Out("B", FlowSpeciality::Overflow);
    s.Out("C", FlowSpeciality::Outflow);
    s.Out("D", FlowSpeciality::LeakageFlow);
    // The flows are taken as A, B, C, D. A and B fill their slots, C is a second `Outflow` and
    // ends the scan, so D is never filed and `LeakageFlow` stays null.
    StockModelOutflow o = StockModelOutflow::From(s.channel);
    EXPECT_EQ(o.Error, StockModelError::AmbiguousOutflow);
    // The flow found first is kept; C does not replace it. What was gathered before the problem
    // remains readable beside the error.
    EXPECT_EQ(o.Outflow, &first);
    EXPECT_EQ(o.Overflow, &over);
    EXPECT_EQ(o.LeakageFlow, nullptr);

    struct Row {
        std::vector<FlowSpeciality> specialities;
        StockModelError error;
    };
    // One flow of each speciality is fine and so is none at all. A duplicate gives the error of
    // its own speciality, and a plain outflow on a conveyor is an error even when it is the only
    // one.
    const Row rows[] = {
        {{FlowSpeciality::Outflow, FlowSpeciality::Overflow, FlowSpeciality::LeakageFlow}, StockModelError::None},
        {{FlowSpeciality::Overflow, FlowSpeciality::Overflow}, StockModelError::AmbiguousOverflow},
        {{FlowSpeciality::LeakageFlow, FlowSpeciality::LeakageFlow}, StockModelError::AmbiguousLeakflow},
        {{FlowSpeciality::Outflow, FlowSpeciality::None}, StockModelError::UnknownFlow},
        {{}, StockModelError::None},
    };
    for (const Row& r : rows) {
        StockFixture f(true);
        // All the flows share the name "F", so the errors can't come from names: only specialities
        // are compared.
        for (FlowSpeciality sp : r.specialities) f.Out("F", sp);
        EXPECT_EQ(StockModelOutflow::From(f.channel).Error, r.error) << r.specialities.size();
    }
}

TEST(StockModelErrorConvert, TextsInBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(StockModelErrorConvert::Texts(),
                                        {"noneText", "ambiguousOutflowText", "ambiguousOverflowText",
                                         "ambiguousLeakflowText", "unknownFlowText", "underdefinedFlowText",
                                         "unknownStockText", "notSupportedStockText", "defaultText"}));
    EXPECT_EQ(StockModelErrorConvert::ToString(StockModelError::None), "OK");
    EXPECT_EQ(StockModelErrorConvert::ToString(StockModelError::UnknownStock), "The stock element is not defined");
    // 42 matches no enumerator and gets the default text instead of an exception.
    EXPECT_EQ(StockModelErrorConvert::ToString(static_cast<StockModelError>(42)), "Some error has happened");
    // The texts are looked up by the current UI culture, so the Russian check has to follow this
    // line and the English ones to precede it.
    Base::CurrentUICultureScope ru(Base::CultureInfo::GetCultureInfo("ru-RU"));
    EXPECT_EQ(StockModelErrorConvert::ToString(StockModelError::UnderdefinedFlow), "Один из потоков недоопределен");
}

TEST(StockTerms, Reservoir) {
    StockFixture s;
    s.In("a");
    s.In("b");
    s.Out("c");
    StockModelError error = StockModelError::UnknownStock;
    // No callback for raw terms is passed: a reservoir is compiled from the flows themselves and
    // needs none.
    auto term = StockTerms::Compile(Init(), StockType::Reservoir, s.channel, nullptr, error);
    ASSERT_TRUE(term);
    EXPECT_EQ(term->Kind(), T::TermKind::Integ);
    // The sum is folded from the left starting at 0: 0 + a, then + b, then - c. The exported model
    // text for such a stock has no leading 0, so the two forms are not interchangeable in
    // comparisons.
    EXPECT_EQ(term->ToString(), "integ ((((0 + a) + b) - c), init)");

    StockFixture empty;
    term = StockTerms::Compile(Init("5"), StockType::Reservoir, empty.channel, nullptr, error);
    ASSERT_TRUE(term);
    // With nothing to fold the starting 0 remains as the whole rate.
    EXPECT_EQ(term->ToString(), "integ (0, 5)");

    StockFixture rateless;
    rateless.In("");
    // The unnamed inflow yields no term. The whole stock then fails with an empty result; the flow
    // is not skipped or counted as 0.
    EXPECT_FALSE(StockTerms::Compile(Init(), StockType::Reservoir, rateless.channel, nullptr, error));
    EXPECT_EQ(error, StockModelError::UnderdefinedFlow);
}

TEST(StockTerms, NoInitialValueAndUnknownStocks) {
    StockFixture s;
    // Set to an error beforehand so that the check below proves `Compile` overwrites it.
    StockModelError error = StockModelError::UnknownFlow;
    // A missing initial value gives no term and yet reports `None`. Callers have to test the
    // returned term, since the error alone doesn't tell success from this case.
    EXPECT_FALSE(StockTerms::Compile(nullptr, StockType::Reservoir, s.channel, nullptr, error));
    EXPECT_EQ(error, StockModelError::None);
    // Queues and ovens have tags and variable types but no compiled term, so even a valid initial
    // value ends in `UnknownStock`.
    for (StockType type : {StockType::Queue, StockType::Oven}) {
        error = StockModelError::None;
        EXPECT_FALSE(StockTerms::Compile(Init(), type, s.channel, nullptr, error));
        EXPECT_EQ(error, StockModelError::UnknownStock);
    }
}

TEST(StockTerms, Conveyor) {
    StockFixture bare(true);
    StockModelError error = StockModelError::None;
    // Passing no callback works here because there is no specialized outflow to ask about.
    auto term = StockTerms::Compile(Init(), StockType::Conveyer, bare.channel, nullptr, error);
    ASSERT_TRUE(term);
    const auto& c = dynamic_cast<const T::ConveyerTerm&>(*term);
    // The defaults of a conveyor without flows: nothing enters, nothing leaks, and both transit
    // time and capacity are infinite, so neither sets a limit.
    EXPECT_TRUE(c.Inflow()->IsNumber(0));
    EXPECT_TRUE(c.DecayRate()->IsNumber(0));
    EXPECT_EQ(dynamic_cast<const T::DoubleTerm&>(*c.TransitTime()).Value(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(dynamic_cast<const T::DoubleTerm&>(*c.Capacity()).Value(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(c.InitialValue()->ToString(), "init");

    StockFixture s(true);
    s.In("a");
    s.In("b");
    s.In("d");
    TestFlow& leaving = s.Out("Leaving", FlowSpeciality::Outflow);
    TestFlow& lost = s.Out("Lost", FlowSpeciality::LeakageFlow);
    std::vector<IFlowParentParameter*> asked;
    // Records each flow it is asked about and answers with a different name for the outflow than
    // for the rest, so a mix-up of transit time and decay rate would show in the text.
    StockTerms::RawTermOf raw = [&](IFlowParentParameter& flow, StockModelError&) {
        asked.push_back(&flow);
        return Init(&flow == &leaving ? "delay" : "rate");
    };
    term = StockTerms::Compile(Init(), StockType::Conveyer, s.channel, raw, error);
    ASSERT_TRUE(term);
    const auto& full = dynamic_cast<const T::ConveyerTerm&>(*term);
    // Three inflows are joined by `PipeTerm::From`. The expected text is built with the same
    // function, so the check is on the operands and their order and not on how they are nested.
    EXPECT_EQ(full.Inflow()->ToString(), T::PipeTerm::From({Init("a"), Init("b"), Init("d")})->ToString());
    // The raw term of the `Outflow` flow becomes the transit time and that of the `LeakageFlow`
    // flow the decay rate. There is no `Overflow` flow, so the capacity keeps its infinite
    // default.
    EXPECT_EQ(full.TransitTime()->ToString(), "delay");
    EXPECT_EQ(full.DecayRate()->ToString(), "rate");
    EXPECT_EQ(dynamic_cast<const T::DoubleTerm&>(*full.Capacity()).Value(), std::numeric_limits<double>::infinity());
    // Each specialized outflow is asked for exactly once, the outflow before the leakage; inflows
    // are never passed to the callback.
    EXPECT_EQ(asked, (std::vector<IFlowParentParameter*>{&leaving, &lost}));

    // A specialized outflow whose rate gives no term leaves the stock underdefined.
    StockTerms::RawTermOf none = [](IFlowParentParameter&, StockModelError& e) {
        e = StockModelError::UnderdefinedFlow;
        return T::CompTermPtr();
    };
    // Same channel as above, which compiled a moment ago, so the failure is due to the callback
    // alone and the error it set reaches the caller.
    EXPECT_FALSE(StockTerms::Compile(Init(), StockType::Conveyer, s.channel, none, error));
    EXPECT_EQ(error, StockModelError::UnderdefinedFlow);

    struct Row {
        std::vector<FlowSpeciality> outflows;
        StockModelError error;
    };
    const Row rows[] = {
        {{FlowSpeciality::Overflow, FlowSpeciality::Overflow}, StockModelError::AmbiguousOverflow},
        {{FlowSpeciality::None}, StockModelError::UnknownFlow},
    };
    for (const Row& r : rows) {
        StockFixture f(true);
        for (FlowSpeciality sp : r.outflows) f.Out("F", sp);
        error = StockModelError::None;
        // `raw` would supply a term for any flow, so these failures come from the check of the
        // outflows, with the same errors that `StockModelOutflow::From` reports.
        EXPECT_FALSE(StockTerms::Compile(Init(), StockType::Conveyer, f.channel, raw, error));
        EXPECT_EQ(error, r.error);
    }
}

TEST(StockTerms, Rates) {
    // The rate's own equation, a - b, chosen because it can turn negative and so makes the
    // clamping visible.
    auto minus = T::OperatorTerm::NumericDi(Init("a"), Init("b"), 1);
    EXPECT_EQ(StockTerms::RateTerm(minus, false, FlowSpeciality::None, nullptr, false)->ToString(),
              "max (0, (a - b))");
    // The last argument decides about the clamp: false wraps the term in max (0, ...), true leaves
    // it as it is.
    EXPECT_EQ(StockTerms::RateTerm(minus, false, FlowSpeciality::None, nullptr, true)->ToString(), "(a - b)");
    // When the second argument is true, the keyword applied to the stock's term replaces the
    // rate's own equation: a - b is absent from the text. The clamp is added around the result in
    // the same way.
    EXPECT_EQ(StockTerms::RateTerm(minus, true, FlowSpeciality::Overflow, Init("S"), false)->ToString(),
              "max (0, overflow (S))");
    EXPECT_EQ(StockTerms::RateTerm(minus, true, FlowSpeciality::Outflow, Init("S"), true)->ToString(),
              "outflow (S)");
    EXPECT_EQ(StockTerms::RateTerm(minus, true, FlowSpeciality::LeakageFlow, Init("S"), true)->ToString(),
              "leakflow (S)");
    // A specialized rate needs both a speciality with a keyword and a stock term. If either is
    // missing the result is empty, with no return to the a - b that was passed in.
    EXPECT_FALSE(StockTerms::RateTerm(minus, true, FlowSpeciality::None, Init("S"), true));
    EXPECT_FALSE(StockTerms::RateTerm(minus, true, FlowSpeciality::Outflow, nullptr, true));
    // An ordinary rate needs just its own equation; without one there is no term either.
    EXPECT_FALSE(StockTerms::RateTerm(nullptr, false, FlowSpeciality::None, nullptr, true));
}

}  // namespace
}  // namespace Corvanta::SFM
