#include "ui/CKeyConfig.h"

#include "input/VirtualKeys.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The buttons by action, in the record's order (su, sd, pu, pd, fu, fd, iu,
// id, fs, cpa, cpb, mpa, mpb, mfpa, mfpb), and where each stands: the first
// nine in the left column, the last six in the right.
struct KeyButton {
    int id;
    int column, row;
};
constexpr KeyButton kButtons[15] = {
    {1003, 0, 0}, {1005, 0, 1}, {1007, 0, 2}, {1008, 0, 3}, {1009, 0, 6},
    {1010, 0, 7}, {1012, 0, 4}, {1011, 0, 5}, {1013, 0, 8}, {1015, 1, 2},
    {1016, 1, 3}, {1006, 1, 0}, {1014, 1, 1}, {1017, 1, 4}, {1018, 1, 5},
};

} // namespace

CKeyConfig::CKeyConfig(const KeyDialogState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setWindowTitle(tr("Key Setting"));
    setObjectName(QStringLiteral("312"));
    auto* grid = new QGridLayout;
    std::array<QPushButton*, 15> byPlace{}; // left column then right, top down: the tab order
    for (std::size_t i = 0; i < 15; ++i) {
        const KeyBindingInfo& info = KeyBindingTable()[i];
        auto* button = new QPushButton(VirtualKeyName(state_.keys.*info.code), this);
        button->setObjectName(QString::number(kButtons[i].id));
        button->setAutoDefault(false);
        grid->addWidget(new QLabel(tr(info.label), this), kButtons[i].row, kButtons[i].column * 2);
        grid->addWidget(button, kButtons[i].row, kButtons[i].column * 2 + 1);
        connect(button, &QPushButton::clicked, this, [this, i] { Arm(i); });
        buttons_[i] = button;
        byPlace[std::size_t(kButtons[i].column * 9 + kButtons[i].row)] = button;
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
    for (QPushButton* b : byPlace) {
        if (!b) continue;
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

void CKeyConfig::Arm(std::size_t action) {
    state_.armed[action] = !state_.armed[action];
    if (state_.armed[action]) prompt_->setText(tr("Please press a key"));
    activateWindow();
}

void CKeyConfig::Capture(quint32 code) {
    for (std::size_t i = 0; i < 15; ++i) {
        if (!state_.armed[i]) continue;
        state_.keys.*KeyBindingTable()[i].code = code;
        state_.armed[i] = false;
        buttons_[i]->setText(VirtualKeyName(code));
    }
    prompt_->clear();
}

bool CKeyConfig::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget)))
            Capture(VirtualKeyOf(*static_cast<QKeyEvent*>(event)));
    }
    return false; // the dialog then handles the key as usual
}
