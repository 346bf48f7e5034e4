#include "fileops/FileMoves.h"

#include "common/NativeNames.h"

#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#endif

#ifdef _WIN32

namespace {

LPCWSTR Wide(const QString& path) {
    return reinterpret_cast<LPCWSTR>(path.utf16());
}

} // namespace

bool MoveFileNoReplace(const QString& source, const QString& destination) {
    // Without REPLACE_EXISTING the move fails on an existing name; across
    // volumes the copy is written through before the source goes.
    return ::MoveFileExW(Wide(source), Wide(destination),
                         MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) != 0;
}

bool CopyFileNoReplace(const QString& source, const QString& destination) {
    return ::CopyFileW(Wide(source), Wide(destination), TRUE) != 0;
}

bool MoveFolderNoReplace(const QString& source, const QString& destination) {
    return ::MoveFileExW(Wide(source), Wide(destination), 0) != 0;
}

#else

namespace {

std::string Native(const QString& path) {
    return NativePath(path).toStdString();
}

// rename that fails when the new name exists. EINVAL or ENOSYS: the file
// system or kernel cannot do it atomically.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) ==
        0)
        return 0;
    return errno;
#else
    (void)from;
    (void)to;
    return ENOSYS;
#endif
}

std::string FolderOfNative(const std::string& path) {
    const auto at = path.find_last_of('/');
    if (at == std::string::npos) return ".";
    return at == 0 ? "/" : path.substr(0, at);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Copies source into a new temporary file beside destination, flushed to
// disk, then links it in under its name (which fails when the name exists).
bool CopyIntoPlace(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    std::string temp = FolderOfNative(to) + "/.folvane-XXXXXX";
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!WriteAll(out, buffer, std::size_t(n))) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fchmod(out, st.st_mode & 07777) == 0 && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    // link refuses an existing name, as the no-replace rename does.
    ok = ok && ::link(temp.c_str(), to.c_str()) == 0;
    ::unlink(temp.c_str());
    return ok;
}

} // namespace

bool MoveFileNoReplace(const QString& source, const QString& destination) {
    const std::string from = Native(source), to = Native(destination);
    const int error = RenameNoReplace(from, to);
    if (error == 0) return true;
    if (error == EINVAL || error == ENOSYS) {
        // No atomic no-replace rename here: link refuses an existing name.
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) == 0) return true;
            ::unlink(to.c_str());
            return false;
        }
        if (errno != EXDEV) return false;
    } else if (error != EXDEV) {
        return false;
    }
    // Another file system: a copy into place, and only then the source goes.
    if (!CopyIntoPlace(from, to)) return false;
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str()); // the source stays: the move did not happen
        return false;
    }
    return true;
}

bool CopyFileNoReplace(const QString& source, const QString& destination) {
    return CopyIntoPlace(Native(source), Native(destination));
}

bool MoveFolderNoReplace(const QString& source, const QString& destination) {
    std::string from = Native(source), to = Native(destination);
    // A trailing separator names the same folder.
    while (from.size() > 1 && from.back() == '/') from.pop_back();
    while (to.size() > 1 && to.back() == '/') to.pop_back();
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    const int error = RenameNoReplace(from, to);
    if (error == 0) return true;
    if (error != EINVAL && error != ENOSYS) return false;
    // Without the atomic form: refuse an existing name, then rename (which
    // itself refuses a folder moved into itself).
    if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

#endif
