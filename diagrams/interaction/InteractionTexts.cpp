#include "diagrams/interaction/InteractionTexts.h"

namespace Corvanta::Diagrams::Controls {

const Base::StringTable& InteractionTexts() {
    static const Base::StringTable table("DiagramInteraction", {
        {"moving", "Moving", "Перемещение"},
        {"prototyping", "Prototyping", "Создание"},
    });
    return table;
}

}  // namespace Corvanta::Diagrams::Controls
