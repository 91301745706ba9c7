/*
 * Gives a page its tab item and finds the page again from that widget through a static map that
 * the constructor fills. SetDisplayed keeps the displayed flag and, for a page becoming displayed,
 * goes up through the enclosing tab control to its table. The operations of DocumentPageBase
 * throw, so a derived page that answers true to a Can query has to override the matching
 * operation.
 */
#include "controls/shell/DocumentPage.h"

#include <QTabWidget>

#include <unordered_map>

#include "basis/base/Errors.h"
#include "controls/shell/DocumentTable.h"

namespace Corvanta::Shell {

namespace {

// Tab items carry no tag: this side table finds the page of a tab item.
std::unordered_map<const QWidget*, DocumentPage*>& Pages() {
    static std::unordered_map<const QWidget*, DocumentPage*> pages;
    return pages;
}

}  // namespace

DocumentPage::DocumentPage() : tabItem_(new QWidget) {
    tabItem_->setFocusPolicy(Qt::StrongFocus);
    Pages()[tabItem_] = this;
}

DocumentPage::~DocumentPage() {
    if (registeredWith_ != nullptr) registeredWith_->Unregister(this);
    // Unlisted before the delete: removing the widget can make the tab control select another tab,
    // and lookups made then must not find this page.
    Pages().erase(tabItem_.data());
    delete tabItem_.data();
}

DocumentPage* DocumentPage::FromTabItem(const QWidget* tabItem) {
    if (tabItem == nullptr) return nullptr;
    auto it = Pages().find(tabItem);
    return it == Pages().end() ? nullptr : it->second;
}

void DocumentPage::OnDisplayedChanged() {
    DisplayedChanged.Raise();
}

void DocumentPage::SetDisplayed(bool displayed) {
    if (displayed == displayed_) return;
    displayed_ = displayed;
    // displayed_ is already set here, so a nested call with the same value, such as the one
    // SynchronizeDisplayControl makes after setCurrentWidget, returns at once.
    OnDisplayedChanged();
    if (!displayed || !tabItem_) return;
    if (QTabWidget* tabs = DocumentTable::TabControlOf(tabItem_)) {
        if (DocumentTable* table = DocumentTable::FromTabControl(tabs)) {
            table->SetDisplayed(true);
            tabs->setCurrentWidget(tabItem_);
        }
        if (tabItem_) tabItem_->setFocus(Qt::OtherFocusReason);
    }
}

double DocumentPageBase::Scale() const {
    throw Base::NotSupportedException();
}
void DocumentPageBase::Export(IProjectForm&) {
    throw Base::NotSupportedException();
}
void DocumentPageBase::Cut() {
    throw Base::NotSupportedException();
}
void DocumentPageBase::Copy() {
    throw Base::NotSupportedException();
}
void DocumentPageBase::Paste() {
    throw Base::NotSupportedException();
}
void DocumentPageBase::Delete() {
    throw Base::NotSupportedException();
}
void DocumentPageBase::SelectAll() {
    throw Base::NotSupportedException();
}
void DocumentPageBase::ScaleUp() {
    throw Base::NotSupportedException();
}
void DocumentPageBase::ScaleDown() {
    throw Base::NotSupportedException();
}

}  // namespace Corvanta::Shell
