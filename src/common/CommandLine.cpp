#include "common/CommandLine.h"

#include "common/NativeNames.h"
#include "common/Paths.h"

#include <QDir>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <QFileInfo>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace {

QString CurrentFolder() {
#ifdef _WIN32
    return QDir::toNativeSeparators(QDir::currentPath());
#else
    // The current folder's own bytes: its name need not be UTF-8 either.
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return QDir::toNativeSeparators(QDir::currentPath());
        buffer.resize(buffer.size() * 2);
    }
    return DecodeKeepingBytes(buffer.data(), qsizetype(std::strlen(buffer.data())));
#endif
}

bool IsRegularFile(const QString& path) {
#ifdef _WIN32
    return QFileInfo(path).isFile();
#else
    struct stat st {};
    return ::stat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

// Cleaned as text, "v1.cbz/../x.png" would leave the book for a file beside
// it: past a file, the rest names an entry inside it and stays as it is.
QString CleanPath(const QString& path) {
    const QChar separator = QLatin1Char('/');
    for (qsizetype at = path.indexOf(separator, 1); at > 0; at = path.indexOf(separator, at + 1)) {
        if (IsRegularFile(path.left(at))) return QDir::cleanPath(path.left(at)) + path.mid(at);
    }
    return QDir::cleanPath(path);
}

} // namespace

QString PathArgument(int argc, const char* const* argv) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnded && std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') continue;
        QString path = DecodeKeepingBytes(arg, qsizetype(std::strlen(arg)));
        if (QDir::isRelativePath(path))
            path = JoinPath(QDir::fromNativeSeparators(CurrentFolder()), path);
        return QDir::toNativeSeparators(CleanPath(QDir::fromNativeSeparators(path)));
    }
    return QString();
}
