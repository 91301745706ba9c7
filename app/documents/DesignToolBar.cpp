/*
 * Builds the strip of tool buttons and keeps their checked states equal to the factory held by a
 * toolbox, which exists only while a panel is set. A click passes through Click and SetPattern
 * into the toolbox, whose FactoryChanged event comes back to AdjustToPattern, which checks the
 * matching button. SetDiagramPanel replaces the toolbox, its subscriptions and the input routing
 * together, since they all refer to one another. One table of rows drives both the building and
 * the checking.
 */
#include "app/documents/DesignToolBar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

#include <mutex>
#include <typeinfo>

#include "basis/base/Guarded.h"
#include "controls/charts/GraphNode.h"
#include "controls/cld/CldNodes.h"
#include "controls/sfm/FlowNode.h"
#include "controls/sfm/SmallKinds.h"
#include "controls/sfm/StockNode.h"
#include "diagrams/interaction/DiagramBroadcasting.h"

// The icons are resources of this static library, so they are registered by hand.
static void InitDocumentResources() { Q_INIT_RESOURCE(documents); }

namespace Corvanta::Documents {

namespace {

using Tool = DesignToolBar::Tool;

struct ToolRow {
    Tool tool;
    const char* image;
    const char* tipKey;
};

// The order here is the order on screen, while buttons_ is indexed by the enum value. Each Tool
// needs a row: without one its slot stays null, and AdjustToPattern would call setChecked on it
// when no panel is set.
constexpr ToolRow Rows[] = {
    {Tool::Pointer, "Pointer", "pointerToolTip"}, {Tool::Auxiliary, "Auxiliary", "auxiliaryToolTip"},
    {Tool::Stock, "Stock", "stockToolTip"},       {Tool::Flow, "Flow", "flowToolTip"},
    {Tool::Link, "Link", "linkToolTip"},          {Tool::Reference, "Reference", "refToolTip"},
    {Tool::Graph, "Graph", "graphToolTip"},       {Tool::Text, "Text", "textToolTip"},
    {Tool::Arrow, "Arrow", "arrowToolTip"},
};

// Two spacers stand after these.
bool SpacersAfter(Tool tool) {
    // The gaps split the row into the pointer, the five SFM tools, the chart, and the two CLD
    // tools.
    return tool == Tool::Pointer || tool == Tool::Reference || tool == Tool::Graph;
}

// Collects one icon from up to four pictures: normal and disabled, each at single and double size.
// For "Stock" the first path is :/documents/DesignToolBar24x24/Stock.png.
QIcon LoadIcon(const char* image) {
    static std::once_flag once;
    // The resources must be registered before the first addFile, and once is enough for the
    // process. The function called sits at global scope because Q_INIT_RESOURCE cannot be used
    // inside a namespace.
    std::call_once(once, [] { InitDocumentResources(); });
    QIcon icon;
    const QString name = QLatin1String(image);
    for (const auto& [folder, mode] : {std::pair{"DesignToolBar24x24", QIcon::Normal},
                                       std::pair{"DesignToolBar24x24Disabled", QIcon::Disabled}}) {
        const QString base = QStringLiteral(":/documents/%1/%2").arg(QLatin1String(folder), name);
        icon.addFile(base + QStringLiteral(".png"), QSize(24, 24), mode);
        icon.addFile(base + QStringLiteral("@2x.png"), QSize(48, 48), mode);
    }
    return icon;
}

// The label is created without a parent; adding it to the bar's layout gives it to the bar, which
// then deletes it.
QLabel* Spacer() {
    auto* label = new QLabel(QStringLiteral(" "));
    label->setEnabled(false);
    return label;
}

}  // namespace

const Base::StringTable& DesignToolBar::Texts() {
    static const Base::StringTable table("DesignToolBar", {
        {"pointerToolTip", "Mouse Pointer", "Указатель мыши"},
        {"auxiliaryToolTip", "Create an SFM Auxiliary", "Создать дополнительный элемент SFM"},
        {"stockToolTip", "Create an SFM Stock", "Создать накопитель SFM"},
        {"flowToolTip", "Create an SFM Flow", "Создать поток SFM"},
        {"linkToolTip", "Create an SFM Link", "Создать элемент соединения для SFM"},
        {"refToolTip", "Create an SFM Reference", "Создать ссылку для SFM"},
        {"graphToolTip", "Create a Result Chart", "Создать элемент для вывода результатов"},
        {"textToolTip", "Create a CLD Text Block", "Создать текстовый блок CLD"},
        {"arrowToolTip", "Create a CLD Arrow", "Создать стрелку CLD"},
    });
    return table;
}

const Diagrams::Graphs::NodeFactory* DesignToolBar::FactoryOf(Tool tool) {
    switch (tool) {
    case Tool::Pointer: return nullptr;
    case Tool::Auxiliary: return &SFM::AuxiliaryNodeEntity::Kind();
    case Tool::Stock: return &SFM::StockNodeEntity::Kind();
    case Tool::Flow: return &SFM::FlowNodeEntity::Kind();
    case Tool::Link: return &SFM::LinkNodeEntity::Kind();
    // A reflection: the picture that mirrors a variable defined elsewhere.
    case Tool::Reference: return &SFM::ReflectionNodeEntity::Kind();
    case Tool::Graph: return &Charts::GraphNodeEntity::Kind();
    case Tool::Text: return &CLD::TextNodeEntity::Kind();
    case Tool::Arrow: return &CLD::ArrowNodeEntity::Kind();
    }
    return nullptr;
}

DesignToolBar::DesignToolBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const ToolRow& row : Rows) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setIcon(LoadIcon(row.image));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(QString::fromStdString(Texts().Text(row.tipKey)));
        button->setAutoFillBackground(true);
        button->setStyleSheet(QStringLiteral("QToolButton { background: white; padding: 3px; }"
                                             "QToolButton:checked { background: #cfe0f7; }"));
        // Qt sends clicked for a user's click but not for setChecked, so the rechecking in
        // AdjustToPattern cannot come back into Click.
        const Tool tool = row.tool;
        // Qt has toggled the button by the time this runs.
        connect(button, &QToolButton::clicked, this, [this, tool] { Base::Guarded([&] { Click(tool); }); });
        buttons_[static_cast<std::size_t>(tool)] = button;
        layout->addWidget(button);
        if (SpacersAfter(tool)) {
            layout->addWidget(Spacer());
            layout->addWidget(Spacer());
        }
    }
    layout->addStretch(1);
    // No panel is set yet, so this leaves the bar disabled with nothing checked.
    AdjustToPattern();
}

DesignToolBar::~DesignToolBar() {
    // Ends the routing while the toolbox it was built on still exists.
    routing_ = {};
}

// Setting the same panel again does nothing and raises no event. Otherwise the routing and
// subscriptions go before the toolbox they refer to. During DiagramPanelChanging, DiagramPanel()
// still gives the old panel but Toolbox() is already none; DiagramPanelChanged comes when the
// buttons are up to date.
void DesignToolBar::SetDiagramPanel(Diagrams::Controls::DiagramPanel* panel) {
    if (panel == panel_) return;
    if (panel_) {
        routing_ = {};
        factoryChanged_ = {};
        factoryApplied_ = {};
        toolbox_.reset();
    }
    DiagramPanelChanging.Raise();
    panel_ = panel;
    if (panel_) {
        toolbox_ = std::make_unique<Diagrams::Controls::DiagramToolbox>();
        factoryChanged_ = toolbox_->FactoryChanged().Subscribe([this](Diagrams::Controls::DiagramToolbox&) {
            AdjustToPattern();
        });
        factoryApplied_ = toolbox_->FactoryApplied().Subscribe([](Diagrams::Controls::DiagramToolbox&) {});
        routing_ = Diagrams::Controls::DiagramBroadcasting::broadcastWithToolbox(*toolbox_, panel_->Model());
    }
    AdjustToPattern();
    DiagramPanelChanged.Raise();
}

void DesignToolBar::SetPattern(const Diagrams::Graphs::NodeFactory* factory) {
    if (!panel_ || !toolbox_) return;
    toolbox_->SetFactory(factory);
    // Puts the keyboard on the canvas after a tool is chosen; a panel that refuses focus is left
    // alone.
    if (panel_->focusPolicy() != Qt::NoFocus) panel_->setFocus(Qt::OtherFocusReason);
}

void DesignToolBar::AdjustToPattern() {
    if (!panel_ || !toolbox_) {
        setEnabled(false);
        for (QToolButton* b : buttons_) b->setChecked(false);
        return;
    }
    // An empty toolbox checks the pointer alone. A factory whose class belongs to no row leaves
    // every button unchecked.
    const Diagrams::Graphs::NodeFactory* current = toolbox_->Factory();
    for (const ToolRow& row : Rows) {
        const Diagrams::Graphs::NodeFactory* own = FactoryOf(row.tool);
        // The exact class of the factory, not a subclass.
        const bool checked = own == nullptr ? current == nullptr
                                            : current != nullptr && typeid(*current) == typeid(*own);
        Button(row.tool)->setChecked(checked);
    }
    setEnabled(true);
}

void DesignToolBar::Click(Tool tool) {
    // A click on the pointer while it is already checked makes Qt uncheck it, so the check is put
    // back by hand.
    if (tool == Tool::Pointer) Button(Tool::Pointer)->setChecked(true);
    SetPattern(FactoryOf(tool));
}

}  // namespace Corvanta::Documents
