// Version information of the program file.
//
//   ProgramFileVersion()          the four numbers major, minor, release, build (from the build)
//   GetFileVersionText()          "V%d.%d.%d build %d" of the program, e.g. "V1.0.0 build 1"
//   GetFileVersionText(fileName)  the same for the running program's own file; the empty text for
//                                 any other file (no other file carries version information here)
//   VersionTag()                  "%d_%d_%d_%d_", e.g. "1_0_0_1_" (start of the settings file name)
#pragma once

#include <QString>

struct FileVersionNumbers
{
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
};

FileVersionNumbers ProgramFileVersion();
QString VersionText(const FileVersionNumbers &v);
QString GetFileVersionText();
QString GetFileVersionText(const QString &fileName);
QString VersionTag();
