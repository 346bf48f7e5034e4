#pragma once

#include "app/Dialogs.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

// The Key Setting dialog: a button per action shows its key; a click arms
// the action, and the next key pressed anywhere in the dialog becomes its
// key (the dialog then handles that key as usual).
class CKeyConfig : public QDialog {
    Q_OBJECT
public:
    explicit CKeyConfig(const KeyDialogState& state, QWidget* parent = nullptr);
    ~CKeyConfig() override;

    const KeyDialogState& State() const { return state_; }
    // A control by its id (the fifteen buttons, 1004 the prompt, 1 and 2).
    QWidget* Control(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Arm(KeyAction action);
    void Capture(quint32 code);

    KeyDialogState state_;
    std::array<QPushButton*, kKeyActionCount> buttons_{}; // by action
    QLineEdit* prompt_;
};
