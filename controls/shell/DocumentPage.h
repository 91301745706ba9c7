#pragma once
// A page of the document area: a view of something the user works on (a
// diagram canvas, the equations of a diagram), shown in one tab.  A page
// answers a fixed set of questions (can it zoom, cut, copy, paste, delete,
// select all, export, print; its zoom; its selected element; the control
// that shows it) and raises a notification whenever an answer changes.
// The document table (DocumentTable.h) presents the selected page's answers
// as its own.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <typeinfo>

#include "basis/base/Event.h"

namespace Corvanta::Shell {

class DocumentTable;
class IProjectForm;
class ProjectPopup;

// An element of a page (the selected or the hovered one), compared by
// identity.  It is made from a typed pointer and read back as that type, so
// a page and an editor agree on a common base (a diagram node, say) without
// this library knowing it.
class DocumentElement {
public:
    DocumentElement() = default;
    template <class T>
    static DocumentElement Of(T* object) {
        DocumentElement e;
        e.object_ = const_cast<void*>(static_cast<const void*>(object));
        e.type_ = object ? &typeid(T) : nullptr;
        return e;
    }
    // The same element, yielding a second object besides itself (a line of
    // the Equations page yields the node whose equation it shows): As finds
    // either, identity and comparison stay the element's own.
    template <class T>
    DocumentElement Yielding(T* object) const {
        DocumentElement e = *this;
        e.yielded_ = const_cast<void*>(static_cast<const void*>(object));
        e.yieldedType_ = object ? &typeid(T) : nullptr;
        return e;
    }
    // The object when it was made as a T, or the one it yields as a T; none
    // otherwise.
    template <class T>
    T* As() const {
        if (type_ != nullptr && *type_ == typeid(T)) return static_cast<T*>(object_);
        if (yieldedType_ != nullptr && *yieldedType_ == typeid(T)) return static_cast<T*>(yielded_);
        return nullptr;
    }
    bool IsNone() const { return object_ == nullptr; }
    const void* Identity() const { return object_; }
    friend bool operator==(const DocumentElement& a, const DocumentElement& b) {
        return a.object_ == b.object_;
    }

private:
    void* object_ = nullptr;
    const std::type_info* type_ = nullptr;
    void* yielded_ = nullptr;
    const std::type_info* yieldedType_ = nullptr;
};

// What a page asks the project window to show in its popup: the operation
// that puts a control into the popup.
struct DocumentCallEventArgs {
    std::function<void(ProjectPopup&)> Fill;
};

class DocumentPage {
public:
    // Makes the page's tab item, the widget that its owner adds to a tab
    // control.  The tab item is the page's: it goes with the page.
    DocumentPage();
    virtual ~DocumentPage();
    DocumentPage(const DocumentPage&) = delete;
    DocumentPage& operator=(const DocumentPage&) = delete;

    QWidget* TabItem() const { return tabItem_; }
    // The page whose tab item this is, or none.
    static DocumentPage* FromTabItem(const QWidget* tabItem);

    virtual bool CanScale() const = 0;
    virtual bool CanScaleUp() const = 0;
    virtual bool CanScaleDown() const = 0;
    virtual bool CanExport() const = 0;
    virtual bool CanPrint() const = 0;
    virtual bool CanPrintPreview() const = 0;
    virtual bool CanSetupPage() const = 0;
    virtual bool CanCut() const = 0;
    virtual bool CanCopy() const = 0;
    virtual bool CanPaste() const = 0;
    virtual bool CanDelete() const = 0;
    virtual bool CanSelectAll() const = 0;
    virtual bool BlocksRedo() const = 0;
    virtual bool BlocksUndo() const = 0;
    // The texts of the menu items of the export and print commands.
    virtual std::string ExportName() const = 0;
    virtual std::string PrintName() const = 0;
    // The zoom factor, 1.0 meaning 100 %.
    virtual double Scale() const = 0;
    virtual DocumentElement SelectedElement() const = 0;
    virtual DocumentElement HoverElement() const = 0;
    virtual QWidget* DisplayControl() const = 0;

    // The page is the one shown to the user in its table.  Becoming displayed
    // makes the page's table displayed too and selects and focuses the
    // page's tab.
    bool Displayed() const { return displayed_; }
    virtual void SetDisplayed(bool displayed);

    virtual void Verify() = 0;
    virtual void Regulate() = 0;
    virtual void Export(IProjectForm& form) = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void Delete() = 0;
    virtual void SelectAll() = 0;
    virtual void ScaleUp() = 0;
    virtual void ScaleDown() = 0;

    Base::Event<> ExportNameChanged;
    Base::Event<> PrintNameChanged;
    Base::Event<> ScaleChanged;
    Base::Event<> SelectedElementChanged;
    Base::Event<> HoverElementChanged;
    Base::Event<> CanScaleChanged;
    Base::Event<> CanScaleUpChanged;
    Base::Event<> CanScaleDownChanged;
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
    // Raises DisplayedChanged.
    virtual void OnDisplayedChanged();

private:
    friend class DocumentTable;
    QPointer<QWidget> tabItem_;
    bool displayed_ = false;
    DocumentTable* registeredWith_ = nullptr;
};

// A page that supports nothing: every Can and Blocks query answers false,
// Verify and Regulate do nothing, the operations fail as not supported.
class DocumentPageBase : public DocumentPage {
public:
    bool CanScale() const override { return false; }
    bool CanScaleUp() const override { return false; }
    bool CanScaleDown() const override { return false; }
    bool CanExport() const override { return false; }
    bool CanPrint() const override { return false; }
    bool CanPrintPreview() const override { return false; }
    bool CanSetupPage() const override { return false; }
    bool CanCut() const override { return false; }
    bool CanCopy() const override { return false; }
    bool CanPaste() const override { return false; }
    bool CanDelete() const override { return false; }
    bool CanSelectAll() const override { return false; }
    bool BlocksRedo() const override { return false; }
    bool BlocksUndo() const override { return false; }
    double Scale() const override;
    void Verify() override {}
    void Regulate() override {}
    void Export(IProjectForm& form) override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    void SelectAll() override;
    void ScaleUp() override;
    void ScaleDown() override;
};

}  // namespace Corvanta::Shell
