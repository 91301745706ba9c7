// The range and vector generators over fake units: the patterns of their
// fields and statements, outside and inside index spaces.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "GeneratorFakes.h"
#include "basis/base/Errors.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/generators/AbstractIndex.h"
#include "lang/generators/ArrayGenerators.h"

namespace Corvanta::Lang::Generators::Testing {
namespace {

using Computations::Types::ArrayType;
using Computations::Types::CompType;
using CSharp::CodeStatementList;
using CSharp::CodeTypeMemberList;
using CSharp::CSharpCodePrinter;
using E = CSharp::CodeExpression;

// Each printed statement brings its own "\r\n", so the expected strings below carry one after
// every assignment. An empty list gives an empty string, which is how a phase that generates
// nothing is recognised.
std::string Text(const CodeStatementList& statements) {
    std::string out;
    for (const auto& s : statements) out += CSharpCodePrinter::Print(*s);
    return out;
}

std::string Text(const CodeExpressionPtr& e) {
    return CSharpCodePrinter::Print(*e);
}

// The counts become zero-based subscripts: a count of 3 covers 0 to 2. A parent nests the new
// index inside another one; without it the index stands alone.
std::shared_ptr<const RangeIndex> Counts(std::vector<std::int32_t> counts,
                                         std::shared_ptr<const AbstractIndex> parent = nullptr) {
    return std::make_shared<const RangeIndex>(std::move(counts), std::move(parent));
}

// The unit has no index, so each bound is a plain int field. The last argument of the getters
// picks the source: true reads the stored field, false evaluates the operand again.
TEST(RangeGeneratorTest, BoundsOutsideIndexSpaces) {
    const FakeUnit result(40, CompType::DiscreteInteger());
    const FakeOperand start("s"), last("l");
    const RangeBounds range{result, start, last};
    CodeTypeMemberList members;
    RangeGenerator::AddDeclaratorTo(members, 0, range);
    // This has to be an ASSERT, because the next lines read members 0 and 1.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->Name(), "start40D");
    EXPECT_EQ(members[1]->Name(), "last40D");
    EXPECT_EQ(CSharpCodePrinter::PrintType(members[1]->TypeRef()), "int");
    CodeStatementList init;
    RangeGenerator::AddInitiatorTo(init, 0, range);
    EXPECT_EQ(Text(init), "this.start40D = sInt;\r\nthis.last40D = lInt;\r\n");
    // Of the four phases of method 2, only phase 0 stores the bounds, with the same text as the
    // initiator. Phases 1 to 3 leave the fields untouched, so the bounds hold still while a step
    // is being computed.
    for (int phase = 0; phase < 4; ++phase) {
        CodeStatementList step;
        RangeGenerator::AddIteratorTo(step, 2, phase, range);
        EXPECT_EQ(Text(step), phase == 0 ? Text(init) : "");
    }
    CodeStatementList validate;
    RangeGenerator::AddValidatorTo(validate, 0, range);
    // Scalar bounds have no array length to check, so nothing is generated.
    EXPECT_TRUE(validate.empty());
    EXPECT_EQ(Text(RangeGenerator::GetStartExpression(range, true)), "this.start40D");
    EXPECT_EQ(Text(RangeGenerator::GetStartExpression(range, false)), "sInt");
    EXPECT_EQ(Text(RangeGenerator::GetLastExpression(range, true)), "this.last40D");
    EXPECT_EQ(Text(RangeGenerator::GetLastExpression(range, false)), "lInt");
    // Subscripts for a range outside an index space are refused, not silently dropped.
    EXPECT_THROW(RangeGenerator::GetStartReference({E::Int(0)}, range), Base::AssertionException);
}

// With an index of three elements each bound becomes an int array, and every access is by element.
// The initiator creates and fills the arrays, while the iterator only fills them.
TEST(RangeGeneratorTest, BoundsInAnIndexSpace) {
    const FakeUnit result(40, CompType::DiscreteInteger(), Counts({3}));
    const FakeOperand start("s"), last("l");
    const RangeBounds range{result, start, last};
    CodeTypeMemberList members;
    RangeGenerator::AddDeclaratorTo(members, 0, range);
    EXPECT_EQ(CSharpCodePrinter::PrintType(members[0]->TypeRef()), "int[]");
    CodeStatementList init;
    RangeGenerator::AddInitiatorTo(init, 0, range);
    const std::string text = Text(init);
    // Both arrays are created before the loop; each element is assigned
    // with the bound evaluated at the element.
    EXPECT_LT(text.find("this.start40D = ((int[])"), text.find("this.last40D = ((int[])"));
    EXPECT_LT(text.find("this.last40D = ((int[])"), text.find("for (int i0mut = 0;"));
    // The two sides are subscripted differently: the generated array subtracts the lower bound of
    // the index, here 0, while the operand gets i0 as it is.
    EXPECT_NE(text.find("this.start40D[(i0 - 0)] = sInt[i0];"), std::string::npos) << text;
    EXPECT_NE(text.find("this.last40D[(i0 - 0)] = lInt[i0];"), std::string::npos) << text;
    CodeStatementList step;
    RangeGenerator::AddIteratorTo(step, 0, 0, range);
    // No array creation may appear in a step, since the step writes into the arrays that the
    // initiator made.
    EXPECT_EQ(Text(step).find("((int[])"), std::string::npos);
    EXPECT_NE(Text(step).find("this.last40D[(i0 - 0)] = lInt[i0];"), std::string::npos);
    CodeStatementList validate;
    RangeGenerator::AddValidatorTo(validate, 0, range);
    // Two statements for the two bound arrays; the text looked for next belongs to the second one.
    ASSERT_EQ(validate.size(), 2u);
    EXPECT_NE(Text(validate).find("this.last40D.Length"), std::string::npos);
    EXPECT_EQ(Text(RangeGenerator::GetStartExpression({E::Variable("i0")}, range, true)),
              "this.start40D[(i0 - 0)]");
    EXPECT_EQ(Text(RangeGenerator::GetStartExpression({E::Variable("i0")}, range, false)),
              "sInt[i0]");
}

// Items named by their positions: "x" + positions.
class PositionItems final : public VectorItems {
public:
    explicit PositionItems(std::vector<std::int32_t> shape) : shape_(std::move(shape)) {}
    const std::vector<std::int32_t>& Shape() const override { return shape_; }
    // Positions {1, 0} give the name "x10", so the printed text shows which item landed in which
    // element. The digits are joined without a separator, so names are distinct only while each
    // position has one digit. A null index means the item is evaluated outside an index space;
    // otherwise the subscripts are passed on to the operand.
    CompEvaluatorPtr ItemEvaluator(const std::vector<std::int32_t>& positions,
                                   const CodeExpressionList* index) const override {
        std::string name = "x";
        for (std::int32_t p : positions) name += std::to_string(p);
        FakeOperand item(name);
        return index ? item.GetEvaluator(*index) : item.GetEvaluator();
    }

private:
    std::vector<std::int32_t> shape_;
};

// Creating the array and filling it are separate calls: the evaluator writes single elements and
// relies on the creator having run first.
TEST(VectorGeneratorTest, ItemsOutsideIndexSpaces) {
    const auto type = std::make_shared<const ArrayType>(CompType::DiscreteDouble(), Counts({3}));
    const FakeUnit unit(50, type);
    CodeTypeMemberList members;
    VectorGenerator::AddDeclaratorTo(members, 0, unit);
    EXPECT_EQ(members[0]->Name(), "var50");
    EXPECT_EQ(CSharpCodePrinter::PrintType(members[0]->TypeRef()), "double[]");
    CodeStatementList create;
    VectorGenerator::AddCreatorTo(create, 0, unit);
    // A find result of 0 means the text starts with the creation. The count of 3 shows up as the
    // last subscript 2 in "(2 - 0)"; the rest of the length expression is left unchecked.
    EXPECT_EQ(Text(create).find(
                  "this.var50 = ((double[])(System.Array.CreateInstance(typeof(double), ((2 - 0)"),
              0u);
    EXPECT_EQ(create.size(), 1u);
    CodeStatementList items;
    VectorGenerator::AddEvaluatorTo(items, 0, unit, PositionItems({3}));
    EXPECT_EQ(Text(items),
              "this.var50[(0 - 0)] = x0;\r\nthis.var50[(1 - 0)] = x1;\r\nthis.var50[(2 - 0)] = "
              "x2;\r\n");
    // The elements are doubles, so an integer reading needs a conversion, while the double reading
    // on the next check is the bare element.
    EXPECT_EQ(Text(VectorGenerator::EvaluateInteger({E::Int(1)}, unit)),
              "System.Convert.ToInt32(this.var50[(1 - 0)])");
    EXPECT_EQ(Text(VectorGenerator::EvaluateDouble({E::Int(1)}, unit)), "this.var50[(1 - 0)]");
}

TEST(VectorGeneratorTest, TheFirstDepthVariesFastest) {
    const auto type =
        std::make_shared<const ArrayType>(CompType::DiscreteInteger(), Counts({2, 2}));
    const FakeUnit unit(50, type);
    CodeStatementList items;
    VectorGenerator::AddEvaluatorTo(items, 0, unit, PositionItems({2, 2}));
    // The first position runs through 0 and 1 before the second one moves, giving 00, 10, 01, 11.
    // The subscripts keep their order in the access; only the order of the statements is reversed
    // compared with nested loops over first, then second.
    EXPECT_EQ(Text(items),
              "this.var50[(0 - 0)][(0 - 0)] = x00Int;\r\n"
              "this.var50[(1 - 0)][(0 - 0)] = x10Int;\r\n"
              "this.var50[(0 - 0)][(1 - 0)] = x01Int;\r\n"
              "this.var50[(1 - 0)][(1 - 0)] = x11Int;\r\n");
    // The mirror of the double vector: an int element is read bare as an integer and converted for
    // a boolean.
    EXPECT_EQ(Text(VectorGenerator::EvaluateInteger({E::Int(1), E::Int(0)}, unit)),
              "this.var50[(1 - 0)][(0 - 0)]");
    EXPECT_EQ(Text(VectorGenerator::EvaluateBoolean({E::Int(1), E::Int(0)}, unit)),
              "System.Convert.ToBoolean(this.var50[(1 - 0)][(0 - 0)])");
}

TEST(VectorGeneratorTest, ItemsInAnIndexSpace) {
    const auto space = Counts({4});
    // The index of the vector has the unit's own index as its parent, so the outer dimension has 4
    // elements and the inner one 2. That is why the field is bool[][] although the vector itself
    // has one dimension.
    const auto type =
        std::make_shared<const ArrayType>(CompType::DiscreteBoolean(), Counts({2}, space));
    const FakeUnit unit(50, type, space);
    CodeTypeMemberList members;
    VectorGenerator::AddDeclaratorTo(members, 0, unit);
    EXPECT_EQ(CSharpCodePrinter::PrintType(members[0]->TypeRef()), "bool[][]");
    CodeStatementList items;
    VectorGenerator::AddEvaluatorTo(items, 0, unit, PositionItems({2}));
    const std::string text = Text(items);
    // The text must begin with the loop, so the evaluator creates no array before it. The count of
    // 4 becomes the inclusive limit 3. The two items are not looped over: both are written out,
    // one assignment each.
    EXPECT_EQ(text.find("for (int i0mut = 0; (i0mut <= 3); i0mut = (i0mut + 1)) {"), 0u) << text;
    EXPECT_NE(text.find("this.var50[(i0 - 0)][(0 - 0)] = x0Bool[i0];"), std::string::npos) << text;
    EXPECT_NE(text.find("this.var50[(i0 - 0)][(1 - 0)] = x1Bool[i0];"), std::string::npos) << text;
}

// Two kinds of refusal are told apart: an item type or a unit type that the generator does not
// handle gives InvalidOperationException, while an array type that lacks its index gives
// AssertionException.
TEST(VectorGeneratorTest, OnlyScalarItemsAreGenerated) {
    const auto strings = std::make_shared<const ArrayType>(CompType::String(), Counts({2}));
    const FakeUnit unit(50, strings);
    CodeTypeMemberList members;
    EXPECT_THROW(VectorGenerator::AddDeclaratorTo(members, 0, unit),
                 Base::InvalidOperationException);
    const FakeUnit scalar(51, CompType::Double());
    EXPECT_THROW(VectorGenerator::GetPrototype(scalar), Base::InvalidOperationException);
    const auto noIndex = std::make_shared<const ArrayType>(CompType::Double(), nullptr);
    EXPECT_THROW(VectorGenerator::EvaluateDouble({}, FakeUnit(52, noIndex)),
                 Base::AssertionException);
}

}  // namespace
}  // namespace Corvanta::Lang::Generators::Testing
