// The program directory: where the settings file, the factory defaults file and new catalogues live.
//
//   ProgramDirectory()  the per-user data directory (QStandardPaths::AppDataLocation, for example
//                       ~/.local/share/Tarnovelle), created on first use; no trailing slash.
//   InDirectory(dir, name)  joins a directory and a file name.
//
// Every class that keeps a file there also takes an explicit directory, so tests can use a
// temporary folder.
#pragma once

#include <QString>

QString ProgramDirectory();
QString InDirectory(const QString &directory, const QString &fileName);
