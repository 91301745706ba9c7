/*
 * Maps the text of words and delimiters to token codes and formats tokens as readable text. Two
 * tables are sorted at compile time, and both GetCode functions search them through one binary
 * search, differing only in the table and the fallback code. ToString() works from the kind and
 * value already stored in the token and does not use the tables.
 */
#include "lang/syntax/SyntacticToken.h"

#include <algorithm>
#include <array>
#include <utility>

#include "basis/base/CultureInfo.h"
#include "basis/base/NumberFormatInfo.h"
#include "basis/base/NumberText.h"

namespace Corvanta::Lang::Syntacsis::Tokens {

namespace {

using Entry = std::pair<std::string_view, SyntacticTokenCode>;

// Sorts its own copy and returns it, so the tables below can be written grouped by meaning. The
// order is by character code, which puts "Block.assign" before "and".
template <std::size_t N>
constexpr std::array<Entry, N> Sorted(std::array<Entry, N> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.first < b.first; });
    return entries;
}

// Needs a table sorted by the same comparison. The search stops at the first entry not less than
// the text, which need not be a match: "iff" lands on "inflow", so the text is compared again. The
// end test comes first, because a text beyond the last entry has nothing to compare.
template <std::size_t N>
SyntacticTokenCode Find(const std::array<Entry, N>& table, std::string_view text,
                        SyntacticTokenCode otherwise) noexcept {
    auto it = std::lower_bound(table.begin(), table.end(), text,
                               [](const Entry& e, std::string_view t) { return e.first < t; });
    return it != table.end() && it->first == text ? it->second : otherwise;
}

using C = SyntacticTokenCode;

// The size must grow with the list: too small does not compile, too large pads the table with
// blank entries.
constexpr auto kKeywords = Sorted(std::array<Entry, 32>{{
    {"or", C::Or},
    {"and", C::And},
    {"not", C::Not},
    {"if", C::If},
    {"then", C::Then},
    {"else", C::Else},
    {"do!", C::DoAction},
    {"fun", C::Function},
    {"extern", C::Extern},
    {"module", C::Module},
    {"reservoir", C::Reservoir},
    {"conveyor", C::Conveyor},
    {"queue", C::Queue},
    {"oven", C::Oven},
    {"inflow", C::Inflow},
    {"outflow", C::Outflow},
    {"overflow", C::Overflow},
    {"leakflow", C::LeakageFlow},
    // The name registry and the model text spell it "unknownflow"; the
    // other spelling is read too, as older texts may hold it.
    {"unknownflow", C::UnknownFlow},
    {"unknownFlow", C::UnknownFlow},
    {"of", C::Of},
    {"from", C::From},
    {"experiment", C::Experiment},
    {"series", C::Series},
    {"seriesX", C::SeriesX},
    {"seriesY", C::SeriesY},
    {"Block.assign", C::AssignBlock},
    {"Block.select", C::SelectBlock},
    {"Block.preempt", C::PreemptBlock},
    {"Block.await", C::AwaitBlock},
    {"Block.unlink", C::UnlinkBlock},
    {"Block.unlinkN", C::UnlinkBlockN},
}});

// Some entries begin with others, as ">", ">>" and ">>>" do. Only whole texts are matched here, so
// the caller decides where a delimiter ends.
constexpr auto kDelimeters = Sorted(std::array<Entry, 31>{{
    {"(", C::LeftParanthesis},
    {")", C::RightParanthesis},
    {"[", C::LeftBracket},
    {"]", C::RightBracket},
    {"{", C::LeftBrace},
    {"}", C::RightBrace},
    {"+", C::Plus},
    {"-", C::Minus},
    {"*", C::Star},
    {"/", C::Slash},
    {"^", C::Power},
    {":+:", C::PlusPipe},
    {"<", C::Less},
    {">", C::Greater},
    {":=", C::Assignment},
    {"=", C::Equivalency},
    {"==", C::Equality},
    {"!=", C::Inequality},
    {"<=", C::LessOrEqual},
    {">=", C::GreaterOrEqual},
    {",", C::Comma},
    {";", C::Semicolon},
    {":", C::Colon},
    {"|", C::VerticalLine},
    {"..", C::Range},
    {"->", C::RightArrow},
    {"<-", C::LeftArrow},
    {">>>", C::ComposeBlock},
    {"[<", C::BeginAttribute},
    {">]", C::EndAttribute},
    {">>", C::GreaterGreater},
}});

}  // namespace

// The text must be the whole word, including the dot in "Block.assign" and the mark in "do!".
SyntacticTokenCode SyntacticWord::GetCode(std::string_view text) noexcept {
    return Find(kKeywords, text, C::Word);
}

SyntacticTokenCode SyntacticDelimeter::GetCode(std::string_view text) noexcept {
    return Find(kDelimeters, text, C::None);
}

// Numbers print their stored value and not their text, so an integer token whose text overflowed
// shows as "(Integer: 0)". Doubles follow the current culture, so their output can vary between
// settings.
std::string SyntacticToken::ToString() const {
    switch (kind_) {
        case SyntacticTokenKind::Spacer:
            return "Spacer";
        case SyntacticTokenKind::Integer:
            return "(Integer: " + Base::FormatInt(integer_) + ")";
        case SyntacticTokenKind::Double:
            return "(Double: " + Base::FormatDouble(double_, *Base::CultureInfo::CurrentCulture()) +
                   ")";
        case SyntacticTokenKind::Word:
            return "(Word: " + std::string(Text()) + ")";
        case SyntacticTokenKind::Delimeter:
            break;
    }
    return "(Delimeter: '" + std::string(Text()) + "')";
}

}  // namespace Corvanta::Lang::Syntacsis::Tokens
