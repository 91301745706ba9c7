/*
 * Lets the user pick a name by typing a path or by choosing it in a tree of the whole name
 * hierarchy. The current location fills both the name box and the tree, while choosing in the tree
 * or typing changes only the box and chosen_. OK turns these into a new location, and Cancel
 * refills the box from the old one. The tree exists only while the control is visible and is
 * reused as long as the root of the hierarchy stays the same. The map named_ ties each tree item
 * to its named object and must be cleared along with the tree.
 */
#include "controls/editors/NameLocationControl.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

#include "basis/base/Guarded.h"

namespace Corvanta::Editors {

using Names::INamed;
using Names::INameSpace;
using Names::NamePath;
using Names::NamePathPtr;

const Base::StringTable& NameLocationControl::Texts() {
    static const Base::StringTable table("NameLocationControl", {
        {"nameLabelText", "Name", "Название"},
        {"modelRemarkText", "Select the variable to reference to",
         "Выберите переменную, на которую указывает ссылка"},
        {"okBttnText", "OK", "OK"},
        {"cancelBttnText", "Cancel", "Отмена"},
    });
    return table;
}

namespace {

QString Tr(const char* key) {
    return QString::fromStdString(NameLocationControl::Texts().Text(key));
}

// Name spaces are compared by identity and paths by content. Two missing locations count as the
// same.
bool SameLocation(const std::optional<Names::NameLocation>& a,
                  const std::optional<Names::NameLocation>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->NameSpace() == b->NameSpace() && NamePath::Equals(a->Path().get(), b->Path().get());
}

}  // namespace

NameLocationControl::NameLocationControl(QWidget* parent)
    : PopupControl(parent),
      nameBox_(new QLineEdit),
      tree_(new QTreeWidget),
      ok_(new QPushButton(Tr("okBttnText"))),
      cancel_(new QPushButton(Tr("cancelBttnText"))) {
    auto* top = new QVBoxLayout;
    top->setContentsMargins(5, 5, 5, 5);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(Tr("nameLabelText"));
    nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nameBox_->setFixedWidth(350);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(nameBox_);
    top->addLayout(nameRow);
    top->addWidget(new QLabel);
    top->addWidget(new QLabel(Tr("modelRemarkText")));
    tree_->setHeaderHidden(true);
    tree_->setFrameShape(QFrame::Box);
    tree_->setLineWidth(1);
    tree_->setFixedSize(500, 300);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column takes the width of its contents and does not stretch, so long or deeply nested
    // names bring up the horizontal scroll bar instead of being cut.
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    top->addWidget(tree_);
    Stack()->addLayout(top);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {ok_, cancel_}) {
        b->setAutoDefault(false);
        b->setContentsMargins(5, 5, 5, 5);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    Stack()->addLayout(buttons);

    connect(tree_, &QTreeWidget::itemSelectionChanged, this,
            [this] { Base::Guarded([&] { TreeSelectionChanged(); }); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this,
            [this] { Base::Guarded([&] { OkHandler(); }); });
    // A typed text overrides the path chosen earlier. Setting the text from code fires this too,
    // so chosen_ has to be assigned after setText, never before.
    connect(nameBox_, &QLineEdit::textChanged, this, [this] { chosen_ = nullptr; });
    connect(ok_, &QPushButton::clicked, this, [this] { Base::Guarded([&] { OkHandler(); }); });
    connect(cancel_, &QPushButton::clicked, this,
            [this] { Base::Guarded([&] { CancelHandler(); }); });
}

NameLocationControl::~NameLocationControl() = default;

void NameLocationControl::SetNameLocation(std::optional<Names::NameLocation> location) {
    // Stopping here for an equal location also leaves the name box exactly as the user typed it.
    if (SameLocation(location_, location)) return;
    location_ = std::move(location);
    CalibrateDialog();
    CalibrateModel();
}

INamed* NameLocationControl::NamedOf(const QTreeWidgetItem* item) const {
    auto it = named_.find(item);
    return it == named_.end() ? nullptr : it->second;
}

QTreeWidgetItem* NameLocationControl::ItemOf(const INamed* named) const {
    // The map is keyed by item, so the reverse search walks all entries. The const_cast is sound
    // because GetNode creates the items as non-const.
    for (const auto& [item, n] : named_)
        if (n == named) return const_cast<QTreeWidgetItem*>(item);
    return nullptr;
}

void NameLocationControl::showEvent(QShowEvent* event) {
    PopupControl::showEvent(event);
    // The widget already counts as visible when its show event arrives, so the tree can be built
    // here.
    Base::Guarded([&] { CalibrateModel(); });
}

void NameLocationControl::hideEvent(QHideEvent* event) {
    PopupControl::hideEvent(event);
    // The same check drops the tree once the control is no longer visible.
    Base::Guarded([&] { CalibrateModel(); });
}

void NameLocationControl::CalibrateDialog() {
    const NamePathPtr path = location_ ? location_->Path() : nullptr;
    nameBox_->setText(QString::fromStdString(NamePath::ToString(path.get())));
    chosen_ = path;
}

void NameLocationControl::ClearModel() {
    // This deletes the items, so the keys of named_ would dangle if the map were kept.
    tree_->clear();
    named_.clear();
    root_ = nullptr;
}

void NameLocationControl::CalibrateModel() {
    if (!location_ || !location_->NameSpace() || !isVisible()) {
        if (root_) ClearModel();
        return;
    }
    INamed* context = location_->NameSpace();
    // Climbs to the outermost name space, so that the tree offers names from the whole hierarchy
    // and not just those below the context.
    INamed* root = context;
    while (INameSpace* up = root->NameSpace()) root = up;
    // With the root unchanged the items are kept and only the position is looked up again.
    if (root_ != root) {
        ClearModel();
        tree_->addTopLevelItem(GetNode(*root));
        root_ = root;
    }
    // The search starts at the top level, so the path must be absolute. Without a path the context
    // itself is located.
    const NamePathPtr absolute = location_->Path()
                                     ? NamePath::Complement(location_->Path(), context)
                                     : NamePath::FromNamed(context);
    if (absolute) LocateModel(nullptr, *absolute, 0);
}

QTreeWidgetItem* NameLocationControl::GetNode(INamed& named) {
    // Built with an explicit stack: a model's name tree may be deep.
    auto* top = new QTreeWidgetItem;
    std::vector<std::pair<QTreeWidgetItem*, INamed*>> stack{{top, &named}};
    while (!stack.empty()) {
        // Copies the pair, since pop_back would leave references into the stack dangling.
        auto [item, n] = stack.back();
        stack.pop_back();
        item->setText(0, QString::fromStdString(n->GetName().CanonicalText()));
        named_[item] = n;
        auto* space = dynamic_cast<INameSpace*>(n);
        Names::INameCollection* subnames = space ? space->Subnames() : nullptr;
        if (!subnames) continue;
        for (const auto& sub : subnames->Items()) {
            // Children are attached here in the collection's order, so the reversed order in which
            // the stack handles them does not show in the tree.
            auto* child = new QTreeWidgetItem(item);
            stack.emplace_back(child, sub.get());
        }
    }
    return top;
}

QTreeWidgetItem* NameLocationControl::LocateIndex(QTreeWidgetItem* parent,
                                                  const Names::Name& name) const {
    // A null parent means the top level. An empty level gives hi = -1, so the loop is skipped and
    // the result is null.
    const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
    auto at = [&](int i) { return parent ? parent->child(i) : tree_->topLevelItem(i); };
    auto nameAt = [&](int i) -> const Names::Name* {
        INamed* n = NamedOf(at(i));
        return n ? &n->GetName() : nullptr;
    };
    // The levels list their names in name order: a binary search by the
    // collator's order, as the name spaces themselves search.
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        // With five items the first mid is 2; a name that sorts after it moves lo to 3, and the
        // next mid is 3.
        const int mid = lo + (hi - lo) / 2;
        const Names::Name* other = nameAt(mid);
        const int c = name.CompareTo(other);
        if (c == 0) return at(mid);
        if (c > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

void NameLocationControl::LocateModel(QTreeWidgetItem* parent, const NamePath& path,
                                      std::size_t depth) {
    // Iterative: one found item per depth.
    for (; depth < path.Count(); ++depth) {
        QTreeWidgetItem* found = LocateIndex(parent, path[depth]);
        // A name that is not found ends the search and leaves the levels expanded so far open.
        if (!found) return;
        // Opens the found item and everything below it, again with an explicit stack because of
        // the possible depth.
        std::vector<QTreeWidgetItem*> stack{found};
        while (!stack.empty()) {
            QTreeWidgetItem* item = stack.back();
            stack.pop_back();
            item->setExpanded(true);
            for (int i = 0; i < item->childCount(); ++i) stack.push_back(item->child(i));
        }
        if (found->childCount() == 0) {
            // Only an item without children becomes current. This fires the selection handler,
            // which writes the reduced path into the name box and chosen_. A path ending at an
            // item with children selects nothing.
            tree_->setCurrentItem(found);
            return;
        }
        parent = found;
    }
}

void NameLocationControl::TreeSelectionChanged() {
    const auto selected = tree_->selectedItems();
    if (selected.isEmpty()) return;
    INamed* named = NamedOf(selected.front());
    // Name spaces can be clicked but not chosen: the name box keeps its text.
    if (!named || dynamic_cast<INameSpace*>(named)) return;
    const NamePathPtr reduced =
        NamePath::Reduce(NamePath::FromNamed(named), location_ ? location_->NameSpace() : nullptr);
    nameBox_->setText(QString::fromStdString(NamePath::ToString(reduced.get())));
    chosen_ = reduced;
}

void NameLocationControl::CalibrateNameLocation() {
    if (!location_) return;
    try {
        // A path chosen in the tree is used as it is, without a round trip through its text; the
        // text is parsed only after typing or when there is no chosen path.
        const NamePathPtr path =
            chosen_ ? chosen_ : NamePath::FromString(nameBox_->text().trimmed().toStdString());
        INamed* context = location_->NameSpace();
        SetNameLocation(Names::NameLocation(context, NamePath::Reduce(path, context)));
    } catch (const std::exception&) {
        // An unreadable path keeps the location as it was.
    }
}

void NameLocationControl::OkHandler() {
    CalibrateNameLocation();
    // Raised also when the text could not be read; the location is then unchanged.
    Q_EMIT OKClick();
}

void NameLocationControl::CancelHandler() {
    // The location was never touched by typing or choosing, so refilling the box from it is enough
    // to discard the input.
    CalibrateDialog();
    Q_EMIT CancelClick();
}

}  // namespace Corvanta::Editors
