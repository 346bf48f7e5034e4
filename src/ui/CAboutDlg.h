#pragma once

#include <QDialog>

// "About folvane": the version and two links to the project's README.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    // The README shipped with this build, or empty when none is found.
    static QString ReadmePath();
};
