#pragma once
// The popup in which the user chooses the variable a reference points to: a
// name box with the reference's path and a tree of the whole model.  A pick
// in the tree writes the picked variable's path, relative to the location's
// context, into the box; typing forgets the pick.  OK makes the new location
// (an unreadable path keeps the old one) and raises OKClick; Cancel restores
// the box and raises CancelClick.  The control never closes itself.  The
// tree exists only while the control is visible.
#include <QString>

#include <optional>
#include <unordered_map>

#include "basis/base/StringTable.h"
#include "basis/names/INamed.h"
#include "basis/names/NamePath.h"
#include "basis/names/NameReference.h"
#include "controls/shell/PopupControls.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Corvanta::Editors {

class NameLocationControl : public Shell::PopupControl {
    Q_OBJECT
public:
    explicit NameLocationControl(QWidget* parent = nullptr);
    ~NameLocationControl() override;

    static const Base::StringTable& Texts();

    // The location being edited, or none.  A different value (another
    // context or another path) re-fills the box and the tree.
    const std::optional<Names::NameLocation>& NameLocation() const noexcept { return location_; }
    void SetNameLocation(std::optional<Names::NameLocation> location);

    // The path picked in the tree and not typed over since, or none.
    const Names::NamePathPtr& ChosenPath() const noexcept { return chosen_; }
    // The root the tree shows, or none.
    Names::INamed* ModelRoot() const noexcept { return root_; }
    // The named item an item of the tree shows, or none.
    Names::INamed* NamedOf(const QTreeWidgetItem* item) const;
    // The tree item of a named item, or none.
    QTreeWidgetItem* ItemOf(const Names::INamed* named) const;

    QLineEdit* NameBox() const noexcept { return nameBox_; }
    QTreeWidget* ModelTree() const noexcept { return tree_; }
    QPushButton* OkButton() const noexcept { return ok_; }
    QPushButton* CancelButton() const noexcept { return cancel_; }

Q_SIGNALS:
    void OKClick();
    void CancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CalibrateDialog();
    void CalibrateModel();
    void ClearModel();
    QTreeWidgetItem* GetNode(Names::INamed& named);
    void LocateModel(QTreeWidgetItem* parent, const Names::NamePath& path, std::size_t depth);
    QTreeWidgetItem* LocateIndex(QTreeWidgetItem* parent, const Names::Name& name) const;
    void TreeSelectionChanged();
    void CalibrateNameLocation();
    void OkHandler();
    void CancelHandler();

    std::optional<Names::NameLocation> location_;
    Names::NamePathPtr chosen_;
    Names::INamed* root_ = nullptr;
    std::unordered_map<const QTreeWidgetItem*, Names::INamed*> named_;
    QLineEdit* nameBox_;
    QTreeWidget* tree_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace Corvanta::Editors
