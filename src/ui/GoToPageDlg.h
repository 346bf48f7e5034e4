#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

// "Go to Page": the number of a page of the folder shown. A text that is
// no page of it is refused here, with why, and the dialog stays open.
class GoToPageDlg : public QDialog {
    Q_OBJECT
public:
    GoToPageDlg(int current, int count, QWidget* parent = nullptr);
    // The index of the page typed, once accepted.
    std::optional<int> Chosen() const { return chosen_; }
    void accept() override;

private:
    int count_;
    QLineEdit* number_;
    QLabel* error_;
    std::optional<int> chosen_;
};
