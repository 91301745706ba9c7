/*
 * Builds the shared lexemes and finds the pad's ones by text. Each group lives in a function-local
 * static, filled on first use and kept until the program ends, so the returned references stay
 * valid. Simple and isolated lexemes are made read-only at once, while a construct goes through
 * BuiltIn and then Complete, which swaps its help key for the help itself.
 */
#include "controls/editors/Lexemes.h"

#include <map>
#include <string>

#include "basis/base/Errors.h"

namespace Corvanta::Editors {

namespace {

using LexemeMap = std::map<std::string, LexemePtr, std::less<>>;

// The map's transparent comparison lets a string_view be looked up without building a std::string.
// The result refers into the map, so callers must pass one that outlives it, as the two static
// maps do.
const LexemePtr& Find(const LexemeMap& map, std::string_view text, const char* kind) {
    auto it = map.find(text);
    if (it == map.end())
        throw Base::KeyNotFoundException("There is no " + std::string(kind) + " lexeme \"" +
                                         std::string(text) + "\".");
    return it->second;
}

const LexemeMap& SimpleMap() {
    static const LexemeMap map = [] {
        LexemeMap m;
        for (std::string_view t : {"(", ")", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                   ",", ".", " ", "^", "*", "/", "+", "-"})
            m.emplace(std::string(t), Lexemes::SimpleText(t));
        return m;
    }();
    return map;
}

// Kept apart from the simple map, so asking Simple for "and" or Isolated for "+" throws.
const LexemeMap& IsolatedMap() {
    static const LexemeMap map = [] {
        LexemeMap m;
        for (std::string_view t : {"not", "and", "or", "==", "!=", "<", "<=", ">", ">="})
            m.emplace(std::string(t), Lexemes::IsolatedText(t));
        return m;
    }();
    return map;
}

}  // namespace

const std::vector<LexemePtr>& Lexemes::Constructs() {
    static const std::vector<LexemePtr> constructs = [] {
        std::vector<LexemePtr> v;
        v.reserve(ConstructRows().size());
        for (const LexemeRow& row : ConstructRows()) {
            // The order of the rows is the order of the result, so an index into one serves for
            // the other.
            v.push_back(BuiltIn(row.Text, row.Insertion, row.HelpKey, row.Caret));
            Complete(*v.back(), Texts());
        }
        return v;
    }();
    return constructs;
}

const LexemePtr& Lexemes::Simple(std::string_view text) { return Find(SimpleMap(), text, "simple"); }

const LexemePtr& Lexemes::Isolated(std::string_view text) {
    return Find(IsolatedMap(), text, "isolated");
}

LexemePtr Lexemes::SimpleText(std::string_view text) {
    auto l = std::make_shared<Lexeme>(std::string(text), std::string(text), std::string(text));
    l->MakeReadOnly();
    return l;
}

LexemePtr Lexemes::IsolatedText(std::string_view text) {
    // The -1 puts the caret after the insertion and true marks the lexeme as isolated; SimpleText
    // leaves both at their defaults.
    auto l = std::make_shared<Lexeme>(std::string(text), std::string(text), std::string(text), -1,
                                      true);
    l->MakeReadOnly();
    return l;
}

// The result is still writable and its description is only a key, so it has to pass through
// Complete before it is shared.
LexemePtr Lexemes::BuiltIn(std::string_view text, std::string_view insertionText,
                           std::string_view helpKey, int selectionStart) {
    return std::make_shared<Lexeme>(std::string(text), std::string(insertionText),
                                    std::string(helpKey), selectionStart, true);
}

void Lexemes::Complete(Lexeme& lexeme, const Base::StringTable& table) {
    // The description holds the help key until now.
    lexeme.SetHelp(table, lexeme.Description());
    lexeme.MakeReadOnly();
}

}  // namespace Corvanta::Editors
