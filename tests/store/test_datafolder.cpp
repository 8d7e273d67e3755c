// The data folder at start: owner-only, one running copy, a damaged settings file moved aside with
// the catalogue still found, the defaults file written, and what a killed save left removed.
#include "storetestutil.h"
#include "testfiles.h"

#include "platform/safefile.h"
#include "store/capacities.h"
#include "store/catalogue.h"
#include "store/datafolder.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class DataFolderTest : public ::testing::Test
{
  protected:
    QTemporaryDir temp;
    QString folder() const { return QDir(temp.path()).filePath(QStringLiteral("Tarnovelle")); }
    QString settingsPath() const { return QDir(folder()).filePath(SettingsFileName()); }
};

TEST_F(DataFolderTest, FirstStartMakesAnOwnerOnlyFolderWithTheDefaultsAndTheSettings)
{
    const mode_t old = ::umask(0);
    DataFolderStart start = PrepareDataFolder(folder());
    ::umask(old);
    ASSERT_TRUE(start.ok()) << start.error.toStdString();
    EXPECT_TRUE(start.messages.isEmpty());
    EXPECT_EQ(modeOf(folder()), 0700);
    // The defaults file is there before any login window could show.
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath(FactoryDefaults::FileName())));
    EXPECT_EQ(modeOf(QDir(folder()).filePath(FactoryDefaults::FileName())), 0600);
    EXPECT_EQ(modeOf(settingsPath()), 0600);

    // An existing folder open to everybody is made owner-only.
    start.lock.reset();
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
    ASSERT_TRUE(PrepareDataFolder(folder()).ok());
    EXPECT_EQ(modeOf(folder()), 0700);
}

TEST_F(DataFolderTest, ASecondCopyIsRefusedUntilTheFirstEnds)
{
    DataFolderStart first = PrepareDataFolder(folder());
    ASSERT_TRUE(first.ok());
    const DataFolderStart second = PrepareDataFolder(folder());
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second.error, SecondCopyMessage(folder()));
    EXPECT_TRUE(second.error.contains(QDir::toNativeSeparators(folder())));
    EXPECT_EQ(second.exitCode, SecondCopyExitCode);
    first.lock.reset(); // the first copy ends
    EXPECT_TRUE(PrepareDataFolder(folder()).ok());
}

TEST_F(DataFolderTest, ALockLeftByACopyThatWasKilledIsTakenOver)
{
    // Another process holds the folder, then dies without letting go.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DataFolderStart start = PrepareDataFolder(folder());
        const char ok = start.ok() ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    const DataFolderStart whileRunning = PrepareDataFolder(folder());
    EXPECT_EQ(whileRunning.exitCode, SecondCopyExitCode) << whileRunning.error.toStdString();
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    const DataFolderStart after = PrepareDataFolder(folder());
    EXPECT_TRUE(after.ok()) << after.error.toStdString();
}

TEST_F(DataFolderTest, ADamagedSettingsFileIsMovedAsideAndTheCatalogueIsStillFound)
{
    struct Case
    {
        const char *name;
        std::function<QByteArray(const QByteArray &)> damage;
        bool pathReadable; // the catalogue path can still be read from the damaged file
    };
    const Case cases[] = {
        {"one value undecipherable",
         [](const QByteArray &b) {
             QByteArray d = b;
             const qsizetype at = d.indexOf("[SECT3]");
             d.replace(d.indexOf("VALUE=", at) + 6, 3, "#?!");
             return d;
         },
         true},
        {"no version",
         [](const QByteArray &b) {
             QByteArray d = b;
             d.replace("[SECT1]", "[SECTX]");
             return d;
         },
         true},
        {"emptied by a full disk", [](const QByteArray &) { return QByteArray(); }, false},
        {"random bytes",
         [](const QByteArray &) {
             QByteArray d(777, '\0');
             for (char &c : d)
                 c = char(QRandomGenerator::global()->bounded(256));
             return d;
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir t;
        const QString dir = t.path();
        // A catalogue in another folder, named by the settings, and an older one in the data folder.
        const QString elsewhere = QDir(dir).filePath(QStringLiteral("obras/obra.cds"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
        ASSERT_TRUE(writeAll(elsewhere, "catalogue"));
        const QString local = QDir(dir).filePath(QStringLiteral("LT560DBTemp7.cds"));
        ASSERT_TRUE(writeAll(local, "catalogue"));
        ASSERT_TRUE(TIni(dir).SetPathDatabase(elsewhere));
        const QString path = QDir(dir).filePath(SettingsFileName());
        const QByteArray damaged = c.damage(readAll(path));
        ASSERT_TRUE(writeAll(path, damaged));
        ASSERT_TRUE(SettingsFileDamaged(path));

        const DataFolderStart start = PrepareDataFolder(dir);
        ASSERT_TRUE(start.ok());
        ASSERT_EQ(start.messages.size(), 1);
        const QString message = start.messages.first();
        // Moved aside, kept as it was, and the installer told where.
        const QStringList aside =
            QDir(dir).entryList({SettingsFileName() + QStringLiteral(".damaged-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readAll(QDir(dir).filePath(aside.first())), damaged);
        EXPECT_TRUE(message.contains(QStringLiteral("se usan los valores iniciales")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(aside.first())) << message.toStdString();
        // A new readable file that points to the catalogue.
        EXPECT_FALSE(SettingsFileDamaged(path));
        const QString expected = c.pathReadable ? elsewhere : local;
        EXPECT_EQ(TIni(dir).GetPathDatabase(), expected);
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(expected))) << message.toStdString();
    }
}

TEST_F(DataFolderTest, ASettingsFileThatIsFineIsLeftAlone)
{
    QDir().mkpath(folder());
    ASSERT_TRUE(TIni(folder()).SetSkyns(QStringLiteral("Glow")));
    const QByteArray before = readAll(settingsPath());
    EXPECT_FALSE(SettingsFileDamaged(settingsPath()));
    const DataFolderStart start = PrepareDataFolder(folder());
    EXPECT_TRUE(start.messages.isEmpty());
    EXPECT_EQ(readAll(settingsPath()), before);
}

// A save killed at any moment leaves the catalogue as the old or the new one, never anything else,
// and the next start removes what the killed save left. TARNOVELLE_KILL_TRIALS sets the number of
// trials (50 by default; more by hand).
TEST_F(DataFolderTest, KilledSavesLeaveTheOldOrTheNewCatalogueAndNoTemporaryOutlivesTheNextStart)
{
    const int trials = qEnvironmentVariableIsSet("TARNOVELLE_KILL_TRIALS")
                           ? qEnvironmentVariableIntValue("TARNOVELLE_KILL_TRIALS")
                           : 50;
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString path = QDir(folder()).filePath(QStringLiteral("obra.cds"));
    TDM dm;
    CatalogueFile file(dm.CDSet_Tarnovelle);
    dm.AddDataSet(PanelModelLT560);
    ASSERT_TRUE(TIni(folder()).SetPathDatabase(path));

    // The root record's first text tells the catalogues apart: "old" on disk, "new" in the child.
    ds::Dataset &root = dm.CDSet_Tarnovelle;
    QString marker;
    for (const ds::FieldDef &f : root.schema().fields)
        if (f.kind == ds::FieldKind::Memo || f.kind == ds::FieldKind::Text) {
            marker = f.name;
            break;
        }
    ASSERT_FALSE(marker.isEmpty());
    const auto mark = [&](const QString &text) {
        root.edit();
        root.findField(marker)->setString(text);
        root.post();
    };
    mark(QStringLiteral("old"));
    // How long one save takes, to spread the kills over it.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(file.Save(path).ok());
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);

    int olds = 0, news = 0, leftovers = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child saves the new catalogue over and over until it is killed.
            mark(QStringLiteral("new"));
            for (;;)
                (void)file.Save(path);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(
            QRandomGenerator::global()->bounded(qint64(saveTime.count()) * 2 + 500)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        TDM reread;
        CatalogueFile opened(reread.CDSet_Tarnovelle);
        const CatalogueResult r = opened.Load(path);
        ASSERT_TRUE(r.ok()) << "trial " << trial << ": " << r.error.toStdString();
        ASSERT_EQ(reread.CDSet_Tarnovelle.recordCount(), 1) << "trial " << trial;
        const QString found = reread.CDSet_Tarnovelle.findField(marker)->asString();
        ASSERT_TRUE(found == QLatin1String("old") || found == QLatin1String("new")) << "trial " << trial;
        if (found == QLatin1String("old")) {
            ++olds;
        } else {
            ++news;
            ASSERT_TRUE(file.Save(path).ok()); // the old one again
        }

        leftovers +=
            QDir(folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")).size();
        const DataFolderStart start = PrepareDataFolder(folder());
        ASSERT_TRUE(start.ok()) << start.error.toStdString();
        const QStringList after =
            QDir(folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp"));
        ASSERT_TRUE(after.isEmpty()) << "trial " << trial << ": "
                                     << after.join(QLatin1Char(' ')).toStdString();
    }
    std::printf(
        "%d kills: %d left the old catalogue, %d the new; %d temporary files removed at the next start\n",
        trials, olds, news, leftovers);
}

} // namespace
