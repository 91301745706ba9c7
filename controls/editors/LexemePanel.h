#pragma once
// A list of lexemes with an information block showing the selected one's
// help.  The list mirrors the panel's collection: items are added, removed
// and replaced as the collection reports.  Enter or a double click applies
// the selected lexeme (SelectedLexemeApplied, also with no selection: the
// owner then only focuses its box); Escape raises SelectedLexemeEscaped.
#include <QWidget>

#include <utility>
#include <vector>

#include "basis/base/Event.h"
#include "controls/editors/Lexeme.h"

class QListWidget;
class QPlainTextEdit;

namespace Corvanta::Editors {

class LexemePanel : public QWidget {
    Q_OBJECT
public:
    // The panel's collection reports its changes to the panel.
    class SubLexemeCollection final : public LexemeCollection {
    public:
        explicit SubLexemeCollection(LexemePanel& panel) : panel_(panel) {}

    protected:
        void OnLexemeAdded(const IndexedLexemeEventArgs& e) override;
        void OnLexemeRemoved(const IndexedLexemeEventArgs& e) override;
        void OnLexemeReplaced(const IndexedLexemeReplaceArgs& e) override;

    private:
        LexemePanel& panel_;
    };

    explicit LexemePanel(QWidget* parent = nullptr);
    ~LexemePanel() override;

    LexemeCollection& Collection() noexcept { return collection_; }
    const LexemeCollection& Collection() const noexcept { return collection_; }

    // The list's selected lexeme, or none.
    LexemePtr SelectedLexeme() const;
    // Selects the lexeme at `index`; -1 clears the selection.
    void SetSelectedIndex(int index);

    // The information block starts hidden.
    bool IsInfoBlockVisible() const noexcept { return infoVisible_; }
    void SetIsInfoBlockVisible(bool visible);

    QListWidget* List() const noexcept { return list_; }
    QPlainTextEdit* InfoBlock() const noexcept { return info_; }

Q_SIGNALS:
    void SelectedLexemeApplied();
    void SelectedLexemeEscaped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LexemeAdded(const IndexedLexemeEventArgs& e);
    void LexemeRemoved(const IndexedLexemeEventArgs& e);
    void LexemeReplaced(const IndexedLexemeReplaceArgs& e);
    std::pair<Base::Subscription, Base::Subscription> Watch(const LexemePtr& lexeme);
    void ShowSelectedDescription();

    SubLexemeCollection collection_;
    // The subscriptions to each lexeme, at the lexeme's index.
    std::vector<std::pair<Base::Subscription, Base::Subscription>> watches_;
    QListWidget* list_;
    QPlainTextEdit* info_;
    QWidget* infoHolder_;
    bool infoVisible_ = false;
};

}  // namespace Corvanta::Editors
