/*
 * Lays out the specs form in a scrolling area above a fixed row of OK and Cancel, and maps its two
 * sets of radio buttons to small integers and back. The button groups hold the choice itself, so
 * the getters read the buttons and no separate copy can go stale. The seed box follows the seeded
 * generator's button through its toggled signal, whether a click or a setter changed it. Both push
 * buttons only emit a signal, and the boxes are reached through the accessors.
 */
#include "controls/shell/SelectParameterControl.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "basis/base/Guarded.h"
#include "controls/shell/PopupControls.h"

namespace Corvanta::Shell {

namespace {

QString Tr(const char* key) {
    // The table is a static built on first use, so this already works in the constructor's
    // initialiser list.
    return QString::fromStdString(SelectParameterControl::Texts().Text(key));
}

QLabel* Heading(const char* key) {
    auto* label = new QLabel(Tr(key));
    QFont f = label->font();
    f.setWeight(QFont::Bold);
    label->setFont(f);
    label->setContentsMargins(15, 15, 15, 15);
    return label;
}

}  // namespace

const Base::StringTable& SelectParameterControl::Texts() {
    // Each row holds the key, the English text and the Russian text; the three time labels read
    // the same in both.
    static const Base::StringTable table("SelectParameterControl", {
        {"initialConditionText", "Initial Conditions", "Начальные условия"},
        {"startTimeText", "starttime = ", "starttime = "},
        {"stopTimeText", "stoptime = ", "stoptime = "},
        {"dTimeText", "dt = ", "dt = "},
        {"integrationMethodText", "Integration Method", "Метод интегрирования"},
        {"eulerMethodText", "Euler's Method", "Метода Эйлера"},
        {"rungeKutta2Text", "2nd Order Runge-Kutta", "Метод Рунге-Кутта 2-го порядка"},
        {"rungeKutta4Text", "4th Order Runge-Kutta", "Метод Рунге-Кутта 4-го порядка"},
        {"randomText", "Random Number Generator", "Генератор случайных чисел"},
        {"strongRndText", "Strong Pseudo-Randomness", "Строгая псевдослучайность"},
        {"simpleRndText", "Simple Pseudo-Randomness", "Простая псевдослучайность"},
        {"simpleRndWithSeedText", "Simple with Seed", "Простая с начальным значением"},
        {"monteCarloText", "Monte-Carlo Simulation", "Эксперимент Монте-Карло"},
        {"runCountText", "Runs", "Количество запусков"},
        {"okText", "OK", "OK"},
        {"cancelText", "Cancel", "Отмена"},
    });
    return table;
}

// The edits and buttons start without a parent and receive one from the layouts. The button groups
// are not widgets, so no layout adopts them and they are given this control as parent here.
SelectParameterControl::SelectParameterControl(QWidget* parent)
    : QFrame(parent),
      startTime_(new QLineEdit),
      stopTime_(new QLineEdit),
      dTime_(new QLineEdit),
      seed_(new QLineEdit),
      runCount_(new QLineEdit),
      euler_(new QRadioButton(Tr("eulerMethodText"))),
      rk2_(new QRadioButton(Tr("rungeKutta2Text"))),
      rk4_(new QRadioButton(Tr("rungeKutta4Text"))),
      strong_(new QRadioButton(Tr("strongRndText"))),
      simple_(new QRadioButton(Tr("simpleRndText"))),
      simpleWithSeed_(new QRadioButton(Tr("simpleRndWithSeedText"))),
      methodGroup_(new QButtonGroup(this)),
      randomGroup_(new QButtonGroup(this)),
      ok_(new QPushButton(Tr("okText"))),
      cancel_(new QPushButton(Tr("cancelText"))) {
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);

    // The group names are fixed texts, not translated.
    methodGroup_->setObjectName(QStringLiteral("Integration Method"));
    randomGroup_->setObjectName(QStringLiteral("Random Number Generator"));
    // All six radio buttons end up in the same parent widget, where Qt would make them exclusive
    // as one set. Without separate groups, choosing Euler would uncheck the chosen generator.
    for (auto* b : {euler_, rk2_, rk4_}) methodGroup_->addButton(b);
    for (auto* b : {strong_, simple_, simpleWithSeed_}) randomGroup_->addButton(b);

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(15, 15, 15, 15);
    stack->addWidget(Heading("initialConditionText"));
    auto* grid = new QGridLayout;
    const char* labels[] = {"startTimeText", "stopTimeText", "dTimeText"};
    QLineEdit* boxes[] = {startTime_, stopTime_, dTime_};
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(Tr(labels[row]));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        grid->addWidget(boxes[row], row, 1, Qt::AlignVCenter);
    }
    grid->setColumnMinimumWidth(1, 100);
    // Column 1 gets no stretch, so spare width goes to the label column and to the empty columns 2
    // to 4, and the boxes stay beside their labels.
    for (int c : {0, 2, 3, 4}) grid->setColumnStretch(c, 1);
    for (auto* b : boxes) b->setFixedWidth(100);
    stack->addLayout(grid);
    stack->addWidget(Heading("integrationMethodText"));
    for (auto* b : {euler_, rk2_, rk4_}) stack->addWidget(b);
    stack->addWidget(Heading("randomText"));
    stack->addWidget(strong_);
    stack->addWidget(simple_);
    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(simpleWithSeed_);
    seedRow->addWidget(new QLabel);
    seedRow->addWidget(seed_, 0, Qt::AlignVCenter);
    stack->addLayout(seedRow);
    stack->addWidget(Heading("monteCarloText"));
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(new QLabel(Tr("runCountText")));
    runRow->addWidget(new QLabel);
    runRow->addWidget(runCount_, 0, Qt::AlignVCenter);
    stack->addLayout(runRow);

    auto* scroll = new QScrollArea;
    scroll->setFixedSize(500, 300);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Set only after the content has its full layout: the scroll area sizes the widget when it
    // receives it, and widgetResizable stays off.
    scroll->setWidget(content);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->addWidget(scroll);
    outer->addLayout(buttons);

    // The starting state is fourth-order Runge-Kutta with the simple generator, so Method() gives
    // 2 and Randomness() gives 0 until something changes them.
    rk4_->setChecked(true);
    simple_->setChecked(true);
    // Set by hand, because a line edit starts enabled and the simple-with-seed button, being
    // unchecked from the start, sends no toggled signal to disable it.
    seed_->setEnabled(false);
    // toggled also fires when code changes the button or when another button of the group takes
    // over, which clicked would not. SetRandomness(1) therefore enables the box, and a following
    // SetRandomness(0) disables it.
    connect(simpleWithSeed_, &QRadioButton::toggled, this, [this](bool checked) {
        Base::Guarded([&] { seed_->setEnabled(checked); });
    });
    connect(ok_, &QPushButton::clicked, this, [this] { Base::Guarded([this] { Q_EMIT OKClick(); }); });
    connect(cancel_, &QPushButton::clicked, this,
            [this] { Base::Guarded([this] { Q_EMIT CancelClick(); }); });
}

// A null button counts as not checked.
bool SelectParameterControl::IsChecked(const QRadioButton* button) {
    return button != nullptr && button->isChecked();
}

// The fourth order is the fallback and is not tested, so the result stays within 0 to 2 even if no
// button were checked.
int SelectParameterControl::Method() const {
    if (IsChecked(euler_)) return 0;
    if (IsChecked(rk2_)) return 1;
    return 2;
}

// Checking one button makes the exclusive group uncheck the other. SetMethod(7) checks the fourth
// order, and Method() then returns 2, not 7.
void SelectParameterControl::SetMethod(int method) {
    (method == 0 ? euler_ : method == 1 ? rk2_ : rk4_)->setChecked(true);
}

// The numbers do not follow the order on screen: the strong generator is listed first but is
// number 2, the fallback here.
int SelectParameterControl::Randomness() const {
    if (IsChecked(simple_)) return 0;
    if (IsChecked(simpleWithSeed_)) return 1;
    return 2;
}

// Changes the seed box as well, by way of the toggled connection. Choosing the generator that is
// already checked sends no signal and leaves everything as it is.
void SelectParameterControl::SetRandomness(int randomness) {
    (randomness == 0 ? simple_ : randomness == 1 ? simpleWithSeed_ : strong_)->setChecked(true);
}

// This class does not derive from PopupControl, so it calls the shared function itself; a null
// visual leaves the background unchanged.
void SelectParameterControl::InitBackground(const QWidget* visual) {
    CopyWindowBackground(this, visual);
}

}  // namespace Corvanta::Shell
