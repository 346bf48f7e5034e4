/*
 * Edits a copy of the display settings through a form and hands it back by way of a store callback
 * and Record(). The constructor fills the controls from the record and only then starts listening
 * for a change of method. ReadControls carries the entries back into the record, one after
 * another, and stops at the first it refuses. It runs both on a change of method and on OK, so the
 * record can change before the dialog is accepted.
 */
#include "ui/ResizeDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

#include <limits>

#include <cmath>

namespace {

// An integer as the whole text (blanks around it allowed), in int range.
bool ReadInteger(const QString& text, int& value) {
    bool ok = false;
    // Parsed in 64 bits so that the int range can be checked: 2147483648 parses but is refused
    // below, where a plain cast would change its value. Empty text fails to parse.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

bool ReadReal(const QString& text, double& value) {
    bool ok = false;
    // The C locale takes a point as the decimal sign whatever the user's locale, matching what
    // ShowRecord writes.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // "inf" and "nan" read as numbers, but no step is infinite.
    ok = ok && std::isfinite(v);
    // On failure the caller's value is left untouched.
    if (ok) value = v;
    return ok;
}

// Stores the id as the object name, which is what Control searches for, and returns the widget.
QWidget* Named(QWidget* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}

} // namespace

ResizeDlg::ResizeDlg(const DisplaySettings& record, Store store, Message message, QWidget* parent)
    : QDialog(parent), record_(record), store_(std::move(store)), message_(std::move(message)) {
    setWindowTitle(tr("Display Setting"));
    setObjectName(QStringLiteral("311"));

    method_ = new QComboBox(this);
    method_->addItems({tr("Nearest"), tr(" Linear"), tr(" Cubic")});
    Named(method_, 1000);
    scale_ = new QSlider(Qt::Horizontal, this);
    // 0 to 400, as the entry is checked: a stored scale above 100 stays.
    scale_->setRange(0, 400);
    scale_->setTickPosition(QSlider::TicksBothSides);
    scale_->setTickInterval(25);
    Named(scale_, 1001);
    auto* scaleValue = new QLabel(this);
    connect(scale_, &QSlider::valueChanged, scaleValue,
            [scaleValue](int v) { scaleValue->setText(QString::number(v)); });
    threshold_ = new QLineEdit(this);
    // Keeps signs and letters out while typing but lets the field be empty; ReadControls refuses
    // that case.
    threshold_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), threshold_));
    Named(threshold_, 1002);
    step_ = new QLineEdit(this);
    Named(step_, 1005);
    overlap_ = new QLineEdit(this);
    Named(overlap_, 1024);
    timer_ = new QLineEdit(this);
    Named(timer_, 1018);

    auto withUnit = [this](QWidget* field, const char* unit) {
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(new QLabel(tr(unit), this));
        return row;
    };
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(scale_, 1);
    scaleRow->addWidget(scaleValue);

    // A row whose field is a layout names the control it leads to.
    auto label = [this](const char* text, QWidget* buddy) {
        auto* made = new QLabel(tr(text), this);
        made->setBuddy(buddy);
        return made;
    };
    auto* form = new QFormLayout;
    form->addRow(tr("Image Resize &Method:"), method_);
    form->addRow(label(QT_TR_NOOP("Resize &scaling (% of screen):"), scale_), scaleRow);
    form->addRow(label(QT_TR_NOOP("&Divide into two halves (up and down)\nif image width is larger than"),
                       threshold_),
                 withUnit(threshold_, "px"));
    auto* stepNote = new QLabel(tr("if > 1, uint is px \nif <1, unit is % of screen height"), this);
    auto* stepBox = new QVBoxLayout;
    stepBox->addWidget(step_);
    stepBox->addWidget(stepNote);
    form->addRow(label(QT_TR_NOOP("Scroll &up/down offset:"), step_), stepBox);
    form->addRow(label(QT_TR_NOOP("Over&lap during scroll:"), overlap_), withUnit(overlap_, QT_TR_NOOP("px")));

    auto* slider = new QGroupBox(tr("Auto slider"), this);
    auto* sliderForm = new QFormLayout(slider);
    sliderForm->addRow(label(QT_TR_NOOP("Auto Next Page &Timer"), timer_), withUnit(timer_, QT_TR_NOOP("ms")));
    sliderForm->addRow(new QLabel(tr("Auto Next Page Timer suggested value is 500."), slider));
    sliderForm->addRow(
        new QLabel(tr("In case of \"Auto scroll\": \nTimer will be set to give same time interval "
                      "for a page as \"Auto next page\""),
                   slider));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Named(buttons->button(QDialogButtonBox::Ok), 1);
    Named(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &ResizeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ResizeDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(slider);
    layout->addStretch();
    layout->addWidget(buttons);
    setTabOrder(method_, scale_);
    setTabOrder(scale_, threshold_);
    setTabOrder(threshold_, step_);
    setTabOrder(step_, overlap_);
    setTabOrder(overlap_, timer_);

    ShowRecord();
    // A method outside 0 to 2 leaves the box without a selection.
    method_->setCurrentIndex(
        record_.resizeMethod >= 0 && record_.resizeMethod <= 2 ? record_.resizeMethod : -1);
    // Connected after the controls are filled, or the lines above would already run
    // SelectionChanged: a stored method of 7 would be replaced by -1. As it is, such a value stays
    // in the record until the user picks a method.
    connect(method_, &QComboBox::currentIndexChanged, this, &ResizeDlg::SelectionChanged);
}

// Searches nested children too, so the buttons inside the button box are found; nullptr for an
// unknown id.
QWidget* ResizeDlg::Control(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

void ResizeDlg::ShowRecord() {
    scale_->setValue(record_.scalePercent);
    threshold_->setText(QString::number(record_.tearThreshold));
    // Up to 15 significant digits without trailing zeros: 0.9 shows as "0.9", not as its long
    // binary expansion.
    step_->setText(QString::number(record_.scrollStep, 'g', 15));
    timer_->setText(QString::number(record_.timerMs));
    overlap_->setText(QString::number(record_.scrollOverlap));
}

// Each value is written to the record as soon as it passes. If the step is refused, scale and
// threshold are already new, while step, timer and overlap keep their old values. The resampling
// method is not read here; SelectionChanged sets it.
bool ResizeDlg::ReadControls() {
    // The message comes first: with a modal box the focus is set after it has closed, and stays on
    // the refused control.
    auto refuse = [this](QWidget* control, const QString& text) {
        message_(text);
        control->setFocus();
        return false;
    };
    const int scale = scale_->value();
    if (scale < 0 || scale > 400) return refuse(scale_, tr("Enter an integer between 0 and 400."));
    record_.scalePercent = scale;
    selectedText_ = method_->currentText();
    int threshold = 0;
    // The text is checked as a number first and for its range afterwards, so the two failures get
    // different messages.
    if (!ReadInteger(threshold_->text(), threshold))
        return refuse(threshold_, tr("Enter an integer."));
    if (threshold < 0 || threshold > 10000000)
        return refuse(threshold_, tr("Enter an integer between 0 and 10000000."));
    record_.tearThreshold = threshold;
    double step = 0;
    if (!ReadReal(step_->text(), step)) return refuse(step_, tr("Enter a number."));
    record_.scrollStep = step;
    int timer = 0, overlap = 0;
    if (!ReadInteger(timer_->text(), timer)) return refuse(timer_, tr("Enter an integer."));
    record_.timerMs = timer;
    if (!ReadInteger(overlap_->text(), overlap)) return refuse(overlap_, tr("Enter an integer."));
    record_.scrollOverlap = overlap;
    return true;
}

// Takes in the other entries as well, which may bring up a refusal message. The new method is
// recorded even then.
void ResizeDlg::SelectionChanged(int index) {
    ReadControls(); // its outcome is not looked at
    record_.resizeMethod = index;
}

// The first reading fills the record for the store callback, the second decides whether the dialog
// closes. After a refusal it stays open, so the callback runs again at the next OK.
void ResizeDlg::accept() {
    ReadControls();
    store_(record_); // stored as far as it was read, even if the dialog stays open
    if (ReadControls()) QDialog::accept();
}
