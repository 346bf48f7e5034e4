#pragma once

#include "settings/DisplaySettings.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QSlider;

// The Display Setting dialog: resampling method, scale, tear threshold,
// scroll step, overlap and auto-slider interval, edited in its own copy of
// the record. An entry that is refused shows the toolkit's message and puts
// the focus on it; the entries read before it keep their new values.
class ResizeDlg : public QDialog {
    Q_OBJECT
public:
    using Message = std::function<void(const QString&)>;
    using Store = std::function<void(const DisplaySettings&)>;

    ResizeDlg(const DisplaySettings& record, Store store, Message message,
              QWidget* parent = nullptr);

    const DisplaySettings& Record() const { return record_; }
    // A control by its id (1000 combo, 1001 trackbar, 1002, 1005, 1018,
    // 1024 edits, 1 OK, 2 Cancel).
    QWidget* Control(int id) const;

    void accept() override;

private:
    void ShowRecord();
    // Reads the controls into the record in the fixed order; false at the
    // first refused entry.
    bool ReadControls();
    void SelectionChanged(int index);

    DisplaySettings record_;
    Store store_;
    Message message_;
    QComboBox* method_;
    QSlider* scale_;
    QLineEdit *threshold_, *step_, *timer_, *overlap_;
    QString selectedText_; // the combo's text, as the exchange keeps it
};
