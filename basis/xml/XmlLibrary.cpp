#include "basis/xml/XmlLibrary.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <mutex>

namespace Corvanta::Xml::Detail {

namespace {

// Depth of our calls into libxml2 on this thread.
thread_local int tCallDepth = 0;

xmlExternalEntityLoader gPreviousLoader = nullptr;

// The system's documents are self-contained: nothing a document names (a
// DTD, an external entity, an XInclude target) is ever fetched, neither
// from disk nor from the network.  Code outside this layer keeps the
// loader that was there before.
xmlParserInputPtr RefusingLoader(const char* url, const char* id, xmlParserCtxtPtr context) {
    if (tCallDepth > 0) return nullptr;
    return gPreviousLoader != nullptr ? gPreviousLoader(url, id, context) : nullptr;
}

void IgnoreGenericError(void*, const char*, ...) {}

}  // namespace

void EnsureLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        gPreviousLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(RefusingLoader);
    });
}

void CollectError(void* sink, XmlErrorArg error) {
    if (sink == nullptr || error == nullptr) return;
    if (error->level < XML_ERR_ERROR) return;
    auto* errors = static_cast<ErrorSink*>(sink);
    if (!errors->failed) {
        errors->line = error->line;
        // libxml2's texts end with a line break and some hold more lines
        // (the bytes of bad UTF-8): one line, without trailing blanks.
        std::string text = error->message != nullptr ? error->message : "";
        for (char& c : text)
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        while (!text.empty() && text.back() == ' ') text.pop_back();
        errors->message = std::move(text);
    }
    errors->failed = true;
}

CallScope::CallScope(ErrorSink& sink)
    : savedStructured_(xmlStructuredError),
      savedStructuredContext_(xmlStructuredErrorContext),
      savedGeneric_(xmlGenericError),
      savedGenericContext_(xmlGenericErrorContext) {
    xmlSetStructuredErrorFunc(&sink, CollectError);
    xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
    ++tCallDepth;
}

CallScope::~CallScope() {
    --tCallDepth;
    xmlSetGenericErrorFunc(savedGenericContext_, savedGeneric_);
    xmlSetStructuredErrorFunc(savedStructuredContext_, savedStructured_);
}

}  // namespace Corvanta::Xml::Detail
