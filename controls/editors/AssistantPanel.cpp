/*
 * Stacks a caption over a lexeme panel and fills that panel with the language constructs.
 */
#include "controls/editors/AssistantPanel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "controls/editors/LexemePanel.h"
#include "controls/editors/Lexemes.h"

namespace Corvanta::Editors {

const Base::StringTable& AssistantPanel::Texts() {
    static const Base::StringTable table("AssistantPanel", {
        {"constructText", "Language Constructs: ", "Конструкции языка: "},
    });
    return table;
}

AssistantPanel::AssistantPanel(QWidget* parent)
    : QWidget(parent),
      caption_(new QLabel(QString::fromStdString(Texts().Text("constructText")))),
      panel_(new LexemePanel) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // Both widgets are created without a parent; adding them to the installed layout makes this
    // panel their owner.
    stack->addWidget(caption_);
    // Stretch 1 against the caption's 0 gives the lexeme panel the spare height.
    stack->addWidget(panel_, 1);
    panel_->Collection().AddRange(Lexemes::Constructs());
}

}  // namespace Corvanta::Editors
