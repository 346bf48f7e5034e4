/*
 * Edits a private copy of the path record through seven rows of label, text field and Browse
 * button, all driven by one static table. The table's row number ties everything together: it
 * selects the label, the group heading, the field in edits_ and, through Member, the string in
 * paths_. A picked folder is written to paths_ at once, while typed text stays in its field until
 * accept copies all seven fields over. The caller reads the result from Paths().
 */
#include "ui/CPathDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString CPathDlg::BrowseFolder(const QString& initialPath, QWidget* owner) {
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, CPathDlg::tr(kPickerTitle), initialPath, QFileDialog::ShowDirsOnly);
    // A cancelled chooser gives an empty string, which stays empty here; Browse takes that as
    // "nothing picked".
    return QDir::toNativeSeparators(chosen);
}

// Row order must match groups and labels in the constructor. Each row sets exactly one of its two
// member pointers, since Member follows target whenever member is null.
const std::array<CPathDlg::Line, 7>& CPathDlg::Lines() {
    // The last two Browse buttons break the numbering: 1017 stands beside
    // edit 1018, 1019 beside 1020.
    static const std::array<Line, 7> lines{{
        {1006, 1007, &PathRecord::openFolder, nullptr},
        {1008, 1009, nullptr, &TargetFolders::moveFileA},
        {1010, 1011, nullptr, &TargetFolders::moveFileB},
        {1012, 1013, nullptr, &TargetFolders::copyFileA},
        {1014, 1015, nullptr, &TargetFolders::copyFileB},
        {1018, 1017, nullptr, &TargetFolders::moveFolderA},
        {1020, 1019, nullptr, &TargetFolders::moveFolderB},
    }};
    return lines;
}

QString& CPathDlg::Member(const Line& line) {
    // Returns a reference into paths_, so assigning to the result changes the dialog's own copy
    // and not the caller's record.
    return line.member ? paths_.*line.member : paths_.targets.*line.target;
}

CPathDlg::CPathDlg(const PathRecord& paths, Picker picker, QWidget* parent)
    : QDialog(parent), paths_(paths), picker_(std::move(picker)) {
    setWindowTitle(tr("Path Setting"));
    setObjectName(QStringLiteral("313"));
    auto* grid = new QGridLayout;
    // Each group's heading leads to its first folder; Alt and the letter
    // of "Folder A" or "Folder B" go round the three of them.
    const char* const groups[] = {nullptr, QT_TR_NOOP("Set &Move File to Folder.."),
                                  nullptr, QT_TR_NOOP("Set Co&py File to Folder.."),
                                  nullptr, QT_TR_NOOP("Set Move Fol&der to Folder.."),
                                  nullptr};
    const char* const labels[] = {QT_TR_NOOP("Open &Folder"), QT_TR_NOOP("Folder &A"),
                                  QT_TR_NOOP("Folder &B"),    QT_TR_NOOP("Folder &A"),
                                  QT_TR_NOOP("Folder &B"),    QT_TR_NOOP("Folder &A"),
                                  QT_TR_NOOP("Folder &B")};
    int row = 0;
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < Lines().size(); ++i) {
        const Line& line = Lines()[i];
        auto* edit = new QLineEdit(Member(line), this);
        if (groups[i]) {
            auto* heading = new QLabel(tr(groups[i]), this);
            heading->setBuddy(edit);
            // A heading uses up a grid row of its own, so row runs ahead of i: the field with i =
            // 1 lands in grid row 2, below its heading in row 1.
            grid->addWidget(heading, row++, 0, 1, 3);
        }
        // The control id doubles as the object name, which is what Control searches for.
        edit->setObjectName(QString::number(line.edit));
        edit->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
        auto* browse = new QPushButton(tr("Browse"), this);
        browse->setObjectName(QString::number(line.browse));
        // Without this, a focused Browse button would become the dialog's default and take Enter
        // from OK.
        browse->setAutoDefault(false);
        auto* label = new QLabel(tr(labels[i]), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(browse, row, 2);
        ++row;
        edits_[i] = edit;
        connect(browse, &QPushButton::clicked, this, [this, i] { Browse(Lines()[i]); });
        // Chains the tab order as field, Browse, next field, and after the last row the OK and
        // Cancel box.
        if (previous) setTabOrder(previous, edit);
        setTabOrder(edit, browse);
        previous = browse;
    }
    grid->setColumnStretch(1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CPathDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPathDlg::reject);
    setTabOrder(previous, buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons);
}

QWidget* CPathDlg::Control(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

void CPathDlg::Browse(const Line& line) {
    // The row number comes from the address, so line must be an element of Lines() itself; a copy
    // would give a meaningless index. The row of edit 1010, for example, gives 2.
    QLineEdit* edit = edits_[std::size_t(&line - Lines().data())];
    const QString chosen = picker_(edit->text(), this);
    if (!chosen.isEmpty()) Member(line) = chosen;
    // A cancelled picker brings back the member's text, typed text lost.
    edit->setText(Member(line));
}

void CPathDlg::accept() {
    for (std::size_t i = 0; i < Lines().size(); ++i) Member(Lines()[i]) = edits_[i]->text();
    QDialog::accept();
}
