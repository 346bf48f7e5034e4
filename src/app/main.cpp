#include "app/CfolvaneView.h"
#include "app/MemoryTuning.h"
#include "app/QuitOnSignal.h"
#include "settings/IniFile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <cstdio>
#include <memory>

namespace {

void DescribeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Reads a folder of images as one continuous vertical strip."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("path"),
                                 QStringLiteral("An image file or a folder to open."),
                                 QStringLiteral("[path]"));
}

} // namespace

int main(int argc, char* argv[]) {
    TuneAllocator();
    QCoreApplication::setApplicationName(QStringLiteral("folvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FOLVANE_VERSION));

    // Help and version are answered before any display is needed.
    QString documentPath;
    {
        QCoreApplication probe(argc, argv);
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        parser.process(probe);
        // A path typed relative to the shell's folder is made absolute, so that
        // its folder can be listed.
        if (!parser.positionalArguments().isEmpty())
            documentPath = QDir::toNativeSeparators(
                QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
    }

    QApplication app(argc, argv);
    QuitOnTerminationSignals();
    SetSettingsFolder(ChooseSettingsFolder(QCoreApplication::applicationDirPath()));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("folvane"));
    auto* view = new CfolvaneView(&window);
    window.setCentralWidget(view);
    auto* path = new QLabel(&window);
    auto* page = new QLabel(&window);
    auto* sizes = new QLabel(&window);
    window.statusBar()->addWidget(path, 1);
    window.statusBar()->addPermanentWidget(sizes);
    window.statusBar()->addPermanentWidget(page);
    QObject::connect(view, &CfolvaneView::StatusTextChanged,
                     [=](StatusPane pane, const QString& text) {
                         (pane == StatusPane::Path   ? path
                          : pane == StatusPane::Page ? page
                                                     : sizes)
                             ->setText(text);
                     });
    window.resize(1024, 768);
    window.show();
    view->Core().InitialUpdate(documentPath);
    return app.exec();
}
