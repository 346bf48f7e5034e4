#include "common/CommandLine.h"

#include "common/NativeNames.h"
#include "common/Paths.h"

#include <QDir>

#include <cerrno>
#include <cstring>

#ifndef _WIN32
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
        return QDir::toNativeSeparators(QDir::cleanPath(path));
    }
    return QString();
}
