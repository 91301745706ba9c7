/*
 * Presents the selected page's answers as the table's own, from cached copies. A page's
 * notification leads to a handler that asks the selected page again, compares with the cache, and
 * stores and announces a difference; a change of tab or visibility runs all these handlers through
 * AdjustToDocument. Over the cached flags lies the counter nonEditable_, which turns the Can
 * states off and the Blocks states on while it is not zero. DocumentTablePage puts a whole table
 * inside a page, passing the inner table's events outwards and the operations inwards.
 */
#include "controls/shell/DocumentTable.h"

#include <QEvent>
#include <QVBoxLayout>

#include <unordered_map>

#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"

namespace Corvanta::Shell {

namespace {

using State = DocumentTable::State;
using Query = bool (DocumentPage::*)() const;
using PageEvent = Base::Event<> DocumentPage::*;
using TableEvent = Base::Event<> DocumentTable::*;

// The numeric value of a State is its position in the three tables below and in flags_, so
// reordering the enumeration means reordering all of them.
constexpr std::size_t Index(State s) {
    return static_cast<std::size_t>(s);
}

// Indexed by State.
constexpr Query kQueries[] = {
    &DocumentPage::CanScale,     &DocumentPage::CanScaleUp,      &DocumentPage::CanScaleDown,
    &DocumentPage::CanExport,    &DocumentPage::CanPrint,        &DocumentPage::CanPrintPreview,
    &DocumentPage::CanSetupPage, &DocumentPage::CanCut,          &DocumentPage::CanCopy,
    &DocumentPage::CanPaste,     &DocumentPage::CanDelete,       &DocumentPage::CanSelectAll,
    &DocumentPage::BlocksRedo,   &DocumentPage::BlocksUndo,
};
constexpr PageEvent kPageEvents[] = {
    &DocumentPage::CanScaleChanged,        &DocumentPage::CanScaleUpChanged,
    &DocumentPage::CanScaleDownChanged,    &DocumentPage::CanExportChanged,
    &DocumentPage::CanPrintChanged,        &DocumentPage::CanPrintPreviewChanged,
    &DocumentPage::CanSetupPageChanged,    &DocumentPage::CanCutChanged,
    &DocumentPage::CanCopyChanged,         &DocumentPage::CanPasteChanged,
    &DocumentPage::CanDeleteChanged,       &DocumentPage::CanSelectAllChanged,
    &DocumentPage::BlocksRedoChanged,      &DocumentPage::BlocksUndoChanged,
};
constexpr TableEvent kTableEvents[] = {
    &DocumentTable::CanScaleChanged,        &DocumentTable::CanScaleUpChanged,
    &DocumentTable::CanScaleDownChanged,    &DocumentTable::CanExportChanged,
    &DocumentTable::CanPrintChanged,        &DocumentTable::CanPrintPreviewChanged,
    &DocumentTable::CanSetupPageChanged,    &DocumentTable::CanCutChanged,
    &DocumentTable::CanCopyChanged,         &DocumentTable::CanPasteChanged,
    &DocumentTable::CanDeleteChanged,       &DocumentTable::CanSelectAllChanged,
    &DocumentTable::BlocksRedoChanged,      &DocumentTable::BlocksUndoChanged,
};
// These checks catch a missing or surplus entry, but not two entries in the wrong order, which
// would compile and mix up the answers.
static_assert(std::size(kQueries) == DocumentTable::StateCount);
static_assert(std::size(kPageEvents) == DocumentTable::StateCount);
static_assert(std::size(kTableEvents) == DocumentTable::StateCount);

// The Blocks states read the other way round: a table that is not editable forces them to true,
// where the Can states are forced to false.
constexpr bool IsBlocks(State s) {
    return s == State::BlocksRedo || s == State::BlocksUndo;
}

// Tab controls carry no tag: this side table finds the table of one.  An
// entry goes with whichever of the two goes first, so no address of a
// deleted control (which a new one may take) finds a table.
std::unordered_map<const QWidget*, DocumentTable*>& Tables() {
    static std::unordered_map<const QWidget*, DocumentTable*> tables;
    return tables;
}

void Unlist(const QWidget* tabControl, const DocumentTable* table) noexcept {
    auto& tables = Tables();
    auto it = tables.find(tabControl);
    // The owner is compared too, so a table cannot remove an entry that another table has since
    // made for a control at the same address.
    if (it != tables.end() && it->second == table) tables.erase(it);
}

}  // namespace

// One of the seven document commands: enabled by the table's effective
// state, announced with that state's notification, acting on the selected
// page.
class DocumentTable::CommandImpl final : public Base::ICommand {
public:
    CommandImpl(DocumentTable& table, State state, void (DocumentPage::*action)())
        : table_(table), state_(state), action_(action) {
        // Subscribes to the table's event, not the page's, so the command stays valid whichever
        // page is selected and also follows changes of editability.
        changed_ = table.Changed(state).Subscribe([this] { RaiseCanExecuteChanged(); });
    }
    bool CanExecute() const override { return table_.Get(state_); }

protected:
    void ExecuteCore() override {
        // The page is looked up at the moment of execution; with no page selected the command does
        // nothing.
        if (DocumentPage* page = table_.SelectedDocument()) (page->*action_)();
    }

private:
    DocumentTable& table_;
    State state_;
    void (DocumentPage::*action_)();
    Base::Subscription changed_;
};

// Follows the tab control: its selection, and its own visibility flag (not
// whether an ancestor is shown), which Qt tells through show and hide events.
class DocumentTable::Watcher final : public QObject {
public:
    explicit Watcher(DocumentTable& table) : table_(table) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            // Show and hide events also come when an ancestor changes, while isHidden() of the tab
            // control stays the same; the comparison below drops those.
            const bool shown = table_.tabs_ && !table_.tabs_->isHidden();
            if (shown != shown_) {
                // Stored before the call, so an event arriving during VisibilityChanged is
                // compared with the new value.
                shown_ = shown;
                Base::Guarded([this] { table_.VisibilityChanged(); });
            }
        }
        // The event is observed but not consumed, so the tab control still handles it.
        return false;
    }
    bool shown_ = true;

private:
    DocumentTable& table_;
};

DocumentTable::DocumentTable() : tabs_(new QTabWidget), watcher_(std::make_unique<Watcher>(*this)) {
    Tables()[tabs_] = this;
    // Qt clears QPointers before it emits destroyed, so the handler needs the plain address. It
    // serves as a map key and is not dereferenced.
    const QWidget* listed = tabs_;
    QObject::connect(tabs_, &QObject::destroyed, watcher_.get(), [this, listed] { Unlist(listed, this); });
    // A new widget counts as hidden until it is shown, so the flag starts from the control's real
    // value and the first show is seen as a change.
    watcher_->shown_ = !tabs_->isHidden();
    tabs_->installEventFilter(watcher_.get());
    // The watcher is the context object: when it is destroyed, Qt drops the connection and the
    // lambda can no longer reach this table.
    QObject::connect(tabs_, &QTabWidget::currentChanged, watcher_.get(),
                     [this](int) { Base::Guarded([this] { SelectionChanged(); }); });
    commands_ = {
        std::make_unique<CommandImpl>(*this, State::CanScaleUp, &DocumentPage::ScaleUp),
        std::make_unique<CommandImpl>(*this, State::CanScaleDown, &DocumentPage::ScaleDown),
        std::make_unique<CommandImpl>(*this, State::CanCut, &DocumentPage::Cut),
        std::make_unique<CommandImpl>(*this, State::CanCopy, &DocumentPage::Copy),
        std::make_unique<CommandImpl>(*this, State::CanPaste, &DocumentPage::Paste),
        std::make_unique<CommandImpl>(*this, State::CanDelete, &DocumentPage::Delete),
        std::make_unique<CommandImpl>(*this, State::CanSelectAll, &DocumentPage::SelectAll),
    };
}

// Unregistering clears registeredWith_ in the pages, so a page that outlives the table does not
// call it from its own destructor. Each pass removes the first entry, which ends the loop.
DocumentTable::~DocumentTable() {
    while (!registered_.empty()) Unregister(registered_.begin()->first);
    if (tabs_) {
        // Done by hand because the next line also cuts the destroyed handler. The signals and the
        // event filter must be off before the delete, or taking the control apart could run
        // SelectionChanged on a table that is being destroyed.
        Unlist(tabs_.data(), this);
        QObject::disconnect(tabs_, nullptr, watcher_.get(), nullptr);
        tabs_->removeEventFilter(watcher_.get());
        delete tabs_.data();
    }
}

DocumentTable* DocumentTable::FromTabControl(const QWidget* tabControl) {
    if (tabControl == nullptr) return nullptr;
    auto it = Tables().find(tabControl);
    return it == Tables().end() ? nullptr : it->second;
}

QTabWidget* DocumentTable::TabControlOf(const QWidget* tabItem) {
    if (tabItem == nullptr) return nullptr;
    // A tab widget keeps its pages in a stack of its own.
    for (QWidget* p = tabItem->parentWidget(); p != nullptr; p = p->parentWidget()) {
        // The nearest tab control decides. If the widget lies deeper inside one of its tabs and is
        // not a tab item itself, indexOf gives -1 and the result is null, even if a tab control
        // further out exists.
        if (auto* tabs = qobject_cast<QTabWidget*>(p))
            return tabs->indexOf(const_cast<QWidget*>(tabItem)) >= 0 ? tabs : nullptr;
        if (p->isWindow()) break;
    }
    return nullptr;
}

Base::Event<>& DocumentTable::Changed(State state) {
    return this->*kTableEvents[Index(state)];
}

void DocumentTable::Register(DocumentPage* page) {
    if (page == nullptr || registered_.count(page) != 0) return;
    // The entry owns all subscriptions made below, which is how Unregister can end them by erasing
    // it.
    auto& subs = registered_[page];
    page->registeredWith_ = this;
    // The handlers take no page: they ask the selected one. A notification from a page in the
    // background therefore finds the cache unchanged and is not passed on.
    auto follow = [&](Base::Event<>& e, void (DocumentTable::*handler)()) {
        subs.push_back(e.Subscribe([this, handler] { (this->*handler)(); }));
    };
    auto state = [&](State s) {
        subs.push_back((page->*kPageEvents[Index(s)]).Subscribe([this, s] { OnState(s); }));
    };
    follow(page->ExportNameChanged, &DocumentTable::OnExportName);
    follow(page->PrintNameChanged, &DocumentTable::OnPrintName);
    follow(page->SelectedElementChanged, &DocumentTable::OnSelectedElement);
    follow(page->HoverElementChanged, &DocumentTable::OnHoverElement);
    state(State::CanScale);
    state(State::CanScaleUp);
    state(State::CanScaleDown);
    follow(page->ScaleChanged, &DocumentTable::OnScale);
    follow(page->DisplayControlChanged, &DocumentTable::OnDisplayControl);
    // The three scale states were handled above. With 14 states and CanExport at index 3, the loop
    // covers 3 to 13, so the scale states must stay in front of CanExport.
    for (std::size_t i = Index(State::CanExport); i < StateCount; ++i) state(static_cast<State>(i));
    // Calls of any registered page, selected or not, are the table's own.
    subs.push_back(page->PopupCalled.Subscribe([this](const DocumentCallEventArgs& a) { PopupCalled.Raise(a); }));
    subs.push_back(page->PopupMenuCalled.Subscribe([this] { PopupMenuCalled.Raise(); }));
    subs.push_back(page->EditorCalled.Subscribe([this] { EditorCalled.Raise(); }));
}

void DocumentTable::Unregister(DocumentPage* page) {
    auto it = registered_.find(page);
    if (page == nullptr || it == registered_.end()) return;
    page->registeredWith_ = nullptr;
    // Erasing ends the subscriptions but leaves the cached answers as they are until the next
    // notification or adjustment.
    registered_.erase(it);
}

bool DocumentTable::IsRegistered(const DocumentPage* page) const {
    return registered_.count(const_cast<DocumentPage*>(page)) != 0;
}

// The tab control is the source of truth, not registered_: a page can be selected without being
// registered. The result is null without a control, without a current tab, or for a tab that is
// not a page.
DocumentPage* DocumentTable::SelectedDocument() const {
    return tabs_ ? DocumentPage::FromTabItem(tabs_->currentWidget()) : nullptr;
}

std::vector<DocumentPage*> DocumentTable::Pages() const {
    std::vector<DocumentPage*> out;
    if (!tabs_) return out;
    for (int i = 0; i < tabs_->count(); ++i)
        if (DocumentPage* p = DocumentPage::FromTabItem(tabs_->widget(i))) out.push_back(p);
    return out;
}

void DocumentTable::Verify() {
    // Pages() returns a copy in tab order, so tabs may move during the loop, but the pages in the
    // list must stay alive until it ends.
    for (DocumentPage* p : Pages()) p->Verify();
}

void DocumentTable::Regulate() {
    for (DocumentPage* p : Pages()) p->Regulate();
}

void DocumentTable::SynchronizeDisplayControl() {
    if (!tabs_) return;
    for (int i = 0; i < tabs_->count(); ++i)
        if (DocumentPage* p = DocumentPage::FromTabItem(tabs_->widget(i)))
            p->SetDisplayed(i == tabs_->currentIndex());
}

void DocumentTable::SetDisplayed(bool displayed) {
    if (displayed == displayed_) return;
    displayed_ = displayed;
    DisplayedChanged.Raise();
    // Hiding goes down to the selected page, showing does not: a page becomes displayed through
    // its own SetDisplayed or through SynchronizeDisplayControl.
    if (!displayed)
        if (DocumentPage* p = SelectedDocument()) p->SetDisplayed(false);
}

double DocumentTable::GetDocScale(const DocumentPage* page) {
    return page ? page->Scale() : 1.0;
}

bool DocumentTable::Get(State state) const {
    const bool flag = flags_[Index(state)];
    // With nonEditable_ at 1, a cached CanCut of true gives false and a cached BlocksUndo of false
    // gives true; at 0 both give the cached value.
    return IsBlocks(state) ? flag || nonEditable_ != 0 : flag && nonEditable_ == 0;
}

void DocumentTable::OnSelectedIndexChanged() {
    SelectedIndexChanged.Raise();
}

void DocumentTable::SelectionChanged() {
    // The order matters: the page verifies itself before it is asked, the cache is adjusted before
    // SelectedIndexChanged so that listeners read the new page's answers, and the displayed flags
    // follow last.
    if (DocumentPage* p = SelectedDocument()) p->Verify();
    AdjustToDocument();
    OnSelectedIndexChanged();
    SynchronizeDisplayControl();
}

void DocumentTable::VisibilityChanged() {
    if (DocumentPage* p = SelectedDocument()) p->Verify();
    AdjustToDocument();
}

void DocumentTable::OnState(State state) {
    const DocumentPage* page = SelectedDocument();
    // Without a page even the Blocks states are cached as false.
    const bool value = page ? (page->*kQueries[Index(state)])() : false;
    bool& flag = flags_[Index(state)];
    if (value == flag) return;
    flag = value;
    // While the table is not editable the effective value is fixed, so the new flag is stored
    // silently; FireEditableChanged announces it once the count is back at zero.
    if (nonEditable_ == 0) Changed(state).Raise();
    // A page that has just become able to scale brings its own zoom, which OnScale ignored until
    // now.
    if (state == State::CanScale) OnScale();
}

// A page that cannot scale leaves the scale of the last one that could.
void DocumentTable::OnScale() {
    const DocumentPage* page = SelectedDocument();
    // CanScale must be asked first, since Scale() of a page built on DocumentPageBase throws
    // unless overridden.
    if (page == nullptr || !page->CanScale()) return;
    const double s = GetDocScale(page);
    if (s == scale_) return;
    scale_ = s;
    ScaleChanged.Raise();
}

void DocumentTable::OnExportName() {
    const DocumentPage* page = SelectedDocument();
    std::string name = page ? page->ExportName() : std::string();
    if (name == exportName_) return;
    exportName_ = std::move(name);
    ExportNameChanged.Raise();
}

void DocumentTable::OnPrintName() {
    const DocumentPage* page = SelectedDocument();
    std::string name = page ? page->PrintName() : std::string();
    if (name == printName_) return;
    printName_ = std::move(name);
    PrintNameChanged.Raise();
}

void DocumentTable::OnSelectedElement() {
    const DocumentPage* page = SelectedDocument();
    const DocumentElement e = page ? page->SelectedElement() : DocumentElement();
    // Elements are equal when their objects are the same, so one that differs merely in what it
    // yields is not announced.
    if (e == selectedElement_) return;
    selectedElement_ = e;
    SelectedElementChanged.Raise();
}

void DocumentTable::OnHoverElement() {
    const DocumentPage* page = SelectedDocument();
    const DocumentElement e = page ? page->HoverElement() : DocumentElement();
    if (e == hoverElement_) return;
    hoverElement_ = e;
    HoverElementChanged.Raise();
}

void DocumentTable::OnDisplayControl() {
    const DocumentPage* page = SelectedDocument();
    QWidget* c = page ? page->DisplayControl() : nullptr;
    if (c == displayControl_) return;
    displayControl_ = c;
    DisplayControlChanged.Raise();
}

// The answers are replaced and announced one by one. A listener to an early event can still read
// the former page's value for an answer that comes later in this sequence.
void DocumentTable::AdjustToDocument() {
    OnExportName();
    OnPrintName();
    OnState(State::CanScale);
    OnState(State::CanScaleUp);
    OnState(State::CanScaleDown);
    // Needed although OnState may call it: between two pages that can both scale, at 1.0 and 1.5,
    // CanScale does not change but the zoom does.
    OnScale();
    OnSelectedElement();
    OnHoverElement();
    OnDisplayControl();
    for (std::size_t i = Index(State::CanExport); i < StateCount; ++i) OnState(static_cast<State>(i));
}

void DocumentTable::UnsetEditable() {
    // Calls nest: going from 0 to 1 fires, from 1 to 2 does not.
    if (nonEditable_++ == 0) FireEditableChanged();
}

void DocumentTable::SetEditable() {
    // Must be paired with an earlier UnsetEditable. From 2 to 1 the table stays locked, and an
    // extra call at 0 moves the count off zero, which also reads as not editable.
    if (--nonEditable_ == 0) FireEditableChanged();
}

// Exactly the states whose cached flag is true among the Can states and
// false among the Blocks states changed their effective value.
void DocumentTable::FireEditableChanged() {
    static constexpr State kOrder[] = {
        State::CanCut,    State::CanCopy,     State::CanPaste,        State::CanDelete,
        State::CanSelectAll, State::CanScale, State::CanScaleUp,      State::CanScaleDown,
        State::CanExport, State::CanPrint,    State::CanPrintPreview, State::CanSetupPage,
    };
    // The same test serves both directions: a cached true is what switches between true and false,
    // while a cached false gives false either way. The count has already changed, so listeners
    // calling Get see the new value.
    for (State s : kOrder)
        if (flags_[Index(s)]) Changed(s).Raise();
    for (State s : {State::BlocksRedo, State::BlocksUndo})
        if (!flags_[Index(s)]) Changed(s).Raise();
}

void EditableTable::Activate() {
    // active_ keeps the calls paired: activating twice lowers the count once, so this table cannot
    // release a lock that another caller holds.
    if (active_) return;
    active_ = true;
    SetEditable();
}

void EditableTable::Deactivate() {
    if (!active_) return;
    active_ = false;
    UnsetEditable();
}

DocumentTablePage::DocumentTablePage() {
    auto* layout = new QVBoxLayout(TabItem());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the inner tab control a child of this page's tab item, so TabControlOf
    // finds the inner control for inner pages and the outer one for this page.
    layout->addWidget(inner_.TabControl());
    // The relayed events carry no value; whoever hears one asks this page again.
    auto relay = [this](Base::Event<>& from, Base::Event<>& to) {
        subscriptions_.push_back(from.Subscribe([&to] { to.Raise(); }));
    };
    relay(inner_.DisplayControlChanged, DisplayControlChanged);
    // This and OnDisplayedChanged call each other. When the inner table becomes displayed, this
    // page does too and calls inner_.SetDisplayed(true), which returns because the value is
    // already set.
    subscriptions_.push_back(inner_.DisplayedChanged.Subscribe([this] { SetDisplayed(inner_.Displayed()); }));
    relay(inner_.SelectedElementChanged, SelectedElementChanged);
    relay(inner_.HoverElementChanged, HoverElementChanged);
    relay(inner_.ExportNameChanged, ExportNameChanged);
    relay(inner_.PrintNameChanged, PrintNameChanged);
    relay(inner_.CanScaleChanged, CanScaleChanged);
    relay(inner_.CanScaleUpChanged, CanScaleUpChanged);
    relay(inner_.CanScaleDownChanged, CanScaleDownChanged);
    relay(inner_.ScaleChanged, ScaleChanged);
    relay(inner_.CanExportChanged, CanExportChanged);
    relay(inner_.CanPrintChanged, CanPrintChanged);
    relay(inner_.CanPrintPreviewChanged, CanPrintPreviewChanged);
    relay(inner_.CanSetupPageChanged, CanSetupPageChanged);
    relay(inner_.CanCutChanged, CanCutChanged);
    relay(inner_.CanCopyChanged, CanCopyChanged);
    relay(inner_.CanPasteChanged, CanPasteChanged);
    relay(inner_.CanDeleteChanged, CanDeleteChanged);
    relay(inner_.CanSelectAllChanged, CanSelectAllChanged);
    relay(inner_.BlocksRedoChanged, BlocksRedoChanged);
    relay(inner_.BlocksUndoChanged, BlocksUndoChanged);
    subscriptions_.push_back(
        inner_.PopupCalled.Subscribe([this](const DocumentCallEventArgs& a) { PopupCalled.Raise(a); }));
    relay(inner_.PopupMenuCalled, PopupMenuCalled);
    relay(inner_.EditorCalled, EditorCalled);
}

// The members go before the DocumentPage base, so the inner table deletes its tab control while
// the tab item around it still exists.
DocumentTablePage::~DocumentTablePage() = default;

DocumentPage& DocumentTablePage::Selected() const {
    DocumentPage* p = inner_.SelectedDocument();
    // An operation with no inner page fails as not supported, as in DocumentPageBase, whereas a
    // table's command silently does nothing.
    if (p == nullptr) throw Base::NotSupportedException();
    return *p;
}

void DocumentTablePage::OnDisplayedChanged() {
    DisplayedChanged.Raise();
    // Runs after the event, so listeners hear of this page before the inner table follows.
    inner_.SetDisplayed(Displayed());
}

// This and the operations below go straight to the inner selected page without asking its Can
// state. If that page holds a table itself, it forwards once more.
void DocumentTablePage::Export(IProjectForm& form) {
    Selected().Export(form);
}
void DocumentTablePage::Cut() {
    Selected().Cut();
}
void DocumentTablePage::Copy() {
    Selected().Copy();
}
void DocumentTablePage::Paste() {
    Selected().Paste();
}
void DocumentTablePage::Delete() {
    Selected().Delete();
}
void DocumentTablePage::SelectAll() {
    Selected().SelectAll();
}
void DocumentTablePage::ScaleUp() {
    Selected().ScaleUp();
}
void DocumentTablePage::ScaleDown() {
    Selected().ScaleDown();
}

}  // namespace Corvanta::Shell
