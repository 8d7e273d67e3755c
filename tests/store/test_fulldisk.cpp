// A full disk, made real: the settings, the login word and the catalogue each fail with a message
// that names the file and the reason, and the old file stays byte for byte as it was.
#include "fulldisk.h"
#include "storetestutil.h"
#include "testfiles.h"

#include "platform/safefile.h"
#include "store/capacities.h"
#include "store/catalogue.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/settings.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// "" when the text names the file and gives a reason of a full disk (or of a file size limit).
std::string namesFileAndReason(const QString &text, const QString &path)
{
    // The path is looked for in native form, so a message that prints Qt's forward slashes fails
    // wherever the platform separates folders with another sign.
    if (!text.contains(QDir::toNativeSeparators(path)))
        return "the message does not name " + path.toStdString() + ": " + text.toStdString();
    // One of the three reasons is enough, and it must appear in the exact words SystemReason gives
    // for that error number.
    if (!text.contains(SystemReason(ENOSPC)) && !text.contains(SystemReason(EFBIG)) &&
        !text.contains(SystemReason(EIO)))
        return "the message gives no reason: " + text.toStdString();
    // An empty string means success. Callers stop at the first non-empty answer and return it as
    // the verdict of the whole test.
    return {};
}

// Reads the file again and compares all of its content, so a change that keeps the length is found
// too.
std::string sameBytes(const QString &path, const QByteArray &before)
{
    return readAll(path) == before ? std::string() : path.toStdString() + " changed";
}

TEST(FullDisk, SettingsKeepTheirOldFileAndSayWhy)
{
    // The body reports through a returned text and makes no assertion of its own; the verdict is
    // compared with "" once OnFullDisk is done. Whatever needs disk space has to come before
    // fill().
    const std::string verdict = OnFullDisk([](const QString &folder, const std::function<void()> &fill) {
        TIni ini(folder);
        if (!ini.SetPathDatabase(QStringLiteral("/catalogues/obra.cds"))) return std::string("setup failed");
        // Taken after the setup write and before fill(), so it holds the last content that was
        // stored successfully.
        const QByteArray before = readAll(ini.IniFilePath());
        fill();
        // A single value, the exit's values and the login word: none of them empties the file.
        if (ini.SetPathDatabase(QStringLiteral("/catalogues/otra.cds")))
            return std::string("a write succeeded");
        // LastError is read before the next write is tried, because the same object goes through
        // three refused writes.
        if (auto why = namesFileAndReason(ini.LastError(), ini.IniFilePath()); !why.empty()) return why;
        if (auto why = sameBytes(ini.IniFilePath(), before); !why.empty()) return why;
        if (ini.SetExitValues(QStringLiteral("/x.cds"), {1, 2, 300, 400}, 200))
            return std::string("the exit's write succeeded");
        if (auto why = namesFileAndReason(ini.LastError(), ini.IniFilePath()); !why.empty()) return why;
        if (ini.SetLogin(QStringLiteral("nueva")))
            return std::string("a login word not stored was reported as done");
        if (auto why = namesFileAndReason(ini.LastError(), ini.IniFilePath()); !why.empty()) return why;
        // Still compared with the setup's bytes, so this one check covers both the exit values and
        // the login word.
        if (auto why = sameBytes(ini.IniFilePath(), before); !why.empty()) return why;
        // The login word in force is still the old one, in this object and in the file.
        if (!ini.CheckLogin(QStringLiteral("vexon")) || ini.CheckLogin(QStringLiteral("nueva")))
            return std::string("the login word changed although it was not stored");
        // A new TIni on the same folder took no part in the refused writes, so its answer shows
        // what the file holds.
        if (!TIni(folder).CheckLogin(QStringLiteral("vexon")))
            return std::string("the file lost the login word");
        if (TIni(folder).GetPathDatabase() != QStringLiteral("/catalogues/obra.cds"))
            return std::string("the file lost the catalogue path");
        // Nothing of the failed writes is left beside the file.
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (name.endsWith(QLatin1String(".tmp")))
                return "a temporary file is left: " + name.toStdString();
        return std::string();
    });
    EXPECT_EQ(verdict, "");
}

TEST(FullDisk, FactoryDefaultsThatCannotBeWrittenAreStillInForce)
{
    // The disk is full before FactoryDefaults is built, so its constructor meets the failure. The
    // word must be usable all the same, and WriteError must still tell what went wrong.
    const std::string verdict = OnFullDisk([](const QString &folder, const std::function<void()> &fill) {
        fill();
        const FactoryDefaults defaults(folder);
        if (defaults.LoginWord() != QStringLiteral("vexon"))
            return std::string("the shipped word is not in force");
        return namesFileAndReason(defaults.WriteError(), defaults.FilePath());
    });
    EXPECT_EQ(verdict, "");
}

TEST(FullDisk, CatalogueSaveFailsAndTheOldCatalogueStaysWhole)
{
    const std::string verdict = OnFullDisk([](const QString &folder, const std::function<void()> &fill) {
        const QString path = QDir(folder).filePath(QStringLiteral("obra.cds"));
        TDM dm;
        CatalogueFile file(dm.CDSet_Tarnovelle);
        dm.AddDataSet(PanelModelLT560);
        if (!file.Save(path).ok()) return std::string("setup failed");
        const QByteArray before = readAll(path);
        // A second installation makes the data in memory differ from the file. Without it, a save
        // that went through could write equal bytes and pass unnoticed.
        dm.AddDataSet(PanelModelLT560);
        fill();
        const CatalogueResult r = file.Save(path);
        if (r.ok()) return std::string("the save succeeded on a full disk");
        // The kind of failure is checked apart from its text, as callers can branch on the kind.
        if (r.failure != CatalogueFailure::WriteFailed) return std::string("not a write failure");
        if (auto why = namesFileAndReason(r.error, path); !why.empty()) return why;
        if (auto why = sameBytes(path, before); !why.empty()) return why;
        TDM reread;
        CatalogueFile again(reread.CDSet_Tarnovelle);
        // Loaded into a separate module, the old file must give one installation; dm itself holds
        // two by now.
        if (!again.Load(path).ok() || reread.CDSet_Tarnovelle.recordCount() != 1)
            return std::string("the old catalogue does not open as it was");
        // Hidden entries are asked for because QDir otherwise leaves out names that begin with a
        // dot on Unix, which are the ones sought here.
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(QLatin1Char('.'))) return "a temporary file is left: " + name.toStdString();
        return std::string();
    });
    EXPECT_EQ(verdict, "");
}

TEST(FullDisk, CopyOverAnOldFileLeavesItWhole)
{
    const std::string verdict = OnFullDisk([](const QString &folder, const std::function<void()> &fill) {
        const QString source = QDir(folder).filePath(QStringLiteral("source.cds"));
        const QString target = QDir(folder).filePath(QStringLiteral("export.cds"));
        // Source and target differ in length and in letter, so even a partly copied target shows.
        // Both are written while there is still room.
        if (!writeAll(source, QByteArray(200000, 'n')) || !writeAll(target, QByteArray(1000, 'o')))
            return std::string("setup failed");
        fill();
        QString error;
        if (CopyFileAtomically(source, target, ExistingFile::Replace, &error))
            return std::string("a cut copy was reported as done");
        // The message has to name the target, the file that could not be written, and not the
        // source.
        if (auto why = namesFileAndReason(error, target); !why.empty()) return why;
        return sameBytes(target, QByteArray(1000, 'o'));
    });
    EXPECT_EQ(verdict, "");
}

} // namespace
