/*
 * Builds the C# expressions with which generated code reads block statistics and references at a
 * point of the simulation, along with the field types and empty start values for such results.
 * Each function only composes a tree from its arguments and keeps no state. A caller picks one of
 * the point expressions and passes it to a Read function, which places it as the argument of the
 * final call.
 */
#include "lang/generators/ResourceStatGenerators.h"

#include "basis/base/Errors.h"

namespace Corvanta::Lang::Generators::ResourceStatCode {

using CSharp::CodeTypeReference;
using E = CSharp::CodeExpression;

// For resource 2 the result reads QueueModule.P(entity.Value).Invoke.Invoke(point), with P
// standing for `property`, which is used unchecked as the method name.
CodeExpressionPtr Read(int resource, const std::string& property, CodeExpressionPtr entity,
                       CodeExpressionPtr point) {
    static const char* const modules[] = {"FacilityModule", "StorageModule", "QueueModule",
                                          "LinkChainModule"};
    if (resource < 0 || resource > 3) throw Base::InvalidOperationException();
    auto module =
        E::Type(CodeTypeReference(std::string("Simulation.Zelmora.Blocks.") + modules[resource]));
    auto statistic =
        E::Invoke(std::move(module), property, {E::Property(std::move(entity), "Value")});
    // The first Invoke is a property holding a callable, the second calls it; both are needed to
    // get from the computation to its value.
    return E::Invoke(E::Property(std::move(statistic), "Invoke"), "Invoke", {std::move(point)});
}

CodeExpressionPtr BlockPoint() {
    return E::Variable("point");
}

// Gives point.Point, for generated code whose `point` variable is an object that carries the
// point, where BlockPoint uses the variable itself.
CodeExpressionPtr IterationPoint() {
    return E::Property(E::Variable("point"), "Point");
}

// Result kinds 3 and 4 are generic types closed over their item type, so 3 gives TimingStats<int>
// and 4 SamplingStats<double>; a kind outside 0..4 throws.
CodeTypeReference FieldType(int result) {
    switch (result) {
        case 0:
            return CodeTypeReference::Int32();
        case 1:
            return CodeTypeReference::Boolean();
        case 2:
            return CodeTypeReference::Double();
        case 3:
            return CodeTypeReference("Simulation.Zelmora.TimingStats",
                                     {CodeTypeReference::Int32()});
        case 4:
            return CodeTypeReference("Simulation.Zelmora.SamplingStats",
                                     {CodeTypeReference::Double()});
        default:
            throw Base::InvalidOperationException();
    }
}

CodeExpressionPtr EmptyIntegerTimingStats() {
    return E::Field(E::Type(CodeTypeReference("Simulation.Zelmora.TimingStatsModule")),
                    "EmptyInt32s");
}

CodeExpressionPtr EmptyDoubleSamplingStats() {
    return E::Field(E::Type(CodeTypeReference("Simulation.Zelmora.SamplingStatsModule")),
                    "EmptyDoubles");
}

}  // namespace Corvanta::Lang::Generators::ResourceStatCode

namespace Corvanta::Lang::Generators::ReferenceCode {

using CSharp::CodeTypeReference;
using E = CSharp::CodeExpression;

CodeExpressionPtr Read(CodeExpressionPtr reference, CodeExpressionPtr point) {
    auto read = E::Invoke(E::Type(CodeTypeReference("Simulation.Zelmora.RefModule")), "Read",
                          {E::Property(std::move(reference), "Value")});
    return E::Invoke(E::Property(std::move(read), "Invoke"), "Invoke", {std::move(point)});
}

// Passes the reference itself, not its Value as Read does, and adds no Invoke: the result is the
// call's own return value, not a reading at a point.
CodeExpressionPtr Changed(CodeExpressionPtr reference) {
    return E::Invoke(E::Type(CodeTypeReference("Simulation.Zelmora.RefExtraModule")),
                     "ChangedMapLazy", {std::move(reference)});
}

}  // namespace Corvanta::Lang::Generators::ReferenceCode
