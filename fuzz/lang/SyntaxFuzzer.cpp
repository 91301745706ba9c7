// Tokenise and parse any bytes.  The tokens must give the text back, every
// refusal must be a syntax error with a location inside the text, and a
// tree must print; anything else is a crash for the fuzzer to report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "basis/names/TextUnits.h"
#include "lang/syntax/SyntacticException.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/syntax/SyntacticTokenEnumerator.h"

using namespace Corvanta::Lang::Syntacsis;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    const auto tokens = Tokens::SyntacticTokenEnumerator::ReadAll(text);
    if (Tokens::SyntacticTokenConvert::ToString(tokens) != *text) std::abort();
    const auto units = static_cast<std::int32_t>(Corvanta::Names::ToUtf16(*text).size());
    try {
        const auto tree = SyntacticParser().ParseExpression(text, tokens);
        if (tree) {
            if (tree->Depth() > SyntacticParser::MaxDepth) std::abort();
            const std::string printed = tree->ToString();
            const std::string inner = tree->ToInnerString();
            if (printed.empty() && inner.empty() && size > 0 && tree->Depth() > 1) std::abort();
        }
    } catch (const SyntacticException& e) {
        const auto& l = e.Location();
        if (l.Offset() < 0 || l.Offset() > units || l.Line() < 1 || l.Column() < 1 ||
            l.Index() < 0 || l.Index() > static_cast<std::int32_t>(tokens.size()))
            std::abort();
    }
    return 0;
}
