/*
 * Lets the user give each action a new key. A click on an action's button toggles its flag in
 * state_.armed, and an event filter on the whole application passes key presses inside the dialog
 * to Capture, which gives the code to the armed actions. All changes go to the dialog's own copy,
 * state_, which the caller reads through State(); nothing is stored here.
 */
#include "ui/CKeyConfig.h"

#include "app/KeyActions.h"
#include "input/VirtualKeys.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

CKeyConfig::CKeyConfig(const KeyDialogState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setWindowTitle(tr("Key Setting"));
    setObjectName(QStringLiteral("312"));
    auto* grid = new QGridLayout;
    // Left column then right, top down: the tab order.
    std::map<std::pair<int, int>, QPushButton*> byPlace;
    for (const KeyActionRow& row : KeyActionTable()) {
        const KeyAction action = row.Action();
        auto* button = new QPushButton(VirtualKeyName(state_.keys[action]), this);
        button->setObjectName(QString::number(row.place.id));
        button->setAutoDefault(false);
        auto* label = new QLabel(tr(row.label), this);
        label->setBuddy(button);
        // Each column of the table takes two of the grid, label then button: column 1 lands in
        // grid columns 2 and 3. The stretch below goes to the button columns 1 and 3.
        grid->addWidget(label, row.place.row, row.place.column * 2);
        grid->addWidget(button, row.place.row, row.place.column * 2 + 1);
        connect(button, &QPushButton::clicked, this, [this, action] { Arm(action); });
        buttons_[std::size_t(action)] = button;
        // Keyed column first, so walking the map goes down the left column before the right,
        // whatever the order of the table.
        byPlace[{row.place.column, row.place.row}] = button;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    prompt_ = new QLineEdit(this);
    prompt_->setReadOnly(true);
    prompt_->setObjectName(QStringLiteral("1004"));
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    ok->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ok, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(prompt_);
    layout->addWidget(ok);
    QWidget* previous = nullptr;
    for (const auto& [place, b] : byPlace) {
        if (previous) setTabOrder(previous, b);
        previous = b;
    }
    // Keys are taken before any control of the dialog handles them.
    qApp->installEventFilter(this);
}

CKeyConfig::~CKeyConfig() {
    qApp->removeEventFilter(this);
}

QWidget* CKeyConfig::Control(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

// A second click on the same button disarms it. Arming one action leaves the others armed, so
// several can wait for a key at once.
void CKeyConfig::Arm(KeyAction action) {
    bool& armed = state_.armed[std::size_t(action)];
    armed = !armed;
    if (armed) prompt_->setText(tr("Please press a key"));
    activateWindow();
}

// Every armed action gets the same code and is disarmed. With none armed the keys stay as they are
// and only the prompt is cleared.
void CKeyConfig::Capture(quint32 code) {
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        if (!state_.armed[i]) continue;
        state_.keys[KeyAction(i)] = code;
        state_.armed[i] = false;
        buttons_[i]->setText(VirtualKeyName(code));
    }
    prompt_->clear();
}

bool CKeyConfig::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees the events of every object in the application, so other windows and
        // objects that are no widgets are left out. isAncestorOf is false for the dialog itself,
        // hence the separate test. A press that travels up to a parent comes by again, but by then
        // nothing is armed.
        if (widget && (widget == this || isAncestorOf(widget)))
            Capture(VirtualKeyOf(*static_cast<QKeyEvent*>(event)));
    }
    return false; // the dialog then handles the key as usual
}
