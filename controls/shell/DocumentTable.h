#pragma once
// The tabbed document area.  A DocumentTable owns one tab control whose tabs
// are DocumentPages, follows the selected tab and presents that page's
// answers as its own, with change notifications, so the menu, the toolbar,
// the undo and redo commands and the editors bind to one object that stays
// while the selected tab changes.  It also offers the seven document
// commands, which act on the selected page.
//
// The owner adds a page's tab item to TabControl() and then calls Register;
// before removing the tab item it calls Unregister.
//
// While the non-editable counter is above 0 (UnsetEditable without its
// SetEditable, e.g. the window is inactive) every Can state reads false and
// both Blocks states true; state changes of the page are still followed but
// announced only once the counter is back at 0.
#include <QPointer>
#include <QTabWidget>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Command.h"
#include "basis/base/Event.h"
#include "controls/shell/DocumentPage.h"

namespace Corvanta::Shell {

class DocumentTable {
public:
    // The fourteen boolean states, in the order of their handlers.
    enum class State {
        CanScale, CanScaleUp, CanScaleDown, CanExport, CanPrint, CanPrintPreview, CanSetupPage,
        CanCut, CanCopy, CanPaste, CanDelete, CanSelectAll, BlocksRedo, BlocksUndo,
    };
    static constexpr std::size_t StateCount = 14;

    DocumentTable();
    virtual ~DocumentTable();
    DocumentTable(const DocumentTable&) = delete;
    DocumentTable& operator=(const DocumentTable&) = delete;

    QTabWidget* TabControl() const { return tabs_; }
    // The table of a tab control, or none.
    static DocumentTable* FromTabControl(const QWidget* tabControl);
    // The tab control that holds a tab item, or none.
    static QTabWidget* TabControlOf(const QWidget* tabItem);

    // Starts (or stops) following the page's notifications; registering a
    // page twice does nothing more.  A page unregisters itself when it goes.
    virtual void Register(DocumentPage* page);
    virtual void Unregister(DocumentPage* page);
    bool IsRegistered(const DocumentPage* page) const;

    // The page of the selected tab, or none.
    DocumentPage* SelectedDocument() const;
    // The pages of the tabs, in tab order.
    std::vector<DocumentPage*> Pages() const;

    void Verify();
    void Regulate();
    // Every page gets Displayed equal to whether its tab is selected.
    void SynchronizeDisplayControl();
    bool Displayed() const { return displayed_; }
    void SetDisplayed(bool displayed);
    // Re-reads every state of the selected page.
    void AdjustToDocument();
    void SetEditable();
    void UnsetEditable();
    int NonEditableCount() const { return nonEditable_; }
    static double GetDocScale(const DocumentPage* page);

    // The effective states.
    bool Get(State state) const;
    bool CanScale() const { return Get(State::CanScale); }
    bool CanScaleUp() const { return Get(State::CanScaleUp); }
    bool CanScaleDown() const { return Get(State::CanScaleDown); }
    bool CanExport() const { return Get(State::CanExport); }
    bool CanPrint() const { return Get(State::CanPrint); }
    bool CanPrintPreview() const { return Get(State::CanPrintPreview); }
    bool CanSetupPage() const { return Get(State::CanSetupPage); }
    bool CanCut() const { return Get(State::CanCut); }
    bool CanCopy() const { return Get(State::CanCopy); }
    bool CanPaste() const { return Get(State::CanPaste); }
    bool CanDelete() const { return Get(State::CanDelete); }
    bool CanSelectAll() const { return Get(State::CanSelectAll); }
    bool BlocksRedo() const { return Get(State::BlocksRedo); }
    bool BlocksUndo() const { return Get(State::BlocksUndo); }
    const std::string& ExportName() const { return exportName_; }
    const std::string& PrintName() const { return printName_; }
    double Scale() const { return scale_; }
    const DocumentElement& SelectedElement() const { return selectedElement_; }
    const DocumentElement& HoverElement() const { return hoverElement_; }
    QWidget* DisplayControl() const { return displayControl_; }

    Base::ICommand& ScaleUpCommand() { return *commands_[0]; }
    Base::ICommand& ScaleDownCommand() { return *commands_[1]; }
    Base::ICommand& CutCommand() { return *commands_[2]; }
    Base::ICommand& CopyCommand() { return *commands_[3]; }
    Base::ICommand& PasteCommand() { return *commands_[4]; }
    Base::ICommand& DeleteCommand() { return *commands_[5]; }
    Base::ICommand& SelectAllCommand() { return *commands_[6]; }

    // The notification of a boolean state.
    Base::Event<>& Changed(State state);

    Base::Event<> ExportNameChanged;
    Base::Event<> PrintNameChanged;
    Base::Event<> SelectedIndexChanged;
    Base::Event<> SelectedElementChanged;
    Base::Event<> HoverElementChanged;
    Base::Event<> CanScaleChanged;
    Base::Event<> CanScaleUpChanged;
    Base::Event<> CanScaleDownChanged;
    Base::Event<> ScaleChanged;
    Base::Event<> DisplayControlChanged;
    Base::Event<> DisplayedChanged;
    Base::Event<> CanExportChanged;
    Base::Event<> CanPrintChanged;
    Base::Event<> CanPrintPreviewChanged;
    Base::Event<> CanSetupPageChanged;
    Base::Event<> CanCutChanged;
    Base::Event<> CanCopyChanged;
    Base::Event<> CanPasteChanged;
    Base::Event<> CanDeleteChanged;
    Base::Event<> CanSelectAllChanged;
    Base::Event<> BlocksRedoChanged;
    Base::Event<> BlocksUndoChanged;
    Base::Event<const DocumentCallEventArgs&> PopupCalled;
    Base::Event<> PopupMenuCalled;
    Base::Event<> EditorCalled;

protected:
    // Raises SelectedIndexChanged.
    virtual void OnSelectedIndexChanged();

private:
    class CommandImpl;
    class Watcher;

    void SelectionChanged();
    void VisibilityChanged();
    void OnState(State state);
    void OnScale();
    void OnExportName();
    void OnPrintName();
    void OnSelectedElement();
    void OnHoverElement();
    void OnDisplayControl();
    void FireEditableChanged();

    QPointer<QTabWidget> tabs_;
    std::unique_ptr<Watcher> watcher_;
    std::map<DocumentPage*, std::vector<Base::Subscription>> registered_;
    std::array<bool, StateCount> flags_{};
    std::string exportName_;
    std::string printName_;
    double scale_ = 1.0;
    DocumentElement selectedElement_;
    DocumentElement hoverElement_;
    QPointer<QWidget> displayControl_;
    int nonEditable_ = 0;
    bool displayed_ = false;
    std::array<std::unique_ptr<Base::ICommand>, 7> commands_;
};

// The table of a window: editable only while that window is active.  It
// starts active; the project window calls Verify then Activate when its
// window is activated, and Deactivate when it is deactivated.
class EditableTable : public DocumentTable {
public:
    bool IsActive() const { return active_; }
    void Activate();
    void Deactivate();

private:
    bool active_ = true;
};

// A page whose content is another table (a diagram page with its design and
// equations sub-tabs): it presents the inner table's states as its own and
// keeps the same Displayed as the inner table.
class DocumentTablePage : public DocumentPageBase {
public:
    DocumentTablePage();
    ~DocumentTablePage() override;

    DocumentTable& InnerTable() { return inner_; }
    const DocumentTable& InnerTable() const { return inner_; }

    bool CanScale() const override { return inner_.CanScale(); }
    bool CanScaleUp() const override { return inner_.CanScaleUp(); }
    bool CanScaleDown() const override { return inner_.CanScaleDown(); }
    bool CanExport() const override { return inner_.CanExport(); }
    bool CanPrint() const override { return inner_.CanPrint(); }
    bool CanPrintPreview() const override { return inner_.CanPrintPreview(); }
    bool CanSetupPage() const override { return inner_.CanSetupPage(); }
    bool CanCut() const override { return inner_.CanCut(); }
    bool CanCopy() const override { return inner_.CanCopy(); }
    bool CanPaste() const override { return inner_.CanPaste(); }
    bool CanDelete() const override { return inner_.CanDelete(); }
    bool CanSelectAll() const override { return inner_.CanSelectAll(); }
    bool BlocksRedo() const override { return inner_.BlocksRedo(); }
    bool BlocksUndo() const override { return inner_.BlocksUndo(); }
    std::string ExportName() const override { return inner_.ExportName(); }
    std::string PrintName() const override { return inner_.PrintName(); }
    double Scale() const override { return DocumentTable::GetDocScale(inner_.SelectedDocument()); }
    DocumentElement SelectedElement() const override { return inner_.SelectedElement(); }
    DocumentElement HoverElement() const override { return inner_.HoverElement(); }
    QWidget* DisplayControl() const override { return inner_.DisplayControl(); }

    void Verify() override { inner_.Verify(); }
    void Regulate() override { inner_.Regulate(); }
    void Export(IProjectForm& form) override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    void SelectAll() override;
    void ScaleUp() override;
    void ScaleDown() override;

protected:
    void OnDisplayedChanged() override;

private:
    // The selected inner page; a not-supported error without one.
    DocumentPage& Selected() const;

    DocumentTable inner_;
    std::vector<Base::Subscription> subscriptions_;
};

}  // namespace Corvanta::Shell
