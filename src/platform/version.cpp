/*
 * Formats the version numbers set by the build and answers version queries by file name, but only
 * for the running program's own file.
 */
#include "platform/version.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef TARNOVELLE_VERSION_MAJOR
#error "TARNOVELLE_VERSION_MAJOR must come from the build"
#endif

FileVersionNumbers ProgramFileVersion()
{
    return {TARNOVELLE_VERSION_MAJOR, TARNOVELLE_VERSION_MINOR, TARNOVELLE_VERSION_PATCH,
            TARNOVELLE_BUILD_NUMBER};
}

QString VersionText(const FileVersionNumbers &v)
{
    return QStringLiteral("V%1.%2.%3 build %4").arg(v.major).arg(v.minor).arg(v.release).arg(v.build);
}

QString GetFileVersionText()
{
    return VersionText(ProgramFileVersion());
}

QString GetFileVersionText(const QString &fileName)
{
    // The program's path is known only once the application object exists.
    if (!QCoreApplication::instance() || fileName.isEmpty()) return QString();
    const QFileInfo asked(fileName);
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Missing files have an empty canonical path, so two of them would compare as equal below.
    if (!asked.exists() || !program.exists()) return QString();
    // Canonical paths resolve symbolic links, so a link to the program also matches.
    if (asked.canonicalFilePath() != program.canonicalFilePath()) return QString();
    return GetFileVersionText();
}

QString VersionTag()
{
    const FileVersionNumbers v = ProgramFileVersion();
    return QStringLiteral("%1_%2_%3_%4_").arg(v.major).arg(v.minor).arg(v.release).arg(v.build);
}
