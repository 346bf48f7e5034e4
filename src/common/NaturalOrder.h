#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

// Three-way natural comparison: digit runs by numeric value, other runs by
// code unit with ASCII letters folded. Returns -1, 0 or +1.
int CompareNatural(const QString& a, const QString& b);
// Appends to key a byte string whose plain byte order is the natural order
// of text; a key that is a prefix of another sorts first.
void AppendNaturalKey(std::string& key, const QString& text);

// A directory entry as a folder search reports it.
struct FolderEntry {
    static constexpr quint32 kDirectoryBit = 0x10;
    static constexpr quint32 kRegularBit = 0x80; // a plain file, not a FIFO or device
    quint32 attributes = 0;
    QString name;
    bool IsDirectory() const { return (attributes & kDirectoryBit) != 0; }
    bool IsRegular() const { return (attributes & kRegularBit) != 0; }
};

// Strings to be put in natural order. After SortNatural, m_originIndex[i]
// holds the position that the string now at i had before the sort.
class CSortStringArray : public QStringList {
public:
    QList<int> m_originIndex;

    void SortNatural();
    // Exchanges elements index and index + 1 (and their origin entries) when
    // the first sorts after the second.
    bool ExchangeIfGreater(int index);
};

void SortPathList(QStringList& paths);
void SortEntriesByName(std::vector<FolderEntry>& entries);
