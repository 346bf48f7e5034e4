#pragma once

#include "book/BookIndex.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

struct archive;

struct ArchiveCloser {
    void operator()(archive* a) const;
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveCloser>;

// A reader for every format and filter, from the start of the stream; none
// when the file cannot be opened.
ArchiveHandle OpenReader(const QString& path);

// Lists the archive through libarchive, entry by entry in stored order.
void ListStream(const QString& path, BookIndex& index);

// Reads the data of the entry the reader stands on, checking its actual
// size as it grows: a bomb stops at the cap. Gives up, between blocks, once
// stop is set (a large page takes long to unpack, and the process may be
// ending).
std::optional<QByteArray> ReadData(archive* a, qint64 declared, qint64 maxBytes,
                                   const std::atomic<bool>* stop = nullptr);
