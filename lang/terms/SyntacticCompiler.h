#pragma once
// The compiler from an equation's syntax tree to its term.  It maps every
// construct to its term class, checks the number and the literal form of
// the arguments of the built-in functions, refuses keywords where they
// cannot stand, and hands every user name to CompileName, which the model
// variable graph overrides.  It keeps no state: one instance serves any
// number of equations, from any thread.  Operands are compiled one per
// statement in the language's order, so the first error is the one the
// language reports; the first error ends the compilation
// (CompilationException at the node the message names).
#include <cstdint>
#include <vector>

#include "lang/syntax/SyntacticTerm.h"
#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

namespace Syn = Syntacsis::Terms;

class SyntacticCompiler {
public:
    virtual ~SyntacticCompiler() = default;

    CompTermPtr CompileExpr(const Syn::SyntacticTerm& node) const;
    // The term of a user name; the base gives a VariableTerm without path.
    virtual CompTermPtr CompileName(const Syn::SyntacticName& name, bool implicit) const;

    CompTermPtr CompileArg(const Syn::SyntacticTerm& argument) const;
    CompTermList CompileArgs(const Syn::SyntacticTerm& argument) const;
    CompTermPtr CompileLambda(CompTermPtr head, const Syn::SyntacticTerm& argument) const;

    static std::vector<const Syn::SyntacticTerm*> ExpectVector(const Syn::SyntacticTerm& argument);
    static std::vector<const Syn::SyntacticTerm*> ExpectVector(const Syn::SyntacticTerm& argument,
                                                               std::size_t count);
    // The value of a numeric literal; the error carries `at`'s location.
    static std::int32_t ExpectInteger(const Syn::SyntacticTerm& node, const Syn::SyntacticTerm& at);
    static std::int32_t ExpectPositiveInteger(const Syn::SyntacticTerm& node,
                                              const Syn::SyntacticTerm& at);
    static double ExpectDouble(const Syn::SyntacticTerm& node, const Syn::SyntacticTerm& at);

private:
    CompTermPtr Compile(const Syn::SyntacticTerm& node) const;
    CompTermPtr CompileNameValue(const Syn::SyntacticName& name) const;
    CompTermPtr CompileUnary(const Syn::SyntacticUnaryOp& node) const;
    CompTermPtr CompileBinary(const Syn::SyntacticBinaryOp& node) const;
    CompTermPtr CompileFunctor(const Syn::SyntacticFunctor& node) const;
    CompTermPtr CompileFunction(Syntacsis::SyntacticNameCode code, const Syn::SyntacticName& head,
                                const Syn::SyntacticTerm& argument) const;
    CompTermPtr CompileNumericFunction(Syntacsis::SyntacticNameCode code,
                                       const Syn::SyntacticTerm& argument) const;
    CompTermPtr CompileDelayOrSmooth(Syntacsis::SyntacticNameCode code,
                                     const Syn::SyntacticTerm& argument) const;
    CompTermPtr CompileRandomFunction(Syntacsis::SyntacticNameCode code,
                                      const Syn::SyntacticTerm& argument) const;
    CompTermPtr CompileEventFunction(Syntacsis::SyntacticNameCode code,
                                     const Syn::SyntacticTerm& argument) const;
    CompTermPtr CompileNumericPoly(std::int32_t kind, const char* name,
                                   const Syn::SyntacticTerm& argument) const;
    CompTermPtr CompileStep(const Syn::SyntacticTerm& argument) const;
    CompTermPtr CompileTable(const Syn::SyntacticTerm& argument) const;
    CompTermPtr CompileBlockForm(const Syn::SyntacticTerm& node) const;
    CompTermList CompileItems(const std::vector<const Syn::SyntacticTerm*>& items) const;
};

}  // namespace Corvanta::Lang::Terms
