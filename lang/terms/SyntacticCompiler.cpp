/*
 * Turns a parsed expression tree into a tree of computation terms in one recursive pass.
 * CompileExpr is the entry: it checks the height of the tree once, then Compile switches on the
 * node kind and comes back to itself for the children. A call goes through CompileFunctor, which
 * makes a module instance from an ordinary head and hands a keyword to CompileFunction, where the
 * numeric code picks the numeric, random or event family. Arguments arrive as a single node or as
 * a Vector, a difference the CompileArg, CompileArgs and ExpectVector helpers settle. Nothing is
 * kept between calls; mistakes in the expression leave as a CompilationException located at a
 * node.
 */
#include "lang/terms/SyntacticCompiler.h"

#include <limits>
#include <string>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/syntax/SyntacticException.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/terms/ArrayTerms.h"
#include "lang/terms/BlockTerms.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/DynamicsTerms.h"
#include "lang/terms/EntityTerms.h"
#include "lang/terms/LookupTerms.h"
#include "lang/terms/ModuleTerms.h"
#include "lang/terms/NameCodeText.h"
#include "lang/terms/OperatorTerms.h"
#include "lang/terms/RandomTerms.h"
#include "lang/terms/ReferenceTerms.h"
#include "lang/terms/ResourceStatTerms.h"
#include "lang/terms/StatisticsTerms.h"

namespace Corvanta::Lang::Terms {

using Syntacsis::CompilationException;
using Syntacsis::SyntacticNameCode;
using K = Syn::SyntacticTermKind;

namespace {

// The noreturn mark matters to the callers: several switch cases and value-returning functions end
// in Fail with no break or return after it. If it could return, the MultiOp case of Compile would
// run on into the Functor case.
[[noreturn]] void Fail(const Syn::SyntacticTerm& at, const std::string& message) {
    throw CompilationException(at.Location(), message);
}

// The switches and range tests below work on this raw number rather than on enumerator names, so
// they depend on the exact values of SyntacticNameCode. Renumbering that enum would send functions
// to the wrong branch without a compile error.
std::int32_t Code(SyntacticNameCode c) {
    return static_cast<std::int32_t>(c);
}

// Null means that the node is not a list, which lets callers test and cast in one step, as in the
// unwrapping loops that run until the result is null.
const Syn::SyntacticVector* AsVector(const Syn::SyntacticTerm& node) {
    return node.Kind() == K::Vector ? static_cast<const Syn::SyntacticVector*>(&node) : nullptr;
}

// The pointers are borrowed from the tree and own nothing, so the result may be used only while
// the vector node is alive. The order is the written order, which callers rely on when they index
// operands.
std::vector<const Syn::SyntacticTerm*> ItemsOf(const Syn::SyntacticVector& v) {
    std::vector<const Syn::SyntacticTerm*> items;
    items.reserve(v.Items().size());
    for (const auto& i : v.Items()) items.push_back(i.get());
    return items;
}

// Marks an operand as a constant of the term it goes into. The event functions and block forms
// wrap resources, chains and stream parameters this way, while times, priorities and transfer
// blocks are passed bare.
CompTermPtr Const(CompTermPtr x) {
    return CompTerm::New<ConstantTerm>(std::move(x));
}
// Stands in for the amount that a queue or storage block leaves out.
CompTermPtr One() {
    return CompTerm::New<IntegerTerm>(1);
}

// outflow, overflow or leakflow of the argument: applied once the
// argument's type is known.
CompTermPtr Flow(ConveyerFlow flow, CompTermPtr argument) {
    return CompTerm::New<TransformTerm>(FlowTransform::Of(flow), std::move(argument));
}

// The literal value of an integer node or of a negation directly over one.
std::optional<std::int32_t> IntegerLiteral(const Syn::SyntacticTerm& node) {
    // An empty result means "not a literal" and is no error by itself: ExpectDouble goes on to try
    // a double, ExpectInteger reports it. Only one sign is looked through, so -5 is accepted, but
    // a negation of a negation or a sum such as 2 + 3 is not, since nothing is evaluated here.
    if (node.Kind() == K::Integer) return static_cast<const Syn::SyntacticInteger&>(node).Value();
    if (node.Kind() == K::UnaryOp) {
        const auto& u = static_cast<const Syn::SyntacticUnaryOp&>(node);
        if (u.Code() == Syn::SyntacticUnaryOpCode::Negation && u.Operand().Kind() == K::Integer) {
            // The negation is done in unsigned arithmetic because negating the smallest 32-bit
            // integer would overflow a signed one. For 5 it computes 0 - 5 = 4294967291, which
            // casts back to -5; for -2147483648 the result is the same value again.
            const std::uint32_t v = static_cast<std::uint32_t>(
                static_cast<const Syn::SyntacticInteger&>(u.Operand()).Value());
            return static_cast<std::int32_t>(0u - v);
        }
    }
    return std::nullopt;
}

// The argument text of the "must have" messages.
std::string Text(const Syn::SyntacticTerm& node) {
    return node.ToString();
}

}  // namespace

// ---- entry and argument operations -------------------------------------------------------

CompTermPtr SyntacticCompiler::CompileExpr(const Syn::SyntacticTerm& node) const {
    // The parser keeps trees below this height; a tree made otherwise is
    // refused before the compiler's recursion could exhaust the stack.
    if (node.Depth() > Syntacsis::SyntacticParser::MaxDepth)
        Fail(node, "The expression is nested too deeply");
    // The height is checked for the whole tree just above and not again below: Compile and its
    // helpers recurse freely. A new entry point that starts at Compile would need the same check.
    return Compile(node);
}

// Makes a variable from the name's text with an empty path. Nothing is looked up, so a name that
// is defined nowhere raises no error at this point. The flag the callers pass is not read.
CompTermPtr SyntacticCompiler::CompileName(const Syn::SyntacticName& name, bool) const {
    return CompTerm::New<VariableTerm>(Names::NamePathPtr(), name.Text());
}

// For functions of exactly one argument. Lists of one item are unwrapped to any depth, so x, (x)
// and ((x)) as list nodes give the same term. An empty list or one of two items is refused at
// whichever level it occurs.
CompTermPtr SyntacticCompiler::CompileArg(const Syn::SyntacticTerm& argument) const {
    const Syn::SyntacticTerm* node = &argument;
    while (const auto* v = AsVector(*node)) {
        if (v->Items().size() != 1) Fail(*v, "Only one argument is expected: " + Text(*v));
        node = v->Items()[0].get();
    }
    return Compile(*node);
}

// For functions of any number of arguments: a list gives its items, anything else gives one
// operand. Only the outer list is opened, so an item that is itself a list reaches Compile and is
// refused there. An empty list gives an empty result, and a caller that needs an operand must
// check for it.
CompTermList SyntacticCompiler::CompileArgs(const Syn::SyntacticTerm& argument) const {
    if (const auto* v = AsVector(argument)) return CompileItems(ItemsOf(*v));
    CompTermPtr one = Compile(argument);
    return CompTermList{std::move(one)};
}

// Compiles strictly from left to right, so when several items are wrong the error shown is that of
// the leftmost. Callers index the result by argument position.
CompTermList SyntacticCompiler::CompileItems(
    const std::vector<const Syn::SyntacticTerm*>& items) const {
    CompTermList out;
    out.reserve(items.size());
    for (const auto* item : items) {
        CompTermPtr t = Compile(*item);
        out.push_back(std::move(t));
    }
    return out;
}

// Applies a head that is not a built-in function to its arguments. The number of arguments is not
// checked against the head here, because at this point the head is only a term.
CompTermPtr SyntacticCompiler::CompileLambda(CompTermPtr head,
                                             const Syn::SyntacticTerm& argument) const {
    CompTermList args = CompileArgs(argument);
    return CompTerm::New<ModuleInstanceTerm>(std::move(head), std::move(args));
}

// Requires a list but leaves its length to the caller, which can then name the function in its own
// message. A lone argument that is not a list is refused, and an empty list passes.
std::vector<const Syn::SyntacticTerm*> SyntacticCompiler::ExpectVector(
    const Syn::SyntacticTerm& argument) {
    const auto* v = AsVector(argument);
    if (!v) Fail(argument, "Expected a list of arguments: " + Text(argument));
    return ItemsOf(*v);
}

// Requires a list of exactly the given length, with a general message that does not name the
// function. A single node is refused even when the count is 1, since nothing is wrapped into a
// list here.
std::vector<const Syn::SyntacticTerm*> SyntacticCompiler::ExpectVector(
    const Syn::SyntacticTerm& argument, std::size_t count) {
    const auto* v = AsVector(argument);
    if (!v || v->Items().size() != count)
        Fail(argument, "Expected a list of " + Base::FormatInt(static_cast<std::int64_t>(count)) +
                           " arguments: " + Text(argument));
    return ItemsOf(*v);
}

// Needs a literal, not just an expression of integer type, because the number is used while
// compiling, for example as the order of a delay. The error quotes the offending node but is
// located at the second parameter, which callers set to the whole argument.
std::int32_t SyntacticCompiler::ExpectInteger(const Syn::SyntacticTerm& node,
                                              const Syn::SyntacticTerm& at) {
    if (auto v = IntegerLiteral(node)) return *v;
    Fail(at, "Expected integer number: " + Text(node));
}

std::int32_t SyntacticCompiler::ExpectPositiveInteger(const Syn::SyntacticTerm& node,
                                                      const Syn::SyntacticTerm& at) {
    const std::int32_t v = ExpectInteger(node, at);
    // Zero is refused along with the negative numbers, so an order taken from here is at least 1.
    if (v <= 0) Fail(at, "Expected positive integer number: " + Base::FormatInt(v));
    return v;
}

double SyntacticCompiler::ExpectDouble(const Syn::SyntacticTerm& node,
                                       const Syn::SyntacticTerm& at) {
    // The integer test comes first, so the literal 3 gives 3.0 and -3 gives -3.0. What follows
    // handles a double literal and one minus sign directly over it; names and computed values such
    // as 1 / 2 are refused.
    if (auto i = IntegerLiteral(node)) return static_cast<double>(*i);
    if (node.Kind() == K::Double) return static_cast<const Syn::SyntacticDouble&>(node).Value();
    if (node.Kind() == K::UnaryOp) {
        const auto& u = static_cast<const Syn::SyntacticUnaryOp&>(node);
        if (u.Code() == Syn::SyntacticUnaryOpCode::Negation && u.Operand().Kind() == K::Double)
            return -static_cast<const Syn::SyntacticDouble&>(u.Operand()).Value();
    }
    Fail(at, "Expected number: " + Text(node));
}

// ---- dispatch ------------------------------------------------------------------------------

CompTermPtr SyntacticCompiler::Compile(const Syn::SyntacticTerm& node) const {
    switch (node.Kind()) {
        case K::Integer:
            return CompTerm::New<IntegerTerm>(
                static_cast<const Syn::SyntacticInteger&>(node).Value());
        case K::Double:
            return CompTerm::New<DoubleTerm>(
                static_cast<const Syn::SyntacticDouble&>(node).Value());
        case K::String:
            return CompTerm::New<StringTerm>(
                static_cast<const Syn::SyntacticString&>(node).Value());
        case K::Name:
            return CompileNameValue(static_cast<const Syn::SyntacticName&>(node));
        case K::IfThenElse: {
            const auto& n = static_cast<const Syn::SyntacticIfThenElse&>(node);
            CompTermPtr c = Compile(n.Condition());
            CompTermPtr a = Compile(n.ThenBranch());
            // Both branches are compiled whatever the condition is, so a mistake in a branch that
            // would never be taken is still reported.
            CompTermPtr b = Compile(n.ElseBranch());
            return OperatorTerm::InlineCondition(std::move(c), std::move(a), std::move(b));
        }
        case K::UnaryOp:
            return CompileUnary(static_cast<const Syn::SyntacticUnaryOp&>(node));
        case K::BinaryOp:
            return CompileBinary(static_cast<const Syn::SyntacticBinaryOp&>(node));
        case K::MultiOp:
            Fail(node, "Yet not supported multiple operator Pipe");
        case K::Functor:
            return CompileFunctor(static_cast<const Syn::SyntacticFunctor&>(node));
        case K::Subscript: {
            const auto& n = static_cast<const Syn::SyntacticSubscript&>(node);
            CompTermPtr array = Compile(n.Array());
            CompTermList indices;
            // One node can hold several indices, and the helper splits them into a flat list.
            // Their order is kept, the position in the list being the dimension.
            for (const auto* index : Syn::SyntacticSubscriptHelper::GetIndex(n, n.Index())) {
                CompTermPtr i = Compile(*index);
                indices.push_back(std::move(i));
            }
            return CompTerm::New<SubscriptTerm>(std::move(array), std::move(indices));
        }
        case K::ModuleInstanceProperty: {
            const auto& n = static_cast<const Syn::SyntacticModuleInstanceProperty&>(node);
            CompTermPtr instance = Compile(n.Instance());
            // The first operand is passed as null: only the instance and the name of the property
            // are known from the syntax.
            return CompTerm::New<ModuleInstancePropertyTerm>(nullptr, std::move(instance),
                                                             n.PropertyName());
        }
        case K::ExternModule:
            return CompileExternModule(static_cast<const Syn::SyntacticExternModule&>(node));
        case K::Range: {
            const auto& n = static_cast<const Syn::SyntacticRange&>(node);
            CompTermPtr from = Compile(n.From());
            CompTermPtr to = Compile(n.To());
            return CompTerm::New<RangeTerm>(std::move(from), std::move(to));
        }
        case K::Array: {
            const auto& n = static_cast<const Syn::SyntacticArray&>(node);
            const auto binds = Syn::SyntacticArrayHelper::GetVariableBinds(n, n.Binds());
            // The ranges are compiled and compared before the body, so a range used twice is
            // reported ahead of any mistake in the body. Ranges and names come from the same binds
            // and must stay in step, one name for each range.
            CompTermList ranges = CompileItems(binds.ranges);
            // The dimensions of an array are told apart by their ranges: one
            // range (not a range written out, which is a range of its own
            // each time) cannot give two of them.
            for (std::size_t k = 1; k < ranges.size(); ++k) {
                if (ranges[k]->Kind() == TermKind::Range) continue;
                // Ranges are compared by the text of their compiled terms. If two names are bound
                // to the same range R, the pass for k = 1 finds the text of R at j = 0 and fails,
                // pointing at the second use. With both written out as 1..3, the test above skips
                // the comparison and the array gets two dimensions.
                const std::string text = ranges[k]->ToString();
                for (std::size_t j = 0; j < k; ++j)
                    if (ranges[j]->ToString() == text)
                        Fail(*binds.ranges[k], "The range " + Text(*binds.ranges[k]) +
                                                   " is used for two dimensions of the array");
            }
            CompTermPtr body = Compile(n.Body());
            std::vector<std::string> names;
            for (const auto* name : binds.names) names.push_back(name->Text());
            return CompTerm::New<ArrayTerm>(std::move(body), std::move(ranges), std::move(names),
                                            std::nullopt);
        }
        case K::InitArray: {
            const auto& n = static_cast<const Syn::SyntacticInitArray&>(node);
            std::vector<const Syn::SyntacticTerm*> items;
            for (const auto& i : n.Items()) items.push_back(i.get());
            return CompTerm::New<VectorProtoTerm>(CompileItems(items));
        }
        // The functions that accept lists take them apart before compiling the items. A list that
        // gets this far stands where a single value is needed, such as an operand of + or an item
        // of another list.
        case K::Vector:
            Fail(node, "Unexpected list of terms");
        case K::DoAction: {
            CompTermPtr action = Compile(static_cast<const Syn::SyntacticDoAction&>(node).Action());
            return EventTerm::Make(EventKind::DoAction, {std::move(action)});
        }
        // These kinds are listed so that they reach CompileBlockForm, whose switch repeats the
        // same eight. A new block kind has to be added in both places, or it ends in an
        // unrecognized term error.
        case K::AssignBlock:
        case K::AssignReferenceComputationBlock:
        case K::SelectBlock:
        case K::PreemptBlock:
        case K::AwaitBlock:
        case K::UnlinkBlock:
        case K::UnlinkBlockByPredicate:
        case K::UnlinkBlockN:
            return CompileBlockForm(node);
        default:
            Fail(node, "Unrecognized term: " + Text(node));
    }
}

// Gives the value of a name that stands alone, without arguments. Code 0 is an ordinary name and
// becomes a variable; the other cases are built-in values. A function name written without its
// parentheses, such as min with code 37, has no case here and is refused as an unsupported
// keyword.
CompTermPtr SyntacticCompiler::CompileNameValue(const Syn::SyntacticName& name) const {
    switch (Code(name.Code())) {
        case 0:
            return CompileName(name, false);
        case 1:
            return CompTerm::TimeTerm();
        case 2:
            return CompTerm::StartTime();
        case 3:
            return CompTerm::StopTime();
        case 4:
            return CompTerm::DTime();
        case 5:
            return CompTerm::DTimeMin();
        case 6:
            return CompTerm::DTimeMax();
        case 7:
            return CompTerm::Pi();
        case 8:
            return CompTerm::True();
        case 9:
            return CompTerm::False();
        case 10:
            return CompTerm::New<DoubleTerm>(std::numeric_limits<double>::infinity());
        case 11:
            return CompTerm::New<DoubleTerm>(-std::numeric_limits<double>::quiet_NaN());
        case 106:
            return CompTerm::RunIndexTerm();
        case 107:
            return CompTerm::RunCountTerm();
        case 110:
            return CompTerm::TerminateBlock();
        case 111:
            return CompTerm::IdentityBlock();
        case 112:
            return CompTerm::EmptyStream();
        case 125:
            return CompTerm::EmptySignal();
        case 190:
            return CompTerm::EmptyIntegerSamplingStats();
        case 191:
            return CompTerm::EmptyDoubleSamplingStats();
        case 193:
            return CompTerm::EmptyIntegerTimingStats();
        case 194:
            return CompTerm::EmptyDoubleTimingStats();
        default:
            Fail(name, "The " + name.Text() + " keyword is not supported");
    }
}

CompTermPtr SyntacticCompiler::CompileUnary(const Syn::SyntacticUnaryOp& node) const {
    const Syn::SyntacticTerm& operand = node.Operand();
    if (node.Code() == Syn::SyntacticUnaryOpCode::Negation) {
        // A minus over a literal is folded, so -5 becomes the integer term -5 and not an operator
        // over 5. The subtraction is unsigned for the same reason as in IntegerLiteral. Any other
        // operand gets the numeric operator 0.
        if (operand.Kind() == K::Integer) {
            const auto v = static_cast<std::uint32_t>(
                static_cast<const Syn::SyntacticInteger&>(operand).Value());
            return CompTerm::New<IntegerTerm>(static_cast<std::int32_t>(0u - v));
        }
        if (operand.Kind() == K::Double)
            return CompTerm::New<DoubleTerm>(
                -static_cast<const Syn::SyntacticDouble&>(operand).Value());
        CompTermPtr x = Compile(operand);
        return OperatorTerm::NumericMono(0, std::move(x));
    }
    // Reached by the unary operators other than the negation, which become the logical operator 0.
    CompTermPtr x = Compile(operand);
    return OperatorTerm::LogicalMono(0, std::move(x));
}

CompTermPtr SyntacticCompiler::CompileBinary(const Syn::SyntacticBinaryOp& node) const {
    using B = Syn::SyntacticBinaryOpCode;
    const B code = node.Code();
    // Tested before the operands are compiled, so that the user sees this message and not one
    // about something inside the left or right side.
    if (code == B::Assignment)
        Fail(node, "The assignment operator is invalid in the current context");
    CompTermPtr a = Compile(node.Left());
    CompTermPtr b = Compile(node.Right());
    // The last number tells the operator to the term: 0 to 3 for arithmetic, 0 to 5 for relations
    // and 0 to 1 for logic. The numeric numbers go on elsewhere: CompileNumericFunction uses 4 to
    // 7 for its functions of two arguments, so a new one must not reuse those.
    switch (code) {
        case B::Addition:
            return OperatorTerm::NumericDi(std::move(a), std::move(b), 0);
        case B::Subtraction:
            return OperatorTerm::NumericDi(std::move(a), std::move(b), 1);
        case B::Multiplication:
            return OperatorTerm::NumericDi(std::move(a), std::move(b), 2);
        case B::Division:
            return OperatorTerm::NumericDi(std::move(a), std::move(b), 3);
        case B::Equality:
            return OperatorTerm::Relation(std::move(a), 0, std::move(b));
        case B::Inequality:
            return OperatorTerm::Relation(std::move(a), 1, std::move(b));
        case B::Less:
            return OperatorTerm::Relation(std::move(a), 2, std::move(b));
        case B::LessOrEqual:
            return OperatorTerm::Relation(std::move(a), 3, std::move(b));
        case B::Greater:
            return OperatorTerm::Relation(std::move(a), 4, std::move(b));
        case B::GreaterOrEqual:
            return OperatorTerm::Relation(std::move(a), 5, std::move(b));
        case B::Conjunction:
            return OperatorTerm::LogicalDi(std::move(a), std::move(b), 0);
        case B::Disjunction:
            return OperatorTerm::LogicalDi(std::move(a), std::move(b), 1);
        case B::ComposeBlock:
            return BlockTerm::Make(BlockKind::Compose, {std::move(a), std::move(b)});
        default:
            Fail(node, "Unrecognized term: " + Text(node));
    }
}

CompTermPtr SyntacticCompiler::CompileFunctor(const Syn::SyntacticFunctor& node) const {
    const Syn::SyntacticTerm& head = node.Head();
    // A head that is itself an expression, such as the result of another call, is compiled and
    // then applied to the arguments like a named module.
    if (head.Kind() != K::Name) {
        CompTermPtr h = Compile(head);
        return CompileLambda(std::move(h), node.Argument());
    }
    const auto& name = static_cast<const Syn::SyntacticName&>(head);
    const SyntacticNameCode code = name.Code();
    // Code 0 means that the name is not a keyword, so the call instantiates whatever the name will
    // refer to. Other codes never reach this path, and a built-in function therefore takes
    // precedence over a module of the same name.
    if (Code(code) == 0) {
        CompTermPtr h = CompileName(name, false);
        return CompileLambda(std::move(h), node.Argument());
    }
    // These two forms have meaning only inside certain blocks. They are caught here to give a
    // message of their own instead of the general unsupported function error, and are located at
    // the head rather than at the whole call.
    if (Code(code) == 149)
        Fail(head, "The simple transact expressions are supported within blocks only");
    if (Code(code) == 150)
        Fail(head, "The simple that expression is supported within some blocks only");
    return CompileFunction(code, name, node.Argument());
}

CompTermPtr SyntacticCompiler::CompileFunction(SyntacticNameCode code,
                                               const Syn::SyntacticName& head,
                                               const Syn::SyntacticTerm& argument) const {
    const std::int32_t c = Code(code);
    // The ranges decide which method gets the code and must agree with its cases. Every code let
    // through here has a branch in CompileNumericFunction; one added without a branch would end in
    // its InvalidOperationException, which carries no location.
    if ((c >= 13 && c <= 14) || (c >= 16 && c <= 19) || (c >= 22 && c <= 57) || c == 86 ||
        c == 90 || c == 92 || c == 93 || c == 108 || c == 109)
        return CompileNumericFunction(code, argument);
    if (c >= 58 && c <= 73) return CompileRandomFunction(code, argument);
    // Codes 144, 185, 192, 194 and 219 are left out and end in the error below.
    // CompileEventFunction treats a code it has no case for as a resource statistic, so widening
    // these ranges needs a matching case there.
    if (c == 113 || (c >= 116 && c <= 123) || c == 126 || (c >= 127 && c <= 148 && c != 144) ||
        (c >= 151 && c <= 184) || (c >= 186 && c <= 188) || (c >= 195 && c <= 218) ||
        (c >= 220 && c <= 228))
        return CompileEventFunction(code, argument);
    Fail(head, "Not supported function " + std::string(EnumeratorName(code)));
}

// ---- numbers, time, lookup and system dynamics ------------------------------------------------

CompTermPtr SyntacticCompiler::CompileNumericFunction(SyntacticNameCode code,
                                                      const Syn::SyntacticTerm& arg) const {
    const std::int32_t c = Code(code);
    // Checks the exact count first and then compiles, so a wrong number of arguments is reported
    // before a mistake inside one of them.
    auto list = [&](std::size_t n) { return CompileItems(ExpectVector(arg, n)); };
    switch (c) {
        case 13:
            return CompTerm::New<DiscreteTerm>(CompileArg(arg));
        case 14:
            return CompTerm::New<InitTerm>(CompileArg(arg));
        case 16:
            return CompileStep(arg);
        case 17: {
            const auto items = ExpectVector(arg);
            if (items.size() != 2 && items.size() != 3)
                Fail(arg, "The pulse function must have 2 or 3 arguments: " + Text(arg));
            CompTermList t = CompileItems(items);
            return t.size() == 2 ? CompTerm::Pulse(t[0], t[1]) : CompTerm::Pulse(t[0], t[1], t[2]);
        }
        case 18: {
            CompTermList t = list(3);
            return CompTerm::Ramp(t[0], t[1], t[2]);
        }
        case 19:
            return CompileTable(arg);
        case 22: {
            CompTermList t = list(2);
            return CompTerm::New<IntegTerm>(t[0], t[1]);
        }
        case 23:
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
            return CompileDelayOrSmooth(code, arg);
        case 29: {
            CompTermList t = list(3);
            return CompTerm::Forecast(t[0], t[1], t[2]);
        }
        case 30: {
            CompTermList t = list(3);
            return CompTerm::Trend(t[0], t[1], t[2]);
        }
        case 35:
        case 36: {
            CompTermList t = list(2);
            // Codes 35 and 36 continue the numeric operators of two operands after the four
            // arithmetic ones, as 4 and 5.
            return OperatorTerm::NumericDi(t[0], t[1], c == 35 ? 4 : 5);
        }
        case 37:
            return CompileNumericPoly(0, "min", arg);
        case 38:
            return CompileNumericPoly(1, "max", arg);
        case 39:
            return CompileNumericPoly(3, "sum", arg);
        case 40:
            return CompileNumericPoly(4, "prod", arg);
        case 41:
            return CompileNumericPoly(2, "mean", arg);
        case 42:
        case 43:
        case 44: {
            const std::int32_t kind = c - 42;
            // Codes 42 to 44 give the property kinds 0 to 2. Without a list the property is asked
            // of the operand as a whole and no dimension is passed. With a list there must be two
            // items, the second an integer literal, because the dimension is stored in the term as
            // a number.
            if (!AsVector(arg)) return CompTerm::New<RangePropertyTerm>(Compile(arg), kind);
            const auto items = ExpectVector(arg, 2);
            CompTermPtr array = Compile(*items[0]);
            const std::int32_t dimension = ExpectInteger(*items[1], arg);
            return CompTerm::New<RangePropertyTerm>(std::move(array), kind, dimension);
        }
        case 46:
        case 52: {
            // The same name serves one or two operands, so lists of one item are unwrapped first
            // and the count is judged on what remains: ((a, b)) is seen as (a, b). An empty list
            // stops the loop as well and is refused by the count test.
            const Syn::SyntacticTerm* node = &arg;
            while (const auto* v = AsVector(*node)) {
                if (v->Items().size() != 1) break;
                node = v->Items()[0].get();
            }
            if (const auto* v = AsVector(*node)) {
                if (v->Items().size() != 2)
                    Fail(*v, "One or two arguments are expected: " + Text(*v));
                CompTermList t = CompileItems(ItemsOf(*v));
                return OperatorTerm::NumericDi(t[0], t[1], c == 46 ? 6 : 7);
            }
            // The numbers 6 and 12 fill the gaps that the table of one-argument functions in the
            // default branch leaves, where codes 47 to 51 give 7 to 11 and 53 to 55 give 13 to 15.
            return OperatorTerm::NumericMono(c == 46 ? 6 : 12, Compile(*node));
        }
        case 56:
        case 57: {
            CompTermList t = list(2);
            return c == 56 ? CompTerm::SinWave(t[0], t[1]) : CompTerm::CosWave(t[0], t[1]);
        }
        case 86: {
            const auto items = ExpectVector(arg);
            if (items.size() < 2 || items.size() > 5)
                Fail(arg, "The conveyer function must have 2, 3, 4 or 5 arguments: " + Text(arg));
            CompTermList t = CompileItems(items);
            // The three tests run in this order so that each default lands in its own position.
            // With two arguments the list grows to 3, 4 and 5 items as 0, infinity and 0 are
            // added; with four, only the last 0 is. The constructor call below can then index all
            // five.
            if (t.size() < 3) t.push_back(CompTerm::New<DoubleTerm>(0.0));
            if (t.size() < 4)
                t.push_back(CompTerm::New<DoubleTerm>(std::numeric_limits<double>::infinity()));
            if (t.size() < 5) t.push_back(CompTerm::New<DoubleTerm>(0.0));
            return CompTerm::New<ConveyerTerm>(t[0], t[1], t[2], t[3], t[4]);
        }
        case 90:
            return Flow(ConveyerFlow::Outflow, CompileArg(arg));
        case 92:
            return Flow(ConveyerFlow::Overflow, CompileArg(arg));
        case 93:
            return Flow(ConveyerFlow::LeakageFlow, CompileArg(arg));
        case 108:
        case 109: {
            const auto items = ExpectVector(arg);
            if (items.size() != 4)
                Fail(arg, std::string(c == 108 ? "The npv" : "The npve") +
                              " function must have 4 arguments: " + Text(arg));
            CompTermList t = CompileItems(items);
            // The time step is not written by the user but added as a fifth operand, after the
            // four that were checked.
            t.push_back(CompTerm::DTime());
            return CompTerm::New<NpvTerm>(c == 109, std::move(t));
        }
        default: {
            // The mathematical functions of one argument.
            static const std::int32_t kinds[] = {1, 2, 3, 4};  // abs, sqrt, int, round (31..34)
            // Translates the name code to the operator number: 31 to 34 give 1 to 4, 45 gives 5,
            // 49 gives 49 - 40 = 9, and 54 gives 14. The value -1 marks a code that belongs to no
            // function of one argument.
            std::int32_t kind = -1;
            if (c >= 31 && c <= 34)
                kind = kinds[c - 31];
            else if (c == 45)
                kind = 5;
            else if (c >= 47 && c <= 51)
                kind = c - 40;
            else if (c >= 53 && c <= 55)
                kind = c - 40;
            if (kind < 0) throw Base::InvalidOperationException();
            return OperatorTerm::NumericMono(kind, CompileArg(arg));
        }
    }
}

CompTermPtr SyntacticCompiler::CompileDelayOrSmooth(SyntacticNameCode code,
                                                    const Syn::SyntacticTerm& arg) const {
    const std::int32_t c = Code(code);
    // Codes 23 to 25 are the smooth functions and 26 to 28 the delays, each in the order plain,
    // third order, Nth order. The table of names follows the same order, so names[c - 23] is right
    // only while the six codes stay consecutive.
    const bool smooth = c <= 25;
    const bool nth = c == 25 || c == 28;
    static const char* const names[] = {"smooth", "smooth3", "smoothN",
                                        "delay",  "delay3",  "delayN"};
    const auto items = ExpectVector(arg);
    // The Nth-order forms take the order as an extra third argument, which shifts the optional
    // initial value from the third place to the fourth.
    const std::size_t low = nth ? 3 : 2;
    if (items.size() != low && items.size() != low + 1)
        Fail(arg, std::string("The ") + names[c - 23] + " function must have " +
                      (nth ? "3 or 4" : "2 or 3") + " arguments: " + Text(arg));
    CompTermPtr x = Compile(*items[0]);
    CompTermPtr time = Compile(*items[1]);
    CompTermPtr init;
    std::int32_t order = (c == 24 || c == 27) ? 3 : 1;
    if (nth) {
        if (items.size() == 4) {
            init = Compile(*items[3]);
            order = ExpectPositiveInteger(*items[2], arg);
        } else {
            order = ExpectPositiveInteger(*items[2], arg);
            // Without an initial value, the initial value of the input is used. The pointer x is
            // copied here because the same term is also the input, and is moved away only in the
            // return below.
            init = CompTerm::New<InitTerm>(x);
        }
    } else {
        init = items.size() == 3 ? Compile(*items[2]) : CompTerm::New<InitTerm>(x);
    }
    if (smooth)
        return CompTerm::New<SmoothNTerm>(std::move(x), std::move(time), std::move(init), order);
    return CompTerm::New<DelayNTerm>(std::move(x), std::move(time), std::move(init), order);
}

// The name is used only in the message; the kind is what reaches the term. The kinds do not follow
// the name codes: mean is code 41 but kind 2, while sum and prod, codes 39 and 40, are kinds 3 and
// 4.
CompTermPtr SyntacticCompiler::CompileNumericPoly(std::int32_t kind, const char* name,
                                                  const Syn::SyntacticTerm& arg) const {
    CompTermList args = CompileArgs(arg);
    // An aggregate of nothing has no value: refused here, where the user can
    // be shown the call, rather than later inside its resolution.
    if (args.empty())
        Fail(arg,
             std::string("The ") + name + " function must have at least 1 argument: " + Text(arg));
    return CompTerm::New<NumericPolyTerm>(std::move(args), kind);
}

// Two different functions share this name, and the shape of the argument tells them apart: a
// reference gives a step-wise reading of a table, a list of two gives the step of two scalars. A
// list of one item is not unwrapped, unlike in CompileArg.
CompTermPtr SyntacticCompiler::CompileStep(const Syn::SyntacticTerm& arg) const {
    CompTermPtr table;
    // The name is taken by its text without looking at its code, so it becomes a variable here
    // even if the word is also a keyword.
    if (arg.Kind() == K::Name) {
        table = CompileName(static_cast<const Syn::SyntacticName&>(arg), false);
    } else if (arg.Kind() == K::Subscript || arg.Kind() == K::Functor ||
               arg.Kind() == K::ModuleInstanceProperty) {
        table = Compile(arg);
    } else if (const auto* v = AsVector(arg); v && v->Items().size() == 2) {
        CompTermList t = CompileItems(ItemsOf(*v));
        return CompTerm::Step(t[0], t[1]);
    } else {
        Fail(arg, "Expected either a table reference or two scalar arguments: " + Text(arg));
    }
    // The table function gets kind 0 and is wrapped as discrete, which happens only for the table
    // form; the form with two scalars has already returned.
    return CompTerm::New<DiscreteTerm>(CompTerm::New<TableFuncTerm>(std::move(table), 0));
}

// Builds a table from points written as pairs. The coordinates must be number literals, since the
// table is made during compilation: (0, 1.5) is accepted, (0, a) is not. Both vectors grow
// together, so xs[k] and ys[k] stay one point.
CompTermPtr SyntacticCompiler::CompileTable(const Syn::SyntacticTerm& arg) const {
    std::vector<double> xs, ys;
    for (const auto* point : ExpectVector(arg)) {
        const auto* v = AsVector(*point);
        if (!v || v->Items().size() != 2)
            Fail(arg, "Expected a list of 2 arguments: " + Text(*point));
        const double x = ExpectDouble(*v->Items()[0], arg);
        const double y = ExpectDouble(*v->Items()[1], arg);
        xs.push_back(x);
        ys.push_back(y);
    }
    // A table of no points has no value anywhere: refused here, where the
    // user can be shown it, rather than by every run that reads it.
    if (xs.empty()) Fail(arg, "The table function must have at least 1 point: " + Text(arg));
    return TableTerm::FromXY(xs, ys);
}

// ---- random values --------------------------------------------------------------------------

CompTermPtr SyntacticCompiler::CompileRandomFunction(SyntacticNameCode code,
                                                     const Syn::SyntacticTerm& arg) const {
    const std::int32_t c = Code(code);
    // Two runs of eight codes in the same order: 58 to 65 draw a value, 66 to 73 are the Param
    // forms. Code 71 gives 71 - 66 = 5, which is erlang, and the name erlangParam for messages.
    // The table of names must keep the order of RandomLaw.
    const bool param = c >= 66;
    const auto law = static_cast<RandomLaw>(param ? c - 66 : c - 58);
    static const char* const names[] = {"random",      "randomInt", "triangular", "normal",
                                        "exponential", "erlang",    "poisson",    "binomial"};
    const std::string name = std::string(names[static_cast<int>(law)]) + (param ? "Param" : "");
    CompTermList operands;
    if (law == RandomLaw::Exponential) {
        operands.push_back(CompileArg(arg));
    } else if (law == RandomLaw::Poisson) {
        // Poisson opens a single level of list and has its own message for a wrong count, whereas
        // the exponential law goes through CompileArg and is unwrapped to any depth.
        const Syn::SyntacticTerm* node = &arg;
        if (const auto* v = AsVector(arg)) {
            if (v->Items().size() != 1) Fail(arg, "The " + name + " function must have 1 argument");
            node = v->Items()[0].get();
        }
        operands.push_back(Compile(*node));
    } else {
        // The laws left at this point are random, randomInt, triangular, normal, erlang and
        // binomial; of these only the triangular one has three parameters.
        const std::size_t n = law == RandomLaw::Triangular ? 3 : 2;
        const auto items = ExpectVector(arg);
        if (items.size() != n)
            Fail(arg, "The " + name + " function must have " +
                          Base::FormatInt(static_cast<std::int64_t>(n)) +
                          " arguments: " + Text(arg));
        for (auto& t : CompileItems(items)) operands.push_back(std::move(t));
    }
    // A value's seed is left absent.
    return RandomLawTerm::Make(law, param ? RandomForm::Param : RandomForm::Value,
                               std::move(operands));
}

// ---- streams, signals, blocks, resources and statistics ----------------------------------------

CompTermPtr SyntacticCompiler::CompileEventFunction(SyntacticNameCode code,
                                                    const Syn::SyntacticTerm& arg) const {
    const std::int32_t c = Code(code);
    const std::string fname(Syntacsis::SyntacticNameRegistry::ToName(code).value_or(""));
    // A list of n with the function's own message.
    auto own = [&](std::size_t n) {
        const auto items = ExpectVector(arg);
        if (items.size() != n)
            Fail(arg, "The " + fname + " function must have " +
                          Base::FormatInt(static_cast<std::int64_t>(n)) +
                          " arguments: " + Text(arg));
        return CompileItems(items);
    };
    // No arguments: the empty parentheses only.
    auto none = [&](CompTermPtr term) {
        if (!ExpectVector(arg).empty())
            Fail(arg, "The " + fname + " function must have no arguments: " + Text(arg));
        return term;
    };
    // One operand and an amount of 1 when it is left out.
    auto amount = [&](BlockKind block) {
        const Syn::SyntacticTerm* first = &arg;
        const Syn::SyntacticTerm* second = nullptr;
        if (const auto* v = AsVector(arg)) {
            if (v->Items().empty() || v->Items().size() > 2)
                Fail(arg,
                     "The " + fname + " function must have either 1 or 2 arguments: " + Text(arg));
            first = v->Items()[0].get();
            if (v->Items().size() == 2) second = v->Items()[1].get();
        }
        // The amount is compiled before the resource, so if both are wrong the error of the amount
        // is the one shown. A missing second operand gives the integer 1.
        CompTermPtr n = second ? Compile(*second) : One();
        // The queue block keeps its queue and holds its increment constant;
        // the others hold their resource constant.
        if (block == BlockKind::Queue)
            return BlockTerm::Make(block, {Compile(*first), Const(std::move(n))});
        CompTermPtr resource = Const(Compile(*first));
        return BlockTerm::Make(block, {std::move(resource), std::move(n)});
    };
    // The parameters of a random stream are held constant, each wrapped by itself, unlike those of
    // a single random value in CompileRandomFunction, which are passed as they are.
    auto stream = [&](RandomLaw law, std::size_t n) {
        CompTermList t = own(n);
        CompTermList operands;
        for (auto& x : t) operands.push_back(Const(std::move(x)));
        return RandomLawTerm::Make(law, RandomForm::Stream, std::move(operands));
    };
    switch (c) {
        case 113: {
            CompTermList t = own(2);
            return EventTerm::Make(EventKind::TakeStream, {t[0], Const(t[1])});
        }
        case 116:
            return stream(RandomLaw::Random, 2);
        case 117:
            return stream(RandomLaw::RandomInt, 2);
        case 118:
            return stream(RandomLaw::Triangular, 3);
        case 119:
            return stream(RandomLaw::Normal, 2);
        case 120:
            return RandomLawTerm::Make(RandomLaw::Exponential, RandomForm::Stream,
                                       {Const(CompileArg(arg))});
        case 121:
            return stream(RandomLaw::Erlang, 2);
        case 122:
            return RandomLawTerm::Make(RandomLaw::Poisson, RandomForm::Stream,
                                       {Const(CompileArg(arg))});
        case 123:
            return stream(RandomLaw::Binomial, 2);
        case 126: {
            CompTermList t = own(2);
            return EventTerm::Make(EventKind::MergeSignal, std::move(t));
        }
        case 147:
            return CompTerm::New<SourceGeneratorBlockTerm>(false, CompileArg(arg));
        case 148:
            return CompTerm::New<SourceGeneratorBlockTerm>(true, CompileArg(arg));
        case 127:
            return BlockTerm::Make(BlockKind::Run, own(2));
        case 128:
        case 129: {
            CompTermList t = own(2);
            // A shorthand for starting a generated stream: code 128 with (s, b) builds the same
            // term as code 127 with (g, b), where g is the generator that code 147 makes from s.
            // Code 129 does the same with the generator of code 148.
            CompTermPtr g = CompTerm::New<SourceGeneratorBlockTerm>(c != 128, t[0]);
            return BlockTerm::Make(BlockKind::Run, {std::move(g), t[1]});
        }
        case 130:
            return BlockTerm::Make(BlockKind::Transfer, {CompileArg(arg)});
        case 131:
            return BlockTerm::Make(BlockKind::Advance, {CompileArg(arg)});
        case 132:
            return BlockTerm::Make(BlockKind::Priority, {CompileArg(arg)});
        case 133:
            return amount(BlockKind::Queue);
        case 134:
            return amount(BlockKind::Depart);
        case 135:
            return BlockTerm::Make(BlockKind::Seize, {Const(CompileArg(arg))});
        case 136:
            return BlockTerm::Make(BlockKind::Release, {Const(CompileArg(arg))});
        case 137:
            return BlockTerm::Make(BlockKind::Return, {Const(CompileArg(arg))});
        case 138:
            return amount(BlockKind::Enter);
        case 139:
            return amount(BlockKind::Leave);
        case 140:
            return BlockTerm::Make(BlockKind::Split, own(2));
        case 141:
            return BlockTerm::Make(BlockKind::Assemble, {CompileArg(arg)});
        case 142:
            return BlockTerm::Make(BlockKind::Gather, {CompileArg(arg)});
        case 143:
            return BlockTerm::Make(BlockKind::MatchChain, {CompileArg(arg)});
        case 145:
            return BlockTerm::Make(BlockKind::Link, {Const(CompileArg(arg))});
        case 146: {
            CompTermList t = own(2);
            // Only the chain is held constant. The priority is passed bare, like the one of the
            // Priority block.
            return BlockTerm::Make(BlockKind::LinkByPriority, {Const(t[0]), t[1]});
        }
        case 151:
            return none(CreateEntityTerm::Make(EntityKind::Queue));
        case 152:
            return none(CreateEntityTerm::Make(EntityKind::Facility));
        case 153:
            return CreateEntityTerm::Make(EntityKind::Storage, 0, Const(CompileArg(arg)));
        case 154:
            return none(CreateEntityTerm::Make(EntityKind::MatchChain));
        case 167:
            return CompTerm::New<StorageCapacityTerm>(CompileArg(arg));
        case 186:
            return CreateEntityTerm::Make(EntityKind::ReferenceComputation, 0,
                                          Const(CompileArg(arg)));
        case 187:
            return CompTerm::New<ReferencePropertyTerm>(false, ReferenceForm::TopLevel,
                                                        CompileArg(arg));
        case 188:
            return CompTerm::New<ReferencePropertyTerm>(true, ReferenceForm::TopLevel,
                                                        CompileArg(arg));
        case 202: {
            CompTermList t = own(2);
            // The operands go on in the written order, the value first and the statistics second.
            // The timed form of code 218 puts the time in front of them.
            return StatisticsOperationTerm::SamplingStatsAdd(t[0], t[1]);
        }
        case 203: {
            CompTermList t = own(2);
            return StatisticsOperationTerm::SamplingStatsAppend(t[0], t[1]);
        }
        case 218: {
            CompTermList t = own(3);
            return StatisticsOperationTerm::TimingStatsAdd(t[0], t[1], t[2]);
        }
        case 220:
        case 221:
        case 222:
        case 223:
            // The four codes differ only in the number passed with the chain, 0 to 3, so code 222
            // gives 2. They must stay consecutive and in the order of those numbers.
            return none(CreateEntityTerm::Make(EntityKind::LinkChain, c - 220));
        // What is left is told apart by range below. The property codes are counted from the start
        // of their family: 201 - 195 = 6 is the last one of sampling statistics and 217 - 204 = 13
        // the last one of timing statistics. The resource statistics instead keep the whole name
        // code, so any code without a case of its own also ends up there.
        default:
            break;
    }
    if (c >= 195 && c <= 201)
        return CompTerm::New<StatisticsPropertyTerm>(false, CompileArg(arg), c - 195);
    if (c >= 204 && c <= 217)
        return CompTerm::New<StatisticsPropertyTerm>(true, CompileArg(arg), c - 204);
    // The rest of the codes sent here are the resource statistics: the
    // resource term itself, not wrapped.
    return CompTerm::New<ResourceStatTerm>(code, StatisticForm::TopLevel, CompileArg(arg));
}

// Handles the blocks that have syntax nodes of their own, where the parts are already named and
// there is no argument list to count. Attribute names travel beside the operands as text, since
// they are not expressions.
CompTermPtr SyntacticCompiler::CompileBlockForm(const Syn::SyntacticTerm& node) const {
    switch (node.Kind()) {
        case K::AssignBlock: {
            const auto& n = static_cast<const Syn::SyntacticAssignBlock&>(node);
            return BlockTerm::Make(BlockKind::Assign, {Compile(n.Value())}, n.AttributeName());
        }
        case K::AssignReferenceComputationBlock: {
            const auto& n = static_cast<const Syn::SyntacticAssignReferenceComputationBlock&>(node);
            CompTermPtr r = Compile(n.Reference());
            CompTermPtr v = Compile(n.Value());
            return BlockTerm::Make(BlockKind::AssignReference, {std::move(r), std::move(v)});
        }
        case K::SelectBlock: {
            const auto& n = static_cast<const Syn::SyntacticSelectBlock&>(node);
            CompTermPtr c = Compile(n.Condition());
            CompTermPtr y = Compile(n.ThenBranch());
            CompTermPtr z = Compile(n.ElseBranch());
            return CompTerm::SelectBlock(c, y, z);
        }
        case K::PreemptBlock: {
            const auto& n = static_cast<const Syn::SyntacticPreemptBlock&>(node);
            // A mode that was not written becomes the literal false, so the block has a term in
            // both mode positions and its operands keep their places.
            CompTermPtr m1 =
                n.PriorityMode() ? Compile(*n.PriorityMode()) : CompTerm::New<BooleanTerm>(false);
            CompTermPtr m2 =
                n.RemovalMode() ? Compile(*n.RemovalMode()) : CompTerm::New<BooleanTerm>(false);
            CompTermPtr f = Const(Compile(n.Facility()));
            CompTermPtr b;
            std::optional<std::string> attribute;
            // The transfer block and its attribute count only as a pair. Otherwise the fourth
            // operand stays a null pointer and the attribute stays absent, so code that walks the
            // operands of a Preempt block must expect null in that place.
            if (n.Transfer() && n.TransferAttribute()) {
                b = Compile(*n.Transfer());
                attribute = *n.TransferAttribute();
            }
            return BlockTerm::Make(BlockKind::Preempt,
                                   {std::move(f), std::move(m1), std::move(m2), std::move(b)},
                                   std::move(attribute));
        }
        case K::AwaitBlock: {
            const auto& n = static_cast<const Syn::SyntacticAwaitBlock&>(node);
            CompTermPtr s = Compile(n.Signal());
            std::optional<std::string> prefix;
            // The attribute name is optional and is left absent, not empty, when none was written.
            if (n.AttributeName()) prefix = *n.AttributeName();
            return BlockTerm::Make(BlockKind::Await, {std::move(s)}, std::move(prefix));
        }
        case K::UnlinkBlock: {
            const auto& n = static_cast<const Syn::SyntacticUnlinkBlock&>(node);
            // The three unlink forms hold the chain constant and pass the transfer block bare as
            // the second operand. The predicate or the count, where there is one, follows as the
            // third, so the first two positions mean the same in each form.
            CompTermPtr c = Const(Compile(n.Chain()));
            CompTermPtr b = Compile(n.Transfer());
            return BlockTerm::Make(BlockKind::Unlink, {std::move(c), std::move(b)});
        }
        case K::UnlinkBlockByPredicate: {
            const auto& n = static_cast<const Syn::SyntacticUnlinkBlockByPredicate&>(node);
            CompTermPtr c = Const(Compile(n.Chain()));
            CompTermPtr b = Compile(n.Transfer());
            CompTermPtr e = Compile(n.Predicate());
            return BlockTerm::Make(BlockKind::UnlinkByPredicate,
                                   {std::move(c), std::move(b), std::move(e)});
        }
        case K::UnlinkBlockN: {
            const auto& n = static_cast<const Syn::SyntacticUnlinkBlockN&>(node);
            CompTermPtr c = Const(Compile(n.Chain()));
            CompTermPtr b = Compile(n.Transfer());
            CompTermPtr k = Compile(n.Count());
            return BlockTerm::Make(BlockKind::UnlinkN, {std::move(c), std::move(b), std::move(k)});
        }
        default:
            Fail(node, "Unrecognized term: " + Text(node));
    }
}

}  // namespace Corvanta::Lang::Terms
