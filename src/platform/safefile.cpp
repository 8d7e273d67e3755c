/*
 * Saves files so that a reader finds either the old content or the complete new one. Data goes
 * into a uniquely named temporary in the target's folder, is flushed and closed, and is then
 * renamed onto the target, after which the folder is flushed too. Writing bytes and copying a file
 * share this path and differ only in the callback that supplies the data. On failure the temporary
 * is removed and a user-readable reason is built from errno. Helpers also clear abandoned
 * temporaries and create private folders.
 */
#include "platform/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Saving through a link replaces the file it points to, not the link.
QString resolvedTarget(const QString &path)
{
    QString target = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(target).isSymLink()) {
        // The canonical path is empty for a dangling link; the link's own path then remains the
        // target.
        const QString resolved = QFileInfo(target).canonicalFilePath();
        if (!resolved.isEmpty()) target = resolved;
    }
    return target;
}

bool writeAllTo(int fd, const char *data, qint64 size, int *errnum)
{
    // write() may accept only part of the data, so the loop advances by what was taken. A signal
    // just repeats the call, and a result of 0 is reported as a full disk because retrying could
    // loop forever.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            *errnum = errno;
            return false;
        }
        if (n == 0) {
            *errnum = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Flushes the directory entry, so that the rename itself survives a power loss. Failures are
// ignored because the new file is already in place.
void syncDirectory(const QString &directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // a folder that cannot be flushed still holds the renamed file
    ::close(fd);
}

// Writes the bytes that `produce` hands out (false: stop with *errnum) into a new file beside the
// target, then puts it in place.
template <typename Produce>
bool writeThroughTemporary(const QString &path, ExistingFile existing, QString *error, Produce produce)
{
    QString ignored;
    // Lets the code below set a message without testing for null each time.
    QString &err = error ? *error : ignored;
    if (path.isEmpty()) {
        err = FileErrorText(path, SystemReason(ENOENT));
        return false;
    }
    // When an existing file must be kept, a link is not followed: the link itself occupies the
    // name and makes the final step fail.
    const QString target =
        existing == ExistingFile::Replace ? resolvedTarget(path) : QFileInfo(path).absoluteFilePath();
    if (QFileInfo(target).isDir()) {
        err = FileErrorText(target, SystemReason(EISDIR));
        return false;
    }
    // Being in the same folder keeps the temporary on the target's file system, which rename()
    // requires.
    const QString temporary = CreateTemporaryBeside(target, &err);
    if (temporary.isEmpty()) return false;
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CLOEXEC);
    int errnum = 0;
    bool ok = fd >= 0;
    if (!ok) errnum = errno;
    if (ok) ok = produce(fd, &errnum);
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on incomplete content.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        errnum = errno;
    }
    // close() can report a delayed write error, so it counts as a failure too, but an earlier
    // error keeps its own errno.
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        errnum = errno;
    }
    if (!ok) {
        ::unlink(QFile::encodeName(temporary).constData());
        err = FileErrorText(target, SystemReason(errnum));
        return false;
    }
    return PutInPlace(temporary, target, existing, &err);
}

} // namespace

// Gives a phrase without a final period, because the callers place it inside a sentence. Codes not
// listed use the system's own text.
QString SystemReason(int errnum)
{
    switch (errnum) {
    case ENOSPC:
        return QStringLiteral("no queda espacio en el disco");
    case EDQUOT:
        return QStringLiteral("se ha superado la cuota de disco");
    case EFBIG:
        return QStringLiteral("el archivo es demasiado grande");
    case EACCES:
    case EPERM:
        return QStringLiteral("permiso denegado");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case ENOENT:
        return QStringLiteral("no existe el archivo o la carpeta");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR:
        return QStringLiteral("es una carpeta");
    case EEXIST:
        return QStringLiteral("el archivo ya existe");
    case EIO:
        return QStringLiteral("error de entrada/salida");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre es demasiado largo");
    case EBUSY:
        return QStringLiteral("el dispositivo está ocupado");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("el dispositivo no existe");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    case ELOOP:
        return QStringLiteral("demasiados enlaces simbólicos");
    case EAGAIN:
        return QStringLiteral("el recurso no está disponible por ahora");
    case ENOTTY:
        return QStringLiteral("no es un puerto serie");
    case EINVAL:
        return QStringLiteral("argumento no válido");
    default:
        return QString::fromLocal8Bit(std::strerror(errnum));
    }
}

QString FileErrorText(const QString &path, const QString &reason)
{
    return QStringLiteral("No se pudo guardar el archivo \"%1\": %2.").arg(native(path), reason);
}

// Must match the names made by CreateTemporaryBeside, for example ".a.ini.00000000000000ff.tmp",
// optionally followed by "-journal". The file name is escaped so that its dots match only dots.
QString TemporaryNamePattern(const QString &target)
{
    return QStringLiteral("^\\.%1\\.[0-9a-f]{16}\\.tmp(-journal)?$")
        .arg(QRegularExpression::escape(QFileInfo(target).fileName()));
}

// Returns the path of an empty, closed file that the caller must fill and then move or delete; an
// empty string means failure.
QString CreateTemporaryBeside(const QString &target, QString *error)
{
    const QFileInfo info(target);
    int errnum = EEXIST;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral(".%1.%2.tmp")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString path = info.absoluteDir().filePath(name);
        // O_EXCL creates the file only if the name is free, so two writers cannot share a
        // temporary. A clash draws a new random name, up to 100 tries; any other error ends the
        // loop at once.
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600); // whatever the umask
            ::close(fd);
            return path;
        }
        errnum = errno;
        if (errnum != EEXIST) break;
    }
    if (error) *error = FileErrorText(target, SystemReason(errnum));
    return {};
}

// Consumes the temporary either way: it becomes the target or is deleted.
bool PutInPlace(const QString &temporary, const QString &target, ExistingFile existing, QString *error,
                int *errnum)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    int rc;
    if (existing == ExistingFile::Replace) {
        rc = ::rename(from.constData(), to.constData());
    } else {
        // Only while the name is free: never replace a file that appeared meanwhile.
        rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        // The kernel or file system may not support the no-replace flag. link() also refuses a
        // name that is taken, so the rule still holds; the temporary name is dropped afterwards.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            rc = ::link(from.constData(), to.constData());
            if (rc == 0) ::unlink(from.constData());
        }
    }
    if (rc != 0) {
        // Saved first, since the cleanup calls below can overwrite errno.
        const int why = errno;
        ::unlink(from.constData());
        QFile::remove(temporary + QStringLiteral("-journal"));
        if (errnum) *errnum = why;
        if (error) *error = FileErrorText(target, SystemReason(why));
        return false;
    }
    syncDirectory(QFileInfo(target).absolutePath());
    return true;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeThroughTemporary(path, ExistingFile::Replace, error, [&bytes](int fd, int *errnum) {
        return writeAllTo(fd, bytes.constData(), bytes.size(), errnum);
    });
}

bool CopyFileAtomically(const QString &source, const QString &target, ExistingFile existing, QString *error)
{
    // Opening the source first means that an unreadable source never creates a temporary.
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (error)
            *error = QStringLiteral("No se pudo leer el archivo \"%1\": %2.")
                         .arg(native(source), SystemReason(errno));
        return false;
    }
    // Remembers that the reading side failed, since writeThroughTemporary reports every failure as
    // a problem with saving the target.
    bool readFailed = false;
    int readErrno = 0;
    const bool ok = writeThroughTemporary(target, existing, error, [&](int fd, int *errnum) {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                readFailed = true;
                readErrno = errno;
                *errnum = errno;
                return false;
            }
            // End of the source; an empty source therefore gives an empty target.
            if (n == 0) return true;
            if (!writeAllTo(fd, buffer, n, errnum)) return false;
        }
    });
    ::close(in);
    // Replaces the message about the target with one that names the source.
    if (!ok && readFailed && error)
        *error = QStringLiteral("No se pudo leer el archivo \"%1\": %2.")
                     .arg(native(source), SystemReason(readErrno));
    return ok;
}

// A temporary still being written matches the pattern as well, so call this only when no save to
// the same target is running.
int RemoveLeftoverTemporaries(const QString &target)
{
    if (target.isEmpty()) return 0;
    const QFileInfo info(target);
    const QRegularExpression pattern(TemporaryNamePattern(target));
    const QDir dir = info.absoluteDir();
    int removed = 0;
    // The names start with a dot, so they are listed only with the Hidden flag.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (pattern.match(name).hasMatch() && QFile::remove(dir.filePath(name))) ++removed;
    return removed;
}

bool MakeOwnerOnlyDirectory(const QString &path)
{
    if (path.isEmpty()) return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(absolute).isDir()) {
        // Parents that do not exist yet are made owner-only too (they hold nothing else of ours).
        const QString parent = QFileInfo(absolute).absolutePath();
        // The root folder is its own parent, which ends the recursion. Parents that already exist
        // keep their permissions.
        if (parent != absolute && !QFileInfo(parent).isDir() && !MakeOwnerOnlyDirectory(parent)) return false;
        // EEXIST is accepted because another process may create the folder between the check and
        // this call.
        if (::mkdir(QFile::encodeName(absolute).constData(), 0700) != 0 && errno != EEXIST) return false;
    }
    // Applied to an existing folder too, and needed after mkdir because the umask can take bits
    // away from its mode.
    return ::chmod(QFile::encodeName(absolute).constData(), 0700) == 0;
}
