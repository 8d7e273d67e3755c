/*
 * Builds paths for the data folder, creating it on request; a failed mkpath still returns the
 * path.
 */
#include "platform/appdir.h"

#include <QDir>
#include <QStandardPaths>

QString ProgramDirectory()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

QString InDirectory(const QString &directory, const QString &fileName)
{
    return QDir(directory).filePath(fileName);
}
