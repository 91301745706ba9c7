#pragma once
// A list box of the canonical names of a name list, reporting its selection,
// and an editor that puts Remove, Up and Down (and, in the plain editor, a
// "Rename..." that does nothing) beside it.  Adding is a derived editor's
// job: the plain editor's Add is disabled.
//
// SelectedIndex is -1 for none and MaximumIndex the number of entries minus
// one; each changes only through its setter, which raises the changing and
// changed signals only for a new value.
#include <QWidget>

#include <optional>
#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "basis/names/Name.h"
#include "basis/names/NameList.h"

class QListWidget;
class QPushButton;

namespace Corvanta::Editors {

class NameListBox : public QWidget {
    Q_OBJECT
public:
    explicit NameListBox(QWidget* parent = nullptr);
    ~NameListBox() override;

    Names::NameList* NameList() const noexcept { return list_; }
    // The current list again does nothing.
    void SetNameList(Names::NameList* list);

    int SelectedIndex() const noexcept { return selectedIndex_; }
    int MaximumIndex() const noexcept { return maximumIndex_; }
    // The name of the selected item, or none.
    const std::optional<Names::Name>& SelectedName() const noexcept { return selectedName_; }

    // Selects the entry at `index` in the list box (-1 clears the
    // selection); SelectedIndex follows.
    void Select(int index);
    // The canonical text of the item at `index`.
    std::string GetItem(int index) const;

    QListWidget* List() const noexcept { return box_; }

Q_SIGNALS:
    void NameListChanging();
    void NameListChanged();
    void SelectedIndexChanging();
    void SelectedIndexChanged();
    void MaximumIndexChanging();
    void MaximumIndexChanged();
    void SelectedNameChanging();
    void SelectedNameChanged();

protected:
    void SetSelectedIndex(int index);
    void SetMaximumIndex(int index);
    void SetSelectedName(std::optional<Names::Name> name);

private:
    void OnNameListChanging();
    void OnNameListChanged();
    void SynchList();
    void SynchMaximumIndex();
    void SynchSelectedName();
    // The list box's selected row, or -1.
    int BoxSelectedIndex() const;
    void SelectedIndexFromBox() { SetSelectedIndex(BoxSelectedIndex()); }
    QString TextAt(int index) const;

    Names::NameList* list_ = nullptr;
    std::vector<Base::Subscription> subscriptions_;
    QListWidget* box_;
    int selectedIndex_ = -1;
    int maximumIndex_ = -1;
    std::optional<Names::Name> selectedName_;
    // Above 0 while the box's entries are being changed: the box's own
    // selection signals then wait for the update the list event makes.
    int synching_ = 0;
};

class NameListEditor : public QWidget {
    Q_OBJECT
public:
    explicit NameListEditor(QWidget* parent = nullptr);
    ~NameListEditor() override;

    static const Base::StringTable& Texts();

    NameListBox* ListBox() const noexcept { return box_; }
    QPushButton* AddButton() const noexcept { return add_; }
    QPushButton* RemoveButton() const noexcept { return remove_; }
    // None in a derived editor.
    QPushButton* RenameButton() const noexcept { return rename_; }
    QPushButton* UpButton() const noexcept { return up_; }
    QPushButton* DownButton() const noexcept { return down_; }

    bool RemoveButtonEnabled() const;
    bool RenameButtonEnabled() const;
    bool UpButtonEnabled() const;
    bool DownButtonEnabled() const;

protected:
    enum class Derived { Yes };
    // The constructor of derived editors: Add is enabled and "Rename..." is
    // not shown.
    NameListEditor(Derived, QWidget* parent = nullptr);

    // The plain editor cannot add: NotSupportedException.
    virtual void OnAddButtonClick();
    // Removes the selected item and selects the one now at its place, or the
    // new last one.
    virtual void OnRemoveButtonClick();
    virtual void OnUpButtonClick();
    virtual void OnDownButtonClick();

private:
    NameListEditor(bool derived, QWidget* parent);
    void UpdateButtons();

    bool derived_;
    NameListBox* box_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* rename_ = nullptr;
    QPushButton* up_;
    QPushButton* down_;
};

}  // namespace Corvanta::Editors
