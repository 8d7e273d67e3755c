/*
 * Readies the data folder at start-up: creates it, takes its lock, repairs and reads the settings,
 * then clears leftover temporary files. Failing to create or lock the folder ends the start with
 * an error and an exit code. Later problems are only gathered as messages, and the start goes on.
 * The lock travels in the returned object, so the folder stays locked for as long as the caller
 * keeps it.
 */
#include "store/datafolder.h"

#include "platform/appdir.h"
#include "platform/safefile.h"
#include "store/factorydefaults.h"
#include "store/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

QString DataFolderLockName()
{
    return QStringLiteral("tarnovelle.lock");
}

QString SecondCopyMessage(const QString &directory)
{
    return QStringLiteral("El programa ya está abierto con la carpeta de datos \"%1\".\r\n"
                          "Cierre esa copia antes de abrirlo de nuevo.")
        .arg(QDir::toNativeSeparators(directory));
}

namespace {

// Temporary files of our own writes in the folder itself (settings, defaults, new catalogues).
int removeFolderTemporaries(const QString &directory)
{
    // Matches names such as ".x.0123456789abcdef.tmp", also with the "-journal" suffix SQLite
    // gives its rollback journal.
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-f]{16}\\.tmp(-journal)?$"));
    const QDir dir(directory);
    int removed = 0;
    // Hidden is needed because names with a leading dot are hidden on Unix and would otherwise not
    // be listed.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (pattern.match(name).hasMatch() && QFile::remove(dir.filePath(name))) ++removed;
    return removed;
}

} // namespace

DataFolderStart PrepareDataFolder(const QString &directory)
{
    DataFolderStart start;
    if (!MakeOwnerOnlyDirectory(directory)) {
        start.error = QStringLiteral("No se pudo crear la carpeta de datos \"%1\": %2.")
                          .arg(QDir::toNativeSeparators(directory), SystemReason(errno));
        start.exitCode = 1;
        return start;
    }

    start.lock = std::make_unique<QLockFile>(InDirectory(directory, DataFolderLockName()));
    start.lock->setStaleLockTime(0); // only a lock whose process is gone is stale
    // Zero means one attempt without waiting, so a second copy is told at once.
    if (!start.lock->tryLock(0)) {
        if (start.lock->error() == QLockFile::LockFailedError) {
            start.error = SecondCopyMessage(directory);
            start.exitCode = SecondCopyExitCode;
        } else {
            start.error =
                QStringLiteral("No se pudo crear el archivo de bloqueo \"%1\": %2.")
                    .arg(QDir::toNativeSeparators(InDirectory(directory, DataFolderLockName())),
                         SystemReason(start.lock->error() == QLockFile::PermissionError ? EACCES : EIO));
            start.exitCode = 1;
        }
        // Dropped only after its error has been read; a failed start returns no lock object.
        start.lock.reset();
        return start;
    }

    // Runs before the settings are opened below, so that they are read from the repaired file.
    const SettingsRepair repair = RepairSettingsFile(directory);
    if (!repair.message.isEmpty()) start.messages << repair.message;

    const FactoryDefaults defaults(directory);
    if (!defaults.WriteError().isEmpty()) start.messages << defaults.WriteError();

    const TIni settings(directory);
    if (!settings.LastError().isEmpty()) start.messages << settings.LastError();

    // Must come after the lock is held, or it could delete a temporary file that another running
    // copy is still writing.
    start.removedTemporaries = removeFolderTemporaries(directory);
    const QString catalogue = settings.GetPathDatabase();
    // A catalogue directly in the data folder was covered by the sweep above; only one kept
    // elsewhere needs its own.
    if (!catalogue.isEmpty() &&
        QFileInfo(catalogue).absolutePath() != QFileInfo(directory).absoluteFilePath())
        start.removedTemporaries += RemoveLeftoverTemporaries(catalogue);
    return start;
}
