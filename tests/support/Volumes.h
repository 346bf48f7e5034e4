#pragma once

#include "support/RunApart.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <utility>

#include <sys/stat.h>

// A real file system of its own for a test, unmounted when it goes: a FAT
// volume (an image made by mkfs.vfat, mounted through fusefat: no hard
// links, no permission bits, no atomic no-replace rename) or a small tmpfs.
// Path() is empty when it could not be made; Why() then says why.
class Volume {
public:
    static std::unique_ptr<Volume> Fat(int megabytes = 8) {
        std::unique_ptr<Volume> volume(new Volume);
        volume->MountFat(megabytes);
        return volume;
    }
    static std::unique_ptr<Volume> Tmpfs(int kilobytes) {
        std::unique_ptr<Volume> volume(new Volume);
        if (volume->Run("mount", {"-t", "tmpfs", "-o", QStringLiteral("size=%1k").arg(kilobytes),
                                  "tmpfs", volume->mountPoint_}))
            volume->Mounted({"umount", {volume->mountPoint_}});
        else
            volume->why_ = "mounting a tmpfs is not permitted here";
        return volume;
    }
    ~Volume() {
        if (unmount_.first.isEmpty()) return;
        // A FUSE volume may still be busy for a moment after a close.
        for (int i = 0; i < 50 && !Run(unmount_.first, unmount_.second); ++i) QThread::msleep(100);
    }
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    const QString& Path() const { return path_; }
    QString Path(const QString& relative) const { return path_ + QLatin1Char('/') + relative; }
    const QString& Why() const { return why_; }
    // A tmpfs mounted again read-only: nothing on it can be written, root
    // included. False when that is not permitted.
    bool MakeReadOnly() { return Run("mount", {"-o", "remount,ro", mountPoint_}); }

private:
    Volume() : mountPoint_(dir_.filePath(QStringLiteral("mnt"))) { QDir().mkpath(mountPoint_); }

    void MountFat(int megabytes) {
        if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
            why_ = "no /dev/fuse on this machine";
            return;
        }
        const QString image = dir_.filePath(QStringLiteral("volume.img"));
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) << 20)) {
            why_ = "cannot make the image file";
            return;
        }
        file.close();
        if (!Run("mkfs.vfat", {"-n", "FOLVANE", image}))
            why_ = "mkfs.vfat failed (dosfstools installed?)";
        else if (!Run("fusefat", {"-o", "rw+", image, mountPoint_}))
            why_ = "fusefat could not mount the image";
        else
            Mounted({"fusermount", {"-u", mountPoint_}});
    }
    void Mounted(std::pair<QString, QStringList> unmount) {
        unmount_ = std::move(unmount);
        // Mounted: the mount point is on another device than its parent.
        struct stat inner {}, outer{};
        if (::stat(QFile::encodeName(mountPoint_).constData(), &inner) != 0 ||
            ::stat(QFile::encodeName(dir_.path()).constData(), &outer) != 0 ||
            inner.st_dev == outer.st_dev)
            why_ = "the volume did not appear";
        else
            path_ = mountPoint_;
    }
    static bool Run(const QString& tool, const QStringList& arguments) {
        QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(tool, {"/sbin", "/usr/sbin"});
        if (program.isEmpty()) return false;
        // Apart from QProcess, whose fork hides this thread's locks from the
        // thread checker once the store's own threads run.
        return RunApart(program, arguments) == 0;
    }

    QTemporaryDir dir_;
    QString mountPoint_, path_, why_;
    std::pair<QString, QStringList> unmount_;
};
