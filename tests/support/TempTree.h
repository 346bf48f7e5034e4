#pragma once

#include "common/Paths.h"
#include "support/QtPrint.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The bytes of a solid-coloured image file in format.
inline QByteArray EncodedImage(int width, int height, QColor colour, const char* format = "PNG") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A temporary folder that tests fill with the files, images and folders they need.
class TempTree {
public:
    TempTree() { EXPECT_TRUE(dir_.isValid()); }

    // The full path of a relative path given with "/", in the native form.
    QString Path(const QString& relative = QString()) const {
        return relative.isEmpty() ? QDir::toNativeSeparators(dir_.path())
                                  : QDir::toNativeSeparators(dir_.filePath(relative));
    }
    QString MakeDir(const QString& relative) const {
        EXPECT_TRUE(QDir().mkpath(dir_.filePath(relative)));
        return Path(relative);
    }
    QString MakeFile(const QString& relative, const QByteArray& bytes = QByteArray()) const {
        QDir().mkpath(QFileInfo(dir_.filePath(relative)).path());
        QFile file(dir_.filePath(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(relative);
    }
    QString MakeImage(const QString& relative, int width = 4, int height = 4,
                      QColor color = Qt::red, const char* format = "PNG") const {
        QDir().mkpath(QFileInfo(dir_.filePath(relative)).path());
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(dir_.filePath(relative), format));
        return Path(relative);
    }

private:
    QTemporaryDir dir_;
};
