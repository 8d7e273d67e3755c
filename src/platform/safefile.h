// Whole-file writes that never leave half a file, and the system's reasons in the program's language.
//
//   QString error;
//   WriteFileAtomically(path, bytes, &error)    writes the bytes to a new owner-only file beside `path`
//                                               (".<name>.<16 hex digits>.tmp"), flushes it to the disk
//                                               and renames it over `path`; every step is checked. On a
//                                               failure the new file is removed, `path` stays as it was
//                                               and `error` says which file and why (FileErrorText)
//   CopyFileAtomically(source, target, mode, &error)
//                                               the same with the bytes of another file; with
//                                               KeepExisting the copy takes its name only while no file
//                                               has it (a file that is there is never replaced)
//   CreateTemporaryBeside(target, &error)       a new, empty, owner-only file beside `target` with a
//                                               name nobody else has; empty on failure
//   PutInPlace(temporary, target, mode, &error, &errnum)
//                                               renames a complete file over `target` (KeepExisting:
//                                               only while the name is free; errnum EEXIST when not)
//   TemporaryNamePattern(target)                the names such files have (for the clean-up)
//   RemoveLeftoverTemporaries(target)           removes the files a crash left beside `target` (and
//                                               SQLite's journal of each); returns how many went
//   SystemReason(errno)                         the system's reason in Spanish ("no queda espacio en el
//                                               disco"), the C library's text for an unusual one
//   FileErrorText(path, reason)                 "No se pudo guardar el archivo "<path>": <reason>."
//   MakeOwnerOnlyDirectory(path)                creates the folder (and its parents) owner-only (0700)
//                                               and makes an existing one owner-only; false on failure
#pragma once

#include <QByteArray>
#include <QString>

enum class ExistingFile { Replace, KeepExisting };

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error);
bool CopyFileAtomically(const QString &source, const QString &target, ExistingFile existing, QString *error);

QString CreateTemporaryBeside(const QString &target, QString *error);
bool PutInPlace(const QString &temporary, const QString &target, ExistingFile existing, QString *error,
                int *errnum = nullptr);
QString TemporaryNamePattern(const QString &target);
int RemoveLeftoverTemporaries(const QString &target);

QString SystemReason(int errnum);
QString FileErrorText(const QString &path, const QString &reason);

bool MakeOwnerOnlyDirectory(const QString &path);
