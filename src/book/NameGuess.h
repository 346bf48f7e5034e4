#pragma once

#include <QByteArray>
#include <QString>

// Names written without a stated encoding: UTF-8 when they are, else the
// code page of the archive's other such names. Older Japanese archives
// carry Shift-JIS; older Western ones the DOS code page. One choice for the
// whole archive, so that its names sort and read consistently.
class NameGuess {
public:
    // Every name without the UTF-8 mark goes through here before any is decoded.
    void Add(const QByteArray& raw);
    QString Decode(const QByteArray& raw) const;

private:
    bool shiftJis_ = true;
};

// The path as stored, made a relative "/"-separated path: without leading
// "/" or "./".
QString CleanEntryPath(QString path);
