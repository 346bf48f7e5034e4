#include "app/MemoryTuning.h"
#include "common/CommandLine.h"
#include "common/ModuleExport.h"
#include "common/SettingsPath.h"
#include "app/Process.h"
#include "ui/CfolvaneApp.h"
#include "ui/FontWarmUp.h"
#include "ui/QuitOnSignal.h"
#include "ui/StartupStyle.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QCoreApplication::translate(
        "main",
        "Reads a folder of images as one continuous vertical strip.\n"
        "Books in archives (.cbz .zip .cbr .rar .cb7 .7z .cbt .tar) and PDF files\n"
        "read like folders.\n\n"
        "Keys: Up and Down scroll, Page Up and Page Down page, Left and Right turn\n"
        "the page, keypad 1 and 2 or Ctrl+Page Down and Ctrl+Page Up go to the\n"
        "next and previous folder or chapter, Home and End the first and last\n"
        "page, Ctrl+G a page by its number, Ctrl+T the page overview, Delete\n"
        "full screen."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("path"),
        QCoreApplication::translate("main", "An image file, a folder, a book (an archive), or a page "
                                            "in a book (book.cbz/ch1/p01.jpg) to open."),
        QStringLiteral("[path]"));
}

bool AsksForHelpOrVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "--help-all", "-?", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) return true;
        }
    }
    return false;
}

// The path to open, made absolute so that its folder can be listed. The
// parser answers --help and --version and refuses unknown options.
QString DocumentPath(const QCoreApplication& app, int argc, char* argv[]) {
    QCommandLineParser parser;
    Describe(parser);
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty()) return QString();
#ifdef _WIN32
    (void)argc;
    (void)argv;
    return QDir::toNativeSeparators(QFileInfo(args.first()).absoluteFilePath());
#else
    // Qt decodes arguments as UTF-8 and loses bytes that are not; the bytes
    // themselves name the file. QApplication has taken its own options out.
    return PathArgument(argc, argv);
#endif
}

} // namespace

// The viewer's main, which the program (launcher/Launcher.cpp) loads and
// runs with its own arguments.
extern "C" FOLVANE_EXPORT int folvane_main(int argc, char* argv[]) {
    TuneAllocator();
    QCoreApplication::setOrganizationName(QString::fromLatin1(CfolvaneApp::kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(CfolvaneApp::kApplication));
    QCoreApplication::setApplicationVersion(QStringLiteral(FOLVANE_VERSION));
    if (AsksForHelpOrVersion(argc, argv)) {
        // Answered without a display.
        QCoreApplication probe(argc, argv);
        InstallDesktopTranslations(probe);
        DocumentPath(probe, argc, argv);
        return 0;
    }

    // Joined after the application is gone.
    const FontWarmUp fonts;
    // Qt's own options (-qwindowgeometry, -platform, ...) are taken out here.
    QApplication app(argc, argv);
    InstallDesktopTranslations(app);
    QApplication::setStyle(new StartupStyle); // the application owns it
    // Links the window to the desktop entry (the icon comes after the first frame).
    QGuiApplication::setDesktopFileName(QStringLiteral(FOLVANE_APP_ID));
    const QString documentPath = DocumentPath(app, argc, argv);
    QuitOnTerminationSignals();
    SetSettingsFolder(ChooseSettingsFolder(QCoreApplication::applicationDirPath()));

    int result = 0;
    {
        CfolvaneApp folvane(documentPath);
        folvane.InitInstance(documentPath);
        // A signal while start-up showed a message: the position is stored by
        // the way out, not by a loop that would run on.
        if (!TerminationRequested()) result = app.exec();
    }
    // The window is gone and the place stored. A page still decoding ahead
    // for no one must not hold the end (a huge page takes seconds), nor run
    // while the libraries' globals are torn down.
    if (RunningDecodes() > 0) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    JoinDecodeWorkers();
    return result;
}
