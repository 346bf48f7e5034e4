/*
 * Answers the command line first, then builds the GUI application, settles the settings folder and
 * hands the path, empty when none was given, to CfolvaneApp, whose InitInstance runs before the
 * event loop.
 */
#include "app/CfolvaneApp.h"
#include "app/MemoryTuning.h"
#include "app/QuitOnSignal.h"
#include "settings/IniFile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

// The path to open, made absolute so that its folder can be listed; help
// and version are answered here, before any display is needed.
QString ParseCommandLine(int argc, char* argv[]) {
    // Qt allows one application object at a time, so this one must be gone before main makes the
    // QApplication. It lives just long enough for process(), which also ends the program on an
    // unknown option.
    QCoreApplication probe(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads a folder of images as one continuous vertical strip."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("path"),
                                 QStringLiteral("An image file or a folder to open."),
                                 QStringLiteral("[path]"));
    parser.process(probe);
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty()) return QString();
    return QDir::toNativeSeparators(QFileInfo(args.first()).absoluteFilePath());
}

} // namespace

int main(int argc, char* argv[]) {
    TuneAllocator();
    // Set before parsing, because the version option prints the name and version.
    QCoreApplication::setOrganizationName(QString::fromLatin1(CfolvaneApp::kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(CfolvaneApp::kApplication));
    QCoreApplication::setApplicationVersion(QStringLiteral(FOLVANE_VERSION));
    const QString documentPath = ParseCommandLine(argc, argv);

    QApplication app(argc, argv);
    QuitOnTerminationSignals();
    // applicationDirPath needs app to exist, and the folder is set before CfolvaneApp is built.
    SetSettingsFolder(ChooseSettingsFolder(QCoreApplication::applicationDirPath()));

    CfolvaneApp folvane;
    folvane.InitInstance(documentPath);
    return app.exec();
}
