#pragma once
// The glue between the XML classes and libxml2.  Internal to this layer:
// readers and writers use it around every call into the library so that
// the library's complaints reach the object that made the call, and never
// the process's error stream or another thread's reader.
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <string>

#include "basis/base/Errors.h"

namespace Corvanta::Xml::Detail {

#if LIBXML_VERSION >= 21200
using XmlErrorArg = const xmlError*;
#else
using XmlErrorArg = xmlErrorPtr;
#endif

// "Invalid input data" (the XML error text) with the cause on the line
// after it: the document's nesting, a declaration, the parser's own words.
inline Base::XmlException Refusal(const std::string& cause) {
    return Base::XmlException(Base::XmlException().what() + std::string("\r\n") + cause);
}

// Initialises libxml2 once per process and installs the entity loader that
// refuses every external resource asked for while one of our calls runs.
void EnsureLibrary();

// Collects the errors that libxml2 reports during the calls of one object.
struct ErrorSink {
    bool failed = false;
    // The input line of the first error, 0 when libxml2 gave none.
    int line = 0;
    // libxml2's description of the first error, on one line.
    std::string message;
};

// libxml2's structured error handler; its context is an ErrorSink.  Errors
// and fatal errors mark the sink, warnings do not.
void CollectError(void* sink, XmlErrorArg error);

// While alive, every error libxml2 raises on this thread goes to the sink
// (the library's error handlers are per thread), and external entities are
// refused.  The previous handlers come back on destruction.
class CallScope {
public:
    explicit CallScope(ErrorSink& sink);
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    xmlStructuredErrorFunc savedStructured_;
    void* savedStructuredContext_;
    xmlGenericErrorFunc savedGeneric_;
    void* savedGenericContext_;
};

}  // namespace Corvanta::Xml::Detail
