/*
 * Turns the tokens of one equation into a syntax tree by recursive descent, with one method per
 * precedence level from ParseEq0, the loosest, down to ParseEq10, the operands. From ParseEq0
 * down, an expression method is entered with the cursor on the first token of its construct and
 * returns with it on the last one, so the caller steps on itself. Operators are found by looking
 * one token ahead and pushing it back when it belongs to an outer level. Leading attributes and
 * the extern keyword lead to a separate grammar for declarations. Errors leave as exceptions that
 * carry a location.
 */
#include "lang/syntax/SyntacticParser.h"

#include <optional>
#include <string_view>
#include <vector>

#include "basis/base/Errors.h"
#include "lang/syntax/SyntacticException.h"
#include "lang/syntax/SyntacticNameRegistry.h"
#include "lang/syntax/SyntacticTokenEnumerator.h"
#include "lang/syntax/SyntacticTokenizer.h"

namespace Corvanta::Lang::Syntacsis {

using namespace Terms;
using Tokens::SyntacticToken;
using Tokens::SyntacticTokenCode;
using TC = SyntacticTokenCode;
using Type = SyntacticParameterType;
using TypeCase = SyntacticParameterType::Case;

namespace {

constexpr std::string_view kTooDeep = "The expression is nested too deeply";
// Marks a word as an attribute name. The block forms cut off these 9 characters, so
// "transact.Speed" yields the attribute "Speed".
constexpr std::string_view kTransact = "transact.";
constexpr std::string_view kLeftParenthesis = "Expected the left parenthesis";
constexpr std::string_view kRightParenthesis = "Expected the right parenthesis";
constexpr std::string_view kTransferForm =
    "Expected the expression like: \"transfer(Block) via transact.Attibute\"";

using AttributeList = std::vector<std::unique_ptr<SyntacticAttribute>>;

// One parse: the cursor and the depth of the recursion.
class Parse {
public:
    explicit Parse(SyntacticTokenizer& cursor) : c_(cursor) {}

    SyntacticTermPtr ParseExpr();

private:
    // Counts one level of recursion, refused beyond the limit at the token
    // where it would begin.
    class Level {
    public:
        explicit Level(Parse& p) : p_(p) {
            // The depth is raised before the test, so MaxNesting levels may be open together and
            // the next one is refused. A throw from this constructor skips the destructor and the
            // count is not lowered again; that has no effect later, since a Parse object serves a
            // single parse.
            if (++p_.depth_ > SyntacticParser::MaxNesting) p_.TooDeep(p_.c_.Location());
        }
        ~Level() { --p_.depth_; }
        // A copy would lower depth_ a second time for one increment.
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        Parse& p_;
    };

    [[noreturn]] void TooDeep(SyntacticLocation location) {
        throw SyntacticException(std::move(location), std::string(kTooDeep));
    }
    [[noreturn]] void Fail(std::string_view message) {
        throw SyntacticException(c_.Location(), std::string(message));
    }
    [[noreturn]] void Invalid() { throw InvalidTokenException(c_.Location(), c_.Current()); }

    // Every node is checked against the limit as it is made, at its own
    // location (the operator of an operation).
    // Out of line, so that the frames of the recursive descent stay small.
    template <class T, class... A>
    [[gnu::noinline]] std::unique_ptr<T> Make(SyntacticLocation location, A&&... args) {
        // The finished tree is measured here, not the call depth. The loops for left-associative
        // operators and for postfix forms deepen the tree without recursion, as each turn of "a +
        // b + c" puts the tree so far under a new node, and Level does not see that growth.
        auto node = std::make_unique<T>(std::move(location), std::forward<A>(args)...);
        // The location is read back from the node because the parameter has been moved from.
        if (node->Depth() > SyntacticParser::MaxDepth) TooDeep(node->Location());
        return node;
    }

    TC Code() const { return c_.Current().Code(); }
    bool Is(TC code) const { return c_.Current().Code() == code; }
    // Compares the text as written. A quoted word keeps its quotes in the token, so it does not
    // match a keyword.
    bool IsPlainWord(std::string_view text) const {
        return Is(TC::Word) && c_.Current().Text() == text;
    }
    // Looks at the next token: true when it has the code, else it is pushed
    // back (when there is one).
    bool NextIs(TC code) {
        // Nothing is pushed back at the end, as no token was taken. Outer levels ask again after
        // such an answer, so MoveNext must go on returning false there: for a lone "a", ParseEq9,
        // ParseEq8, ParseEq7 and the levels above them ask in turn. On true the cursor stays on
        // the token found.
        if (!c_.MoveNext()) return false;
        if (Is(code)) return true;
        c_.PushBack();
        return false;
    }

    SyntacticTermPtr ParseExprA();
    SyntacticTermPtr ParseEq0();
    SyntacticTermPtr ParseIfThenElse();
    SyntacticTermPtr ParseEq01();
    SyntacticTermPtr ParseEq1();
    SyntacticTermPtr ParseEq2();
    SyntacticTermPtr ParseEq3();
    SyntacticTermPtr ParseEq4();
    SyntacticTermPtr ParseEq5();
    SyntacticTermPtr ParseEq6();
    SyntacticTermPtr ParseEq7();
    SyntacticTermPtr ParseEq8();
    // Kept out of line because ParseEq8 stays on the stack while its operands are parsed, and
    // would otherwise carry locals needed just for a power.
    [[gnu::noinline]] SyntacticTermPtr MakePower(SyntacticLocation location, SyntacticTermPtr left,
                                                 SyntacticTermPtr right);
    SyntacticTermPtr ParseEq9();
    SyntacticTermPtr ParseEq10();
    [[gnu::noinline]] SyntacticTermPtr ParseWord();
    SyntacticTermPtr ParseParen();
    SyntacticTermPtr ParseArg();
    SyntacticTermPtr ParseBracket();
    std::unique_ptr<SyntacticVector> ParseBracketArg();
    SyntacticTermPtr ParseLeftArrow();
    SyntacticTermPtr ParseIdx();
    std::string ParsePropertyName();

    std::string ParseString();
    std::string ParseQuotedString();
    std::string ParsePossiblyQuotedString();

    SyntacticTermPtr ParseAssignBlock();
    SyntacticTermPtr ParseSelectBlock();
    SyntacticTermPtr ParsePreemptBlock();
    SyntacticTermPtr ParseAwaitBlock();
    SyntacticTermPtr ParseUnlinkBlock(bool counted);
    // Steps first and tests afterwards, so a failure is located at the token that was found. On
    // success the cursor rests on the expected token, and the caller has to step past it.
    void ExpectNext(TC code, std::string_view message) {
        c_.AssertNext();
        if (!Is(code)) Fail(message);
    }

    AttributeList ParseOptionalAttributes();
    std::unique_ptr<SyntacticAttribute> ParseAttribute();
    std::unique_ptr<SyntacticAttribute> ParseGraphAttribute();
    std::unique_ptr<SyntacticAttribute> ParseAssemblyAttribute();
    std::unique_ptr<SyntacticAttribute> ParseClassAttribute();
    SyntacticTermPtr ParseExternDeclaration(AttributeList attributes);
    std::unique_ptr<SyntacticParameter> ParseParameter(bool output);
    std::unique_ptr<SyntacticParameter> ParseResultParameter();
    Type::Ptr ParseParameterType(bool output);
    Type::Ptr ParseElementType(bool output);
    Type::Ptr ParseStatisticsType(bool timing, bool nested);
    Type::Ptr ParseArrayType(Type::Ptr element, bool output);
    std::int32_t ParseInteger();

    SyntacticTokenizer& c_;
    // Number of Level objects alive at the moment.
    std::int32_t depth_ = 0;
};

// --- Expressions ----------------------------------------------------------

SyntacticTermPtr Parse::ParseExpr() {
    // Attributes have to be read first, since the extern keyword that gives them a meaning comes
    // after them. If something else follows, the token after the attributes is reported as
    // invalid.
    AttributeList attributes = ParseOptionalAttributes();
    if (Is(TC::Extern)) return ParseExternDeclaration(std::move(attributes));
    if (!attributes.empty()) Invalid();
    return ParseExprA();
}

SyntacticTermPtr Parse::ParseExprA() {
    auto tree = ParseEq0();
    // The grammar stops quietly at a token that no level accepts, so a leftover token is caught
    // here. In "a b" the tree is complete after "a", and "b" is the invalid token.
    if (c_.MoveNext()) Invalid();
    return tree;
}

SyntacticTermPtr Parse::ParseEq0() {
    // Parentheses, brackets, arguments and nested actions come back through this method, so the
    // Level taken here counts them: "((a))" opens three levels, one for the whole expression and
    // one for each pair.
    Level level(*this);
    if (Is(TC::If)) return ParseIfThenElse();
    if (Is(TC::DoAction)) {
        auto location = c_.Location();
        c_.AssertNext();
        // The operand is read at the loosest level, so the action takes in everything up to the
        // end of the enclosing construct, and may itself be an "if" or another action.
        auto action = ParseEq0();
        return Make<SyntacticDoAction>(std::move(location), std::move(action));
    }
    return ParseEq01();
}

// At the "if": the three parts, each an operand of "or".
SyntacticTermPtr Parse::ParseIfThenElse() {
    auto location = c_.Location();
    c_.AssertNext();
    // ParseEq01 stops before "then" because no operator level accepts that token; the same holds
    // for "else" after the next part.
    auto condition = ParseEq01();
    c_.AssertNext();
    if (!Is(TC::Then)) throw MissedThenException(c_.Location());
    c_.AssertNext();
    auto thenBranch = ParseEq01();
    c_.AssertNext();
    if (!Is(TC::Else)) throw MissedElseException(c_.Location());
    c_.AssertNext();
    // The last part reaches as far as its operators do: in "if a then b else c or d" the else
    // branch is "c or d". A bare "if" is not an operand at this level, so a nested one must stand
    // in parentheses.
    auto elseBranch = ParseEq01();
    return Make<SyntacticIfThenElse>(std::move(location), std::move(condition),
                                     std::move(thenBranch), std::move(elseBranch));
}

SyntacticTermPtr Parse::ParseEq01() {
    auto left = ParseEq1();
    // Each turn wraps the tree so far, which groups to the left: "a or b or c" becomes (a or b) or
    // c.
    while (NextIs(TC::Or)) {
        auto location = c_.Location();
        c_.AssertNext();
        auto right = ParseEq1();
        left = Make<SyntacticBinaryOp>(std::move(location), std::move(left), std::move(right),
                                       SyntacticBinaryOpCode::Disjunction);
    }
    return left;
}

SyntacticTermPtr Parse::ParseEq1() {
    auto left = ParseEq2();
    // The operands come from the next tighter level, so "a or b and c" is read as a or (b and c).
    while (NextIs(TC::And)) {
        auto location = c_.Location();
        c_.AssertNext();
        auto right = ParseEq2();
        left = Make<SyntacticBinaryOp>(std::move(location), std::move(left), std::move(right),
                                       SyntacticBinaryOpCode::Conjunction);
    }
    return left;
}

SyntacticTermPtr Parse::ParseEq2() {
    // Looser than the comparisons and tighter than "and": "not a < b and c" is (not (a < b)) and
    // c. The operand skips this level, so a second "not" directly after the first is an invalid
    // token unless it is in parentheses.
    if (!Is(TC::Not)) return ParseEq3();
    auto location = c_.Location();
    c_.AssertNext();
    auto operand = ParseEq3();
    return Make<SyntacticUnaryOp>(std::move(location), std::move(operand),
                                  SyntacticUnaryOpCode::Inverse);
}

SyntacticTermPtr Parse::ParseEq3() {
    auto left = ParseEq4();
    // One token of lookahead decides among a comparison, a chain of compositions and neither. With
    // no token left, the operand alone is the result.
    if (!c_.MoveNext()) return left;
    // Filled by the comparison cases. The other two paths return from inside the switch, so the
    // dereference at the end finds a value.
    std::optional<SyntacticBinaryOpCode> relation;
    switch (Code()) {
        case TC::Equality:
            relation = SyntacticBinaryOpCode::Equality;
            break;
        case TC::Inequality:
            relation = SyntacticBinaryOpCode::Inequality;
            break;
        case TC::Less:
            relation = SyntacticBinaryOpCode::Less;
            break;
        case TC::Greater:
            relation = SyntacticBinaryOpCode::Greater;
            break;
        case TC::LessOrEqual:
            relation = SyntacticBinaryOpCode::LessOrEqual;
            break;
        case TC::GreaterOrEqual:
            relation = SyntacticBinaryOpCode::GreaterOrEqual;
            break;
        case TC::ComposeBlock: {
            // Compositions chain and group to the left, whereas a comparison is taken once. Both
            // share this level, so a comparison after a chain is left unread unless parentheses
            // make the chain an operand of its own.
            do {
                auto location = c_.Location();
                c_.AssertNext();
                auto right = ParseEq4();
                left =
                    Make<SyntacticBinaryOp>(std::move(location), std::move(left), std::move(right),
                                            SyntacticBinaryOpCode::ComposeBlock);
            } while (NextIs(TC::ComposeBlock));
            return left;
        }
        default:
            // The token belongs to an outer level or to the caller, such as "and" or a closing
            // parenthesis, so it must be put back for them to see it.
            c_.PushBack();
            return left;
    }
    auto location = c_.Location();
    c_.AssertNext();
    // The right side is read once and no further relation is looked for. In "a < b < c" the second
    // "<" stays unread, and at the top level ParseExprA rejects it.
    auto right = ParseEq4();
    return Make<SyntacticBinaryOp>(std::move(location), std::move(left), std::move(right),
                                   *relation);
}

SyntacticTermPtr Parse::ParseEq4() {
    auto from = ParseEq5();
    // A range takes whole sums as its bounds and does not chain: "1 .. n + 1" runs from 1 to n +
    // 1.
    if (!NextIs(TC::Range)) return from;
    auto location = c_.Location();
    c_.AssertNext();
    auto to = ParseEq5();
    return Make<SyntacticRange>(std::move(location), std::move(from), std::move(to));
}

SyntacticTermPtr Parse::ParseEq5() {
    // Taken before the first item, so the node points at the start of the list and not at an
    // operator.
    auto location = c_.Location();
    auto first = ParseEq6();
    if (!NextIs(TC::PlusPipe)) return first;
    // The items are collected flat in one node instead of a nested pair for each operator, so a
    // long list adds a single node on top of its items. Sums bind tighter: an item may be "b + c"
    // without parentheses.
    SyntacticTermList items;
    items.push_back(std::move(first));
    do {
        c_.AssertNext();
        items.push_back(ParseEq6());
    } while (NextIs(TC::PlusPipe));
    return Make<SyntacticMultiOp>(std::move(location), std::move(items),
                                  SyntacticMultiOpCode::Pipe);
}

SyntacticTermPtr Parse::ParseEq6() {
    SyntacticTermPtr left;
    // A sign is accepted just at the start of a sum. In "a + -b" or "a * -b" the minus stands
    // where an operand must begin and is invalid; "a + (-b)" works because the parentheses start a
    // new sum.
    if (Is(TC::Minus)) {
        auto location = c_.Location();
        c_.AssertNext();
        // The sign covers the whole first product: "-a * b + c" is (-(a * b)) + c.
        auto operand = ParseEq7();
        left = Make<SyntacticUnaryOp>(std::move(location), std::move(operand),
                                      SyntacticUnaryOpCode::Negation);
    } else {
        // A leading plus is skipped and leaves no node.
        if (Is(TC::Plus)) c_.AssertNext();
        left = ParseEq7();
    }
    while (c_.MoveNext()) {
        if (!Is(TC::Plus) && !Is(TC::Minus)) {
            c_.PushBack();
            break;
        }
        // The code has to be fixed while the cursor is on the operator, since stepping to the
        // right operand changes the current token.
        const auto code =
            Is(TC::Plus) ? SyntacticBinaryOpCode::Addition : SyntacticBinaryOpCode::Subtraction;
        auto location = c_.Location();
        c_.AssertNext();
        auto right = ParseEq7();
        left =
            Make<SyntacticBinaryOp>(std::move(location), std::move(left), std::move(right), code);
    }
    return left;
}

SyntacticTermPtr Parse::ParseEq7() {
    auto left = ParseEq8();
    // Groups to the left, which matters for division: "a / b * c" is (a / b) * c.
    while (c_.MoveNext()) {
        if (!Is(TC::Star) && !Is(TC::Slash)) {
            c_.PushBack();
            break;
        }
        const auto code =
            Is(TC::Star) ? SyntacticBinaryOpCode::Multiplication : SyntacticBinaryOpCode::Division;
        auto location = c_.Location();
        c_.AssertNext();
        auto right = ParseEq8();
        left =
            Make<SyntacticBinaryOp>(std::move(location), std::move(left), std::move(right), code);
    }
    return left;
}

SyntacticTermPtr Parse::ParseEq8() {
    auto left = ParseEq9();
    // Tighter than a product and than a leading sign, so "-a ^ 2" negates the power.
    if (!NextIs(TC::Power)) return left;
    auto location = c_.Location();
    c_.AssertNext();
    SyntacticTermPtr right;
    {
        // The right operand calls this same method, which groups to the right: "2 ^ 3 ^ 2" is 2 ^
        // (3 ^ 2). That recursion bypasses ParseEq0, so it needs a Level of its own. The block
        // ends the Level before the node is made.
        Level level(*this);
        right = ParseEq8();
    }
    return MakePower(std::move(location), std::move(left), std::move(right));
}

SyntacticTermPtr Parse::MakePower(SyntacticLocation location, SyntacticTermPtr left,
                                  SyntacticTermPtr right) {
    // A power has no node type of its own here. "a ^ b" becomes a call of the Power function with
    // the vector (a, b), so later stages meet it as a Functor.
    SyntacticTermList items;
    items.push_back(std::move(left));
    items.push_back(std::move(right));
    // The location is copied for the name and the vector and moved into the last node, so the
    // three nodes carry the operator's place. The registry must have a name for Power, as the
    // result of ToName is dereferenced unchecked.
    auto name = Make<SyntacticName>(
        location, std::string(*SyntacticNameRegistry::ToName(SyntacticNameCode::Power)),
        SyntacticNameCode::Power);
    auto argument = Make<SyntacticVector>(location, std::move(items));
    return Make<SyntacticFunctor>(std::move(location), std::move(name), std::move(argument));
}

SyntacticTermPtr Parse::ParseEq9() {
    auto node = ParseEq10();
    for (;;) {
        // Decides whether a postfix form may follow. A number, a string or a vector ends the loop
        // without looking ahead, so in "2 (3)" the parenthesis stays unread. The kind is read
        // again on each turn because node has been replaced.
        const auto kind = node->Kind();
        if (kind != SyntacticTermKind::Name && kind != SyntacticTermKind::Subscript &&
            kind != SyntacticTermKind::Functor && kind != SyntacticTermKind::ModuleInstanceProperty)
            return node;
        if (!c_.MoveNext()) return node;
        auto location = c_.Location();
        // Each form wraps the node built so far: "f(x)[1]" becomes a Subscript whose target is the
        // Functor for "f(x)". The branches leave the cursor on the last token of the form, which
        // is where the next turn expects it.
        if (Is(TC::LeftParanthesis)) {
            auto argument = ParseParen();
            node =
                Make<SyntacticFunctor>(std::move(location), std::move(node), std::move(argument));
        } else if (Is(TC::LeftBracket)) {
            auto index = ParseIdx();
            node = Make<SyntacticSubscript>(std::move(location), std::move(node), std::move(index));
        } else if (Is(TC::RightArrow)) {
            auto property = ParsePropertyName();
            node = Make<SyntacticModuleInstanceProperty>(std::move(location), std::move(node),
                                                         std::move(property));
        } else {
            c_.PushBack();
            return node;
        }
    }
}

SyntacticTermPtr Parse::ParseEq10() {
    const auto& token = c_.Current();
    switch (token.Code()) {
        // The parentheses add no node around a single expression; the grouping is kept by the
        // shape of the tree.
        case TC::LeftParanthesis:
            return ParseParen();
        case TC::LeftBracket:
            return ParseBracket();
        case TC::Integer:
            return Make<SyntacticInteger>(c_.Location(), token.IntegerValue());
        case TC::Double:
            return Make<SyntacticDouble>(c_.Location(), token.DoubleValue());
        // The codes listed from Module to From count as names when they stand where an operand is
        // expected, so such words can still name a variable or a function.
        case TC::Word:
        case TC::Module:
        case TC::Reservoir:
        case TC::Conveyor:
        case TC::Queue:
        case TC::Oven:
        case TC::Inflow:
        case TC::Outflow:
        case TC::Overflow:
        case TC::LeakageFlow:
        case TC::UnknownFlow:
        case TC::Of:
        case TC::From:
            return ParseWord();
        case TC::AssignBlock:
            return ParseAssignBlock();
        case TC::SelectBlock:
            return ParseSelectBlock();
        case TC::PreemptBlock:
            return ParsePreemptBlock();
        case TC::AwaitBlock:
            return ParseAwaitBlock();
        case TC::UnlinkBlock:
            return ParseUnlinkBlock(false);
        case TC::UnlinkBlockN:
            return ParseUnlinkBlock(true);
        default:
            // Also where a missing operand shows up: in "a + )" the parenthesis arrives here as
            // the token that should begin the operand.
            Invalid();
    }
}

SyntacticTermPtr Parse::ParseWord() {
    const std::string_view text = c_.Current().Text();
    // A quoted text arrives as a Word token with its quotes still on, so the first character
    // separates a string literal from a name.
    if (!text.empty() && text.front() == '"') {
        auto location = c_.Location();
        return Make<SyntacticString>(std::move(location), ParseQuotedString());
    }
    // Either spelling of the keyword is the registry's name; the node keeps
    // the text as written, so messages quote what the user wrote.
    if (Is(TC::UnknownFlow))
        return Make<SyntacticName>(c_.Location(), std::string(text),
                                   SyntacticNameCode::UnknownFlow);
    return Make<SyntacticName>(c_.Location(), std::string(text),
                               SyntacticNameRegistry::ToCode(text));
}

// Used both for grouping and for the argument of a call. It ends on the right parenthesis, which
// lets ParseEq9 look directly at what follows.
SyntacticTermPtr Parse::ParseParen() {
    if (!Is(TC::LeftParanthesis)) throw Base::InvalidOperationException();
    auto argument = ParseArg();
    if (!Is(TC::RightParanthesis)) throw MissedParanthesisException(c_.Location());
    return argument;
}

SyntacticTermPtr Parse::ParseArg() {
    if (!Is(TC::LeftParanthesis)) throw Base::InvalidOperationException();
    auto location = c_.Location();
    c_.AssertNext();
    // "()" is an empty vector, so a call without arguments still has an argument node.
    if (Is(TC::RightParanthesis))
        return Make<SyntacticVector>(std::move(location), SyntacticTermList());
    auto first = ParseEq0();
    c_.AssertNext();
    // A single expression is returned bare. "f(x)" therefore has x as its argument, while "f(a,
    // b)" has a vector of two items.
    if (Is(TC::RightParanthesis)) return first;
    SyntacticTermList items;
    items.push_back(std::move(first));
    while (!Is(TC::RightParanthesis)) {
        // Commas and semicolons separate alike and may be mixed. Any other token means that the
        // list was not closed, as in "(a b)".
        if (!Is(TC::Comma) && !Is(TC::Semicolon)) throw MissedParanthesisException(c_.Location());
        c_.AssertNext();
        // An item has to follow a separator, so in "(a,)" the right parenthesis is rejected as an
        // invalid operand.
        items.push_back(ParseEq0());
        c_.AssertNext();
    }
    return Make<SyntacticVector>(std::move(location), std::move(items));
}

SyntacticTermPtr Parse::ParseBracket() {
    if (!Is(TC::LeftBracket)) throw Base::InvalidOperationException();
    auto location = c_.Location();
    c_.AssertNext();
    // The first expression is read before the two forms can be told apart: "[a, b]" lists its
    // items, while "[a | i <- r]" builds them from bindings. An empty "[]" fails here, as "]"
    // cannot begin an expression.
    auto first = ParseEq0();
    c_.AssertNext();
    if (Is(TC::VerticalLine)) {
        // Comes back with the cursor on "]", as ParseBracketArg reads the bindings up to the
        // closing bracket.
        auto binds = ParseBracketArg();
        return Make<SyntacticArray>(std::move(location), std::move(first), std::move(binds));
    }
    SyntacticTermList items;
    items.push_back(std::move(first));
    // Not entered for "[a]", which stays an array of one item and is not reduced to the item as in
    // ParseArg.
    while (!Is(TC::RightBracket)) {
        if (!Is(TC::Comma) && !Is(TC::Semicolon)) throw MissedBracketException(c_.Location());
        c_.AssertNext();
        items.push_back(ParseEq0());
        c_.AssertNext();
    }
    return Make<SyntacticInitArray>(std::move(location), std::move(items));
}

std::unique_ptr<SyntacticVector> Parse::ParseBracketArg() {
    if (!Is(TC::VerticalLine)) throw Base::InvalidOperationException();
    // The vector of bindings is located at the vertical line, not at the opening bracket of the
    // array.
    auto location = c_.Location();
    SyntacticTermList binds;
    c_.AssertNext();
    // Read before the loop, so at least one binding is required after the line.
    binds.push_back(ParseLeftArrow());
    c_.AssertNext();
    while (!Is(TC::RightBracket)) {
        if (!Is(TC::Comma) && !Is(TC::Semicolon)) throw MissedBracketException(c_.Location());
        c_.AssertNext();
        binds.push_back(ParseLeftArrow());
        c_.AssertNext();
    }
    return Make<SyntacticVector>(std::move(location), std::move(binds));
}

SyntacticTermPtr Parse::ParseLeftArrow() {
    auto location = c_.Location();
    // No operator level accepts the left arrow, so the left side ends just before it. A whole
    // expression is allowed there; this method does not check that it is a name.
    auto left = ParseEq0();
    c_.AssertNext();
    if (!Is(TC::LeftArrow)) throw MissedLeftArrowException(c_.Location());
    c_.AssertNext();
    auto right = ParseEq0();
    return Make<SyntacticLeftArrow>(std::move(location), std::move(left), std::move(right));
}

SyntacticTermPtr Parse::ParseIdx() {
    if (!Is(TC::LeftBracket)) throw Base::InvalidOperationException();
    auto location = c_.Location();
    c_.AssertNext();
    auto first = ParseEq0();
    c_.AssertNext();
    // One index is returned bare and several become a vector: "a[i]" holds i and "a[i, j]" holds
    // (i, j). Code that reads a Subscript has to handle both shapes.
    if (Is(TC::RightBracket)) return first;
    SyntacticTermList items;
    items.push_back(std::move(first));
    while (!Is(TC::RightBracket)) {
        if (!Is(TC::Comma) && !Is(TC::Semicolon)) throw MissedBracketException(c_.Location());
        c_.AssertNext();
        items.push_back(ParseEq0());
        c_.AssertNext();
    }
    return Make<SyntacticVector>(std::move(location), std::move(items));
}

std::string Parse::ParsePropertyName() {
    if (!Is(TC::RightArrow)) throw MissedRightArrowException(c_.Location());
    c_.AssertNext();
    // Just a Word is accepted after the arrow. A keyword that ParseEq10 would take as a name is
    // refused as a property name.
    if (!Is(TC::Word)) Invalid();
    return std::string(c_.Current().Text());
}

// --- Texts ----------------------------------------------------------------

std::string Parse::ParseString() {
    // Reads the current token and does not step; the text comes back as written, including the
    // quotes of a quoted word.
    if (!Is(TC::Word)) Invalid();
    return std::string(c_.Current().Text());
}

namespace {

// A word is a closed string when it begins with a double quote and its last
// character is a quote that closes a quoted section (not an escaped one).
bool IsClosedString(std::string_view s) {
    // A lone quote is refused by the size test; otherwise it would pass as both the opening and
    // the closing one.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    bool quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The character after a backslash is skipped, so an escaped quote does not close the
        // section. In "a\" the last quote is skipped this way, the loop runs out and the word
        // counts as open.
        if (quoted && s[i] == '\\') {
            if (++i == s.size()) return false;
            continue;
        }
        if (s[i] == '"') {
            // The closing quote must also be the last character. "a"b" ends inside a section that
            // the third quote opens and is refused, while "a""b" is two closed sections in a row
            // and is accepted.
            quoted = !quoted;
            if (!quoted && i + 1 == s.size()) return true;
        }
    }
    return false;
}

}  // namespace

// The escapes are read in one pass from left to right, so that "\\t" stays
// a backslash and a t.
std::string Parse::ParseQuotedString() {
    const std::string s = ParseString();
    // Has to come before the loop, which takes the first and last characters to be the enclosing
    // quotes without looking at them.
    if (!IsClosedString(s)) Invalid();
    std::string out;
    out.reserve(s.size());
    // Starts after the opening quote and stops before the closing one. For "a\tb" with its 6
    // characters, i goes through 1, 2 and 4, and the result is a, a tab and b.
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const char c = s[i];
        // The bound keeps the closing quote from being read as the escaped character.
        if (c == '\\' && i + 2 < s.size()) {
            const char n = s[i + 1];
            const char* resolved = nullptr;
            switch (n) {
                case '\\':
                    resolved = "\\";
                    break;
                case '"':
                    resolved = "\"";
                    break;
                case 't':
                    resolved = "\t";
                    break;
                case 'r':
                    resolved = "\r";
                    break;
                case 'n':
                    resolved = "\n";
                    break;
                default:
                    break;
            }
            // Both characters of a known escape are consumed, one here and one by the loop. For an
            // unknown one such as "\q" just the backslash is copied now and the q on the next
            // turn, so the text stays unchanged.
            if (resolved) {
                out += resolved;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string Parse::ParsePossiblyQuotedString() {
    std::string s = ParseString();
    // An unquoted word is used as it stands.
    if (s.empty() || s.front() != '"') return s;
    if (!IsClosedString(s)) Invalid();
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        // Unlike ParseQuotedString, this resolves nothing but the escaped quote. In a path such as
        // "C:\temp" the "\t" must stay a backslash and a t and not turn into a tab.
        if (s[i] == '\\' && i + 2 < s.size() && s[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// --- Block forms ----------------------------------------------------------

SyntacticTermPtr Parse::ParseAssignBlock() {
    // Handles two forms, told apart by the first word in the parentheses: "ref(r) <- value"
    // assigns to a reference, and "transact.Name <- value" to an attribute.
    auto location = c_.Location();
    ExpectNext(TC::LeftParanthesis, kLeftParenthesis);
    c_.AssertNext();
    // A copy is kept because the word is still needed for the node after the cursor has passed the
    // value.
    const std::string word = ParseString();
    if (word == "ref") {
        ExpectNext(TC::LeftParanthesis, kLeftParenthesis);
        c_.AssertNext();
        // The reference is a full expression in parentheses of its own, so the word "ref" works
        // here as part of the syntax and not as a function name.
        auto reference = ParseEq0();
        ExpectNext(TC::RightParanthesis, kRightParenthesis);
        c_.AssertNext();
        if (!Is(TC::LeftArrow)) throw MissedLeftArrowException(c_.Location());
        c_.AssertNext();
        auto value = ParseEq0();
        ExpectNext(TC::RightParanthesis, kRightParenthesis);
        return Make<SyntacticAssignReferenceComputationBlock>(
            std::move(location), std::move(reference), std::move(value));
    }
    if (!word.starts_with(kTransact)) Fail("Expected the transact attribute name");
    c_.AssertNext();
    if (!Is(TC::LeftArrow)) throw MissedLeftArrowException(c_.Location());
    c_.AssertNext();
    auto value = ParseEq0();
    ExpectNext(TC::RightParanthesis, kRightParenthesis);
    return Make<SyntacticAssignBlock>(std::move(location), word.substr(kTransact.size()),
                                      std::move(value));
}

SyntacticTermPtr Parse::ParseSelectBlock() {
    // Located at the block keyword, as in the other block forms, and not at the "if".
    auto location = c_.Location();
    ExpectNext(TC::LeftParanthesis, kLeftParenthesis);
    ExpectNext(TC::If, "Expected the if expression");
    c_.AssertNext();
    // The three parts are read at the level of "or", as in ParseIfThenElse, but here the whole
    // form must be enclosed in parentheses and gives a block node.
    auto condition = ParseEq01();
    c_.AssertNext();
    if (!Is(TC::Then)) throw MissedThenException(c_.Location());
    c_.AssertNext();
    auto thenBranch = ParseEq01();
    c_.AssertNext();
    if (!Is(TC::Else)) throw MissedElseException(c_.Location());
    c_.AssertNext();
    auto elseBranch = ParseEq01();
    ExpectNext(TC::RightParanthesis, kRightParenthesis);
    return Make<SyntacticSelectBlock>(std::move(location), std::move(condition),
                                      std::move(thenBranch), std::move(elseBranch));
}

SyntacticTermPtr Parse::ParsePreemptBlock() {
    // After the facility come up to three options in free order: "priorityMode" and "removalMode"
    // with a value, and "transfer(...) via transact.Name". Options that are left out reach the
    // node as null pointers or an empty attribute.
    auto location = c_.Location();
    ExpectNext(TC::LeftParanthesis, kLeftParenthesis);
    c_.AssertNext();
    auto facility = ParseEq0();
    c_.AssertNext();
    if (Is(TC::Comma)) {
        // A separator must be followed by an option, so a comma right before the closing
        // parenthesis is invalid. The same test follows each option below.
        c_.AssertNext();
        if (Is(TC::RightParanthesis)) Invalid();
    }
    SyntacticTermPtr priority, removal, transfer;
    std::optional<std::string> attribute;
    while (!Is(TC::RightParanthesis)) {
        if (!Is(TC::Word)) Invalid();
        const std::string_view word = c_.Current().Text();
        // The null tests allow each option once. A second "priorityMode" fails both tests, is not
        // "transfer" either, and ends in the last branch as an invalid token.
        if ((word == "priorityMode" && !priority) || (word == "removalMode" && !removal)) {
            // Decided before the value is parsed, as it selects which of the two pointers receives
            // the result.
            const bool isPriority = word == "priorityMode";
            c_.AssertNext();
            // Both the Equivalency and the Assignment token may join an option to its value.
            if (!Is(TC::Equivalency) && !Is(TC::Assignment))
                throw MissedEquivalencyException(c_.Location());
            c_.AssertNext();
            (isPriority ? priority : removal) = ParseEq0();
        } else if (word == "transfer" && !transfer) {
            ExpectNext(TC::LeftParanthesis, kTransferForm);
            c_.AssertNext();
            auto target = ParseEq0();
            ExpectNext(TC::RightParanthesis, kTransferForm);
            c_.AssertNext();
            if (!Is(TC::Word)) Invalid();
            // "via" is an ordinary Word for the tokens and is recognized by its text at this place
            // alone, so it remains usable as a name elsewhere.
            if (c_.Current().Text() != "via") Fail(kTransferForm);
            c_.AssertNext();
            if (!Is(TC::Word)) Invalid();
            const std::string_view name = c_.Current().Text();
            // The prefix alone is not enough: "transact." with nothing after it is refused, so the
            // attribute has at least one character.
            if (!name.starts_with(kTransact) || name.size() <= kTransact.size())
                Fail(kTransferForm);
            attribute = std::string(name.substr(kTransact.size()));
            // Stored after the attribute name has been accepted. The two are set together, so a
            // node has either both the transfer and the attribute or neither.
            transfer = std::move(target);
        } else {
            Invalid();
        }
        c_.AssertNext();
        if (Is(TC::Comma)) {
            c_.AssertNext();
            if (Is(TC::RightParanthesis)) Invalid();
        } else if (!Is(TC::RightParanthesis)) {
            Invalid();
        }
    }
    return Make<SyntacticPreemptBlock>(std::move(location), std::move(facility),
                                       std::move(priority), std::move(removal), std::move(transfer),
                                       std::move(attribute));
}

SyntacticTermPtr Parse::ParseAwaitBlock() {
    auto location = c_.Location();
    ExpectNext(TC::LeftParanthesis, kLeftParenthesis);
    c_.AssertNext();
    std::optional<std::string> attribute;
    // The first token alone decides. A word that begins with the prefix commits to the form with
    // an arrow, so the signal expression itself cannot start with such a word.
    if (Is(TC::Word) && c_.Current().Text().starts_with(kTransact)) {
        attribute = std::string(c_.Current().Text().substr(kTransact.size()));
        ExpectNext(TC::LeftArrow, "Expected the left arrow");
        c_.AssertNext();
    }
    auto signal = ParseEq0();
    ExpectNext(TC::RightParanthesis, kRightParenthesis);
    return Make<SyntacticAwaitBlock>(std::move(location), std::move(signal), std::move(attribute));
}

// Reads the chain and the transfer target in the same way for the three unlink forms. A counted
// block then requires ", count"; an uncounted one may have "if predicate" or end at once.
SyntacticTermPtr Parse::ParseUnlinkBlock(bool counted) {
    auto location = c_.Location();
    ExpectNext(TC::LeftParanthesis, kLeftParenthesis);
    c_.AssertNext();
    // ParseEq0 ends at the comma, since no operator takes it, so the chain needs no parentheses.
    auto chain = ParseEq0();
    ExpectNext(TC::Comma, "Expected the comma character");
    c_.AssertNext();
    if (!IsPlainWord("transfer")) Fail("Expected the transfer keyword");
    ExpectNext(TC::LeftParanthesis, kLeftParenthesis);
    c_.AssertNext();
    auto transfer = ParseEq0();
    ExpectNext(TC::RightParanthesis, kRightParenthesis);
    if (counted) {
        ExpectNext(TC::Comma, "Expected the comma character");
        c_.AssertNext();
        auto count = ParseEq0();
        ExpectNext(TC::RightParanthesis, kRightParenthesis);
        return Make<SyntacticUnlinkBlockN>(std::move(location), std::move(chain),
                                           std::move(transfer), std::move(count));
    }
    // The predicate follows the transfer directly, without the comma that a count needs. Here the
    // cursor steps by hand because two different tokens are acceptable.
    c_.AssertNext();
    if (Is(TC::If)) {
        c_.AssertNext();
        auto predicate = ParseEq0();
        ExpectNext(TC::RightParanthesis, kRightParenthesis);
        return Make<SyntacticUnlinkBlockByPredicate>(std::move(location), std::move(chain),
                                                     std::move(transfer), std::move(predicate));
    }
    if (!Is(TC::RightParanthesis)) Fail(kRightParenthesis);
    return Make<SyntacticUnlinkBlock>(std::move(location), std::move(chain), std::move(transfer));
}

// --- Attributes and external declarations ----------------------------------

AttributeList Parse::ParseOptionalAttributes() {
    AttributeList attributes;
    // ParseAttribute ends on the closing token of the attribute, so one step leads to the next
    // attribute or to the declaration. On return the cursor is on the first token that does not
    // open an attribute.
    while (Is(TC::BeginAttribute)) {
        attributes.push_back(ParseAttribute());
        c_.AssertNext();
    }
    return attributes;
}

std::unique_ptr<SyntacticAttribute> Parse::ParseAttribute() {
    // Used just for the error on an unknown word, which is placed at the opening token while
    // quoting the word. The three methods below take their own location at the word.
    auto location = c_.Location();
    c_.AssertNext();
    if (IsPlainWord("graph")) return ParseGraphAttribute();
    if (IsPlainWord("assembly")) return ParseAssemblyAttribute();
    if (IsPlainWord("class")) return ParseClassAttribute();
    throw InvalidTokenException(std::move(location), c_.Current());
}

// The graph attribute is skipped up to the "]" that balances the brackets
// after its word; no declaration accepts it.
std::unique_ptr<SyntacticAttribute> Parse::ParseGraphAttribute() {
    auto location = c_.Location();
    // Begins at 1 for the bracket that opened the attribute. With one inner pair the depth goes 1,
    // 2, 1, 0 and the loop stops at the second "]".
    std::int64_t depth = 1;
    for (;;) {
        c_.AssertNext();
        if (Is(TC::LeftBracket)) {
            ++depth;
        } else if (Is(TC::RightBracket) && --depth == 0) {
            break;
        }
    }
    return std::make_unique<SyntacticGraphAttribute>(std::move(location));
}

std::unique_ptr<SyntacticAttribute> Parse::ParseAssemblyAttribute() {
    auto location = c_.Location();
    // Errors quote the token found but are placed at the word "assembly". The lambda refers to
    // location, so location may be moved into the node only after the last expect.
    const auto expect = [&](TC code) {
        c_.AssertNext();
        if (!Is(code)) throw InvalidTokenException(location, c_.Current());
    };
    expect(TC::LeftParanthesis);
    c_.AssertNext();
    // The value may be quoted, with backslashes kept, or a bare word.
    std::string value = ParsePossiblyQuotedString();
    expect(TC::RightParanthesis);
    expect(TC::EndAttribute);
    return std::make_unique<SyntacticAssemblyAttribute>(std::move(location), std::move(value));
}

std::unique_ptr<SyntacticAttribute> Parse::ParseClassAttribute() {
    auto location = c_.Location();
    const auto expect = [&](TC code) {
        c_.AssertNext();
        if (!Is(code)) throw InvalidTokenException(location, c_.Current());
    };
    expect(TC::LeftParanthesis);
    c_.AssertNext();
    // Taken exactly as written. Quotes would not be removed here, in contrast to the assembly
    // attribute.
    std::string value = ParseString();
    expect(TC::RightParanthesis);
    expect(TC::EndAttribute);
    return std::make_unique<SyntacticClassAttribute>(std::move(location), std::move(value));
}

SyntacticTermPtr Parse::ParseExternDeclaration(AttributeList attributes) {
    c_.AssertNext();
    if (!Is(TC::Module) && !Is(TC::Function)) Fail("Expected either the module of fun keyword");
    // Remembered now because the cursor moves on; it later decides between a single result and a
    // braced list of outputs.
    const bool isFunction = Is(TC::Function);
    auto location = c_.Location();
    // The attribute checks run while the cursor is still on the module or function keyword, so
    // their messages point there and not at the attribute.
    if (attributes.empty()) Fail("Expected the extern module attributes");
    std::vector<std::unique_ptr<SyntacticAssemblyAttribute>> assemblies;
    std::unique_ptr<SyntacticClassAttribute> classAttribute;
    for (auto& attribute : attributes) {
        switch (attribute->Kind()) {
            case SyntacticTermKind::AssemblyAttribute:
                // Ownership passes from the general pointer to the typed one. The cast relies on
                // Kind naming the real class of the node, and the entry left in attributes is null
                // afterwards.
                assemblies.emplace_back(
                    static_cast<SyntacticAssemblyAttribute*>(attribute.release()));
                break;
            case SyntacticTermKind::ClassAttribute:
                // Assemblies may be given several times and keep their order, but there must be
                // exactly one class: a second is refused here, none at all after the loop.
                if (classAttribute) Fail("The duplicate class attribute");
                classAttribute.reset(static_cast<SyntacticClassAttribute*>(attribute.release()));
                break;
            default:
                // A graph attribute ends up here, since it parses but has no case of its own.
                Fail("Unknow attribute " + attribute->Name());
        }
    }
    if (assemblies.empty()) Fail("Required at least one assembly attribute");
    if (!classAttribute) Fail("Required the class attribute");

    std::optional<std::string> name;
    c_.AssertNext();
    // The name is optional. Without one, the left parenthesis follows the keyword directly and
    // name stays empty.
    if (Is(TC::Word)) {
        name = std::string(c_.Current().Text());
        c_.AssertNext();
    }
    if (!Is(TC::LeftParanthesis)) Fail("Expected the left paranthesis");
    std::vector<std::unique_ptr<SyntacticParameter>> input;
    c_.AssertNext();
    // An empty list is allowed. The loop tests for the closing parenthesis again after each comma.
    while (!Is(TC::RightParanthesis)) {
        input.push_back(ParseParameter(false));
        c_.AssertNext();
        if (Is(TC::Comma)) {
            c_.AssertNext();
        } else if (!Is(TC::RightParanthesis)) {
            Fail("Expected the input parameter list");
        }
    }
    std::vector<std::unique_ptr<SyntacticParameter>> output;
    if (isFunction) {
        // A function declares one result after a colon, so its output list has exactly one entry.
        output.push_back(ParseResultParameter());
    } else {
        ExpectNext(TC::LeftBrace, "Expected the left brace");
        c_.AssertNext();
        // Outputs stand in braces and are separated by semicolons, unlike the comma-separated
        // inputs. The list may be empty.
        while (!Is(TC::RightBrace)) {
            output.push_back(ParseParameter(true));
            c_.AssertNext();
            if (Is(TC::Semicolon)) {
                c_.AssertNext();
            } else if (!Is(TC::RightBrace)) {
                Fail("Expected the output parameter list");
            }
        }
    }
    return Make<SyntacticExternModule>(std::move(location), std::move(name), std::move(assemblies),
                                       std::move(classAttribute), std::move(input),
                                       std::move(output), isFunction);
}

std::unique_ptr<SyntacticParameter> Parse::ParseParameter(bool output) {
    if (!Is(TC::Word)) Fail("Expected the parameter name");
    auto location = c_.Location();
    std::string name(c_.Current().Text());
    ExpectNext(TC::Colon, "Expected the parameter type specifier");
    c_.AssertNext();
    auto type = ParseParameterType(output);
    return std::make_unique<SyntacticParameter>(std::move(location), std::move(name),
                                                std::move(type));
}

std::unique_ptr<SyntacticParameter> Parse::ParseResultParameter() {
    ExpectNext(TC::Colon, "Expected the parameter type specifier");
    // A result has no name token to point at, so the colon serves as its location and "Result" as
    // its name.
    auto location = c_.Location();
    c_.AssertNext();
    auto type = ParseParameterType(true);
    return std::make_unique<SyntacticParameter>(std::move(location), "Result", std::move(type));
}

Type::Ptr Parse::ParseParameterType(bool output) {
    auto element = ParseElementType(output);
    if (output) {
        // The type of a function's result may be the last token of the equation, so running out of
        // tokens is fine for an output. After an input type at least the closing parenthesis is
        // due, hence the asserting step above.
        if (!c_.MoveNext()) return element;
    } else {
        c_.AssertNext();
    }
    if (Is(TC::LeftBracket)) return ParseArrayType(std::move(element), output);
    // The token after the type is a separator or a closing token that the caller steps onto and
    // checks itself.
    c_.PushBack();
    return element;
}

Type::Ptr Parse::ParseElementType(bool output) {
    if (!Is(TC::Word)) Fail("Expected the parameter type");
    // Copied so that the word stays at hand for the later comparisons and messages.
    const std::string word(c_.Current().Text());
    static constexpr std::pair<std::string_view, TypeCase> kSimple[] = {
        {"unit", TypeCase::Unit},
        {"int", TypeCase::Integer},
        {"float", TypeCase::Double},
        {"string", TypeCase::String},
        {"Block", TypeCase::DictionaryBlockChain},
        {"Stream", TypeCase::DictionaryStream},
        {"Signal", TypeCase::DictionarySignal},
    };
    for (const auto& [text, c] : kSimple)
        if (word == text) return Type::Plain(c);
    static constexpr std::pair<std::string_view, TypeCase> kResources[] = {
        {"Queue", TypeCase::Queue},
        {"Facility", TypeCase::DictionaryFacility},
        {"Storage", TypeCase::Storage},
        {"MatchChain", TypeCase::MatchChain},
        {"LinkChain", TypeCase::DictionaryLinkChain},
    };
    for (const auto& [text, c] : kResources) {
        if (word != text) continue;
        // Resources can be passed into a module but not returned. The test is made after the name
        // has matched, so the message speaks of an unsupported type and not of an unknown one.
        if (output) Fail("Unsupported output parameter type: " + word);
        return Type::Plain(c);
    }
    if (word == "SamplingStats") return ParseStatisticsType(false, false);
    if (word == "TimingStats") return ParseStatisticsType(true, false);
    if (word == "Dynamics") {
        constexpr std::string_view kBrackets =
            "Expected the Dynamics parameter type in angle brackets";
        ExpectNext(TC::Less, kBrackets);
        c_.AssertNext();
        // Stays null when the word is none of the three simple types, which sends control on to
        // the statistics.
        const TypeCase* simple = nullptr;
        static constexpr TypeCase kInt = TypeCase::IntegerDynamics,
                                  kFloat = TypeCase::DoubleDynamics,
                                  kString = TypeCase::StringDynamics;
        if (IsPlainWord("int")) simple = &kInt;
        if (IsPlainWord("float")) simple = &kFloat;
        if (IsPlainWord("string")) simple = &kString;
        if (simple) {
            ExpectNext(TC::Greater, kBrackets);
            return Type::Plain(*simple);
        }
        if (IsPlainWord("SamplingStats") || IsPlainWord("TimingStats")) {
            // The argument is evaluated before the call moves the cursor, so it still sees the
            // statistics word. The nested form also reads the bracket that closes Dynamics, so no
            // further ">" is expected here.
            const auto stats = ParseStatisticsType(IsPlainWord("TimingStats"), true);
            switch (stats->Tag()) {
                case TypeCase::IntegerSamplingStats:
                    return Type::Plain(TypeCase::IntegerSamplingStatsDynamics);
                case TypeCase::DoubleSamplingStats:
                    return Type::Plain(TypeCase::DoubleSamplingStatsDynamics);
                case TypeCase::IntegerTimingStats:
                    return Type::Plain(TypeCase::IntegerTimingStatsDynamics);
                // ParseStatisticsType returns one of four cases, so what remains is
                // DoubleTimingStats: "Dynamics<TimingStats<float>>" ends up here.
                default:
                    return Type::Plain(TypeCase::DoubleTimingStatsDynamics);
            }
        }
        Fail(output ? "Unknown the Dynamics parameter type (expected either int or float)"
                    : "Unknown the Dynamics parameter type (expected either int, or float, or "
                      "string, or SamplingStats, or TimingStats)");
    }
    if (word == "Ref") {
        if (output) Fail("Unsupported output parameter type: " + word);
        constexpr std::string_view kBrackets = "Expected the Ref parameter type in angle brackets";
        ExpectNext(TC::Less, kBrackets);
        c_.AssertNext();
        if (IsPlainWord("int") || IsPlainWord("float")) {
            // Chosen before the step to the closing bracket. After that step the current token is
            // ">", and "int" would be taken for Double.
            const auto value =
                Type::Plain(IsPlainWord("int") ? TypeCase::Integer : TypeCase::Double);
            ExpectNext(TC::Greater, kBrackets);
            return Type::NewReferenceComputation(value);
        }
        if (IsPlainWord("SamplingStats") || IsPlainWord("TimingStats"))
            return Type::NewReferenceComputation(
                ParseStatisticsType(IsPlainWord("TimingStats"), true));
        Fail(
            "Unknown the Ref parameter type (expected either int, or float, or SamplingStats, or "
            "TimingStats)");
    }
    Fail("Unknown parameter type");
}

// At "SamplingStats" or "TimingStats"; nested in Dynamics<...> or Ref<...>
// it closes both levels with one ">>".
Type::Ptr Parse::ParseStatisticsType(bool timing, bool nested) {
    ExpectNext(TC::Less, timing ? "Expected the TimgingStats parameter type in angle brackets"
                                : "Expected the SamplingStats parameter type in angle brackets");
    c_.AssertNext();
    TypeCase result;
    if (IsPlainWord("int")) {
        result = timing ? TypeCase::IntegerTimingStats : TypeCase::IntegerSamplingStats;
    } else if (IsPlainWord("float")) {
        result = timing ? TypeCase::DoubleTimingStats : TypeCase::DoubleSamplingStats;
    } else {
        Fail(timing ? "Unknown the TimingStats parameter type (expected either int or float)"
                    : "Unknown the SamplingStats parameter type (expected either int or float)");
    }
    if (nested) {
        // Two separate Greater tokens do not match here; the brackets have to arrive as one
        // GreaterGreater token.
        ExpectNext(TC::GreaterGreater, "Expected two enclosing angle brackets");
    } else {
        ExpectNext(TC::Greater,
                   timing ? "Expected the TimingStats parameter type in angle brackets"
                          : "Expected the SamplingStats parameter type in angle brackets");
    }
    return Type::Plain(result);
}

Type::Ptr Parse::ParseArrayType(Type::Ptr element, bool output) {
    // Kept for the error on "[]", which is placed at the opening bracket although the cursor has
    // moved on.
    auto bracket = c_.Location();
    c_.AssertNext();
    if (Is(TC::RightBracket))
        throw SyntacticException(std::move(bracket), "The array must have at least one dimension");
    std::int32_t rank = 0;
    std::vector<std::int32_t> starts;
    // The first token is not "]", so the loop runs at least once. That gives a rank of 1 or more
    // and a non-empty starts, as the two array constructors assert.
    while (!Is(TC::RightBracket)) {
        // An output dimension names its first index, an input dimension does not: "[0.., 1..]"
        // gives the starts 0 and 1, while "[.., ..]" just counts to rank 2.
        if (output) {
            starts.push_back(ParseInteger());
            c_.AssertNext();
        }
        if (!Is(TC::Range)) Fail("Expected the '..' characters");
        ++rank;
        c_.AssertNext();
        if (Is(TC::Comma)) {
            c_.AssertNext();
        } else if (!Is(TC::RightBracket)) {
            Fail("Expected the ',' character");
        }
    }
    // The rank is not passed on for an output, as NewOutputArray takes it from the number of
    // starts.
    if (output) return Type::NewOutputArray(std::move(element), std::move(starts));
    return Type::NewInputArray(std::move(element), rank);
}

std::int32_t Parse::ParseInteger() {
    // Leaves the cursor on the number, so ParseArrayType has to step to the ".." itself.
    if (!Is(TC::Integer)) throw NumberFormatException(c_.Location(), "Expected an integer");
    return c_.Current().IntegerValue();
}

}  // namespace

SyntacticTermPtr SyntacticParser::ParseExpression(std::shared_ptr<const std::string> text,
                                                  std::span<const SyntacticToken> tokens) const {
    SyntacticTokenizer cursor(std::move(text), tokens);
    // The cursor begins before the first token, and this step puts it where ParseExpr expects it.
    // Without a token there is no tree and the result is null, which callers must tell apart from
    // an error, as that is thrown.
    if (!cursor.MoveNext()) return nullptr;
    Parse parse(cursor);
    return parse.ParseExpr();
}

SyntacticTermPtr SyntacticParser::ParseExpression(std::string text) const {
    // The text is put into shared ownership before it is split, so tokens, cursor and locations
    // can refer to one string instead of copies.
    auto shared = std::make_shared<const std::string>(std::move(text));
    const auto tokens = Tokens::SyntacticTokenEnumerator::ReadAll(shared);
    // The tokens are passed as a span over a local, which lasts until the call returns. The tree
    // does not depend on them, since the nodes receive copies of the names, texts and numbers.
    return ParseExpression(shared, tokens);
}

}  // namespace Corvanta::Lang::Syntacsis
