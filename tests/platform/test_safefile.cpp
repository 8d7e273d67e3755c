// Whole-file writes and the system's reasons: a copy takes a name only while it is free, leftovers
// of killed writes are recognised and removed, folders are owner-only, a port that cannot be opened
// is named with its reason in Spanish.
#include "testfiles.h"

#include "platform/safefile.h"
#include "platform/serialport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace {

TEST(SafeFile, WritesReplaceWholeAndOwnerOnly)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("a.ini"));
    ASSERT_TRUE(writeAll(path, "old"));
    // Starts from a wider mode, so the 0600 below cannot simply be left over from the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(readAll(path), "new");
    EXPECT_EQ(modeOf(path), 0600);
    // Temporaries have names that begin with a dot, so hidden files must be listed for a forgotten
    // one to show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ini"});

    // A folder that is not there: the file and the reason are named.
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("no/a.ini"));
    EXPECT_FALSE(WriteFileAtomically(missing, "x", &error));
    // The expected text is built with the same helpers, so this checks which path and which errno
    // are reported, not the wording. The path is the one the caller asked for, not that of a
    // temporary.
    EXPECT_EQ(error, FileErrorText(missing, SystemReason(ENOENT)));
}

TEST(SafeFile, ACopyThatKeepsExistingFilesNeverReplacesOne)
{
    QTemporaryDir dir;
    const QString source = QDir(dir.path()).filePath(QStringLiteral("in.cds"));
    const QString target = QDir(dir.path()).filePath(QStringLiteral("out.cds"));
    ASSERT_TRUE(writeAll(source, "catalogue"));
    // The source is readable by others, which shows that the copy does not inherit its mode.
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0644), 0);
    QString error;
    ASSERT_TRUE(CopyFileAtomically(source, target, ExistingFile::KeepExisting, &error));
    EXPECT_EQ(readAll(target), "catalogue");
    EXPECT_EQ(modeOf(target), 0600) << "owner-only before and after it took its name";
    // The source changes before the second copy, so that an overwrite of the target would be
    // visible in its content.
    ASSERT_TRUE(writeAll(source, "other"));
    EXPECT_FALSE(CopyFileAtomically(source, target, ExistingFile::KeepExisting, &error));
    EXPECT_EQ(error, FileErrorText(target, SystemReason(EEXIST)));
    EXPECT_EQ(readAll(target), "catalogue");
    EXPECT_TRUE(CopyFileAtomically(source, target, ExistingFile::Replace, &error));
    EXPECT_EQ(readAll(target), "other");
    // Only source and target remain: neither the refused copy nor the successful ones left a
    // temporary behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(SafeFile, LeftoversOfAKilledWriteAreRemovedAndNothingElse)
{
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("obra.cds"));
    ASSERT_TRUE(writeAll(target, "c"));
    QString error;
    // Stands for a write that was killed after it made its temporary and before the file took its
    // final name.
    const QString a = CreateTemporaryBeside(target, &error);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_TRUE(writeAll(a + QStringLiteral("-journal"), "j"));
    // Near misses that must survive: one without the hex part, one with another ending, one that
    // belongs to another target, and one whose sixteenth digit is "g", which is not hexadecimal.
    const QStringList others = {".obra.cds.tmp", "obra.cds.bak", ".otra.cds.0123456789abcdef.tmp",
                                ".obra.cds.0123456789abcdeg.tmp"};
    for (const QString &name : others)
        ASSERT_TRUE(writeAll(QDir(dir.path()).filePath(name), "x"));
    // The two are the temporary and the "-journal" file beside it.
    EXPECT_EQ(RemoveLeftoverTemporaries(target), 2);
    EXPECT_FALSE(QFileInfo::exists(a));
    for (const QString &name : others)
        EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(name))) << name.toStdString();
}

TEST(SafeFile, FoldersAreMadeOwnerOnlyWhateverTheUmask)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("a/b/Tarnovelle"));
    // With a umask of 0 the system removes no permission bits, so 0700 can only come from the
    // function itself. The umask belongs to the whole process and is restored before the ASSERT,
    // which could leave the test early.
    const mode_t old = ::umask(0);
    const bool made = MakeOwnerOnlyDirectory(folder);
    ::umask(old);
    ASSERT_TRUE(made);
    EXPECT_EQ(modeOf(folder), 0700);
    // The parents created on the way get the same mode as the last folder.
    EXPECT_EQ(modeOf(QDir(dir.path()).filePath(QStringLiteral("a"))), 0700);
}

TEST(SerialPortErrors, APortThatCannotBeOpenedIsNamedWithTheReasonInSpanish)
{
    QTemporaryDir dir;
    const QString notAPort = QDir(dir.path()).filePath(QStringLiteral("file"));
    ASSERT_TRUE(writeAll(notAPort, "x"));
    struct Case
    {
        QString port;
        QString reason;
    };
    // The first path does not exist; the second exists but is an ordinary file. An empty reason
    // means that the exact cause is not checked.
    const Case cases[] = {
        {QDir(dir.path()).filePath(QStringLiteral("ttyNADA")), SystemReason(ENOENT)},
        {notAPort, QString()}, // some reason, in Spanish
    };
    for (const Case &c : cases) {
        platform::TBlockSerial port;
        // A failed Connect is read from the object afterwards: the port is not open, the error
        // number is not zero and the description names the port.
        port.Connect(c.port);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_NE(port.LastError(), 0);
        const QString text = port.LastErrorDesc();
        EXPECT_TRUE(text.startsWith(QStringLiteral("No se pudo abrir el puerto \"%1\": ").arg(c.port)))
            << text.toStdString();
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        }
        // The system's own English message must not show through in the Spanish text.
        EXPECT_FALSE(text.contains(QStringLiteral("No such file"))) << text.toStdString();
    }
}

} // namespace
