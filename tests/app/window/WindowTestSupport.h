/*
 * Lets menu and toolbar tests run without real documents or editors. A test puts a page into a
 * document table with AddPage and flips its abilities with Set, which stores the flag before it
 * raises the matching change event, so a listener that asks the page back reads the new value.
 * Editor windows are reduced to a set of open ones, and PlacedActions walks down from the menu bar
 * to tell which actions a user could reach.
 */
#pragma once
// What the menu and toolbar tests share: a document page whose abilities a
// test switches, editor windows that only remember being open, and every
// action reachable from a menu bar.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <array>
#include <set>
#include <string>

#include "app/window/ProjectParts.h"
#include "controls/shell/DocumentPage.h"
#include "controls/shell/DocumentTable.h"

namespace Corvanta::App::Testing {

using State = Shell::DocumentTable::State;

class SwitchPage final : public Shell::DocumentPageBase {
public:
    explicit SwitchPage(std::string exportName = "") : exportName_(std::move(exportName)) {}
    void Set(State s, bool v) {
        flags_[static_cast<std::size_t>(s)] = v;
        switch (s) {
            case State::CanExport: CanExportChanged.Raise(); break;
            case State::CanScaleUp: CanScaleUpChanged.Raise(); break;
            case State::CanScaleDown: CanScaleDownChanged.Raise(); break;
            case State::CanCut: CanCutChanged.Raise(); break;
            case State::CanCopy: CanCopyChanged.Raise(); break;
            case State::CanPaste: CanPasteChanged.Raise(); break;
            case State::CanDelete: CanDeleteChanged.Raise(); break;
            case State::CanPrint: CanPrintChanged.Raise(); break;
            // A state without a case above still has its flag stored, but nobody is told of the
            // change.
            default: break;
        }
    }
    bool CanScaleUp() const override { return Flag(State::CanScaleUp); }
    bool CanScaleDown() const override { return Flag(State::CanScaleDown); }
    bool CanExport() const override { return Flag(State::CanExport); }
    bool CanPrint() const override { return Flag(State::CanPrint); }
    bool CanCut() const override { return Flag(State::CanCut); }
    bool CanCopy() const override { return Flag(State::CanCopy); }
    bool CanPaste() const override { return Flag(State::CanPaste); }
    bool CanDelete() const override { return Flag(State::CanDelete); }
    std::string ExportName() const override { return exportName_; }
    std::string PrintName() const override { return ""; }
    Shell::DocumentElement SelectedElement() const override { return {}; }
    Shell::DocumentElement HoverElement() const override { return {}; }
    QWidget* DisplayControl() const override { return nullptr; }
    void Export(Shell::IProjectForm&) override { ++exports; }
    void Cut() override { ++cuts; }

    // Counts rather than flags, so a test can also notice a command that ran twice.
    int exports = 0;
    int cuts = 0;

private:
    bool Flag(State s) const { return flags_[static_cast<std::size_t>(s)]; }
    std::string exportName_;
    // Value-initialised to false: a new page can do nothing until Set is called. The State value
    // is the index.
    std::array<bool, Shell::DocumentTable::StateCount> flags_{};
};

// The page stays the caller's: the table gets its plain address, so the page must live as long as
// the table uses it.
inline void AddPage(Shell::DocumentTable& table, Shell::DocumentPage& page) {
    table.TabControl()->addTab(page.TabItem(), "tab");
    table.Register(&page);
}

// Being a set, it takes a second Activate of the same editor without change, and closing one that
// is not open does nothing.
struct FakeEditors final : IEditorWindows {
    std::set<Editor> open;
    bool IsOpen(Editor e) const override { return open.count(e) != 0; }
    void Activate(Editor e) override { open.insert(e); }
    void Close(Editor e) override { open.erase(e); }
};

// Every action of the bar's menus and their submenus (a submenu's own
// action included).
inline void CollectActions(const QWidget* menu, std::set<const QAction*>& into) {
    for (QAction* a : menu->actions()) {
        into.insert(a);
        // The set keeps an action once even when two menus hold it.
        if (a->menu()) CollectActions(a->menu(), into);
    }
}
inline std::set<const QAction*> PlacedActions(const QMenuBar& bar) {
    std::set<const QAction*> all;
    CollectActions(&bar, all);
    return all;
}

}  // namespace Corvanta::App::Testing
