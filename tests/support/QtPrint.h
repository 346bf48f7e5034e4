/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they stay in the global
 * namespace beside the Qt types they print.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Failing comparisons of Qt strings print their text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) *out << ", ";
        PrintTo(list.at(i), out);
    }
    *out << '}';
}
