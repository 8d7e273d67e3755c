// The program's data folder at start, before the login window shows.
//
//   DataFolderStart start = PrepareDataFolder(directory);
//   if (!start.ok()) { show start.error; end with start.exitCode; }
//   for (const QString &m : start.messages) show m;
//   keep start.lock for as long as the program runs
//
// The steps, in order:
//   1. the folder is created owner-only (0700), an existing one made owner-only;
//   2. one running copy per folder: the lock file DataFolderLockName() is taken (QLockFile); a lock held
//      by a running copy refuses the start with SecondCopyMessage(directory); a lock left by a copy
//      that no longer runs is taken over;
//   3. a settings file that cannot be read is moved aside (RepairSettingsFile) and the installer told;
//   4. the factory defaults file is written when it is missing (its failure is told);
//   5. the settings file is created when it is missing (its failure is told);
//   6. temporary files a crash left behind (beside the catalogue of the settings file, and any of the
//      folder's own) are removed.
#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

// Exit code of a start refused because another copy runs on the same data folder.
constexpr int SecondCopyExitCode = 2;

QString DataFolderLockName();
QString SecondCopyMessage(const QString &directory);

struct DataFolderStart
{
    std::unique_ptr<QLockFile> lock; // held while the program runs
    QString error;                   // the start is refused (shown, then the process ends)
    int exitCode = 0;
    QStringList messages; // shown before the login window
    int removedTemporaries = 0;
    bool ok() const { return error.isEmpty(); }
};

DataFolderStart PrepareDataFolder(const QString &directory);
