#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A property of the code under fuzzing that failed: reported and aborted,
// so that the fuzzer keeps the input as a crash and the replay fails.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

inline QByteArray FuzzBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as a file named name in a folder of this process's own, for the
// readers that take a path.
inline QString FuzzFile(const QString& name, const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/folvane-fuzz-XXXXXX"));
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

// The input cut into up to count parts at zero bytes.
inline QList<QByteArray> FuzzParts(const std::uint8_t* data, std::size_t size, int count) {
    QList<QByteArray> parts = FuzzBytes(data, size).split('\0');
    while (parts.size() > count) parts.removeLast();
    while (parts.size() < count) parts.append(QByteArray());
    return parts;
}
