#pragma once
// Small helpers of the syntax tests: tokenise, parse, and catch the error of
// a text with its message and location.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "lang/syntax/SyntacticException.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/syntax/SyntacticTokenEnumerator.h"

namespace Corvanta::Lang::Syntacsis::Testing {

inline std::vector<Tokens::SyntacticToken> Tokenize(const std::string& text) {
    return Tokens::SyntacticTokenEnumerator::ReadAll(std::make_shared<const std::string>(text));
}

inline Terms::SyntacticTermPtr ParseText(const std::string& text) {
    return SyntacticParser().ParseExpression(text);
}

inline std::string Print(const std::string& text) {
    auto tree = ParseText(text);
    return tree ? tree->ToString() : std::string("<none>");
}

// Parses the text and checks the class, message and location of the syntax
// error it raises (a location field of -1 is not checked).
template <class E = SyntacticException>
::testing::AssertionResult RaisesAt(const std::string& text, const std::string& message,
                                    int offset = -1, int line = -1, int column = -1,
                                    int index = -1) {
    try {
        ParseText(text);
    } catch (const SyntacticException& e) {
        if constexpr (!std::is_same_v<E, SyntacticException>) {
            if (dynamic_cast<const E*>(&e) == nullptr)
                return ::testing::AssertionFailure() << "other class: " << e.what();
        }
        const auto& l = e.Location();
        if (e.what() != message)
            return ::testing::AssertionFailure() << "message \"" << e.what() << "\"";
        if ((offset >= 0 && l.Offset() != offset) || (line >= 0 && l.Line() != line) ||
            (column >= 0 && l.Column() != column) || (index >= 0 && l.Index() != index))
            return ::testing::AssertionFailure() << "at " << l.Offset() << "/" << l.Line() << "/"
                                                 << l.Column() << "/" << l.Index();
        return ::testing::AssertionSuccess();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "not a syntax error: " << e.what();
    }
    return ::testing::AssertionFailure() << "no error, tree " << Print(text);
}

}  // namespace Corvanta::Lang::Syntacsis::Testing
