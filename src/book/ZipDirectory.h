#pragma once

#include "book/BookIndex.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// A central directory larger than this is taken for damage.
inline constexpr qint64 kMaxCentralDirectory = qint64(256) << 20;

// Whether the file is read as a zip: by its name, or a zip under another
// name by its first bytes.
bool LooksLikeZip(const QString& path, QFile& file);

// Lists a zip from its central directory alone: one read, however many
// entries. False when it has none that can be found (the archive is cut,
// say), so that the entries are read from the start instead.
bool ListZipDirectory(QFile& file, BookIndex& index);

// Reads a deflated or stored zip entry straight from its place, never more
// than maxBytes and never past what its directory entry declares.
std::optional<QByteArray> ReadZipEntry(const QString& path, const BookEntry& where, qint64 maxBytes);
