#pragma once
// The assistant of the equation editor: the language's constructs in a
// lexeme panel under a caption.  Its owner shows the information block and
// answers the panel's applied and escaped signals.
#include <QWidget>

#include "basis/base/StringTable.h"

class QLabel;

namespace Corvanta::Editors {

class LexemePanel;

class AssistantPanel : public QWidget {
    Q_OBJECT
public:
    explicit AssistantPanel(QWidget* parent = nullptr);

    static const Base::StringTable& Texts();

    LexemePanel* Panel() const noexcept { return panel_; }
    QLabel* Caption() const noexcept { return caption_; }

private:
    QLabel* caption_;
    LexemePanel* panel_;
};

}  // namespace Corvanta::Editors
