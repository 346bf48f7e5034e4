/*
 * Builds the About window and finds the README its links open. The lookup runs on each click
 * rather than when the window is built, and a click does nothing when no README is found.
 */
#include "ui/CAboutDlg.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The text is escaped since the label shows it as HTML. The href is only a trigger: the handler
// ignores it and asks for the path itself.
QLabel* Link(const QString& text, QWidget* parent) {
    auto* label =
        new QLabel(QStringLiteral("<a href=\"readme\">%1</a>").arg(text.toHtmlEscaped()), parent);
    QObject::connect(label, &QLabel::linkActivated, label, [] {
        const QString readme = CAboutDlg::ReadmePath();
        if (!readme.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(readme));
    });
    return label;
}

} // namespace

QString CAboutDlg::ReadmePath() {
    const QString dir = QCoreApplication::applicationDirPath();
    // The first existing candidate wins: beside the program, one folder up, the installed doc
    // folder, then the source tree.
    for (const QString& candidate :
         {dir + QStringLiteral("/README.md"), dir + QStringLiteral("/../README.md"),
          dir + QStringLiteral("/../share/doc/folvane/README.md"),
          QStringLiteral(FOLVANE_SOURCE_DIR "/README.md")}) {
        // The canonical form removes the .. parts and resolves symbolic links.
        if (QFileInfo::exists(candidate)) return QFileInfo(candidate).canonicalFilePath();
    }
    return QString();
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About folvane"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/folvane.svg")).pixmap(48, 48));
    auto* text = new QVBoxLayout;
    text->addWidget(new QLabel(tr("folvane %1").arg(QCoreApplication::applicationVersion()), this));
    text->addWidget(new QLabel(tr("Reads a folder of images as one continuous strip."), this));
    text->addWidget(Link(tr("If you think this software is cool,"), this));
    text->addWidget(Link(tr("please consider donation(click here), thanks"), this));
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}
