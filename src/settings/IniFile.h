#pragma once

#include <QString>

#include <memory>
#include <vector>

class IniFile;
class IniSection;

// Order and equality of section and key names: code units with ASCII
// letters folded, a prefix first.
int CompareIniNames(const QString& a, const QString& b);

class IniEntry {
public:
    IniEntry(IniSection& section, QString key) : section_(&section), key_(std::move(key)) {}
    IniSection& Section() const { return *section_; }
    const QString& Key() const { return key_; }

    QString value;

private:
    IniSection* section_;
    QString key_;
};

class IniSection {
public:
    IniSection(IniFile& file, QString name) : file_(&file), name_(std::move(name)) {}
    IniFile& File() const { return *file_; }
    const QString& Name() const { return name_; }

    IniEntry* FindEntry(const QString& key) const;
    IniEntry& GetOrAddEntry(const QString& key);
    const std::vector<std::unique_ptr<IniEntry>>& Entries() const { return entries_; }
    // Appends an entry known to sort after every one present (the reader's).
    void AppendSorted(const QString& key, const QString& value) {
        entries_.push_back(std::make_unique<IniEntry>(*this, key));
        entries_.back()->value = value;
    }

private:
    IniFile* file_;
    QString name_;
    std::vector<std::unique_ptr<IniEntry>> entries_; // ordered by CompareIniNames
};

// A whole INI file in memory: sections and keys ordered without regard to
// ASCII case, written back whole. Returned sections and entries stay valid
// until Clear or destruction.
class IniFile {
public:
    IniFile() = default;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    bool Load(const QString& path);
    // Writes to a temporary file beside path and renames it over path, so a
    // failed write never leaves a truncated file. False on any failure, when
    // path is a link (left alone: never written through nor replaced), and
    // when a name or value holds a line end (the file stays as it was).
    bool Save(const QString& path) const;
    void Clear() { sections_.clear(); }

    IniSection* FindSection(const QString& name) const;
    IniSection& GetOrAddSection(const QString& name);
    // Removes the section with its keys; references to it become invalid.
    void RemoveSection(const QString& name);
    const std::vector<std::unique_ptr<IniSection>>& Sections() const { return sections_; }

    QString GetValue(const QString& section, const QString& key) const;
    void SetValue(const QString& section, const QString& key, const QString& value);

    // The text form and its parser, unit by unit UTF-8 without byte-order mark.
    QByteArray Serialize() const;
    void Parse(const QByteArray& bytes);

private:
    std::vector<std::unique_ptr<IniSection>> sections_; // ordered by CompareIniNames
};
