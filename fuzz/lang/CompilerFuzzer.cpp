// Compile and resolve any equation.  A text may be refused by the parser or
// the compiler with a located error, and resolution may report a construct
// that does not fit; what must never happen is a crash, a failed internal
// assertion or an exception that is not one of the language's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "basis/base/Errors.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"
#include "lang/syntax/SyntacticException.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/terms/SyntacticCompiler.h"

using namespace Corvanta;
using namespace Corvanta::Lang;

namespace {

Computations::CompUnit& Counted(Computations::SimpleSpace& space, const char* name) {
    Computations::CompUnit* u = space.Units().Allocate(name);
    u->SetCounter(1);
    return *u;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Terms::CompTermPtr term;
    try {
        auto tree = Syntacsis::SyntacticParser().ParseExpression(text);
        if (!tree) return 0;
        term = Terms::SyntacticCompiler().CompileExpr(*tree);
    } catch (const Syntacsis::SyntacticException&) {
        return 0;
    }
    if (!term) std::abort();
    (void)term->ToString();

    Computations::CompSystem system(std::make_shared<Exprs::ExprFactory>());
    Computations::CompSystems::Initialize(system);
    Computations::SimpleSpace& root = system.RootDomain().Space();
    // Names an equation commonly reads, so that resolution gets past them.
    for (const char* name : {"a", "b", "x", "q", "f", "s"})
        Counted(root, name).SetRawExpr(
            Exprs::CompExpr::New<Exprs::TermExpr>(nullptr, Terms::SyntacticCompiler().CompileExpr(
                *Syntacsis::SyntacticParser().ParseExpression("1"))));
    try {
        Counted(root, "y").SetRawExpr(Exprs::CompExpr::New<Exprs::TermExpr>(nullptr, term));
    } catch (const Base::AssertionException&) {
        std::abort();
    } catch (const Base::Exception&) {
        // A refusal of the language: an invalid term, expression or unit.
    }
    return 0;
}
