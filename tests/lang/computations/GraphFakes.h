/*
 * Lets the graph tests build units and wire them together without a parser or real expressions. A
 * test asks GraphTest for a unit and gives it a FakeExpr that lists other units; when that
 * expression is resolved it adds them to the unit's inputs, which creates the edges the collector
 * follows. The factory answers the graph's own requests with expressions that have no inputs, so
 * they add no edges.
 */
#pragma once
// Small fakes of the term and expression layers for the graph's tests: an
// expression with a fixed signal that adds a fixed list of inputs when it is
// resolved, and a factory for the expressions the graph makes itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lang/computations/CompExpr.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"

namespace Corvanta::Lang::Computations::Testing {

class FakeTerm final : public CompTerm {
public:
    explicit FakeTerm(std::string text) : text_(std::move(text)) {}
    std::string ToString() const override { return text_; }

private:
    std::string text_;
};

class FakeExpr final : public CompExpr {
public:
    FakeExpr(Types::CompTypePtr type, std::vector<CompUnit*> inputs = {},
             std::optional<CompParameter> parameter = std::nullopt)
        : type_(std::move(type)), inputs_(std::move(inputs)), parameter_(parameter) {}

    CompExprPtr GetResolvent(CompUnit& unit) const override {
        // The hook runs before the inputs are added, so it sees the unit without those edges, and
        // an exception from it leaves them out.
        if (onResolve) onResolve(unit);
        for (CompUnit* input : inputs_) unit.Inputs().Add(*input);
        // Returns itself as its own resolvent. This requires the expression to be owned by a
        // shared_ptr, as Expr arranges; on an object made any other way shared_from_this fails.
        return shared_from_this();
    }
    // The initial form keeps the type alone: the inputs, the parameter and the hook are not
    // copied.
    CompExprPtr GetInitial(CompUnit&) const override { return std::make_shared<FakeExpr>(type_); }
    std::optional<CompParameter> GetParameter() const override { return parameter_; }
    CompSignal GetSignal() const override { return CompSignal(type_, CompDimension::Undefined()); }
    CompTermPtr ToTerm() const override { return std::make_shared<FakeTerm>("fake"); }

    std::function<void(CompUnit&)> onResolve;

private:
    Types::CompTypePtr type_;
    std::vector<CompUnit*> inputs_;
    std::optional<CompParameter> parameter_;
};

inline CompExprPtr Expr(std::vector<CompUnit*> inputs = {},
                        Types::CompTypePtr type = Types::CompType::Double()) {
    return std::make_shared<FakeExpr>(std::move(type), std::move(inputs));
}

class FakeFactory final : public CompExprFactory {
public:
    CompExprPtr MakeInitExpr(const CompExprPtr&) const override { return Expr(); }
    CompExprPtr MakeTermExpr(const CompTermPtr&, bool) const override { return Expr(); }
    CompExprPtr MakeTransactAttributeExpr(std::string_view, bool) const override { return Expr(); }
    // The name affects only the type: runCount is an integer and any other name gives a double.
    CompExprPtr MakeBuiltInExpr(std::string_view name) const override {
        return Expr({},
                    name == "runCount" ? Types::CompType::Integer() : Types::CompType::Double());
    }
};

// A system with helpers to make units in its root space.
class GraphTest {
public:
    GraphTest() : system(std::make_shared<FakeFactory>()) {}
    CompSystem system;

    SimpleSpace& Root() { return system.RootDomain().Space(); }
    // Allocates a unit and sets no expression, so a test can create several units first and then
    // link them into a cycle.
    CompUnit& Unit(const std::string& name) { return *Root().Units().Allocate(name); }
    // The inputs must exist already, since they are passed as pointers; this suits chains and
    // trees built from the far end.
    CompUnit& Define(const std::string& name, std::vector<CompUnit*> inputs = {},
                     Types::CompTypePtr type = Types::CompType::Double()) {
        CompUnit& u = Unit(name);
        u.SetRawExpr(Expr(std::move(inputs), std::move(type)));
        return u;
    }
};

}  // namespace Corvanta::Lang::Computations::Testing
