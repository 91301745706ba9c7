// Equations assigned to a model variable: every text either compiles or
// becomes the equation's text exception (resolution may refuse a construct
// with one of the language's own errors); the text is kept as written, and
// renaming the node the equation reads rewrites the text without a crash.
// Never a crash, a failed internal assertion or a foreign exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "basis/base/Errors.h"
#include "basis/variables/ResultantLayers.h"
#include "basis/variables/VariableEquation.h"
#include "tests/basis/variables/NameTree.h"

using namespace Corvanta;
using namespace Corvanta::Variables;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto project = std::make_shared<Testing::Project>("Model");
    auto diagram = project->AddDiagram("D");
    auto p = diagram->AddNode("p");
    auto q = diagram->AddNode("q");
    diagram->AddNode("x");
    auto system = MakeVariableItem<ResultantSystem>(*project);
    system->Activate();
    {
        VariableEquation equation(*system->Variables().Item(q.get()));
        equation.Activate();
        try {
            equation.SetText(text);
            if (equation.GetTextException() && equation.Text() != text) std::abort();
            p->SetName(Names::Name::FromText("r"));
            (void)equation.Text();
            equation.Recompile();
        } catch (const Base::AssertionException&) {
            std::abort();
        } catch (const Base::Exception&) {
            // A construct that resolution refuses.
        }
        equation.Deactivate();
    }
    system.reset();
    return 0;
}
