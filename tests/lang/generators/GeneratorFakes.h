/*
 * Stands in for the units and operands the generators read, so a test can recognise each value in
 * the printed code. An operand hands out an evaluator holding one piece of text, and the evaluator
 * returns that text as a snippet with a suffix for the kind asked for. The suffix shows which
 * evaluation a generator chose: this.a read as an integer prints this.aInt.
 */
#pragma once
// Small fakes for the generator tests: a unit with a number, a type and an
// optional index, and an operand whose evaluators give fixed code.
#include <memory>
#include <string>

#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/generators/Evaluators.h"
#include "lang/generators/GenUnit.h"

namespace Corvanta::Lang::Generators::Testing {

// A null index makes the unit a scalar. The raw pointers from Type() and Index() are borrowed from
// the shared pointers held here, so keep the unit alive while using them.
class FakeUnit final : public GenUnit {
public:
    FakeUnit(std::int64_t number, Computations::Types::CompTypePtr type,
             std::shared_ptr<const AbstractIndex> index = nullptr)
        : number_(number), type_(std::move(type)), index_(std::move(index)) {}
    std::int64_t Number() const override { return number_; }
    const Computations::Types::CompType* Type() const override { return type_.get(); }
    const AbstractIndex* Index() const override { return index_.get(); }

private:
    std::int64_t number_;
    Computations::Types::CompTypePtr type_;
    std::shared_ptr<const AbstractIndex> index_;
};

// Gives `text` in every form; with an index, `text` followed by the printed
// index, as in this.a[i0].
class FakeEvaluator final : public ScalarEvaluator,
                            public SubscriptEvaluator,
                            public QueueEvaluator,
                            public IntegerTimingStatsEvaluator {
public:
    explicit FakeEvaluator(std::string text) : text_(std::move(text)) {}
    CodeExpressionPtr EvaluateDouble() const override { return Code(""); }
    CodeExpressionPtr EvaluateInteger() const override { return Code("Int"); }
    CodeExpressionPtr EvaluateBoolean() const override { return Code("Bool"); }
    CodeExpressionPtr EvaluateQueueRef() const override { return Code("Queue"); }
    CodeExpressionPtr EvaluateIntegerTimingStats() const override { return Code("Stats"); }
    CompEvaluatorPtr EvaluateSubscript(const CodeExpressionList& indices) const override {
        // Several indices share one bracket pair, so i0 and i1 on this.arr give this.arr[i0, i1],
        // the form of a rectangular C# array.
        std::string text = text_ + "[";
        for (std::size_t i = 0; i < indices.size(); ++i)
            text += (i ? ", " : "") + CSharp::CSharpCodePrinter::Print(*indices[i]);
        return std::make_shared<FakeEvaluator>(text + "]");
    }

private:
    CodeExpressionPtr Code(const std::string& suffix) const {
        // The suffix goes on the field name, before any subscript.
        const auto bracket = text_.find('[');
        if (bracket == std::string::npos) return CSharp::CodeExpression::Snippet(text_ + suffix);
        // With text this.a[i0] and suffix Int, the split at the first bracket gives this.aInt[i0];
        // appending at the end would give this.a[i0]Int, which is not C#.
        return CSharp::CodeExpression::Snippet(text_.substr(0, bracket) + suffix +
                                               text_.substr(bracket));
    }
    std::string text_;
};

class FakeOperand final : public CompEvaluable {
public:
    explicit FakeOperand(std::string text) : text_(std::move(text)) {}
    CompEvaluatorPtr GetEvaluator() const override {
        return std::make_shared<FakeEvaluator>(text_);
    }
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override {
        // An empty list must not reach EvaluateSubscript, which would print an empty bracket pair.
        if (index.empty()) return GetEvaluator();
        return FakeEvaluator(text_).EvaluateSubscript(index);
    }

private:
    std::string text_;
};

}  // namespace Corvanta::Lang::Generators::Testing
